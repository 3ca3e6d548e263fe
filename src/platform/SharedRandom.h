// The game's generator as an object of its own, for draws every machine makes alike: seeded from
// shared state just before, it never moves the thread's generator.
#pragma once
#include <cstdint>

namespace plat {

/** A seed from the hour count and the ids a draw concerns (u32 arithmetic). */
constexpr uint32_t SharedSeed(uint32_t hours, uint32_t a, uint32_t b)
{
    return (hours * 0x9E3779B1u) ^ (a * 0x85EBCA77u) ^ (b * 0xC2B2AE3Du);
}

class CSharedRandom {
public:
    /** The generator at exactly this state. */
    explicit CSharedRandom(uint32_t state) : state_(state) {}
    /** The generator seeded with SharedSeed (hours, a, b). */
    CSharedRandom(uint32_t hours, uint32_t a, uint32_t b) : state_(SharedSeed(hours, a, b)) {}

    /** One draw: state = state * 214013 + 2531011, result (state >> 16) & 32767. */
    int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    uint32_t State() const { return state_; }

private:
    uint32_t state_;
};

}  // namespace plat
