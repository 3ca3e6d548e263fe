// The unit server's move orders: destinations and paths, the dated steps, cancels and boarding.
// Only the host runs this; every result travels as events the units apply on every machine.
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

CUnit* MoveFindUnit(const CObjectId& id) { return dynamic_cast<CUnit*>(FindDynamicObject(id)); }

uint32_t MoveProvinceIdOf(const Combat* battle)
{
    return battle && battle->province ? battle->province->identifier : 0;
}

/** The unit event payload {unit, 1, 0, credited, null} used by 48, 53 and 65. */
CKVEvent* MoveUnitEvent(uint16_t type, const CObjectId& to, const CUnit* unit, uint32_t credited)
{
    auto* event = new CKVEvent32(type, to);
    event->SetId(14, unit->GetId());
    event->SetU8(20, 1);
    event->SetU8(21, 0);
    event->SetU32(22, credited);
    event->SetId(26, kNullId);
    return event;
}

void MoveSendCancel(CUnit* unit) { SendEventNow(MoveUnitEvent(_CKVEVT_UNITMOVECANCEL_, unit->GetId(), unit, 0)); }

void MoveSendStep(CUnit* unit, uint32_t province, const CObjectId& carrier)
{
    auto* step = new CCatalogueEvent(_CKVEVT_UNITMOVE_, unit->GetId());
    step->SetU16(14, static_cast<uint16_t>(province));
    step->SetId(16, carrier);
    SendEventNow(step);
}

/** The battles of the unit's list, live nodes only, counted now. */
int32_t MoveLiveBattles(const CUnit* unit)
{
    int32_t n = 0;
    for (const CLinkedListNode<Combat*>* node = unit->combats.head; node; node = node->next)
        if (node->value && !node->removed)
            ++n;
    return n;
}

bool MoveSideHolds(CCombatSide* side, const CUnit* unit)
{
    const CUnitList* units = side ? side->GetUnits() : nullptr;
    return units && units->Contains(const_cast<CUnit*>(unit));
}

void MoveRemoveFromBattle(Combat* battle, CUnit* unit)
{
    if (GlobalData.combatServer)
        GlobalData.combatServer->RemoveUnitFromCombat(battle, unit);
}

/** What a walk of the unit's battles does after a visit. */
enum class EMoveBattleStep { Next, Removed, Stop };

/** Visits the unit's live battles; a restart from the head after each removal, at most (count + 1)
 *  of them, so a removal that does not take hold ends the walk. False when a visit stopped it. */
template <typename Visit>
bool MoveWalkBattles(CUnit* unit, Visit&& visit)
{
    int32_t budget = MoveLiveBattles(unit) + 1;
    CLinkedListNode<Combat*>* node = unit->combats.head;
    while (node && budget >= 0) {
        Combat* battle = node->value;
        if (!battle || node->removed) {
            node = node->next;
            continue;
        }
        const EMoveBattleStep step = visit(battle);
        if (step == EMoveBattleStep::Stop)
            return false;
        if (step == EMoveBattleStep::Removed) {
            --budget;
            node = unit->combats.head;
            continue;
        }
        node = node->next;
    }
    return true;
}

/** Leaves every battle fought outside the unit's province. */
void MoveLeaveOutsideBattles(CUnit* unit)
{
    MoveWalkBattles(unit, [unit](Combat* battle) {
        if (MoveProvinceIdOf(battle) != unit->province) {
            MoveRemoveFromBattle(battle, unit);
            return EMoveBattleStep::Removed;
        }
        return EMoveBattleStep::Next;
    });
}

/** The three finders of a search, built for it; the one of the unit's kind answers. */
struct CMoveFinders {
    CLandPathFinder land;
    CNavalPathFinder naval;
    CAirPathFinder air;
    CPathFinder& For(const CUnit* unit)
    {
        if (unit->IsNavalUnit())
            return naval;
        if (unit->IsAirUnit())
            return air;
        return land;
    }
};

/** Where a unit aboard stands: its carrier's province. */
uint32_t MoveCarrierLocation(const CUnit* unit) { return unit->carrier ? unit->carrier->province : 0; }

/** The pending update for the unit's step into `to`, scheduled at `when`. A previous pointer is
 *  let go without neutralising it (its callers do that), so a stale event cannot clear the new one. */
void MoveScheduleUpdate(CUnit* unit, uint32_t to, const CGameDate& when)
{
    auto* update = new CCatalogueEvent(_CKVEVT_UNITSERVERUPDATE_, kUnitServerId);
    update->SetId(14, unit->GetId());
    update->SetU16(20, static_cast<uint16_t>(to));
    unit->WatchPendingStep(update);
    ScheduleEventLocal(update, when);
}

void MoveSendDates(CUnit* unit, const CGameDate& start, const CGameDate& arrival)
{
    SendEventToNetworkNow(UnitServer::MakeMoveDates(unit, start, arrival));
}

CGameDate MoveNow() { return GameTimer ? GameTimer->GetDate() : CGameDate(); }

/** The open request scope's unit (null while none is open) and the request of it kept there. */
struct CFailedAirRequest {
    const CUnit* unit = nullptr;
    bool kept = false;
    uint32_t start = 0;
    uint32_t goal = 0;
};
CFailedAirRequest FailedAirRequest;
uint64_t RepeatedAirRequests = 0;

/** The retreat of a unit whose cancel is under way: a second cancel of the same unit from inside
 *  its own retreat order (an air unit ordered back onto its own province) only stops it. */
const CUnit* CancellingRetreat = nullptr;

}  // namespace

CKVEvent* UnitServer::MakeMoveDates(CUnit* unit, const CGameDate& start, const CGameDate& arrival)
{
    auto* dates = new CCatalogueEvent(_CKVEVT_UNITMOVEDATE_, unit->GetId());
    dates->SetDate(14, start);
    dates->SetDate(20, arrival);
    return dates;
}

// --- Destinations and paths ---

int32_t UnitServer::SetDestination(CUnit* unit, uint32_t destination, bool firstMove, CGameDate earliestStart,
                                   bool force)
{
    if (!unit)
        return 0;
    // An id outside the map counts as 0, the location of a unit aboard: its halt order. For any
    // other unit it names no province, and the order is dropped after the halt test.
    if (!IsValidProvinceId(static_cast<int32_t>(destination)))
        destination = 0;
    // 2. A retreating unit keeps its course.
    if (unit->IsMoving() && unit->retreating && !(force && unit->IsAirUnit()))
        return -1;
    if (unit != FailedAirRequest.unit)
        FailedAirRequest.kept = false;
    // 3. Halt order.
    if (firstMove && destination == unit->province && unit->IsMoving()) {
        FailedAirRequest.kept = false;
        if (unit->IsLandUnit() && unit->IsInBattle()) {
            CancelPendingMoveUpdate(unit);
            const uint32_t retreat = unit->FindRetreatProvince(false);
            const int32_t limit = MoveLiveBattles(unit) + 1;
            int32_t requests = 0;
            CLinkedListNode<Combat*>* node = unit->combats.head;
            while (node && requests < limit) {
                Combat* battle = node->value;
                if (battle && !node->removed && MoveProvinceIdOf(battle) != unit->province &&
                    MoveSideHolds(battle->attacker, unit)) {
                    battle->attacker->RequestRetreat(unit, retreat);
                    ++requests;
                    node = unit->combats.head;
                    continue;
                }
                node = node->next;
            }
            MoveSendCancel(unit);
            return 0;
        }
        CancelMove(unit);
        return 0;
    }
    CProvince* goal = ProvinceAt(static_cast<int32_t>(destination));
    if (!goal)
        return 0;
    // 4. Leaving battles.
    if (unit->IsInBattle()) {
        FailedAirRequest.kept = false;
        const uint32_t retreat = unit->FindRetreatProvince(false);
        if (Combat* current = unit->currentCombat) {
            CCombatSide* side = unit->IsAttacking() ? current->attacker : current->defender;
            if (side)
                side->RequestRetreat(unit, unit->FindRetreatProvince(false));
        }
        bool leftOwn = false;
        const bool walked = MoveWalkBattles(unit, [unit, &leftOwn](Combat* battle) {
            if (battle->hours < battle->GetMinHoursBeforeRetreat())
                return EMoveBattleStep::Stop;
            if (MoveProvinceIdOf(battle) != unit->province) {
                MoveRemoveFromBattle(battle, unit);
                return EMoveBattleStep::Removed;
            }
            if (MoveLiveBattles(unit) == 1) {
                MoveRemoveFromBattle(battle, unit);
                leftOwn = true;
                return EMoveBattleStep::Removed;
            }
            return EMoveBattleStep::Next;
        });
        if (!walked)
            return 0;
        if (leftOwn)
            SendEventNow(new CKVEvent14(_CKVEVT_UNIT_RETREAT_NOW_, unit->GetId()));
        if (retreat == unit->province) {
            MoveSendCancel(unit);
            return 0;
        }
    }
    // 5. Destination checks.
    if (unit->IsLandUnit()) {
        // A sea zone's coast mark is its touching land; `coastal` is the land provinces' own.
        if (goal->IsOcean() && !(goal->touches_land && goal->units.HasTransportRoomFor(unit)))
            return 0;
        if (unit->province == 0 && !unit->IsValidDestination(destination))
            return 0;
    } else if (unit->IsAirUnit()) {
        if (unit->province == 0 && !unit->IsValidDestination(destination))
            return 0;
    } else if (CNavalUnit* fleet = unit->AsNavalUnit()) {
        FailedAirRequest.kept = false;
        // A cancel may take an army off the fleet: walk a copy.
        std::vector<CUnit*> aboard;
        for (CLinkedListNode<CUnit*>* n = fleet->carriedLand.head; n; n = n->next)
            if (n->value && !n->removed)
                aboard.push_back(n->value);
        for (CUnit* army : aboard)
            CancelMove(army);
    }
    // 6. Path search.
    const bool wasMoving = unit->IsMoving();
    uint32_t start = wasMoving && !firstMove ? unit->GetDestination() : unit->province;
    if (start == 0 && unit->carrier)
        start = unit->carrier->GetDestination();
    CProvince* from = ProvinceAt(static_cast<int32_t>(start));
    if (!from)
        return 0;
    CFailedAirRequest& failed = FailedAirRequest;
    if (failed.kept && failed.start == start && failed.goal == goal->identifier)
        return ++RepeatedAirRequests, 0;
    CMoveFinders finders;
    CPathFinder& finder = finders.For(unit);
    if (!finder.FindPath(unit, from, goal)) {
        if (unit == failed.unit && unit->IsAirUnit())
            failed = {unit, true, start, goal->identifier};
        return 0;
    }
    failed.kept = false;
    if (finder.IsEmpty())
        return 0;
    CLinkedList<uint32_t> path;
    for (CLinkedListNode<CProvince*>* n = finder.head; n; n = n->next)
        path.AddTail(n->value->identifier);
    // 7. A path was found.
    bool scheduleFirst = !wasMoving;
    if (firstMove && path.head->value != unit->GetNextProvince()) {
        scheduleFirst = true;
        CancelPendingMoveUpdate(unit);
    }
    // In a network game the host applies the path where a client does, after this event: the step
    // starts toward the path's first province, read from the path sent rather than from the unit.
    const uint32_t next = firstMove || unit->movePath.IsEmpty() ? path.head->value : unit->GetNextProvince();
    SendEventNow(CreateMovePathEvent(unit->GetId(), firstMove, path));
    if (scheduleFirst && next != 0)
        ScheduleMove(unit, unit->province, next, earliestStart);
    if (unit->IsInBattle()) {
        if (unit->currentCombat && GlobalData.combatServer)
            GlobalData.combatServer->PostRemoveUnit(unit->currentCombat, unit, unit->IsAttacking());
        MoveLeaveOutsideBattles(unit);
    }
    return 0;
}

CAirRequestScope::CAirRequestScope(const CUnit* unit)
{
    FailedAirRequest = {unit, false, 0, 0};
}

CAirRequestScope::~CAirRequestScope()
{
    FailedAirRequest = {};
}

uint64_t CAirRequestScope::RepeatsAnswered()
{
    return RepeatedAirRequests;
}

bool UnitServer::RestartOverdueMove(CUnit* unit)
{
    if (!unit)
        return false;
    const uint32_t fromId = unit->province;
    const uint32_t to = unit->blockedStep;
    CProvince* from = ProvinceAt(static_cast<int32_t>(fromId));
    CProvince* goal = ProvinceAt(static_cast<int32_t>(to));
    if (!from || !goal)
        return false;
    CMoveFinders finders;
    CPathFinder& finder = finders.For(unit);
    if (!finder.FindPath(unit, from, goal) || finder.IsEmpty())
        return false;
    CLinkedList<uint32_t> path;
    for (CLinkedListNode<CProvince*>* n = finder.head; n; n = n->next)
        path.AddTail(n->value->identifier);
    SendEventNow(CreateMovePathEvent(unit->GetId(), true, path));
    CMoveFinders timers;
    int32_t hours = timers.For(unit).GetTravelTime(unit, from, goal);
    if (hours < 1)
        hours = 1;
    CGameDate start = MoveNow();
    start.AddHours(-unit->blockedStepHours);
    unit->stepStartDate = start;
    CGameDate arrival = start;
    arrival.AddHours(hours);
    unit->nextStepDate = arrival;
    MoveSendDates(unit, start, arrival);
    // The new update replaces any still held, so the step cannot be made twice.
    CancelPendingMoveUpdate(unit);
    MoveScheduleUpdate(unit, to, arrival);
    return true;
}

void UnitServer::CancelPendingMoveUpdate(CUnit* unit)
{
    if (unit)
        unit->CancelPendingStep();
}

int32_t UnitServer::OnGotoFriendlyProvince(CKVEvent* event)
{
    CUnit* unit = MoveFindUnit(event->GetId(14));
    if (!unit)
        return 0;
    if (unit->CanMoveTo(ProvinceAt(static_cast<int32_t>(unit->province))))
        return 0;
    CCountry* controller = unit->GetController();
    // Each removal is carried out at once and unlinks its division: walk a copy.
    std::vector<CDivision*> walk;
    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value && !n->removed)
            walk.push_back(n->value);
    for (CDivision* division : walk) {
        division->location = 0;
        if (controller)
            controller->SendRemoveDivision(division, 0);
    }
    if (unit->owner)
        QueueEventBroadcast(MoveUnitEvent(_CKVEVT_DISBAND_UNIT_, unit->owner->GetId(), unit, 0));
    return 0;
}

// --- Move updates, arrival and cancel ---

int32_t UnitServer::MoveUpdate(CKVEvent* event)
{
    CUnit* unit = MoveFindUnit(event->GetId(14));
    if (!unit)
        return 0;
    // This event is the pending update; routing already let go of it.
    if (unit->pendingMoveEvent)
        unit->pendingMoveEvent->Unwatch();
    const uint32_t t = event->GetU16(20);
    CProvince* target = ProvinceAt(static_cast<int32_t>(t));
    if (!target)
        return 0;
    CCountry* owner = unit->owner;
    // 2. An enemy army in the way.
    if (CLandUnit* army = unit->AsLandUnit(); army && army->IsEnemyInProvince(target)) {
        CCountry* holder = target->controller;
        const bool friendly = holder && owner && holder->IsFriendly(owner->GetIndex());
        if (!friendly) {
            if (unit->retreating) {
                if (owner) {
                    const uint32_t credited = GameConstants.modLevel3 && holder ? holder->GetIndex() : 0;
                    QueueEventBroadcast(MoveUnitEvent(_CKVEVT_UNITDELETE_, owner->GetId(), unit, credited));
                }
                return 0;
            }
            CGameDate retry;
            MoveNow().Sum(retry, CGameDate(1, 0, 0, 0));
            MoveScheduleUpdate(unit, t, retry);
            return 0;
        }
    }
    // 3. Support missions wait for the battle to come to them.
    if (unit->IsLandUnit() && unit->mission.type == MISSION_SUPPORT_ATTACK && !unit->retreating) {
        CancelMove(unit);
        return 0;
    }
    // 4. Fleets and air units fight where they stand.
    if (!unit->IsLandUnit() && unit->IsInBattle()) {
        CancelMove(unit);
        return 0;
    }
    // 5.
    if (!unit->CanMoveTo(target)) {
        CancelMove(unit);
        return 0;
    }
    // 6. The next step is in the scheduler before this one is made.
    if (unit->movePath.GetCount() > 1 && unit->movePath.head->next)
        ScheduleMove(unit, t, unit->movePath.head->next->value, CGameDate());
    // 7. The step.
    if (target->IsOcean() && unit->IsLandUnit()) {
        if (target->units.HasTransportRoomFor(unit))
            BoardTransportInSeaZone(&target->units, unit);
        else
            CancelMove(unit);
    } else if (target->IsLand() && unit->IsLandUnit() && unit->province == 0 && unit->GetCarryingFleet()) {
        CNavalUnit* fleet = unit->GetCarryingFleet();
        if (fleet->CanUnloadInto(target))
            MoveSendStep(unit, t, fleet->GetId());
        else
            CancelMove(unit);
    } else if (unit->IsAirUnit() && unit->province == 0) {
        if (unit->carrier && t == unit->carrier->province)
            CancelMove(unit);
        else
            MoveSendStep(unit, t, unit->carrier ? unit->carrier->GetId() : kNullId);
    } else {
        MoveSendStep(unit, t, kNullId);
    }
    return 0;
}

void UnitServer::BoardTransportInSeaZone(CUnitList* list, CUnit* landUnit)
{
    if (!list || !landUnit)
        return;
    CNavalUnit* best = nullptr;
    int32_t bestRoom = 0;
    for (CLinkedListNode<CUnit*>* n = list->head; n; n = n->next) {
        CUnit* unit = n->value;
        CNavalUnit* fleet = unit && !n->removed ? unit->AsNavalUnit() : nullptr;
        if (!fleet || fleet->owner != landUnit->owner || !CUnitList::IsLedLike(fleet, landUnit))
            continue;
        const int32_t room = fleet->CountTransports() - fleet->CountTransportedDivisions();
        if (!best || room > bestRoom) {
            best = fleet;
            bestRoom = room;
        }
    }
    if (best && bestRoom > 0)
        MoveSendStep(landUnit, best->province, best->GetId());
}

void UnitServer::SendMoveCancel(CUnit* unit)
{
    if (unit)
        MoveSendCancel(unit);
}

void UnitServer::CancelMove(CUnit* unit)
{
    if (!unit)
        return;
    if (!unit->retreating || CancellingRetreat == unit) {
        if (unit->IsMoving() && (!unit->IsInBattle() || !unit->IsLandUnit() || unit->province == 0))
            MoveSendCancel(unit);
        return;
    }
    const uint32_t retreat = unit->FindRetreatProvince(false);
    if (retreat == 0) {
        CCountry* controller = unit->GetController();
        std::vector<CDivision*> walk;
        for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
            if (n->value && !n->removed)
                walk.push_back(n->value);
        for (CDivision* division : walk) {
            if (!controller)
                break;
            auto* kill = new CKVEvent32B(_CKVEVT_KILL_DIVISION_, controller->GetId());
            kill->SetId(14, division->GetId());
            kill->SetId(20, kNullId);
            kill->SetU8(26, 0);
            kill->SetI32(28, -8);
            SendEventNow(kill);
        }
        if (unit->owner)
            SendEventNow(MoveUnitEvent(_CKVEVT_UNITDELETE_, unit->owner->GetId(), unit, 0));
        return;
    }
    const CUnit* outer = CancellingRetreat;
    CancellingRetreat = unit;
    const int32_t r = SetDestination(unit, retreat, true, CGameDate(), true);
    CancellingRetreat = outer;
    if (r == -1 && unit->IsNavalUnit() && unit->owner)
        SendEventNow(MoveUnitEvent(_CKVEVT_UNITDELETE_, unit->owner->GetId(), unit, 0));
}

// --- Move time and scheduling ---

int32_t UnitServer::GetMoveTime(CUnit* unit, uint32_t from, uint32_t to)
{
    if (!unit)
        return kCannotMoveHours;
    if (unit->IsLandUnit())
        if (CNavalUnit* fleet = unit->GetCarryingFleet())
            from = fleet->province;
    if (unit->HasImmobileDivision())
        return kCannotMoveHours;
    CMoveFinders finders;
    const int32_t hours = finders.For(unit).GetTravelTime(unit, ProvinceAt(static_cast<int32_t>(from)),
                                                          ProvinceAt(static_cast<int32_t>(to)));
    return hours < 1 ? 1 : hours;
}

void UnitServer::ScheduleMove(CUnit* unit, uint32_t from, uint32_t to, CGameDate earliestStart)
{
    if (!unit)
        return;
    CProvince* start = ProvinceAt(static_cast<int32_t>(from >= 1 ? from : MoveCarrierLocation(unit)));
    CProvince* goal = ProvinceAt(static_cast<int32_t>(to));
    if (!start || !goal)
        return;
    CMoveFinders finders;
    int32_t hours = finders.For(unit).GetTravelTime(unit, start, goal);
    if (hours < 1)
        hours = 1;
    const CGameDate now = MoveNow();
    CGameDate begin = now;
    unit->stepStartDate = begin;
    CGameDate arrival = begin;
    arrival.AddHours(hours);
    if (earliestStart.IsAfter(now)) {
        begin = earliestStart;
        arrival = earliestStart;
        arrival.AddHours(hours);
        unit->stepStartDate = earliestStart;
    }
    unit->nextStepDate = arrival;
    MoveSendDates(unit, begin, arrival);
    MoveScheduleUpdate(unit, to, arrival);
}
