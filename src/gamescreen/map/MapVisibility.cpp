// The fog of war: each frame, from nothing, the provinces the player's friends hold, their
// neighbours, the player's construction sites and what the friends' units see.
#include <cstdint>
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

void LightNeighbours(const CProvince& p, bool all)
{
    const int32_t count = GetProvinceCount();
    for (const CNeighbourRecord& r : p.neighbours) {
        if (r.id <= 0 || r.id >= count)
            continue;
        CProvince& other = ProvinceArray[r.id];
        if (all || SeenOverLand(other))
            other.SetMapLit(1);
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
    if (!ProvinceArray)
        return;
    const int32_t count = GetProvinceCount();
    const int32_t mode = CurrentMapMode;
    // The map is drawn again only when what is seen changed: what was lit is kept as it is cleared.
    static std::vector<uint8_t> before;
    before.resize(size_t(count));
    // 1, 2. No fog, and the modes that show the whole world.
    if (!FogOfWar || mode == 7 || mode == 8 || mode > 16) {
        for (int32_t i = 0; i < count; ++i) {
            before[size_t(i)] = ProvinceArray[i].map_lit;
            ProvinceArray[i].SetMapLit(1);
        }
    } else {
        // 3. From nothing.
        for (int32_t i = 0; i < count; ++i) {
            before[size_t(i)] = ProvinceArray[i].map_lit;
            ProvinceArray[i].SetMapLit(0);
        }
        const uint32_t me = GetIndex();
        const auto seesFor = [this, me](const CCountry* c) {
            return c && (IsFriendly(c->GetIndex()) || c->military_control[me] != 0);
        };
        // Provinces whose neighbours were lit already (at least those over land): lighting them
        // again for a unit there changes nothing, so the unit's own test is not made.
        static std::vector<uint8_t> neighboursLit;
        neighboursLit.assign(size_t(count), 0);
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (seesFor(p.controller)) {
                p.SetMapLit(1);
                const bool wide = p.GetAirBase() || p.GetNavalBase() ||
                                  p.buildings[kBuildingRadarStation]->type == kBuildingRadarStation;
                LightNeighbours(p, wide);
                neighboursLit[size_t(i)] = 1;
            }
            for (auto* n = p.constructions.head; n; n = n->next)
                if (n->value && !n->removed && n->value->country == me)
                    p.SetMapLit(1);
        }
        for (int32_t c = 0; c < kCountryTableSize; ++c) {
            const CCountry* country = CountryTable[c];
            if (!seesFor(country))
                continue;
            for (auto* n = country->units.head; n; n = n->next) {
                const CUnit* u = n->removed ? nullptr : n->value;
                if (!u || u->province == 0 || u->province >= uint32_t(count))
                    continue;
                CProvince& here = ProvinceArray[u->province];
                here.SetMapLit(1);
                if (!neighboursLit[u->province] && SeesNeighbours(*u)) {
                    LightNeighbours(here, false);
                    neighboursLit[u->province] = 1;
                }
            }
        }
    }
    // 4. What is off the map stays dark.
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        CProvince& p = ProvinceArray[i];
        if (p.ignored) {
            p.SetMapLit(0);
            p.SetMapShade(0);
            p.SetMapColor(25);
        }
        changed = changed || (p.map_lit != 0) != (before[size_t(i)] != 0);
    }
    if (changed)
        InvalidateMap();
}
