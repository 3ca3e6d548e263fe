// The fog of war: each frame, from nothing, the provinces the player's friends hold, their
// neighbours, the player's construction sites and what the friends' units see.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "gamescreen/HumanCountry.h"
#include "map/Construction.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "units/Unit.h"

namespace {

bool IsSeaZone(const CProvince& p) { return p.terrain == TERRAIN_OCEAN || p.terrain == TERRAIN_RIVER; }

// A lake counts as land for what is seen across it.
bool SeenOverLand(const CProvince& p) { return !IsSeaZone(p) || p.area == kLakeArea; }

// What the pass lights, kept apart from the provinces until its end: a province ends lit when
// anything lit it, or lit it only if it is seen over land and it is. Marking bytes here touches no
// province, and setting each province once at the end leaves it as lighting it repeatedly did.
enum : uint8_t { kLit = 1, kLitOverLand = 2, kNeighboursLit = 4 };

void LightNeighbours(const CProvince& p, bool all, std::vector<uint8_t>& marks)
{
    const int32_t count = GetProvinceCount();
    const uint8_t mark = all ? kLit : kLitOverLand;
    for (const CNeighbourRecord& r : p.neighbours) {
        if (r.id <= 0 || r.id >= count)
            continue;
        marks[size_t(r.id)] |= mark;
    }
}

bool SeesNeighbours(const CUnit& u)
{
    const CNavalUnit* fleet = const_cast<CUnit&>(u).AsNavalUnit();
    if (fleet && fleet->IsSubmarineGroup())
        return false;
    return !u.HasOnlyFlyingBombs();
}

}  // namespace

void CHumanCountry::UpdateVisibility()
{
    // Nobody looks at the observer's map: the provinces keep what they show.
    if (!ProvinceArray || !LeadsACountry())
        return;
    const int32_t count = GetProvinceCount();
    const int32_t mode = CurrentMapMode;
    static std::vector<uint8_t> marks;
    // 1, 2. No fog, and the modes that show the whole world.
    if (!FogOfWar || mode == 7 || mode == 8 || mode > 16) {
        marks.assign(size_t(count), kLit);
    } else {
        // 3. From nothing.
        marks.assign(size_t(count), 0);
        const uint32_t me = GetIndex();
        // Whether a country's provinces and units light the map for this one, asked once a pass.
        int8_t sees[kCountryTableSize];
        std::fill(std::begin(sees), std::end(sees), int8_t(-1));
        const auto seesFor = [this, me, &sees](const CCountry* c) {
            if (!c)
                return false;
            const uint32_t index = c->GetIndex();
            if (index >= uint32_t(kCountryTableSize))
                return IsFriendly(index) || c->military_control[me] != 0;
            if (sees[index] < 0)
                sees[index] = (IsFriendly(index) || c->military_control[me] != 0) ? 1 : 0;
            return sees[index] != 0;
        };
        // Provinces whose neighbours were lit already (at least those over land): lighting them
        // again for a unit there changes nothing, so the unit's own test is not made.
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (seesFor(p.controller)) {
                const bool wide = p.GetAirBase() || p.GetNavalBase() ||
                                  p.buildings[kBuildingRadarStation]->type == kBuildingRadarStation;
                LightNeighbours(p, wide, marks);
                marks[size_t(i)] |= kLit | kNeighboursLit;
            }
            for (auto* n = p.constructions.head; n; n = n->next)
                if (n->value && !n->removed && n->value->country == me)
                    marks[size_t(i)] |= kLit;
        }
        for (int32_t c = 0; c < kCountryTableSize; ++c) {
            const CCountry* country = CountryTable[c];
            if (!seesFor(country))
                continue;
            for (auto* n = country->units.head; n; n = n->next) {
                const CUnit* u = n->removed ? nullptr : n->value;
                if (!u || u->province == 0 || u->province >= uint32_t(count))
                    continue;
                uint8_t& here = marks[u->province];
                here |= kLit;
                if (!(here & kNeighboursLit) && SeesNeighbours(*u)) {
                    LightNeighbours(ProvinceArray[u->province], false, marks);
                    marks[u->province] |= kNeighboursLit;
                }
            }
        }
    }
    // 4. What is off the map stays dark. The map is drawn again only when what is seen changed.
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        CProvince& p = ProvinceArray[i];
        const uint8_t before = p.map_lit;
        const uint8_t mark = marks[size_t(i)];
        p.SetMapLit(((mark & kLit) || ((mark & kLitOverLand) && SeenOverLand(p))) ? 1 : 0);
        if (p.ignored) {
            p.SetMapLit(0);
            p.SetMapShade(0);
            p.SetMapColor(25);
        }
        changed = changed || (p.map_lit != 0) != (before != 0);
    }
    if (changed)
        InvalidateMap();
}
