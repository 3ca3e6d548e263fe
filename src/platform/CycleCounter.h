// The processor's cycle counter, for timing the game's own work.
#pragma once
#include <cstdint>

namespace plat {

/** A free-running 64-bit count: the time-stamp counter where the processor has one, else nanoseconds. */
uint64_t ReadCycleCounter();

}  // namespace plat
