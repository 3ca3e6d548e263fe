// A small world built through the province and country classes' own members.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "map/PathFinder.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/TerrainTypes.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace qvtest {

// Builds a test world in the program's own globals, so that path finders run on it as on a loaded
// map, and clears it after each test. MakeProvinces comes first, because linking, placing and
// holding index its array without a bounds check. Countries come next, since wars, alliances,
// holdings and units take their pointers. Provinces, units and alliances belong to the private
// members, countries to CountryTable and treaties to GlobalData; TearDown frees them all, so a
// test must not delete them itself.
class MapFixture : public ::testing::Test {
protected:
    /** Provinces 0 .. count - 1, plains land, each at (x, y) = (id * 100, 0) unless placed. */
    void MakeProvinces(int32_t count)
    {
        provinces_ = new CProvince[count];
        for (int32_t i = 0; i < count; ++i) {
            provinces_[i].SetIdentifier(static_cast<uint32_t>(i));
            provinces_[i].center_position[0] = i * 100;
        }
        // The global and the private pointer name one array; P indexes the private one, while
        // other code reads it through ProvinceArray and ProvinceCount.
        ProvinceArray = provinces_;
        ProvinceCount = count;
        for (TerrainTypeRow& row : TerrainTypesTable)
            row.cost = 1.0;
    }

    void TearDown() override
    {
        // The order matters: units go while the provinces still exist, and ProvinceCount is reset
        // only after the loop below has used it as its bound. Without a MakeProvinces call the
        // pointer is null and that loop does nothing.
        DestroyProvinceGraph();
        for (CUnit* unit : units_)
            delete unit;
        units_.clear();
        for (CProvince* p = provinces_; p && p < provinces_ + ProvinceCount; ++p)
            p->units.RemoveAll();
        delete[] provinces_;
        provinces_ = nullptr;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        for (CCountry*& c : CountryTable) {
            delete c;
            c = nullptr;
        }
        for (CAlliance* a : alliances_)
            delete a;
        alliances_.clear();
        // The treaties are deleted through the nodes, so the list is emptied only after the walk.
        for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next)
            delete n->value;
        GlobalData.treaties.RemoveAll();
        for (int32_t i = 0; i < kMissionValueCount; ++i)
            GlobalData.mission_initial_values[i] = GlobalData.mission_reference_values[i] = 1.0f;
        GlobalData.no_oil_movement_factor = 1.0f;
        GlobalData.node_transfer_interval = 0;
        // Country overwrites single entries of this table, so every entry returns to the computer
        // here and no test inherits another's human player.
        for (int32_t& kind : CountryControllerKind)
            kind = kControllerComputer;
        PathOpenList.count = 0;
    }

    CProvince& P(int32_t id) { return provinces_[id]; }

    void Place(int32_t id, int32_t x, int32_t y)
    {
        P(id).center_position[0] = x;
        P(id).center_position[1] = y;
    }

    /** Records in both directions. */
    void Link(int32_t a, int32_t b, int32_t kind = kConnectionNormal, int32_t through = 0)
    {
        P(a).AddNeighbour(b, kind, through);
        P(b).AddNeighbour(a, kind, through);
    }

    void Sea(int32_t id, int32_t area = 500, int32_t region = 0)
    {
        P(id).terrain = TERRAIN_OCEAN;
        P(id).area = area;
        P(id).region = region;
    }

    CCountry* Country(uint32_t index, int32_t controllerKind = kControllerComputer)
    {
        CCountry* c = new CCountry(index);
        CountryTable[index] = c;
        CountryControllerKind[index] = controllerKind;
        return c;
    }

    /** Owner and controller before the graph exists. */
    void Hold(int32_t id, CCountry* c)
    {
        // The controller is written directly, so the country's own list has to be filled by hand
        // to agree with it. Nothing here takes the id off another country's list, so hold a
        // province once per test.
        P(id).SetOwner(c, 0);
        P(id).controller = c;
        c->controlled_provinces.AddTail(static_cast<uint32_t>(id));
    }

    void War(CCountry* a, CCountry* b)
    {
        // Relations are kept per side, indexed by the other country, so both entries are set
        // before the flags are updated.
        a->diplomacy->relations[b->GetIndex()].at_war = 1;
        b->diplomacy->relations[a->GetIndex()].at_war = 1;
        a->diplomacy->UpdateAtWarFlag();
        b->diplomacy->UpdateAtWarFlag();
    }

    void Ally(std::vector<CCountry*> members)
    {
        CAlliance* alliance = new CAlliance;
        alliances_.push_back(alliance);
        for (CCountry* c : members) {
            alliance->members.AddTail(c->GetIndex());
            c->alliance = alliance;
        }
        // Sets each ordered pair and skips a country with itself: three members give six entries.
        for (CCountry* c : members)
            for (CCountry* d : members)
                if (c != d)
                    c->diplomacy->relations[d->GetIndex()].allied = 1;
    }

    /** An army that moves at its `speed` field, so that the finders' tests keep clear of the
     *  army's own speed rules. */
    class FixedSpeedArmy : public CLandUnit {
    public:
        using CLandUnit::CLandUnit;
        // The province is ignored, so the army is equally fast everywhere.
        float GetSpeed(CProvince*) const override { return speed; }
    };

    template <typename T>
    T* Unit(CCountry* owner, int32_t at, int32_t divisions = 1, int32_t baseType = 0)
    {
        T* unit = new T(owner);
        for (int32_t i = 0; i < divisions; ++i) {
            CDivision* d = new CDivision;
            d->base_type = baseType;
            unit->divisions.AddTail(d);
        }
        units_.push_back(unit);
        // Province 0 is no place for a unit: with 0 or less the unit stays off the map but is
        // still deleted in TearDown.
        if (at > 0)
            P(at).units.AddTail(unit);
        return unit;
    }

    std::vector<int32_t> Path(const CPathFinder& finder) const
    {
        std::vector<int32_t> ids;
        for (CLinkedListNode<CProvince*>* n = finder.head; n; n = n->next)
            ids.push_back(static_cast<int32_t>(n->value->identifier));
        return ids;
    }

    /** Two ways of one cost from 1 to 9, over 2 and 3 or over 4 and 5: country 1 holds 1 and is at
     *  war with country 2, which holds the rest; an army of country 1 stands in 1. */
    struct TwoWaysAtWar {
        CCountry* mover = nullptr;
        CCountry* enemy = nullptr;
        CLandUnit* army = nullptr;
    };
    TwoWaysAtWar MakeTwoWaysAtWar()
    {
        // The ways tie in length too, as centres lie at id * 100: 100 + 100 + 600 over 2 and 3,
        // 300 + 100 + 400 over 4 and 5, both 800. Moving a province or changing a link breaks the
        // tie.
        MakeProvinces(10);
        Link(1, 2);
        Link(2, 3);
        Link(3, 9);
        Link(1, 4);
        Link(4, 5);
        Link(5, 9);
        TwoWaysAtWar world;
        world.mover = Country(1);
        world.enemy = Country(2);
        War(world.mover, world.enemy);
        Hold(1, world.mover);
        for (int32_t id : {2, 3, 4, 5, 9})
            Hold(id, world.enemy);
        world.army = Unit<CLandUnit>(world.mover, 1);
        return world;
    }
    /** The land path the army finds from 1 to 9 (it must find one). */
    std::vector<int32_t> PathFromOneToNine(CLandUnit* army)
    {
        CUnitPathFinder finder;
        // A failed search does not stop the test here; the caller still gets whatever the finder's
        // list holds.
        EXPECT_TRUE(finder.FindPath(army, &P(1), &P(9)));
        return Path(finder);
    }

    bool SearchFieldsClear() const
    {
        for (int32_t i = 0; i < ProvinceCount; ++i) {
            const CProvince& p = provinces_[i];
            // Exact comparison with zero is meant: a search has to reset these fields, not just
            // bring them close.
            if (p.path_parent || p.path_cost != 0.0f || p.path_estimate != 0.0f || p.path_in_open || p.path_by_sea)
                return false;
        }
        return PathOpenList.count == 0;
    }

    /** The fixture made the unit with `Unit` and deletes it at the end. */
    bool MadeByFixture(const CUnit* unit) const { return std::find(units_.begin(), units_.end(), unit) != units_.end(); }

private:
    CProvince* provinces_ = nullptr;
    std::vector<CUnit*> units_;
    std::vector<CAlliance*> alliances_;
};

}  // namespace qvtest
