// Country tag <-> id for the script reader and writer, which sit below the country table:
// the country table installs both when the program starts.
#pragma once
#include <cstdint>

/** 0 (no country) while not installed. */
extern uint32_t (*CountryIdOfTag)(const char* tag);
/** "MIN" while not installed. */
extern const char* (*CountryTagOfId)(uint32_t countryId);

inline uint32_t ScriptCountryIdByTag(const char* tag) { return CountryIdOfTag ? CountryIdOfTag(tag) : 0; }
inline const char* ScriptCountryTag(uint32_t countryId) { return CountryTagOfId ? CountryTagOfId(countryId) : "MIN"; }
