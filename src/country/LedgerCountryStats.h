// The statistics ledger's record of one country: the convoy ships it lost and sank.
#pragma once
#include <cstdint>

struct LedgerCountryStats {
    /** Of the country's own convoys. */
    int32_t transports_lost = 0;
    int32_t escorts_lost = 0;
    /** By the raiders it controls. */
    int32_t transports_sunk = 0;
    int32_t escorts_sunk = 0;
};

/** The record of a country index; null outside the country table. */
LedgerCountryStats* GetLedgerCountryStats(uint32_t countryIndex);
/** Every record back to zero (a new game). */
void ClearLedgerCountryStats();
