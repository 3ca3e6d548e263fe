/*
 * Checks how an event addressed to kind 2 travels from RouteEventNow through the game server to
 * the sub-server its id names, and which result comes back. Recording servers append their name to
 * the shared list Calls, so a test can compare the exact order of visits as well as the answers.
 * The first fixture puts its own servers into the global pointers before a test and clears them
 * afterwards, because the routing finds its targets there. The second lets a real CGameSession
 * create, replace and end the servers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatServer.h"
#include "combat/CountryServer.h"
#include "combat/DiplomacyServer.h"
#include "combat/EspionageServer.h"
#include "combat/GameServer.h"
#include "combat/LeaderServer.h"
#include "combat/UnitServer.h"
#include "core/Log.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "events/EventDatabase.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "scenario/GameSession.h"
#include "support/TempDir.h"

namespace {
std::vector<std::string> Calls;

// Overrides the real handling completely: a visit leaves one entry in Calls and returns the preset
// answer, so a result seen by the sender can be traced back to this server.
struct CRecordingCombat : CCombatServer {
    int32_t answer = 0;
    int32_t HandleEvent(CKVEvent*) override { Calls.push_back("combat"); return answer; }
};
struct CRecordingUnits : UnitServer {
    int32_t answer = 0;
    int32_t HandleEvent(CKVEvent*) override { Calls.push_back("units"); return answer; }
};
struct CRecordingLeaders : CLeaderServer {
    int32_t answer = 0;
    int32_t HandleEvent(CKVEvent*) override { Calls.push_back("leaders"); return answer; }
};
struct CRecordingGameServer : CGameServer {
    int32_t HandleEvent(CKVEvent* e) override
    {
        // Logged before forwarding, so "game" stands ahead of the sub-server it passes the event
        // to; the base call keeps the real routing under test.
        Calls.push_back("game");
        return CGameServer::HandleEvent(e);
    }
};
struct CRecordingTime : CTimeServer {
    int32_t HandleEvent(CKVEvent*) override { Calls.push_back("time"); return 0; }
};

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Calls lives at namespace scope and outlasts a fixture, so entries of an earlier test
        // would otherwise spoil the comparison.
        Calls.clear();
        GameServer = &server;
        GlobalData.combatServer = &combat;
        GlobalData.unitServer = &units;
        GlobalData.leaderServer = &leaders;
        GlobalData.countryServer = &countries;
        GlobalData.diplomacyServer = &diplomacy;
        GlobalData.espionageServer = &espionage;
    }
    void TearDown() override
    {
        // The globals point at members of this fixture and must not outlive it.
        GameServer = nullptr;
        TimeServer = nullptr;
        GlobalData.combatServer = nullptr;
        GlobalData.unitServer = nullptr;
        GlobalData.leaderServer = nullptr;
        GlobalData.countryServer = nullptr;
        GlobalData.diplomacyServer = nullptr;
        GlobalData.espionageServer = nullptr;
        // Tests that set these two point them at locals of the test body, which are gone once it
        // returns.
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
    }
    // The id picks the sub-server within the game server's kind; the type matters only to tests
    // that pass their own.
    static int32_t Send(uint32_t id, uint16_t type = _CKVEVT_COMBAT_ENDED_)
    {
        return RouteEventNow(new CKVEvent30(type, CObjectId(kKindGameServer, id)));
    }
    CRecordingGameServer server;
    CRecordingCombat combat;
    CRecordingUnits units;
    CRecordingLeaders leaders;
    CCountryServer countries;
    CDiplomacyServer diplomacy;
    CEspionageServer espionage;
};

}  // namespace

TEST_F(GameServerTest, AddressesAndTheirResults)
{
    EXPECT_EQ(server.CEventReceiver::GetId(), CObjectId(2, 1));
    combat.answer = 3;
    units.answer = 1;
    leaders.answer = 3;
    EXPECT_EQ(Send(2), 3);
    EXPECT_EQ(Send(3), 1);
    EXPECT_EQ(Send(5), 3);
    EXPECT_EQ(Calls, (std::vector<std::string>{"game", "combat", "game", "units", "game", "leaders"}));
    // The own requests, and the three servers without state, answer 0.
    Calls.clear();
    // Id 1 is the game server itself. The country, diplomacy and espionage servers here are the
    // plain classes, so Calls shows only "game" for them.
    for (uint32_t id : {1u, 6u, 9u, 10u})
        EXPECT_EQ(Send(id), 0) << id;
    EXPECT_EQ(Calls, (std::vector<std::string>{"game", "game", "game", "game"}));
}

TEST_F(GameServerTest, UnusedIdsReachNoSubServer)
{
    // With nonzero answers preset, a wrongly delivered event would show up in the result as well
    // as in Calls.
    combat.answer = units.answer = leaders.answer = 3;
    for (uint32_t id : {0u, 4u, 8u, 11u, 0xFFFFFFFEu})
        EXPECT_EQ(Send(id), 0) << id;
    EXPECT_EQ(Calls, (std::vector<std::string>(5, "game")));
}

TEST_F(GameServerTest, BroadcastReachesEverySubServerInOrder)
{
    // Even a sub-server that consumes the event does not stop the others.
    combat.answer = 3;
    units.answer = 1;
    // The answers 3 and 1 are dropped: a broadcast returns 0, unlike the same event sent to one
    // id.
    EXPECT_EQ(Send(0xFFFFFFFF), 0);
    EXPECT_EQ(Calls, (std::vector<std::string>{"game", "combat", "units", "leaders"}));
    // Missing slots are skipped.
    Calls.clear();
    GlobalData.unitServer = nullptr;
    // A system-receiver broadcast carries the same id.
    CKVEvent30 broadcast(_CKVEVT_COMBAT_ENDED_, kSystemReceiverId);
    // Handed straight to the server, without RouteEventNow, because this receiver is not built
    // with the game server's kind.
    EXPECT_EQ(server.HandleEvent(&broadcast), 0);
    EXPECT_EQ(Calls, (std::vector<std::string>{"game", "combat", "leaders"}));
}

TEST_F(GameServerTest, AClientNeverActs)
{
    CNetworkInterface interface(0);
    NetworkInterface = &interface;
    CDirectPlaySession session;
    // Open, two players and not the host: together these make this machine a client.
    session.isOpen = 1;
    session.playerCount = 2;
    session.isHost = 0;
    DirectPlaySession = &session;
    combat.answer = units.answer = leaders.answer = 3;
    // Eight ids, the broadcast included, give eight "game" entries: the event still arrives at the
    // game server but goes no further.
    for (uint32_t id : {1u, 2u, 3u, 5u, 6u, 9u, 10u, 0xFFFFFFFFu})
        EXPECT_EQ(Send(id), 0) << id;
    EXPECT_EQ(Calls, (std::vector<std::string>(8, "game")));
    // The host of the same session does act.
    Calls.clear();
    // Only the host flag changes, so the different outcome rests on it alone.
    session.isHost = 1;
    EXPECT_EQ(Send(2), 3);
    EXPECT_EQ(Calls, (std::vector<std::string>{"game", "combat"}));
}

TEST_F(GameServerTest, EventEngineAddressGoesToTheTimeServer)
{
    CRecordingTime time;
    TimeServer = &time;
    // Id 7 bypasses the game server: "time" is the only entry, with no "game" before it.
    Send(7, _CKVEVT_EXECUTE_EVENT_);
    EXPECT_EQ(Calls, (std::vector<std::string>{"time"}));
    // Without a game server kind 2 is dropped.
    Calls.clear();
    GameServer = nullptr;
    // The combat server is still installed in GlobalData, so the empty list shows that delivery to
    // it depends on GameServer.
    EXPECT_EQ(Send(2), 0);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(GameServerTest, UnitRequestsAreNotCarriedOutYet)
{
    for (uint16_t type : {_CKVEVT_REQUEST_DISBAND_UNIT_, _CKVEVT_REQUEST_MERGE_, _CKVEVT_CONVOY_REQ_PATH_,
                          _CKVEVT_REQUEST_CANCEL_CONSTRUCTION_, _CKVEVT_COMBAT_ENDED_}) {
        // Passed directly to HandleUnitRequests, so the 0 is that method's own answer and not one
        // from the routing around it.
        CKVEvent30 request(type, CObjectId(2, 1));
        EXPECT_EQ(server.HandleUnitRequests(&request), 0);
    }
}

class GameServerLifecycleTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The switch is global; its old value is kept so that TearDown can hand it back to later
        // tests.
        dialogs = ErrorDialogSwitch;
        ErrorDialogSwitch = false;  // the empty folder has no tables to load
    }
    void TearDown() override
    {
        ErrorDialogSwitch = dialogs;
        // The map outlives the games of a session; the program's end frees it.
        DestroyWorldMap();
        TempDirTest::TearDown();
    }
    bool dialogs = false;
};

TEST_F(GameServerLifecycleTest, TheSessionCreatesAndEndsTheServers)
{
    // The constructor alone must bring up the servers, since StartScenario is not called before
    // these checks.
    auto* session = new CGameSession("scenarios\\none.kvg", 0);
    ASSERT_NE(GameServer, nullptr);
    EXPECT_EQ(GameServer->CEventReceiver::GetId(), CObjectId(2, 1));
    EXPECT_NE(TimeServer, nullptr);
    EXPECT_NE(GlobalData.countryServer, nullptr);
    ASSERT_NE(GlobalData.combatServer, nullptr);
    EXPECT_EQ(GlobalData.combatServer->CEventReceiver::GetId(), CObjectId(2, 2));
    ASSERT_NE(GlobalData.unitServer, nullptr);
    EXPECT_EQ(GlobalData.unitServer->GetId(), CObjectId(2, 3));
    ASSERT_NE(GlobalData.leaderServer, nullptr);
    EXPECT_EQ(GlobalData.leaderServer->GetId(), CObjectId(2, 5));
    EXPECT_NE(GlobalData.eventDatabase, nullptr);
    EXPECT_NE(GlobalData.diplomacyServer, nullptr);
    EXPECT_NE(GlobalData.espionageServer, nullptr);

    // Loading another game ends this one and starts again with fresh servers.
    session->EndGame();
    EXPECT_EQ(GameServer, nullptr);
    // The same session object is used again: EndGame has to leave it in a state from which
    // StartScenario can build a new set.
    session->StartScenario();
    EXPECT_NE(GameServer, nullptr);
    EXPECT_NE(GlobalData.espionageServer, nullptr);

    session->EndGame();
    EXPECT_EQ(GameServer, nullptr);
    EXPECT_EQ(TimeServer, nullptr);
    EXPECT_EQ(GlobalData.countryServer, nullptr);
    EXPECT_EQ(GlobalData.combatServer, nullptr);
    EXPECT_EQ(GlobalData.unitServer, nullptr);
    EXPECT_EQ(GlobalData.leaderServer, nullptr);
    EXPECT_EQ(GlobalData.eventDatabase, nullptr);
    EXPECT_EQ(GlobalData.diplomacyServer, nullptr);
    EXPECT_EQ(GlobalData.espionageServer, nullptr);
    session->startFlag = 0;
    delete session;
    // The scheduler is global too, so events still queued by the session must not reach the next
    // test.
    Scheduler.DeleteAll();
}
