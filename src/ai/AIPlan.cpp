/*
 * Gives the plans of one chain a single unit list and a single rank, both held by the topmost
 * plan. SetParent caches that plan in root; the unit methods of a plan lower down forward to it,
 * while the root runs the CAIAgent versions on itself. Owner and parent are separate links: the
 * parent decides the root, while an owner that is a King is told when the plan is killed. A
 * cancelled child takes its active parent down with it, whereas a finished one is only dropped.
 */
#include "ai/AIPlan.h"

#include "ai/AIKing.h"
#include "core/Log.h"
#include "engine/GameTimer.h"
#include "units/Unit.h"

namespace {

// Types 18 to 67 came with an older game and name no plan here.
const char* const kPlanTypeNames[kAIPlanTypeCount] = {
    "_CAI_PLAN_GATHERARMIES_", "_CAI_PLAN_GATHERFLEETS_", "_CAI_PLAN_LANDATTACK_", "_CAI_PLAN_NAVALATTACK_",
    "_CAI_PLAN_MOVEARMY_", "_CAI_PLAN_MOVEFLEET_", "_CAI_PLAN_TRANSPORT_", "_CAI_PLAN_BUILDARMY_",
    "_CAI_PLAN_BUILDFLEET_", "_CAI_PLAN_LANDCOMBAT_", "_CAI_PLAN_NAVALCOMBAT_", "_CAI_PLAN_CONQUER_",
    "_CAI_PLAN_DEFEND_", "_CAI_PLAN_NAVALDEFEND_", "_CAI_PLAN_BREAKBLOCKADE_", "_CAI_PLAN_BLOCKADE_",
    "_CAI_PLAN_INVASION_", "_CAI_PLAN_GARRISON_",
    "_CAI_PLAN_UNUSED_18_", "_CAI_PLAN_UNUSED_19_", "_CAI_PLAN_UNUSED_20_", "_CAI_PLAN_UNUSED_21_",
    "_CAI_PLAN_UNUSED_22_", "_CAI_PLAN_UNUSED_23_", "_CAI_PLAN_UNUSED_24_", "_CAI_PLAN_UNUSED_25_",
    "_CAI_PLAN_UNUSED_26_", "_CAI_PLAN_UNUSED_27_", "_CAI_PLAN_UNUSED_28_", "_CAI_PLAN_UNUSED_29_",
    "_CAI_PLAN_UNUSED_30_", "_CAI_PLAN_UNUSED_31_", "_CAI_PLAN_UNUSED_32_", "_CAI_PLAN_UNUSED_33_",
    "_CAI_PLAN_UNUSED_34_", "_CAI_PLAN_UNUSED_35_", "_CAI_PLAN_UNUSED_36_", "_CAI_PLAN_UNUSED_37_",
    "_CAI_PLAN_UNUSED_38_", "_CAI_PLAN_UNUSED_39_", "_CAI_PLAN_UNUSED_40_", "_CAI_PLAN_UNUSED_41_",
    "_CAI_PLAN_UNUSED_42_", "_CAI_PLAN_UNUSED_43_", "_CAI_PLAN_UNUSED_44_", "_CAI_PLAN_UNUSED_45_",
    "_CAI_PLAN_UNUSED_46_", "_CAI_PLAN_UNUSED_47_", "_CAI_PLAN_UNUSED_48_", "_CAI_PLAN_UNUSED_49_",
    "_CAI_PLAN_UNUSED_50_", "_CAI_PLAN_UNUSED_51_", "_CAI_PLAN_UNUSED_52_", "_CAI_PLAN_UNUSED_53_",
    "_CAI_PLAN_UNUSED_54_", "_CAI_PLAN_UNUSED_55_", "_CAI_PLAN_UNUSED_56_", "_CAI_PLAN_UNUSED_57_",
    "_CAI_PLAN_UNUSED_58_", "_CAI_PLAN_UNUSED_59_", "_CAI_PLAN_UNUSED_60_", "_CAI_PLAN_UNUSED_61_",
    "_CAI_PLAN_UNUSED_62_", "_CAI_PLAN_UNUSED_63_", "_CAI_PLAN_UNUSED_64_", "_CAI_PLAN_UNUSED_65_",
    "_CAI_PLAN_UNUSED_66_", "_CAI_PLAN_UNUSED_67_",
    "_CAI_PLAN_AIR_IDLE_", "_CAI_PLAN_AIR_PEACETIME_REBASE_", "_CAI_PLAN_AIR_REORGANIZE_",
    "_CAI_PLAN_AIR_AIR_SUPREMACY_", "_CAI_PLAN_AIR_INTERDICTION_", "_CAI_PLAN_AIR_GROUND_ATTACK_",
    "_CAI_PLAN_AIR_LOGISTICAL_STRIKE_", "_CAI_PLAN_AIR_RUNWAY_CRATERING_", "_CAI_PLAN_AIR_STRATEGIC_STRIKE_",
    "_CAI_PLAN_AIR_NUKE_STRIKE_", "_CAI_PLAN_AIR_INSTALLATION_STRIKE_", "_CAI_PLAN_AIR_NAVAL_STRIKE_",
    "_CAI_PLAN_AIR_PORT_STRIKE_", "_CAI_PLAN_AIR_BOMB_CONVOYS_", "_CAI_PLAN_AIR_AIRBORNE_ASSULT_",
    "_CAI_PLAN_AIR_AIR_SUPPLY_",
};

}  // namespace

const char* GetAIPlanTypeName(int32_t type)
{
    // Valid indices run from 0 to 83; -1 or 84 gives null, which GetTypeName answers with the
    // plan's own name buffer.
    return type >= 0 && type < kAIPlanTypeCount ? kPlanTypeNames[type] : nullptr;
}

CAIPlan::CAIPlan(CAIAgent* planOwner)
    : CAIAgent(planOwner ? planOwner->country : nullptr), owner(planOwner), root(this)
{
}

void CAIPlan::SetParent(CAIAgent* newParent)
{
    // A null or non-plan parent starts a new chain. With plan B under A and A under the King, both
    // end with root A. Attach from the top down, since this assigns no root but its own.
    CAIPlan* parentPlan = newParent && newParent->IsPlan() ? newParent->AsPlan() : nullptr;
    root = parentPlan ? parentPlan->root : this;
    CAIAgent::SetParent(newParent);
}

void CAIPlan::PostKill()
{
    // The cast relies on IsKing; for an owner of another kind nothing is forgotten here.
    if (owner && owner->IsKing())
        static_cast<CAIKing*>(owner)->ForgetPlan(this);
    CAIAgent::PostKill();
}

void CAIPlan::Start()
{
    start_date = Today();
    CAIAgent::Start();
}

CUnit* CAIPlan::ChooseUnit(CUnit* unit)
{
    if (!unit)
        return nullptr;
    if (unit->IsLandUnit())
        return ChooseArmy(unit->AsLandUnit());
    if (unit->IsNavalUnit())
        return ChooseFleet(unit->AsNavalUnit());
    if (unit->IsAirUnit())
        return ChooseAirUnit(unit->AsAirUnit());
    return unit;
}

const char* CAIPlan::GetTypeName() const
{
    const char* table = GetAIPlanTypeName(GetPlanType());
    return table ? table : name;
}

void CAIPlan::OnChildCancelled(CAIAgent* child)
{
    // The child is dropped even when this plan is inactive; only the cancel depends on that.
    DropChild(child);
    if (IsActive())
        Cancel();
}

void CAIPlan::WatchUnit(CUnit* unit)
{
    if (root != this)
        root->WatchUnit(unit);
    else
        CAIAgent::WatchUnit(unit);
}

void CAIPlan::ReleaseAllUnits()
{
    // Called on any plan of the chain, this releases the units of the whole chain, not just those
    // the caller added.
    if (root != this)
        root->ReleaseAllUnits();
    else
        CAIAgent::ReleaseAllUnits();
}

bool CAIPlan::HasUnit(CUnit* unit) { return root != this ? root->HasUnit(unit) : CAIAgent::HasUnit(unit); }

void CAIPlan::RemoveUnit(CUnit* unit)
{
    if (root != this)
        root->RemoveUnit(unit);
    else
        CAIAgent::RemoveUnit(unit);
}

void CAIPlan::AddUnit(CUnit* unit)
{
    if (root != this)
        root->AddUnit(unit);
    else
        CAIAgent::AddUnit(unit);
}

float CAIPlan::Outranks(CAIPlan* other) const
{
    if (!other)
        return 0.0f;
    // The test is strict: roots at 2.0 and 1.5 give 1.0, but two at 2.0 give 0.0 either way, so
    // equal plans never outrank each other. A lower plan's own priority plays no part.
    return other->root->priority < root->priority ? 1.0f : 0.0f;
}

CAIPlan* CAIPlan::CreateCopy(CAIAgent* newParent)
{
    (void)newParent;
    LogDebug("No virtual constructor for %s!\n", GetTypeName());
    return nullptr;
}
