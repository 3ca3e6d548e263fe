// The agent tree: life cycle, hand-over at death, plans sharing their root's units, and the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "ai/AIPlan.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Unit.h"

namespace {

std::vector<std::string> Calls;

struct CProbe : CAIAgent {
    explicit CProbe(CCountry* c = nullptr, const char* tag = "probe") : CAIAgent(c), name(tag) {}
    CAIAgent* GetOwner() override { return owner; }
    void OnTimer(uint32_t param) override { Calls.push_back(name + " tick " + std::to_string(param)); }
    void OnPeace(CCountry*, CCountry*) override { Calls.push_back(name + " peace"); }
    void OnArmyStopped(CLandUnit*) override { Calls.push_back(name + " stopped"); }
    float GetPool0() const override { return pools[0]; }
    float GetPool1() const override { return pools[1]; }
    float GetPool2() const override { return pools[2]; }
    float GetPool3() const override { return pools[3]; }
    float GetPool4() const override { return pools[4]; }
    void AddToPool0(float v) override { Calls.push_back(name + " pool0 " + std::to_string(int(v))); }
    void AddToPool1(float v) override { Calls.push_back(name + " pool1 " + std::to_string(int(v))); }
    void AddToPool2(float v) override { Calls.push_back(name + " pool2 " + std::to_string(int(v))); }
    void AddToPool3(float v) override { Calls.push_back(name + " pool3 " + std::to_string(int(v))); }
    void AddToPool4(float v) override { Calls.push_back(name + " pool4 " + std::to_string(int(v))); }
    CUnitList* GetArmyList() override { return &armies; }
    CUnitList* GetFleetList() override { return &fleets; }
    bool AssignArmy(CLandUnit* army) override
    {
        Calls.push_back(name + " offered " + std::to_string(army->GetId().id));
        return takes-- > 0;
    }

    std::string name;
    CAIAgent* owner = nullptr;
    float pools[5] = {};
    CUnitList armies;
    CUnitList fleets;
    int32_t takes = 100;
};

struct CTestPlan : CAIPlan {
    using CAIPlan::CAIPlan;
    int32_t GetPlanType() const override { return type; }
    void OnPeace(CCountry*, CCountry*) override { Calls.push_back("plan peace"); }
    int32_t type = 12;
};

// A subscriber to army moves; a quiet one says its hearing only reads the world, as a General's does.
struct CMoveProbe : CAIAgent {
    CMoveProbe(const char* tag, bool readsOnly) : CAIAgent(nullptr), name(tag), quiet(readsOnly) {}
    CAIAgent* GetOwner() override { return nullptr; }
    bool IgnoresArmyMoves() const override { return quiet; }
    void OnArmyMoved(CLandUnit*) override { Calls.push_back(name + " moved"); }

    std::string name;
    bool quiet;
};

class AIAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Calls.clear();
        ResetObjectRegistries(CObjectId(), 0);
    }
    void TearDown() override
    {
        DirectPlaySession = nullptr;
        ClearAllSubscriptions();
        Scheduler.DeleteAll();
        FreeObjectRegistries();
    }
    // Routes an event the way the scheduler hands it over.
    static int32_t Route(CKVEvent* event)
    {
        const int32_t r = event->Route();
        delete event;
        return r;
    }
    static CKVEvent* Tick(const CObjectId& to, uint32_t param)
    {
        auto* tick = new CKVEvent18(_CKVEVT_AI_TICK_, to);
        tick->SetU32At14(param);
        return tick;
    }
    static int32_t QueuedKills()
    {
        static int32_t n;
        n = 0;
        Scheduler.ForEach([](CKVEvent* e) { n += e->GetType() == _CKVEVT_KILL_; });
        return n;
    }
};

TEST_F(AIAgentTest, LifeCycle)
{
    CProbe root;
    root.AssignNewId();
    root.Start();
    auto* child = new CProbe(nullptr, "child");
    child->SetParent(&root);
    root.AddChild(child);
    child->Start();
    const CObjectId first = child->GetId();
    EXPECT_EQ(Route(Tick(first, 7)), 3);
    EXPECT_EQ(Calls, (std::vector<std::string>{"child tick 7"}));

    // A second parent gives a new id: the old one's ticks reach nobody.
    child->SetParent(&root);
    EXPECT_NE(child->GetId(), first);
    EXPECT_EQ(FindAIAgent(first), nullptr);
    EXPECT_EQ(Route(Tick(first, 8)), 0);
    // A tick after Stop is consumed without OnTimer.
    child->Stop();
    EXPECT_EQ(Route(Tick(child->GetId(), 9)), 3);
    EXPECT_EQ(Calls.size(), 1u);

    // Without a parent, Cancel queues the kill at once and Finish does not.
    CProbe lone, other;
    lone.AssignNewId();
    other.AssignNewId();
    other.Finish();
    EXPECT_EQ(QueuedKills(), 0);
    lone.Cancel();
    EXPECT_EQ(QueuedKills(), 1);

    // A peer's kill is refused at the intake: it deletes nothing here.
    CKVEvent24 kill(_CKVEVT_KILL_, root.GetId());
    kill.SetIdAt14(root.GetId());
    CNetworkEvent form(kill);
    EXPECT_EQ(CreateEventFromNetwork(form, CNetworkSender{true, 0}), nullptr);
    EXPECT_EQ(FindAIAgent(root.GetId()), &root);

    struct Delay {
        int32_t min, max, lowest, highest;
    };
    for (const Delay& d : {Delay{10, 30, 10, 39}, Delay{2, 2, 2, 3}}) {
        int32_t lo = 1000, hi = 0;
        for (int32_t i = 0; i < 400; ++i) {
            const int32_t v = CAIAgent::RandomDelay(d.min, d.max);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, d.lowest) << d.min << "," << d.max;
        EXPECT_EQ(hi, d.highest) << d.min << "," << d.max;
    }
}

// An hourly agent without a game clock: its first wake-up runs at once, the one it posts from
// there waits for the calendar's second day instead of running again in the same drain.
// The agent under an id, asked in turn of receivers of several kinds: what is no agent answers none
// each time, and an agent whose registered part is not at its start is found as its agent part.
TEST_F(AIAgentTest, TheAgentUnderAnIdIsFoundByItsKind)
{
    struct CBefore {
        virtual ~CBefore() = default;
        double filler[3] = {};
    };
    struct CMixed : CBefore, CProbe {};
    CProbe probe;
    CMoveProbe mover("mover", false);
    CMixed mixed;
    CAIObject bare;
    CRegisteredReceiver plain;
    for (CRegisteredReceiver* r : std::initializer_list<CRegisteredReceiver*>{&probe, &mover, &mixed, &bare, &plain})
        r->AssignNewId();
    ASSERT_NE(static_cast<void*>(static_cast<CAIAgent*>(&mixed)), static_cast<void*>(&mixed));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(FindAIAgent(bare.GetId()), nullptr);
        EXPECT_EQ(FindAIAgent(probe.GetId()), &probe);
        EXPECT_EQ(FindAIAgent(plain.GetId()), nullptr);
        EXPECT_EQ(FindAIAgent(mixed.GetId()), static_cast<CAIAgent*>(&mixed));
        EXPECT_EQ(FindAIAgent(mover.GetId()), &mover);
    }
}

TEST_F(AIAgentTest, AWakeUpPostedFromAWakeUpOnTheFirstDayWaitsForTheSecond)
{
    struct CHourly : CProbe {
        using CProbe::CProbe;
        void OnTimer(uint32_t param) override
        {
            CProbe::OnTimer(param);
            PostAITickHours(1, param + 1);
        }
    } hourly(nullptr, "hourly");
    hourly.AssignNewId();
    hourly.Start();
    hourly.PostAITickHours(1, 0);
    Scheduler.RunDue();
    EXPECT_EQ(Calls, (std::vector<std::string>{"hourly tick 0"}));
    static int32_t ticks;
    static int32_t laterDays;
    ticks = laterDays = 0;
    Scheduler.ForEach([](CKVEvent* e) {
        if (e->GetType() != _CKVEVT_AI_TICK_)
            return;
        ++ticks;
        const CGameDate stamp = e->GetStamp();
        laterDays += stamp.year == 0 && stamp.month == 0 && stamp.day == 1;
    });
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(laterDays, 1);
}

TEST_F(AIAgentTest, ADyingAgentHandsItsPoolsAndUnitsToItsOwner)
{
    CProbe owner(nullptr, "owner");
    owner.AssignNewId();
    owner.Start();
    owner.takes = 1;
    CProbe dying(nullptr, "dying");
    dying.AssignNewId();
    dying.owner = &owner;
    const float pools[5] = {1.0f, 2.0f, 0.0f, -3.0f, 4.0f};
    std::copy(pools, pools + 5, dying.pools);
    CLandUnit a(nullptr), b(nullptr), c(nullptr), d(nullptr);
    a.SetId(CObjectId(4712, 101));
    b.SetId(CObjectId(4712, 102));
    c.SetId(CObjectId(4712, 103));
    d.SetId(CObjectId(4712, 104));
    b.deleting = 1;
    for (CLandUnit* u : {&a, &b, &c, &d})
        dying.armies.AddTail(u);
    dying.PostKill();
    // Pools 0, 1, 4, 2, 3 (a zero is skipped, a negative one handed on); units until the first refusal.
    EXPECT_EQ(Calls, (std::vector<std::string>{"owner pool0 1", "owner pool1 2", "owner pool4 4", "owner pool3 -3",
                                                "owner offered 101", "owner offered 103"}));
    EXPECT_EQ(QueuedKills(), 1);
}

// The lists looked in are collected once and again after an agent is made or destroyed.
TEST_F(AIAgentTest, AForgottenUnitLeavesTheListsOfAgentsMadeSinceAndNoneOfTheDestroyedIsRead)
{
    CLandUnit unit(nullptr), other(nullptr);
    CProbe first(nullptr, "first");
    first.armies.AddTail(&unit);
    first.armies.AddTail(&other);
    ForgetUnitInEveryAgent(&unit);
    EXPECT_EQ(first.armies.GetCount(), 1);
    EXPECT_FALSE(first.armies.Contains(&unit));

    CProbe second(nullptr, "second");
    second.armies.AddTail(&unit);
    ForgetUnitInEveryAgent(&unit);
    EXPECT_TRUE(second.armies.IsEmpty());

    auto* third = new CProbe(nullptr, "third");
    third->armies.AddTail(&unit);
    ForgetUnitInEveryAgent(&unit);
    EXPECT_TRUE(third->armies.IsEmpty());
    delete third;
    // Under the address checker, a list of the destroyed agent read here is an error.
    first.armies.AddTail(&unit);
    ForgetUnitInEveryAgent(&unit);
    EXPECT_FALSE(first.armies.Contains(&unit));
    EXPECT_TRUE(first.armies.Contains(&other));
}

// A list read from its copy is read again once a unit came or went, even when its count is the
// same as before; a unit marked removed in a list being walked is still found there.
TEST_F(AIAgentTest, AForgottenUnitIsLookedForInTheListsAsTheyAreNow)
{
    CLandUnit unit(nullptr), other(nullptr), third(nullptr);
    CProbe agent(nullptr, "agent");
    agent.armies.AddTail(&other);
    agent.fleets.AddTail(&third);
    ForgetUnitInEveryAgent(&unit);  // the copies are taken: the unit is in neither list
    EXPECT_EQ(agent.armies.GetCount(), 1);

    agent.armies.AddTail(&unit);  // the count grows
    ForgetUnitInEveryAgent(&unit);
    EXPECT_FALSE(agent.armies.Contains(&unit));
    EXPECT_TRUE(agent.armies.Contains(&other));

    ForgetUnitInEveryAgent(&third);  // the army list is read from its copy, the fleet list finds it
    EXPECT_TRUE(agent.fleets.IsEmpty());
    agent.armies.Remove(&other);  // one goes, one comes: the same count
    agent.armies.AddTail(&unit);
    ForgetUnitInEveryAgent(&unit);
    EXPECT_TRUE(agent.armies.IsEmpty());

    agent.armies.AddTail(&unit);
    agent.armies.AddTail(&other);
    ForgetUnitInEveryAgent(&third);
    agent.armies.iterating = 1;
    agent.armies.Remove(&unit);  // marked, still a node
    ForgetUnitInEveryAgent(&unit);
    EXPECT_EQ(agent.armies.removals, 5u);  // the marked node was found again
    agent.armies.iterating = 0;
    agent.armies.RemoveMarkedNodes();
    EXPECT_EQ(agent.armies.GetCount(), 1);
    EXPECT_TRUE(agent.armies.Contains(&other));
}

// What is kept of the lists of a destroyed agent goes with it and no more: the same unit in a
// living agent's list is still found, before and after the many entries of short-lived agents
// are dropped, and a unit only the destroyed ones listed is found nowhere.
TEST_F(AIAgentTest, AForgottenUnitIsFoundInTheListsOfTheLivingAfterOthersWithItWereDestroyed)
{
    CLandUnit unit(nullptr), other(nullptr), theirs(nullptr);
    CProbe before(nullptr, "before");
    before.armies.AddTail(&unit);
    before.fleets.AddTail(&other);
    auto* doomed = new CProbe(nullptr, "doomed");
    doomed->armies.AddTail(&unit);
    doomed->fleets.AddTail(&theirs);
    ForgetUnitInEveryAgent(&other);  // every list copied: the unit stands in two, the other left its one
    EXPECT_TRUE(before.fleets.IsEmpty());
    delete doomed;
    ForgetUnitInEveryAgent(&theirs);  // only the destroyed agent listed it
    ForgetUnitInEveryAgent(&unit);
    EXPECT_TRUE(before.armies.IsEmpty());

    before.armies.AddTail(&unit);
    auto* mid = new CProbe(nullptr, "mid");
    mid->armies.AddTail(&theirs);
    for (int round = 0; round < 3; ++round) {
        std::vector<CProbe*> brief;
        for (int i = 0; i < 60; ++i) {
            brief.push_back(new CProbe(nullptr, "brief"));
            brief.back()->armies.AddTail(&unit);
            brief.back()->fleets.AddTail(&other);
        }
        ForgetUnitInEveryAgent(&theirs);  // collected and copied
        for (CProbe* agent : brief)
            delete agent;
    }
    // Collected before the entries of the short-lived agents were dropped, destroyed after: under
    // the address checker, a list of it read here is an error.
    delete mid;
    ForgetUnitInEveryAgent(&theirs);
    CProbe after(nullptr, "after");
    after.fleets.AddTail(&unit);
    after.armies.AddTail(&other);
    ForgetUnitInEveryAgent(&unit);
    EXPECT_TRUE(before.armies.IsEmpty());
    EXPECT_TRUE(after.fleets.IsEmpty());
    EXPECT_TRUE(after.armies.Contains(&other));
    ForgetUnitInEveryAgent(&other);
    EXPECT_TRUE(after.armies.IsEmpty());
}

TEST_F(AIAgentTest, PlansShareTheirRootsUnitsAndCancelUpwards)
{
    CProbe king;
    king.AssignNewId();
    king.Start();
    auto* top = new CTestPlan(&king);
    top->SetParent(&king);
    king.AddChild(top);
    auto* mid = new CTestPlan(&king);
    mid->SetParent(top);
    top->AddChild(mid);
    auto* leaf = new CTestPlan(&king);
    leaf->SetParent(mid);
    mid->AddChild(leaf);
    EXPECT_EQ(top->GetRoot(), top);
    EXPECT_EQ(leaf->GetRoot(), top);  // the root, not the parent
    EXPECT_STREQ(leaf->GetTypeName(), "_CAI_PLAN_DEFEND_");
    leaf->type = 84;
    EXPECT_STREQ(leaf->GetTypeName(), "_CAI_PLAN_UNDEFINED_");

    CLandUnit army(nullptr);
    army.SetId(CObjectId(4712, 50));
    army.development = 0;
    army.divisions.AddTail(nullptr);
    leaf->WatchUnit(&army);
    EXPECT_TRUE(top->units.Contains(&army));
    EXPECT_TRUE(leaf->units.IsEmpty());
    EXPECT_TRUE(leaf->HasUnit(&army));
    EXPECT_EQ(army.ai_watchers.head->value, top->GetId());
    army.divisions.RemoveAll();

    // A plan's Stop cancels its children without being cancelled by them.
    for (CTestPlan* p : {top, mid, leaf})
        p->Start();
    mid->Stop();
    EXPECT_TRUE(top->IsActive());
    EXPECT_FALSE(top->IsCancelled());
    // A cancelled sub-plan cancels its active parents.
    auto* second = new CTestPlan(&king);
    second->SetParent(top);
    top->AddChild(second);
    second->Start();
    second->Cancel();
    EXPECT_TRUE(top->IsCancelled());
    EXPECT_TRUE(top->units.IsEmpty());
    // Each ended plan queued its kill; the router deletes them.
    EXPECT_EQ(QueuedKills(), 4);
    Scheduler.RunDue();
    EXPECT_TRUE(king.children.IsEmpty());
}

TEST_F(AIAgentTest, TheHubCallsTheCommanderThenPlansThenAgentsOnTheHostOnly)
{
    CProbe early(nullptr, "agent");
    early.Subscribe(kAIHubPeace, early.IsPlan());
    early.Subscribe(kAIHubPeace, early.IsPlan());  // twice: heard twice
    CProbe king;
    CTestPlan plan(&king);
    plan.Subscribe(kAIHubPeace, plan.IsPlan());
    CCountry a(1), b(2);
    NotifyAIPeace(&a, &b);
    EXPECT_EQ(Calls, (std::vector<std::string>{"plan peace", "agent peace", "agent peace"}));
    Calls.clear();
    early.Unsubscribe(kAIHubPeace);
    EXPECT_EQ(GetAISubscribers(kAIHubPeace)->GetCount(), 3);
    NotifyAIPeace(&a, &b);
    EXPECT_EQ(Calls, (std::vector<std::string>{"plan peace", "agent peace"}));
    EXPECT_EQ(GetAISubscribers(kAIHubPeace)->GetCount(), 2);

    // A dead subscriber is never called.
    {
        CProbe gone(nullptr, "gone");
        gone.Subscribe(kAIHubPeace, false);
    }
    Calls.clear();
    NotifyAIPeace(&a, &b);
    EXPECT_EQ(Calls, (std::vector<std::string>{"plan peace", "agent peace"}));

    // A unit's commander hears first.
    CProbe commander(nullptr, "commander");
    commander.AssignNewId();
    early.Subscribe(kAIHubArmyStopped, false);
    CLandUnit army(nullptr);
    SetCommandingAgent(&army, &commander);
    Calls.clear();
    NotifyUnitStopped(&army);
    EXPECT_EQ(Calls, (std::vector<std::string>{"commander stopped", "agent stopped"}));

    // A client of a network game calls nobody.
    CDirectPlaySession session;
    session.isOpen = 1;
    session.isHost = 0;
    DirectPlaySession = &session;
    Calls.clear();
    NotifyAIPeace(&a, &b);
    NotifyUnitStopped(&army);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(AIAgentTest, TheWorldReachesTheHubThroughItsTableAndNobodyBeforeItRegisters)
{
    // The hub fills every entry: an empty one would lose what the world tells it.
#define QV_ENTRY(e) {#e, AIEvents.e != nullptr}
    const struct {
        const char* name;
        bool filled;
    } entries[] = {QV_ENTRY(unitMoved), QV_ENTRY(unitStopped), QV_ENTRY(unitCombatStarted),
                   QV_ENTRY(unitCombatEnded), QV_ENTRY(armyMoved), QV_ENTRY(armyArrived),
                   QV_ENTRY(fleetArrived), QV_ENTRY(airUnitArrived), QV_ENTRY(unitReleased),
                   QV_ENTRY(armyDeleted), QV_ENTRY(fleetDeleted), QV_ENTRY(airUnitDeleted),
                   QV_ENTRY(combatResult), QV_ENTRY(warsAtGameStart), QV_ENTRY(peace), QV_ENTRY(war),
                   QV_ENTRY(provinceControlChanged), QV_ENTRY(provinceOwnerChanged),
                   QV_ENTRY(placeholderArmyRaised), QV_ENTRY(allianceJoined), QV_ENTRY(allianceLeft),
                   QV_ENTRY(leaderArrived), QV_ENTRY(convoyRaided), QV_ENTRY(graphNodeRemoved),
                   QV_ENTRY(seaAccessGained), QV_ENTRY(seaAccessLost), QV_ENTRY(gameTornDown)};
#undef QV_ENTRY
    static_assert(sizeof(CAIEvents) == sizeof entries / sizeof entries[0] * sizeof(void (*)()), "an entry left out");
    for (const auto& e : entries)
        EXPECT_TRUE(e.filled) << e.name;

    CProbe agent(nullptr, "agent");
    agent.Subscribe(kAIHubPeace, false);
    agent.Subscribe(kAIHubArmyStopped, false);
    CCountry a(1), b(2);
    CLandUnit army(nullptr);
    const CAIEvents hub = AIEvents;
    AIEvents = CAIEvents{};
    NotifyAIPeace(&a, &b);
    NotifyUnitStopped(&army);
    NotifyAIGameTornDown();
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(GetAISubscribers(kAIHubPeace)->GetCount(), 1) << "nobody cleared the lists";
    AIEvents = hub;
    // Heard at once, inside the call.
    NotifyAIPeace(&a, &b);
    EXPECT_EQ(Calls, (std::vector<std::string>{"agent peace"}));
    NotifyUnitStopped(&army);
    EXPECT_EQ(Calls, (std::vector<std::string>{"agent peace", "agent stopped"}));
    NotifyAIGameTornDown();
    EXPECT_EQ(GetAISubscribers(kAIHubPeace)->GetCount(), 0);
}

TEST_F(AIAgentTest, AnArmyMoveIsHeardUnlessEverySubscriberOnlyReadsAndNoEntryIsLeftToDrop)
{
    CLandUnit army(nullptr);
    CMoveProbe first("first", true);
    first.Subscribe(kAIHubArmyMoved, false);
    NotifyArmyMoved(&army);
    EXPECT_TRUE(Calls.empty());
    {
        CMoveProbe loud("loud", false);
        loud.Subscribe(kAIHubArmyMoved, false);
        NotifyArmyMoved(&army);
        EXPECT_EQ(Calls, (std::vector<std::string>{"first moved", "loud moved"}));
    }
    // The loud one's end emptied its entry: the next walk drops it, and the one after is spared.
    Calls.clear();
    NotifyArmyMoved(&army);
    EXPECT_EQ(Calls, (std::vector<std::string>{"first moved"}));
    EXPECT_EQ(GetAISubscribers(kAIHubArmyMoved)->GetCount(), 1);
    Calls.clear();
    NotifyArmyMoved(&army);
    EXPECT_TRUE(Calls.empty());
    // A quiet subscriber's end, too, leaves an entry that a walk must drop.
    {
        CMoveProbe second("second", true);
        second.Subscribe(kAIHubArmyMoved, false);
        NotifyArmyMoved(&army);
        EXPECT_TRUE(Calls.empty());
    }
    EXPECT_EQ(GetAISubscribers(kAIHubArmyMoved)->GetCount(), 2);
    NotifyArmyMoved(&army);
    EXPECT_EQ(Calls, (std::vector<std::string>{"first moved"}));
    EXPECT_EQ(GetAISubscribers(kAIHubArmyMoved)->GetCount(), 1);
}

}  // namespace
