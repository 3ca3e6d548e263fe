// The file names of a country's flag, shield, icon and unit model illustrations, and its colour.
#pragma once
#include <cstddef>
#include <cstdint>

/** Longest flag suffix or name prefix that goes into a picture's file name. */
inline constexpr size_t kMaxNamePart = 64;

/** Longest flag suffix: it travels in a 64-byte event text. */
inline constexpr size_t kMaxFlagSuffix = 63;
/** Empty, or at most 63 of A-Z a-z 0-9 _ -: a flag suffix enters picture paths. */
bool IsFlagSuffixText(const char* text);

/** A part of a file name: no separators, no drive colon, no "..", no control characters, bounded. */
bool IsPlainNamePart(const char* text, size_t maxLength = kMaxNamePart);

/** The last path of each kind is kept in its own buffer until the next call of that kind. */
const char* GetCountryShieldFile(uint32_t countryId);
const char* GetCountryFlagFile(uint32_t countryId);
const char* GetCountryIconFile(uint32_t countryId);

/** Red in the lowest byte, then green, then blue. */
uint32_t GetCountryColor(uint32_t countryId);
