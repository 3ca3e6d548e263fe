/*
 * Execute drops units that have nothing to do now and passes the others to ExecuteByKind, which
 * picks the land, air or naval routine by the unit's class. CanExecute is the gate such a routine
 * can ask before giving orders: war, dates, daylight, fuel, strength and weather. AllowsCombatNow
 * applies much the same tests to fighting, but leaves out the war test and judges carrier strikes
 * by their own rule. MissionZone turns a target into a list of provinces, served from copies kept
 * per area and per region in file-wide arrays.
 */
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kPartisanCountryId = 343;

// The provinces of an area's or a region's list, as its walk gives them. The list's count and
// removals stand only while its nodes do (every node added raises the count, every node taken off
// or marked raises the removals), and missions ask of the same few areas every hour.
struct CZoneCopy {
    std::vector<CProvince*> provinces;
    uint32_t removals = 0;
    // Minus one matches no real list's count, so a fresh copy fails Holds and is filled on its
    // first use, even when the list is empty.
    int32_t count = -1;
    // Both numbers are needed. If one of five nodes is taken off and another added, the count is
    // five again, but the removals have gone up by one and the copy is known to be stale.
    bool Holds(const CLinkedList<CProvince*>& list) const
    {
        return count == list.count && removals == list.removals;
    }
    void Take(const CLinkedList<CProvince*>& list)
    {
        count = list.count;
        removals = list.removals;
    }
};
CZoneCopy AreaZoneCopies[kAreaCount];
CZoneCopy RegionZoneCopies[kRegionCount];

// An owner id outside the table gives kind 0, which Execute does not treat as a human player's, so
// such a unit skips the test of means.
int32_t OwnerControllerKind(const CUnit* unit)
{
    const uint32_t id = unit->ownerId;
    return id < static_cast<uint32_t>(kCountryTableSize) ? CountryControllerKind[id] : 0;
}

bool HasDivisionWhere(const CUnit* unit, bool (*test)(const CDivision*))
{
    for (auto* n = unit->divisions.head; n; n = n->next)
        if (n->value && test(n->value))
            return true;
    return false;
}

// The means a human player's mission needs; a unit without divisions lacks them.
bool HasMissionMeans(CUnit* unit, int32_t kind)
{
    // One fitting division is enough; the others need not have the means. Carrier strikes also
    // require the unit itself to be naval.
    switch (kind) {
    case MISSION_AIR_SUPPLY:
    case MISSION_AIRBORNE_ASSAULT:
        return HasDivisionWhere(unit, [](const CDivision* d) { return d->transport_capability > 0.0f; });
    case MISSION_AMPHIBOUS_ASSAULT:
    case MISSION_SEA_TRANSPORT:
        return HasDivisionWhere(unit, [](const CDivision* d) { return d->base_type == kDivisionBaseTransport; });
    case MISSION_NAVAL_PORT_STRIKE:
    case MISSION_NAVAL_AIRBASE_STRIKE:
        return unit->IsNavalUnit() &&
               HasDivisionWhere(unit, [](const CDivision* d) { return d->HasCarrierAirGroup(); });
    default:
        return true;
    }
}

// The first argument of each setter is the field's place in the event, so these numbers must stay
// in step with what the receiver reads.
void SendMissionTermination(CUnit* unit)
{
    auto* event = new CCatalogueEvent(_CKVEVT_SET_MISSION_, unit->GetId());
    event->SetU16(14, static_cast<uint16_t>(kMissionTerminated));
    event->SetU16(16, static_cast<uint16_t>(unit->province));
    event->SetId(18, unit->GetId());
    event->SetF32(24, 0.0f);
    event->SetU8(28, 1);
    event->SetU8(29, 1);
    event->SetDate(30, CGameDate());
    event->SetDate(36, CGameDate());
    event->SetI32(42, -1);
    event->SetU8(46, 0);
    event->SetU8(47, 1);
    event->SetU8(48, 0);
    event->SetF32(50, -1.0f);
    event->SetU8(54, 1);
    SendEventNow(event);
}

// Stands in for the unit server's cancel: the same move-cancel the clear-task order sends.
void SendUnitMoveCancel(CUnit* unit)
{
    auto* cancel = new CCatalogueEvent(_CKVEVT_UNITMOVECANCEL_, unit->GetId());
    cancel->SetId(14, unit->GetId());
    cancel->SetU8(20, 1);
    SendEventNow(cancel);
}

// Both limits are inclusive. With org at 0.5 and a maximum organisation of 60 the bar is 30: a
// division at 30 passes and one at 29.9 fails.
bool PassesThresholds(const CDivision* d, float org, float percentage)
{
    return !(d->organisation < d->GetMaxOrganisation() * org) && !(d->strength < d->max_strength * percentage);
}
}  // namespace

bool IsAggressiveMissionKind(int32_t kind)
{
    return kind == 9 || (kind >= 12 && kind <= 17) || kind == 20 || kind == 21 || kind == 22 || kind == 23 ||
           kind == 24 || kind == 25 || kind == 27 || kind == 29 || kind == 33;
}

bool IsBadFlyingWeather(const CProvince* province)
{
    // No province counts as good weather, so a unit without one is not grounded by this test.
    return province && (province->weather == 4 || province->weather == 5);
}

bool IsMissionRangeLimited(const CUnit* unit)
{
    // A computer-run country whose forces a human commands uses the players' setting, as does a
    // missing unit or owner.
    const CCountry* owner = unit ? unit->GetOwner() : nullptr;
    if (owner && owner->IsAI() && !owner->IsMilitarilyControlledByHuman())
        return GameConstants.combat.on2[214] != 0;
    return GameConstants.combat.on[214] != 0;
}

// The result refers to shared storage: a later call with tz 1 overwrites the single province, and
// a later call for the same area or region may refill its copy. Use it up before asking again, or
// copy it. A target off the map gives an empty list.
const std::vector<CProvince*>& MissionZone(int32_t tz, int32_t target, int32_t kind)
{
    static const std::vector<CProvince*> none;
    static std::vector<CProvince*> single(1);
    if (!IsProvinceIdInMap(target))
        return none;
    CProvince* province = GetProvince(static_cast<uint32_t>(target));
    // With no zone kind set, a naval combat patrol covers the whole region and other missions
    // cover the area.
    if (tz == -1)
        tz = kind == MISSION_NAVAL_COMBAT_PATROL ? 3 : 2;
    if (tz == 1) {
        single[0] = province;
        return single;
    }
    const CLinkedList<CProvince*>* list = nullptr;
    CZoneCopy* copy = nullptr;
    if (tz == 2 && province->area >= 0 && province->area < kAreaCount) {
        list = &AreaProvinces[province->area];
        copy = &AreaZoneCopies[province->area];
    } else if (tz == 3 && province->region >= 0 && province->region < kRegionCount) {
        list = &RegionProvinces[province->region];
        copy = &RegionZoneCopies[province->region];
    }
    if (!list)
        return none;
    if (!copy->Holds(*list)) {
        copy->provinces.clear();
        for (auto* n = list->head; n; n = n->next)
            if (n->value)
                copy->provinces.push_back(n->value);
        copy->Take(*list);
    }
    return copy->provinces;
}

void CMission::Execute(CUnit* unit)
{
    if (!unit || !IsHost() || !unit->combats.IsEmpty() || unit->retreating)
        return;
    const int32_t controllerKind = OwnerControllerKind(unit);
    // This comes before the test for movement, so a unit that has lost its means is stopped even
    // while under way.
    if ((controllerKind == 1 || controllerKind == 2) && !HasMissionMeans(unit, type)) {
        SendMissionTermination(unit);
        if (unit->IsMoving())
            SendUnitMoveCancel(unit);
        return;
    }
    // Support attack alone goes on while moving, because ExecuteLand must be able to clear its
    // task when the battle at the target has ended.
    if (type != MISSION_SUPPORT_ATTACK && unit->IsMoving())
        return;
    // An army standing still without a mission, or on anti-partisan duty where it was sent while no
    // partisan army lives anywhere, does nothing in its mission's hour: most armies of a large
    // country stand so, and are spared the walk through its kinds.
    const bool idleDuty = type == MISSION_ANTI_PARTISAN_DUTY && static_cast<int32_t>(unit->province) == target &&
                          CUnitOwnerId::NoLiveUnitsWith(kHighestCountryId);
    // Only land units are dropped here; an air or naval unit goes on to ExecuteByKind even without
    // a mission.
    if ((type == MISSION_NONE || idleDuty) && unit->IsLandUnit())
        return;
    ExecuteByKind(unit);
}

void CMission::ExecuteByKind(CUnit* unit)
{
    if (!unit)
        return;
    if (CLandUnit* land = unit->AsLandUnit())
        ExecuteLand(land);
    else if (CAirUnit* air = unit->AsAirUnit())
        ExecuteAir(air);
    if (CNavalUnit* naval = unit->AsNavalUnit())
        ExecuteNaval(naval);
}

bool CMission::CanExecute(CUnit* unit) const
{
    if (!unit)
        return false;
    CCountry* owner = unit->GetOwner();
    const CProvince* targetProvince = GetTargetProvince();
    // A country at peace may still carry out aggressive missions against a province the partisans
    // control.
    if (IsAggressiveMissionKind(type) && owner && !owner->IsAtWar()) {
        if (!targetProvince || !targetProvince->controller ||
            targetProvince->controller->GetIndex() != kPartisanCountryId)
            return false;
    }
    const CGameDate now = Today();
    if (type == MISSION_NONE || startdate.IsAfter(now))
        return false;
    // The start is inclusive and the end exclusive: a mission may run at the very moment of
    // startdate, but no longer at enddate. Year 0 means it has no end.
    if (enddate.year != 0 && !enddate.IsAfter(now))
        return false;
    if (targetProvince) {
        // The arrival time stands at now until the unit server answers move times.
        const CGameDate when = now;
        // The day and night flags are separate permissions, so a mission with both runs at any
        // hour and one with neither is refused wherever it has a target province.
        const bool daylight = targetProvince->DaylightTest(when);
        if (!daylight && !night)
            return false;
        if (daylight && !day)
            return false;
    }
    if (unit->divisions.IsEmpty())
        return false;
    const bool air = unit->IsAirUnit();
    for (auto* n = unit->divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        // One division short of fuel holds back the whole air unit.
        if (air && d->LacksFuel())
            return false;
    }
    for (auto* n = unit->divisions.head; n; n = n->next)
        if (n->value && !PassesThresholds(n->value, org, percentage))
            return false;
    // The weather that counts is where the unit stands, not at the target.
    if (air && IsBadFlyingWeather(unit->GetProvince()))
        return false;
    return true;
}

// Lets callers tell why CanExecute refused: a worn-down unit should go home, while one waiting for
// daylight or its start date can stay. A unit without divisions is not below anything.
bool CMission::IsBelowThresholds(const CUnit* unit) const
{
    if (!unit)
        return false;
    for (auto* n = unit->divisions.head; n; n = n->next)
        if (n->value && !PassesThresholds(n->value, org, percentage))
            return true;
    return false;
}

bool CMission::AllowsCombatNow(const CUnit* unit, const CProvince* province) const
{
    if (!unit || unit->divisions.IsEmpty() || type == MISSION_NONE)
        return false;
    const CGameDate now = Today();
    if (startdate.IsAfter(now) || (enddate.year != 0 && !enddate.IsAfter(now)))
        return false;
    if (province) {
        // Daylight is judged at the province passed in, which need not be the mission's target.
        const bool daylight = province->DaylightTest(now);
        if ((!daylight && !night) || (daylight && !day))
            return false;
    }
    if (unit->IsAirUnit()) {
        for (auto* n = unit->divisions.head; n; n = n->next)
            if (n->value && n->value->LacksFuel())
                return false;
        if (IsBadFlyingWeather(unit->GetProvince()))
            return false;
    }
    if (type == MISSION_NAVAL_PORT_STRIKE || type == MISSION_NAVAL_AIRBASE_STRIKE) {
        if (!unit->IsNavalUnit())
            return false;
        // Only divisions with a carrier air group are measured here, so a battered escort does not
        // stop the strike. At least one such division must exist, and each of them must pass.
        bool any = false;
        for (auto* n = unit->divisions.head; n; n = n->next) {
            if (!n->value || !n->value->HasCarrierAirGroup())
                continue;
            if (!PassesThresholds(n->value, org, percentage))
                return false;
            any = true;
        }
        return any;
    }
    for (auto* n = unit->divisions.head; n; n = n->next)
        if (n->value && !PassesThresholds(n->value, org, percentage))
            return false;
    return true;
}
