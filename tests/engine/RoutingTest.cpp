#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/AIHub.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "combat/GameServer.h"
#include "core/DynamicReceiver.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Relations.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "frontend/FrontEnd.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/InGameMenu.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "scenario/GameSession.h"
#include "ui/WindowManager.h"

namespace {
std::vector<std::string> RouteHeard;

struct CMenu : CInGameMenu {
    CMenu() : CInGameMenu(Bare{}) {}
    int32_t answer = 0;
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("menu"); return answer; }
};
struct CSession : CGameSession {
    int32_t HandleEvent(CKVEvent* e) override { RouteHeard.push_back("session"); return CGameSession::HandleEvent(e); }
};
struct CServer : CGameServer {
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("server"); return 0; }
};
struct CNet : CDirectPlaySession {
    int32_t answer = 0;
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("net"); return answer; }
};
struct CMap : CWorldMap {
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("map"); return 0; }
};
// The two handlers leave different names, so a test can tell an input event from an ordinary
// broadcast.
struct CWindows : CWindowManager {
    int32_t answer = 0;
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("windows"); return answer; }
    int32_t HandleInputEvent(CKVEvent*) override { RouteHeard.push_back("windows input"); return answer; }
};
struct CFront : CFrontEnd {
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("frontend"); return 0; }
};
struct CTestCountry : CCountry {
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("country" + std::to_string(id.id)); return 0; }
};
struct CHuman : CHumanCountry {
    using CHumanCountry::CHumanCountry;
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("human"); return 3; }
};
// Reports its own deletion through a flag owned by the test, since the object cannot be asked once
// it is gone.
struct CRoutedUnit : CDynamicReceiver {
    explicit CRoutedUnit(const CObjectId& id, bool* gone) : CDynamicReceiver(id), gone_(gone) {}
    ~CRoutedUnit() override { *gone_ = true; }
    int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("unit"); return 0; }
    bool* gone_;
};

class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RouteHeard.clear();
        ResetObjectRegistries(CObjectId(), 0);
        GameSession = &session;
        GameServer = &server;
        DirectPlaySession = &net;
        WorldMap = &map;
        WindowManager = &windows;
        FrontEnd = &front;
        // With 0 here broadcasts would go to the front end instead of the game's receivers.
        GameSetUp = 1;
        // Adding at the head leaves country 2 first in the list. Broadcasts are still expected to
        // reach country 1 first, that is, from the tail.
        CountryList.AddHead(new CTestCountry(1));  // created first
        CountryList.AddHead(new CTestCountry(2));
    }
    void TearDown() override
    {
        // The countries are deleted while the nodes still lead from one to the next; RemoveAll
        // then drops the nodes, not the values.
        for (auto* n = CountryList.head; n; n = n->next)
            delete n->value;
        CountryList.RemoveAll();
        GameSession = nullptr;
        GameServer = nullptr;
        DirectPlaySession = nullptr;
        WorldMap = nullptr;
        WindowManager = nullptr;
        FrontEnd = nullptr;
        InGameMenu = nullptr;
        HumanCountry = nullptr;
        GameSetUp = 0;
        Scheduler.DeleteAll();
        FreeObjectRegistries();
    }
    // Routes an event addressed to the system receiver at once and returns the answer that ended
    // it, or 0 if it ran through. The event is handed over and must not be used afterwards.
    int32_t Broadcast(uint16_t type)
    {
        return RouteEventNow(new CKVEvent14(type, kSystemReceiverId));
    }
    CSession session;
    CServer server;
    CNet net;
    CMap map;
    CWindows windows;
    CFront front;
};
}  // namespace

TEST_F(RoutingTest, NullReceiverAndNetworkOnly)
{
    auto* event = new CKVEvent14(82, CObjectId());
    event->network = 1;
    // Without a receiver the event is answered with 0, and no copy is queued even though it is
    // marked for the network.
    EXPECT_EQ(RouteEventNow(event), 0);
    EXPECT_EQ(Scheduler.GetOutgoingCount(), 0);

    // A copy for the network is queued only while a session is open: the flush would drop it.
    for (const uint8_t open : {0, 1}) {
        // The closed round has to come first: nothing empties the queue between the rounds, so a
        // copy from the open one would still be counted.
        SCOPED_TRACE(int(open));
        net.isOpen = open;
        auto* networkOnly = new CKVEvent14(82, kSystemReceiverId);
        networkOnly->network = 1;
        // Not meant for this machine, so no handler may hear it, whether or not a session is open.
        networkOnly->local = 0;
        EXPECT_EQ(RouteEventNow(networkOnly), 0);
        EXPECT_EQ(Scheduler.GetOutgoingCount(), int32_t(open));
        EXPECT_TRUE(RouteHeard.empty());
    }
    net.isOpen = 0;
}

TEST_F(RoutingTest, KillDeletesADynamicReceiverWithoutItsHandler)
{
    bool gone = false;
    CObjectId id(4712, 9);
    // The pointer is not kept: the object is found by its id, and the kill deletes it.
    new CRoutedUnit(id, &gone);
    EXPECT_EQ(RouteEventNow(new CKVEvent24(_CKVEVT_KILL_, id)), 3);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(RouteHeard.empty());
    // The id no longer leads to anything, so the same kill is answered with 0 instead of 3.
    EXPECT_EQ(RouteEventNow(new CKVEvent24(_CKVEVT_KILL_, id)), 0);
}

TEST_F(RoutingTest, TimeServerAddresses)
{
    struct CTime : CTimeServer {
        int32_t HandleEvent(CKVEvent*) override { RouteHeard.push_back("time"); return 3; }
    } time;
    TimeServer = &time;
    // Addresses of two kinds, 8 and 2, both end at the time server, though no object with these
    // ids was made here.
    EXPECT_EQ(RouteEventNow(new CKVEvent18(306, CObjectId(8, 77))), 3);
    EXPECT_EQ(RouteEventNow(new CKVEvent30B(160, CObjectId(2, 7))), 3);
    EXPECT_EQ(RouteHeard.size(), 2u);
    TimeServer = nullptr;
    // With no time server the address leads nowhere and the answer is 0.
    EXPECT_EQ(RouteEventNow(new CKVEvent18(306, CObjectId(8, 1))), 0);
}

TEST_F(RoutingTest, FixedBroadcastOrder)
{
    // Lets broadcasts go past the network session to the map, the windows and the countries; the
    // next test shows where they stop without it.
    session.gameStarted = 1;
    EXPECT_EQ(Broadcast(82), 0);
    EXPECT_EQ(RouteHeard, (std::vector<std::string>{"session", "server", "net", "map", "windows", "country1",
                                                "country2"}));

    RouteHeard.clear();
    // The window manager comes before the countries, so its 3 keeps the event from both of them.
    windows.answer = 3;
    EXPECT_EQ(Broadcast(82), 3);
    EXPECT_EQ(RouteHeard, (std::vector<std::string>{"session", "server", "net", "map", "windows"}));

    RouteHeard.clear();
    CMenu menu;
    InGameMenu = &menu;
    menu.answer = 3;
    EXPECT_EQ(Broadcast(82), 3);
    EXPECT_EQ(RouteHeard, (std::vector<std::string>{"menu"}));

    RouteHeard.clear();
    // With the menu letting the event through, the human country is next, and its 3 keeps it from
    // the session and everything after.
    menu.answer = 0;
    CHuman human(5);
    HumanCountry = &human;
    EXPECT_EQ(Broadcast(_CKVEVT_GAME_WINNER_), 3);
    EXPECT_EQ(RouteHeard, (std::vector<std::string>{"menu", "human"}));
    InGameMenu = nullptr;

    RouteHeard.clear();
    // The session, server, map and windows are still in place, yet the front end alone hears the
    // event.
    GameSetUp = 0;
    Broadcast(82);
    EXPECT_EQ(RouteHeard, (std::vector<std::string>{"frontend"}));
}

TEST_F(RoutingTest, NotStartedThenGameStarted)
{
    EXPECT_EQ(Broadcast(82), 0);
    EXPECT_EQ(RouteHeard, (std::vector<std::string>{"session", "server", "net"}));

    RouteHeard.clear();
    // One running war between the two countries: the opponent hears of the pair on the host only.
    struct CWarProbe : CAIObject {
        // Records the countries' indices in the order given, so a second call for the same war
        // would show as a second pair.
        void OnWar(CCountry* a, CCountry* b) override { pairs.push_back({a->GetIndex(), b->GetIndex()}); }
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
    } probe;
    // Country 2 is at the head of the list. The table must match the numbers 1 and 2 that the
    // alliances hold, as the pair is looked for by them.
    CountryTable[1] = CountryList.head->next->value;
    CountryTable[2] = CountryList.head->value;
    auto* war = new CWar;
    war->attackers = new CAlliance;
    war->attackers->members.AddTail(1);
    war->defenders = new CAlliance;
    war->defenders->members.AddTail(2);
    GlobalData.wars.AddTail(war);
    probe.Subscribe(kAIHubWar, false);
    // A running count, so the checks below look at how far it has moved.
    int32_t relations = RelationFlagPasses;
    Broadcast(_CKVEVT_GAME_STARTED_);
    EXPECT_EQ(RouteHeard, (std::vector<std::string>{"session", "server", "net", "map", "windows", "country1",
                                                "country2"}));
    EXPECT_EQ(RelationFlagPasses, relations + 1);
    const std::vector<std::pair<uint32_t, uint32_t>> once{{1, 2}};
    EXPECT_EQ(probe.pairs, once);  // single player: the host

    // A client of a network game recomputes the flags but does not tell the opponent.
    CNetworkInterface interface(0);
    NetworkInterface = &interface;
    // An open session with two players and isHost at 0 makes this machine a client; the flags are
    // worked out again, but the pair list must not grow.
    net.isOpen = 1;
    net.playerCount = 2;
    net.isHost = 0;
    Broadcast(_CKVEVT_GAME_STARTED_);
    EXPECT_EQ(RelationFlagPasses, relations + 2);
    EXPECT_EQ(probe.pairs, once);
    // The probe is a local of this test, so its subscription must be gone before it is.
    ClearAllSubscriptions();
    GlobalData.wars.DeleteAll();
    // The countries are deleted in TearDown, and the table must not go on pointing at them.
    CountryTable[1] = CountryTable[2] = nullptr;

    // The network session ending the broadcast skips both.
    net.answer = 3;
    EXPECT_EQ(Broadcast(_CKVEVT_GAME_STARTED_), 3);
    EXPECT_EQ(RelationFlagPasses, relations + 2);
    NetworkInterface = nullptr;
}

// An input event goes to the window manager's input handler, which it registers; with none
// registered, or no window manager, the event goes unhandled.
TEST_F(RoutingTest, InputGoesToTheWindowManagersInputHandlerOrUnhandled)
{
    // Lives on the stack and routes itself, so unlike the events handed to RouteEventNow it can be
    // used again for the later checks.
    CInputEvent event(_CKVEVT_KEYUP_, kSystemReceiverId);
    event.Fill(351, 0, 0, 0);
    windows.answer = 3;
    EXPECT_EQ(event.Route(), 3);
    EXPECT_EQ(RouteHeard, std::vector<std::string>{"windows input"});

    RouteHeard.clear();
    // Kept so that it can be put back: the last check needs a registered handler, to show that a
    // missing window manager alone leaves the event unhandled.
    int32_t (*const registered)(CKVEvent*) = InputEventHandler;
    InputEventHandler = nullptr;
    EXPECT_EQ(event.Route(), kEventNotHandled);
    InputEventHandler = registered;
    WindowManager = nullptr;
    EXPECT_EQ(event.Route(), kEventNotHandled);
    EXPECT_TRUE(RouteHeard.empty());
}
