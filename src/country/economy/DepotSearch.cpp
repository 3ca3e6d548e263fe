// Which province serves a province as its pool of supplies: the recursive search over the
// province graph's nodes, through allies, puppets and countries that give military access.
#include <unordered_set>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"

namespace {

// Walks the province graph depth first to find the depot province that serves a given province.
// The search runs on behalf of an origin country, which may differ from the country whose method
// is executing. Each step tries the origin's capital, then a depot in the node itself, then the
// neighbouring nodes through their controllers. All steps share one visited set, which ends
// cycles, so a new search needs a fresh set.
CGraphComponent* NetworkOf(const CGraphNode* node)
{
    CLandGraphNode* land = node ? const_cast<CGraphNode*>(node)->AsLandNode() : nullptr;
    return land ? land->component : nullptr;
}

}  // namespace

int32_t CCountry::FindDepotProvince(const CProvince* p, std::unordered_set<const CGraphNode*>& visited,
                                    CCountry* origin)
{
    // The outer call passes no origin, and the country then searches for itself.
    CCountry* o = origin ? origin : this;
    if (!p)
        return 0;
    const CGraphNode* node = p->graph_node;
    // A province without a node has nothing to mark; it ends at the node test below.
    if (node) {
        if (!visited.insert(node).second)
            return 0;
    }
    if (!p->controller)
        return 0;
    if (p->controller != this)
        return o != this ? 0 : (node ? node->main_port : 0);
    if (!node)
        return 0;
    // A land network shared with the origin's capital wins over a local depot.
    if (const CGraphNode* capitalNode = o->GetCapitalGraphNode()) {
        const CGraphComponent* network = NetworkOf(node);
        if (network && network == NetworkOf(capitalNode))
            return o->GetEffectiveCapitalId();
    }
    if (o == this) {
        const CProvince* main = IsProvinceIdInMap(node->main_port) && node->main_port > 0
                                    ? GetProvince(static_cast<uint32_t>(node->main_port))
                                    : nullptr;
        const bool mainHasHarbour = main && main->port_units;
        for (const CLinkedListNode<CProvince*>* n = node->provinces.head; n; n = n->next) {
            const CProvince* q = n->value;
            if (q->supply_pool <= 0.0f)
                continue;
            // When the main port has port units, a stocked province without any is passed over
            // unless it is the main port itself.
            if (!q->port_units && mainHasHarbour && main != q)
                continue;
            return static_cast<int32_t>(q->identifier);
        }
    }
    const uint32_t oId = o->GetIndex();
    for (const CLinkedListNode<CGraphEdge*>* e = node->edges.head; e; e = e->next) {
        const CGraphNode* next = e->value->target;
        if (!next || next->kind == kGraphNodeSea || visited.count(next))
            continue;
        CCountry* k = next->GetController();
        if (!k || !next->provinces.head)
            continue;
        CCountry* nextOrigin = o;
        // An ally or puppet of the origin becomes the new origin, so its own capital and depots
        // count from there on. A country that merely gives military access is crossed with the
        // origin unchanged.
        if (k != o) {
            if ((o->alliance && o->alliance == k->alliance) || MasterIdOf(k) == oId)
                nextOrigin = k;
            else if (!(o->diplomacy && o->diplomacy->HasMilitaryAccess(k->GetIndex())))
                continue;
        }
        const int32_t found = k->FindDepotProvince(next->provinces.head->value, visited, nextOrigin);
        if (found > 0)
            return found;
    }
    // In a foreign node 0 lets the caller's loop try its next edge; in the origin's own node the
    // main port is the last resort.
    return o != this ? 0 : node->main_port;
}
