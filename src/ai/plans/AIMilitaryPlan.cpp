/*
 * Runs the cycle shared by military plans: compare wanted with held power, ask the King for the
 * difference, gather, then attack. MilitaryTick drives it and reposts itself, while combat,
 * movement and peace events can finish the plan or redirect it between ticks. Derived plans supply
 * the army list, the wanted power, the gathering place and the test for a secured target. The
 * state, engaged, wanted_power and held_power fields link the steps, so powers must be computed
 * before RequestPower or UpdateState reads them.
 */
#include "ai/plans/AIMilitaryPlan.h"

#include <vector>

#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Copies the pointers because orders given during a loop can change the list itself.
std::vector<CUnit*> Snapshot(const CUnitList* list)
{
    std::vector<CUnit*> out;
    if (list)
        for (const CLinkedListNode<CUnit*>* n = list->head; n; n = n->next)
            if (n->value && !n->removed)
                out.push_back(n->value);
    return out;
}

}  // namespace

void CAIBattleSide::AddUnit(const CUnit* unit)
{
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
        const CDivision* d = n->removed ? nullptr : n->value;
        if (!d)
            continue;
        ++divisions;
        // Losses still pending are taken off first. A division with organisation 40 and a pending
        // loss of 32 is left with 8, below a quarter of 40, and counts as weak.
        const float org = d->organisation - d->pending_organisation_loss;
        if (org <= 0.25f * d->organisation || d->strength <= 15.0f)
            ++weak;
        // Strength 80 with organisation 30 left and no strength loss pending adds 80 * 30 * 0.01 =
        // 24.
        power += (d->strength - d->pending_strength_loss) * org * 0.01f;
    }
}

// Bad when the own share of weak divisions exceeds the enemy's by more than 0.33, or own power is
// below half of the enemy's. With 3 of 6 weak against 1 of 10, 0.5 exceeds 0.43. A side without
// divisions means no battle to judge.
bool IsBattleGoingBadly(const CAIBattleSide& own, const CAIBattleSide& enemy)
{
    if (own.divisions == 0 || enemy.divisions == 0)
        return false;
    const float ownWeak = static_cast<float>(own.weak) / static_cast<float>(own.divisions);
    const float enemyWeak = static_cast<float>(enemy.weak) / static_cast<float>(enemy.divisions);
    if (enemyWeak + 0.33f < ownWeak)
        return true;
    return own.power / enemy.power < 0.5f;
}

CAIKing* CAIMilitaryPlan::GetKing() const
{
    // The cast depends on the IsKing test; a plan owned by another kind of agent gets null, and
    // callers must allow for that.
    return owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr;
}

void CAIMilitaryPlan::StartMilitary()
{
    CAIForcePlan::Start();
    Subscribe(kAIHubPeace, IsPlan());
    Subscribe(kAIHubCombatResult, IsPlan());
    // RequestPower works from the difference between the two powers, so both are computed before
    // it.
    ComputeWantedPower();
    ComputeHeldPower();
    RequestPower();
    state = kGathering;
    gathering_province = ChooseGatheringProvince(nullptr);
    PostAITick(1, 0);
}

void CAIMilitaryPlan::StopMilitary()
{
    Unsubscribe(kAIHubCombatResult);
    Unsubscribe(kAIHubPeace);
    CAIAgent::Stop();
}

float CAIMilitaryPlan::EstimateWantedPower()
{
    return static_cast<float>(EnemyDivisionsIn(target) + 1);
}

// Armies held by child agents count as well; without them the plan would ask the King again for
// troops it already has.
float CAIMilitaryPlan::ComputeHeldPower()
{
    float sum = GetOwnPower();
    for (const CLinkedListNode<CAIAgent*>* n = children.head; n; n = n->next)
        if (CAIAgent* child = n->removed ? nullptr : n->value)
            if (const CUnitList* list = child->GetArmyList())
                sum += static_cast<float>(list->SumDivisionCounts());
    held_power = sum;
    return sum;
}

float CAIMilitaryPlan::GetOwnPower()
{
    const CUnitList* own = GetOwnArmies();
    return own ? static_cast<float>(own->SumDivisionCounts()) : 0.0f;
}

// Two thresholds keep the state from flickering. With 8 wanted, the attack needs more than 6 held,
// and an attacking plan goes back to gathering below 2.
void CAIMilitaryPlan::UpdateState()
{
    const int32_t type = GetPlanType();
    // These plan types, and a plan without a gathering province, skip gathering and attack at
    // once.
    if (type == 3 || type == 14 || type == 15 || !gathering_province) {
        state = kAttacking;
        return;
    }
    if (state == kAttacking) {
        if (held_power < wanted_power * 0.25f) {
            gathering_province = ChooseGatheringProvince(nullptr);
            state = kGathering;
        }
        return;
    }
    if (!(held_power > wanted_power * 0.75f))
        return;
    float inPlace = 0.0f;
    bool allThere = true;
    const std::vector<CUnit*> armies = Snapshot(GetOwnArmies());
    for (CUnit* unit : armies) {
        const CProvince* at = unit->GetProvince();
        if (at && (at == target || at == gathering_province))
            inPlace += 1.0f;  // the land unit's rating
        else
            allThere = false;
    }
    // An empty list passes too, as the held power may then lie entirely with child agents.
    if (allThere || armies.empty() || inPlace > wanted_power * 0.75f)
        state = kAttacking;
}

// A gathering plan counts as rested. An attacking one waits until its land divisions reach 98 % of
// their maximum organisation, so 58.8 out of 60.
bool CAIMilitaryPlan::IsRested()
{
    if (state != kAttacking)
        return true;
    for (CUnit* unit : Snapshot(GetOwnArmies())) {
        if (!unit->IsLandUnit())
            continue;
        for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
            const CDivision* d = n->removed ? nullptr : n->value;
            if (d && d->organisation < 0.98f * d->GetMaxOrganisation())
                return false;
        }
    }
    return true;
}

void CAIMilitaryPlan::Engage()
{
    engaged = 1;
    CProvince* destination = target;
    if (state == kGathering && gathering_province)
        destination = gathering_province;
    CUnitList* own = GetOwnArmies();
    if (own && own->head && own->head->value)
        MergeUnitsAt(own->head->value, own);
    for (CUnit* unit : Snapshot(own)) {
        // Earlier orders may have handed it on.
        if (!own->Contains(unit) || unit->IsMoving() || unit->IsInBattle())
            continue;
        const CProvince* at = unit->GetProvince();
        if (at == target || at == destination)
            continue;
        // The call is virtual, so a derived plan can choose the route. A unit that cannot be sent
        // is offered to the owner.
        const int32_t result = SendUnit(unit, destination, 0);
        if (result == 2 || result == 3)
            OfferUnitTo(owner, unit);
    }
}

void CAIMilitaryPlan::RateUnit(CLandUnit* army)
{
    (void)rating_weights;
    if (!army)
        return;
    if (CAIKing* king = GetKing())
        king->RequestArmies(this, 1.0f, target, 0);
}

void CAIMilitaryPlan::RequestPower()
{
    if (!IsActive())
        return;
    const float missing = wanted_power - held_power;
    CAIKing* king = GetKing();
    // An open request is resized, not doubled. It drops to 0 when the shortfall is 1 or less,
    // while a first request is made for any shortfall above 0.
    if (auto* request = static_cast<CAIUnitTask*>(requests[5]))
        request->SetAmount(missing > 1.0f ? missing : 0.0f);
    else if (missing > 0.0f && king)
        king->RequestArmies(this, missing, target, 0);
    if (missing > 0.0f && country) {
        const CUnitList* own = GetOwnArmies();
        // Counts the country's units outside both this plan and the root agent's list. With 10
        // units, 4 here and 6 at the root, none is left to send, and the plan gives up its own.
        const int32_t left = country->units.GetCount() - (own ? own->GetCount() : 0) - GetRoot()->units.GetCount();
        if (left < 1)
            ReleaseAllUnits();
    }
}

void CAIMilitaryPlan::MilitaryTick()
{
    if (!IsActive())
        return;
    ComputeHeldPower();
    UpdateState();
    // Posted before the steps that may return early, so a plan that stays active wakes again:
    // after 1 to 5 hours once engaged, otherwise after 3 to 9.
    PostAITickHours(engaged ? plat::Random() % 5 + 1 : plat::Random() % 7 + 3, 0);
    if (IsRested())
        Engage();
    // The orders given by Engage may have ended the plan.
    if (!IsActive())
        return;
    UpdateState();
    // A losing battle skips the security test and the new request for this tick; the plan itself
    // goes on.
    if (IsLosingBattle())
        return;
    if (IsTargetSecured()) {
        Finish();
        return;
    }
    ComputeWantedPower();
    ComputeHeldPower();
    RequestPower();
    if (!engaged && IsRested())
        Engage();
}

// False for a country under human military control, and false unless a land neighbour of the
// target is held by the country, an ally or a holder granting access. Units outside battle are
// left out on both sides.
bool CAIMilitaryPlan::IsLosingBattle() const
{
    if (!country || !target || country->IsMilitarilyControlledByHuman())
        return false;
    const CDiplomacy* diplomacy = country->GetDiplomacy();
    bool friendNearby = false;
    for (int32_t i = 0; i < target->GetNeighbourCount() && !friendNearby; ++i) {
        const CProvince* nb = ProvinceAt(target->neighbours[i].id);
        const CCountry* holder = nb && nb->IsLand() ? nb->controller : nullptr;
        if (!holder)
            continue;
        const uint32_t id = holder->GetIndex();
        friendNearby = holder == country || (diplomacy && (diplomacy->IsAlliedWith(id) || diplomacy->HasMilitaryAccess(id)));
    }
    if (!friendNearby)
        return false;
    CAIBattleSide own, enemy;
    for (CUnit* unit : Snapshot(const_cast<CAIMilitaryPlan*>(this)->GetOwnArmies()))
        if (unit->IsInBattle())
            own.AddUnit(unit);
    const uint32_t me = country->GetIndex();
    for (const CLinkedListNode<CUnit*>* n = target->units.head; n; n = n->next) {
        const CUnit* unit = n->removed ? nullptr : n->value;
        if (unit && unit->IsInBattle() && unit->GetOwner() && unit->GetOwner()->IsAtWarWith(me))
            enemy.AddUnit(unit);
    }
    return IsBattleGoingBadly(own, enemy);
}

void CAIMilitaryPlan::OnArmyCombatStarted(CLandUnit* army)
{
    if (!army)
        return;
    if (IsTargetSecured()) {
        Finish();
        return;
    }
    // An army fighting away from the target is offered to the owner, and the power is worked out
    // again without it.
    if (army->GetProvince() != target) {
        OfferUnitTo(owner, army);
        ComputeHeldPower();
        RequestPower();
    } else if (!engaged) {
        Engage();
    }
}

void CAIMilitaryPlan::OnArmyMoved(CLandUnit* army)
{
    // Acts when the army has just left the target and the target is secured, which must be tested
    // before the target changes below.
    if (!army || !target || army->prevProvince != target->identifier || !IsTargetSecured())
        return;
    engaged = 0;
    CProvince* at = army->GetProvince();
    if (at && AcceptsFollowUpTarget(at)) {
        target = at;
        if (!engaged)
            Engage();
    } else {
        Finish();
    }
}

void CAIMilitaryPlan::OnPeace(CCountry* a, CCountry* b)
{
    if ((a == country || b == country) && IsTargetSecured())
        Finish();
}
