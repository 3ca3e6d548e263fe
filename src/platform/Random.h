// The game's one random generator: the C runtime's linear congruential generator.
// Every machine of a network game must draw the same sequence from the same seed.
#pragma once
#include <cstdint>

namespace plat {

/** Largest value a draw can return. */
inline constexpr int kRandMax = 32767;

/** Sets the calling thread's generator state (the runtime starts at 1). */
void SeedRandom(uint32_t seed);

/** One draw: state = state * 214013 + 2531011, result (state >> 16) & 32767. */
int Random();

/** The draw that `skipped` more draws would be followed by, without drawing: the state stays. */
int PeekRandom(uint32_t skipped);

/** Moves the state on as that many draws would, without making them. */
void SkipRandom(uint32_t draws);

/** The calling thread's current state, for tests and saved diagnostics. */
uint32_t RandomState();

}  // namespace plat
