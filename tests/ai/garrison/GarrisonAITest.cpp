// The garrisons' readiness for a prepared war: every border with the enemy held at three in four,
// and in every area at least the war target's divisions beside it.
#include <gtest/gtest.h>

#include <vector>

#include "ai/AIKing.h"
#include "ai/garrison/GarrisonAI.h"
#include "map/GraphNode.h"
#include "units/SmallWorldFixture.h"

namespace {

class GarrisonAITest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        // Country 1 holds 1, 3, 6 and 7; each borders a province of country 2 (2 or 5).
        provinces[3].owner = provinces[3].controller = CountryTable[1];
        for (uint32_t p : {1u, 3u, 6u, 7u})
            CountryTable[1]->controlled_provinces.AddTail(p);
        Link(provinces[1], provinces[2]);
        Link(provinces[3], provinces[2]);
        Link(provinces[6], provinces[5]);
        Link(provinces[7], provinces[5]);
        king = new CAIKing(CountryTable[1]);
        garrison = new CAIGarrisonAIPlan(king);
    }
    void TearDown() override
    {
        for (uint32_t p = 0; p < kProvinces; ++p)
            provinces[p].units.RemoveAll();
        for (CUnit* u : units)
            delete u;
        CountryTable[1]->graph_nodes.RemoveAll();
        for (CLandGraphNode* n : nodes)
            delete n;
        delete garrison;
        delete king;
        SmallWorldFixture::TearDown();
    }
    void Army(uint32_t owner, uint32_t province, int divisions)
    {
        auto* unit = new CLandUnit(CountryTable[owner]);
        for (int i = 0; i < divisions; ++i)
            AddDivision(*unit, 0);
        provinces[province].units.AddTail(unit);
        units.push_back(unit);
    }
    CLandGraphNode* Area(std::initializer_list<uint32_t> ids)
    {
        auto* node = new CLandGraphNode;
        for (uint32_t id : ids)
            node->AddProvince(&provinces[id]);
        nodes.push_back(node);
        return node;
    }
    CAIKing* king = nullptr;
    CAIGarrisonAIPlan* garrison = nullptr;
    std::vector<CUnit*> units;
    std::vector<CLandGraphNode*> nodes;
};

TEST_F(GarrisonAITest, EveryBorderHeldAtThreeInFourBeforeAWar)
{
    EXPECT_TRUE(garrison->IsReadyForWarWith(3)) << "no common border";
    EXPECT_TRUE(garrison->IsGarrisonAI());
    EXPECT_STREQ("_CAI_PLAN_DEFEND_", garrison->GetTypeName());
    Army(1, 1, 1);
    Army(1, 6, 1);
    EXPECT_FALSE(garrison->IsReadyForWarWith(2)) << "2 of 4 bordering provinces hold units";
    Army(1, 3, 1);
    EXPECT_TRUE(garrison->IsReadyForWarWith(2)) << "3 of 4";
    // A border across an impassable connection does not count.
    provinces[7].neighbours.back().kind = kConnectionImpassable;
    provinces[3].units.RemoveAll();
    EXPECT_FALSE(garrison->IsReadyForWarWith(2)) << "2 of 3";
}

TEST_F(GarrisonAITest, AnAreaNeedsTheWarTargetsDivisionsAcrossItsBorder)
{
    for (uint32_t p : {1u, 3u, 6u, 7u})
        Army(1, p, 1);
    CLandGraphNode* ours = Area({1, 3, 6, 7});
    CLandGraphNode* theirs = Area({2, 5});
    CountryTable[1]->graph_nodes.AddTail(ours);
    ours->AddEdgeWeight(theirs, 1);
    // Without war targets the neighbour counts 1; with country 2 a target, half its 10 divisions.
    Army(2, 2, 6);
    Army(2, 5, 4);
    EXPECT_EQ(1, king->CountWarTargetDivisions(theirs));
    EXPECT_EQ(0, king->CountWarTargetDivisions(nullptr));
    king->SetWarTarget(2, 50.0f);
    EXPECT_EQ(5, king->CountWarTargetDivisions(theirs));
    EXPECT_FALSE(garrison->IsReadyForWarWith(2)) << "4 of our divisions against 5";
    Army(1, 1, 1);
    EXPECT_TRUE(garrison->IsReadyForWarWith(2)) << "5 against 5";
    // Another country's army in our area is not ours.
    Army(3, 6, 9);
    provinces[1].units.RemoveNode(provinces[1].units.tail);
    EXPECT_FALSE(garrison->IsReadyForWarWith(2));
}

}  // namespace
