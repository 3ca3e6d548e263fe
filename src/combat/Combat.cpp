/*
 * Runs one battle from creation to result, driven by events passed to HandleEvent(). The started
 * event sets up both sides, and on the host it queues a phase event for an hour later; a phase
 * fires both sides, applies losses, then either queues the next phase or ends the battle. Joins,
 * removals, retreats and the end are events too, so the code that decides on them (TryJoin,
 * CombatEnded) only posts, and the handler makes the change. The `lost` and `retreating` marks of
 * the two sides carry the outcome from the phases to SendEnded() and ReportResult(). The end event
 * empties the sides, so whatever needs their units is worked out before it is sent.
 */
#include "combat/Combat.h"

#include <cstdio>

#include "country/BaseVictoryPoints.h"
#include "country/ComputerOpponent.h"
#include "combat/BattleHistory.h"
#include "combat/CombatServer.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "units/UnitList.h"

// The battle's noise through the sound-pattern player (BattleSounds.cpp).
void StartBattleSound(const Combat* battle);
void StopBattleSound(const Combat* battle);

// Attackers use the table value itself and defenders the same value plus 19: weather 2 gives 4 for
// the attacker and 23 for the defender. Weather outside 0 to 6 gives 51 for both, so the table is
// never read out of bounds.
int32_t GetWeatherModifierIndex(int32_t weather, bool attacker)
{
    static constexpr int32_t kAttackColumn[7] = {0, 3, 4, 2, 5, 1, 6};
    if (weather < 0 || weather > 6)
        return 51;
    return kAttackColumn[weather] + (attacker ? 0 : 19);
}

namespace {

// Falls back to a default-built date while no game clock exists, so callers need no null test.
CGameDate BattleNow()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

// The 30-byte form of 29, 34, 35 and 36: kind, battle, date.
CKVEvent* BattleEventOf(uint16_t type, const CObjectId& receiver, int32_t kind, const CObjectId& battle,
                          const CGameDate& date)
{
    // The fields follow one another without gaps: kind at 14 to 17, the six-byte id at 18 to 23,
    // the date from 24 to the end of the 30 bytes. The callers hand the new event straight to a
    // send, queue or schedule call and do not delete it.
    auto* event = new CKVEvent30(type, receiver);
    event->SetU32(14, static_cast<uint32_t>(kind));
    event->SetId(18, battle);
    event->SetDate(24, date);
    return event;
}

// The cast yields null both for an unknown id and for an id that belongs to something other than a
// unit, so one null test covers both.
CUnit* BattleFindUnit(const CObjectId& unitId) { return dynamic_cast<CUnit*>(FindDynamicObject(unitId)); }

const CUnitList* BattleUnitsOf(const CCombatSide* side) { return side ? side->Units() : nullptr; }

// Every unit of the side is hostile to the unit in this battle.
bool BattleAllHostileTo(const CCombatSide* side, const CUnit* unit, const Combat* battle)
{
    // A missing list answers false, but a list that exists and is empty answers true, as nothing
    // in it objects. A null entry counts as not hostile.
    const CUnitList* units = BattleUnitsOf(side);
    if (!units)
        return false;
    for (const auto* n = units->head; n; n = n->next)
        if (!n->value || !n->value->CanFight(unit, battle))
            return false;
    return true;
}

bool BattleAnyAtWarWith(const CUnitList* units, const CUnit* unit)
{
    // The unit itself is skipped, so the same test serves for its own side's list and for the
    // enemy's. A null or empty list gives false.
    for (const auto* n = units ? units->head : nullptr; n; n = n->next)
        if (n->value && n->value != unit && n->value->IsHostileTo(unit))
            return true;
    return false;
}

// The side's best leader for the surprise test: lowest score wins.
CLeader* BattleSurpriseLeader(const CCombatSide* side)
{
    // Rank dominates, as one step costs 10 points while both traits together save 3 and a skill
    // point saves 0.1. Rank 1 with trait bit 4 and skill 3 scores 10 - 2 - 0.3 = 7.7 and beats a
    // plain rank 1. On a tie the earlier unit's leader stays, and a side without leaders gives
    // null.
    CLeader* best = nullptr;
    float bestScore = 100000.0f;
    const CUnitList* units = BattleUnitsOf(side);
    for (const auto* n = units ? units->head : nullptr; n; n = n->next) {
        CLeader* l = n->value ? n->value->leader : nullptr;
        if (!l)
            continue;
        float score = 10.0f * static_cast<float>(l->rank);
        if (l->traits & (1u << 4))
            score -= 2.0f;
        if (l->traits & (1u << 13))
            score -= 1.0f;
        score -= 0.1f * static_cast<float>(l->GetEffectiveSkill());
        if (score < bestScore) {
            bestScore = score;
            best = l;
        }
    }
    return best;
}

// Whatever is neither land nor air uses the naval factor, which includes the bombardment and
// strategic kinds.
float BattleSurpriseFactor(const CCountry* country, int32_t kind)
{
    if (kind == kCombatLand)
        return country->land_surprise;
    if (kind == kCombatAir)
        return country->air_surprise;
    return country->naval_surprise;
}

}  // namespace

// Both sides must be non-null, and the battle owns them from here on: the destructor deletes them.
// The province may be null, which leaves provinceId at 0.
Combat::Combat(CProvince* where, const CObjectId& combatId, CCombatSide* attackerSide, CCombatSide* defenderSide)
    : CNamedObject("Combat"), province(where), attacker(attackerSide), defender(defenderSide)
{
    // A battle built without an id (tests, the unit code before numbering) stays unregistered.
    if (!combatId.IsNull())
        CDynamicReceiver::SetId(combatId);
    provinceId = where ? where->identifier : 0;
    attacker->battle = this;
    defender->battle = this;
    char text[96];
    // Gives a name such as "Combat 12 in Prov345". The started event builds it again with
    // GetTypeName() in place of the fixed word.
    std::snprintf(text, sizeof text, "%s %u in Prov%u", "Combat", id.id, provinceId);
    SetName(text);
}

Combat::~Combat()
{
    StopBattleSound(this);
    // A battle deleted while units still stand in it (its province's list freed at the game's end)
    // leaves no unit pointing at it.
    for (CCombatSide* side : {attacker, defender}) {
        if (!side)
            continue;
        for (CUnitList* units : {side->GetUnits(), side->GetLandUnits(), side->GetNavalUnits(), side->GetAirUnits()})
            for (auto* n = units ? units->head : nullptr; n; n = n->next)
                if (CUnit* unit = n->value) {
                    // This changes the unit's own list of battles, not the side's list being
                    // walked, so the loop can go on to n->next. currentCombat is cleared only if
                    // it points here, since the unit may have another battle as its current one.
                    unit->combats.Remove(this);
                    if (unit->currentCombat == this)
                        unit->currentCombat = nullptr;
                }
    }
    // The sides go only after the loop above, which reads the unit lists through them.
    delete attacker;
    delete defender;
    delete combatEvent;
    if (GameConstants.mod.on2[7] != 0)
        for (auto* n = equipmentTallies.head; n; n = n->next)
            delete n->value;
    equipmentTallies.RemoveAll();
    if (province && province->combats)
        province->combats->Remove(this);
}

Combat* FindCombat(const CObjectId& combatId) { return dynamic_cast<Combat*>(FindDynamicObject(combatId)); }

// Returns 0 whatever happens. Join, delete and remove events carry the unit's id at 20 and the
// side flag at 26, while the retreat events carry the id at 14. Apart from
// _CKVEVT_COMBAT_RETREAT_, an event whose unit can't be found is ignored.
int32_t Combat::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    switch (event->GetType()) {
    case _CKVEVT_COMBAT_ADD_UNIT_:
        if (CUnit* unit = BattleFindUnit(event->GetId(20)))
            AddUnit(unit, event->GetU8(26) != 0);
        break;
    case _CKVEVT_COMBAT_DELETE_UNIT_:
        if (CUnit* unit = BattleFindUnit(event->GetId(20)))
            DeleteUnit(unit, event->GetU8(26) != 0);
        break;
    case _CKVEVT_COMBAT_REMOVE_UNIT_:
        if (CUnit* unit = BattleFindUnit(event->GetId(20)))
            RemoveUnit(unit, event->GetU8(26) != 0);
        break;
    case _CKVEVT_COMBAT_PHASE_:
        // Phases are scheduled an hour ahead, so one can still arrive after the battle has ended.
        // While inPhase is set, RemoveUnit() leaves the end test to DoPhase(), which keeps a loss
        // in mid-round from ending the battle under the running phase.
        if (!ended) {
            inPhase = 1;
            DoPhase();
            StampWarDates();
            inPhase = 0;
        }
        break;
    case _CKVEVT_COMBAT_STARTED_: {
        char text[96];
        std::snprintf(text, sizeof text, "%s %u in Prov%u", GetTypeName(), id.id, provinceId);
        SetName(text);
        inPhase = 1;
        started = 1;
        CombatStarted();
        inPhase = 0;
        break;
    }
    case _CKVEVT_COMBAT_ENDED_:
        OnEnded();
        break;
    case _CKVEVT_COMBAT_RETREAT_:
        // A null unit is passed on deliberately: Retreat() takes it as the whole side retreating.
        Retreat(BattleFindUnit(event->GetId(14)), event->GetU32(20), event->GetU8(24) != 0);
        break;
    case _CKVEVT_COMBAT_RETREAT_NOW_:
        if (CUnit* unit = BattleFindUnit(event->GetId(14)))
            unit->StartRetreat(event->GetU32(20));
        break;
    case _CKVEVT_SET_COMBAT_EVENT_: {
        // Only one combat event is held at a time, so a new one replaces the old and starts its
        // own period of integer[232] hours from now.
        delete combatEvent;
        combatEvent = new CombatEventRecord;
        combatEvent->index = event->GetU32(14);
        combatEvent->until = BattleNow();
        combatEvent->until.AddHours(GameConstants.combat.integer[232]);
        break;
    }
    case _CKVEVT_KILL_LEADER_:
        if (CLeader* leader = FindLeaderById(event->GetId(14))) {
            // A leader of rank 2 adds 27 points. Both sides are then asked for a replacement,
            // because the event does not say which side the leader served on.
            if (leader->country)
                leader->country->base_vp.AddPoints(2, 25.0f + static_cast<float>(leader->rank));
            attacker->RequestReplacementLeader(leader);
            defender->RequestReplacementLeader(leader);
        }
        break;
    case _CKVEVT_NAVAL_COMBAT_STAT_:
        OnNavalCombatStat(*event);
        break;
    default:
        break;
    }
    return 0;
}

// The sides are opened before ResetModifierFlags(), which already makes them work against each
// other through Fight(). The history entry comes last, when the first hour's state is in place.
void Combat::Begin()
{
    StartBattleSound(this);
    attacker->OnBegin();
    defender->OnBegin();
    ResetModifierFlags();
    OnHour();
    if (BattleHistoryList)
        BattleHistoryList->OnBattleBegin(this);
}

void Combat::CombatStarted()
{
    Begin();
    if (attacker->IsHost()) {
        // The host checks before any phase is queued: a battle already over, or a land battle with
        // no defender in the province, ends here without a first round, and the return skips the
        // start message.
        if (IsOver() || IsPointless()) {
            CombatEnded();
            return;
        }
        ScheduleNextPhase();
    }
    PostStartMessage();
}

void Combat::PostStartMessage()
{
    // The message leads to the battle's own page.
    constexpr int32_t kBattleMessagePage = 3;
    if (!GameSession || !GameSession->gameStarted || kind == kCombatStrategic)
        return;
    CCountry* player = LocalPlayerCountry();
    if (!player)
        return;
    // True if any country of the side is run by a human or under a player's military control, not
    // just the local player's own country.
    auto involved = [&](const CCombatSide* side) {
        for (const auto* n = side->countries.head; n; n = n->next)
            if (const CCountry* c = GetCountry(n->value); c && (c->IsHumanControlled() || c->GetPlayerMilitaryControl()))
                return true;
        return false;
    };
    auto present = [&](const CCombatSide* side) {
        const CUnitList* units = side->Units();
        return units && units->HasUnitOfCountry(player);
    };
    const char* where = province ? province->GetName() : "";
    CCountry* leading = GetCountry(static_cast<uint32_t>(attacker->countryId));
    if (!leading && attacker->countries.head)
        leading = GetCountry(attacker->countries.head->value);
    // The defender's case is tested first, but a player with units among the attackers falls
    // through to the second. Attacking another human on land therefore gives type 168, not 169. If
    // neither case fits, no message is posted.
    if (involved(defender) && !present(attacker)) {
        if (!leading)
            return;
        int32_t type = 167;
        switch (kind) {
        case kCombatLand: type = 169; break;
        case kCombatAir: type = 171; break;
        case kCombatBombardLand: type = 178; break;
        case kCombatBombardNaval: type = 180; break;
        default: break;
        }
        CCountry* to = (kind == kCombatBombardLand || kind == kCombatBombardNaval) ? player : leading;
        CGameMessages::PostSplit3WithIdTarget(type, to, "", where, leading->GetName(), GetId(), kBattleMessagePage);
    } else if (involved(attacker) && !present(defender)) {
        int32_t type = 166;
        switch (kind) {
        case kCombatLand: type = 168; break;
        case kCombatAir: type = 170; break;
        case kCombatBombardLand: type = 177; break;
        case kCombatBombardNaval: type = 179; break;
        default: break;
        }
        CGameMessages::PostSplit2WithIdTarget(type, player, "", where, GetId(), kBattleMessagePage);
    }
}

// The event's own date is the present, while delivery is an hour later. A phase queues at most one
// successor, so the chain stops as soon as DoPhase() ends the battle instead of calling this.
void Combat::ScheduleNextPhase()
{
    CGameDate when = BattleNow();
    CKVEvent* phase = BattleEventOf(_CKVEVT_COMBAT_PHASE_, GetId(), kind, GetId(), BattleNow());
    when.AddHours(1);
    ScheduleEventLocal(phase, when);
}

void Combat::OfferLeaders()
{
    // Bombardments keep the commanders their joins gave them.
    if (kind != kCombatLand && kind != kCombatNaval && kind != kCombatAir)
        return;
    // A battle that has ended or is breaking up keeps the commanders it has.
    if (ended || attacker->retreating || defender->retreating)
        return;
    for (CCombatSide* side : {attacker, defender})
        if (const CUnitList* units = side->Units())
            for (const auto* n = units->head; n; n = n->next)
                if (n->value && n->value->leader)
                    side->OfferLeader(n->value->leader);
}

void Combat::DoPhase()
{
    // Once a side is retreating, no shots are fired and the hour count stands still. Phases keep
    // coming only for the end test at the bottom, until IsOver() is true.
    if (!attacker->retreating && !defender->retreating) {
        // firstPhase is cleared further down only when the raised hour count is above 0, so a
        // battle whose count starts below zero repeats this test each phase until then.
        if (firstPhase)
            if (CCombatSide* surprised = RunSurpriseTest())
                surprised->surprised = 1;
        if (kind == kCombatLand) {
            attacker->TryCombatEvent();
            defender->TryCombatEvent();
        }
        // Tested before the count is raised, and the return matters: falling through would fire
        // another round and could queue a phase for a battle that has been closed.
        if (kind == kCombatAir && hours > static_cast<int32_t>(GameConstants.combat.value[58])) {
            CombatEnded();
            return;
        }
        // The commanders are not offered here: the phase runs on the host alone, and a commander
        // decides the trait rolls and the battle's record on every machine (OfferLeaders, hourly).
        ResetModifierFlags();
        hours += 1;
        if (hours > 0) {
            CanRetreat();
            OnHour();
            firstPhase = 0;
        }
        // Cleared before the shots of hour 9, so surprise still counts in the rounds up to and
        // including hour 8.
        if (hours > 8)
            attacker->surprised = defender->surprised = 0;
        // Both sides fire before losses are applied to either, so the defender answers before this
        // round's losses are applied to it.
        attacker->Fire(defender);
        defender->Fire(attacker);
        attacker->ApplyRoundLosses(0);
        defender->ApplyRoundLosses(0);
        // Sides are called back only after the minimum number of hours and while neither has lost.
        if (attacker->IsHost() && !attacker->lost && !defender->lost && hours >= GetMinHoursBeforeRetreat()) {
            // A commanding computer agent may call its side back (host only: agents run there).
            auto agentWantsOut = [](const CUnit* u) {
                return ComputerOpponent.losingBattle && ComputerOpponent.losingBattle(u);
            };
            bool attackerGoes = false;
            if (const CUnitList* units = attacker->Units())
                for (const auto* n = units->head; n; n = n->next)
                    if (n->value && ((n->value->province == 0 && n->value->movePath.IsEmpty()) ||
                                     agentWantsOut(n->value)))
                        attackerGoes = true;
            bool defenderGoes = false;
            if (!attackerGoes)
                if (const CUnitList* units = defender->Units())
                    for (const auto* n = units->head; n; n = n->next)
                        if (n->value && agentWantsOut(n->value))
                            defenderGoes = true;
            // At most one side is called back per phase, the attacker first: the defender's agents
            // aren't even asked once the attacker goes. The naval hook runs only when no retreat
            // was requested.
            if (attackerGoes)
                attacker->RequestRetreat(nullptr, provinceId);
            else if (defenderGoes)
                defender->RequestRetreat(nullptr, provinceId);
            else if (kind == kCombatNaval && !attacker->retreating && !defender->retreating &&
                     ComputerOpponent.afterNavalRound)
                ComputerOpponent.afterNavalRound(this);
        }
    }
    if (IsOver())
        CombatEnded();
    else
        ScheduleNextPhase();
}

// Returns the side that is caught out, or null. The difference is a chance in thousandths: factors
// 1.2 and 1.0, skills 3 and 1 and trait bit 4 on the attacker's leader give 20 + 3 - 1 + 33 = 55,
// so the defender is surprised 5.5% of the time. A difference of exactly 0, or a missing leading
// country, surprises nobody and draws no random number.
CCombatSide* Combat::RunSurpriseTest()
{
    const CCountry* a = GetCountry(static_cast<uint32_t>(attacker->countryId));
    const CCountry* d = GetCountry(static_cast<uint32_t>(defender->countryId));
    if (!a || !d)
        return nullptr;
    float diff = 100.0f * (BattleSurpriseFactor(a, kind) - 1.0f) - 100.0f * (BattleSurpriseFactor(d, kind) - 1.0f);
    CLeader* la = BattleSurpriseLeader(attacker);
    CLeader* ld = BattleSurpriseLeader(defender);
    if (la) {
        diff += static_cast<float>(la->GetEffectiveSkill());
        if (la->traits & (1u << 4))
            diff += 33.0f;
    }
    if (ld) {
        diff -= static_cast<float>(ld->GetEffectiveSkill());
        if (ld->traits & (1u << 4))
            diff -= 33.0f;
    }
    if (diff > 0.0f) {
        // Trait bit 13 shields the threatened side. A difference of 20 drops to -13, which no draw
        // from 0 to 999 can be below, so surprise becomes impossible; the signed 64-bit casts keep
        // that comparison from wrapping.
        if (ld && (ld->traits & (1u << 13)))
            diff -= 33.0f;
        if (static_cast<int64_t>(plat::Random() % 1000) < static_cast<int64_t>(RoundHalfEven(diff)))
            return defender;
    } else if (diff < 0.0f) {
        if (la && (la->traits & (1u << 13)))
            diff += 33.0f;
        if (static_cast<int64_t>(plat::Random() % 1000) < static_cast<int64_t>(RoundHalfEven(-diff)))
            return attacker;
    }
    return nullptr;
}

// True for a land battle when no defending unit stands in the battle's province, which includes a
// defender with no units at all. Other kinds are never pointless.
bool Combat::IsPointless() const
{
    if (kind != kCombatLand)
        return false;
    const CUnitList* units = defender->Units();
    for (const auto* n = units ? units->head : nullptr; n; n = n->next)
        if (n->value && n->value->province == provinceId)
            return false;
    return true;
}

// A unit must be hostile to at least one unit opposite and to none on its own side. Two empty unit
// lists pass, provided both sides still name a country.
bool Combat::IsValid() const
{
    if (attacker->countries.IsEmpty() || defender->countries.IsEmpty())
        return false;
    const CUnitList* a = attacker->Units();
    const CUnitList* d = defender->Units();
    for (const auto* n = a ? a->head : nullptr; n; n = n->next)
        if (BattleAnyAtWarWith(a, n->value) || !BattleAnyAtWarWith(d, n->value))
            return false;
    for (const auto* n = d ? d->head : nullptr; n; n = n->next)
        if (!BattleAnyAtWarWith(a, n->value) || BattleAnyAtWarWith(d, n->value))
            return false;
    return true;
}

void Combat::AddUnit(CUnit* unit, bool isAttacker)
{
    if (!unit)
        return;
    // A high-water mark: it rises with a bigger arrival and is not lowered here.
    if (unit->GetDivisionCount() > largestUnit)
        largestUnit = unit->GetDivisionCount();
    // Both sides get the same call and flag, and Join() sorts out which of them the unit belongs
    // to.
    attacker->Join(unit, isAttacker);
    defender->Join(unit, isAttacker);
    if (BattleHistoryList)
        BattleHistoryList->RecordUnitJoin(this, unit, isAttacker);
}

bool Combat::RemoveUnit(CUnit* unit, bool)
{
    // Both sides are asked before either answer is tested, and the flag is ignored, so a caller
    // with the wrong side still gets the unit removed.
    const bool fromAttacker = attacker->RemoveUnit(unit);
    const bool fromDefender = defender->RemoveUnit(unit);
    if (!fromAttacker && !fromDefender)
        return false;
    // Inside a phase the phase's own end test decides.
    if (attacker->IsHost() && !inPhase && IsOver())
        CombatEnded();
    return true;
}

bool Combat::DeleteUnit(CUnit* unit, bool isAttacker)
{
    if (!unit)
        return false;
    CCombatSide* side = isAttacker ? attacker : defender;
    const CCombatSide* other = isAttacker ? defender : attacker;
    // The opposing side's leading country is named as the killer only when modLevel3 is set;
    // otherwise 0 is passed.
    const uint32_t killer =
        GameConstants.modLevel3 != 0 ? static_cast<uint32_t>(other->countryId) : 0u;
    return side->DestroyUnit(unit, killer);
}

void Combat::Retreat(CUnit* unit, uint32_t where, bool isAttacker)
{
    CCombatSide* side = isAttacker ? attacker : defender;
    // Both marks are read before OnRetreatRequest(), which may change them. If either side was
    // already retreating, the request is passed on but starts no second retreat.
    const bool wasRetreating = side->retreating != 0;
    const bool otherRetreating = side->GetOpponent()->retreating != 0;
    side->OnRetreatRequest(unit, where);
    if (wasRetreating || otherRetreating)
        return;
    if (side->IsHost())
        side->RetreatNow(unit);
    else if (!unit && side->GetUnits())
        // The host's whole-side retreat marks the side lost even with units left holding their
        // ground: a client marks it too, or its battle history would name a winner the host's does not.
        side->lost = 1;
}

void Combat::ClampSideCounts(CLeader* leader)
{
    attacker->OnLeaderKilled(leader);
    defender->OnLeaderKilled(leader);
    for (CCombatSide* side : {attacker, defender}) {
        // Without a commander both counters go to 0, whatever they held. With one, only negative
        // values are raised: -3 becomes 0 and 4 stays.
        if (!side->commander) {
            side->counter1 = side->counter2 = 0;
            continue;
        }
        side->counter1 = side->counter1 < 0 ? 0 : side->counter1;
        side->counter2 = side->counter2 < 0 ? 0 : side->counter2;
    }
}

// True means the battle has dealt with the unit, not that it joined: a strategic battle returns
// true for a unit hostile to its attackers without posting anything. False means that this is not
// the host, the unit is already here, or the battle has no place for it.
bool Combat::TryJoin(CUnit* unit)
{
    if (!unit || !attacker->IsHost() || Holds(unit))
        return false;
    const bool againstDefenders = BattleAllHostileTo(defender, unit, this);
    const bool againstAttackers = BattleAllHostileTo(attacker, unit, this);
    // A unit hostile to both sides would have to fight its own, and one hostile to neither has
    // nobody to fight, so both are turned away.
    if (againstDefenders == againstAttackers)
        return false;
    if (againstDefenders) {
        if (kind == kCombatBombardLand || kind == kCombatBombardNaval || kind == kCombatStrategic) {
            // Only an air unit striking the province it is in may strengthen a bombardment. Others
            // are still answered with true, but no join is posted.
            if (unit->IsAirUnit() && unit->IsStrikingProvince(unit->province))
                PostJoinAttacker(unit);
            return true;
        }
        PostJoinAttacker(unit);
        return true;
    }
    switch (kind) {
    case kCombatStrategic:
        return true;
    case kCombatBombardLand:
    case kCombatBombardNaval:
        if (!unit->IsAirUnit())
            PostJoinDefender(unit);
        return true;
    // Naval and air units are refused with false here, whereas the cases around it answer true for
    // units they leave out. The rest go on to join the defenders.
    case kCombatBombardNavalC:
        if (unit->IsNavalUnit() || unit->IsAirUnit())
            return false;
        break;
    case kCombatBombardNavalB:
        if (unit->IsAirUnit()) {
            const int32_t mission = unit->mission.GetKind();
            // An air unit defends only on mission kind 9 or 22, and only if that mission allows
            // combat at this moment.
            if ((mission == 9 || mission == 22) && unit->mission.AllowsCombatNow(unit, ::GetProvince(unit->province)))
                PostJoinDefender(unit);
            return true;
        }
        break;
    default:
        break;
    }
    PostJoinDefender(unit);
    return true;
}

// The unit isn't added here. The event brings it to AddUnit() through HandleEvent(), which reads
// the unit's id at 20 and the side flag at 26, 1 for the attackers.
void Combat::PostJoinAttacker(CUnit* unit)
{
    if (!attacker->IsHost() || !unit || unit->deleting)
        return;
    auto* join = new CKVEvent30(_CKVEVT_COMBAT_ADD_UNIT_, GetId());
    join->SetId(14, GetId());
    join->SetId(20, unit->GetId());
    join->SetU8(26, 1);
    SendEventNow(join);
}

void Combat::PostJoinDefender(CUnit* unit)
{
    // Unlike the attackers' version, this also refuses a unit without divisions.
    if (!attacker->IsHost() || !unit || unit->deleting || unit->GetDivisionCount() < 1)
        return;
    auto* join = new CKVEvent30(_CKVEVT_COMBAT_ADD_UNIT_, GetId());
    join->SetId(14, GetId());
    join->SetId(20, unit->GetId());
    join->SetU8(26, 0);
    SendEventNow(join);
}

void Combat::CombatEnded()
{
    // Only a battle with exactly one lost side has a winner; with both or neither lost, `decisive`
    // is left as it was. SetDecisive() compares the divisions still held, so it must run before
    // SendEnded() empties the sides.
    if (!attacker->lost && defender->lost) {
        attacker->RebuildCountryList();
        SetDecisive(attacker, defender);
    } else if (!defender->lost && attacker->lost) {
        defender->RebuildCountryList();
        SetDecisive(defender, attacker);
    }
    SendEnded();
}

// The leading country comes first if any unit of its own stands in the province. Otherwise the
// owner of the last such unit in the list takes it: with units of A then B there and the leader's
// elsewhere, B is chosen. Null means that no winning unit is in the province.
CCountry* Combat::ChooseTaker(const CCombatSide* winner) const
{
    CCountry* leading = GetCountry(static_cast<uint32_t>(winner->countryId));
    const CUnitList* units = winner->Units();
    if (!leading || !units)
        return nullptr;
    CCountry* taker = nullptr;
    for (const auto* n = units->head; n; n = n->next) {
        if (!n->value || n->value->province != provinceId)
            continue;
        if (n->value->GetOwner() == leading)
            return leading;
        taker = n->value->GetOwner();
    }
    return taker;
}

void Combat::SendEnded()
{
    takerAtEnd = nullptr;
    if (kind == kCombatLand) {
        const bool attackerWon = !attacker->lost && defender->lost;
        const bool defenderWon = !defender->lost && attacker->lost;
        if (attackerWon || defenderWon)
            takerAtEnd = ChooseTaker(attackerWon ? attacker : defender);
    }
    // This reaches OnEnded() and so empties the unit lists, which is why the taker is chosen
    // above. ReportResult() still reads both sides and takerAtEnd, so the combat server's notice
    // is queued only after it.
    SendEventNow(BattleEventOf(_CKVEVT_COMBAT_ENDED_, GetId(), kind, GetId(), BattleNow()));
    ReportResult();
    QueueEvent(BattleEventOf(_CKVEVT_COMBAT_ENDED_, kCombatServerId, kind, GetId(), BattleNow()));
}

void Combat::SetDecisive(CCombatSide* winner, CCombatSide* loser)
{
    auto held = [](const CCombatSide* side) {
        const CUnitList* units = side->Units();
        return units ? units->SumDivisionCounts() : 0;
    };
    const int32_t lostWinner = winner->joinedDivisions - held(winner);
    const int32_t lostLoser = loser->joinedDivisions - held(loser);
    // The winner must lose less than half of what the loser lost, and the loser about two thirds
    // of its own. With 20000 joined and 18000 left against 15000 joined and 3000 left, the losses
    // are 2000 and 12000: 2000 is under 6000 and 12000 is at least 9990, so the result is 1. With
    // under 10000 joined on either side it is 0.
    decisive = (winner->joinedDivisions >= 10000 && loser->joinedDivisions >= 10000 &&
                lostWinner < static_cast<int32_t>(0.5 * lostLoser) &&
                lostLoser >= static_cast<int32_t>(0.666 * loser->joinedDivisions))
                   ? 1
                   : 0;
}

void Combat::OnEnded()
{
    // A second end event changes nothing, so the sides are closed and the history written just
    // once.
    if (ended)
        return;
    ended = 1;
    StopBattleSound(this);
    attacker->EndBattle();
    defender->EndBattle();
    if (BattleHistoryList)
        BattleHistoryList->RecordBattleEnd(this);
}

void Combat::ReportResult()
{
    if (!attacker->IsHost() || kind == kCombatBombardNavalC)
        return;
    const bool extended = GameConstants.mod.on2[7] != 0;
    if (kind == kCombatStrategic && !extended)
        return;
    // With the extended setting, kinds in this range count as the attacker's win whatever the
    // marks say. It is a range test, so the order of the kind values matters.
    const bool always = extended && kind >= kCombatAir && kind <= kCombatBombardNavalB;
    // The defender is only a provisional winner here. If neither side lost, the "loser" has not
    // lost, and if both did, the "winner" has; either way `draw` becomes true.
    CCombatSide* winner = (always || (!attacker->lost && defender->lost)) ? attacker : defender;
    CCombatSide* loser = winner->GetOpponent();
    const bool draw = winner->lost || !loser->lost;
    // The province's controller stands in for an empty losing side, so there is still a country to
    // name and notify.
    if (loser->countries.IsEmpty() && province && province->controller)
        loser->countries.AddTail(province->controller->GetIndex());
    if (kind == kCombatLand && !draw && province && province->IsLand()) {
        // The end event routed just now emptied the sides: the taker was chosen before it.
        CCountry* taker = winner->Units() && !winner->Units()->IsEmpty() ? ChooseTaker(winner) : takerAtEnd;
        // The capture event's handler changes the controller on every machine alike; a change made
        // here as well would be the host's alone (and for the rebels, who hand an occupied
        // province back to its owner, a second conquest).
        if (taker)
            if (CCountry* capturer = province->DetermineCapturer(taker))
                province->CaptureBy(capturer);
    }
    takerAtEnd = nullptr;
    if (draw && !always)
        return;
    // Winners: 38 + 4n bytes with the first-country flag at 18 and the losers' ids from 30.
    const int32_t n = loser->countries.GetCount();
    bool first = true;
    for (const auto* c = winner->countries.head; c; c = c->next) {
        auto* won = new CCatalogueEvent(_CKVEVT_PROVBATTLEWON_, CObjectId(kKindCountry, c->value),
                                        static_cast<uint32_t>(n));
        won->SetU32(14, provinceId);
        won->SetU8(18, first ? 1 : 0);
        won->SetU16(20, kind == kCombatAir ? 1 : 0);
        won->SetId(22, GetId());
        int32_t i = 0;
        // With two losers n is 2, the event is 38 + 8 = 46 bytes long, and the ids go to 30 and
        // 34.
        for (const auto* l = loser->countries.head; l; l = l->next, ++i)
            won->SetU32(30 + 4 * i, l->value);
        SendEventNow(won);
        // The computer opponent's hub hears the result when it lands.
        first = false;
    }
    // Each losing country gets its own event, and this one, unlike the winners', carries
    // `decisive`.
    for (const auto* c = loser->countries.head; c; c = c->next) {
        auto* lostEvent = new CKVEvent38(_CKVEVT_PROVBATTLELOST_, CObjectId(kKindCountry, c->value));
        lostEvent->SetU32(14, provinceId);
        lostEvent->SetU16(18, decisive);
        lostEvent->SetId(20, GetId());
        lostEvent->SetU16(28, 0);
        SendEventNow(lostEvent);
    }
}

// Does more than clear the marks: both sides then run Fight() against each other. DoPhase() calls
// it before any Fire(), so a round works from freshly built state.
void Combat::ResetModifierFlags()
{
    for (uint8_t& seen : modifierSeen)
        seen = 0;
    attacker->Fight(defender);
    defender->Fight(attacker);
}

bool Combat::CanRetreat() const { return attacker->IsHost(); }

bool Combat::RemoveUnit(CUnit* unit)
{
    if (!unit)
        return false;
    // Finds the side by looking through the unit lists, then uses the two-argument overload, which
    // on the host may end the battle if this was the last unit that mattered.
    const CCombatSide* side = SideOf(unit);
    const bool removed = side ? RemoveUnit(unit, side->isAttacker != 0) : false;
    // The unit's own lists must let go whatever the sides held.
    unit->combats.Remove(this);
    if (unit->currentCombat == this)
        unit->currentCombat = nullptr;
    return removed;
}

void Combat::ReplaceCountry(uint32_t oldCountry, uint32_t newCountry)
{
    for (CCombatSide* side : {attacker, defender})
        if (side->countries.Contains(oldCountry)) {
            side->countries.Remove(oldCountry);
            // The new country goes to the tail rather than into the old one's place. Order counts:
            // PostStartMessage() may fall back on the first attacker, and ReportResult() flags the
            // first winner.
            side->countries.AddTail(newCountry);
        }
}

// Null if neither side lists the unit. The const_cast only satisfies Contains(), which takes a
// non-const pointer.
CCombatSide* Combat::SideOf(const CUnit* unit) const
{
    for (CCombatSide* side : {attacker, defender})
        if (const CUnitList* units = side->Units(); units && units->Contains(const_cast<CUnit*>(unit)))
            return side;
    return nullptr;
}

