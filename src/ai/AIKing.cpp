#include "ai/AIKing.h"

#include "ai/AIPlan.h"
#include "ai/ministers/Ministers.h"

void CAIKing::Start()
{
    CAIAgent::Start();
    StartCountryMinisters(this);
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
