// The map picture in a real game: the sample scenario starts, the political map of U00 is drawn
// at zooms 0 and 2 and written as PNG beside the build, and its pixels show the right colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "app/Application.h"
#include "engine/Scheduler.h"
#include "core/StartupSettings.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/Screen.h"
#include "graphics/Image.h"
#include "map/MapRenderer.h"
#include "map/MapTileDecoder.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"
#include "platform/Display.h"
#include "scenario/ScenarioFixture.h"
#include "units/Unit.h"

namespace {

class MapPictureTest : public qvtest::ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        // The colours of a 5-6-5 screen: without a mode every colour is 0.
        CScreen::pixelFormat = 0;
        CScreen::colorKey = 0x07E0;
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        SetStartupDefaults();
        ReadMapChoice();
        LoadCountryTable();
        // Start-up reads the game constants before any game: the minister files' columns follow them.
        GlobalData.LoadMiscConstants();
        // And the unit types, which the scenario's units name.
        GlobalData.LoadUnitDatabase();
        // Without the map that start-up reads in between, the air distances cannot be rebuilt: that
        // one complaint is the fixture's order, not the sample's.
        ExternalErrorCount = 0;
        UserConfig = &config_;
    }
    void TearDown() override
    {
        UserConfig = nullptr;  // the fixture's own settings go with it
        HumanCountry = nullptr;
        delete GameSession;
        GameSession = nullptr;
        Scheduler.DeleteAll();
        GlobalData.FreeUnitDatabase();
        GameConstants = CGameConstants();
        GlobalData.misc = CMiscBlocks();
        DestroyWorldMap();
        delete WorldMap;
        WorldMap = nullptr;
        CScreen::pixelFormat = 2;
        CScreen::colorKey = 0;
        ScenarioFixture::TearDown();
    }

    /** The view image's pixel at a view position, through the ring origin. */
    static uint16_t ViewPixel(int32_t vx, int32_t vy)
    {
        const CImage& image = *MapViewImage;
        return image.surface->PixelAt((vx + image.origin_x) % image.width, (vy + image.origin_y) % image.height);
    }
    /** The colour-table column that holds the pixel at some level, or -1. */
    static std::set<int32_t> ColumnsOf(uint16_t pixel)
    {
        std::set<int32_t> columns;
        for (int32_t level = 0; level < 128; ++level)
            for (int32_t c = 0; c < 64; ++c)
                if (MapColorTable[level][c] == pixel)
                    columns.insert(c);
        return columns;
    }
    static void Render()
    {
        InvalidateMap();
        WorldMap->Draw(0);
        WorldMap->Draw(3);
    }

    CUserConfig config_;
};

TEST_F(MapPictureTest, SampleScenarioDrawsThePoliticalMap)
{
    const uint32_t u00 = GetCountryIdByTag("U00");
    ASSERT_NE(u00, 0u);
    CountryControllerKind[u00] = 1;
    WorldMap = new CWorldMap();
    GameSession = new CGameSession("scenarios\\sample.kvg", 0);
    ASSERT_NE(ProvinceArray, nullptr);
    EXPECT_EQ(ExternalErrorCount, 0) << qvtest::ReadFile("savedebug.txt");
    HumanCountry = dynamic_cast<CHumanCountry*>(CountryTable[u00]);
    ASSERT_NE(HumanCountry, nullptr);
    // The whole political map, seen without the fog of war.
    const struct FogGuard {
        FogGuard() { FogOfWar = false; }
        ~FogGuard() { FogOfWar = true; }
    } noFog;
    RecolorMap(u00, 0);
    for (int32_t i = 0; i < ProvinceCount; ++i)
        EXPECT_EQ(ProvinceArray[i].map_lit, ProvinceArray[i].ignored ? 0 : 1) << i;
    EXPECT_EQ(MapDisplayFlags & 0x4000u, 0x4000u);

    const CProvince& hannover = ProvinceArray[3];
    for (int32_t zoom : {0, 2}) {
        SetMapZoom(zoom);
        CenterMapView(hannover.center_position[0], hannover.center_position[1]);
        Render();
        const std::string png = std::string(QV_BINARY_DIR) + "/map-zoom" + std::to_string(zoom) + ".png";
        EXPECT_TRUE(plat::SaveSurfacePng(*MapViewImage->surface, png.c_str()));

        // Interiors: the controller's tag colour; sea the sea column.
        struct Case {
            int32_t province;
            int32_t column;
        };
        for (const Case& c : {Case{3, 12}, Case{2, 12}, Case{7, 16}, Case{16, 23}}) {
            const CProvince& p = ProvinceArray[c.province];
            CPoint v;
            ASSERT_TRUE(MapToViewPosition(p.center_position[0], p.center_position[1], &v)) << c.province;
            EXPECT_TRUE(ColumnsOf(ViewPixel(v.x, v.y)).count(c.column)) << "zoom " << zoom << " province " << c.province;
        }
        if (zoom != 0)
            continue;
        // Border pixels of the raster: Hannover against Denmark shows a border line, against
        // Brandenburg (the same controller) none.
        CProvinceIdRaster raster("map\\id.tbl");
        int32_t denmarkLines = 0, denmarkPixels = 0, brandenburgLines = 0;
        for (int32_t y = hannover.bounding_box[1] - 1; y <= hannover.bounding_box[3] + 1; ++y)
            for (int32_t x = hannover.bounding_box[0] - 1; x <= hannover.bounding_box[2] + 1; ++x) {
                if (raster.GetIdAt(x, y) != 0)
                    continue;
                const int32_t around[4] = {raster.GetIdAt(x - 1, y), raster.GetIdAt(x, y - 1), raster.GetIdAt(x + 1, y),
                                           raster.GetIdAt(x, y + 1)};
                std::set<int32_t> ids(around, around + 4);
                ids.erase(0);
                CPoint v;
                if (!MapToViewPosition(x, y, &v))
                    continue;
                const std::set<int32_t> columns = ColumnsOf(ViewPixel(v.x, v.y));
                const bool line = columns.count(24) || columns.count(25);
                if (ids.count(3) && ids.count(7) && ids.size() == 2) {
                    ++denmarkPixels;
                    denmarkLines += line;
                }
                if (ids.count(3) && ids.count(2) && ids.size() == 2)
                    brandenburgLines += line;
            }
        EXPECT_GT(denmarkPixels, 0);
        EXPECT_EQ(denmarkLines, denmarkPixels);
        EXPECT_EQ(brandenburgLines, 0);
    }

    // Rows above the map.
    SetMapZoom(0);
    CenterMapView(hannover.center_position[0], 40);
    Render();
    EXPECT_LT(MapOriginY, 0);
    EXPECT_EQ(ViewPixel(0, 0), MapColorTable[4][0]);
}

// Whole frames at every zoom, hashed in view order: a faster renderer must draw the same pixels.
TEST_F(MapPictureTest, FullFramesKeepTheirPixelsAtEveryZoom)
{
    const uint32_t u00 = GetCountryIdByTag("U00");
    ASSERT_NE(u00, 0u);
    CountryControllerKind[u00] = 1;
    WorldMap = new CWorldMap();
    GameSession = new CGameSession("scenarios\\sample.kvg", 0);
    ASSERT_NE(ProvinceArray, nullptr);
    HumanCountry = dynamic_cast<CHumanCountry*>(CountryTable[u00]);
    ASSERT_NE(HumanCountry, nullptr);
    // The whole political map, seen without the fog of war.
    const struct FogGuard {
        FogGuard() { FogOfWar = false; }
        ~FogGuard() { FogOfWar = true; }
    } noFog;
    RecolorMap(u00, 0);
    const CProvince& hannover = ProvinceArray[3];
    // The sample's Albania is U00's colony and Croatia is held by U02; Memel and the endless-war
    // country's island lie in the views from zoom 1 on.
    const uint64_t expected[4] = {255214009707076966ull, 4983269174017788970ull, 4784082675810731232ull,
                                  8112593656278525312ull};
    for (int32_t zoom = 0; zoom < 4; ++zoom) {
        SetMapZoom(zoom);
        CenterMapView(hannover.center_position[0] + 37, hannover.center_position[1] - 21);
        Render();
        uint64_t hash = 14695981039346656037ull;
        const int32_t width = MapViewImage->width, height = MapViewImage->height;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint16_t pixel = ViewPixel(x, y);
                hash = (hash ^ (pixel & 0xFFu)) * 1099511628211ull;
                hash = (hash ^ (pixel >> 8)) * 1099511628211ull;
            }
        EXPECT_EQ(expected[zoom], hash) << "zoom " << zoom << " " << width << "x" << height;
    }
}

}  // namespace
