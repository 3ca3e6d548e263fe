/*
 * Two generators are checked: the per-thread one behind SeedRandom and Random, and CSharedRandom,
 * whose draws depend on its constructor arguments alone. Expected values come from a known
 * sequence or from replaying the same seed.
 */
#include "platform/Random.h"
#include "platform/SharedRandom.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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

TEST(Random, PeekAndSkipSeeTheDrawAfterTheSkippedOnes)
{
    plat::SeedRandom(4242);
    std::vector<int> draws;
    for (int i = 0; i < 1500; ++i)
        draws.push_back(plat::Random());
    // PeekRandom(n) returns the draw at index n and leaves the state at the seed; SkipRandom(n)
    // then really moves on, so the next draw is that same one. The largest skip, 1498, stays
    // inside the 1500 recorded draws.
    for (uint32_t skipped : {0u, 1u, 2u, 7u, 63u, 64u, 65u, 1000u, 1498u}) {
        plat::SeedRandom(4242);
        EXPECT_EQ(draws[skipped], plat::PeekRandom(skipped)) << skipped;
        EXPECT_EQ(4242u, plat::RandomState()) << skipped;
        plat::SkipRandom(skipped);
        EXPECT_EQ(draws[skipped], plat::Random()) << "after skipping " << skipped;
    }
}

TEST(Random, OtherThreadsDoNotMoveThisThreadsState)
{
    plat::SeedRandom(7);
    uint32_t before = plat::RandomState();
    // The state belongs to each thread, so seeding and drawing here must not show outside. Joining
    // first ensures the other thread has finished before the comparison.
    std::thread([] {
        plat::SeedRandom(99);
        for (int i = 0; i < 100; ++i)
            plat::Random();
    }).join();
    EXPECT_EQ(before, plat::RandomState());
}

TEST(SharedRandom, SameHoursAndIdsGiveTheSameDrawsWhateverTheThreadDid)
{
    EXPECT_EQ(plat::SharedSeed(0, 0, 0), 0u);
    EXPECT_EQ(plat::SharedSeed(1, 0, 0), 0x9E3779B1u);
    // The products wrap at 32 bits before they are combined: 2 * 0x9E3779B1 becomes 0x3C6EF362.
    EXPECT_EQ(plat::SharedSeed(2, 3, 5), (2u * 0x9E3779B1u) ^ (3u * 0x85EBCA77u) ^ (5u * 0xC2B2AE3Du));

    plat::SeedRandom(3);
    plat::CSharedRandom a(1000, 4, 7);
    const int first[3] = {a.Next(), a.Next(), a.Next()};
    const uint32_t thread = plat::RandomState();
    for (int i = 0; i < 50; ++i)
        plat::Random();
    plat::CSharedRandom b(1000, 4, 7);
    for (int v : first)
        EXPECT_EQ(v, b.Next());
    // Confirms that the 50 draws did move the thread's generator, without which the equal draws of
    // a and b would prove little.
    EXPECT_NE(thread, plat::RandomState());

    // From seed 1 it is the runtime's sequence.
    plat::CSharedRandom one(1u);
    EXPECT_EQ(one.Next(), 41);
    EXPECT_EQ(one.Next(), 18467);
}
