// The province's neighbour records: storing them, the flags they set, and the neighbour queries.
#include <algorithm>

#include "country/Country.h"
#include "map/Province.h"
#include "map/ProvinceOwners.h"
#include "map/SeaGeographyEpoch.h"

namespace {

bool IsWaterTerrain(int32_t terrain) { return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER; }

}  // namespace

// The index runs through the leading list and on into the trailing one: with 5 leading records,
// index 6 is trailing_neighbours[1]. The lists must have their final size beforehand, since an
// index outside the total is ignored. The flags coastal and touches_land are only raised here, not
// lowered.
void CProvince::SetNeighbour(int32_t index, const CNeighbourRecord& record)
{
    // Moved ahead of the early returns, so what was worked out under the old count is dropped even
    // if the call stores nothing.
    ++ProvinceOwnersEpoch;
    ++SeaGeographyEpoch;
    if (index < 0 || index >= GetNeighbourTotal())
        return;
    const size_t lead = neighbours.size();
    if (static_cast<size_t>(index) < lead)
        neighbours[static_cast<size_t>(index)] = record;
    else
        trailing_neighbours[static_cast<size_t>(index) - lead] = record;
    // A record whose id is outside the map stays stored, but there is no province whose terrain
    // could set a flag.
    if (!IsProvinceIdInMap(record.id))
        return;
    const CProvince* other = GetProvince(static_cast<uint32_t>(record.id));
    // Reads the other province's terrain and area, so the definitions of both must be in place
    // before neighbours are set. River neighbours and ocean in the lake area leave a land province
    // inland.
    if (!IsWaterTerrain(terrain) && other->terrain == TERRAIN_OCEAN && other->area != kLakeArea)
        coastal = 1;
    if (terrain == TERRAIN_OCEAN && other->terrain < TERRAIN_OCEAN)
        touches_land = 1;
}

// Replaces both lists. The records must not point into this province's own lists, which are
// emptied before they are read.
void CProvince::SetNeighbours(const CNeighbourRecord* records, int32_t total)
{
    ++ProvinceOwnersEpoch;
    ++SeaGeographyEpoch;
    ClearNeighbours();
    if (total <= 0)
        return;
    // The leading part ends at the first lake or river neighbour.
    int32_t lead = total;
    // Order alone decides the split: of 6 records with the first river at index 4, four lead and
    // two trail, even if the last one is land.
    for (int32_t i = 0; i < total; ++i)
        if (IsProvinceIdInMap(records[i].id) && GetProvince(static_cast<uint32_t>(records[i].id))->terrain == TERRAIN_RIVER) {
            lead = i;
            break;
        }
    // Sized before the loop below, because SetNeighbour stores only at indices that exist already.
    neighbours.resize(static_cast<size_t>(lead));
    trailing_neighbours.resize(static_cast<size_t>(total - lead));
    neighbour_count = lead;
    neighbour_total = total;
    for (int32_t i = 0; i < total; ++i)
        SetNeighbour(i, records[i]);
}

void CProvince::ClearNeighbours()
{
    ++ProvinceOwnersEpoch;
    ++SeaGeographyEpoch;
    neighbours.clear();
    trailing_neighbours.clear();
    neighbour_count = neighbour_total = 0;
}

// Takes out the first match only, looking through the leading list before the trailing one; a
// second record with the same id stays. False means that neither list had it.
bool CProvince::RemoveNeighbour(int32_t provinceId)
{
    ++ProvinceOwnersEpoch;
    ++SeaGeographyEpoch;
    for (std::vector<CNeighbourRecord>* list : {&neighbours, &trailing_neighbours}) {
        auto it = std::find_if(list->begin(), list->end(), [provinceId](const CNeighbourRecord& r) { return r.id == provinceId; });
        if (it != list->end()) {
            list->erase(it);
            neighbour_count = static_cast<int32_t>(neighbours.size());
            neighbour_total = GetNeighbourTotal();
            return true;
        }
    }
    return false;
}

// Appends to the leading list whatever the neighbour's terrain, which moves the index of each
// trailing record up by one. Duplicates are not looked for.
void CProvince::AddNeighbour(const CNeighbourRecord& record)
{
    ++ProvinceOwnersEpoch;
    ++SeaGeographyEpoch;
    neighbours.push_back(record);
    neighbour_count = static_cast<int32_t>(neighbours.size());
    neighbour_total = GetNeighbourTotal();
    // Stores the same record once more for the sake of the flags that SetNeighbour sets.
    SetNeighbour(static_cast<int32_t>(neighbours.size()) - 1, record);
}

// The index is not checked: it must be at least 0 and below the total of both lists.
const CNeighbourRecord& CProvince::GetNeighbourRecord(int32_t i) const
{
    const size_t lead = neighbours.size();
    if (static_cast<size_t>(i) < lead)
        return neighbours[static_cast<size_t>(i)];
    return trailing_neighbours[static_cast<size_t>(i) - lead];
}

// Looks at the leading records only, as do the queries below, so a province held only in the
// trailing list is not found.
bool CProvince::HasNeighbour(int32_t provinceId) const
{
    return std::any_of(neighbours.begin(), neighbours.end(), [provinceId](const CNeighbourRecord& r) { return r.id == provinceId; });
}

// An impassable record still makes HasNeighbour true while this stays false.
bool CProvince::HasPassableConnectionTo(int32_t provinceId) const
{
    return std::any_of(neighbours.begin(), neighbours.end(), [provinceId](const CNeighbourRecord& r) {
        return r.id == provinceId && r.kind != kConnectionImpassable;
    });
}

bool CProvince::HasRiverOrSeaCrossingTo(int32_t provinceId) const
{
    return std::any_of(neighbours.begin(), neighbours.end(), [provinceId](const CNeighbourRecord& r) {
        return r.id == provinceId && (r.kind == kConnectionRiver || r.kind == kConnectionSea);
    });
}

bool CProvince::HasNeighbourOwnedBy(const CCountry* country) const
{
    for (const CNeighbourRecord& r : neighbours)
        if (r.kind != kConnectionImpassable && IsProvinceIdInMap(r.id) && GetProvince(static_cast<uint32_t>(r.id))->owner == country)
            return true;
    return false;
}

// The neighbour needs an owner as well, so a province that nobody owns does not count, whoever
// controls it.
bool CProvince::HasNeighbourControlledBy(const CCountry* country) const
{
    for (const CNeighbourRecord& r : neighbours) {
        if (r.kind == kConnectionImpassable || !IsProvinceIdInMap(r.id))
            continue;
        const CProvince* p = GetProvince(static_cast<uint32_t>(r.id));
        if (p->owner && p->controller == country)
            return true;
    }
    return false;
}

// Stricter than the two queries above: a province the country owns but has lost to an occupier
// does not count, nor does one it merely occupies.
bool CProvince::HasNeighbourHeldBy(const CCountry* country) const
{
    for (const CNeighbourRecord& r : neighbours) {
        if (r.kind == kConnectionImpassable || !IsProvinceIdInMap(r.id))
            continue;
        const CProvince* p = GetProvince(static_cast<uint32_t>(r.id));
        if (p->owner == country && p->controller == country)
            return true;
    }
    return false;
}

// Impassable connections count here, and so does land without an owner when this province has one.
bool CProvince::HasForeignLandNeighbour() const
{
    for (const CNeighbourRecord& r : neighbours) {
        if (!IsProvinceIdInMap(r.id))
            continue;
        const CProvince* p = GetProvince(static_cast<uint32_t>(r.id));
        if (!IsWaterTerrain(p->terrain) && p->owner != owner)
            return true;
    }
    return false;
}

// needUnits skips neighbours that hold no units at all; whose units they are is not asked.
bool CProvince::BordersEnemyProvince(bool needUnits) const
{
    if (!controller)
        return false;
    for (const CNeighbourRecord& r : neighbours) {
        if (r.kind == kConnectionImpassable || !IsProvinceIdInMap(r.id))
            continue;
        const CProvince* p = GetProvince(static_cast<uint32_t>(r.id));
        if (IsWaterTerrain(p->terrain) || !p->controller || (needUnits && !p->HasUnits()))
            continue;
        if (controller->IsAtWarWith(p->controller->GetIndex()))
            return true;
    }
    return false;
}

// An impassable link to land is enough to make this false, while a land province without leading
// neighbours counts as an island.
bool CProvince::IsIsland() const
{
    if (IsWaterTerrain(terrain))
        return false;
    for (const CNeighbourRecord& r : neighbours)
        if (IsProvinceIdInMap(r.id) && !IsWaterTerrain(GetProvince(static_cast<uint32_t>(r.id))->terrain))
            return false;
    return true;
}
