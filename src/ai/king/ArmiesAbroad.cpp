// The King moves land armies between agents and countries: a panicking front gets the nearest armies
// of its node, idle armies on foreign ground go to an ally, a front or home, and another agent's army
// is handed to the transport minister for a sea move.
#include "ai/AIKing.h"

#include <vector>

#include "ai/air/AirPlans.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/transport/TransportMinister.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

template <typename... Args>
void AbroadTrace(const char*, Args...)
{
}

// Null for a missing agent and for one that is no front, so the result alone tells the two cases
// apart from a front.
CAIFrontPlan* AsFront(CAIAgent* agent) { return agent && agent->IsFront() ? dynamic_cast<CAIFrontPlan*>(agent) : nullptr; }

bool StandsIn(const CUnit* u, const CGraphNode* node)
{
    const CProvince* p = u->GetProvince();
    return node && p && p->graph_node == node;
}

/** A land path exists from the unit's province and passes no province without infrastructure. */
bool HasRoadTo(CUnit* u, CProvince* to)
{
    CProvince* from = u->GetProvince();
    // The plain land search: the province in need borders the enemy that the opponent's own search avoids.
    CLandPathFinder finder;
    if (!from || !to || !finder.FindPath(u, from, to))
        return false;
    // After a successful search the finder itself is the list of the path's provinces.
    for (const CLinkedListNode<CProvince*>* n = finder.head; n; n = n->next)
        if (n->value && n->value->HasZeroInfrastructure())
            return false;
    return true;
}

// Null for a province without a node and for one whose node is no land node; callers have to allow
// for that.
CGraphComponent* LandMassOf(const CProvince* p)
{
    CLandGraphNode* land = p && p->graph_node ? p->graph_node->AsLandNode() : nullptr;
    return land ? land->component : nullptr;
}

}  // namespace

// Works greedily: each round scores the armies standing in the node of the province in need, takes
// the one with the lowest score and starts again. Returns the divisions given, which may fall
// short of the count but do not exceed it, as armies go whole.
int32_t CAIKing::RequestDivisions(int32_t count, CAIFrontPlan* front, int32_t provinceId)
{
    CCountry* c = country;
    CProvince* T = ProvinceAt(provinceId);
    if (!c || !front || !T)
        return 0;
    AbroadTrace("%s: Front %s urgently requests %d more divisions.", c->GetName(), front->GetName(), count);
    const CGraphNode* node = T->graph_node;
    CAIAgent* garrison = static_cast<CAIAgent*>(GetGarrisonAI());
    int32_t total = 0;
    int32_t garrisoned = 0;
    for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u || !u->IsLandUnit() || u->province == 0 || !StandsIn(u, node))
            continue;
        total += u->GetDivisionCount();
        if (garrison && GetCommandingAgent(u) == garrison)
            garrisoned += u->GetDivisionCount();
    }
    // A total of zero would divide by zero in the share below, and an empty front would do the
    // same in the random index.
    if (total == 0 || count <= 0 || front->IsEmpty())
        return 0;
    // Measured once, before any army is taken, so it does not fall from round to round: 30
    // garrison divisions of 100 give 0.3 throughout.
    const float garrisonShare = static_cast<float>(garrisoned) / static_cast<float>(total);
    int32_t given = 0;
    // An army redeployed keeps its agent: it is not offered twice.
    CUnitList picked;
    while (given < count) {
        // 1. Where the need is measured from.
        const int32_t index = plat::Random() % front->GetCount();
        const CAIFrontProvince* originRecord = nullptr;
        int32_t i = 0;
        for (CLinkedListNode<CAIFrontProvince*>* n = front->head; n; n = n->next, ++i)
            if (i == index)
                originRecord = n->value;
        const uint32_t origin = originRecord ? static_cast<uint32_t>(originRecord->provinceId) : T->identifier;
        CUnit* best = nullptr;
        float bestScore = 100000.0f;
        const int32_t frontDivisions = front->landUnits.SumDivisionCounts();
        for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next) {
            CUnit* U = n->removed ? nullptr : n->value;
            if (!U || U->deleting || !U->IsLandUnit() || U->IsInBattle() || U->retreating || U->province == 0 ||
                !StandsIn(U, node))
                continue;
            CAIAgent* agent = GetCommandingAgent(U);
            const int32_t divs = U->GetDivisionCount();
            // Armies are not split here: with 5 asked and 3 given, an army of 3 is passed over and
            // one of 2 still fits.
            if (agent == front || divs < 1 || picked.Contains(U) || given + divs > count || U->HasImmobileDivision() ||
                U->HasLockedDivision())
                continue;
            // Lower is better. The additions below act as extra distance: an army 30 away that
            // belongs to another front counts as 130 and loses to a free one at 90.
            float score = static_cast<float>(GetProvinceDistance(origin, U->province));
            if (agent && agent->IsPlan() && agent->IsTransportMinister())
                score += 20.0f;
            if (IsParatrooperArmy(U))
                if (const CProvince* base = FindAirBaseNear(static_cast<int32_t>(U->province));
                    base && base->graph_node == node)
                    score += 40.0f;
            if (agent && agent == garrison) {
                // The garrison keeps its army only if its share is not above the preferred minimum
                // and the front already has two divisions per province. A front of 5 provinces
                // with 9 divisions may still draw on it; with 10 it may not.
                if (!(garrisonShare > c->ai_prefs.min_garrison_prop) && frontDivisions >= 2 * front->GetCount())
                    continue;
            } else if (CAIFrontPlan* G = AsFront(agent)) {
                score += 100.0f;
                const int32_t gDivisions = G->landUnits.SumDivisionCounts();
                // Another front gives only after 120 updates, under clearly less pressure, and if
                // it keeps a division per province. At a pressure of 2 there, the asking front
                // needs at least 2.5.
                if (G->updateCount < 120 || 1.25f * G->GetPressure() > front->GetPressure() ||
                    gDivisions - divs < G->GetCount())
                    continue;
                const CProvince* at = U->GetProvince();
                // On the enemy's border at least two idle armies must stand in the province before
                // one may leave.
                if (at && at->BordersEnemyProvince(false) && G->CountIdleArmiesIn(static_cast<int32_t>(U->province)) < 2)
                    continue;
                // Once the asking front has a division per province, enemy divisions per own
                // division are compared, with the giver counted as if the army had left. At 20
                // against 10 here and 15 against 8 - 2 there, 2.0 is below 2.5 and the army stays.
                if (frontDivisions >= front->GetCount()) {
                    const float mine = static_cast<float>(front->enemyDivisions) /
                                       (frontDivisions == 0 ? 0.00001f : static_cast<float>(frontDivisions));
                    const float theirs = static_cast<float>(G->enemyDivisions) / static_cast<float>(gDivisions - divs);
                    if (mine < theirs)
                        continue;
                }
            }
            // Tested before the road, so the path search runs only for an army that would become
            // the best. Among equal scores the earlier in the unit list stays.
            if (best && score >= bestScore)
                continue;
            // An army already in the province, or standing where there is no infrastructure, is
            // accepted without a path search.
            if (U->province != T->identifier && !U->GetProvince()->HasZeroInfrastructure() && !HasRoadTo(U, T))
                continue;
            best = U;
            bestScore = score;
        }
        if (!best)
            break;
        // Read before the army changes hands, since the transport plan it may belong to has to be
        // cancelled first.
        CAIAgent* giver = GetCommandingAgent(best);
        AbroadTrace("%s: Unit %s (%d divs) in %s belonging to %s given to requesting agent.", c->GetName(),
                    best->GetName(), best->GetDivisionCount(), best->GetProvince()->GetName(),
                    AsFront(giver) ? "Front" : giver == garrison && giver ? "Garrison" : "an other agent");
        given += best->GetDivisionCount();
        picked.AddTail(best);
        if (giver && giver->IsPlan() && giver->IsTransportMinister())
            giver->Cancel();
        if (ShouldRedeployStrategically(best, static_cast<int32_t>(T->identifier))) {
            if (CCountry* controller = best->GetController())
                controller->SendRedeployUnit(best, T->identifier);
        } else {
            front->AssignArmy(best->AsLandUnit());
            SendUnit(best, T, 0);
        }
    }
    return given;
}

// Finds the nearest own province and the nearest own port in one walk, then tries strategic
// redeployment, marching and shipping in that order, stopping at the first that works.
void CAIKing::BringArmyHome(CLandUnit* army)
{
    CCountry* c = country;
    CProvince* at = army ? army->GetProvince() : nullptr;
    if (!c || !at)
        return;
    CProvince* home = nullptr;
    CProvince* port = nullptr;
    float homeDistance = 1000000.0f;
    float portDistance = 1000000.0f;
    for (CLinkedListNode<CLandGraphNode*>* gn = c->graph_nodes.head; gn; gn = gn->next) {
        CGraphNode* g = gn->removed ? nullptr : gn->value;
        if (!g || g->provinces.IsEmpty())
            continue;
        CGraphEdgeList::Node* edge = nullptr;
        if (at->graph_node)
            g->edges.FindByTarget(edge, at->graph_node);
        for (CLinkedListNode<CProvince*>* pn = g->provinces.head; pn; pn = pn->next) {
            CProvince* q = pn->removed ? nullptr : pn->value;
            if (!q)
                continue;
            float d = static_cast<float>(GetProvinceDistance(q->identifier, at->identifier));
            // Favours areas directly linked to the army's own: a linked province 300 away counts
            // as -700 and beats an unlinked one at 50. Both the home and the port choice use this
            // figure.
            if (edge)
                d -= 1000.0f;
            if (d < homeDistance) {
                homeDistance = d;
                home = q;
            }
            if (q->sea_zone > 0 && d < portDistance) {
                portDistance = d;
                port = q;
            }
        }
    }
    if (!home)
        return;
    if (ShouldRedeployStrategically(army, static_cast<int32_t>(home->identifier))) {
        c->SendRedeployUnit(army, home->identifier);
        return;
    }
    // Zero means the order was accepted; only a refused march leads on to the sea.
    if (SendUnit(army, home, 0) == 0)
        return;
    AITransportMinister* minister = GetTransportMinister();
    // Every test comes before the transport fields are written, so an army that cannot be shipped
    // keeps the values it had.
    if (port && minister && minister->IsActive() && army->province != port->identifier && army->CanTakeOrders() &&
        minister->CanShip(army, static_cast<int32_t>(port->identifier))) {
        AITransportMinister::SetTransportFields(army, army->stagingProvince, static_cast<int32_t>(port->identifier), 0);
        minister->AssignArmy(army);
    }
}

void CAIKing::HandOverArmiesAbroad()
{
    CCountry* c = country;
    if (!c)
        return;
    // The hand-overs change the unit lists: the walk goes over a copy.
    std::vector<CUnit*> all;
    for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next)
        if (!n->removed && n->value)
            all.push_back(n->value);
    // Each unit of the copy is listed still while the list has lost no node since it was taken.
    const uint32_t removals = c->units.removals;
    for (CUnit* u : all) {
        // The pointer is only compared here, not read, as the unit may be gone since the copy was
        // made. The full search runs only once the list has lost a node.
        if (c->units.removals != removals && !c->units.Contains(u))
            continue;
        CLandUnit* army = u->AsLandUnit();
        CProvince* P = army ? army->GetProvince() : nullptr;
        CCountry* C = P ? P->controller : nullptr;
        if (!army || army->deleting || !C || C == c || army->province == 0)
            continue;
        CAIAgent* agent = GetCommandingAgent(army);
        // Only armies under the King himself or the garrison are moved. The null test keeps an
        // army without an agent from matching a missing garrison.
        if (agent != this && (!agent || agent != static_cast<CAIAgent*>(GetGarrisonAI())))
            continue;
        if (army->HasLockedDivision() || army->IsMoving() || army->retreating || army->IsInBattle())
            continue;
        // On the ground of a country we are at war with the army is left where it is; on that of
        // one neither hostile nor allied it is sent home.
        if (c->IsAtWarWith(C->GetIndex()))
            continue;
        if (!C->IsAlliedWith(c->GetIndex())) {
            BringArmyHome(army);
            continue;
        }
        CGraphComponent* M = LandMassOf(P);
        const bool immobile = army->HasImmobileDivision();
        if (!immobile && !M) {
            BringArmyHome(army);
            continue;
        }
        const uint32_t lead = M ? M->ChooseLeadCountry(c) : kNoCountryId;
        const bool dominated = M && lead == c->GetIndex();
        // The order of the tests matters: the land mass can be null here only for an immobile
        // army, and the first test then keeps it from being read.
        if (immobile || dominated || !M->BordersEnemy()) {
            CAIFrontPlan* holder = nullptr;
            // Where the country itself leads the land mass, the first front that holds the army's
            // province takes it. Without such a front it goes home.
            if (dominated)
                for (CLinkedListNode<CAIAgent*>* fn = fronts.head; fn && !holder; fn = fn->next) {
                    CAIFrontPlan* f = fn->removed ? nullptr : AsFront(fn->value);
                    if (f && f->FindProvince(static_cast<int32_t>(P->identifier)))
                        holder = f;
                }
            if (holder)
                holder->AssignArmy(army);
            else
                BringArmyHome(army);
            continue;
        }
        CCountry* D = ::GetCountry(lead);
        if (!D || D == c)
            continue;
        // With 50 land divisions and a ratio of 0.1, 5 may serve abroad. If 3 already do, an army
        // of 2 is handed over and one of 3 goes home.
        const int32_t allowed = RoundHalfEven(static_cast<double>(total_land_divisions) *
                                              static_cast<double>(c->ai_prefs.exp_force_ratio));
        // The country's own list of those it sends no expeditionary force to.
        if (c->ai_prefs.no_exp_forces_to.Contains(D->GetIndex()) ||
            army->GetDivisionCount() + foreign_divisions > allowed) {
            BringArmyHome(army);
            continue;
        }
        AbroadTrace("%s turns '%s' over to %s", c->GetName(), army->GetName(), D->GetName());
        c->SendGiveUnitControl(army, D->GetIndex());
        // Raised at once, so the next army of this walk is measured against the new total.
        foreign_divisions += army->GetDivisionCount();
    }
}

// Returns 0 when the minister took the army, 1 when it already stands in the target, 2 when the
// minister cannot ship it, and 3 when there is no active minister, no army or the army cannot take
// orders. Anything but 0 leaves the army's fields and agent unchanged.
int32_t CAIKing::ShipArmy(CLandUnit* army, int32_t provinceId, uint8_t flag)
{
    AITransportMinister* minister = GetTransportMinister();
    if (!minister || !minister->IsActive() || !army)
        return 3;
    if (static_cast<int32_t>(army->province) == provinceId)
        return 1;
    if (!army->CanTakeOrders())
        return 3;
    if (!minister->CanShip(army, provinceId))
        return 2;
    // The staging province is handed back as it was; only the target and the flag are new.
    AITransportMinister::SetTransportFields(army, army->stagingProvince, provinceId, flag);
    minister->AssignArmy(army);
    return 0;
}
