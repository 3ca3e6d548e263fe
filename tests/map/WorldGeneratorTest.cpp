// The world generator remakes the sample world of data/ exactly, and the world loads cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "engine/StartupSettings.h"
#include "map/Geography.h"
#include "map/MapTableBuilders.h"
#include "map/MapTables.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/ProvinceLoader.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const char* const kWorldFiles[] = {"map/id.tbl",       "map/boundbox.tbl", "map/idgrid.tbl",           "map/adjacent.tbl",
                                   "map/adj-defs.csv", "map/navaldist.tbl", "db/province.csv",         "db/country.csv",
                                   "config/province_names.csv", "scenarios/world.inc"};

class WorldGeneratorTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        detail::ResetLogState();
        ExternalErrorCount = 0;
        std::snprintf(MapFolder, sizeof MapFolder, "map\\");
        std::snprintf(AdjacencyTableFile, sizeof AdjacencyTableFile, "map\\adjacent.tbl");
        std::snprintf(AdjacencyDefinitionsFile, sizeof AdjacencyDefinitionsFile, "map\\adj-defs.csv");
    }
    void TearDown() override
    {
        DestroyProvinceArray();
        ClearGeographyLists();
        ValidationSwitch = false;
        ReportSwitch = false;
        ExternalErrorCount = 0;
        NavalDistancesLoaded = false;
        NavalIndexCounter = 0;
        NavalDistanceTable.clear();
        NavalDistanceSize = 0;
        detail::ResetLogState();
        qvtest::TempDirTest::TearDown();
    }
    static int Run(const std::string& arguments)
    {
        const std::string command = std::string("\"") + QV_BINARY_DIR + "/worldgen\" " + arguments + " > worldgen.out";
        return std::system(command.c_str());
    }
};

TEST_F(WorldGeneratorTest, RemakesTheSampleWorldAndItsTables)
{
    ASSERT_EQ(0, Run(std::string("sample \"") + QV_SOURCE_DIR + "/tools/worldgen/sample-world.txt\" out"));
    for (const char* file : kWorldFiles) {
        const std::string made = qvtest::ReadFile(std::string("out/") + file);
        EXPECT_FALSE(made.empty()) << file;
        EXPECT_TRUE(made == qvtest::ReadFile(std::string(QV_DATA_DIR) + "/" + file)) << file << " differs from data/";
    }
    EXPECT_FALSE(fs::exists("out/savedebug.txt"));

    // The builders re-derive the id grid and the boxes from id.tbl alone.
    fs::current_path("out");
    const std::string grid = qvtest::ReadFile("map/idgrid.tbl");
    const std::string boxes = qvtest::ReadFile("map/boundbox.tbl");
    fs::remove("map/idgrid.tbl");
    fs::remove("map/boundbox.tbl");
    ProvinceCount = 19;
    EXPECT_TRUE(BuildIdGridTable());
    EXPECT_TRUE(BuildBoundBoxTable());
    ProvinceCount = 0;
    EXPECT_TRUE(grid == qvtest::ReadFile("map/idgrid.tbl"));
    EXPECT_TRUE(boxes == qvtest::ReadFile("map/boundbox.tbl"));
    fs::current_path(dir_);
}

TEST_F(WorldGeneratorTest, RandomWorldsFollowTheirSeed)
{
    ASSERT_EQ(0, Run("random 64 3 11 a"));
    ASSERT_EQ(0, Run("random 64 3 11 b"));
    ASSERT_EQ(0, Run("random 64 3 12 c"));
    for (const char* file : kWorldFiles)
        EXPECT_TRUE(qvtest::ReadFile(std::string("a/") + file) == qvtest::ReadFile(std::string("b/") + file)) << file;
    EXPECT_FALSE(qvtest::ReadFile("a/map/id.tbl") == qvtest::ReadFile("c/map/id.tbl"));
    EXPECT_NE(0, Run("random 3 1 1 d"));
}

TEST_F(WorldGeneratorTest, SampleWorldLoadsWithoutErrors)
{
    for (const char* folder : {"map", "db", "config"})
        fs::copy(fs::path(QV_DATA_DIR) / folder, folder, fs::copy_options::recursive);
    ValidationSwitch = true;
    ReportSwitch = true;
    // The rows' geography, terrain, sea zones and centres, numbered as the definitions number them.
    CExcelFile table("db\\province.csv");
    const int32_t count = table.CountLines() - 1;
    ASSERT_EQ(19, count);
    CreateProvinceArray(count);
    table.SkipLines(1);
    NavalIndexCounter = 0;
    for (int32_t i = 0; i < count; ++i) {
        CProvince* p = GetProvince(static_cast<uint32_t>(i));
        int32_t id = -1;
        char name[64], area[64], region[64], continent[64], climate[64], terrain[64];
        table.ReadInt(&id);
        ASSERT_EQ(i, id);
        table.ReadString(name);
        table.ReadString(area);
        table.ReadString(region);
        table.ReadString(continent);
        table.ReadString(climate);
        table.ReadString(terrain);
        p->SetName(name);
        p->area = GetAreaIndex(area);
        p->region = GetRegionIndex(region);
        p->continent = GetContinentIndex(continent);
        p->terrain = std::string(terrain) == "sea" ? 8 : std::string(terrain) == "lake" ? 9 : 0;
        int32_t v[13];
        for (int32_t& x : v)
            table.ReadInt(&x);
        p->sea_zone = v[6];
        int32_t army[2];
        table.ReadInt(&army[0]);
        table.ReadInt(&army[1]);
        table.ReadInt(&p->center_position[0]);
        table.ReadInt(&p->center_position[1]);
        table.SkipLines(1);
        if (p->sea_zone > 0 || p->area > kLakeArea)
            p->naval_index = NavalIndexCounter++;
        if (i > 0) {
            EXPECT_NE(0, p->area) << i;
            AreaProvinces[p->area].AddTail(p);
        }
    }
    LoadWorldMapTables();
    FinishProvinceLoading();
    EXPECT_EQ(0, ExternalErrorCount);

    CProvinceIdRaster raster("map\\id.tbl");
    for (int32_t i = 1; i < count; ++i) {
        const CProvince* p = GetProvince(static_cast<uint32_t>(i));
        EXPECT_EQ(i, raster.GetIdAt(p->center_position[0], p->center_position[1])) << "centre of " << i;
        EXPECT_LT(p->bounding_box[0], p->bounding_box[2]);
        if (p->sea_zone > 0) {
            EXPECT_TRUE(p->HasNeighbour(p->sea_zone)) << i;
            EXPECT_EQ(1, p->coastal) << i;
        }
    }
    // The override: a sea crossing over the strait.
    EXPECT_TRUE(GetProvince(11)->HasRiverOrSeaCrossingTo(17));
    EXPECT_EQ(13, NavalDistanceSize);
    EXPECT_GT(GetProvince(1)->GetNavalDistance(2), 0.0f);
    detail::ResetLogState();
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(std::string::npos, log.find("Recalculating"));
    EXPECT_NE(std::string::npos, log.find("\n####### ADJACENT PROVINCES REPORT #######\n{\n#0 () - 0:\n"));
    EXPECT_NE(std::string::npos, log.find("\n#6 (PROV6) - 5:\n\t;1;PROV1\n"));
    EXPECT_NE(std::string::npos, log.find("\n####### LIST PROVINCES BY AREAS END #######\n}"));
    EXPECT_NE(std::string::npos, log.find("\t;4;PROV4\n"));
}

}  // namespace
