#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "frontend/FrontEnd.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/DrawList.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/Timer.h"
#include "scenario/GameSession.h"

namespace {
std::vector<uint16_t> Fired;
uint32_t AnimationTicks = 0;

struct CRecordingDrawList : CDrawList {
    int32_t HandleEvent(CKVEvent* e) override
    {
        AnimationTicks += e->GetU32(14);
        Fired.push_back(e->GetType());
        return 0;
    }
};
struct CRecordingFrontEnd : CFrontEnd {
    int32_t HandleEvent(CKVEvent* e) override
    {
        Fired.push_back(e->GetType());
        return 0;
    }
};

class GameClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fired.clear();
        AnimationTicks = 0;
        plat::UseVirtualTimers(true);
        ASSERT_TRUE(CreateGameTimer(15));
        UserConfig = &config;
        DrawList = &draw;
        FrontEnd = &front;
        TimeServer = &time;
        HumanCountry = &human;
        SetSpeed(5);
        GameTimer->running = true;
        GameTimer->date = CGameDate(0, 0, 0, 1936);
        // Starting sets the game ticks to 1 and leaves the previous step's count at 0.
        GameTimer->lastGameTicks = GameTimer->gameTicks;
        Fired.clear();
    }
    void TearDown() override
    {
        DestroyGameTimer();
        plat::UseVirtualTimers(false);
        Scheduler.DeleteAll();
        UserConfig = nullptr;
        DrawList = nullptr;
        FrontEnd = nullptr;
        TimeServer = nullptr;
        HumanCountry = nullptr;
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
    }
    void SetSpeed(uint32_t speed)
    {
        for (int i = 0; i < 4; ++i)
            config.block[kUserConfigGameSpeedOffset + i] = static_cast<uint8_t>(speed >> (8 * i));
    }
    CUserConfig config;
    CRecordingDrawList draw;
    CRecordingFrontEnd front;
    CTimeServer time;
    CHumanCountry human{1};
};
}  // namespace

TEST(VirtualTimer, StepsExactly)
{
    plat::UseVirtualTimers(true);
    plat::Timer* timer = plat::CreateTimer();
    int ticks = 0;
    ASSERT_TRUE(timer->Start(15, [&ticks] { ++ticks; }));
    plat::AdvanceVirtualTime(150);
    EXPECT_EQ(ticks, 10);
    plat::AdvanceVirtualTime(14);
    EXPECT_EQ(ticks, 10);
    plat::AdvanceVirtualTime(1);
    EXPECT_EQ(ticks, 11);
    timer->Stop();
    plat::AdvanceVirtualTime(150);
    EXPECT_EQ(ticks, 11);
    delete timer;
    plat::UseVirtualTimers(false);
}

TEST(ThreadTimer, TicksAndStopsForGood)
{
    plat::ThreadTimer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.Start(15, [&ticks] { ++ticks; }));
    while (ticks.load() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timer.Stop();
    int after = ticks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(ticks.load(), after);
}

TEST_F(GameClockTest, HundredTicksAtSpeedFiveAdvanceOneHour)
{
    plat::AdvanceVirtualTime(100 * 15);
    GameClockStep(GameTimer);
    EXPECT_EQ(AnimationTicks, 100u);
    Scheduler.RunDue();
    EXPECT_EQ(GameTimer->date.hour, 1);
    EXPECT_FLOAT_EQ(GameTimer->hourFraction, 0.0f);
    // A frame without ticks posts nothing.
    Fired.clear();
    GameClockStep(GameTimer);
    Scheduler.RunDue();
    EXPECT_TRUE(Fired.empty());
    // Speed values outside 0..7 are held at 7 (2 ticks an hour).
    SetSpeed(1000);
    plat::AdvanceVirtualTime(15);
    GameClockStep(GameTimer);
    EXPECT_EQ(GameTimer->ticksPerHour, 2);
}

TEST_F(GameClockTest, ClientPostsAnimationTicksOnly)
{
    CNetworkInterface interface(0);
    NetworkInterface = &interface;
    CDirectPlaySession session;
    session.isOpen = 1;
    session.playerCount = 2;
    DirectPlaySession = &session;
    plat::AdvanceVirtualTime(100 * 15);
    GameClockStep(GameTimer);
    EXPECT_EQ(AnimationTicks, 100u);
    EXPECT_TRUE(Scheduler.IsAllEmpty());
}

TEST_F(GameClockTest, DueDatedEventFreezesTheHostClock)
{
    auto* waiting = new CKVEvent18(306, CObjectId());
    waiting->SetStamp(CGameDate(0, 0, 0, 1936));
    Scheduler.Add(waiting, false);
    plat::AdvanceVirtualTime(100 * 15);
    GameClockStep(GameTimer);
    EXPECT_FLOAT_EQ(GameTimer->hourFraction, 0.0f);
    EXPECT_EQ(Scheduler.GetTotalCount(), 1u);  // no date event
    Scheduler.RunDue();
    GameClockStep(GameTimer);  // the ticks of the frozen frame are not credited later
    EXPECT_FLOAT_EQ(GameTimer->hourFraction, 0.0f);
    EXPECT_EQ(GameTimer->date.hour, 0);
}

// A count set back between two steps (a new date, a loaded game's later date, a count zeroed
// alone) adds nothing wrapped: a new date counts from itself, so five ticks after it are half an
// hour at speed 5; a count zeroed alone gives its first step nothing, and counts from there.
TEST_F(GameClockTest, AStepAfterTheCountIsSetBackAddsOnlyTheTicksSince)
{
    const CGameDate savedStart = GlobalData.startDate;
    GlobalData.startDate = CGameDate(0, 0, 0, 1936);
    struct Case {
        const char* what;
        void (*setBack)(CGameTimer*);
        float afterFive;
    } cases[] = {
        {"the scenario's start date", [](CGameTimer* t) { t->SetDate(CGameDate(0, 0, 0, 1936)); }, 0.5f},
        {"a saved game's later date", [](CGameTimer* t) { t->SetDate(CGameDate(6, 14, 4, 1938)); }, 0.5f},
        {"the count zeroed alone", [](CGameTimer* t) { t->gameTicks = 0; }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some hours run first, so that the last count lies well above the one set.
        plat::AdvanceVirtualTime(40 * 15);
        GameClockStep(GameTimer);
        Scheduler.RunDue();
        Scheduler.DeleteAll();  // what the hour left behind would hold the clock
        ASSERT_GT(GameTimer->lastGameTicks, 20u);
        c.setBack(GameTimer);
        GameTimer->hourFraction = 0.0f;
        plat::AdvanceVirtualTime(5 * 15);
        GameClockStep(GameTimer);
        EXPECT_FLOAT_EQ(GameTimer->hourFraction, c.afterFive);
        plat::AdvanceVirtualTime(3 * 15);
        GameClockStep(GameTimer);
        EXPECT_FLOAT_EQ(GameTimer->hourFraction, c.afterFive + 0.3f);
        Scheduler.DeleteAll();
    }
    GlobalData.startDate = savedStart;
}

TEST_F(GameClockTest, CalendarEventsInOrder)
{
    GameTimer->date = CGameDate(23, 29, 11, 1936);
    auto* date = new CCatalogueEvent(_CKVEVT_TIMER_DATE_, TimeServerAddress);
    date->SetI32(14, 1);
    RouteEventNow(date);
    EXPECT_EQ(Fired, (std::vector<uint16_t>{_CKVEVT_TIMER_DAY_, _CKVEVT_TIMER_MONTH_, _CKVEVT_TIMER_YEAR_,
                                             _CKVEVT_EYR_ADD_ANOTHER_YEAR_, _CKVEVT_TIMER_HOUR_}));
    EXPECT_EQ(GameTimer->date.year, 1937);

    Fired.clear();
    GameTimer->date = CGameDate(5, 3, 3, 1937);
    GameTimer->AdvanceHours(1);
    EXPECT_TRUE(Fired.empty());

    GameTimer->date = CGameDate(23, 29, 11, 3000);
    GameTimer->AdvanceHours(2);
    EXPECT_TRUE(Fired.empty());
    EXPECT_EQ(GameTimer->date.year, 3001);
    EXPECT_EQ(GameTimer->date.hour, 0);
    EXPECT_EQ(GameTimer->date.day, 0);
}

TEST_F(GameClockTest, ResumeRespectsHoldAndPauseDialog)
{
    CGameSession session;
    GameSession = &session;
    GameSetUp = 1;
    GameTimer->running = false;
    session.holdClock = 1;
    GameTimer->Resume();
    EXPECT_FALSE(GameTimer->running);
    session.holdClock = 0;
    human.pauseDialogShowing = 1;
    GameTimer->Resume();
    EXPECT_FALSE(GameTimer->running);
    human.pauseDialogShowing = 0;
    GameTimer->Resume();
    EXPECT_TRUE(GameTimer->running);
    GameSession = nullptr;
    GameSetUp = 0;
}

// A host that runs as fast as it can posts an hour only while no client lags more than the window
// behind: each client pings once for each hour it carried out.
TEST_F(GameClockTest, AHostWaitsForItsClientsPingsWithinItsWindow)
{
    CDirectPlaySession session;
    session.isOpen = 1;
    session.isHost = 1;
    session.playerCount = 3;
    session.localSlot = 0;
    session.players[0].playerId = 11;
    session.players[1].playerId = 12;
    session.players[2].playerId = 13;
    DirectPlaySession = &session;
    SetSpeed(7);
    auto frame = [] {
        plat::AdvanceVirtualTime(2 * 15);
        GameClockStep(GameTimer);
        Scheduler.RunDue();
        return GameTimer->date.hour;
    };
    struct Case {
        uint32_t window;
        int8_t hoursBeforeWaiting;
    };
    for (Case c : {Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.window);
        GameTimer->date = CGameDate(0, 0, 0, 1936);
        session.hoursPosted = 0;
        session.hoursAhead = c.window;
        for (CPlayerSlot& p : session.players)
            p.pings = 0;
        for (int i = 0; i < 6; ++i)
            frame();
        EXPECT_EQ(GameTimer->date.hour, c.hoursBeforeWaiting) << "no ping: the host stops after the window";
        EXPECT_EQ(session.hoursPosted, uint32_t(c.hoursBeforeWaiting));
        // One client pings for an hour: the other still holds the clock.
        session.ResetLag(1);
        EXPECT_EQ(frame(), c.hoursBeforeWaiting);
        session.ResetLag(2);
        EXPECT_EQ(frame(), c.hoursBeforeWaiting + 1) << "both pinged for the first hour";
        EXPECT_EQ(frame(), c.hoursBeforeWaiting + 1);
    }
    // A client that left holds nothing; a ping of a slot past the table counts for none.
    session.players[1].left = 1;
    session.ResetLag(40);
    session.ResetLag(2);
    EXPECT_EQ(frame(), 5);
    // Without a window (a windowed game, paced by its timer) the host never waits.
    session.hoursAhead = 0;
    session.players[1].left = 0;
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(GameTimer->date.hour, 8);
    // A client's surplus pings only put it ahead.
    session.hoursAhead = 1;
    session.players[1].pings = 0xFFFFFFFFu;
    session.players[2].pings = 0xFFFFFFFFu;
    EXPECT_EQ(frame(), 9);
}
