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

/** Controller kind of each country id: 0 computer, 1 local human, 2 remote human, 4 and 5 special. */
extern int32_t CountryControllerKind[kCountryTableSize];
constexpr int32_t kControllerComputer = 0;
constexpr int32_t kControllerLocalHuman = 1;
constexpr int32_t kControllerRemoteHuman = 2;

/** The country of that id, or null (also for an id outside the table). Inline: nearly every
 *  question one country asks about another starts here. */
inline CCountry* GetCountry(uint32_t countryId)
{
    return countryId < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[countryId] : nullptr;
}
