// The army's speed, attrition, make-up, retreat and landing.
#include <gtest/gtest.h>

#include <vector>

#include "country/ResourceIndex.h"
#include "map/TerrainTypes.h"
#include "units/Leader.h"
#include "units/UnitList.h"
#include "units/SmallWorldFixture.h"

namespace {

class LandUnitTest : public qvtest::SmallWorldFixture {};

TEST_F(LandUnitTest, AnArmyWithoutDivisions)
{
    CLandUnit army(CountryTable[1]);
    army.SetLocation(1);
    EXPECT_FLOAT_EQ(army.GetSpeed(&provinces[1]), 1.0f);
    EXPECT_FLOAT_EQ(army.GetAttrition(), 0.0f);
    EXPECT_FLOAT_EQ(army.GetAttritionLoss(), 0.0f);
    EXPECT_EQ(army.GetUnitClass(), 9);
    EXPECT_FALSE(army.CanTakeDivision(kNoDivisionType, nullptr));
    EXPECT_EQ(army.GetCombinedArmsSurplusDivision(), nullptr);
    army.SetLocation(0);
}

TEST_F(LandUnitTest, NightLengthFollowsClimateHemisphereAndMonth)
{
    GameConstants.combat.value[207] = 1.0f;   // out of supply, not slowed
    GameConstants.combat.value[198] = 20.0f;  // winter nights
    GameConstants.combat.value[199] = 8.0f;
    GameConstants.combat.value[200] = 4.0f;   // summer nights
    CLandUnit army(CountryTable[1]);
    CDivision* d = AddDivision(army, 0, 12.0f);
    d->combat_modifiers[42] = -1.0f;  // no movement at night: the speed is the daylight share
    CProvince& p = provinces[1];
    p.climate = 3;
    auto speedIn = [&](int32_t month, bool north) {
        p.army_position[1] = north ? 100 : 8000;
        GameTimer->date.month = static_cast<int8_t>(month);
        return army.GetSpeed(&p);
    };
    auto expected = [](float night) { return 12.0f * ((24.0f - night) * (1.0f / 24.0f)) * 0.75f; };
    for (int32_t m = 0; m < 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_FLOAT_EQ(speedIn(m, true), expected(m >= 3 && m <= 9 ? 4.0f : 8.0f));
        EXPECT_FLOAT_EQ(speedIn(m, false), expected(m == 6 ? 20.0f : (m == 5 || m == 7) ? 8.0f : 4.0f));
    }
    // Another climate has the transition length all year.
    p.climate = 6;
    EXPECT_FLOAT_EQ(speedIn(6, true), expected(8.0f));
}

TEST_F(LandUnitTest, SpeedFactorsAndLeaderBonus)
{
    GameConstants.combat.value[158] = 0.5f;
    GameConstants.combat.value[159] = 0.25f;
    GameConstants.combat.value[208] = 2.0f;
    // The army stands outside any supply network: the out-of-supply factor replaces the efficiency.
    GameConstants.combat.value[207] = 0.5f;
    {
        CLandUnit slow(CountryTable[1]);
        AddDivision(slow, 0, 8.0f);
        EXPECT_FALSE(slow.IsInSupply());
        EXPECT_FLOAT_EQ(slow.GetSpeed(&provinces[1]), 8.0f * 0.5f * 0.75f);
    }
    GameConstants.combat.value[207] = 1.0f;
    GameConstants.combat.integer[38] = 12;
    CLandUnit army(CountryTable[1]);
    CDivision* d = AddDivision(army, 0, 8.0f);
    CProvince& p = provinces[1];
    p.terrain = TERRAIN_FOREST;
    const float base = army.GetSpeed(&p);
    EXPECT_FLOAT_EQ(base, 8.0f * 0.75f);
    d->organisation = 0.5f;  // a disorganised division divides by combat[208]
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), 8.0f / 2.0f * 0.75f);
    army.retreating = 1;     // not while retreating
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), base);
    army.retreating = 0;
    d->organisation = 30.0f;
    GameConstants.combat.value[208] = 0.0f;

    CLeader general;
    general.rank = 0;
    general.traits = 1u << 21;  // forest fighter: the full bonus in forest
    army.SetLeader(&general);
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), base * 1.5f);
    general.traits = 1u << 19;  // jungle expert: the partial one
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), base * 1.25f);
    GameConstants.combat.integer[38] = 0;  // more divisions than it may command: no bonus
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), base);
    army.SetLeader(nullptr);
    // A slow army never drops below 0.75.
    d->max_speed = 0.2f;
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), 0.75f);
}

// Each division counts at its own kind's maximum: a land division under its brigades' caps.
TEST_F(LandUnitTest, AnArmyMovesAtItsSlowestDivisionUnderTheLandCaps)
{
    GameConstants.combat.value[207] = 1.0f;  // out of supply, not slowed
    CLandUnit army(CountryTable[1]);
    AddDivision(army, 0, 8.0f);
    auto* gunners = new CLandDivision;
    gunners->max_speed = 10.0f;
    gunners->organisation = 30.0f;
    gunners->brigade_count = 1;
    gunners->brigade_types[0] = 1;  // artillery
    gunners->speed_cap_art = 6.0f;
    army.divisions.AddTail(gunners);
    CProvince& p = provinces[1];
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), 6.0f * 0.75f);
    gunners->speed_cap_art = 0.0f;  // no cap: the other division is the slower
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), 8.0f * 0.75f);
    gunners->brigade_speed_cap = 5.0f;
    EXPECT_FLOAT_EQ(army.GetSpeed(&p), 5.0f * 0.75f);
}

TEST_F(LandUnitTest, StackingAttrition)
{
    CLandUnit a(CountryTable[1]), b(CountryTable[1]);
    AddDivision(a, 0);
    AddDivision(a, 0);
    AddDivision(b, 0);
    a.SetLocation(1);
    b.SetLocation(1);
    EXPECT_FLOAT_EQ(a.GetAttrition(), 0.03f);
    EXPECT_FLOAT_EQ(a.GetAttritionLoss(), 0.06f);
    EXPECT_EQ(a.GetStackList(), &provinces[1].units);
    a.SetLocation(0);
    b.SetLocation(0);
}

struct ArmsCase {
    std::vector<int32_t> types;
    bool canTake;
    int32_t addType;
    int32_t surplusBaseType;  // -1: none
    int32_t unitClass;
};

TEST_F(LandUnitTest, CombinedArmsAndUnitClass)
{
    GameConstants.combat.integer[38] = 12;
    const ArmsCase cases[] = {
        {{9}, false, 140, 9, 9},                 // one garrison never is a combined-arms group
        {{11, 11}, false, 140, 11, 11},
        {{0, 0, 5}, true, 3, 0, 140},            // a third armour is in the mix
        {{0, 0, 0}, false, 3, 0, 0},             // too little armour: add the scarcer kind
        {{5, 5, 3}, false, 0, 5, 3},             // too much: add infantry, drop the more numerous
        {{0, 3, 4, 0}, true, 0, 0, 140},        // one more infantry keeps the mix
        {{8, 8}, false, 3, 8, 8},
        {{7}, false, 3, 7, 7},
        {{2, 3}, true, 0, -1, 3},               // motorised counts as neither
    };
    for (const ArmsCase& c : cases) {
        CLandUnit army(CountryTable[1]);
        CLeader general;
        general.rank = 0;
        army.SetLeader(&general);
        for (int32_t t : c.types)
            AddDivision(army, t);
        SCOPED_TRACE(testing::PrintToString(c.types));
        EXPECT_EQ(army.CanTakeDivision(kNoDivisionType, nullptr), c.canTake);
        EXPECT_EQ(army.GetCombinedArmsAddType(), c.addType);
        const CDivision* surplus = army.GetCombinedArmsSurplusDivision();
        EXPECT_EQ(surplus ? surplus->base_type : -1, c.surplusBaseType);
        EXPECT_EQ(army.GetUnitClass(), c.unitClass);
        army.SetLeader(nullptr);
    }
    // Adding a mechanised division to two infantry brings the mix; the leader's limit caps it.
    CLandUnit army(CountryTable[1]);
    CLeader general;
    general.rank = 0;
    army.SetLeader(&general);
    AddDivision(army, 0);
    AddDivision(army, 0);
    EXPECT_TRUE(army.CanTakeDivision(3, nullptr));
    GameConstants.combat.integer[38] = 2;
    EXPECT_FALSE(army.CanTakeDivision(3, nullptr));
    army.SetLeader(nullptr);
}

TEST_F(LandUnitTest, LandingKeepsOrganisationOnlyFromAnAssault)
{
    GameConstants.combat.value[228] = 0.5f;
    CountryTable[1]->AddToStockpile(kResourceOil, 1.0f);
    CountryTable[1]->AddToStockpile(kResourceSupplies, 100.0f);
    CNavalUnit fleet(CountryTable[1]);
    fleet.province = 4;
    CLandUnit army(CountryTable[1]);
    CDivision* d = AddDivision(army, 0);
    d->fuel_consumption = 1.0f;
    d->supply_consumption = 1.0f;
    provinces[1].sea_zone = 4;
    army.SetLocation(1);

    army.DisembarkAt(1, &fleet);  // aboard
    EXPECT_EQ(army.province, 0u);
    EXPECT_EQ(army.carrier, &fleet);
    EXPECT_TRUE(fleet.carriedLand.Contains(&army));
    EXPECT_FALSE(provinces[1].units.Contains(&army));
    EXPECT_EQ(army.GetStackList(), &fleet.carriedLand);

    fleet.mission.type = MISSION_AMPHIBOUS_ASSAULT;
    GameTimer->date = CGameDate(5, 3, 2, 1940);
    army.DisembarkAt(1, &fleet);
    EXPECT_FLOAT_EQ(d->organisation, 30.0f);
    EXPECT_EQ(army.province, 1u);
    EXPECT_EQ(army.prevProvince, 4u);
    EXPECT_EQ(army.carrier, nullptr);
    EXPECT_TRUE(fleet.carriedLand.IsEmpty());
    EXPECT_EQ(army.lastActiveDate.TotalHours(), GameTimer->date.TotalHours());
    // Fuel 1 x 100 x 0.07 = 7 is capped at the 1 held; supplies 7 are taken in full.
    EXPECT_FLOAT_EQ(CountryTable[1]->GetStockpile(kResourceOil), 0.0f);
    EXPECT_FLOAT_EQ(CountryTable[1]->GetStockpile(kResourceSupplies), 93.0f);

    army.DisembarkAt(1, &fleet);
    fleet.mission.type = MISSION_NONE;
    army.DisembarkAt(1, &fleet);
    EXPECT_FLOAT_EQ(d->organisation, 15.0f);

    // No army is placed at sea without a fleet.
    army.DisembarkAt(4, nullptr);
    EXPECT_EQ(army.province, 1u);
    army.SetLocation(0);
}

TEST_F(LandUnitTest, ADestroyedArmyLeavesItsCarrier)
{
    CNavalUnit fleet(CountryTable[1]);
    fleet.province = 4;
    auto* army = new CLandUnit(CountryTable[1]);
    army->SetLocation(1);
    army->DisembarkAt(1, &fleet);
    ASSERT_TRUE(fleet.carriedLand.Contains(army));
    delete army;
    EXPECT_TRUE(fleet.carriedLand.IsEmpty());
}

TEST_F(LandUnitTest, EnteringAProvince)
{
    Link(provinces[1], provinces[6]);
    Link(provinces[1], provinces[2]);
    Link(provinces[1], provinces[4]);
    CLandUnit army(CountryTable[1]);
    AddDivision(army, 0);
    army.SetLocation(1);
    EXPECT_TRUE(army.CanEnterProvince(1));
    EXPECT_TRUE(army.CanEnterProvince(6));
    EXPECT_FALSE(army.CanEnterProvince(7));  // not a neighbour
    EXPECT_FALSE(army.CanEnterProvince(2));  // a neutral keeps it out
    EXPECT_FALSE(army.CanEnterProvince(4));  // the sea without a fleet with room
    EXPECT_FALSE(army.CanEnterProvince(0));
    provinces[6].neighbours[0].kind = kConnectionImpassable;
    EXPECT_FALSE(army.CanEnterProvince(6));
    army.SetLocation(0);
}

TEST_F(LandUnitTest, RetreatPrefersQuietFriendlyGround)
{
    Link(provinces[1], provinces[6]);
    Link(provinces[1], provinces[2]);
    Link(provinces[1], provinces[7]);
    CLandUnit army(CountryTable[1]);
    AddDivision(army, 0);
    army.SetLocation(1);
    // No way back: 6 and 7 score alike, the first wins; the neutral's province is not enterable.
    EXPECT_EQ(army.FindRetreatProvince(true), 6u);
    army.prevProvince = 7;
    EXPECT_EQ(army.FindRetreatProvince(true), 7u);  // the way it came scores 5000 more
    army.SetLocation(0);
}

TEST_F(LandUnitTest, DigInGrowsOnlyWhileItStandsStillAtWar)
{
    CCountry* own = CountryTable[1];
    own->daily_dig_in_increase = 2.0f;
    own->max_dig_in_level = 5.0f;
    CLandUnit army(own);
    AddDivision(army, 0);
    army.SetLocation(1);
    army.DigIn();
    EXPECT_FLOAT_EQ(army.dig_in, 0.0f);  // at no war
    War(1, 2);
    army.DigIn();
    army.DigIn();
    EXPECT_FLOAT_EQ(army.dig_in, 4.0f);
    army.DigIn();
    EXPECT_FLOAT_EQ(army.dig_in, 5.0f);  // capped
    army.movePath.AddTail(6);
    army.DigIn();
    army.movePath.RemoveAll();
    army.retreating = 1;
    army.DigIn();
    EXPECT_FLOAT_EQ(army.dig_in, 5.0f);
    army.SetLocation(0);
}

TEST_F(LandUnitTest, SupplyDistanceFactor)
{
    GameConstants.economy.value[86] = 1.0f;
    CLandUnit army(CountryTable[1]);
    army.home = 1;
    army.province = 1;
    EXPECT_FLOAT_EQ(army.GetSupplyDistanceFactor(), 1.0f);
    // 5000 pixels: 5000 x 0.01 x 0.66 = 33 away, so 0.67, times the owner's factor.
    provinces[6].center_position[0] = 5000;
    army.province = 6;
    EXPECT_NEAR(army.GetSupplyDistanceFactor(), 0.67f, 1e-5f);
    CountryTable[1]->supply_dist_mod = 0.5f;
    EXPECT_NEAR(army.GetSupplyDistanceFactor(), 0.335f, 1e-5f);
    provinces[6].center_position[1] = 20000;  // far beyond: never below 0.1
    EXPECT_FLOAT_EQ(army.GetSupplyDistanceFactor(), 0.1f);
}

TEST_F(LandUnitTest, AHumanArmyRetreatsOntoItsFleetsOnlyWithRoom)
{
    CountryControllerKind[1] = 1;
    provinces[1].sea_zone = 4;
    Link(provinces[1], provinces[4]);
    CNavalUnit fleet(CountryTable[1]);
    AddDivision(fleet, kDivisionBaseTransport);
    fleet.SetLocation(4);
    CLandUnit army(CountryTable[1]);
    AddDivision(army, 0);
    army.SetLocation(1);
    EXPECT_TRUE(army.CanEmbarkForRetreat(&provinces[4]));
    EXPECT_EQ(army.FindRetreatProvince(true), 4u);
    AddDivision(army, 0);  // two divisions, one transport
    EXPECT_FALSE(army.CanEmbarkForRetreat(&provinces[4]));
    EXPECT_EQ(army.FindRetreatProvince(true), 0u);
    CountryControllerKind[1] = 0;  // the computer's armies never do
    CDivision* extra = army.divisions.tail->value;
    army.divisions.RemoveNode(army.divisions.tail);
    delete extra;
    EXPECT_FALSE(army.CanEmbarkForRetreat(&provinces[4]));
    army.SetLocation(0);
    fleet.SetLocation(0);
}

}  // namespace
