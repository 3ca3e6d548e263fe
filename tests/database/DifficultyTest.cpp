/*
 * Writes small csv files, loads them into the global difficulty table and resource values, and
 * checks the numbers that come out. A modifier is looked up by country, kind and the level held in
 * the user config, and adds the row of the controller's group to that of the country's alliance.
 * Because the table, the config pointer and the alliances are globals, the fixture clears them
 * around each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "engine/KVEvent.h"
#include "frontend/UserConfig.h"
#include "support/TempDir.h"

namespace {

class DifficultyTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        // Cells that a test's file does not fill must read 0, so nothing may remain from an
        // earlier load.
        std::memset(DifficultyTable, 0, sizeof DifficultyTable);
        config = new CUserConfig();
        UserConfig = config;
    }
    void TearDown() override
    {
        // The global pointer is dropped before the object goes, so it never refers to a deleted
        // config.
        UserConfig = nullptr;
        delete config;
        std::memset(DifficultyTable, 0, sizeof DifficultyTable);
        for (int32_t& kind : CountryControllerKind)
            kind = 0;
        GlobalData.axis = GlobalData.allies = GlobalData.comintern = nullptr;
        qvtest::TempDirTest::TearDown();
    }
    // Stores the level as a little-endian 32-bit number in the config block. Levels count from 0,
    // so level 4 picks the fifth value of a row.
    void SetLevel(int32_t level) { WriteLE32(config->block + kUserConfigDifficultyOffset, static_cast<uint32_t>(level)); }

    CUserConfig* config = nullptr;
};

TEST_F(DifficultyTest, GroupRowsAddAndAreLimited)
{
    qvtest::WriteFile("db/difficulty.csv",
                      "header;a;b;c;d;e\n"
                      "HUMAN;\nCOMBAT;0;0;0;0;-50\n"
                      "AI;\nCOMBAT;0;0;10;0;0\n"
                      "AXIS;\nCOMBAT;0;0;0;0;-60\n"
                      "ALLIES;\nCOMBAT;0;0;0;0;7\n"
                      "NEUTRAL;\nCOMBAT;0;0;5;0;0\n");
    LoadDifficultyTable();
    CAlliance axis, allies;
    GlobalData.axis = &axis;
    GlobalData.allies = &allies;
    CCountry human(3), computer(4), remote(5);
    human.SetAlliance(&axis);
    remote.SetAlliance(&allies);
    CountryControllerKind[3] = kControllerLocalHuman;
    CountryControllerKind[5] = kControllerRemoteHuman;

    SetLevel(4);
    // HUMAN -50 and AXIS -60 add up to -110, which is limited to -99. The factor is 0.01f widened
    // to double, which differs slightly from the double 0.01.
    EXPECT_DOUBLE_EQ(GetDifficultyModifier(&human, kDifficultyCombat), -99.0 * static_cast<double>(0.01f));
    // A remote human counts as human too: -50 from HUMAN and +7 from ALLIES give -43.
    EXPECT_DOUBLE_EQ(GetDifficultyModifier(&remote, kDifficultyCombat), -43.0 * static_cast<double>(0.01f));
    SetLevel(2);
    // Without an alliance the NEUTRAL row applies: at level 2, AI 10 plus NEUTRAL 5 gives 15.
    EXPECT_DOUBLE_EQ(GetDifficultyModifier(&computer, kDifficultyCombat), 15.0 * static_cast<double>(0.01f));
    EXPECT_EQ(GetDifficultyModifier(&computer, kDifficultyIndustry), 0.0);
    EXPECT_EQ(GetDifficultyModifier(nullptr, kDifficultyCombat), 0.0);
}

TEST_F(DifficultyTest, NamesLinesAndComments)
{
    qvtest::WriteFile("db/difficulty.csv",
                      "header\n"
                      "organization;1;2;3;4;5\n"  // before any group line: HUMAN
                      "EOF;\n"
                      "#;comment\n"
                      "ai;\n"
                      "Move_Speed;-1;-2;-3;-4;-5\n"
                      "unknown;9;9;9;9;9\n"  // no modifier keyword: INDUSTRY
                      "STOCKPILES;6;6\n");  // a short line does not run into the next
    // The "EOF;" line does not end this file: the rows after it are still expected in the table.
    LoadDifficultyTable();
    // The index is (group * 11 + modifier) * 5 + level, with HUMAN as group 0 and AI as group 1.
    // Here that is cell 22, the third value of the organization row.
    EXPECT_EQ(DifficultyTable[(0 * 11 + 4) * 5 + 2], 3);
    EXPECT_EQ(DifficultyTable[(1 * 11 + 6) * 5 + 4], -5);
    EXPECT_EQ(DifficultyTable[(1 * 11 + 0) * 5 + 0], 9);
    EXPECT_EQ(DifficultyTable[(1 * 11 + 10) * 5 + 1], 6);
    EXPECT_EQ(DifficultyTable[(1 * 11 + 10) * 5 + 2], 0);
}

TEST_F(DifficultyTest, ResourceValues)
{
    qvtest::WriteFile("db/resource_values.csv",
                      "good;value\nOIL;2.5\n#;1\nMetal;3\nrare_materials;4;extra\nprovince;8\nEOF\nenergy;9\n");
    // Unlike the difficulty file, this one ends at its "EOF" line, so the energy row behind it
    // leaves index 1 at 0.
    GlobalData.LoadResourceValues();
    EXPECT_EQ(GlobalData.resourceValues[0], 2.5f);
    EXPECT_EQ(GlobalData.resourceValues[1], 0.0f);  // after "EOF"
    EXPECT_EQ(GlobalData.resourceValues[2], 3.0f);
    EXPECT_EQ(GlobalData.resourceValues[3], 4.0f);
    for (float& v : GlobalData.resourceValues)
        v = 0.0f;
    // With a header and no rows the load must leave the zeroed values alone.
    qvtest::WriteFile("db/resource_values.csv", "good;value\n");
    GlobalData.LoadResourceValues();
    for (float v : GlobalData.resourceValues)
        EXPECT_EQ(v, 0.0f);
}

}  // namespace
