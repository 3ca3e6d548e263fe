// The plan to take one coastal province across the sea: scores candidate targets, sizes the landing
// by the transport ships, gathers the armies in a port and ships each one that needs a crossing.
#pragma once
#include <cstdint>

#include "ai/plans/AIMilitaryPlan.h"

class CGraphNode;

class CAIInvasionPlan : public CAIMilitaryPlan {
public:
    static constexpr int32_t kPlanType = 16;
    /** More running invasions than this cancel the one that wakes. */
    static constexpr int32_t kMaxInvasions = 4;

    explicit CAIInvasionPlan(CAIAgent* planOwner) : CAIMilitaryPlan(planOwner) {}

    void OnTimer(uint32_t param) override;
    void Stop() override;
    void Start() override;
    int32_t SendUnit(CUnit* unit, CProvince* destination, int32_t stepsToDrop) override;
    void OnChildCancelled(CAIAgent* child) override;
    bool Reserved104() override { return IsActive(); }
    CUnitList* GetArmyList() override { return &armies; }
    bool AssignArmy(CLandUnit* army) override;
    void ReleaseArmy(CLandUnit* army) override;
    int32_t GetPlanType() const override { return kPlanType; }
    /** A fresh plan for the owner, as constructed. */
    CAIPlan* CreateCopy(CAIAgent* newOwner) override;
    /** Scores the province as a target into the priority; -1.0 when it is no candidate. */
    void Init(CProvince* province, void* node) override;

    float ComputeWantedPower() override;
    CProvince* ChooseGatheringProvince(CLandUnit* unit) override;
    float GetPowerFactor() override { return 1.0f; }
    bool IsTargetSecured() override;
    /** A land province the country may pass, then a 40 % draw. */
    bool AcceptsFollowUpTarget(CProvince* province) override;
    bool ContinuesAfterTarget() override { return false; }
    CUnitList* GetOwnArmies() override { return &armies; }

    /** By land unless the way crosses the sea or foreign ground; 0 ordered, 1 there, 2 no route, 3 unavailable. */
    int32_t RouteArmy(CLandUnit* army, CProvince* destination);

    /** Not owned. */
    CUnitList armies;
    /** A sea transport was cancelled: the next wake-up cancels the invasion. */
    uint8_t child_cancelled = 0;

private:
    /** Whether the King's invasion count holds this plan. */
    uint8_t counted_ = 0;
};
