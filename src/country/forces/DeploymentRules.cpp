// Where finished production and waiting divisions may be placed, and land connection between provinces.
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "map/Building.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/GraphSearch.h"
#include "map/Province.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// An empty slot counts as size 0, so callers can compare and add sizes without testing the pointer
// themselves.
float DeploySizeOf(const CProvince* p, int32_t type) { return p->buildings[type] ? p->buildings[type]->size : 0.0f; }

// A slot may be filled by an object of type kBuildingNone, which counts as no building, just like
// an empty slot.
bool DeployBuildingExists(const CProvince* p, int32_t type)
{
    return p->buildings[type] && p->buildings[type]->type != kBuildingNone;
}

// Walks controlled provinces, not owned ones, so a building counts for whoever holds the ground it
// stands on.
float DeployControlledSize(const CCountry* c, int32_t type)
{
    float total = 0.0f;
    for (const CLinkedListNode<uint32_t>* n = c->controlled_provinces.head; n; n = n->next)
        if (const CProvince* p = ProvinceAt(int32_t(n->value)))
            total += DeploySizeOf(p, type);
    return total;
}

const CGraphComponent* DeployNetworkOf(const CGraphNode* node)
{
    CGraphNode* n = const_cast<CGraphNode*>(node);
    const CLandGraphNode* land = n ? n->AsLandNode() : nullptr;
    return land ? land->component : nullptr;
}

/** The same node, or two land nodes of one component. */
bool DeploySameNetwork(const CGraphNode* a, const CGraphNode* b)
{
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    // The first component is tested for null because two nodes without a network would otherwise
    // match as null equal to null.
    const CGraphComponent* ca = DeployNetworkOf(a);
    return ca && ca == DeployNetworkOf(b);
}

// With naval false this asks for an air type, found by exclusion: whatever is neither land, nor
// naval, nor base type 140. The range check comes first because type indexes DivisionBaseTypes.
bool DeployDivisionTypeIs(uint32_t type, bool naval)
{
    if (type >= uint32_t(kUnitTypeSlots))
        return false;
    const int32_t base = DivisionBaseTypes[type];
    return naval ? IsNavalBaseType(base) : (!IsLandBaseType(base) && !IsNavalBaseType(base) && base != 140);
}

}  // namespace

bool CDivisionDevelopment::IsNavalType() const { return DeployDivisionTypeIs(division_type, true); }

bool CDivisionDevelopment::IsAirType() const { return DeployDivisionTypeIs(division_type, false); }

bool CBrigadeDevelopment::IsNavalBrigade() const
{
    return brigade_type < uint32_t(kUnitTypeSlots) && BrigadeKinds[brigade_type] == 2;
}

bool CCountry::IsConnectedByLand(const CProvince* a, const CProvince* b) const
{
    if (!a || !b || !a->graph_node || !b->graph_node)
        return false;
    if (a->graph_node == b->graph_node)
        return true;
    // The search needs a cost functor and a path list, but just its success matters here and the
    // path is dropped on return.
    CTraverseCostFunctor cost(const_cast<CCountry*>(this));
    CLinkedList<CGraphNode*> path;
    return SearchProvinceGraph(a->graph_node, b->graph_node, cost, path);
}

// Tests run from general to specific: control of the province, then division rules, then the
// brigade permission in allow, then building rules. An item that is no province order is accepted
// once it has passed the first three.
bool CCountry::CanDeployItemAt(const CDevelopment* item, int32_t provinceId, bool allow) const
{
    const CProvince* p = provinceId >= 1 ? ProvinceAt(provinceId) : nullptr;
    if (!item || !p || p->controller != this)
        return false;
    if (item->IsDivisionOrder()) {
        const CDivisionDevelopment* order = static_cast<const CDivisionDevelopment*>(item);
        if (p->owner != this)
            return false;
        // A naval order needs a naval base in the province and skips the water test; other
        // division orders are refused on water.
        if (order->IsNavalType()) {
            if (!p->GetNavalBase())
                return false;
        } else if (p->IsWater()) {
            return false;
        }
        if (order->IsAirType() && !p->GetAirBase())
            return false;
    }
    if (item->IsBrigadeOrder() && !allow)
        return false;
    if (!item->IsProvinceOrder())
        return true;
    // The type indexes the building slots and the cost and permission tables below, so it is
    // bounded before use. Slot 0 is refused as well.
    const int32_t t = static_cast<const CProvinceDevelopment*>(item)->building_type;
    if (t < 1 || t >= kBuildingSlotCount)
        return false;
    if (!p->CanBeSuppliedBy(this))
        return false;
    if (t == kBuildingCoastalFort && p->coastal < 1)
        return false;
    if (t == kBuildingNavalBase && !p->port_units)
        return false;
    if (t == kBuildingIndustry && DeploySizeOf(p, kBuildingInfrastructure) < 0.33f)
        return false;
    // Once the country controls such a building anywhere, further work may go just where one of
    // size 1 or more stands. With a single site of size 1 in province A, A passes this test and B
    // is refused; with none at all, both pass.
    if ((t == kBuildingNuclearReactor || t == kBuildingRocketTestSite) && DeployControlledSize(this, t) > 0.0f &&
        DeploySizeOf(p, t) < 1.0f)
        return false;
    if (DeployBuildingExists(p, t)) {
        const float step = BuildingCosts.size[t];
        // Room is what is left up to the maximum level, cut to one build step. With a maximum of
        // 10, a size of 9.5 and a step of 1, room is 0.5 and the test passes; at size 10 it is 0
        // and the placement is refused. The small tolerance absorbs float error.
        float room = GetBuildingMaxLevel(t) - DeploySizeOf(p, t);
        if (room > step)
            room = step;
        if (room < 0.0001f)
            return false;
    }
    return allowed_buildings[t] != 0;
}

// This is more than a query: despite being const, it clears the division's redeploy target when
// that province can no longer be traversed. A stand-alone brigade also needs a unit, since it is
// placed by joining one of that unit's divisions.
bool CCountry::CanDeployDivisionAt(CDivision* division, int32_t provinceId, const CUnit* unit) const
{
    const CProvince* p = ProvinceAt(provinceId);
    if (!division || division->in_transit || !p)
        return false;
    if (p->controller && p->controller->IsAtWarWith(GetIndex()))
        return false;
    if (p->IsWater() || !CanTraverseProvince(p, 0))
        return false;
    const bool brigade = division->IsStandAloneBrigade();
    if (brigade && !unit)
        return false;
    const CProvince* target = ProvinceAt(division->redeploy_target);
    if (target && !CanTraverseProvince(target, 0)) {
        // With the target gone, the division falls under the rules for one without a target, which
        // ask for an owned province on the capital's network.
        division->redeploy_target = 0;
        target = nullptr;
    }
    if (!(brigade && GameConstants.mod.on[8])) {
        if (target) {
            if (!DeploySameNetwork(p->graph_node, target->graph_node))
                return false;
        } else if (!DeploySameNetwork(p->graph_node, GetCapitalGraphNode()) || p->owner != this) {
            return false;
        }
    }
    if (division->IsNavalDivision()) {
        // A ship whose target has a port may be placed in the target province alone, not in
        // another port on the way.
        if (target && target != p && target->port_units)
            return false;
        if (!p->port_units)
            return false;
        if (!target && !p->GetNavalBase())
            return false;
    }
    if (division->IsAirDivision()) {
        if (!p->GetAirBase())
            return false;
        if (unit && unit->IsAirUnit() && int32_t(unit->divisions.GetCount()) >= GameConstants.combat.integer[57] &&
            !brigade)
            return false;
    }
    // The brigade is wrapped in a temporary order so that CanAttachBrigade can judge it like a
    // produced one. One division that accepts it is enough; a unit without divisions gives false.
    if (brigade) {
        CBrigadeDevelopment order;
        order.brigade_type = uint32_t(division->brigade_types[0]);
        order.brigade_model = division->brigade_models[0];
        order.target_province = division->redeploy_target;
        for (const CLinkedListNode<CDivision*>* d = unit->divisions.head; d; d = d->next)
            if (CanAttachBrigade(d->value, &order))
                return true;
        return false;
    }
    return true;
}

bool CCountry::HasItemsToDeploy() const
{
    for (const CLinkedListNode<CDivision*>* n = division_pool.head; n; n = n->next)
        if (n->value && !n->value->in_transit)
            return true;
    for (const CLinkedListNode<CDevelopment*>* n = production_queue.head; n; n = n->next) {
        const CDevelopment* d = n->value;
        // Convoy orders and province orders that already have a location need no placing by hand,
        // so they don't count.
        if (!d || d->IsConvoyOrder() ||
            (d->IsProvinceOrder() && static_cast<const CProvinceDevelopment*>(d)->location != 0))
            continue;
        if (d->ready > 0 || d->IsFinished())
            return true;
    }
    return false;
}
