// Battle noise: short step programs of gunfire and engine effects that the timer thread plays
// while their battles last, silent while a battle lies far from the centre of the map view.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/LinkedList.h"
#include "platform/Thread.h"

/** One step of a pattern; the layout of the pattern tables. */
#pragma pack(push, 1)
struct SoundStep {
    uint32_t op;  // 1 end, 2 jump, 3 wait, anything else play
    uint8_t count;
    uint8_t unused1[5];
    uint32_t sounds[3];
    uint8_t volume;
    uint8_t pan;
    int8_t variants;
    uint8_t unused2[3];
};
#pragma pack(pop)
static_assert(sizeof(SoundStep) == 28, "a step is 28 bytes");

enum : uint32_t { kStepEnd = 1, kStepJump = 2, kStepWait = 3, kStepPlay = 0 };

/** The built-in patterns of the battles. */
extern const SoundStep LandBattlePattern[10];
extern const SoundStep BombardmentPattern[4];
extern const SoundStep AirBattlePattern[5];
extern const SoundStep NavalBattlePattern[5];

class CPatternRun {
public:
    /** x and y are map pixels; (-1, -1) for a run without a position. */
    CPatternRun(const SoundStep* steps, int32_t ticksPerUpdate, int32_t x, int32_t y);

    /** One timer tick; 0 once the run reached an end step. */
    int32_t Step(int32_t listenX, int32_t listenY);
    int32_t GetAudibility(int32_t listenX, int32_t listenY) const;

    const SoundStep* steps;
    int32_t step_index = 0;
    int32_t countdown = 1;
    int32_t divider = 1;
    int32_t ticks_per_update;
    int32_t x, y;
};

class PatternPlayer {
public:
    /** Lists a run unless it is listed already; the run stays its creator's. */
    static void Play(CPatternRun* run);
    /** Takes a run off the list without deleting it. */
    static void Stop(CPatternRun* run);
    /** The timer thread's step: every run once; runs that end are deleted. */
    static void Tick();
    /** The main thread's listening point (the centre of the map view), once a frame. */
    static void PublishListeningPoint(int32_t x, int32_t y);
    /** Deletes every listed run (tests, which own theirs). */
    static void Clear();
    static bool IsListed(const CPatternRun* run);
    static int32_t RunCount();

    static plat::Mutex mutex;
    static CLinkedList<CPatternRun*> runs;
    /** x in the high half, y in the low half. */
    static std::atomic<uint64_t> listening;
};

/** The listening point of the map view: its origin plus half the view image's size. */
void PublishMapListeningPoint();
