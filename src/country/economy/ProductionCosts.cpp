// A country's build time and daily cost of buildings and convoy ships, and a division's daily cost
// with its brigades.
#include "core/Log.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/ConvoyCosts.h"
#include "map/Building.h"

namespace {

// Answers how many days a building or convoy order takes and what it costs a day, and what a
// division costs a day together with up to five brigades. Database times and costs are scaled by
// the country's modifiers and factors. The building and convoy getters check the kind first
// because it subscripts the tables directly; an unknown one is logged and answered with one day or
// zero cost.
bool CostBuildingKindKnown(int32_t kind) { return kind >= 1 && kind < kBuildingSlotCount; }
bool CostConvoyKindKnown(int32_t kind) { return kind == 0 || kind == 1; }

// Convoy ships take the factors of the destroyer (escorts) or of the transport fleet.
uint32_t CostConvoyDivisionType(int32_t kind) { return kind == 1 ? 25u : 30u; }

}  // namespace

int32_t CCountry::GetBuildingBuildTime(int32_t kind, int32_t count) const
{
    if (!CostBuildingKindKnown(kind)) {
        LogDebug("\tWARNING : build time asked for unknown building type %d: one day\n", kind);
        return 1;
    }
    const float t = building_prod_mod[kind] * float(BuildingCosts.buildtime[kind]) * building_factors[kind][0];
    // Industry (type 1) gets no serial discount: every further unit takes the full time.
    if (kind != 1)
        return GetSeriesBuildDays(t, count);
    // A count below 1 is taken as one unit, and the total is held to at least one day. With t
    // 10.4, policy effect 1 and count 3 the total is 31.2, so 31 days.
    float total = t * GetProductionPolicyEffect(18) * float(count > 1 ? count : 1);
    if (total < 1.0f)
        total = 1.0f;
    return RoundHalfEven(total);
}

int32_t CCountry::GetConvoyBuildTime(int32_t kind, int32_t count) const
{
    if (!CostConvoyKindKnown(kind)) {
        LogDebug("\tWARNING : build time asked for unknown convoy type %d: one day\n", kind);
        return 1;
    }
    const float t = convoy_prod_mod[kind] * float(ConvoyCosts.buildtime[kind]) *
                    division_type_factors[CostConvoyDivisionType(kind)][0];
    return GetSeriesBuildDays(t, count);
}

float CCountry::GetBuildingBuildCost(int32_t kind) const
{
    if (!CostBuildingKindKnown(kind)) {
        LogDebug("\tWARNING : cost asked for unknown building type %d: none\n", kind);
        return 0.0f;
    }
    return BuildingCosts.cost[kind] * building_factors[kind][1];
}

float CCountry::GetConvoyBuildCost(int32_t kind) const
{
    if (!CostConvoyKindKnown(kind)) {
        LogDebug("\tWARNING : cost asked for unknown convoy type %d: none\n", kind);
        return 0.0f;
    }
    return ConvoyCosts.cost[kind] * division_type_factors[CostConvoyDivisionType(kind)][1];
}

float CCountry::GetDivisionDailyCost(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel,
                                     const uint32_t* slotTypes, const int32_t* slotModels, int32_t) const
{
    const float dc = GetDivisionCostRate(type, brigadeType, model, brigadeModel);
    const uint32_t self = GetIndex();
    // For controller kind 0 the plain rate is the answer and no slot is read. The index is
    // compared first because it subscripts the table.
    if (self < uint32_t(kCountryTableSize) && CountryControllerKind[self] == 0)
        return dc;
    float sum = 0.0f;
    int32_t maxT = 0;
    for (int32_t slot = 0; slot < 5; ++slot) {
        const uint32_t bt = slot == 0 ? brigadeType : (slotTypes ? slotTypes[slot - 1] : 0u);
        const int32_t bm = slot == 0 ? brigadeModel : (slotModels ? slotModels[slot - 1] : 0);
        if (bt == 0)
            continue;
        const int32_t tb = GetBrigadeBuildTime(bt, bm, 1);
        // Daily cost times build days gives the capacity this brigade needs in all.
        sum += GetBrigadeProductionCost(bt, bm) * float(tb);
        if (tb > maxT)
            maxT = tb;
    }
    // The whole build's capacity is spread over the longest of the build times.
    const int32_t td = GetDivisionBuildTime(type, brigadeType, model, brigadeModel, 1);
    // With td 100, dc 5 and one brigade at 2 a day for 50 days, sum is 100 and the result 6. If
    // the brigade needs 200 days, sum is 400 and (500 + 400) / 200 gives 4.5.
    const float v = td >= maxT ? sum / float(td) + dc : (float(td) * dc + sum) / float(maxT);
    return v < 0.0f ? 0.0f : v;
}
