// The garrison pass's set of armies answers as a plain set does, through growth, repeats and clearing.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "ai/garrison/ArmySet.h"

namespace {

// The set compares addresses only: these units are never read.
const CUnit* FakeUnit(uintptr_t i) { return reinterpret_cast<const CUnit*>(uintptr_t(0x100000) + i * 8); }

TEST(ArmySetTest, AnswersAsAPlainSetThroughGrowthRepeatsAndClearing)
{
    struct Case {
        const char* what;
        uintptr_t count;
        uintptr_t step;  // apart in memory by this many of 8 bytes
        uintptr_t repeatEvery;
    };
    const Case cases[] = {
        {"a few", 5, 1, 0},
        {"past the first table", 200, 1, 0},
        {"a line apart, as objects lie", 700, 64, 0},
        {"pages apart", 300, 512, 0},
        {"repeats", 400, 3, 4},
    };
    CArmySet set;
    for (const Case& k : cases) {
        for (int round = 0; round < 2; ++round) {
            set.Clear();
            std::set<const CUnit*> plain;
            for (uintptr_t i = 0; i < k.count; ++i) {
                const CUnit* u = FakeUnit(k.repeatEvery && i % k.repeatEvery == 0 ? 0 : i * k.step);
                set.Insert(u);
                plain.insert(u);
                ASSERT_TRUE(set.Contains(u)) << k.what << " at " << i;
            }
            EXPECT_EQ(set.GetSize(), plain.size()) << k.what;
            for (uintptr_t i = 0; i < k.count * k.step + 64; ++i)
                EXPECT_EQ(set.Contains(FakeUnit(i)), plain.count(FakeUnit(i)) != 0) << k.what << " at " << i;
        }
    }
    // Room made ahead keeps what is held.
    set.Clear();
    set.Insert(FakeUnit(3));
    set.Reserve(5000);
    EXPECT_TRUE(set.Contains(FakeUnit(3)));
    EXPECT_FALSE(set.Contains(FakeUnit(4)));
    EXPECT_EQ(set.GetSize(), 1u);
    set.Insert(nullptr);
    EXPECT_FALSE(set.Contains(nullptr)) << "null is never held";
    set.Clear();
    EXPECT_EQ(set.GetSize(), 0u);
    EXPECT_FALSE(set.Contains(FakeUnit(0)));
}

}  // namespace
