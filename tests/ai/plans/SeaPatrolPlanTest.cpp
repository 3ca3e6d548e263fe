// The sea patrol: its mission order, its answer to convoy raids and the ticks that end it.
#include <gtest/gtest.h>

#include <vector>

#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "ai/plans/SeaPatrolPlan.h"
#include "core/ObjectRegistry.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Geography.h"
#include "map/MapFixture.h"
#include "platform/Random.h"

namespace {

/** The fields of a mission order or a task request that the tests read. */
struct CSent {
    // Tells the two recorded events apart. A task request fills in kind and target alone and
    // leaves the fields after them at zero.
    uint16_t type;
    uint16_t kind, target;
    float percentage, org;
    uint8_t day, night, ac, rb, dc, unitFlag;
    CGameDate start, end;
    int32_t tz;
};
// Shared by all tests here, so SetUp empties it, and a test that sends several orders empties it
// between its cases.
std::vector<CSent> Sent;

// Reads the fields by their byte offset in the event, so the numbers have to follow the event's
// layout. The values are listed in the order of CSent's members, not of the offsets, which is why
// the dates at 30 and 36 come after the byte at 54.
void Keep(const CKVEvent& e)
{
    if (e.GetType() == _CKVEVT_SET_MISSION_)
        Sent.push_back({e.GetType(), e.GetU16(14), e.GetU16(16), e.GetF32(24), e.GetF32(50), e.GetU8(28), e.GetU8(29),
                        e.GetU8(46), e.GetU8(47), e.GetU8(48), e.GetU8(54), e.GetDate(30), e.GetDate(36), e.GetI32(42)});
    else if (e.GetType() == _CKVEVT_SET_TASK_)
        Sent.push_back({e.GetType(), e.GetU16(14), e.GetU16(16), 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, {}, {}, 0});
}

class SeaPatrolPlanTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        Sent.clear();
        RouteObserver = Keep;
        MakeProvinces(6);
        // 1 a coast with a port on 2; the seas 2 (area 500), 3 (501, beside it), 4 (502, away),
        // 5 (503, beside it but ignored).
        Sea(2, 500);
        Sea(3, 501);
        Sea(4, 502);
        Sea(5, 503);
        Link(1, 2, kConnectionSea);
        // The areas are this map's alone: a world loaded before may have left its own.
        ClearAreas();
        // Gives each sea area one province: 500 holds province 2, and so on up to 503 with
        // province 5.
        for (int32_t a = 500; a <= 503; ++a)
            AreaProvinces[a].AddTail(&P(a - 498));
        AreaProvinces[0].AddTail(&P(1));
        // Area 500 gets 501 and 503 as neighbours. 502 is left out, which makes province 4 the sea
        // that lies away.
        AreaNeighbours[500].AddTail(501);
        AreaNeighbours[500].AddTail(503);
        us_ = Country(1);
        them_ = Country(2);
        War(us_, them_);
        // Given in per cent; the mission order carries it as 0.4.
        us_->ai_prefs.admiral.return_org = 40.0f;
        // 503 is a neighbour as well, so a raid there can be passed over only because of this
        // list.
        us_->ai_prefs.admiral.ignore.AddTail(503);
        king_ = new CAIKing(us_);
        king_->AssignNewId();
        king_->active = 1;
        admiral_ = new CAIAdmiral(king_);
        // The Admiral is tied in from both sides, as child of the King and through the King's
        // admiral pointer, before he starts.
        admiral_->SetParent(king_);
        king_->AddChild(admiral_);
        king_->admiral = admiral_;
        admiral_->Start();
        fleet_ = Unit<CNavalUnit>(us_, 2, 2, 25);
        fleet_->AssignNewId();
        fleet_->province = 2;
        // Current and default organisation are set to the same 30, so the fleet starts out whole.
        // The worn cases lower the current value to 5, about 17 per cent and well under the 40 of
        // return_org.
        for (CLinkedListNode<CDivision*>* n = fleet_->divisions.head; n; n = n->next)
            n->value->organisation = n->value->default_organisation = 30.0f;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        // The fleet is released before the King and the agents below him go, so it is not left
        // with a deleted commander.
        SetCommandingAgent(fleet_, nullptr);
        delete king_;
        DeleteAgentsLeftBy(us_);
        // Subscriptions, scheduled events and areas are global and would reach into the next test
        // if left standing.
        ClearAllSubscriptions();
        Scheduler.DeleteAll();
        ClearAreas();
        MapFixture::TearDown();
        FreeObjectRegistries();
    }
    static void ClearAreas()
    {
        // Goes over the whole table and not just 500 to 503, because another world may have filled
        // other areas.
        for (int32_t a = 0; a < kAreaCount; ++a) {
            AreaProvinces[a].RemoveAll();
            AreaNeighbours[a].RemoveAll();
        }
    }
    // Builds a running patrol under the Admiral. The fleet comes last: the plan must have its
    // target and be started by then, since taking the fleet is what leads to the mission order.
    CAIBlockadePlan* Patrol(int32_t target)
    {
        auto* plan = new CAIBlockadePlan(king_);
        plan->SetParent(admiral_);
        plan->Init(&P(target), nullptr);
        plan->Start();
        admiral_->AddChild(plan);
        plan->AssignFleet(fleet_);
        return plan;
    }
    // Looks at the first subscriber only, so the answer is reliable while a single patrol is
    // subscribed. A missing or empty list gives false.
    bool Subscribed(int32_t type, const CAIObject* who) const
    {
        const CLinkedList<CAIObject*>* list = GetAISubscribers(type);
        return list && list->head && list->head->value == who;
    }

    CCountry* us_ = nullptr;
    CCountry* them_ = nullptr;
    CAIKing* king_ = nullptr;
    CAIAdmiral* admiral_ = nullptr;
    CNavalUnit* fleet_ = nullptr;
};

TEST_F(SeaPatrolPlanTest, TheFleetGoesOnAnASWMissionAtTheTargetAsAPlayersOrderWould)
{
    CAIBlockadePlan* plan = Patrol(2);
    EXPECT_EQ(GetCommandingAgent(fleet_), plan);
    EXPECT_TRUE(plan->fleets.Contains(fleet_));
    EXPECT_TRUE(Subscribed(kAIHubFleetCombatStarted, plan));
    EXPECT_TRUE(Subscribed(kAIHubConvoyRaided, plan));
    ASSERT_FALSE(Sent.empty());
    // The first recorded event has to be the mission order, so nothing else may be sent ahead of
    // it.
    const CSent& e = Sent.front();
    ASSERT_EQ(e.type, _CKVEVT_SET_MISSION_);
    EXPECT_EQ(e.kind, 24);
    EXPECT_EQ(e.target, 2);
    EXPECT_FLOAT_EQ(e.percentage, 0.4f);
    EXPECT_EQ(e.day, 1);
    EXPECT_EQ(e.night, 1);
    EXPECT_EQ(e.start.TotalHours(), 0);
    EXPECT_EQ(e.end.year, 1999);
    // One sum covers three fields: it is zero when hour, day and month are all zero, which puts
    // the end at the very start of 1999.
    EXPECT_EQ(e.end.hour + e.end.day + e.end.month, 0);
    EXPECT_EQ(e.tz, -1);
    EXPECT_EQ(e.ac, 0);
    EXPECT_EQ(e.rb, 1);
    EXPECT_EQ(e.dc, 0);
    EXPECT_FLOAT_EQ(e.org, 0.4f) << "-1.0 takes the percentage";
    EXPECT_EQ(e.unitFlag, 1);
}

TEST_F(SeaPatrolPlanTest, OnlyRaidsOnOwnConvoysInOrBesideItsAreaDrawTheIdleFleet)
{
    CAIBlockadePlan* plan = Patrol(2);
    struct Case {
        const char* what;
        // Province of the raid. The patrol's own is 2 in area 500, so 3, 4 and 5 stand for areas
        // 501, 502 and 503.
        int32_t where;
        bool ownConvoy;
        bool moving;
        bool sent;
    };
    const Case cases[] = {
        {"its own area", 2, true, false, true},
        {"the area beside it", 3, true, false, true},
        {"an area away from it", 4, true, false, false},
        {"an ignored area", 5, true, false, false},
        {"another country's convoy", 3, false, false, false},
        {"a fleet on the move", 3, true, true, false},
    };
    for (const Case& c : cases) {
        Sent.clear();
        // One patrol and one fleet serve all the cases, so the path and the recorded orders are
        // reset before each raid.
        fleet_->movePath.RemoveAll();
        // A single entry in the path is enough for the fleet to count as moving and to be left
        // alone.
        if (c.moving)
            fleet_->movePath.AddTail(4);
        plan->OnConvoyRaided(c.ownConvoy ? us_ : them_, &P(c.where));
        // A task request at the raided province is what counts; a mission order or another target
        // would not.
        const bool sent = !Sent.empty() && Sent.front().type == _CKVEVT_SET_TASK_ && Sent.front().target == c.where;
        EXPECT_EQ(sent, c.sent) << c.what;
    }
    fleet_->movePath.RemoveAll();
}

TEST_F(SeaPatrolPlanTest, PeaceOrAWornFleetEndsThePatrolUnlessItsTargetIsSafe)
{
    struct Case {
        const char* what;
        bool war;
        int32_t target;
        CCountry* holder;
        float organisation;
        bool ends;
    };
    const Case cases[] = {
        {"peace", false, 2, nullptr, 30.0f, true},
        {"war, fit fleet", true, 2, nullptr, 30.0f, false},
        {"war, worn fleet at sea", true, 2, nullptr, 5.0f, true},
        {"worn, a port nobody holds", true, 1, nullptr, 5.0f, false},
        {"worn, a port our enemy holds", true, 1, them_, 5.0f, true},
        {"worn, our own port", true, 1, us_, 5.0f, false},
    };
    // Makes province 1 a port on sea 2, for the three cases that aim the patrol at it.
    P(1).sea_zone = 2;
    // Something threatens the seas: the Admiral keeps every patrol that is not ended here.
    admiral_->seaAreaCandidates.AddTail(SeaAreaCandidate{500, 1.0f});
    for (const Case& c : cases) {
        // The relation is kept by both countries, and the general war flag has to be worked out
        // again after each change, because writing at_war directly does not touch it.
        us_->diplomacy->relations[them_->GetIndex()].at_war = c.war;
        them_->diplomacy->relations[us_->GetIndex()].at_war = c.war;
        us_->diplomacy->UpdateAtWarFlag();
        them_->diplomacy->UpdateAtWarFlag();
        P(1).controller = c.holder;
        for (CLinkedListNode<CDivision*>* n = fleet_->divisions.head; n; n = n->next)
            n->value->organisation = c.organisation;
        // Each case gets a new plan, since a cancelled one cannot be used again, while the fleet
        // is passed on from case to case.
        CAIBlockadePlan* plan = Patrol(c.target);
        plan->OnTimer(0);
        EXPECT_EQ(plan->IsCancelled(), c.ends) << c.what;
        if (c.ends) {
            EXPECT_EQ(GetCommandingAgent(fleet_), admiral_) << c.what << ": the fleet goes back";
            EXPECT_FALSE(Subscribed(kAIHubConvoyRaided, plan)) << c.what;
            // The cancelled plan has already left the Admiral's children when the timer call
            // returns.
            EXPECT_FALSE(admiral_->children.Contains(plan));
        } else {
            // A patrol that survived its case is ended by hand, so the next one starts as the sole
            // patrol and takes over the fleet.
            plan->Cancel();
        }
    }
}

}  // namespace
