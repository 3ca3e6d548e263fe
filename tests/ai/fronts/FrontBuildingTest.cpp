// The King's front building: which provinces form fronts, which armies they take, joining touching
// fronts, splitting a front over two nodes, and the human's military control.
#include <gtest/gtest.h>

#include "ai/fronts/FrontsFixture.h"

namespace {

class FrontBuildingTest : public qvtest::FrontsFixture {};

CAIFrontPlan* OnlyFront(CAIKing* king)
{
    return king->fronts.GetCount() == 1 ? dynamic_cast<CAIFrontPlan*>(king->fronts.head->value) : nullptr;
}

TEST_F(FrontBuildingTest, WhichProvincesFormAFrontAndWhichArmiesServeIt)
{
    struct Case {
        const char* name;
        int32_t enemyRoads;       // infrastructure of province 6
        int32_t ownRoads;         // infrastructure of province 3
        bool humanControl;
        int32_t fronts;
    };
    const Case cases[] = {
        {"a hostile neighbour forms a front", 1, 1, false, 1},
        {"infrastructure 0 across the border is calm", 0, 1, false, 0},
        {"infrastructure 0 on our side is calm", 1, 0, false, 0},
        {"under a human's military control only the links are repaired", 1, 1, true, 0},
    };
    for (const Case& c : cases) {
        Roads(6, float(c.enemyRoads));
        Roads(3, float(c.ownRoads));
        home->military_control[3] = c.humanControl ? 1 : 0;
        if (c.humanControl && !CountryTable[3])
            Country(3, 1);
        CAIKing* king = MakeKing(home);
        CLandUnit* onLine = Army(3, 2);
        CLandUnit* behind = Army(2, 1);
        CLandUnit* far = Army(1, 1);
        CLandUnit* paratroops = Army(2, 1, nullptr, 6);
        // An army whose commander was cancelled goes back to the King in any case.
        auto* gone = new CAIFrontPlan(king);
        gone->SetParent(king);
        gone->cancelled = 1;
        CLandUnit* orphan = Army(5, 1);
        SetCommandingAgent(orphan, gone);

        king->BuildFronts();

        EXPECT_EQ(king->fronts.GetCount(), c.fronts) << c.name;
        EXPECT_EQ(GetCommandingAgent(orphan), king) << c.name;
        if (CAIFrontPlan* f = OnlyFront(king)) {
            EXPECT_EQ(Ids(f), std::vector<int32_t>{3}) << c.name;
            EXPECT_EQ(P(3).ai_front, f);
            EXPECT_EQ(P(4).ai_front, nullptr) << "an impassable link is no border";
            EXPECT_TRUE(f->landUnits.Contains(onLine));
            EXPECT_TRUE(f->landUnits.Contains(behind));
            EXPECT_FALSE(f->landUnits.Contains(far));
            EXPECT_FALSE(f->landUnits.Contains(paratroops)) << "paratroopers are left to the deployment";
            EXPECT_EQ(GetCommandingAgent(onLine), f);
            EXPECT_EQ(f->priority, 1000.0f);
        }
        for (CUnit* u : {static_cast<CUnit*>(onLine), static_cast<CUnit*>(behind), static_cast<CUnit*>(far),
                         static_cast<CUnit*>(paratroops), static_cast<CUnit*>(orphan)}) {
            home->units.Remove(u);
            for (int32_t i = 1; i <= 7; ++i)
                P(i).units.Remove(u);
        }
        king->Stop();
        DeleteAgentsLeftBy(home);
        for (int32_t i = 1; i <= 7; ++i)
            P(i).ai_front = nullptr;
        Scheduler.DeleteAll();
    }
    home->military_control[3] = 0;
}

TEST_F(FrontBuildingTest, ATouchingFrontJoinsTheLargerOneAndCalmProvincesLeave)
{
    // 8 is an enemy province touching 1, 2 and 3: all three are under threat.
    Hold(8, enemy);
    Roads(8, 1.0f);
    for (int32_t i : {1, 2, 3})
        Link(i, 8);
    CAIKing* king = MakeKing(home);
    CAIFrontPlan* a = Front(king, {1});
    CAIFrontPlan* b = Front(king, {3});
    // The front holding 3 has more divisions: the one holding 1 joins it.
    b->AssignArmy(Army(3, 3));
    a->AssignArmy(Army(1, 1));
    CAIFrontPlan* stale = Front(king, {5});

    king->BuildFronts();

    ASSERT_EQ(king->fronts.GetCount(), 1);
    EXPECT_EQ(OnlyFront(king), b);
    EXPECT_TRUE(a->IsCancelled());
    EXPECT_TRUE(stale->IsCancelled()) << "5 has no enemy next to it";
    // 2 went to the first neighbour's front (1's), which was then joined into 3's in its order.
    EXPECT_EQ(Ids(b), (std::vector<int32_t>{3, 1, 2}));
    for (int32_t i : {1, 2, 3})
        EXPECT_EQ(P(i).ai_front, b) << i;
    EXPECT_EQ(P(5).ai_front, nullptr);
    EXPECT_EQ(b->landUnits.SumDivisionCounts(), 4);
    king->Stop();
}

TEST_F(FrontBuildingTest, FrontsOfTwoCountriesNeverJoinAndOldFrontsDissolve)
{
    CAIKing* king = MakeKing(home);
    CAIKing* other = MakeKing(enemy);
    CAIFrontPlan* ours = Front(king, {3});
    CAIFrontPlan* theirs = Front(other, {6});
    ours->Join(theirs);
    EXPECT_EQ(Ids(ours), std::vector<int32_t>{3});
    EXPECT_EQ(Ids(theirs), std::vector<int32_t>{6});
    EXPECT_FALSE(theirs->IsCancelled());

    // A front past 8640 updates is dissolved; the province pass builds the border anew.
    CLandUnit* army = Army(3, 2);
    ours->AssignArmy(army);
    ours->updateCount = CAIFrontPlan::kMaxUpdates + 1;
    king->BuildFronts();
    EXPECT_TRUE(ours->IsCancelled());
    CAIFrontPlan* fresh = OnlyFront(king);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, ours);
    EXPECT_EQ(Ids(fresh), std::vector<int32_t>{3});
    EXPECT_TRUE(fresh->landUnits.Contains(army));

    // An updating front stops the whole call.
    fresh->updating = 1;
    Roads(6, 0.0f);
    king->BuildFronts();
    EXPECT_EQ(Ids(fresh), std::vector<int32_t>{3});
    fresh->updating = 0;
    king->BuildFronts();
    EXPECT_TRUE(fresh->IsCancelled()) << "the calm province emptied it";
    EXPECT_EQ(king->fronts.GetCount(), 0);
    EXPECT_EQ(GetCommandingAgent(army), king);
    king->Stop();
    other->Stop();
}

TEST_F(FrontBuildingTest, AProvinceOfAnotherLandMassSplitsOffWithItsArmies)
{
    // 10 is home ground of its own, across the water from 1 to 5, facing the enemy's 11.
    Hold(10, home);
    Hold(11, enemy);
    Link(10, 11);
    Roads(10, 1.0f);
    Roads(11, 1.0f);
    CAIKing* king = MakeKing(home);
    CAIFrontPlan* f = Front(king, {3, 10});
    CLandUnit* onMainland = Army(3, 1);
    CLandUnit* overThere = Army(10, 2);
    f->AssignArmy(onMainland);
    f->AssignArmy(overThere);

    king->BuildFronts();

    ASSERT_EQ(king->fronts.GetCount(), 2);
    EXPECT_EQ(Ids(f), std::vector<int32_t>{3});
    auto* split = dynamic_cast<CAIFrontPlan*>(king->fronts.tail->value);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(Ids(split), std::vector<int32_t>{10});
    EXPECT_EQ(P(10).ai_front, split);
    EXPECT_TRUE(split->landUnits.Contains(overThere));
    EXPECT_TRUE(f->landUnits.Contains(onMainland));
    EXPECT_FALSE(f->landUnits.Contains(overThere));
    // Each front counts on its own node.
    ASSERT_NE(P(3).graph_node, P(10).graph_node);
    EXPECT_EQ(king->CountFrontsOn(P(3).graph_node), 1);
    EXPECT_EQ(king->CountFrontsOn(P(10).graph_node), 1);
    EXPECT_EQ(king->CountFrontsOn(nullptr), 0);
    king->Stop();
}

}  // namespace
