/*
 * Checks how raw section values become typed game constants, without reading a file. Derive zeroes
 * every raw block, writes the few positions a case names and runs the derivation once, so every
 * result comes from those inputs and the built-in rules alone. The rule table itself is checked
 * first for bounds, then the clamps, conversions and switches are sampled through it. One raw
 * position can feed several outputs (value, integer, on, on2), and some results depend on a second
 * position, so such cases pass more than one entry.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database/MiscConstants.h"

namespace {

struct Case {
    MiscSection section;
    int position;
    float given;
};

// Positions that no case names are 0, so Derive({}) shows what the rules make of an all-zero
// input. A position given twice keeps its last value.
CGameConstants Derive(std::initializer_list<Case> cases) {
    CMiscBlocks blocks;
    std::memset(&blocks, 0, sizeof blocks);
    for (const Case& c : cases) blocks.Section(c.section)[c.position] = c.given;
    CGameConstants out;
    DeriveGameConstants(blocks, out);
    return out;
}

TEST(MiscConstants, TableCoversSectionsWithinBounds) {
    EXPECT_EQ(kMiscRuleCount, 232);
    int total = 0;
    for (int i = 0; i < kMiscSectionCount; ++i) total += kMiscSectionSize[i];
    EXPECT_EQ(total, kMiscTotalPositions);
    for (int r = 0; r < kMiscRuleCount; ++r) {
        const MiscRuleRow& row = kMiscRules[r];
        ASSERT_LE(row.first, row.last);
        // Rows are inclusive ranges, so last must stay strictly below the section size. The ASSERT
        // stops at the first bad row and prints its index.
        ASSERT_LT(row.last, kMiscSectionSize[static_cast<int>(row.section)]) << r;
    }
    // samples: the first row, the hit ranges, the last row
    EXPECT_EQ(kMiscRules[0].section, MiscSection::Economy);
    EXPECT_EQ(kMiscRules[0].first, 4);
    bool hitRange = false;
    for (int r = 0; r < kMiscRuleCount; ++r)
        if (kMiscRules[r].section == MiscSection::Combat && kMiscRules[r].first == 90)
            hitRange = kMiscRules[r].rule == MiscRule::IntPlus1 && kMiscRules[r].last == 91;
    EXPECT_TRUE(hitRange);
    EXPECT_EQ(kMiscRules[kMiscRuleCount - 1].section, MiscSection::Map);
    EXPECT_EQ(std::strcmp(MiscSectionName(MiscSection::Country), "country"), 0);
}

TEST(MiscConstants, ClampsAndSubstitutions) {
    // Position 54 is held to 0..100 and loses its fraction: 150 gives 100, -3 gives 0 and 42.9
    // gives 42.
    EXPECT_EQ(Derive({{MiscSection::Combat, 54, 150}}).combat.integer[54], 100);
    EXPECT_EQ(Derive({{MiscSection::Combat, 54, -3}}).combat.integer[54], 0);
    EXPECT_EQ(Derive({{MiscSection::Combat, 54, 42.9f}}).combat.integer[54], 42);
    // These three positions keep only negative numbers. -2.5 is cut toward zero to -2, while 3
    // becomes 0.
    for (int p : {52, 53, 55}) {
        EXPECT_EQ(Derive({{MiscSection::Combat, p, -2.5f}}).combat.integer[p], -2) << p;
        EXPECT_EQ(Derive({{MiscSection::Combat, p, 3}}).combat.integer[p], 0) << p;
    }
    EXPECT_EQ(Derive({{MiscSection::Combat, 113, 250.7f}}).combat.value[113], 100.0f);
    EXPECT_EQ(Derive({{MiscSection::Combat, 115, 33.9f}}).combat.value[115], 33.0f);

    // Position 7 is capped at 50, and 80 also turns on switch 5 although position 5 itself is 0.
    // With 5 in position 7 the switch stays off unless position 5 is given as 1.
    CGameConstants c = Derive({{MiscSection::Research, 7, 80}});
    EXPECT_EQ(c.research.integer[7], 50);
    EXPECT_EQ(c.research.on[5], 1);
    EXPECT_EQ(Derive({{MiscSection::Research, 7, 5}}).research.on[5], 0);
    EXPECT_EQ(Derive({{MiscSection::Research, 7, 5}, {MiscSection::Research, 5, 1}}).research.on[5], 1);
    // Position 8 is limited by the derived position 7, not by a fixed bound, so 60 falls to 30.
    // Position 7 has to be settled first.
    EXPECT_EQ(Derive({{MiscSection::Research, 7, 30}, {MiscSection::Research, 8, 60}}).research.integer[8], 30);

    // Both 1.5 and -0.2 become 1, so a negative input goes to the upper end and not to 0.
    const struct { float given, expected; } ai7[] = {{1.5f, 1.0f}, {-0.2f, 1.0f}, {0.0f, 0.0f}, {0.4f, 0.4f}};
    for (auto t : ai7) EXPECT_EQ(Derive({{MiscSection::Ai, 7, t.given}}).ai.value[7], t.expected) << t.given;
    // Only -1 stands for the large number; -2 passes through unchanged.
    EXPECT_EQ(Derive({{MiscSection::Ai, 24, -1}}).ai.integer[24], 10000000);
    EXPECT_EQ(Derive({{MiscSection::Ai, 24, -2}}).ai.integer[24], -2);

    // The integer is never 0 here: -3 gives its magnitude 3 and 0 gives 1. The switch follows the
    // given sign, so only the positive 2 turns it on.
    const struct { float given; int32_t value; uint8_t on; } mod5[] = {{-3, 3, 0}, {0, 1, 0}, {2, 2, 1}};
    for (auto t : mod5) {
        c = Derive({{MiscSection::Mod, 5, t.given}});
        EXPECT_EQ(c.mod.integer[5], t.value) << t.given;
        EXPECT_EQ(c.mod.on[5], t.on) << t.given;
    }
    c = Derive({{MiscSection::Mod, 7, 3}});
    EXPECT_EQ(c.mod.on[7] + c.mod.on2[7] + c.modLevel3, 3);
    EXPECT_EQ(c.modLevel4, 0);
    EXPECT_EQ(c.mod.integer[7], 3);
    EXPECT_EQ(Derive({{MiscSection::Mod, 7, 4}}).modLevel4, 1);

    c = Derive({{MiscSection::Trade, 21, -4}});
    EXPECT_EQ(c.trade.value[21], 4.0f);
    EXPECT_EQ(c.trade.on[21], 1);
    EXPECT_EQ(Derive({{MiscSection::Map, 1, 12000}}).map.integer[1], 10000);
}

TEST(MiscConstants, ConversionsFollowSinglePrecision) {
    CGameConstants c = Derive({{MiscSection::Combat, 72, 0.35f}, {MiscSection::Combat, 75, 0.29f},
                               {MiscSection::Combat, 90, 2.9f}, {MiscSection::Economy, 39, 7.0f},
                               {MiscSection::Combat, 58, 12.7f}, {MiscSection::Economy, 85, -1.0f}});
    EXPECT_EQ(c.combat.value[72], 0.35f * 100.0f);
    // The product must be formed in float. 0.29f * 100.0f rounds to 29 in single precision,
    // whereas in double it stays just under 29 and would truncate to 28.
    EXPECT_EQ(c.combat.integer[75], static_cast<int32_t>(0.29f * 100.0f));
    // The fraction is dropped before 1 is added: 2.9 gives 2, then 3.
    EXPECT_EQ(c.combat.integer[90], 3);
    EXPECT_EQ(c.economy.value[39], 7.0f * 0.01f);
    EXPECT_EQ(c.combat.value[58], 12.0f);
    EXPECT_EQ(c.economy.on[85], 0);
    EXPECT_EQ(c.economy.value[85], 0.0f);
    EXPECT_EQ(MiscTruncate(-2.9f), -2);
    EXPECT_EQ(MiscTruncate(1e30f), INT32_MAX);
}

TEST(MiscConstants, TwoPositionSwitchesAndBuiltInValue) {
    CGameConstants c = Derive({});
    EXPECT_EQ(c.trade.value[19], 9999999.0f);
    EXPECT_EQ(c.trade.on[19] + c.trade.on2[19], 0);
    EXPECT_EQ(c.combat.on[205], 1);
    EXPECT_EQ(c.economy.on[14], 1);  // 0 is not -1
    // 0.5 turns on the first switch but is too small to replace the built-in value; 4 does both
    // and sets the second switch too.
    c = Derive({{MiscSection::Trade, 19, 0.5f}});
    EXPECT_EQ(c.trade.on[19], 1);
    EXPECT_EQ(c.trade.on2[19], 0);
    EXPECT_EQ(c.trade.value[19], 9999999.0f);
    c = Derive({{MiscSection::Trade, 19, 4}, {MiscSection::Combat, 205, 1}, {MiscSection::Combat, 206, 1},
                {MiscSection::Combat, 155, 30}, {MiscSection::Combat, 156, 25.5f}, {MiscSection::Mod, 43, 1}});
    EXPECT_EQ(c.trade.value[19], 4.0f);
    EXPECT_EQ(c.trade.on2[19], 1);
    EXPECT_EQ(c.combat.on[205], 0);
    EXPECT_EQ(c.combatTargetChanceSum, 55);
    EXPECT_EQ(c.mod.on[42], 1);
    EXPECT_EQ(Derive({{MiscSection::Mod, 1, 0}}).mod.on[1], 0);
    c = Derive({{MiscSection::Mod, 1, -2.5f}});
    EXPECT_EQ(c.mod.on[1], 1);
    EXPECT_EQ(c.mod.integer[1], -2);
}

TEST(MiscConstants, RandomPartNeedsAPositiveRange) {
    EXPECT_EQ(MiscRandomPart(0), 0);
    EXPECT_EQ(MiscRandomPart(-5), 0);
    // The draws are random, so only the half-open range 0..2 is checked, not particular results.
    for (int i = 0; i < 20; ++i) {
        int32_t r = MiscRandomPart(3);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
    }
}

}  // namespace
