// Where a province's supplies come from: its supply entry and who may draw through it.
#include <unordered_set>

#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"

namespace {

bool HasAccess(const CCountry* x, const CCountry* c) { return x->diplomacy && x->diplomacy->HasMilitaryAccess(c->GetIndex()); }

const CProvince* EntryAt(int32_t id) { return IsProvinceIdInMap(id) && id > 0 ? GetProvince(static_cast<uint32_t>(id)) : nullptr; }

}  // namespace

void CProvince::RecomputeSupplyEntry()
{
    if (IsWater() || !controller)
        return;
    std::unordered_set<const CGraphNode*> visited;
    supply_entry = controller->FindDepotProvince(this, visited, nullptr);
}

int32_t CProvince::GetLocalSupplyEntry() const
{
    if (!graph_node)
        return 0;
    const CProvince* entry = EntryAt(supply_entry);
    if (entry && entry->graph_node == graph_node)
        return supply_entry;
    return graph_node->main_port;
}

int32_t CProvince::GetSupplyEntryProvince(const CCountry* x) const
{
    if (!x || !controller || !graph_node)
        return -1;
    CLandGraphNode* land = graph_node->AsLandNode();
    const CGraphComponent* group = land ? land->component : nullptr;
    const CGraphNode* capitalNode = x->GetCapitalGraphNode();
    if (!group || !capitalNode)
        return -1;
    // The province's own node is one of the component's: held by x, the walk is not needed.
    if (land->GetController() == x || group->HasController(x)) {
        // A land node is in the component whose list holds it, and in no other.
        if (capitalNode->kind == kGraphNodeLand && static_cast<const CLandGraphNode*>(capitalNode)->component == group)
            return x->GetEffectiveCapitalId();
        for (const CLinkedListNode<CLandGraphNode*>* n = group->head; n; n = n->next) {
            if (n->value->GetController() != x || !n->value->provinces.head)
                continue;
            const int32_t id = n->value->provinces.head->value->supply_entry;
            const CProvince* entry = EntryAt(id);
            if (entry && entry->supply_pool > 0.01f)
                return id;
        }
    }
    const CCountry* c = controller;
    const uint32_t xId = x->GetIndex(), cId = c->GetIndex();
    if (c == x || (x->alliance && x->alliance == c->alliance) || HasAccess(x, c) || MasterIdOf(c) == xId ||
        MasterIdOf(x) == cId)
        return supply_entry;
    for (int32_t i = 0; i < GetNeighbourCount(); ++i) {
        const CProvince* nb = EntryAt(GetNeighbourRecord(i).id);
        const CCountry* d = nb ? nb->controller : nullptr;
        if (!d || d == c)
            continue;
        const uint32_t dId = d->GetIndex();
        if (d == x || (x->alliance && x->alliance == d->alliance) || HasAccess(x, d) || MasterIdOf(d) == xId ||
            MasterIdOf(x) == dId)
            return nb->supply_entry;
    }
    return -1;
}

bool CProvince::CanBeSuppliedBy(const CCountry* x) const
{
    if (identifier == 0)
        return false;
    const int32_t id = GetSupplyEntryProvince(x);
    if (id < 1 || !IsProvinceIdInMap(id))
        return false;
    const CProvince* e = GetProvince(static_cast<uint32_t>(id));
    if (e->supply_pool > 0.0f)
        return true;
    if (e->owner && e->owner->GetEffectiveCapitalId() == id && e->owner->GetStockpile(kResourceSupplies) > 0.0f)
        return true;
    if (x->GetCapitalGraphNode() == e->graph_node && x->GetStockpile(kResourceSupplies) > 0.0f)
        return true;
    return owner && owner->GetEffectiveCapitalId() == id && owner->GetStockpile(kResourceSupplies) > 0.0f;
}
