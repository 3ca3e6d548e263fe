/*
 * Takes in, tracks and hands back the armies and fleets of a country's sea transport, and answers
 * whether an army can be shipped. Units enter through AssignArmy and TakeFleet and leave through
 * the release methods or ReturnArmyToKing. In between, OnArmyMoved and OnFleetMoved react to
 * arrivals, while the timer runs the transport pass. An army's route lives in its own staging and
 * target fields, which GetNextLeg turns into the next stop. Orders and merges can change the unit
 * lists, so code that sends divisions away collects them first.
 */
#include "ai/transport/TransportMinister.h"

#include <vector>

#include "ai/AIKing.h"
#include "ai/transport/TransportRules.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "scenario/ScenarioInfo.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// This type and the next are the only warships TakeFleet keeps beside the transports.
constexpr int32_t kLightCruiserType = 22;
constexpr int32_t kDestroyerType = 25;

}  // namespace

AITransportMinister::AITransportMinister(CAIAgent* king) : CAIPlan(king) { parent = king; }

void AITransportMinister::Start()
{
    CAIPlan::Start();
    priority = kPriority;
    PostAITick(1, 0);
}

void AITransportMinister::Stop()
{
    CAIAgent* king = GetOwner();
    for (CLinkedListNode<CUnit*>* n = escort_fleets.head; n;) {
        // The next node is read before the fleet is handed over, because the King's AssignFleet
        // may change the list being walked.
        CLinkedListNode<CUnit*>* next = n->next;
        CUnit* fleet = n->removed ? nullptr : n->value;
        n = next;
        // The owner must be a different agent, or the minister would assign the fleet to itself.
        if (fleet && fleet->IsNavalUnit() && king && king != this)
            king->AssignFleet(fleet->AsNavalUnit());
    }
    escort_fleets.RemoveAll();
    sea_zone_tallies.clear();
    invasion_groups.clear();
    invasion_provinces.RemoveAll();
    CAIPlan::Stop();
}

void AITransportMinister::OnTimer(uint32_t)
{
    RunTransportPass();
    // Without a loaded scenario the longer interval of 4 days applies.
    const bool combat = GlobalData.scenario && GlobalData.scenario->combat;
    PostAITick(combat ? 2 : 4, 0);
}

bool AITransportMinister::AssignArmy(CLandUnit* army, bool cancelOrders)
{
    if (!army || !IsActive() || army->deleting)
        return false;
    if (cancelOrders)
        CMission::Cancel(army);
    AssignUnit(army);
    return true;
}

void AITransportMinister::ReleaseArmy(CLandUnit* army)
{
    if (!army)
        return;
    cargo_armies.Remove(army);
    CMission::Cancel(army);
    // Clearing the fields stops the old staging port and target from steering the army under its
    // next commander.
    SetTransportFields(army, 0, 0, 0);
}

bool AITransportMinister::TakeFleet(CNavalUnit* fleet, bool fresh)
{
    if (!fleet || !IsActive())
        return false;
    // A fleet from a saved game keeps its mission and all its ships, so none of the splitting
    // below applies.
    if (!fresh) {
        AssignUnit(fleet);
        return true;
    }
    CMission::Cancel(fleet);
    // Rounded up: 5 transports keep three escorts, 4 keep two and a single one keeps one.
    int32_t quota = (fleet->CountTransports() + 1) / 2;
    std::vector<CDivision*> moved;
    for (CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next) {
        CDivision* d = n->removed ? nullptr : n->value;
        if (!d)
            continue;
        const int32_t type = int32_t(d->base_type);
        if (type == kDivisionBaseTransport)
            continue;
        // Escorts are kept in list order until the quota is used up; further ones leave with the
        // other warships.
        if ((type == kLightCruiserType || type == kDestroyerType) && quota > 0) {
            --quota;
            continue;
        }
        moved.push_back(d);
    }
    // The divisions were gathered beforehand, so sending them off cannot disturb the walk over the
    // fleet's list. No new fleet is made when nothing has to leave.
    if (!moved.empty() && country) {
        // The rest sails on as a fleet of its own, which the King collects later.
        const CObjectId id = transport::SendNewFleetAt(country, fleet->province);
        for (CDivision* d : moved)
            country->SendAddDivision(id, d);
    }
    AssignUnit(fleet);
    return true;
}

void AITransportMinister::ReleaseFleet(CNavalUnit* fleet)
{
    // The caller need not know which role the fleet had, so it is taken out of both lists.
    shipping_fleets.Remove(fleet);
    escort_fleets.Remove(fleet);
}

void AITransportMinister::ReturnArmyToKing(CLandUnit* army)
{
    if (!army)
        return;
    // The release comes first because it cancels the mission and clears the transport fields; done
    // afterwards, it would wipe out whatever the King had just ordered.
    ReleaseArmy(army);
    CAIAgent* king = GetOwner();
    if (king && king != this)
        king->AssignArmy(army);
}

void AITransportMinister::SetTransportFields(CLandUnit* army, int32_t stagingProvince, int32_t target,
                                             uint8_t invasion)
{
    // The owner's builder: every army has one, whoever controls it, and the fields are the army's.
    if (!army || !army->GetOwner())
        return;
    army->GetOwner()->SendTransportFields(army, stagingProvince, target, invasion);
}

void AITransportMinister::OnArmyMoved(CLandUnit* army)
{
    if (!army || !IsActive() || army->IsMoving())
        return;
    const int32_t leg = GetNextLeg(army);
    const CProvince* next = ProvinceAt(leg);
    const int32_t seaZone = PortSeaZoneOf(leg);
    // The journey is over when the next stop is not a land province with a port, or when the army
    // stands on its target.
    if (!next || next->IsWater() || seaZone <= 0 || int32_t(army->province) == army->target) {
        ReturnArmyToKing(army);
        return;
    }
    CNavalUnit* fleet = army->GetCarryingFleet();
    // An army ashore needs nothing here, and a fleet already off the port or putting troops ashore
    // must not be sent away.
    if (!fleet || int32_t(fleet->province) == seaZone || IsUnloading(fleet))
        return;
    // Transports nobody needs for this leg stay behind for other armies.
    const int32_t spare = fleet->CountTransports() - fleet->CountTransportedDivisions();
    // A fleet with 8 transports carrying 5 divisions leaves 3 behind.
    if (spare > 0)
        SplitTransports(fleet, spare);
    SendFleetTo(fleet, seaZone);
}

void AITransportMinister::OnFleetMoved(CNavalUnit* fleet)
{
    if (!fleet || (country && country->IsMilitarilyControlledByHuman()) || fleet->IsMoving())
        return;
    if (transport::StandsInPort(fleet)) {
        CMission::Cancel(fleet);
        // The badly damaged ships stay in port on their own; the fleet keeps its last one. The count
        // is kept here: on a network host the moves take effect only after this call.
        int32_t left = fleet->GetDivisionCount();
        std::vector<CDivision*> damaged;
        // The loop ends once one ship would remain: of three ships all badly damaged, two are
        // moved out and the last stays.
        for (CLinkedListNode<CDivision*>* n = fleet->divisions.head; n && left > 1; n = n->next) {
            CDivision* d = n->removed ? nullptr : n->value;
            if (d && transport::StrengthLossPercent(d) > 33.0f) {
                damaged.push_back(d);
                --left;
            }
        }
        if (!damaged.empty() && country) {
            const CObjectId id = transport::SendNewFleetAt(country, fleet->province);
            for (CDivision* d : damaged)
                country->SendAddDivision(id, d);
        }
    }
    // Merging follows the split, so the damaged ships are already ordered out of the fleet. It
    // also runs for a fleet that has stopped at sea.
    MergeIdleFleets(fleet);
}

void AITransportMinister::ReturnUnitsToKing()
{
    CAIAgent* king = GetOwner();
    if (!king || king == this)
        return;
    OfferUnitsTo(king, cargo_armies);
    OfferUnitsTo(king, shipping_fleets);
}

bool AITransportMinister::CanShip(CUnit* army, int32_t provinceId) const
{
    // A single transport is enough for a yes; whether the whole army fits is not asked here.
    if (!army || shipping_fleets.CountTransports() < 1)
        return false;
    const CProvince* to = ProvinceAt(provinceId);
    if (!to || provinceId < 1 || !to->IsLand() || to->sea_zone <= 0)
        return false;
    const CProvince* at = army->province != 0 ? army->GetProvince() : nullptr;
    auto isPort = [](const CProvince* p) { return p && p->identifier >= 1 && p->IsLand() && p->sea_zone > 0; };
    // An immobile division cannot march to a harbour, so the army must already stand in one. The
    // next test asks the same of an army that cannot take orders.
    if (army->HasImmobileDivision() && !isPort(at))
        return false;
    if (!army->CanTakeOrders() && !isPort(at))
        return false;
    const CProvince* sea = ProvinceAt(to->sea_zone);
    if (at) {
        if (!at->graph_node || !sea)
            return false;
        // An army ashore may use any port of its graph node, so one with an open passage to the
        // destination's waters is enough.
        for (const CLinkedListNode<CProvince*>* n = at->graph_node->provinces.head; n; n = n->next) {
            const CProvince* q = n->removed ? nullptr : n->value;
            if (q && q->coastal && isPort(q) && sea->IsSeaPassageOpen(country, q->sea_zone))
                return true;
        }
        return false;
    }
    // An army without a province of its own is judged from where its carrying fleet is.
    const CUnit* fleet = army->GetCarryingFleet();
    return fleet && sea && fleet->GetProvince() &&
           fleet->GetProvince()->IsSeaPassageOpen(country, to->sea_zone);
}

int32_t AITransportMinister::PortSeaZoneOf(int32_t provinceId)
{
    const CProvince* p = provinceId >= 1 ? ProvinceAt(provinceId) : nullptr;
    if (!p || !p->IsLand())
        return 0;
    return p->sea_zone > 0 ? p->sea_zone : 0;
}

int32_t AITransportMinister::GetNextLeg(const CLandUnit* army)
{
    if (!army)
        return 0;
    // With staging province 120 and target 300, an army in 95 is sent to 120 first; once it stands
    // in 120 the answer becomes 300.
    if (army->stagingProvince > 0 && int32_t(army->province) != army->stagingProvince)
        return army->stagingProvince;
    return army->target;
}

bool AITransportMinister::HasArmyBoundFor(int32_t provinceId) const
{
    for (const CLinkedListNode<CUnit*>* n = cargo_armies.head; n; n = n->next) {
        const CLandUnit* army = n->removed || !n->value ? nullptr : n->value->AsLandUnit();
        if (army && army->target == provinceId)
            return true;
    }
    return false;
}

bool AITransportMinister::HasArmyBoundForNode(const CGraphNode* node) const
{
    if (!node)
        return false;
    for (const CLinkedListNode<CUnit*>* n = cargo_armies.head; n; n = n->next) {
        const CLandUnit* army = n->removed || !n->value ? nullptr : n->value->AsLandUnit();
        // A target of 0 means no destination and matches no node.
        const CProvince* to = army && army->target > 0 ? ProvinceAt(army->target) : nullptr;
        if (to && to->graph_node == node)
            return true;
    }
    return false;
}

bool AITransportMinister::IsStagingProvince(int32_t provinceId) const
{
    // The groups are rebuilt by the transport pass, which drops those it has launched or aborted,
    // so the answer reflects what that pass kept.
    for (const InvasionGroup& g : invasion_groups)
        if (g.stagingProvince == provinceId)
            return true;
    return false;
}
