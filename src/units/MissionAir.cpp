/*
 * Runs one step of an air group's mission. Checks that end a mission locally come first, then the
 * host alone goes on: it resumes or finishes trips, ends expired missions and branches by kind.
 * The hunting kinds share one pattern: take the zone, drop provinces that are ignored, in bad
 * weather or out of range, score the rest and send the group to the best. Flights go out as events
 * through SendMissionMove, and the task and location they set tell the next step whether the group
 * is still under way, has arrived or should go home.
 */
#include "units/ForceSummary.h"
#include "combat/Combat.h"
#include "combat/UnitServer.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {
constexpr int32_t kAirSeaAreaLimit = 453;
// Caps how many provinces without sight a ground hunt remembers; the random pick is made among the
// first 64 in zone order.
constexpr size_t kQuietProvinceLimit = 64;

CProvince* ProvinceOrNull(int32_t id) { return IsProvinceIdInMap(id) ? GetProvince(static_cast<uint32_t>(id)) : nullptr; }

bool HasSideOfOurs(const CLinkedList<uint32_t>& countries, const CCountry* owner)
{
    for (auto* n = countries.head; n; n = n->next) {
        const CCountry* c = GetCountry(n->value);
        // The alliance has to be non-null before it is compared, or two countries without an
        // alliance would count as partners.
        if (c && (c == owner || (c->GetAlliance() && c->GetAlliance() == owner->GetAlliance())))
            return true;
    }
    return false;
}

// A land battle in which our side, or an ally's, fights on either side.
bool IsOurLandBattle(const Combat* battle, const CCountry* owner)
{
    if (battle->kind != 1)
        return false;
    // The attacker's country list is the cheap test. The unit walk below then covers both sides
    // and is how a friendly defender is recognised.
    if (HasSideOfOurs(battle->attacker->countries, owner))
        return true;
    for (const CCombatSide* side : {battle->attacker, battle->defender}) {
        const CUnitList* units = side->Units();
        for (auto* n = units ? units->head : nullptr; n; n = n->next) {
            const CCountry* c = n->value ? n->value->GetOwner() : nullptr;
            if (c && (c == owner || (c->GetAlliance() && c->GetAlliance() == owner->GetAlliance())))
                return true;
        }
    }
    return false;
}

/** Whether the zone's provinces must lie within the group's range, and that range (read once for
 *  the zone: nothing a hunt does changes the group's divisions). */
struct CHuntRange {
    bool limited = false;
    float range = 0.0f;
};

bool PassesHuntFilter(CAirUnit* unit, const CProvince* p, const CHuntRange& range)
{
    // The range test comes last, so it is skipped for provinces the flags or the weather already
    // rule out, and when no limit applies.
    return !p->ignored && !IsBadFlyingWeather(p) && (!range.limited || unit->IsInRange(p->identifier, range.range));
}

// A hunt reads a few fields of each zone province in turn, and on a large map each one is a miss:
// the lines of the province kHuntAhead places on are asked for meanwhile (a hint, it changes
// nothing). Inlined always: outlined, calls of prefetches alone look without effect to the
// optimiser, which drops them.
constexpr size_t kHuntAhead = 4;

[[gnu::always_inline]] inline void PrefetchHuntProvince(const CProvince* p)
{
    __builtin_prefetch(&p->identifier);
    __builtin_prefetch(&p->ignored);
    __builtin_prefetch(&p->units);
    __builtin_prefetch(&p->terrain);
    __builtin_prefetch(&p->weather);
    __builtin_prefetch(&p->controller);
}

[[gnu::always_inline]] inline void PrefetchHuntStart(const std::vector<CProvince*>& zone)
{
    // Covers the first four provinces, which PrefetchHuntAhead does not reach: at step 0 it
    // already asks for index 4. In a zone of ten, step 5 asks for index 9 and later steps ask for
    // nothing.
    for (size_t i = 0; i < zone.size() && i < kHuntAhead; ++i)
        PrefetchHuntProvince(zone[i]);
}

[[gnu::always_inline]] inline void PrefetchHuntAhead(const std::vector<CProvince*>& zone, size_t at)
{
    if (at + kHuntAhead < zone.size())
        PrefetchHuntProvince(zone[at + kHuntAhead]);
}

// The owner's spotting roll over a province; the draw is made every time it is asked.
bool SpotsOver(const CUnit* unit, const CProvince* p, int32_t kind)
{
    const CCountry* owner = unit->GetOwner();
    const float factor =
        kind == MISSION_AIR_SUPERIORITY ? GameConstants.mission.value[26] : GameConstants.mission.value[58];
    // The kind indexes the owner's efficiency table, so callers have to pass a kind inside the
    // enum. The owner is not tested here; ExecuteAir has done that.
    float k = owner->mission_efficiency[kind] * factor;
    const CCountry* c = p->controller;
    // Over friendly ground the chance gets a flat bonus, and a radar station adds more in
    // proportion to its size and the controller's radar efficiency.
    if (c && c->IsFriendly(unit->ownerId)) {
        k += GameConstants.combat.value[216];
        const CBuilding* radar = p->buildings[kBuildingRadarStation];
        if (radar && radar->current_size > 0.0f)
            k += c->radar_eff * radar->current_size * GameConstants.combat.value[215];
    }
    const int32_t chance = static_cast<int32_t>(RoundHalfEven(k));
    // The draw lies between 0 and 100, so a chance of 30 succeeds on 31 of 101 values and one of
    // 100 or more succeeds on each.
    return chance >= plat::Random() % 101;
}

// Enemy aircraft in the neighbours whose next step is this province.
float ApproachingEnemyAircraft(const CUnit* unit, const CProvince* p)
{
    float score = 0.0f;
    for (const CNeighbourRecord& record : p->neighbours) {
        const CProvince* n = ProvinceOrNull(record.id);
        if (!n)
            continue;
        for (auto* u = n->units.head; u; u = u->next) {
            const CUnit* e = u->value;
            if (e && e->IsAirUnit() && e->GetNextProvince() == p->identifier &&
                unit->GetOwner()->IsAtWarWith(e->ownerId))
                score += 1.2f * e->GetKindFactor2();
        }
    }
    return score;
}

float SeaBonus(const CUnit* unit, const CProvince* p)
{
    // Gives human players' groups 1 to 5 points in provinces with a high area number, so they may
    // patrol waters where nothing is known. For a computer country the result is 0 and no random
    // number is drawn.
    if (p->area > kAirSeaAreaLimit && !unit->GetOwner()->IsAI())
        return static_cast<float>(plat::Random() % 5 + 1);
    return 0.0f;
}

float StrategicAttackOf(const CUnit* unit)
{
    float sum = 0.0f;
    for (auto* n = unit->divisions.head; n; n = n->next)
        if (n->value && n->value->IsAirDivision())
            sum += static_cast<const CAirDivision*>(n->value)->strategic_attack;
    return sum;
}

/** The owner's rating of a bombing target from the group's combined values, passed as both records. */
float RateBombingTarget(CCountry* owner, int32_t kind, const CForceSummary& values, CProvince* p)
{
    CForceSummary again = values;
    switch (kind) {
    case MISSION_STRATEGIC_BOMBARDMENT: return owner->ScoreStrategicStrike(values, again, p);
    case MISSION_LOGISTICAL_STRIKE: return owner->ScoreLogisticalStrike(values, again, p);
    case MISSION_RUNWAY_CRATERING: return owner->ScoreRunwayCratering(values, again, p);
    default: return owner->ScoreInstallationStrike(values, again, p);
    }
}

bool QualifiesForBombing(const CUnit* unit, int32_t kind, const CProvince* p)
{
    const bool enemy = p->controller && p->controller->IsAtWarWith(unit->ownerId);
    switch (kind) {
    case MISSION_STRATEGIC_BOMBARDMENT:
        return enemy;
    case MISSION_LOGISTICAL_STRIKE:
        // Infrastructure below 0.05 leaves too little to hit, so the province drops out of the
        // search.
        return enemy && p->GetInfrastructure() >= 0.05f;
    case MISSION_RUNWAY_CRATERING: {
        const CBuilding* airBase = p->GetAirBase();
        // An air base worn down below a quarter of a size point no longer qualifies.
        return airBase && enemy && airBase->current_size >= 0.25f;
    }
    default: {
        // Sizes are added because a building can be present with size 0; at least one of the four
        // kinds must have something left.
        float sum = 0.0f;
        for (int32_t type : {kBuildingAntiAir, kBuildingRadarStation, kBuildingNuclearReactor, kBuildingRocketTestSite})
            if (p->buildings[type])
                sum += p->buildings[type]->current_size;
        return enemy && sum != 0.0f;
    }
    }
}

bool IsTargetAtWar(const CProvince* p, const CUnit* unit)
{
    // A missing province or one without a controller gives false, which makes the port strike and
    // nuke missions end.
    return p && p->controller && p->controller->IsAtWarWith(unit->ownerId);
}
}  // namespace

void CMission::ExecuteAir(CAirUnit* airUnit)
{
    CUnit* unit = airUnit;
    if (!unit)
        return;
    const CAirRequestScope requests(unit);
    const int32_t here = static_cast<int32_t>(unit->province);
    // The group has arrived at its new base. The type is changed directly in the record, without
    // posting an order.
    if (here == target && type == MISSION_REBASE) {
        type = MISSION_NONE;
        return;
    }
    // With no land units aboard there is nothing to drop. This is tested before the host check, so
    // it also applies where the step runs on a client.
    if (type == MISSION_AIRBORNE_ASSAULT && airUnit->carriedLand.IsEmpty()) {
        type = MISSION_NONE;
        if (!IsHost())
            SendMissionMove(unit, unit->base);
        return;
    }
    const CAirBase* airBase = airUnit->GetBaseAirBase();
    const int32_t airBaseProvince = airBase ? airBase->location : 0;
    // Applies while the group still stands at its air base: an assault whose transports are not
    // ready ends instead of taking off.
    if (type == MISSION_AIRBORNE_ASSAULT && airBase && airBaseProvince == here && !airUnit->AreTransportsReady()) {
        type = MISSION_NONE;
        return;
    }
    CCountry* owner = unit->GetOwner();
    // From here on the owner is known to exist, and the helpers above use it without testing.
    // Orders and random draws below belong to the host alone.
    if (!IsHost() || !owner)
        return;
    if (type == MISSION_STRAT_REDEPLOY) {
        // The country handles the redeployment, so none of the trip logic below applies to it.
        owner->SendRedeployUnit(unit, static_cast<uint32_t>(target));
        return;
    }
    if (unit->combats.IsEmpty() && !unit->currentCombat && !unit->IsMoving() && !unit->retreating) {
        // No trip is under way but the group stands away from its air base: it flies home before
        // it looks for a new target.
        if (task == 0 && airBase && airBaseProvince != here) {
            SendMissionMove(unit, static_cast<uint32_t>(airBaseProvince));
            return;
        }
        // A standing group with task 1 has stopped or arrived. If it is too weak it turns back; if
        // it stopped short, say in 80 with location 120, destination 120 is sent again. These two
        // cases go on to the rest of the step, while an arrived group without a mission is sent
        // home and is done.
        if (task == 1) {
            if (IsBelowThresholds(unit)) {
                ReturnToBaseIfIdle(unit);
            } else if (here != location) {
                SendAddDestination(unit, static_cast<uint32_t>(location), 1, CGameDate(), true);
            } else if (unit->province != unit->base && type == MISSION_NONE && airBase) {
                SendMissionMove(unit, static_cast<uint32_t>(airBaseProvince));
                return;
            }
        }
    }
    if (type != MISSION_NONE && enddate.year != 0 && !enddate.IsAfter(Today())) {
        // A group standing away from base is first sent home and keeps its record for now; one at
        // base or already moving has the mission cancelled.
        if (unit->province != unit->base && !unit->IsMoving())
            SendMissionMove(unit, unit->base);
        else
            Cancel(unit);
        return;
    }
    const bool rangeLimited = IsMissionRangeLimited(unit);
    // The range is worked out once for the whole step, and only when the limit applies, because
    // the filters ask for it in each province.
    const CHuntRange range{rangeLimited, rangeLimited ? airUnit->GetRange() : 0.0f};
    auto tail = [&]() {
        // Ends a trip in two steps. A group in 120 with task 1 and location 120 has its task set
        // to 0 now; the next step finds task 0 away from the air base and flies it home. Otherwise
        // an idle group goes straight back.
        if (task == 1 && location == here)
            SendSetTask(unit, 0, here);
        else
            ReturnToBaseIfIdle(unit);
    };
    switch (type) {
    case MISSION_NONE:
        if (task == 0 && airBase && airBaseProvince != here)
            SendMissionMove(unit, static_cast<uint32_t>(airBaseProvince));
        break;
    case MISSION_AIR_SUPERIORITY: {
        if (!CanExecute(unit)) {
            tail();
            return;
        }
        // The list belongs to MissionZone and is held by reference, so nothing in the loop may ask
        // for another zone.
        const std::vector<CProvince*>& zone = MissionZone(tz, target, type);
        CProvince* best = nullptr;
        float bestScore = 0.0f;
        PrefetchHuntStart(zone);
        for (size_t i = 0; i < zone.size(); ++i) {
            PrefetchHuntAhead(zone, i);
            CProvince* p = zone[i];
            if (!PassesHuntFilter(airUnit, p, range) || !unit->CanMoveTo(p))
                continue;
            // A base of 0 to 4 spreads patrols over quiet provinces. An enemy group of factor 5
            // adds 3, so it draws the patrol often but not with certainty. An empty province that
            // draws 0 cannot be picked, since the score has to exceed 0.
            float score = static_cast<float>(plat::Random() % 5);
            for (auto* u = p->units.head; u; u = u->next)
                if (u->value && u->value->IsAirUnit() && owner->IsAtWarWith(u->value->ownerId))
                    score += 0.6f * u->value->GetKindFactor2();
            // Approaching aircraft count only if the spotting roll succeeds. The roll consumes a
            // random number, so it is made once for each province.
            if (SpotsOver(unit, p, type))
                score += ApproachingEnemyAircraft(unit, p);
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
        if (best)
            SendMissionMove(unit, best->identifier);
        break;
    }
    case MISSION_GROUND_ATTACK:
    case MISSION_INTERDICTION: {
        if (!CanExecute(unit) || unit->currentCombat) {
            tail();
            return;
        }
        const std::vector<CProvince*>& zone = MissionZone(tz, target, type);
        std::vector<CProvince*> quiet;
        CProvince* best = nullptr;
        float bestScore = 0.0f;
        for (CProvince* p : zone) {
            if (!PassesHuntFilter(airUnit, p, range))
                continue;
            // The units in a province without sight are not scored; it is kept as a possible blind
            // target instead.
            if (!p->visible) {
                if (quiet.size() < kQuietProvinceLimit)
                    quiet.push_back(p);
                continue;
            }
            float total = 0.0f;
            bool ours = false;
            for (auto* u = p->units.head; u; u = u->next) {
                const CUnit* e = u->value;
                // Units being deleted or without an owner are skipped, as are units that are not
                // enemy land forces.
                if (!e || e->deleting || !e->GetOwner() || !e->IsLandUnit() || !owner->IsAtWarWith(e->ownerId))
                    continue;
                total += e->GetTotalStrength();
                for (auto* b = e->combats.head; b; b = b->next)
                    if (b->value && IsOurLandBattle(b->value, owner))
                        ours = true;
            }
            float score = 0.0f;
            // Helping a battle of our side comes first, and larger enemy forces draw more: a total
            // of 40 scores 11 to 51 there, but 0.025 where no such battle is fought, so otherwise
            // the weakest force is preferred. The added 1 in the divisor prevents a division by
            // zero when the total is below 1.
            if (ours)
                score = static_cast<float>(plat::Random() % (static_cast<int32_t>(total) + 1)) + total * 0.25f + 1.0f;
            else if (total > 0.0f)
                score = 1.0f / total;
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
        // A blind flight is made only when no visible province scored.
        if (!best && !quiet.empty())
            best = quiet[static_cast<size_t>(plat::Random()) % quiet.size()];
        // A ground attack is not sent to the province it is already in, while interdiction may be
        // ordered to stay over it.
        if (best && (type == MISSION_INTERDICTION || static_cast<int32_t>(best->identifier) != here))
            SendMissionMove(unit, best->identifier);
        break;
    }
    case MISSION_AIR_SCRAMBLE: {
        if (unit->base == 0 || !IsProvinceIdInMap(static_cast<int32_t>(unit->base))) {
            type = MISSION_NONE;
            return;
        }
        CProvince* baseProvince = GetProvince(unit->base);
        const CCountry* c = baseProvince->controller;
        // A base without a controller is neither friendly nor open to us.
        if (!c || (!c->IsFriendly(unit->ownerId) &&
                   !(owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(c->GetIndex())))) {
            type = MISSION_NONE;
            return;
        }
        if (!CanExecute(unit) || !unit->combats.IsEmpty()) {
            // A group not in combat that has not arrived goes home. One that has arrived, or is
            // fighting, just has its task cleared.
            if (!(here == location && task == 1) && unit->combats.IsEmpty())
                ReturnToBaseIfIdle(unit);
            else if (task != 0)
                SendSetTask(unit, 0, here);
            return;
        }
        // The base comes first, so it wins ties, followed by the neighbours the group may enter.
        // The list is never empty, which the call to back() below relies on.
        std::vector<CProvince*> candidates{baseProvince};
        for (const CNeighbourRecord& record : baseProvince->neighbours) {
            CProvince* n = ProvinceOrNull(record.id);
            if (n && unit->CanMoveTo(n))
                candidates.push_back(n);
        }
        CProvince* best = nullptr;
        float bestScore = 0.0f;
        for (CProvince* p : candidates) {
            if (!PassesHuntFilter(airUnit, p, range))
                continue;
            float score = 0.0f;
            for (auto* u = p->units.head; u; u = u->next) {
                const CUnit* e = u->value;
                // Enemy aircraft already in a fight count here, unlike in the superiority patrol.
                // There is no random base score either, so without a fight or a spotted approach
                // the group stays down.
                if (e && e->IsAirUnit() && (!e->combats.IsEmpty() || e->currentCombat) &&
                    owner->IsAtWarWith(e->ownerId))
                    score += 0.6f * e->GetKindFactor2();
            }
            if (SpotsOver(unit, p, type))
                score += ApproachingEnemyAircraft(unit, p);
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
        // After a combat the group waits two hours: with the last one at hour 100 it holds at 101
        // and may fly again at 102.
        if (!best || Today().TotalHours() - unit->lastCombatDate.TotalHours() < 2) {
            if (unit->province == unit->base) {
                if (task != 0)
                    SendSetTask(unit, 0, here);
            } else {
                ReturnToBaseIfIdle(unit);
            }
            return;
        }
        uint32_t destination = best->identifier;
        // When the fight is over the base where the group stands, it is sent to the last candidate
        // instead. With base 50 and open neighbours 51 and 52 that is 52; without open neighbours
        // it is the base itself.
        if (unit->province == unit->base && best->identifier == unit->base)
            destination = candidates.back()->identifier;
        SendMissionMove(unit, destination);
        break;
    }
    case MISSION_STRATEGIC_BOMBARDMENT:
    case MISSION_LOGISTICAL_STRIKE:
    case MISSION_RUNWAY_CRATERING:
    case MISSION_INSTALLATION_STRIKE: {
        if (!CanExecute(unit) || unit->currentCombat) {
            tail();
            return;
        }
        // The divisions' own strategic attack decides whether the group can bomb at all; the
        // combined values take theirs from the models.
        if (StrategicAttackOf(unit) == 0.0f)
            return;
        const CForceSummary& values = unit->GetForceSummary();
        // For this kind an unset zone (-1) means the target's area.
        const std::vector<CProvince*>& zone = MissionZone(tz == -1 ? 2 : tz, target, type);
        // At least 1, so that the modulo below is defined for an empty zone.
        const int32_t n = zone.empty() ? 1 : static_cast<int32_t>(zone.size());
        const int32_t d = plat::Random() % n;
        CProvince* best = nullptr;
        CProvince* fallback = nullptr;
        float bestValue = 0.0f;
        int32_t position = 0;
        for (CProvince* p : zone) {
            ++position;
            if (p->ignored || IsBadFlyingWeather(p) || !QualifiesForBombing(unit, type, p) ||
                (rangeLimited && !airUnit->IsInRange(p->identifier, range.range)))
                continue;
            // A random starting point for the fallback, so that groups without a rated target
            // spread out. With ten provinces and d at 7, it is the first qualifying one at
            // position 7 to 10, and there is none if all of those fail.
            if (position >= d && !fallback)
                fallback = p;
            const float value = RateBombingTarget(owner, type, values, p);
            if (value > bestValue) {
                bestValue = value;
                best = p;
            }
        }
        // The fallback serves when no rating was above 0; with neither, the group gets no order in
        // this step.
        if (CProvince* destination = best ? best : fallback)
            SendMissionMove(unit, destination->identifier);
        break;
    }
    case MISSION_NAVAL_STRIKE: {
        if (!CanExecute(unit) || unit->currentCombat) {
            tail();
            return;
        }
        const std::vector<CProvince*>& zone = MissionZone(tz == -1 ? 2 : tz, target, type);
        CProvince* best = nullptr;
        float bestValue = 0.0f;
        for (CProvince* p : zone) {
            if (p->ignored || p->IsLand() || IsBadFlyingWeather(p) ||
                (rangeLimited && !airUnit->IsInRange(p->identifier, range.range)))
                continue;
            float enemy = 0.0f;
            float friendly = 0.0f;
            for (auto* u = p->units.head; u; u = u->next) {
                const CUnit* e = u->value;
                if (!e || !e->IsNavalUnit())
                    continue;
                if (owner->IsAtWarWith(e->ownerId))
                    enemy += 1.0f;
                else if (e->GetOwner() && e->GetOwner()->GetAlliance() == owner->GetAlliance())
                    friendly += 0.75f;
            }
            float v = enemy + SeaBonus(unit, p);
            // Friendly fleets strengthen a target but do not make one: two enemy groups and one
            // friendly give 2.75, a friendly one alone gives 0.
            if (v > 0.0f)
                v += friendly;
            if (v > bestValue) {
                bestValue = v;
                best = p;
            }
        }
        if (best)
            SendMissionMove(unit, best->identifier);
        break;
    }
    case MISSION_PORT_STRIKE:
        // The target may have changed hands or peace may have come since the order was given.
        if (!IsTargetAtWar(GetTargetProvince(), unit)) {
            Cancel(unit);
            return;
        }
        if (CanExecute(unit) && !unit->currentCombat)
            SendMissionMove(unit, static_cast<uint32_t>(target));
        // Called after a successful check too: once the group is over the port, this clears its
        // task so that the next step can bring it home.
        tail();
        break;
    case MISSION_CONVOY_AIR_RAIDING: {
        if (!CanExecute(unit) || unit->currentCombat) {
            // A group that cannot act for another reason, such as a combat, stays where it is.
            if (IsBelowThresholds(unit))
                ReturnToBaseIfIdle(unit);
            return;
        }
        const std::vector<CProvince*>& zone = MissionZone(tz == -1 ? 2 : tz, target, type);
        CProvince* best = nullptr;
        float bestScore = 0.0f;
        for (CProvince* p : zone) {
            if (p->ignored || IsBadFlyingWeather(p) || (rangeLimited && !airUnit->IsInRange(p->identifier, range.range)))
                continue;
            float score = 0.0f;
            for (auto* c = p->convoy_owner_ids.head; c; c = c->next)
                if (owner->IsAtWarWith(c->value))
                    score += static_cast<float>(plat::Random() % 10 + 20);
            score += SeaBonus(unit, p);
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
        if (best)
            SendMissionMove(unit, best->identifier);
        else
            ReturnToBaseIfIdle(unit);
        break;
    }
    case MISSION_AIR_SUPPLY: {
        const CProvince* p = GetTargetProvince();
        // Supplies are not flown to a province an enemy now controls; the mission ends.
        if (IsTargetAtWar(p, unit)) {
            Cancel(unit);
            return;
        }
        if (!CanExecute(unit)) {
            if (!unit->IsMoving())
                ReturnToBaseIfIdle(unit);
            return;
        }
        // Without a supply-entry province there is nothing to fly supplies to.
        if (!p || !ProvinceOrNull(p->supply_entry))
            return;
        // The single target has to pass the same weather and range tests as a hunted province;
        // when it fails, the group waits at its base and the mission stays.
        if (!p->ignored && !IsBadFlyingWeather(p) && (!rangeLimited || airUnit->IsInRange(p->identifier, range.range)))
            SendMissionMove(unit, static_cast<uint32_t>(target));
        else
            ReturnToBaseIfIdle(unit);
        break;
    }
    case MISSION_AIRBORNE_ASSAULT:
        // Groups without troops or with transports not ready at base were already turned away at
        // the top of the step.
        if (CanExecute(unit))
            SendMissionMove(unit, static_cast<uint32_t>(target));
        break;
    case MISSION_NUKE:
        if (!IsTargetAtWar(GetTargetProvince(), unit))
            Cancel(unit);
        else if (CanExecute(unit) && !unit->currentCombat && here != target && !unit->IsMoving())
            SendMissionMove(unit, static_cast<uint32_t>(target));
        // Tested apart from the target check, so the mission also ends when the group no longer
        // carries the bomb.
        if (!unit->CarriesNuclearBomb())
            Cancel(unit);
        break;
    default:
        break;
    }
}
