// The renderer: the colour scales and table, the shading of leaves, the edges of the map, the
// symbol sheet, and scrolling the ring-buffer view image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "graphics/Screen.h"
#include "graphics/Image.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "map/MapRenderer.h"
#include "map/MapTablesFixture.h"
#include "map/MapTileDecoder.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"
#include "platform/Display.h"
#include "support/TempDir.h"

namespace {

using qvtest::WriteFile;

// One leaf of province `id` with shade `shade`.
std::string Leaf(int id, int shade)
{
    return std::string{static_cast<char>(id), static_cast<char>(0x80), 0, static_cast<char>(shade), 0, 0};
}

class MapRendererTest : public MapTablesFixture {
protected:
    void SetUp() override
    {
        MapTablesFixture::SetUp();
        // The colours of a 5-6-5 screen: without a mode every colour is 0.
        CScreen::pixelFormat = 0;
        CScreen::colorKey = 0x07E0;
        saved_ = MapColorScales[0];
        CreateProvinceArray(10);
        MapZoom = 0;
    }
    void TearDown() override
    {
        MapColorScales[0] = saved_;
        MapTileDecoder.FreeLightMaps();
        delete MapViewImage;
        MapViewImage = nullptr;
        MapTileFlags.clear();
        MapTileColumns = MapTileRows = 0;
        delete MapTileSheet;
        MapTileSheet = nullptr;
        MapTilePalette = nullptr;
        MapTilePlacement.clear();
        MapOriginX = MapOriginY = 0;
        CScreen::pixelFormat = 2;
        CScreen::colorKey = 0;
        MapTablesFixture::TearDown();
    }

    /** A zoom-0 table: the record of each tile chosen by its column and row. */
    static void MakeTable(const std::vector<std::string>& records, const std::function<int(int, int)>& pick)
    {
        std::string data;
        std::vector<uint32_t> at;
        for (const std::string& r : records) {
            at.push_back(uint32_t(data.size()));
            data += r;
        }
        std::string bytes;
        auto word = [&bytes](uint32_t v) {
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<char>(v >> (8 * k)));
        };
        for (int row = 0; row < 360; ++row)
            for (int col = 0; col < 936; ++col)
                word(at[size_t(pick(col, row))]);
        word(uint32_t(data.size()));
        WriteFile("map/lightmap1.tbl", bytes + data);
        ASSERT_TRUE(MapTileDecoder.LoadLightMap(0, "map\\lightmap1.tbl"));
    }
    /** A view image of columns by rows screen tiles, every tile flagged. */
    static void MakeView(int columns, int rows)
    {
        delete MapViewImage;
        MapViewImage = new CImage(columns * 32, rows * 32, 16, CImageBase::kSystem);
        MapTileColumns = columns;
        MapTileRows = rows;
        MapTileFlags.assign(size_t(columns * rows), 1);
    }
    static uint16_t Pixel(int vx, int vy)
    {
        const CImage& image = *MapViewImage;
        return image.surface->PixelAt((vx + image.origin_x) % image.width, (vy + image.origin_y) % image.height);
    }
    static void RenderAt(int x, int y)
    {
        MapOriginX = x;
        MapOriginY = y;
        FlagAllMapTiles();
        RenderMapTiles(x, y);
    }

    MapColorScale saved_;
};

TEST_F(MapRendererTest, ColourScalesAndTable)
{
    EXPECT_NEAR(StoredColorComponent(255.0), 251.9, 0.05);
    EXPECT_NEAR(StoredColorComponent(128.0), 92.2, 0.05);

    // Levels clamped into 0..64 and a descending stop are reported; the file's components stored.
    WriteFile("map/colorscales.csv", "Scale;;;;\nR;G;B;L\n255;0;0;-3\n0;0;0;30\n0;0;0;20\n0;0;128;70\n");
    ExternalErrorCount = 0;
    ASSERT_TRUE(LoadColorScales("map\\colorscales.csv", MapColorScales));
    EXPECT_EQ(ExternalErrorCount, 3);
    EXPECT_EQ(MapColorScales[0].stops[0].level, 0);
    EXPECT_EQ(MapColorScales[0].stops[3].level, 64);
    EXPECT_NEAR(MapColorScales[0].stops[0].red, 251.9, 0.05);
    EXPECT_NEAR(MapColorScales[0].stops[3].blue, 92.2, 0.05);

    MapColorScales[0].stops[0] = {100, 100, 100, 0};
    MapColorScales[0].stops[1] = {200, 0, 0, 20};
    MapColorScales[0].stops[2] = {0, 200, 0, 20};  // a segment of no length writes nothing
    MapColorScales[0].stops[3] = {0, 0, 200, 40};
    MapColorTable[80][0] = 0x1234;  // level 80 lies past the last stop: kept
    BuildMapColorTable();
    struct Case {
        int level, column, r, g, b;
    };
    const Case cases[] = {
        {0, 0, 226, 220, 180},   {3, 0, 247, 238, 210},   {3, 32, 247, 238, 210}, {4, 0, 255, 245, 220},
        {4, 32, 255, 245, 220},  {5, 0, 249, 239, 215},   {31, 0, 105, 105, 104}, {5, 32, 247, 238, 213},
        {32, 0, 105, 95, 95},    {51, 0, 200, 0, 0},      {51, 32, 100, 0, 0},    {52, 0, 0, 190, 10},
        {71, 0, 0, 0, 200},      {96, 0, 0, 0, 200},      {96, 32, 0, 0, 100},    {127, 0, 48, 48, 54},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapColorTable[c.level][c.column], RgbToPixel16(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)))
            << "level " << c.level << " column " << c.column;
    EXPECT_EQ(MapColorTable[80][0], 0x1234);
}

TEST_F(MapRendererTest, LeavesEdgesAndTheLastRow)
{
    MapColorScales[0] = {{{100, 100, 100, 0}, {200, 0, 0, 20}, {0, 200, 0, 40}, {0, 0, 200, 64}}};
    for (int s = 1; s < kMapColorScales; ++s)
        MapColorScales[s] = MapColorScales[0];
    BuildMapColorTable();
    ProvinceArray[1].map_color = 3;
    ProvinceArray[1].map_shade = 15;
    // Record 0: shade 10; record 1: shade 40; record 2: shade 0.
    const std::vector<std::string> records = {Leaf(1, 10), Leaf(1, 40), Leaf(1, 0)};
    MakeView(1, 1);

    // Equal corners: flat, and map shade 15 with shade 0 is level 32.
    MakeTable(records, [](int, int) { return 2; });
    RenderAt(0, 32);
    for (int y = 0; y < 32; y += 7)
        for (int x = 0; x < 32; x += 5)
            EXPECT_EQ(Pixel(x, y), MapColorTable[32][3]) << x << "," << y;

    // Shade 10 beside a column of 40: the rightmost column takes the right edge.
    MakeTable(records, [](int col, int) { return col == 1 || col == 0 ? col == 1 : 0; });
    RenderAt(0, 32);
    EXPECT_EQ(Pixel(31, 0), MapColorTable[47 + 40 - 15][3]);
    EXPECT_EQ(Pixel(0, 0), MapColorTable[47 + 11 - 15][3]);
    // The map's right edge samples the tiles at x = 0.
    MakeTable(records, [](int col, int) { return col == 0 ? 1 : 0; });
    RenderAt(kMapPixelWidth - 32, 32);
    EXPECT_EQ(Pixel(31, 0), MapColorTable[47 + 40 - 15][3]);
    // The last tile row: shade 6 along the bottom edge.
    MakeTable(records, [](int, int) { return 0; });
    RenderAt(0, kMapPixelHeight - 32);
    EXPECT_EQ(Pixel(31, 31), MapColorTable[47 + 6 - 15][3]);
    RenderAt(0, kMapPixelHeight - 64);
    EXPECT_EQ(Pixel(31, 31), MapColorTable[47 + 10 - 15][3]);
    // Above the map: the off-map colour.
    RenderAt(0, -32);
    EXPECT_EQ(Pixel(5, 5), MapColorTable[4][0]);
}

TEST_F(MapRendererTest, SymbolSheetSkipsTheReservedColours)
{
    BuildMapColorTable();
    const uint16_t reserved = RgbToPixel16(200, 0, 0);
    MapColorTable[32][5] = reserved;
    MapColorTable[32][6] = RgbToPixel16(10, 20, 30);
    MapColorTable[32][38] = RgbToPixel16(10, 20, 30);
    ProvinceArray[1].map_color = 5;
    ProvinceArray[2].map_color = 6;
    ProvinceArray[3].map_color = 38;  // dark: the sheet's half brightness
    MakeTable({Leaf(1, 0), Leaf(2, 0), Leaf(3, 0)}, [](int col, int) { return col % 3; });
    MapTileSheet = new CBitmap();
    MapTileSheet->width = 64;
    MapTileSheet->height = 32;
    MapTileSheet->bits_per_pixel = 8;
    MapTileSheet->bytes_per_pixel = 1;
    MapTileSheet->pitch = 64;
    MapTileSheet->storage = static_cast<uint8_t*>(std::malloc(64 * 32));
    std::memset(MapTileSheet->storage, 7, 64 * 32);
    MapTileSheet->pixels = MapTileSheet->storage;
    MapTilePalette = GetPalette("");
    MapTilePlacement.assign(kMapTilePlacementEntries, 0);
    MapTilePlacement[3 * 360 + 1] = 5;  // a cell outside the sheet: nothing laid
    MakeView(4, 1);
    RenderAt(0, 32);
    EXPECT_EQ(Pixel(3, 3), reserved);
    EXPECT_EQ(Pixel(32 + 3, 3), static_cast<uint16_t>(MapTilePalette->normal[7]));
    EXPECT_EQ(Pixel(64 + 3, 3), static_cast<uint16_t>(MapTilePalette->dark[7]));
    EXPECT_EQ(Pixel(96 + 3, 3), reserved);
}

TEST_F(MapRendererTest, ScrollingRendersOnlyWhatTheMoveUncovers)
{
    BuildMapColorTable();
    for (int i = 1; i < 10; ++i)
        ProvinceArray[i].map_color = i;
    std::vector<std::string> records;
    for (int i = 1; i < 10; ++i)
        records.push_back(Leaf(i, 5 * i));
    MakeTable(records, [](int col, int row) { return (col * 7 + row * 3) % 9; });
    MakeView(6, 4);
    RenderAt(320, 320);

    // One tile right: only the last column is drawn.
    MapViewImage->ClearToColorKey();
    MapOriginX += 32;
    ScrollMapImage(32, 0);
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 6; ++tx)
            EXPECT_EQ(Pixel(tx * 32 + 4, ty * 32 + 4) != static_cast<uint16_t>(CScreen::colorKey), tx == 5) << tx << "," << ty;

    // Three tiles right and one down after a full render equal a full render there.
    RenderAt(320, 320);
    MapOriginX += 96;
    MapOriginY += 32;
    ScrollMapImage(96, 32);
    std::vector<uint16_t> scrolled;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 192; ++x)
            scrolled.push_back(Pixel(x, y));
    MapViewImage->SetRingOrigin(0, 0);
    RenderAt(320 + 96, 320 + 32);
    size_t differ = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 192; ++x)
            differ += scrolled[size_t(y * 192 + x)] != Pixel(x, y);
    EXPECT_EQ(differ, 0u);
}

}  // namespace
