// The endless-war country in a played game: the sample's country 163 on its island Goetaland, at war
// with U07 from the start, 180 seeded days twice; it is topped up, armed and presses its war, alike in
// both runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "app/headless/HeadlessRun.h"
#include "map/Building.h"
#include "map/Province.h"
#include "support/SampleWorldRun.h"

namespace {

constexpr uint32_t kEndless = 163;
std::vector<std::string>* Stream = nullptr;

void Note(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    // The war it starts itself goes without the pressing flag.
    if (t == _CKVEVT_REQ_SETUP_WAR_ && e.GetU32(32) == kEndless && e.GetU8(40) == 1)
        Stream->push_back(std::to_string(Today().TotalHours()) + " press " + std::to_string(e.GetU32(36)));
    else if (t == _CKVEVT_CREATE_DIVISION_ && e.GetReceiver() == CObjectId(kKindCountry, kEndless))
        Stream->push_back(std::to_string(Today().TotalHours()) + " division " + std::to_string(e.GetU8(20)));
}

using EndlessWarSampleTest = qvtest::SampleWorldTest;

TEST_F(EndlessWarSampleTest, ItIsToppedUpArmedAndPressesItsWarAlikeTwice)
{
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs) {
        Stream = &run;
        HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 180, "");
        options.seed = 7;
        // The player leads U00, idle: its computer would take Memel, U07's only province, within
        // weeks and so end the endless war.
        options.net.countryTag = "U00";
        bool checked = false;
        options.afterDays = [&](const HeadlessSummary&) {
            auto* endless = dynamic_cast<CAIEndlessWarCountry*>(GetCountry(kEndless));
            ASSERT_NE(nullptr, endless);
            checked = true;
            EXPECT_GE(endless->GetStockpile(kResourceSupplies), 99999.0f);
            EXPECT_GE(endless->GetStockpile(kResourceOil), 99999.0f);
            EXPECT_GE(endless->nuke, 1u);
            EXPECT_GT(endless->units.SumDivisionCounts(), 32);
            EXPECT_FALSE(endless->GetKnownTechnologies()->IsEmpty());
            EXPECT_TRUE(endless->IsAtWarWith(GetCountryIdByTag("U07")));
            EXPECT_EQ(21, endless->GetEffectiveCapitalId());
            const CProvince* island = GetProvince(21);
            EXPECT_TRUE(island && island->GetNavalBase() && island->GetAirBase());
        };
        RouteObserver = Note;
        const HeadlessSummary summary = RunHeadless(options);
        RouteObserver = nullptr;
        ASSERT_TRUE(summary.started) << summary.startError;
        EXPECT_TRUE(checked);
    }
    Stream = nullptr;
    ASSERT_EQ(runs[0], runs[1]);
    size_t presses = 0, divisions = 0;
    for (const std::string& row : runs[0]) {
        presses += row.find(" press ") != std::string::npos;
        divisions += row.find(" division ") != std::string::npos;
    }
    // U07 borders no province of it: pressed on the days its draw is under 20 of 100.
    EXPECT_GT(presses, 20u);
    EXPECT_LT(presses, 70u);
    EXPECT_GT(divisions, 32u);
}

}  // namespace
