// The King's Generals, its reactions to war, peace and territory, and the foreign units it holds.
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIGeneral.h"
#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/king/MapMeasures.h"
#include "core/Log.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

/** The province's graph node is its controller's capital node. */
bool IsCapitalNodeOfController(const CGraphNode* node)
{
    // False for a missing node and for one without a controller. The result decides a General's
    // place in the list and its score for neighbouring armies.
    const CCountry* controller = node ? node->GetController() : nullptr;
    return controller && controller->GetCapitalGraphNode() == node;
}

}  // namespace

CAIGeneral* CAIKing::FindGeneral(const CGraphNode* node) const
{
    for (const CLinkedListNode<CAIGeneral*>* n = generals.head; n; n = n->next)
        if (!n->removed && n->value && n->value->node == node)
            return n->value;
    return nullptr;
}

void CAIKing::AddGeneral(CGraphNode* node)
{
    // Keeps the rule of one General per node, on which FindGeneral relies when it returns the
    // first match.
    if (!node || FindGeneral(node))
        return;
    auto* general = new CAIGeneral(this);
    general->SetParent(this);
    AddChild(general);
    // Capital Generals go to the front, and list order matters: AssignArmyToGeneral keeps the
    // earlier one on equal scores.
    if (IsCapitalNodeOfController(node))
        generals.AddHead(general);
    else
        generals.AddTail(general);
    // Started last, when the General is already a child of the King and in the list.
    general->StartForNode(node);
}

bool CAIKing::CancelGeneral(const CGraphNode* node)
{
    CAIGeneral* general = FindGeneral(node);
    if (!general)
        return false;
    general->Cancel();
    return true;
}

void CAIKing::OnGraphNodeAdded(CGraphNode* node)
{
    if (!node || !IsActive())
        return;
    AddGeneral(node);
    PostAddOwnerArea();
}

void CAIKing::OnGraphNodeRemoved(CGraphNode* node)
{
    if (!node)
        return;
    // Each cancellation takes the General out of the list; one that stays listed ends the loop.
    while (CAIGeneral* general = FindGeneral(node)) {
        general->Cancel();
        if (FindGeneral(node) == general)
            generals.Remove(general);
    }
}

// Picks the General in charge of the army's own node, or else the one with the lowest score, and
// offers the army to that one alone. If it declines, the result is false and no second choice is
// tried.
bool CAIKing::AssignArmyToGeneral(CLandUnit* army)
{
    if (!army || army->province == 0 || !army->CanTakeOrders() || army->deleting)
        return false;
    const CProvince* at = army->GetProvince();
    const CGraphNode* node = at ? at->graph_node : nullptr;
    CAIGeneral* best = nullptr;
    float bestScore = 0.0f;
    for (CLinkedListNode<CAIGeneral*>* n = generals.head; n; n = n->next) {
        CAIGeneral* general = n->removed ? nullptr : n->value;
        // A General's HasUnit asks its watched units.
        if (!general || general_lists.Contains(*general, general->units, army) ||
            general_lists.Contains(*general, general->armies, army))
            continue;
        const CGraphNode* theirs = general->node;
        if (theirs == node && node) {
            best = general;
            break;
        }
        // A neighbouring node scores 0 if it is its controller's capital and 1 otherwise; others
        // score the squared distance to their first province, so 30 by 40 map units away gives
        // 2500. With nothing to measure, the score is bestScore + 1, which can only win while no
        // General has been chosen.
        float score;
        if (node && theirs && HasGraphEdgeTo(node, theirs))
            score = IsCapitalNodeOfController(theirs) ? 0.0f : 1.0f;
        else if (theirs && at && theirs->provinces.head && theirs->provinces.head->value)
            score = SquaredMapDistance(at, theirs->provinces.head->value);
        else
            score = bestScore + 1.0f;
        if (!best || score < bestScore) {
            best = general;
            bestScore = score;
        }
    }
    return best ? best->AssignArmy(army) : false;
}

bool CAIKing::AssignFleetToAdmiral(CNavalUnit* fleet)
{
    CAIAdmiral* navy = GetAdmiral();
    if (!fleet || !navy || !fleet->CanTakeOrders() || fleet->deleting)
        return false;
    return navy->AssignFleet(fleet);
}

// Territory reactions

void CAIKing::RunLandDecisions()
{
    // Fronts are rebuilt before the land forces are shared out, the same order OnPeace follows.
    BuildFronts();
    DistributeLandForces();
}

void CAIKing::OnWar(CCountry* a, CCountry* b)
{
    if ((a != country && b != country) || !country || country->IsMilitarilyControlledByHuman())
        return;
    // The garrison's units go back to the King first, so that they are his when the forces are
    // distributed below.
    if (CAIGarrisonAIPlan* garrison = GetGarrisonAI())
        garrison->ReturnUnitsToKing(true);
    auto* computer = dynamic_cast<CAICountry*>(country);
    // The civil war flag works once: the first war after it is set clears it and only
    // redistributes the forces, without building fronts.
    if (computer && computer->civil_war) {
        computer->civil_war = 0;
        DistributeLandForces();
        return;
    }
    RunLandDecisions();
}

void CAIKing::OnPeace(CCountry* a, CCountry* b)
{
    // A peace counts only when it ends the country's last war; while another war goes on nothing
    // is rebuilt.
    if (!IsActive() || (a != country && b != country) || !country || country->IsAtWar())
        return;
    BuildFronts();
    CountForeignArmies();
    DistributeLandForces();
    PostAddOwnerArea();
}

void CAIKing::OnProvinceControlChanged(CCountry* previous, CProvince* province)
{
    if (!province || !country || !IsActive() || country->IsMilitarilyControlledByHuman())
        return;
    // Only a province the country gained or lost matters; changes between two other countries are
    // ignored.
    if (province->controller != country && previous != country)
        return;
    if (IsAnyFrontUpdating())
        return;
    CountForeignArmies();
    RunLandDecisions();
}

void CAIKing::OnProvinceOwnerChanged(CCountry* previous, CProvince* province)
{
    if (!IsActive() || !province)
        return;
    // Relies on the owner field already holding the new owner, with the old one passed in as
    // `previous`.
    if (province->owner == country) {
        provinces.AddTail(province);
        province->ai_agent = GetId();
    } else if (previous == country) {
        provinces.Remove(province);
    }
}

void CAIKing::OnArmyCombatEnded(CLandUnit* army)
{
    // An army in battle is no candidate for army tasks, so the end of its combat is the moment to
    // serve them again. This applies only while the King commands it himself.
    if (army && army->ai_agent == GetId() && army->CanTakeOrders())
        RequestTaskProcessing(5);
}

void CAIKing::OnFleetCombatEnded(CNavalUnit* fleet)
{
    if (fleet && fleet->ai_agent == GetId() && fleet->CanTakeOrders())
        RequestTaskProcessing(6);
}

// Foreign units

void CAIKing::CountForeignArmies()
{
    // Rebuilt from scratch on each call, so armies that were returned or lost drop out without any
    // bookkeeping.
    foreign_armies.RemoveAll();
    if (!country)
        return;
    const uint32_t self = country->GetIndex();
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id) {
        CCountry* other = CountryTable[id];
        // Only countries that count as friendly are searched for units under this country's
        // control.
        if (!other || other == country || !country->IsFriendly(id))
            continue;
        for (CLinkedListNode<CUnit*>* n = other->units.head; n; n = n->next) {
            CUnit* unit = n->removed ? nullptr : n->value;
            if (unit && unit->IsLandUnit() && unit->controllerId == self)
                foreign_armies.AddTail(unit);
        }
    }
    foreign_divisions = foreign_armies.SumDivisionCounts();
    // The total includes the foreign divisions: 40 own and 10 foreign give 50. ReturnForeignUnits
    // derives its limit from this sum, so CountForeignArmies has to run before it.
    total_land_divisions = country->units.CountLandDivisions(true) + foreign_divisions;
}

void CAIKing::ReturnForeignUnits()
{
    if (!country)
        return;
    // With 50 divisions in total and a ratio of 0.2, up to 10 foreign divisions may be kept.
    const int32_t limit = RoundHalfEven(double(float(total_land_divisions) * country->ai_prefs.exp_force_ratio));
    const uint32_t self = country->GetIndex();
    // Works on a copy, because returned units are removed from foreign_armies inside the loop.
    std::vector<CUnit*> walk;
    for (CLinkedListNode<CUnit*>* n = foreign_armies.head; n; n = n->next)
        if (!n->removed && n->value)
            walk.push_back(n->value);
    for (CUnit* unit : walk) {
        CCountry* owner = unit->GetOwner();
        if (unit->province == 0 || unit->IsInBattle() || unit->currentCombat || unit->retreating || !owner ||
            owner == country)
            continue;
        const uint32_t ownerId = owner->GetIndex();
        // A unit may stay if one of the two countries is the other's master, or if its owner is at
        // war and an ally.
        const bool mayStay = MasterIdOf(country) == ownerId || MasterIdOf(owner) == self ||
                             (owner->IsAtWar() && country->IsAlliedWith(ownerId));
        // Tests the count without this unit. With a limit of 10 and 14 foreign divisions, a unit
        // of 3 goes back since 11 is above 10; for the next unit of 3 the test gives 8, so it may
        // stay. The rest can thus remain slightly above the limit.
        if (mayStay && foreign_divisions - unit->GetDivisionCount() <= limit) {
            const CProvince* at = unit->GetProvince();
            CLandGraphNode* node = at && at->graph_node ? at->graph_node->AsLandNode() : nullptr;
            const CGraphComponent* component = node ? node->component : nullptr;
            if (!component)
                continue;
            const uint32_t dominant = component->ChooseLeadCountry(country);
            // Even a unit within the limit goes back when the land mass it stands on has a lead
            // country other than its owner. Without a valid lead country, it stays.
            if (dominant >= uint32_t(kCountryTableSize) || !CountryTable[dominant] || dominant == ownerId)
                continue;
        }
        // The move and the mission are ended before control passes on, so that no order given here
        // runs on under the owner.
        if (!unit->movePath.IsEmpty())
            StopUnit(unit);
        CMission::Cancel(unit);
        country->SendSetUnitControl(unit);
        foreign_armies.Remove(unit);
        // Keeps the running count right for the limit test on the next unit.
        foreign_divisions -= unit->GetDivisionCount();
    }
}

void CAIKing::HandBackAlliedProvinces()
{
    if (!country || !country->IsAtWar())
        return;
    std::vector<CProvince*> collected;
    // Several of the country's nodes can belong to one land mass; remembering those already
    // handled keeps a province from being collected twice.
    std::vector<const CGraphComponent*> seen;
    for (CLinkedListNode<CLandGraphNode*>* n = country->graph_nodes.head; n; n = n->next) {
        const CGraphComponent* component = n->removed || !n->value ? nullptr : n->value->component;
        // A land mass that borders an enemy is left out as a whole, so provinces are handed back
        // only away from the fighting.
        if (!component || component->BordersEnemy())
            continue;
        bool done = false;
        for (const CGraphComponent* c : seen)
            done = done || c == component;
        if (done)
            continue;
        seen.push_back(component);
        for (const CLinkedListNode<CLandGraphNode*>* m = component->head; m; m = m->next) {
            const CLandGraphNode* node = m->removed ? nullptr : m->value;
            if (!node || node->GetController() != country)
                continue;
            for (const CLinkedListNode<CProvince*>* p = node->provinces.head; p; p = p->next) {
                CProvince* province = p->removed ? nullptr : p->value;
                if (province && province->controller == country && province->owner && province->owner != country &&
                    country->IsAlliedWith(province->owner->GetIndex()))
                    collected.push_back(province);
            }
        }
    }
    // Events are sent only after all lists have been walked, since a change of control may alter
    // the very lists the search goes through.
    for (CProvince* province : collected) {
        auto* event = new CKVEvent18(_CKVEVT_PROVCHANGECONTROL_, province->owner->GetId());
        event->SetU32At14(province->identifier);
        SendEventNow(event);
    }
    // Done once after the last province instead of once per province, and not at all if nothing
    // was handed back.
    if (!collected.empty())
        RecomputeGraphConnectivity();
}

void CAIKing::SendUnitsHome()
{
    if (!country || country->IsAtWar())
        return;
    bool hasNavalBase = false;
    // The search ends at the first naval base found among the owned provinces.
    for (CLinkedListNode<uint32_t>* n = country->owned_provinces.head; n && !hasNavalBase; n = n->next)
        if (const CProvince* p = n->removed ? nullptr : ProvinceAt(int32_t(n->value)))
            hasNavalBase = p->GetNavalBase() != nullptr;
    CProvince* capital = ProvinceAt(country->GetEffectiveCapitalId());
    for (CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
        CUnit* unit = n->removed ? nullptr : n->value;
        // Only exiled units standing still are handled; one already on its way is not given a
        // second order.
        if (!unit || !unit->exiled || !unit->movePath.IsEmpty())
            continue;
        CProvince* at = unit->GetProvince();
        CLandPathFinder finder;
        // A unit that cannot reach the capital by land, or has no position or no capital to go to,
        // is disbanded instead. The method then returns at once, as the list being walked may have
        // changed, so one call disbands at most one unit.
        if (!capital || !at || !finder.FindPath(unit, at, capital)) {
            country->SendRequestDisbandUnit(unit);
            return;
        }
        auto* event = new CKVEvent30(_CKVEVT_UNITMOVE_ADD_DEST_, kUnitServerId);
        event->SetId(14, unit->GetId());
        event->SetU16(20, uint16_t(capital->identifier));
        event->SetU8(22, 1);
        event->SetU8(23, 0);
        event->SetId(24, kNullId);
        RouteEventNow(event);
    }
    // Without a naval base, idle fleets are disbanded too, again one per call. Moving fleets are
    // left until they stop.
    if (!hasNavalBase)
        for (CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
            CUnit* unit = n->removed ? nullptr : n->value;
            if (unit && unit->IsNavalUnit() && unit->movePath.IsEmpty()) {
                country->SendRequestDisbandUnit(unit);
                return;
            }
        }
}

void CAIKing::DeployDirectly() {}

bool CAIKing::IsAnyFrontUpdating() const { return false; }
