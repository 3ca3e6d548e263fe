// The land attack plan: armies counted against the power it wants, gathered in one province, sent
// into the target when rested, held back when the battle there goes badly, topped up from the King.
#pragma once
#include <cstdint>

#include "ai/plans/AIForcePlan.h"

class CAIKing;

class CAIMilitaryPlan : public CAIForcePlan {
public:
    static constexpr int32_t kGathering = 0;
    static constexpr int32_t kAttacking = 1;

    explicit CAIMilitaryPlan(CAIAgent* planOwner) : CAIForcePlan(planOwner) {}

    // Hub reactions
    void OnArmyMoved(CLandUnit* army) override;
    void OnArmyCombatStarted(CLandUnit* army) override;
    void OnArmyCombatEnded(CLandUnit*) override {}
    void OnCombatResult(CUnit*, class Combat*, int32_t) override {}
    void OnPeace(CCountry* a, CCountry* b) override;
    bool IsLosingBattle() const override;
    void OnChildFinished(CAIAgent* child) override { DropChild(child); }
    void OnChildCancelled(CAIAgent* child) override { DropChild(child); }

    /** Enemy divisions in the target plus 1. */
    virtual float EstimateWantedPower();
    /** Own armies and every child's armies. */
    virtual float ComputeHeldPower();
    virtual float GetOwnPower();
    virtual float ComputeWantedPower() = 0;
    /** Where a unit gathers; a null unit gives the target. */
    virtual CProvince* ChooseGatheringProvince(CLandUnit* unit) = 0;
    virtual bool IsRested();
    virtual float GetPowerFactor() = 0;
    virtual bool IsTargetSecured() = 0;
    virtual bool AcceptsFollowUpTarget(CProvince* province) = 0;
    virtual bool ContinuesAfterTarget() = 0;
    virtual void Engage();
    virtual void RateUnit(CLandUnit* army);
    virtual void RequestPower();
    virtual CUnitList* GetOwnArmies() = 0;

    /** Subscriptions, powers, the first request and the first wake-up a day ahead. */
    void StartMilitary();
    void StopMilitary();
    void UpdateState();
    /** The common part of every wake-up; the concrete plan runs its own checks first. */
    void MilitaryTick();

    /** The owner when it is the King; null otherwise. */
    CAIKing* GetKing() const;

    uint8_t engaged = 0;
    float wanted_power = 0.0f;
    float held_power = 0.0f;
    CProvince* gathering_province = nullptr;
    int32_t state = kGathering;
    // Passed to the unit rating, which ignores them.
    float rating_weights[2] = {1.0f, 1.0f};
};

/** Own side against enemy side in one battle: true when the plan should hold back. */
struct CAIBattleSide {
    int32_t divisions = 0;
    int32_t weak = 0;
    float power = 0.0f;
    void AddUnit(const CUnit* unit);
};
/** Weak share + 0.33 below, or a power ratio under 0.5; false when a side has no divisions. */
bool IsBattleGoingBadly(const CAIBattleSide& own, const CAIBattleSide& enemy);
