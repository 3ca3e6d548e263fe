// Carries one army across the sea for the agent that needs it there: walks it to the coast, brings
// a fleet from the King to the embarkation zone, sails and lands it, then hands the units back.
#pragma once
#include <cstdint>

#include "ai/plans/AIForcePlan.h"

class CAITransportPathFinder;

class AITransport : public CAIForcePlan {
public:
    static constexpr int32_t kPlanType = 6;
    /** A transport still without a fleet this long after its start gives up: 391 days and 1 hour. */
    static constexpr int32_t kFleetWaitHours = 9385;

    explicit AITransport(CAIAgent* planOwner);
    ~AITransport() override;

    void OnTimer(uint32_t param) override;
    void OnArmyMoved(CLandUnit* army) override;
    void OnFleetMoved(CNavalUnit* fleet) override;
    void Finish() override;
    void Cancel() override;
    CUnitList* GetArmyList() override { return &armies; }
    bool AssignArmy(CLandUnit* army) override;
    void ReleaseArmy(CLandUnit* army) override;
    CUnitList* GetFleetList() override { return &fleets; }
    bool AssignFleet(CNavalUnit* fleet) override;
    void ReleaseFleet(CNavalUnit* fleet) override;
    int32_t GetPlanType() const override { return kPlanType; }

    using CAIForcePlan::Init;
    /** Priority 1.0 with the route found, -1.0 when the task is refused. */
    virtual void Init(CLandUnit* army, CProvince* destination);
    /** Starts the plan and the journey. */
    virtual void Begin(CLandUnit* army);
    virtual CAITransportPathFinder* GetRoute() { return route; }

    void LoadArmy();
    void MoveToUnloadPoint();
    void StartUnloading();

    /** Not owned; one army as created. */
    CUnitList armies;
    /** Not owned. */
    CUnitList fleets;
    /** Owned; its list is the route's provinces in order. */
    CAITransportPathFinder* route;
    /** The embarkation sea zone, then the landing province; null when the route is all land. */
    CProvince* transfer_point = nullptr;
    uint8_t awaiting_fleet = 1;
};
