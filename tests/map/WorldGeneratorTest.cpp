// The world generator remakes the sample world of data/ exactly, and the world loads cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/StartupSettings.h"
#include "map/Geography.h"
#include "map/MapTableBuilders.h"
#include "map/MapTables.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/ProvinceLoader.h"
#include "map/MapTablesFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const char* const kWorldFiles[] = {"map/id.tbl",       "map/boundbox.tbl", "map/idgrid.tbl",           "map/adjacent.tbl",
                                   "map/adj-defs.csv", "map/navaldist.tbl", "db/province.csv",         "db/country.csv",
                                   "scenarios/world.inc",  "config/models.csv", "gfx/map/units/c-GER t-panzer a-stand.spr",
                                   "gfx/map/units/c-MIN t-panzer a-stand.spr", "gfx/interface/minimap.bmp", "gfx/load_1024.bmp",
                                   "gfx/map/units/bmp/unit.bmp", "gfx/map/shields/shield_U02.bmp",
                                   "gfx/map/flags/flag_U02.bmp", "db/ideology_matrix.csv", "db/policy_effects.csv",
                                   "db/ministers/minister_personalities.txt", "db/ministers/U00.csv",
                                   "config/extra_text.csv", "config/messages.csv", "gfx/map/flags/icon_U03.bmp",
                                   "gfx/interface/icon_unit_MC_shade.bmp"};

class WorldGeneratorTest : public MapTablesFixture {
protected:
    static int Run(const std::string& arguments)
    {
        const std::string command = std::string("\"") + QV_BINARY_DIR + "/worldgen\" " + arguments + " > worldgen.out";
        return std::system(command.c_str());
    }
};

TEST_F(WorldGeneratorTest, RemakesTheSampleWorldAndItsTables)
{
#if defined(QV_SANITIZED)
    // The four light maps are four fifths of the run and with the sanitizers take a minute: they are
    // made and compared with data/ in the other builds.
    const char* const lightMaps = " --no-light-maps";
#else
    const char* const lightMaps = "";
#endif
    ASSERT_EQ(0, Run(std::string("sample \"") + QV_SOURCE_DIR + "/tools/worldgen/sample-world.txt\" out" + lightMaps));
    // The committed light maps are the generator's: a change of the map or its builder re-makes them.
    if (*lightMaps == '\0') {
        for (const char* file : {"map/lightmap1.tbl", "map/lightmap2.tbl", "map/lightmap3.tbl", "map/lightmap4.tbl"}) {
            EXPECT_TRUE(qvtest::ReadFile(std::string("out/") + file) ==
                        qvtest::ReadFile(std::string(QV_DATA_DIR) + "/" + file))
                << file << " differs from data/";
        }
    }
    for (const char* file : kWorldFiles) {
        const std::string made = qvtest::ReadFile(std::string("out/") + file);
        EXPECT_FALSE(made.empty()) << file;
        EXPECT_TRUE(made == qvtest::ReadFile(std::string(QV_DATA_DIR) + "/" + file)) << file << " differs from data/";
    }
    for (const char* file : {"ai/U00.ai", "ai/U00_1936.ai", "ai/default.ai", "ai/minor_default.ai",
                             "SampleMod/ai/U01.ai", "db/events/sample.txt", "db/events/sample_more.txt",
                             "gfx/events_pics/events_empty.bmp"}) {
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
    ProvinceCount = 24;  // ids 0 .. 23
    EXPECT_TRUE(BuildIdGridTable());
    EXPECT_TRUE(BuildBoundBoxTable());
    ProvinceCount = 0;
    EXPECT_TRUE(grid == qvtest::ReadFile("map/idgrid.tbl"));
    EXPECT_TRUE(boxes == qvtest::ReadFile("map/boundbox.tbl"));
    fs::current_path(dir_);
}

TEST_F(WorldGeneratorTest, RandomWorldsFollowTheirSeed)
{
    // The light maps are compared nowhere here and cost the most: the tables are made without them.
    ASSERT_EQ(0, Run("random 64 3 11 a --no-light-maps"));
    ASSERT_EQ(0, Run("random 64 3 11 b --no-light-maps"));
    ASSERT_EQ(0, Run("random 64 3 12 c --no-light-maps"));
    for (const char* file : kWorldFiles)
        EXPECT_TRUE(qvtest::ReadFile(std::string("a/") + file) == qvtest::ReadFile(std::string("b/") + file)) << file;
    EXPECT_FALSE(qvtest::ReadFile("a/map/id.tbl") == qvtest::ReadFile("c/map/id.tbl"));
    EXPECT_FALSE(fs::exists("a/map/lightmap1.tbl"));
    EXPECT_NE(0, Run("random 3 1 1 d"));
    EXPECT_NE(0, Run("random 64 3 11 e --no-such-option"));
}

// Every country of a random world has a name: the sample's texts or one of the world's own, and no
// two alike (a nameless country shows the missing-text marker on every screen).
TEST_F(WorldGeneratorTest, EveryCountryOfARandomWorldHasAName)
{
    ASSERT_EQ(0, Run("random 400 30 5 w --no-light-maps"));
    std::map<std::string, std::string> names;
    for (const std::string& path : {std::string(QV_DATA_DIR) + "/config/text.csv", std::string("w/config/modtext.csv")}) {
        std::istringstream lines(qvtest::ReadFile(path));
        for (std::string line; std::getline(lines, line);) {
            const size_t first = line.find(';');
            const size_t second = first == std::string::npos ? first : line.find(';', first + 1);
            if (second != std::string::npos)
                names[line.substr(0, first)] = line.substr(first + 1, second - first - 1);
        }
    }
    std::istringstream rows(qvtest::ReadFile("w/db/country.csv"));
    std::set<std::string> seen;
    int32_t countries = 0;
    for (std::string row; std::getline(rows, row);) {
        const std::string tag = row.substr(0, row.find(';'));
        if (tag == "Tag" || tag == "END" || tag.size() != 3 || tag[0] != 'U')
            continue;
        ++countries;
        ASSERT_TRUE(names.count(tag)) << tag;
        EXPECT_FALSE(names[tag].empty()) << tag;
        EXPECT_TRUE(seen.insert(names[tag]).second) << tag << " shares the name " << names[tag];
    }
    EXPECT_EQ(30, countries);
}

// A game folder without adjacent.tbl: the map load rebuilds it from the raster, and the rebuilt
// table is the one the generator wrote.
TEST_F(WorldGeneratorTest, TheMapLoadRebuildsTheGeneratedAdjacencyTable)
{
    for (const char* folder : {"map", "db"})
        fs::copy(fs::path(QV_DATA_DIR) / folder, folder, fs::copy_options::recursive);
    fs::remove("map/adjacent.tbl");
    CreateProvinceArray(24);
    LoadWorldMapTables();
    const std::string rebuilt = qvtest::ReadFile("map/adjacent.tbl");
    const std::string generated = qvtest::ReadFile(std::string(QV_DATA_DIR) + "/map/adjacent.tbl");
    EXPECT_EQ(rebuilt.size(), generated.size());
    EXPECT_TRUE(rebuilt == generated);
}

TEST_F(WorldGeneratorTest, SampleWorldLoadsWithoutErrors)
{
    for (const char* folder : {"map", "db"})
        fs::copy(fs::path(QV_DATA_DIR) / folder, folder, fs::copy_options::recursive);
    ValidationSwitch = true;
    ReportSwitch = true;
    CreateProvinceArray(24);
    std::snprintf(ProvinceFile, sizeof ProvinceFile, "db\\province.csv");
    LoadWorldMapTables();
    EXPECT_TRUE(LoadProvinces());
    EXPECT_EQ(0, ExternalErrorCount);

    CProvinceIdRaster raster("map\\id.tbl");
    for (int32_t i = 1; i < 24; ++i) {
        const CProvince* p = GetProvince(static_cast<uint32_t>(i));
        EXPECT_EQ(i, raster.GetIdAt(p->center_position[0], p->center_position[1])) << "centre of " << i;
        EXPECT_LT(p->bounding_box[0], p->bounding_box[2]);
        if (p->sea_zone > 0) {
            EXPECT_TRUE(p->HasNeighbour(p->sea_zone)) << i;
            EXPECT_EQ(1, p->coastal) << i;
        }
    }
    // The override: a sea crossing over the strait.
    EXPECT_TRUE(GetProvince(7)->HasRiverOrSeaCrossingTo(6));
    EXPECT_EQ(17, GetProvince(6)->neighbours.back().through);
    EXPECT_EQ(13, NavalDistanceSize);  // with the island's and Memel's coasts
    EXPECT_GT(GetProvince(16)->GetNavalDistance(20), 0.0f);
    EXPECT_GT(GetProvince(3)->GetNavalDistance(7), 0.0f);
    detail::ResetLogState();
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(std::string::npos, log.find("Recalculating"));
    EXPECT_NE(std::string::npos, log.find("\n####### ADJACENT PROVINCES REPORT #######\n{\n#0 () - 0:\n"));
    // The names are the texts of the keys, or the keys where no texts are loaded.
    const size_t lake = log.find("\n#14 (");
    ASSERT_NE(std::string::npos, lake);
    EXPECT_EQ(log.find(") - 3:\n\t;8;", lake), log.find(")", lake));
    EXPECT_NE(std::string::npos, log.find("\n####### LIST PROVINCES BY AREAS END #######\n}"));
    EXPECT_NE(std::string::npos, log.find("\t;14;"));
}

}  // namespace
