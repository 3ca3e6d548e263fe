#include "map/CountrySight.h"

#include <algorithm>
#include <iterator>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/Construction.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

bool IsSeaZone(const CProvince& p) { return p.terrain == TERRAIN_OCEAN || p.terrain == TERRAIN_RIVER; }

// A lake counts as land for what is seen across it.
bool SeenOverLand(const CProvince& p) { return !IsSeaZone(p) || p.area == kLakeArea; }

// What the pass lights, kept apart from the provinces until its end: a province ends lit when
// anything lit it, or lit it only if it is seen over land and it is.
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

void ComputeCountrySight(const CCountry& viewer, std::vector<uint8_t>& sight)
{
    const int32_t count = ProvinceArray ? GetProvinceCount() : 0;
    sight.assign(size_t(std::max(count, 0)), 0);
    if (count <= 0)
        return;
    std::vector<uint8_t>& marks = sight;
    const uint32_t me = viewer.GetIndex();
    // Whether a country's provinces and units light the map for the viewer, asked once a pass.
    int8_t sees[kCountryTableSize];
    std::fill(std::begin(sees), std::end(sees), int8_t(-1));
    const auto seesFor = [&viewer, me, &sees](const CCountry* c) {
        if (!c)
            return false;
        const uint32_t index = c->GetIndex();
        const bool controls = me < uint32_t(kCountryTableSize) && c->military_control[me] != 0;
        if (index >= uint32_t(kCountryTableSize))
            return viewer.IsFriendly(index) || controls;
        if (sees[index] < 0)
            sees[index] = (viewer.IsFriendly(index) || controls) ? 1 : 0;
        return sees[index] != 0;
    };
    // Provinces whose neighbours were lit already (at least those over land): lighting them again
    // for a unit there changes nothing, so the unit's own test is not made.
    for (int32_t i = 1; i < count; ++i) {
        const CProvince& p = ProvinceArray[i];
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
    for (int32_t i = 0; i < count; ++i) {
        const CProvince& p = ProvinceArray[i];
        const uint8_t mark = marks[size_t(i)];
        sight[size_t(i)] = !p.ignored && ((mark & kLit) || ((mark & kLitOverLand) && SeenOverLand(p))) ? 1 : 0;
    }
}

bool IsProvinceInSightOf(const CCountry& viewer, int32_t provinceId)
{
    static std::vector<uint8_t> sight;
    ComputeCountrySight(viewer, sight);
    return provinceId >= 0 && size_t(provinceId) < sight.size() && sight[size_t(provinceId)] != 0;
}
