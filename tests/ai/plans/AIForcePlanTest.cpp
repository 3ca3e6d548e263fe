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
    king.AddPlanRequest(5, &plan);
    int32_t marker = 0;
    plan.requests[5] = &marker;
    plan.PostKill();
    EXPECT_TRUE(king.GetRequests(5).IsEmpty());
    EXPECT_EQ(plan.requests[5], nullptr);
}

}  // namespace
