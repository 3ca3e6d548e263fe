// A country's build time, daily cost and manpower of brigades.
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "units/DivisionModel.h"

// Works out a brigade's days, daily cost and manpower from two records added together, the model's
// own and the modifiers for its type, and prices a division with its brigades from those results.
// A missing record counts as zero. Type 0 or a type past the unit slots has no cost or manpower,
// and its build time enters the series calculation as zero.
int32_t CCountry::GetBrigadeBuildTime(uint32_t type, int32_t model, int32_t count) const
{
    float t = 0.0f;
    if (type != 0 && type < static_cast<uint32_t>(kUnitTypeSlots)) {
        const CDivisionModel* record = GetBrigadeModelRecord(type, model);
        const CDivisionModel* mods = GetBrigadeTypeModifiers(type);
        t = (static_cast<float>(record ? record->build_time : 0) + static_cast<float>(mods ? mods->build_time : 0)) *
            brigade_type_factors[type][0];
    }
    return GetSeriesBuildDays(t, count);
}



float CCountry::GetBrigadeManpower(uint32_t type, int32_t model) const
{
    if (type == 0 || type >= static_cast<uint32_t>(kUnitTypeSlots))
        return 0.0f;
    const CDivisionModel* record = GetBrigadeModelRecord(type, model);
    const CDivisionModel* mods = GetBrigadeTypeModifiers(type);
    const float m = (record ? record->manpower : 0.0f) + (mods ? mods->manpower : 0.0f);
    return m < 0.0f ? 0.0f : m;
}

float CCountry::GetBrigadeProductionCost(uint32_t type, int32_t model) const
{
    if (type == 0 || type >= static_cast<uint32_t>(kUnitTypeSlots))
        return 0.0f;
    const CDivisionModel* record = GetBrigadeModelRecord(type, model);
    const CDivisionModel* mods = GetBrigadeTypeModifiers(type);
    // A record cost of 4 with a modifier of -1, a type factor of 0.9 and a policy effect of 1
    // gives 2.7 a day.
    const float v = ((mods ? mods->cost : 0.0f) + (record ? record->cost : 0.0f)) * brigade_type_factors[type][1] *
                    GetProductionPolicyEffect(19);
    return v < 0.0f ? 0.0f : v;
}

float CCountry::GetDivisionProductionCost(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel,
                                          const uint32_t* slotTypes, const int32_t* slotModels, int32_t count) const
{
    float v = GetDivisionCostRate(type, brigadeType, model, brigadeModel) + GetBrigadeProductionCost(brigadeType, brigadeModel);
    // The four extra slots count only when both arrays are given. An empty slot adds nothing, as
    // type 0 costs 0.
    for (int32_t i = 0; i < 4 && slotTypes && slotModels; ++i)
        v += GetBrigadeProductionCost(slotTypes[i], slotModels[i]);
    return v * static_cast<float>(count < 1 ? 1 : count);
}


