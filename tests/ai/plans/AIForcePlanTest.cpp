// The force plan base: its target, its identity as a force plan, no copies, and the King forgetting it.
#include <gtest/gtest.h>

#include "ai/AIKing.h"
#include "ai/plans/AIForcePlan.h"
#include "core/ObjectRegistry.h"
#include "engine/Scheduler.h"
#include "map/Province.h"

namespace {

struct CTestForcePlan : CAIForcePlan {
    using CAIForcePlan::CAIForcePlan;
    int32_t GetPlanType() const override { return 16; }
};

class AIForcePlanTest : public ::testing::Test {
protected:
    void SetUp() override { ResetObjectRegistries(CObjectId(), 0); }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        FreeObjectRegistries();
    }
};

TEST_F(AIForcePlanTest, InitSetsTheTargetAndTheKingForgetsTheDeadPlan)
{
    CAIKing king(nullptr);
    king.AssignNewId();
    CTestForcePlan plan(&king);
    plan.AssignNewId();
    EXPECT_EQ(plan.GetTarget(), nullptr);
    EXPECT_TRUE(plan.IsForcePlan());
    EXPECT_EQ(plan.AsForcePlan(), &plan);
    EXPECT_EQ(plan.CreateCopy(&king), nullptr);

    CProvince target;
    plan.priority = 0.25f;
    plan.Init(&target, nullptr);
    EXPECT_EQ(plan.GetTarget(), &target);
    EXPECT_EQ(plan.priority, 1.0f);

    plan.Start();
    EXPECT_TRUE(plan.IsActive());
    king.active = 1;
    king.AddPlanRequest(5, &plan);
    king.RequestArmies(&plan, 2.0f, &target, 0);
    CAIUnitTask* task = plan.requests[5];
    ASSERT_NE(task, nullptr);
    plan.PostKill();
    EXPECT_TRUE(king.GetRequests(5).IsEmpty());
    EXPECT_EQ(plan.requests[5], nullptr);
    // The detached task waits in the King's list for the next distribution of its kind.
    EXPECT_EQ(task->requester, nullptr);
    EXPECT_EQ(task->GetAmount(), 0.0f);
    EXPECT_TRUE(king.GetTaskList(5).Contains(task));
}

}  // namespace
