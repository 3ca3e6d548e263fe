// Attrition of land divisions by climate, terrain, weather and territory.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"

#include "database/MiscConstants.h"
#include "map/Building.h"
#include "map/MapFixture.h"

namespace {

void SetAttritionText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

class Attrition : public qvtest::MapFixture {
protected:
    void TearDown() override
    {
        GameConstants.combat.value[6] = 0.0f;
        MapFixture::TearDown();
        FreeObjectRegistries();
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

// A modifier of 0 or below counts as 1; a rate that is not a number takes nothing.
TEST_F(Attrition, ModifierAndNonFiniteRates)
{
    MakeProvinces(2);
    CCountry* x = Country(1);
    CCountry* e = Country(2);
    Hold(1, e);
    P(1).terrain = TERRAIN_DESERT;
    P(1).climate = 5;  // 1 + 0.12
    CUnit* unit = Unit<CLandUnit>(x, 1);
    unit->divisions.head->value->max_strength = 100.0f;
    GameConstants.combat.value[6] = 2.0f;
    const struct {
        float mod;
        float combat6;
        float rate;
    } cases[] = {
        {1.0f, 2.0f, 2.24f},
        {2.0f, 2.0f, 1.12f},
        {0.0f, 2.0f, 2.24f},
        {-4.0f, 2.0f, 2.24f},
        {std::numeric_limits<float>::quiet_NaN(), 2.0f, 2.24f},
        {1e-45f, 2.0f, 0.0f},  // 1 / mod overflows
        {1.0f, std::numeric_limits<float>::infinity(), 0.0f},
        {1.0f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mod);
        x->attrition_mod = c.mod;
        GameConstants.combat.value[6] = c.combat6;
        EXPECT_FLOAT_EQ(P(1).GetUnitAttrition(unit), c.rate);
    }
    // Full transport and infrastructure 1: a blizzard takes nothing, the desert only its extra.
    x->attrition_mod = 1.0f;
    GameConstants.combat.value[6] = 1.0f;
    x->transport_capacity = 10;
    x->transport_load = 1;
    CBuilding* roads = new CBuilding(kBuildingInfrastructure);
    roads->current_size = 1.0f;
    P(1).SetBuilding(kBuildingInfrastructure, roads);
    P(1).weather = 5;
    EXPECT_FLOAT_EQ(P(1).GetUnitAttrition(unit), 0.12f);
}

TEST_F(Attrition, TextExplainsEachTermThatApplies)
{
    for (const char* key : {"ATTR_CLIMATE", "ATTR_JUNGLE", "ATTR_WINTER", "ATTR_WINTER_L", "ATTR_LOGIST",
                            "ATTR_FRIEND", "ATTR_FUEL", "ATTR_TECH", "ATTR_MOD"}) {
        std::string format = key;
        format += " %.2f";
        SetAttritionText(key, format.c_str());
    }
    // The text finds the division's unit by its id.
    ResetObjectRegistries(kNullId, 0);
    MakeProvinces(4);
    CCountry* x = Country(1);
    CCountry* e = Country(2);
    GameConstants.combat.value[6] = 1.0f;
    Link(1, 2);
    Hold(1, x);
    Hold(2, e);
    Hold(3, e);
    P(3).terrain = TERRAIN_DESERT;
    P(3).climate = 7;
    P(3).weather = 5;
    P(1).terrain = TERRAIN_JUNGLE;
    P(1).weather = 4;
    CUnit* unit = Unit<CLandUnit>(x, 1);
    ASSERT_TRUE(unit->AssignNewId());
    CDivision* d = unit->divisions.head->value;
    d->unit = unit;
    d->max_strength = 100.0f;
    x->attrition_mod = 2.0f;

    EXPECT_EQ(P(3).GetAttritionText(d), "ATTR_CLIMATE 1.50\nATTR_WINTER 1.00\nATTR_TECH 2.00\nATTR_MOD 1.00");
    EXPECT_FLOAT_EQ(P(3).GetAttrition(d), 1.25f);
    // Own land at peace: nothing to explain.
    EXPECT_EQ(P(1).GetAttritionText(d), "");
    // At war next to the enemy, without fuel: the jungle in a storm, a tenth, halved.
    War(x, e);
    d->fuel = 0.0f;
    EXPECT_EQ(P(1).GetAttritionText(d),
              "ATTR_JUNGLE 0.30\nATTR_FRIEND 0.10\nATTR_FUEL 0.50\nATTR_TECH 2.00\nATTR_MOD 1.00");
    EXPECT_FLOAT_EQ(P(1).GetAttrition(d), 0.3f * 0.1f * 0.5f * 0.5f);
    // A plain province in clear weather: no term, no text.
    EXPECT_EQ(P(2).GetAttritionText(d), "");
    // A text that does not fit its number is written as it stands.
    SetAttritionText("ATTR_MOD", "ATTR_MOD %s");
    EXPECT_EQ(P(3).GetAttritionText(d),
              "ATTR_CLIMATE 1.50\nATTR_WINTER 1.00\nATTR_FUEL 0.50\nATTR_TECH 2.00\nATTR_MOD %s");
    EXPECT_EQ(P(3).GetAttritionText(nullptr), "");
}

}  // namespace
