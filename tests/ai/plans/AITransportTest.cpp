// The sea transport: its route without the army's own province, the refusals, the walk that ends
// on arrival, the fleets merged into the first and the time-out without a fleet.
#include <gtest/gtest.h>

#include "ai/plans/AITransport.h"
#include "engine/GameTimer.h"
#include "map/PathFinders.h"
#include "ai/plans/PlansFixture.h"

namespace {

// The agent that asks for the shipping and takes the army back.
struct CRequester : CAIAgent {
    explicit CRequester(CAIKing* king) : CAIAgent(king->country), owner(king) {}
    // Names the King as the agent above this one.
    CAIAgent* GetOwner() override { return owner; }
    CUnitList* GetArmyList() override { return &armies; }
    // Accepts whatever army it is given, so a transport can always hand its army back.
    bool AssignArmy(CLandUnit* army) override
    {
        AssignUnit(army);
        return true;
    }
    // Takes the army off the list and nothing more; who commands it afterwards is left to the
    // caller.
    void ReleaseArmy(CLandUnit* army) override { armies.Remove(army); }
    CAIAgent* owner;
    CUnitList armies;
};

class AITransportTest : public qvtest::PlansFixture {
protected:
    void SetUp() override
    {
        PlansFixture::SetUp();
        GameTimer = new CGameTimer;
        // The clock must be set before a transport starts, because its waiting time is measured
        // from the start_date it keeps.
        GameTimer->date = CGameDate(0, 1, 0, 1940);
        requester = Child(new CRequester(king));
        requester->Start();
    }
    void TearDown() override
    {
        delete GameTimer;
        // The timer is a global, so it must not keep pointing at the deleted object once the test
        // is over.
        GameTimer = nullptr;
        PlansFixture::TearDown();
    }
    // Returns null unless the requester has exactly one child, which also catches a transport
    // started twice. The cast holds because ShipArmy is the one source of children for the
    // requester in these tests.
    AITransport* OnlyTransport() const
    {
        return requester->children.GetCount() == 1 ? static_cast<AITransport*>(requester->children.head->value)
                                                   : nullptr;
    }
    CRequester* requester = nullptr;
};

TEST_F(AITransportTest, ARouteWithoutTheSeaIsWalkedAndEndsOnArrival)
{
    Transports(2, 2);
    CLandUnit* army = Army(1);
    requester->AssignUnit(army);
    // No route, or more divisions than the transports carry: refused, the army stays.
    EXPECT_EQ(requester->ShipArmy(army, &P(5)), 2);
    // Three divisions against the two that the transports carry, so the size is what gets this
    // army refused, although province 2 can be reached.
    CLandUnit* big = Army(1, 3);
    EXPECT_EQ(requester->ShipArmy(big, &P(2)), 2);
    EXPECT_TRUE(requester->children.IsEmpty());
    EXPECT_EQ(GetCommandingAgent(army), requester);

    // ShipArmy returns 0 when a transport takes the army over and 2 when it refuses.
    ASSERT_EQ(requester->ShipArmy(army, &P(2)), 0);
    AITransport* t = OnlyTransport();
    ASSERT_NE(t, nullptr);
    // The army's own province is not on the route.
    ASSERT_EQ(t->GetRoute()->GetCount(), 1);
    EXPECT_EQ(t->GetRoute()->head->value, &P(2));
    EXPECT_EQ(GetCommandingAgent(army), t);
    EXPECT_FALSE(requester->armies.Contains(army));
    EXPECT_EQ(t->awaiting_fleet, 0);
    // Slot 6 holds the request for a fleet; a route over land leaves it empty.
    EXPECT_EQ(t->requests[6], nullptr);
    ASSERT_FALSE(qvtest::RoutedRequests.empty());
    EXPECT_EQ(qvtest::RoutedRequests[0],
              (qvtest::CRoutedRequest{_CKVEVT_UNITMOVE_ADD_DEST_, army->GetId(), 2u, 1u}));
    // A fleet offered without an embarkation zone is refused.
    CNavalUnit* fleet = Transports(3, 1);
    EXPECT_FALSE(t->AssignFleet(fleet));

    // The walk is acted out by hand: the path is emptied and the army put on the last province of
    // the route before the transport hears of the move, so that it sees an arrival and not a step
    // on the way.
    army->movePath.RemoveAll();
    army->province = 2;
    t->OnArmyMoved(army);
    EXPECT_TRUE(t->IsFinished());
    EXPECT_EQ(GetCommandingAgent(army), requester);
    EXPECT_TRUE(requester->armies.Contains(army));
}

TEST_F(AITransportTest, AFleetIsAskedForAtTheCoastAndSeveralAreMergedIntoTheFirst)
{
    Transports(2, 2);
    CLandUnit* army = Army(1);
    ASSERT_EQ(requester->ShipArmy(army, &P(4)), 0);
    AITransport* t = OnlyTransport();
    ASSERT_NE(t, nullptr);
    // The route runs 1, 2, 3, 4, and the army boards in the sea zone 3, just before the island.
    EXPECT_EQ(t->transfer_point, &P(3));
    EXPECT_EQ(t->awaiting_fleet, 1);
    auto* request = static_cast<CAIUnitTask*>(t->requests[6]);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->target, &P(3));
    // One transport for the army's single division.
    EXPECT_EQ(request->transports, 1);
    EXPECT_TRUE(king->GetTaskList(6).Contains(request));

    // Drops the orders sent while the transport was set up, leaving those of the timer call to be
    // examined.
    qvtest::RoutedRequests.clear();
    CNavalUnit* fleets[3] = {Transports(3, 1), Transports(3, 1), Transports(3, 1)};
    for (CNavalUnit* f : fleets)
        t->AssignUnit(f);
    ASSERT_EQ(t->fleets.GetCount(), 3);
    // Read before the timer runs, since merging shortens the list and the survivor must be the
    // fleet that stood first.
    CUnit* first = t->fleets.head->value;
    t->OnTimer(0);
    EXPECT_EQ(t->fleets.GetCount(), 1);
    EXPECT_EQ(t->fleets.head->value, first);
    int32_t merges = 0;
    for (const qvtest::CRoutedRequest& r : qvtest::RoutedRequests)
        if (r.type == _CKVEVT_REQUEST_MERGE_) {
            // Each merge names the first fleet as its unit, so the others are joined to it and not
            // to one another.
            EXPECT_EQ(r.unit, first->GetId());
            ++merges;
        }
    // Three fleets become one in two merges.
    EXPECT_EQ(merges, 2);
}

TEST_F(AITransportTest, WithoutAFleetTheTransportGivesUpAfter9385Hours)
{
    Transports(2, 2);
    CLandUnit* army = Army(1);
    ASSERT_EQ(requester->ShipArmy(army, &P(4)), 0);
    AITransport* t = OnlyTransport();
    ASSERT_NE(t, nullptr);
    const CGameDate start = t->start_date;
    GameTimer->date = start;
    // The limit itself still counts as waiting: at exactly kFleetWaitHours the transport goes on,
    // and one hour later it cancels.
    GameTimer->date.AddHours(AITransport::kFleetWaitHours);
    t->OnTimer(0);
    EXPECT_TRUE(t->IsActive());
    GameTimer->date.AddHours(1);
    t->OnTimer(0);
    EXPECT_TRUE(t->IsCancelled());
    // The army goes back to the King.
    EXPECT_EQ(GetCommandingAgent(army), king);
}

}  // namespace
