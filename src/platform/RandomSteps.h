// The generator's step taken several times at once, for code that makes or skips draws ahead.
#pragma once
#include <array>
#include <cstdint>

namespace plat {

/** The step state -> mul * state + add of plat::Random(), taken some number of times. */
struct RandomStep {
    uint32_t mul, add;
};

/** kRandomSteps[n - 1] is the step taken n times, n from 1 to 64 (exact modulo 2^32). */
inline constexpr std::array<RandomStep, 64> kRandomSteps = [] {
    std::array<RandomStep, 64> steps{};
    uint32_t mul = 214013u, add = 2531011u;
    for (RandomStep& s : steps) {
        s = {mul, add};
        mul *= 214013u;
        add = add * 214013u + 2531011u;
    }
    return steps;
}();

}  // namespace plat
