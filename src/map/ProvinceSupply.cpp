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

namespace {

// A country's effective capital and its graph node, asked once for a whole supply question: nothing
// the question reads in between changes them.
struct SupplyCapital {
    explicit SupplyCapital(const CCountry* x)
        : id(x->GetEffectiveCapitalId()),
          node(IsValidProvinceId(id) ? GetProvince(static_cast<uint32_t>(id))->graph_node : nullptr)
    {
    }
    int32_t id;
    const CGraphNode* node;
};

// The supply entry of p for x, whose capital is asked already; p has a controller and a graph node.
int32_t SupplyEntryOf(const CProvince& p, const CCountry* x, const SupplyCapital& capital)
{
    CLandGraphNode* land = p.graph_node->AsLandNode();
    const CGraphComponent* group = land ? land->component : nullptr;
    const CGraphNode* capitalNode = capital.node;
    if (!group || !capitalNode)
        return -1;
    // The province's own node is one of the component's: held by x, the walk is not needed.
    if (land->GetController() == x || group->HasController(x)) {
        // A land node is in the component whose list holds it, and in no other.
        if (capitalNode->kind == kGraphNodeLand && static_cast<const CLandGraphNode*>(capitalNode)->component == group)
            return capital.id;
        for (const CLinkedListNode<CLandGraphNode*>* n = group->head; n; n = n->next) {
            if (n->value->GetController() != x || !n->value->provinces.head)
                continue;
            const int32_t id = n->value->provinces.head->value->supply_entry;
            const CProvince* entry = EntryAt(id);
            if (entry && entry->supply_pool > 0.01f)
                return id;
        }
    }
    const CCountry* c = p.controller;
    const uint32_t xId = x->GetIndex(), cId = c->GetIndex();
    if (c == x || (x->alliance && x->alliance == c->alliance) || HasAccess(x, c) || MasterIdOf(c) == xId ||
        MasterIdOf(x) == cId)
        return p.supply_entry;
    for (int32_t i = 0; i < p.GetNeighbourCount(); ++i) {
        const CProvince* nb = EntryAt(p.GetNeighbourRecord(i).id);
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

int32_t CapitalIdOf(const CCountry* c, const CCountry* x, const SupplyCapital& capital)
{
    return c == x ? capital.id : c->GetEffectiveCapitalId();
}

// Whether x's supplies reach p through the entry id, x's supply entry of p (p has an identifier, a
// controller and a graph node).
bool SuppliedThrough(const CProvince& p, const CCountry* x, const SupplyCapital& capital, int32_t id)
{
    if (id < 1 || !IsProvinceIdInMap(id))
        return false;
    const CProvince* e = GetProvince(static_cast<uint32_t>(id));
    if (e->supply_pool > 0.0f)
        return true;
    if (e->owner && CapitalIdOf(e->owner, x, capital) == id && e->owner->GetStockpile(kResourceSupplies) > 0.0f)
        return true;
    if (capital.node == e->graph_node && x->GetStockpile(kResourceSupplies) > 0.0f)
        return true;
    const CCountry* owner = p.owner;
    return owner && CapitalIdOf(owner, x, capital) == id && owner->GetStockpile(kResourceSupplies) > 0.0f;
}

}  // namespace

int32_t CProvince::GetSupplyEntryProvince(const CCountry* x) const
{
    if (!x || !controller || !graph_node)
        return -1;
    return SupplyEntryOf(*this, x, SupplyCapital(x));
}

bool CProvince::CanBeSuppliedBy(const CCountry* x) const
{
    if (identifier == 0 || !x || !controller || !graph_node)
        return false;
    const SupplyCapital capital(x);
    return SuppliedThrough(*this, x, capital, SupplyEntryOf(*this, x, capital));
}

bool CProvince::CanBeSuppliedThrough(const CCountry* x, int32_t entry) const
{
    if (identifier == 0 || !x || !controller || !graph_node)
        return false;
    return SuppliedThrough(*this, x, SupplyCapital(x), entry);
}
