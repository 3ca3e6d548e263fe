/*
 * Checks the hours a path finder gives a unit for one step between two provinces. The fixture
 * builds a small map with three countries, and the tests put units on it and ask the land or naval
 * finder through Step. Some expected hours come from ports and landings, the others from distance
 * and speed, scaled by mission and shortage factors.
 */
#include <gtest/gtest.h>

#include "map/MapFixture.h"
#include "map/PathFinders.h"

namespace {

class MovementTimeTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        MakeProvinces(10);
        human = Country(1, kControllerLocalHuman);
        computer = Country(2, kControllerComputer);
        enemy = Country(3);
        War(human, enemy);
        War(computer, enemy);
        // 1 land with a port to 2, 2 sea, 3 land without port, 4 enemy coast, 5 far away alone.
        Sea(2);
        Hold(1, human);
        Hold(3, human);
        Hold(4, enemy);
        P(1).SetPort(2);
        // 5 gets no link at all, so a step from 1 to 5 has neither a border nor a route.
        Link(1, 2);
        Link(2, 3);
        Link(2, 4);
    }
    // The provinces are passed in and the unit is not moved: the army made in 1 is also timed from
    // 3 and from 2.
    int32_t Step(CPathFinder& f, CUnit* u, int32_t from, int32_t to)
    {
        return f.GetTravelTime(u, &P(from), &P(to));
    }
    CCountry* human = nullptr;
    CCountry* computer = nullptr;
    CCountry* enemy = nullptr;
};

TEST_F(MovementTimeTest, TheFixedTimesOfPortsLandingsAndMissingPaths)
{
    CNavalUnit* fleet = Unit<CNavalUnit>(human, 1);
    fleet->divisions.head->value->max_speed = 8.0f;  // a fleet goes at its slowest ship
    CLandUnit* army = Unit<CLandUnit>(human, 1, 5);
    CLandUnit* aiArmy = Unit<CLandUnit>(computer, 1);
    CNavalPathFinder naval;
    CLandPathFinder land;
    struct Case {
        const char* what;
        CPathFinder* finder;
        CUnit* unit;
        int32_t from, to, hours;
    } cases[] = {
        {"naval port move: trunc(100 / 8), no minimum", &naval, fleet, 1, 2, 12},
        {"the opponent's land unit into the sea", &land, aiArmy, 3, 2, 1},
        {"human land unit from a friendly port", &land, army, 1, 2, 12},
        {"human land unit from no port", &land, army, 3, 2, 25},
        {"landing on an enemy coast with 5 divisions", &land, army, 2, 4, 75},
        {"no path between two provinces that are not neighbours", &land, army, 1, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Step(*c.finder, c.unit, c.from, c.to), c.hours) << c.what;
}

TEST_F(MovementTimeTest, ZeroSpeedAndZeroOwnerValuesAreGuarded)
{
    CNavalUnit* fleet = Unit<CNavalUnit>(human, 1);
    CNavalPathFinder naval;
    EXPECT_EQ(Step(naval, fleet, 1, 2), CPathFinder::kNoSpeedHours);
    Link(3, 6);
    Hold(6, human);
    Place(6, 300, 400);  // 400 pixels: 2.64 * 100 * (2.4 - 0) / 4 = 158
    CLandUnit* army = Unit<FixedSpeedArmy>(human, 3);
    CLandPathFinder land;
    // Asked before the speed is set; the same step gives 158 once it is 4.
    EXPECT_EQ(Step(land, army, 3, 6), CPathFinder::kNoSpeedHours);
    army->speed = 4.0f;
    int32_t plain = Step(land, army, 3, 6);
    EXPECT_EQ(plain, 158);
    army->mission.type = MISSION_ATTACK;
    human->mission_values[MissionValueSlot(MISSION_ATTACK)] = 0.0f;
    EXPECT_EQ(Step(land, army, 3, 6), plain) << "an owner value of 0 gives a factor of 1";
    human->mission_values[MissionValueSlot(MISSION_ATTACK)] = 2.0f;
    // 158.4 / 2 is 79.2, cut to 79, which equals 158 / 2 in whole numbers.
    EXPECT_EQ(Step(land, army, 3, 6), plain / 2);
}

TEST_F(MovementTimeTest, MissionsAndShortagesScaleAStepByTheGameConstants)
{
    // 6 and 7 lie 400 pixels from 3: 158 plain hours into 6, held by the player; 7 by the enemy.
    Link(3, 6);
    Link(3, 7);
    Hold(6, human);
    Hold(7, enemy);
    Place(6, 300, 400);
    // On the same spot as 6, so only the holder differs between the two steps.
    Place(7, 300, 400);
    CLandPathFinder land;
    auto* army = Unit<FixedSpeedArmy>(human, 3);
    army->speed = 4.0f;
    // Distinct factors, so the hours tell which one was used: 158.4 times 2 gives 316, times 3
    // gives 475, times 0.5 gives 79 and times 0.25 gives 39.
    const float reference[kMissionValueCount] = {2.0f, 3.0f, 0.5f, 0.25f, 4.0f};
    for (int32_t slot = 0; slot < kMissionValueCount; ++slot)
        GlobalData.mission_reference_values[slot] = reference[slot];
    GlobalData.no_oil_movement_factor = 1.5f;
    struct Case {
        const char* what;
        int32_t mission;
        int32_t to;
        bool retreating, short_;
        // Hours are cut once, after all factors: a short attack is 158.4 * 2 * 1.5 = 475.2, so
        // 475, where cutting to 158 first would give 474. A retreat drops the shortage and
        // reserves factors but keeps the attack factor. Reserves entering enemy ground take 198, a
        // quarter more than the plain step, not a quarter of it.
        int32_t hours;
    } cases[] = {
        {"no mission", MISSION_NONE, 6, false, false, 158},
        {"attack: mission 2", MISSION_ATTACK, 6, false, false, 316},
        {"attack while retreating too", MISSION_ATTACK, 6, true, false, 316},
        {"support attack: mission 12", MISSION_SUPPORT_ATTACK, 6, false, false, 475},
        {"support defence at home: mission 15", MISSION_SUPPORT_DEFENSE, 6, false, false, 79},
        {"reserves at home: mission 18", MISSION_RESERVES, 6, false, false, 39},
        {"reserves into the enemy's province", MISSION_RESERVES, 7, false, false, 198},
        {"reserves in retreat", MISSION_RESERVES, 6, true, false, 158},
        {"a short division: combat 209", MISSION_NONE, 6, false, true, 237},
        {"short in retreat", MISSION_NONE, 6, true, true, 158},
        {"short on the attack", MISSION_ATTACK, 6, false, true, 475},
    };
    // Each case writes all three inputs, since the one army carries its state from case to case.
    for (const Case& c : cases) {
        army->mission.type = c.mission;
        army->retreating = c.retreating ? 1 : 0;
        army->divisions.head->value->flags[kFlagNoFuel] = c.short_ ? 1 : 0;
        EXPECT_EQ(Step(land, army, 3, c.to), c.hours) << c.what;
    }
    // The owner's own value divides: twice the attack value halves the attack's step.
    army->retreating = 0;
    army->divisions.head->value->flags[kFlagNoFuel] = 0;
    army->mission.type = MISSION_ATTACK;
    human->mission_values[MissionValueSlot(MISSION_ATTACK)] = 2.0f;
    EXPECT_EQ(Step(land, army, 3, 6), 158);
}

}  // namespace
