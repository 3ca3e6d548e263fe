/*
 * Reads the x86 time-stamp counter, or steady-clock nanoseconds elsewhere, so differences between
 * readings carry meaning but their unit depends on the processor.
 */
#include "platform/CycleCounter.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#else
#include <chrono>
#endif

namespace plat {

uint64_t ReadCycleCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
#endif
}

}  // namespace plat
