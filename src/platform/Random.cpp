#include "platform/Random.h"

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

uint32_t RandomState() { return g_state; }

}  // namespace plat
