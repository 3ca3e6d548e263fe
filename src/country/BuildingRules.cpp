// Where the country may build, whether an offensive may start, and which models it has.
#include "country/Country.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

float SizeOf(const CProvince* p, int32_t type) { return p->buildings[type] ? p->buildings[type]->size : 0.0f; }

/** The built size of a type summed over the provinces the country controls. */
float ControlledSize(const CCountry* c, int32_t type)
{
    float total = 0.0f;
    for (const CLinkedListNode<uint32_t>* n = c->controlled_provinces.head; n; n = n->next)
        if (const CProvince* p = ProvinceAt(int32_t(n->value)))
            total += SizeOf(p, type);
    return total;
}

// A scrapped model stays refused even while the first list still names it, so both lists have to
// be read together.
bool ModelListed(const CLinkedList<uint16_t>& models, const CLinkedList<uint16_t>& scrapped, int32_t model)
{
    // The range test must come before the narrowing casts: without it model 65536 would turn into
    // 0 and match an entry for model 0.
    if (model < 0 || model > 0xFFFF)
        return false;
    return models.Contains(uint16_t(model)) && !scrapped.Contains(uint16_t(model));
}

}  // namespace

bool CCountry::CanBuildBuilding(int32_t type, int32_t provinceId) const
{
    // This also keeps the later reads of BuildingCosts.size and allowed_buildings inside their
    // tables.
    if (type < 1 || type >= kBuildingSlotCount)
        return false;
    // With province 0, p stays null and only the country-wide caps and the allowed flag decide;
    // any other id must resolve to a province that can be supplied by this country.
    const CProvince* p = provinceId ? ProvinceAt(provinceId) : nullptr;
    if (provinceId && (!p || !p->CanBeSuppliedBy(this)))
        return false;
    // Queued reactor and test site orders carry no quantity yet, so only the built ones count.
    const float reactors = ControlledSize(this, kBuildingNuclearReactor);
    const float sites = ControlledSize(this, kBuildingRocketTestSite);
    if (type == kBuildingNuclearReactor && reactors >= float(max_reactor_size))
        return false;
    if (type == kBuildingRocketTestSite && !(GetBuildingMaxLevel(kBuildingRocketTestSite) > sites))
        return false;
    if (!p)
        return allowed_buildings[type] != 0;
    if (type == kBuildingCoastalFort && p->coastal < 1)
        return false;
    if (type == kBuildingNavalBase && !p->port_units)
        return false;
    if (type == kBuildingIndustry && SizeOf(p, kBuildingInfrastructure) < 0.33f)
        return false;
    // The first reactor may go anywhere, but once one stands in a controlled province only a
    // province that already has a size of at least 0.01 can take more.
    if (type == kBuildingNuclearReactor && reactors > 0.0f && SizeOf(p, kBuildingNuclearReactor) < 0.01f)
        return false;
    if (type == kBuildingRocketTestSite && sites > 0.0f && SizeOf(p, kBuildingRocketTestSite) < 0.01f)
        return false;
    const float step = BuildingCosts.size[type];
    const float maximum = GetBuildingMaxLevel(type);
    // The small tolerance absorbs float rounding at the limit. With maximum 1.0 and step 0.1, a
    // size of 0.9 passes, while 0.95 overshoots by 0.05 and is refused.
    if (SizeOf(p, type) + step - maximum > 0.00001f)
        return false;
    return allowed_buildings[type] != 0;
}

bool CCountry::CanStartOffensive(const CLinkedList<CUnit*>* unitList) const
{
    if (!unitList || unitList->IsEmpty())
        return true;
    // The 100 is a reserve on top of the cost: a supply cost of 40 needs 140 in stock, and exactly
    // 140 is enough.
    if (GetStockpile(kResourceSupplies) < GetOffensiveSupplyCost(unitList) + 100.0f ||
        GetStockpile(kResourceOil) < GetOffensiveOilCost(unitList) + 100.0f)
        return false;
    for (const CLinkedListNode<CUnit*>* n = unitList->head; n; n = n->next) {
        const CUnit* u = n->value;
        // One null, non-land or retreating entry refuses the whole offensive, not just that unit.
        if (!u || !u->IsLandUnit() || u->retreating)
            return false;
        const CCountry* owner = u->GetOwner();
        if (owner != this) {
            // Another owner's units only for the local player it gave command to.
            const bool commanded = owner && IsLocalHuman() && owner->per_country_flags[GetIndex()] != 0;
            if (!commanded)
                return false;
        }
    }
    return true;
}

bool CCountry::IsDivisionModelAvailable(uint32_t type, int32_t model) const
{
    // The type test comes first so that the model lists are not indexed past their slots.
    return type < uint32_t(kUnitTypeSlots) && ModelListed(division_models[type], obsolete_division_models[type], model);
}

bool CCountry::IsBrigadeModelAvailable(uint32_t type, int32_t model) const
{
    return type < uint32_t(kUnitTypeSlots) && ModelListed(brigade_models[type], obsolete_brigade_models[type], model);
}
