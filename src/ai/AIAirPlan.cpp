#include "ai/AIAirPlan.h"

#include "units/Unit.h"

int32_t CAIAirPlan::GetDivisionCount() const
{
    return air_units.head && air_units.head->value ? air_units.head->value->divisions.GetCount() : 0;
}
