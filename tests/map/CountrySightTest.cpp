#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "map/Building.h"
#include "map/Construction.h"
#include "map/CountrySight.h"
#include "map/MapFixture.h"
#include "map/PathFinders.h"
#include "support/TestProvinces.h"

namespace {

using qvtest::MapFixture;

class CountrySightTest : public MapFixture {
protected:
    static constexpr int32_t kProvinces = 48;
    static constexpr uint32_t kCountries = 6;

    void TearDown() override
    {
        for (CCountry* c : CountryTable) {
            if (!c)
                continue;
            for (auto* n = c->units.head; n; n = n->next)
                n->value->province = 0;
            c->units.RemoveAll();
        }
        MapFixture::TearDown();
    }

    // Viewer 1 is allied with 2, has military control from 3, is at war with 4, and stands apart
    // from 5 and 6. Every province, link, building, construction and unit is drawn from the seed;
    // neighbour records are one-sided as often as not and some name no province of the map.
    void Build(uint32_t seed)
    {
        std::mt19937 rng(seed);
        const auto roll = [&rng](int32_t n) { return static_cast<int32_t>(rng() % uint32_t(n)); };
        MakeProvinces(kProvinces);
        std::vector<CCountry*> c(kCountries + 1, nullptr);
        for (uint32_t i = 1; i <= kCountries; ++i)
            c[i] = Country(i);
        Ally({c[1], c[2]});
        c[3]->military_control[1] = 1;
        War(c[1], c[4]);
        for (int32_t id = 1; id < kProvinces; ++id) {
            CProvince& p = P(id);
            const int32_t terrain = roll(6);
            if (terrain == 0)
                Sea(id, roll(3) == 0 ? kLakeArea : 500);
            else if (terrain == 1)
                p.terrain = TERRAIN_RIVER;
            if (roll(12) == 0)
                p.ignored = 1;
            const int32_t holder = roll(int32_t(kCountries) + 2);
            if (holder >= 1 && holder <= int32_t(kCountries))
                p.controller = c[size_t(holder)];
            const int32_t building = roll(10);
            if (building == 0)
                qvtest::OwnBuilding(p, kBuildingAirBase).size = 1.0f;
            else if (building == 1)
                qvtest::OwnBuilding(p, kBuildingNavalBase).size = 1.0f;
            else if (building == 2)
                qvtest::OwnBuilding(p, kBuildingRadarStation);
            if (roll(15) == 0) {
                auto* order = new CConstruction;
                order->country = uint32_t(1 + roll(int32_t(kCountries)));
                p.constructions.AddTail(order);
            }
        }
        for (int32_t id = 0; id < kProvinces; ++id) {
            const int32_t links = roll(4);
            for (int32_t k = 0; k < links; ++k) {
                const int32_t other = roll(kProvinces + 4) - 2;  // -2 .. kProvinces + 1
                P(id).AddNeighbour(other);
                if (roll(2) == 0 && other >= 0 && other < kProvinces)
                    P(other).AddNeighbour(id);
            }
        }
        const int32_t units = 10 + roll(20);
        for (int32_t k = 0; k < units; ++k) {
            CCountry* owner = c[size_t(1 + roll(int32_t(kCountries)))];
            const int32_t kind = roll(4);
            CUnit* u = nullptr;
            if (kind == 0) {
                auto* fleet = Unit<CNavalUnit>(owner, 0, 0);
                auto* boat = new CNavalDivision;
                boat->flags[kFlagSubmarine] = roll(2) == 0 ? 1 : 0;
                fleet->divisions.AddTail(boat);
                u = fleet;
            } else if (kind == 1) {
                auto* air = Unit<CAirUnit>(owner, 0);
                air->divisions.head->value->flags[kFlagRocket] = 1;
                u = air;
            } else {
                u = Unit<CLandUnit>(owner, 0);
            }
            u->province = uint32_t(roll(kProvinces + 3));  // a few off the map
            owner->units.AddTail(u);
        }
    }

    static std::vector<uint8_t> Probed(const CCountry& viewer)
    {
        CCountrySightProbe probe;
        probe.Begin(viewer);
        std::vector<uint8_t> seen;
        // Asked out of order and twice, as a search asks.
        for (int32_t id = kProvinces - 1; id >= 0; --id)
            probe.Sees(id);
        for (int32_t id = 0; id < kProvinces; ++id)
            seen.push_back(probe.Sees(id) ? 1 : 0);
        return seen;
    }
};

TEST_F(CountrySightTest, EachProvinceAloneIsTheWholePassBitForBit)
{
    int32_t lit = 0, dark = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Build(seed);
        for (uint32_t viewer = 1; viewer <= kCountries; ++viewer) {
            std::vector<uint8_t> whole;
            ComputeCountrySight(*CountryTable[viewer], whole);
            ASSERT_EQ(Probed(*CountryTable[viewer]), whole) << "seed " << seed << " viewer " << viewer;
            for (int32_t id = -1; id <= kProvinces; ++id) {
                const bool sees = IsProvinceInSightOf(*CountryTable[viewer], id);
                EXPECT_EQ(sees, id >= 0 && id < kProvinces && whole[size_t(id)] != 0)
                    << "seed " << seed << " viewer " << viewer << " province " << id;
            }
            for (uint8_t bit : whole)
                (bit ? lit : dark) += 1;
        }
        TearDown();
    }
    // The draws give both answers often: the table is no empty map.
    EXPECT_GT(lit, 1000);
    EXPECT_GT(dark, 1000);
}

TEST_F(CountrySightTest, AProbeBegunAgainSeesWhatMovedAndANewNeighbourRecord)
{
    // 1 the viewer's; 2 and 3 foreign land, 4 a sea zone beside 3 alone.
    MakeProvinces(6);
    CCountry* viewer = Country(1);
    CCountry* other = Country(2);
    Hold(1, viewer);
    for (int32_t id : {2, 3})
        Hold(id, other);
    Link(1, 2);
    Link(2, 3);
    Link(3, 4);
    Sea(4);
    CCountrySightProbe probe;
    probe.Begin(*viewer);
    EXPECT_TRUE(probe.Sees(2));
    EXPECT_FALSE(probe.Sees(3));
    // An army walks into 3: it is seen from the next Begin on, the sea beside it only over land,
    // so not at all.
    CLandUnit* army = Unit<CLandUnit>(viewer, 0);
    army->province = 3;
    viewer->units.AddTail(army);
    EXPECT_FALSE(probe.Sees(3));  // the answer of this Begin stands
    probe.Begin(*viewer);
    EXPECT_TRUE(probe.Sees(3));
    EXPECT_FALSE(probe.Sees(4));
    // Water is lit by a wide-seeing neighbour: a naval base in 1 and a record from 1 alone to 4.
    P(1).AddNeighbour(4);
    qvtest::OwnBuilding(P(1), kBuildingNavalBase).size = 1.0f;
    probe.Begin(*viewer);
    EXPECT_TRUE(probe.Sees(4));
    std::vector<uint8_t> whole;
    ComputeCountrySight(*viewer, whole);
    EXPECT_EQ(whole, (std::vector<uint8_t>{0, 1, 1, 1, 1, 0}));
}

TEST_F(CountrySightTest, AnEnemyInSightWeighsOnTheSearchAsItsOwnersWholeSightSays)
{
    // Two ways from 1 to 9; the enemy army on the first is seen from a scout one-sidedly listed
    // beside it, and the search goes round exactly when the whole pass lights the army's province.
    const TwoWaysAtWar world = MakeTwoWaysAtWar();
    CCountry* a = world.mover;
    CCountry* enemy = world.enemy;
    const auto find = [&] { return PathFromOneToNine(world.army); };
    const std::vector<int32_t> free = find();
    ASSERT_EQ(free.size(), 3u);
    const int32_t blocked = free[1];
    Unit<CLandUnit>(enemy, blocked);
    CLandUnit* scout = Unit<CLandUnit>(a, 0);
    scout->province = 8;
    a->units.AddTail(scout);
    for (const bool listed : {false, true}) {
        if (listed)
            P(8).AddNeighbour(blocked);  // 8 names the province; the province does not name 8
        std::vector<uint8_t> whole;
        ComputeCountrySight(*a, whole);
        ASSERT_EQ(whole[size_t(blocked)] != 0, listed);
        EXPECT_EQ(find() == free, !listed) << "listed " << listed;
    }
}

}  // namespace
