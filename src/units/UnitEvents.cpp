// The map unit's record, its event handler, its movement on the unit server's events and its
// combat notices.
#include <array>
#include <cmath>
#include <vector>

#include "combat/Combat.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/WorkObserver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "database/MiscConstants.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/HostOnlySection.h"
#include "engine/Scheduler.h"
#include "graphics/ArrowPath.h"
#include "graphics/MapSprite.h"
#include "country/LocalPlayer.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "units/UnitMarks.h"

namespace {
// A peer's bad event is dropped; the first few are logged one by one, then one line in 256.
void LogBadUnitEvent(const char* why, uint16_t type, const CObjectId& unit)
{
    static uint32_t dropped = 0;
    ++dropped;
    if (dropped <= 16 || dropped % 256 == 0)
        LogDebug("\tWARNING : unit event dropped (%s): type %u for unit %u, %u dropped so far\n", why, type,
                 unit.id, dropped);
}

bool IsProvinceOfMap(uint32_t provinceId) { return provinceId < static_cast<uint32_t>(GetProvinceCount()); }

CGameDate UnitToday() { return Today(); }

// A transport province the map does not hold counts as 0; the repairs are logged like the drops.
int32_t TransportProvince(int32_t value, const char* field, const CObjectId& army)
{
    if (value >= 0 && value < GetProvinceCount())
        return value;
    static uint32_t repaired = 0;
    ++repaired;
    if (repaired <= 16 || repaired % 256 == 0)
        LogDebug("\tWARNING : %s %d of army %u is off the map: taken as 0, %u repaired so far\n", field, value,
                 army.id, repaired);
    return 0;
}

// The host's computer opponent sets them; every machine takes them here, from the host alone.
void ApplyTransportFields(CUnit& unit, const CKVEvent& event)
{
    CLandUnit* army = unit.AsLandUnit();
    if (!army || event.GetId(14) != unit.GetId()) {
        LogBadUnitEvent(army ? "transport fields name another unit" : "transport fields for a unit not an army",
                        event.GetType(), unit.GetId());
        return;
    }
    army->stagingProvince = TransportProvince(event.GetI32(20), "staging province", unit.GetId());
    army->target = TransportProvince(event.GetI32(24), "transport target", unit.GetId());
    army->invasion = event.GetU8(28) != 0 ? 1 : 0;
}

// The map wraps horizontally at 29952 pixels.
constexpr int32_t kMapWrapWidth = 29952;
constexpr double kUnitPi = 3.14159265358979323846;

}  // namespace

int32_t CountLiveUnits = 0;

int32_t MapDirection(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    if (fromX - toX > 15000)
        toX += kMapWrapWidth;
    if (fromX - toX < -15000)
        toX -= kMapWrapWidth;
    const double dx = static_cast<double>(toX - fromX);
    const double dy = static_cast<double>(fromY - toY);
    // Clockwise from north, in [0, 2 pi), cut into eight sectors centred on the compass points.
    double angle = std::atan2(dx, dy);
    if (angle < 0.0)
        angle += 2.0 * kUnitPi;
    const int32_t sector = static_cast<int32_t>(std::floor((angle + kUnitPi / 8.0) / (kUnitPi / 4.0)));
    return sector % 8;
}

CKVEvent* CreateMovePathEvent(const CObjectId& unitId, bool replace, const CLinkedList<uint32_t>& path)
{
    std::vector<uint16_t> provinces;
    provinces.reserve(static_cast<size_t>(path.GetCount()));
    for (const CLinkedListNode<uint32_t>* node = path.head; node; node = node->next)
        provinces.push_back(static_cast<uint16_t>(node->value));
    return new CUnitPathEvent(unitId, replace ? 1 : 0, provinces);
}

// --- Construction and destruction ---

namespace {
// The kind of the units' built-in leaders, past every player's kind and the file-made kinds.
constexpr uint16_t kKindBuiltInLeader = 4712 + 4711 + 2;
}  // namespace

CUnit::CUnit(CCountry* unitOwner) : owner(unitOwner)
{
    if (owner)
        ownerId = owner->GetIndex();
    date = UnitToday();
    // This machine's own number, in a kind of its own: no event ever names the built-in leader, and
    // numbers drawn while a file is read would move the file's id counter on every load.
    static uint32_t builtInLeaders = 0;
    defaultLeader.SetId(CObjectId(kKindBuiltInLeader, ++builtInLeaders));
    defaultLeader.SetUnit(this);
    mapSprite = new CMapSprite();
    pathDisplay = new CArrowPath(this);
    ++CountLiveUnits;
}

CUnit::~CUnit()
{
    // A carried unit leaves its carrier's cargo list.
    if (CNavalUnit* fleet = GetCarryingFleet()) {
        fleet->carriedLand.Remove(this);
        fleet->carriedAir.Remove(this);
    } else if (CAirUnit* air = GetCarryingAirUnit()) {
        air->carriedLand.Remove(this);
    }
    carrier = nullptr;
    if (owner && GetCountry(ownerId) == owner)
        owner->units.Remove(this);
    --CountLiveUnits;
    CancelPendingStep();
    if (pendingMoveEvent)
        pendingMoveEvent->Unwatch();
    defaultLeader.SetUnit(nullptr);
    if (leader && leader->unit == this)
        leader->SetUnit(nullptr);
    leader = nullptr;
    // The kind is gone by now: a fleet in port may stand in the port's list.
    LeaveProvinceLists(this);
    while (combats.head)
        combats.head->value->RemoveUnit(this);
    // A side left here keeps no commander that led this unit: the built-in one is freed with it.
    if (currentCombat)
        for (CCombatSide* side : {currentCombat->attacker, currentCombat->defender})
            if (CUnitList* units = side->GetUnits()) {
                units->Remove(this);
                side->ReplaceCommanderOf(this);
            }
    currentCombat = nullptr;
    // A strike battle links only the last one it joined: a fleet struck in port twice stands in
    // the first strike's side too, which must not keep it. In province order, through the index of
    // the provinces with a battle list; the next one is looked up after each, as in a walk of every
    // province, should a battle list come or go meanwhile.
    const std::map<int32_t, int32_t>& withBattles = ProvincesWithBattleLists();
    for (auto at = withBattles.begin(); at != withBattles.end() && ProvinceArray;) {
        const int32_t p = at->first;
        if (p >= GetProvinceCount())
            break;
        if (p >= 0)
            if (const CLinkedList<Combat*>* battles = ::GetProvince(static_cast<uint32_t>(p))->combats)
                for (const CLinkedListNode<Combat*>* n = battles->head; n; n = n->next)
                    if (Combat* battle = n->value)
                        for (CCombatSide* side : {battle->attacker, battle->defender})
                            if (CUnitList* units = side ? side->GetUnits() : nullptr) {
                                units->Remove(this);
                                side->ReplaceCommanderOf(this);
                            }
        at = withBattles.upper_bound(p);
    }
    province = 0;
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        delete n->value;
    divisions.RemoveAll();
    // The arrow leaves the draw list with it.
    delete pathDisplay;
    pathDisplay = nullptr;
    delete marks;
    delete mapSprite;
    mapSprite = nullptr;
}

// --- Small operations ---

void CUnit::SetControllerId(uint32_t countryId)
{
    controllerId = countryId <= kHighestCountryId && GetCountry(countryId) ? countryId : kNoCountryId;
    NoteLeaderInputs(this);
}

CLeader* CUnit::SetLeaderById(const CObjectId& leaderId)
{
    CLeader* found = FindLeaderById(leaderId);
    if (!found)
        return nullptr;
    found->SetCountry(owner);
    if (owner)
        owner->leaders.Remove(found);
    found->SetUnit(this);
    found->dormant = 0;
    leader = found;
    NoteLeaderInputs(this);
    return found;
}

CLeader* CUnit::ClearLeaderIfId(const CObjectId& leaderId)
{
    CLeader* found = FindLeaderById(leaderId);
    if (found && leader == found)
        leader = nullptr, NoteLeaderInputs(this);
    return found;
}

void CUnit::FinishSetUp()
{
    moveHandler = &CUnit::IdleEventHandler;
    development = 0;
}

bool CUnit::IsNextStepDue() const { return IsMoving() && UnitToday().IsAtOrAfter(stepStartDate); }

void CUnit::CancelPendingStep()
{
    if (!pendingMoveEvent)
        return;
    CKVEvent* step = pendingMoveEvent;
    step->Unwatch();
    // Left in the scheduler: it is routed at its date and reaches nobody.
    step->SetReceiver(kNullId);
}

void CUnit::WatchPendingStep(CKVEvent* step)
{
    if (pendingMoveEvent)
        pendingMoveEvent->Unwatch();
    pendingMoveEvent = step;
    if (step)
        step->watcher = &pendingMoveEvent;
}

void CUnit::CancelMissionAndHalt()
{
    CMission::Cancel(this);
    SendSetTask(this, 1, static_cast<int32_t>(province));
    SendAddDestination(this, province, 1, CGameDate(), true);
}

void CUnit::CancelMissionAndHaltIfAny()
{
    if (mission.type != MISSION_NONE)
        CancelMissionAndHalt();
}

uint32_t CUnit::GetHome()
{
    if (home == 0)
        ComputeHome();
    return home;
}

void CUnit::ComputeHome()
{
    const CCountry* controller = GetController();
    auto friendly = [&](const CCountry* holder) {
        return holder && (holder == owner || (controller && controller->IsAlliedWith(holder->GetIndex())));
    };
    if (IsProvinceIdInMap(static_cast<int32_t>(province)) && friendly(::GetProvince(province)->owner)) {
        home = province;
        return;
    }
    if (home != 0)
        return;
    int32_t answer = controller ? controller->GetEffectiveCapitalId() : 0;
    double best = 1000000.0;
    // The walk meets the same few owners over and over: whether the controller is allied with each
    // is asked once per country index.
    std::array<int8_t, kCountryTableSize> allied;
    allied.fill(-1);
    auto friendlyOwner = [&](const CCountry* holder) {
        if (!holder || holder == owner || !controller || holder->GetIndex() >= uint32_t(kCountryTableSize))
            return friendly(holder);
        int8_t& known = allied[holder->GetIndex()];
        if (known < 0)
            known = friendly(holder) ? 1 : 0;
        return known != 0;
    };
    const int32_t count = GetProvinceCount();
    // The walk reads one field of every province, a miss each on a large map: the owners ahead are
    // asked for meanwhile (a hint, it changes nothing).
    constexpr int32_t kAhead = 32;
    for (int32_t p = 0; p < count && p < kAhead; ++p)
        __builtin_prefetch(&::GetProvince(static_cast<uint32_t>(p))->owner);
    for (int32_t p = 0; p < count; ++p) {
        if (p + kAhead < count)
            __builtin_prefetch(&::GetProvince(static_cast<uint32_t>(p + kAhead))->owner);
        if (!friendlyOwner(::GetProvince(static_cast<uint32_t>(p))->owner))
            continue;
        const double distance = GetProvinceDistance(province, static_cast<uint32_t>(p));
        // Strictly better only: the earliest province keeps a tie.
        if (distance < best) {
            answer = p;
            best = static_cast<double>(static_cast<int64_t>(distance));
        }
    }
    home = answer > 0 ? static_cast<uint32_t>(answer) : 0;
}

void CUnit::StopAllMovement()
{
    if (combats.IsEmpty())
        mission.SetTask(0, static_cast<int32_t>(province));
    const bool wasMoving = IsMoving();
    if (IsHost())
        CancelPendingStep();
    retreating = 0;
    UpdateFlagSprite();
    spriteAction = 0;
    spriteDirection = 10;
    PlaceCounter(0);
    moveHandler = &CUnit::IdleEventHandler;
    movePath.RemoveAll();
    ClearPathLine();
    // Heard on the host alone, but a step of the hour on every machine.
    if (province != 0 && wasMoving)
        NotifyUnitStopped(this);
}

void CUnit::UpdateDirectionArrow()
{
    if (movePath.IsEmpty() && combats.IsEmpty()) {
        if (!currentCombat) {
            spriteAction = 0;
            spriteDirection = 10;
        }
        ApplySpriteKeys();
        return;
    }
    const uint32_t from = carrier && IsLandUnit() ? carrier->province : province;
    if (!IsProvinceIdInMap(static_cast<int32_t>(from)))
        return;
    const CProvince* fromProvince = ::GetProvince(from);
    uint32_t to = GetNextProvince();
    if (movePath.IsEmpty()) {
        to = from;
        const Combat* battle = combats.head ? combats.head->value : nullptr;
        bool found = false;
        for (const CCombatSide* side : {battle ? battle->attacker : nullptr, battle ? battle->defender : nullptr}) {
            const CUnitList* units = side ? side->Units() : nullptr;
            for (const CLinkedListNode<CUnit*>* n = units ? units->head : nullptr; n && !found; n = n->next)
                if (n->value && n->value != this && n->value->owner != owner) {
                    to = n->value->province;
                    found = true;
                }
        }
    }
    if (!IsProvinceIdInMap(static_cast<int32_t>(to)))
        return;
    const CProvince* toProvince = ::GetProvince(to);
    spriteAction = 1;
    spriteDirection = MapDirection(fromProvince->army_position[0], fromProvince->army_position[1],
                                   toProvince->army_position[0], toProvince->army_position[1]);
    static const int32_t kArrowFrames[8] = {6, 7, 0, 1, 2, 3, 4, 5};
    arrowFrame = kArrowFrames[MapDirection(fromProvince->view_position[0], fromProvince->view_position[1],
                                           toProvince->view_position[0], toProvince->view_position[1])];
    ApplySpriteKeys();
}

// --- Movement ---

int32_t CUnit::SetMovePath(bool replace, const CLinkedList<uint32_t>& list)
{
    const bool wasEmpty = movePath.IsEmpty();
    if (!wasEmpty && replace) {
        ClearPathLine();
        movePath.RemoveAll();
    }
    const CLinkedListNode<uint32_t>* oldTail = movePath.tail;
    for (const CLinkedListNode<uint32_t>* n = list.head; n; n = n->next)
        if (!n->removed)
            movePath.AddTail(n->value);
    if (!wasEmpty && !replace) {
        ExtendPathLine(oldTail ? oldTail->next : movePath.head, true);
        return 0;
    }
    UpdateDirectionArrow();
    PlaceCounter(0);
    moveHandler = &CUnit::MovingEventHandler;
    RebuildPathLine(true, false);
    return 0;
}

int32_t CUnit::OnMovePath(CKVEvent* event)
{
    const uint32_t n = event->GetU16(22);
    // The count must fit the block the event came in; a short one is dropped whole.
    if (24u + 2u * n > event->blockSize) {
        LogBadUnitEvent("path count beyond its block", event->GetType(), GetId());
        return 0;
    }
    CLinkedList<uint32_t> list;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t p = event->GetU16(static_cast<int>(24 + 2 * i));
        if (!IsProvinceOfMap(p)) {
            LogBadUnitEvent("path province outside the map", event->GetType(), GetId());
            return 0;
        }
        list.AddTail(p);
    }
    return SetMovePath(event->GetU16(20) != 0, list);
}

int32_t CUnit::OnUnitMove(CKVEvent* event)
{
    const uint32_t p = event->GetU16(14);
    if (!IsProvinceOfMap(p)) {
        LogBadUnitEvent("step outside the map", event->GetType(), GetId());
        return 0;
    }
    blockedStep = 0;
    const uint32_t left = province;
    prevProvince = province;
    if (movePath.head && movePath.head->value == p) {
        movePath.RemoveNode(movePath.head);
        if (patrol)
            SendAddDestination(this, left, 0, CGameDate(), false);
        // The line follows the path: a step off the path leaves both as they are.
        AdvancePathLine();
    }
    if (movePath.IsEmpty()) {
        ClearPathLine();
        moveHandler = &CUnit::IdleEventHandler;
        if (retreating) {
            retreating = 0;
            UpdateFlagSprite();
        }
        if (mission.type == MISSION_REBASE && static_cast<uint32_t>(mission.target) == p &&
            (IsAirUnit() || IsNavalUnit()))
            SetBase(p);
    }
    const CProvince* entered = ::GetProvince(p);
    if (exiled && owner && owner->CanTraverseProvince(entered, 0)) {
        exiled = 0;
        retreating = 0;
        UpdateFlagSprite();
    }
    // Cargo goes ashore, boards or lands through its carrier, so it stands in one place only.
    auto* named = dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(16)));
    CNavalUnit* boarded = named ? named->AsNavalUnit() : nullptr;
    if (CLandUnit* army = AsLandUnit(); army && left == 0 && GetCarryingFleet())
        army->DisembarkAt(p, GetCarryingFleet());
    else if (army && entered->IsOcean())
        army->DisembarkAt(p, boarded);
    else if (CAirUnit* air = AsAirUnit(); air && (entered->IsOcean() || left == 0))
        air->LandAt(p, entered->IsOcean() ? boarded : GetCarryingFleet());
    else
        SetLocation(p);
    if (combats.IsEmpty() || IsLandUnit())
        UpdateDirectionArrow();
    return 0;
}

int32_t CUnit::OnSetInProvince(CKVEvent* event)
{
    const uint32_t p = event->GetU32(14);
    if (!IsProvinceOfMap(p)) {
        LogBadUnitEvent("placement outside the map", event->GetType(), GetId());
        return 0;
    }
    const int32_t task = mission.task;
    const int32_t location = mission.location;
    StopAllMovement();
    mission.task = task;
    mission.location = location;
    if (CLandUnit* army = AsLandUnit(); army && province == 0 && GetCarryingFleet())
        army->DisembarkAt(p, GetCarryingFleet());
    else if (CAirUnit* air = AsAirUnit(); air && province == 0)
        air->LandAt(p, nullptr);
    else
        SetLocation(p);
    return 0;
}

int32_t CUnit::IdleEventHandler(CKVEvent* event)
{
    switch (event->GetType()) {
    case _CKVEVT_UNITMOVE_: OnUnitMove(event); return 0;
    case _CKVEVT_UNITMOVECANCEL_: StopAllMovement(); return 0;
    case _CKVEVT_UNITMOVEPATH_: OnMovePath(event); return 0;
    case _CKVEVT_SET_IN_PROVINCE_: return OnSetInProvince(event);
    default: return 0;
    }
}

int32_t CUnit::MovingEventHandler(CKVEvent* event)
{
    switch (event->GetType()) {
    case _CKVEVT_UNITMOVE_: OnUnitMove(event); return 3;
    case _CKVEVT_UNITMOVECANCEL_: StopAllMovement(); return 3;
    case _CKVEVT_UNITMOVEPATH_: OnMovePath(event); return 3;
    case _CKVEVT_SET_IN_PROVINCE_: return OnSetInProvince(event);
    default: return 0;
    }
}

int32_t CUnit::CombatEventHandler(CKVEvent* event)
{
    switch (event->GetType()) {
    case _CKVEVT_UNITMOVE_: OnUnitMove(event); return 0;
    case _CKVEVT_UNITMOVECANCEL_: StopAllMovement(); return 3;
    case _CKVEVT_UNITMOVEPATH_: OnMovePath(event); return 0;
    case _CKVEVT_SET_IN_PROVINCE_: return OnSetInProvince(event);
    default: return 0;
    }
}

// --- Combat notices ---

void CUnit::CombatStarted(const CObjectId& combatId, uint8_t side)
{
    retreating = 0;
    UpdateFlagSprite();
    const bool wasFighting = !combats.IsEmpty();
    patrol = 0;
    auto* battle = dynamic_cast<Combat*>(FindDynamicObject(combatId));
    if (!battle)
        return;
    if (!combats.Contains(battle))
        combats.AddTail(battle);
    if (!wasFighting) {
        if (IsMoving()) {
            blockedStep = GetNextProvince();
            const CGameDate now = UnitToday();
            blockedStepHours = now.IsAfter(stepStartDate) ? now.TotalHours() - stepStartDate.TotalHours() : 0;
        } else {
            blockedStep = 0;
        }
    }
    PlaceCounter(side ? 1 : 2);
    spriteAction = 2;
    ApplySpriteKeys();
    moveHandler = &CUnit::CombatEventHandler;
    if (!wasFighting)
        NotifyUnitCombatStarted(this);
}

void CUnit::CombatEnded(const CObjectId& combatId)
{
    paratrooper = 0;
    auto* battle = dynamic_cast<Combat*>(FindDynamicObject(combatId));
    if (battle)
        combats.Remove(battle);
    if (!currentCombat || currentCombat == battle)
        currentCombat = nullptr;
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value)
            n->value->target = kNullId;
    if (currentCombat) {
        PlaceCounter(combatSide ? 1 : 2);
    } else if (combats.IsEmpty()) {
        moveHandler = &CUnit::IdleEventHandler;
        if (IsMoving()) {
            UpdateDirectionArrow();
        } else {
            spriteAction = 0;
            spriteDirection = 10;
        }
        PlaceCounter(0);
    }
    if (combats.IsEmpty())
        NotifyUnitCombatEnded(this);
}

void CUnit::BombardStarted(const CObjectId& combatId, uint8_t side)
{
    patrol = 0;
    currentCombat = dynamic_cast<Combat*>(FindDynamicObject(combatId));
    combatSide = side;
    PlaceCounter(side ? 4 : 2);
    spriteAction = 2;
    ApplySpriteKeys();
    moveHandler = &CUnit::CombatEventHandler;
}

void CUnit::BombardEnded(const CObjectId& combatId)
{
    if (currentCombat && currentCombat->GetId() == combatId) {
        currentCombat = nullptr;
        combatSide = 0;
    }
    if (combats.IsEmpty()) {
        moveHandler = &CUnit::IdleEventHandler;
        if (IsMoving()) {
            UpdateDirectionArrow();
        } else {
            spriteAction = 0;
            spriteDirection = 10;
        }
        PlaceCounter(0);
    } else if (IsMoving()) {
        UpdateDirectionArrow();
        spriteAction = 2;
        PlaceCounter(0);
    }
}

// --- The event handler ---

int32_t CUnit::HandleEvent(CKVEvent* event)
{
    if (deleting || !event)
        return 0;
    // The kind is asked through the class's table: only of a unit in battle, few of them.
    if (!combats.IsEmpty() && IsAirUnit())
        lastActiveDate = UnitToday();
    switch (event->GetType()) {
    case _CKVEVT_TIMER_HOUR_: {
        HourStepPoint();
        const CWorkScope work(static_cast<const CUnit*>(this), WorkKind::UnitHour);
        if (!OnHour())
            return 0;
        break;
    }
    case _CKVEVT_TIMER_TICK_LOOP_:
        TickLoop();
        break;
    case _CKVEVT_UNIT_PATROL_:
        patrol = event->GetU8(20);
        return 3;
    case _CKVEVT_UNIT_RETREAT_NOW_:
        ShowRetreatFlag();
        break;
    case _CKVEVT_UNITMOVEDATE_:
        OnMoveDate(event);
        return 3;
    case _CKVEVT_SET_RETREAT_MORALE_:
        SetMorale(event->GetF32(14));
        return 3;
    case _CKVEVT_CONVOY_SPOTTED_:
        if (owner && (owner->IsHumanControlled() || owner->GetPlayerMilitaryControl()) &&
            IsProvinceIdInMap(static_cast<int32_t>(province)))
            CGameMessages::PostSplit3WithTarget(108, ownerId, "", GetName(), ::GetProvince(province)->GetName(),
                                                CObjectId(kKindProvince, province));
        break;
    case _CKVEVT_LOSSES_:
        ReportEquipmentLosses(event->GetU32(14));
        return 3;
    case _CKVEVT_SET_IN_PROVINCE_:
        return OnSetInProvince(event);
    case _CKVEVT_UNIT_FINISH_:
        OnFinish(event);
        return 3;
    case _CKVEVT_SET_TASK_: {
        const uint32_t location = event->GetU16(16);
        if (!IsProvinceOfMap(location)) {
            LogBadUnitEvent("task province outside the map", event->GetType(), GetId());
            return 3;
        }
        mission.SetTask(event->GetU16(14), static_cast<int32_t>(location));
        return 3;
    }
    case _CKVEVT_SET_MISSION_:
        OnSetMission(event);
        return 3;
    case _CKVEVT_SET_UNIT_CONTROL_:
        OnUnitControl(event);
        return 3;
    case _CKVEVT_SET_TRANSPORT_FIELDS_:
        ApplyTransportFields(*this, *event);
        return 3;
    case _CKVEVT_SET_ORIGINAL_OWNER_:
        SetControllerId(event->GetU32(20));
        UpdateFlagSprite();
        break;
    case _CKVEVT_GAIN_UNIT_EXP_:
        OnGainExperience(event);
        return 3;
    case _CKVEVT_LOAD_ON_SHIP_:
    case _CKVEVT_LOAD_PARATROOPER_:
    case _CKVEVT_UNLOAD_PARATROOPER_: {
        // Embarking and dropping belong to the carriers; the unit named must be a land unit.
        auto* named = dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(14)));
        if (!named || !named->IsLandUnit()) {
            LogBadUnitEvent("no land unit to load", event->GetType(), GetId());
            break;
        }
        if (event->GetType() == _CKVEVT_LOAD_ON_SHIP_ && IsNavalUnit())
            AsNavalUnit()->EmbarkLandUnit(named);
        if (event->GetType() == _CKVEVT_LOAD_PARATROOPER_ && IsAirUnit())
            AsAirUnit()->LoadParatroopers(named);
        if (event->GetType() == _CKVEVT_UNLOAD_PARATROOPER_ && IsAirUnit()) {
            // The lift costs its transports all organisation.
            named->paratrooper = 1;
            AsAirUnit()->DropParatroopers(named);
            named->paratrooper = 1;
            named->lastActiveDate = UnitToday();
            for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
                if (n->value && n->value->transport_capability > 0.0f)
                    n->value->organisation = 0.0f;
        }
        break;
    }
    default:
        break;
    }
    return CommonTail(event);
}

void CUnit::UpdateSizeMarkerFrame()
{
    const int32_t count = divisions.GetCount();
    if (count < 2)
        sizeMarkerFrame = count == 1 && divisions.head->value && divisions.head->value->max_strength < 0.4f ? 0 : 1;
    else
        sizeMarkerFrame = count <= 3 ? 2 : 3;
}

int32_t CUnit::CommonTail(CKVEvent* event)
{
    // Only the map reads the frame: a unit never drawn (no marks yet) is spared the look at its
    // lone division, and its first drawing sets the frame. The shared flag spares the game without a
    // map the read of the unit's marks.
    if (anyMarks && marks)
        UpdateSizeMarkerFrame();
    if (!combats.IsEmpty())
        lastCombatDate = UnitToday();
    // The three movement handlers act on these four events only and pass any other by with 0: the
    // others (a tick, an hour) skip the call and the read of the handler's second half.
    const uint16_t type = event->GetType();
    const bool movement = type == _CKVEVT_UNITMOVE_ || type == _CKVEVT_UNITMOVECANCEL_ ||
                          type == _CKVEVT_UNITMOVEPATH_ || type == _CKVEVT_SET_IN_PROVINCE_;
    if (movement && moveHandler) {
        const int32_t result = (this->*moveHandler)(event);
        if (result != 0)
            return result;
    }
    // An army's base is no province: its own fields end the test before the class's table is asked.
    if (province != 0 && province == base && combats.IsEmpty() && !currentCombat && IsHost() && IsAirUnit() &&
        !deleting && IsProvinceIdInMap(static_cast<int32_t>(province))) {
        CCountry* holder = ::GetProvince(province)->controller;
        CCountry* controller = GetController();
        if (holder && controller && controller->IsAtWarWith(holder->GetIndex())) {
            // The base fell to the enemy: the group goes over or is lost.
            if (controller->SharesMasterWith(holder->GetIndex())) {
                auto* change = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, holder->GetId());
                change->SetId(14, GetId());
                change->SetU8(20, 0);
                change->SetU8(21, 1);
                QueueEventBroadcast(change);
            } else if (owner) {
                auto* loss = new CKVEvent32(_CKVEVT_UNITDELETE_, owner->GetId());
                loss->SetId(14, GetId());
                loss->SetU8(20, 1);
                loss->SetI32(22, GameConstants.mod.integer[7] >= 3 ? static_cast<int32_t>(holder->GetIndex()) : 0);
                QueueEventBroadcast(loss);
            }
        }
    }
    return 0;
}

void CUnit::TickLoop()
{
    // A fleet under way takes its cargo's own orders away.
    if (IsNavalUnit() && IsMoving() && IsHost()) {
        const CHostOnlySection hostOnly;
        for (CUnit* cargo : std::vector<CUnit*>(CarriedSnapshot()))
            if (cargo->mission.type != MISSION_NONE || cargo->IsMoving())
                cargo->CancelMissionAndHalt();
    }
    // The combats' count lies on a line the tick reads anyway; the path's, on one it does not.
    if (IsLandUnit() && !combats.IsEmpty() && IsMoving())
        lastActiveDate = UnitToday();
    if (pendingOwnerId != 0 && GetCountry(pendingOwnerId)) {
        CCountry* newOwner = GetCountry(pendingOwnerId);
        pendingOwnerId = 0;
        auto* change = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, newOwner->GetId());
        change->SetId(14, GetId());
        change->SetU8(20, 1);
        change->SetU8(21, 1);
        RouteEventNow(change);
    }
}

std::vector<CUnit*> CUnit::CarriedSnapshot() const
{
    std::vector<CUnit*> out;
    const CNavalUnit* fleet = const_cast<CUnit*>(this)->AsNavalUnit();
    if (!fleet)
        return out;
    for (const CLinkedListNode<CUnit*>* n = fleet->carriedLand.head; n; n = n->next)
        if (n->value && !n->removed && n->value->IsLandUnit())
            out.push_back(n->value);
    return out;
}

void CUnit::OnMoveDate(CKVEvent* event)
{
    if (IsHost() && IsMoving()) {
        CancelPendingStep();
        auto* step = new CCatalogueEvent(_CKVEVT_UNITSERVERUPDATE_, kUnitServerId);
        step->SetId(14, GetId());
        step->SetU16(20, static_cast<uint16_t>(GetNextProvince()));
        WatchPendingStep(step);
        ScheduleEventLocal(step, event->GetDate(20));
    }
    stepStartDate = event->GetDate(14);
    nextStepDate = event->GetDate(20);
}

void CUnit::OnFinish(CKVEvent* event)
{
    if (!deleting)
        FinishSetUp();
    if (event->GetU8(14) == 0 && owner && !owner->IsAI())
        RequestDisbandIfStacked();
}

bool CUnit::RequestDisbandIfStacked()
{
    if (!GameSession || !IsHost() || !owner || !IsProvinceIdInMap(static_cast<int32_t>(province)))
        return false;
    // A unit made empty waits for the divisions it was made for (a deployment, a reorganisation):
    // the player's pages remove it when it is left empty.
    if (GetDivisionCount() == 0)
        return false;
    const CProvince* here = ::GetProvince(province);
    int32_t same = 0;
    for (const CLinkedListNode<CUnit*>* n = here->units.head; n; n = n->next) {
        const CUnit* other = n->value;
        if (!other || other == this || other->owner != owner || other->IsMoving())
            continue;
        if (other->IsLandUnit() == IsLandUnit() && other->IsNavalUnit() == IsNavalUnit() &&
            other->IsAirUnit() == IsAirUnit())
            ++same;
    }
    if (same < 1)
        return false;
    owner->SendRequestDisbandUnit(this);
    return true;
}

void CUnit::OnSetMission(CKVEvent* event)
{
    int32_t kind = event->GetU16(14);
    const uint32_t target = event->GetU16(16);
    if (kind > kMissionTerminated || !IsProvinceOfMap(target)) {
        LogBadUnitEvent(kind > kMissionTerminated ? "mission kind out of range" : "mission target outside the map",
                        event->GetType(), GetId());
        return;
    }
    const bool playerView = owner && (owner->IsHumanControlled() || owner->GetPlayerMilitaryControl());
    if (kind == MISSION_NONE && mission.type != MISSION_NONE && owner && mission.HasExpired() && playerView &&
        (IsAirUnit() || IsNavalUnit()))
        CGameMessages::PostSplit3WithTarget(IsAirUnit() ? 102 : 103, ownerId, "", GetName(),
                                            GetMissionKindName(mission.type), GetId());
    if (kind == kMissionTerminated) {
        if (playerView)
            CGameMessages::PostSplit3WithTarget(IsAirUnit() ? 105 : IsNavalUnit() ? 106 : 104, ownerId, "",
                                                GetName(), GetMissionKindName(mission.type), GetId());
        kind = MISSION_NONE;
    }
    if (kind == MISSION_ATTACK && target == province)
        kind = MISSION_NONE;
    if (kind == MISSION_REBASE && (IsAirUnit() || IsNavalUnit())) {
        // The move costs organisation in proportion to how far beyond its range the group goes.
        const double d = GetProvinceDistance(base, target) * 100.0;
        for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
            CDivision* division = n->value;
            if (!division)
                continue;
            const double r = IsAirUnit() ? std::min(division->range[0], division->range[1]) : division->range[0];
            const double f = d <= r ? 1.0 : r / d;
            division->organisation = static_cast<float>(std::max(0.0, f * 0.9 * division->organisation));
        }
    }
    missionFlag = event->GetU8(54);
    mission.Set(kind, static_cast<int32_t>(target), event->GetF32(24), event->GetU8(28), event->GetU8(29),
                event->GetDate(30), event->GetDate(36), event->GetI32(42), event->GetU8(46), event->GetU8(47),
                event->GetU8(48), event->GetF32(50), event->GetU8(54));
}

void CUnit::OnUnitControl(CKVEvent* event)
{
    NoteLeaderInputs(this);
    const uint32_t countryId = event->GetU32(20);
    CCountry* x = countryId <= kHighestCountryId ? GetCountry(countryId) : nullptr;
    if (!x) {
        // A country that does not exist takes nothing; the owner keeps control.
        controllerId = kNoCountryId;
        return;
    }
    CCountry* o = owner;
    CCountry* c = GetController();
    if (!o)
        return;
    const CObjectId at(kKindProvince, province);
    const char* unitName = GetName();
    // The validation switch also shows other countries' changes, unless the player fights both.
    const CCountry* player = LocalPlayerCountry();
    const bool observed = ValidationSwitch && !(player && player->IsAtWarWith(x->GetIndex()) &&
                                                player->IsAtWarWith(o->GetIndex()));
    if (o == c) {
        if (x->IsHumanControlled())
            CGameMessages::PostSplit3WithTarget(58, x->GetIndex(), "", unitName, o->GetName(), at);
        else if (o->IsHumanControlled())
            CGameMessages::PostSplit3WithTarget(56, x->GetIndex(), "", x->GetName(), unitName, at);
        else if (observed)
            CGameMessages::PostSplit4WithTarget(57, x->GetIndex(), "", x->GetName(), unitName, o->GetName(), at);
    } else {
        if (x->IsHumanControlled())
            CGameMessages::PostSplit3WithTarget(53, o->GetIndex(), "", o->GetName(), unitName, at);
        else if (o->IsHumanControlled())
            CGameMessages::PostSplit3WithTarget(55, x->GetIndex(), "", x->GetName(), unitName, at);
        else if (observed)
            CGameMessages::PostSplit4WithTarget(54, x->GetIndex(), "", x->GetName(), unitName, o->GetName(), at);
    }
    UpdateFlagSprite();
}

void CUnit::OnGainExperience(CKVEvent* event)
{
    int32_t n = static_cast<int32_t>(event->GetU32(14));
    if (n == 0) {
        double s = 0.0;
        for (const CLinkedListNode<Combat*>* b = combats.head; b; b = b->next) {
            if (!b->value)
                continue;
            int32_t opposing = 0;
            double organisation = 0.0;
            int32_t units = 0;
            for (const CCombatSide* side : {b->value->attacker, b->value->defender}) {
                const CUnitList* list = side->Units();
                for (const CLinkedListNode<CUnit*>* u = list ? list->head : nullptr; u; u = u->next) {
                    const CUnit* other = u->value;
                    if (!other || other->owner == owner)
                        continue;
                    opposing += other->divisions.GetCount();
                    double sum = 0.0;
                    for (const CLinkedListNode<CDivision*>* d = other->divisions.head; d; d = d->next)
                        sum += d->value ? d->value->organisation : 0.0f;
                    organisation += other->divisions.IsEmpty() ? 0.0 : sum / other->divisions.GetCount();
                    ++units;
                }
            }
            if (units > 0)
                s += opposing * (organisation / units) * 0.01;
        }
        if (s == 0.0)
            return;
        n = static_cast<int32_t>(std::max(0.0, s * 0.25));
    }
    n = std::min(n, 12);
    const int32_t b = n / 3;
    const CGameDate now = UnitToday();
    // No draw: the hour count and the ids decide, the same on every machine.
    const int32_t x = ((now.TotalHours() + divisions.GetCount()) % 6) + b + 1;
    int32_t k = 0;
    if (IsNavalUnit())
        k = 1;
    else if (IsAirUnit())
        k = !combats.IsEmpty() && !currentCombat ? 3 : 2;
    const float g = static_cast<float>(x) * 0.01f * GameConstants.combat.value[k];
    for (CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next)
        if (d->value)
            d->value->AddExperience(g * GameConstants.combat.value[4]);
    if (!leader)
        return;
    float gain = g * GameConstants.combat.value[5];
    if (leader->traits & (1u << 9))
        gain *= 0.3333333f;
    leader->GainExperience(gain);
    bool commands = false;
    for (const CLinkedListNode<Combat*>* battle = combats.head; battle; battle = battle->next)
        if (battle->value && (battle->value->attacker->commander == leader || battle->value->defender->commander == leader))
            commands = true;
    const int32_t limit = GameConstants.combat.integer[81];
    // No roll without a positive limit: the modulo would divide by zero.
    if (!commands || limit <= 0)
        return;
    const int32_t d = static_cast<int32_t>((leader->GetId().id + static_cast<uint32_t>(now.TotalHours()) +
                                            static_cast<uint32_t>(b) + 1u) %
                                           static_cast<uint32_t>(limit));
    int32_t trait = 31;
    if (static_cast<int32_t>(leader->GetEffectiveSkill() + static_cast<float>(d)) > limit - 2 &&
        ChooseCombatTrait(trait))
        leader->AddTrait(trait, true);
}
