/*
 * Holds one static record per country index, so pointers handed out stay valid when clearing
 * zeroes the figures in place.
 */
#include "country/LedgerCountryStats.h"

#include "country/CountryTable.h"

namespace {
LedgerCountryStats Records[kCountryTableSize];
}

LedgerCountryStats* GetLedgerCountryStats(uint32_t countryIndex)
{
    return countryIndex < static_cast<uint32_t>(kCountryTableSize) ? &Records[countryIndex] : nullptr;
}

void ClearLedgerCountryStats()
{
    for (LedgerCountryStats& r : Records)
        r = LedgerCountryStats();
}
