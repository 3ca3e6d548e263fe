#include <gtest/gtest.h>

#include <set>

#include "country/prefs/AIPrefs.h"
#include "map/Convoy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/GraphSearch.h"
#include "map/MapFixture.h"
#include "map/PortUnitHolder.h"
#include "map/TreeHeap.h"

namespace {

class ProvinceGraphTest : public qvtest::MapFixture {
protected:
    /** A line of land provinces 1 .. n - 1. */
    void Line(int32_t n)
    {
        MakeProvinces(n);
        for (int32_t i = 1; i + 1 < n; ++i)
            Link(i, i + 1);
    }
    CLandGraphNode* NodeOf(int32_t id) { return P(id).graph_node ? P(id).graph_node->AsLandNode() : nullptr; }
    int32_t Weight(CGraphNode* a, CGraphNode* b)
    {
        CGraphEdgeList::Node* e = nullptr;
        a->edges.FindByTarget(e, b);
        return e ? e->value->weight : 0;
    }
    std::vector<int32_t> Ids(const CGraphNode* node)
    {
        std::vector<int32_t> ids;
        for (CLinkedListNode<CProvince*>* n = node->provinces.head; n; n = n->next)
            ids.push_back(static_cast<int32_t>(n->value->identifier));
        return ids;
    }
    /** Every edge leads to a node that some province or list still holds. */
    bool EdgesLeadToLiveNodes()
    {
        std::set<CGraphNode*> live;
        for (int32_t i = 0; i < ProvinceCount; ++i)
            if (P(i).graph_node)
                live.insert(P(i).graph_node);
        for (CGraphNode* n : live)
            for (CGraphEdgeList::Node* e = n->edges.head; e; e = e->next)
                if (!live.count(e->value->target) || e->value->weight < 1)
                    return false;
        return true;
    }
};

TEST_F(ProvinceGraphTest, BuildGroupsLandBySeaGroupAndLakeAndIgnoresImpassable)
{
    MakeProvinces(12);
    CCountry* a = Country(1);
    for (int32_t i = 1; i <= 3; ++i)
        Hold(i, a);
    Link(1, 2, kConnectionImpassable);
    Link(2, 3);
    Sea(4, 500, 7);
    Sea(5, 501, 7);
    Sea(6, 502, 8);
    Link(3, 4);
    Link(4, 5);
    Link(5, 6);
    P(7).area = kLakeArea;
    P(7).terrain = TERRAIN_RIVER;
    Link(3, 7);
    Link(8, 9);  // land without controller: no node
    BuildProvinceGraph();
    ASSERT_NE(NodeOf(1), nullptr);
    EXPECT_EQ(Ids(NodeOf(1)), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(P(4).graph_node, P(5).graph_node);
    EXPECT_NE(P(4).graph_node, P(6).graph_node);
    EXPECT_NE(P(7).graph_node->AsLakeNode(), nullptr);
    EXPECT_EQ(P(8).graph_node, nullptr);
    EXPECT_EQ(SeaGraphNodes.GetCount(), 2);
    EXPECT_EQ(Weight(NodeOf(1), P(4).graph_node), 1);
    EXPECT_EQ(Weight(P(4).graph_node, NodeOf(1)), 1);
    EXPECT_EQ(a->graph_components.GetCount(), 1);
}

TEST_F(ProvinceGraphTest, LostProvinceSplitsTheNodeAndTheWeightsMove)
{
    Line(7);  // 1 - 2 - 3 - 4 - 5 - 6
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    War(a, b);
    for (int32_t i = 1; i <= 5; ++i)
        Hold(i, a);
    Hold(6, b);
    BuildProvinceGraph();
    CLandGraphNode* n = NodeOf(1);
    CLandGraphNode* nb = NodeOf(6);
    EXPECT_EQ(Weight(n, nb), 1);
    P(3).SetController(b, 0);
    EXPECT_EQ(NodeOf(1), n) << "the part with the first province keeps the node";
    EXPECT_EQ(Ids(n), (std::vector<int32_t>{1, 2}));
    CLandGraphNode* part = NodeOf(4);
    ASSERT_NE(part, n);
    EXPECT_EQ(Ids(part), (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(a->graph_nodes.Contains(part));
    EXPECT_EQ(Weight(n, part), 0);
    EXPECT_EQ(Weight(part, nb), 1);
    EXPECT_EQ(Weight(n, NodeOf(3)), 1);
    EXPECT_EQ(Weight(part, NodeOf(3)), 1);
    EXPECT_TRUE(EdgesLeadToLiveNodes());
    EXPECT_EQ(a->graph_components.GetCount(), 2);
}

TEST_F(ProvinceGraphTest, JoiningProvinceMergesIntoTheLargerOrTheFirstMet)
{
    Line(8);  // a: 1, b: 2, a: 3 4, b: 5 ...
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    Hold(1, a);
    Hold(2, b);
    Hold(3, a);
    Hold(4, a);
    Hold(5, b);
    BuildProvinceGraph();
    CLandGraphNode* small = NodeOf(1);
    CLandGraphNode* large = NodeOf(3);
    P(2).SetController(a, 0);
    EXPECT_EQ(NodeOf(1), large);
    EXPECT_EQ(Ids(large), (std::vector<int32_t>{3, 4, 1, 2}));
    EXPECT_FALSE(a->graph_nodes.Contains(small));
    EXPECT_EQ(a->graph_nodes.GetCount(), 1);
    EXPECT_TRUE(EdgesLeadToLiveNodes());
    EXPECT_EQ(Weight(large, NodeOf(5)), 1);

    // Equal sizes: the node met first in the joining province's records stays.
    MapFixture::TearDown();
    Line(6);
    a = Country(1);
    b = Country(2);
    Hold(1, a);
    Hold(2, b);
    Hold(3, a);
    BuildProvinceGraph();
    CLandGraphNode* first = NodeOf(1);  // 2's records name 1 before 3
    P(2).SetController(a, 0);
    EXPECT_EQ(NodeOf(3), first);
    EXPECT_EQ(Ids(first), (std::vector<int32_t>{1, 3, 2}));
}

// Province 3's records start with a lake, so its leading records are empty: 4 names 3, but 3 names
// nobody, and 4's node has an edge to 3's node with none back. Taking 2 merges 3's node into 1's;
// the edge from 4's node must go with it, or the components' flood reads the freed node.
TEST_F(ProvinceGraphTest, MergedNodeLeavesEdgesThatItHadNoneBackFor)
{
    MakeProvinces(6);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    War(a, b);
    P(5).area = kLakeArea;
    P(5).terrain = TERRAIN_RIVER;
    Link(1, 2);
    P(2).AddNeighbour(3);
    P(4).AddNeighbour(3);
    const CNeighbourRecord records[] = {{5, kConnectionNormal, 0}, {2, kConnectionNormal, 0}, {4, kConnectionNormal, 0}};
    P(3).SetNeighbours(records, 3);
    ASSERT_TRUE(P(3).neighbours.empty());
    Hold(1, a);
    Hold(2, b);
    Hold(3, a);
    Hold(4, b);
    BuildProvinceGraph();
    ASSERT_GT(Weight(NodeOf(4), NodeOf(3)), 0);
    ASSERT_EQ(Weight(NodeOf(3), NodeOf(4)), 0);
    P(2).SetController(a, 0);
    EXPECT_EQ(NodeOf(1), NodeOf(3));
    EXPECT_TRUE(EdgesLeadToLiveNodes());
    // The next capture floods the components again from 4's node.
    P(1).SetController(b, 0);
    EXPECT_TRUE(EdgesLeadToLiveNodes());
    EXPECT_EQ(b->graph_components.GetCount(), 2);
}

TEST_F(ProvinceGraphTest, IsolatedCaptureGetsANewNodeAndAnEmptiedNodeVanishes)
{
    Line(6);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    Hold(1, a);
    Hold(2, a);
    Hold(3, b);
    Hold(4, a);
    Hold(5, a);
    BuildProvinceGraph();
    CLandGraphNode* lone = NodeOf(3);
    P(5).SetController(b, 0);
    ASSERT_NE(NodeOf(5), nullptr);
    EXPECT_NE(NodeOf(5), lone);
    EXPECT_EQ(b->graph_nodes.GetCount(), 2);
    EXPECT_EQ(b->graph_nodes.tail->value, NodeOf(5));
    // b's node of province 3 loses its only province.
    P(3).SetController(a, 0);
    EXPECT_FALSE(b->graph_nodes.Contains(lone));
    EXPECT_EQ(b->graph_nodes.GetCount(), 1);
    EXPECT_TRUE(EdgesLeadToLiveNodes());
    EXPECT_EQ(NodeOf(1), NodeOf(4));
    // Losing every controller leaves the province outside the graph.
    P(5).SetController(nullptr, 0);
    EXPECT_EQ(P(5).graph_node, nullptr);
    EXPECT_TRUE(b->graph_nodes.IsEmpty());
    EXPECT_TRUE(EdgesLeadToLiveNodes());
}

// A quiet setter changes the controller behind the graph's back; the next real change must still
// take the province's node out of the list that holds it, whoever that is.
TEST_F(ProvinceGraphTest, NodeLeavesEveryListAfterAQuietControllerChange)
{
    const struct {
        int32_t quiet;  // country index the quiet setter gives, 0 for none
    } cases[] = {{3}, {0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quiet);
        Line(5);
        CCountry* a = Country(1);
        CCountry* b = Country(2);
        CCountry* q = Country(3);
        Hold(1, a);
        Hold(2, a);
        Hold(3, b);
        Hold(4, b);
        BuildProvinceGraph();
        CLandGraphNode* held = NodeOf(3);
        ASSERT_EQ(held, NodeOf(4));
        P(3).SetControllerQuiet(c.quiet ? q : nullptr);
        P(4).SetControllerQuiet(c.quiet ? q : nullptr);
        // Both provinces go to a; b's node empties and must leave b's list before it is freed.
        P(3).SetController(a, 0);
        P(4).SetController(a, 0);
        for (CCountry* country : {a, b, q})
            for (CLinkedListNode<CLandGraphNode*>* n = country->graph_nodes.head; n; n = n->next)
                EXPECT_FALSE(n->value->provinces.IsEmpty());
        EXPECT_TRUE(b->graph_nodes.IsEmpty());
        EXPECT_TRUE(q->graph_nodes.IsEmpty());
        EXPECT_EQ(NodeOf(1), NodeOf(4));
        EXPECT_EQ(Ids(NodeOf(1)), (std::vector<int32_t>{1, 2, 3, 4}));
        EXPECT_TRUE(EdgesLeadToLiveNodes());
        // Walks every list again: a freed node left in one is read here.
        RecomputeGraphConnectivity();
        EXPECT_EQ(a->graph_components.GetCount(), 1);
        TearDown();
    }
}

TEST_F(ProvinceGraphTest, AlliesShareAComponentUntilAnEnemyStandsBetween)
{
    Line(5);
    CCountry* a = Country(1);
    CCountry* c = Country(2);
    CCountry* e = Country(3);
    Ally({a, c});
    War(a, e);
    War(c, e);
    Hold(1, a);
    Hold(2, c);
    Hold(3, a);
    Hold(4, e);
    BuildProvinceGraph();
    CGraphComponent* comp = NodeOf(1)->component;
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->GetCount(), 3);
    EXPECT_EQ(NodeOf(2)->component, comp);
    EXPECT_EQ(NodeOf(3)->component, comp);
    EXPECT_NE(NodeOf(4)->component, comp);
    EXPECT_TRUE(comp->HasController(c));
    EXPECT_EQ(comp->CountProvinces(), 3);
    EXPECT_TRUE(comp->BordersEnemy());
    EXPECT_TRUE(c->graph_components.Contains(comp));
    P(2).SetController(e, 0);
    EXPECT_NE(NodeOf(1)->component, NodeOf(3)->component);
    EXPECT_EQ(a->graph_components.GetCount(), 2);
    EXPECT_TRUE(c->graph_components.IsEmpty());
}

TEST_F(ProvinceGraphTest, MainPortScoring)
{
    MakeProvinces(30);  // fewer provinces than the straits need: none counts as closed
    CCountry* a = Country(1);
    for (int32_t i = 1; i <= 4; ++i)
        Hold(i, a);
    Link(1, 2);
    Link(2, 3);
    Link(3, 4);
    Sea(10, 500, 0);
    Sea(11, 501, 98);
    Sea(12, 502, 100);
    P(2).SetPort(11);
    P(3).SetPort(12);
    P(4).SetPort(10);
    BuildProvinceGraph();
    CLandGraphNode* n = NodeOf(1);
    EXPECT_EQ(n->main_port, 4) << "20000 beats 20000 / 10 and the 0 of group 98";
    P(4).SetPort(0);
    n->ChooseMainPort();
    EXPECT_EQ(n->main_port, 3);
    P(3).SetPort(0);
    n->ChooseMainPort();
    EXPECT_EQ(n->main_port, 1) << "no port scores 1; the first province keeps it";
    P(2).SetPort(10);
    P(3).SetPort(10);
    CConvoy* convoy = new CConvoy(a);
    convoy->start_province = 1;
    convoy->end_province = 3;
    a->convoys.AddTail(convoy);
    n->ChooseMainPort();
    EXPECT_EQ(n->main_port, 3) << "a convoy ending there adds 50";
    // With the node-transfer interval: supplies and the naval base count.
    GlobalData.node_transfer_interval = 5;
    P(2).supply_pool = 1.0f;
    n->ChooseMainPort();
    EXPECT_EQ(n->main_port, 2);
    CNavalBase* base = new CNavalBase;
    base->current_size = 2.0f;
    P(3).SetBuilding(base);
    n->ChooseMainPort();
    EXPECT_EQ(n->main_port, 3);
    EXPECT_FALSE(n->HasNoPort());
    CLinkedList<CProvince*> zones;
    n->CollectPortSeaZones(zones);
    EXPECT_EQ(zones.GetCount(), 1);
}

TEST_F(ProvinceGraphTest, GraphSearchRules)
{
    MakeProvinces(12);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    CCountry* friendC = Country(3);
    Ally({a, friendC});
    // S(1, a) - Y(2, friend) - G(4, a); S - X(3, a's own held by b) - G.
    Hold(1, a);
    Hold(2, friendC);
    P(3).SetOwner(a, 0);
    P(3).controller = b;
    b->controlled_provinces.AddTail(3);
    Hold(4, a);
    Link(1, 2);
    Link(1, 3);
    Link(2, 4);
    Link(3, 4);
    BuildProvinceGraph();
    CLinkedList<CGraphNode*> chain;
    CAITraverseCostFunctor ai(a);
    EXPECT_TRUE(SearchProvinceGraph(NodeOf(1), NodeOf(1), ai, chain));
    EXPECT_TRUE(chain.IsEmpty());
    ASSERT_TRUE(SearchProvinceGraph(NodeOf(1), NodeOf(4), ai, chain));
    ASSERT_EQ(chain.GetCount(), 2);
    EXPECT_EQ(chain.head->value, NodeOf(3)) << "its own occupied province costs nothing";
    EXPECT_EQ(chain.tail->value, NodeOf(4));

}

TEST_F(ProvinceGraphTest, GoalRefusedFromTheStartIsReachedLater)
{
    MakeProvinces(5);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    CCountry* friendC = Country(3);
    Ally({a, friendC});
    Hold(1, a);
    Hold(2, friendC);
    Hold(3, b);
    Link(1, 3);
    Link(1, 2);
    Link(2, 3);
    BuildProvinceGraph();
    CTraverseCostFunctor functor(a);
    EXPECT_LT(functor.Cost(NodeOf(3)), 0.0f);
    CLinkedList<CGraphNode*> chain;
    ASSERT_TRUE(SearchProvinceGraph(NodeOf(1), NodeOf(3), functor, chain));
    ASSERT_EQ(chain.GetCount(), 2);
    EXPECT_EQ(chain.head->value, NodeOf(2));
    EXPECT_EQ(chain.tail->value, NodeOf(3));
    // A node no chain may enter: false and nothing added.
    CLinkedList<CGraphNode*> none;
    P(2).controller = b;
    EXPECT_FALSE(SearchProvinceGraph(NodeOf(1), NodeOf(3), functor, none));
    EXPECT_TRUE(none.IsEmpty());
    P(2).controller = friendC;
}

TEST_F(ProvinceGraphTest, ChooseLeadCountryTies)
{
    Line(6);
    CCountry* a = Country(4);
    CCountry* c = Country(5);
    CCountry* human = Country(8, kControllerLocalHuman);
    Ally({human, a, c});  // the human leads: no leader bonus for a or c
    Hold(1, a);
    Hold(2, c);
    Hold(3, human);
    Hold(4, human);
    BuildProvinceGraph();
    CGraphComponent* comp = NodeOf(1)->component;
    ASSERT_EQ(comp->GetCount(), 3);
    // a and c both score 1 (one province, no capital: the overseas weights, 0); the larger identifier wins; the human is skipped.
    EXPECT_EQ(comp->ChooseLeadCountry(a), 5u);
    a->ai_prefs.front.front_leader_overseas = 1;
    EXPECT_EQ(comp->ChooseLeadCountry(a), 4u);
    c->military_control[9] = 1;
    a->ai_prefs.front.front_leader_overseas = -5;
    EXPECT_EQ(comp->ChooseLeadCountry(a), 4u) << "nobody qualifies: the asking country itself";
}

TEST(TreeHeapTest, EqualCostsNeitherRiseNorSinkPastEachOther)
{
    CGraphSearchEntry e[4] = {{nullptr, 1.0f, nullptr}, {nullptr, 1.0f, nullptr}, {nullptr, 1.0f, nullptr},
                              {nullptr, 0.5f, nullptr}};
    CTreeHeap heap;
    heap.Push(&e[0]);
    heap.Push(&e[1]);
    heap.Push(&e[2]);
    EXPECT_EQ(heap.Top(), &e[0]);
    EXPECT_EQ(heap.Pop(), &e[0]);
    EXPECT_EQ(heap.Pop(), &e[2]) << "the last entry sinks from the root and stays above an equal child";
    EXPECT_EQ(heap.Pop(), &e[1]);
    EXPECT_TRUE(heap.IsEmpty());
    EXPECT_EQ(heap.level, 0u);
    heap.Push(&e[0]);
    heap.Push(&e[1]);
    heap.Push(&e[3]);
    EXPECT_EQ(heap.Top(), &e[3]);
    EXPECT_EQ(heap.GetCount(), 3u);
}

}  // namespace
