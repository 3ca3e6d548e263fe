/*
 * Forwards start and kill to CAIPlan but finish and cancel straight to CAIAgent, and lets Init set
 * the target and priority.
 */
#include "ai/plans/AIForcePlan.h"

void CAIForcePlan::PostKill() { CAIPlan::PostKill(); }

void CAIForcePlan::Start() { CAIPlan::Start(); }

void CAIForcePlan::Finish() { CAIAgent::Finish(); }

void CAIForcePlan::Cancel() { CAIAgent::Cancel(); }

CAIPlan* CAIForcePlan::CreateCopy(CAIAgent* newParent)
{
    (void)newParent;
    return nullptr;
}

void CAIForcePlan::Init(CProvince* province, void* extra)
{
    (void)extra;
    priority = 1.0f;
    target = province;
}
