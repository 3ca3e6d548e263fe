// The sample world's texts load cleanly with every check switched on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Log.h"
#include "core/TextDB.h"
#include "frontend/UserConfig.h"
#include "core/ScriptKeywords.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "support/TempDir.h"

namespace {

// Gives each test its own copy of the sample's config and db folders, and turns the global
// switches on for the test and off again afterwards.
class SampleDataTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        // The loaders use paths relative to the current folder, so the copies must stand under the
        // same names there. The debug log then also lands beside them, where the failure messages
        // read it.
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "config", "config",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "db", "db", std::filesystem::copy_options::recursive);
        detail::ResetLogState();
        ExternalErrorCount = 0;
        ValidationSwitch = true;
        ErrorDialogSwitch = true;
    }
    void TearDown() override
    {
        // The text table is a global and would otherwise carry the sample's texts into later
        // tests.
        TextDB.Clear();
        ValidationSwitch = false;
        ErrorDialogSwitch = false;
        ExternalErrorCount = 0;
        detail::ResetLogState();
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(SampleDataTest, TextsLoadWithoutErrors)
{
    CUserConfig config;
    UserConfig = &config;
    // The flag starts at 1 so that the 0 expected below can only have been written by the load.
    config.SetCodePageFlag(1);
    TextDB.LoadAll(0);
    // Cleared straight after loading, because config is a local of this test.
    UserConfig = nullptr;
    EXPECT_EQ(ExternalErrorCount, 0) << qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(TextDB.possibleErrors, 0) << qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(config.GetCodePageFlag(), 0);  // English "No" and "January"

    // Each row holds a key that only has to exist, the key of the full name and the exact text
    // expected for it.
    const char* months[][3] = {{"JAN", "JANUARY", "January"}, {"MAYS", "MAY", "May"}, {"DEC", "DECEMBER", "December"}};
    for (const auto& m : months) {
        EXPECT_STRNE(TextDB.GetText(m[0]), "UNKNOWN STRING WANTED\n") << m[0];
        EXPECT_STREQ(TextDB.GetText(m[1]), m[2]);
    }
    EXPECT_STREQ(TextDB.GetText("DATE"), "M D, Y");
    EXPECT_STREQ(TextDB.GetText("TIME"), "H:00 M D, Y");
    EXPECT_STRNE(TextDB.GetText("NOTENOUGHROOM"), "UNKNOWN STRING WANTED\n");
    EXPECT_STRNE(TextDB.GetText("GAMESPEED7"), "UNKNOWN STRING WANTED\n");

    for (int32_t i = 0; i < kAreaCount; ++i)
        EXPECT_STRNE(GetAreaName(i), "UNKNOWN STRING WANTED\n") << kAreaTable[i].key;
    for (int32_t i = 0; i < kRegionCount; ++i)
        EXPECT_STRNE(GetRegionName(i), "UNKNOWN STRING WANTED\n") << kRegionTable[i].key;
    for (int32_t i = 0; i < kContinentCount; ++i)
        EXPECT_STRNE(GetContinentName(i), "UNKNOWN STRING WANTED\n") << kContinentTable[i].key;
    for (int32_t i = 0; i < kClimateCount; ++i)
        EXPECT_STRNE(GetClimateName(i), "UNKNOWN STRING WANTED\n") << kClimateTable[i].key;
    EXPECT_STREQ(GetAreaName(1), "Adelaide");

    // Every row of every text file is read: an end marker left in the middle hides the rows after it.
    int rows = 0;
    for (const auto& entry : std::filesystem::directory_iterator("config")) {
        // The loading box's quotes are a table of their own, not texts by key.
        if (entry.path().extension() != ".csv" || entry.path().filename() == "famous_quotes.csv")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // The key is the part before the first semicolon; without one, find gives npos and the
            // whole line is taken.
            const std::string tag = line.substr(0, line.find(';'));
            // Skips comment rows and keys shorter than two characters, which also drops empty
            // lines and the lone carriage return that binary reading leaves on them.
            if (tag.size() < 2 || tag[0] == '#')
                continue;
            ++rows;
            EXPECT_STRNE(TextDB.GetText(tag.c_str()), "UNKNOWN STRING WANTED\n") << entry.path() << ": " << tag;
        }
    }
    // Without a lower bound the loop above would also pass if it had found no rows at all.
    EXPECT_GT(rows, 1000);
    EXPECT_STREQ(GetRegionName(112), "North Atlatic");

    TextDB.LoadAll(1);  // the second column holds CP-1252 letters
    EXPECT_STREQ(TextDB.GetText("FEBRUARY"), "F\xE9vrier");
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(SampleDataTest, BuildingCostsLoadWithoutErrors)
{
    BuildKeywordMap();
    // Starts from default tables, so values left by an earlier load cannot pass for freshly loaded
    // ones.
    BuildingCosts = CBuildingCostTables();
    LoadBuildingCosts();
    EXPECT_EQ(ExternalErrorCount, 0) << qvtest::ReadFile("savedebug.txt");
    // Slot 0 is left out; every other slot must have a positive cost, build time and size.
    for (int32_t type = 1; type < kBuildingSlotCount; ++type) {
        EXPECT_GT(BuildingCosts.cost[type], 0.0f) << type;
        EXPECT_GT(BuildingCosts.buildtime[type], 0) << type;
        EXPECT_GT(BuildingCosts.size[type], 0.0f) << type;
    }
    EXPECT_FLOAT_EQ(BuildingCosts.cost[kBuildingIndustry], 1.5f);
    EXPECT_EQ(BuildingCosts.buildtime[kBuildingIndustry], 90);
    // Puts the defaults back, since the tables are global and outlive this test.
    BuildingCosts = CBuildingCostTables();
}

}  // namespace
