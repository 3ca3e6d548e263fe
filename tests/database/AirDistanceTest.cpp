#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/Rounding.h"
#include "country/ProvinceDistance.h"
#include "database/AirDistance.h"
#include "database/GlobalData.h"
#include "map/Province.h"
#include "support/TempDir.h"

namespace {

// The great circle's kilometre as the game first worked it out, pair by pair.
uint16_t PlainKilometres(double lat1, double lon1, double lat2, double lon2)
{
    const double k = 0.017453292520882225;
    const double p1 = lat1 * k, p2 = lat2 * k, l1 = lon1 * k, l2 = lon2 * k;
    double x = std::cos(p1) * std::cos(p2) * std::cos(l2 - l1) + std::sin(p1) * std::sin(p2);
    x = std::clamp(x, -1.0, 1.0);
    const float d = static_cast<float>(std::acos(x) * 6378.7998046875);
    return static_cast<uint16_t>(static_cast<uint32_t>(RoundHalfEven(d)) & 0xFFFFu);
}

class AirDistanceTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        detail::ResetLogState();
        ModFolder[0] = '\0';
        ExternalErrorCount = 0;
        SetProvinces(5);
    }
    void TearDown() override
    {
        GlobalData.FreeAirDistances();
        GameConstants.map.integer[2] = 0;
        ExternalErrorCount = 0;
        ModFolder[0] = '\0';
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        delete[] provinces_;
        provinces_ = nullptr;
        qvtest::TempDirTest::TearDown();
    }
    /** Identifiers 0 .. count - 1 at (id * 100, 0). */
    void SetProvinces(int32_t count)
    {
        delete[] provinces_;
        provinces_ = new CProvince[count];
        for (int32_t i = 0; i < count; ++i) {
            provinces_[i].SetIdentifier(static_cast<uint32_t>(i));
            provinces_[i].center_position[0] = i * 100;
        }
        ProvinceArray = provinces_;
        ProvinceCount = count;
    }
    /** The count, then the 16-bit values. */
    static std::string Table(uint16_t count, std::initializer_list<uint16_t> values)
    {
        std::string bytes;
        bytes += static_cast<char>(count & 0xFF);
        bytes += static_cast<char>(count >> 8);
        for (uint16_t v : values) {
            bytes += static_cast<char>(v & 0xFF);
            bytes += static_cast<char>(v >> 8);
        }
        return bytes;
    }
    /** Province count on line 1, two ignored lines, then latitude;longitude; per province. */
    static std::string Csv(int32_t count, const std::vector<std::pair<double, double>>& points)
    {
        std::string text = std::to_string(count) + ";provinces\nlat;lon;\n;;\n";
        for (auto& p : points)
            text += std::to_string(p.first) + ";" + std::to_string(p.second) + ";name\n";
        return text;
    }
    static void Load()
    {
        GameConstants.map.integer[2] = 1;
        GlobalData.LoadAirDistances();
    }
    static std::string DebugLog()
    {
        detail::ResetLogState();
        return qvtest::ReadFile("savedebug.txt");
    }
    CProvince* provinces_ = nullptr;
};

TEST_F(AirDistanceTest, PairsAreOrderedByTheFirstProvinceThenTheSecond)
{
    qvtest::WriteFile("map/airdist.tbl", Table(4, {100, 200, 300, 400, 500, 600}));
    Load();
    ASSERT_TRUE(GlobalData.HasAirDistances());
    struct Case {
        uint32_t a, b;
        float distance;
    };
    const Case cases[] = {{1, 2, 1.0f}, {1, 4, 3.0f}, {2, 3, 4.0f}, {3, 2, 4.0f}, {2, 4, 5.0f},
                          {4, 3, 6.0f}, {3, 3, 0.0f}, {0, 2, 0.0f}, {2, 0, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(GlobalData.GetAirDistance(c.a, c.b), c.distance) << c.a << "," << c.b;
        EXPECT_FLOAT_EQ(GetProvinceDistance(c.a, c.b), c.distance) << c.a << "," << c.b;
    }
    // Outside 1..N the straight form answers; with the switch off as well.
    SetProvinces(7);
    EXPECT_FLOAT_EQ(GetProvinceDistance(2, 6), 400 * 0.01f * 0.66f);
    GameConstants.map.integer[2] = 0;
    EXPECT_FLOAT_EQ(GetProvinceDistance(2, 3), 100 * 0.01f * 0.66f);
    EXPECT_NE(DebugLog().find("Done! (4 provinces read in "), std::string::npos);
}

TEST_F(AirDistanceTest, GreatCircleDistancesRoundToWholeKilometres)
{
    EXPECT_EQ(GreatCircleKilometres(10.0, 20.0, 11.0, 20.0), 111);
    EXPECT_EQ(GreatCircleKilometres(-45.5, 120.25, -45.5, 120.25), 0);
    EXPECT_EQ(GreatCircleKilometres(0.0, 0.0, 0.0, 180.0), 20040);  // half the circumference
    EXPECT_EQ(GreatCircleKilometres(89.0, 0.0, -89.0, 0.0), 19817);
    EXPECT_EQ(GreatCircleKilometres(0.0, 0.0, 0.0, 90.0), GreatCircleKilometres(0.0, 0.0, 0.0, -90.0));
}

// The rebuild works out each position's sine and cosine once; its bytes must be those of the
// plain formula over every pair, worked out here as it stood (poles, the date line, coincident and
// antipodal points, and a spread of odd positions).
TEST_F(AirDistanceTest, TheRebuiltTableHoldsThePlainFormulaOfEveryPair)
{
    const auto plain = PlainKilometres;
    std::vector<std::pair<double, double>> points = {{90.0, 0.0},   {-90.0, 45.0},  {0.0, 180.0}, {0.0, -180.0},
                                                     {50.0, 8.0},   {50.0, 8.0},    {-50.0, -172.0},
                                                     {12.5, 359.5}, {-0.25, 0.125}, {89.999, 10.0}};
    for (int32_t i = 0; i < 90; ++i)
        points.emplace_back(-89.0 + 1.97 * i + 0.013 * (i % 7), -179.0 + 3.91 * i + 0.37 * (i % 5));
    const int32_t n = static_cast<int32_t>(points.size());
    SetProvinces(n + 1);
    std::string csv = std::to_string(n + 1) + ";provinces\nlat;lon;\n;;\n";
    char line[96];
    for (auto& p : points) {
        std::snprintf(line, sizeof line, "%.17g;%.17g;name\n", p.first, p.second);
        csv += line;
    }
    qvtest::WriteFile("map/distances.csv", csv);
    ASSERT_TRUE(RebuildAirDistanceFile());
    const std::string table = qvtest::ReadFile("map/airdist.tbl");
    ASSERT_EQ(table.size(), 2 + size_t(n) * size_t(n - 1));
    EXPECT_EQ(static_cast<uint8_t>(table[0]) | (static_cast<uint8_t>(table[1]) << 8), n);
    size_t at = 2;
    int32_t wrong = 0;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j, at += 2) {
            const uint16_t got = static_cast<uint16_t>(static_cast<uint8_t>(table[at]) |
                                                       (static_cast<uint8_t>(table[at + 1]) << 8));
            const uint16_t want = plain(points[i].first, points[i].second, points[j].first, points[j].second);
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << "pair " << i << "," << j << ": " << got << " against " << want;
            EXPECT_EQ(GreatCircleKilometres(points[i].first, points[i].second, points[j].first, points[j].second), want);
        }
    EXPECT_EQ(wrong, 0);
}

// The bounded path must give the plain formula's kilometre for every pair, above all those it hands
// on: pairs within a hair of a half kilometre (along meridians, parallels and slants), coincident
// and nearly coincident points, antipodal and nearly antipodal ones, and a dense cluster.
TEST_F(AirDistanceTest, TheBoundedDistanceIsThePlainFormulasNearEveryEdge)
{
    const auto plain = PlainKilometres;
    const double degreesPerKm = 1.0 / (6378.7998046875 * 0.017453292520882225);
    int32_t checked = 0, wrong = 0;
    const auto check = [&](double lat1, double lon1, double lat2, double lon2) {
        const uint16_t want = plain(lat1, lon1, lat2, lon2);
        const uint16_t got = QuickGreatCircleKilometres(CGreatCirclePoint(lat1, lon1), CGreatCirclePoint(lat2, lon2));
        ++checked;
        if (got != want && ++wrong <= 5)
            ADD_FAILURE() << lat1 << "," << lon1 << " to " << lat2 << "," << lon2 << ": " << got << " against " << want;
    };
    const double hairs[] = {-1e-3, -1e-6, -1e-9, 0.0, 1e-9, 1e-6, 1e-3, 0.0039, 0.0041, 0.25};
    for (double km : {0.0, 1.0, 2.0, 7.0, 111.0, 1234.0, 6000.0, 10007.0, 15000.0, 20020.0, 20030.0, 20039.0}) {
        for (double hair : hairs) {
            const double arc = (km + 0.5 + hair) * degreesPerKm;
            check(10.0, 20.0, 10.0 + arc, 20.0);    // along a meridian
            check(-80.0, 33.3, -80.0 + arc, 33.3);  // past the pole for the longest
            check(0.0, 179.9, 0.0, 179.9 + arc);    // along the equator, over the date line
            check(0.0, -0.0001, 0.0, -0.0001 - arc);
            check(45.0, 45.0, 45.0 + arc * 0.6, 45.0 + arc * 0.8 / std::cos(45.0 * 0.017453292520882225));
        }
    }
    for (double d : {0.0, 1e-12, 1e-9, 1e-6, 1e-4, 0.004, 0.0045}) {
        check(50.0, 8.0, 50.0 + d, 8.0);
        check(-89.999999, 0.0, 89.999999 - d, 180.0);  // nearly antipodal
        check(0.0, 0.0, d, 180.0 - d);
        check(90.0, 0.0, -90.0 + d, 0.0);
    }
    std::vector<std::pair<double, double>> cluster;
    for (int32_t i = 0; i < 400; ++i)
        cluster.emplace_back(26.0 + 0.0123 * i + 1e-4 * (i % 13), -36.0 + 0.181 * (i % 40) + 3e-5 * (i % 7));
    for (size_t i = 0; i < cluster.size(); ++i)
        for (size_t j = i + 1; j < cluster.size(); ++j)
            check(cluster[i].first, cluster[i].second, cluster[j].first, cluster[j].second);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, 80000);
}

TEST_F(AirDistanceTest, AMissingTableIsRebuiltFromTheCsvAndRead)
{
    SetProvinces(4);
    qvtest::WriteFile("map/distances.csv", Csv(4, {{50.0, 8.0}, {51.0, 8.0}, {50.0, 8.0}}));
    Load();
    ASSERT_TRUE(GlobalData.HasAirDistances());
    EXPECT_EQ(qvtest::ReadFile("map/airdist.tbl"), Table(3, {111, 0, 111}));
    EXPECT_FLOAT_EQ(GlobalData.GetAirDistance(1, 2), 1.11f);
    EXPECT_FLOAT_EQ(GlobalData.GetAirDistance(3, 1), 0.0f);
    EXPECT_EQ(ExternalErrorCount, 0);
    // Into the mod folder when one is set.
    std::filesystem::remove("map/airdist.tbl");
    std::filesystem::create_directories("Mod/map");
    std::snprintf(ModFolder, sizeof ModFolder, "%s", "Mod");
    Load();
    EXPECT_TRUE(GlobalData.HasAirDistances());
    EXPECT_EQ(qvtest::ReadFile("Mod/map/airdist.tbl"), Table(3, {111, 0, 111}));
    EXPECT_FALSE(std::filesystem::exists("map/airdist.tbl"));
}

// A table another map left behind (a generated world copied over a played sample) is made anew
// from the map's csv, never used, and is no error; without a csv that fits, the switch goes off.
TEST_F(AirDistanceTest, ATableOfAnotherMapIsMadeAnewFromTheCsv)
{
    struct Case {
        const char* what;
        std::string table;
        bool csvFits;
        bool loaded;
        int errors;
    };
    const Case cases[] = {
        {"a table of 23 provinces", Table(23, {}), true, true, 0},
        {"a table of the right count but a wrong size", Table(3, {1, 2}), true, true, 0},
        {"a table of 23 provinces and a csv of another map", Table(23, {}), false, false, 2},
    };
    for (const Case& c : cases) {
        GlobalData.FreeAirDistances();
        ExternalErrorCount = 0;
        std::filesystem::remove("savedebug.txt");
        SetProvinces(4);
        qvtest::WriteFile("map/airdist.tbl", c.table);
        qvtest::WriteFile("map/distances.csv", c.csvFits ? Csv(4, {{50.0, 8.0}, {51.0, 8.0}, {50.0, 8.0}})
                                                         : Csv(6, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
        Load();
        const std::string log = DebugLog();
        EXPECT_EQ(GlobalData.HasAirDistances(), c.loaded) << c.what << "\n" << log;
        EXPECT_EQ(ExternalErrorCount, c.errors) << c.what << "\n" << log;
        EXPECT_NE(log.find("airdist.tbl does not fit the map! Recalculating from map\\distances.csv"), std::string::npos)
            << c.what << "\n" << log;
        if (c.loaded) {
            EXPECT_EQ(qvtest::ReadFile("map/airdist.tbl"), Table(3, {111, 0, 111})) << c.what;
            EXPECT_FLOAT_EQ(GlobalData.GetAirDistance(1, 2), 1.11f) << c.what;
            EXPECT_EQ(log.find("Switching"), std::string::npos) << c.what << "\n" << log;
        } else {
            EXPECT_EQ(GameConstants.map.integer[2], 0) << c.what;
            EXPECT_EQ(qvtest::ReadFile("map/airdist.tbl"), c.table) << c.what;
        }
    }
}

TEST_F(AirDistanceTest, TheModFoldersTableComesFirstAndTheLogNamesIt)
{
    SetProvinces(4);
    qvtest::WriteFile("map/airdist.tbl", Table(3, {100, 200, 300}));
    qvtest::WriteFile("Mod/map/airdist.tbl", Table(3, {400, 500, 600}));
    std::snprintf(ModFolder, sizeof ModFolder, "%s", "Mod");
    Load();
    ASSERT_TRUE(GlobalData.HasAirDistances());
    EXPECT_FLOAT_EQ(GlobalData.GetAirDistance(1, 2), 4.0f);
    EXPECT_NE(DebugLog().find("Reading distances from Mod\\map\\airdist.tbl... "), std::string::npos) << DebugLog();
    // Without a copy in the mod folder, the game's own.
    std::filesystem::remove("Mod/map/airdist.tbl");
    Load();
    ASSERT_TRUE(GlobalData.HasAirDistances());
    EXPECT_FLOAT_EQ(GlobalData.GetAirDistance(1, 2), 1.0f);
    EXPECT_NE(DebugLog().find("Reading distances from map\\airdist.tbl... "), std::string::npos) << DebugLog();
}

TEST_F(AirDistanceTest, EveryBadFileTurnsTheSwitchOffAndLeavesNoTable)
{
    struct Case {
        const char* what;
        int32_t provinces;
        std::string table;
        std::string csv;
        const char* message;
        int errors;
    };
    const Case cases[] = {
        {"a count of 100 on a map of 199", 200, Table(100, {}), "", "(expected: 199, found: 100)", 1},
        {"a wrong size", 5, Table(4, {1, 2, 3, 4, 5}), "", "ERROR in file size", 1},
        {"a truncated count", 5, std::string(1, '\4'), "", "ERROR in provinces (expected: 4, found: ", 1},
        {"a count of 65535 in a tiny file", 65536, Table(65535, {1}), "", "ERROR in file size", 1},
        {"a csv for another map", 5, "", Csv(4, {{1, 1}, {2, 2}, {3, 3}}), "Incorrect number of provinces/lines", 1},
        {"a csv with a line too few", 5, "", Csv(5, {{1, 1}, {2, 2}, {3, 3}}), "Province lines in map\\distances.csv: 4", 1},
        {"neither file", 5, "", "", "map\\airdist.tbl not found! Switching", 0},
    };
    for (const Case& c : cases) {
        GlobalData.FreeAirDistances();
        ExternalErrorCount = 0;
        std::filesystem::remove("map/airdist.tbl");
        std::filesystem::remove("map/distances.csv");
        std::filesystem::remove("savedebug.txt");
        // A huge map needs no records here: the count check comes first.
        SetProvinces(c.provinces > 1000 ? 5 : c.provinces);
        ProvinceCount = c.provinces;
        if (!c.table.empty())
            qvtest::WriteFile("map/airdist.tbl", c.table);
        if (!c.csv.empty())
            qvtest::WriteFile("map/distances.csv", c.csv);
        Load();
        EXPECT_EQ(GameConstants.map.integer[2], 0) << c.what;
        EXPECT_FALSE(GlobalData.HasAirDistances()) << c.what;
        EXPECT_EQ(GlobalData.airDistanceProvinces, 0) << c.what;
        EXPECT_EQ(ExternalErrorCount, c.errors) << c.what;
        EXPECT_NE(DebugLog().find(c.message), std::string::npos) << c.what << "\n" << DebugLog();
    }
}

// The air finder's steps read a table made from the air distances once: it must give what
// GetProvinceDistance gives, follow a new table and new neighbours, and leave other records alone.
TEST_F(AirDistanceTest, NeighbourStepsGiveTheDistanceOfTheTableStandingNow)
{
    provinces_[2].AddNeighbour(1);
    provinces_[2].AddNeighbour(4);
    qvtest::WriteFile("map/airdist.tbl", Table(4, {100, 200, 300, 400, 500, 600}));
    Load();
    ASSERT_TRUE(GlobalData.HasAirDistances());
    const auto step = [&](int32_t from, size_t k) {
        const CNeighbourRecord& r = provinces_[from].neighbours[k];
        return GetNeighbourStepDistance(&provinces_[from], &provinces_[r.id], r);
    };
    EXPECT_FLOAT_EQ(step(2, 0), 1.0f);
    EXPECT_FLOAT_EQ(step(2, 1), 5.0f);
    // A neighbour added since, and a record that is not the province's own, are still right.
    provinces_[2].AddNeighbour(3);
    EXPECT_FLOAT_EQ(step(2, 2), 4.0f);
    const CNeighbourRecord loose{4, 0, 0};
    EXPECT_FLOAT_EQ(GetNeighbourStepDistance(&provinces_[2], &provinces_[4], loose), 5.0f);
    // Another table: the steps follow it.
    GlobalData.FreeAirDistances();
    qvtest::WriteFile("map/airdist.tbl", Table(4, {700, 800, 900, 1000, 1100, 1200}));
    Load();
    EXPECT_FLOAT_EQ(step(2, 0), 7.0f);
    EXPECT_FLOAT_EQ(step(2, 2), 10.0f);
    // Without the table the straight form answers.
    GlobalData.FreeAirDistances();
    EXPECT_FLOAT_EQ(step(2, 1), float(GetProvinceDistance(2, 4)));
    EXPECT_FLOAT_EQ(step(2, 1), 200 * 0.01f * 0.66f);
}

// The hints for a step's lookup read the table only as it stands: before it is made, for any
// province of the map and after the neighbours changed, the steps stay those of the table.
TEST_F(AirDistanceTest, StepHintsMakeNoTableAndChangeNoStep)
{
    provinces_[2].AddNeighbour(1);
    provinces_[2].AddNeighbour(4);
    qvtest::WriteFile("map/airdist.tbl", Table(4, {100, 200, 300, 400, 500, 600}));
    Load();
    ASSERT_TRUE(GlobalData.HasAirDistances());
    const auto hintAll = [&] {
        PrefetchNeighbourStepDistances(nullptr, false);
        PrefetchNeighbourStepDistances(nullptr, true);
        for (int32_t id = 0; id < 5; ++id) {
            PrefetchNeighbourStepDistances(&provinces_[id], false);
            PrefetchNeighbourStepDistances(&provinces_[id], true);
        }
    };
    const auto step = [&](int32_t from, size_t k) {
        const CNeighbourRecord& r = provinces_[from].neighbours[k];
        return GetNeighbourStepDistance(&provinces_[from], &provinces_[r.id], r);
    };
    hintAll();
    EXPECT_FLOAT_EQ(step(2, 0), 1.0f);
    hintAll();
    EXPECT_FLOAT_EQ(step(2, 1), 5.0f);
    provinces_[2].AddNeighbour(3);
    hintAll();
    EXPECT_FLOAT_EQ(step(2, 2), 4.0f);
    ProvinceArray = nullptr;
    hintAll();
    ProvinceArray = provinces_;
    EXPECT_FLOAT_EQ(step(2, 1), 5.0f);
}

}  // namespace
