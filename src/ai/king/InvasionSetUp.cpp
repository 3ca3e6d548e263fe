// The King's invasion set-up: the enemy coast to land on, the port to gather in and the armies to
// send, handed to the transport minister; and the small services the other agents share with it.
#include <algorithm>
#include <vector>

#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/king/WarTargets.h"
#include "ai/transport/TransportMinister.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/ProvinceDistance.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Unit.h"

namespace {

template <class... Args>
void InvasionTrace(const char*, const Args&...)
{
}

// Lies below the no-score mark, so an army that was not scored cannot pass the filter on that
// mark.
constexpr float kInvasionUnscored = -200000.0f;
// Also the starting best for target and port: a value has to be above it to be chosen at all.
constexpr float kInvasionNoScore = -100000.0f;
constexpr int32_t kInvasionMarineType = 7;
constexpr int32_t kInvasionMountainType = 8;
constexpr int32_t kInvasionMilitiaType = 11;
constexpr int32_t kInvasionCavalryType = 1;
// Friendly countries are looked for below the placeholder country.
constexpr int32_t kInvasionLastCountry = 342;

// Zero without a base, so the term in the score drops out and no caller has to test for one.
float InvasionNavalBaseSize(const CProvince* p)
{
    const CBuilding* b = p->GetNavalBase();
    return b ? b->current_size : 0.0f;
}

float InvasionAirBaseSize(const CProvince* p)
{
    const CBuilding* b = p->GetAirBase();
    return b ? b->current_size : 0.0f;
}

/** The sea zones of the capital's area: where the country's ships set out. */
std::vector<int32_t> InvasionSeaHomeOf(const CCountry* c)
{
    // Stays empty without a country or a capital area. No node is then reachable, so no target and
    // no port can be found.
    std::vector<int32_t> zones;
    const CGraphNode* node = c ? c->GetCapitalGraphNode() : nullptr;
    if (!node)
        return zones;
    CLinkedList<CProvince*> list;
    node->CollectPortSeaZones(list);
    for (auto* n = list.head; n; n = n->next)
        if (n->value)
            zones.push_back(int32_t(n->value->identifier));
    return zones;
}

/** One of the node's port sea zones is open toward one of the home zones. */
bool IsReachableByInvasion(const CGraphNode* node, const CCountry* c, const std::vector<int32_t>& seaHome)
{
    CLinkedList<CProvince*> zones;
    node->CollectPortSeaZones(zones);
    // One open pair of zones is enough. An empty list on either side gives false.
    for (auto* n = zones.head; n; n = n->next)
        for (int32_t h : seaHome)
            if (n->value && n->value->IsSeaPassageOpen(c, h))
                return true;
    return false;
}

bool NodeHasPortSeaZones(const CGraphNode* node)
{
    CLinkedList<CProvince*> zones;
    node->CollectPortSeaZones(zones);
    return !zones.IsEmpty();
}

/** This country and its allies, by id. */
std::vector<CCountry*> InvasionFriendlyCountries(const CCountry* us)
{
    std::vector<CCountry*> out;
    // Both ends are included, and the result is in id order, which settles ties between equally
    // good ports later on.
    for (int32_t id = 1; id <= kInvasionLastCountry; ++id) {
        CCountry* c = ::GetCountry(uint32_t(id));
        if (c && (c == us || us->IsAlliedWith(uint32_t(id))))
            out.push_back(c);
    }
    return out;
}

}  // namespace

// Sets up at most one invasion per call. The steps run from the cheap refusals to the costly
// search, and no army gets an order until target, need and port are all settled.
void CAIKing::SetUpInvasion()
{
    CCountry* c = country;
    if (!c)
        return;
    const CAIInvasionPrefs& prefs = c->ai_prefs.invasion;
    // 1. Who may invade at all.
    if (c->IsMilitarilyControlledByHuman() || !prefs.invasion)
        return;
    CGraphNode* capitalNode = c->GetCapitalGraphNode();
    // 2. A war at home keeps the armies there unless the preferences say otherwise.
    bool homeFront = false;
    // Looks for a front whose node is the capital's. Without a capital area the loop does not run
    // and there is no home front.
    for (auto* f = fronts.head; f && capitalNode; f = f->next) {
        auto* front = f->removed ? nullptr : dynamic_cast<CAIFrontPlan*>(f->value);
        if (front && front->GetGraphNode() == capitalNode) {
            homeFront = true;
            break;
        }
    }
    if (homeFront && !prefs.ignore)
        return;
    // 3. Transport room decides how many invasions may run at once.
    AITransportMinister* minister = GetTransportMinister();
    if (!minister || !minister->IsActive())
        return;
    const int32_t n = minister->GetFleetList()->CountTransports();
    // With 25 transports 3 invasions may run, so a new one is set up only while at most 2 groups
    // exist.
    const int32_t allowed = n > 40 ? 4 : n > 20 ? 3 : n > 10 ? 2 : n > 0 ? 1 : 0;
    const int32_t groups = minister->CountInvasionGroups();
    if (allowed <= groups)
        return;
    // 4. The enemies, by id.
    std::vector<int32_t> enemies;
    for (int32_t id = 1; id < kCountryTableSize; ++id)
        if (c->IsAtWarWith(uint32_t(id)))
            enemies.push_back(id);
    // 5. An ally in need keeps the invasions small.
    const bool helpNeeded = prefs.help_allies && FindAlliedNodeNeedingHelp();
    // 6. The armies that may sail, best first.
    for (auto* u = c->units.head; u; u = u->next)
        if (!u->removed && u->value)
            u->value->ai_mark = kInvasionUnscored;
    // May be null. The scoring then takes every distance as zero, and the call ends before a
    // target is sought.
    const CProvince* capitalPort = capitalNode ? ProvinceAt(capitalNode->main_port) : nullptr;
    const CAIGarrisonAIPlan* garrison = GetGarrisonAI();
    std::vector<CLandUnit*> scored;
    for (auto* u = c->units.head; u; u = u->next) {
        CLandUnit* army = u->removed || !u->value ? nullptr : u->value->AsLandUnit();
        if (!army || army->IsInBattle() || army->currentCombat || army->retreating)
            continue;
        const CAIAgent* agent = GetCommandingAgent(army);
        // Armies of a front or already with the transport minister are not taken; those of other
        // agents, the garrison's included, may be.
        if (agent && (agent->IsFront() || agent->IsTransportMinister()))
            continue;
        const CProvince* at = ProvinceAt(int32_t(army->province));
        if (!at || army->HasImmobileDivision() || army->HasLockedDivision() || army->HasAnyParatrooperDivision() ||
            at->BordersEnemyProvince(false))
            continue;
        // A lack in the army's area lowers its score by 10 per division. A negative lack, meaning
        // divisions to spare, raises it.
        const int32_t lack = garrison && at->graph_node ? garrison->GetAreaLack(at->graph_node) : 0;
        const float distance =
            capitalPort ? float(GetProvinceDistance(at->identifier, capitalPort->identifier)) : 0.0f;
        // An army 30 from the port with two marine divisions, no lack and no strength loss scores
        // -30 + 200 = 170.
        float score = -10.0f * float(lack) - distance - float(army->GetMeanStrengthLoss()) +
                      100.0f * float(army->CountDivisionsOfBaseType(kInvasionMarineType)) +
                      50.0f * float(army->CountDivisionsOfBaseType(kInvasionMountainType)) -
                      50.0f * float(army->CountDivisionsOfBaseType(kInvasionMilitiaType)) -
                      10.0f * float(army->CountDivisionsOfBaseType(kInvasionCavalryType));
        if (army->GetController() != c)
            score -= 100.0f;
        // The capital's area is the preferred source in peace at home. With a front there, which
        // gets this far only if the preferences ignore it, its armies are held back instead.
        if (capitalNode && at->graph_node == capitalNode)
            score += homeFront ? -100.0f : 150.0f;
        army->ai_mark = score;
        scored.push_back(army);
    }
    // Highest first; among equals the unit list's order.
    std::vector<CLandUnit*> candidates;
    for (CLandUnit* army : scored)
        if (army->ai_mark > kInvasionNoScore)
            candidates.push_back(army);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const CLandUnit* a, const CLandUnit* b) { return a->ai_mark > b->ai_mark; });
    int32_t available = 0;
    for (CLandUnit* army : candidates) {
        // Resetting the marks has to wait until the sort is done, because the comparison reads
        // them.
        army->ai_mark = kInvasionUnscored;
        available += army->GetDivisionCount();
    }
    // No candidate, or only armies without divisions.
    if (available == 0)
        return;
    // 7. Invasions sail from the capital's port.
    if (!capitalPort || !capitalPort->GetNavalBase())
        return;
    // 8. The target.
    const std::vector<int32_t> seaHome = InvasionSeaHomeOf(c);
    const bool production = GameRuleSwitches[kRuleProduction] != 0;
    // Wide enough for any `random` a file may give.
    const int64_t spread = 10 * int64_t(std::max(RoundHalfEven(prefs.random), 1));
    CProvince* best = nullptr;
    float bestScore = kInvasionNoScore;
    // The scoring and the estimate after it only read the world: one node's powers serve all its provinces.
    CNodePowers powers;
    for (int32_t enemyId : enemies) {
        CCountry* E = ::GetCountry(uint32_t(enemyId));
        for (auto* en = E ? E->graph_nodes.head : nullptr; en; en = en->next) {
            CLandGraphNode* node = en->removed ? nullptr : en->value;
            // An area that an invasion is already bound for is left out as a whole, before its
            // provinces are looked at.
            if (!node || node->provinces.IsEmpty() || minister->HasArmyBoundForNode(node) ||
                !IsReachableByInvasion(node, c, seaHome))
                continue;
            for (auto* pn = node->provinces.head; pn; pn = pn->next) {
                CProvince* T = pn->removed ? nullptr : pn->value;
                if (!T || !T->coastal || T->beach < 1)
                    continue;
                const int32_t tId = int32_t(T->identifier);
                // A negative value bars the province. Zero is allowed unless the preferences
                // restrict targets to those with a value of their own.
                const int32_t p = prefs.GetTargetValue(tId);
                if ((prefs.province_priorities && p <= 0) || p < 0)
                    continue;
                // An island without a target value has to be worth at least 50 by itself.
                if (p == 0 && T->IsIsland() && GetProvinceValue(T) < 50.0f)
                    continue;
                if (minister->HasArmyBoundFor(tId))
                    continue;
                // Against the rebels only provinces owned by this country or an ally are landed
                // on.
                if (uint32_t(enemyId) == kRebelCountryId &&
                    !(T->owner && (T->owner == c || T->owner->IsAlliedWith(c->GetIndex()))))
                    continue;
                int32_t need = EstimateRequiredDivisions(T, powers);
                // Without the production rule a large need is halved when it cannot be met: 10
                // needed with 6 available becomes 5, and the target stays in the running.
                if (!production && need > 6 && need > available)
                    need = std::max(need / 2, 1);
                // The transports are shared among the running groups and this one: 10 transports
                // and one group leave 5 for each, which carries a need of up to 11, since 11 / 2
                // is 5 in whole numbers.
                if ((helpNeeded && need > 3) || need > available || n / (groups + 1) < need / 2)
                    continue;
                // The small addition keeps a base of zero from dividing by zero. The random number
                // is drawn before the distance test, so moving it would change how many numbers a
                // search takes.
                float score = float(p) / (prefs.base + 0.01f) + float(plat::Random() % spread);
                const float d = capitalPort->GetNavalDistance(tId);
                if (d > prefs.max_distance)
                    continue;
                score -= 10.0f * prefs.distance * d;
                const int32_t defenders = T->units.CountLandDivisions(false);
                // Coastal forts weigh only where somebody defends them.
                if (defenders > 0)
                    score -= 100.0f * prefs.coastal * T->GetCoastalFortLevel();
                // For the island and pocket preferences 1.0 is neutral: 1.2 adds 200 and 0.5 takes
                // away 500. A pocket is an area of a single province.
                if (T->IsIsland())
                    score += 1000.0f * (prefs.island - 1.0f);
                if (node->provinces.GetCount() == 1)
                    score += 1000.0f * (prefs.pocket - 1.0f);
                score -= 200.0f * prefs.enemy * float(defenders);
                score += 100.0f * prefs.air_base * InvasionAirBaseSize(T);
                score += 100.0f * prefs.naval_base * InvasionNavalBaseSize(T);
                bool refused = false;
                // Land around the target adds to the score with smaller weights than the target
                // itself: a base next door counts a fifth of one in the province. Impassable links
                // are passed over.
                for (const CNeighbourRecord& link : T->neighbours) {
                    const CProvince* N = link.kind != kConnectionImpassable ? NeighbourOf(link) : nullptr;
                    CCountry* C = N && N->IsLand() ? N->controller : nullptr;
                    if (!C)
                        continue;
                    if (c->IsAtWarWith(C->GetIndex())) {
                        score -= 20.0f * prefs.adjacentenemy * float(N->units.CountLandDivisions(false));
                        score += 20.0f * prefs.air_base * InvasionAirBaseSize(N);
                        score += 20.0f * prefs.naval_base * InvasionNavalBaseSize(N);
                    }
                    // One neighbour held by this country or an ally rules the province out,
                    // whatever its score.
                    if (C == c || C->IsAlliedWith(c->GetIndex())) {
                        refused = true;
                        break;
                    }
                }
                if (refused)
                    continue;
                // The staging distance walks all friendly ports, so it is asked only for a
                // province that would become the best. The first of equal scores stays.
                if (score > bestScore && GetStagingDistance(T) <= prefs.max_staging_distance) {
                    best = T;
                    bestScore = score;
                }
            }
        }
    }
    // 9. The divisions it takes.
    if (!best)
        return;
    // The needs worked out in the search were not kept with the best province, so it is estimated
    // again. The halving has to be repeated too, or the need could exceed what is available.
    int32_t need = EstimateRequiredDivisions(best, powers);
    if (!production && need > 3 && need > available)
        need = std::max(need / 2, 1);
    // A need of 1 or 2 is raised to 3 for an area of more than 3 provinces, provided there are at
    // least 3 divisions and 3 transports.
    if (need < 3 && best->graph_node && best->graph_node->provinces.GetCount() > 3 && available > 2 && n > 2)
        need = 3;
    // 10. The port to gather in.
    const int32_t bestZone = best->sea_zone;
    CProvince* staging = nullptr;
    float bestValue = kInvasionNoScore;
    for (CCountry* F : InvasionFriendlyCountries(c)) {
        for (auto* fn = F->graph_nodes.head; fn; fn = fn->next) {
            CLandGraphNode* S = fn->removed ? nullptr : fn->value;
            if (!S || !NodeHasPortSeaZones(S) || !IsReachableByInvasion(S, c, seaHome))
                continue;
            for (auto* pn = S->provinces.head; pn; pn = pn->next) {
                CProvince* P = pn->removed ? nullptr : pn->value;
                // A port where another invasion already gathers is not used twice.
                if (!P || !P->coastal || !P->GetNavalBase() || minister->IsStagingProvince(int32_t(P->identifier)))
                    continue;
                if (float(GetProvinceDistance(P->identifier, best->identifier)) > prefs.max_staging_distance)
                    continue;
                // The port's own sea zone must be open toward the target's zone, which the earlier
                // staging distance did not ask. A chosen target may therefore still end without a
                // port.
                const CProvince* zone = ProvinceAt(P->sea_zone);
                if (!zone || !zone->IsSeaPassageOpen(c, bestZone))
                    continue;
                // Nearness and armies on the spot are weighed together: a naval distance of 20, 4
                // divisions in the port and 3 elsewhere in its area give -20 + 8 + 3 = -9.
                float value = -P->GetNavalDistance(int32_t(best->identifier));
                for (const CLandUnit* army : candidates) {
                    const CProvince* at = ProvinceAt(int32_t(army->province));
                    if (at == P)
                        value += 2.0f * float(army->GetDivisionCount());
                    else if (at && at->graph_node == S)
                        value += float(army->GetDivisionCount());
                }
                // The last additions are small, so they decide only between ports that are
                // otherwise close: 3 for the capital's area, 7 for a port named in the
                // preferences, minus 4 for an area of one province.
                if (S == capitalNode)
                    value += 3.0f;
                if (prefs.IsStagingProvince(int32_t(P->identifier)))
                    value += 7.0f;
                if (S->provinces.GetCount() == 1)
                    value -= 4.0f;
                if (value > bestValue) {
                    bestValue = value;
                    staging = P;
                }
            }
        }
    }
    // 11. The armies, best first, until they make up the need.
    if (!staging)
        return;
    int32_t given = 0;
    for (CLandUnit* army : candidates) {
        // Armies go whole, so the sum may pass the need: two armies of 3 for a need of 4 give 6.
        // It may also fall short when the candidates run out.
        if (given >= need)
            break;
        given += army->GetDivisionCount();
        AITransportMinister::SetTransportFields(army, int32_t(staging->identifier), int32_t(best->identifier),
                                                army->invasion);
        const CProvince* at = ProvinceAt(int32_t(army->province));
        // An army elsewhere in the port's area is ordered to march there. One standing farther off
        // gets no order here and is left to the minister.
        if (at != staging && at && at->graph_node == staging->graph_node)
            SendUnit(army, staging, 0);
        minister->AssignArmy(army);
    }
    // 12. The log.
    const char* format = "%s initializing invasion of %s with %i (%i) divisions from %s";
    InvasionTrace(format, c->GetName(), best->GetName(), given, need, staging->GetName());
    WriteInvasionLog(format, c->GetName(), best->GetName(), given, need, staging->GetName());
}

// Returns the shortest distance from the target to a friendly port that can be reached and is not
// in use for staging, or 10000 when there is none, which fails any smaller limit in the
// preferences.
float CAIKing::GetStagingDistance(const CProvince* target) const
{
    float best = 10000.0f;
    const CCountry* c = country;
    if (!c || !target)
        return best;
    const AITransportMinister* minister = GetTransportMinister();
    const std::vector<int32_t> seaHome = InvasionSeaHomeOf(c);
    for (CCountry* F : InvasionFriendlyCountries(c)) {
        for (auto* fn = F->graph_nodes.head; fn; fn = fn->next) {
            const CLandGraphNode* S = fn->removed ? nullptr : fn->value;
            if (!S || !IsReachableByInvasion(S, c, seaHome))
                continue;
            for (auto* pn = S->provinces.head; pn; pn = pn->next) {
                const CProvince* P = pn->removed ? nullptr : pn->value;
                // Without a minister no port counts as taken.
                if (!P || !P->coastal || !P->GetNavalBase() ||
                    (minister && minister->IsStagingProvince(int32_t(P->identifier))))
                    continue;
                best = std::min(best, float(GetProvinceDistance(P->identifier, target->identifier)));
            }
        }
    }
    return best;
}

// The result is one and a half times the hostile divisions next door less those present or on
// their way: 10 hostile, 4 present and 5 bound here give 15 - 9 = 6. A negative result means the
// node has more than it needs.
int32_t CAIKing::GetNodeShortfall(const CGraphNode* node) const
{
    if (!node)
        return 0;
    const CCountry* controller = node->GetController();
    int32_t hostile = 0;
    for (auto* e = node->edges.head; e; e = e->next) {
        const CGraphNode* linked = e->removed || !e->value ? nullptr : e->value->target;
        if (!linked || linked->kind != kGraphNodeLand)
            continue;
        const CCountry* them = linked->GetController();
        // Hostile is judged from the node's controller, not from this country, so the sum also
        // works for an ally's node. Without a controller nothing is hostile.
        if (!controller || !them || !controller->IsAtWarWith(them->GetIndex()))
            continue;
        // Every province of the linked node counts, not just those on the border.
        for (auto* pn = linked->provinces.head; pn; pn = pn->next)
            if (!pn->removed && pn->value)
                hostile += pn->value->units.CountLandDivisions(false);
    }
    int32_t own = 0;
    for (auto* pn = node->provinces.head; pn; pn = pn->next)
        if (!pn->removed && pn->value)
            own += pn->value->units.CountLandDivisions(false);
    // A target from a file or a peer outside the map lies nowhere.
    auto boundHere = [node](const CUnit* u) {
        // The cast is allowed only after the land unit test, since the target is read from the
        // land unit.
        const CLandUnit* army = u && u->IsLandUnit() ? static_cast<const CLandUnit*>(u) : nullptr;
        const CProvince* to = army ? ProvinceAt(army->target) : nullptr;
        return to && to->graph_node == node;
    };
    if (const AITransportMinister* minister = GetTransportMinister())
        for (auto* u = minister->cargo_armies.head; u; u = u->next)
            if (!u->removed && boundHere(u->value))
                own += u->value->GetDivisionCount();
    for (auto* u = controller ? controller->units.head : nullptr; u; u = u->next)
        if (!u->removed && boundHere(u->value))
            own += u->value->GetDivisionCount();
    return RoundHalfEven(1.5f * float(hostile) - float(own));
}

// Returns the first node found, in the order of the alliance's members and their areas, not the
// one in greatest need. Null also when the country is at peace or has no alliance.
CGraphNode* CAIKing::FindAlliedNodeNeedingHelp() const
{
    const CCountry* c = country;
    if (!c || !c->IsAtWar() || !c->alliance)
        return nullptr;
    const CLinkedList<uint32_t>& refused = c->ai_prefs.no_exp_forces_to;
    for (auto* m = c->alliance->members.head; m; m = m->next) {
        if (m->removed || m->value == c->GetIndex() || refused.Contains(m->value))
            continue;
        const CCountry* M = ::GetCountry(m->value);
        // Only members run by the computer are helped.
        if (!M || CountryControllerKind[m->value] != kControllerComputer)
            continue;
        for (auto* n = M->graph_nodes.head; n; n = n->next) {
            CLandGraphNode* node = n->removed ? nullptr : n->value;
            // The shortfall comes last because it walks the neighbouring areas and the unit lists;
            // the tests before it are cheaper. A node whose main port does not resolve is passed
            // over.
            if (node && ProvinceAt(node->main_port) && node->BordersEnemy() && GetNodeShortfall(node) > 0)
                return node;
        }
    }
    return nullptr;
}

// Null both when there is no admiral and when the admiral finds no fleet.
CNavalUnit* CAIKing::FindAttackFleetFor(int32_t provinceId) const
{
    const CAIAdmiral* a = GetAdmiral();
    return a ? a->FindAttackFleetFor(provinceId) : nullptr;
}
