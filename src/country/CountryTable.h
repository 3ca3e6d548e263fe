// Every country by identifier; null for an absent country.
#pragma once
#include <cstdint>

class CCountry;

constexpr int32_t kCountryTableSize = 344;

/** Country 343 is the last slot. */
extern CCountry* CountryTable[kCountryTableSize];
