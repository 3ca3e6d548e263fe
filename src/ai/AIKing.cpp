#include "ai/AIKing.h"

#include "ai/AIPlan.h"
#include "ai/diplomacy/DiplomacyMinister.h"
#include "ai/ministers/Ministers.h"

void CAIKing::Start()
{
    CAIAgent::Start();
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
    CAIAgent::Stop();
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
}
