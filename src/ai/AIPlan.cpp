#include "ai/AIPlan.h"

#include "units/Unit.h"

int32_t CAIPlan::GetDivisionCount() const
{
    return units.head && units.head->value ? units.head->value->divisions.GetCount() : 0;
}
