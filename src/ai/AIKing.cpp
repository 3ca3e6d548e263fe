#include "ai/AIKing.h"

#include "ai/AIGeneral.h"
#include "ai/AIPlan.h"
#include "ai/admiral/Admiral.h"
#include "ai/air/AirCommander.h"
#include "ai/diplomacy/DiplomacyMinister.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/ministers/Ministers.h"
#include "country/Country.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Unit.h"

void CAIKing::Start()
{
    CAIAgent::Start();
    if (!garrison_ai) {
        // Its garrison pass and wake-ups come later; it answers the readiness for war now.
        garrison_ai = new CAIGarrisonAIPlan(this);
        garrison_ai->SetParent(this);
        AddChild(garrison_ai);
        garrison_ai->Start();
    }
    StartCountryMinisters(this);
    if (!diplomacy_minister) {
        diplomacy_minister = new CAIDiplomacyMinister(this);
        diplomacy_minister->SetParent(this);
        AddChild(diplomacy_minister);
        diplomacy_minister->Start();
    }
}

void CAIKing::Stop()
{
    // The children go with the stop.
    diplomacy_minister = nullptr;
    garrison_ai = nullptr;
    air_commander = nullptr;
    admiral = nullptr;
    CAIAgent::Stop();
}

CAIAirCommander* CAIKing::GetAirCommander() const
{
    CAIAgent* agent = air_commander;
    return agent && children.Contains(agent) ? air_commander : nullptr;
}

CAIAdmiral* CAIKing::GetAdmiral() const
{
    CAIAgent* agent = admiral;
    return agent && children.Contains(agent) ? admiral : nullptr;
}

void CAIKing::OnGraphNodeAdded(CGraphNode* node)
{
    if (!node || !IsActive())
        return;
    auto* general = new CAIGeneral(this, node);
    general->SetParent(this);
    AddChild(general);
    general->Start();
}

void CAIKing::OnGraphNodeRemoved(CGraphNode* node)
{
    if (!node)
        return;
    // Cancelling takes the General out of the list: look again from the head after each one.
    for (bool found = true; found;) {
        found = false;
        for (CLinkedListNode<CAIAgent*>* n = children.head; n; n = n->next) {
            CAIAgent* child = n->removed ? nullptr : n->value;
            CAIPeon* peon = child ? child->AsPeon() : nullptr;
            auto* general = peon && peon->IsGeneral() ? static_cast<CAIGeneral*>(peon->AsGeneral()) : nullptr;
            if (general && general->node == node && !general->cancelled) {
                general->Cancel();
                found = true;
                break;
            }
        }
    }
}

CAIGarrisonAIPlan* CAIKing::GetGarrisonAI() const
{
    CAIAgent* agent = garrison_ai;
    return agent && children.Contains(agent) ? garrison_ai : nullptr;
}

int32_t CAIKing::CountWarTargetDivisions(const CGraphNode* node) const
{
    if (!node)
        return 0;
    if (node->provinces.IsEmpty())
        return 1;
    int32_t sum = 0;
    for (auto* pn = node->provinces.head; pn; pn = pn->next) {
        const CProvince* p = pn->removed ? nullptr : pn->value;
        if (!p)
            continue;
        for (auto* u = p->units.head; u; u = u->next) {
            const CUnit* unit = u->removed ? nullptr : u->value;
            const CCountry* owner = unit ? unit->GetOwner() : nullptr;
            if (unit && unit->IsLandUnit() && owner && HasWarTarget(int32_t(owner->GetIndex())))
                sum += unit->divisions.GetCount();
        }
    }
    return sum / 2 > 1 ? sum / 2 : 1;
}

CAIDiplomacyMinister* CAIKing::GetDiplomacyMinister() const
{
    CAIAgent* minister = diplomacy_minister;
    return minister && children.Contains(minister) ? diplomacy_minister : nullptr;
}

void CAIKing::SetWarTarget(int32_t countryId, float weight)
{
    if (countryId == 0)
        return;
    for (auto* n = war_targets.head; n; n = n->next)
        if (!n->removed && n->value.country == countryId) {
            n->value.weight = weight;
            return;
        }
    war_targets.AddTail(CAIWarTarget{countryId, weight});
}

bool CAIKing::HasWarTarget(int32_t countryId) const
{
    for (auto* n = war_targets.head; n; n = n->next)
        if (!n->removed && n->value.country == countryId)
            return true;
    return false;
}

float CAIKing::GetWarTargetWeight(int32_t countryId) const
{
    for (auto* n = war_targets.head; n; n = n->next)
        if (!n->removed && n->value.country == countryId)
            return n->value.weight;
    return 0.0f;
}

void CAIKing::RemoveWarTarget(int32_t countryId)
{
    for (auto* n = war_targets.head; n; n = n->next)
        if (!n->removed && n->value.country == countryId) {
            war_targets.RemoveNode(n);
            return;
        }
}

void CAIKing::AddPlanRequest(int32_t kind, CAIPlan* plan)
{
    if (kind < 0 || kind >= kRequestKinds || !plan)
        return;
    if (!requests[kind].Contains(plan))
        requests[kind].AddTail(plan);
}

void CAIKing::ForgetPlan(CAIPlan* plan)
{
    if (!plan)
        return;
    // Each kind holds a plan once.
    for (CLinkedList<CAIPlan*>& list : requests)
        list.Remove(plan);
    for (void*& request : plan->requests)
        request = nullptr;
    // Only the unit requests are the King's; the other slots are filled elsewhere.
    for (CLinkedListNode<CAIUnitRequest*>* n = unit_requests.head; n;) {
        CLinkedListNode<CAIUnitRequest*>* next = n->next;
        if (n->value && !n->removed && n->value->plan == plan) {
            delete n->value;
            unit_requests.RemoveNode(n);
        }
        n = next;
    }
}

CAIKing::~CAIKing()
{
    // The plans still holding requests are the King's children, which go with it.
    for (CLinkedListNode<CAIUnitRequest*>* n = unit_requests.head; n; n = n->next)
        if (!n->removed)
            delete n->value;
    unit_requests.RemoveAll();
}

void CAIKing::RequestArmies(CAIPlan* plan, float amount, CProvince* target, int32_t extra)
{
    if (!plan)
        return;
    if (auto* open = static_cast<CAIUnitRequest*>(plan->requests[5])) {
        open->amount += amount;
        return;
    }
    auto* request = new CAIUnitRequest{5, plan, amount < 0.0f ? 0.0f : amount, extra, target, 0};
    unit_requests.AddTail(request);
    plan->requests[5] = request;
    AddPlanRequest(5, plan);
}

void CAIKing::RequestFleetTransport(CAIPlan* plan, float amount, int32_t divisions, CProvince* seaZone, int32_t flag)
{
    if (!plan)
        return;
    if (auto* open = static_cast<CAIUnitRequest*>(plan->requests[6])) {
        open->amount += amount;
        open->divisions += divisions;
        return;
    }
    auto* request = new CAIUnitRequest{6, plan, amount, flag, seaZone, divisions};
    unit_requests.AddTail(request);
    plan->requests[6] = request;
    AddPlanRequest(6, plan);
}

int32_t CAIKing::CountFrontsOn(const CGraphNode* node) const
{
    if (!node)
        return 0;
    int32_t n = 0;
    for (const CLinkedListNode<CAIAgent*>* f = fronts.head; f; f = f->next) {
        CAIAgent* front = f->removed ? nullptr : f->value;
        CLinkedList<CProvince*>* provinces = front ? front->GetProvinceList() : nullptr;
        const CProvince* first = provinces && provinces->head ? provinces->head->value : nullptr;
        if (first && first->graph_node == node)
            ++n;
    }
    return n;
}
