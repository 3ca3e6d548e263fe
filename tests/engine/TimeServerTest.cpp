/*
 * Drives the time server with events routed at once and checks the clock, the broadcasts that
 * follow, and the handling of winners, execute requests and pings. The fixture points the globals
 * at its own clock, server, front end and human country, so routed events end in recorders that
 * append to the vectors below. A date or winner event is handled before the helper sending it
 * returns, while the game-winner event it may cause waits in the scheduler until RunDue. SetUp
 * empties the recordings before each test, so what a test reads there is its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "frontend/FrontEnd.h"
#include "gamescreen/HumanCountry.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"

namespace {

// One broadcast, copied out while it is being handled. count and date are two readings of the same
// bytes at +14, so only the one that fits the type means anything.
struct Heard {
    uint16_t type;
    int32_t count;    // +14 of an hour event
    uint32_t random;  // +18 of an hour event
    CGameDate date;   // +14 of a day, month or year event
};
std::vector<Heard> Broadcasts;
std::vector<uint32_t> HumanHeard;
// The end-of-game boxes the time server asked for: {local, winner}.
std::vector<std::pair<uint32_t, uint32_t>> EndBoxesAsked;

// Outside a game the system broadcast ends at the front end: it hears every routed event.
struct CRecordingFrontEnd : CFrontEnd {
    int32_t HandleEvent(CKVEvent* e) override
    {
        Broadcasts.push_back({e->GetType(), e->GetI32(14), e->GetU32(18), e->GetDate(14)});
        return 0;
    }
};
// Stands in as the local player's country and notes the payload at +14 of game-winner events;
// other types are swallowed, so an empty HumanHeard does not prove that nothing arrived.
struct CRecordingHuman : CHumanCountry {
    using CHumanCountry::CHumanCountry;
    int32_t HandleEvent(CKVEvent* e) override
    {
        if (e->GetType() == _CKVEVT_GAME_WINNER_)
            HumanHeard.push_back(e->GetU32(14));
        return 0;
    }
};

class TimeServerTest : public ::testing::Test {
protected:
    void (*gameScreenBox)(uint32_t, uint32_t) = nullptr;
    void SetUp() override
    {
        Broadcasts.clear();
        HumanHeard.clear();
        EndBoxesAsked.clear();
        // The hook is a global function pointer shared with the rest of the test program, so the
        // old value is kept for TearDown to put back.
        gameScreenBox = TimeServerScreens.showEndOfGame;
        // A plain function pointer takes only a lambda without captures, which is why the answers
        // go to a namespace-level vector and not to a fixture member.
        TimeServerScreens.showEndOfGame = [](uint32_t local, uint32_t winner) {
            EndBoxesAsked.emplace_back(local, winner);
        };
        GameTimer = &timer;
        TimeServer = &server;
        FrontEnd = &front;
        HumanCountry = &human;
        CountryTable[7] = &human;
        timer.running = true;
    }
    void TearDown() override
    {
        // Events a test left queued would otherwise be run by the next test that calls RunDue on
        // this global scheduler.
        Scheduler.DeleteAll();
        TimeServerScreens.showEndOfGame = gameScreenBox;
        GlobalData.winner = CObjectId();
        GlobalData.eventDatabase = nullptr;
        CountryTable[7] = nullptr;
        CountryTable[9] = nullptr;
        // These globals point at members of the fixture, which is destroyed after TearDown; left
        // set, they would dangle into the next test.
        GameTimer = nullptr;
        TimeServer = nullptr;
        FrontEnd = nullptr;
        HumanCountry = nullptr;
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
    }
    static int32_t SendDate(int32_t hours, uint32_t random)
    {
        auto* date = new CCatalogueEvent(_CKVEVT_TIMER_DATE_, TimeServerAddress);
        date->SetI32(14, hours);
        date->SetU32(18, random);
        return RouteEventNow(date);
    }
    // endObject picks the path in the server: a null id stops the clock and asks for the
    // end-of-game box, any other id is stored in GlobalData.winner and a game-winner event is
    // queued.
    static void SendWinner(uint32_t winner, uint32_t endKind, const CObjectId& endObject)
    {
        auto* event = new CCatalogueEvent(_CKVEVT_WE_HAVE_A_WINNER_, TimeServerAddress);
        event->SetU32(14, winner);
        event->SetU32(18, endKind);
        event->SetId(22, endObject);
        RouteEventNow(event);
    }
    // Keeps the order of arrival, so one comparison checks both which events were sent and their
    // sequence.
    static std::vector<uint16_t> Types()
    {
        std::vector<uint16_t> types;
        for (const Heard& h : Broadcasts)
            types.push_back(h.type);
        return types;
    }
    CGameTimer timer;
    CTimeServer server;
    CRecordingFrontEnd front;
    CRecordingHuman human{7};
};

}  // namespace

TEST_F(TimeServerTest, ThreeHoursOverTheNewYear)
{
    // Dates count from zero, with 30 days to a month: day 29 of month 11 is the last day of the
    // year, and 22 is two hours before midnight.
    timer.date = CGameDate(22, 29, 11, 1940);
    EXPECT_EQ(SendDate(3, 4242), 0);
    // The first hour reaches 23 and sends an hour event alone. The second crosses midnight, so
    // day, month, year and the added year go out before its own hour event. The third reaches hour
    // 1 and again sends just the hour.
    EXPECT_EQ(Types(), (std::vector<uint16_t>{_CKVEVT_TIMER_HOUR_, _CKVEVT_TIMER_DAY_, _CKVEVT_TIMER_MONTH_,
                                               _CKVEVT_TIMER_YEAR_, _CKVEVT_EYR_ADD_ANOTHER_YEAR_,
                                               _CKVEVT_TIMER_HOUR_, _CKVEVT_TIMER_HOUR_}));
    for (const Heard& h : Broadcasts) {
        if (h.type != _CKVEVT_TIMER_HOUR_)
            continue;
        EXPECT_EQ(h.count, 3);  // the run's count, not the hour's place in it
        EXPECT_EQ(h.random, 4242u);
    }
    // The calendar events carry the new date: midnight of the new year.
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(Broadcasts[i].date.year, 1941);
        EXPECT_EQ(Broadcasts[i].date.hour, 0);
        EXPECT_EQ(Broadcasts[i].date.day, 0);
        EXPECT_EQ(Broadcasts[i].date.month, 0);
    }
    EXPECT_EQ(timer.date.hour, 1);
    EXPECT_EQ(timer.date.year, 1941);
}

TEST_F(TimeServerTest, NoHoursMoveNothing)
{
    timer.date = CGameDate(5, 6, 7, 1938);
    // Covers zero, a small negative and the lowest 32-bit value, written as a subtraction because
    // 2147483648 does not fit an int before the minus is applied.
    for (int32_t hours : {0, -1, -2147483647 - 1})
        SendDate(hours, 1);
    EXPECT_TRUE(Broadcasts.empty());
    EXPECT_EQ(timer.date.hour, 5);
    EXPECT_EQ(timer.date.day, 6);
}

TEST_F(TimeServerTest, ClockLimits)
{
    // At the last date the hours still pass as hour events; the date stands.
    timer.date = CGameDate(0, 0, 0, 3001);
    SendDate(2, 9);
    EXPECT_EQ(Types(), (std::vector<uint16_t>{_CKVEVT_TIMER_HOUR_, _CKVEVT_TIMER_HOUR_}));
    EXPECT_EQ(timer.date.hour, 0);
    EXPECT_EQ(timer.date.year, 3001);

    // Reaching the last date exactly is still a new year.
    Broadcasts.clear();
    timer.date = CGameDate(23, 29, 11, 3000);
    SendDate(1, 9);
    // Day, month, year, the added year and the hour: the same five as at any new year.
    EXPECT_EQ(Types().size(), 5u);
    EXPECT_EQ(timer.date.year, 3001);

    // A date before the first is set to it before the comparisons.
    Broadcasts.clear();
    timer.date = CGameDate(0, 5, 3, -5);
    SendDate(1, 9);
    // The one hour sent does not show in the result: the clock stands at hour 0 of year 1. Day 5,
    // month 3 and year -5 all differ from the date it was set to, so each calendar event is sent,
    // ahead of the hour.
    EXPECT_EQ(Types(), (std::vector<uint16_t>{_CKVEVT_TIMER_DAY_, _CKVEVT_TIMER_MONTH_, _CKVEVT_TIMER_YEAR_,
                                               _CKVEVT_EYR_ADD_ANOTHER_YEAR_, _CKVEVT_TIMER_HOUR_}));
    EXPECT_EQ(timer.date.year, 1);
    EXPECT_EQ(timer.date.hour, 0);
}

TEST_F(TimeServerTest, FaultyHourCountIsBoundedToAYear)
{
    timer.date = CGameDate(0, 0, 0, 1936);
    SendDate(2000000000, 3);
    size_t hours = 0;
    for (const Heard& h : Broadcasts)
        if (h.type == _CKVEVT_TIMER_HOUR_) {
            ++hours;
            // Only the number of steps is cut; the hour events still carry the count as it was
            // received.
            EXPECT_EQ(h.count, 2000000000);
        }
    // 24 hours times 30 days times 12 months is 8640, which takes the clock from the start of 1936
    // exactly to the start of 1937.
    EXPECT_EQ(hours, 8640u);
    EXPECT_EQ(timer.date.year, 1937);
}

TEST_F(TimeServerTest, WinnerWithoutEndObjectStopsTheClock)
{
    // Set beforehand so that the null check below shows the winner event cleared it. HasWinner is
    // still false here, as it answers from the server's own state and not from this global.
    GlobalData.winner = CObjectId(3, 1);
    EXPECT_FALSE(server.HasWinner());
    SendWinner(9, 3, CObjectId());
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(server.GetEndKind(), 3u);
    EXPECT_TRUE(server.HasWinner());
    EXPECT_EQ(server.GetWinnerCountry(), 9u);
    EXPECT_TRUE(GlobalData.winner.IsNull());
    // The end-of-game box for the local player and the winner; the player's answer ends the game.
    EXPECT_EQ(EndBoxesAsked, (std::vector<std::pair<uint32_t, uint32_t>>{{7u, 9u}}));
    EXPECT_TRUE(HumanHeard.empty());
    // Running the queue shows that no game-winner event was left waiting on this path.
    Scheduler.RunDue();
    EXPECT_TRUE(HumanHeard.empty());
    // A second winner event is not ignored: it replaces the end kind and asks for another box.
    SendWinner(9, 5, CObjectId());
    EXPECT_EQ(server.GetEndKind(), 5u);
    EXPECT_EQ(EndBoxesAsked.size(), 2u);
}

TEST_F(TimeServerTest, WinnerWithEndObjectQueuesTheGameWinner)
{
    SendWinner(9, 6, CObjectId(4712, 33));
    EXPECT_TRUE(timer.running);
    EXPECT_TRUE(EndBoxesAsked.empty());
    EXPECT_EQ(GlobalData.winner, CObjectId(4712, 33));
    EXPECT_EQ(server.GetEndKind(), 6u);
    EXPECT_TRUE(HumanHeard.empty());  // queued, not routed at once
    Scheduler.RunDue();
    // The payload is 7, the local player's country, not 9, the winner that was sent.
    EXPECT_EQ(HumanHeard, (std::vector<uint32_t>{7u}));
    EXPECT_TRUE(Broadcasts.empty());  // nobody else hears it
}

TEST_F(TimeServerTest, ExecuteRequestsOnlyAtTheEventEngineAddress)
{
    CEventDatabase store;
    auto* scripted = new CScriptedEvent();
    scripted->SetId(CObjectId(kKindScriptedEvent, 1205));
    store.events.AddTail(scripted);
    GlobalData.eventDatabase = &store;
    auto request = [](const CObjectId& to, uint32_t eventId) {
        auto* event = new CKVEvent30B(_CKVEVT_EXECUTE_EVENT_, to);
        event->SetId(14, CObjectId(kKindScriptedEvent, eventId));
        event->SetId(20, CObjectId(kKindCountry, 7));
        return RouteEventNow(event);
    };
    // Each request returns 0 whether or not it is taken, so requestsTaken is what tells the cases
    // apart.
    EXPECT_EQ(request(TimeServerAddress, 1205), 0);
    EXPECT_EQ(store.requestsTaken, 0u);
    EXPECT_EQ(request(EventEngineAddress, 999), 0);  // not in the store
    EXPECT_EQ(store.requestsTaken, 0u);
    EXPECT_EQ(request(EventEngineAddress, 1205), 0);
    EXPECT_EQ(store.requestsTaken, 1u);
    EXPECT_EQ(store.lastEvent, 1205u);
    EXPECT_EQ(store.lastCountry, 7u);
    // Another type at the right address does nothing either.
    CKVEvent18 other(_CKVEVT_PING_, EventEngineAddress);
    // Handed straight to the store, past the routing, so the store's own check of the type is what
    // is tested.
    EXPECT_EQ(store.HandleEvent(&other), 0);
    EXPECT_EQ(store.requestsTaken, 1u);
}

TEST_F(TimeServerTest, PingResetsOnlyAKnownPlayer)
{
    CNetworkInterface interface(0);
    NetworkInterface = &interface;
    CDirectPlaySession session;
    session.playerCount = 2;
    DirectPlaySession = &session;
    // A value other than zero in every slot makes each reset visible, and each missing one too.
    for (CPlayerSlot& slot : session.players)
        slot.lagMs = 500;
    auto ping = [](uint32_t index) {
        auto* event = new CKVEvent18(_CKVEVT_PING_, TimeServerAddress);
        event->SetU32(14, index);
        RouteEventNow(event);
    };
    ping(1);
    EXPECT_EQ(session.players[1].lagMs, 0u);
    EXPECT_EQ(session.players[0].lagMs, 500u);
    // With two players the known indices are 0 and 1, so 2 is the first one refused. 0xFFFFFFFF
    // would be -1 if read as signed and would then pass a bare comparison with the count.
    for (uint32_t index : {2u, 31u, 32u, 0xFFFFFFFFu})
        ping(index);
    for (int i = 2; i < kSessionPlayerSlots; ++i)
        EXPECT_EQ(session.players[i].lagMs, 500u);
    // A player count beyond the table does not open it up.
    session.playerCount = 1000;
    // Index 40 is below the claimed count of 1000, so the size of the slot table has to stop it.
    ping(40);
    DirectPlaySession = nullptr;
    ping(0);  // no session: nothing to reset
    EXPECT_EQ(session.players[0].lagMs, 500u);
}

TEST_F(TimeServerTest, EventsAreDroppedWithoutATimeServer)
{
    TimeServer = nullptr;
    // One hour before the new year, so a single hour wrongly counted would show in the year.
    timer.date = CGameDate(23, 29, 11, 1940);
    EXPECT_EQ(SendDate(1, 1), 0);
    SendWinner(9, 3, CObjectId());
    EXPECT_TRUE(Broadcasts.empty());
    EXPECT_TRUE(timer.running);
    EXPECT_TRUE(EndBoxesAsked.empty());
    EXPECT_EQ(timer.date.year, 1940);
}
