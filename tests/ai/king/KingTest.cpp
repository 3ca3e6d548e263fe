// The King on a small world: its start order and wake-ups, the task market, its war targets and
// estimates, the expeditionary forces it gives back, and the invasion log.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AIGeneral.h"
#include "ai/admiral/Admiral.h"
#include "ai/air/AirCommander.h"
#include "ai/diplomacy/DiplomacyMinister.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/king/WarTargets.h"
#include "ai/transport/TransportMinister.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "ai/king/KingFixture.h"
#include "map/GraphNode.h"
#include "support/TempDir.h"

namespace {

using qvtest::CKingTestPlan;

class KingTest : public qvtest::KingFixture {};

struct CKingScheduled {
    uint16_t type;
    CObjectId receiver;
    int64_t hours;
    uint32_t payload;
    uint16_t size;
};

std::vector<CKingScheduled> KingScheduledEvents;

void KingNoteScheduled(CKVEvent* e)
{
    KingScheduledEvents.push_back(
        {e->GetType(), e->GetReceiver(), e->GetStamp().TotalHours(), e->GetDataSize() >= 18 ? e->GetU32(14) : 0,
         e->GetDataSize()});
}

std::vector<CKingScheduled> KingScheduledFor(const CObjectId& receiver, uint16_t type)
{
    KingScheduledEvents.clear();
    Scheduler.ForEach(KingNoteScheduled);
    std::vector<CKingScheduled> out;
    for (const CKingScheduled& s : KingScheduledEvents)
        if (s.receiver == receiver && s.type == type)
            out.push_back(s);
    return out;
}

TEST_F(KingTest, StartWiresTheChildrenInOrderAndWakesAnHourLater)
{
    // The capital on the island: its General goes first although its node comes later.
    home->capital = 7;
    CLandUnit* army = KingArmy(2);
    auto* transports = Placed<CNavalUnit>(home, 1, 2, kDivisionBaseTransport);
    auto* air = Placed<CAirUnit>(home, 1, 1, 13);
    const int64_t now = Today().TotalHours();
    king->Start();
    ASSERT_TRUE(king->IsActive());

    std::vector<std::string> order;
    for (CLinkedListNode<CAIAgent*>* n = king->children.head; n; n = n->next)
        if (!n->removed && n->value)
            order.push_back(n->value->GetTypeName());
    const std::vector<std::string> expected = {
        "_CAI_PLAN_TRANSPORT_", "Admiral",         "ResearchMinister", "AirCommander", "DiplomacyMinister",
        "ProductionMinister",   "EconomyMinister", "General",          "General",      "_CAI_PLAN_DEFEND_"};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(king->generals.GetCount(), 2);
    EXPECT_EQ(king->generals.head->value->node, P(7).graph_node);
    EXPECT_EQ(king->generals.tail->value->node, P(1).graph_node);
    EXPECT_EQ(king->FindGeneral(P(1).graph_node), king->generals.tail->value);

    // Units and provinces were handed out before the King became active.
    EXPECT_EQ(GetCommandingAgent(army), king);
    EXPECT_EQ(GetCommandingAgent(transports), king->GetTransportMinister());
    // The air commander comes after the hand-out: the King keeps the air unit meanwhile.
    EXPECT_EQ(GetCommandingAgent(air), king);
    EXPECT_TRUE(king->air_forces.Contains(air));
    EXPECT_EQ(king->provinces.GetCount(), 6);
    EXPECT_TRUE(king->ReleaseProvince(&P(7)));
    EXPECT_FALSE(king->ReleaseProvince(&P(8)));

    // The four hub types, each at the tail.
    for (int32_t type : {23, 22, 26, 25}) {
        const CLinkedList<CAIObject*>* list = GetAISubscribers(type);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->tail, nullptr) << type;
        EXPECT_EQ(list->tail->value, king) << type;
    }
    const std::vector<CKingScheduled> ticks = KingScheduledFor(king->GetId(), _CKVEVT_AI_TICK_);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].hours, now + 1);
    EXPECT_EQ(ticks[0].payload, 0u);

    // A cancelled transport minister is replaced at the next wake-up and hands its units back.
    AITransportMinister* old = king->GetTransportMinister();
    CLandUnit* bound = KingArmy(3);
    bound->target = 7;
    ASSERT_TRUE(old->AssignArmy(bound));
    old->Cancel();
    king->OnTimer(0);
    AITransportMinister* fresh = king->GetTransportMinister();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->IsActive());

    king->Stop();
    EXPECT_FALSE(king->IsActive());
    EXPECT_TRUE(king->generals.IsEmpty());
    EXPECT_TRUE(army->ai_agent.IsNull());
    for (int32_t type : {23, 22, 26, 25})
        for (const CLinkedListNode<CAIObject*>* n = GetAISubscribers(type)->head; n; n = n->next)
            EXPECT_NE(n->value, king) << type;
}

// The wake-up's collection: an army whose agent is gone comes to the King, the armies of a live
// agent stay, and neither one being disbanded nor one whose node the country's list dropped in a
// walk is taken.
// The King's named children are found by their getters while listed, and not once they left, however
// the list changed meanwhile; one coming back is found again.
TEST_F(KingTest, TheNamedChildrenAreFoundOnlyWhileListed)
{
    king->Start();
    ASSERT_TRUE(king->IsActive());
    const struct {
        const char* name;
        CAIAgent* (*get)(const CAIKing&);
    } getters[] = {
        {"diplomacy", [](const CAIKing& k) -> CAIAgent* { return k.GetDiplomacyMinister(); }},
        {"garrison", [](const CAIKing& k) -> CAIAgent* { return k.GetGarrisonAI(); }},
        {"air", [](const CAIKing& k) -> CAIAgent* { return k.GetAirCommander(); }},
        {"admiral", [](const CAIKing& k) -> CAIAgent* { return k.GetAdmiral(); }},
        {"transport", [](const CAIKing& k) -> CAIAgent* { return k.GetTransportMinister(); }},
    };
    std::vector<CAIAgent*> named;
    for (const auto& g : getters) {
        named.push_back(g.get(*king));
        EXPECT_NE(named.back(), nullptr) << g.name;
    }
    for (size_t left = 0; left < named.size(); ++left) {
        if (!named[left])
            continue;
        ASSERT_TRUE(king->children.Remove(named[left]));
        for (size_t k = 0; k < named.size(); ++k)
            EXPECT_EQ(getters[k].get(*king), k == left ? nullptr : named[k]) << getters[left].name << " left";
        // Another node joins: the count is back to what it was, the removals are not.
        king->children.AddTail(nullptr);
        EXPECT_EQ(getters[left].get(*king), nullptr) << getters[left].name;
        king->children.Remove(nullptr);
        king->children.AddTail(named[left]);
        for (size_t k = 0; k < named.size(); ++k)
            EXPECT_EQ(getters[k].get(*king), named[k]) << getters[left].name << " back";
    }
    king->Stop();
}

TEST_F(KingTest, ArmiesWithoutALiveAgentComeToTheKing)
{
    king->Start();
    CKingTestPlan* plan = KingPlan(1.0f);
    CLandUnit* held = KingArmy(2);
    plan->AssignArmy(held);
    CLandUnit* orphan = KingArmy(3);
    orphan->ai_agent = CObjectId(kKindDynamicBase, 999999);
    CLandUnit* disbanding = KingArmy(4);
    disbanding->deleting = 1;
    CLandUnit* dropped = KingArmy(5);
    home->units.iterating = 1;
    home->units.Remove(dropped);
    home->units.iterating = 0;
    CLandUnit* fresh = KingArmy(1);

    king->CollectUnassignedUnits();
    EXPECT_EQ(GetCommandingAgent(held), plan);
    EXPECT_EQ(GetCommandingAgent(orphan), king);
    EXPECT_EQ(GetCommandingAgent(fresh), king);
    EXPECT_TRUE(disbanding->ai_agent.IsNull());
    EXPECT_TRUE(dropped->ai_agent.IsNull());
    disbanding->deleting = 0;
    home->units.RemoveMarkedNodes();
}

TEST_F(KingTest, TheKingsEndClearsTheProvincesItHolds)
{
    king->Start();
    ASSERT_EQ(P(1).ai_agent, king->GetId());
    P(8).ai_agent = king->GetId();
    delete king;
    king = nullptr;
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_TRUE(P(i).ai_agent.IsNull()) << i;
}

TEST_F(KingTest, TheWakeUpComesADayLaterAtWarAndOneToSevenDaysInPeace)
{
    king->active = 1;
    for (int32_t i = 0; i < 50; ++i) {
        const int32_t days = king->GetWakeUpDelay();
        EXPECT_GE(days, 1);
        EXPECT_LE(days, 7);
    }
    War(home, enemy);
    EXPECT_EQ(king->GetWakeUpDelay(), 1);
    // A wake-up while inactive only reschedules.
    king->active = 0;
    const int64_t now = Today().TotalHours();
    king->OnTimer(0);
    const std::vector<CKingScheduled> ticks = KingScheduledFor(king->GetId(), _CKVEVT_AI_TICK_);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].hours, now + 24);
}

TEST_F(KingTest, TheTaskMarketServesByPriorityWithItsMarginsAndKinds)
{
    king->active = 1;
    const int64_t now = Today().TotalHours();

    // Kinds 1 and 7 are never served: the event is consumed and stays counted as pending.
    CKingTestPlan* idle = KingPlan(1.0f);
    king->RequestPool1(idle, 5.0f);
    king->RequestAirForces(idle, 2.0f, &P(1), 0);
    for (uint32_t kind : {1u, 7u}) {
        const std::vector<CKingScheduled> events = KingScheduledFor(king->GetId(), _CKVEVT_TICK_RESOURCE_);
        bool found = false;
        for (const CKingScheduled& e : events)
            if (e.payload == kind) {
                found = true;
                EXPECT_EQ(e.hours, now + 1);
                EXPECT_EQ(e.size, 18);
            }
        EXPECT_EQ(found, kind == 7u) << kind;  // a first manpower request above the pool waits
        CKVEvent18 tick(_CKVEVT_TICK_RESOURCE_, king->GetId());
        tick.SetU32At14(kind);
        EXPECT_EQ(king->HandleEvent(&tick), 3);
        EXPECT_EQ(king->task_pending[kind], kind == 7u ? 1 : 0) << kind;
    }
    EXPECT_NE(idle->requests[1], nullptr);
    EXPECT_NE(idle->requests[7], nullptr);
    king->RequestTaskProcessing(7);
    EXPECT_EQ(KingScheduledFor(king->GetId(), _CKVEVT_TICK_RESOURCE_).size(), 1u);

    // A negative request lowers the task, never below 0.
    king->RequestPool0(idle, 5.0f);
    king->RequestPool0(idle, -8.0f);
    EXPECT_EQ(idle->requests[0]->GetAmount(), 0.0f);

    // Equal priorities keep their order of arrival, behind the higher ones.
    CKingTestPlan* first = KingPlan(3.0f);
    CKingTestPlan* second = KingPlan(3.0f);
    CKingTestPlan* high = KingPlan(4.0f);
    king->RequestPool2(first, 1.0f);
    king->RequestPool2(second, 1.0f);
    king->RequestPool2(high, 1.0f);
    std::vector<CAIPlan*> filed;
    for (const CLinkedListNode<CAIUnitTask*>* n = king->GetTaskList(2).head; n; n = n->next)
        filed.push_back(n->value->requester);
    EXPECT_EQ(filed, (std::vector<CAIPlan*>{high, first, second}));

    // Money held by a plan goes to a requester more than 0.1 above it, not to one within 0.1.
    struct Case {
        float requester;
        float taken;
    };
    for (const Case c : {Case{5.05f, 0.0f}, Case{5.2f, 4.0f}}) {
        CKingTestPlan* holder = KingPlan(5.0f);
        holder->money = 10.0f;
        king->AddPlanRequest(0, holder);
        CKingTestPlan* asking = KingPlan(c.requester);
        king->RequestPool0(asking, 4.0f);
        king->ProcessTasks(0);
        EXPECT_EQ(asking->money, c.taken) << c.requester;
        EXPECT_EQ(holder->money, 10.0f - c.taken) << c.requester;
        // The holder files what it lost as a request of its own.
        EXPECT_EQ(holder->requests[0] != nullptr, c.taken > 0.0f) << c.requester;
        king->ForgetPlan(holder);
        king->ForgetPlan(asking);
        king->ProcessTasks(0);
    }
    // The requester list stays ascending by priority.
    CKingTestPlan* low = KingPlan(0.5f);
    CKingTestPlan* mid = KingPlan(2.0f);
    king->AddPlanRequest(0, mid);
    king->AddPlanRequest(0, low);
    king->AddPlanRequest(0, mid);
    EXPECT_EQ(king->GetRequesterList(0).GetCount(), 2);
    EXPECT_EQ(king->GetRequesterList(0).head->value, low);
}

TEST_F(KingTest, ArmiesAreOfferedByTheExchangeSortAndTheOneMarginOfPriority)
{
    king->active = 1;
    // Squared distances from province 1: 400, 100, 400, 100 in list order.
    CLandUnit* a = KingArmy(2);
    CLandUnit* b = KingArmy(3);
    CLandUnit* c = KingArmy(4);
    CLandUnit* d = KingArmy(5);
    for (CLandUnit* u : {a, b, c, d})
        ASSERT_TRUE(king->AssignArmy(u));
    CKingTestPlan* asking = KingPlan(1.0f);
    king->RequestArmies(asking, 4.0f, &P(1), 0);
    king->ProcessTasks(5);
    // The exchange sort moves the second 400 ahead of the first one; a stable sort would not.
    EXPECT_EQ(asking->taken, (std::vector<CLandUnit*>{b, d, c, a}));
    EXPECT_EQ(asking->requests[5], nullptr);
    EXPECT_TRUE(king->GetTaskList(5).IsEmpty());

    // A request whose requester has stopped is detached and deleted.
    CKingTestPlan* gone = KingPlan(9.0f);
    king->RequestArmies(gone, 1.0f, &P(1), 0);
    gone->active = 0;
    king->ProcessTasks(5);
    EXPECT_TRUE(king->GetTaskList(5).IsEmpty());
    EXPECT_EQ(gone->requests[5], nullptr);
}

TEST_F(KingTest, AHolderExactlyOneBelowTheRequesterGivesItsArmy)
{
    king->active = 1;
    // A holder exactly 1.0 below the requester gives its army; one closer keeps it.
    struct Case {
        float requester;
        bool given;
    };
    for (const Case t : {Case{2.5f, false}, Case{3.0f, true}}) {
        CKingTestPlan* holder = KingPlan(2.0f);
        CLandUnit* held = KingArmy(3);
        ASSERT_TRUE(holder->AssignArmy(held));
        CKingTestPlan* wanting = KingPlan(t.requester);
        king->RequestArmies(wanting, 1.0f, &P(1), 0);
        king->ProcessTasks(5);
        EXPECT_EQ(!wanting->taken.empty(), t.given) << t.requester;
        EXPECT_EQ(GetCommandingAgent(held) == holder, !t.given || wanting->taken[0] != held) << t.requester;
        king->ForgetPlan(wanting);
        king->ProcessTasks(5);
    }
}

TEST_F(KingTest, WarTargetsAreKeptOncePrunedAndWeighed)
{
    king->SetWarTarget(3, 10.0f);
    king->SetWarTarget(3, 25.0f);
    king->SetWarTarget(0, 5.0f);
    EXPECT_EQ(king->GetWarTargets().GetCount(), 1);
    EXPECT_EQ(king->GetWarTargetWeight(3), 25.0f);
    EXPECT_EQ(king->GetWarTargetWeight(2), -1.0f);
    king->RemoveWarTarget(9);
    EXPECT_TRUE(king->HasWarTarget(3));

    // Fought, allied and vanished targets go at the next pruning; the others stay.
    CCountry* far = Country(4);
    (void)far;
    king->SetWarTarget(2, 1.0f);
    king->SetWarTarget(4, 1.0f);
    king->SetWarTarget(5, 1.0f);
    Ally({home, ally});
    War(home, enemy);
    king->PruneWarTargets();
    std::vector<int32_t> kept;
    for (const CLinkedListNode<CAIWarTarget>* n = king->GetWarTargets().head; n; n = n->next)
        kept.push_back(n->value.country);
    EXPECT_EQ(kept, (std::vector<int32_t>{4}));
}

TEST_F(KingTest, RequiredDivisionsAreOneOrAtLeastThree)
{
    War(home, enemy);
    struct Case {
        int32_t divisions;
        int32_t expected;
    };
    for (const Case c : {Case{0, 1}, Case{1, 3}, Case{5, 10}}) {
        CLandUnit* u = c.divisions > 0 ? KingArmy(9, c.divisions, enemy) : nullptr;
        EXPECT_EQ(king->EstimateRequiredDivisions(&P(9)), c.expected) << c.divisions;
        if (u) {
            P(9).units.Remove(u);
            enemy->units.Remove(u);
        }
    }
    // A garrison division counts half in the province itself.
    CLandUnit* garrison = Placed<CLandUnit>(enemy, 9, 2, 9);
    EXPECT_EQ(king->EstimateRequiredDivisions(&P(9)), 3);
    (void)garrison;
    EXPECT_EQ(king->EstimateRequiredDivisions(nullptr), 1);
    P(9).victory_points = 2;
    EXPECT_EQ(GetProvinceValue(&P(9)), 200.0f);
}

// Estimates of one node's provinces in a row share what they read of the node and its neighbours:
// each equals the estimate alone, a province's own garrison and a change of node included.
TEST_F(KingTest, EstimatesSharingANodesPowersMatchEachAlone)
{
    War(home, enemy);
    KingArmy(2, 3, enemy);
    KingArmy(4, 1, enemy);
    // Counts half in province 3 itself and nothing seen from the others.
    Placed<CLandUnit>(enemy, 3, 6, kGarrisonDivisionType);
    KingArmy(9, 4, enemy);
    KingArmy(8, 2, ally);
    const std::vector<int32_t> order = {1, 2, 3, 4, 5, 9, 8, 7, 3, 2};
    std::vector<int32_t> alone, shared;
    for (int32_t id : order)
        alone.push_back(king->EstimateRequiredDivisions(&P(id)));
    CNodePowers powers;
    for (int32_t id : order)
        shared.push_back(king->EstimateRequiredDivisions(&P(id), powers));
    EXPECT_EQ(shared, alone);
    // The provinces differ, so a value kept from another province or node would show.
    EXPECT_EQ(alone, (std::vector<int32_t>{4, 6, 7, 3, 3, 8, 3, 1, 7, 6}));
}

TEST_F(KingTest, AForeignArmyStaysAtTheHalfToEvenLimitAndGoesBackAbove)
{
    War(ally, enemy);
    Ally({home, ally});
    // 25 divisions in all: the limit is 25 x 0.66 = 16.5, which goes to 16.
    struct Case {
        int32_t second;
        bool firstStays;
    };
    for (const Case c : {Case{16, true}, Case{17, false}}) {
        home->units.RemoveAll();
        ally->units.RemoveAll();
        KingArmy(1, 25 - 1 - c.second);
        // In the ally's land, where the ally leads.
        CLandUnit* lent = KingArmy(8, 1, ally);
        CLandUnit* other = KingArmy(8, c.second, ally);
        for (CLandUnit* u : {lent, other})
            u->controllerId = home->GetIndex();
        king->CountForeignArmies();
        ASSERT_EQ(king->foreign_divisions, 1 + c.second);
        ASSERT_EQ(king->total_land_divisions, 25);
        king->ReturnForeignUnits();
        EXPECT_EQ(king->foreign_armies.Contains(lent), c.firstStays) << c.second;
        EXPECT_TRUE(king->foreign_armies.Contains(other)) << c.second;
    }
}

class KingLogTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        CloseInvasionLog();  // not an earlier test's, left open in its folder
    }
    void TearDown() override
    {
        CloseInvasionLog();
        delete GameTimer;
        GameTimer = nullptr;
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(KingLogTest, InvasionLinesAreDatedFlushedAndTakeNamesAsArguments)
{
    WriteInvasionLog("before the clock %d", 1);
    GameTimer = new CGameTimer;
    GameTimer->date = CGameDate(5, 3, 0, 1939);
    WriteInvasionLog("%s plans to invade %s", "Land of %s", "Norland");
    GameTimer->date = CGameDate(0, 29, 11, 1940);
    WriteInvasionLog("%s gives up %d", "Norland", 7);
    // Each line is on disk before the next call.
    std::ifstream in("invasions.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "before the clock 1\n"
              "1939-00-03 : Land of %s plans to invade Norland\n"
              "1940-11-29 : Norland gives up 7\n");
}

TEST_F(KingLogTest, AFileThatCannotBeOpenedIsSilent)
{
    std::filesystem::create_directory("invasions.txt");
    WriteInvasionLog("%s", "nothing");
    EXPECT_TRUE(std::filesystem::is_directory("invasions.txt"));
}

}  // namespace
