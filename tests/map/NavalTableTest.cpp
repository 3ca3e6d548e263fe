// The naval distance table made with one search per source is the table of one search per pair,
// cell for cell, on generated worlds, with the distances from the province centres and with the
// air distance table the world generator makes the table with; the searches per pair on the kept
// answers' arrays give the shared search loop's table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "core/StartupSettings.h"
#include "map/MapTables.h"
#include "map/MapTablesFixture.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "map/ProvinceLoader.h"
#include "map/WorldMap.h"

namespace fs = std::filesystem;

namespace {

class NavalTableTest : public MapTablesFixture {
protected:
    // The generated worlds, each made once per process and shared by the tests that compare on it.
    static std::map<std::string, fs::path>& Worlds()
    {
        static std::map<std::string, fs::path> worlds;
        return worlds;
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        for (const auto& [arguments, folder] : Worlds())
            fs::remove_all(folder, ec);
        Worlds().clear();
    }
    // Empty when the generator fails.
    static fs::path GeneratedWorld(int provinces, int countries, int seed)
    {
        const std::string arguments =
            std::to_string(provinces) + " " + std::to_string(countries) + " " + std::to_string(seed);
        const auto found = Worlds().find(arguments);
        if (found != Worlds().end())
            return found->second;
        std::string folder = (fs::temp_directory_path() / "qvworld-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            return {};
        const std::string command = std::string("\"") + QV_BINARY_DIR + "/worldgen\" random " + arguments + " \"" +
                                    folder + "\" --no-naval --no-light-maps > worldgen.out";
        if (std::system(command.c_str()) != 0) {
            std::error_code ec;
            fs::remove_all(folder, ec);
            return {};
        }
        return Worlds()[arguments] = folder;
    }

    void TearDown() override
    {
        NavalTableBySourceSearch = true;
        NavalTableKeptSearch = true;
        GlobalData.FreeAirDistances();
        GameConstants.map.integer[2] = 0;
        MapTablesFixture::TearDown();
    }

    // Every cell bit for bit; the first differing ones are named.
    static void ExpectSameTable(const std::vector<float>& expected, const std::vector<float>& actual, const char* what)
    {
        ASSERT_EQ(expected.size(), actual.size()) << what;
        const size_t n = static_cast<size_t>(NavalIndexCounter);
        size_t differing = 0;
        for (size_t i = 0; i < actual.size(); ++i)
            if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0 && differing++ < 10)
                ADD_FAILURE() << what << ", cell " << i / n << "," << i % n << ": " << expected[i] << " against "
                              << actual[i];
        EXPECT_EQ(0u, differing) << what;
    }

    // Copies a generated world without its naval table, loads it (the load recalculates the table one
    // search per source) and recalculates it again one search per pair. The light maps play no
    // part in the table and are left out.
    void CompareBothWays(int provinces, int countries, int seed, bool airDistances, bool sharedLoopToo)
    {
        const fs::path world = GeneratedWorld(provinces, countries, seed);
        ASSERT_FALSE(world.empty()) << "the world generator failed";
        for (const char* folder : {"map", "db"})
            fs::copy(world / folder, folder, fs::copy_options::recursive);
        std::snprintf(ProvinceFile, sizeof ProvinceFile, "db\\province.csv");
        NavalTableBySourceSearch = true;
        ASSERT_TRUE(LoadWorldMap());
        ASSERT_TRUE(LoadProvinces());
        ASSERT_GT(NavalIndexCounter, 1);
        if (airDistances) {
            // As the generator makes the table: over the air distances of map\distances.csv.
            GameConstants.map.integer[2] = 1;
            GlobalData.LoadAirDistances();
            ASSERT_TRUE(GlobalData.HasAirDistances());
            RecalculateNavalDistances("map\\navaldist.tbl");
        }
        const std::vector<float> bySource = NavalDistanceTable;
        const int64_t searches = NavalTableSearchesByPair;
        std::printf("%d of %d sources and %lld pairs left to the search per pair\n", NavalTableSourcesByPair,
                    NavalIndexCounter, static_cast<long long>(searches));
        EXPECT_LT(searches, static_cast<int64_t>(NavalIndexCounter) * NavalIndexCounter / 20);
        const std::string fileBySource = qvtest::ReadFile("map/navaldist.tbl");

        NavalTableBySourceSearch = false;
        RecalculateNavalDistances("map\\navaldist.tbl");
        EXPECT_EQ(NavalTableSourcesByPair, NavalIndexCounter);
        const std::vector<float> byPair = NavalDistanceTable;
        const size_t n = static_cast<size_t>(NavalIndexCounter);
        ASSERT_EQ(n * n, byPair.size());
        ExpectSameTable(bySource, byPair, "by source against by pair");
        size_t filled = 0;
        for (float d : byPair)
            filled += d != 0.0f;
        EXPECT_GT(filled, n * n / 2);  // most pairs have a way by sea
        EXPECT_TRUE(fileBySource == qvtest::ReadFile("map/navaldist.tbl"));
        if (sharedLoopToo) {
            NavalTableKeptSearch = false;
            RecalculateNavalDistances("map\\navaldist.tbl");
            ExpectSameTable(byPair, NavalDistanceTable, "by pair on the kept answers against the shared loop");
            NavalTableBySourceSearch = true;
            RecalculateNavalDistances("map\\navaldist.tbl");
            ExpectSameTable(bySource, NavalDistanceTable, "by source, the shared loop for the rest");
        }
    }
};

TEST_F(NavalTableTest, BySourceEqualsByPairOnThreeHundredProvinces)
{
    CompareBothWays(300, 20, 7, false, true);
}

TEST_F(NavalTableTest, BySourceEqualsByPairOverAirDistancesOnThreeHundredProvinces)
{
    CompareBothWays(300, 20, 7, true, true);
}

TEST_F(NavalTableTest, BySourceEqualsByPairOnTwoThousandSixHundredProvinces)
{
#if defined(QV_SANITIZED)
    // Some 700,000 searches per pair: a minute in an optimised build, far more with the sanitizers.
    // CI runs both on one world in its optimised stage (the whole map test program).
    GTEST_SKIP() << "runs in the optimised build";
#endif
    CompareBothWays(2600, 100, 1, false, false);
}

TEST_F(NavalTableTest, BySourceEqualsByPairOverAirDistancesOnTwoThousandSixHundredProvinces)
{
#if defined(QV_SANITIZED)
    GTEST_SKIP() << "runs in the optimised build";
#endif
    CompareBothWays(2600, 100, 1, true, false);
}

}  // namespace
