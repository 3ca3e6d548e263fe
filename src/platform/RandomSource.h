// A generator handed to code whose caller decides where its draws come from: the host's game
// generator for decisions that travel in events, a generator of its own for what one screen shows.
#pragma once
#include <cstdint>

#include "platform/Random.h"
#include "platform/SharedRandom.h"

namespace plat {

class CRandomSource {
public:
    virtual ~CRandomSource() = default;
    /** One draw, 0 .. kRandMax. */
    virtual int Next() = 0;
};

/** The calling thread's game generator. */
class CGameRandomSource final : public CRandomSource {
public:
    int Next() override { return Random(); }
};

/** A generator of its own, at a given state; it never moves the thread's generator. */
class COwnRandomSource final : public CRandomSource {
public:
    explicit COwnRandomSource(uint32_t state) : rng_(state) {}
    int Next() override { return rng_.Next(); }
    uint32_t State() const { return rng_.State(); }

private:
    CSharedRandom rng_;
};

/**
 * The calling thread's presentation generator: pictures, sounds and texts that only this screen
 * shows draw from it, so that what one machine shows never moves the world's draws. The game's
 * generator with a state of its own, one per thread, seeded from the wall clock when the thread
 * first draws; it never decides anything shared.
 */
COwnRandomSource& PresentationRandom();

/** Fixes the calling thread's presentation generator at a state (tests). */
void SeedPresentationRandom(uint32_t state);

}  // namespace plat
