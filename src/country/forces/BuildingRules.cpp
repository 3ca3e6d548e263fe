// Where the country may build, whether an offensive may start, and which models it has.
#include "country/Country.h"

#include <algorithm>
#include <bit>

#include "core/ObjectRegistry.h"
#include "database/ConvoyCosts.h"
#include "engine/commands/CountryCommands.h"
#include "map/Building.h"
#include "map/Province.h"
#include "database/MiscConstants.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// An absent building slot reads as size 0, so the sums and limit checks below need no null test of
// their own. The province pointer itself must be valid.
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

/** Parts still to build of the queued orders of a type, for one province or (0) all. */
int32_t QueuedBuildingQuantity(const CCountry* c, int32_t type, int32_t provinceId)
{
    int32_t total = 0;
    for (const CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next) {
        const CDevelopment* d = n->value;
        if (!d || !d->IsProvinceOrder())
            continue;
        const CProvinceDevelopment* order = static_cast<const CProvinceDevelopment*>(d);
        // Parts are summed, not orders: two orders with 3 and 2 parts left give 5. With province 0
        // an order that has no location yet counts too.
        if (order->building_type == type && (provinceId == 0 || int32_t(order->location) == provinceId))
            total += order->quantity;
    }
    return total;
}

bool ModelListed(const CLinkedList<uint16_t>& models, const CLinkedList<uint16_t>& scrapped, int32_t model)
{
    // The lists hold 16-bit numbers, so the range is tested before the cast. Without the test,
    // 65536 would narrow to 0 and pass as model 0.
    if (model < 0 || model > 0xFFFF)
        return false;
    return models.Contains(uint16_t(model)) && !scrapped.Contains(uint16_t(model));
}

}  // namespace

// Province 0 asks whether the country may queue the type at all; a real province adds the site
// checks. A nonzero id without a province is refused, not treated as 0.
bool CCountry::CanBuildBuilding(int32_t type, int32_t provinceId) const
{
    if (type < 1 || type >= kBuildingSlotCount)
        return false;
    const CProvince* p = provinceId ? ProvinceAt(provinceId) : nullptr;
    if (provinceId && (!p || !p->CanBeSuppliedBy(this)))
        return false;
    // The limits count what is queued as well as what stands.
    const float reactors = ControlledSize(this, kBuildingNuclearReactor);
    const float sites = ControlledSize(this, kBuildingRocketTestSite);
    // Standing size and queued parts together must stay below the limit before another order. With
    // a limit of 10 and 6 standing, 3 queued parts still pass, but 4 reach 10 and are refused.
    if (type == kBuildingNuclearReactor &&
        float(QueuedBuildingQuantity(this, kBuildingNuclearReactor, 0)) + reactors >= float(max_reactor_size))
        return false;
    // The level that caps one province further down serves here as a cap for the whole country.
    if (type == kBuildingRocketTestSite &&
        !(GetBuildingMaxLevel(kBuildingRocketTestSite) > float(QueuedBuildingQuantity(this, kBuildingRocketTestSite, 0)) + sites))
        return false;
    if (!p)
        return allowed_buildings[type] != 0;
    if (type == kBuildingCoastalFort && p->coastal < 1)
        return false;
    if (type == kBuildingNavalBase && !p->port_units)
        return false;
    if (type == kBuildingIndustry && SizeOf(p, kBuildingInfrastructure) < 0.33f)
        return false;
    // Once the country controls any reactor size, a further order needs a province that already
    // has some of it. The rocket test site follows the same rule.
    if (type == kBuildingNuclearReactor && reactors > 0.0f && SizeOf(p, kBuildingNuclearReactor) < 0.01f)
        return false;
    if (type == kBuildingRocketTestSite && sites > 0.0f && SizeOf(p, kBuildingRocketTestSite) < 0.01f)
        return false;
    const float step = BuildingCosts.size[type];
    const float maximum = GetBuildingMaxLevel(type);
    // Each queued order for the province will add its remaining parts and one more step.
    for (const CLinkedListNode<CDevelopment*>* n = production_queue.head; n; n = n->next) {
        const CDevelopment* d = n->value;
        if (!d || !d->IsProvinceOrder())
            continue;
        const CProvinceDevelopment* order = static_cast<const CProvinceDevelopment*>(d);
        // With step 1, maximum 10 and size 7, an order with 2 parts left gives 3 + 7 = 10 and
        // passes; one with 3 parts left gives 11 and refuses the new order.
        if (order->building_type == type && int32_t(order->location) == provinceId &&
            float(order->quantity + 1) * step + SizeOf(p, type) > maximum)
            return false;
    }
    // The small tolerance lets the last step through when repeated float additions end a hair
    // above the maximum.
    if (SizeOf(p, type) + step - maximum > 0.00001f)
        return false;
    return allowed_buildings[type] != 0;
}

void CCountry::SendBuildingOrder(int32_t type, uint32_t provinceId, int32_t count)
{
    if (type < 1 || type >= kBuildingSlotCount)
        return;
    // The event carries the count in one byte; the order never asks for less than one.
    const int32_t series = std::clamp(count, 1, 255);
    CDevelopmentOrder order;
    order.item = NewDynamicId();
    order.division_type = uint8_t(type);
    // The time is worked out for the clamped series, so it matches the count that is sent. Cost
    // and manpower travel as raw float bits in integer fields: a plain conversion would cut 2.5 to
    // 2, and a reader must cast the bits back.
    order.value106 = uint32_t(GetBuildingBuildTime(type, series));
    order.value110 = std::bit_cast<uint32_t>(GetBuildingBuildCost(type));
    order.value114 = std::bit_cast<uint32_t>(GetBuildingManpower(type));
    SendStartDevelopment(order, provinceId, uint8_t(series));
}

bool CCountry::CanStartOffensive(const CLinkedList<CUnit*>* unitList) const
{
    if (!unitList || unitList->IsEmpty())
        return true;
    // A reserve of 100 must remain on top of the need: an offensive that needs 40 supplies
    // requires a stock of 140.
    if (GetStockpile(kResourceSupplies) < GetOffensiveSuppliesNeed(unitList) + 100.0f ||
        GetStockpile(kResourceOil) < GetOffensiveOilNeed(unitList) + 100.0f)
        return false;
    // One unfit unit, or an empty entry, refuses the offensive for the whole list.
    for (const CLinkedListNode<CUnit*>* n = unitList->head; n; n = n->next) {
        const CUnit* u = n->value;
        if (!u || !u->IsLandUnit() || u->retreating || !u->IsInSupply())
            return false;
        for (const CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next)
            if (d->value && d->value->IsOnOffensive())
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
    // The type is unsigned, so a negative value arrives as a huge one and fails the bound before
    // either array is indexed.
    return type < uint32_t(kUnitTypeSlots) && ModelListed(division_models[type], obsolete_division_models[type], model);
}

bool CCountry::IsBrigadeModelAvailable(uint32_t type, int32_t model) const
{
    return type < uint32_t(kUnitTypeSlots) && ModelListed(brigade_models[type], obsolete_brigade_models[type], model);
}
