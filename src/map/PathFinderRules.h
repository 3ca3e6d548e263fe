// The common step rules of the path finders and the search loop, in a header so that a finder of
// a known type can run the loop with its hooks inlined (see CPathFinder::SearchAs).
#pragma once
#include <cstdint>
#include <type_traits>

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

// The common rules; the members of CPathFinder call them, and so do the finders that add to them.
inline bool CommonIsValidRequest(CUnit*, CProvince* start, CProvince* goal)
{
    if (!start || !goal)
        return false;
    return !goal->ignored && start->identifier != goal->identifier && start->identifier != 0 && goal->identifier != 0;
}

inline bool CommonIsGoal(CUnit*, CProvince* goal, CProvince* node)
{
    return node->identifier == goal->identifier;
}

/** The step's refusal by its two controllers alone: into a country at war with the owner from a
 *  third country not at war with it, or into a country the owner may not enter. */
inline bool ControllersRefuseStep(const CCountry* owner, const CCountry* from, const CCountry* to)
{
    if (!to)
        return false;
    CPathSearchCache& ask = PathSearchCache;
    if (from && from != to && ask.Ask(owner, to, CPathSearchCache::kTheyAtWar) &&
        !ask.Ask(owner, from, CPathSearchCache::kTheyAtWar) && !from->IsAtWarWith(IdOf(to)))
        return true;
    return !ask.Ask(owner, to, CPathSearchCache::kOwnerMayEnter);
}

inline bool CommonAcceptStep(CUnit* mover, CProvince*, CProvince* current, CProvince* nb,
                             const CNeighbourRecord& record)
{
    if (nb == current->path_parent || nb->identifier == 0 || nb->ignored)
        return false;
    CCountry* owner = OwnerOf(mover);
    if (!owner)
        return true;
    CPathSearchCache& ask = PathSearchCache;
    if (record.kind == kConnectionImpassable && ask.IsLandMover(mover))
        return false;
    if ((record.kind == kConnectionRiver || record.kind == kConnectionSea) && IsValidProvinceId(record.through)) {
        for (CLinkedListNode<CUnit*>* n = GetProvince(static_cast<uint32_t>(record.through))->units.head; n; n = n->next)
            if (BlocksCrossing(n->value, owner))
                return false;
    }
    if (record.kind == kConnectionCanal && IsValidProvinceId(record.through)) {
        CProvince* through = GetProvince(static_cast<uint32_t>(record.through));
        if (through->controller && ask.Ask(owner, through->controller, CPathSearchCache::kTheyAtWar))
            return false;
        for (CLinkedListNode<CUnit*>* n = through->units.head; n; n = n->next)
            if (BlocksCanal(n->value, owner))
                return false;
    }
    return !ControllersRefuseStep(owner, current->controller, nb->controller);
}

inline float CommonStepCost(CUnit* mover, CProvince*, CProvince* nb, const CNeighbourRecord& record)
{
    float c = static_cast<float>(GetTerrainMovementCost(nb->terrain));
    if (c <= 0.00001f)
        c = 1.0f;
    if (record.kind == kConnectionRiver)
        c += 0.5f;
    else if (record.kind == kConnectionSea || record.kind == kConnectionCanal)
        c += 0.75f;
    CCountry* owner = OwnerOf(mover);
    if (nb->controller && owner && PathSearchCache.IsLandMover(mover) &&
        PathSearchCache.Ask(owner, nb->controller, CPathSearchCache::kTheyAtWar)) {
        c = static_cast<float>(c + 0.1);
        // Only an enemy the owner sees weighs on the path: the owner's sight, not this machine's player's.
        if (mover->AsLandUnit()->IsEnemyInProvince(nb) && PathSearchCache.InSight(owner, nb))
            return c + 10.0f;
    }
    return c;
}

inline float CommonEstimateCost(CUnit*, CProvince* node, CProvince* goal)
{
    double d = static_cast<float>(GetProvinceDistance(node->identifier, goal->identifier));
    return static_cast<float>(d * (node->IsWater() ? 0.002 : 0.012));
}

}  // namespace pathrules

// Every province whose search fields the running search wrote, the start first.
inline void CPathFinder::Touch(CProvince* p)
{
    touched_.push_back(p);
}

// Whether Finder takes a hook unchanged from CPathFinder: its member then names CPathFinder's.
#define QV_INHERITS_HOOK(name) std::is_same_v<decltype(&Finder::name), decltype(&CPathFinder::name)>

// The shared search loop. With kExact the finder is known to be exactly a Finder, so its hooks
// are called directly (and can be inlined); otherwise they go through the virtual table. Both
// run the same steps in the same order.
template <class Finder, bool kExact>
bool CPathFinder::SearchAs(CUnit* mover, CProvince* start, CProvince* goal)
{
    Finder* self = static_cast<Finder*>(this);
    // The hooks, called directly when the type is exact, and as the common rules when the finder
    // keeps those.
    auto isGoal = [&](CProvince* node) {
        if constexpr (kExact && QV_INHERITS_HOOK(IsGoal))
            return pathrules::CommonIsGoal(mover, goal, node);
        else if constexpr (kExact)
            return self->Finder::IsGoal(mover, goal, node);
        else
            return self->IsGoal(mover, goal, node);
    };
    auto reached = [&](CProvince* node) {
        if constexpr (kExact && QV_INHERITS_HOOK(OnNodeReached))
            (void)node;
        else if constexpr (kExact)
            self->Finder::OnNodeReached(node);
        else
            self->OnNodeReached(node);
    };
    auto estimate = [&](CProvince* node) {
        if constexpr (kExact && QV_INHERITS_HOOK(EstimateCost))
            return pathrules::CommonEstimateCost(mover, node, goal);
        else if constexpr (kExact)
            return self->Finder::EstimateCost(mover, node, goal);
        else
            return self->EstimateCost(mover, node, goal);
    };
    auto accept = [&](CProvince* current, CProvince* nb, const CNeighbourRecord& record) {
        if constexpr (kExact && QV_INHERITS_HOOK(AcceptStep))
            return pathrules::CommonAcceptStep(mover, goal, current, nb, record);
        else if constexpr (kExact)
            return self->Finder::AcceptStep(mover, goal, current, nb, record);
        else
            return self->AcceptStep(mover, goal, current, nb, record);
    };
    auto stepCost = [&](CProvince* current, CProvince* nb, const CNeighbourRecord& record) {
        if constexpr (kExact && QV_INHERITS_HOOK(StepCost))
            return pathrules::CommonStepCost(mover, current, nb, record);
        else if constexpr (kExact)
            return self->Finder::StepCost(mover, current, nb, record);
        else
            return self->StepCost(mover, current, nb, record);
    };
    auto neverNegative = [&](CProvince* nb) {
        if constexpr (kExact)
            return self->Finder::StepIntoNeverNegative(mover, nb);
        else
            return (void)nb, false;
    };
    // With no negative step, a neighbour already reached at no more than the current cost cannot
    // improve (g = cost + step >= its cost): its step is neither tested nor priced. The hooks have
    // no side effects, so skipping them changes nothing. A finder whose steps may cost less than 0
    // can still tell of one step that it does not.
    const bool skipReached = kExact ? self->Finder::StepCostsNeverNegative() : self->StepCostsNeverNegative();
    touched_.clear();
    Touch(start);
    start->path_parent = nullptr;
    reached(start);
    start->path_cost = 0.0f;
    start->path_estimate = estimate(start);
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
        if (isGoal(current)) {
            // Parents lead back to the start; the bound keeps a bad parent chain from looping.
            int32_t guard = GetProvinceCount();
            for (CProvince* p = current; p->path_parent && p != start && guard-- > 0; p = p->path_parent)
                AddHead(p);
            EndSearch(start);
            return true;
        }
        // Each neighbour's record is a miss per field the step reads: asked for all at once, the
        // neighbours' fields arrive together rather than one after another.
        for (const CNeighbourRecord& record : current->neighbours) {
            if (record.id < 0 || record.id >= provinceCount)
                continue;
            const CProvince* nb = &provinces[record.id];
            __builtin_prefetch(&nb->path_estimate);
            // The common estimates read the neighbour's distance to the goal (a record's id is its
            // province's identifier; were it not, the hint would only be wasted).
            PrefetchProvinceDistance(uint32_t(record.id), goal->identifier);
            if (!skipReached) {
                __builtin_prefetch(&nb->identifier);
                __builtin_prefetch(&nb->ignored);
                __builtin_prefetch(&nb->terrain);
                __builtin_prefetch(&nb->controller);
            }
        }
        for (const CNeighbourRecord& record : current->neighbours) {
            if (record.id < 0 || record.id >= provinceCount)
                continue;
            CProvince* nb = &provinces[record.id];
            const bool known = nb->path_estimate > pathrules::kNoPathKnown;
            // The step back to the parent is refused at once by the step test; asking first whether
            // it could cost less than 0 would only cost more.
            if (known && current->path_cost >= nb->path_cost &&
                (skipReached || (nb != current->path_parent && neverNegative(nb))))
                continue;
            if (!accept(current, nb, record))
                continue;
            float g = current->path_cost + stepCost(current, nb, record);
            if (!known || g < nb->path_cost) {
                if (!known)
                    Touch(nb);
                nb->path_parent = current;
                reached(nb);
                nb->path_cost = g;
                nb->path_estimate = g + estimate(nb);
                // An entry already in the open list keeps its place.
                if (!nb->path_in_open) {
                    __builtin_prefetch(&nb->neighbours);
                    PathOpenList.Push(nb);
                    nb->path_in_open = 1;
                }
            }
        }
    }
    if constexpr (kExact && Finder::kKeepsFailures)
        self->Finder::KeepFailure(mover, start, goal, touched_);
    EndSearch(start);
    return false;
}

#undef QV_INHERITS_HOOK
