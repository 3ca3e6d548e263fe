// A province's outputs by its controller, its worth and its daylight.
#include <gtest/gtest.h>

#include "database/Difficulty.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "core/GameDate.h"
#include "map/MapFixture.h"

namespace {

class ProvinceOutput : public qvtest::MapFixture {
protected:
    void TearDown() override
    {
        for (int n : {12, 13, 14, 15})
            GameConstants.economy.value[n] = 0.0f;
        MapFixture::TearDown();
    }
};

TEST_F(ProvinceOutput, ControllerFactorByCoreKindAndPuppet)
{
    MakeProvinces(4);
    CCountry* a = Country(1);
    CCountry* b = Country(2, 1);  // a human player's country
    GameConstants.economy.value[12] = 0.8f;
    GameConstants.economy.value[13] = 0.3f;
    GameConstants.economy.value[14] = 0.5f;
    GameConstants.economy.value[15] = 1.0f;
    Hold(1, a);
    a->core_provinces.AddTail(1);
    Hold(2, a);  // owned, not a core
    Hold(3, b);  // owned by the player, not a core
    P(1).base_oil = P(2).base_oil = P(3).base_oil = 10.0f;
    for (CCountry* c : {a, b}) {
        c->resource_factors[0] = 1.0f;
        c->peacetime_ic_mod = 1.0f;
        c->oil_modifier = 1.0f;
        if (c->policy)
            c->policy->effects[17] = 1.0f;
    }
    const float da = static_cast<float>(GetDifficultyModifier(a, 1)) + 1.0f;
    const float db = static_cast<float>(GetDifficultyModifier(b, 1)) + 1.0f;

    struct Row {
        int32_t id;
        float factor;
    };
    const Row rows[] = {{1, da}, {2, 0.5f * da}, {3, 0.8f * db}, {0, 0.0f}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(P(r.id).GetResourceFactor(), r.factor) << r.id;
        EXPECT_FLOAT_EQ(P(r.id).GetOilOutput(), r.id ? r.factor * 10.0f : 0.0f) << r.id;
    }
    // Economy 14 at -1 is off: the owner's factor applies.
    GameConstants.economy.value[14] = -1.0f;
    EXPECT_FLOAT_EQ(P(2).GetResourceFactor(), 0.8f * da);
    // Occupied: economy 13. (A full owner change would hand over control too.)
    P(2).SetOwnerQuiet(b);
    EXPECT_FLOAT_EQ(P(2).GetResourceFactor(), 0.3f * da);
}

TEST_F(ProvinceOutput, WorthOfAnEmptyProvinceAndDaylight)
{
    MakeProvinces(3);
    CCountry* a = Country(1);
    Hold(1, a);
    a->core_provinces.AddTail(1);
    EXPECT_FLOAT_EQ(P(1).EstimateValue(a), 1.6666666f);
    EXPECT_FLOAT_EQ(P(2).EstimateValue(a), 1.0f);
    EXPECT_FLOAT_EQ(P(1).EstimateRawValue(a), 5.0f);
    EXPECT_EQ(P(1).EstimateValue(nullptr), 0.0f);
    P(1).victory_points = 4;
    P(1).base_oil = 3.0f;
    EXPECT_FLOAT_EQ(P(1).EstimateValue(a), (3.0f + 13.0f) * 0.33333334f);

    // Near the top of the map (small y) at noon of the province's longitude it is day in
    // northern summer, night in northern winter at midnight.
    P(1).center_position[0] = 0;
    P(1).center_position[1] = 3000;
    EXPECT_TRUE(P(1).DaylightTest(CGameDate(12, 0, 5, 1938)));
    EXPECT_FALSE(P(1).DaylightTest(CGameDate(0, 0, 11, 1938)));
    // The southern half of the season count: day 0 of month 2 counts from the previous year.
    P(1).center_position[1] = 9000;
    EXPECT_EQ(P(1).DaylightTest(CGameDate(12, 0, 2, 1938)), P(1).DaylightTest(CGameDate(12, 0, 2, 1939)));
}

}  // namespace
