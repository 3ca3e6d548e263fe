#include "platform/Random.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Random, MatchesTheRuntimeSequenceFromSeedOne)
{
    plat::SeedRandom(1);
    // The first draws of the C runtime's generator after srand(1).
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(value, plat::Random());
}

TEST(Random, ReseedingRepeatsTheSequence)
{
    plat::SeedRandom(12345);
    int a = plat::Random(), b = plat::Random();
    plat::SeedRandom(12345);
    EXPECT_EQ(a, plat::Random());
    EXPECT_EQ(b, plat::Random());
}

TEST(Random, OtherThreadsDoNotMoveThisThreadsState)
{
    plat::SeedRandom(7);
    uint32_t before = plat::RandomState();
    std::thread([] {
        plat::SeedRandom(99);
        for (int i = 0; i < 100; ++i)
            plat::Random();
    }).join();
    EXPECT_EQ(before, plat::RandomState());
}
