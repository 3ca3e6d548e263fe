// The common step rules of the path finders and the search loop, in a header so that a finder of
// a known type can run the loop with its hooks inlined (see CPathFinder::SearchAs).
#pragma once
#include <cstdint>

#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "map/PathFinder.h"
#include "map/PathFinderCache.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace pathrules {

// At or below this an estimated total means "no path known yet".
inline constexpr double kNoPathKnown = 0.0001;

inline CCountry* OwnerOf(CUnit* mover)
{
    return mover ? mover->GetOwner() : nullptr;
}

inline uint32_t IdOf(const CCountry* country)
{
    return country->GetIndex();
}

inline void ClearSearchFields(CProvince* p)
{
    p->path_parent = nullptr;
    p->path_cost = 0.0f;
    p->path_estimate = 0.0f;
    p->path_in_open = 0;
    p->path_by_sea = 0;
}

// A naval unit that closes a river or sea crossing: not retreating, at war with the mover's owner,
// with at least one division and not only transports.
inline bool BlocksCrossing(const CUnit* unit, const CCountry* mover)
{
    if (!unit->IsNavalUnit() || unit->retreating)
        return false;
    const CCountry* owner = unit->GetOwner();
    if (!owner || !PathSearchCache.Ask(mover, owner, CPathSearchCache::kTheyAtWar))
        return false;
    int32_t divisions = unit->divisions.GetCount();
    return divisions >= 1 && unit->CountDivisionsOfBaseType(kDivisionBaseTransport) < divisions;
}

inline bool BlocksCanal(const CUnit* unit, const CCountry* mover)
{
    if (!unit->IsLandUnit() || unit->retreating)
        return false;
    const CCountry* owner = unit->GetOwner();
    return owner && PathSearchCache.Ask(mover, owner, CPathSearchCache::kTheyAtWar) && unit->divisions.GetCount() >= 1;
}

}  // namespace pathrules

inline bool CPathFinder::IsValidRequest(CUnit*, CProvince* start, CProvince* goal)
{
    if (!start || !goal)
        return false;
    return !goal->excluded && start->identifier != goal->identifier && start->identifier != 0 && goal->identifier != 0;
}

inline bool CPathFinder::IsGoal(CUnit*, CProvince* goal, CProvince* node)
{
    return node->identifier == goal->identifier;
}

inline void CPathFinder::OnNodeReached(CProvince*) {}

inline bool CPathFinder::AcceptStep(CUnit* mover, CProvince*, CProvince* current, CProvince* nb,
                             const CNeighbourRecord& record)
{
    if (nb == current->path_parent || nb->identifier == 0 || nb->excluded)
        return false;
    CCountry* owner = pathrules::OwnerOf(mover);
    if (!owner)
        return true;
    CPathSearchCache& ask = PathSearchCache;
    if (record.kind == kConnectionImpassable && ask.IsLandMover(mover))
        return false;
    if ((record.kind == kConnectionRiver || record.kind == kConnectionSea) && IsValidProvinceId(record.through)) {
        for (CLinkedListNode<CUnit*>* n = GetProvince(static_cast<uint32_t>(record.through))->units.head; n; n = n->next)
            if (pathrules::BlocksCrossing(n->value, owner))
                return false;
    }
    if (record.kind == kConnectionCanal && IsValidProvinceId(record.through)) {
        CProvince* through = GetProvince(static_cast<uint32_t>(record.through));
        if (through->controller && ask.Ask(owner, through->controller, CPathSearchCache::kTheyAtWar))
            return false;
        for (CLinkedListNode<CUnit*>* n = through->units.head; n; n = n->next)
            if (pathrules::BlocksCanal(n->value, owner))
                return false;
    }
    CCountry* from = current->controller;
    CCountry* to = nb->controller;
    if (from && to && from != to && ask.Ask(owner, to, CPathSearchCache::kTheyAtWar) &&
        !ask.Ask(owner, from, CPathSearchCache::kTheyAtWar) && !from->IsAtWarWith(pathrules::IdOf(to)))
        return false;
    if (to) {
        if (!ask.Ask(owner, to, CPathSearchCache::kOwnerMayEnter))
            return false;
    }
    return true;
}

inline float CPathFinder::StepCost(CUnit* mover, CProvince*, CProvince* nb, const CNeighbourRecord& record)
{
    float c = static_cast<float>(GetTerrainMovementCost(nb->terrain));
    if (c <= 0.00001f)
        c = 1.0f;
    if (record.kind == kConnectionRiver)
        c += 0.5f;
    else if (record.kind == kConnectionSea || record.kind == kConnectionCanal)
        c += 0.75f;
    CCountry* owner = pathrules::OwnerOf(mover);
    if (nb->controller && owner && PathSearchCache.IsLandMover(mover) &&
        PathSearchCache.Ask(owner, nb->controller, CPathSearchCache::kTheyAtWar)) {
        c = static_cast<float>(c + 0.1);
        if (nb->visible && mover->AsLandUnit()->IsEnemyInProvince(nb))
            return c + 10.0f;
    }
    return c;
}

inline float CPathFinder::EstimateCost(CUnit*, CProvince* node, CProvince* goal)
{
    double d = GetProvinceDistance(node->identifier, goal->identifier);
    return static_cast<float>(d * (node->IsWater() ? 0.002 : 0.012));
}

// Every province whose search fields the running search wrote, the start first.
inline void CPathFinder::Touch(CProvince* p)
{
    touched_.push_back(p);
}

// The shared search loop. With kExact the finder is known to be exactly a Finder, so its hooks
// are called directly (and can be inlined); otherwise they go through the virtual table. Both
// run the same steps in the same order.
template <class Finder, bool kExact>
bool CPathFinder::SearchAs(CUnit* mover, CProvince* start, CProvince* goal)
{
    Finder* self = static_cast<Finder*>(this);
    // With no negative step, a neighbour already reached at no more than the current cost cannot
    // improve (g = cost + step >= its cost): its step is neither tested nor priced. The hooks have
    // no side effects, so skipping them changes nothing.
    const bool skipReached = kExact ? self->Finder::StepCostsNeverNegative() : self->StepCostsNeverNegative();
    touched_.clear();
    Touch(start);
    start->path_parent = nullptr;
    if constexpr (kExact)
        self->Finder::OnNodeReached(start);
    else
        self->OnNodeReached(start);
    start->path_cost = 0.0f;
    start->path_estimate = kExact ? self->Finder::EstimateCost(mover, start, goal) : self->EstimateCost(mover, start, goal);
    PathOpenList.Push(start);
    start->path_in_open = 1;

    CProvince* const provinces = ProvinceArray;
    const int32_t provinceCount = ProvinceCount;
    while (!PathOpenList.IsEmpty()) {
        CProvince* current = PathOpenList.Pop();
        current->path_in_open = 0;
        // The next province to expand is most likely the new top: fetch its records meanwhile.
        if (!PathOpenList.IsEmpty())
            __builtin_prefetch(PathOpenList.entries[1]->neighbours.data());
        if (kExact ? self->Finder::IsGoal(mover, goal, current) : self->IsGoal(mover, goal, current)) {
            // Parents lead back to the start; the bound keeps a bad parent chain from looping.
            int32_t guard = GetProvinceCount();
            for (CProvince* p = current; p->path_parent && p != start && guard-- > 0; p = p->path_parent)
                AddHead(p);
            EndSearch(start);
            return true;
        }
        for (const CNeighbourRecord& record : current->neighbours) {
            if (record.id < 0 || record.id >= provinceCount)
                continue;
            CProvince* nb = &provinces[record.id];
            const bool known = nb->path_estimate > pathrules::kNoPathKnown;
            if (skipReached && known && current->path_cost >= nb->path_cost)
                continue;
            if (!(kExact ? self->Finder::AcceptStep(mover, goal, current, nb, record)
                         : self->AcceptStep(mover, goal, current, nb, record)))
                continue;
            float g = current->path_cost + (kExact ? self->Finder::StepCost(mover, current, nb, record)
                                                   : self->StepCost(mover, current, nb, record));
            if (!known || g < nb->path_cost) {
                if (!known)
                    Touch(nb);
                nb->path_parent = current;
                if constexpr (kExact)
                    self->Finder::OnNodeReached(nb);
                else
                    self->OnNodeReached(nb);
                nb->path_cost = g;
                nb->path_estimate =
                    g + (kExact ? self->Finder::EstimateCost(mover, nb, goal) : self->EstimateCost(mover, nb, goal));
                // An entry already in the open list keeps its place.
                if (!nb->path_in_open) {
                    __builtin_prefetch(&nb->neighbours);
                    PathOpenList.Push(nb);
                    nb->path_in_open = 1;
                }
            }
        }
    }
    EndSearch(start);
    return false;
}
