// Three-letter country tags by country identifier.
#pragma once
#include <cstdint>

inline constexpr int kCountryTagSlots = 344;

/** The country whose tag equals the text, letter case ignored; 0 when no country has it. */
uint32_t GetCountryIdByTag(const char* tag);
/** The country's tag; "MIN" for an identifier that no tag record holds. */
const char* GetCountryTag(uint32_t countryId);

/** Filled by the country table loader; tags are cut to three characters. */
void SetCountryTag(uint32_t countryId, const char* tag);
void ClearCountryTags();
