// The garrison pass: the neighbours' threat, the provinces' garrison values, every area's need and
// lack, the spread of an area's armies over its needy provinces and the release of its surplus.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_set.h>

#include "ai/AIKing.h"
#include "country/prefs/AIPrefs.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/king/WarTargets.h"
#include "ai/transport/TransportMinister.h"
#include "combat/Combat.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "map/ProvinceOwners.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

/** The pass's decision traces go nowhere. */
template <class... Args>
void GarrisonTrace(const char*, const Args&...)
{
}

// Threats, ratings and the count of border pairs look only across links that pass this test; an
// impassable link makes no neighbour for the garrisons.
bool IsPassable(const CNeighbourRecord& r) { return r.kind != kConnectionImpassable; }

/** A front of the King lies in the province's node and holds it. */
bool IsOnKingFront(CAIKing* king, const CProvince* p)
{
    if (!king || !p)
        return false;
    for (auto* n = king->fronts.head; n; n = n->next) {
        CAIAgent* agent = n->removed ? nullptr : n->value;
        if (!agent || !agent->IsFront())
            continue;
        auto* front = static_cast<CAIFrontPlan*>(agent);
        if (front->GetGraphNode() == p->graph_node && front->HasProvince(static_cast<int32_t>(p->identifier)))
            return true;
    }
    return false;
}

// An army on the move is counted at its destination, if at all, so the counts of a province's own
// garrison take only units that pass this test.
bool IsStanding(const CUnit* u) { return !u->IsMoving(); }

/** GetCommandingAgent(u) == agent. The registry finds an agent only under its own id, so a unit that
 *  names another id is not the agent's, and the lookup is left to the units that name it. */
bool IsCommandedBy(const CUnit* u, const CAIAgent* agent)
{
    return u->ai_agent == agent->GetId() && GetCommandingAgent(u) == agent;
}

// Walks the province's stack rather than the agent's list, so the cost follows the few units
// present. Retreating units are left out, since they are not there to stay. UpdateArea keeps the
// result in the province's ai_mark_a.
int32_t StandingDivisionsOf(const CProvince* p, const CAIAgent* agent)
{
    int32_t sum = 0;
    for (auto* n = p->units.head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        if (u && IsStanding(u) && !u->retreating && IsCommandedBy(u, agent))
            sum += u->GetDivisionCount();
    }
    return sum;
}

/** The two nodes are the same or joined by a chain of graph edges. */
bool AreNodesLinked(const CGraphNode* a, const CGraphNode* b)
{
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    // A breadth-first walk in which the queue is never shortened. It goes by index because
    // push_back may move the vector's storage. Nodes already seen are skipped, so cycles in the
    // graph end, and the search stops as soon as the second node turns up.
    std::vector<const CGraphNode*> seen{a}, queue{a};
    for (size_t i = 0; i < queue.size(); ++i)
        for (auto* e = queue[i]->edges.head; e; e = e->next) {
            const CGraphNode* t = e->removed || !e->value ? nullptr : e->value->target;
            if (!t || std::find(seen.begin(), seen.end(), t) != seen.end())
                continue;
            if (t == b)
                return true;
            seen.push_back(t);
            queue.push_back(t);
        }
    return false;
}

// Gives null for a null node or one without live provinces; UpdateArea uses the result as the
// area's representative.
const CProvince* FirstProvince(const CGraphNode* node)
{
    for (auto* n = node ? node->provinces.head : nullptr; n; n = n->next)
        if (!n->removed && n->value)
            return n->value;
    return nullptr;
}

bool IsRoughTerrain(int32_t t) { return t == 4 || t == 2 || t == 6; }
bool IsBrokenTerrain(int32_t t) { return t == 1 || t == 5; }

/** A mobile army's liking of a province's terrain. */
float MobileTerrainTerm(int32_t terrain)
{
    // DistributeInArea adds the target's term and subtracts the source's, and there the lowest
    // score wins, so a high figure counts against moving in. From terrain 0 to terrain 4 the move
    // costs 100 - (-25) = 125 points; the way back earns as much.
    if (IsRoughTerrain(terrain))
        return 100.0f;
    if (terrain == 0)
        return -25.0f;
    if (IsBrokenTerrain(terrain))
        return 25.0f;
    return 0.0f;
}

/** While an area's provinces are rated, by province id: the node of the fronts that list it, of the
 *  rating's stamp. One table for every country's pass: a rating starts no other. */
struct FrontMark {
    // A mark counts only while this equals the table's stamp, so a new rating voids the old marks
    // by raising one number instead of clearing the table. Zero is the blank value and is never a
    // live stamp.
    uint32_t stamp = 0;
    /** Listed by fronts of more than one node. */
    bool nodes = false;
    // The node of the first front found listing the province. It settles the question alone unless
    // a front of another node lists the province too, which sets the flag above.
    const CGraphNode* node = nullptr;
};
struct FrontMarks {
    std::vector<FrontMark> byProvince;
    uint32_t stamp = 0;
};
FrontMarks& FrontMarksOfTheRating()
{
    // Shared by all garrison agents; each remembers the stamp of its own marking and compares it
    // before it trusts a mark.
    static FrontMarks marks;
    return marks;
}

// Counted in list nodes. The loops fetch the outer record this far ahead and what hangs from it at
// half the distance, 2 nodes, by when the outer record should have arrived.
constexpr int32_t kRatingAhead = 4;

/** The fields of a province its rating reads. Kept inline: out of line the compiler sees a call
 *  without effects and drops it. */
[[gnu::always_inline]] inline void PrefetchRatedFields(const CProvince* p)
{
    if (!p)
        return;
    // These are hints and change no result. The last one asks for the line for writing, since the
    // rating ends by storing the value there.
    __builtin_prefetch(&p->beach);
    __builtin_prefetch(&p->combats);
    __builtin_prefetch(&p->buildings[kBuildingInfrastructure]);
    __builtin_prefetch(&p->revolt_risk);
    __builtin_prefetch(&p->neighbours);
    __builtin_prefetch(&p->controller);
    __builtin_prefetch(&p->graph_node);
    __builtin_prefetch(&p->ai_value, 1);
}

// If a province has none of these reasons, DistributeInArea makes class 3 armies unwilling to
// enter it and ready to leave it. Revolt, beach, priority and war target alone do not count as
// open.
constexpr uint32_t kGarrisonOpenReasons = kGarrisonForeignBorder | kGarrisonCapital | kGarrisonBattle | kGarrisonNearFront;

}  // namespace

// --- Threats and ratings ---

void CAIGarrisonAIPlan::MarkFrontProvinces()
{
    FrontMarks& marks = FrontMarksOfTheRating();
    const size_t count = static_cast<size_t>(GetProvinceCount());
    // The table starts afresh when the number of provinces changed or the stamp wrapped to 0.
    // After a wrap, old marks could otherwise match a stamp used long before, and blank ones would
    // match 0 itself.
    if (marks.byProvince.size() != count || ++marks.stamp == 0) {
        marks.byProvince.assign(count, FrontMark{});
        marks.stamp = 1;
    }
    front_mark_stamp = marks.stamp;
    for (const auto& [front, node] : front_nodes)
        for (const CLinkedListNode<CAIFrontProvince*>* n = front->head; n; n = n->next) {
            const CAIFrontProvince* record = n->removed ? nullptr : n->value;
            // The id becomes an index below, so negative ids and those past the table are passed
            // over.
            if (!record || record->provinceId < 0 || static_cast<size_t>(record->provinceId) >= count)
                continue;
            FrontMark& mark = marks.byProvince[static_cast<size_t>(record->provinceId)];
            // The first front to list the province in this rating overwrites whatever an older one
            // left. A second front of the same node changes nothing; one of another node only
            // raises the flag, and IsOnFront then asks the fronts one by one.
            if (mark.stamp != marks.stamp)
                mark = FrontMark{marks.stamp, false, node};
            else if (mark.node != node)
                mark.nodes = true;
        }
}

// Has three ways to the same answer: a full search of the King's fronts outside a rating, the
// marks during one, and a walk over the taken fronts where a mark cannot decide. UpdateArea must
// fill front_nodes and mark the provinces before it sets front_nodes_taken.
bool CAIGarrisonAIPlan::IsOnFront(CAIKing* king, const CProvince* p) const
{
    if (!front_nodes_taken)
        return IsOnKingFront(king, p);
    if (!p)
        return false;
    // A front holds the province when it lists it and lies in its node.
    const FrontMarks& marks = FrontMarksOfTheRating();
    if (marks.stamp == front_mark_stamp && p->identifier < marks.byProvince.size()) {
        const FrontMark& mark = marks.byProvince[p->identifier];
        // No front listed the province in this rating, so the answer is no without looking at any
        // front.
        if (mark.stamp != front_mark_stamp)
            return false;
        // With one node on record, being on a front comes down to whether that node is the
        // province's own.
        if (!mark.nodes)
            return mark.node == p->graph_node;
    }
    for (const auto& [front, node] : front_nodes)
        if (node == p->graph_node && front->HasProvince(static_cast<int32_t>(p->identifier)))
            return true;
    return false;
}

// Splits the work by how fast it ages: the border owners are kept under a key, while the threat
// records are deleted and made again on every call. New records also start with use_count 0, so
// the rhythm in RateProvince begins anew each pass.
void CAIGarrisonAIPlan::RebuildThreatList()
{
    ClearThreats();
    if (!country)
        return;
    BorderOwnersKey key;
    key.provinces = ProvinceArray;
    key.provinceCount = ProvinceCount;
    key.ownersEpoch = ProvinceOwnersEpoch;
    key.countrySerial = country->serial;
    key.removals = country->owned_provinces.removals;
    key.count = country->owned_provinces.count;
    // All parts must match. The removals are compared beside the count because one province lost
    // and one gained would leave the count alone unchanged.
    if (!(key == border_owners_key)) {
        border_owners.clear();
        for (auto* n = country->owned_provinces.head; n; n = n->next) {
            const CProvince* p = n->removed ? nullptr : ProvinceAt(static_cast<int32_t>(n->value));
            if (!p)
                continue;
            for (const CNeighbourRecord& r : p->neighbours) {
                const CProvince* q = IsPassable(r) ? ProvinceAt(r.id) : nullptr;
                // Owners count here, not controllers: an occupied province still speaks for its
                // owner. Unowned provinces and the country's own are no border.
                if (!q || !q->owner || q->owner == country)
                    continue;
                const uint32_t id = q->owner->GetIndex();
                auto found = std::find_if(border_owners.begin(), border_owners.end(),
                                          [id](const std::pair<uint32_t, int32_t>& e) { return e.first == id; });
                // Pairs are counted, not provinces: if two owned provinces both touch the same
                // foreign one, its owner gets 2. The linear search keeps the order in which owners
                // were first met, and so the order of the threat list.
                if (found != border_owners.end())
                    ++found->second;
                else
                    border_owners.emplace_back(id, 1);
            }
        }
        // Stored only after the list is complete, so the key always describes the owners beside
        // it.
        border_owners_key = key;
    }
    // The threats themselves follow the diplomacy: asked on every pass.
    for (const auto& [id, pairs] : border_owners) {
        auto* record = new NeighbourThreat;
        record->country = id;
        record->threat = GetNeighbourThreat(::GetCountry(id));
        record->border_count = pairs;
        threats.AddTail(record);
    }
}

// The causes do not add up: each raises the result to its own setting if that is higher. With an
// opposing alliance at 30 and a human border at 50, a country that is both counts 50.
float CAIGarrisonAIPlan::GetNeighbourThreat(const CCountry* c) const
{
    if (!c || !country || c == country)
        return 0.0f;
    const CAIGarrisonPrefs& prefs = country->ai_prefs.garrison;
    float t = 0.0f;
    if (c->alliance && c->alliance != country->alliance)
        t = static_cast<float>(prefs.opposing_alliance);
    if (c->IsAtWar() && c->alliance != country->alliance)
        t = std::max(t, static_cast<float>(prefs.unstable_border));
    if (!country->alliance && c->core_claim_marks[country->GetIndex()])
        t = std::max(t, static_cast<float>(prefs.claim_threat));
    // A country not led by the computer counts as a threat unless it is a member of this country's
    // own alliance.
    if (!c->IsAI() && !(country->alliance && country->alliance->members.Contains(c->GetIndex())))
        t = std::max(t, static_cast<float>(prefs.human_border));
    for (auto* n = prefs.country_priorities.head; n; n = n->next) {
        const CountryListEntry* e = n->removed ? nullptr : n->value;
        if (!e || e->country != c->GetIndex())
            continue;
        // A positive entry can only raise the threat. A negative one replaces whatever was found
        // with -1, which fails the above-zero test in RateProvince, so that country adds no border
        // bonus. Zero leaves the threat as it was.
        if (e->value > 0)
            t = std::max(t, static_cast<float>(e->value));
        else if (e->value < 0)
            t = -1.0f;
    }
    return t;
}

// Builds the value in a fixed order: fixed worth first, then the best neighbour bonus, then war
// target and front, and last the tests that wipe it to zero. It also advances use_count on the
// threat records, so rating a province twice, or in another order, can give other results.
float CAIGarrisonAIPlan::RateProvince(CProvince* P)
{
    if (!P || !country)
        return 0.0f;
    // Nobody can walk in or out of such a province. The value and reasons already on it are left
    // untouched, so a caller must go by the returned 0.
    if (std::none_of(P->neighbours.begin(), P->neighbours.end(), IsPassable))
        return 0.0f;
    CAIKing* king = KingOf(this);
    const CAIGarrisonPrefs& prefs = country->ai_prefs.garrison;
    const int32_t pid = static_cast<int32_t>(P->identifier);
    const bool onFront = country->IsAtWar() && IsOnFront(king, P);
    float value = 0.0f;
    uint32_t reasons = 0;
    if (pid == country->GetEffectiveCapitalId()) {
        value = static_cast<float>(prefs.capital);
        reasons |= kGarrisonCapital;
    }
    bool vetoed = false;
    for (auto* n = prefs.province_priorities.head; n; n = n->next) {
        const ProvinceValueEntry* e = n->removed ? nullptr : n->value;
        if (!e || e->province != P->identifier)
            continue;
        if (e->value >= 0) {
            value += static_cast<float>(e->value);
            reasons |= kGarrisonPriority;
        } else {
            vetoed = true;
        }
        // Only the first live entry for the province counts; a later one for the same province is
        // never read.
        break;
    }
    const float revolt = P->revolt_risk * prefs.revolt_risk_mult;
    value = value + static_cast<float>(P->victory_points) * prefs.key_point_prio_mult + revolt;
    if (revolt > 0.0f)
        reasons |= kGarrisonRevolt;
    const CGraphNode* home = country->GetCapitalGraphNode();
    if (P->beach && (P->graph_node == home || prefs.defend_overseas_beaches)) {
        value += static_cast<float>(prefs.beach);
        reasons |= kGarrisonBeach;
    }
    if (P->combats)
        for (auto* n = P->combats->head; n; n = n->next)
            if (!n->removed && n->value && n->value->kind == kCombatLand) {
                // Added for each land combat, so two battles at once give 400 and usually lift the
                // province far up the list.
                value += 200.0f;
                reasons |= kGarrisonBattle;
            }
    int32_t bestBonus = 0;
    bool nearFront = false, warTarget = false;
    for (const CNeighbourRecord& r : P->neighbours) {
        CProvince* N = IsPassable(r) ? ProvinceAt(r.id) : nullptr;
        if (!N)
            continue;
        nearFront = nearFront || IsOnFront(king, N);
        CCountry* C = N->controller;
        // Controllers matter here, unlike in the threat list. Land held by the country itself, by
        // an ally or by a country whose master this one is makes no foreign border.
        if (!C || C == country || country->IsAlliedWith(C->GetIndex()) ||
            (C->diplomacy && C->diplomacy->GetMasterId() == country->GetIndex()))
            continue;
        reasons |= kGarrisonForeignBorder;
        if (king && king->HasWarTarget(static_cast<int32_t>(C->GetIndex()))) {
            warTarget = true;
            reasons |= kGarrisonWarTarget;
        }
        for (auto* t = threats.head; t; t = t->next) {
            NeighbourThreat* record = t->value;
            if (record->country != C->GetIndex() || !(record->threat > 0.0f))
                continue;
            ++record->use_count;
            // On every third use a threat below 50 is doubled instead of being added to twice its
            // border pairs. With threat 30 and 10 pairs the bonuses run 50, 50, 60; with 20 pairs
            // they run 70, 70, 60. This varies the rating along a border shared with one country.
            const float bonus = record->use_count % 3 == 0 && record->threat < 50.0f
                                    ? 2.0f * record->threat
                                    : 2.0f * static_cast<float>(record->border_count) + record->threat;
            // Only the strongest neighbour counts, cut to a whole number, so a province touching
            // three threats is not rated three times over.
            bestBonus = std::max(bestBonus, TruncateToInt(bonus));
            break;
        }
    }
    // In the home area a province on a front is left to the front: its worth so far is dropped and
    // the neighbour and war target bonuses are skipped. The reserves bonus below can still raise
    // it again if a neighbour is on a front.
    if (onFront && P->graph_node == home) {
        value = 0.0f;
    } else {
        // The bonus is added only when it beats what the province already has: with a bonus of 50,
        // a value of 40 becomes 90 while a value of 60 stays 60.
        if (static_cast<float>(bestBonus) > value)
            value += static_cast<float>(bestBonus);
        if (warTarget) {
            reasons |= kGarrisonWarTarget;
            value += static_cast<float>(prefs.war_target);
        }
    }
    if (nearFront) {
        reasons |= kGarrisonNearFront;
        value += static_cast<float>(prefs.reserves);
    }
    // The tests that zero the value must follow the additions, or a later bonus would undo them. A
    // negative priority entry gives way to a war target next door; lacking infrastructure and the
    // ignore list give way to nothing.
    if (vetoed && !warTarget)
        value = 0.0f;
    if (P->HasZeroInfrastructure())
        value = 0.0f;
    if (prefs.ignore.Contains(pid))
        value = 0.0f;
    // The value and the reasons stay on the province for the rest of the pass: UpdateArea sorts by
    // the value, and DistributeInArea and ReleaseScore use it to score armies.
    P->ai_value = value;
    P->ai_mark_b = static_cast<int32_t>(reasons);
    return value;
}

// --- The pass ---

void CAIGarrisonAIPlan::CollectUnitsAt(CUnitList& out, CUnitList& source, uint32_t provinceId, bool includeMoving,
                                       bool fromProvince)
{
    // The result replaces what the list held. The two sources differ in more than speed: the
    // province's stack is filtered by this agent's command, while the source list is taken as it
    // comes.
    out.RemoveAll();
    if (!includeMoving && fromProvince) {
        const CProvince* p = ProvinceAt(static_cast<int32_t>(provinceId));
        for (auto* n = p ? p->units.head : nullptr; n; n = n->next) {
            CUnit* u = n->removed ? nullptr : n->value;
            if (u && IsStanding(u) && !u->retreating && IsCommandedBy(u, this))
                out.AddTail(u);
        }
        return;
    }
    for (auto* n = source.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u)
            continue;
        // A moving unit is judged by where it is bound and not by where it is now. An army
        // marching from province 5 to province 9 is found at 9 with includeMoving, and at 5 in
        // neither case.
        if (IsStanding(u) ? u->province == provinceId && !u->retreating
                          : includeMoving && u->GetDestination() == provinceId)
            out.AddTail(u);
    }
}

// The order matters: threats come before ratings, and the frontier list must be complete before
// the first area is updated, because an area's need depends on the frontier areas it is linked to.
// Transfers come last, when every area updated has entered its lack and released its surplus.
void CAIGarrisonAIPlan::UpdateGarrisons()
{
    if (!country)
        return;
    RebuildThreatList();
    CAIKing* king = KingOf(this);
    ally_target = king ? king->FindAlliedNodeNeedingHelp() : nullptr;
    surplus.RemoveAll();
    frontier.clear();
    lack_list.clear();
    home_only = true;
    war_target_border = false;
    const CGraphNode* home = country->GetCapitalGraphNode();
    for (auto* a = country->graph_nodes.head; a; a = a->next) {
        CGraphNode* area = a->removed ? nullptr : a->value;
        if (!area)
            continue;
        for (auto* e = area->edges.head; e && king; e = e->next) {
            const CGraphNode* t = e->removed || !e->value ? nullptr : e->value->target;
            const CCountry* c = t && t->kind == kGraphNodeLand ? t->GetController() : nullptr;
            if (c && king->HasWarTarget(static_cast<int32_t>(c->GetIndex())))
                war_target_border = true;
        }
        if (area->BordersEnemy()) {
            frontier.push_back(area);
            // The flag stays true while no area other than the capital's borders an enemy.
            if (area != home)
                home_only = false;
        }
    }
    // The areas are copied first because updating one gives orders that may change the country's
    // nodes. Each is looked up again before its turn, so one that has left the list is passed
    // over.
    std::vector<CGraphNode*> areas;
    for (auto* a = country->graph_nodes.head; a; a = a->next)
        if (!a->removed && a->value && !a->value->provinces.IsEmpty())
            areas.push_back(a->value);
    for (CGraphNode* area : areas)
        if (country->graph_nodes.Contains(static_cast<CLandGraphNode*>(area)))
            UpdateArea(area);
    TransferBetweenAreas();
    SendExpeditionaryForces();
}

// Breaks up armies of class 140 by moving out the divisions whose base type differs from the first
// one's. Each goes to a fitting army in the same province or, failing that, to a new one. Armies
// in battle, moving, retreating, carried or under another controller are left alone.
void CAIGarrisonAIPlan::SortMixedArmies(CUnitList& list)
{
    for (auto* n = list.head; n; n = n->next) {
        CUnit* U = n->removed ? nullptr : n->value;
        if (!U || U->province == 0 || U->carrier || !IsStanding(U) || U->IsInBattle() || U->retreating ||
            U->GetController() != country || U->GetUnitClass() != 140 || U->divisions.IsEmpty())
            continue;
        // Handing a division over changes the army's own list, so the loop runs on a copy.
        std::vector<CDivision*> divisions;
        for (auto* d = U->divisions.head; d; d = d->next)
            if (!d->removed && d->value)
                divisions.push_back(d->value);
        const int32_t kept = divisions.front()->base_type;
        for (CDivision* D : divisions) {
            // Asked again for each division, since earlier moves may have made the army uniform.
            // The second test keeps the army from being emptied.
            if (U->GetUnitClass() != 140 || U->GetDivisionCount() <= 1)
                break;
            if (D->base_type == kept || D->unit != U)
                continue;
            CUnit* V = nullptr;
            const CProvince* at = U->GetProvince();
            for (auto* v = at ? at->units.head : nullptr; v && !V; v = v->next) {
                CUnit* c = v->removed ? nullptr : v->value;
                if (!c || c == U || !c->IsLandUnit() || c->GetController() != U->GetController() ||
                    c->province != U->province || c->carrier || !IsStanding(c) || c->IsInBattle() || c->retreating)
                    continue;
                const int32_t cls = c->GetUnitClass();
                // An army fits when its class equals the division's base type, and class 0 also
                // takes types 2 and 11. The first fitting army in the stack wins.
                if (cls == D->base_type || (cls == 0 && (D->base_type == 2 || D->base_type == 11)))
                    V = c;
            }
            if (!V) {
                CObjectId id;
                V = CreateArmy(id, U->province, country);
                if (!V)
                    continue;
                // The new army joins the area's list as well, so the distribution that follows can
                // count and move it.
                list.AddTail(V);
            }
            country->SendAddDivisionById(D, V);
        }
    }
}

// Takes stock of the area, sorts its mixed armies, rates its provinces, sets need and lack, then
// distributes and releases. The ratings must come before the distribution, which reads the marks
// they leave on the provinces, and the lack must be stored before ReleaseSurplus reads it.
void CAIGarrisonAIPlan::UpdateArea(CGraphNode* A)
{
    CAIKing* king = KingOf(this);
    const CAIGarrisonPrefs& prefs = country->ai_prefs.garrison;
    CGraphNode* home = country->GetCapitalGraphNode();
    const bool frontierArea = A->BordersEnemy();
    const bool isHome = A == home;
    const bool landlocked = A->HasNoPort();
    const bool atWar = country->IsAtWar();

    // 2. What the area holds and what is on its way.
    CUnitList areaArmies;
    for (auto* n = armies.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        const CProvince* at = u ? u->GetProvince() : nullptr;
        if (u && u->IsLandUnit() && u->GetOwner() == country && at && at->graph_node == A)
            areaArmies.AddTail(u);
    }
    std::vector<int32_t> arrivingTargets;
    for (auto* d = country->division_pool.head; d; d = d->next) {
        const CDivision* div = d->removed ? nullptr : d->value;
        const CProvince* t = div && div->redeploy_target > 0 ? ProvinceAt(div->redeploy_target) : nullptr;
        // Each division in the pool gives one entry, so a province expecting three appears three
        // times. DistributeInArea counts these entries as divisions already present.
        if (t && t->graph_node == A)
            arrivingTargets.push_back(div->redeploy_target);
    }
    int32_t nDivisions = areaArmies.SumDivisionCounts() + static_cast<int32_t>(arrivingTargets.size());
    if (AITransportMinister* transport = king ? king->GetTransportMinister() : nullptr)
        if (CUnitList* carried = transport->GetArmyList())
            for (auto* n = carried->head; n; n = n->next) {
                CLandUnit* u = n->removed || !n->value ? nullptr : n->value->AsLandUnit();
                const CProvince* t = u && u->target > 0 ? ProvinceAt(u->target) : nullptr;
                // Armies at sea bound for this area count as held; otherwise the area would go on
                // asking for divisions that are already on their way.
                if (t && t->graph_node == A)
                    nDivisions += u->GetDivisionCount();
            }

    // 3. Mixed armies sort themselves out.
    SortMixedArmies(areaArmies);

    // 4. and 5. The needy provinces, highest value first, as many as there are divisions.
    std::vector<CProvince*> needy;
    // A tiny start keeps the shares' divisor above zero and hardly shifts them: a single province
    // worth 10 gets 10 / 10.001 of the divisions.
    float sum = 0.001f;
    // Rating and counting read the King's fronts and change none: each front's node is taken once,
    // as every rating would find it.
    front_nodes.clear();
    for (auto* f = king ? king->fronts.head : nullptr; f; f = f->next) {
        CAIAgent* agent = f->removed ? nullptr : f->value;
        if (agent && agent->IsFront())
            front_nodes.emplace_back(static_cast<CAIFrontPlan*>(agent),
                                     static_cast<CAIFrontPlan*>(agent)->GetGraphNode());
    }
    // Nor does it change what the fronts list: their provinces are marked once.
    MarkFrontProvinces();
    front_nodes_taken = true;
    // Each province record the rating reads is a miss of its own: its fields are asked for a few
    // provinces ahead, its infrastructure, read from the record, half as far.
    const CLinkedListNode<CProvince*>* ahead = A->provinces.head;
    const CLinkedListNode<CProvince*>* nearer = A->provinces.head;
    for (int32_t i = 0; i < kRatingAhead && ahead; ++i)
        ahead = ahead->next;
    for (int32_t i = 0; i < kRatingAhead / 2 && nearer; ++i)
        nearer = nearer->next;
    for (auto* n = A->provinces.head; n; n = n->next) {
        if (ahead) {
            PrefetchRatedFields(ahead->value);
            ahead = ahead->next;
        }
        if (nearer) {
            const CProvince* p = nearer->value;
            if (const CBuilding* roads = p ? p->buildings[kBuildingInfrastructure] : nullptr)
                __builtin_prefetch(&roads->current_size);
            nearer = nearer->next;
        }
        CProvince* Q = n->removed ? nullptr : n->value;
        if (!Q || Q->controller != country)
            continue;
        const float value = RateProvince(Q);
        Q->ai_mark_a = 0;
        // The value is cut to a whole number first, so 0.9 is still no need. The mark was set to 0
        // just above, so a province that wants nothing does not keep an old count.
        if (TruncateToInt(value) <= 0)
            continue;
        Q->ai_mark_a = StandingDivisionsOf(Q, this);
        size_t at = 0;
        for (; at < needy.size(); ++at) {
            if (needy[at]->ai_value < value)
                break;
            // Each listed province keeps in its mark the standing divisions counted as it was
            // listed: rating moves no unit, so counting them again gives the same.
            if (needy[at]->ai_value == value && needy[at]->ai_mark_a >= Q->ai_mark_a)
                break;
        }
        needy.insert(needy.begin() + static_cast<std::ptrdiff_t>(at), Q);
        sum += value;
    }
    // From here on armies are ordered about, so the taken fronts are no longer relied on; later
    // questions search the King's fronts again.
    front_nodes_taken = false;
    // With 5 divisions for 8 provinces the three lowest are dropped and their values leave the
    // sum, so the remaining shares are not diluted by provinces that get nothing. Without
    // divisions the list ends empty.
    while (!needy.empty() && nDivisions < static_cast<int32_t>(needy.size())) {
        sum -= needy.back()->ai_value;
        needy.pop_back();
    }
    if (needy.empty())
        for (auto* n = A->provinces.head; n; n = n->next)
            if (CProvince* Q = n->removed ? nullptr : n->value; Q && !Q->HasZeroInfrastructure()) {
                // With nothing left to garrison, the first province with infrastructure stands in
                // as the one gathering point, so the distribution still has a target.
                Q->ai_value = 10.0f;
                sum += 10.0f;
                needy.push_back(Q);
                break;
            }

    // 7. Weight and cores.
    int32_t W = 0;
    bool anyCore = false;
    for (auto* n = A->provinces.head; n; n = n->next) {
        const CProvince* p = n->removed ? nullptr : n->value;
        if (!p)
            continue;
        if (p->controller && p->controller != country)
            W += 2;
        else if (!p->HasZeroInfrastructure())
            W += 1;
        anyCore = anyCore || p->IsCoreOf(country);
    }

    // 8. Need.
    bool noNeed = false;
    const CProvince* capital = ProvinceAt(country->capital);
    // The country counts as quiet when at most a tenth of its industry is occupied, it holds its
    // capital and the home area has a division. That last count is the one UpdateArea stored, so
    // it comes from the previous pass if home has not had its turn yet.
    const bool quiet = country->GetOccupiedIndustryShare() <= 0.1f && capital && capital->controller == country &&
                       home && home->words[2] >= 1;
    // Only the branch for areas away from home acts on this; home keeps at least one division by
    // the rule below.
    if (!quiet && (!anyCore || (!isHome && !frontierArea)))
        noNeed = true;
    int32_t need = 0;
    bool skipLinks = false;
    if (isHome) {
        // A weight of 16 with a multiplier of 0.5 asks for 8 divisions. The cap on the next lines
        // applies in peace only.
        need = std::max(1, RoundHalfEven(static_cast<float>(W) * prefs.home_multiplier));
        if (need > prefs.home_peace_cap && !atWar)
            need = prefs.home_peace_cap;
    } else {
        float m = prefs.overseas_multiplier;
        bool matched = false;
        for (auto* n = prefs.area_multiplier.head; n && !matched; n = n->next) {
            const CAIProvincePriority* e = n->removed ? nullptr : n->value;
            const CProvince* p = e ? ProvinceAt(e->province) : nullptr;
            if (p && p->graph_node == A) {
                m = e->value;
                matched = true;
            }
        }
        // Bordering an enemy sets the multiplier to 1, even over an entry made for this very area.
        if (frontierArea)
            m = 1.0f;
        const CProvince* only = A->provinces.GetCount() == 1 ? FirstProvince(A) : nullptr;
        // A lone island worth less than 40 is given up when the settings allow evacuation, unless
        // the area has a multiplier of its own.
        if (!matched && only && only->IsIsland() && country->ai_prefs.evac_islands && GetProvinceValue(only) < 40.0f)
            m = 0.0f;
        need = RoundHalfEven(static_cast<float>(W) * m);
        // Rounding must not leave a small area bare: weight 1 at 0.2 would round to 0 and is
        // raised to 1. A multiplier of 0.01 or less means that no garrison is wanted.
        if (need < 1 && m > 0.01f)
            need = 1;
        if (noNeed)
            need = 0;
        // A border area without a port asks for nothing away from home.
        if (landlocked && frontierArea) {
            need = 0;
            skipLinks = true;
        }
    }
    if (!frontierArea && !skipLinks && need > 0)
        for (CGraphNode* F : frontier)
            if (!F->provinces.IsEmpty() && (!F->HasNoPort() || F == home) &&
                AreNodesLinked(FirstProvince(A)->graph_node, FirstProvince(F)->graph_node))
                need = std::max(1, need / 3);
    // In peace, once some area borders an enemy, the others make do with a single division.
    if (need > 1 && !atWar && !frontier.empty() && !frontierArea)
        need = 1;

    // 9. to 12. Lack.
    int32_t lack = need - nDivisions;
    bool raised = false;
    if (!frontier.empty() && frontierArea && (!noNeed || isHome) && (!landlocked || isHome)) {
        raised = true;
        for (auto* n = king ? king->fronts.head : nullptr; n; n = n->next) {
            CAIAgent* agent = n->removed ? nullptr : n->value;
            // Divisions on the King's fronts in this area also face the enemy, so they are counted
            // before the comparison with his strength. The lack worked out above does not include
            // them.
            if (agent && agent->IsFront() && static_cast<CAIFrontPlan*>(agent)->GetGraphNode() == A)
                nDivisions += static_cast<CAIFrontPlan*>(agent)->landUnits.SumDivisionCounts();
        }
        int32_t enemy = 0;
        for (auto* e = A->edges.head; e; e = e->next) {
            const CGraphNode* t = e->removed || !e->value ? nullptr : e->value->target;
            const CCountry* c = t && t->kind == kGraphNodeLand ? t->GetController() : nullptr;
            if (!c || !country->IsAtWarWith(c->GetIndex()))
                continue;
            // The stacks are asked for a few provinces ahead, their first node half as far.
            const CLinkedListNode<CProvince*>* ahead = t->provinces.head;
            const CLinkedListNode<CProvince*>* nearer = t->provinces.head;
            for (int32_t i = 0; i < kRatingAhead && ahead; ++i)
                ahead = ahead->next;
            for (int32_t i = 0; i < kRatingAhead / 2 && nearer; ++i)
                nearer = nearer->next;
            for (auto* pn = t->provinces.head; pn; pn = pn->next) {
                if (ahead) {
                    if (ahead->value)
                        __builtin_prefetch(&ahead->value->units.head);
                    ahead = ahead->next;
                }
                if (nearer) {
                    if (const CLinkedListNode<CUnit*>* first = nearer->value ? nearer->value->units.head : nullptr)
                        __builtin_prefetch(first);
                    nearer = nearer->next;
                }
                const CProvince* Q = pn->removed ? nullptr : pn->value;
                if (!Q)
                    continue;
                int32_t there = 0;
                for (auto* un = Q->units.head; un; un = un->next) {
                    const CUnit* u = un->removed ? nullptr : un->value;
                    if (u && u->IsLandUnit() && u->GetOwner() && country->IsAtWarWith(u->GetOwner()->GetIndex()))
                        there += u->GetDivisionCount();
                }
                // Most of the enemy's provinces hold none: their neighbours need not be asked.
                if (there != 0 && Q->HasNeighbourControlledBy(country))
                    enemy += there;
            }
        }
        // The aim is two divisions for each enemy division next to the country's land: 6 enemy
        // against 7 own gives a lack of 5.
        lack = std::max(lack, 2 * enemy - nDivisions);
        // While the home area is not itself threatened, the lack here is scaled by the war zone
        // setting; a surplus is scaled in the same way.
        if (!(home && home->BordersEnemy()))
            lack = RoundHalfEven(static_cast<float>(lack) * prefs.war_zone_odds);
    }
    if (war_target_border && king)
        for (auto* e = A->edges.head; e; e = e->next) {
            const CGraphNode* t = e->removed || !e->value ? nullptr : e->value->target;
            const CCountry* c = t && t->kind == kGraphNodeLand ? t->GetController() : nullptr;
            if (c && king->HasWarTarget(static_cast<int32_t>(c->GetIndex()))) {
                // The first linked node of a war target settles it. Marking the lack as raised
                // also keeps the halving below from undoing it.
                lack = std::max(lack, king->CountWarTargetDivisions(t));
                raised = true;
                break;
            }
        }
    // With an ally to help or a war target at the border, areas not directly concerned give up
    // half their need. A need of 5 with 6 divisions becomes 2, so 4 are free instead of 1.
    if (!raised && (ally_target || war_target_border)) {
        need /= 2;
        lack = need - nDivisions;
    }

    // 13. and 14.
    const CProvince* first = FirstProvince(A);
    GarrisonTrace("Garrison AI: %s: Area %s (%d); nAreaNeed = %d, nDivisions = %d, nAreaLack = %d", country->GetName(),
              isHome ? "Home" : first->GetName(), first->identifier, need, nDivisions, lack);
    // GetAreaLack and GetAreaNeed read the first two words until the next pass writes them again;
    // the third is the home count asked for by the quiet test above.
    A->words[0] = lack;
    A->words[1] = need;
    A->words[2] = nDivisions;
    // Keeps the list from the largest lack to the smallest, with equal ones in order of arrival: a
    // new 2 among 5, 2, -1 goes after the old 2. Areas with a surplus are listed too.
    auto at = std::find_if(lack_list.begin(), lack_list.end(), [&](CGraphNode* x) { return x->words[0] < lack; });
    lack_list.insert(at, A);

    DistributeInArea(A, areaArmies, needy, sum, static_cast<int32_t>(arrivingTargets.size()), arrivingTargets);
    ReleaseSurplus(A);
}

// Serves the needy provinces from the highest value down. For each it picks the cheapest donor
// army again and again until the share is filled or no army will do. Armies sent off go into a
// placed list, so none is moved twice in one call.
void CAIGarrisonAIPlan::DistributeInArea(CGraphNode* A, CUnitList& areaArmies, std::vector<CProvince*>& needy,
                                         float sum, int32_t arriving, std::vector<int32_t>& arrivingTargets)
{
    (void)A;
    (void)arriving;
    CAIKing* king = KingOf(this);
    CUnitList placed;
    const int32_t total = areaArmies.SumDivisionCounts() + static_cast<int32_t>(arrivingTargets.size());
    for (CProvince* Q : needy) {
        if (Q->HasZeroInfrastructure())
            continue;
        const uint32_t qid = Q->identifier;
        const float share = Q->ai_value / sum;
        CUnitList found;
        // Armies already marching here are included, so a province does not call for more while
        // its reinforcements are still on the road.
        CollectUnitsAt(found, areaArmies, qid, true, false);
        const int32_t foundDivisions = found.SumDivisionCounts();
        const int32_t present =
            foundDivisions +
            static_cast<int32_t>(std::count(arrivingTargets.begin(), arrivingTargets.end(), static_cast<int32_t>(qid)));
        const int32_t entries = static_cast<int32_t>(arrivingTargets.size());
        // With 12 divisions, none of them arriving, and a value of 50 in a sum of 200, the share
        // is a quarter, or 3. If 1 is present the deficit is 2.
        int32_t deficit = RoundHalfEven(static_cast<float>(total + entries) * share) - present;
        if (deficit <= 0)
            continue;
        // How badly the province is short, relative to what it has: a deficit of 2 with 1 present
        // is 2.0. An empty province gets a fixed 4.0, which also avoids a division by zero.
        const float ratio = present ? static_cast<float>(deficit) / static_cast<float>(present) : 4.0f;
        while (deficit > 0) {
            CUnit* donor = nullptr;
            int32_t donorTake = 0;
            float bestScore = 0.0f;
            const int32_t nowEntries = static_cast<int32_t>(arrivingTargets.size());
            for (auto* n = areaArmies.head; n; n = n->next) {
                CUnit* U = n->removed ? nullptr : n->value;
                if (!U || U->IsMoving() || U->province == qid || U->province == 0 || U->IsInBattle() || U->retreating ||
                    placed.Contains(U) || U->divisions.IsEmpty())
                    continue;
                CProvince* D = U->GetProvince();
                CCountry* controller = U->GetController();
                if (!D || !controller)
                    continue;
                // Whether the army may redeploy is asked only where it decides: for an immobile army
                // here, for another at the reachability test. The question reads the world and
                // changes nothing, so when it is asked makes no difference.
                const bool immobile = U->HasImmobileDivision();
                int8_t canRedeploy = -1;
                auto mayRedeploy = [&] {
                    // Minus one means not asked yet; the answer is then kept for this army, so the
                    // question is put at most once per candidate.
                    if (canRedeploy < 0)
                        canRedeploy = controller->CanRedeployUnitTo(U, static_cast<int32_t>(qid)) ? 1 : 0;
                    return canRedeploy == 1;
                };
                // An army with an immobile division can only come by redeployment, and it is not
                // pulled out of a province on one of the King's fronts.
                if (immobile && (!mayRedeploy() || IsOnKingFront(king, D)))
                    continue;
                const int32_t divs = U->GetDivisionCount();
                int32_t take = std::min(divs, deficit);
                float s = 4.0f;
                // A donor province that is itself rated must be able to spare the army; one worth
                // less than 1 skips this test and gives with the best standing, 0, or close to it.
                if (TruncateToInt(D->ai_value) > 0) {
                    const float donorShare = D->ai_value / sum;
                    const int32_t donorWant = RoundHalfEven(static_cast<float>(total + nowEntries) * donorShare);
                    const int32_t g = D->ai_mark_a;
                    if (g <= 0)
                        continue;
                    // The donor's own shortage after losing one division. With 5 standing and 3
                    // wanted it is (3 - 4) / 4 = -0.25, and it must lie below the receiver's
                    // ratio. A last division counts as 4.0, so an empty province, also at 4.0,
                    // cannot draw it.
                    s = g - 1 == 0 ? 4.0f : static_cast<float>(donorWant - (g - 1)) / static_cast<float>(g - 1);
                    if (!(s < ratio))
                        continue;
                    // If losing the whole army would bring the donor below its own want, only one
                    // division is taken: 5 standing, 3 wanted and an army of 3 would leave 2.
                    if (g - divs < donorWant)
                        take = 1;
                    // Two provinces of equal share holding 2 and 1 would merely swap their counts,
                    // and the next pass would send the division back.
                    if (divs == 1 && share == donorShare && g == foundDivisions + 1)
                        continue;
                } else {
                    s = 0.0f;
                }
                const uint32_t qr = static_cast<uint32_t>(Q->ai_mark_b), dr = static_cast<uint32_t>(D->ai_mark_b);
                float score = D->ai_value;
                const int32_t cls = U->GetUnitClass();
                if (cls == 3) {
                    // The lowest score wins in this whole block, so each addition speaks against
                    // the move and each subtraction for it.
                    score += MobileTerrainTerm(Q->terrain) - MobileTerrainTerm(D->terrain);
                    if (!(qr & kGarrisonOpenReasons))
                        score += 100.0f;
                    if (qr & (kGarrisonWarTarget | kGarrisonBattle))
                        score -= 15.0f;
                    if (!(dr & kGarrisonOpenReasons))
                        score -= 100.0f;
                    if (dr & (kGarrisonWarTarget | kGarrisonBattle))
                        score += 15.0f;
                } else if (cls == 8) {
                    if (Q->terrain == 2)
                        score -= 50.0f;
                    if (D->terrain == 2)
                        score += 50.0f;
                }
                if (D->ai_value == 0.0f)
                    score -= 20.0f;
                if (!D->HasZeroInfrastructure())
                    score -= 100.0f;
                // Immobile armies are steered towards provinces whose only reason is revolt: such
                // a target gets -20, one with only other reasons +20, and one with both comes out
                // even. For the province they would leave it is the reverse.
                if (immobile) {
                    if (qr & kGarrisonRevolt)
                        score -= 20.0f;
                    if (qr & ~kGarrisonRevolt)
                        score += 20.0f;
                    if (dr & kGarrisonRevolt)
                        score += 20.0f;
                    if (dr & ~kGarrisonRevolt)
                        score -= 20.0f;
                }
                // The donor's shortage outweighs the rest: a difference of 0.1 is worth 1000
                // points, as much as 100 units of distance. Distance and the terms above mostly
                // decide between donors about equally well off.
                score += s * 10000.0f + static_cast<float>(GetProvinceDistance(D->identifier, qid)) * 10.0f;
                if (donor && !(score < bestScore))
                    continue;
                // Reachability last: the path search is the costly test, and an army that would not
                // beat the best so far loses whether or not it has a path. Every search reads the
                // distance table around its goal, so searching every candidate of a large area
                // brought the whole table into memory.
                if (!D->HasZeroInfrastructure() && !mayRedeploy()) {
                    CLandPathFinder finder;
                    if (!finder.FindPath(U, D, Q) || finder.PathHasNoInfrastructure(0))
                        continue;
                }
                donor = U;
                donorTake = take;
                bestScore = score;
            }
            if (!donor)
                break;
            CProvince* D = donor->GetProvince();
            // Only the wanted part goes: it is split into a new army under the same controller,
            // and the donor always keeps at least one division. The new army joins the area's list
            // so that later searches can see it.
            if (donor->GetDivisionCount() > donorTake) {
                CObjectId id;
                CLandUnit* split = CreateArmy(id, donor->province, donor->GetController());
                if (!split)
                    break;
                areaArmies.AddTail(split);
                while (split->GetDivisionCount() < donorTake && donor->GetDivisionCount() > 1) {
                    const int32_t before = donor->GetDivisionCount();
                    country->SendAddDivisionById(donor->divisions.head->value, split);
                    // Stops when a transfer changes nothing, as the loop would otherwise never
                    // end.
                    if (donor->GetDivisionCount() == before)
                        break;
                }
                if (split->GetDivisionCount() == 0)
                    break;
                donor = split;
            }
            const int32_t moved = donor->GetDivisionCount();
            deficit -= moved;
            // The donor province's count drops at once, so the next search sees what is really
            // left there. The mark is the one StandingDivisionsOf filled.
            D->ai_mark_a -= moved;
            if (ShouldRedeployStrategically(donor, static_cast<int32_t>(qid))) {
                GarrisonTrace("Garrison AI: %s strategically redeploys %d divisions from %s to %s.", country->GetName(), moved,
                          D->GetName(), Q->GetName());
                // A redeployed army leaves the lists before the order is given, so none of them is
                // left pointing at it. Its divisions live on as one entry each for the target,
                // which counts them as present there. The size was read beforehand for that
                // reason.
                areaArmies.Remove(donor);
                placed.Remove(donor);
                surplus.Remove(donor);
                for (int32_t i = 0; i < moved; ++i)
                    arrivingTargets.push_back(static_cast<int32_t>(qid));
                if (CCountry* controller = donor->GetController())
                    controller->SendRedeployUnit(donor, qid);
            } else {
                // Such an army gets no marching order. It is not in the placed list either, so
                // going on could choose it again; the search for this province ends instead.
                if (donor->HasImmobileDivision())
                    break;
                // The old mission is called off before the march, so that it does not compete with
                // the new order.
                CMission::Cancel(donor);
                SendUnit(donor, Q, 0);
                placed.AddTail(donor);
            }
        }
    }
}

// Tells whether the army may go, and fills the score only if it passes the tests. A low province
// value and little damage make it go early, so worn armies tend to stay and recover.
bool CAIGarrisonAIPlan::ReleaseScore(CUnit* u, const CGraphNode* area, bool frontierArea, float& score) const
{
    const CProvince* at = u ? u->GetProvince() : nullptr;
    // Every test only reads: the area, which rules out most armies, goes first.
    if (!u || !at || at->graph_node != area || !u->AsLandUnit() || u->divisions.IsEmpty() || !IsStanding(u) ||
        u->IsInBattle() || u->retreating || !IsCommandedBy(u, this))
        return false;
    float missing = 0.0f;
    for (auto* d = u->divisions.head; d; d = d->next) {
        const CDivision* div = d->removed ? nullptr : d->value;
        if (!div)
            continue;
        const float maxOrg = div->GetMaxOrganisation();
        if (maxOrg != 0.0f)
            missing += (maxOrg - div->organisation) * 100.0f / maxOrg;
        // Missing strength weighs twice as much as missing organisation. One division at half
        // organisation and another at three quarters strength give 50 + 50, averaged to 50 over
        // the two; in a province worth 30 the score is 80.
        if (div->max_strength != 0.0f)
            missing += (div->max_strength - div->strength) * 200.0f / div->max_strength;
    }
    score = at->ai_value + missing / static_cast<float>(u->GetDivisionCount());
    const bool immobile = u->HasImmobileDivision();
    // In a border area the armies with an immobile division go first, elsewhere those without one,
    // so that mobile forces gather where the enemy is.
    if (immobile == frontierArea)
        score -= 100.0f;
    // Only a score under this bound is ever chosen (NaN never is).
    return score < 1e6f;
}

void CAIGarrisonAIPlan::ReleaseSurplus(CGraphNode* A)
{
    int32_t lack = A->words[0];
    // Only an area with more than it needs gives anything up. The loop works on a local copy, so
    // the lack stored on the area stays as UpdateArea left it.
    if (lack >= 0)
        return;
    const bool frontierArea = A->BordersEnemy();
    // The armies already released are marked, and the candidates are scored once, lowest first,
    // equal scores in the agent's list order: the order repeated choices of the lowest would take.
    // Only a split changes the armies, and then the candidates are taken again.
    // One flat table: a node-based set allocated and hashed one node per army.
    absl::flat_hash_set<const CUnit*> released;
    released.reserve(size_t(surplus.count + armies.count));
    for (auto* n = surplus.head; n; n = n->next)
        released.insert(n->value);
    std::vector<std::pair<float, CLandUnit*>> candidates;
    candidates.reserve(size_t(armies.count));
    size_t next = 0;
    bool stale = true;
    while (lack < 0) {
        if (stale) {
            candidates.clear();
            next = 0;
            for (auto* n = armies.head; n; n = n->next) {
                CUnit* u = n->removed ? nullptr : n->value;
                float score = 0.0f;
                if (u && !released.contains(u) && ReleaseScore(u, A, frontierArea, score))
                    candidates.emplace_back(score, u->AsLandUnit());
            }
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // A split puts a new army on the agent's list and changes the size of the chosen one,
            // so the old scores no longer hold. Without a split the sorted list is simply read on.
            stale = false;
        }
        // An army on the agent's list twice is released once.
        while (next < candidates.size() && released.contains(candidates[next].second))
            ++next;
        if (next == candidates.size())
            return;
        CLandUnit* chosen = candidates[next++].second;
        // With 2 left to release, an army of 4 hands 2 divisions to a new army that stays, and
        // goes with the other 2. An army of one division is never split. If the new army cannot be
        // made, the whole army goes and the lack ends above zero.
        if (chosen->GetDivisionCount() > -lack && chosen->GetDivisionCount() > 1) {
            stale = true;
            CObjectId id;
            if (CLandUnit* rest = CreateArmy(id, chosen->province, chosen->GetController()))
                while (chosen->GetDivisionCount() > -lack && chosen->GetDivisionCount() > 1) {
                    const int32_t before = chosen->GetDivisionCount();
                    country->SendAddDivisionById(chosen->divisions.head->value, rest);
                    if (chosen->GetDivisionCount() == before)
                        break;
                }
        }
        // Released armies stay on the agent's own list and are only noted as surplus, so the set
        // has to remember them lest they be chosen again. TransferBetweenAreas is called after the
        // areas have been updated.
        surplus.AddTail(chosen);
        released.insert(chosen);
        lack += chosen->GetDivisionCount();
    }
}
