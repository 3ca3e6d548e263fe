// The King's placing of land forces: the air base it sends paratroopers to, new divisions into
// garrison armies, idle armies to their front or the garrisons.
#include <gtest/gtest.h>

#include "ai/AIKing.h"
#include "ai/king/KingFixture.h"
#include "map/Building.h"

namespace {

class LandDeploymentTest : public qvtest::KingFixture {};

TEST_F(LandDeploymentTest, TheNearestAirBaseOfTheNodeAvoidsTheEnemyBorder)
{
    // Home mainland 1 (0,0), 3 (10,0), 2 (20,0); the island 7 is a node of its own.
    qvtest::OwnBuilding(P(3), kBuildingAirBase).current_size = 1.0f;
    qvtest::OwnBuilding(P(2), kBuildingAirBase).current_size = 1.0f;
    EXPECT_EQ(king->FindAirBaseNear(1), &P(3)) << "10 against 20";
    EXPECT_EQ(king->FindAirBaseNear(3), &P(3)) << "its own base";
    EXPECT_EQ(king->FindAirBaseNear(7), nullptr) << "no base on the island's node";
    EXPECT_EQ(king->FindAirBaseNear(0), nullptr);
    EXPECT_EQ(king->FindAirBaseNear(-4), nullptr);
    EXPECT_EQ(king->FindAirBaseNear(100000), nullptr);
    // Next to the enemy 3 counts 25 from 1: the farther 2 wins; peace makes 3 the nearest again.
    Link(3, 9);
    War(home, enemy);
    EXPECT_EQ(king->FindAirBaseNear(1), &P(2));
    EXPECT_EQ(king->FindAirBaseNear(3), &P(2)) << "its own base counts -1 + 15, above 10";
    qvtest::OwnBuilding(P(7), kBuildingAirBase).current_size = 1.0f;
    EXPECT_EQ(king->FindAirBaseNear(7), &P(7));
}

}  // namespace
