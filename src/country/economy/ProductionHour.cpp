// The production queue's hour: the supplies of the divisions under construction and the orders'
// figures.
#include <cstdint>

#include "country/Country.h"
#include "units/Development.h"
#include "units/DivisionModel.h"

namespace {

// An order answers for its kind: each kind says yes to its own question alone, as its cast would
// find it, and asking costs one call where a cast walks the type records, twice an hour per order.
CDivisionDevelopment* QueueDivisionOrder(CDevelopment* order)
{
    return order && order->IsDivisionOrder() ? static_cast<CDivisionDevelopment*>(order) : nullptr;
}

// An order's days and daily IC by its kind; false for an order of no known kind.
bool QueueOrderFigures(const CCountry& country, CDevelopment* order, int32_t& days, float& cost)
{
    if (CDivisionDevelopment* division = QueueDivisionOrder(order)) {
        days = country.GetDivisionBuildTime(division->division_type, division->brigade_type, division->division_model,
                                            division->brigade_model, 1);
        cost = country.GetDivisionProductionCost(division->division_type, division->brigade_type,
                                                 division->division_model, division->brigade_model,
                                                 division->brigade_types, division->brigade_models, 1);
        return true;
    }
    if (order->IsBrigadeOrder()) {
        auto* brigade = static_cast<CBrigadeDevelopment*>(order);
        days = country.GetBrigadeBuildTime(brigade->brigade_type, brigade->brigade_model, 1);
        cost = country.GetBrigadeProductionCost(brigade->brigade_type, brigade->brigade_model);
        return true;
    }
    if (order->IsProvinceOrder()) {
        auto* building = static_cast<CProvinceDevelopment*>(order);
        days = country.GetBuildingBuildTime(building->building_type, 1);
        cost = country.GetBuildingBuildCost(building->building_type);
        return true;
    }
    if (order->IsConvoyOrder()) {
        auto* convoy = static_cast<CConvoyDevelopment*>(order);
        days = country.GetConvoyBuildTime(int32_t(convoy->convoy_kind), 1);
        cost = country.GetConvoyBuildCost(int32_t(convoy->convoy_kind));
        return true;
    }
    days = 999999;
    cost = 99999.0f;
    return false;
}

// A computer-led country's order takes only lower figures; a player's order those of its unit
// cost alone.
void RefreshOrderFigures(const CCountry& country, CDevelopment* order, bool computer)
{
    int32_t days = 0;
    float cost = 0.0f;
    QueueOrderFigures(country, order, days, cost);
    if (computer) {
        if (days < order->days_for_first)
            order->days_for_first = days;
        if (cost < order->cost)
            order->cost = cost;
    } else if (order->unitcost) {
        order->days_for_first = days;
        order->cost = cost;
    }
}

// What a division under construction uses a day: its type's modifier and its model's record, half
// for ships.
float QueueBuildSupplies(const CCountry& country, const CDivisionDevelopment& order)
{
    float amount = 0.0f;
    if (const CDivisionModel* modifiers = country.GetDivisionTypeModifiers(order.division_type))
        amount += modifiers->supply_consumption;
    if (const CDivisionModel* model =
            country.GetDivisionModelRecord(order.division_type, int16_t(order.division_model)))
        amount += model->supply_consumption;
    if (order.IsNavalType())
        amount *= 0.5f;
    return amount;
}

}  // namespace

void CCountry::RefreshProductionCosts()
{
    const bool computer = IsComputerControlled();
    for (CLinkedListNode<CDevelopment*>* node = production_queue.head; node;) {
        CLinkedListNode<CDevelopment*>* next = node->next;
        if (node->value && !node->removed)
            RefreshOrderFigures(*this, node->value, computer);
        node = next;
    }
}

void CCountry::DrawProductionQueueSupplies(CProvince* capitalProvince, SupplyRoute& route)
{
    for (CLinkedListNode<CDevelopment*>* node = production_queue.head; node;) {
        CLinkedListNode<CDevelopment*>* next = node->next;
        CDivisionDevelopment* order = QueueDivisionOrder(node->removed ? nullptr : node->value);
        if (order && !order->halted && order->total_progress > 0.0f)
            DrawSuppliesOnRoute(QueueBuildSupplies(*this, *order), capitalProvince, route);
        node = next;
    }
}

// The draws read none of the figures and the figures none of what a draw changes (stocks, pools,
// their needs): one walk does both, order by order, and the draws keep their order. The queue's
// nodes come from a flat array, the orders fetched ahead.
void CCountry::RunProductionQueueHour(CProvince* capitalProvince, SupplyRoute& route)
{
    const bool computer = IsComputerControlled();
    production_nodes.Walk<8>(
        production_queue,
        [](const CDevelopment* order) {
            __builtin_prefetch(order);
            __builtin_prefetch(&order->days_for_first);
            __builtin_prefetch(&order->total_progress);
        },
        [this, computer, capitalProvince, &route](CLinkedListNode<CDevelopment*>* node) {
            CDevelopment* value = node->value;
            if (!value || node->removed)
                return false;
            CDivisionDevelopment* order = QueueDivisionOrder(value);
            if (order && !order->halted && order->total_progress > 0.0f)
                DrawSuppliesOnRoute(QueueBuildSupplies(*this, *order), capitalProvince, route);
            RefreshOrderFigures(*this, value, computer);
            return false;
        });
}
