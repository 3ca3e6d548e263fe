// What every agent does to the map: hand units over, move province responsibility and pool amounts,
// order units along paths, stop them, merge them and count enemies. Orders go out as requests.
#include "ai/AIAgent.h"

#include <vector>

#include "ai/AIKing.h"
#include "ai/AIPlan.h"
#include "ai/plans/AITransport.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/StrategicRedeployment.h"
#include "database/MiscConstants.h"
#include "units/Division.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/PathFinders.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// Dispatches on the unit's kind; whatever is neither land nor air is treated as naval. The answer
// comes from the agent's own override, and the base hooks refuse with false.
bool AssignByKind(CAIAgent* agent, CUnit* unit)
{
    if (unit->IsLandUnit())
        return agent->AssignArmy(unit->AsLandUnit());
    if (unit->IsAirUnit())
        return agent->AssignAirUnit(unit->AsAirUnit());
    return agent->AssignFleet(unit->AsNavalUnit());
}

void ReleaseByKind(CAIAgent* agent, CUnit* unit)
{
    if (unit->IsLandUnit())
        agent->ReleaseArmy(unit->AsLandUnit());
    else if (unit->IsAirUnit())
        agent->ReleaseAirUnit(unit->AsAirUnit());
    else
        agent->ReleaseFleet(unit->AsNavalUnit());
}

// The result can be null, as the base getters keep no lists, so callers test it before use.
CUnitList* ListByKind(CAIAgent* agent, const CUnit* unit)
{
    if (unit->IsLandUnit())
        return agent->GetArmyList();
    if (unit->IsAirUnit())
        return agent->GetAirList();
    return agent->GetFleetList();
}

// A plan that still holds the province files a request of the kind with its owner, the King.
void FileProvinceRequest(CAIAgent* target, CProvince* province, int32_t kind)
{
    // ReceiveProvince runs before this and an override may pass the province on, so the id is
    // compared again: a request is filed only while the target is still the one responsible.
    if (!target->IsPlan() || province->ai_agent != target->GetId())
        return;
    CAIAgent* owner = target->GetOwner();
    if (owner && owner->IsKing())
        static_cast<CAIKing*>(owner)->AddPlanRequest(kind, target->AsPlan());
}

void SendMergeRequest(CUnit* stays, CUnit* merged)
{
    // Slot 14 names the unit that stays and slot 20 the one that is absorbed; swapping them would
    // merge the wrong way round.
    auto* event = new CKVEvent26G(_CKVEVT_REQUEST_MERGE_, kGameServerOwnId);
    event->SetId(14, stays->GetId());
    event->SetId(20, merged->GetId());
    SendEventNowHostOrClient(event);
}

}  // namespace

bool CAIAgent::OfferUnitTo(CAIAgent* agent, CUnit* unit)
{
    if (!agent || !unit || !agent->IsActive())
        return false;
    return AssignByKind(agent, unit);
}

bool CAIAgent::OfferUnitsTo(CAIAgent* agent, CUnitList& list)
{
    bool ok = true;
    // The next node is read before the offer, because an agent that takes the unit may unlink the
    // current node. After a refusal the walk goes on without offering: of three units with the
    // second refused, the first stays with the agent, the third is never asked and the result is
    // false.
    for (CLinkedListNode<CUnit*>* n = list.head; n;) {
        CLinkedListNode<CUnit*>* next = n->next;
        CUnit* unit = n->removed ? nullptr : n->value;
        if (unit && !unit->deleting) {
            if (ok && agent && agent->IsActive())
                ok = AssignByKind(agent, unit);
            else
                ok = false;
        }
        n = next;
    }
    return ok;
}

void CAIAgent::AssignUnit(CUnit* unit)
{
    if (!unit)
        return;
    // The previous commander lets go before the new one is written, so nothing its release does to
    // the unit can undo the assignment below.
    CAIAgent* previous = GetCommandingAgent(unit);
    if (previous && previous != this)
        ReleaseByKind(previous, unit);
    if (!cancelled && !finished) {
        SetCommandingAgent(unit, this);
        CUnitList* list = ListByKind(this, unit);
        // The check keeps a unit from being listed twice when it is assigned again to the same
        // agent. An agent without a list of this kind still becomes the commander.
        if (list && !list->Contains(unit))
            list->AddHead(unit);
    } else {
        SetCommandingAgent(unit, nullptr);
    }
}

void CAIAgent::TransferProvince(CAIAgent* target, CProvince* province)
{
    if (!target || !province)
        return;
    // The answer is ignored: the transfer goes through whether or not this agent held the
    // province. The id is written before ReceiveProvince so that the target's override already
    // finds itself responsible.
    ReleaseProvince(province);
    province->ai_agent = target->GetId();
    target->ReceiveProvince(province);
    FileProvinceRequest(target, province, 8);
}

void CAIAgent::TransferPortProvince(CAIAgent* target, CProvince* province)
{
    if (!target || !province)
        return;
    ReleasePortProvince(province);
    // Ports use the same ai_agent field as land responsibility, so a province has one responsible
    // agent at a time and the latest transfer wins.
    province->ai_agent = target->GetId();
    target->ReceivePortProvince(province);
    FileProvinceRequest(target, province, 9);
}

void CAIAgent::AssignPortProvince(CProvince* province)
{
    if (!province)
        return;
    province->ai_agent = GetId();
    ReceivePortProvince(province);
    FileProvinceRequest(this, province, 9);
}

void CAIAgent::TransferPool0(CAIAgent* plan, float amount)
{
    if (!plan)
        return;
    // The request goes to this agent's King, not the plan's, and is filed even when the plan is
    // inactive. The amount moves only to an active plan, so otherwise this pool keeps it.
    if (plan->IsPlan()) {
        CAIAgent* owner = GetOwner();
        if (owner && owner->IsKing())
            static_cast<CAIKing*>(owner)->AddPlanRequest(0, plan->AsPlan());
    }
    if (plan->IsActive()) {
        TakeFromPool0(amount);
        plan->AddToPool0(amount);
    }
}

void CAIAgent::TransferPool1(CAIAgent* agent, float amount)
{
    // Unlike pool 0, the amount is taken first and without conditions: with a null agent it leaves
    // this pool and goes to nobody. Pools 2 to 4 work the same way.
    TakeFromPool1(amount);
    if (agent)
        agent->AddToPool1(amount);
}

void CAIAgent::TransferPool2(CAIAgent* agent, float amount)
{
    TakeFromPool2(amount);
    if (agent)
        agent->AddToPool2(amount);
}

void CAIAgent::TransferPool3(CAIAgent* agent, float amount)
{
    TakeFromPool3(amount);
    if (agent)
        agent->AddToPool3(amount);
}

void CAIAgent::TransferPool4(CAIAgent* agent, float amount)
{
    TakeFromPool4(amount);
    if (agent)
        agent->AddToPool4(amount);
}

int32_t CAIAgent::SendUnit(CUnit* unit, CProvince* target, int32_t stepsToDrop)
{
    if (!unit)
        return 3;
    if (unit->IsLandUnit()) {
        CLandPathFinder finder;
        return MoveAlongPath(unit, target, finder, stepsToDrop);
    }
    if (unit->IsAirUnit()) {
        CAirPathFinder finder;
        return MoveAlongPath(unit, target, finder, stepsToDrop);
    }
    CNavalPathFinder finder;
    return MoveAlongPath(unit, target, finder, stepsToDrop);
}

// Same choice by kind as SendUnit, but land and naval units get the AI path finders; air units use
// the same finder in both.
int32_t CAIAgent::SendUnitAvoidingEnemies(CUnit* unit, CProvince* target, int32_t stepsToDrop)
{
    if (!unit)
        return 3;
    if (unit->IsLandUnit()) {
        CAILandPathFinder finder;
        return MoveAlongPath(unit, target, finder, stepsToDrop);
    }
    if (unit->IsAirUnit()) {
        CAirPathFinder finder;
        return MoveAlongPath(unit, target, finder, stepsToDrop);
    }
    CAINavalPathFinder finder;
    return MoveAlongPath(unit, target, finder, stepsToDrop);
}

int32_t CAIAgent::SendArmyAvoidingEnemies(CUnit* unit, CProvince* target, int32_t stepsToDrop)
{
    // The finder is fixed without asking the unit's kind, so the caller must pass a land unit. A
    // null unit gives 2 here, from MoveAlongPath, not the 3 of SendUnitAvoidingEnemies.
    CAILandPathFinder finder;
    return MoveAlongPath(unit, target, finder, stepsToDrop);
}

int32_t CAIAgent::SendFleetAvoidingEnemies(CUnit* unit, CProvince* target, int32_t stepsToDrop)
{
    CAINavalPathFinder finder;
    return MoveAlongPath(unit, target, finder, stepsToDrop);
}

int32_t CAIAgent::MoveAlongPath(CUnit* unit, CProvince* target, CPathFinder& finder, int32_t stepsToDrop)
{
    if (!unit || !target)
        return 2;
    // Tested before CanTakeOrders, so a unit already in the target province answers 1 even when it
    // could not be ordered.
    if (unit->province == target->identifier)
        return 1;
    if (!unit->CanTakeOrders())
        return 3;
    CProvince* start = unit->GetProvince();
    if (!start || !finder.FindPath(unit, start, target))
        return 2;
    // Steps go from the far end, so the unit stops short of the target: a path of A, B, C with one
    // step dropped ends at B. Dropping as many steps as the path has, or more, empties it, and the
    // unit is halted instead.
    for (int32_t i = 0; i < stepsToDrop && finder.tail; ++i)
        finder.RemoveNode(finder.tail);
    if (finder.IsEmpty()) {
        HaltUnit(unit);
        return 1;
    }
    // The id is copied while the unit surely exists; after each routed event the pointer may be
    // stale and only the id can find the unit again.
    const CObjectId unitId = unit->GetId();
    bool first = true;
    for (CLinkedListNode<CProvince*>* n = finder.head; n; n = n->next) {
        CProvince* step = n->value;
        if (!step)
            continue;
        if (first) {
            if (unit->mission.type != 0 && unit->mission.type != 1)
                CMission::Cancel(unit);
            // The move target travels as a player's order sets it: written here, on the host alone,
            // the two machines' units parted.
            SendSetTask(unit, 1, static_cast<int32_t>(step->identifier));
        }
        auto* event = new CKVEvent30(_CKVEVT_UNITMOVE_ADD_DEST_, kUnitServerId);
        event->SetId(14, unitId);
        event->SetU16(20, static_cast<uint16_t>(step->identifier));
        // Only the first step sent carries 1 here. Null steps are skipped without clearing the
        // flag, so it goes to the first real province.
        event->SetU8(22, first ? 1 : 0);
        event->SetU8(23, 0);
        event->SetId(24, kNullId);
        RouteEventNow(event);
        first = false;
        // A step can end in the unit's deletion.
        CDynamicReceiver* still = FindDynamicObject(unitId);
        if (!still)
            break;
        unit = static_cast<CUnit*>(still);
    }
    // 0 says that the orders went out; the unit itself may have been deleted on the way.
    return 0;
}

void CAIAgent::StopUnit(CUnit* unit)
{
    if (!unit)
        return;
    // The computer runs on the host alone: a stop written here only would leave a client's unit
    // moving (its supplies, organisation and path parting from the host's).
    const bool standing = !unit->IsMoving() && (!unit->combats.IsEmpty() ||
                                                (unit->mission.task == 0 && unit->mission.location == int32_t(unit->province)));
    // A unit that is not moving but is in combat counts as standing whatever its task, so its
    // battle is not disturbed by a cancel.
    if (!standing)
        UnitServer::SendMoveCancel(unit);
}

void CAIAgent::HaltUnit(CUnit* unit)
{
    if (!unit || unit->movePath.IsEmpty() || !unit->CanTakeOrders())
        return;
    // The commander and the list entries are taken away before the cancel, so that hooks reached
    // through them do not find this agent. The old commander is remembered because it need not be
    // this agent.
    CAIAgent* previous = GetCommandingAgent(unit);
    SetCommandingAgent(unit, nullptr);
    CUnitList* lists[3] = {GetArmyList(), GetFleetList(), GetAirList()};
    bool held[3] = {};
    // Remove reports whether the unit was really in the list, so that it is later put back only
    // where it had been.
    for (int32_t i = 0; i < 3; ++i)
        held[i] = lists[i] && lists[i]->Remove(unit);
    UnitServer::CancelMove(unit);
    // Whatever the cancellation set off may have handed the unit to another agent.
    if (!unit->deleting && unit->ai_agent.IsNull()) {
        for (int32_t i = 0; i < 3; ++i)
            if (held[i])
                lists[i]->AddTail(unit);
        SetCommandingAgent(unit, previous);
    }
}

bool CAIAgent::ShouldRedeployStrategically(CUnit* unit, int32_t targetId)
{
    if (!unit || !country || !IsProvinceIdInMap(targetId))
        return false;
    CCountry* controller = unit->GetController();
    if (!controller || !HasStrategicRedeployment(*controller) || !controller->CanRedeployUnitTo(unit, targetId))
        return false;
    const uint32_t target = static_cast<uint32_t>(targetId);
    const int32_t hours = UnitServer::GetMoveTime(unit, unit->province, target);
    // A march this long settles the matter at once, before the division budget or the costs are
    // looked at.
    if (hours >= GameConstants.ai.integer[24])
        return true;
    const int32_t days = country->GetStrategicRedeploymentTime(unit, target);
    int32_t landDivisions = 0;
    for (const CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next)
        if (const CUnit* u = n->removed ? nullptr : n->value; u && u->IsLandUnit())
            landDivisions += u->divisions.GetCount();
    const int32_t redeploying = CountUnitsRedeploying(*country);
    // The share is cut to a whole number before the subtraction: 100 land divisions at a
    // preference of 0.25 with 5 redeploying leave a budget of 20.
    const int32_t budget =
        static_cast<int32_t>(static_cast<float>(landDivisions) * country->ai_prefs.max_redeploying) - redeploying;
    // Redeployment must beat the march by more than a day: at 3 days, a march of 96 hours or less
    // is walked. The 64-bit arithmetic keeps large day counts from overflowing.
    if (static_cast<int64_t>(hours) <= 24 * (static_cast<int64_t>(days) + 1))
        return false;
    // Too large a unit is turned down, except that one with an immobile division passes over the
    // budget.
    if (unit->divisions.GetCount() > budget && !unit->HasImmobileDivision())
        return false;
    if (static_cast<int64_t>(hours) > 24 * static_cast<int64_t>(country->ai_prefs.strat_redeploy_threshold))
        return true;
    // Supplies spent on the march against the redeployment's cost.
    float supplies = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (const CDivision* d = n->removed ? nullptr : n->value)
            supplies += d->GetSupplyUse(true);
    if (!unit->movePath.IsEmpty())
        supplies *= 0.25f;
    supplies *= GameConstants.economy.value[18];
    const float marched = supplies * static_cast<float>(hours);
    const float cost = static_cast<float>(redeploying) * static_cast<float>(days) * GameConstants.economy.value[16];
    // Redeployment must win with a tenth to spare. With marched at 240 the right side is 40: a
    // cost of 25 gives 38.5 and redeploys, a cost of 30 gives 44 and marches.
    return (cost + marched / 24.0f) * 1.1f < marched / 6.0f;
}

int32_t CAIAgent::ShipArmy(CLandUnit* army, CProvince* destination)
{
    if (!army || !destination)
        return 2;
    if (army->province == destination->identifier)
        return 1;
    if (!army->CanTakeOrders())
        return 3;
    CAIAgent* planOwner = GetOwner();
    if (!planOwner)
        return 2;
    auto* transport = new AITransport(planOwner);
    transport->SetParent(this);
    transport->Init(army, destination);
    // Init has set the priority by now; a slightly negative one such as -0.05 is still accepted.
    // The plan joins the children only after this test, so a refused one can be deleted without
    // unlinking it.
    if (transport->priority < -0.1f) {
        // Refused: the army stays with its commander.
        delete transport;
        return 2;
    }
    AddChild(transport);
    // The old commander gives up the army before the transport begins, so that two agents do not
    // direct it at once.
    if (CAIAgent* commander = GetCommandingAgent(army))
        commander->ReleaseArmy(army);
    transport->Begin(army);
    return 0;
}

bool CAIAgent::MergeUnitsAt(CUnit* unit, CUnitList* list)
{
    if (!list || !unit)
        return false;
    CProvince* at = unit->GetProvince();
    if (!at || at->HasCombat() || unit->retreating || unit->GetController() != unit->GetOwner())
        return false;
    const uint32_t destination = unit->GetDestination();
    const bool fleet = unit->IsNavalUnit();
    // A fleet in a land province lies in the port's own unit list, so its partners are sought
    // there; at sea and for other kinds the province's list serves.
    CUnitList* candidates = fleet && at->IsLand() && at->port_units ? &at->port_units->units : &at->units;
    const CObjectId me = GetId();
    std::vector<CUnit*> merged;
    for (CLinkedListNode<CUnit*>* n = candidates->head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        // Partners must share commander, destination and controller, so a merge never pulls a unit
        // off a different route or out of another agent's hands.
        if (!u || u == unit || u->ai_agent != me || u->retreating || u->GetDestination() != destination ||
            u->IsNavalUnit() != fleet || u->GetController() != unit->GetController())
            continue;
        merged.push_back(u);
    }
    // The requests run at once on the host: the province's list is not walked while they do.
    for (CUnit* u : merged) {
        // Commander and list entry are cleared before the request, since the merged unit may no
        // longer exist once it has run.
        SetCommandingAgent(u, nullptr);
        list->Remove(u);
        SendMergeRequest(unit, u);
    }
    return !merged.empty();
}

bool CAIAgent::MergeAtByKind(CUnit* unit)
{
    if (!unit)
        return false;
    if (unit->IsLandUnit())
        return MergeUnitsAt(unit, GetArmyList());
    if (unit->IsNavalUnit())
        return MergeUnitsAt(unit, GetFleetList());
    return MergeUnitsAt(unit, GetAirList());
}

bool CAIAgent::MergeArmiesAt(CLandUnit* army) { return MergeUnitsAt(army, GetArmyList()); }

bool CAIAgent::MergeFleetsAt(CNavalUnit* fleet) { return MergeUnitsAt(fleet, GetFleetList()); }

bool CAIAgent::MergeUnits(CUnit* unit, CUnitList* list)
{
    if (!list || !unit)
        return false;
    CProvince* at = unit->GetProvince();
    if (!at || at->HasCombat() || unit->retreating)
        return false;
    // Gathered first because the second loop removes entries from the very list walked here.
    // Commander, destination and kind are not compared, so the caller answers for what the list
    // holds.
    std::vector<CUnit*> merged;
    for (CLinkedListNode<CUnit*>* n = list->head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (u && u != unit && u->province == unit->province)
            merged.push_back(u);
    }
    for (CUnit* u : merged) {
        CAIAgent* commander = GetCommandingAgent(u);
        if (commander && commander->IsFront() && u->IsLandUnit())
            ReleaseArmy(u->AsLandUnit());
        SetCommandingAgent(u, nullptr);
        list->Remove(u);
        SendMergeRequest(unit, u);
    }
    return !merged.empty();
}

int32_t CAIAgent::EnemyDivisionsIn(CProvince* province) const
{
    return province ? province->units.CountDivisionsAtWarWith(country) : 0;
}

int32_t CAIAgent::EnemyDivisionsAround(CProvince* province) const
{
    if (!province)
        return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < province->GetNeighbourTotal(); ++i) {
        CProvince* nb = ProvinceAt(province->GetNeighbourRecord(i).id);
        // Land counts only land neighbours and sea only sea ones, and the province itself is left
        // out: land neighbours with 3 and 2 enemy divisions beside a sea zone with 4 give 5.
        if (nb && nb->IsWater() == province->IsWater())
            sum += EnemyDivisionsIn(nb);
    }
    return sum;
}
