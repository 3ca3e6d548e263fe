// Map modes on a small world of countries: colours, shades, light and display flags by mode.
#include <gtest/gtest.h>

#include "country/CountryFixture.h"
#include "country/CountryTable.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "units/Unit.h"

namespace {

class MapModesTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        MakeProvinces(11);
        CountryControllerKind[1] = 1;
        viewer = Make(1);
        HumanCountry = dynamic_cast<CHumanCountry*>(viewer);
        for (uint32_t id = 2; id <= 5; ++id)
            Make(id);
        auto land = [](int32_t id, uint32_t controller) {
            CProvince& p = ProvinceArray[id];
            p.terrain = 0;
            p.controller = p.owner = CountryTable[controller];
        };
        land(1, 1);
        land(2, 2);
        land(3, 2);
        land(4, 3);
        land(5, 4);
        land(6, 5);
        ProvinceArray[7].terrain = 8;
        land(8, 2);
        ProvinceArray[8].ignored = 1;
        land(9, 1);
        ProvinceArray[10].terrain = 10;
        ProvinceArray[1].partisan_level = 10;
        ProvinceArray[9].partisan_level = 4;
        viewer->core_provinces.AddTail(2);
        viewer->claimed_provinces.AddTail(3);
        CDiplomacy* d = viewer->GetDiplomacy();
        d->GetRelation(2)->at_war = 1;
        CountryTable[3]->GetDiplomacy()->puppet_master = 1;
        d->GetRelation(4)->same_side = 1;
        d->GetRelation(5)->allied = 1;
        d->GetRelation(5)->same_side = 0;
    }
    void TearDown() override
    {
        HumanCountry = nullptr;
        CountryControllerKind[1] = kControllerComputer;
        FogOfWar = true;
        MapSelectedProvince = 0;
        CurrentMapMode = 0;
        MapDisplayFlags = 0;
        MapViewerId = 0;
        if (UserConfig == &config)
            UserConfig = nullptr;
        CountryFixture::TearDown();
    }

    CCountry* viewer = nullptr;
    CUserConfig config;
};

TEST_F(MapModesTest, ColoursShadesAndLightByMode)
{
    struct Case {
        int32_t mode;
        int32_t province;
        int32_t colour;  // map_color as stored: +32 when unlit
        int32_t shade;
        uint8_t lit;
        uint32_t flags;
    };
    const int32_t blue = int32_t(GetCountryColorIndex(1));
    const Case cases[] = {
        {0, 1, blue, 15, 1, 0x441FF},
        {0, 7, 23, 15, 1, 0x441FF},
        {0, 8, 57, 0, 0, 0x441FF},
        {3, 1, 1, 3, 1, 0x5001},    // the viewer's own
        {3, 2, 16, 31, 1, 0x5001},  // at war, a core
        {3, 3, 16, 18, 1, 0x5001},  // at war, a claim
        {3, 4, 1, 12, 1, 0x5001},   // a puppet of the viewer
        {3, 5, 1, 24, 1, 0x5001},   // the same side
        {3, 6, 1, 31, 1, 0x5001},   // allied
        {3, 7, 23, 15, 1, 0x5001},
        {3, 8, 57, 0, 0, 0x5001},
        {8, 2, 16, 15, 1, 0x5001},  // colours and flags of the mode before, shades reset
        {8, 8, 57, 0, 0, 0x5001},
        {11, 9, 16, 18, 1, 0x5001},  // partisans at level 4
        {11, 1, 16, 0, 1, 0x5001},   // level 10
        {11, 2, 2, 15, 1, 0x5001},
        {19, 9, 16, 15, 1, 0x5001},  // past the last mode: as mode 8
        {1, 10, 0, 15, 1, 0x241FF},
        {1, 7, 23, 15, 1, 0x241FF},
        {1, 8, 57, 0, 0, 0x241FF},
        {17, 2, 1, 15, 1, 0x241FF},
        {17, 1, 11, 15, 1, 0x241FF},
        {18, 3, 2, 15, 1, 0x241FF},
    };
    // The colours and shades by mode with every province seen (no fog of war); the fog's light
    // follows.
    FogOfWar = false;
    for (const Case& c : cases) {
        RecolorMap(1, c.mode);
        const CProvince& p = ProvinceArray[c.province];
        EXPECT_EQ(p.map_color, c.colour) << "mode " << c.mode << " province " << c.province;
        EXPECT_EQ(p.map_shade, c.shade) << "mode " << c.mode << " province " << c.province;
        EXPECT_EQ(p.map_lit, c.lit) << "mode " << c.mode << " province " << c.province;
        EXPECT_EQ(MapDisplayFlags, c.flags) << "mode " << c.mode;
    }
    // Under the fog the viewer sees only its own provinces here (they have no neighbours), but
    // the whole world in modes 7 and 8 and past the last; a province off the map stays dark.
    FogOfWar = true;
    const struct {
        int32_t mode;
        int32_t province;
        uint8_t lit;
    } light[] = {{0, 1, 1}, {0, 9, 1}, {0, 2, 0}, {0, 7, 0}, {3, 2, 0}, {3, 1, 1},
                 {8, 2, 1}, {8, 8, 0}, {7, 6, 1}, {19, 3, 1}, {0, 3, 0}};
    for (const auto& c : light) {
        RecolorMap(1, c.mode);
        const CProvince& p = ProvinceArray[c.province];
        EXPECT_EQ(p.map_lit, c.lit) << "fog, mode " << c.mode << " province " << c.province;
        EXPECT_EQ(p.map_color >= 32, c.lit == 0) << "fog, mode " << c.mode << " province " << c.province;
    }
}

TEST_F(MapModesTest, ViewerSelectionAndSettings)
{
    // An id without a country takes the human player's.
    RecolorMap(77, 3);
    EXPECT_EQ(MapViewerId, 1u);
    EXPECT_EQ(ProvinceArray[2].map_shade, 31);
    // Without a human player it stays, and the viewer is nobody.
    HumanCountry = nullptr;
    RecolorMap(77, 3);
    EXPECT_EQ(MapViewerId, 77u);
    EXPECT_EQ(ProvinceArray[2].map_color & 31, 2);
    EXPECT_EQ(ProvinceArray[2].map_shade, 15);
    HumanCountry = dynamic_cast<CHumanCountry*>(viewer);

    // The settings block's byte 1034 adds the weather to the terrain mode.
    UserConfig = &config;
    config.block[1034] = 1;
    RecolorMap(1, 1);
    EXPECT_EQ(MapDisplayFlags, 0xA41FFu);

    // A selected province is 16 shades darker.
    MapSelectedProvince = 9;
    RecolorMap(1, 3);
    EXPECT_EQ(ProvinceArray[9].map_shade, 0);
    RecolorMap(1, 11);
    EXPECT_EQ(ProvinceArray[9].map_shade, 2);
}

}  // namespace
