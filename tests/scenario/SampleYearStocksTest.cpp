// The sample's first year left alone: every country's money, oil and energy stay above zero at
// every month's end, whether a player leads U00 or the computer leads every country.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "core/GameDate.h"
#include "engine/GameTimer.h"
#include "support/SampleWorldRun.h"

namespace {

class SampleYearStocksTest : public qvtest::SampleWorldTest {};

struct Shortage {
    int32_t months = 0;
    std::string first;
};

Shortage PlayTheYear(const char* playerTag)
{
    HeadlessOptions o = qvtest::RunOptions("scenarios\\sample.kvg", 360, "");
    o.net.countryTag = playerTag;
    Shortage seen;
    int32_t lastMonth = -1;
    o.afterFrame = [&]() {
        const CGameDate* now = GetCurrentGameDate();
        if (!now)
            return;
        // The first frame of a month reads the stocks the month before ended with.
        const int32_t month = now->year * 12 + now->month;
        if (month == lastMonth)
            return;
        const bool ended = lastMonth >= 0;
        lastMonth = month;
        if (!ended)
            return;
        ++seen.months;
        for (int32_t id = 1; id < kCountryTableSize; ++id) {
            const CCountry* c = GetCountry(uint32_t(id));
            if (!c || c->owned_provinces.IsEmpty())
                continue;
            for (int32_t good : {kResourceMoney, kResourceOil, kResourceEnergy})
                if (!(c->GetStockpile(good) > 0.0f) && seen.first.empty()) {
                    char line[160];
                    std::snprintf(line, sizeof line, "%s good %d at %.2f on %d-%02d-01", GetCountryTag(uint32_t(id)),
                                  int(good), double(c->GetStockpile(good)), int(now->year), int(now->month) + 1);
                    seen.first = line;
                }
        }
    };
    EXPECT_TRUE(RunHeadless(o).started);
    detail::ResetLogState();
    return seen;
}

TEST_F(SampleYearStocksTest, EveryCountryKeepsItsStocksThroughTheFirstYear)
{
    for (const char* player : {"U00", ""}) {
        SCOPED_TRACE(*player ? player : "no player");
        const Shortage s = PlayTheYear(player);
        EXPECT_EQ(s.months, 12);
        EXPECT_TRUE(s.first.empty()) << s.first;
    }
}

}  // namespace
