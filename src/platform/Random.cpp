#include "platform/Random.h"

#include <array>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/RandomSource.h"
#include "platform/RandomSteps.h"

namespace plat {
namespace {
// One state per thread, so a timer thread's draws never move the main thread's sequence.
thread_local uint32_t g_state = 1;
}  // namespace

void SeedRandom(uint32_t seed) { g_state = seed; }

int Random()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

namespace {
// The state after that many draws from this one.
uint32_t StateAfter(uint32_t state, uint64_t draws)
{
    if (draws == 0)
        return state;
    if (draws <= kRandomSteps.size()) {
        const RandomStep& s = kRandomSteps[draws - 1];
        return state * s.mul + s.add;
    }
    // The step taken that many times, composed by squaring (exact modulo 2^32).
    uint32_t a = 214013u, c = 2531011u;
    uint32_t mul = 1u, add = 0u;
    for (uint64_t n = draws; n; n >>= 1) {
        if (n & 1) {
            mul *= a;
            add = add * a + c;
        }
        c = c * a + c;
        a *= a;
    }
    return state * mul + add;
}
}  // namespace

int PeekRandom(uint32_t skipped)
{
    return static_cast<int>((StateAfter(g_state, uint64_t(skipped) + 1) >> 16) & 0x7FFFu);
}

void SkipRandom(uint32_t draws) { g_state = StateAfter(g_state, draws); }

uint32_t RandomState() { return g_state; }

namespace {
uint32_t WallClockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const uint64_t ticks = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    // Two threads seeded in the same microsecond still start apart.
    const uint64_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    return static_cast<uint32_t>(ticks ^ (ticks >> 32) ^ (thread * 0x9E3779B97F4A7C15ull >> 32));
}

COwnRandomSource& ThreadPresentation()
{
    thread_local COwnRandomSource presentation(WallClockSeed());
    return presentation;
}
}  // namespace

COwnRandomSource& PresentationRandom() { return ThreadPresentation(); }

void SeedPresentationRandom(uint32_t state) { ThreadPresentation() = COwnRandomSource(state); }

}  // namespace plat
