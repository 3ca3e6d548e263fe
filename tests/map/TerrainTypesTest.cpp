/*
 * Writes small terrain cost files into a temporary folder, loads them and reads the result back
 * through the cost lookup. The rows, the loaded flag, the error count and the mod folder name are
 * globals, so they are cleared around each test and between the cases of the bad-line test. One
 * generated text, varied at its first two rows, serves as the good file and as the base of the
 * malformed ones. The tests cover a full file, bad lines, and a mod copy that stops early.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "map/TerrainTypes.h"
#include "support/TempDir.h"

namespace {

class TerrainTypesTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        detail::ResetLogState();
        Reset();
        ModFolder[0] = '\0';
    }
    void TearDown() override
    {
        Reset();
        ModFolder[0] = '\0';
        qvtest::TempDirTest::TearDown();
    }
    static void Reset()
    {
        for (TerrainTypeRow& row : TerrainTypesTable)
            row = TerrainTypeRow();
        // With the flag left at 1, EnsureTerrainTypesLoaded would not read the next test's file.
        TerrainTypesLoaded = 0;
        ExternalErrorCount = 0;
    }
    /** A header and one line per kind: "n;name;cost". */
    static std::string Table(const std::string& cost0 = "1", const std::string& extraLine3 = "")
    {
        std::string text = "id;name;cost\n";
        for (int i = 0; i < kTerrainKindCount; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%d;T%d;%s%s\n", i, i,
                          i == 0 ? cost0.c_str() : std::to_string(1.5 + i).c_str(), i == 1 ? extraLine3.c_str() : "");
            text += line;
        }
        return text;
    }
};

TEST_F(TerrainTypesTest, ElevenLinesFillEveryRowWithNameAndCost)
{
    qvtest::WriteFile("map/terrain types.csv", Table("1.25"));
    EnsureTerrainTypesLoaded();
    EXPECT_EQ(TerrainTypesLoaded, 1);
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_PLAINS), 1.25);
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_OCEAN), 9.5);
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_RIVER), 10.5);
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_NONE), 11.5);
    // Kinds on either side of the table cost 0 instead of reading outside it.
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(kTerrainKindCount), 0.0);
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(-1), 0.0);
    for (const TerrainTypeRow& row : TerrainTypesTable)
        EXPECT_NE(row.name, nullptr);
    EXPECT_STREQ(TerrainNameKey(TERRAIN_JUNGLE), "TERRAIN_JUNGLE");
    EXPECT_EQ(TerrainNameKey(11), nullptr);
    EXPECT_EQ(ExternalErrorCount, 0);
    // Loaded once: a changed file is not read again.
    qvtest::WriteFile("map/terrain types.csv", Table("7"));
    EnsureTerrainTypesLoaded();
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_PLAINS), 1.25);
}

TEST_F(TerrainTypesTest, BadLinesAreReportedAndTheRowsAfterThemKeepTheirCosts)
{
    struct Case {
        const char* what;
        std::string text;
        double plains;
        double forest;
        int errors;
    };
    // A line with the wrong number of fields leaves its row at the 0.0 set by Reset, while a cost
    // of zero or less is replaced by 1.0. Each case counts one error, and the mountain and last
    // rows show that reading goes on after the bad line.
    const Case cases[] = {
        {"a fourth field", Table("1", ";extra"), 1.0, 0.0, 1},
        {"a cost of 0", Table("0"), 1.0, 2.5, 1},
        {"a negative cost", Table("-2"), 1.0, 2.5, 1},
        {"a two-field line", "h\n0;1\n" + Table().substr(Table().find("1;T1")), 0.0, 2.5, 1},
    };
    for (const Case& c : cases) {
        Reset();
        qvtest::WriteFile("map/terrain types.csv", c.text);
        LoadTerrainTypes();
        EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_PLAINS), c.plains) << c.what;
        EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_FOREST), c.forest) << c.what;
        EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_MOUNTAIN), 3.5) << c.what;
        EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_NONE), 11.5) << c.what;
        EXPECT_EQ(ExternalErrorCount, c.errors) << c.what;
    }
    detail::ResetLogState();
    EXPECT_NE(qvtest::ReadFile("savedebug.txt").find("map\\terrain types.csv, line 3"), std::string::npos);
}

TEST_F(TerrainTypesTest, TheModFolderCopyIsReadAndAShortFileKeepsTheLaterRows)
{
    qvtest::WriteFile("map/terrain types.csv", Table("1"));
    qvtest::WriteFile("Mod/map/terrain types.csv", "h\n0;p;4\n1;f;5\n");
    std::snprintf(ModFolder, sizeof ModFolder, "%s", "Mod");
    // Neither file holds a cost of 6, so finding it after the load proves that the row was not
    // touched.
    TerrainTypesTable[TERRAIN_HILLS].cost = 6.0;
    LoadTerrainTypes();
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_PLAINS), 4.0);
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_FOREST), 5.0);
    EXPECT_DOUBLE_EQ(GetTerrainMovementCost(TERRAIN_HILLS), 6.0);
    // A file that ends early is not an error.
    EXPECT_EQ(ExternalErrorCount, 0);
}

}  // namespace
