// The planner's rebuild and update, and the mission types' part in it: candidates, new task
// forces, unit evaluation and plan filtering.
#include "ai/air/TaskForcePlanner.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ai/AIAirPlan.h"
#include "country/prefs/AIPrefsSections.h"
#include "ai/air/AirTaskForce.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Grows the type's candidate from the planner's unassigned divisions, best gain first, while a
// division adds to its total.
void BuildCandidate(CAIMissionTypePrefs* type, const CLinkedList<CObjectId>& unassigned,
                    CAIPlannedTaskForce& candidate)
{
    candidate.Clear(type);
    while (!unassigned.IsEmpty()) {
        const float current = candidate.GetTotalValue();
        float bestGain = 0.0f;
        CAirDivision* pick = nullptr;
        for (const CLinkedListNode<CObjectId>* n = unassigned.head; n; n = n->next) {
            if (candidate.divisions.Contains(n->value))
                continue;
            CAirDivision* d = FindAirDivision(n->value);
            if (!d)
                continue;
            const float gain = candidate.GetValueWith(d) - current;
            if (gain > bestGain) {
                bestGain = gain;
                pick = d;
            }
        }
        if (!pick)
            return;
        candidate.Add(pick);
    }
}

// The candidate as a new task force: its divisions leave the list and point to it.
CAIPlannedTaskForce* MakeTaskForce(const CAIPlannedTaskForce& candidate, CLinkedList<CObjectId>& unassigned)
{
    auto* made = new CAIPlannedTaskForce(candidate);
    for (const CLinkedListNode<CObjectId>* n = made->divisions.head; n; n = n->next) {
        unassigned.Remove(n->value);
        if (CAirDivision* d = FindAirDivision(n->value))
            d->SetTaskForce(made);
    }
    return made;
}

// The unit's divisions scored together for the type; -999999.0 without divisions.
float EvaluateUnit(const CAIMissionTypePrefs& type, CAirUnit* unit)
{
    if (!unit || unit->divisions.IsEmpty())
        return kTaskForceEmptyValue;
    float range = kTaskForceNoLimit;
    float speed = kTaskForceNoLimit;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (const auto* d = dynamic_cast<const CAirDivision*>(n->value)) {
            range = std::min(range, GetEffectiveRange(*d));
            speed = std::min(speed, d->GetMaxSpeed());
        }
    float total = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (auto* d = dynamic_cast<CAirDivision*>(n->value))
            total += type.Score(*d, range, speed);
    return total;
}

}  // namespace

void FilterPlans(const CAIMissionTypePrefs& type, CLinkedList<CAIAirPlan*>& plans)
{
    for (CLinkedListNode<CAIAirPlan*>* n = plans.head; n;) {
        CLinkedListNode<CAIAirPlan*>* next = n->next;
        CAIAirPlan* plan = n->value;
        if (!plan || !type.AllowsPlanType(plan->GetPlanType())) {
            plans.RemoveNode(n);
            delete plan;
        }
        n = next;
    }
}

CAITaskForcePlanner::CAITaskForcePlanner(CCountry* country) { ReloadTypes(country); }

CAITaskForcePlanner::~CAITaskForcePlanner()
{
    DeleteTaskForces();
    DeleteTypes();
}

void CAITaskForcePlanner::ReloadTypes(const CCountry* country)
{
    if (!country)
        return;
    const CAIAirMarshalPrefs& section = country->ai_prefs.air_marshal;
    float sum = 0.0f;
    for (const auto* n = section.types.head; n; n = n->next) {
        auto* copy = new CAIMissionTypePrefs(*n->value);
        types.AddTail(copy);
        sum += copy->desiredratio;
    }
    // Nothing decides by the ratios; a zero sum leaves them as they were.
    if (sum != 0.0f)
        for (const auto* n = types.head; n; n = n->next)
            n->value->desiredratio /= sum;
    stamp = section.change_date;
}

void CAITaskForcePlanner::DeleteTypes()
{
    for (const auto* n = types.head; n; n = n->next)
        delete n->value;
    types.RemoveAll();
}

void CAITaskForcePlanner::DeleteTaskForces()
{
    // A division left out of the next rebuild must not point at a freed task force.
    for (const auto* n = task_forces.head; n; n = n->next) {
        for (const CLinkedListNode<CObjectId>* id = n->value->divisions.head; id; id = id->next)
            if (CAirDivision* d = FindAirDivision(id->value); d && d->GetTaskForce() == n->value)
                d->SetTaskForce(nullptr);
        delete n->value;
    }
    task_forces.RemoveAll();
}

void CAITaskForcePlanner::Rebuild(CCountry* country)
{
    all_divisions.RemoveAll();
    unassigned.RemoveAll();
    DeleteTaskForces();
    if (!country)
        return;
    for (const CLinkedListNode<CUnit*>* u = country->units.head; u; u = u->next) {
        if (!u->value->IsAirUnit())
            continue;
        for (const CLinkedListNode<CDivision*>* d = u->value->divisions.head; d; d = d->next)
            all_divisions.AddTail(d->value->GetId());
    }
    for (const CLinkedListNode<CObjectId>* n = all_divisions.head; n; n = n->next)
        unassigned.AddTail(n->value);
    Distribute();
}

void CAITaskForcePlanner::Distribute()
{
    // Each type's candidate of the round, in the types' order: the planner's own, not the type's.
    std::vector<CAIPlannedTaskForce> candidates(static_cast<std::size_t>(types.GetCount()));
    while (!unassigned.IsEmpty()) {
        const CAIPlannedTaskForce* best = nullptr;
        float bestValue = kTaskForceEmptyValue;
        std::size_t i = 0;
        for (const auto* n = types.head; n; n = n->next, ++i) {
            BuildCandidate(n->value, unassigned, candidates[i]);
            const float v = candidates[i].GetAverageValue();
            if (v > bestValue) {
                bestValue = v;
                best = &candidates[i];
            }
        }
        // A chosen type that takes nothing would choose alike forever: the divisions left keep no
        // task force and take the air commander's best type for their unit.
        if (!best || best->divisions.IsEmpty())
            return;
        task_forces.AddTail(MakeTaskForce(*best, unassigned));
    }
}

int32_t CAITaskForcePlanner::CountAirDivisions(CCountry* country)
{
    // The count is of the division nodes of the air units' lists (the unit list's marked nodes
    // too). While the unit list holds the same nodes and no division list anywhere changed, the
    // same nodes would be counted.
    const uint64_t divisionChanges = CLinkedList<CDivision*>::changes;
    if (counted && air_units.IsCurrent(country) && counted_division_changes == divisionChanges)
        return counted_divisions;
    // A list's count is its number of nodes, marked ones included (only an unlink lowers it):
    // the nodes themselves, each a miss, need not be walked.
    int32_t count = 0;
    for (const CLinkedListNode<CUnit*>* u : air_units.Of(country))
        count += u->value->divisions.count;
    counted = true;
    counted_division_changes = divisionChanges;
    counted_divisions = count;
    return count;
}

void CAITaskForcePlanner::Update(CCountry* country)
{
    if (!country)
        return;
    const CAIAirMarshalPrefs& section = country->ai_prefs.air_marshal;
    const bool changed = !SameDate(stamp, section.change_date);
    int32_t count = 0;
    if (changed) {
        for (const CLinkedListNode<CUnit*>* u = country->units.head; u; u = u->next) {
            if (!u->value->IsAirUnit())
                continue;
            for (const CLinkedListNode<CDivision*>* d = u->value->divisions.head; d; d = d->next)
                if (auto* wing = dynamic_cast<CAirDivision*>(d->value))
                    wing->SetTaskForce(nullptr);
        }
    } else {
        count = CountAirDivisions(country);
    }
    if (changed) {
        DeleteTypes();
        ReloadTypes(country);
    } else if (count == all_divisions.GetCount()) {
        return;
    }
    DeleteTaskForces();
    Rebuild(country);
    if (!changed)
        return;
    for (const CLinkedListNode<CUnit*>* u = country->units.head; u; u = u->next) {
        CAirUnit* air = u->value->AsAirUnit();
        if (!air)
            continue;
        for (CAIAirPlan* plan : {air->GetMissionAgent(), air->GetActiveAirPlan()})
            if (plan)
                plan->air_group.Reset();
    }
}

CAIMissionTypePrefs* CAITaskForcePlanner::BestTypeFor(CAirUnit* unit)
{
    if (!unit || unit->divisions.IsEmpty())
        return nullptr;
    CAIMissionTypePrefs* best = nullptr;
    float bestValue = kTaskForceEmptyValue;
    for (const auto* n = types.head; n; n = n->next) {
        const float v = EvaluateUnit(*n->value, unit);
        if (v > bestValue) {
            bestValue = v;
            best = n->value;
        }
    }
    return best;
}
