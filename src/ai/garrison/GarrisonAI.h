// The Garrison AI of a computer-led country: it keeps the land forces spread over the territory.
// For now it answers the diplomacy minister whether the garrisons allow a prepared war.
#pragma once
#include <cstdint>

#include "ai/AIPlan.h"

class CAIGarrisonAIPlan : public CAIPlan {
public:
    explicit CAIGarrisonAIPlan(CAIAgent* parentAgent) : CAIPlan(parentAgent) {}

    int32_t GetPlanType() const override { return 12; }
    bool IsGarrisonAI() const override { return true; }

    /** Every border with the country held, and in every area at least the war target's divisions beside it. */
    bool IsReadyForWarWith(uint32_t countryId) const;
};
