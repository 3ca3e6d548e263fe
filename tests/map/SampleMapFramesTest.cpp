// The sample game's map: Hannover's naval base with the Baltic Fleet in port, its fort and points;
// frames at zoom 0 by display flags and in both unit views, compared with their goldens.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <string>

#include "country/Country.h"
#include "app/headless/HeadlessRun.h"
#include "frontend/UserConfig.h"
#include "graphics/DrawList.h"
#include "graphics/Palette.h"
#include "graphics/GraphicsFixture.h"
#include "map/Building.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/Minimap.h"
#include "map/WorldMap.h"
#include "platform/MessageBox.h"
#include "platform/RandomSource.h"
#include "scenario/GameSession.h"
#include "units/Unit.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/MapSprite.h"
#include "support/FolderPalettes.h"
#include "support/ScreenPng.h"

namespace {

constexpr uint32_t kHannover = 3;

class SampleMapFramesTest : public qvtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        // Palettes stay registered for the run: every one earlier tests asked for in their own
        // folders is read again from the sample's files before the game starts (the province
        // page's shield is drawn in one a country fixture asked for in an empty folder).
        qvtest::ReloadFolderPalettes();
        plat::TakeShownMessageBoxes();
        DrawList = new CDrawList();
    }
    void TearDown() override
    {
        delete DrawList;
        DrawList = nullptr;
        MapDisplayFlags = 0;
        ScreenTest::TearDown();
    }
};

TEST_F(SampleMapFramesTest, TheFleetLiesInHannoversNavalBase)
{
    HeadlessOptions options;
    options.days = 1;
    std::string inPort;
    bool navalBase = false, fort = false;
    int32_t points = 0;
    options.afterDays = [&](const HeadlessSummary&) {
        const CProvince* p = GetProvince(kHannover);
        ASSERT_NE(p, nullptr);
        navalBase = p->buildings[kBuildingNavalBase] != &EmptyBuilding && p->buildings[kBuildingNavalBase]->size > 0.0f;
        fort = p->GetLandFortLevel() > 0.0f;
        points = p->victory_points;
        ASSERT_NE(p->port_units, nullptr);
        // The computer's Admiral also lays up its empty base fleet here: only fleets with ships count.
        for (auto* n = p->port_units->units.head; n; n = n->next)
            if (n->value && !n->value->divisions.IsEmpty())
                inPort += std::string(n->value->GetName()) + ";";
    };
    const HeadlessSummary run = RunHeadless(options);
    ASSERT_TRUE(run.started) << run.startError;
    EXPECT_TRUE(navalBase);
    EXPECT_TRUE(fort);
    EXPECT_EQ(points, 5);
    // Beside the Baltic Fleet, U00's submarines and a fleet its Admiral formed on the first day, named
    // as every new unit without a given name is (no navy names list here: the first numbered name).
    EXPECT_EQ(inPort, "Baltic Fleet;1st U-boat Flotilla;1st Squadron;");
}

TEST_F(SampleMapFramesTest, FramesByDisplayFlagsAndUnitViews)
{
    constexpr int kCounterViewOffset = 902;
    const struct {
        const char* name;
        uint32_t flags;
        uint8_t counters;
    } cases[] = {{"map-symbols-icons", 0x1, 0},        {"map-symbols-landscape", 0x2, 0},
                 {"map-symbols-circles", 0x1000, 0},   {"map-symbols-resources", 0x800, 0},
                 {"unit-stacks-pictures", 0x241FF, 0}, {"unit-stacks-counters", 0x241FF, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::SeedPresentationRandom(1939);
        HeadlessOptions options;
        options.days = 1;
        options.net.countryTag = "U00";
        CPoint port{}, portScreen{}, fleetScreen{}, frameTopLeft{}, frameBottomRight{}, viewTopLeft{}, viewBottomRight{};
        int32_t harbourFrame = -1;
        bool fleetSelected = false, fleetStaysSelected = false;
        auto hold = [&] {
            CProvince* p = GetProvince(kHannover);
            SetMapZoom(0);
            // The game's start shows the political map: a harbour drawn under its flags is dropped, so that
            // the harbour checked below is the one the case's own flags drew.
            if (MapDisplayFlags != c.flags) {
                delete p->building_sprites[0];
                p->building_sprites[0] = nullptr;
            }
            MapDisplayFlags = c.flags;
            if (UserConfig)
                UserConfig->block[kCounterViewOffset] = c.counters;
            if (MapCenterX != p->port_position[0] || MapCenterY != p->port_position[1]) {
                CenterMapView(p->port_position[0], p->port_position[1]);
                InvalidateMap();
            }
            // Fleets in port show as counters only when selected: the counter frame selects the Baltic Fleet
            // once the game has started (its start shows the capital's province page, which drops a selection),
            // as the player's click does, with the selection's page.
            if (c.counters && !fleetSelected && HumanCountry && GameSession && GameSession->gameStarted &&
                p->port_units && p->port_units->units.head) {
                HumanCountry->selection.SelectUnit(p->port_units->units.head->value);
                HumanCountry->ShowSelectionPage();
                fleetSelected = true;
            }
        };
        options.beforeDays = [&](const HeadlessSummary&) {
            // What the player's view would light, as the other sample frames do.
            for (int32_t i = 0; i < ProvinceCount; ++i) {
                ProvinceArray[i].visible = 1;
                ProvinceArray[i].SetMapLit(1);
            }
            // The game itself marks every province for its symbols; province 0 is none.
            int32_t unmarked = 0;
            for (int32_t i = 1; i < ProvinceCount; ++i)
                unmarked += ProvinceArray[i].show_symbols != 1;
            EXPECT_EQ(unmarked, 0);
            EXPECT_EQ(ProvinceArray[0].show_symbols, 0);
            // Palettes stay registered for the run: earlier tests may have read these from their own folders.
            for (const char* name : {"beach_palette.bmp", "buildings_palette.bmp", "flak_palette.bmp",
                                     "map_circle_palette.bmp", "production_palette.bmp", "weather_terrain_palette.bmp",
                                     "landscape_palette.bmp", "trees_palette.bmp", "mountain_palette.bmp",
                                     "desert_palette.bmp", "marsh_palette.bmp", "hills_palette.bmp",
                                     "djungle_palette.bmp", "flag palette.bmp", "counter.bmp"})
                GetPalette(name)->Load(name);
            hold();
        };
        options.afterFrame = hold;
        options.afterDays = [&](const HeadlessSummary&) {
            CProvince* p = GetProvince(kHannover);
            port = CPoint{p->port_units->position[0], p->port_units->position[1]};
            MapToScreenPosition(port.x, port.y, &portScreen);
            if (const CUnit* fleet = p->port_units->units.head ? p->port_units->units.head->value : nullptr) {
                MapToScreenPosition(fleet->mapSprite->sprite->map_x, fleet->mapSprite->sprite->map_y, &fleetScreen);
                fleetStaysSelected = fleet->selected != 0;
            }
            if (HumanCountry)
                HumanCountry->selection.DeselectAll();
            if (p->building_sprites[0])
                harbourFrame = p->building_sprites[0]->current_frame;
            const CMinimap& m = *WorldMap->minimap;
            frameTopLeft = CPoint{m.frame_x0, m.frame_y0};
            frameBottomRight = CPoint{m.frame_x1, m.frame_y1};
            // The map's corners of the view at zoom 0, on the minimap.
            const int32_t w = MapViewRect.x1 - MapViewRect.x0, h = MapViewRect.y1 - MapViewRect.y0;
            m.MapToMinimap(&viewTopLeft, MapCenterX - w / 2 + 1, MapCenterY - h / 2 + 1);
            m.MapToMinimap(&viewBottomRight, MapCenterX + w / 2 - 1, MapCenterY + h / 2 - 1);
        };
        const HeadlessSummary run = RunHeadless(options);
        ASSERT_TRUE(run.started) << run.startError;
        EXPECT_EQ(fleetSelected, c.counters != 0);
        EXPECT_EQ(fleetStaysSelected, c.counters != 0);
        const std::string path = std::string(QV_BINARY_DIR) + "/" + c.name + ".png";
        ASSERT_TRUE(plat::SaveLastFrame(path.c_str()));
        const std::string golden = std::string(QV_SOURCE_DIR) + "/tests/map/golden/" + c.name + ".png";
        if (std::getenv("QV_GOLDEN_UPDATE")) {
            std::filesystem::create_directories(std::string(QV_SOURCE_DIR) + "/tests/map/golden");
            std::filesystem::copy_file(path, golden, std::filesystem::copy_options::overwrite_existing);
        }
        std::vector<uint8_t> taken, wanted;
        ASSERT_TRUE(qvtest::ReadScreenPng(path, taken));
        ASSERT_TRUE(qvtest::ReadScreenPng(golden, wanted)) << golden;
        EXPECT_TRUE(taken == wanted) << "the frame differs from " << golden;
        const plat::Surface* frame = plat::LastPresentedFrame();
        ASSERT_NE(frame, nullptr);

        // The minimap's white frame stands on the view's corners (to the minimap's pixel).
        EXPECT_NEAR(frameTopLeft.x, viewTopLeft.x, 1);
        EXPECT_NEAR(frameTopLeft.y, viewTopLeft.y, 1);
        EXPECT_NEAR(frameBottomRight.x, viewBottomRight.x, 1);
        EXPECT_NEAR(frameBottomRight.y, viewBottomRight.y, 1);
        EXPECT_EQ(frame->PixelAt(frameTopLeft.x, (frameTopLeft.y + frameBottomRight.y) / 2), 0xFFFF);
        EXPECT_EQ(frame->PixelAt((frameTopLeft.x + frameBottomRight.x) / 2, frameTopLeft.y), 0xFFFF);

        // Hannover's harbour is the lit naval base with a fleet in port (frame 3), at the port; with
        // the circles' flag and the icons off, the symbols stop after the circles.
        if (c.flags == 0x1000) {
            EXPECT_EQ(harbourFrame, -1);
            continue;
        }
        EXPECT_EQ(harbourFrame, 3);
        if (!c.counters) {
            EXPECT_EQ(frame->PixelAt(portScreen.x, portScreen.y), 0x7B13);
            continue;
        }
        // The selected fleet's counter stands over the harbour in the counter view.
        EXPECT_EQ(fleetScreen.x, portScreen.x);
        EXPECT_EQ(fleetScreen.y, portScreen.y);
        EXPECT_NE(frame->PixelAt(portScreen.x, portScreen.y), 0x7B13);
        EXPECT_EQ(frame->PixelAt(portScreen.x + 6, portScreen.y), 0x4C6D);
    }
}

}  // namespace
