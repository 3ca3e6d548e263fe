// The base of the air mission plans: the air base a plan flies from and the air units it commands.
#pragma once
#include <cstdint>

#include "ai/AIPlan.h"
#include "ai/air/AirTaskForce.h"

class CAirBase;

class CAIAirPlan : public CAIPlan {
public:
    using CAIPlan::CAIPlan;

    /** The divisions of its first unit; 0 without units. */
    int32_t GetDivisionCount() const;

    /** Null until the plan choice sets it. */
    CAirBase* base = nullptr;
    /** Not owned; in practice one unit. */
    CUnitList air_units;
    /** The plan's own view of its unit: type, range, speed and value. */
    CAIUnitTaskForce air_group;
};
