// The front's offensive: the odds of an attack, the countries it holds back against, the army each
// province gives, the targets it scores, the attackers it gathers with their rear guards, and the
// orders, timed so that the attackers of one province arrive together.
#include "ai/fronts/FrontPlan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/AIKing.h"
#include "ai/fronts/InboundArmies.h"
#include "ai/fronts/OwnLandUnits.h"
#include "combat/Combat.h"
#include "combat/UnitServer.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/WeatherPattern.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

bool IsLandProvince(const CProvince* p) { return p && p->IsLand(); }

bool BordersSea(const CProvince* p)
{
    for (const CNeighbourRecord& link : p->neighbours)
        if (const CProvince* n = NeighbourOf(link); n && n->IsOcean())
            return true;
    return false;
}

int32_t NodeSize(const CProvince* p) { return p && p->graph_node ? p->graph_node->provinces.GetCount() : 0; }

bool HeldByOrAlly(const CCountry* holder, const CCountry* country)
{
    return holder && country && (holder == country || country->IsAlliedWith(holder->GetIndex()));
}

/** The divisions of an army's units, summed over the list. */
int32_t Divisions(const CUnitList& list)
{
    int32_t d = 0;
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (!n->removed && n->value)
            d += n->value->GetDivisionCount();
    return d;
}

/** The hours along one inbound army's path up to each step timed so far, kept while the targets
 *  are scored: the steps' times only read the world, and meanwhile no unit moves, so each step is
 *  timed once for all the targets the army passes. The sums lie in one pool, kept from one planning
 *  to the next so that none allocates. */
struct TimedPath {
    // Marks an army whose path has no place in the pool yet. An offset is kept rather than a
    // pointer because the pool may move in memory when it grows.
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t offset = kNone;
    uint32_t timed = 0;
};

/** Hours for the army to reach the province along its path (the steps as its record took them, the
 *  province among them); -1 when the path does not pass it. Once the hours reach `limit` they are
 *  given as they stand: every step takes an hour or more, so the province, further on, is at least
 *  as far. */
int32_t HoursAlongPathTo(CUnit* u, const CInboundArmies::PassingArmy& path, TimedPath& kept, std::vector<int32_t>& pool,
                         uint32_t province, int32_t limit)
{
    if (kept.offset == TimedPath::kNone) {
        kept.offset = static_cast<uint32_t>(pool.size());
        pool.resize(pool.size() + path.count);
    }
    int32_t* sums = pool.data() + kept.offset;
    // Steps are timed in order and once each, since a step's sum builds on the one before. With
    // step times of 5, 7 and 8 hours the sums are 5, 12 and 20, and a later question about the
    // second step returns 12 without a new GetMoveTime call. With a limit of 10 the walk stops at
    // 12.
    for (size_t i = 0; i < path.count; ++i) {
        if (i == kept.timed) {
            const uint32_t from = i == 0 ? u->province : path.steps[i - 1];
            sums[i] = (i == 0 ? 0 : sums[i - 1]) + UnitServer::GetMoveTime(u, from, path.steps[i]);
            ++kept.timed;
        }
        if (path.steps[i] == province || sums[i] >= limit)
            return sums[i];
    }
    return -1;
}

float CombatValueOf(CUnit* u, bool attacking, bool scaled, uint32_t province)
{
    float s = 0.0f;
    for (const CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next)
        if (d->value)
            s += d->value->GetCombatValue(attacking, scaled, province, false);
    return s;
}

/** The province's front-sharing rule: a land neighbour of ours or an ally's on another front. */
bool SharesFront(const CAIFrontPlan* self, const CCountry* country, const CProvince* p)
{
    for (const CNeighbourRecord& link : p->neighbours) {
        if (link.kind == kConnectionImpassable)
            continue;
        const CProvince* n = NeighbourOf(link);
        if (!IsLandProvince(n) || !HeldByOrAlly(n->controller, country))
            continue;
        const CAIFrontPlan* other = GetProvinceFront(n);
        if (other && other != self && other->GetCountry() == country && !other->IsEmpty())
            return true;
    }
    return false;
}

/** Whether an enemy warship group (more divisions than transports) lies on the crossing. */
bool CrossingBlocked(const CProvince* from, int32_t to, const CCountry* country)
{
    for (const CNeighbourRecord& link : from->neighbours) {
        if (link.id != to || (link.kind != kConnectionRiver && link.kind != kConnectionSea))
            continue;
        const CProvince* through = ProvinceAt(link.through);
        if (!through)
            return false;
        for (const CLinkedListNode<CUnit*>* n = through->units.head; n; n = n->next) {
            CUnit* u = n->removed ? nullptr : n->value;
            CNavalUnit* fleet = u ? u->AsNavalUnit() : nullptr;
            const CCountry* owner = u ? u->GetOwner() : nullptr;
            // A fleet of 5 divisions with 3 transports blocks the crossing, one of 3 divisions
            // with 3 transports does not. Retreating groups are ignored.
            if (fleet && owner && country->IsAtWarWith(owner->GetIndex()) && !u->retreating &&
                u->GetDivisionCount() > 0 && u->GetDivisionCount() > fleet->CountTransports())
                return true;
        }
        return false;
    }
    return false;
}

int32_t CommandLimitCap() { return GameConstants.combat.integer[38]; }
int32_t HQMultiplier() { return GameConstants.combat.integer[50]; }

template <typename... Args>
void AttackTrace(const char*, Args...)
{
}

}  // namespace

float CAIFrontPlan::GetAttackOdds(float attack, float defence, const CProvince* province) const
{
    // This test comes first, so no attack against no defence gives 0 rather than certain success.
    // Any other attack on an undefended target gets a huge finite number, which avoids the
    // division by zero and still compares like normal odds.
    if (attack == 0.0f)
        return 0.0f;
    if (defence == 0.0f)
        return 1000000.0f;
    if (!country || !province)
        return attack / defence;
    const CAIFrontPrefs& prefs = country->ai_prefs.front;
    // A province that is a whole graph node by itself has its defence scaled, not the attack: by
    // one preference when the node is its controller's capital node, by another when it is not.
    if (NodeSize(province) == 1) {
        const CCountry* controller = province->controller;
        if (controller && controller->GetCapitalGraphNode() == province->graph_node)
            defence *= prefs.owned;
        else
            defence *= prefs.occupied;
    }
    switch (province->terrain) {
        case TERRAIN_FOREST: attack *= prefs.forest_attack; break;
        case TERRAIN_MOUNTAIN: attack *= prefs.mountain_attack; break;
        case TERRAIN_MARSH: attack *= prefs.swamp_attack; break;
        case TERRAIN_HILLS: attack *= prefs.hill_attack; break;
        case TERRAIN_JUNGLE: attack *= prefs.jungle_attack; break;
        case TERRAIN_URBAN: attack *= prefs.urban_attack; break;
        default: break;
    }
    switch (province->weather) {
        case WEATHER_FROZEN: attack *= prefs.frozen_attack; break;
        case WEATHER_SNOWING: attack *= prefs.snow_attack; break;
        case WEATHER_STORM: attack *= prefs.storm_attack; break;
        case WEATHER_BLIZZARD: attack *= prefs.blizzard_attack; break;
        case WEATHER_MUDDY: attack *= prefs.muddy_attack; break;
        default: break;
    }
    return attack / defence;
}

// The answer can differ from call to call, because the passivity check draws random numbers. A
// call that finds the country on that list uses two draws, so adding or dropping calls also shifts
// the sequence that later users of plat::Random see.
bool CAIFrontPlan::IsHeldBackAgainst(int32_t countryId) const
{
    const CCountry* other = ::GetCountry(static_cast<uint32_t>(countryId));
    if (!country || !other)
        return false;
    if (country->CanAnnex(static_cast<uint32_t>(countryId)) && GameRuleSwitches[kRuleDiplomacy])
        return true;
    // From here on a country played or commanded by a human is exempt. Only the annexation rule
    // above can hold the front back against it.
    if (CountryControllerKind[other->GetIndex()] != 0 || other->IsMilitarilyControlledByHuman())
        return false;
    const CAIFrontPrefs& prefs = country->ai_prefs.front;
    // The first live entry for the country decides. As either draw is enough, a value of 30 holds
    // the front back in about 1 - 0.7 * 0.7 = 51 of 100 calls, not in 30.
    for (const auto* n = prefs.passivity.head; n; n = n->next)
        if (!n->removed && n->value && n->value->country == other->GetIndex()) {
            // Both draws are made, whatever the first gives.
            const int32_t r1 = plat::Random() % 100;
            const int32_t r2 = plat::Random() % 100;
            if (r1 < n->value->value || r2 < n->value->value)
                return true;
            break;
        }
    for (const auto* n = prefs.enemy_handicap.head; n; n = n->next)
        if (!n->removed && n->value && n->value->country == other->GetIndex()) {
            // Without a war the handicap has no start date and does not apply. With a value of 30
            // the front holds back on days 0 to 29. The division drops part days, so 47 hours
            // count as day 1.
            const CWar* war = country->GetDiplomacy() ? country->GetDiplomacy()->FindWarWith(other->GetIndex()) : nullptr;
            if (war) {
                const int32_t days = (Today().TotalHours() - war->start_date.TotalHours()) / 24;
                if (days < n->value->value)
                    return true;
            }
            break;
        }
    return false;
}

// Returns the army in source with the highest attack value against target, or null. It records
// nothing: the caller must put the army into used or into the target's attackers before calling
// again, or the same army comes back and a loop over this call does not end.
CUnit* CAIFrontPlan::PickAttacker(CAIFrontProvince* source, CAIFrontProvince* target, const CUnitList& used)
{
    const CProvince* from = source ? ProvinceAt(source->provinceId) : nullptr;
    if (!from || !target || from->HasCombat())
        return nullptr;
    // Against a target without occupier strength, or one on a shared front, an army may go in at a
    // fifth of its organisation. Otherwise it needs about two thirds.
    const float floor = target->sharedFront || target->GetOccupierStrength(0) == 0.0f ? 0.2f : 0.66f;
    CUnit* best = nullptr;
    float bestValue = 0.0f;
    for (CLinkedListNode<CUnit*>* n = source->units.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u || u->IsMoving() || u->retreating || u->province != from->identifier || u->GetDivisionCount() < 1 ||
            used.Contains(u) || target->attackers.Contains(u) || !u->IsReadyToAttack())
            continue;
        if (u->GetOrganisationRatio() < floor)
            continue;
        const float value = CombatValueOf(u, true, true, static_cast<uint32_t>(target->provinceId));
        if (!best || value > bestValue) {
            best = u;
            bestValue = value;
        }
    }
    return best;
}

// Null or an empty list means the provinces of the units that the front's armies are fighting.
// Otherwise just the given ids are added. Without clearFirst they join what is already listed, and
// duplicates or ids of 0 and below are ignored.
void CAIFrontPlan::UpdateTargetProvinces(const CLinkedList<int32_t>* ids, bool clearFirst)
{
    if (clearFirst)
        targetProvinceIds.RemoveAll();
    auto add = [this](int32_t id) {
        if (id > 0 && !targetProvinceIds.Contains(id))
            targetProvinceIds.AddTail(id);
    };
    if (!ids || ids->IsEmpty()) {
        for (CLinkedListNode<CUnit*>* n = landUnits.head; n; n = n->next) {
            CUnit* u = n->removed ? nullptr : n->value;
            if (!u || !u->IsInBattle())
                continue;
            for (CLinkedListNode<Combat*>* b = u->combats.head; b; b = b->next) {
                Combat* battle = b->removed ? nullptr : b->value;
                if (!battle || !battle->attacker || !battle->defender)
                    continue;
                const CUnitList* defenders = battle->defender->Units();
                const bool defending = defenders && defenders->Contains(u);
                const CUnitList* opposing = defending ? battle->attacker->Units() : defenders;
                if (opposing)
                    for (const CLinkedListNode<CUnit*>* o = opposing->head; o; o = o->next)
                        if (!o->removed && o->value)
                            add(static_cast<int32_t>(o->value->province));
            }
        }
    }
    if (ids)
        for (const CLinkedListNode<int32_t>* n = ids->head; n; n = n->next)
            if (!n->removed)
                add(n->value);
}

// Plans and orders one round of attacks. A provinceId of 0 scores the known enemy provinces, while
// another id plans against that province alone. Targets are ranked first and then served in turn,
// since an army or leader spent on a better target is closed to the next, and support attacks use
// what is left. Returns 6 for an empty front and 1 in the other cases, whether or not an attack
// was ordered.
int32_t CAIFrontPlan::PlanAttacks(int32_t provinceId)
{
    if (IsEmpty())
        return 6;
    if (!country)
        return 1;
    const CAIFrontPrefs& prefs = country->ai_prefs.front;
    const int32_t recklessness = prefs.recklessness;

    // Preparation.
    CGraphNode* frontNode = GetGraphNode();
    CLandGraphNode* frontLand = frontNode ? frontNode->AsLandNode() : nullptr;
    CGraphComponent* component = frontLand ? frontLand->component : nullptr;
    CGraphNode* capitalNode = country->GetCapitalGraphNode();
    CLandGraphNode* capitalLand = capitalNode ? capitalNode->AsLandNode() : nullptr;
    const bool componentHasCapital = component && capitalLand && component->Contains(capitalLand);
    int32_t totalDivisions = landUnits.SumDivisionCounts();
    for (const CLinkedListNode<CDivision*>* d = country->division_pool.head; d; d = d->next)
        if (!d->removed && d->value && FindProvince(d->value->redeploy_target))
            ++totalDivisions;
    // One province stands for the whole front: supply is tested in the first that can be found. A
    // front without any counts as unsupplied.
    CProvince* firstProvince = nullptr;
    for (CLinkedListNode<CAIFrontProvince*>* n = head; n && !firstProvince; n = n->next)
        if (!n->removed && n->value)
            firstProvince = ProvinceAt(n->value->provinceId);
    const bool noSupply = !firstProvince || !country->HasSupplyIn(firstProvince);
    const CGameDate now = Today();
    const int32_t frontProvinces = GetCount();

    // Exposed here means an enemy province with fewer than two land neighbours held by its
    // controller or that country's allies. Impassable links do not count.
    auto markExposed = [](CAIFrontProvince* E, const CProvince* P) {
        int32_t held = 0;
        for (const CNeighbourRecord& link : P->neighbours) {
            if (link.kind == kConnectionImpassable)
                continue;
            const CProvince* n = NeighbourOf(link);
            if (IsLandProvince(n) && n->controller && HeldByOrAlly(n->controller, P->controller))
                ++held;
        }
        E->exposed = held < 2 ? 1 : 0;
    };

    // Targets.
    CLinkedList<CAIFrontProvince*> targets;
    // This is the one record the function creates itself and must delete at the end. The other
    // targets belong to enemyProvinces.
    CAIFrontProvince* single = nullptr;
    if (provinceId == 0) {
        // The marks are set in a pass of their own, because the scoring pass reads the exposed
        // marks of neighbouring records that may come later in the list.
        for (CLinkedListNode<CAIFrontProvince*>* n = enemyProvinces.head; n; n = n->next) {
            CAIFrontProvince* E = n->removed ? nullptr : n->value;
            const CProvince* P = E ? ProvinceAt(E->provinceId) : nullptr;
            if (!P)
                continue;
            markExposed(E, P);
            E->sharedFront = SharesFront(this, country, P) ? 1 : 0;
        }
        // Scoring the targets moves no unit and changes no unit list: the armies each enemy has on the
        // move, listed at the first of its provinces, are the same for all of them, and so are the
        // hours along their paths (by army, up to each step timed).
        struct Inbound {
            const CCountry* country;
            const CInboundArmies* armies;
            size_t firstPath;
        };
        std::vector<Inbound> inbound;
        // Both vectors outlive the call and are shared by all fronts, so they must be cleared
        // before use, or sums from an earlier planning would be read as current.
        static std::vector<TimedPath> timedPaths;
        static std::vector<int32_t> hourSums;
        timedPaths.clear();
        hourSums.clear();
        for (CLinkedListNode<CAIFrontProvince*>* n = enemyProvinces.head; n; n = n->next) {
            CAIFrontProvince* E = n->removed ? nullptr : n->value;
            CProvince* P = E ? ProvinceAt(E->provinceId) : nullptr;
            CCountry* C = P ? P->controller : nullptr;
            if (!C)
                continue;
            // A held back target is still taken when it lies on a shared front, or when it is a
            // one-province node with no listed enemy. IsHeldBackAgainst comes first, so its random
            // draws are made anew for each province, and one province of a country may be attacked
            // while another is spared.
            if (IsHeldBackAgainst(static_cast<int32_t>(C->GetIndex())) && !E->sharedFront &&
                !(P->graph_node && NodeSize(P) <= 1 && E->units.IsEmpty()))
                continue;
            // Enemy armies on their way in.
            auto known = std::find_if(inbound.begin(), inbound.end(), [C](const auto& a) { return a.country == C; });
            if (known == inbound.end()) {
                const CInboundArmies& of = CInboundArmies::Of(C);
                inbound.push_back(Inbound{C, &of, timedPaths.size()});
                timedPaths.resize(timedPaths.size() + of.MoverCount());
                known = inbound.end() - 1;
            }
            const size_t firstPath = known->firstPath;
            known->armies->ForEachPassing(P->identifier, [&](CUnit* u, const CInboundArmies::PassingArmy& path) {
                if (E->units.Contains(u))
                    return;
                // With 3 days the limit is 72 hours: an army due after 71 hours joins the
                // defenders' record, one due after 72 is left out. HoursAlongPathTo may stop early
                // at the limit, so a result at or above it is not an exact arrival time.
                const int32_t limit = prefs.enemy_reinf_days * 24;
                const int32_t hours =
                    HoursAlongPathTo(u, path, timedPaths[firstPath + path.index], hourSums, P->identifier, limit);
                if (hours < 0 || hours >= limit)
                    return;
                E->units.AddTail(u);
                E->strength += CombatValueOf(u, false, false, P->identifier);
            });
            int32_t score = 0;
            for (const CNeighbourRecord& link : P->neighbours) {
                if (link.kind == kConnectionImpassable)
                    continue;
                const CProvince* nb = NeighbourOf(link);
                if (nb && nb->controller == country)
                    score += 100;
                // A neighbouring enemy province that is exposed marks this one as flanked, worth
                // 1000 points below, but not in nodes of three provinces or fewer.
                for (CLinkedListNode<CAIFrontProvince*>* o = enemyProvinces.head; o; o = o->next)
                    if (!o->removed && o->value && o->value != E && o->value->provinceId == link.id &&
                        o->value->exposed && NodeSize(nb) > 3)
                        E->flanked = 1;
            }
            // The large bonuses set the order: shared-front provinces, then the controller's
            // capital, then the rest. A capital with 10 victory points and two neighbours of ours
            // scores 100100 + 150 + 200 = 100450 before flank and resources, still well below the
            // 200000 for a shared front.
            score += 15 * P->victory_points;
            if (C->capital == static_cast<int32_t>(P->identifier))
                score += 100100;
            if (E->sharedFront)
                score += 200000;
            if (E->flanked)
                score += 1000;
            score += TruncateToInt(5.0 * static_cast<double>(P->GetIndustrySize()));
            score += TruncateToInt(10.0 * static_cast<double>(P->base_oil));
            score += TruncateToInt(10.0 * static_cast<double>(P->base_rare_materials));
            score += TruncateToInt(2.0 * static_cast<double>(P->base_metal));
            score += TruncateToInt(static_cast<double>(P->base_energy));
            if (P->HasZeroInfrastructure())
                continue;
            E->score = score;
            CLinkedListNode<CAIFrontProvince*>* before = nullptr;
            // Finds the first target with a lower score, so the list runs from highest to lowest
            // and equal scores keep the order in which they were found.
            for (CLinkedListNode<CAIFrontProvince*>* t = targets.head; t && !before; t = t->next)
                if (!t->removed && t->value->score < score)
                    before = t;
            if (before)
                targets.InsertBefore(E, before);
            else
                targets.AddTail(E);
        }
    } else {
        CProvince* P = ProvinceAt(provinceId);
        if (!P)
            return 1;
        single = new CAIFrontProvince();
        single->provinceId = provinceId;
        for (CLinkedListNode<CUnit*>* un = P->units.head; un; un = un->next) {
            CUnit* u = un->removed ? nullptr : un->value;
            const CCountry* owner = u ? u->GetOwner() : nullptr;
            if (!u || !u->IsLandUnit() || !owner || !country->IsAtWarWith(owner->GetIndex()))
                continue;
            single->units.AddTail(u);
            single->divisions += u->GetDivisionCount();
            single->strength += CombatValueOf(u, false, true, P->identifier);
        }
        single->sharedFront = SharesFront(this, country, P) ? 1 : 0;
        targets.AddTail(single);
    }

    // These carry over from target to target: handled lists the targets that already have enough
    // attackers or get an attack now, used the armies that are spoken for, and excludedLeaders the
    // leaders tied to an earlier target.
    CLinkedList<CAIFrontProvince*> handled;
    CUnitList used;
    CLinkedList<CLeader*> excludedLeaders;
    COwnLandUnits& ownLandUnits = COwnLandUnits::Of(country);
    bool attacked = false;
    const float spread = GameConstants.combat.value[203];

    for (CLinkedListNode<CAIFrontProvince*>* tn = targets.head; tn; tn = tn->next) {
        CAIFrontProvince* T = tn->removed ? nullptr : tn->value;
        CProvince* P = T ? ProvinceAt(T->provinceId) : nullptr;
        if (!P)
            continue;
        const uint32_t pid = P->identifier;
        // 1. Wanted odds.
        float wanted = prefs.base_attack_odds - 0.15f * static_cast<float>(idleUpdates);
        // The rules are applied in order and later ones win. With base odds of 2.0 and 4 idle
        // rounds the front would settle for 1.4, but a minimum of 1.5 lifts that again. A shared
        // front then lowers it to 1.05, and lack of supply to 0.75, whatever came before.
        if (single)
            wanted = prefs.min_attack_odds;
        if (wanted < prefs.min_attack_odds)
            wanted = prefs.min_attack_odds;
        if (T->sharedFront)
            wanted = 0.7f * prefs.min_attack_odds;
        if (noSupply)
            wanted = 0.5f * prefs.min_attack_odds;

        // 2. Sources, least threatened first.
        CLinkedList<CAIFrontProvince*> sources;
        for (CLinkedListNode<CAIFrontProvince*>* fn = head; fn; fn = fn->next) {
            CAIFrontProvince* F = fn->removed ? nullptr : fn->value;
            const CProvince* FP = F ? ProvinceAt(F->provinceId) : nullptr;
            if (!FP || !FP->HasPassableConnectionTo(static_cast<int32_t>(pid)))
                continue;
            if (CrossingBlocked(FP, static_cast<int32_t>(pid), country))
                continue;
            int32_t hostile = 0;
            for (const CNeighbourRecord& link : FP->neighbours) {
                if (link.kind == kConnectionImpassable)
                    continue;
                const CProvince* nb = NeighbourOf(link);
                if (nb && nb->controller && country->IsAtWarWith(nb->controller->GetIndex()))
                    ++hostile;
            }
            // score is reused here for the number of enemy neighbours, so that provinces with
            // little else to face give their armies first. Equal counts keep the front's order.
            F->score = hostile;
            CLinkedListNode<CAIFrontProvince*>* before = nullptr;
            for (CLinkedListNode<CAIFrontProvince*>* s = sources.head; s && !before; s = s->next)
                if (s->value->score > hostile)
                    before = s;
            if (before)
                sources.InsertBefore(F, before);
            else
                sources.AddTail(F);
        }

        // 3. Armies already on their way.
        CLinkedList<uint32_t> origins;
        // This looks at the country's own land units, not just this front's, so another front's
        // move on the same province counts towards the odds.
        ownLandUnits.ForEach([&](CUnit* u) {
            if (!u->IsMoving() || u->mission.target != static_cast<int32_t>(pid))
                return;
            if (!T->attackers.Contains(u))
                T->attackers.AddTail(u);
            if (!origins.Contains(u->province))
                origins.AddTail(u->province);
        });
        // Each direction beyond the first takes a tenth off the occupier's strength. Armies from
        // three provinces give directions = 2, and a strength of 100 then counts as 80.
        auto odds = [&](int32_t directions) {
            return GetAttackOdds(T->GetAssignedStrength(1),
                                 T->GetOccupierStrength(0) * (1.0f - 0.1f * static_cast<float>(directions)), P);
        };
        // 4.
        if (!T->attackers.IsEmpty() && odds(origins.GetCount() - 1) >= prefs.max_attack_odds) {
            handled.AddTail(T);
            continue;
        }

        // 5. Gathering.
        int32_t directions = origins.GetCount() - 1;
        CUnitList heldBack;
        CLinkedList<CLeader*> targetLeaders;
        // hq is read once, from the first army picked for this target, and then applies to its
        // later sources too. directions is one less than the number of origins, so with no army
        // under way it starts at -1 and the first source brings it to 0.
        bool hq = false;
        bool firstPicked = false;
        for (CLinkedListNode<CAIFrontProvince*>* sn = sources.head; sn && !T->attackReady; sn = sn->next) {
            CAIFrontProvince* F = sn->value;
            CProvince* FP = ProvinceAt(F->provinceId);
            // a.
            int32_t sent = 0;
            int32_t limit = 0;
            CLeader* attackLeader = nullptr;
            // Armies already marching from this province use up the same command limit as new
            // ones, so their divisions and their highest limit are the starting point.
            for (CLinkedListNode<CUnit*>* an = T->attackers.head; an; an = an->next) {
                CUnit* a = an->removed ? nullptr : an->value;
                if (!a || a->province != FP->identifier)
                    continue;
                sent += a->GetDivisionCount();
                if (a->GetLeader()->GetCommandLimit() > limit) {
                    limit = a->GetLeader()->GetCommandLimit();
                    if (a->leader)
                        attackLeader = a->leader;
                }
            }
            // b.
            CUnit* U = PickAttacker(F, T, used);
            if (!U)
                continue;
            if (!origins.Contains(FP->identifier))
                ++directions;
            if (!firstPicked) {
                firstPicked = true;
                hq = U->IsHQInReach();
            }
            // c. An exposed target with too few friends around it is left alone.
            if (T->exposed && component && (!BordersSea(FP) || componentHasCapital) && component->CountProvinces() > 2) {
                int32_t friends = 0;
                for (const CNeighbourRecord& link : P->neighbours) {
                    if (link.kind == kConnectionImpassable)
                        continue;
                    const CProvince* nb = NeighbourOf(link);
                    const CCountry* holder = nb ? nb->controller : nullptr;
                    if (!holder)
                        continue;
                    if (holder == country || country->IsAlliedWith(holder->GetIndex()) ||
                        (country->GetDiplomacy() && country->GetDiplomacy()->HasMilitaryAccess(holder->GetIndex())))
                        ++friends;
                }
                // With at most one own, allied or military-access neighbour around the target, a
                // recklessness below 2 takes nothing from this source. The next source is still
                // tried, and an inland source in a small component skips the whole test.
                if (friends <= 1 && recklessness < 2)
                    continue;
            }
            // d.
            CUnitList picked;
            while (U && !T->attackReady) {
                if (U->GetLeader()->GetCommandLimit() > limit) {
                    limit = U->GetLeader()->GetCommandLimit();
                    if (U->leader)
                        attackLeader = U->leader;
                }
                // threat sums the divisions in the other targets this province borders. From
                // recklessness 2 on, targets already handled add nothing to it, though others
                // still counts them.
                int32_t threat = 0;
                int32_t others = 0;
                CLinkedList<CGraphNode*> otherNodes;
                for (CLinkedListNode<CAIFrontProvince*>* on = targets.head; on; on = on->next) {
                    CAIFrontProvince* O = on->removed ? nullptr : on->value;
                    const CProvince* OP = O && O != T ? ProvinceAt(O->provinceId) : nullptr;
                    if (!OP || !FP->HasPassableConnectionTo(O->provinceId))
                        continue;
                    ++others;
                    if (OP->graph_node && !otherNodes.Contains(OP->graph_node))
                        otherNodes.AddTail(OP->graph_node);
                    if (recklessness > 1 && handled.Contains(O))
                        continue;
                    threat += Divisions(O->units);
                }
                const bool isCapital = country->capital == static_cast<int32_t>(FP->identifier);
                const bool targetCapital =
                    country->capital == static_cast<int32_t>(pid) || (P->controller && P->controller->capital == static_cast<int32_t>(pid));
                bool noGuard = false;
                // Guards are waived when no other target borders the province or none holds
                // divisions, when the target's node is small and the others share one node, or
                // when the front is too thin to spare any away from the capital. With some
                // recklessness, a capital as target or a weakly held shared-front province waives
                // them too.
                if (!FP->HasCombat())
                    noGuard = others == 0 || (NodeSize(P) <= 3 && otherNodes.GetCount() < 2) ||
                              (T->sharedFront && (noSupply || T->GetOccupierStrength(1) == 0.0f) && recklessness > 0) ||
                              (totalDivisions <= frontProvinces + 1 && !isCapital) || threat == 0 ||
                              (targetCapital && recklessness > 0);
                if (recklessness < 3 && !noGuard) {
                    // The guard is half the threatening divisions, at most 5: a threat of 14 gives
                    // 7, cut to 5. A flanked province may keep three quarters without that cap,
                    // here 10.5 rounded to the even 10. A threat of 1 rounds to 0 and is raised to
                    // 1.
                    int32_t keep = RoundHalfEven(0.5 * threat);
                    if (keep > 5)
                        keep = 5;
                    if (F->flanked && (!BordersSea(FP) || componentHasCapital))
                        keep = RoundHalfEven(0.75 * threat);
                    if (threat > 0 && keep < 1)
                        keep = 1;
                    // Counts the divisions that could stay, U included, which is why U's own are
                    // subtracted below. Armies picked from here or used elsewhere are left out.
                    int32_t guardArmies = 0;
                    int32_t guardDivisions = 0;
                    for (CLinkedListNode<CUnit*>* gn = F->units.head; gn; gn = gn->next) {
                        CUnit* g = gn->removed ? nullptr : gn->value;
                        if (!g || g->province != FP->identifier || g->retreating || picked.Contains(g) ||
                            (used.Contains(g) && g != U))
                            continue;
                        if (g->IsMoving() && g->mission.GetKind() != MISSION_SUPPORT_ATTACK)
                            continue;
                        ++guardArmies;
                        guardDivisions += g->GetDivisionCount();
                    }
                    const int32_t own = U->GetDivisionCount();
                    // There are three outcomes. With 10 divisions in two armies, 4 of them in U,
                    // and keep at 5, the other 6 suffice and U goes whole. With U alone, 2
                    // divisions strong and keep at 2, no split can satisfy the guard, so U is held
                    // back. With U alone, 4 strong and keep at 2, it is split.
                    if (guardDivisions - own >= keep && guardArmies >= 2) {
                        // Enough stays behind.
                    } else if (own <= 1 || guardDivisions - 1 < keep) {
                        heldBack.AddTail(U);
                    } else if (CLandUnit* army = U->AsLandUnit(); army && army->PickDivisionToDetach()) {
                        CObjectId guardId;
                        CLandUnit* guard = CreateArmyAt(guardId, F->provinceId, U->GetController());
                        if (guard) {
                            int32_t split = 0;
                            // Moves divisions over until those staying behind, new and old
                            // together, reach keep, and leaves U at least one. With 1 other
                            // division present and keep at 3, two divisions are detached.
                            while (U->GetDivisionCount() > 1 && split + guardDivisions - own < keep) {
                                CDivision* d = army->PickDivisionToDetach();
                                if (!d)
                                    break;
                                country->SendAddDivisionById(d, guard);
                                ++split;
                            }
                            heldBack.AddTail(guard);
                        }
                    }
                }
                // e.
                T->attackers.AddTail(U);
                // U has joined the attackers even if it was held back, which makes PickAttacker
                // pass over it from now on.
                picked.AddTail(U);
                sent += U->GetDivisionCount();
                // attackReady ends both this loop and the search through further sources, so
                // armies beyond the maximum odds stay free for other targets.
                if (odds(directions) >= prefs.max_attack_odds)
                    T->attackReady = 1;
                U = PickAttacker(F, T, used);
            }
            // f. A leader who can command what goes in.
            const int32_t m = hq ? HQMultiplier() : 1;
            if (sent > m * limit && limit < CommandLimitCap()) {
                // The army that may get a new leader is the first attacker we control, unless a
                // later one has a headquarters division. The search covers the attackers from all
                // provinces, not just from this source.
                CUnit* commanding = nullptr;
                for (CLinkedListNode<CUnit*>* an = T->attackers.head; an; an = an->next) {
                    CUnit* a = an->removed ? nullptr : an->value;
                    if (!a || a->GetController() != country)
                        continue;
                    if (!commanding)
                        commanding = a;
                    else if (a->HasHQDivision()) {
                        commanding = a;
                        break;
                    }
                }
                if (commanding) {
                    // Looks for the highest command limit among the leaders not yet tied to a
                    // target. For an army with a headquarters division the search ends early, at a
                    // leader of rank below 2 who raises the current limit.
                    CLeader* best = nullptr;
                    const bool hqArmy = commanding->HasHQDivision();
                    for (CLinkedListNode<CLeader*>* ln = country->leaders.head; ln; ln = ln->next) {
                        CLeader* l = ln->removed ? nullptr : ln->value;
                        if (!l || !l->IsActiveCommander() || !l->CanCommand(commanding) || excludedLeaders.Contains(l))
                            continue;
                        if (!best || l->GetCommandLimit() > best->GetCommandLimit()) {
                            best = l;
                            if (hqArmy && l->GetCommandLimit() > limit && l->rank < 2)
                                break;
                        }
                    }
                    CLeader* own = commanding->GetLeader();
                    // A change is ordered only when the candidate has a lower rank number than the
                    // present leader, or the same rank and more skill. A higher command limit
                    // alone is not enough, and without a change limit becomes the present leader's
                    // own.
                    if (best && best != commanding->leader &&
                        (best->rank < own->rank || (best->rank == own->rank && best->GetEffectiveSkill() > own->GetEffectiveSkill()))) {
                        country->SendReplaceLeader(commanding->GetId(), best->GetId());
                        limit = best->GetCommandLimit();
                        attackLeader = best;
                    } else {
                        limit = own->GetCommandLimit();
                    }
                }
            }
            // g. What the leader cannot command stays home.
            if (sent > m * limit) {
                // Walks back from the army picked last and drops those that fit into the excess.
                // With 14 divisions sent and room for 9 the excess is 5: an army of 6 is kept,
                // then one of 3 and one of 2 are dropped. They were not added to used, so later
                // targets may still take them.
                int32_t excess = sent - m * limit;
                for (CLinkedListNode<CUnit*>* pn = picked.tail; pn && excess > 0; pn = pn->prev) {
                    CUnit* p = pn->removed ? nullptr : pn->value;
                    if (!p || p->GetDivisionCount() > excess)
                        continue;
                    excess -= p->GetDivisionCount();
                    T->attackers.Remove(p);
                }
                // The strength has changed, so the earlier readiness no longer holds and is judged
                // anew, against fixed odds of 3.
                T->attackReady = odds(directions) >= 3.0f ? 1 : 0;
            }
            if (attackLeader && !targetLeaders.Contains(attackLeader))
                targetLeaders.AddTail(attackLeader);
        }

        // 6.
        bool anyAttacker = false;
        for (CLinkedListNode<CUnit*>* an = T->attackers.head; an && !anyAttacker; an = an->next)
            if (!an->removed && an->value && !heldBack.Contains(an->value))
                anyAttacker = true;
        // A target with nothing but held back armies, or with odds that are too low, is given up.
        // Clearing its attackers also keeps the support pass below from backing an attack that
        // does not take place.
        if (!anyAttacker || (!T->attackReady && odds(directions) < wanted)) {
            T->attackers.RemoveAll();
            continue;
        }
        handled.AddTail(T);
        attacked = true;

        // 7. Orders.
        const bool several = T->attackers.GetCount() > 1;
        bool haveEarliest = false;
        CGameDate earliest;
        CGameDate latest;
        std::vector<CUnit*> ordered;
        for (CLinkedListNode<CUnit*>* an = T->attackers.head; an; an = an->next) {
            CUnit* a = an->removed ? nullptr : an->value;
            if (!a)
                continue;
            if (!used.Contains(a))
                used.AddTail(a);
            DropReserveId(a->GetId());
            const bool support = heldBack.Contains(a);
            const int32_t kind = support ? MISSION_SUPPORT_ATTACK : MISSION_ATTACK;
            // An army already on this very order is not ordered again, so its march goes on
            // undisturbed. The earliest date among such armies is kept, because the new attackers
            // may have to be timed to it.
            if (a->mission.GetKind() == kind && a->mission.target == static_cast<int32_t>(pid)) {
                if (!support && (!haveEarliest || earliest.IsAfter(a->nextStepDate))) {
                    earliest = a->nextStepDate;
                    haveEarliest = true;
                }
                continue;
            }
            CMission::Order(a, kind, static_cast<int32_t>(pid), 1.0f, 1, 1, now, CGameDate(), 1, -1, 0, 1, 0, -1.0f,
                            support || !several ? 1 : 0);
            if (!support) {
                if (ordered.empty() || a->nextStepDate.IsAfter(latest))
                    latest = a->nextStepDate;
                ordered.push_back(a);
            }
        }
        // 8. One arrival for all the new attackers, told to every machine.
        if (ordered.size() >= 2) {
            // The common date starts as the slowest newcomer's. If the earliest army already
            // marching is due later than that, its date is taken instead. Otherwise the spread
            // adds a margin: a march of 20 hours with a spread of 0.25 ends 5 hours later.
            CGameDate common = latest;
            if (haveEarliest && earliest.IsAfter(latest)) {
                common = earliest;
            } else if (spread != 0.0f) {
                const int32_t hours = latest.TotalHours() - now.TotalHours();
                common.AddHours(RoundHalfEven(static_cast<double>(hours) * static_cast<double>(spread)));
            }
            AttackTrace("%s: %d attackers arrive together in %d.", GetName(), static_cast<int32_t>(ordered.size()),
                        static_cast<int32_t>(pid));
            for (CUnit* a : ordered)
                QueueEventBroadcast(UnitServer::MakeMoveDates(a, now, common));
        }
        // 9.
        for (CLinkedListNode<CLeader*>* ln = targetLeaders.head; ln; ln = ln->next)
            if (!excludedLeaders.Contains(ln->value))
                excludedLeaders.AddTail(ln->value);
    }

    // Support attacks.
    for (CLinkedListNode<CAIFrontProvince*>* tn = targets.head; tn; tn = tn->next) {
        CAIFrontProvince* T = tn->removed ? nullptr : tn->value;
        CProvince* P = T ? ProvinceAt(T->provinceId) : nullptr;
        if (!P || T->attackers.IsEmpty() || T->GetOccupierStrength(0) <= 0.0f)
            continue;
        for (CLinkedListNode<CAIFrontProvince*>* fn = head; fn; fn = fn->next) {
            CAIFrontProvince* F = fn->removed ? nullptr : fn->value;
            const CProvince* FP = F ? ProvinceAt(F->provinceId) : nullptr;
            if (!FP || !FP->HasPassableConnectionTo(T->provinceId))
                continue;
            int32_t sum = 0;
            int32_t limit = 0;
            CUnit* last = nullptr;
            for (CLinkedListNode<CUnit*>* an = T->attackers.head; an; an = an->next) {
                CUnit* a = an->removed ? nullptr : an->value;
                if (!a || a->province != FP->identifier)
                    continue;
                sum += a->GetDivisionCount();
                if (a->GetLeader()->GetCommandLimit() > limit)
                    limit = a->GetLeader()->GetCommandLimit();
                last = a;
            }
            const int32_t m = last && last->IsHQInReach() ? HQMultiplier() : 1;
            // Supporters may exceed the limit by one division, so a limit of 9 without the
            // headquarters multiplier allows 10 in all. The first army that would go beyond ends
            // the search in this province, even if a smaller one is left, and it stays unused.
            while (CUnit* U = PickAttacker(F, T, used)) {
                sum += U->GetDivisionCount();
                if (U->GetLeader()->GetCommandLimit() > limit)
                    limit = U->GetLeader()->GetCommandLimit();
                if (sum > m * limit + 1)
                    break;
                CMission::Order(U, MISSION_SUPPORT_ATTACK, T->provinceId, 1.0f, 1, 1, now, CGameDate(), 1, -1, 0, 1, 0,
                                -1.0f, 1);
                used.AddTail(U);
            }
        }
    }

    // Ending.
    idleUpdates = attacked ? 0 : idleUpdates + 1;
    // The list starts afresh from the battles under way before the new targets join it.
    UpdateTargetProvinces(nullptr, true);
    CLinkedList<int32_t> firstTwo;
    int32_t counted = 0;
    // The first two targets with divisions and a fort level below 5 are looked at, attacked or
    // not, so none, one or two of them may end up in the list.
    for (CLinkedListNode<CAIFrontProvince*>* tn = targets.head; tn && counted < 2; tn = tn->next) {
        CAIFrontProvince* T = tn->removed ? nullptr : tn->value;
        const CProvince* P = T ? ProvinceAt(T->provinceId) : nullptr;
        if (!P || T->divisions <= 0 || P->GetLandFortLevel() >= 5.0f)
            continue;
        ++counted;
        if (!T->attackers.IsEmpty())
            firstTwo.AddTail(T->provinceId);
    }
    // An empty list must not be passed on, since UpdateTargetProvinces takes it as a request to
    // collect the battle provinces again.
    if (!firstTwo.IsEmpty())
        UpdateTargetProvinces(&firstTwo, false);
    delete single;
    return 1;
}
