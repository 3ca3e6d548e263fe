/*
 * Checks the table of mission efficiencies: which row a category and mission kind select, how a
 * row turns an efficiency into an effect, and what a short or absent file leaves behind. File
 * builds a csv text whose numbers follow from the row index, so a row read into the wrong place
 * shows at once. The table is a global that the loader fills and GetMissionEfficiencyEffect reads,
 * so the fixture clears it on both sides of every test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Log.h"
#include "database/GlobalData.h"
#include "support/TempDir.h"
#include "units/Mission.h"

namespace {

class MissionEfficiencyTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        Clear();
    }
    void TearDown() override
    {
        Clear();
        qvtest::TempDirTest::TearDown();
    }
    // Zero is the state that the tests expect for a row the loader does not reach, so the table
    // must not carry values over from an earlier load.
    static void Clear() { std::memset(GlobalData.missionEfficiency, 0, sizeof GlobalData.missionEfficiency); }

    /** Row r gets {add r/100, floor 0, factor r + 1}, except the rows given. The file stops after
     *  `rows` rows. */
    static std::string File(int rows = kMissionEfficiencyRows, int special = -1, const char* specialLine = "")
    {
        // The sizes add up to 54, rows 0 to 53, and the groups start at rows 0, 14, 28, 43, 45,
        // 47, 52 and 53. The rows expected in the layout test rest on these starts.
        static const int kGroupRows[8] = {14, 14, 15, 2, 2, 5, 1, 1};
        std::string text;
        // The data begins after 17 introductory lines, and each group has two heading lines of its
        // own. The loader has to pass over exactly these, or rows shift.
        for (int i = 0; i < 17; ++i)
            text += "intro;;;\n";
        int row = 0;
        for (int g = 0; g < 8; ++g) {
            text += "group;;;\nadd;floor;factor;\n";
            for (int i = 0; i < kGroupRows[g]; ++i, ++row) {
                // Tested before a row is written, so File(40) ends after row 39, in the middle of
                // the third group.
                if (row == rows)
                    return text;
                // The given line has to bring its own line end. The continue still advances row
                // through the loop header, so the following rows keep their numbers.
                if (row == special) {
                    text += specialLine;
                    continue;
                }
                text += "row" + std::to_string(row) + ";" + std::to_string(row / 100.0) + ";0;" +
                        std::to_string(row + 1) + ";note\n";
            }
        }
        return text;
    }
};

TEST_F(MissionEfficiencyTest, RowsFollowTheCategoryAndKindLayout)
{
    struct Case {
        int category;
        int kind;
        bool flag;
        int row;
    };
    // In category 1 the flag moves the choice by seven rows, from 0..6 to 7..13. Category 7 has
    // row 52 for itself but shares rows 29 and 41 with category 3. The result is -1 for a kind the
    // category has no row for, and for the categories 0 and 9.
    const Case cases[] = {
        {1, MISSION_NONE, false, 0},          {1, MISSION_PLANNED_DEFENSE, false, 6},
        {1, MISSION_NONE, true, 7},           {1, MISSION_PLANNED_DEFENSE, true, 13},
        {1, MISSION_REBASE, false, -1},       {2, MISSION_NONE, false, 14},
        {2, MISSION_NAVAL_SCRAMBLE, true, 27}, {3, MISSION_REBASE, false, 28},
        {3, MISSION_AIR_SUPERIORITY, false, 29}, {3, MISSION_AIR_SCRAMBLE, false, 41},
        {3, MISSION_NUKE, false, 42},         {4, MISSION_INTERDICTION, false, 44},
        {5, MISSION_NAVAL_STRIKE, false, 45}, {6, MISSION_RUNWAY_CRATERING, false, 47},
        {6, MISSION_NUKE, false, 51},         {7, MISSION_NAVAL_PORT_STRIKE, false, 52},
        {7, MISSION_AIR_SUPERIORITY, false, 29}, {7, MISSION_AIR_SCRAMBLE, false, 41},
        {7, MISSION_GROUND_ATTACK, false, -1}, {8, MISSION_NAVAL_AIRBASE_STRIKE, false, 53},
        {0, MISSION_NONE, false, -1},         {9, MISSION_NONE, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionEfficiencyRow(c.category, c.kind, c.flag), c.row) << c.category << "/" << c.kind;
}

TEST_F(MissionEfficiencyTest, TheEffectRaisesToTheFloorAndScalesByTheFactor)
{
    qvtest::WriteFile("db/mission_eff.csv", File(kMissionEfficiencyRows, 29, "air superiority;-0.2;0.1;2.0;x\n"));
    GlobalData.LoadMissionEfficiency();
    EXPECT_FLOAT_EQ(GlobalData.missionEfficiency[53][2], 54.0f);
    EXPECT_FLOAT_EQ(GlobalData.missionEfficiency[14][0], 0.14f);
    struct Case {
        int category;
        int kind;
        float efficiency;
        float effect;
    };
    // A combination without a row, such as category 1 with rebase, gives an effect of 0. In the
    // second case 1.0 - 0.2 = 0.8 is above the floor, and times 2 it gives 1.6.
    const Case cases[] = {
        {3, MISSION_AIR_SUPERIORITY, 0.25f, 0.2f},  // 0.05 raised to the floor 0.1, times 2
        {3, MISSION_AIR_SUPERIORITY, 1.0f, 1.6f},
        {7, MISSION_AIR_SUPERIORITY, 0.25f, 0.2f},
        {1, MISSION_REBASE, 1.0f, 0.0f},
        {8, MISSION_NAVAL_AIRBASE_STRIKE, 1.0f, (1.0f + 0.53f) * 54.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GlobalData.GetMissionEfficiencyEffect(c.category, c.kind, c.efficiency, false), c.effect)
            << c.category << "/" << c.kind;
    // A factor of 0 gives nothing, whatever the efficiency.
    GlobalData.missionEfficiency[0][2] = 0.0f;
    EXPECT_EQ(GlobalData.GetMissionEfficiencyEffect(1, MISSION_NONE, 5.0f, false), 0.0f);
    // The flag selects row 7, whose factor is still 8, so the effect stays positive: (5 + 0.07) *
    // 8 = 40.56.
    EXPECT_GT(GlobalData.GetMissionEfficiencyEffect(1, MISSION_NONE, 5.0f, true), 0.0f);
}

TEST_F(MissionEfficiencyTest, AShortOrMissingFileLeavesTheRowsItDoesNotReachAtZero)
{
    qvtest::WriteFile("db/mission_eff.csv", File(40));
    GlobalData.LoadMissionEfficiency();
    EXPECT_FLOAT_EQ(GlobalData.missionEfficiency[39][2], 40.0f);
    for (int row = 40; row < kMissionEfficiencyRows; ++row)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GlobalData.missionEfficiency[row][i], 0.0f) << row;
    // Without this the 40 rows just loaded would still be in the table, and the missing file could
    // not be seen to give zeros.
    Clear();
    std::filesystem::remove("db/mission_eff.csv");
    GlobalData.LoadMissionEfficiency();
    EXPECT_EQ(GlobalData.GetMissionEfficiencyEffect(3, MISSION_AIR_SUPERIORITY, 1.0f, false), 0.0f);
}

}  // namespace
