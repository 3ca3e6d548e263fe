/*
 * Runs one side of a battle: its units, its countries, its commander, its fire and its losses. The
 * two sides reach each other through the battle they share. Shots weigh what a target has left
 * after its pending losses; ApplyRoundLosses then books those losses, clears them, reports dead
 * divisions and decides about a retreat, so it has to follow the firing. Units enter through Join
 * and leave through RemoveUnit or EndBattle, while PostDeleteUnit works through events sent to the
 * battle. Emptying the side, rebuilding its country list and asking for a new leader happen on the
 * host alone.
 */
#include "combat/Combat.h"

#include <vector>

#include "combat/BattleHistory.h"
#include "combat/BombardmentEvents.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "combat/CombatServer.h"
#include "combat/LeaderServer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

// Both tests are range checks and rest on the numeric order of the combat kinds. The first reaches
// up to kCombatStrategic, the second stops at kCombatBombardNavalC, so a new kind must be placed
// in the order with both ranges in mind.
bool SideIsBombingKind(int32_t kind) { return kind >= kCombatBombardLand && kind <= kCombatStrategic; }
bool SideIsStrikeKind(int32_t kind) { return kind >= kCombatBombardLand && kind <= kCombatBombardNavalC; }

// Counts losses already dealt this round but not yet booked. A division with strength 50 and 50
// pending has 0 left, although its strength field still says 50 until ApplyRoundLosses runs.
float SideLeft(const CDivision* d) { return d->strength - d->pending_strength_loss; }
float SideOrgLeft(const CDivision* d) { return d->organisation - d->pending_organisation_loss; }
bool SideHasSomethingLeft(const CDivision* d) { return SideLeft(d) > 0.0f || SideOrgLeft(d) > 0.0f; }

}  // namespace

// A higher number is the more wanted target. Fire uses it to pick a ship, and ApplyRoundLosses
// uses it to choose which of several hitters is named as the killer. Both compare with a strict
// greater-than, so the first of equals wins.
int32_t CDivision::GetNavalTargetPriority() const
{
    switch (base_type) {
    case 26: return 8;            // carrier
    case 21: case 29: return 7;   // battleship, nuclear submarine
    case 22: case 27: return 6;   // battlecruiser, escort carrier
    case 23: return 5;            // heavy cruiser
    case 24: return 4;            // light cruiser
    case 25: return 3;            // destroyer
    case 28: return 2;            // submarine
    default: return 1;
    }
}

CCombatSide::CCombatSide(bool attacker) : isAttacker(attacker ? 1 : 0) {}

CCombatSide::~CCombatSide() { countries.RemoveAll(); }

// The leading :: selects the free function; without it the member would call itself without end.
bool CCombatSide::IsHost() const { return ::IsHost(); }

CCombatSide* CCombatSide::GetOpponent() const
{
    if (!battle)
        return nullptr;
    return isAttacker ? battle->defender : battle->attacker;
}

// countryId follows the commander's country. SetLeader leaves it alone when the commander is
// cleared, so the side still has a country after its last unit has gone.
CCountry* CCombatSide::GetCountry() const { return ::GetCountry(static_cast<uint32_t>(countryId)); }

float CCombatSide::GetTotalStrength() const
{
    const CUnitList* units = Units();
    return units ? units->GetTotalStrength() : 0.0f;
}

float CCombatSide::GetAverageOrganisation() const
{
    const CUnitList* units = Units();
    return units ? units->GetAverageOrganisation() : 0.0f;
}

// Does nothing if the unit is meant for the other side. The leader is offered before the unit is
// listed, and the unit is told last, when the side already holds it. joinedDivisions is a running
// total: RemoveUnit does not lower it.
void CCombatSide::Join(CUnit* unit, bool attacker)
{
    CUnitList* units = GetUnits();
    if (!unit || !units || (attacker ? 1 : 0) != isAttacker)
        return;
    if (!countries.Contains(unit->ownerId))
        countries.AddTail(unit->ownerId);
    OfferLeader(unit->GetLeader());
    joinedDivisions += unit->GetDivisionCount();
    units->AddTail(unit);
    const CObjectId battleId = battle ? battle->GetId() : CObjectId();
    if (battle && SideIsStrikeKind(battle->kind))
        unit->BombardStarted(battleId, isAttacker);
    else
        unit->CombatStarted(battleId, isAttacker);
}

// A smaller rank number is the higher rank. A leader of rank 2 replaces one of rank 3, but a
// second leader of rank 2 does not replace the first.
void CCombatSide::OfferLeader(CLeader* leader)
{
    if (!leader)
        return;
    if (!commander || leader->rank < commander->rank)
        SetLeader(leader);
}

// Null clears the commander and stops there: the country stays, and nothing goes into the battle
// history.
void CCombatSide::SetLeader(CLeader* leader)
{
    commander = leader;
    if (leader && leader->country)
        countryId = static_cast<int32_t>(leader->country->GetIndex());
    if (!leader)
        return;
    CCombatSide* other = GetOpponent();
    if (other && other->commander) {
        // Once both sides have a commander, negative counters on either side are raised to 0;
        // counters of 0 or more keep their value, so a change of commander in mid-battle does not
        // reset them.
        for (CCombatSide* side : {this, other}) {
            side->counter1 = side->counter1 < 0 ? 0 : side->counter1;
            side->counter2 = side->counter2 < 0 ? 0 : side->counter2;
        }
    }
    if (BattleHistoryList && battle)
        BattleHistoryList->RecordCommander(battle, leader, isAttacker != 0);
}

// False means the unit was not on this side and nothing changed. The unit leaves the list before
// it is told and before a commander is sought, so the search cannot come upon the unit that is
// leaving.
bool CCombatSide::RemoveUnit(CUnit* unit)
{
    CUnitList* units = GetUnits();
    if (!units || !unit || !units->Contains(unit))
        return false;
    units->Remove(unit);
    const int32_t kind = battle ? battle->kind : 0;
    const CObjectId battleId = battle ? battle->GetId() : CObjectId();
    if (SideIsBombingKind(kind))
        unit->BombardEnded(battleId);
    else
        unit->CombatEnded(battleId);
    // A side without units has lost. ApplyRoundLosses and DelayMove on the other side read this
    // flag.
    if (units->IsEmpty()) {
        lost = 1;
        SetLeader(nullptr);
    } else {
        ReplaceCommanderOf(unit);
    }
    return true;
}

bool CCombatSide::CommandsUnit(const CUnit* unit) const
{
    // A unit without a leader is led by its built-in one, which lives in the unit and goes with it.
    return commander && unit && (commander == unit->leader || commander == &unit->defaultLeader);
}

void CCombatSide::ReplaceCommanderOf(const CUnit* unit)
{
    if (!CommandsUnit(unit))
        return;
    const CUnitList* units = Units();
    // Nobody has to be left out here, since RemoveUnit has already taken the unit off the list.
    // OnLeaderKilled passes the dead leader instead, because his unit may still be listed.
    SetLeader(units ? units->GetHighestRankingLeader(nullptr) : nullptr);
}

// True is returned even for a null unit or one without an owner, so the result does not tell
// whether anything was deleted.
bool CCombatSide::DestroyUnit(CUnit* unit, uint32_t killerCountry)
{
    if (unit && unit->GetOwner())
        unit->GetOwner()->DeleteUnit(unit->GetId(), static_cast<int32_t>(killerCountry), kNullId);
    return true;
}

void CCombatSide::PostDeleteUnit(CUnit* unit)
{
    if (!unit || !battle)
        return;
    // The unit's current combat and its id are read first, because RemoveFromAllBattles may change
    // or end that combat. Afterwards the pointer is only compared, and the id is used to ask
    // whether the combat still exists.
    Combat* bombardment = unit->currentCombat;
    const CObjectId bombardmentId = bombardment ? bombardment->GetId() : CObjectId();
    CCombatServer::RemoveFromAllBattles(unit);
    auto make = [&](const CObjectId& to) {
        auto* event = new CKVEvent30(_CKVEVT_COMBAT_DELETE_UNIT_, to);
        event->SetId(14, to);
        event->SetId(20, unit->GetId());
        event->SetU8(26, isAttacker);
        return event;
    };
    SendEventNow(make(battle->GetId()));
    // The second event goes out only if the unit was also in another combat that still exists, and
    // this battle is not itself a bombardment.
    if (bombardment && bombardment != battle && !SideIsStrikeKind(battle->kind) && FindCombat(bombardmentId))
        SendEventNow(make(bombardmentId));
}

// Asks the leader server for a successor, but only while a unit of the leader's country is still
// on this side. A leader without a unit is sent with the null id in its place.
void CCombatSide::RequestReplacementLeader(CLeader* leader)
{
    const CUnitList* units = Units();
    if (!IsHost() || !leader || !units || !units->HasUnitOfCountry(leader->country))
        return;
    auto* request = new CKVEvent30(_CKVEVT_REQUEST_REPLACEMENT_LEADER_, kLeaderServerId);
    request->SetU32(14, leader->country ? leader->country->GetIndex() : 0u);
    request->SetId(18, leader->unit ? leader->unit->GetId() : kNullId);
    request->SetId(24, leader->GetId());
    QueueEvent(request);
}

void CCombatSide::OnLeaderKilled(CLeader* leader)
{
    // Compares ids rather than pointers. The death of a leader who does not command this side
    // changes nothing here.
    if (!leader || !commander || commander->GetId() != leader->GetId())
        return;
    const CUnitList* units = Units();
    SetLeader(units ? units->GetHighestRankingLeader(leader) : nullptr);
}

void CCombatSide::RemoveAllUnits()
{
    CUnitList* units = GetUnits();
    if (!IsHost() || !units)
        return;
    // The removal events empty the list; a unit that stays would loop for ever.
    for (int32_t left = units->GetCount() + 1; units->head && left > 0; --left)
        PostDeleteUnit(units->head->value);
}

// Join only adds countries and RemoveUnit takes none away, so this is what drops a country whose
// last unit has left.
void CCombatSide::RebuildCountryList()
{
    const CUnitList* units = Units();
    if (!IsHost() || !units)
        return;
    countries.RemoveAll();
    for (const auto* n = units->head; n; n = n->next)
        if (n->value && !countries.Contains(n->value->ownerId))
            countries.AddTail(n->value->ownerId);
}

void CCombatSide::Fight(CCombatSide* enemy)
{
    CUnitList* units = GetUnits();
    if (!units)
        return;
    divisionCount = 0;
    commandCapacity = 0;
    for (const auto* n = units->head; n; n = n->next) {
        if (!n->value)
            continue;
        divisionCount += n->value->GetDivisionCount();
        // The capacity is the highest limit among the leaders, not their sum. With limits of 9 and
        // 6 it is 9, so 12 divisions bring the penalty mark and 9 do not.
        const int32_t limit = n->value->GetLeader()->GetCommandLimit();
        if (limit > commandCapacity)
            commandCapacity = limit;
    }
    if (divisionCount > commandCapacity && battle)
        battle->modifierSeen[BM_DIVISION_PENALTY] = 1;
    divisionCount = 0;
    for (const auto* n = units->head; n; n = n->next)
        if (n->value)
            DoRound(n->value, enemy);
}

// Gathers the enemy divisions worth shooting at, lets an attacker damage the forts, then gives
// each of its own divisions that may fire one target. Without any target the side does nothing,
// forts included.
void CCombatSide::Fire(CCombatSide* enemy)
{
    CUnitList* own = GetUnits();
    const CUnitList* theirs = enemy ? enemy->Units() : nullptr;
    if (!battle || !own || !theirs)
        return;
    const auto& c = GameConstants.combat;
    const int32_t kind = battle->kind;
    bool allTargets = true;
    float floor = 0.0f;
    if (kind == kCombatLand) {
        const int32_t r = static_cast<int32_t>(plat::Random() % 100);
        // In a land battle one roll per call decides whether divisions without organisation may be
        // hit too. If the constant is 30, rolls 0 to 29 admit those whose remaining strength is
        // above the floor; rolls 30 to 99 admit only divisions with organisation left.
        allTargets = r < c.integer[218];
        floor = c.value[125];
    }
    std::vector<CDivision*> targets;
    targets.reserve(64);
    // In these two kinds the defender answers only against the attacker's carriers.
    const bool strikeDefender = !isAttacker && (kind == kCombatBombardNavalB || kind == kCombatBombardNavalC);
    for (const auto* u = theirs->head; u; u = u->next) {
        for (const auto* d = u->value ? u->value->divisions.head : nullptr; d; d = d->next) {
            CDivision* t = d->value;
            if (!t || static_cast<int32_t>(targets.size()) >= kMaxCombatTargets)
                continue;
            if (!(SideOrgLeft(t) > 0.0f || (allTargets && SideLeft(t) > floor)))
                continue;
            if (strikeDefender && !t->IsCarrier())
                continue;
            targets.push_back(t);
        }
    }
    if (targets.empty())
        return;
    if (isAttacker && battle->province) {
        const CProvince* p = battle->province;
        if (p->GetLandFortLevel() > 0.0f || p->GetCoastalFortLevel() > 0.0f) {
            // The damage grows with the side's total strength up to a cap: strength 400 with a
            // factor of 0.01 gives 4, which a cap of 3 cuts to 3.
            float damage = GetTotalStrength() * c.value[224];
            if (damage > c.value[225])
                damage = c.value[225];
            auto* fort = new CKVEventBombardDamage(_CKVEVT_BOMBARD_DAMAGE_, p->GetId());
            fort->SetU32(14, static_cast<uint32_t>(countryId));
            FillFortDamage(*fort, damage);
            QueueEventBroadcast(fort);
        }
    }
    const int32_t count = static_cast<int32_t>(targets.size());
    for (const auto* u = own->head; u; u = u->next) {
        CUnit* unit = u->value;
        for (const auto* d = unit ? unit->divisions.head : nullptr; d; d = d->next) {
            CDivision* D = d->value;
            if (!D)
                continue;
            // The attacker's matching rule: only carriers with enough organisation left after this
            // round's pending losses take part.
            if (isAttacker && (kind == kCombatBombardNavalB || kind == kCombatBombardNavalC) &&
                !(D->IsCarrier() && SideOrgLeft(D) > c.value[110]))
                continue;
            if (kind == kCombatLand && c.value[125] > 0.0f && D->strength <= c.value[125] && unit->ownerId != 343)
                continue;
            const int32_t mode = (!isAttacker && (kind == kCombatBombardNaval || kind == kCombatBombardNavalB)) ? 1 : 0;
            if (!D->CanFight(mode))
                continue;
            CDivision* target = nullptr;
            if (isAttacker && kind == kCombatBombardNaval) {
                const int32_t r = static_cast<int32_t>(plat::Random() % 100);
                // One roll is split into bands. With constants 30 and 40, rolls 0 to 29 seek the
                // weakest ship, 30 to 69 the one of highest priority, and 70 to 99 leave the
                // target open for the random pick below.
                if (r < c.integer[155]) {
                    for (CDivision* t : targets)
                        if (SideHasSomethingLeft(t) && SideLeft(t) < 200.0f && (!target || SideLeft(t) < SideLeft(target)))
                            target = t;
                } else if (r < c.integer[155] + c.integer[156]) {
                    for (CDivision* t : targets)
                        if (SideHasSomethingLeft(t) &&
                            (!target || t->GetNavalTargetPriority() > target->GetNavalTargetPriority()))
                            target = t;
                }
            } else if (isAttacker && kind == kCombatBombardLand) {
                if (static_cast<int32_t>(plat::Random() % 100) < c.integer[157]) {
                    // Interdiction goes for the lowest organisation, other missions for the lowest
                    // strength. If no division passes the limits, the target stays null and the
                    // random pick takes over.
                    if (unit->mission.type == MISSION_INTERDICTION) {
                        for (CDivision* t : targets)
                            if (SideHasSomethingLeft(t) && SideOrgLeft(t) > 0.01f && SideOrgLeft(t) < 200.0f &&
                                (!target || SideOrgLeft(t) < SideOrgLeft(target)))
                                target = t;
                    } else {
                        for (CDivision* t : targets)
                            if (SideHasSomethingLeft(t) && SideLeft(t) < 200.0f && (!target || SideLeft(t) < SideLeft(target)))
                                target = t;
                    }
                }
            }
            // Four draws look for a division with something left; the fifth is taken whatever its
            // state, so target is set when the loop ends. The list is not empty here, so the
            // modulo does not divide by zero.
            for (int32_t pick = 0; !target && pick < 5; ++pick) {
                CDivision* t = targets[static_cast<size_t>(plat::Random() % static_cast<uint32_t>(count))];
                if (pick == 4 || SideHasSomethingLeft(t))
                    target = t;
            }
            D->Fire(D->fire_efficiency, target->defence_efficiency, target, !enemy->isAttacker, battle);
        }
    }
}

void CCombatSide::FillFortDamage(CKVEvent& event, float damage)
{
    // Building types 2 and 3 (coastal and land fortification); the other fields stay 0.
    event.SetF32(34 + 4 * 2, damage);
    event.SetF32(34 + 4 * 3, damage);
}

void CCombatSide::ApplyRoundLosses(int32_t argument)
{
    CUnitList* units = GetUnits();
    if (!battle || !units)
        return;
    const int32_t kind = battle->kind;
    // Emptied units are collected and removed after the walk, because PostDeleteUnit can change
    // the list being walked.
    std::vector<CUnit*> emptied;
    for (const auto* u = units->head; u; u = u->next) {
        CUnit* unit = u->value;
        if (!unit)
            continue;
        std::vector<CDivision*> dead;
        for (const auto* d = unit->divisions.head; d; d = d->next) {
            CDivision* D = d->value;
            if (!D)
                continue;
            D->ApplyLosses(SideIsBombingKind(kind), battle, argument);
            D->pending_strength_loss = 0.0f;
            D->pending_organisation_loss = 0.0f;
            D->hit_counter = 0;
            // A dead division keeps its list of hitters, from which the killer is chosen below;
            // for survivors the list starts afresh next round.
            if (D->strength < 0.1f)
                dead.push_back(D);
            else
                D->hit_by.clear();
        }
        for (CDivision* D : dead) {
            CDivision* killer = nullptr;
            for (const CObjectId& hitter : D->hit_by) {
                // A hitter that no longer exists, or is no division, is passed over. The killer
                // may therefore stay null.
                auto* k = dynamic_cast<CDivision*>(FindDynamicObject(hitter));
                if (k && (!killer || k->GetNavalTargetPriority() > killer->GetNavalTargetPriority()))
                    killer = k;
            }
            if (CCountry* owner = unit->GetOwner())
                owner->SendKillDivision(D, killer, 0, 0);
        }
        if (unit->divisions.IsEmpty())
            emptied.push_back(unit);
    }
    for (CUnit* unit : emptied)
        if (units->Contains(unit))
            PostDeleteUnit(unit);
    CCombatSide* other = GetOpponent();
    // A side with almost no strength asks to retreat at once, without waiting for the minimum
    // hours that the organisation test below respects.
    if (GetTotalStrength() < 1.0f && !other->lost) {
        RequestRetreat(nullptr, 0);
        return;
    }
    if (battle->hours < battle->GetMinHoursBeforeRetreat())
        return;
    // A bombarded defender does not withdraw for lack of organisation.
    if (kind >= kCombatBombardLand && !isAttacker)
        return;
    if (other->lost || !(GetAverageOrganisation() < GameConstants.combat.value[227]))
        return;
    if (kind != kCombatLand) {
        RequestRetreat(nullptr, 0);
        return;
    }
    // An attacker retreats as a whole only if its first unit already stands in the battle's
    // province. Otherwise WithdrawAttackers alone deals with it and no retreat is requested.
    const bool whole = !isAttacker || (units->head && units->head->value &&
                                       units->head->value->province == battle->provinceId);
    WithdrawAttackers(whole);
    if (whole)
        RequestRetreat(nullptr, 0);
}

void CCombatSide::EndBattle()
{
    SetLeader(nullptr);
    CUnitList* units = GetUnits();
    if (!units)
        return;
    const int32_t kind = battle ? battle->kind : 0;
    const CObjectId battleId = battle ? battle->GetId() : CObjectId();
    for (int32_t left = units->GetCount() + 1; units->head && left > 0; --left) {
        CUnit* unit = units->head->value;
        // DelayMove reads the unit's other battles and its present step, so it runs before the
        // unit is taken off and told that the battle is over.
        if (unit)
            DelayMove(unit);
        units->Remove(unit);
        if (!unit)
            continue;
        if (SideIsStrikeKind(kind))
            unit->BombardEnded(battleId);
        else
            unit->CombatEnded(battleId);
    }
}

// The move delay a battle adds to a unit's step: h = round(hours fought x factor).
void CCombatSide::DelayMove(CUnit* unit)
{
    const auto& c = GameConstants.combat;
    // A factor is the share of battle hours that still counts as marching. At 1 they count in
    // full.
    if (!battle || (c.value[205] == 1.0f && c.value[206] == 1.0f))
        return;
    if (!unit->IsLandUnit() || unit->movePath.IsEmpty())
        return;
    const CCountry* owner = unit->GetOwner();
    const bool computer = owner && owner->IsAI();
    const bool qualifies = unit->timing || (computer && c.on[204]) || (!computer && c.on2[204]);
    if (!qualifies || !c.on[205])
        return;
    const int32_t kind = battle->kind;
    const CCombatSide* other = GetOpponent();
    // Air and naval attacks affect units of both sides; a land battle affects only the side that
    // won.
    const bool applies = (kind >= kCombatBombardLand && kind <= kCombatStrategic) ||
                         (kind == kCombatLand && !lost && other->lost);
    if (!applies)
        return;
    CGameDate now = Today();
    const CGameDate start = unit->stepStartDate;
    const CGameDate arrival = unit->nextStepDate;
    if (!now.IsAfter(start))
        return;
    // Only time that belongs to both the step and the battle counts, so the later of the two
    // starts is taken.
    const CGameDate ref = start.IsAfter(battle->startDate) ? start : battle->startDate;
    for (const auto* n = unit->combats.head; n; n = n->next) {
        const Combat* b = n->value;
        if (!b || b == battle)
            continue;
        // Overlapping battles must not count the same hours twice. If another one began no later
        // than ref, this battle adds nothing; if it began later, the count stops at its start.
        if (!b->startDate.IsAfter(ref))
            return;
        if (now.IsAfter(b->startDate))
            now = b->startDate;
    }
    const float f = kind == kCombatLand ? c.value[205] : c.value[206];
    const int32_t h = static_cast<int32_t>(
        RoundHalfEven(static_cast<double>(now.TotalHours() - ref.TotalHours()) * static_cast<double>(f)));
    if (h <= 0)
        return;
    CGameDate newStart = Today();
    // Hours marched before the battle are kept, and h is added to them. For a step from hour 10 to
    // 34, a battle from 12 to 20 and a factor of 0.5, h is 4: the new start is 20 - 4 - 2 = 14 and
    // the arrival 14 + 24 = 38, four hours late.
    newStart.AddHours(-h - (ref.TotalHours() - start.TotalHours()));
    CGameDate newArrival = newStart;
    newArrival.AddHours(arrival.TotalHours() - start.TotalHours());
    if (IsHost()) {
        // The unit server's pending update is moved with the unit server; here the step's dates.
        auto* update = new CKVEvent22(_CKVEVT_UNITSERVERUPDATE_, kUnitServerId);
        update->SetId(14, unit->GetId());
        update->SetU16(20, static_cast<uint16_t>(unit->GetNextProvince()));
        // The old step is cancelled before the new one is watched, or the unit would still arrive
        // at the earlier date.
        unit->CancelPendingStep();
        unit->WatchPendingStep(update);
        ScheduleEventLocal(update, newArrival);
    }
    unit->stepStartDate = newStart;
    unit->nextStepDate = newArrival;
}

