// The base of the air mission plans: the air base a plan flies from, the air unit it commands and
// the hourly checks every plan makes before its own step.
#pragma once
#include <cstdint>

#include "ai/AIPlan.h"
#include "ai/air/AirTaskForce.h"

class CAirBase;
class CProvince;
struct AirdropRequest;

/** Nuke plans of every country that committed a bomb and have not loaded it yet. */
extern int32_t CommittedNukePlans;

class CAIAirPlan : public CAIPlan {
public:
    using CAIPlan::CAIPlan;
    ~CAIAirPlan() override;

    /** Registers at the air base and wakes one game hour later. */
    void Start() override;
    /** Leaves the air base and hands its units back to the parent. */
    void Stop() override;
    CUnitList* GetAirList() override { return &air_units; }
    bool AssignAirUnit(CAirUnit* air) override;
    void ReleaseAirUnit(CAirUnit* air) override;

    virtual float GetValue() = 0;
    /** Makes the generator draws GetValue would make and works out nothing else, for a caller that
     *  needs no value this time; false when the plan cannot say, and the caller asks GetValue. */
    virtual bool SkipValue() { return false; }
    /** One line for the debug log; never shown. */
    virtual void Describe(char* out, int32_t size);
    virtual void SetAirGroup(const CAIUnitTaskForce& group, CAirBase* airBase);
    virtual void Commit(uint32_t provinceId) { (void)provinceId; }
    virtual AirdropRequest* GetAirdropRequest() const { return nullptr; }
    /** Forgets the request without touching it (the request side is going). */
    virtual void ForgetAirdropRequest() {}

    CAirBase* GetAirBase() const { return base; }
    /** The plan base's province to where the group's unit stands; see the distance factor. */
    float GetDistanceToBase();
    /** 10000 / (d + 10000). */
    float GetDistanceFactor();
    /** The larger of 0.5 and the base's planned load; 0.5 without a base. */
    float GetLoadFactor() const;
    /** The divisions of its first unit; 0 without units. */
    int32_t GetDivisionCount() const;
    int32_t GetFirstGroupDivisionCount() const { return GetDivisionCount(); }
    void RefreshAirGroup() { air_group.Reset(); }
    CAirUnit* GetFirstUnit() const;
    /** The base's province id, 0 without a base. */
    int32_t GetBaseProvinceId() const;

    /** Null until the plan choice sets it. */
    CAirBase* base = nullptr;
    /** Not owned; in practice one unit. */
    CUnitList air_units;
    /** The plan's own view of its unit: type, range, speed and value. */
    CAIUnitTaskForce air_group;

protected:
    /** The checks before the state step: false when the plan cancelled itself or only waits. */
    bool BeginTimer(CAirUnit*& unit);
    /** The unit's base is the plan's. */
    bool IsBased(const CAirUnit* unit) const;
    /** Based and standing in the base's province. */
    bool IsAtBase(const CAirUnit* unit) const;
    /** REBASE to the base's province with no percentage and no dates. */
    void OrderRebase(CAirUnit* unit);
    /** The base's province is held by a country neither the unit's owner nor allied with it. */
    bool BaseInUnfriendlyHands(const CAirUnit* unit) const;
};

/** The unit takes part in a battle or a bombardment: no plan orders it then. */
bool IsInAnyCombat(const CUnit* unit);
/** Takes the plan off its air base, clears its airdrop request's link and deletes it; null does nothing. */
void DisposeAirPlan(CAIAirPlan* plan);
/** The unit goes away or changes hands: both its plans are disposed of and its slots cleared. */
void DisposeAirPlansOf(CAirUnit* unit);
