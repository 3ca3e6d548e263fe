// The King's start, wake-ups, stop, pools and unit intake.
#include "ai/AIKing.h"

#include "ai/AICountry.h"
#include "ai/AIGeneral.h"
#include "ai/AIHub.h"
#include "ai/AIPlan.h"
#include "ai/admiral/Admiral.h"
#include "ai/air/AirCommander.h"
#include "ai/diplomacy/DiplomacyMinister.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/ministers/EconomyMinister.h"
#include "ai/ministers/ProductionMinister.h"
#include "ai/ministers/ResearchMinister.h"
#include "ai/transport/TransportMinister.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

/** A child still listed by the King; null once it left. The answer is kept while the children
 *  list gains no node (its count stands) and loses none (its removals stand). */
template <class T>
T* Listed(const CLinkedList<CAIAgent*>& children, T* child, CAIKing::ListedChild& kept)
{
    CAIAgent* agent = child;
    if (!agent)
        return nullptr;
    if (kept.child != agent || kept.count != children.count || kept.removals != children.removals)
        kept = {agent, children.count, children.removals, children.Contains(agent)};
    return kept.listed ? child : nullptr;
}

/** The transport target of a land unit; an id outside the map counts as none. */
int32_t TransportTarget(const CLandUnit* army)
{
    return army && army->target > 0 && army->target < GetProvinceCount() ? army->target : 0;
}

}  // namespace

void CAIKing::Adopt(CAIAgent* child)
{
    child->SetParent(this);
    AddChild(child);
    child->Start();
}

void CAIKing::Start()
{
    // The computer opponent decides on the host alone; a client's King stays idle.
    if (!IsHost() || !country)
        return;
    transport_minister = new AITransportMinister(this);
    Adopt(transport_minister);
    admiral = new CAIAdmiral(this);
    Adopt(admiral);
    // A saved game's marches and fleets were ordered by the Kings before it was saved: they go on
    // as they were.
    const bool loaded = GlobalData.scenario && GlobalData.scenario->saved;
    for (CLinkedListNode<CUnit*>* n = country->units.head; n;) {
        CLinkedListNode<CUnit*>* next = n->next;
        CUnit* unit = n->removed ? nullptr : n->value;
        n = next;
        if (!unit)
            continue;
        if (unit->IsLandUnit())
            TakeArmy(unit->AsLandUnit(), !loaded);
        else if (unit->IsNavalUnit()) {
            CNavalUnit* fleet = unit->AsNavalUnit();
            if (fleet->CountTransports() > 0)
                transport_minister->TakeFleet(fleet, !loaded);
            else
                admiral->AssignFleet(fleet);
        } else if (unit->IsAirUnit())
            AssignAirUnit(unit->AsAirUnit());
    }
    for (CLinkedListNode<uint32_t>* n = country->owned_provinces.head; n; n = n->next) {
        CProvince* p = n->removed ? nullptr : ProvinceAt(int32_t(n->value));
        if (!p)
            continue;
        provinces.AddTail(p);
        p->ai_agent = GetId();
    }
    CAIAgent::Start();
    research_minister = new CAIResearchMinister(this);
    Adopt(research_minister);
    air_commander = new CAIAirCommander(this);
    Adopt(air_commander);
    diplomacy_minister = new CAIDiplomacyMinister(this);
    Adopt(diplomacy_minister);
    production_minister = new CAIProductionMinister(this);
    Adopt(production_minister);
    economy_minister = new CAIEconomyMinister(this);
    Adopt(economy_minister);
    for (CLinkedListNode<CLandGraphNode*>* n = country->graph_nodes.head; n && IsActive(); n = n->next) {
        CLandGraphNode* node = n->removed ? nullptr : n->value;
        if (!node)
            continue;
        AddGeneral(node);
        PostAddOwnerArea();
    }
    garrison_ai = new CAIGarrisonAIPlan(this);
    Adopt(garrison_ai);
    for (int32_t type : kHubTypes)
        Subscribe(type, false);
    PostAITickHours(1, 0);
}

void CAIKing::ReplaceTransportMinister()
{
    // A cancelled or finished minister died when it ended; one that only stopped still holds its units.
    AITransportMinister* old = transport_minister;
    if (!IsLiveAgent(old) || old->IsCancelled() || old->IsFinished())
        old = nullptr;
    transport_minister = new AITransportMinister(this);
    Adopt(transport_minister);
    if (!old)
        return;
    old->ReturnUnitsToKing();
    // What the King did not take (an empty fleet goes nowhere, and the hand-over stops at a refusal)
    // must not stay with an agent that has ended: its death gives the rest to the King, which
    // collects the fleets at once.
    RemoveChild(old);
    old->PostKill();
}

void CAIKing::OnTimer(uint32_t)
{
    if (IsActive()) {
        AITransportMinister* minister = GetTransportMinister();
        if (!minister || !minister->IsActive())
            ReplaceTransportMinister();
        PruneWarTargets();
        CollectUnassignedUnits();
        SendUnitsHome();
        for (int32_t kind = 0; kind < kRequestKinds; ++kind)
            if (!task_lists[kind].IsEmpty())
                RequestTaskProcessing(kind);
        CountForeignArmies();
        if (!country->IsMilitarilyControlledByHuman()) {
            ReturnForeignUnits();
            BuildFronts();
            DistributeLandForces();
            HandOverArmiesAbroad();
            SetUpInvasion();
            HandBackAlliedProvinces();
        } else {
            DeployDirectly();
        }
    }
    PostAITick(uint32_t(GetWakeUpDelay()), 0);
}

int32_t CAIKing::GetWakeUpDelay() const
{
    const bool combat = GlobalData.scenario && GlobalData.scenario->combat;
    if (combat || (country && country->IsAtWar()))
        return 1;
    return plat::Random() % 7 + 1;
}

int32_t CAIKing::HandleEvent(CKVEvent* event)
{
    if (event && event->GetType() == _CKVEVT_TICK_RESOURCE_) {
        const uint32_t kind = event->GetU32(14);
        if (IsActive() && kind < uint32_t(kRequestKinds))
            ProcessTasks(int32_t(kind));
        return 3;
    }
    if (event && event->GetType() == _CKVEVT_ADD_OWNERAREA_)
        return 3;
    return CAIAgent::HandleEvent(event);
}

void CAIKing::PostAddOwnerArea() { QueueEvent(new CKVEvent14(_CKVEVT_ADD_OWNERAREA_, GetId())); }

void CAIKing::Stop()
{
    for (int32_t type : kHubTypes)
        Unsubscribe(type);
    CAIAgent::Stop();
    generals.RemoveAll();
    diplomacy_minister = nullptr;
    garrison_ai = nullptr;
    air_commander = nullptr;
    admiral = nullptr;
    transport_minister = nullptr;
    research_minister = nullptr;
    production_minister = nullptr;
    economy_minister = nullptr;
    if (country)
        for (CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
            CUnit* unit = n->removed ? nullptr : n->value;
            if (unit)
                SetCommandingAgent(unit, nullptr);
        }
    armies.RemoveAll();
    fleets.RemoveAll();
    pool0 = pool1 = pool2 = pool3 = pool4 = 0.0f;
    war_targets.RemoveAll();
    while (CLinkedListNode<CAIAgent*>* n = fronts.head) {
        CAIAgent* front = n->removed ? nullptr : n->value;
        fronts.RemoveNode(n);
        if (front && front->IsActive())
            front->Cancel();
    }
}

CAIKing::~CAIKing()
{
    // A King can go before its country (a sweep of left-over agents): the country must not delete it again.
    if (auto* owner = dynamic_cast<CAICountry*>(country); owner && owner->king == this)
        owner->king = nullptr;
    const CObjectId me = GetId();
    if (!me.IsNull())
        for (int32_t id = 0; id < GetProvinceCount(); ++id)
            if (CProvince* p = ProvinceAt(id); p && p->ai_agent == me)
                p->ai_agent = kNullId;
    for (CLinkedList<CAIUnitTask*>& list : task_lists) {
        // The requesters may be gone already (a tear-down frees agents in any order): only the tasks go.
        for (CLinkedListNode<CAIUnitTask*>* n = list.head; n; n = n->next)
            if (!n->removed)
                delete n->value;
        list.RemoveAll();
    }
}

void CAIKing::OnChildFinished(CAIAgent* child)
{
    if (CAIPeon* peon = child && child->IsPeon() ? child->AsPeon() : nullptr; peon && peon->IsGeneral())
        generals.Remove(static_cast<CAIGeneral*>(peon->AsGeneral()));
    DropChild(child);
}

void CAIKing::OnChildCancelled(CAIAgent* child)
{
    if (CAIPeon* peon = child && child->IsPeon() ? child->AsPeon() : nullptr; peon && peon->IsGeneral())
        generals.Remove(static_cast<CAIGeneral*>(peon->AsGeneral()));
    // A cancelled transport minister dies at once: its armies and fleets come back to the King now
    // instead of staying with an ended agent until the next wake-up replaces it.
    if (child && child->IsTransportMinister()) {
        DropChild(child);
        return;
    }
    RemoveChild(child);
}

// Pools

void CAIKing::AddToPool0(float amount)
{
    pool0 += amount;
    OnPoolAdded(0);
}

void CAIKing::AddToPool1(float amount)
{
    pool1 += amount;
    if (country && pool1 - country->manpower > 0.0001f)
        pool1 = country->manpower;
    OnPoolAdded(1);
}

void CAIKing::OnPoolAdded(int32_t kind)
{
    if (IsActive() && !task_lists[kind].IsEmpty())
        RequestTaskProcessing(kind);
}

void CAIKing::AddToPool2(float amount)
{
    pool2 += amount;
    OnPoolAdded(2);
}

void CAIKing::AddToPool3(float amount)
{
    pool3 += amount;
    OnPoolAdded(3);
}

void CAIKing::AddToPool4(float amount)
{
    pool4 += amount;
    OnPoolAdded(4);
}

// Unit intake

bool CAIKing::TakeArmy(CLandUnit* army, bool cancelOrders)
{
    if (!army || army->deleting)
        return false;
    if (cancelOrders && country && !country->IsMilitarilyControlledByHuman())
        CMission::CancelIfAny(army);
    AssignUnit(army);
    if (army->deleting) {
        ReleaseArmy(army);
        return false;
    }
    if (TransportTarget(army) > 0)
        if (AITransportMinister* minister = GetTransportMinister())
            minister->AssignArmy(army, cancelOrders);
    if (IsActive())
        RequestTaskProcessing(5);
    return true;
}

bool CAIKing::AssignAirUnit(CAirUnit* air)
{
    if (!air)
        return false;
    CAIAirCommander* commander = GetAirCommander();
    if (IsActive() && commander && commander->IsActive())
        return commander->AssignAirUnit(air);
    AssignUnit(air);
    if (IsActive())
        RequestTaskProcessing(7);
    return true;
}

bool CAIKing::AssignFleet(CNavalUnit* fleet)
{
    if (!fleet)
        return false;
    AITransportMinister* minister = GetTransportMinister();
    CAIAdmiral* navy = GetAdmiral();
    if (IsActive() && minister && minister->IsActive() && navy && navy->IsActive()) {
        if (fleet->CountTransports() > 0)
            minister->AssignFleet(fleet);
        else if (fleet->GetDivisionCount() > 0)
            navy->AssignFleet(fleet);
        RequestTaskProcessing(6);
        return true;
    }
    AssignUnit(fleet);
    return true;
}

bool CAIKing::ReleaseProvince(CProvince* province) { return province && province->ai_agent == GetId(); }

void CAIKing::CollectUnassignedUnits()
{
    if (!country)
        return;
    const CObjectId me = GetId();
    // Every unit of the country each hour at war: its lines are asked for ahead, and a little
    // later its agent's registry entry, the walk going through the nodes as the links do.
    country->unit_nodes.Walk(
        country->units,
        [](const CUnit* v) {
            __builtin_prefetch(v);  // the table of its virtual functions
            __builtin_prefetch(&v->deleting);
            __builtin_prefetch(&v->ai_agent);
        },
        [](const CUnit* v) { PrefetchRegisteredObject(v->ai_agent); },
        [&](CLinkedListNode<CUnit*>* n) {
            CUnit* unit = n->removed ? nullptr : n->value;
            if (!unit || unit->deleting)
                return false;
            const bool none = unit->ai_agent.IsNull() || !GetCommandingAgent(unit);
            if (unit->IsLandUnit() && none)
                AssignArmy(unit->AsLandUnit());
            else if (unit->IsNavalUnit() && (none || unit->ai_agent == me)) {
                CNavalUnit* fleet = unit->AsNavalUnit();
                AITransportMinister* minister = GetTransportMinister();
                CAIAdmiral* navy = GetAdmiral();
                if (fleet->CountTransports() > 0 && minister)
                    minister->AssignFleet(fleet);
                else if (navy)
                    navy->AssignFleet(fleet);
            } else if (unit->IsAirUnit() && none)
                AssignAirUnit(unit->AsAirUnit());
            return false;
        });
}

CAIDiplomacyMinister* CAIKing::GetDiplomacyMinister() const { return Listed(children, diplomacy_minister, listedDiplomacy); }
CAIGarrisonAIPlan* CAIKing::GetGarrisonAI() const { return Listed(children, garrison_ai, listedGarrison); }
CAIAirCommander* CAIKing::GetAirCommander() const { return Listed(children, air_commander, listedAir); }
CAIAdmiral* CAIKing::GetAdmiral() const { return Listed(children, admiral, listedAdmiral); }
AITransportMinister* CAIKing::GetTransportMinister() const { return Listed(children, transport_minister, listedTransport); }

int32_t CAIKing::CountFrontsOn(const CGraphNode* node) const
{
    if (!node)
        return 0;
    int32_t n = 0;
    for (const CLinkedListNode<CAIAgent*>* f = fronts.head; f; f = f->next) {
        auto* front = f->removed ? nullptr : dynamic_cast<CAIFrontPlan*>(f->value);
        if (front && front->GetGraphNode() == node)
            ++n;
    }
    return n;
}

