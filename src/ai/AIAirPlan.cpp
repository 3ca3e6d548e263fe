/*
 * Runs the part of an air mission that its plans share: joining an air base, holding the unit,
 * checking each hour whether to go on, and giving the unit back at the end. Start registers the
 * plan at its base and posts the first wake-up, and Stop undoes the registration and empties the
 * unit list. The distance and load factors read the base and the group, so SetAirGroup has to come
 * before them to give more than their defaults. The two disposal functions at the end tear plans
 * down from outside.
 */
#include "ai/AIAirPlan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ai/air/AirCommander.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Mission.h"
#include "units/Unit.h"

int32_t CommittedNukePlans = 0;

CAIAirPlan::~CAIAirPlan() { air_units.RemoveAll(); }

CAirUnit* CAIAirPlan::GetFirstUnit() const
{
    // Nodes marked as removed can still be linked in the list, so they are passed over along with
    // empty ones.
    for (const CLinkedListNode<CUnit*>* n = air_units.head; n; n = n->next)
        if (n->value && !n->removed)
            return n->value->AsAirUnit();
    return nullptr;
}

int32_t CAIAirPlan::GetDivisionCount() const
{
    const CAirUnit* u = GetFirstUnit();
    return u ? u->divisions.GetCount() : 0;
}

int32_t CAIAirPlan::GetBaseProvinceId() const { return base ? base->location : 0; }

void CAIAirPlan::Start()
{
    if (base)
        base->AddPlan(this);
    PostAITickHours(1, 0);
    CAIPlan::Start();
}

// Can run with or without a parent. An active parent takes each unit through AssignAirUnit;
// otherwise the unit's commanding agent is cleared, but only if it is still this plan.
void CAIAirPlan::Stop()
{
    if (base)
        base->RemovePlan(this);
    CAIAgent* to = parent;
    // The units go back to the commander; each hand-over removes it from this list.
    while (CAirUnit* u = GetFirstUnit()) {
        // Removing the unit first guarantees that the loop moves on, whatever the parent does with
        // it.
        air_units.Remove(u);
        if (to && to->IsActive())
            to->AssignAirUnit(u);
        else if (GetCommandingAgent(u) == this)
            SetCommandingAgent(u, nullptr);
    }
    air_units.RemoveAll();
    CAIAgent::Stop();
}

bool CAIAirPlan::AssignAirUnit(CAirUnit* air)
{
    if (!air)
        return false;
    AssignUnit(air);
    return true;
}

void CAIAirPlan::ReleaseAirUnit(CAirUnit* air) { air_units.Remove(air); }

void CAIAirPlan::Describe(char* out, int32_t size)
{
    if (!out || size <= 0)
        return;
    const char* typeName = GetAIPlanTypeName(GetPlanType());
    const CProvince* at = base ? ProvinceAt(base->location) : nullptr;
    std::snprintf(out, size_t(size), "Plan: %s\tAirbase: %s\tValue: %0.2f", typeName ? typeName : "",
                  at && at->GetName() ? at->GetName() : "", double(GetValue()));
}

void CAIAirPlan::SetAirGroup(const CAIUnitTaskForce& group, CAirBase* airBase)
{
    air_group = group;
    base = airBase;
}

float CAIAirPlan::GetDistanceToBase()
{
    const CAirUnit* u = air_group.GetUnit();
    if (!u || !base)
        return 0.0f;
    const uint32_t from = uint32_t(base->location);
    const uint32_t to = u->province;
    // With the distance table loaded, the looked-up value is scaled by 100, so 12 becomes 1200.
    // Equal ids or an id of 0 skip the lookup and give 0.
    if (GlobalData.HasAirDistances()) {
        if (from == to || from == 0 || to == 0)
            return 0.0f;
        return float(GetProvinceDistance(from, to)) * 100.0f;
    }
    const CProvince* a = ProvinceAt(int32_t(from));
    const CProvince* b = ProvinceAt(int32_t(to));
    if (!a || !b)
        return 0.0f;
    // Takes the shorter way round the map: a gap of kMapWidth - 40 becomes 40.
    int32_t dx = std::abs(a->center_position[0] - b->center_position[0]);
    // The map wraps east to west.
    if (dx > kMapWidth / 2)
        dx = kMapWidth - dx;
    const int32_t dy = std::abs(a->center_position[1] - b->center_position[1]);
    // Adds the two axes instead of taking a straight line: dx 300 and dy 200 give 330.
    return float(dx + dy) * 0.66f;
}

// Falls from 1.0 at distance 0 to 0.5 at 10000 and never reaches 0. A missing unit or base counts
// as distance 0 and so gives the full 1.0.
float CAIAirPlan::GetDistanceFactor() { return 10000.0f / (GetDistanceToBase() + 10000.0f); }

namespace {

// Divisions of the plans using the base per size.
float PlanLoadOf(const CAirBase& base)
{
    float divisions = 0.0f;
    for (CLinkedListNode<CAIAirPlan*>* n = base.plans.head; n; n = n->next)
        divisions += static_cast<float>(n->value->GetDivisionCount());
    // Plans of 4 and 2 divisions on a base of size 10 give 0.6. The caller makes sure that the
    // size is above zero.
    return divisions / base.size;
}

}  // namespace

float CAIAirPlan::GetLoadFactor() const
{
    if (!base)
        return 0.5f;
    // A base of no size holds nothing well: the planned load counts as full.
    const float load = base->size > 0.0f ? PlanLoadOf(*base) : (base->plans.IsEmpty() ? 0.0f : 1.0f);
    // A load that is not finite also falls back to 0.5.
    return std::isfinite(load) && load > 0.5f ? load : 0.5f;
}

bool CAIAirPlan::IsBased(const CAirUnit* unit) const { return unit && base && unit->GetBaseAirBase() == base; }

bool CAIAirPlan::IsAtBase(const CAirUnit* unit) const
{
    return IsBased(unit) && int32_t(unit->province) == base->location;
}

void CAIAirPlan::OrderRebase(CAirUnit* unit)
{
    CMission::Order(unit, MISSION_REBASE, GetBaseProvinceId(), 0.0f, 1, 1, CGameDate(0, 0, 0, 0),
                    CGameDate(0, 0, 0, 0), 1, -1, 0, 1, 0, -1.0f, 0);
}

// A missing base, controller or owner answers false, so incomplete data does not cancel a plan.
bool CAIAirPlan::BaseInUnfriendlyHands(const CAirUnit* unit) const
{
    const CProvince* at = base ? ProvinceAt(base->location) : nullptr;
    const CCountry* holder = at ? at->controller : nullptr;
    const CCountry* owner = unit ? unit->GetOwner() : nullptr;
    if (!holder || !owner || holder == owner)
        return false;
    return !owner->IsAlliedWith(holder->GetIndex());
}

// On true, unit is set and free to be ordered. On false the caller must stop there, as the plan
// has either cancelled itself or posted its next wake-up.
bool CAIAirPlan::BeginTimer(CAirUnit*& unit)
{
    unit = GetFirstUnit();
    if (!unit) {
        Cancel();
        return false;
    }
    // Combat is tested before the reasons to cancel, so a plan whose unit is fighting waits an
    // hour and looks again, even if its base has been lost meanwhile.
    if (IsInAnyCombat(unit)) {
        PostAITickHours(1, 0);
        return false;
    }
    if (unit->GetMissionAgent() || BaseInUnfriendlyHands(unit)) {
        Cancel();
        return false;
    }
    return true;
}

bool IsInAnyCombat(const CUnit* unit) { return unit && (unit->currentCombat || unit->IsInBattle()); }

void DisposeAirPlan(CAIAirPlan* plan)
{
    if (!plan)
        return;
    if (plan->base)
        plan->base->RemovePlan(plan);
    if (AirdropRequest* request = plan->GetAirdropRequest())
        request->ClearPlan();
    plan->ForgetAirdropRequest();
    // A running plan lets its units go first, so that no unit names a freed agent.
    if (plan->IsActive()) {
        // Without a parent, Stop clears the units' commanding agent instead of handing them over.
        plan->parent = nullptr;
        plan->cancelled = 1;
        plan->Stop();
    }
    delete plan;
}

void DisposeAirPlansOf(CAirUnit* unit)
{
    if (!unit)
        return;
    // Both pointers are read before the slots are cleared, and the slots are cleared before
    // anything is deleted, so the unit never points at a freed plan.
    CAIAirPlan* proposed = unit->GetMissionAgent();
    CAIAirPlan* active = unit->GetActiveAirPlan();
    unit->SetMissionAgent(nullptr);
    unit->SetActiveAirPlan(nullptr);
    // The unit leaves the list first, so the Stop inside the disposal no longer finds it.
    if (active)
        active->air_units.Remove(unit);
    // Both slots may name the same plan, which must be deleted only once.
    if (proposed && proposed != active)
        DisposeAirPlan(proposed);
    DisposeAirPlan(active);
}
