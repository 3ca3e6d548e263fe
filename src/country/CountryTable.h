// Every country by identifier; null for an absent country.
#pragma once
#include <cstdint>

#include "core/OwningList.h"

class CCountry;

constexpr int32_t kCountryTableSize = 344;

/** Country 343 is the last slot. */
extern CCountry* CountryTable[kCountryTableSize];

/** Every country's event interface; new countries go to the head, so a broadcast from the tail
 *  reaches them in the order of their creation. */
extern COwningList<CCountry> CountryList;
