// The tick loop's world part runs once before each hour, at the hour's date before it, and never
// in a frame's tick: a client that runs several of the host's hours in one frame, or the host's
// messages of one hour in two, changes the world at the same points as the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "map/WeatherPattern.h"
#include "scenario/GameSession.h"
#include "units/SmallWorldFixture.h"

namespace {

// A country that notes the date of each world tick it is handed.
struct CTickedCountry : CCountry {
    using CCountry::CCountry;
    int32_t OnTimerTickLoop(CKVEvent* event) override
    {
        if (IsWorldTick(event))
            worldTicks.push_back(Today().TotalHours());
        return CCountry::OnTimerTickLoop(event);
    }
    std::vector<int32_t> worldTicks;
};

class WorldTickTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        game.gameStarted = 1;
        GameSession = &game;
        savedSetUp = GameSetUp;
        GameSetUp = 1;
        TimeServer = &server;
        savedWindows = BroadcastScreens.windowManager;
        // Country 3 has lost every province; its capital is country 1's: each world tick asks for
        // its annexation.
        delete CountryTable[3];
        lost = new CTickedCountry(3);
        CountryTable[3] = lost;
        lost->capital = 1;
        CountryList.AddTail(CountryTable[1]);
        CountryList.AddTail(lost);
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        ClearWeatherPatterns();  // the hours made some
        // The table's countries are the fixture's to delete.
        CountryList.RemoveAll();
        BroadcastScreens.windowManager = savedWindows;
        TimeServer = nullptr;
        GameSetUp = savedSetUp;
        GameSession = nullptr;
        SmallWorldFixture::TearDown();
    }
    static void Date(int32_t hours)
    {
        auto* date = new CCatalogueEvent(_CKVEVT_TIMER_DATE_, TimeServerAddress);
        date->SetI32(14, hours);
        RouteEventNow(date);
    }
    static void FrameTick() { RouteEventNow(new CKVEvent14(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId)); }
    // The annexation requests queued since the last call.
    static int32_t Requests()
    {
        int32_t n = 0;
        while (CKVEvent* event = Scheduler.Pop()) {
            n += event->GetType() == _CKVEVT_DIPLOMATIC_EVENT_ && event->GetU32(26) == 3u;
            delete event;
        }
        return n;
    }
    CGameSession game;
    CTimeServer server;
    CTickedCountry* lost = nullptr;
    uint8_t savedSetUp = 0;
    int32_t (*savedWindows)(CKVEvent*) = nullptr;
};

TEST_F(WorldTickTest, OneTickBeforeEachHourHoweverTheHoursComeAndNoneInAFrame)
{
    const int32_t start = GameTimer->date.TotalHours();
    // A frame's tick writes nothing into the world.
    FrameTick();
    EXPECT_TRUE(lost->worldTicks.empty());
    EXPECT_EQ(Requests(), 0);

    // Three hours in one date event, as a client catching up runs them in one frame, with a window
    // that answers every tick: each hour is ticked first, at the date before it.
    BroadcastScreens.windowManager = [](CKVEvent* e) { return e->GetType() == _CKVEVT_TIMER_TICK_LOOP_ ? 3 : 0; };
    Date(3);
    EXPECT_EQ(lost->worldTicks, (std::vector<int32_t>{start, start + 1, start + 2}));
    EXPECT_EQ(Requests(), 3);

    // The same three hours one a frame, with the frames' ticks between them: the same ticks.
    BroadcastScreens.windowManager = savedWindows;
    lost->worldTicks.clear();
    for (int32_t hour = 0; hour < 3; ++hour) {
        Date(1);
        FrameTick();
        FrameTick();
    }
    EXPECT_EQ(lost->worldTicks, (std::vector<int32_t>{start + 3, start + 4, start + 5}));
    EXPECT_EQ(Requests(), 3);
    EXPECT_EQ(GameTimer->date.TotalHours(), start + 6);
}

}  // namespace
