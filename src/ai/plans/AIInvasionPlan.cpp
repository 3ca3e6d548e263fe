/*
 * Rates coastal provinces as landing targets and runs the landing on the one chosen. Init turns a
 * province into a priority; once started, the plan takes in armies, sends them to a gathering port
 * or the target, and moves them by land or by ship. OnTimer first tests the reasons to finish or
 * cancel, then hands over to MilitaryTick of the base class, which calls back into the overrides
 * here for power, gathering place and security. The King's invasion_count is shared between the
 * running invasions, so Start and Stop must keep it balanced.
 */
#include "ai/plans/AIInvasionPlan.h"

#include <cmath>

#include "ai/AIKing.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Unit.h"

namespace {

bool AtWar(const CCountry* a, const CCountry* b) { return a && b && a->IsAtWarWith(b->GetIndex()); }

// A missing province gives 0, so the distance then adds nothing to a score.
float Distance(const CProvince* a, const CProvince* b)
{
    return a && b ? static_cast<float>(GetProvinceDistance(a->identifier, b->identifier)) : 0.0f;
}

bool Borders(const CProvince* p, const CProvince* other)
{
    for (const CNeighbourRecord& r : p->neighbours)
        if (r.id == static_cast<int32_t>(other->identifier))
            return true;
    return false;
}

// Divisions of the units standing there: friends add, enemies of the country take away.
float Balance(const CProvince* p, const CCountry* country)
{
    float balance = 0.0f;
    for (const CLinkedListNode<CUnit*>* n = p->units.head; n; n = n->next) {
        const CUnit* unit = n->removed ? nullptr : n->value;
        if (!unit)
            continue;
        const float d = static_cast<float>(unit->divisions.GetCount());
        // Whoever is not at war with the country counts as a friend, neutrals included. Four own
        // divisions against three hostile ones give 1.
        balance += AtWar(unit->GetOwner(), country) ? -d : d;
    }
    return balance;
}

}  // namespace

CAIPlan* CAIInvasionPlan::CreateCopy(CAIAgent* newOwner) { return new CAIInvasionPlan(newOwner); }

void CAIInvasionPlan::Init(CProvince* province, void* node)
{
    (void)node;
    // Set first so that the early returns below leave the province marked as no candidate.
    priority = -1.0f;
    if (!province || !country || !province->coastal || province->controller == country || province->beach == 0)
        return;
    const CAIInvasionPrefs& prefs = country->ai_prefs.invasion;
    float value = static_cast<float>(prefs.GetTargetValue(static_cast<int32_t>(province->identifier)));
    // When the preferences use province priorities, a province without a positive target value is
    // ruled out.
    if (prefs.province_priorities && value <= 0.0f)
        return;
    priority = 1.0f;
    target = province;
    value += prefs.base * 500.0f;
    // A weight between -0.4 and 0 leaves no range to draw from.
    const int32_t range = static_cast<int32_t>(prefs.random * 5.0f + 1.0f);
    if (range != 0)
        value += static_cast<float>(plat::Random() % range);
    value -= province->GetCoastalFortLevel() * prefs.coastal;
    value += static_cast<float>(province->beach) * prefs.beach * 3.0f;
    value -= 2.0f * Distance(province, country->GetCapitalProvince()) * prefs.distance;
    // Without a controller there is no pocket to count.
    if (province->controller && province->controller->controlled_provinces.GetCount() < 2)
        value += prefs.pocket;
    if (province->IsIsland())
        value += prefs.island;
    // Both divisions are between integers, so small garrisons weigh little: three divisions in the
    // province count as 1, and four around it count as 0.
    value -= static_cast<float>(EnemyDivisionsIn(province) / 2) * prefs.enemy;
    value -= static_cast<float>(EnemyDivisionsAround(province) / 5) * prefs.adjacentenemy;
    // Tested before the bonuses below, so they cannot rescue a target with a negative value.
    if (value < 0.0f) {
        priority = -1.0f;
        return;
    }
    CAIKing* king = GetKing();
    if (king && king->GetFronts().GetCount() < 3)
        value += 100.0f;
    // An accepted target gets at least 135, or 235 while the King has fewer than three fronts. A
    // value of 40 with two fronts ends at 275.
    priority = value + 135.0f;
}

void CAIInvasionPlan::Start()
{
    StartMilitary();
    if (CAIKing* king = GetKing()) {
        ++king->invasion_count;
        // Records that this plan raised the King's count, so that Stop lowers it once and leaves
        // it alone if there was no King at the start.
        counted_ = 1;
    }
    child_cancelled = 0;
}

void CAIInvasionPlan::Stop()
{
    if (CAIKing* king = GetKing(); king && counted_)
        --king->invasion_count;
    counted_ = 0;
    StopMilitary();
}

// Starts from the defenders plus one, adds the enemies around when the target's graph node has
// several provinces, and asks for at least 6 when it has more than three. Transports then cap the
// result: a wish of 6 with 6 transports becomes 6 * 66 / 100 = 3. The floor of 1 comes last, so it
// holds without transports too.
float CAIInvasionPlan::ComputeWantedPower()
{
    int32_t w = EnemyDivisionsIn(target) + 1;
    if (const CGraphNode* node = target ? target->graph_node : nullptr) {
        const int32_t provinces = node->provinces.GetCount();
        if (provinces > 1)
            w += EnemyDivisionsAround(target);
        if (provinces > 3) {
            w += 2;
            w = w < 6 ? 6 : w;
        }
    }
    const int32_t cap = country ? country->units.CountTransports() * 66 / 100 : 0;
    w = w < cap ? w : cap;
    w = w > 1 ? w : 1;
    wanted_power = static_cast<float>(w);
    return wanted_power;
}

CProvince* CAIInvasionPlan::ChooseGatheringProvince(CLandUnit* unit)
{
    // StartMilitary asks without a unit and gets the target itself; AssignArmy asks again with the
    // first army.
    if (!unit)
        return target;
    CProvince* at = unit->GetProvince();
    if (!at || !at->graph_node)
        return at;
    // The reference is the army nearest the target; the asking unit has a head start.
    CProvince* reference = at;
    // The head start is 1000: another army becomes the reference when it is nearer to the target
    // by more than about that much.
    int32_t best = static_cast<int32_t>(9000.0f - 0.1f * 1.0f + Distance(target, at));
    for (const CLinkedListNode<CUnit*>* n = armies.head; n; n = n->next) {
        CUnit* army = n->removed ? nullptr : n->value;
        CProvince* there = army ? army->GetProvince() : nullptr;
        if (!there)
            continue;
        const int32_t score = static_cast<int32_t>(10000.0f - 0.1f * 1.0f + Distance(target, there));
        if (score < best) {
            best = score;
            reference = there;
        }
    }
    CProvince* choice = at;
    int32_t bestTotal = 100000;
    const CGraphNode* targetNode = target ? target->graph_node : nullptr;
    for (const CLinkedListNode<CProvince*>* n = at->graph_node->provinces.head; n; n = n->next) {
        CProvince* q = n->removed ? nullptr : n->value;
        // A gathering place needs a sea zone; if no province of the node has one, the unit's own
        // province is returned.
        if (!q || q->sea_zone <= 0)
            continue;
        // Lower is better, and later tests override earlier ones: 10000 by default, 5000 for a
        // node linked to the target's, 4500 for the same node, 4000 for a province bordering the
        // target. The gaps are weighed against distance, so a far port with a better base can
        // still lose.
        float base = 10000.0f;
        if (targetNode && q->graph_node) {
            CLinkedListNode<CGraphEdge*>* edge = nullptr;
            q->graph_node->edges.FindByTarget(edge, targetNode);
            if (edge)
                base = 5000.0f;
            if (q->graph_node == targetNode)
                base = 4500.0f;
        }
        if (target && Borders(q, target))
            base = 4000.0f;
        const float total = Distance(reference, q) + base + 2500.0f + Distance(target, q);
        if (total < static_cast<float>(bestTotal)) {
            bestTotal = static_cast<int32_t>(total);
            choice = q;
        }
    }
    return choice;
}

// A target without a controller counts as secured, and one held by an enemy does not. Otherwise
// divisions in and around it are added up, less 3 for each hostile neighbour: six own divisions
// there and one enemy neighbour holding two give 6 - 3 - 2 = 1, which is enough for an island but
// not elsewhere.
bool CAIInvasionPlan::IsTargetSecured()
{
    if (!target || !target->controller)
        return true;
    if (AtWar(target->controller, country))
        return false;
    float balance = Balance(target, country);
    for (const CNeighbourRecord& r : target->neighbours) {
        const CProvince* nb = ProvinceAt(r.id);
        if (!nb || !nb->IsLand() || !nb->controller)
            continue;
        if (AtWar(nb->controller, country))
            balance -= 3.0f;
        balance += Balance(nb, country);
    }
    return (target->IsIsland() && balance > 0.0f) || balance > 2.0f;
}

bool CAIInvasionPlan::AcceptsFollowUpTarget(CProvince* province)
{
    if (!province || !country || !province->IsLand() || !country->CanTraverseProvince(province, 0))
        return false;
    return plat::Random() % 100 < 40;
}

int32_t CAIInvasionPlan::RouteArmy(CLandUnit* army, CProvince* destination)
{
    if (!army || !destination)
        return 2;
    const CGraphNode* home = country ? country->GetCapitalGraphNode() : nullptr;
    const CProvince* at = army->GetProvince();
    // A destination in the capital's graph node, or a start without infrastructure, skips the path
    // test and tries the land order at once.
    bool byLand = (home && destination->graph_node == home) || (at && at->GetInfrastructure() <= 0.0f);
    if (!byLand) {
        CLandPathFinder finder;
        bool crossing = !at || !finder.FindPath(army, const_cast<CProvince*>(at), destination);
        const CDiplomacy* diplomacy = country ? country->GetDiplomacy() : nullptr;
        const CAlliance* alliance = country ? country->GetAlliance() : nullptr;
        for (const CLinkedListNode<CProvince*>* n = finder.head; n && !crossing; n = n->next) {
            const CProvince* p = n->removed ? nullptr : n->value;
            if (!p)
                continue;
            const CCountry* holder = p->controller;
            // Ground is passable when it has no controller, is the country's own, grants military
            // access or belongs to the same alliance.
            const bool foreign = holder && holder != country &&
                                 !(diplomacy && diplomacy->HasMilitaryAccess(holder->GetIndex())) &&
                                 (!alliance || holder->GetAlliance() != alliance);
            crossing = p->GetInfrastructure() <= 0.0f || foreign;
        }
        if (crossing)
            return ShipArmy(army, destination);
    }
    // Calls the base version by name, since the override in this class would send a land unit back
    // here without end. A result other than 0 falls back to shipping.
    const int32_t result = CAIAgent::SendUnit(army, destination, 0);
    return result != 0 ? ShipArmy(army, destination) : 0;
}

int32_t CAIInvasionPlan::SendUnit(CUnit* unit, CProvince* destination, int32_t stepsToDrop)
{
    if (unit && unit->IsLandUnit())
        return RouteArmy(unit->AsLandUnit(), destination);
    return CAIAgent::SendUnit(unit, destination, stepsToDrop);
}

// True means that the plan has taken the army on, even if no route was found for it.
bool CAIInvasionPlan::AssignArmy(CLandUnit* army)
{
    if (!army || army->retreating)
        return false;
    CProvince* at = army->GetProvince();
    if (at && at == target) {
        AssignUnit(army);
        return true;
    }
    // The first army settles the gathering province; later ones follow that choice.
    if (armies.IsEmpty() && children.IsEmpty())
        gathering_province = ChooseGatheringProvince(army);
    AssignUnit(army);
    MergeUnitsAt(army, &armies);
    CProvince* destination = target;
    if (state == kGathering && gathering_province && gathering_province != at)
        destination = gathering_province;
    RouteArmy(army, destination);
    return true;
}

void CAIInvasionPlan::ReleaseArmy(CLandUnit* army)
{
    armies.Remove(army);
    // A plan that is ending must not ask for replacements for the armies it gives up.
    if (IsActive() && !finished && !cancelled) {
        ComputeHeldPower();
        RequestPower();
    }
}

// Sets the flag and leaves the cancelling to the next OnTimer.
void CAIInvasionPlan::OnChildCancelled(CAIAgent* child)
{
    DropChild(child);
    child_cancelled = 1;
}

void CAIInvasionPlan::OnTimer(uint32_t param)
{
    (void)param;
    ComputeHeldPower();
    // Comes before the reasons to cancel, so a captured target counts as a success even if a
    // transport was cancelled.
    if (target && country && target->controller == country) {
        Finish();
        return;
    }
    if (child_cancelled || !country) {
        Cancel();
        return;
    }
    // The armies must fit the transports the country has now, which may be fewer than when the
    // force was sized.
    if (armies.CountStackingDivisions() > country->units.CountTransports()) {
        Cancel();
        return;
    }
    CAIKing* king = GetKing();
    // A second front on the capital's graph node ends the invasion unless the preferences say to
    // ignore it.
    if (king && !country->ai_prefs.invasion.ignore && king->CountFrontsOn(country->GetCapitalGraphNode()) > 1) {
        Cancel();
        return;
    }
    if (king && king->invasion_count > kMaxInvasions) {
        Cancel();
        return;
    }
    // Posts the next wake-up, which the early returns above do not.
    MilitaryTick();
}
