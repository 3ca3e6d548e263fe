// A country's build time, daily cost and manpower of one division.
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "units/DivisionModel.h"

// A country without a policy has no policy effect on production.
float CCountry::GetProductionPolicyEffect(int32_t row) const { return policy ? policy->GetEffect(row) : 1.0f; }

// Gives the days for count items built one after another, each later one cheaper by step until
// floor is reached. With policy effects of 1, t 100, step 0.2 and floor 0.5, five items cost 100 +
// 80 + 60 + 50 + 50 = 340 days. A count of 0 or less is treated as one item.
int32_t CCountry::GetSeriesBuildDays(float t, int32_t count) const
{
    t *= GetProductionPolicyEffect(18);
    // A policy effect below 1 raises the floor: an effect of 0.9 with a base value of 0.5 gives
    // 0.6.
    const float floor = 1.0f - GetProductionPolicyEffect(6) + GameConstants.economy.value[7];
    const float step = GameConstants.economy.value[8];
    float total = t;
    for (int32_t n = 1; n < count; ++n) {
        float factor = 1.0f - static_cast<float>(n) * step;
        if (factor < floor)
            factor = floor;
        total += factor * t;
    }
    // The result is at least one day, even when t came in as zero or negative.
    if (total < 1.0f)
        total = 1.0f;
    return static_cast<int32_t>(RoundHalfEven(total));
}

// The brigade type and brigade model parameters are unnamed and have no influence on the cost.
float CCountry::GetDivisionCostRate(uint32_t type, uint32_t, int32_t model, int32_t) const
{
    if (type >= static_cast<uint32_t>(kUnitTypeSlots))
        return 0.0f;
    const CDivisionModel* record = GetDivisionModelRecord(type, static_cast<int16_t>(model));
    const CDivisionModel* mods = GetDivisionTypeModifiers(type);
    const float v = ((mods ? mods->cost : 0.0f) + (record ? record->cost : 0.0f)) * division_type_factors[type][1] *
                    GetProductionPolicyEffect(19);
    // Negative modifiers can outweigh the model's cost, so the rate stops at zero instead of
    // paying the country back.
    return v < 0.0f ? 0.0f : v;
}

int32_t CCountry::GetDivisionBuildTime(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel,
                                       int32_t count) const
{
    // A type past the table leaves the division's share at 0, so a brigade's time alone can
    // decide.
    float t = 0.0f;
    if (type < static_cast<uint32_t>(kUnitTypeSlots)) {
        const CDivisionModel* record = GetDivisionModelRecord(type, static_cast<int16_t>(model));
        const CDivisionModel* mods = GetDivisionTypeModifiers(type);
        t = (static_cast<float>(record ? record->build_time : 0) + static_cast<float>(mods ? mods->build_time : 0)) *
            division_type_factors[type][0];
    }
    // A computer-led country's brigade never lengthens the time.
    const uint32_t self = GetIndex();
    const bool computer = self < static_cast<uint32_t>(kCountryTableSize) && CountryControllerKind[self] == 0;
    if (!computer && brigadeType != 0 && brigadeType < static_cast<uint32_t>(kUnitTypeSlots)) {
        const CDivisionModel* b = GetBrigadeModelRecord(brigadeType, brigadeModel);
        const CDivisionModel* bm = GetBrigadeTypeModifiers(brigadeType);
        const float tb = (static_cast<float>(b ? b->build_time : 0) + static_cast<float>(bm ? bm->build_time : 0)) *
                         brigade_type_factors[brigadeType][0];
        // Division and brigade are built side by side, so the longer time counts and not the sum:
        // 90 and 120 days give 120.
        if (tb > t)
            t = tb;
    }
    return GetSeriesBuildDays(t, count);
}

float CCountry::GetDivisionManpower(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel) const
{
    // Type 140 is a stand-alone brigade: no division of its own, no strength cap.
    const bool typed = type < static_cast<uint32_t>(kUnitTypeSlots);
    float m = 0.001f;
    if (typed) {
        const CDivisionModel* record = GetDivisionModelRecord(type, static_cast<int16_t>(model));
        const CDivisionModel* mods = GetDivisionTypeModifiers(type);
        m = (record ? record->manpower : 0.0f) + (mods ? mods->manpower : 0.0f);
        // The lower limit is applied before the brigade is added, so negative modifiers on the
        // division can't eat into the brigade's manpower.
        if (m < 0.001f)
            m = 0.001f;
    }
    if (brigadeType != 0 && brigadeType < static_cast<uint32_t>(kUnitTypeSlots)) {
        const CDivisionModel* b = GetBrigadeModelRecord(brigadeType, brigadeModel);
        const CDivisionModel* bm = GetBrigadeTypeModifiers(brigadeType);
        m += (b ? b->manpower : 0.0f) + (bm ? bm->manpower : 0.0f);
    }
    // Manpower is per 100 strength and is scaled by the type's strength cap: 10 for the division
    // plus 2 for the brigade gives 12 at a cap of 100, and 6 at a cap of 50.
    return (typed ? strength_cap[type] : 100.0f) * m * 0.01f;
}
