// The Admiral's anti-submarine patrol of the seas around one province: one fleet on an ASW mission
// there, answering raids on the country's convoys nearby, until it is worn out or peace comes.
#pragma once
#include <cstdint>

#include "ai/plans/AIForcePlan.h"
#include "units/UnitList.h"

class CAIBlockadePlan : public CAIForcePlan {
public:
    static constexpr int32_t kPlanType = 15;

    explicit CAIBlockadePlan(CAIAgent* planOwner) : CAIForcePlan(planOwner) {}
    ~CAIBlockadePlan() override = default;

    /** Cancels without fleets; worn out or at peace too; else lets the Admiral re-target it. */
    void OnTimer(uint32_t param) override;
    /** A battle of one of its fleets calls the Admiral's scramble there. */
    void OnFleetCombatStarted(CNavalUnit* fleet) override;
    /** A raid on the country's convoys next to the patrolled area draws its idle fleets there. */
    void OnConvoyRaided(CCountry* convoyOwner, CProvince* province) override;
    /** Hands the fleets back to the parent and leaves the hub. */
    void Stop() override;
    /** The first tick 2 to 8 hours ahead, then the hub's fleet battles and convoy raids. */
    void Start() override;
    CUnitList* GetFleetList() override { return &fleets; }
    /** Takes command of the fleet and sends it on the ASW mission at the target; true. */
    bool AssignFleet(CNavalUnit* fleet) override;
    void ReleaseFleet(CNavalUnit* fleet) override;
    int32_t GetPlanType() const override { return kPlanType; }

    CUnitList fleets;

private:
    bool IsUnderHumanControl() const;
};
