// The naval distance table made with one search per source is the table of one search per pair,
// cell for cell, on generated worlds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/StartupSettings.h"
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
    void TearDown() override
    {
        NavalTableBySourceSearch = true;
        MapTablesFixture::TearDown();
    }

    // Generates a world without its naval table, loads it (the load recalculates the table one
    // search per source) and recalculates it again one search per pair. The light maps play no
    // part in the table and are left out.
    void CompareBothWays(int provinces, int countries, int seed)
    {
        const std::string command = std::string("\"") + QV_BINARY_DIR + "/worldgen\" random " +
                                    std::to_string(provinces) + " " + std::to_string(countries) + " " +
                                    std::to_string(seed) + " world --no-naval --no-light-maps > worldgen.out";
        ASSERT_EQ(0, std::system(command.c_str()));
        for (const char* folder : {"map", "db"})
            fs::copy(fs::path("world") / folder, folder, fs::copy_options::recursive);
        std::snprintf(ProvinceFile, sizeof ProvinceFile, "db\\province.csv");
        NavalTableBySourceSearch = true;
        ASSERT_TRUE(LoadWorldMap());
        ASSERT_TRUE(LoadProvinces());
        ASSERT_GT(NavalIndexCounter, 1);
        const std::vector<float> bySource = NavalDistanceTable;
        const int64_t searches = NavalTableSearchesByPair;
        std::printf("%d of %d sources and %lld pairs left to the search per pair\n", NavalTableSourcesByPair,
                    NavalIndexCounter, static_cast<long long>(searches));
        EXPECT_LT(searches, static_cast<int64_t>(NavalIndexCounter) * NavalIndexCounter / 20);
        const std::string fileBySource = qvtest::ReadFile("map/navaldist.tbl");

        NavalTableBySourceSearch = false;
        RecalculateNavalDistances("map\\navaldist.tbl");
        EXPECT_EQ(NavalTableSourcesByPair, NavalIndexCounter);
        const std::vector<float>& byPair = NavalDistanceTable;
        ASSERT_EQ(bySource.size(), byPair.size());
        const size_t n = static_cast<size_t>(NavalIndexCounter);
        ASSERT_EQ(n * n, byPair.size());
        size_t differing = 0;
        size_t filled = 0;
        for (size_t i = 0; i < byPair.size(); ++i) {
            filled += byPair[i] != 0.0f;
            if (std::memcmp(&bySource[i], &byPair[i], sizeof(float)) != 0 && differing++ < 10)
                ADD_FAILURE() << "cell " << i / n << "," << i % n << ": " << bySource[i] << " against " << byPair[i];
        }
        EXPECT_EQ(0u, differing);
        EXPECT_GT(filled, n * n / 2);  // most pairs have a way by sea
        EXPECT_TRUE(fileBySource == qvtest::ReadFile("map/navaldist.tbl"));
    }
};

TEST_F(NavalTableTest, BySourceEqualsByPairOnThreeHundredProvinces)
{
    CompareBothWays(300, 20, 7);
}

TEST_F(NavalTableTest, BySourceEqualsByPairOnTwoThousandSixHundredProvinces)
{
#if defined(__SANITIZE_ADDRESS__)
    // Some 700,000 searches per pair: minutes in an optimised build, far more with the sanitizers.
    GTEST_SKIP() << "runs in the optimised build";
#endif
    CompareBothWays(2600, 100, 1);
}

}  // namespace
