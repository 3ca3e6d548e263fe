// The Garrison AI of a computer-led country: it keeps the land forces spread over the territory.
// It holds the armies, fleets and air units the King leaves to it and answers the diplomacy
// minister whether the garrisons allow a prepared war; its garrison pass comes with its own work.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIForceHolder.h"
#include "ai/AIPlan.h"

class CAIGarrisonAIPlan : public CAIForceHolder<CAIPlan> {
public:
    explicit CAIGarrisonAIPlan(CAIAgent* parentAgent) : CAIForceHolder<CAIPlan>(parentAgent) {}

    int32_t GetPlanType() const override { return 12; }
    bool IsGarrisonAI() const override { return true; }
    /** Its units go back to the King before the plan's stop. */
    void Stop() override;
    void OnChildFinished(CAIAgent* child) override { DropChild(child); }
    void OnChildCancelled(CAIAgent* child) override { DropChild(child); }
    bool AssignArmy(CLandUnit* army) override;
    bool AssignAirUnit(CAirUnit* air) override;
    bool AssignFleet(CNavalUnit* fleet) override;

    /** Hands its armies to the King; with keepHome the armies standing in the country's own
     *  controlled provinces stay. */
    void ReturnUnitsToKing(bool keepHome);
    /** An area's garrison need and lack in divisions; 0 for an area outside the map. */
    int32_t GetAreaNeed(int32_t area) const;
    int32_t GetAreaLack(int32_t area) const;
    void AddToAreaLack(int32_t area, int32_t divisions);

    /** Every border with the country held, and in every area at least the war target's divisions beside it. */
    bool IsReadyForWarWith(uint32_t countryId) const;

    /** Per area; filled by the garrison pass. */
    std::vector<int32_t> area_need;
    std::vector<int32_t> area_lack;
};
