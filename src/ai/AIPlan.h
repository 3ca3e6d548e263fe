// The plan base: an agent pursuing one goal for the King, sharing its chain's unit list with the
// root plan and filing its requests with its owner.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"
#include "core/GameDate.h"

class CAIForcePlan;
class CAIUnitTask;

/** Plan types below this index name a table entry; the rest use the name buffer. */
inline constexpr int32_t kAIPlanTypeCount = 84;
/** The type's name, or null outside the table. */
const char* GetAIPlanTypeName(int32_t type);

class CAIPlan : public CAIAgent {
public:
    explicit CAIPlan(CAIAgent* planOwner);

    void SetParent(CAIAgent* newParent) override;
    void PostKill() override;
    void Start() override;
    CUnit* ChooseUnit(CUnit* unit) override;
    CAIAgent* GetOwner() override { return owner; }
    bool IsPlan() const override { return true; }
    CAIPlan* AsPlan() override { return this; }
    const char* GetTypeName() const override;
    void OnChildFinished(CAIAgent* child) override { DropChild(child); }
    void OnChildCancelled(CAIAgent* child) override;
    // The chain's one unit list is the root plan's.
    void WatchUnit(CUnit* unit) override;
    void ReleaseAllUnits() override;
    bool HasUnit(CUnit* unit) override;
    void RemoveUnit(CUnit* unit) override;
    void AddUnit(CUnit* unit) override;

    virtual int32_t GetPlanType() const = 0;
    virtual bool IsForcePlan() const { return false; }
    virtual CAIForcePlan* AsForcePlan() { return nullptr; }
    virtual bool PlanReserved125() { return false; }
    virtual void* PlanReserved126() { return nullptr; }
    virtual void ResetPriority() { priority = 1.0f; }
    /** 1.0 when the other's root priority is strictly below this one's root priority. */
    virtual float Outranks(CAIPlan* other) const;
    virtual CAirUnit* ChooseAirUnit(CAirUnit* unit) { return unit; }
    /** A copy of the plan for a new parent; plans that cannot be copied trace and give null. */
    virtual CAIPlan* CreateCopy(CAIAgent* newParent);
    /** Whether the King may take its units for a plan that ranks higher. */
    virtual bool CanYieldUnits() const { return true; }

    bool IsOwnRoot() const { return root == this; }
    CAIPlan* GetRoot() const { return root; }

    CAIAgent* owner;
    CAIPlan* root;
    float priority = 0.0f;
    CGameDate start_date{};
    /** The King's request serving the plan, per request kind 0 to 9; filled by the King. */
    CAIUnitTask* requests[10] = {};
    char name[22] = "_CAI_PLAN_UNDEFINED_";
};
