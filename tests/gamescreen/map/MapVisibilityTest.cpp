// The fog of war on a small map: what the player's provinces, bases and units light, lakes seen as
// land, submarines seeing only where they are, provinces off the map; and the interface's regions.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "country/CountryTable.h"
#include "graphics/MapSprite.h"
#include "gamescreen/HumanCountry.h"
#include "map/CountrySight.h"
#include "map/WorldMap.h"
#include "support/TempDir.h"
#include "support/TestProvinces.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

constexpr uint32_t kPlayer = 7, kOther = 8;
constexpr uint32_t kProvinceCount = 12;

class MapVisibilityTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        provinces_ = qvtest::InstallTestProvinces(kProvinceCount);
        human_ = new CHumanCountry(kPlayer);
        CountryTable[kPlayer] = human_;
        CountryTable[kOther] = new CCountry(kOther);
        // 1 the player's, beside 2 (land), 3 (sea) and 4 (a lake); 5 foreign with the player's army,
        // beside 6; 7 a sea with the player's submarines, beside 8; 9 the player's port, beside 10
        // (sea); 11 off the map.
        const auto link = [this](uint32_t a, uint32_t b) {
            provinces_[a].AddNeighbour(int32_t(b));
            provinces_[b].AddNeighbour(int32_t(a));
        };
        link(1, 2);
        link(1, 3);
        link(1, 4);
        link(5, 6);
        link(7, 8);
        link(9, 10);
        for (uint32_t sea : {3u, 4u, 7u, 10u}) {
            provinces_[sea].terrain = TERRAIN_OCEAN;
            provinces_[sea].area = 500;
        }
        provinces_[4].area = kLakeArea;
        for (uint32_t own : {1u, 9u, 11u})
            provinces_[own].owner = provinces_[own].controller = human_;
        provinces_[5].owner = provinces_[5].controller = CountryTable[kOther];
        qvtest::OwnBuilding(provinces_[9], kBuildingNavalBase).size = 1.0f;
        provinces_[11].ignored = 1;
        army_ = new CLandUnit(human_);
        army_->province = 5;
        human_->units.AddTail(army_);
        submarines_ = new CNavalUnit(human_);
        submarines_->province = 7;
        auto* boat = new CNavalDivision;
        boat->flags[kFlagSubmarine] = 1;
        submarines_->divisions.AddTail(boat);
        human_->units.AddTail(submarines_);
        CurrentMapMode = 0;
    }
    void TearDown() override
    {
        for (CUnit* u : {static_cast<CUnit*>(army_), static_cast<CUnit*>(submarines_)}) {
            human_->units.Remove(u);
            u->province = 0;
            delete u;
        }
        HumanCountry = nullptr;
        FogOfWar = true;
        CurrentMapMode = 0;
        qvtest::RemoveTestWorld(provinces_, kProvinceCount);
        // The first unit's map sprite made the sprite cache, from this empty folder: a later game
        // would keep it and find no unit pictures.
        FreeSpriteCache();
        TempDirTest::TearDown();
    }
    std::set<uint32_t> Lit() const
    {
        std::set<uint32_t> lit;
        for (uint32_t i = 0; i < kProvinceCount; ++i)
            if (provinces_[i].map_lit)
                lit.insert(i);
        return lit;
    }
    CProvince* provinces_ = nullptr;
    CHumanCountry* human_ = nullptr;
    CLandUnit* army_ = nullptr;
    CNavalUnit* submarines_ = nullptr;
};

TEST_F(MapVisibilityTest, WhatThePlayerSees)
{
    // Land and lakes beside its land; the port's sea; the army's province and its land neighbour;
    // the submarines' sea alone; nothing off the map.
    human_->UpdateVisibility();
    EXPECT_EQ(Lit(), (std::set<uint32_t>{1, 2, 4, 5, 6, 7, 9, 10}));
    // The map's colour carries the dark bit of what is not lit, its colour kept.
    for (uint32_t i = 0; i < kProvinceCount; ++i)
        if (!provinces_[i].ignored) {
            EXPECT_EQ(provinces_[i].map_color & 32, provinces_[i].map_lit ? 0 : 32) << "province " << i;
        }
    // From nothing every frame: the army gone, its provinces go dark.
    army_->province = 0;
    human_->UpdateVisibility();
    EXPECT_EQ(Lit(), (std::set<uint32_t>{1, 2, 4, 7, 9, 10}));
    // No fog, and the modes that show the world, light all but what is off the map.
    for (const auto& [fog, mode] : {std::pair{false, 0}, std::pair{true, 7}, std::pair{true, 8}, std::pair{true, 17}}) {
        FogOfWar = fog;
        CurrentMapMode = mode;
        human_->UpdateVisibility();
        EXPECT_EQ(Lit().size(), size_t(kProvinceCount - 1)) << "fog " << fog << " mode " << mode;
        EXPECT_FALSE(provinces_[11].map_lit);
    }
}

TEST_F(MapVisibilityTest, TheScreenShowsWhatTheWorldSeesForThePlayer)
{
    // The in-sight flag the drawing reads is the player's country's sight in the world's rules.
    std::vector<uint8_t> sight;
    ComputeCountrySight(*human_, sight);
    human_->UpdateVisibility();
    ASSERT_EQ(sight.size(), size_t(kProvinceCount));
    for (uint32_t i = 0; i < kProvinceCount; ++i) {
        EXPECT_EQ(provinces_[i].visible, sight[i]) << "province " << i;
        EXPECT_EQ(provinces_[i].visible, provinces_[i].map_lit) << "province " << i;
    }
    EXPECT_FALSE(provinces_[3].visible);  // the sea beside the player's land, out of sight
    EXPECT_FALSE(IsProvinceInSightOf(*human_, 3));
    EXPECT_TRUE(IsProvinceInSightOf(*human_, 6));
    // Without fog the screen shows the world; the world's sight stays the country's, whatever this
    // machine's screen is set to.
    FogOfWar = false;
    human_->UpdateVisibility();
    EXPECT_TRUE(provinces_[3].visible);
    EXPECT_FALSE(provinces_[11].visible);  // off the map
    std::vector<uint8_t> unfogged;
    ComputeCountrySight(*human_, unfogged);
    EXPECT_EQ(unfogged, sight);
}

TEST_F(MapVisibilityTest, TheObserverOfAGameWithoutPlayerLeavesTheMapAsItIs)
{
    // Out of the country table, as the headless game's observer: nobody looks at its map.
    CountryTable[kPlayer] = nullptr;
    EXPECT_FALSE(human_->LeadsACountry());
    provinces_[3].map_lit = 1;
    human_->UpdateVisibility();
    EXPECT_EQ(Lit(), (std::set<uint32_t>{3}));
    CountryTable[kPlayer] = human_;
    EXPECT_TRUE(human_->LeadsACountry());
    human_->UpdateVisibility();
    EXPECT_EQ(Lit(), (std::set<uint32_t>{1, 2, 4, 5, 6, 7, 9, 10}));
}

TEST_F(MapVisibilityTest, InterfaceRegions)
{
    struct Case {
        int32_t page, x, y;
        uint8_t extended;
        bool over;
    };
    const Case cases[] = {
        {0, 255, 400, 0, true},   {0, 256, 400, 0, false}, {0, 600, 67, 0, true},   {0, 600, 68, 0, false},
        {15, 1023, 767, 0, true}, {15, 600, 400, 0, true}, {22, 900, 700, 0, true}, {21, 300, 600, 0, false},
        {21, 300, 600, 1, true},  {21, 376, 600, 1, false}, {21, 300, 628, 1, false}, {0, 1024, 50, 0, false},
    };
    for (const Case& c : cases) {
        human_->sidebar_page = uint32_t(c.page);
        human_->division_layout_extended = c.extended;
        EXPECT_EQ(human_->IsPointOverInterface(c.x, c.y), c.over)
            << "page " << c.page << " at " << c.x << "," << c.y << " extended " << int(c.extended);
    }
}

}  // namespace
