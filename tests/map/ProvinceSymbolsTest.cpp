// A province's map symbols by the display flags, and the port's list of fleets.
#include <gtest/gtest.h>

#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/Sprite.h"
#include "map/Building.h"
#include "map/PortUnitHolder.h"
#include "map/WorldMap.h"
#include "support/TestProvinces.h"
#include "units/SmallWorldFixture.h"

namespace {

using qvtest::OwnBuilding;

// These count the slots of building_sprites from 0 and are not the kBuilding constants that
// OwnBuilding takes. The order has to match the slots DrawMapSymbols fills; a name put in the
// middle would turn each later check to another sprite.
enum { kHarbour, kAirField, kCoastalFort, kLandFort, kVictoryPoint, kAntiAir, kNuke, kRadar, kRocket };

class ProvinceSymbolsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        UserConfig = new CUserConfig();
        // Byte 1038 switches the icons: at 0 the drawing ends after the beach and the circles, so
        // the symbol tests need it at 1.
        UserConfig->block[1038] = 1;
        CProvince& p = provinces[1];
        p.show_symbols = 1;
        p.map_lit = 1;
        // The expected sprite positions are these points plus a fixed offset, for example 1000 + 8
        // for the air field and 1100 + 8 for the radar.
        p.army_position[0] = 1000;
        p.army_position[1] = 500;
        p.aa_position[0] = 1100;
        p.aa_position[1] = 520;
        MapViewerId = 1;
        CurrentMapMode = 2;
    }
    void TearDown() override
    {
        delete UserConfig;
        UserConfig = nullptr;
        MapDisplayFlags = 0;
        CurrentMapMode = 0;
        SmallWorldFixture::TearDown();
    }
    // A sprite that was not made gives -1,-1, so the check fails with a readable value instead of
    // reading through null.
    static CPoint At(const CSprite* s) { return s ? CPoint{s->map_x, s->map_y} : CPoint{-1, -1}; }
};

TEST_F(ProvinceSymbolsTest, TheAirFieldStandsFurtherOffBesideATown)
{
    CProvince& p = provinces[1];
    OwnBuilding(p, kBuildingAirBase).size = 1.0f;
    MapDisplayFlags = 0x1;
    p.DrawMapSymbols();
    EXPECT_EQ(At(p.building_sprites[kAirField]).x, 1008);  // no town: + 8
    // Being the capital gives the province a town on the map: the town takes x 1000 itself, and
    // the air field moves from + 8 to + 16.
    CountryTable[1]->capital = 1;
    p.DrawMapSymbols();
    EXPECT_EQ(At(p.building_sprites[kAirField]).x, 1016);
    EXPECT_EQ(At(p.building_sprites[kAirField]).y, 516);
    ASSERT_NE(p.city_sprite, nullptr);
    EXPECT_EQ(At(p.city_sprite).x, 1000);
    EXPECT_EQ(p.building_sprites[kAirField]->shade, 0);
    p.map_lit = 0;
    p.DrawMapSymbols();
    EXPECT_EQ(p.building_sprites[kAirField]->shade, 1);  // an unlit province is dark
}

TEST_F(ProvinceSymbolsTest, IconsOffStopsAfterTheCircles)
{
    CProvince& p = provinces[1];
    p.beach = 1;
    p.beach_frame = 3;
    p.terrain = TERRAIN_FOREST;
    CountryTable[1]->capital = 1;
    CountryTable[1]->core_provinces.AddTail(1);
    OwnBuilding(p, kBuildingAntiAir).size = 1.0f;
    MapDisplayFlags = 0x2 | 0x1000 | 0x1;
    UserConfig->block[1038] = 0;
    p.DrawMapSymbols();
    ASSERT_NE(p.beach_sprite, nullptr);
    // The stored beach frame 3 comes out as 19 in this forest province.
    EXPECT_EQ(p.beach_sprite->current_frame, 3 + 16);
    ASSERT_NE(p.circle_sprite, nullptr);
    EXPECT_EQ(p.circle_sprite->current_frame, 0);
    EXPECT_EQ(At(p.circle_sprite).x, 1004);
    EXPECT_EQ(p.city_sprite, nullptr);
    // The building has size 1, so only the switched-off icons keep its sprite from being made; the
    // second draw below makes it.
    EXPECT_EQ(p.building_sprites[kAntiAir], nullptr);
    UserConfig->block[1038] = 1;
    p.DrawMapSymbols();
    EXPECT_NE(p.city_sprite, nullptr);
    EXPECT_NE(p.building_sprites[kAntiAir], nullptr);
}

TEST_F(ProvinceSymbolsTest, ADarkProvinceStopsAfterTheAntiAir)
{
    CProvince& p = provinces[1];
    for (int32_t t : {kBuildingRocketTestSite, kBuildingNuclearReactor, kBuildingAntiAir, kBuildingRadarStation})
        OwnBuilding(p, t).size = 1.0f;
    MapDisplayFlags = 0x1;
    p.map_lit = 0;
    p.DrawMapSymbols();
    EXPECT_EQ(p.building_sprites[kRocket], nullptr);
    EXPECT_EQ(p.building_sprites[kNuke], nullptr);
    EXPECT_EQ(p.building_sprites[kRadar], nullptr);
    // The anti-air is still drawn in the dark, at its own point. The three others stay null until
    // the province is lit.
    EXPECT_EQ(At(p.building_sprites[kAntiAir]).x, 1100);
    p.map_lit = 1;
    p.DrawMapSymbols();
    EXPECT_EQ(At(p.building_sprites[kRocket]).x, 1008);
    EXPECT_EQ(At(p.building_sprites[kNuke]).x, 992);
    EXPECT_EQ(At(p.building_sprites[kRadar]).x, 1108);
}

TEST_F(ProvinceSymbolsTest, HarbourFramesAndThePortList)
{
    CProvince& p = provinces[1];
    p.SetPort(4);
    ASSERT_NE(p.port_units, nullptr);
    CPortUnitHolder& port = *p.port_units;
    EXPECT_EQ(port.GetLevel(), 2);
    CNavalUnit fleet(CountryTable[2]), own(CountryTable[1]);
    CProvince& plain = provinces[6];
    plain.SetPort(4);
    plain.show_symbols = 1;
    OwnBuilding(p, kBuildingNavalBase).size = 1.0f;
    // A naval base gives frame 2 and a fleet adds 1 if the province is lit, so an unlit base does
    // not show its fleet: 2 + 1 = 3 lit, 2 dark. Without a base the frames are 1 and 0.
    const struct {
        CProvince* province;
        bool withFleet, lit;
        int32_t frame;
    } cases[] = {{&p, true, true, 3}, {&p, true, false, 2}, {&p, false, true, 2}, {&plain, true, true, 1},
                 {&plain, false, true, 0}};
    for (const auto& c : cases) {
        CPortUnitHolder& holder = *c.province->port_units;
        // The same fleet serves both ports, so each case starts and ends with an empty list.
        holder.units.RemoveAll();
        if (c.withFleet)
            holder.AddUnit(&fleet);
        c.province->map_lit = c.lit ? 1 : 0;
        c.province->DrawMapSymbols();
        EXPECT_EQ(c.province->building_sprites[kHarbour]->current_frame, c.frame) << c.withFleet << c.lit;
        holder.units.RemoveAll();
    }
    // The loop has already emptied the list, so this removes a fleet the port no longer holds.
    port.RemoveUnit(&fleet);
    // Once only; the first arrival sets level 1, the last to leave level 2; the player's fleet leads.
    port.AddUnit(&fleet);
    port.AddUnit(&fleet);
    EXPECT_EQ(port.units.GetCount(), 1);
    EXPECT_EQ(port.GetLevel(), 1);
    CHumanCountry player(1);
    HumanCountry = &player;
    CNavalUnit mine(&player);
    port.AddUnit(&mine);
    // The list keeps arrival order on every machine; the player's fleet is shown first.
    EXPECT_EQ(port.units.tail->value, &mine);
    // The shown order goes into a list of its own; the port's list stays in arrival order.
    CUnitList shown;
    port.ListShownOrder(shown);
    EXPECT_EQ(shown.head->value, &mine);
    shown.RemoveAll();
    port.RemoveUnit(&mine);
    port.AddUnit(&own);
    EXPECT_EQ(port.units.tail->value, &own);
    // The global points to a local object and must be cleared before that object is destroyed.
    HumanCountry = nullptr;
    port.RemoveUnit(&own);
    // The level stays 1 as the first fleet is still in port; it returns to 2 once that one leaves.
    EXPECT_EQ(port.GetLevel(), 1);
    port.RemoveUnit(&fleet);
    EXPECT_EQ(port.GetLevel(), 2);
    port.highlight = 1;
    port.Draw(0);
    EXPECT_EQ(port.highlight, 0);  // one draw only
    EXPECT_EQ(port.GetAction(), 4);
}

}  // namespace
