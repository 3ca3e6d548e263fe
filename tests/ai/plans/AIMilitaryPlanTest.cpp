// The land attack plan's thresholds: falling back and switching to the attack, weak divisions, the
// army request cleared at 1.0 missing, and the wake-up spacing.
#include <gtest/gtest.h>

#include "ai/plans/AIInvasionPlan.h"
#include "platform/Random.h"
#include "ai/plans/PlansFixture.h"

namespace {

// Checks the limits of the land attack logic, using an invasion plan as the object that carries
// it. Power, state and activity are written straight into the plan before each call, so a case
// does not depend on the outcome of the one before. The last part reads the planned wake-up out of
// the scheduler: MilitaryTick queues it, and FindTick picks it from the queue by the receiver in
// TickTo and leaves its hour in TickHours.
class AIMilitaryPlanTest : public qvtest::PlansFixture {};

int32_t TickHours;
CObjectId TickTo;

// Tests both type and receiver, so ticks of other agents in the queue are passed over. With
// several matches the last one visited would win.
void FindTick(CKVEvent* e)
{
    if (e->GetType() == _CKVEVT_AI_TICK_ && e->GetReceiver() == TickTo)
        TickHours = e->GetStamp().TotalHours();
}

TEST_F(AIMilitaryPlanTest, Thresholds)
{
    auto* plan = Child(new CAIInvasionPlan(king));
    plan->target = &P(4);
    plan->active = 1;

    struct StateCase {
        int32_t state;
        float held;
        int32_t expected;
    };
    // Wanted 4: attacking holds at 1.0 (25 %), gathering switches only above 3.0 (75 %).
    for (const StateCase& c : {StateCase{1, 1.0f, 1}, StateCase{1, 0.99f, 0}, StateCase{0, 3.0f, 0},
                               StateCase{0, 3.01f, 1}}) {
        plan->state = c.state;
        // Starts away from the target so that falling back can be seen to move the gathering point
        // to province 4.
        plan->gathering_province = &P(2);
        plan->wanted_power = 4.0f;
        plan->held_power = c.held;
        plan->UpdateState();
        EXPECT_EQ(plan->state, c.expected) << c.state << " " << c.held;
        if (c.state == 1 && c.expected == 0) {
            EXPECT_EQ(plan->gathering_province, &P(4));
        }
    }

    struct WeakCase {
        float organisation, pending, strength;
        int32_t weak;
    };
    for (const WeakCase& c : {WeakCase{100.0f, 75.0f, 100.0f, 1}, WeakCase{100.0f, 74.0f, 100.0f, 0},
                              WeakCase{100.0f, 0.0f, 15.0f, 1}, WeakCase{100.0f, 0.0f, 15.5f, 0}}) {
        CLandUnit unit(nullptr);
        auto* d = new CDivision;
        d->organisation = c.organisation;
        d->pending_organisation_loss = c.pending;
        d->strength = c.strength;
        unit.divisions.AddTail(d);
        CAIBattleSide side;
        side.AddUnit(&unit);
        // Organisation counts after the pending loss: 100 - 75 = 25 is weak and 100 - 74 = 26 is
        // not. Strength is weak at 15 and no longer at 15.5. Either one is enough.
        EXPECT_EQ(side.weak, c.weak) << c.pending << " " << c.strength;
    }

    struct MissingCase {
        float wanted;
        float amount;
    };
    king->RequestArmies(plan, 5.0f, plan->target, 0);
    for (const MissingCase& c : {MissingCase{3.0f, 0.0f}, MissingCase{3.5f, 1.5f}, MissingCase{2.5f, 0.0f}}) {
        plan->wanted_power = c.wanted;
        plan->held_power = 2.0f;
        plan->RequestPower();
        ASSERT_NE(plan->requests[5], nullptr);
        // The amount is wanted minus held, but a gap of 1.0 or less clears it: 3.0 - 2.0 gives 0,
        // 3.5 - 2.0 gives 1.5, 2.5 - 2.0 gives 0. The request itself stays in its slot, so it can
        // rise again from zero.
        EXPECT_EQ(static_cast<CAIUnitTask*>(plan->requests[5])->amount, c.amount) << c.wanted;
    }

    // The wake-up after a tick: 1 to 5 hours once engaged, 3 to 9 otherwise, from the host's draw.
    TickTo = plan->GetId();
    for (uint8_t engaged : {uint8_t{1}, uint8_t{0}}) {
        int32_t lo = 100, hi = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            plat::SeedRandom(seed);
            const int32_t draw = plat::Random();
            // Seeding again with the same number makes the plan's own draw repeat the one just
            // read.
            plat::SeedRandom(seed);
            plan->active = 1;
            plan->engaged = engaged;
            // No valid delay is negative, so a tick that was never queued fails the check instead
            // of passing with the hours of the previous seed.
            TickHours = -1;
            plan->MilitaryTick();
            Scheduler.ForEach(FindTick);
            // Leaves the queue empty, so the next seed finds no older tick.
            Scheduler.DeleteAll();
            // A draw of 12, for example, gives 12 % 5 + 1 = 3 hours when engaged and 12 % 7 + 3 =
            // 8 otherwise.
            EXPECT_EQ(TickHours, engaged ? draw % 5 + 1 : draw % 7 + 3);
            lo = std::min(lo, TickHours);
            hi = std::max(hi, TickHours);
        }
        // The sixty seeds together must reach both ends of the range, not merely stay inside it.
        EXPECT_EQ(lo, engaged ? 1 : 3);
        EXPECT_EQ(hi, engaged ? 5 : 9);
    }
}

}  // namespace
