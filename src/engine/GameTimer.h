// The game timer and game clock: the 15 ms tick thread's counters and the clock's current date.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/GameDate.h"
#include "engine/EventTypes.h"

class CKVEvent;
namespace plat {
class Timer;
}

/** Ticks per game hour at the speeds 0 to 7. */
inline constexpr int32_t kTicksPerHourBySpeed[8] = {500, 250, 100, 50, 25, 10, 5, 2};

class CGameTimer {
public:
    CGameTimer();
    virtual ~CGameTimer();
    CGameTimer(const CGameTimer&) = delete;
    CGameTimer& operator=(const CGameTimer&) = delete;

    /** Handles no event. */
    virtual int32_t HandleEvent(CKVEvent* event);

    /** Starts the tick thread (or a virtual timer in tests); false when none is obtained. */
    bool Start();
    /** Called on the timer's thread for each tick of the timer event it was armed with. */
    void TimerCallback(uint32_t eventId);
    /** Advances the date and fires the day, month, year and add-another-year events. */
    void AdvanceHours(int32_t hours);
    /** Sets the date and the game ticks that lead to it. */
    void SetDate(const CGameDate& newDate);
    /** Runs the clock when a game runs, the session does not hold it and no pause dialog shows. */
    void Resume();
    const CGameDate& GetDate() const { return date; }

    int32_t ticksPerHour = 66;               // timer ticks per game hour at the current speed
    std::atomic<uint32_t> gameTicks{0};      // written by the timer thread
    uint32_t lastGameTicks = 0;
    float hourFraction = 0.0f;               // the part of a game hour not yet elapsed
    CGameDate date;                          // the clock's current date
    std::atomic<uint32_t> timerEventId{0};   // the armed timer event, 0 when none
    std::atomic<bool> running{false};        // game ticks are counted
    std::atomic<uint32_t> rawTicks{0};       // written by the timer thread
    uint32_t lastRawTicks = 0;
    uint32_t periodMs = 15;

private:
    plat::Timer* timer = nullptr;
};

/**
 * What the clock asks of the layers above it (settings, game screen, session, drawing, sound). Each
 * owner fills its entry once at start-up; an empty entry answers as if that part were absent (no game,
 * not the host).
 */
struct CClockHooks {
    int32_t (*gameSpeed)() = nullptr;              // the player's speed setting, 0..7 (raw)
    bool (*countsGameTicks)() = nullptr;           // a player's game screen runs unpaused (tick thread)
    bool (*pauseDialogShowing)() = nullptr;        // a pause dialog keeps the clock stopped
    bool (*clockHeld)() = nullptr;                 // the game session holds the clock
    bool (*inGame)() = nullptr;                    // a game runs
    bool (*started)() = nullptr;                   // no game waits for its start to be carried out
    bool (*isHost)() = nullptr;                    // this machine decides the game hours
    int32_t (*animationTick)(CKVEvent*) = nullptr; // the draw list takes the animation tick
    void (*tickThreadStep)() = nullptr;            // the sound patterns' step on the tick thread
};
extern CClockHooks ClockHooks;

/** The one timer; null while no timer exists. */
extern CGameTimer* GameTimer;

/** Builds the timer, stores it in GameTimer and starts it; false (and no timer) on failure. */
bool CreateGameTimer(uint32_t periodMs);
/** Stops and frees the timer; no callback runs after it returns. */
void DestroyGameTimer();

/** The clock step of every frame: the animation tick, and on the host the game hours. */
void GameClockStep(CGameTimer* timer);

/**
 * The tick loop's world part (dates stamped from the clock, capitals, owners taken over) runs once
 * before each hour, where every machine has carried out the same messages of the host: a frame's
 * tick comes wherever the frame ends, and a client may run several hours, or the host's messages of
 * one hour in several parts, in one frame. The frame's tick only draws and answers the screens.
 */
extern const CKVEvent* WorldTickEvent;
/** The event is the world's tick of the hour, not a frame's. */
inline bool IsWorldTick(const CKVEvent* event) { return event && event == WorldTickEvent; }
/** The hours, days, months and years: every country of every machine must see them, whatever a
 *  machine's own screen answers to them. */
inline bool IsWorldClockEvent(uint16_t type)
{
    return type == _CKVEVT_TIMER_HOUR_ || type == _CKVEVT_TIMER_DAY_ || type == _CKVEVT_TIMER_MONTH_ ||
           type == _CKVEVT_TIMER_YEAR_;
}
/** Marks an event as the world's tick while the mark lives. */
class CWorldTickMark {
public:
    explicit CWorldTickMark(const CKVEvent& event) : outer(WorldTickEvent) { WorldTickEvent = &event; }
    ~CWorldTickMark() { WorldTickEvent = outer; }
    CWorldTickMark(const CWorldTickMark&) = delete;
    CWorldTickMark& operator=(const CWorldTickMark&) = delete;

private:
    const CKVEvent* outer;
};
/** Routes the world's tick; the time server's date event calls it before each hour. */
void RouteWorldTick();

/** The clock's current date, or null while no timer exists. */
CGameDate* GetCurrentGameDate();
/** The running clock's date, or the zero date without one. */
inline CGameDate Today()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}
