// The end of the garrison pass: the armies the areas released go to the areas that lack divisions,
// largest lack first, by strategic redeployment, on foot or by sea; what is left may then sail to an
// allied area the King chose.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <absl/container/flat_hash_set.h>

#include "ai/AIKing.h"
#include "country/prefs/AIPrefs.h"
#include "ai/garrison/GarrisonAI.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

/** The transfers' decision traces go nowhere. */
template <class... Args>
void TransferTrace(const char*, const Args&...)
{
}

// Null for a null unit, for province 0 and for a province that does not resolve, so callers need
// only test the result.
CGraphNode* AreaOfUnit(const CUnit* u)
{
    const CProvince* at = u && u->province != 0 ? u->GetProvince() : nullptr;
    return at ? at->graph_node : nullptr;
}

// Null for a missing area and for one that is no land node. Two nulls would compare equal, so a
// caller has to test one side before it compares groups.
const CGraphComponent* GroupOfArea(CGraphNode* area)
{
    CLandGraphNode* node = area ? area->AsLandNode() : nullptr;
    return node ? node->component : nullptr;
}

/** The controlled province of the area with the highest garrison value above -10, the first of
 *  equals; with portOnly only those on a sea zone count. */
CProvince* BestGarrisonProvince(const CGraphNode* area, const CCountry* country, bool portOnly)
{
    CProvince* best = nullptr;
    float bestValue = -10.0f;
    // Marked nodes stay linked until they are dropped, so every walk has to skip them itself. The
    // result is null when no province passes, and both callers' results are tested before use.
    for (auto* n = area->provinces.head; n; n = n->next) {
        CProvince* p = n->removed ? nullptr : n->value;
        if (!p || p->controller != country || (portOnly && p->sea_zone < 1))
            continue;
        if (p->ai_value > bestValue) {
            best = p;
            bestValue = p->ai_value;
        }
    }
    return best;
}

/** Land divisions of the friendly countries' units that the country controls. */
int32_t ForeignDivisionsControlledBy(const CCountry* country)
{
    const uint32_t self = country->GetIndex();
    int32_t sum = 0;
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id) {
        const CCountry* other = CountryTable[id];
        // The country's own units are left out because the caller adds them from its own unit
        // list.
        if (!other || other == country || !country->IsFriendly(id))
            continue;
        for (auto* n = other->units.head; n; n = n->next) {
            const CUnit* u = n->removed ? nullptr : n->value;
            if (u && u->IsLandUnit() && u->controllerId == self)
                sum += u->GetDivisionCount();
        }
    }
    return sum;
}

/** Answers as the list's Contains does (every node, marked ones too), from a set of its units taken
 *  again once the list gained a node (its count grew) or lost one (its removals grew). The walks
 *  over the released armies ask of each: the list's own walk made them quadratic in the armies. */
class ListMembers {
public:
    // Keeps a reference to the list, which therefore has to outlive this object. The set is first
    // filled by the first question asked.
    explicit ListMembers(const CUnitList& list) : list_(list) {}
    bool Contains(const CUnit* unit)
    {
        // Both numbers are compared because a loss followed by a gain can leave the count as it
        // was. The flag covers the first call, when an empty list would match the zeros.
        if (!taken_ || list_.count != count_ || list_.removals != removals_) {
            units_.clear();
            units_.reserve(size_t(list_.count));
            for (const CLinkedListNode<CUnit*>* n = list_.head; n; n = n->next)
                units_.insert(n->value);
            count_ = list_.count;
            removals_ = list_.removals;
            taken_ = true;
        }
        return units_.contains(unit);
    }

private:
    const CUnitList& list_;
    absl::flat_hash_set<const CUnit*> units_;
    int32_t count_ = 0;
    uint32_t removals_ = 0;
    bool taken_ = false;
};

}  // namespace

// The first word of an area is its balance: above zero it lacks divisions, below zero it can spare
// some, and lack_list holds both kinds. Each lacking area walks the surplus armies and draws from
// them until its want is met; an army that is sent leaves the surplus, so no later area gets it
// again.
void CAIGarrisonAIPlan::TransferBetweenAreas()
{
    ListMembers inArmies(armies);
    CAIKing* king = KingOf(this);
    CGraphNode* home = country->GetCapitalGraphNode();
    // One lacking area besides the capital's is enough to end the home-only state, and the flag
    // stays cleared after this call.
    if (home_only)
        for (CGraphNode* area : lack_list)
            if (area != home && area->words[0] > 0) {
                home_only = false;
                break;
            }
    // Counts the surplus armies that can march. Areas other than home that border the enemy take
    // only these, so the count lets them be passed over without a walk.
    int32_t mobile = 0;
    for (auto* n = surplus.head; n; n = n->next)
        if (!n->removed && n->value && inArmies.Contains(n->value) && !n->value->HasImmobileDivision())
            ++mobile;

    for (CGraphNode* A : lack_list) {
        if (surplus.IsEmpty())
            break;
        // The cast serves only to compare pointers. An area that is no longer among the country's
        // nodes gets nothing.
        if (!country->graph_nodes.Contains(static_cast<CLandGraphNode*>(A)))
            continue;
        const bool farFront = A != home && A->BordersEnemy();
        if (farFront && mobile < 1)
            continue;
        // The want is a local copy that falls as armies are sent. In the home-only state the
        // capital's area asks for at least 100, so a lack of 3, or even a spare balance, becomes
        // 100.
        int32_t want = A->words[0];
        if (home_only && A == home && want < 100)
            want = 100;
        else if (want <= 0)
            continue;
        CProvince* T = BestGarrisonProvince(A, country, false);
        CProvince* port = BestGarrisonProvince(A, country, true);

        CLinkedListNode<CUnit*>* next = nullptr;
        for (auto* n = surplus.head; n && want > 0; n = next) {
            // Read before the body runs, since the node may be removed below.
            next = n->next;
            CUnit* U = n->removed ? nullptr : n->value;
            if (!U)
                continue;
            if (farFront && mobile < 1)
                break;
            // A unit gone from the game has left the agent's list first; it is not read.
            if (!inArmies.Contains(U) || GetCommandingAgent(U) != this || !U->AsLandUnit()) {
                surplus.RemoveNode(n);
                continue;
            }
            const bool immobile = U->HasImmobileDivision();
            if (farFront && immobile)
                continue;
            CGraphNode* S = AreaOfUnit(U);
            // An army already in the area does not help it, but stays in the surplus for other
            // areas.
            if (S == A)
                continue;
            // The army's area must still have divisions to spare. At a balance of -2, sending an
            // army of 2 brings it to 0, and the next army from there is dropped from the surplus
            // instead of stripping the area.
            if (!S || std::find(lack_list.begin(), lack_list.end(), S) == lack_list.end() || S->words[0] >= 0) {
                surplus.RemoveNode(n);
                continue;
            }
            // An army larger than the want is split: with 5 divisions and a want of 3, two go one
            // by one to a new army in the same province, which joins the surplus.
            if (U->GetDivisionCount() > want && U->GetDivisionCount() > 1) {
                CObjectId id;
                CLandUnit* rest = CreateArmy(id, U->province, U->GetController());
                if (rest) {
                    surplus.AddTail(rest);
                    // When the army was the last node, the walk would end here; pointing it at the
                    // new tail lets it reach the rest.
                    if (!next)
                        next = surplus.tail;
                    while (U->GetDivisionCount() > want && U->GetDivisionCount() > 1) {
                        const int32_t before = U->GetDivisionCount();
                        country->SendAddDivisionById(U->divisions.head->value, rest);
                        // If the order took no division away, another try would loop forever.
                        if (U->GetDivisionCount() == before)
                            break;
                    }
                }
            }
            CProvince* from = U->GetProvince();
            bool reachable = false;
            if (T) {
                if (MovesStayInGroup()) {
                    // The first test keeps two areas without a group from passing as the same
                    // group.
                    reachable = GroupOfArea(A) && GroupOfArea(A) == GroupOfArea(S);
                } else {
                    CLandPathFinder finder;
                    reachable = finder.FindPath(U, from, T);
                }
            }
            // Taken after the split and before any order, so the want and the area's balance
            // change by the same number.
            const int32_t divisions = U->GetDivisionCount();
            if (reachable) {
                // Tried before marching because it is open to immobile armies too; those are
                // skipped just below when it is not chosen.
                if (ShouldRedeployStrategically(U, static_cast<int32_t>(T->identifier))) {
                    TransferTrace("Garrison AI: %s strategically redeploys %d divisions from %s to %s.",
                                  country->GetName(), divisions, from->GetName(), T->GetName());
                    if (!immobile)
                        --mobile;
                    surplus.RemoveNode(n);
                    CMission::Cancel(U);
                    ReleaseArmy(U->AsLandUnit());
                    want -= divisions;
                    // Moves the giving area's balance toward zero: -5 with 2 divisions leaving
                    // becomes -3.
                    S->words[0] += divisions;
                    if (CCountry* controller = U->GetController())
                        controller->SendRedeployUnit(U, T->identifier);
                    continue;
                }
                if (immobile)
                    continue;
                --mobile;
                surplus.RemoveNode(n);
                want -= divisions;
                S->words[0] += divisions;
                CMission::Cancel(U);
                if (king)
                    king->AssignArmy(U->AsLandUnit());
                SendUnit(U, T, 0);
                continue;
            }
            // Zero from ShipArmy means accepted. Any other result, or a missing port or King, ends
            // the walk for this area; the army stays in the surplus for later areas.
            if (!port || !king || king->ShipArmy(U->AsLandUnit(), static_cast<int32_t>(port->identifier), 0) != 0)
                break;
            if (!immobile)
                --mobile;
            surplus.RemoveNode(n);
            want -= divisions;
            S->words[0] += divisions;
            TransferTrace("Garrison AI: %s ships size %d army from %s to %s. nAreaLack = %d", country->GetName(),
                          divisions, from->GetName(), port->GetName(), want);
        }
    }
}

void CAIGarrisonAIPlan::SendExpeditionaryForces()
{
    CAIKing* king = KingOf(this);
    CGraphNode* X = ally_target;
    if (surplus.IsEmpty() || !X || !king)
        return;
    // Foreign divisions count in the total and also as already sent. With 4 foreign, 96 own and a
    // ratio of 0.1 the quota is 10 and the count starts at 4. The limit is tested before each
    // army, so the last one may overshoot it.
    const int32_t foreign = ForeignDivisionsControlledBy(country);
    const int32_t quota = RoundHalfEven(static_cast<float>(foreign + country->units.CountLandDivisions(true)) *
                                        country->ai_prefs.exp_force_ratio);
    const CProvince* Q = nullptr;
    for (auto* n = X->provinces.head; n && !Q; n = n->next)
        if (!n->removed && n->value && n->value->sea_zone >= 1)
            Q = n->value;
    if (!Q)
        return;
    // Taken once and lowered by hand below. A result of zero or less means the area needs nothing
    // and the loop does not start.
    int32_t capacity = king->GetNodeShortfall(X);
    int32_t shipped = foreign;
    ListMembers inArmies(armies);
    CLinkedListNode<CUnit*>* next = nullptr;
    for (auto* n = surplus.head; n && shipped < quota && capacity > 0; n = next) {
        next = n->next;
        CUnit* U = n->removed ? nullptr : n->value;
        if (!U)
            continue;
        if (!inArmies.Contains(U) || GetCommandingAgent(U) != this || !U->AsLandUnit()) {
            surplus.RemoveNode(n);
            continue;
        }
        if (U->HasImmobileDivision())
            continue;
        CGraphNode* area = AreaOfUnit(U);
        // An army in the target area or in one linked to it by an edge is not shipped. One with
        // province 0 stands in no area and skips this test.
        if (U->province != 0) {
            CLinkedListNode<CGraphEdge*>* edge = nullptr;
            if (area)
                area->edges.FindByTarget(edge, X);
            if (area == X || edge)
                continue;
        }
        const CProvince* from = U->GetProvince();
        // A refusal concerns this army alone, so the next one is tried, unlike in the transfers
        // between areas.
        if (king->ShipArmy(U->AsLandUnit(), static_cast<int32_t>(Q->identifier), 0) != 0)
            continue;
        const int32_t divisions = U->GetDivisionCount();
        if (area)
            area->words[0] += divisions;
        X->words[0] -= divisions;
        shipped += divisions;
        capacity -= divisions;
        TransferTrace("Garrison AI: %s ships size %d army from %s to %s.", country->GetName(), divisions,
                      from ? from->GetName() : "", Q->GetName());
    }
}
