// Whether a good's stockpile limit is on: one answer for the daily trade plan that computes the
// limit, the hourly pass that takes the excess and the texts that show it.
#pragma once
#include <cstdint>

#include "country/ResourceIndex.h"
#include "database/MiscConstants.h"

/** Economy 55 rules oil and supplies, economy 54 energy, metal and rare materials; money has no
 *  limit. A value of -1 switches the limit off, and so does 0: the plan computes no limit from a
 *  factor of 0, and a limit it did not compute must take nothing. */
inline bool StockpileLimitOn(int32_t good)
{
    if (good < 0 || good >= kResourceCount || good == kResourceMoney)
        return false;
    const int position = good == kResourceOil || good == kResourceSupplies ? 55 : 54;
    return GameConstants.economy.on[position] != 0 && GameConstants.economy.value[position] != 0.0f;
}
