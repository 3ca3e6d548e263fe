// The province's buildings, construction orders and depot.
#include <algorithm>

#include "core/DynamicReceiver.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/Building.h"
#include "map/Construction.h"
#include "map/Convoy.h"
#include "map/GraphNode.h"
#include "map/ConvoyLists.h"
#include "map/Province.h"
#include "map/ProvinceListGains.h"
#include "map/ScriptBlocks.h"

namespace {

// This cap serves the oil pool and the supply pool; OtherCap serves rare materials, energy and
// metal.
float OilCap() { return GlobalData.misc.economy[58]; }
float OtherCap() { return GlobalData.misc.economy[57]; }

void AddWithin(float& stock, float amount, float cap)
{
    // A negative cap counts as 0, since std::clamp needs its lower bound to be no higher than its
    // upper one. With a stock of 90, an amount of 20 and a cap of 100 the stock becomes 100 and
    // the surplus of 10 is lost.
    stock = std::clamp(stock + amount, 0.0f, std::max(cap, 0.0f));
}

}  // namespace

int32_t CProvince::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    return HandleEventOfType(event, event->GetType());
}

void CProvince::AddOilPool(float amount, uint8_t flag)
{
    AddWithin(oil_pool, amount, OilCap());
    // The record takes the amount as asked, even when the cap or the floor at 0 let less of it
    // reach the pool.
    if (flag)
        resource_record.oil = amount;
}

void CProvince::AddRareMaterialsPool(float amount, uint8_t flag)
{
    AddWithin(rare_materials_pool, amount, OtherCap());
    if (flag)
        resource_record.rare_materials = amount;
}

void CProvince::AddEnergyPool(float amount, uint8_t flag)
{
    AddWithin(energy_pool, amount, OtherCap());
    if (flag)
        resource_record.energy = amount;
}

void CProvince::AddMetalPool(float amount, uint8_t flag)
{
    AddWithin(metal_pool, amount, OtherCap());
    if (flag)
        resource_record.metal = amount;
}

// Only crossing zero, in either direction, makes other provinces choose their supply entry again.
// A change from one positive stock to another costs no walk over the map.
void CProvince::AddSupplyPool(float amount)
{
    const float before = supply_pool;
    AddWithin(supply_pool, amount, OilCap());
    if (!controller || controller->capital == static_cast<int32_t>(identifier))
        return;
    // Comparing with exactly zero works here because the clamp in AddWithin returns 0.0f itself
    // once the pool is drained.
    if (before > 0.0f && supply_pool == 0.0f) {
        // Those that drew on this pool look elsewhere.
        for (int32_t i = 1; i < ProvinceCount; ++i)
            if (ProvinceArray[i].IsLand() && ProvinceArray[i].supply_entry == static_cast<int32_t>(identifier))
                ProvinceArray[i].RecomputeSupplyEntry();
    } else if (before == 0.0f && supply_pool > 0.0f) {
        // A new pool may serve every friendly province better.
        for (int32_t i = 1; i < ProvinceCount; ++i) {
            CProvince& p = ProvinceArray[i];
            if (p.IsLand() && p.controller &&
                (p.controller == controller || controller->IsAlliedWith(p.controller->GetIndex())))
                p.RecomputeSupplyEntry();
        }
    }
}

namespace {
void AddOutputAndCeiling(float& base, float& ceiling, float v)
{
    // Output and ceiling move by the same amount but stop at zero separately: an output of 2 under
    // a ceiling of 5, changed by -3, gives 0 and 2.
    base = std::max(base + v, 0.0f);
    ceiling = std::max(ceiling + v, 0.0f);
}
}  // namespace

void CProvince::AddOilOutput(float v) { AddOutputAndCeiling(base_oil, max_oil, v); }
void CProvince::AddRareMaterialsOutput(float v) { AddOutputAndCeiling(base_rare_materials, max_rare_materials, v); }
void CProvince::AddMetalOutput(float v) { AddOutputAndCeiling(base_metal, max_metal, v); }
void CProvince::AddEnergyOutput(float v) { AddOutputAndCeiling(base_energy, max_energy, v); }

void CProvince::AddConvoy(CConvoy* convoy)
{
    if (!convoy)
        return;
    // Each convoy adds one entry to both lists, so the owner ids follow the order of the convoys.
    // A convoy without a country is entered as 0 to keep them in step.
    convoy_owner_ids.AddTail(convoy->country ? convoy->country->GetIndex() : 0u);
    NoteProvinceListGain(identifier, area);
    convoys.AddTail(convoy);
    ConvoyListsTouched = true;
}
