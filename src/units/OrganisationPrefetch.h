// Memory requests for a unit's hourly organisation step: the step reads cold lines of the unit's
// province, base, leader and divisions, each waited on in turn; asked for early in the hour they
// arrive while its earlier steps run. The requests read only what they fetch and change nothing.
#pragma once
#include "country/ProvinceDistance.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace organisation_prefetch {

// Inlined always: an outlined function of prefetches alone looks without effect to the optimiser,
// which drops its calls.
[[gnu::always_inline]] inline void ProvinceLines(const CProvince* p)
{
    if (!p)
        return;
    __builtin_prefetch(&p->identifier);
    __builtin_prefetch(&p->buildings[kBuildingInfrastructure]);
    __builtin_prefetch(&p->terrain);
    __builtin_prefetch(&p->weather);
    __builtin_prefetch(&p->controller);
    __builtin_prefetch(&p->graph_node);
}

/** A division's lines the step reads: from the object's start to its offensive date (the hot
 *  members come first), on two or three lines by its alignment. */
[[gnu::always_inline]] inline void DivisionLines(const CDivision* d)
{
    const char* first = reinterpret_cast<const char*>(d);
    const char* last = reinterpret_cast<const char*>(&d->offensive_until + 1) - 1;
    __builtin_prefetch(first);
    __builtin_prefetch(first + 64);
    __builtin_prefetch(last);
}

/** The lines of the next province a step's time and check read. */
[[gnu::always_inline]] inline void StepProvinceLines(const CProvince* next)
{
    if (!next)
        return;
    __builtin_prefetch(&next->identifier);
    __builtin_prefetch(&next->ignored);
    __builtin_prefetch(&next->buildings[kBuildingInfrastructure]);
    __builtin_prefetch(&next->climate);
    __builtin_prefetch(&next->area);
    __builtin_prefetch(&next->weather);
    __builtin_prefetch(&next->army_position);  // its night's length asks which hemisphere
    __builtin_prefetch(&next->controller);
    __builtin_prefetch(&next->port_units);
}

/** A division's lines an army's speed reads past its hourly ones: speeds and caps, the terrain and
 *  weather modifiers. */
[[gnu::always_inline]] inline void DivisionSpeedLines(const CDivision* d)
{
    __builtin_prefetch(&d->brigade_count);
    __builtin_prefetch(&d->max_speed);
    __builtin_prefetch(&d->combat_modifiers[35]);
    __builtin_prefetch(&d->combat_modifiers[kCombatModifierCount - 1]);
}

}  // namespace organisation_prefetch

/** At the start of the hour: the province's and base's lines, the leader, the first division node. */
[[gnu::always_inline]] inline void PrefetchOrganisationInputs(const CUnit& u)
{
    organisation_prefetch::ProvinceLines(ProvinceAt(static_cast<int32_t>(u.province)));
    if (u.base != u.province)
        organisation_prefetch::ProvinceLines(ProvinceAt(static_cast<int32_t>(u.base)));
    const CLeader* leader = u.leader ? u.leader : &u.defaultLeader;
    __builtin_prefetch(&leader->rank);
    __builtin_prefetch(&leader->traits);
    __builtin_prefetch(u.divisions.head);
}

/** For the country's walk, a unit or two ahead: the lines of its first `known` divisions, whose
 *  nodes earlier requests brought, and the node after them. Called nearer and nearer with one node
 *  more each time, it goes down the list without waiting on a link. The list is read as it stands
 *  now, never as an earlier request saw it. */
[[gnu::always_inline]] inline void PrefetchDivisionChain(const CUnit& u, int known)
{
    const CLinkedListNode<CDivision*>* n = u.divisions.head;
    for (int i = 0; n && i < known; ++i, n = n->next)
        if (const CDivision* d = n->value)
            organisation_prefetch::DivisionLines(d);
    if (n)
        __builtin_prefetch(n);
}

/** For the country's walk, a few units ahead once the unit's own lines are in: what the start of
 *  its hour asks for, and for a moving unit its province's neighbour table, which the step
 *  adjustment reads before the mission; for a moving army also its next step's node and its
 *  province's entry in the index of neighbour steps, which the nearer requests follow. */
[[gnu::always_inline]] inline void PrefetchUnitHourInputs(const CUnit& u)
{
    PrefetchOrganisationInputs(u);
    if (u.movePath.head)
        if (const CProvince* here = ProvinceAt(static_cast<int32_t>(u.province))) {
            __builtin_prefetch(&here->neighbours);
            if (u.IsLandUnit()) {
                __builtin_prefetch(u.movePath.head);
                PrefetchNeighbourStepDistances(here, false);
            }
        }
}

/** Before the mission: for an army away from home, the entry of the distance table between the
 *  two, which its supply distance reads (on a large map a miss). */
[[gnu::always_inline]] inline void PrefetchOrganisationHomeDistance(const CUnit& u)
{
    if (u.home != 0 && u.home != u.province && u.IsLandUnit())
        PrefetchProvinceDistance(u.province, u.home);
}

/** Before the mission: the lines the step reads of every division, the ones past the walk's reach
 *  among them. */
[[gnu::always_inline]] inline void PrefetchOrganisationDivisions(const CUnit& u)
{
    for (const CLinkedListNode<CDivision*>* n = u.divisions.head; n; n = n->next)
        if (const CDivision* d = n->value)
            organisation_prefetch::DivisionLines(d);
}

/** Before the mission, once the province's lines are in: what they point to, its infrastructure and
 *  its graph node, so that they arrive while the mission runs. */
[[gnu::always_inline]] inline void PrefetchOrganisationProvince(const CUnit& u)
{
    if (const CProvince* here = ProvinceAt(static_cast<int32_t>(u.province))) {
        // The working size, not the object's start: with the heap's 16-byte alignment it lies on
        // the next line half the time.
        if (const CBuilding* infrastructure = here->buildings[kBuildingInfrastructure])
            __builtin_prefetch(&infrastructure->current_size);
        __builtin_prefetch(here->graph_node);
    }
}

/** For the country's walk, a unit or two ahead once its province's lines are in: a moving unit's
 *  neighbour records, which the step adjustment walks whole (two lines hold most tables); for a
 *  moving army, once its step's node is in, what the step time and the step check read besides:
 *  the next province's lines, its own province's far line, its row of neighbour steps and its first
 *  division's speed lines (the hour's start asks for the other divisions'). */
[[gnu::always_inline]] inline void PrefetchNeighbourRecords(const CUnit& u)
{
    if (!u.movePath.head)
        return;
    const CProvince* here = ProvinceAt(static_cast<int32_t>(u.province));
    if (!here)
        return;
    if (!here->neighbours.empty()) {
        const char* first = reinterpret_cast<const char*>(here->neighbours.data());
        __builtin_prefetch(first);
        __builtin_prefetch(first + 64);
    }
    if (!u.IsLandUnit())
        return;
    organisation_prefetch::StepProvinceLines(ProvinceAt(static_cast<int32_t>(u.movePath.head->value)));
    __builtin_prefetch(&here->port_units);
    __builtin_prefetch(&here->path_parent);
    PrefetchNeighbourStepDistances(here, true);
    if (const CLinkedListNode<CDivision*>* n = u.divisions.head)
        if (const CDivision* d = n->value)
            organisation_prefetch::DivisionSpeedLines(d);
}

/** For the country's walk, a unit ahead once the next province's lines are in: the working size of
 *  its infrastructure, which the step time reads first (the building lies apart from the province). */
[[gnu::always_inline]] inline void PrefetchStepInfrastructure(const CUnit& u)
{
    if (!u.movePath.head || !u.IsLandUnit())
        return;
    if (const CProvince* next = ProvinceAt(static_cast<int32_t>(u.movePath.head->value)))
        if (const CBuilding* infrastructure = next->buildings[kBuildingInfrastructure])
            __builtin_prefetch(&infrastructure->current_size);
}

/** For the country's walk, a few units ahead: the unit's lines its hour reads, so that the hour
 *  starts on them in hand and its first requests (province, path, divisions) go out at once. */
[[gnu::always_inline]] inline void PrefetchUnitHourLines(const CUnit* u)
{
    __builtin_prefetch(u);
    __builtin_prefetch(&u->deleting);
    __builtin_prefetch(&u->mission.type);
    __builtin_prefetch(&u->province);
    __builtin_prefetch(&u->movePath);
    __builtin_prefetch(&u->combats);
    __builtin_prefetch(&u->currentCombat);
    __builtin_prefetch(&u->prevProvince);
    __builtin_prefetch(&u->leader);
}
