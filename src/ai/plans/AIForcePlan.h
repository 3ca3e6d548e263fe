// The base of every plan that commands units for one target province: invasions, sea patrols and
// sea transports share its target and its start, finish, cancel and kill steps.
#pragma once

#include "ai/AIPlan.h"

class CProvince;

class CAIForcePlan : public CAIPlan {
public:
    /** Owned by the agent that serves its requests; no target until Init. */
    explicit CAIForcePlan(CAIAgent* planOwner) : CAIPlan(planOwner) {}

    /** The King forgets the plan and its requests before the agent's hand-over. */
    void PostKill() override;
    void Start() override;
    void Finish() override;
    void Cancel() override;
    bool IsForcePlan() const override { return true; }
    CAIForcePlan* AsForcePlan() override { return this; }
    /** Force plans are not copied: null. */
    CAIPlan* CreateCopy(CAIAgent* newParent) override;
    /** Priority back to 1.0 and the province as target; the second argument is unused. */
    virtual void Init(CProvince* province, void* extra);

    CProvince* GetTarget() const { return target; }

    /** Not owned; null until Init. */
    CProvince* target = nullptr;
};
