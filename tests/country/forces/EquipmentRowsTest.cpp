/*
 * Checks the tables that tie equipment kinds and attribute rows to keywords, text keys and display
 * rules, and the rounding that turns a division's strength into equipment counts. Each test runs a
 * table of cases through one loop. The label and visibility rules read the global GameConstants,
 * so a test that changes a value there sets it again at its end. Kinds run from 0 to 36, and 37 is
 * the answer for a keyword that is no equipment.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ScriptKeywords.h"
#include "database/MiscConstants.h"
#include "units/Division.h"
#include "units/Equipment.h"
#include "units/UnitAttributes.h"

namespace {

TEST(EquipmentRows, KindsByKeywordBothWays)
{
    BuildKeywordMap();
    struct Case {
        const char* keyword;
        int32_t kind;
    };
    const Case cases[] = {{"manpower", 0}, {"transports", 25}, {"transport", 27}, {"nuclear_submarine", 36},
                          {"infantry", 37}};
    for (const Case& c : cases) {
        EXPECT_EQ(EquipmentFromToken(LookupKeywordId(c.keyword)), c.kind) << c.keyword;
        // Kind 37 has no keyword of its own: "infantry" maps to it, but EquipmentToken(37) gives
        // 0, so the way back is checked for real kinds only.
        if (c.kind < kEquipmentKinds) {
            EXPECT_STREQ(GetTokenText(EquipmentToken(c.kind)), c.keyword);
        }
    }
    EXPECT_EQ(EquipmentFromToken(0), 37);
    EXPECT_EQ(EquipmentToken(37), 0);
    EXPECT_EQ(EquipmentToken(-1), 0);
    EXPECT_STREQ(EquipmentNameKey(9), "EQ_ARMORED_CARS");
    EXPECT_STREQ(EquipmentLedgerKey(25), "EYR_EQ_CONV_TRANS");
    EXPECT_EQ(EquipmentNameKey(37), nullptr);
    EXPECT_EQ(GetEquipmentName(37), nullptr);
    EXPECT_NE(GetEquipmentLedgerName(0), nullptr);
}

TEST(EquipmentRows, CountsAtAStrengthRoundUp)
{
    struct Case {
        float strength;
        float maxStrength;
        int32_t count;
        int32_t present, full, missing;
    };
    // Strength counts as a percentage, not as a share of the maximum: 50 of 80 with a count of 3
    // gives 1.5, so 2 are present. At a maximum of 100 the full count is the count itself,
    // unrounded, which is how 4 present against 3 full leaves -1 missing. A negative count leaves
    // 0 missing rather than the difference.
    const Case cases[] = {
        {50.0f, 100.0f, 3, 2, 3, 1},
        {0.0f, 100.0f, 3, 0, 3, 3},
        {50.0f, 80.0f, 3, 2, 3, 1},  // 2.4 rounds up to 3 at the maximum
        // In single precision 3 x 100 x 0.01 lies just above 3, and the offset lifts it to 4.
        {100.0f, 100.0f, 3, 4, 3, -1},
        {33.0f, 100.0f, 100, 34, 100, 66},
        {50.0f, 100.0f, 0, 0, 0, 0},
        {50.0f, 100.0f, -4, 0, -4, 0},  // a negative count is none, though the full count is as given
    };
    for (const Case& c : cases) {
        CDivision d;
        d.strength = c.strength;
        d.max_strength = c.maxStrength;
        d.equipment[2] = c.count;
        EXPECT_EQ(d.GetEquipment(2), c.present) << c.strength << " " << c.count;
        EXPECT_EQ(d.GetFullEquipment(2), c.full) << c.strength << " " << c.count;
        EXPECT_EQ(d.GetMissingEquipment(2), c.missing) << c.strength << " " << c.count;
    }
    CDivision d;
    // With strength at 100, the 0 for kind 37 comes from the kind being out of range, not from an
    // empty division.
    d.strength = 100.0f;
    EXPECT_EQ(d.GetEquipment(37), 0);
    EXPECT_EQ(d.GetFullEquipment(-1), 0);
    EXPECT_EQ(d.GetMissingEquipment(37), 0);
    // The offset is the float just below 1, added in single precision: below 2 a whole number
    // stays, from 2 on the sum rounds to the next one.
    EXPECT_EQ(CeilEquipment(1.0f), 1);
    EXPECT_EQ(CeilEquipment(1.5f), 2);
    EXPECT_EQ(CeilEquipment(2.0f), 3);
    EXPECT_EQ(CeilEquipment(0.0f), 0);
}

TEST(EquipmentRows, AttributeLabelsFollowTheDefenceDampingRule)
{
    struct Case {
        const char* (*key)(int32_t);
        int32_t row;
        const char* plain;
        const char* damped;
    };
    const Case cases[] = {
        {LandAttributeKey, 0, "BINFO_ORG", "BINFO_ORG"},
        {LandAttributeKey, 6, "BINFO_DD", "UIW_2_DEFENCE"},
        {LandAttributeKey, 21, "EE_OUT_OF_SUPPLY_COMBAT_MOD", "EE_OUT_OF_SUPPLY_COMBAT_MOD"},
        {LandAttributeKey, 22, nullptr, nullptr},
        {AirAttributeKey, 8, "BINFO_SUD", "UIW_2_SURFACEDEFENCE"},
        {AirAttributeKey, 17, "EE_OUT_OF_SUPPLY_COMBAT_MOD", "EE_OUT_OF_SUPPLY_COMBAT_MOD"},
        {AirAttributeKey, 18, nullptr, nullptr},
        {NavalAttributeKey, 8, "BINFO_SD", "UIW_2_SEADEFENCE"},
        {NavalAttributeKey, 13, "BINFO_VIS", "BINFO_VIS"},
        {NavalAttributeKey, -1, nullptr, nullptr},
    };
    // Every row runs under both settings, so keys that must not depend on the switch, such as
    // BINFO_ORG, are checked too.
    for (uint8_t damped : {0, 1}) {
        GameConstants.combat.on[262] = damped;
        for (const Case& c : cases) {
            const char* expected = damped ? c.damped : c.plain;
            const char* key = c.key(c.row);
            // A null expectation marks a row outside the table: land ends at 21 and air at 17.
            if (!expected)
                EXPECT_EQ(key, nullptr) << c.row;
            else
                EXPECT_STREQ(key, expected) << c.row;
        }
    }
    // The switch is global and would carry over into later tests. A failed EXPECT does not leave
    // the function, so this line is still reached.
    GameConstants.combat.on[262] = 0;
    EXPECT_NE(GetLandAttributeLabel(3), nullptr);
    EXPECT_EQ(GetAirAttributeLabel(18), nullptr);
}

TEST(EquipmentRows, AttributeRowsShowByKindAndValue)
{
    using Shown = bool (*)(int32_t, const float*, bool);
    struct Case {
        const char* what;
        Shown shown;
        int32_t row;
        float value;
        float speed;  // land row 10
        bool hideZero;
        bool expected;
    };
    // Rows differ in what counts as nothing to show: land 12 hides a 0 by itself, land 18 only
    // when zeros are to be hidden, while land 20, air 16 and naval 20 hide at 1.0. Land 11 is
    // measured against the speed in row 10.
    const Case cases[] = {
        {"land 17 never", IsLandAttributeShown, 17, 5.0f, 10.0f, false, false},
        {"land 20 at 1.0", IsLandAttributeShown, 20, 1.0f, 10.0f, false, false},
        {"land 20 at 0.9", IsLandAttributeShown, 20, 0.9f, 10.0f, false, true},
        {"land 12 at 0", IsLandAttributeShown, 12, 0.0f, 10.0f, false, false},
        {"land 18 at 0", IsLandAttributeShown, 18, 0.0f, 10.0f, false, true},
        {"land 18 at 0, hiding zeros", IsLandAttributeShown, 18, 0.0f, 10.0f, true, false},
        {"land 11 above the speed", IsLandAttributeShown, 11, 12.0f, 10.0f, false, false},
        {"land 11 below the speed", IsLandAttributeShown, 11, 8.0f, 10.0f, false, true},
        {"land 11 negative", IsLandAttributeShown, 11, -1.0f, 10.0f, false, true},
        {"air 13 at 0", IsAirAttributeShown, 13, 0.0f, 0.0f, false, false},
        {"air 16 at 1.0", IsAirAttributeShown, 16, 1.0f, 0.0f, false, false},
        {"air 5 at 0", IsAirAttributeShown, 5, 0.0f, 0.0f, false, true},
        {"naval 16 at 0", IsNavalAttributeShown, 16, 0.0f, 0.0f, false, false},
        {"naval 20 at 1.0", IsNavalAttributeShown, 20, 1.0f, 0.0f, false, false},
        {"naval 2 at 0, hiding zeros", IsNavalAttributeShown, 2, 0.0f, 0.0f, true, false},
        {"naval 40, past the rows", IsNavalAttributeShown, 40, 0.0f, 0.0f, true, true},
    };
    for (const Case& c : cases) {
        float values[kLandAttributeRows] = {};
        values[10] = c.speed;
        // Row 40 lies past the buffer and must not be written, so the function has to answer from
        // the row number alone.
        if (c.row < kLandAttributeRows)
            values[c.row] = c.value;
        EXPECT_EQ(c.shown(c.row, values, c.hideZero), c.expected) << c.what;
    }
    // Without an out-of-fuel speed rule the row is hidden whatever its value.
    GameConstants.combat.value[210] = -1.0f;
    // The same 8 against a speed of 10 is shown in the loop above, so the -1 in combat value 210
    // is what hides it.
    float values[kLandAttributeRows] = {};
    values[10] = 10.0f;
    values[11] = 8.0f;
    EXPECT_FALSE(IsLandAttributeShown(11, values, false));
    GameConstants.combat.value[210] = 0.0f;
}

}  // namespace
