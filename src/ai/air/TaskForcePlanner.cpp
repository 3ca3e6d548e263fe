// The planner's rebuild and update, and the mission types' part in it: candidates, new task
// forces, unit evaluation and plan filtering.
#include "ai/air/TaskForcePlanner.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

#include "ai/AIAirPlan.h"
#include "country/prefs/AIPrefsSections.h"
#include "ai/air/AirTaskForce.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "units/CombatValues.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// The unassigned divisions of one distribution in list order, each with what the distribution
// asks of it, worked out at its first need: nothing the distribution does (task forces made,
// divisions leaving the unassigned list) changes a division's values, range or speed. Divisions of
// equal values, range and speed form one kind: a candidate gains alike from each of them.
struct CDistributionSlot {
    CObjectId id;
    CAirDivision* division = nullptr;
    bool gone = false;
    bool valued = false;
    /** The build of a candidate that holds its division (see CDistributionScores::Hold). */
    uint32_t heldBy = 0;
    CCombatValues values;
    float range = 0.0f;
    float speed = 0.0f;
    std::size_t kind = 0;
};

class CDistributionScores {
public:
    explicit CDistributionScores(const CLinkedList<CObjectId>& unassigned)
    {
        for (const CLinkedListNode<CObjectId>* n = unassigned.head; n; n = n->next)
            slots.push_back({n->value, FindAirDivision(n->value)});
        for (CDistributionSlot& e : slots)
            if (e.division)
                live.push_back(&e);
    }

    std::vector<CDistributionSlot> slots;
    /** The slots a candidate may take (a division, not gone), in order: as the rounds go, most
     *  slots are gone, and a growth step walks these alone. */
    std::vector<CDistributionSlot*> live;

    // The slot with its values and kind, asked of the division once.
    CDistributionSlot& Valued(CDistributionSlot& e)
    {
        if (e.valued || !e.division)
            return e;
        e.values = e.division->GetCombatValues();
        e.range = GetEffectiveRange(*e.division);
        e.speed = e.division->GetMaxSpeed();
        const float fields[] = {e.values.air_attack,          e.values.soft_attack,
                                e.values.hard_attack,         e.values.strategic_attack,
                                e.values.naval_attack,        e.values.air_vulnerability,
                                e.values.surface_vulnerability, e.values.transport_capacity,
                                e.range,                      e.speed};
        KindKey key{};
        static_assert(sizeof(fields) == sizeof(key));
        std::memcpy(key.data(), fields, sizeof(key));
        e.kind = kinds.try_emplace(key, kinds.size()).first->second;
        e.valued = true;
        return e;
    }

    std::size_t KindCount() const { return kinds.size(); }

    /** A new candidate's build: no slot is held by it yet. */
    uint32_t NewBuild() { return ++builds; }
    // The candidate of the build took the slot's division: every slot of its id is held, as the
    // candidate's list of ids is asked for each.
    void Hold(const CDistributionSlot& taken, uint32_t build)
    {
        for (CDistributionSlot& e : slots)
            if (e.id == taken.id)
                e.heldBy = build;
    }

    // The list's removal of the id, its first node with it, followed.
    void Leave(const CObjectId& id)
    {
        for (CDistributionSlot& e : slots)
            if (!e.gone && e.id == id) {
                e.gone = true;
                return;
            }
    }
    /** After a round's leaves. */
    void DropGone() { std::erase_if(live, [](const CDistributionSlot* e) { return e->gone; }); }

private:
    using KindKey = std::array<uint32_t, 10>;
    std::map<KindKey, std::size_t> kinds;
    uint32_t builds = 0;
};

// A candidate's divisions' slots, in the order of its list.
using CandidateSlots = std::vector<CDistributionSlot*>;

// The candidate's total, as CAIPlannedTaskForce::GetTotalValue adds it.
float CandidateTotal(CDistributionScores& scores, const CAIPlannedTaskForce& candidate, const CandidateSlots& members)
{
    if (members.empty() || !candidate.type)
        return kTaskForceEmptyValue;
    float total = 0.0f;
    for (CDistributionSlot* e : members)
        total += candidate.type->Score(scores.Valued(*e).values, candidate.range, candidate.speed);
    return total;
}

// The candidate's total with the division added, as CAIPlannedTaskForce::GetValueWith adds it
// (while the candidate has room).
float CandidateTotalWith(CDistributionScores& scores, const CAIPlannedTaskForce& candidate,
                         const CandidateSlots& members, const CDistributionSlot& added)
{
    const float r = std::min(candidate.range, added.range);
    const float s = std::min(candidate.speed, added.speed);
    float total = candidate.type->Score(added.values, r, s);
    for (CDistributionSlot* e : members)
        total += candidate.type->Score(scores.Valued(*e).values, r, s);
    return total;
}

// Grows the type's candidate from the planner's unassigned divisions, best gain first (the first
// of equal gains), while a division adds to its total. A division of a kind already weighed in the
// round gains what that one did, which never beats the best so far: it is passed over.
void BuildCandidate(CAIMissionTypePrefs* type, const CLinkedList<CObjectId>& unassigned,
                    CAIPlannedTaskForce& candidate, CandidateSlots& members, CDistributionScores& scores)
{
    candidate.Clear(type);
    members.clear();
    const uint32_t build = scores.NewBuild();
    std::vector<uint8_t> weighed;
    while (!unassigned.IsEmpty()) {
        const float current = CandidateTotal(scores, candidate, members);
        const bool full = candidate.divisions.GetCount() >= GameConstants.combat.integer[57];
        weighed.assign(scores.KindCount(), 0);
        float bestGain = 0.0f;
        CDistributionSlot* pick = nullptr;
        for (CDistributionSlot* slot : scores.live) {
            CDistributionSlot& e = *slot;
            if (e.heldBy == build)
                continue;
            float gain;
            if (full) {
                gain = kTaskForceFullValue - current;
            } else {
                scores.Valued(e);
                if (e.kind >= weighed.size())
                    weighed.resize(scores.KindCount(), 0);
                if (weighed[e.kind])
                    continue;
                weighed[e.kind] = 1;
                gain = CandidateTotalWith(scores, candidate, members, e) - current;
            }
            if (gain > bestGain) {
                bestGain = gain;
                pick = &e;
            }
        }
        if (!pick)
            return;
        candidate.Add(pick->division);
        members.push_back(pick);
        scores.Hold(*pick, build);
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
    std::vector<CandidateSlots> members(candidates.size());
    CDistributionScores scores(unassigned);
    // A type's candidate of the last round stands while none of its divisions left: the greedy
    // growth picks the first of the best gains, and a division it never picked, once gone, would
    // change no pick (nor, gone from the front of its kind, the gain its kind is weighed at).
    std::vector<uint8_t> built(candidates.size(), 0);
    while (!unassigned.IsEmpty()) {
        const CAIPlannedTaskForce* best = nullptr;
        float bestValue = kTaskForceEmptyValue;
        std::size_t i = 0;
        for (const auto* n = types.head; n; n = n->next, ++i) {
            const bool stands = built[i] && std::none_of(members[i].begin(), members[i].end(),
                                                         [](const CDistributionSlot* e) { return e->gone; });
            if (!stands)
                BuildCandidate(n->value, unassigned, candidates[i], members[i], scores);
            built[i] = 1;
            // As CAIPlannedTaskForce::GetAverageValue divides it.
            const float v = members[i].empty() ? 0.0f
                                               : CandidateTotal(scores, candidates[i], members[i]) /
                                                     static_cast<float>(candidates[i].divisions.GetCount());
            if (v > bestValue) {
                bestValue = v;
                best = &candidates[i];
            }
        }
        // A chosen type that takes nothing would choose alike forever: the divisions left keep no
        // task force and take the air commander's best type for their unit.
        if (!best || best->divisions.IsEmpty())
            return;
        for (const CLinkedListNode<CObjectId>* n = best->divisions.head; n; n = n->next)
            scores.Leave(n->value);
        scores.DropGone();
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
