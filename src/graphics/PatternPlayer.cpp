/*
 * Steps the sound patterns of running battles on the timer thread and plays their effects while
 * the map view is near enough. The main thread publishes its listening point as one atomic value;
 * Tick unpacks it and hands it to each listed run, whose two counters decide when the next table
 * step is due. The mutex guards the list, so adding, removing and stepping runs exclude each
 * other. The tables here close with a jump and hold no end step, so a run over them goes on until
 * it is taken off the list.
 */
#include "graphics/PatternPlayer.h"

#include <cmath>

#include "engine/GameTimer.h"
#include "graphics/DirectSound.h"
#include "graphics/Image.h"
#include "map/MapRenderer.h"
#include "map/WorldMap.h"
#include "platform/RandomSource.h"

plat::Mutex PatternPlayer::mutex;
CLinkedList<CPatternRun*> PatternPlayer::runs;
std::atomic<uint64_t> PatternPlayer::listening{0};

namespace {
// The tick thread steps the sound patterns.
const bool kPatternPlayerHooked = [] {
    ClockHooks.tickThreadStep = PatternPlayer::Tick;
    return true;
}();

constexpr SoundStep Play(uint8_t count, uint32_t a, uint32_t b, uint32_t c, uint8_t marker)
{
    return SoundStep{kStepPlay, count, {0, marker, 0, 0, 0}, {a, b, c}, 128, 128, 3, {0, 0, 0}};
}
constexpr SoundStep Jump(uint8_t to) { return SoundStep{kStepJump, to, {0, 0, 0, 0, 0}, {0, 0, 0}, 0, 0, 0, {0, 0, 0}}; }

// At program exit the list only frees its nodes: every run still listed belongs to a battle, which
// deletes it, and the battles may outlive the player in the order of static destruction.
}  // namespace

const SoundStep LandBattlePattern[10] = {Play(8, 6, 11, 8, 98),  Play(7, 7, 8, 6, 98),   Play(6, 6, 9, 7, 98),
                                         Play(14, 7, 6, 9, 98),  Play(8, 6, 11, 10, 98), Play(8, 11, 10, 11, 98),
                                         Play(7, 8, 7, 6, 98),   Play(7, 10, 9, 10, 98), Play(14, 6, 6, 8, 98),
                                         Jump(0)};
// Jumping to step 1 leaves step 0 as a lead-in heard once: 33 counts, then 30 and 32 in turn.
const SoundStep BombardmentPattern[4] = {Play(33, 0, 1, 2, 86), Play(30, 0, 1, 2, 86), Play(32, 0, 1, 2, 86), Jump(1)};
const SoundStep AirBattlePattern[5] = {Play(16, 17, 18, 17, 86), Play(17, 17, 18, 18, 86), Play(16, 17, 18, 17, 86),
                                       Play(18, 17, 18, 18, 86), Jump(1)};
const SoundStep NavalBattlePattern[5] = {Play(16, 3, 4, 3, 86), Play(17, 3, 4, 4, 86), Play(16, 3, 4, 3, 86),
                                         Play(18, 3, 4, 4, 86), Jump(1)};

CPatternRun::CPatternRun(const SoundStep* stepTable, int32_t ticksPerUpdate, int32_t runX, int32_t runY)
    : steps(stepTable), ticks_per_update(ticksPerUpdate > 0 ? ticksPerUpdate : 1), x(runX), y(runY)
{
}

int32_t CPatternRun::GetAudibility(int32_t listenX, int32_t listenY) const
{
    // Without a position distance means nothing, so the step's own volume decides.
    if (x == -1 && y == -1)
        return steps[step_index].volume;
    // Wide enough that the map's far corners cannot overflow the square.
    const int64_t dx = int64_t(listenX) - x, dy = int64_t(listenY) - y;
    const int64_t s = dx * dx + dy * dy;
    // An eighth of the distance in pixels is taken from 192: 800 pixels away gives 192 - 100 = 92,
    // and from 1536 pixels on the run is silent.
    const int32_t d = static_cast<int32_t>(std::sqrt(static_cast<double>(s)) * 0.5) >> 2;
    return d < 192 ? 192 - d : 0;
}

int32_t CPatternRun::Step(int32_t listenX, int32_t listenY)
{
    // divider counts timer ticks and countdown counts updates of ticks_per_update ticks. Both
    // start at 1, so the first call plays at once; after that a count of 8 at 4 ticks per update
    // lasts 32 ticks.
    if (--divider != 0)
        return 1;
    const int32_t volume = GetAudibility(listenX, listenY);
    divider = ticks_per_update;
    if (--countdown != 0)
        return 1;
    // A loop of jumps or zero counts without an end would never leave the tick.
    for (int guard = 0; guard < 256; ++guard) {
        const SoundStep& step = steps[step_index];
        switch (step.op) {
        case kStepEnd:
            return 0;
        case kStepJump:
            step_index = step.count;
            continue;
        case kStepWait:
            ++step_index;
            countdown = step.count;
            break;
        default: {
            // The sign is dropped and the value held to 3, the size of sounds, so the random index
            // stays inside the array; 0 picks the first sound.
            int32_t variants = step.variants < 0 ? -step.variants : step.variants;
            if (variants > 3)
                variants = 3;
            const int32_t i = variants ? plat::PresentationRandom().Next() % variants : 0;
            if (volume > 0)
                PlayEffect(static_cast<int32_t>(step.sounds[i]));
            ++step_index;
            countdown = step.count;
            break;
        }
        }
        // A count of 0 takes the next step within the same tick.
        if (countdown != 0)
            return 1;
    }
    return 1;
}

void PatternPlayer::Play(CPatternRun* run)
{
    plat::MutexLock lock(mutex);
    // A run listed twice would be stepped twice a tick and, at its end, deleted twice.
    if (run && !runs.Contains(run))
        runs.AddTail(run);
}

void PatternPlayer::Stop(CPatternRun* run)
{
    // Tick holds the same lock while it steps, so once Stop returns on another thread the run is
    // no longer in use there.
    plat::MutexLock lock(mutex);
    runs.Remove(run);
}

void PatternPlayer::Tick()
{
    plat::MutexLock lock(mutex);
    if (runs.IsEmpty())
        return;
    const uint64_t point = listening.load(std::memory_order_acquire);
    const int32_t x = static_cast<int32_t>(static_cast<uint32_t>(point >> 32));
    const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(point));
    for (auto* node = runs.head; node;) {
        // Read before the step, because the node may leave the list below.
        auto* next = node->next;
        CPatternRun* run = node->value;
        if (run->Step(x, y) == 0) {
            runs.RemoveNode(node);
            delete run;
        }
        node = next;
    }
}

void PatternPlayer::PublishListeningPoint(int32_t x, int32_t y)
{
    // One 64-bit store keeps x and y of the same frame together. The casts to uint32_t stop a
    // negative y from spreading its sign into x's half.
    listening.store((uint64_t(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y), std::memory_order_release);
}

void PatternPlayer::Clear()
{
    plat::MutexLock lock(mutex);
    while (!runs.IsEmpty()) {
        CPatternRun* run = runs.GetHeadValue();
        runs.RemoveNode(runs.head);
        delete run;
    }
}

bool PatternPlayer::IsListed(const CPatternRun* run)
{
    plat::MutexLock lock(mutex);
    return runs.Contains(const_cast<CPatternRun*>(run));
}

int32_t PatternPlayer::RunCount()
{
    plat::MutexLock lock(mutex);
    return runs.GetCount();
}

void PublishMapListeningPoint()
{
    // Without a view image the point is the bare map origin.
    const int32_t w = MapViewImage ? MapViewImage->width : 0, h = MapViewImage ? MapViewImage->height : 0;
    PatternPlayer::PublishListeningPoint(MapOriginX + w / 2, MapOriginY + h / 2);
}
