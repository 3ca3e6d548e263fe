// The front's wake-ups, its assessment and panic, merging, reserves and army distribution.
#include <gtest/gtest.h>

#include <vector>

#include "ai/fronts/FrontsFixture.h"
#include "ai/king/UnitTask.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "platform/Random.h"
#include "scenario/ScenarioInfo.h"
#include "units/Mission.h"

namespace {

class FrontPlanTest : public qvtest::FrontsFixture {
protected:
    void SetUp() override
    {
        FrontsFixture::SetUp();
        savedConstants = GameConstants;
        // Every leader commands 4 divisions, 8 under HQ support.
        for (int32_t i = 38; i <= 49; ++i)
            GameConstants.combat.integer[i] = 4;
        GameConstants.combat.integer[50] = 2;
        king = MakeKing(home);
    }
    void TearDown() override
    {
        king->Stop();
        GameConstants = savedConstants;
        FrontsFixture::TearDown();
    }
    CGameConstants savedConstants;
    CAIKing* king = nullptr;
};

TEST_F(FrontPlanTest, TheFirstUpdateRunsAtOnceAndLaterOnesOneOrTwoDaysApart)
{
    CAIFrontPlan* f = Front(king, {3});
    CKVEvent* tick = Scheduler.PeekNextDated();
    if (!tick)
        tick = Scheduler.Peek();
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->GetType(), _CKVEVT_AI_TICK_);
    EXPECT_EQ(tick->GetStamp().TotalHours(), Today().TotalHours());
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        plat::SeedRandom(seed);
        const int32_t expected = plat::Random() % 2 + 1;
        plat::SeedRandom(seed);
        EXPECT_EQ(f->Update(), expected) << seed;
    }
    EXPECT_EQ(f->updateCount, 4);

    // The tutorial's halt: 1000 days, nothing else.
    ScenarioInfo info;
    info.tutorial = 1;
    GlobalData.scenario = &info;
    CTutorialCountry tutorial(9);
    CHumanCountry* savedHuman = HumanCountry;
    HumanCountry = &tutorial;
    EXPECT_NE(f->Update(), 1000);
    tutorial.m_passiveAI = 1;
    EXPECT_EQ(f->Update(), 1000);
    EXPECT_EQ(f->updateCount, 5);
    HumanCountry = savedHuman;
    GlobalData.scenario = nullptr;
}

TEST_F(FrontPlanTest, PanicRequestsDivisions)
{
    struct Case {
        const char* name;
        int32_t updateCount;
        int32_t ownDivisions;
        bool human;
        std::vector<int32_t> given;  // the King's one-division armies given after each update
    };
    // 6 holds 40 enemy divisions: any front panics.
    const Case cases[] = {
        {"none before update 11", 9, 10, false, {0, 0}},
        {"the computer's enemy: the second update", 10, 10, false, {0, 2}},
        {"a player's enemy: the first update", 10, 10, true, {2}},
        {"14 divisions ask for 4", 10, 14, true, {4}},
        {"no divisions ask for the provinces, at least 2", 10, 0, true, {2}},
    };
    CLandUnit* enemies = Army(6, 40, enemy);
    // The King's armies of one division each, in the front's province, answer the panic.
    GameConstants.ai.integer[24] = 1000000;
    for (const Case& c : cases) {
        // Earlier cases' armies, back with the King, are out of the way.
        for (auto* n = home->units.head; n; n = n->next)
            if (!n->removed && n->value)
                n->value->retreating = 1;
        std::vector<CLandUnit*> fresh;
        for (int32_t i = 0; i < 10; ++i) {
            fresh.push_back(Army(3, 1));
            king->AssignArmy(fresh.back());
        }
        qvtest::FrontOrders.clear();
        CountryControllerKind[2] = c.human ? 1 : 0;
        CAIFrontPlan* f = Front(king, {3});
        if (c.ownDivisions > 0)
            f->AssignArmy(Army(3, c.ownDivisions));
        f->updateCount = c.updateCount;
        f->assessed = 1;
        // The front's divisions beyond its own: merges and splits inside the front keep the sum.
        auto sent = [&]() { return f->landUnits.SumDivisionCounts() - c.ownDivisions; };
        for (size_t i = 0; i < c.given.size(); ++i) {
            f->Update();
            EXPECT_EQ(sent(), c.given[i]) << c.name << " update " << i;
        }
        EXPECT_EQ(f->enemyDivisions, 40);
        EXPECT_EQ(f->facesHuman, c.human ? 1 : 0);
        f->Cancel();
        king->ForgetPlan(f);
    }
    CountryControllerKind[2] = 0;
    (void)enemies;
}

TEST_F(FrontPlanTest, AssessmentCountsEachEnemyProvinceOnceAndMarksExposedAndSealed)
{
    // 8 is an enemy province touching 2 and 3; 6 touches 3 only. 2 and 3 form the front.
    Hold(8, enemy);
    Roads(8, 0.0f);
    Link(2, 8);
    Link(3, 8);
    CAIFrontPlan* f = Front(king, {3, 2});
    Army(8, 5, enemy);
    Army(6, 2, enemy);
    f->Assess();
    EXPECT_EQ(f->enemyDivisions, 7);
    EXPECT_EQ(f->enemyProvinces.GetCount(), 2);
    CAIFrontProvince* three = f->FindProvince(3);
    CAIFrontProvince* two = f->FindProvince(2);
    // 3's friendly neighbours: 2 only, whose own neighbour 8 is an enemy: no safe rear.
    EXPECT_EQ(three->friendlyNeighbours, 1);
    EXPECT_EQ(three->exposed, 1);
    EXPECT_EQ(three->sealed, 0) << "6 has roads";
    // 2's enemy neighbour 8 has no roads: sealed; 1, 3 and 4 are friendly.
    EXPECT_EQ(two->sealed, 1);
    EXPECT_EQ(two->friendlyNeighbours, 3);
    EXPECT_EQ(two->exposed, 0);
    EXPECT_EQ(f->friendlyLinks, 4);
    EXPECT_TRUE(three->neighbours.Contains(two));
    EXPECT_EQ(f->assessed, 1);
    EXPECT_EQ(f->updating, 0);
}

TEST_F(FrontPlanTest, GarrisonArmiesNeverMergeWithOthers)
{
    // Garrisons that may move (by their speed) can serve a front.
    GameConstants.mod.on[40] = 1;
    CAIFrontPlan* f = Front(king, {3});
    CLandUnit* infantry = Army(3, 1);
    CLandUnit* garrison = Army(3, 1, nullptr, 9);
    CLandUnit* more = Army(3, 1);
    for (CLandUnit* u : {infantry, garrison, more}) {
        f->AssignArmy(u);
        u->leader = nullptr;
    }
    CAIFrontProvince* r = f->FindProvince(3);
    for (CLandUnit* u : {infantry, garrison, more})
        r->units.AddTail(u);
    EXPECT_TRUE(f->MergeArmies(r));
    // The infantry takes the other infantry army, never the garrison.
    EXPECT_FALSE(f->landUnits.Contains(more));
    EXPECT_TRUE(f->landUnits.Contains(garrison));
    EXPECT_TRUE(f->landUnits.Contains(infantry));

    // A province with an enemy army in it is left alone.
    Army(3, 1, enemy);
    EXPECT_FALSE(f->MergeArmies(r));
}

TEST_F(FrontPlanTest, TheReserveTakesOnlyTiredArmiesOfALargeEnoughFront)
{
    struct Case {
        const char* name;
        int32_t divisions;
        float organisation;  // of every division, out of 100
        bool reserved;
    };
    const Case cases[] = {
        {"a front of 5 divisions keeps no reserve", 5, 10.0f, false},
        {"19 percent disorganised is never reserved", 10, 81.0f, false},
        {"a tired army of a large front rests", 10, 50.0f, true},
    };
    for (const Case& c : cases) {
        CAIFrontPlan* f = Front(king, {3, 2});
        home->ai_prefs.front.reserve_prop = 1.0f;
        // Two armies in 2 (off the line): one fresh, one as tired as the case says.
        CLandUnit* fresh = Army(2, 1);
        CLandUnit* tired = Army(2, c.divisions - 1);
        for (CLinkedListNode<CDivision*>* n = tired->divisions.head; n; n = n->next)
            n->value->organisation = c.organisation;
        f->AssignArmy(fresh);
        f->AssignArmy(tired);
        f->ManageReserves();
        EXPECT_EQ(f->reserveUnitIds.Contains(tired->GetId()), c.reserved) << c.name;
        EXPECT_FALSE(f->reserveUnitIds.Contains(fresh->GetId())) << c.name;
        EXPECT_TRUE(f->reserveProvinceIds.Contains(1)) << c.name;
        f->Cancel();
        king->ForgetPlan(f);
        for (CLandUnit* u : {fresh, tired}) {
            P(2).units.Remove(u);
            home->units.Remove(u);
        }
    }
}

TEST_F(FrontPlanTest, TheIdleArmyTableCountsAsTheFrontAndATableTakenLaterSeesArmiesMoveAndRetreat)
{
    CAIFrontPlan* f = Front(king, {3, 2});
    // Standing: two in 2, one in 3 and one in 5 off the front; one in 3 moving, one in 2 retreating.
    CLandUnit* standing2a = Army(2);
    CLandUnit* standing2b = Army(2);
    CLandUnit* standing3 = Army(3);
    CLandUnit* standing5 = Army(5);
    CLandUnit* moving3 = Army(3);
    CLandUnit* retreating2 = Army(2);
    moving3->movePath.AddTail(6);
    retreating2->retreating = 1;
    for (CLandUnit* u : {standing2a, standing2b, standing3, standing5, moving3, retreating2})
        f->AssignArmy(u);
    auto expectSame = [f](const char* when) {
        CIdleArmyCounts table(f->landUnits);
        for (int32_t id = -1; id <= 8; ++id)
            EXPECT_EQ(table.In(id), f->CountIdleArmiesIn(id)) << when << ", province " << id;
    };
    expectSame("first");
    CIdleArmyCounts before(f->landUnits);
    EXPECT_EQ(before.In(2), 2);
    EXPECT_EQ(before.In(3), 1);
    EXPECT_EQ(before.In(5), 1);
    EXPECT_EQ(before.In(6), 0);
    EXPECT_EQ(before.In(2), 2) << "asked again";

    // The mover arrives, a standing army retreats: a table taken now counts both.
    moving3->movePath.RemoveAll();
    standing2a->retreating = 1;
    expectSame("after the changes");
    CIdleArmyCounts after(f->landUnits);
    EXPECT_EQ(after.In(2), 1);
    EXPECT_EQ(after.In(3), 2);
    // An army that leaves the front's list leaves the count.
    f->ReleaseArmy(standing5);
    EXPECT_EQ(CIdleArmyCounts(f->landUnits).In(5), 0);
    EXPECT_EQ(CIdleArmyCounts(CUnitList()).In(2), 0);
}

TEST_F(FrontPlanTest, TheReserveProvincesFollowTheBorderOfEachChoice)
{
    // Behind the line at 3 lies 2, a reserve while no enemy borders it.
    CAIFrontPlan* f = Front(king, {3});
    auto reserve = [f] {
        std::vector<int32_t> ids;
        for (CLinkedListNode<int32_t>* n = f->reserveProvinceIds.head; n; n = n->next)
            if (!n->removed)
                ids.push_back(n->value);
        return ids;
    };
    f->ManageReserves();
    EXPECT_EQ(reserve(), (std::vector<int32_t>{2}));
    // The enemy takes 4: 2 now borders it and is no reserve at the next choice, nor after 4 is back.
    P(4).controller = enemy;
    f->ManageReserves();
    EXPECT_TRUE(reserve().empty());
    P(4).controller = home;
    f->ManageReserves();
    EXPECT_EQ(reserve(), (std::vector<int32_t>{2}));
}

TEST_F(FrontPlanTest, APrunedReserveProvinceNoLongerCountsForItsNeighbours)
{
    // Behind the line at 3 lie 2, 8 and 9 (8 beside 11, which faces the enemy's 7); one may stay.
    // 2 has one reserve neighbour, 8, and goes; then 8 scores 1 + 1 (3 and 11 face the enemy) and 9
    // scores 1: 9 goes. Were 2 still counted, 8 would score 1 and go first.
    for (int32_t id : {8, 9, 11}) {
        Hold(id, home);
        Roads(id, 1.0f);
    }
    Link(3, 8);
    Link(3, 9);
    Link(2, 8);
    Link(8, 11);
    Link(11, 7);
    CAIFrontPlan* f = Front(king, {3});
    f->ManageReserves();
    std::vector<int32_t> ids;
    for (CLinkedListNode<int32_t>* n = f->reserveProvinceIds.head; n; n = n->next)
        ids.push_back(n->value);
    EXPECT_EQ(ids, (std::vector<int32_t>{8}));
}

TEST_F(FrontPlanTest, PlacementAttacksWithRecklessnessAndGuardsTheCapitalOnce)
{
    CAIFrontPlan* f = Front(king, {3, 1});
    // Marching into the enemy's 6 on no mission.
    CLandUnit* marching = Army(3, 1);
    f->AssignArmy(marching);
    marching->movePath.AddTail(6);
    home->ai_prefs.front.recklessness = 1;
    f->Assess();
    EXPECT_EQ(marching->mission.GetKind(), MISSION_ATTACK);
    EXPECT_EQ(marching->mission.target, 6);

    // With recklessness 0 it is placed in the front instead.
    CMission::Cancel(marching);
    marching->movePath.RemoveAll();
    marching->movePath.AddTail(6);
    home->ai_prefs.front.recklessness = 0;
    qvtest::FrontOrders.clear();
    qvtest::FrontStops.clear();
    f->Assess();
    EXPECT_NE(marching->mission.GetKind(), MISSION_ATTACK);
    // Its place is where it stands: it stops there by the move-cancel a client hears too, never by
    // the host's hand alone.
    EXPECT_FALSE(marching->IsMoving());
    EXPECT_EQ(qvtest::FrontStops, std::vector<CObjectId>{marching->GetId()});
}

TEST_F(FrontPlanTest, EachProvinceBelowItsShareCollectsTheSameDonorAfresh)
{
    // Even shares over 3 - 2 - 1, each facing the enemy, every division in 2, whose army stays on
    // its line: 3 and then 1 each collect 2 as their donor, the second collection as if the first
    // had not been. The marches are short: no redeployment.
    GameConstants.ai.integer[24] = 1000000;
    home->ai_prefs.front.distrib_vs_ai = 0;
    for (auto [own, theirs] : {std::pair{2, 8}, {1, 9}}) {
        Hold(theirs, enemy);
        Roads(theirs, 1.0f);
        Link(own, theirs);
    }
    CAIFrontPlan* f = Front(king, {3, 2, 1});
    CLandUnit* donor = Army(2, 6);
    f->AssignArmy(donor);
    f->Assess();
    // One division goes to each.
    EXPECT_EQ(f->FindProvince(3)->divisions, 1);
    EXPECT_EQ(f->FindProvince(1)->divisions, 1);
    EXPECT_EQ(f->FindProvince(2)->divisions, 4);
}

TEST_F(FrontPlanTest, ADonorKeepsItsLastDivisionAndOneGuardGoesToTheCapital)
{
    // Even shares, but 3 is worth nothing and 2 twice its share: 3 gives what it may. The march
    // is short enough for no strategic redeployment.
    GameConstants.ai.integer[24] = 1000000;
    home->ai_prefs.front.distrib_vs_ai = 0;
    home->ai_prefs.front.province_priorities.Append(CAIProvincePriority{3, 0.0f});
    home->ai_prefs.front.province_priorities.Append(CAIProvincePriority{2, 2.0f});
    // 2 faces the enemy's 8 too.
    Hold(8, enemy);
    Roads(8, 1.0f);
    Link(2, 8);
    CAIFrontPlan* f = Front(king, {3, 2});
    CLandUnit* donor = Army(3, 2);
    f->AssignArmy(donor);
    f->Assess();
    // With fewer armies than provinces the army first gave a division to a new army in 3; then one
    // of the two marches to 2, and the other stays.
    ASSERT_EQ(f->landUnits.GetCount(), 2);
    int32_t marching = 0, staying = 0;
    for (CLinkedListNode<CUnit*>* n = f->landUnits.head; n; n = n->next) {
        bool ordered = false;
        for (const qvtest::CFrontOrder& o : qvtest::FrontOrders)
            ordered = ordered || (o.unit == n->value->GetId() && o.value == 2);
        EXPECT_EQ(n->value->GetDivisionCount(), 1);
        EXPECT_EQ(int32_t(n->value->province), 3);
        (ordered ? marching : staying) += 1;
        if (ordered) {
            EXPECT_TRUE(f->FindProvince(2)->units.Contains(n->value));
        }
    }
    EXPECT_EQ(marching, 1);
    EXPECT_EQ(staying, 1) << "the donor keeps its last standing division";
    home->ai_prefs.front.province_priorities.RemoveAll();
    f->Cancel();

    // The capital 1 lies in the front unguarded, with fewer free divisions than provinces.
    CAIFrontPlan* g = Front(king, {3, 1, 2});
    g->assessed = 1;
    g->idleUpdates = 0;
    CLandUnit* first = Army(3, 1);
    CLandUnit* second = Army(3, 1);
    g->AssignArmy(first);
    g->AssignArmy(second);
    qvtest::FrontOrders.clear();
    g->Assess();
    int32_t toCapital = 0;
    for (const qvtest::CFrontOrder& o : qvtest::FrontOrders)
        toCapital += o.value == 1;
    EXPECT_EQ(toCapital, 1) << "one guard per assessment";
}

}  // namespace
