// One game day of every computer country's air commander pass, timed at the end of a benchmark's
// game: the clock moves on an hour at a time and nothing else of the world runs, so each hour
// brings its own units' turns for the daily reserve pass and the reviews.
#pragma once
#include <cstdint>
#include <vector>

#include "BenchWorld.h"

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/air/AirCommander.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/GameTimer.h"

namespace qvbench {

/** The active air commanders of the countries in play, in country order. */
inline std::vector<CAIAirCommander*> ActiveAirCommanders()
{
    std::vector<CAIAirCommander*> all;
    for (CCountry* c : CountryTable) {
        CAIKing* king = c && !c->owned_provinces.IsEmpty() ? GetKingOf(c) : nullptr;
        if (CAIAirCommander* commander = king ? king->GetAirCommander() : nullptr; commander && commander->IsActive())
            all.push_back(commander);
    }
    return all;
}

/** The thread's CPU seconds per game hour of the commanders' passes over the next game day. */
inline double AirCommandersHourSeconds(const std::vector<CAIAirCommander*>& commanders)
{
    if (!GameTimer)
        return 0.0;
    double total = 0.0;
    for (int32_t h = 0; h < 24; ++h) {
        GameTimer->date.AddHours(1);
        const double start = ThreadCpuSeconds();
        for (CAIAirCommander* commander : commanders)
            commander->OnTimer(0);
        total += ThreadCpuSeconds() - start;
    }
    return total / 24.0;
}

}  // namespace qvbench
