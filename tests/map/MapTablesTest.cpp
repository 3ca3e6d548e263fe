// The map's binary tables: raster, builders, adjacency and its overrides, naval distances.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "country/ProvinceDistance.h"
#include "core/StartupSettings.h"
#include "map/Adjacency.h"
#include "map/MapTables.h"
#include "map/MapTableBuilders.h"
#include "map/MapTileDecoder.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/MapTablesFixture.h"
#include "support/TempDir.h"

namespace {

// Builds small province rasters and hand-made binary files, runs the map table code on them and
// checks the results, the files written and the log. Rasters come from runs of province ids per
// pixel row; the builders turn them into bounding boxes, an id grid and an adjacency table, which
// are then loaded back into ProvinceArray. Tables are sequences of 32-bit little-endian words,
// which Words packs and WordAt picks out again. The naval tests use a short line of sea zones
// instead of a raster, and share the distance globals that the fixture frees.
std::string Words(const std::vector<uint32_t>& words)
{
    std::string bytes;
    for (uint32_t w : words)
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<char>((w >> (8 * k)) & 0xFF));
    return bytes;
}

// The index counts words, not bytes, and must lie inside the string. The copy avoids reading
// through a misaligned pointer.
uint32_t WordAt(const std::string& bytes, size_t i)
{
    uint32_t w = 0;
    std::memcpy(&w, bytes.data() + i * 4, 4);
    return w;
}

class MapTablesTest : public MapTablesFixture {
protected:
    /** Provinces 0 .. terrains.size() - 1 with these terrains, each in area 1. */
    void MakeProvinces(const std::vector<int32_t>& terrains)
    {
        CreateProvinceArray(static_cast<int32_t>(terrains.size()));
        for (size_t i = 0; i < terrains.size(); ++i) {
            ProvinceArray[i].terrain = terrains[i];
            // Province 0 stands for no province and gets area 0, which the override loader treats
            // as off the map.
            ProvinceArray[i].area = i == 0 ? 0 : 1;
        }
    }
    std::string Log()
    {
        // Resets the log state before the file is read, so a later Log call still returns the
        // whole file but the state starts anew.
        detail::ResetLogState();
        return qvtest::ReadFile("savedebug.txt");
    }
};

// Rows of runs at y = 1000, 1008, ...: each row is one list of (start, id) pairs.
CProvinceIdRaster* MakeRaster(const std::vector<std::vector<std::pair<int32_t, int32_t>>>& rows, int32_t firstRow = 1000)
{
    // A row is needed for every pixel line of the map; those not filled below stay empty.
    std::vector<std::vector<uint32_t>> all(kMapPixelHeight);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<uint32_t>& row = all[static_cast<size_t>(firstRow) + r * 8];
        // Opens the row with id 0, so the pixels left of the first pair belong to no province.
        row.push_back(MakeRun(0, 0));
        for (auto [start, id] : rows[r])
            row.push_back(MakeRun(start, id));
    }
    // The caller owns the raster; the tests put it into a unique_ptr.
    CProvinceIdRaster* raster = new CProvinceIdRaster;
    raster->SetRows(all);
    return raster;
}

// The map is 29952 pixels wide and wraps in x: -5 becomes 29947, which is past 29940 and so in run
// 6. In y the two lookups differ: GetIdAt gives 0 for row 11520, while ReadRow clamps to the
// nearest row.
TEST_F(MapTablesTest, RasterLookupsWrapAndClamp)
{
    std::vector<std::vector<uint32_t>> rows(kMapPixelHeight);
    rows[0] = {MakeRun(0, 3), MakeRun(100, 4)};
    rows[11519] = {MakeRun(0, 5), MakeRun(29940, 6)};
    CProvinceIdRaster raster;
    raster.SetRows(rows);
    EXPECT_EQ(3, raster.GetIdAt(99, 0));
    EXPECT_EQ(4, raster.GetIdAt(100, 0));  // a run's start belongs to it
    EXPECT_EQ(6, raster.GetIdAt(-5, 11519));
    EXPECT_EQ(0, raster.GetIdAt(5, 11520));
    int32_t out[4];
    // The four pixels are 29950, 29951, 0 and 1, so the read crosses the right edge and goes on at
    // the start of the same row.
    raster.ReadRow(29950, 11519, out, 4);
    EXPECT_EQ((std::vector<int32_t>{6, 6, 5, 5}), std::vector<int32_t>(out, out + 4));
    raster.ReadRow(98, -20, out, 4);  // y clamped to row 0
    EXPECT_EQ((std::vector<int32_t>{3, 3, 4, 4}), std::vector<int32_t>(out, out + 4));

    ASSERT_TRUE(raster.Save("id.tbl"));
    CProvinceIdRaster back("id.tbl");
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(raster.runs, back.runs);
    EXPECT_EQ(0, std::memcmp(raster.rowStart, back.rowStart, sizeof raster.rowStart));
}

TEST_F(MapTablesTest, TruncatedOrBadRasterIsRefused)
{
    std::vector<std::vector<uint32_t>> rows(kMapPixelHeight);
    CProvinceIdRaster raster;
    raster.SetRows(rows);
    // The file starts with the word for the count, followed by one start word per row and then the
    // runs.
    ASSERT_TRUE(raster.Save("id.tbl"));
    std::string bytes = qvtest::ReadFile("id.tbl");
    // A count far beyond the file, a cut file, and a row start pointing past the runs.
    std::string big = bytes;
    // Byte 3 is the high byte of the little-endian count, which becomes at least 0x7F000000.
    big[3] = 0x7F;
    std::string cut = bytes.substr(0, bytes.size() - 8);
    std::string badRow = bytes;
    // Row 77's start word lies at byte 4 + 4 * 77 = 312. Setting its low two bytes to 0xFF makes
    // the start at least 65535.
    badRow[4 + 4 * 77] = static_cast<char>(0xFF);
    badRow[4 + 4 * 77 + 1] = static_cast<char>(0xFF);
    for (const std::string& broken : {big, cut, badRow, bytes.substr(0, 100)}) {
        qvtest::WriteFile("bad.tbl", broken);
        CProvinceIdRaster bad("bad.tbl");
        EXPECT_FALSE(bad.IsValid());
        EXPECT_EQ(0, bad.GetIdAt(10, 77));
    }
    // One error for each of the four broken files; the last of them ends inside the row starts.
    EXPECT_EQ(4, ExternalErrorCount);
}

// Terrain 8 makes province 2 sea. The search starts on it at x 100, so it must pass over it to
// reach land 1, or land 3 when 1 is excluded.
TEST_F(MapTablesTest, NearestLandProvinceSkipsSeaAndExcluded)
{
    MakeProvinces({0, 0, 8, 0, 0});
    std::vector<std::vector<uint32_t>> rows(kMapPixelHeight);
    for (int32_t y = 490; y < 510; ++y)
        rows[static_cast<size_t>(y)] = {MakeRun(0, 0), MakeRun(100, 2), MakeRun(102, 1), MakeRun(110, 3), MakeRun(120, 0)};
    rows[500] = {MakeRun(0, 0), MakeRun(100, 2), MakeRun(102, 5), MakeRun(104, 1), MakeRun(110, 3), MakeRun(120, 0)};
    CProvinceIdRaster raster;
    raster.SetRows(rows);
    // 5 is the province count: a border id, read as 0.
    EXPECT_EQ(1, raster.FindNearestLandProvince(100, 500, 0, ProvinceArray, 5));
    EXPECT_EQ(3, raster.FindNearestLandProvince(100, 500, 1, ProvinceArray, 5));
    // Province 4 has no pixel in the raster, so this is no find: with no land near x 5000 the
    // excluded id itself comes back.
    EXPECT_EQ(4, raster.FindNearestLandProvince(5000, 500, 4, ProvinceArray, 5));
}

TEST_F(MapTablesTest, BoundingBoxesAndIdGridFromTheRaster)
{
    std::vector<std::vector<uint32_t>> rows(kMapPixelHeight);
    for (int32_t y = 100; y < 110; ++y)
        rows[static_cast<size_t>(y)] = {MakeRun(0, 2), MakeRun(5, 0), MakeRun(2047, 1), MakeRun(2049, 0), MakeRun(29900, 2)};
    CProvinceIdRaster raster;
    raster.SetRows(rows);
    // Four values per province: x0, y0, x1, y1. Here x1 is one past the last pixel and y1 is the
    // last row itself: province 1 covers 2047 and 2048 in rows 100 to 109, giving 2047, 100, 2049,
    // 109. Province 0 keeps the empty box, although its runs cover pixels.
    const std::vector<int32_t> boxes = MakeBoundingBoxes(raster, 3);
    // Province 2 crosses the right edge: x0 near it, x1 beyond 29952.
    EXPECT_EQ((std::vector<int32_t>{29952, 11520, 0, 0, 2047, 100, 2049, 109, 29900, 100, 29957, 109}), boxes);
    // Cells are 2048 pixels square, so the map has 15 columns of 6 rows, and 90 cells of 512 words
    // make 46080. They are stored column by column: column 1 starts at cell 6 and column 14 at
    // cell 84. In each cell, slot 0 is 0, then come the ids found there, ended by 0.
    const std::vector<uint32_t> grid = MakeIdGrid(raster, 3);
    ASSERT_EQ(46080u, grid.size());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0}), std::vector<uint32_t>(grid.begin(), grid.begin() + 4));      // cell 0
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 0}), std::vector<uint32_t>(grid.begin() + 6 * 512, grid.begin() + 6 * 512 + 3));  // x 2048..
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 0}), std::vector<uint32_t>(grid.begin() + 84 * 512, grid.begin() + 84 * 512 + 3));  // last column
    EXPECT_EQ(0u, grid[1 * 512 + 1]);  // y 2048.. holds nothing

    // The lookups compare ids with this count. No province array is made here, so the count is set
    // by hand and put back to 0 at the end.
    ProvinceCount = 3;
    // A load of a missing file comes first; the proper load after it must still succeed.
    MapTileDecoder.LoadIdGrid("none.tbl");
    ASSERT_TRUE(WriteWords("idgrid.tbl", grid.data(), grid.size()));
    ASSERT_TRUE(MapTileDecoder.LoadIdGrid("idgrid.tbl"));
    // The result is the slot within the cell, not an id. x -10 wraps to 29942 in the last column,
    // where province 2 sits in slot 1.
    EXPECT_EQ(1, MapTileDecoder.FindInIdGridCell(-10, 100, 2));
    EXPECT_EQ(1, MapTileDecoder.FindInIdGridCell(0, 0, 1));
    EXPECT_EQ(0, MapTileDecoder.FindInIdGridCell(0, 0, 7));  // searched as 0
    // The reverse lookup: x 29957 wraps to 5, which is cell 0, and slot 2 there holds province 2.
    EXPECT_EQ(2, MapTileDecoder.GetIdGridEntry(29952 + 5, 0, 2));
    ProvinceCount = 0;
}

TEST_F(MapTablesTest, BoundingBoxesOutsideTheMapAreClampedAndCentresNeverOverflow)
{
    MakeProvinces({0, 1, 1});
    const std::vector<uint32_t> boxes = {29952, 11520, 0, 0,                      // the empty box, as made
                                         0x7FFFFFF0u, 0x80000000u, 0x7FFFFFFFu, 0x7FFFFFFFu,  // far out
                                         29900, 100, 29957, 109};                 // across the right edge
    std::filesystem::create_directories("map");
    // As signed values, the box of province 1 starts near the largest x and the smallest y and
    // ends at the largest of both.
    ASSERT_TRUE(WriteWords("map/boundbox.tbl", boxes.data(), boxes.size()));
    EXPECT_TRUE(LoadBoundingBoxes("map\\boundbox.tbl"));
    const std::string log = Log();
    EXPECT_NE(log.find("the bounding box of province 1 lies outside the map; clamped to 59904 0 59904 11520."),
              std::string::npos)
        << log;
    // The empty box and the one across the right edge pass unreported. The x limit is 59904, twice
    // the map width, so 29957 is still in range.
    EXPECT_EQ(log.find("province 0 "), std::string::npos);
    EXPECT_EQ(log.find("province 2 "), std::string::npos);
    EXPECT_EQ(ExternalErrorCount, 1);
    int32_t centre[2];
    ProvinceArray[2].GetCenter(centre);
    // Half the width is added to the left edge: 57 / 2 = 28 and 29900 + 28 = 29928. In y, 9 / 2 =
    // 4 gives 104.
    EXPECT_EQ(centre[0], 29928);
    EXPECT_EQ(centre[1], 104);
    // A box set by other means still has a centre between its edges.
    ProvinceArray[1].bounding_box[0] = INT32_MIN;
    ProvinceArray[1].bounding_box[2] = INT32_MAX;
    ProvinceArray[1].bounding_box[1] = INT32_MAX;
    ProvinceArray[1].bounding_box[3] = INT32_MAX;
    // The width is 4294967295, too large for 32 bits; half of it is 2147483647, and adding that to
    // INT32_MIN gives -1. The height is 0, so y stays at INT32_MAX.
    ProvinceArray[1].GetCenter(centre);
    EXPECT_EQ(centre[0], -1);  // half the width, truncated, from the left edge
    EXPECT_EQ(centre[1], INT32_MAX);
}

// The limit is tested from both sides: eight contacts leave 1 and 2 strangers, nine join 3 and 4.
// Both directions are checked, because each province holds its own record.
TEST_F(MapTablesTest, NineContactsMakeNeighboursBothWays)
{
    MakeProvinces({0, 0, 0, 0, 0});
    // Rows 8 apart: each gives one contact across its border pixel. 1|2 eight times, 3|4 nine.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> rows;
    // The first eight rows carry both pairs and the ninth only 3 and 4. In a row, province 1 fills
    // 100 to 109, the border is pixel 110 and province 2 begins at 111.
    for (int32_t i = 0; i < 9; ++i)
        rows.push_back(i < 8 ? std::vector<std::pair<int32_t, int32_t>>{{100, 1}, {110, 0}, {111, 2}, {120, 0}, {300, 3}, {310, 0}, {311, 4}, {320, 0}}
                             : std::vector<std::pair<int32_t, int32_t>>{{300, 3}, {310, 0}, {311, 4}, {320, 0}});
    std::unique_ptr<CProvinceIdRaster> raster(MakeRaster(rows));
    ASSERT_TRUE(BuildAdjacencyTable(*raster, ProvinceArray, 5, "adjacent.tbl"));
    ASSERT_TRUE(ReadAdjacencyTable("adjacent.tbl"));
    EXPECT_FALSE(GetProvince(1)->HasNeighbour(2));
    EXPECT_FALSE(GetProvince(2)->HasNeighbour(1));
    EXPECT_TRUE(GetProvince(3)->HasNeighbour(4));
    EXPECT_TRUE(GetProvince(4)->HasNeighbour(3));
    EXPECT_EQ(kConnectionNormal, GetProvince(3)->neighbours[0].kind);
}

TEST_F(MapTablesTest, RiverCrossingsAndTrailingRiverRecords)
{
    // Terrain 9 makes province 3 a river province.
    MakeProvinces({0, 0, 0, 9, 0, 0, 0});
    // 1 | river 3 (10 pixels) | 2 nine times; 5 | river 3 | 6 nine times plus one direct contact.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> rows;
    for (int32_t i = 0; i < 10; ++i) {
        std::vector<std::pair<int32_t, int32_t>> row;
        // The river fills pixels 121 to 130, with a border pixel on either side, so 1 and 2 meet
        // only across it.
        if (i < 9)
            row = {{100, 1}, {120, 0}, {121, 3}, {131, 0}, {132, 2}, {152, 0}, {400, 5}, {420, 0}, {421, 3}, {431, 0}, {432, 6}, {452, 0}};
        else
            row = {{400, 5}, {420, 0}, {421, 6}, {440, 0}};
        rows.push_back(row);
    }
    std::unique_ptr<CProvinceIdRaster> raster(MakeRaster(rows));
    ASSERT_TRUE(BuildAdjacencyTable(*raster, ProvinceArray, 7, "adjacent.tbl"));
    ASSERT_TRUE(ReadAdjacencyTable("adjacent.tbl"));
    const CProvince* one = GetProvince(1);
    // GetNeighbourCount leaves out the trailing river records, GetNeighbourTotal includes them.
    // Province 1 has the crossing to 2 in front and river province 3 behind, and HasNeighbour does
    // not see the latter.
    ASSERT_EQ(1, one->GetNeighbourCount());
    EXPECT_EQ(2, one->GetNeighbourTotal());
    EXPECT_EQ(2, one->neighbours[0].id);
    EXPECT_EQ(kConnectionRiver, one->neighbours[0].kind);
    EXPECT_EQ(3, one->trailing_neighbours[0].id);
    EXPECT_FALSE(one->HasNeighbour(3));
    EXPECT_TRUE(one->HasRiverOrSeaCrossingTo(2));
    // The single direct contact in the tenth row outweighs the nine crossings, so the connection
    // is normal.
    EXPECT_EQ(kConnectionNormal, GetProvince(5)->neighbours[0].kind);
    EXPECT_EQ(6, GetProvince(5)->neighbours[0].id);

    // The file: offsets then records, read back into the same records.
    const std::string bytes = qvtest::ReadFile("adjacent.tbl");
    // Seven provinces need eight offsets, words 0 to 7: the records of province p run from offset
    // p up to offset p + 1, and the last offset is the total. Each record takes three words, or 12
    // bytes.
    const uint32_t total = WordAt(bytes, 7);
    ASSERT_EQ(8 * 4 + total * 12, bytes.size());
    EXPECT_EQ(0u, WordAt(bytes, 0));
    EXPECT_EQ(0u, WordAt(bytes, 1));
    for (int32_t p = 1; p < 7; ++p) {
        const uint32_t first = WordAt(bytes, static_cast<size_t>(p));
        const uint32_t last = WordAt(bytes, static_cast<size_t>(p) + 1);
        ASSERT_EQ(static_cast<int32_t>(last - first), GetProvince(static_cast<uint32_t>(p))->GetNeighbourTotal());
        for (uint32_t i = first; i < last; ++i) {
            const CNeighbourRecord& r = GetProvince(static_cast<uint32_t>(p))->GetNeighbourRecord(static_cast<int32_t>(i - first));
            // Records begin after the eight offsets, three words each: the id first, then the
            // kind.
            EXPECT_EQ(static_cast<uint32_t>(r.id), WordAt(bytes, 8 + i * 3));
            EXPECT_EQ(static_cast<uint32_t>(r.kind), WordAt(bytes, 8 + i * 3 + 1));
        }
    }
}

TEST_F(MapTablesTest, ShortAdjacencyTableIsRefusedAndRebuilt)
{
    MakeProvinces({0, 0, 0});
    // Three provinces take four offsets; the last one claims 50 records and the file ends right
    // after it.
    qvtest::WriteFile("map/adjacent.tbl", Words({0, 0, 2, 50}));  // 50 records promised, none there
    EXPECT_FALSE(ReadAdjacencyTable(AdjacencyTableFile));
    qvtest::WriteFile("map/adjacent.tbl", Words({0, 0, 0, 1, 9, 0, 0}));  // neighbour 9 is outside the map
    EXPECT_TRUE(ReadAdjacencyTable(AdjacencyTableFile));
    EXPECT_EQ(0, GetProvince(1)->GetNeighbourTotal());
    // The refused table gives one error and the neighbour outside the map the other, although that
    // second table still loads.
    EXPECT_EQ(2, ExternalErrorCount);

    std::vector<std::vector<std::pair<int32_t, int32_t>>> rows(9, {{100, 1}, {110, 0}, {111, 2}, {120, 0}});
    std::unique_ptr<CProvinceIdRaster> raster(MakeRaster(rows));
    // The rebuild has no raster passed in, so one is saved to the map folder first.
    ASSERT_TRUE(raster->Save("map\\id.tbl"));
    // A table that is there is rebuilt for the run and kept as it is: it may be the shipped one
    // and the province list the broken file. A missing one is written.
    qvtest::WriteFile("map/adjacent.tbl", Words({0, 0}));
    EXPECT_TRUE(LoadOrRebuildAdjacencyTable());
    EXPECT_TRUE(GetProvince(1)->HasNeighbour(2));
    EXPECT_NE(std::string::npos, Log().find("map\\adjacent.tbl does not fit the map! Rebuilding for this run"));
    EXPECT_EQ(qvtest::ReadFile("map/adjacent.tbl"), Words({0, 0}));
    std::filesystem::remove("map/adjacent.tbl");
    // Clears the neighbours left by the first rebuild, so the link checked next must come from the
    // second.
    GetProvince(1)->ClearNeighbours();
    EXPECT_TRUE(LoadOrRebuildAdjacencyTable());
    EXPECT_TRUE(GetProvince(1)->HasNeighbour(2));
    EXPECT_NE(std::string::npos, Log().find("map\\adjacent.tbl not found! Rebuilding... Done!"));
    // More than 8 bytes means that a real table was written, not the two-word stub used before.
    EXPECT_GT(qvtest::ReadFile("map/adjacent.tbl").size(), 8u);
}

TEST_F(MapTablesTest, OverridesChangeAddAndRemoveConnections)
{
    // Province 4 is the river province here, so its records go to the trailing list when
    // neighbours are set.
    MakeProvinces({0, 0, 0, 0, 9, 0, 0});
    GetProvince(6)->area = 0;  // off the map: its entries are dropped
    const CNeighbourRecord one[] = {{2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    const CNeighbourRecord two[] = {{1, 0, 0}, {3, 0, 0}};
    const CNeighbourRecord three[] = {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    // 1, 2 and 3 all start as normal neighbours of each other; 5 starts with none, so its links
    // come from the file alone.
    GetProvince(1)->SetNeighbours(one, 3);
    GetProvince(2)->SetNeighbours(two, 2);
    GetProvince(3)->SetNeighbours(three, 3);
    ValidationSwitch = true;
    // No end marker: read to the end of the file.
    qvtest::WriteFile("map/adj-defs.csv", "From;To;Type;Value;\n"
                                          "1;2;IMPASSABLE;0;\n"
                                          "2;5;canal;4;\n"
                                          "1;3;remove;0;\n"
                                          "6;2;3;river;0;\n"
                                          "3;5;bridge;0;\n");
    LoadAdjacencyOverrides();
    EXPECT_TRUE(GetProvince(1)->HasNeighbour(2));
    // An impassable connection stays in the list: the two are still neighbours, but neither can
    // pass to the other.
    EXPECT_FALSE(GetProvince(1)->HasPassableConnectionTo(2));
    EXPECT_FALSE(GetProvince(2)->HasPassableConnectionTo(1));
    // Two entries of the file reach province 5: the canal from 2 and the "bridge" from 3.
    ASSERT_EQ(2, GetProvince(5)->GetNeighbourCount());
    // The fourth field of the canal line, 4, ends up as the province the connection goes through.
    EXPECT_EQ((CNeighbourRecord{2, kConnectionCanal, 4}).through, GetProvince(5)->neighbours[0].through);
    // The new connection is appended behind the existing neighbours 1 and 3, which makes three.
    EXPECT_EQ(5, GetProvince(2)->neighbours.back().id);
    EXPECT_EQ(3, GetProvince(2)->GetNeighbourCount());
    // remove: 1 and 3 lose each other, keeping 2 and the trailing river province 4.
    ASSERT_EQ(1, GetProvince(1)->GetNeighbourCount());
    EXPECT_EQ(2, GetProvince(1)->neighbours[0].id);
    EXPECT_EQ(4, GetProvince(1)->trailing_neighbours[0].id);
    EXPECT_EQ(2, GetProvince(3)->neighbours[0].id);
    // "6;2" is dropped field by field: 2 becomes the first id of "2;3;river".
    EXPECT_TRUE(GetProvince(2)->HasRiverOrSeaCrossingTo(3));
    EXPECT_TRUE(GetProvince(3)->HasRiverOrSeaCrossingTo(2));
    // An unknown type is reported, yet the connection is made all the same, as a normal one.
    EXPECT_EQ(kConnectionNormal, GetProvince(5)->neighbours[1].kind);
    EXPECT_EQ(1, ExternalErrorCount);
    EXPECT_NE(std::string::npos,
              Log().find("\tERROR : Invalid province connection type (bridge) defined in 'map\\adj-defs.csv' for provinces"));
}

TEST_F(MapTablesTest, NeighbourFlagsAndIslands)
{
    MakeProvinces({0, 8, 8, 0, 9});
    GetProvince(2)->area = kLakeArea;
    const CNeighbourRecord land[] = {{1, 0, 0}, {2, 0, 0}};
    // Province 3 borders sea zone 1 and lake 2 and no land, so it is both coastal and an island.
    GetProvince(3)->SetNeighbours(land, 2);
    EXPECT_EQ(1, GetProvince(3)->coastal);
    EXPECT_TRUE(GetProvince(3)->IsIsland());
    GetProvince(1)->AddNeighbour(CNeighbourRecord{3, 0, 0});
    EXPECT_EQ(1, GetProvince(1)->touches_land);
    // A sea province is no island, whatever it borders.
    EXPECT_FALSE(GetProvince(1)->IsIsland());
    // A lake alone does not make its neighbour coastal.
    const CNeighbourRecord lakeOnly[] = {{2, 0, 0}};
    GetProvince(4)->SetNeighbours(lakeOnly, 1);
    EXPECT_EQ(0, GetProvince(4)->coastal);  // a lake province is no land
}

// Sea zones 1 - 2 - 3 - 4 in a line 100 pixels apart; land 5 has a port on 1.
void MakeSeaLine()
{
    std::filesystem::create_directories("map");
    CreateProvinceArray(6);
    for (int32_t i = 1; i <= 4; ++i) {
        CProvince* p = GetProvince(static_cast<uint32_t>(i));
        p->terrain = 8;
        p->area = 500;
        p->center_position[0] = i * 100;
        // Naval indices start at 0 and are the row and column in the distance table: the sea zones
        // take 0 to 3 and the port province 4.
        p->naval_index = i - 1;
        if (i > 1)
            p->AddNeighbour(i - 1);
        if (i < 4)
            p->AddNeighbour(i + 1);
    }
    GetProvince(5)->sea_zone = 1;
    GetProvince(5)->naval_index = 4;
    GetProvince(5)->center_position[0] = 100;
    GetProvince(5)->center_position[1] = 100;
    GetProvince(5)->AddNeighbour(1);
    GetProvince(1)->AddNeighbour(5);
    // One past the highest index, and so the side length that a fitting table must have.
    NavalIndexCounter = 5;
}

TEST_F(MapTablesTest, NavalRecalculationFillsThePathsPairs)
{
    MakeSeaLine();
    // There is no table file yet, so the distances are calculated from the neighbours and written
    // out.
    LoadNavalDistances();
    ASSERT_EQ(5, NavalDistanceSize);
    // The expected values are multiples of this step, so the test does not depend on the unit of
    // distance.
    const float step = GetProvinceDistance(1, 2);
    EXPECT_FLOAT_EQ(step, GetProvince(1)->GetNavalDistance(2));
    EXPECT_FLOAT_EQ(3 * step, GetProvince(1)->GetNavalDistance(4));
    EXPECT_FLOAT_EQ(3 * step, GetProvince(4)->GetNavalDistance(1));
    EXPECT_FLOAT_EQ(2 * step, GetProvince(2)->GetNavalDistance(4));
    EXPECT_EQ(0.0f, GetProvince(1)->GetNavalDistance(0));  // no naval index
    const std::string bytes = qvtest::ReadFile("map/navaldist.tbl");
    // One word for the count, then 5 x 5 floats of 4 bytes each: 104 bytes.
    ASSERT_EQ(4u + 25u * 4u, bytes.size());
    EXPECT_EQ(5u, WordAt(bytes, 0));
    EXPECT_FALSE(NavalDistancesLoaded);  // only a read sets it

    // The same count as the counter: read, no recalculation.
    NavalDistanceTable.clear();
    detail::ResetLogState();
    // Empties the log, so that the missing "Recalculating" further down speaks for the second load
    // only.
    qvtest::WriteFile("savedebug.txt", "");
    LoadNavalDistances();
    EXPECT_TRUE(NavalDistancesLoaded);
    EXPECT_FLOAT_EQ(3 * step, GetProvince(1)->GetNavalDistance(4));
    EXPECT_FLOAT_EQ(2 * step, GetProvince(4)->GetNavalDistance(2));
    // Read from the mapped file, not copied into the vector.
    EXPECT_TRUE(NavalDistanceTable.empty());
    EXPECT_EQ(25u, NavalDistanceMappedCount);
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Done! (5 naval provinces, Read distances = 25)"));
    EXPECT_EQ(std::string::npos, log.find("Recalculating"));

    // A recalculation replaces the mapped table; freeing the tables leaves no distance behind.
    NavalDistancesLoaded = false;
    NavalIndexCounter = 5;
    // An empty file holds no count, which forces the recalculation.
    qvtest::WriteFile("map/navaldist.tbl", "");
    LoadNavalDistances();
    EXPECT_EQ(nullptr, NavalDistanceMappedCells);
    EXPECT_FLOAT_EQ(3 * step, GetProvince(1)->GetNavalDistance(4));
    FreeNavalDistances();
    EXPECT_EQ(0.0f, GetProvince(1)->GetNavalDistance(4));
}

TEST_F(MapTablesTest, NavalCompatibilityReadStaysInsideTheFile)
{
    MakeSeaLine();
    ReportSwitch = true;
    // 3 x 3 floats under a count of 5 (the counter): compatibility mode, the count matches.
    std::vector<uint32_t> words = {5};
    for (int i = 0; i < 9; ++i)
        words.push_back(0x3F800000u);  // 1.0f
    qvtest::WriteFile("map/navaldist.tbl", Words(words));
    LoadNavalDistances();
    EXPECT_EQ(3, NavalDistanceSize);
    // Province 3 has index 2, the last one inside the 3 x 3 table; province 4 is the first outside
    // it and reads as 0.
    EXPECT_FLOAT_EQ(1.0f, GetProvince(1)->GetNavalDistance(3));
    EXPECT_EQ(0.0f, GetProvince(1)->GetNavalDistance(4));  // index 3 is beyond the table read
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("is read in compatibility mode! (Read 3, Valid: 5)"));
    // Cell 1000 lies far past the nine cells that were read, and is reported as 0 instead of being
    // fetched.
    EXPECT_NE(std::string::npos, log.find("Index 1000 = 0.0000000000"));
    EXPECT_EQ(std::string::npos, log.find("Recalculating"));

    // With the precomputed option the count is trusted only as far as the file holds it.
    NavalDistancesLoaded = false;
    PrecomputedDistanceOption = 1;
    // This option reads navaldist2.tbl. A count of 400 would need 160000 cells and the file holds
    // two, so the table is refused with one error and recalculated with side 5.
    qvtest::WriteFile("map/navaldist2.tbl", Words({400, 1, 2}));
    LoadNavalDistances();
    // Put back at once, so that later loads use the ordinary table again.
    PrecomputedDistanceOption = 0;
    EXPECT_EQ(5, NavalDistanceSize);  // recalculated
    EXPECT_EQ(1, ExternalErrorCount);
}

TEST_F(MapTablesTest, StraitsAndSeaRegions)
{
    // Provinces 1 to 3 are sea and 4 is land; none has neighbours, so the answers below do not
    // rest on adjacency.
    MakeProvinces({0, 8, 8, 8, 0});
    GetProvince(1)->region = 99;   // Black Sea
    GetProvince(2)->region = 101;  // Western Mediterranean
    GetProvince(3)->region = 120;
    // The straits 397, 2430 and 2453 lie beyond this map: never closed.
    EXPECT_FALSE(GetProvince(1)->IsStraitClosedTo(nullptr));
    // A null country is accepted in these calls. Sailing is open from region 99 to the other two,
    // and back from region 120.
    EXPECT_TRUE(GetProvince(1)->CanSailTo(nullptr, 2));
    EXPECT_TRUE(GetProvince(1)->CanSailTo(nullptr, 3));
    EXPECT_TRUE(GetProvince(3)->CanSailTo(nullptr, 1));
    EXPECT_TRUE(GetProvince(1)->IsSeaPassageOpen(nullptr, 2));
    EXPECT_FALSE(GetProvince(1)->IsSeaPassageOpen(nullptr, 4));  // land
}

}  // namespace
