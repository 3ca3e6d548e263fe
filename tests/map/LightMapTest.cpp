// Light maps: the sample world's tables decode back to its raster, and hand-written tiles show the
// format's corners (slot widths, border codes, truncated data, the lookup cache).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "map/Adjacency.h"
#include "map/MapTableBuilders.h"
#include "map/MapTablesFixture.h"
#include "map/MapTileDecoder.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"
#include "support/TempDir.h"

namespace {

using qvtest::WriteFile;

class LightMapTest : public MapTablesFixture {
protected:
    void TearDown() override
    {
        MapTileDecoder.FreeLightMaps();
        MapDisplayFlags = 0;
        MapTablesFixture::TearDown();
    }
};

// The id the builder gives a level pixel: the raster's at zoom 0, else the block's most frequent.
int32_t LevelId(const CProvinceIdRaster& raster, int32_t zoom, int32_t px, int32_t py)
{
    if (py < 0 || py >= (kMapPixelHeight >> zoom))
        return -1;
    std::map<int32_t, int32_t> counts;
    int32_t best = 0, bestCount = 0;
    for (int32_t r = 0; r < (1 << zoom); ++r)
        for (int32_t c = 0; c < (1 << zoom); ++c) {
            const int32_t id = raster.GetIdAt((px << zoom) + c, (py << zoom) + r);
            if (++counts[id] > bestCount) {
                bestCount = counts[id];
                best = id;
            }
        }
    return best;
}

TEST_F(LightMapTest, SampleWorldDecodesToItsRaster)
{
    std::filesystem::copy(std::string(QV_DATA_DIR) + "/map", "map", std::filesystem::copy_options::recursive);
    CProvinceIdRaster raster("map\\id.tbl");
    ASSERT_TRUE(raster.IsValid());
    const int32_t count = 24;
    CreateProvinceArray(count);
    ASSERT_TRUE(ReadAdjacencyTable("map\\adjacent.tbl"));
    MapTileDecoder.LoadLightMaps();
    EXPECT_EQ(ExternalErrorCount, 0);
    EXPECT_EQ(MapTileDecoder.invalidTiles, 0);

    // Every slot is an id below the count or a border code above it.
    for (int32_t zoom = 0; zoom < kMapZoomLevels; ++zoom) {
        const CLightMapLevel& level = MapTileDecoder.levels[zoom];
        ASSERT_TRUE(level.loaded) << zoom;
        std::set<uint32_t> seen;
        ASSERT_GT(level.TileCount(), 0u);
        for (size_t tile = 0; tile < level.TileCount(); ++tile) {
            const uint32_t offset = level.Offset(tile);
            if (!seen.insert(offset).second)
                continue;
            for (size_t p = offset;; p += 2) {
                ASSERT_LT(p + 1, level.DataSize());
                const uint32_t v = level.Data()[p] | (level.Data()[p + 1] << 8);
                const uint32_t code = v & 0x7FFF;
                EXPECT_TRUE(code < uint32_t(count) || (code & 0x4000)) << code;
                if (v & 0x8000)
                    break;
            }
        }
    }

    // The sample world lies at (13800, 2900), 1536 pixels on each side; one pixel of margin.
    for (int32_t zoom = 0; zoom < kMapZoomLevels; ++zoom) {
        const int32_t x0 = (13800 >> zoom) - 1, x1 = ((13800 + 1536) >> zoom) + 1;
        const int32_t y0 = (2900 >> zoom) - 1, y1 = ((2900 + 1536) >> zoom) + 1;
        int32_t checked = 0, borders = 0;
        for (int32_t py = y0; py <= y1; ++py)
            for (int32_t px = x0; px <= x1; ++px) {
                const int32_t id = LevelId(raster, zoom, px, py);
                const int32_t decoded = MapTileDecoder.GetIdAt(px << zoom, py << zoom, zoom);
                if (id == 0) {
                    std::set<int32_t> around;
                    for (const auto& d : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{1, 0}, std::pair{0, 1}}) {
                        const int32_t n = LevelId(raster, zoom, px + d.first, py + d.second);
                        if (n > 0 && n < count)
                            around.insert(n);
                    }
                    if (around.size() >= 2) {
                        // With border lines off a border pixel shows a province beside it.
                        EXPECT_TRUE(around.count(decoded)) << zoom << " " << px << "," << py;
                        ++borders;
                        continue;
                    }
                }
                ASSERT_EQ(decoded, id) << "zoom " << zoom << " at " << px << "," << py;
                ++checked;
            }
        EXPECT_GT(checked, 1000) << zoom;
        // Lines one pixel wide vanish in the blocks of zooms 2 and 3.
        if (zoom < 2) {
            EXPECT_GT(borders, 10) << zoom;
        }
    }
}

// A zoom-3 table whose every tile is the one record; its size as the file says.
std::string ZoomThreeTable(const std::string& record, int32_t sizeDelta = 0)
{
    const uint32_t n = uint32_t(TileColumns(3) * TileRows(3));
    std::string bytes;
    auto word = [&bytes](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<char>(v >> (8 * k)));
    };
    for (uint32_t i = 0; i < n; ++i)
        word(0);
    word(uint32_t(record.size()));
    bytes += record;
    bytes.resize(size_t(int64_t(bytes.size()) + sizeDelta), '\0');
    return bytes;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

TEST_F(LightMapTest, HandWrittenTiles)
{
    CreateProvinceArray(30);
    // Province 2 borders 5 (same controller) and 6 (another); the third slot of the border code
    // names record 9, past the end, which falls back to the last record (6).
    CCountry a, b;
    ProvinceArray[2].controller = &a;
    ProvinceArray[5].controller = &a;
    ProvinceArray[6].controller = &b;
    ProvinceArray[2].map_lit = 1;
    ProvinceArray[2].AddNeighbour(5);
    ProvinceArray[2].AddNeighbour(6);
    const int border = 0x4000 | (4 << 8) | (9 << 1) | 1;

    struct Case {
        const char* what;
        std::string record;
        uint32_t flags;
        // (tile pixel x, y, expected id)
        std::vector<std::array<int32_t, 3>> pixels;
        int32_t leaves;
    };
    const Case cases[] = {
        {"one slot, one leaf, no slot bytes", Bytes({0x05, 0x80, 0x00, 42, 0, 0}), 0, {{{0, 1, 5}}, {{31, 31, 5}}}, 1},
        {"two slots: 1-bit numbers", Bytes({0x03, 0x00, 0x04, 0x80, 0x01, 0x05, 1, 2, 3}), 0,
         {{{20, 20, 4}}, {{0, 20, 3}}, {{20, 1, 4}}, {{0, 1, 3}}}, 4},
        {"seventeen slots: byte numbers",
         Bytes({1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 0, 14, 0, 15, 0, 16, 0,
                17, 0x80, 0x01, 16, 0, 5, 2, 1, 2, 3}),
         0, {{{20, 20, 17}}, {{0, 20, 1}}, {{20, 1, 6}}, {{0, 1, 3}}}, 4},
        {"border code, index past the end", Bytes({0x02, 0x00, border & 255, (border >> 8) | 0x80, 0x00, 0x01, 0, 0, 0}),
         0x4000, {{{3, 3, 30}}}, 1},
        {"border code, lines off: the base", Bytes({0x02, 0x00, border & 255, (border >> 8) | 0x80, 0x00, 0x01, 0, 0, 0}),
         0, {{{3, 3, 2}}}, 1},
        {"three slots: spare bits past the leaves are not read", Bytes({5, 0, 6, 0, 7, 0x80, 0x00, 0xFE, 0, 0, 0}), 0,
         {{{3, 3, 7}}}, 1},
        {"three slots: a number naming no slot", Bytes({5, 0, 6, 0, 7, 0x80, 0x00, 0x03, 0, 0, 0}), 0, {{{3, 3, 0}}}, 1},
        {"truncated: no province", Bytes({0x05, 0x80, 0x00, 42, 0}), 0, {{{3, 3, 0}}}, 1},
        {"slot list without an end", Bytes({0x05, 0x00, 0x06}), 0, {{{3, 3, 0}}}, 1},
    };
    for (const Case& c : cases) {
        WriteFile("map/lightmap4.tbl", ZoomThreeTable(c.record));
        ASSERT_TRUE(MapTileDecoder.LoadLightMap(3, "map\\lightmap4.tbl")) << c.what;
        MapTileDecoder.cache_invalid = 1;
        MapDisplayFlags = c.flags;
        for (const auto& p : c.pixels)
            EXPECT_EQ(MapTileDecoder.GetIdAt(p[0] << 3, p[1] << 3, 3), p[2]) << c.what << " at " << p[0] << "," << p[1];
        EXPECT_EQ(MapTileDecoder.leafCount, c.leaves) << c.what;
    }
    // The bad tiles were logged once.
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(MapTileDecoder.leafShades[0], 0);

    // The lookup cache: rows 0 and 11520 answer 0 and keep the decoded tile.
    MapDisplayFlags = 0;
    WriteFile("map/lightmap4.tbl", ZoomThreeTable(cases[1].record));
    ASSERT_TRUE(MapTileDecoder.LoadLightMap(3, "map\\lightmap4.tbl"));
    MapTileDecoder.cache_invalid = 1;
    EXPECT_EQ(MapTileDecoder.GetIdAt(0, 8, 3), 3);
    EXPECT_EQ(MapTileDecoder.GetIdAt(0, 0, 3), 0);
    EXPECT_EQ(MapTileDecoder.GetIdAt(200, 200, 3), 4);
    EXPECT_EQ(MapTileDecoder.GetIdAt(100, kMapPixelHeight, 3), 0);
    EXPECT_EQ(MapTileDecoder.GetIdAt(8, 200, 3), 3);
    EXPECT_EQ(MapTileDecoder.GetIdAt(-1, 100, 3), MapTileDecoder.GetIdAt(29951, 100, 3));
    EXPECT_EQ(MapTileDecoder.GetIdAt(-1, 100, 3), 4);

    // The subtree walks read the structure bits as the opening did.
    MapTileDecoder.OpenTile(0, 8, 3);
    MapTileDecoder.leafCount = 0;
    MapTileDecoder.CountLeaves(5);
    EXPECT_EQ(MapTileDecoder.leafCount, 4);
    MapTileDecoder.OpenTile(0, 8, 3);
    MapTileDecoder.SkipLeaves(5);
    EXPECT_EQ(MapTileDecoder.slotCursor, 4);
    EXPECT_EQ(MapTileDecoder.shadeCursor, 4);
    MapTileDecoder.cache_invalid = 1;

    // A table whose size does not match its offsets is refused for its level.
    ExternalErrorCount = 0;
    WriteFile("map/lightmap4.tbl", ZoomThreeTable(cases[0].record, 1));
    EXPECT_FALSE(MapTileDecoder.LoadLightMap(3, "map\\lightmap4.tbl"));
    EXPECT_FALSE(MapTileDecoder.levels[3].loaded);
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(MapTileDecoder.GetIdAt(100, 100, 3), 0);

    // An offset past the data block: no province.
    std::string table = ZoomThreeTable(cases[0].record);
    table[0] = 100;
    WriteFile("map/lightmap4.tbl", table);
    ASSERT_TRUE(MapTileDecoder.LoadLightMap(3, "map\\lightmap4.tbl"));
    MapTileDecoder.cache_invalid = 1;
    EXPECT_EQ(MapTileDecoder.GetIdAt(10, 10, 3), 0);
    EXPECT_EQ(MapTileDecoder.GetIdAt(300, 10, 3), 5);
    ProvinceArray[2].controller = ProvinceArray[5].controller = ProvinceArray[6].controller = nullptr;
}

// Shades that leave the 0..63 range on both sides and change every few pixels.
int32_t RoughShade(int32_t x, int32_t y, void*) { return (x / 16 + y / 8 + (x * y) % 7) % 80 - 5; }

// The tables built from a raster that has the corners the builder's shortcuts must get right,
// against digests of the bytes the plain pixel-by-pixel builder made: rows whose runs do not rise
// (read as ReadRow reads them), illegal and pseudo ids, ties in the blocks of zooms 1 to 3,
// borders in the tile margins and across the date line, a tile naming more ids than it can.
TEST_F(LightMapTest, BuiltTablesKeepTheirBytes)
{
    const int32_t count = 400;
    CreateProvinceArray(count);
    for (int32_t i = 1; i < count; ++i) {
        if (i > 1)
            ProvinceArray[i].AddNeighbour(i - 1);
        if (i + 1 < count)
            ProvinceArray[i].AddNeighbour(i + 1);
    }
    ProvinceArray[7].AddNeighbour(9);
    ProvinceArray[9].AddNeighbour(7);
    std::vector<std::vector<uint32_t>> rows(kMapPixelHeight);
    // Across the date line: 7 | border 0 | 8, and 9 beyond a border of the count's id.
    for (int32_t y = 96; y < 160; ++y)
        rows[size_t(y)] = {MakeRun(0, 7), MakeRun(20 + y % 3, 0), MakeRun(21 + y % 3, 8), MakeRun(60, count),
                           MakeRun(61, 9), MakeRun(29900, 9), MakeRun(29930, 0), MakeRun(29931, 7)};
    // A tile of a thousand ids and border pixels between them.
    for (int32_t y = 192; y < 232; ++y) {
        std::vector<uint32_t>& row = rows[size_t(y)];
        row.push_back(MakeRun(0, 3));
        for (int32_t x = 316; x < 356; ++x)
            row.push_back(MakeRun(x, x % 5 == 0 ? 0 : 1 + (y * 40 + x) % (count - 1)));
        row.push_back(MakeRun(356, 3));
    }
    // Runs that fall back and repeat a start, and a start past the map's width.
    for (int32_t y = 288; y < 304; ++y)
        rows[size_t(y)] = {MakeRun(0, 5), MakeRun(10, 6), MakeRun(10, 7), MakeRun(5, 8), MakeRun(40, 0),
                           MakeRun(41 + y % 4, 6), MakeRun(29960, 9)};
    // Ids past the count's pseudo ids, negative ids, pseudo ids and the count itself.
    for (int32_t y = 384; y < 416; ++y)
        rows[size_t(y)] = {MakeRun(0, 0),         MakeRun(100, count + 5), MakeRun(120, -3),
                           MakeRun(140, count + 2), MakeRun(160, count), MakeRun(170, 0),
                           MakeRun(200 + y % 8, 11)};
    // Two ids checkered, and three in stripes: ties in every block.
    for (int32_t y = 512; y < 544; ++y) {
        std::vector<uint32_t>& row = rows[size_t(y)];
        row.push_back(MakeRun(0, 0));
        for (int32_t x = 640; x < 704; ++x)
            row.push_back(MakeRun(x, (x + y) % 2 ? 11 : 12));
        for (int32_t x = 704; x < 768; ++x)
            row.push_back(MakeRun(x, 20 + (x + y / 3) % 3));
        row.push_back(MakeRun(768, 0));
    }
    CProvinceIdRaster raster;
    raster.SetRows(rows);
    CProvinceIdRaster empty;

    struct Expected {
        size_t size;
        uint64_t digest;
        int32_t illegalLines;
    };
    // The plain builder's tables of the raster with rough shades, then of the empty raster unshaded;
    // the lines with an illegal id are said once for every read of them.
    const Expected expected[2][kMapZoomLevels] = {
        {{2189713, 0xcc0cbb23751f903aull, 34},
         {747145, 0x551a9817dcd0b61cull, 17},
         {284993, 0xf3d0fe2600f48b46ull, 9},
         {112917, 0x742d93d670c61524ull, 4}},
        {{1347850, 0xb96c02dda2a1ed7bull, 0},
         {336970, 0xdac2c13e1b9e167bull, 0},
         {84250, 0xd0e6b62f0d20cbbbull, 0},
         {21070, 0x0413cd918fde89cbull, 0}},
    };
    for (int32_t which = 0; which < 2; ++which)
        for (int32_t zoom = 0; zoom < kMapZoomLevels; ++zoom) {
            testing::internal::CaptureStdout();
            const std::vector<uint8_t> table =
                which == 0 ? MakeLightMapTable(raster, count, zoom, RoughShade, nullptr)
                           : MakeLightMapTable(empty, count, zoom, nullptr, nullptr);
            const std::string said = testing::internal::GetCapturedStdout();
            uint64_t digest = 14695981039346656037ull;
            for (uint8_t b : table)
                digest = (digest ^ b) * 1099511628211ull;
            int32_t illegal = 0;
            for (size_t at = said.find("Illegal ID!\n"); at != std::string::npos; at = said.find("Illegal ID!\n", at + 1))
                ++illegal;
            EXPECT_EQ(table.size(), expected[which][zoom].size) << which << " zoom " << zoom;
            EXPECT_EQ(digest, expected[which][zoom].digest) << which << " zoom " << zoom;
            EXPECT_EQ(illegal, expected[which][zoom].illegalLines) << which << " zoom " << zoom;
        }
}

}  // namespace
