// The invasion plan: the landing sized by the transports, the cancellations of its wake-up, the
// secured target and the scoring's random and pocket terms.
#include <gtest/gtest.h>

#include <memory>

#include "ai/fronts/FrontPlan.h"
#include "ai/fronts/FrontProvince.h"
#include "ai/plans/AIInvasionPlan.h"
#include "platform/Random.h"
#include "ai/plans/PlansFixture.h"

namespace {

// Runs the invasion plan on the small sea world of PlansFixture and checks four of its decisions:
// how much power it wants, when its wake-up cancels it, when its target counts as secured and how
// Init scores it. Plans that are merely queried or scored live on the stack. Those that must wake
// up are heap children of the King and are started, which raises his invasion_count. The tests
// write provinces, preferences and fronts directly, so a case that changes shared state has to put
// it back before the next one reads it.
class AIInvasionPlanTest : public qvtest::PlansFixture {};

// A front standing on one province, as the King builds them.
struct CTestFront : CAIFrontPlan {
    CTestFront(CAIKing* king, const CProvince& at) : CAIFrontPlan(king)
    {
        // The front is itself the list of its province records, so one record with the province's
        // identifier is enough to place it there.
        auto* record = new CAIFrontProvince();
        record->provinceId = int32_t(at.identifier);
        AddTail(record);
    }
};

TEST_F(AIInvasionPlanTest, TheTransportsCapTheLandingAndTheWakeUpCancels)
{
    // The nine defenders stay the same in both rounds, so the drop from 6 to 1 comes from the
    // transports alone.
    Army(4, 9, enemy);
    for (auto [transports, wanted] : {std::pair{10, 6}, std::pair{1, 1}}) {
        CNavalUnit* fleet = Transports(2, transports);
        CAIInvasionPlan plan(king);
        plan.target = &P(4);
        EXPECT_EQ(plan.ComputeWantedPower(), float(wanted)) << transports;
        // Without this the second round would still find the ten transports of the first and the
        // cap of 1 could not show.
        home->units.Remove(fleet);
    }

    CAIInvasionPlan* plans[5];
    for (CAIInvasionPlan*& plan : plans) {
        plan = Child(new CAIInvasionPlan(king));
        plan->target = &P(4);
        plan->Start();
    }
    EXPECT_EQ(king->invasion_count, 5);
    // The order matters: with five invasions running the first to wake cancels itself and brings
    // the count to 4, and the next one then wakes with four and stays active.
    plans[0]->OnTimer(0);
    EXPECT_TRUE(plans[0]->IsCancelled());
    EXPECT_EQ(king->invasion_count, 4);
    plans[1]->OnTimer(0);
    EXPECT_TRUE(plans[1]->IsActive());

    // Fronts on the capital's land mass: two cancel unless the preferences ignore them.
    CTestFront a(king, P(1)), b(king, P(2));
    struct FrontCase {
        int32_t fronts;
        uint8_t ignore;
        bool cancels;
    };
    // Index of the plan under test. It moves on only after a cancellation, since a cancelled plan
    // cannot serve another case; here plans[1] lives through the first two cases and is cancelled
    // by the third.
    int32_t next = 1;
    for (const FrontCase& c : {FrontCase{1, 0, false}, FrontCase{2, 1, false}, FrontCase{2, 0, true}}) {
        king->fronts.RemoveAll();
        king->fronts.AddTail(&a);
        if (c.fronts == 2)
            king->fronts.AddTail(&b);
        home->ai_prefs.invasion.ignore = c.ignore;
        CAIInvasionPlan* plan = plans[next];
        plan->OnTimer(0);
        EXPECT_EQ(plan->IsCancelled(), c.cancels) << c.fronts << " " << int(c.ignore);
        next += c.cancels;
    }
    // Both fronts live on this test's stack while the King outlasts the test body, so his list
    // must drop their addresses here.
    king->fronts.RemoveAll();
}

TEST_F(AIInvasionPlanTest, SecuredTargets)
{
    CCountry* neutral = Country(3);
    CAIInvasionPlan plan(king);
    struct Case {
        int32_t target;
        CCountry* controller;
        // Home divisions placed on the target; 0 places no army at all.
        int32_t friends;
        bool secured;
    };
    // 4 is an island, 2 borders home ground.
    const Case cases[] = {
        {4, nullptr, 0, true}, {4, enemy, 5, false}, {4, neutral, 1, true}, {4, neutral, 0, false},
        {2, neutral, 2, false}, {2, neutral, 3, true},
    };
    for (const Case& c : cases) {
        CProvince& t = P(c.target);
        CCountry* before = t.controller;
        t.controller = c.controller;
        std::unique_ptr<CLandUnit> army;
        if (c.friends) {
            army = std::make_unique<CLandUnit>(home);
            for (int32_t i = 0; i < c.friends; ++i)
                army->divisions.AddTail(new CDivision);
            // The province lists the army without owning it; the unique_ptr does, so the army has
            // to leave the list before the round ends and deletes it.
            t.units.AddTail(army.get());
        }
        plan.target = &t;
        // An enemy controller rules the target out even with five home divisions on it. Under a
        // neutral one the island needs a single division, while province 2 fails with two and
        // passes with three.
        EXPECT_EQ(plan.IsTargetSecured(), c.secured) << c.target << " " << c.friends;
        t.units.Remove(army.get());
        t.controller = before;
    }
}

TEST_F(AIInvasionPlanTest, ScoringDrawsNothingFromAnEmptyRandomRangeAndSkipsAPocketWithoutController)
{
    CAIInvasionPrefs& prefs = home->ai_prefs.invasion;
    prefs.distance = 0.0f;
    // Size 2 gives the 2 points taken off in the sum below.
    qvtest::OwnBuilding(P(4), kBuildingCoastalFort).current_size = 2.0f;
    struct Case {
        float random;
        bool controlled;
        bool draws;
        float priority;
    };
    // 500 base - 2 coastal fort + 3 beach + 1 pocket + 1 island + 100 for few fronts + 135.
    for (const Case& c : {Case{-0.2f, true, false, 738.0f}, Case{0.0f, true, true, 738.0f},
                          Case{-0.2f, false, false, 737.0f}}) {
        prefs.random = c.random;
        P(4).controller = c.controlled ? enemy : nullptr;
        // A state still at 7 after Init proves that no number was drawn. A preference of -0.2
        // leaves it there, whereas 0.0 does draw but adds nothing, so both score 738.
        plat::SeedRandom(7);
        CAIInvasionPlan plan(king);
        plan.Init(&P(4), nullptr);
        EXPECT_EQ(plat::RandomState() != 7u, c.draws) << c.random;
        // Without a controller the one pocket point is missing: 738 becomes 737.
        EXPECT_EQ(plan.priority, c.priority) << c.random << " " << c.controlled;
        EXPECT_EQ(plan.target, &P(4));
    }
    // The last case left the island without a controller; with the enemy back, the missing beach
    // is what turns it down below.
    P(4).controller = enemy;
    // Home ground and a province without a beach are no candidates.
    CAIInvasionPlan plan(king);
    plan.Init(&P(2), nullptr);
    EXPECT_EQ(plan.priority, -1.0f);
    P(4).beach = 0;
    plan.Init(&P(4), nullptr);
    EXPECT_EQ(plan.priority, -1.0f);
}

}  // namespace
