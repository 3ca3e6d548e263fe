/*
 * Turns the held keys into a number of buildings and lowers that number to what the limits still
 * allow. Reactors and rocket sites are counted over the whole country, built and queued together,
 * while other types are measured in the one province, in steps of the size that one order adds.
 * The cap has no lower bound, so a limit already passed gives zero or a negative count.
 */
#include "windows/province/BuildingOrders.h"

#include "core/Log.h"
#include "country/Country.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Development.h"

namespace {

/** Whole series of the country's queued building orders of the type, in one province or (0) all. */
int32_t OrderQueuedSeries(const CCountry& c, int32_t type, int32_t provinceId)
{
    int32_t total = 0;
    for (const CLinkedListNode<CDevelopment*>* n = c.production_queue.head; n; n = n->next) {
        const CDevelopment* d = n->value;
        if (!d || !d->IsProvinceDevelopment())
            continue;
        const auto* order = static_cast<const CProvinceDevelopment*>(d);
        // Adds the number of series in the order, not building size: orders of 3 and 4 give 7. The
        // caller multiplies by the step where it needs a size.
        if (order->building_type == type && (provinceId == 0 || int32_t(order->location) == provinceId))
            total += d->size;
    }
    return total;
}

/** Built reactors or rocket sites over the country's provinces, the sum cut to whole ones as it grows. */
int32_t OrderExistingAcross(const CCountry& c, int32_t type)
{
    int32_t total = 0;
    for (const CLinkedListNode<uint32_t>* n = c.controlled_provinces.head; n; n = n->next) {
        const CProvince* p = ProvinceAt(int32_t(n->value));
        const float size = p && p->buildings[type] ? p->buildings[type]->size : 0.0f;
        // The fraction is dropped at each addition, so sizes 1.5 and 1.5 give 1, then int(2.5) =
        // 2.
        if (size > 0.0f)
            total = int32_t(float(total) + size);
    }
    return total;
}

}  // namespace

int32_t BuildingOrderAsked(bool shift, bool ctrl)
{
    // Both keys must be tested first, or the test for Ctrl alone would answer 10.
    if (ctrl && shift)
        return 100;
    if (ctrl)
        return 10;
    return shift ? 5 : 1;
}

int32_t CapBuildingOrder(const CProvince& province, int32_t type, int32_t asked)
{
    // A single building passes uncapped. The range test also guards the later lookups by type.
    if (asked <= 1 || type < 1 || type >= kBuildingSlotCount)
        return asked;
    const CCountry* controller = province.controller;
    if (!controller)
        return 1;
    const CCountry& c = *controller;
    if (type == kBuildingNuclearReactor) {
        const int32_t existing = OrderExistingAcross(c, type);
        const int32_t queued = OrderQueuedSeries(c, type, 0);
        // With a maximum of 10, 4 built and 3 queued, asking 5 makes 12 and is lowered to 3.
        if (asked + queued + existing >= c.max_reactor_size)
            return c.max_reactor_size - existing - queued;
        return asked;
    }
    if (type == kBuildingRocketTestSite) {
        const int32_t existing = OrderExistingAcross(c, type);
        const int32_t queued = OrderQueuedSeries(c, type, 0);
        const float limit = GetBuildingMaxLevel(type);
        if (float(asked + queued + existing) >= limit)
            return int32_t(limit - float(existing) - float(queued));
        return asked;
    }
    const float step = BuildingCosts.size[type];
    // Written as a negated comparison so that a NaN size is caught too.
    if (!(step > 0.0f)) {
        // A costs file without a size for the type: no step to divide by, the count stays.
        static bool told[kBuildingSlotCount] = {};
        if (!told[type]) {
            told[type] = true;
            LogDebug("\tWARNING : db\\building_costs.txt: building %d has no size above 0\n", type);
        }
        return asked;
    }
    const float built = province.buildings[type] ? province.buildings[type]->size : 0.0f;
    const float queued = step * float(OrderQueuedSeries(c, type, int32_t(province.identifier)));
    const float maximum = GetBuildingMaxLevel(type);
    // With maximum 10, step 0.5, size 3 built and 4 series queued (size 2), asking 100 gives (10 -
    // 2 - 3) / 0.5 = 10. An order that fills the maximum exactly is kept.
    if (float(asked) * step + built + queued > maximum)
        return int32_t((maximum - queued - built) / step);
    return asked;
}
