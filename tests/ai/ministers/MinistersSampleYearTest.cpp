// The ministers on the sample world: a seeded year twice gives the same stream of requests, and in it
// the computer countries set budgets, order divisions and convoys, research, and put new ships to sea.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "support/SampleWorldRun.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

std::vector<std::string>* Stream = nullptr;
// The divisions the ministers put into units: (unit, division).
std::vector<std::pair<CObjectId, CObjectId>>* Added = nullptr;

void Note(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    std::string row;
    switch (t) {
    case _CKVEVT_REQUEST_INVESTMENT_CHANGE_:
        row = "budget " + std::to_string(e.GetU32(14));
        for (int i = 0; i < 5; ++i)
            row += " " + std::to_string(e.GetU32(18 + 4 * i));
        break;
    case _CKVEVT_START_DEVELOPMENT_:
        row = "order " + std::to_string(e.GetId(14).id) + " " + std::to_string(e.GetU32(118)) + " " +
              std::to_string(e.GetU8(26)) + " " + std::to_string(e.GetU8(104)) + " " + std::to_string(e.GetU16(32));
        break;
    case _CKVEVT_START_PROJECT_:
        row = "project " + std::to_string(e.GetId(14).id) + " " + std::to_string(e.GetId(20).id);
        break;
    case _CKVEVT_ADD_DIVISION_:
        if (Added)
            Added->emplace_back(e.GetId(14), e.GetId(20));
        [[fallthrough]];
    case _CKVEVT_CREATE_FLEET_:
    case _CKVEVT_CREATE_AIR_:
        row = "deploy " + std::to_string(t) + " " + std::to_string(e.GetId(14).id);
        break;
    default:
        return;
    }
    // The hour of the game, so that the same requests a day apart differ: a request carried out at
    // once has no stamp of its own.
    Stream->push_back(std::to_string(Today().TotalHours()) + " " + row);
}

using MinistersSampleYearTest = qvtest::SampleWorldTest;

TEST_F(MinistersSampleYearTest, ASeededYearTwiceGivesTheSameRequests)
{
    std::vector<std::string> runs[2];
    std::vector<std::pair<CObjectId, CObjectId>> added;
    int32_t shipsAtSea = 0;
    for (std::vector<std::string>& run : runs) {
        Stream = &run;
        added.clear();
        Added = &added;
        HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 360, "");
        options.seed = 11;
        // A new ship left the pool into a fleet of its country that lies in a port.
        options.afterDays = [&](const HeadlessSummary&) {
            shipsAtSea = 0;
            for (const auto& [unitId, divisionId] : added) {
                const auto* unit = dynamic_cast<const CUnit*>(FindDynamicObject(unitId));
                auto* ship = dynamic_cast<CDivision*>(FindDynamicObject(divisionId));
                if (!unit || !ship || !unit->IsNavalUnit() || !ship->flags[kFlagNaval] || !unit->divisions.Contains(ship))
                    continue;
                const CCountry* owner = unit->GetController();
                const CProvince* at = unit->GetProvince();
                EXPECT_TRUE(owner && !owner->division_pool.Contains(ship));
                EXPECT_TRUE(at && at->port_units) << "fleet " << unitId.id;
                ++shipsAtSea;
            }
        };
        RouteObserver = Note;
        const HeadlessSummary summary = RunHeadless(options);
        RouteObserver = nullptr;
        Added = nullptr;
        ASSERT_TRUE(summary.started);
        EXPECT_GT(shipsAtSea, 0);
    }
    Stream = nullptr;
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i)
        ASSERT_EQ(runs[0][i], runs[1][i]) << "request " << i;
    std::map<std::string, int32_t> kinds;
    for (const std::string& row : runs[0])
        ++kinds[row.substr(row.find(' ') + 1, row.find(' ', row.find(' ') + 1) - row.find(' ') - 1)];
    EXPECT_GT(kinds["budget"], 0);
    EXPECT_GT(kinds["order"], 0);
    EXPECT_GT(kinds["project"], 0);
    EXPECT_GT(kinds["deploy"], 0);
}

}  // namespace
