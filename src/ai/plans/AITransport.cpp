/*
 * Takes one army along a planned route by issuing move orders and letting each arrival report
 * start the next step. Init finds the route, and Begin, which relies on it, marches the army up to
 * the water and asks the King for a fleet. Reports then lead through OnArmyMoved and OnFleetMoved
 * to LoadArmy, MoveToUnloadPoint and StartUnloading. Two shared fields hold the phase: while
 * awaiting_fleet is 1, transfer_point is the sea zone for boarding; MoveToUnloadPoint clears the
 * flag and moves the point on to the landing. OnTimer picks up journeys that have stalled.
 */
#include "ai/plans/AITransport.h"

#include "ai/AIKing.h"
#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Unit.h"

namespace {

// One add-destination request for the unit, run at once on the host.
void PostStep(CUnit* unit, const CProvince* step, bool first)
{
    // Callers pass first as true for the opening step of a path and false for the steps after it,
    // so a run of calls forms one journey.
    auto* event = new CKVEvent30(_CKVEVT_UNITMOVE_ADD_DEST_, kUnitServerId);
    event->SetId(14, unit->GetId());
    event->SetU16(20, static_cast<uint16_t>(step->identifier));
    event->SetU8(22, first ? 1 : 0);
    event->SetU8(23, 0);
    event->SetId(24, kNullId);
    RouteEventNow(event);
}

CUnit* FirstUnit(const CUnitList& list)
{
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (n->value && !n->removed)
            return n->value;
    return nullptr;
}

}  // namespace

AITransport::AITransport(CAIAgent* planOwner) : CAIForcePlan(planOwner), route(new CAITransportPathFinder) {}

AITransport::~AITransport() { delete route; }

void AITransport::Init(CLandUnit* army, CProvince* destination)
{
    priority = 1.0f;
    target = destination;
    route->RemoveAll();
    const int32_t transports = country ? country->units.CountTransports() : 0;
    CProvince* from = army ? army->GetProvince() : nullptr;
    // An army aboard has no province of its own, so the carrier's serves as the start, but only
    // when one agent commands both. Otherwise from stays null and the task is refused below.
    const bool aboard = army && !from && army->carrier && GetCommandingAgent(army->carrier) == GetCommandingAgent(army);
    if (aboard)
        from = army->carrier->GetProvince();
    if (!army || !destination || army->GetCountedDivisions() > transports || !from) {
        priority = -1.0f;
        return;
    }
    if (!route->FindPath(army, from, destination))
        route->RemoveAll();
    // The route keeps only provinces still to be entered: Begin orders a step for each land node
    // from the head, so the starting province must not be among them.
    if (route->head && route->head->value == from)
        route->RemoveNode(route->head);
    if (route->IsEmpty())
        priority = -1.0f;
}

void AITransport::Begin(CLandUnit* army)
{
    transfer_point = nullptr;
    CAIForcePlan::Start();
    AssignUnit(army);
    if (!army)
        return;
    if (!army->GetProvince()) {
        // Already aboard: the carrier comes along and sails at once.
        if (army->carrier && army->carrier->IsNavalUnit())
            AssignUnit(army->carrier);
        if (route->IsEmpty())
            Finish();
        else
            MoveToUnloadPoint();
        PostAITickHours(plat::Random() % 100 + 24, 0);
        return;
    }
    if (route->IsEmpty()) {
        Finish();
        return;
    }
    if (!army->CanTakeOrders()) {
        Cancel();
        return;
    }
    // On a route of land A, land B, sea S, land C the army gets steps to A and B, transfer_point
    // becomes S and the loop stops. C is reached later from the fleet.
    bool first = true;
    for (const CLinkedListNode<CProvince*>* n = route->head; n; n = n->next) {
        CProvince* p = n->removed ? nullptr : n->value;
        if (!p)
            continue;
        if (p->IsWater()) {
            transfer_point = p;
            // Water at the head means the army already stands on the embarkation coast, so an
            // older march is halted before it leads away.
            if (n == route->head && army->IsMoving())
                HaltUnit(army);
            break;
        }
        PostStep(army, p, first);
        first = false;
    }
    if (transfer_point) {
        awaiting_fleet = 1;
        if (owner && owner->IsKing())
            static_cast<CAIKing*>(owner)->RequestFleetTransport(this, 0.0f, army->GetCountedDivisions(), transfer_point, 1);
    } else {
        // Without water no fleet is needed, and with the flag at 0 OnArmyMoved finishes the plan
        // once the army stands still.
        awaiting_fleet = 0;
    }
    PostAITickHours(plat::Random() % 100 + 24, 0);
}

bool AITransport::AssignArmy(CLandUnit* army)
{
    AssignUnit(army);
    return true;
}

// Losing the last army cancels an active plan, as nothing is left to carry. The finished and
// cancelled tests keep a release during a hand-over from cancelling a plan that is already
// closing.
void AITransport::ReleaseArmy(CLandUnit* army)
{
    armies.Remove(army);
    if (IsActive() && !cancelled && !finished && armies.IsEmpty())
        Cancel();
}

bool AITransport::AssignFleet(CNavalUnit* fleet)
{
    // Fleets are asked for only with an embarkation zone.
    if (!fleet || !transfer_point)
        return false;
    const bool inZone = fleet->province == transfer_point->identifier;
    CNavalPathFinder naval;
    CProvince* at = fleet->GetProvince();
    // A fleet with no naval path to the zone is watched but not taken under command.
    if (!inZone && !(at && naval.FindPath(fleet, at, transfer_point))) {
        WatchUnit(fleet);
        return false;
    }
    if (!IsActive())
        return false;
    AssignUnit(fleet);
    MergeUnitsAt(fleet, &fleets);
    // A fleet already in the zone has no arrival to report, so the handler is called directly to
    // start the boarding.
    if (inZone) {
        OnFleetMoved(fleet);
        return true;
    }
    if (naval.head && naval.head->value == at)
        naval.RemoveNode(naval.head);
    bool first = true;
    for (const CLinkedListNode<CProvince*>* n = naval.head; n; n = n->next)
        if (n->value && !n->removed) {
            PostStep(fleet, n->value, first);
            first = false;
        }
    return true;
}

void AITransport::ReleaseFleet(CNavalUnit* fleet) { fleets.Remove(fleet); }

// Reads the phase from a standing army. With awaiting_fleet at 0 its journey is over; with 1, a
// province of its own means it waits ashore to board, and no province means it has just gone
// aboard.
void AITransport::OnArmyMoved(CLandUnit* army)
{
    if (!army || army->IsMoving())
        return;
    if (!awaiting_fleet)
        Finish();
    else if (army->GetProvince())
        LoadArmy();
    else
        MoveToUnloadPoint();
}

void AITransport::OnFleetMoved(CNavalUnit* fleet)
{
    if (!fleet)
        return;
    if (armies.IsEmpty()) {
        Cancel();
        return;
    }
    if (fleets.GetCount() > 1)
        MergeUnitsAt(fleet, &fleets);
    if (fleet->IsMoving())
        return;
    if (awaiting_fleet)
        LoadArmy();
    else
        StartUnloading();
}

// Boarding is a move order into the sea zone, given only when all fleets stand there together with
// room for the army. An army aboard or already moving gets no second order, so both handlers and
// the timer may call this.
void AITransport::LoadArmy()
{
    CUnit* army = FirstUnit(armies);
    if (!army || !transfer_point || army->carrier)
        return;
    if (fleets.GetCommonProvince() == transfer_point && fleets.HasTransportRoomFor(army)) {
        if (!army->IsMoving())
            PostStep(army, transfer_point, true);
        if (auto* request = static_cast<CAIUnitTask*>(requests[6]))
            request->SetAmount(0.0f);
    }
}

// Sails the stretch after transfer_point up to the next land. On a route of sea S1, sea S2, land B
// with the point at S1, the fleet gets a step to S2 and transfer_point becomes B.
void AITransport::MoveToUnloadPoint()
{
    const CLinkedListNode<CProvince*>* n = route->head;
    if (transfer_point) {
        for (const CLinkedListNode<CProvince*>* m = route->head; m; m = m->next)
            if (m->value == transfer_point && !m->removed) {
                n = m->next;
                break;
            }
    }
    bool first = true;
    for (; n; n = n->next) {
        CProvince* p = n->removed ? nullptr : n->value;
        if (!p)
            continue;
        if (p->IsLand()) {
            transfer_point = p;
            break;
        }
        fleets.AddMoveDestination(p->identifier, Today(), first ? 1 : 0);
        first = false;
    }
    awaiting_fleet = 0;
    // No sea step was posted, so the fleet is already in the last zone and no arrival report would
    // start the landing.
    if (first)
        StartUnloading();
}

void AITransport::StartUnloading()
{
    bool onRoute = false;
    for (const CLinkedListNode<CProvince*>* n = route->head; n && transfer_point; n = n->next)
        onRoute = onRoute || (!n->removed && n->value == transfer_point);
    if (transfer_point && !armies.IsEmpty() && fleets.CanAllUnloadInto(transfer_point->identifier)) {
        CUnit* army = FirstUnit(armies);
        if (army && !army->IsMoving() && onRoute)
            armies.AddMoveDestination(transfer_point->identifier, Today(), 1);
        // This also returns when the army is already moving ashore; its halt then reaches Finish
        // through OnArmyMoved.
        return;
    }
    if (!transfer_point) {
        Cancel();
        return;
    }
    // The sea zone beside the landing: its coastal zone, else its last sea neighbour.
    CProvince* sea = transfer_point->sea_zone > 0 ? ProvinceAt(transfer_point->sea_zone) : nullptr;
    if (!sea)
        for (const CNeighbourRecord& r : transfer_point->neighbours)
            if (CProvince* nb = ProvinceAt(r.id); nb && nb->IsWater())
                sea = nb;
    // The landing cannot be reached from here, so the fleet goes to the sea beside it. Its arrival
    // calls StartUnloading again through OnFleetMoved.
    if (sea)
        fleets.AddMoveDestination(sea->identifier, Today(), 1);
}

void AITransport::OnTimer(uint32_t param)
{
    (void)param;
    if (fleets.IsEmpty()) {
        CGameDate deadline = start_date;
        deadline.AddHours(kFleetWaitHours);
        if (Today().IsAfter(deadline)) {
            Cancel();
            return;
        }
    }
    if (fleets.GetCount() > 1) {
        CUnit* first = FirstUnit(fleets);
        MergeUnits(first, &fleets);
        // Those not merged are let go: the King may hand them out again.
        while (fleets.head && fleets.GetCount() > 1) {
            CLinkedListNode<CUnit*>* last = fleets.tail;
            // Command is cleared only where this plan still holds it, so a fleet that has passed
            // to another agent keeps its new commander.
            if (last->value && last->value != first && GetCommandingAgent(last->value) == this)
                SetCommandingAgent(last->value, nullptr);
            fleets.RemoveNode(last);
        }
    }
    bool sail = false, load = false;
    for (const CLinkedListNode<CUnit*>* n = fleets.head; n; n = n->next) {
        CNavalUnit* fleet = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
        if (!fleet)
            continue;
        // After boarding, a loaded fleet lying still is sent on. Before it, an empty fleet prompts
        // another loading attempt, and one idling outside the zone is ordered back unless it is in
        // battle.
        if (!awaiting_fleet) {
            sail = sail || (fleet->HasLandUnitsAboard() && !fleet->IsMoving());
        } else {
            load = load || !fleet->HasLandUnitsAboard();
            if (transfer_point && fleet->province != transfer_point->identifier && !fleet->IsMoving() &&
                !fleet->IsInBattle())
                PostStep(fleet, transfer_point, true);
        }
    }
    // An army gone aboard whose report was missed would otherwise wait in port for good.
    if (CUnit* army = FirstUnit(armies); awaiting_fleet && army && army->carrier && fleets.Contains(army->carrier) &&
                                         !army->IsMoving())
        sail = true;
    if (sail)
        MoveToUnloadPoint();
    if (load)
        LoadArmy();
    PostAITickHours(plat::Random() % 72 + 12, 0);
}

void AITransport::Finish()
{
    // Set before the units are offered, because ReleaseArmy would otherwise cancel the plan when
    // its last army leaves.
    finished = 1;
    OfferUnitsTo(parent, armies);
    OfferUnitsTo(owner, fleets);
    CAIForcePlan::Finish();
}

void AITransport::Cancel()
{
    CAIForcePlan::Cancel();
    // Unlike Finish, this offers the armies to the owner and not to the parent, and only while
    // that owner is an active King.
    if (owner && owner->IsKing() && owner->IsActive()) {
        if (!fleets.IsEmpty())
            OfferUnitsTo(owner, fleets);
        if (!armies.IsEmpty())
            OfferUnitsTo(owner, armies);
    }
}
