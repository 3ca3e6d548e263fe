// The hourly update of a map unit: transport capacity, stranded and beaten armies, step costs,
// organisation, the daily step, retreat, exile and forbidden ground. The host decides through
// events, so a unit the host condemned still runs the rest of its hour.
#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "combat/UnitServer.h"
#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "combat/EngagementPrefetch.h"
#include "core/ObjectRegistry.h"
#include "core/WorkObserver.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "map/PathFinder.h"
#include "map/ProvinceOwners.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/OrganisationPrefetch.h"
#include "units/SpeedSupplyAnswers.h"
#include "units/Unit.h"

namespace {

/** A division's organisation after its hour's change: within 0 and its most (a most below 0 gives 0). */
float ClampedOrganisation(float o, float most)
{
    if (o < 0.0f)
        o = 0.0f;
    if (o > most)
        o = most;
    if (o < 0.0f)
        o = 0.0f;
    return o;
}

CProvince* HourProvince(uint32_t id)
{
    return id != 0 && IsProvinceIdInMap(static_cast<int32_t>(id)) ? ::GetProvince(id) : nullptr;
}

/** The unit's own kill of a division: null killer, the reason at 28. */
void HourKillDivision(CCountry* to, CDivision* division, int32_t reason)
{
    if (!to || !division)
        return;
    auto* event = new CKVEvent32B(_CKVEVT_KILL_DIVISION_, to->GetId());
    event->SetId(14, division->GetId());
    event->SetId(20, kNullId);
    event->SetU8(26, 0);
    event->SetI32(28, reason);
    SendEventNow(event);
}

/** The unit event payload (unit, 1, 0, credited, null) queued for all players. */
void HourQueueUnitEvent(uint16_t type, CCountry* to, CUnit* unit, int32_t credited)
{
    if (!to || !unit)
        return;
    auto* event = new CKVEvent32(type, to->GetId());
    event->SetId(14, unit->GetId());
    event->SetU8(20, 1);
    event->SetU8(21, 0);
    event->SetI32(22, credited);
    QueueEventBroadcast(event);
}

CCountry* ControllerOrOwner(CUnit* unit)
{
    CCountry* c = GetCountry(unit->controllerId);
    return c ? c : unit->GetOwner();
}

// No country is at war with itself: where the unit's own country holds (nearly always), the
// relations are not looked up.
bool AtWarWithOwner(const CCountry* holder, const CUnit* unit)
{
    return holder && unit->owner && holder != unit->owner && unit->owner->IsAtWarWith(holder->GetIndex());
}

/** Mean organisation / maximum organisation; a maximum of 0 adds nothing. */
float HourMeanOrganisationRatio(const CUnit& unit)
{
    const int32_t n = unit.divisions.GetCount();
    if (n < 1)
        return 0.0f;
    float sum = 0.0f;
    for (const CLinkedListNode<CDivision*>* d = unit.divisions.head; d; d = d->next) {
        if (!d->value)
            continue;
        const float most = d->value->GetMaxOrganisation();
        if (most > 0.0f)
            sum += d->value->organisation / most;
    }
    return sum / static_cast<float>(n);
}

// The organisation step's answers shared by a unit's divisions, one record for every unit in turn
// (one per thread, as the other scratch records). Nothing the step calls runs another unit's hour.
thread_local CUnitHourShared HourShared;

// An army on its own ground's hour, as far as its organisation step reads it: on land, not carried,
// not in battle nor retreating. Only such armies' steps carry their answers to the next.
bool CarriesHourAnswers(const CUnit& u, bool land)
{
    return land && !u.carrier && u.combats.IsEmpty() && !u.currentCombat && !u.retreating;
}

bool IsSeaTerrain(const CProvince* p) { return p && (p->terrain == 8 || p->terrain == 9); }

// An army's engagement check where it stands finds nothing when no battle is in its province, every
// unit there is its owner's and it takes nothing from the holder: no battle to join, none to open,
// no capture, no strike. Within a country's walk that answer is carried to the next army of the same
// owner standing there while no event was routed and no unit list or owner changed since. A
// country's armies stand mixed on a few provinces: the last few grounds' answers are kept.
struct CQuietGround {
    struct CAnswer {
        bool known = false;
        const CCountry* owner = nullptr;
        uint32_t province = 0;
        uint64_t routed = 0;
        uint64_t owners = 0;
        uint64_t unitLists = 0;
        uint64_t unitOwners = 0;
        bool Stands() const
        {
            return routed == RoutedEventCount && owners == ProvinceOwnersEpoch &&
                   unitLists == CLinkedList<CUnit*>::changes && unitOwners == CUnitOwner::Changes();
        }
        void Take()
        {
            routed = RoutedEventCount;
            owners = ProvinceOwnersEpoch;
            unitLists = CLinkedList<CUnit*>::changes;
            unitOwners = CUnitOwner::Changes();
        }
    };
    static constexpr int32_t kAnswers = 4;
    bool open = false;
    CAnswer answers[kAnswers];
    int32_t next = 0;
    void Forget()
    {
        for (CAnswer& a : answers)
            a.known = false;
    }
};
thread_local CQuietGround QuietGround;

// An army whose check reads no more of itself than its owner and province: on land, out of battle,
// not retreating, standing still with divisions, on no strike or raid.
bool StandsStillOnLand(const CUnit& u, bool land)
{
    return land && u.combats.IsEmpty() && !u.currentCombat && !u.retreating && u.movePath.IsEmpty() &&
           !u.divisions.IsEmpty() && !u.mission.IsStrikeMission() && u.mission.type != MISSION_CONVOY_AIR_RAIDING;
}

// Whether the check of such an army where it stands would find nothing, from its province as it is.
bool QuietGroundFor(CUnit& u, CProvince& here)
{
    if (here.combats && here.combats->head)
        return false;
    const CCountry* only = nullptr;
    CCountry* owner = u.GetOwner();
    if (!CCombatServer::HasOneUnitOwner(&here, only) || only != owner)
        return false;
    const CCountry* capturer = here.DetermineCapturer(owner);
    return !capturer || capturer == here.controller;
}

// The engagement check where the army stands, passed over where it is shown to find nothing. Any
// check made ends every ground's answer.
void CheckWhereItStands(CUnit& u, bool land)
{
    CQuietGround& quiet = QuietGround;
    CProvince* here = HourProvince(u.province);
    if (!quiet.open || !here || !StandsStillOnLand(u, land)) {
        quiet.Forget();
        CCombatServer::CheckUnit(&u, u.province);
        return;
    }
    const CCountry* owner = u.GetOwner();
    CQuietGround::CAnswer* kept = nullptr;
    for (CQuietGround::CAnswer& a : quiet.answers)
        if (a.known && a.owner == owner && a.province == u.province) {
            kept = &a;
            break;
        }
    if (kept && kept->Stands())
        return;
    if (!QuietGroundFor(u, *here)) {
        quiet.Forget();
        CCombatServer::CheckUnit(&u, u.province);
        return;
    }
    if (!kept) {
        kept = &quiet.answers[quiet.next];
        quiet.next = (quiet.next + 1) % CQuietGround::kAnswers;
    }
    kept->known = true;
    kept->owner = owner;
    kept->province = u.province;
    kept->Take();
}

// An army standing still out of battle on its own country's land with nothing to do: on land,
// not carried, not moving nor retreating, with divisions and a first province, no loss report
// waiting, a computer's own, on no mission or on anti-partisan duty at its post while no partisan
// army lives. Up to its organisation step its hour changes nothing but its paratrooper mark and
// its divisions' draws, flags and organisation; after it, outside the daily step's hour, nothing
// but its home and what its engagement check does: its other steps test and pass over it.
bool StandsQuiet(const CUnit& u, const CProvince* here)
{
    if (!here || IsSeaTerrain(here) || u.deleting || !u.combats.IsEmpty() || u.currentCombat ||
        !u.movePath.IsEmpty() || u.retreating || u.carrier || u.divisions.IsEmpty() || u.prevProvince == 0)
        return false;
    const CCountry* owner = u.owner;
    if (!owner || here->controller != owner || (GameConstants.mod.integer[7] >= 2 && u.lossReportPending))
        return false;
    const int32_t kind = u.mission.type;
    if (kind != MISSION_NONE &&
        !(kind == MISSION_ANTI_PARTISAN_DUTY && static_cast<int32_t>(u.province) == u.mission.target &&
          CUnitOwnerId::NoLiveUnitsWith(kHighestCountryId)))
        return false;
    return !owner->IsHumanControlled() && !owner->GetPlayerMilitaryControl();
}

/** The host's stop of a moving unit, by the move-cancel every machine hears. A client hears of it
    after the hour it takes from the host has run whole; the host stops the unit at that point too, so
    the rest of this hour (organisation, dig-in, supplies) runs on a moving unit on every machine. A
    unit sent on another way meanwhile keeps it. */
void HourStopAfterTheHour(const CUnit* unit, bool cancelMission)
{
    const CObjectId id = unit->GetId();
    const uint32_t next = unit->GetNextProvince();
    Scheduler.AddAfterQueued([id, next, cancelMission] {
        CUnit* u = dynamic_cast<CUnit*>(FindDynamicObject(id));
        if (!u || u->deleting || !u->IsMoving() || u->GetNextProvince() != next)
            return;
        if (cancelMission)
            CMission::Cancel(u);
        UnitServer::SendMoveCancel(u);
    });
}

/** For a moving army at the start of its hour, the step's lines the country's walk could not ask for
 *  ahead: what the next province's lines point to (its infrastructure) and the speed lines of the
 *  divisions after the first. Hints only: they change nothing. */
[[gnu::always_inline]] inline void PrefetchStepInputs(const CUnit& u)
{
    const CLinkedListNode<uint32_t>* step = u.movePath.head;
    if (!step || !u.IsLandUnit())
        return;
    if (const CProvince* next = ProvinceAt(static_cast<int32_t>(step->value)))
        if (const CBuilding* infrastructure = next->buildings[kBuildingInfrastructure])
            __builtin_prefetch(&infrastructure->current_size);
    if (!u.combats.IsEmpty() || u.currentCombat || !u.divisions.head)
        return;
    for (const CLinkedListNode<CDivision*>* n = u.divisions.head->next; n; n = n->next)
        if (const CDivision* d = n->value)
            organisation_prefetch::DivisionSpeedLines(d);
}

}  // namespace

bool CUnit::OnHour()
{
    // The unit's own lines its first steps test, before the requests for what they point to.
    __builtin_prefetch(&mission.type);
    __builtin_prefetch(&currentCombat);
    __builtin_prefetch(&prevProvince);
    // The organisation step at the end and the engagement check read cold lines: asked for now.
    PrefetchOrganisationInputs(*this);
    PrefetchEngagementCheck(*this);
    PrefetchStepInputs(*this);
    const CGameDate now = Today();
    const int32_t hour = now.hour;
    const bool host = IsHost();
    const bool inCombat = !combats.IsEmpty();
    // The unit's kind, fixed by its class: asked once rather than through the table at each step, and
    // a unit is of one kind only, so an army (most units) is not asked the other two.
    const bool land = IsLandUnit();
    const bool naval = !land && IsNavalUnit();
    const bool air = !land && !naval && IsAirUnit();

    // 1. Loss report.
    if (GameConstants.mod.integer[7] >= 2 && lossReportPending)
        ReportEquipmentLosses(0);
    // 2. Combat experience; the handler works out the points.
    if (inCombat || currentCombat) {
        auto* gain = new CKVEvent18(_CKVEVT_GAIN_UNIT_EXP_, GetId());
        gain->SetU32(14, 0);
        QueueEvent(gain);
    }
    // 3. Fleet transport capacity.
    if (host && naval) {
        CNavalUnit* fleet = AsNavalUnit();
        if (!fleet->carriedLand.IsEmpty()) {
            if (fleet->CountTransportedDivisions() > fleet->CountTransports()) {
                CUnit* cargo = fleet->carriedLand.head ? fleet->carriedLand.head->value : nullptr;
                if (cargo) {
                    if (cargo->divisions.head && cargo->divisions.head->value)
                        HourKillDivision(ControllerOrOwner(cargo), cargo->divisions.head->value, -8);
                    if (cargo->divisions.IsEmpty())
                        HourQueueUnitEvent(_CKVEVT_UNITDELETE_, owner, cargo, 0);
                }
            }
        } else if (divisions.IsEmpty()) {
            const CProvince* here = HourProvince(province);
            if (here && AtWarWithOwner(here->controller, this))
                HourQueueUnitEvent(_CKVEVT_UNITDELETE_, owner, this, 0);
        }
    }
    // 4. Planned defence: a failing defence falls back to the province it was planned for.
    if (host && mission.type == MISSION_PLANNED_DEFENSE && inCombat && mission.IsBelowThresholds(this) &&
        now.IsAtOrAfter(mission.startdate)) {
        const CProvince* planned = HourProvince(static_cast<uint32_t>(mission.target));
        const CCountry* holder = planned ? planned->controller : nullptr;
        const bool open = holder && owner &&
                          (owner->IsFriendly(holder->GetIndex()) ||
                           (owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(holder->GetIndex())));
        if (open)
            for (CLinkedListNode<Combat*>* n = combats.head; n; n = n->next)
                if (n->value && !n->removed && n->value->kind == kCombatLand) {
                    n->value->defender->RequestRetreat(this, static_cast<uint32_t>(mission.target));
                    break;
                }
    }
    // 5. Status bars.
    if (owner && (owner->IsHumanControlled() || owner->GetPlayerMilitaryControl()))
        UpdateStatusBars();
    // 6. First province.
    if (prevProvince == 0 && combats.IsEmpty() && province != 0 && land)
        prevProvince = province;
    // 7. Paratrooper flag.
    if (land && combats.IsEmpty())
        paratrooper = 0;
    // 8. Step adjustment.
    if (land && IsMoving()) {
        CProvince* from = HourProvince(province);
        CProvince* next = HourProvince(GetNextProvince());
        if (GameConstants.combat.value[201] >= 1.0f && missionFlag && combats.IsEmpty() && !currentCombat &&
            nextStepDate.IsAfter(now) && from && next) {
            const int32_t d = nextStepDate.TotalHours() - stepStartDate.TotalHours();
            CUnitPathFinder finder;
            // What the speed asks of the army's supply is noted for its organisation step below.
            BeginSpeedSupplyAnswers(*this);
            const int32_t n = finder.GetTravelTime(this, from, next);
            EndSpeedSupplyAnswers();
            if (n != d && d != 0) {
                const int32_t e = now.TotalHours() - stepStartDate.TotalHours();
                const int32_t r = static_cast<int32_t>(
                    RoundHalfEven(static_cast<double>(d - e) / static_cast<double>(d) * static_cast<double>(n)));
                const int32_t done = n - r;
                if (done > 0) {
                    CGameDate arrival = now;
                    arrival.AddHours(r);
                    CGameDate start = now;
                    start.AddHours(-done);
                    if (host) {
                        CancelPendingStep();
                        auto* step = new CCatalogueEvent(_CKVEVT_UNITSERVERUPDATE_, kUnitServerId);
                        step->SetId(14, GetId());
                        step->SetU16(20, static_cast<uint16_t>(GetNextProvince()));
                        WatchPendingStep(step);
                        ScheduleEventLocal(step, arrival);
                    }
                    nextStepDate = arrival;
                    stepStartDate = start;
                }
            }
        }
        if (host && from && next) {
            const CNeighbourRecord* found = nullptr;
            for (const CNeighbourRecord& record : from->neighbours)
                if (static_cast<uint32_t>(record.id) == GetNextProvince())
                    found = &record;
            CUnitPathFinder finder;
            if (found && !finder.AcceptStep(this, next, from, next, *found)) {
                HourStopAfterTheHour(this, true);
            }
        }
    }
    // 9. Armies left at sea.
    if (host && hour == 23 && land && !deleting && IsSeaTerrain(HourProvince(province)) &&
        movePath.IsEmpty() && !retreating && combats.IsEmpty() && !currentCombat && !divisions.IsEmpty()) {
        // Each kill is executed at once and unlinks its division: walk a copy.
        std::vector<CDivision*> walk;
        for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
            if (n->value && !n->removed)
                walk.push_back(n->value);
        for (CDivision* d : walk)
            HourKillDivision(ControllerOrOwner(this), d, -8);
        if (divisions.IsEmpty())
            HourQueueUnitEvent(_CKVEVT_DISBAND_UNIT_, owner, this, 0);
    }
    // 10. Engagement date.
    if (IsMoving() && !combats.IsEmpty()) {
        lastActiveDate = now;
        if (land)
            if (CNavalUnit* fleet = GetCarryingFleet())
                fleet->navalAttackDate = now;
    }
    // 11. Mission.
    PrefetchOrganisationDivisions(*this);
    PrefetchOrganisationProvince(*this);
    PrefetchOrganisationHomeDistance(*this);
    // The mission is a step of the hour of its own on every machine: what the host's part of it
    // asked for (a path, its first step's dates) a client carries out before the organisation reads
    // whether the unit moves.
    HourStepPoint();
    mission.Execute(this);
    HourStepPoint();
    // 12. Controller.
    if (!owner && !GetCountry(controllerId))
        controllerId = kNoCountryId;
    // 13. Organisation.
    CUnitHourShared& shared = HourShared;
    const bool carries = CarriesHourAnswers(*this, land);
    shared.BeginUnit(*this, carries);
    if (land)
        OfferSpeedSupplyAnswers(*this, shared);
    for (CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next) {
        CDivision* division = d->value;
        if (!division)
            continue;
        shared.atFullOrganisation = division->organisation == division->GetMaxOrganisation();
        float o = division->organisation + division->GetOrganisationChange(true, &shared);
        if (o < 0.0f)
            o = 0.0f;
        division->organisation = ClampedOrganisation(o, division->GetMaxOrganisation());
    }
    shared.EndUnit(carries);
    ForgetSpeedSupplyAnswers();
    return HourAfterOrganisation(now, host, land, naval, air);
}

// Steps 14 to 24 of the hour, after the organisation step.
bool CUnit::HourAfterOrganisation(const CGameDate& now, bool host, bool land, bool naval, bool air)
{
    const int32_t hour = now.hour;
    // 14. Home.
    ComputeHome();
    // 15. Dig-in lost.
    if (land && IsMoving() && now.IsAtOrAfter(stepStartDate))
        AsLandUnit()->dig_in = 0.0f;
    // 16. Daily step.
    if (hour == 1) {
        ApplyDailyAttrition();
        if (land && owner && owner->allow_dig_in) {
            AsLandUnit()->DigIn();
        } else if (naval) {
            std::vector<CUnit*> aboard;
            for (auto* n = AsNavalUnit()->carriedLand.head; n; n = n->next)
                if (n->value && !n->removed)
                    aboard.push_back(n->value);
            for (auto* n = AsNavalUnit()->carriedAir.head; n; n = n->next)
                if (n->value && !n->removed)
                    aboard.push_back(n->value);
            for (CUnit* u : aboard)
                u->ApplyDailyAttrition();
        } else if (air) {
            std::vector<CUnit*> aboard;
            for (auto* n = AsAirUnit()->carriedLand.head; n; n = n->next)
                if (n->value && !n->removed)
                    aboard.push_back(n->value);
            for (CUnit* u : aboard)
                u->ApplyDailyAttrition();
        }
    }
    // 17. End of retreat; 18. exile.
    if (retreating && combats.IsEmpty() && !currentCombat) {
        if (movePath.IsEmpty()) {
            const CProvince* here = HourProvince(province);
            CCountry* holder = here ? here->controller : nullptr;
            if (AtWarWithOwner(holder, this)) {
                if (land) {
                    if (!divisions.IsEmpty() && HourMeanOrganisationRatio(*this) >= 0.5f) {
                        retreating = 0;
                        UpdateFlagSprite();
                    } else if (host) {
                        const int32_t credited =
                            GameConstants.mod.integer[7] >= 3 ? static_cast<int32_t>(holder->GetIndex()) : 0;
                        HourQueueUnitEvent(_CKVEVT_UNITDELETE_, owner, this, credited);
                    }
                }
            } else {
                retreating = 0;
                UpdateFlagSprite();
            }
        }
    } else if (!deleting) {
        const CProvince* here = HourProvince(province);
        // Standing on an enemy's ground: asked once, for both questions below.
        const bool standsOnEnemyGround = movePath.IsEmpty() && here && AtWarWithOwner(here->controller, this);
        bool engage = movePath.IsEmpty() && !standsOnEnemyGround;
        engage = engage || (IsMoving() && combats.IsEmpty() && !currentCombat && !retreating);
        if (standsOnEnemyGround && combats.IsEmpty() && !currentCombat) {
            engage = true;
            if (!divisions.IsEmpty()) {
                exiled = 0;
                retreating = 0;
                UpdateFlagSprite();
            } else if (land) {
                if (host)
                    HourQueueUnitEvent(_CKVEVT_UNITDELETE_, owner, this, 0);
                return true;
            }
        }
        // 18.2: the engagement check where it stands.
        if (host && engage)
            CheckWhereItStands(*this, land);
    }
    // 19. Return to base.
    if (host && base != 0 && province != base &&
        (mission.IsStrikeMission() || mission.type == MISSION_CONVOY_AIR_RAIDING) && !currentCombat &&
        combats.IsEmpty() && movePath.IsEmpty())
        SendMissionMove(this, base);
    // 20. Retreat into safety; 21. contact and overdue steps.
    bool retreatStep = false;
    if (land && retreating && IsMoving() && !divisions.IsEmpty() &&
        HourMeanOrganisationRatio(*this) > 0.499f) {
        retreatStep = true;
        CLandUnit* army = AsLandUnit();
        const CProvince* next = HourProvince(GetNextProvince());
        if (next && army->IsEnemyInProvince(next) && !army->IsFightingIn(next)) {
            const CProvince* here = HourProvince(province);
            const bool friendlyNext =
                next->controller && owner && owner->IsFriendly(next->controller->GetIndex());
            if (here && army->IsEnemyInProvince(here) && !friendlyNext) {
                if (host) {
                    const int32_t credited = GameConstants.mod.integer[7] >= 3 && next->controller
                                                 ? static_cast<int32_t>(next->controller->GetIndex())
                                                 : 0;
                    HourQueueUnitEvent(_CKVEVT_UNITDELETE_, owner, this, credited);
                }
            } else {
                retreating = 0;
                UpdateFlagSprite();
                if (host)
                    CCombatServer::CheckUnit(this, GetNextProvince());
            }
        }
    }
    if (!retreatStep && host) {
        if (land && !retreating && IsMoving()) {
            // 21.1: an enemy army ahead is engaged where it stands.
            const CProvince* next = HourProvince(GetNextProvince());
            if (next && AsLandUnit()->IsEnemyInProvince(next) && !AsLandUnit()->IsFightingIn(next))
                CCombatServer::CheckUnit(this, GetNextProvince());
        } else if (retreating && IsMoving() && now.IsAfter(nextStepDate)) {
            const uint32_t next = GetNextProvince();
            if (next != 0) {
                blockedStep = next;
                blockedStepHours = 99999;
                UnitServer::RestartOverdueMove(this);
            } else if (province == 0) {
                HourStopAfterTheHour(this, false);
            }
        }
    }
    // 22. Fleet ports, at hour 1.
    if (host && hour == 1 && naval) {
        const int32_t kind = mission.type;
        const bool keeps = kind == MISSION_ATTACK || kind == MISSION_REBASE || kind == 3 || kind == 27 ||
                           kind == 28 || kind == 32;
        const CProvince* here = HourProvince(province);
        if (!keeps && here && here->IsLand() && here->controller && owner && !owner->CanTraverseProvince(here, 1)) {
            CGameDate noEnd{};
            CMission::Order(this, 1, here->sea_zone, 0.0f, 1, 1, now, noEnd, 1, -1, 0, 1, 0, -1.0f, 1);
        } else if (!keeps && now.day % 15 == 0) {
            if (const uint32_t newBase = FindMidMonthBase()) {
                CGameDate noEnd{};
                CMission::Order(this, MISSION_REBASE, static_cast<int32_t>(newBase), 0.0f, 1, 1, now, noEnd, 1, -1,
                                0, 1, 0, -1.0f, 1);
            }
        }
    }
    // 23. Forbidden territory.
    if (host && (land || air) && owner) {
        const CProvince* here = HourProvince(province);
        // Land its own country holds is never forbidden ground (the owner, at war or not, may pass it):
        // that case, nearly every unit's, asks nothing further.
        if (here && here->IsLand() && here->controller && here->controller != owner &&
            !owner->IsAtWarWith(here->controller->GetIndex()) &&
            !(here->owner && owner->IsAtWarWith(here->owner->GetIndex())) && !owner->CanTraverseProvince(here, 0)) {
            CCountry* controller = GetController();
            uint32_t target = 0;
            if (land) {
                target = controller ? static_cast<uint32_t>(controller->GetCapitalId()) : 0;
            } else {
                target = FindNearestOwnAirBase();
            }
            if (controller) {
                // The target sits where the player's redeploy order puts it.
                auto* redeploy = new CKVEvent22B(_CKVEVT_REDEPLOY_UNIT_, controller->GetId());
                redeploy->SetId(14, GetId());
                redeploy->SetU16(20, static_cast<uint16_t>(target));
                SendEventNow(redeploy);
            }
            return false;
        }
    }
    // 24. Empty armies.
    if (land && divisions.IsEmpty() && !deleting && combats.IsEmpty() && !currentCombat && owner) {
        const bool human = owner->IsPlayerControlled();
        // A computer-led country's request comes from the host, which runs its opponent; a client's
        // copy would be dropped by the host's intake.
        if ((!human && IsHost()) || (owner->IsLocalHuman() && !selected && !IsMultiplayerGame()))
            owner->SendRequestDisbandUnit(this);
    }
    return true;
}

void CUnit::HourInWalk(CKVEvent* event)
{
    // An army of the plain class (no other answers the event its own way) standing quiet: what its
    // event handler would run for it, the hour and the handler's tail, alone.
    if (&typeid(*this) == &typeid(CLandUnit) && QuietGround.open && IsHost() &&
        StandsQuiet(*this, HourProvince(province))) {
        HourStepPoint();
        {
            const CWorkScope work(static_cast<const CUnit*>(this), WorkKind::UnitHour);
            if (!QuietHour())
                return;
        }
        // Of the tail, only the size marker acts on an army out of battle that is no air unit.
        if (anyMarks && marks)
            UpdateSizeMarkerFrame();
        return;
    }
    // An air group of the plain class idle at its base, likewise: of the tail only the size marker
    // acts on a group out of battle whose base its own country holds.
    if (&typeid(*this) == &typeid(CAirUnit) && IsHost()) {
        auto* group = static_cast<CAirUnit*>(this);
        if (group->StandsIdleAtBase()) {
            HourStepPoint();
            {
                const CWorkScope work(static_cast<const CUnit*>(this), WorkKind::UnitHour);
                if (!group->QuietAirHour())
                    return;
            }
            if (anyMarks && marks)
                UpdateSizeMarkerFrame();
            return;
        }
    }
    HandleEvent(event);
}

bool CUnit::QuietHour()
{
    PrefetchOrganisationInputs(*this);
    PrefetchEngagementCheck(*this);
    paratrooper = 0;
    PrefetchOrganisationDivisions(*this);
    // The mission's hour, empty here, is still a step of the hour on every machine.
    HourStepPoint();
    HourStepPoint();
    CUnitHourShared& shared = HourShared;
    shared.BeginUnit(*this, true);
    for (CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next) {
        CDivision* division = d->value;
        if (!division)
            continue;
        const float most = division->GetMaxOrganisation();
        shared.atFullOrganisation = division->organisation == most;
        division->organisation =
            ClampedOrganisation(division->organisation + division->GetQuietOrganisationChange(shared), most);
    }
    shared.EndUnit(true);
    const CGameDate now = Today();
    if (now.hour == 1)
        return HourAfterOrganisation(now, true, true, false, false);
    // Its own country's ground is its home when that country owns it too.
    const CProvince* here = HourProvince(province);
    if (here && here->owner && here->owner == owner)
        home = province;
    else
        ComputeHome();
    CheckWhereItStands(*this, true);
    return true;
}

void OpenUnitHourCarry()
{
    HourShared.OpenCarry();
    QuietGround.open = true;
    QuietGround.Forget();
}

void CloseUnitHourCarry()
{
    HourShared.CloseCarry();
    QuietGround.open = false;
    QuietGround.Forget();
}

uint32_t CUnit::FindNearestOwnAirBase() const
{
    const CProvince* from = HourProvince(base);
    uint32_t best = 0;
    double bestDistance = 0.0;
    const int32_t count = GetProvinceCount();
    for (int32_t id = 1; id < count; ++id) {
        const CProvince* p = ::GetProvince(static_cast<uint32_t>(id));
        if (!p || p->owner != owner || p->controller != owner || !p->GetAirBase())
            continue;
        const double distance = from ? GetProvinceDistance(static_cast<uint32_t>(id), base) : 0.0;
        if (best == 0 || distance < bestDistance) {
            best = static_cast<uint32_t>(id);
            bestDistance = distance;
        }
    }
    return best;
}

void CUnit::GetArrivalDate(CGameDate& out)
{
    out = nextStepDate;
    CUnitPathFinder finder;
    for (CLinkedListNode<uint32_t>* n = movePath.head; n && n->next; n = n->next) {
        CProvince* from = HourProvince(n->value);
        CProvince* to = HourProvince(n->next->value);
        if (!from || !to)
            break;
        out.AddHours(std::max(1, finder.GetTravelTime(this, from, to)));
    }
}
