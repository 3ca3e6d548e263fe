// The endless-war country in a played game: the sample with country 163 given Albania and a war on
// U03, 180 seeded days twice; it is topped up, armed and presses its war, alike in both runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/headless/HeadlessRun.h"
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

/** The world file of the copy with Albania (12) taken from U00 and given to the endless-war country. */
void GiveAlbaniaToTheEndlessWar()
{
    std::ifstream in("scenarios/world.inc");
    std::stringstream text;
    text << in.rdbuf();
    std::string world = text.str();
    for (const char* list : {"ownedprovinces = { 1 2 3 4 5 6 12 15 }", "controlledprovinces = { 1 2 3 4 5 6 12 15 }"}) {
        const size_t at = world.find(list);
        ASSERT_NE(std::string::npos, at) << list;
        world.replace(world.find(" 12 ", at), 4, " ");
    }
    world += "country = { tag = ALI ownedprovinces = { 12 } controlledprovinces = { 12 } nationalprovinces = { 12 } }\n";
    std::ofstream("scenarios/world.inc") << world;
    // And a war of its own with its neighbour U03 from the start.
    std::ifstream scenarioIn("scenarios/sample.kvg");
    std::stringstream scenarioText;
    scenarioText << scenarioIn.rdbuf();
    std::string scenario = scenarioText.str();
    const size_t include = scenario.find("}\ninclude = ");
    ASSERT_NE(std::string::npos, include);
    scenario.insert(include, "\twar = {\n\t\tdate = { year = 1935 month = december day = 1 }\n"
                             "\t\tattackers = { participant = { ALI } }\n\t\tdefenders = { participant = { U03 } }\n\t}\n");
    std::ofstream("scenarios/sample.kvg") << scenario;
}

using EndlessWarSampleTest = qvtest::SampleWorldTest;

TEST_F(EndlessWarSampleTest, ItIsToppedUpArmedAndPressesItsWarAlikeTwice)
{
    GiveAlbaniaToTheEndlessWar();
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs) {
        Stream = &run;
        HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 180, "");
        options.seed = 7;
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
            EXPECT_TRUE(endless->IsAtWarWith(GetCountryIdByTag("U03")));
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
    EXPECT_GT(presses, 100u) << "the neighbour at war is pressed every day";
    EXPECT_GT(divisions, 32u);
}

}  // namespace
