#include "engine/GameTimer.h"

#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "core/LogClock.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "platform/Timer.h"

CGameTimer* GameTimer = nullptr;
CClockHooks ClockHooks;
const CKVEvent* WorldTickEvent = nullptr;

void RouteWorldTick()
{
    auto* tick = new CKVEvent14(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
    tick->network = 0;
    tick->local = 1;
    const CWorldTickMark mark(*tick);
    RouteEventNow(tick);
}

CGameDate* GetCurrentGameDate() { return GameTimer ? &GameTimer->date : nullptr; }

namespace {
// The logs sit below the clock: the clock hands them its date once, when the program starts.
const bool kClockHandedDown = [] {
    LogClockDate = GetCurrentGameDate;
    return true;
}();
}  // namespace

namespace {
// Each start arms a new timer event; a stale one is ignored by the callback.
std::atomic<uint32_t> NextTimerEventId{1};

/** The animation tick: routed straight to the draw list. */
class CAnimationTickEvent : public CCatalogueEvent {
public:
    explicit CAnimationTickEvent(uint32_t ticks) : CCatalogueEvent(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId)
    {
        SetU32(14, ticks);
    }
    uint16_t GetDataSize() const override { return 18; }
    int32_t Route() override { return ClockHooks.animationTick ? ClockHooks.animationTick(this) : 0; }
};

/** The clock's calendar events: the new date as payload, local only. */
void FireDateEvent(uint16_t type, const CGameDate& date)
{
    auto* event = new CCatalogueEvent(type, kSystemReceiverId);
    event->SetDate(14, date);
    event->network = 0;
    event->local = 1;
    RouteEventNow(event);
}

int32_t SpeedOption()
{
    const int32_t value = ClockHooks.gameSpeed ? ClockHooks.gameSpeed() : 0;
    // The settings file is outside input: the table has eight rows.
    return value < 0 ? 0 : (value > 7 ? 7 : value);
}
}  // namespace

CGameTimer::CGameTimer() = default;

CGameTimer::~CGameTimer()
{
    if (timer) {
        timer->Stop();
        delete timer;
    }
}

int32_t CGameTimer::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}

bool CGameTimer::Start()
{
    if (timer) {
        timer->Stop();
        delete timer;
    }
    timer = plat::CreateTimer();
    uint32_t eventId = NextTimerEventId.fetch_add(1);
    gameTicks = 1;
    rawTicks = 1;
    lastRawTicks = 1;
    timerEventId = eventId;
    if (!timer->Start(periodMs, [this, eventId] { TimerCallback(eventId); })) {
        timerEventId = 0;
        delete timer;
        timer = nullptr;
        return false;
    }
    return true;
}

void CGameTimer::TimerCallback(uint32_t eventId)
{
    if (eventId != timerEventId.load())
        return;
    rawTicks.fetch_add(1);
    if (running.load() && ClockHooks.countsGameTicks && ClockHooks.countsGameTicks())
        gameTicks.fetch_add(1);
    if (ClockHooks.tickThreadStep)
        ClockHooks.tickThreadStep();
}

void CGameTimer::AdvanceHours(int32_t hours)
{
    const int8_t oldDay = date.day;
    const int8_t oldMonth = date.month;
    const int16_t oldYear = date.year;
    date.AddHours(hours);
    const CGameDate last(0, 0, 0, 3001);
    const CGameDate first(0, 0, 0, 1);
    if (date.IsAfter(last)) {
        date = last;
        return;
    }
    if (!date.IsAtOrAfter(first))
        date = first;
    if (date.day != oldDay)
        FireDateEvent(_CKVEVT_TIMER_DAY_, date);
    if (date.month != oldMonth)
        FireDateEvent(_CKVEVT_TIMER_MONTH_, date);
    if (date.year != oldYear) {
        FireDateEvent(_CKVEVT_TIMER_YEAR_, date);
        auto* another = new CKVEvent14(_CKVEVT_EYR_ADD_ANOTHER_YEAR_, kSystemReceiverId);
        RouteEventNow(another);
    }
}

void CGameTimer::SetDate(const CGameDate& newDate)
{
    date = newDate;
    gameTicks = static_cast<uint32_t>(date.ToTicks());
    // The next step counts from the new date: left behind, the old count would make the first
    // step's difference wrap to billions of ticks.
    lastGameTicks = gameTicks.load();
}

void CGameTimer::Resume()
{
    if (!ClockHooks.inGame || !ClockHooks.inGame())
        return;
    if (ClockHooks.clockHeld && ClockHooks.clockHeld())
        return;
    if (ClockHooks.pauseDialogShowing && ClockHooks.pauseDialogShowing())
        return;
    running = true;
}

bool CreateGameTimer(uint32_t periodMs)
{
    auto* timer = new CGameTimer;
    timer->periodMs = periodMs;
    if (!timer->Start()) {
        delete timer;
        return false;
    }
    GameTimer = timer;
    return true;
}

void DestroyGameTimer()
{
    if (!GameTimer)
        return;
    if (GameTimer->timerEventId.load() == 0)
        CriticalError("Timer didn't shut down properly\r\n");
    delete GameTimer;  // stops the tick thread first
    GameTimer = nullptr;
}

void GameClockStep(CGameTimer* timer)
{
    // The clock never reads a timer that does not exist.
    if (!timer)
        return;
    timer->ticksPerHour = kTicksPerHourBySpeed[SpeedOption()];
    const uint32_t snapshot = timer->gameTicks.load();
    const uint32_t raw = timer->rawTicks.load();
    const uint32_t rawElapsed = raw - timer->lastRawTicks;
    timer->lastRawTicks = raw;
    if (rawElapsed < 1)
        return;
    RouteEventNow(new CAnimationTickEvent(rawElapsed));
    if (!ClockHooks.isHost || !ClockHooks.isHost())
        return;
    // The host's own messages sent outside an event (a player's order between frames) wait in the
    // received list; a client runs them before the next hour, so the host starts that hour after them.
    if (DirectPlaySession && DirectPlaySession->isOpen && !Scheduler.IsReceivedEmpty())
        return;
    // A host that runs as fast as it can waits for its clients' pings: a client's order reaches it
    // within the hours it may run ahead of them.
    if (DirectPlaySession && DirectPlaySession->isOpen && DirectPlaySession->NextHourWaitsForClients())
        return;
    CKVEvent* next = Scheduler.PeekNextDated();
    // A count set back (a new date, a game ended) gives no ticks: the difference never wraps.
    const uint32_t elapsed = snapshot >= timer->lastGameTicks ? snapshot - timer->lastGameTicks : 0;
    if (!next || next->GetStamp().IsAfter(timer->date))
        timer->hourFraction += static_cast<float>(elapsed) / static_cast<float>(timer->ticksPerHour);
    timer->lastGameTicks = snapshot;
    if (!(timer->hourFraction >= 1.0f))
        return;
    // The first hour comes after the start and what the start queued (the computer's first
    // requests), as on a network host, whose clock waits for its players: a loaded game's running
    // clock would otherwise post it in the frame that queues the start.
    if (ClockHooks.started && !ClockHooks.started())
        return;
    // Every whole hour is taken out, without a cast that a huge fraction would overflow.
    timer->hourFraction -= std::trunc(timer->hourFraction);
    const int32_t hours = 1;
    auto* dateEvent = new CCatalogueEvent(_CKVEVT_TIMER_DATE_, TimeServerAddress);
    dateEvent->SetI32(14, hours);
    dateEvent->SetU32(18, static_cast<uint32_t>(plat::Random()));
    QueueEventBroadcast(dateEvent);
    if (DirectPlaySession && DirectPlaySession->isOpen)
        DirectPlaySession->hoursPosted += static_cast<uint32_t>(hours);
}

// Defined beside the clock it reads: the date type itself knows nothing of the timer.
int32_t CGameDate::ToTicks() const
{
    const int32_t rate = GameTimer ? GameTimer->ticksPerHour : 66;
    const int64_t ticks = (int64_t(TotalHours()) - GlobalData.startDate.TotalHours()) * rate;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
}
