// What the search keeps between two searches: nothing but what the walk from the start would
// have left, and no answer about a country.
#include <gtest/gtest.h>

#include "map/MapFixture.h"
#include "map/PathFinders.h"

namespace {

using qvtest::MapFixture;

class PathSearchStateTest : public MapFixture {};

TEST_F(PathSearchStateTest, ProvincesReachedAtAnEstimateOfZeroAreLeftAsTheWalkFromTheStartLeavesThem)
{
    // 1, 2 and 3 share one point: distances, air steps and estimates are all 0, so 2 and 3 are
    // reached at an estimated total that still reads "no path known". The walk from the start
    // stops at them, and so must the reset.
    MakeProvinces(8);
    for (int32_t i = 1; i <= 3; ++i)
        Place(i, 0, 0);
    Link(1, 2);
    Link(2, 3);
    for (int32_t i = 4; i < 7; ++i)
        Link(i, i + 1);
    CAirPathFinder air;
    ASSERT_TRUE(air.FindPath(nullptr, &P(1), &P(3)));
    EXPECT_EQ(Path(air), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(P(1).path_parent, nullptr);
    EXPECT_EQ(P(2).path_parent, &P(1));
    EXPECT_EQ(P(3).path_parent, &P(2));

    // Later searches see those fields as the walk left them and still reset their own.
    CUnitPathFinder unit;
    ASSERT_TRUE(unit.FindPath(nullptr, &P(4), &P(7)));
    EXPECT_EQ(Path(unit), (std::vector<int32_t>{5, 6, 7}));
    for (int32_t i = 4; i <= 7; ++i)
        EXPECT_EQ(P(i).path_estimate, 0.0f) << i;
    EXPECT_EQ(P(2).path_parent, &P(1));

    // Once the map is clean again every search leaves it clean.
    for (int32_t i = 1; i <= 3; ++i)
        P(i).path_parent = nullptr;
    ASSERT_TRUE(unit.FindPath(nullptr, &P(7), &P(4)));
    ASSERT_TRUE(unit.FindPath(nullptr, &P(4), &P(6)));
    EXPECT_TRUE(SearchFieldsClear());
}

TEST_F(PathSearchStateTest, ChangesOfWarAndAccessBetweenSearchesAreSeenByTheNextSearch)
{
    // 1 - 2 - 3 with 2 held by a neutral: open only to a country at war with it or with access.
    MakeProvinces(4);
    Link(1, 2);
    Link(2, 3);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    Hold(1, a);
    Hold(2, b);
    Hold(3, a);
    CLandUnit* army = Unit<CLandUnit>(a, 1);
    CUnitPathFinder finder;
    EXPECT_FALSE(finder.FindPath(army, &P(1), &P(3)));
    a->diplomacy->relations[2].military_access = 1;
    ASSERT_TRUE(finder.FindPath(army, &P(1), &P(3)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 3}));
    a->diplomacy->relations[2].military_access = 0;
    EXPECT_FALSE(finder.FindPath(army, &P(1), &P(3)));
    War(a, b);
    EXPECT_TRUE(finder.FindPath(army, &P(1), &P(3)));
    // The land finder also asks whether the unit may enter: at war it may.
    CLandPathFinder land;
    EXPECT_TRUE(land.FindPath(army, &P(1), &P(3)));
    EXPECT_TRUE(SearchFieldsClear());
}

}  // namespace
