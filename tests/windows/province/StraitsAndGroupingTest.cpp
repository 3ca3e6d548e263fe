// The straits' one table as movement and the sea zone page read it, and the grouping a map click
// on the deploy page makes of several divisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Format.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "support/SampleTexts.h"
#include "support/TestProvinces.h"
#include "windows/province/DeployWindow.h"
#include "windows/province/SeaZoneWindow.h"

namespace {

// Builds a small map with three countries and no window. Tests set who holds a guarding province,
// then compare what IsStraitClosedTo tells movement with the text and the guard the sea zone page
// gives. Both must agree, because they read the same straits.
class StraitsTest : public qvtest::SampleTextsTest {
protected:
    // Large enough for province 409, the higher of the two guards used, and too small for straits
    // 2430, 2453 and 2575.
    static constexpr uint32_t kProvinces = 410;
    void SetUp() override
    {
        SampleTextsTest::SetUp();
        provinces = qvtest::InstallTestProvinces(kProvinces);
        // The slot equals the country's number, so tests can use the number directly as an index
        // into the table.
        for (uint32_t i = 1; i <= 3; ++i)
            CountryTable[i] = new CCountry(i);
        for (uint32_t sea : {290u, 397u})
            provinces[sea].terrain = TERRAIN_OCEAN;
        // The guards get names because the strait's text has a line with the guarding province's
        // name.
        provinces[294].SetName("Tangier");
        provinces[409].SetName("Istanbul");
    }
    void TearDown() override
    {
        // The world goes before the base class takes down its part, in the reverse of the order in
        // SetUp.
        qvtest::RemoveTestWorld(provinces, kProvinces);
        SampleTextsTest::TearDown();
    }
    // Each country keeps its own relation to the other, so war is set on both sides. With one side
    // set, the answer would depend on whose relation is asked.
    static void War(uint32_t a, uint32_t b)
    {
        CountryTable[a]->GetDiplomacy()->GetRelation(b)->at_war = 1;
        CountryTable[b]->GetDiplomacy()->GetRelation(a)->at_war = 1;
    }
    CProvince* provinces = nullptr;
};

TEST_F(StraitsTest, TheGuardsControllerClosesTheStraitByItsOwnRule)
{
    // Country 1 is the player; 2 a neutral neither at war with it nor friendly; 3 at war with it.
    War(1, 3);
    struct Case {
        uint32_t strait;
        uint32_t holder;  // of the guarding province; 0 none
        bool closed;
    };
    const Case cases[] = {
        {397, 2, true},   // not friendly is enough at this one
        {290, 2, false},  // the others need a war
        {290, 3, true},  {397, 3, true},
        {397, 1, false},  // the player's own guard
        {397, 0, false},  // nobody holds it
        {290, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strait) + " held by " + std::to_string(c.holder));
        const uint32_t guard = uint32_t(CSeaZoneWindow::GetStraitGuardProvince(int32_t(c.strait)));
        // Checks the guard against the expected number before it is used as an index: 409 for
        // strait 397, otherwise 294.
        ASSERT_EQ(guard, c.strait == 397 ? 409u : 294u);
        // Every case writes the controller, null included, so the holder from the case before does
        // not carry over.
        provinces[guard].controller = c.holder ? CountryTable[c.holder] : nullptr;
        EXPECT_EQ(provinces[c.strait].IsStraitClosedTo(CountryTable[1]), c.closed);
        const std::string text = CSeaZoneWindow::StraitText(int32_t(c.strait), CountryTable[1]);
        char head[256];
        // The opening line depends on whether the strait is closed and names the holder, or has an
        // empty name when nobody holds the guard.
        FormatText(head, sizeof head, TextDB.GetText(c.closed ? "STRAIT_BLOCKED" : "STRAIT_NOT_BLOCKED"),
                   c.holder ? CountryTable[c.holder]->GetName() : "");
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the text begins with the head.
        EXPECT_EQ(text.rfind(head, 0), 0u) << text;
        char guardLine[256];
        FormatText(guardLine, sizeof guardLine, TextDB.GetText("STRAIT_CONTROLLER"), provinces[guard].GetName());
        EXPECT_NE(text.find(guardLine), std::string::npos) << text;
        const std::string bos = TextDB.GetText("STRAIT_BOS");
        // The length is compared first, since the subtraction is unsigned and would wrap for a
        // text shorter than the ending.
        const bool endsWithBos = text.size() >= bos.size() && text.compare(text.size() - bos.size(), bos.size(), bos) == 0;
        EXPECT_EQ(endsWithBos, c.strait == 397) << text;
    }
}

TEST_F(StraitsTest, OtherSeaZonesAndSmallerMapsHaveNoStrait)
{
    // The other three straits' guards lie beyond this map of 410 provinces.
    for (int32_t strait : {2430, 2453, 2575}) {
        // The guard is found even though the map has no such province, so a caller has to check
        // the number against the map before using it. StraitText does so and returns an empty
        // text.
        EXPECT_NE(CSeaZoneWindow::GetStraitGuardProvince(strait), 0) << strait;
        EXPECT_STREQ(CSeaZoneWindow::StraitText(strait, CountryTable[1]), "") << strait;
    }
    // Closes strait 290 for country 1, so the empty answers below are not due to peace. The
    // expectation after the loop confirms that it is closed.
    War(1, 2);
    provinces[294].controller = CountryTable[2];
    // Tries zones next to the real straits, a guard's own number, and numbers below and beyond the
    // map, which must give 0 and an empty text.
    for (int32_t sea : {0, 291, 396, 409, -1, 100000}) {
        EXPECT_EQ(CSeaZoneWindow::GetStraitGuardProvince(sea), 0) << sea;
        EXPECT_STREQ(CSeaZoneWindow::StraitText(sea, CountryTable[1]), "") << sea;
    }
    EXPECT_TRUE(provinces[290].IsStraitClosedTo(CountryTable[1]));
    EXPECT_FALSE(provinces[290].IsStraitClosedTo(nullptr)) << "no country, no closed strait";
}

// GroupingFor takes its sizes and the air limit from global tables, so this needs no map or
// country. The three sizes are saved and restored, and the constants return to their defaults
// after each test.
class DeployGroupingTest : public ::testing::Test {
protected:
    // The end pointer is exclusive: entries 9, 10 and 11 are copied.
    void SetUp() override { std::copy(GlobalData.misc.mod + 9, GlobalData.misc.mod + 12, saved_groups); }
    void TearDown() override
    {
        GameConstants = CGameConstants();
        std::copy(saved_groups, saved_groups + 3, GlobalData.misc.mod + 9);
    }
    float saved_groups[3] = {};
};

TEST_F(DeployGroupingTest, TheHeadAndTheGroupSizeFollowTheKeysAndTheLimits)
{
    constexpr int32_t land = 0, naval = 1, air = 2;
    struct Case {
        int32_t n, kind, configured, airLimit;
        bool shift, ctrl;
        int32_t size;
        const char* key;
        std::vector<int32_t> args;
    };
    // Seven divisions in groups of 3 make 2 groups and 1 left over, so the text with three numbers
    // is used. Six make 2 full groups and need two numbers. Two divisions make one group of 2,
    // while the size stays 3.
    const Case cases[] = {
        {7, land, 3, 4, false, false, 3, "DEPLOY_MULTIPLE_UNITS_2", {2, 3, 1}},
        {7, land, 3, 4, true, false, 7, "DEPLOY_MULTIPLE_UNITS_1", {1, 7}},
        {7, land, 3, 4, false, true, 1, "DEPLOY_MULTIPLE_UNITS_1", {7, 1}},
        {7, land, 3, 4, true, true, 7, "DEPLOY_MULTIPLE_UNITS_1", {1, 7}},  // Shift wins
        {6, land, 3, 4, false, false, 3, "DEPLOY_MULTIPLE_UNITS_1", {2, 3}},
        {2, land, 3, 4, false, false, 3, "DEPLOY_MULTIPLE_UNITS_1", {1, 2}},
        {5, naval, 2, 4, false, false, 2, "DEPLOY_MULTIPLE_UNITS_2", {2, 2, 1}},
        {5, air, 4, 2, false, false, 2, "DEPLOY_MULTIPLE_UNITS_2", {2, 2, 1}},  // never above the limit
        {5, air, 4, 2, true, false, 2, "DEPLOY_MULTIPLE_UNITS_2", {2, 2, 1}},   // not even with Shift
        {3, land, 0, 4, false, false, 1, "DEPLOY_MULTIPLE_UNITS_1", {3, 1}},    // a size of 0 acts as 1
        {3, air, 4, 0, false, false, 1, "DEPLOY_MULTIPLE_UNITS_1", {3, 1}},     // and so does a limit of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.configured) + " kind " + std::to_string(c.kind) +
                     (c.shift ? " shift" : "") + (c.ctrl ? " ctrl" : ""));
        // The sizes of the two other kinds are set to 99, so reading the wrong entry shows up as a
        // wrong group size.
        GlobalData.misc.mod[9] = c.kind == land ? c.configured : 99;
        GlobalData.misc.mod[10] = c.kind == naval ? c.configured : 99;
        GlobalData.misc.mod[11] = c.kind == air ? c.configured : 99;
        GameConstants.combat.integer[57] = c.airLimit;
        const DeployGrouping g = CDeployWindow::GroupingFor(c.n, c.kind, c.shift, c.ctrl);
        EXPECT_EQ(g.size, c.size);
        EXPECT_STREQ(g.key, c.key);
        // Compares argCount values, so a wrong number of arguments fails as well as a wrong value.
        EXPECT_EQ(std::vector<int32_t>(g.args, g.args + g.argCount), c.args);
    }
}

}  // namespace
