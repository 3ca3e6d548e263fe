#include "map/ProvinceGraph.h"

#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/AIEvents.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "map/SeaGeographyEpoch.h"

CLinkedList<CGraphNode*> SeaGraphNodes;
CLinkedList<CGraphNode*> LakeGraphNodes;

namespace {

// Removes every edge toward a node about to go: from the targets of its own edges, the nodes of all
// provinces and the nodes of every country's list. Each node is searched once (its mark).
void RemoveEdgesLeadingTo(CGraphNode* gone)
{
    std::vector<CGraphNode*> seen;
    auto visit = [&](CGraphNode* n) {
        if (!n || n->mark)
            return;
        n->mark = 1;
        seen.push_back(n);
    };
    for (CGraphEdgeList::Node* e = gone->edges.head; e; e = e->next)
        visit(e->value->target);
    for (int32_t id = 0; id < ProvinceCount; ++id)
        visit(GetProvince(static_cast<uint32_t>(id))->graph_node);
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CCountry* c = CountryTable[i])
            for (CLinkedListNode<CLandGraphNode*>* n = c->graph_nodes.head; n; n = n->next)
                visit(n->value);
    for (CGraphNode* n : seen) {
        n->mark = 0;
        if (n != gone)
            n->RemoveEdgeTo(gone);
    }
}

// The country whose list holds the node; a quiet controller change may have left it elsewhere
// than with the province's last controller.
CCountry* NodeListHolder(CLandGraphNode* node, CCountry* likely)
{
    if (likely && likely->graph_nodes.Contains(node))
        return likely;
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CCountry* c = CountryTable[i]; c && c->graph_nodes.Contains(node))
            return c;
    return likely;
}

// A land node about to be freed leaves every country's list, not just the one it should be in.
void ForgetLandNode(CLandGraphNode* node)
{
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CCountry* c = CountryTable[i])
            while (c->graph_nodes.Contains(node))
                c->RemoveGraphNode(node);
    NotifyAIGraphNodeRemoved(node);
}

void LinkAll(CLinkedList<CGraphNode*>& nodes)
{
    for (CLinkedListNode<CGraphNode*>* n = nodes.head; n; n = n->next)
        n->value->LinkEdges();
}

}  // namespace

void BuildProvinceGraph()
{
    ++SeaGeographyEpoch;
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        CCountry* country = CountryTable[i];
        if (!country)
            continue;
        for (CLinkedListNode<uint32_t>* n = country->controlled_provinces.head; n; n = n->next) {
            if (!IsProvinceIdInMap(static_cast<int32_t>(n->value)))
                continue;
            CProvince* p = GetProvince(n->value);
            if (p->graph_node)
                continue;
            CLandGraphNode* node = new CLandGraphNode;
            node->FloodProvinces(p);
            country->AddGraphNode(node);
        }
    }
    for (int32_t id = 1; id < ProvinceCount; ++id) {
        CProvince* p = GetProvince(static_cast<uint32_t>(id));
        if (p->graph_node)
            continue;
        if (p->IsOcean()) {
            CGraphNode* node = new CSeaGraphNode;
            SeaGraphNodes.AddTail(node);
            node->FloodProvinces(p);
        } else if (p->area == kLakeArea) {
            CGraphNode* node = new CLakeGraphNode;
            LakeGraphNodes.AddTail(node);
            node->FloodProvinces(p);
        }
    }
    LinkAll(SeaGraphNodes);
    LinkAll(LakeGraphNodes);
    for (int32_t i = 1; i < kCountryTableSize; ++i)
        if (CCountry* country = CountryTable[i])
            for (CLinkedListNode<CLandGraphNode*>* n = country->graph_nodes.head; n; n = n->next)
                n->value->LinkEdges();
    BuildGraphComponents();
}

void DestroyProvinceGraph()
{
    ClearGraphComponents();
    for (int32_t id = 1; id < ProvinceCount; ++id) {
        CGraphNode* node = GetProvince(static_cast<uint32_t>(id))->graph_node;
        if (!node)
            continue;
        node->DetachProvinces();
        delete node;
    }
    // Country 0 too: no list may keep a node that is gone.
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CCountry* country = CountryTable[i])
            country->graph_nodes.RemoveAll();
    SeaGraphNodes.RemoveAll();
    LakeGraphNodes.RemoveAll();
}

void OnProvinceControllerChanged(CProvince* province, CCountry* newController, CCountry* oldController)
{
    // The node is taken from the province even without an old controller: a quiet setter may have
    // cleared it while the node still counts the province.
    CLandGraphNode* oldNode = province->graph_node ? province->graph_node->AsLandNode() : nullptr;
    if (oldController == newController && oldNode)
        return;

    if (oldNode) {
        for (const CNeighbourRecord& record : province->neighbours) {
            CProvince* q = NeighbourOf(record);
            CGraphNode* m = q ? q->graph_node : nullptr;
            if (m && m != oldNode) {
                oldNode->AddEdgeWeight(m, -1);
                m->AddEdgeWeight(oldNode, -1);
            }
        }
        oldNode->RemoveProvince(province);
        province->graph_node = nullptr;
        if (oldNode->provinces.IsEmpty()) {
            RemoveEdgesLeadingTo(oldNode);
            ForgetLandNode(oldNode);
            delete oldNode;
        } else if (oldNode->provinces.GetCount() >= 2) {
            oldNode->Split(province, NodeListHolder(oldNode, oldController));
            oldNode->ChooseMainPort();
        }
    }

    CLandGraphNode* node = nullptr;
    if (newController) {
        int32_t merges = 0;
        for (const CNeighbourRecord& record : province->neighbours) {
            CProvince* q = NeighbourOf(record);
            if (!q || q->controller != newController || !q->graph_node)
                continue;
            CLandGraphNode* m = q->graph_node->AsLandNode();
            if (!m)
                continue;
            if (!node || node == m) {
                node = m;
                continue;
            }
            CLandGraphNode* larger = node->provinces.GetCount() >= m->provinces.GetCount() ? node : m;
            CLandGraphNode* smaller = larger == node ? m : node;
            if (++merges >= 2) {
                smaller->LinkEdges();
                larger->LinkEdges();
            }
            larger->Merge(smaller);
            for (CGraphEdgeList::Node* e = larger->edges.head; e; e = e->next)
                e->value->target->RemoveEdgeTo(smaller);
            larger->RemoveEdgeTo(smaller);
            // A node's records may name a neighbour that does not name it back in its leading part
            // (a lake or river record ends that part), so an edge to smaller can stand where
            // smaller has none back: every node is searched before smaller is freed.
            RemoveEdgesLeadingTo(smaller);
            ForgetLandNode(smaller);
            delete smaller;
            for (CLinkedListNode<CProvince*>* pn = larger->provinces.head; pn; pn = pn->next)
                if (!pn->value->IsWater())
                    pn->value->RecomputeSupplyEntry();
            node = larger;
        }
        if (!node)
            node = new CLandGraphNode;
        node->AddProvince(province);
        node->ChooseMainPort();
    }

    province->graph_node = node;
    if (node) {
        for (const CNeighbourRecord& record : province->neighbours) {
            CProvince* q = NeighbourOf(record);
            CGraphNode* m = q ? q->graph_node : nullptr;
            if (m && m != node) {
                node->AddEdgeWeight(m, +1);
                m->AddEdgeWeight(node, +1);
            }
        }
        if (node->provinces.GetCount() == 1)
            newController->AddGraphNode(node);
        node->ChooseMainPort();
    }
    RecomputeGraphConnectivity();
}

void RecomputeGraphConnectivity()
{
    ClearGraphComponents();
    BuildGraphComponents();
}

void ClearGraphComponents()
{
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        CCountry* country = CountryTable[i];
        if (!country)
            continue;
        for (CLinkedListNode<CLandGraphNode*>* n = country->graph_nodes.head; n; n = n->next)
            if (n->value->component)
                n->value->component->Destroy();
        country->graph_components.RemoveAll();
    }
}

void BuildGraphComponents()
{
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        CCountry* country = CountryTable[i];
        if (!country)
            continue;
        for (CLinkedListNode<CLandGraphNode*>* n = country->graph_nodes.head; n; n = n->next) {
            if (n->value->component)
                continue;
            CGraphComponent* component = new CGraphComponent;
            component->Flood(n->value);
        }
    }
}
