// Attrition of land divisions by climate, terrain, weather and territory.
#include <gtest/gtest.h>

#include "database/MiscConstants.h"
#include "map/MapFixture.h"

namespace {

class Attrition : public qvtest::MapFixture {
protected:
    void TearDown() override
    {
        GameConstants.combat.value[6] = 0.0f;
        MapFixture::TearDown();
    }
};

TEST_F(Attrition, TerritoryClimateAndFuel)
{
    MakeProvinces(4);
    CCountry* x = Country(1);
    CCountry* e = Country(2);
    GameConstants.combat.value[6] = 1.0f;
    Link(1, 2);
    Hold(1, x);
    Hold(2, e);
    Hold(3, e);
    for (int id : {1, 2, 3}) {
        P(id).terrain = TERRAIN_DESERT;
        P(id).climate = 7;  // no infrastructure: the climate term is 1 - 0 + 0.5
    }
    CUnit* unit = Unit<CLandUnit>(x, 1);
    unit->divisions.head->value->max_strength = 100.0f;

    // Own territory at peace: nothing, whatever the weather.
    P(1).weather = 5;
    EXPECT_EQ(P(1).GetUnitAttrition(unit), 0.0f);
    // Enemy territory: the climate term.
    EXPECT_FLOAT_EQ(P(3).GetUnitAttrition(unit), 1.5f);
    P(3).weather = 5;  // a blizzard adds 1 - 0
    EXPECT_FLOAT_EQ(P(3).GetUnitAttrition(unit), 2.5f);
    // At war, own territory next to an enemy province it can enter: a tenth.
    War(x, e);
    P(1).weather = 0;
    ASSERT_TRUE(unit->CanMoveTo(&P(2)));
    EXPECT_FLOAT_EQ(P(1).GetUnitAttrition(unit), 0.15f);
    // Own territory with no enemy next to it.
    EXPECT_EQ(P(0).GetUnitAttrition(unit), 0.0f);
    // No fuel halves it; an attrition modifier of 0 counts as 1; a water province gives none.
    unit->divisions.head->value->fuel = 0.0f;
    x->attrition_mod = 0.0f;
    EXPECT_FLOAT_EQ(P(3).GetUnitAttrition(unit), 1.25f);
    P(3).terrain = TERRAIN_OCEAN;
    EXPECT_EQ(P(3).GetUnitAttrition(unit), 0.0f);
    // A carried unit and a unit without divisions suffer nothing.
    CUnit* empty = Unit<CLandUnit>(x, 0, 0);
    EXPECT_EQ(P(2).GetUnitAttrition(empty), 0.0f);
    unit->carrier = empty;
    P(3).terrain = TERRAIN_DESERT;
    EXPECT_EQ(P(3).GetUnitAttrition(unit), 0.0f);
    unit->carrier = nullptr;
}

}  // namespace
