#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "country/ProvinceDistance.h"
#include "map/Building.h"
#include "map/CountrySight.h"
#include "map/MapFixture.h"
#include "map/PathFinders.h"
#include "map/PortUnitHolder.h"

namespace {

using qvtest::MapFixture;

class PathFinderTest : public MapFixture {};

TEST_F(PathFinderTest, RefusedRequestsGiveFalseAndAnEmptyPathWithEveryFinder)
{
    MakeProvinces(6);
    for (int32_t i = 1; i < 5; ++i)
        Link(i, i + 1);
    P(5).ignored = 1;
    std::vector<std::unique_ptr<CPathFinder>> finders;
    finders.emplace_back(new CUnitPathFinder);
    finders.emplace_back(new CLandPathFinder);
    finders.emplace_back(new CNavalPathFinder);
    finders.emplace_back(new CAirPathFinder);
    finders.emplace_back(new CFriendlyLandPathFinder);
    finders.emplace_back(new CNavalAttackPathFinder);
    finders.emplace_back(new CSeaRoutePathFinder);
    finders.emplace_back(new CNavalDistancePathFinder);
    finders.emplace_back(new CConvoyPathFinder);
    finders.emplace_back(new CAILandPathFinder);
    finders.emplace_back(new CAINavalPathFinder);
    finders.emplace_back(new CAITransportPathFinder);
    for (auto& f : finders) {
        f->AddTail(&P(3));  // an old path is dropped
        EXPECT_FALSE(f->FindPath(nullptr, &P(2), &P(2)));
        EXPECT_TRUE(f->IsEmpty());
        EXPECT_FALSE(f->FindPath(nullptr, &P(2), &P(0)));
        EXPECT_FALSE(f->FindPath(nullptr, &P(0), &P(2)));
        EXPECT_FALSE(f->FindPath(nullptr, &P(4), &P(5)));
        EXPECT_TRUE(f->IsEmpty());
        EXPECT_TRUE(SearchFieldsClear());
    }
}

TEST_F(PathFinderTest, AdjacentGoalGivesJustTheGoalAndFieldsAreResetAfterSuccessAndFailure)
{
    MakeProvinces(8);
    for (int32_t i = 1; i < 5; ++i)
        Link(i, i + 1);
    Link(6, 7);  // apart from the rest
    CUnitPathFinder finder;
    ASSERT_TRUE(finder.FindPath(nullptr, &P(2), &P(3)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{3}));
    EXPECT_TRUE(SearchFieldsClear());
    ASSERT_TRUE(finder.FindPath(nullptr, &P(1), &P(5)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_TRUE(SearchFieldsClear());
    EXPECT_FALSE(finder.FindPath(nullptr, &P(1), &P(7)));
    EXPECT_TRUE(finder.IsEmpty());
    EXPECT_TRUE(SearchFieldsClear());
    // The next search behaves as on a fresh map.
    ASSERT_TRUE(finder.FindPath(nullptr, &P(5), &P(1)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{4, 3, 2, 1}));
}

TEST_F(PathFinderTest, EqualCostPathsKeepTheParentReachedFirst)
{
    // 1 to 4 over 2 or over 3 at the same cost; the neighbour order decides.
    MakeProvinces(5);
    Place(1, 0, 0);
    Place(2, 100, 100);
    Place(3, 100, -100);
    Place(4, 200, 0);
    P(1).AddNeighbour(2);
    P(1).AddNeighbour(3);
    P(2).AddNeighbour(4);
    P(3).AddNeighbour(4);
    CUnitPathFinder finder;
    ASSERT_TRUE(finder.FindPath(nullptr, &P(1), &P(4)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 4}));
    P(1).neighbours.clear();
    P(1).AddNeighbour(3);
    P(1).AddNeighbour(2);
    ASSERT_TRUE(finder.FindPath(nullptr, &P(1), &P(4)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{3, 4}));
}

TEST_F(PathFinderTest, OpenListKeepsTheEarlierOfEqualEntriesAndMovesTheLeftChildUp)
{
    MakeProvinces(6);
    CPathOpenList heap;
    P(1).path_estimate = 0.0f;
    for (int32_t i = 2; i <= 5; ++i)
        P(i).path_estimate = 1.0f;
    for (int32_t i = 1; i <= 5; ++i)
        heap.Push(&P(i));
    // An equal entry never rises above its parent.
    EXPECT_EQ(heap.entries[1], &P(1));
    EXPECT_EQ(heap.entries[2], &P(2));
    EXPECT_EQ(heap.entries[4], &P(4));
    EXPECT_EQ(heap.Pop(), &P(1));
    EXPECT_EQ(heap.Pop(), &P(2));  // the left child of two equal ones
    EXPECT_EQ(heap.Pop(), &P(4));
    EXPECT_EQ(heap.Pop(), &P(5));
    EXPECT_EQ(heap.Pop(), &P(3));
    EXPECT_TRUE(heap.IsEmpty());
    // The template's own order: the greater address first.
    CBinaryHeap<CProvince*> plain(4);
    plain.Push(&P(1));
    plain.Push(&P(3));
    plain.Push(&P(2));
    EXPECT_EQ(plain.Pop(), &P(3));
}

TEST_F(PathFinderTest, LandUnitsNeverCrossImpassableOthersDo)
{
    MakeProvinces(6);
    Link(1, 2, kConnectionImpassable);
    Link(1, 3);
    Link(3, 4);
    Link(4, 2);
    CCountry* a = Country(1);
    for (int32_t i = 1; i <= 4; ++i)
        Hold(i, a);
    CLandUnit* land = Unit<CLandUnit>(a, 1);
    CAirUnit* air = Unit<CAirUnit>(a, 1);
    CLandPathFinder landFinder;
    ASSERT_TRUE(landFinder.FindPath(land, &P(1), &P(2)));
    EXPECT_EQ(Path(landFinder), (std::vector<int32_t>{3, 4, 2}));
    CAirPathFinder airFinder;
    ASSERT_TRUE(airFinder.FindPath(air, &P(1), &P(2)));
    EXPECT_EQ(Path(airFinder), (std::vector<int32_t>{2}));
    CUnitPathFinder plain;
    ASSERT_TRUE(plain.FindPath(nullptr, &P(1), &P(2)));
    EXPECT_EQ(Path(plain), (std::vector<int32_t>{2}));
    // The travel time of neighbours joined only by an impassable record comes from a search.
    CLandPathFinder timer;
    EXPECT_EQ(timer.GetTravelTime(land, &P(1), &P(2)),
              timer.GetTravelTime(land, &P(1), &P(3)) + timer.GetTravelTime(land, &P(3), &P(4)) +
                  timer.GetTravelTime(land, &P(4), &P(2)));
}

TEST_F(PathFinderTest, RiverCrossingIsClosedByAnEnemyWarFleetOnly)
{
    MakeProvinces(8);
    Link(1, 2, kConnectionRiver, 5);
    Link(1, 3);
    Link(3, 4);
    Link(4, 2);
    Sea(5);
    CCountry* a = Country(1);
    CCountry* enemy = Country(2);
    War(a, enemy);
    for (int32_t i = 1; i <= 4; ++i)
        Hold(i, a);
    CLandUnit* land = Unit<CLandUnit>(a, 1);
    CLandPathFinder finder;
    ASSERT_TRUE(finder.FindPath(land, &P(1), &P(2)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2}));

    CNavalUnit* transports = Unit<CNavalUnit>(enemy, 5, 2, kDivisionBaseTransport);
    ASSERT_TRUE(finder.FindPath(land, &P(1), &P(2)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2})) << "transports alone do not block";

    CNavalUnit* warship = Unit<CNavalUnit>(enemy, 5, 1);
    warship->divisions.AddTail(new CDivision);  // one more warship
    ASSERT_TRUE(finder.FindPath(land, &P(1), &P(2)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{3, 4, 2}));

    warship->retreating = 1;
    ASSERT_TRUE(finder.FindPath(land, &P(1), &P(2)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2}));
    (void)transports;
}

TEST_F(PathFinderTest, NoStepFromNeutralGroundStraightIntoEnemyGround)
{
    MakeProvinces(5);
    Link(1, 2);
    Link(2, 3);
    CCountry* a = Country(1);
    CCountry* neutral = Country(2);
    CCountry* enemy = Country(3);
    War(a, enemy);
    Hold(1, a);
    Hold(2, neutral);
    Hold(3, enemy);
    neutral->diplomacy->relations[1].military_access = 1;
    a->diplomacy->relations[2].military_access = 1;
    CLandUnit* land = Unit<CLandUnit>(a, 1);
    CUnitPathFinder finder;
    EXPECT_FALSE(finder.FindPath(land, &P(1), &P(3)));
    War(neutral, enemy);
    EXPECT_TRUE(finder.FindPath(land, &P(1), &P(3)));
}

TEST_F(PathFinderTest, TransportLandsOnceAndNeverOnABeachlessEnemyCoast)
{
    MakeProvinces(8);
    // 1 land, 2 sea, 3 land, 4 sea, 5 land goal.
    Link(1, 2);
    Link(2, 3);
    Link(3, 4);
    Link(4, 5);
    Sea(2);
    Sea(4);
    CCountry* a = Country(1);
    CCountry* enemy = Country(2);
    War(a, enemy);
    Hold(1, a);
    Hold(3, a);
    Hold(5, a);
    CNavalUnit* fleet = Unit<CNavalUnit>(a, 1);
    CAITransportPathFinder finder;
    EXPECT_FALSE(finder.FindPath(fleet, &P(1), &P(5))) << "no second embarkation";
    EXPECT_TRUE(SearchFieldsClear());
    Link(2, 4);
    ASSERT_TRUE(finder.FindPath(fleet, &P(1), &P(5)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 4, 5}));

    // Enemy coast 6 without a beach between the sea and the goal 7.
    MapFixture::TearDown();
    MakeProvinces(8);
    a = Country(1);
    enemy = Country(2);
    War(a, enemy);
    Link(1, 2);
    Link(2, 6);
    Link(6, 7);
    Sea(2);
    Hold(1, a);
    Hold(6, enemy);
    Hold(7, enemy);
    fleet = Unit<CNavalUnit>(a, 1);
    EXPECT_FALSE(finder.FindPath(fleet, &P(1), &P(7)));
    P(6).beach = 1;
    ASSERT_TRUE(finder.FindPath(fleet, &P(1), &P(7)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 6, 7}));
    EXPECT_FALSE(finder.FindPath(fleet, &P(1), &P(2))) << "a water goal is refused";
}

TEST_F(PathFinderTest, DistanceFinderAvoidsTheLakeArea)
{
    MakeProvinces(7);
    for (int32_t i = 1; i <= 5; ++i)
        Sea(i);
    Link(1, 2);
    Link(2, 3);
    Link(1, 4);
    Link(4, 5);
    Link(5, 3);
    P(2).area = kLakeArea;
    CNavalDistancePathFinder finder;
    ASSERT_TRUE(finder.FindPath(nullptr, &P(1), &P(3)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{4, 5, 3}));
    // A land goal needs a port.
    Link(3, 6);
    EXPECT_FALSE(finder.FindPath(nullptr, &P(1), &P(6)));
    P(6).SetPort(3);
    EXPECT_TRUE(finder.FindPath(nullptr, &P(1), &P(6)));
}

TEST_F(PathFinderTest, AirFinderCrossesEnemyLandButNeverRivers)
{
    MakeProvinces(7);
    Link(1, 2);
    Link(2, 3);
    Link(1, 4);
    Link(4, 3);
    CCountry* a = Country(1);
    CCountry* enemy = Country(2);
    War(a, enemy);
    Hold(1, a);
    Hold(2, enemy);
    Hold(3, a);
    P(4).terrain = TERRAIN_RIVER;
    CAirUnit* air = Unit<CAirUnit>(a, 1);
    CDivision* locked = new CDivision;
    locked->flags[kFlagLocked] = 1;  // refuses every move of its own
    air->divisions.AddTail(locked);
    CAirPathFinder finder;
    ASSERT_TRUE(finder.FindPath(air, &P(1), &P(3)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 3}));
    P(2).controller = nullptr;
    EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3))) << "only the river is left";
    EXPECT_FALSE(finder.FindPath(air, &P(1), &P(4))) << "a river goal";
}

TEST_F(PathFinderTest, NavalFinderNeverGoesPortToPort)
{
    MakeProvinces(6);
    CCountry* a = Country(1);
    Hold(1, a);
    Hold(2, a);
    Sea(3);
    Sea(4);
    P(1).SetPort(3);
    P(2).SetPort(4);
    Link(1, 2);
    Link(1, 3);
    Link(2, 4);
    Link(3, 4);
    CNavalUnit* fleet = Unit<CNavalUnit>(a, 1);
    CNavalPathFinder finder;
    ASSERT_TRUE(finder.FindPath(fleet, &P(1), &P(2)));
    EXPECT_EQ(Path(finder), (std::vector<int32_t>{3, 4, 2}));
}

TEST_F(PathFinderTest, ConvoyCostCountsRaidersAndTheDaysSinceTheLastFight)
{
    MakeProvinces(4);
    Sea(1);
    Sea(2);
    Link(1, 2);
    CCountry* a = Country(1);
    CCountry* enemy = Country(2);
    War(a, enemy);
    CNavalUnit* raider = Unit<CNavalUnit>(enemy, 2, 3);
    raider->mission.type = MISSION_CONVOY_RAIDING;
    Unit<CNavalUnit>(enemy, 2, 5);  // not raiding
    CConvoyPathFinder finder;
    finder.country = 1;
    CNeighbourRecord record{2, kConnectionNormal, 0};
    P(2).convoy_date.year = -1;  // long ago
    EXPECT_FLOAT_EQ(finder.StepCost(nullptr, &P(1), &P(2), record), 4.0f);
    P(2).convoy_date = CGameDate{};
    P(2).convoy_date.day = -10;  // ten days ago: four days left
    EXPECT_FLOAT_EQ(finder.StepCost(nullptr, &P(1), &P(2), record), 5.0f * 4 + 4.0f);
}

// The air finder's own loop leaves out a neighbour reached at no more than the current cost when
// its step cannot cost less than 0; the shared loop, run through the virtual hooks for a finder
// derived from it, tests every step. On maps with loops, anti-air levels below 0 in enemy land
// and every kind of holder, both give the same path for every request.
TEST_F(PathFinderTest, AirFinderSkippingStepsThatCannotImproveFindsTheSharedLoopsPaths)
{
    struct CSharedLoopAir : CAirPathFinder {};
    {
        // 1 (own) - 3 (own) - 2 (enemy) - 4 (enemy goal) in a line, 1 - 2 direct. The step into 2
        // costs less than 0; 2 is first reached from 1 at below 3's cost, then, when 3 is taken
        // from the open list, more cheaply through 3 (on the way to the goal, whose steep step
        // keeps it back): that neighbour reached at no more than 3's cost must be priced.
        MakeProvinces(5);
        for (int32_t i : {1, 3, 2, 4})
            Place(i, i == 1 ? 0 : i == 3 ? 50 : i == 2 ? 100 : 150, 0);
        Link(1, 3);
        Link(3, 2);
        Link(1, 2);
        Link(2, 4);
        CCountry* own = Country(1);
        CCountry* enemy = Country(2);
        War(own, enemy);
        for (int32_t i : {1, 3})
            Hold(i, own);
        for (int32_t i : {2, 4})
            Hold(i, enemy);
        const float direct = GetNeighbourStepDistance(&P(1), &P(2), P(1).neighbours[1]);
        const float across = GetNeighbourStepDistance(&P(3), &P(2), P(3).neighbours[1]);
        for (int32_t i : {2, 4}) {
            auto* antiAir = new CBuilding(kBuildingAntiAir);
            antiAir->current_size = i == 2 ? -(direct + across) / 3.0f : 1000.0f;
            P(i).SetBuilding(kBuildingAntiAir, antiAir);
        }
        CAirUnit* air = Unit<CAirUnit>(own, 1);
        CAirPathFinder finder;
        ASSERT_TRUE(finder.FindPath(air, &P(1), &P(4)));
        EXPECT_EQ(Path(finder), (std::vector<int32_t>{3, 2, 4}));
        TearDown();
    }
    constexpr int32_t kCount = 14;
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int32_t world = 0; world < 30; ++world) {
        TearDown();
        PathOpenList.count = 0;
        MakeProvinces(kCount);
        CCountry* own = Country(1);
        CCountry* enemy = Country(2);
        CCountry* friendly = Country(3);
        Country(4);  // neutral
        War(own, enemy);
        Ally({own, friendly});
        for (int32_t i = 1; i < kCount; ++i) {
            Place(i, int32_t(next(1000)) + i, int32_t(next(1000)));
            if (i > 1)
                Link(i, 1 + int32_t(next(uint32_t(i - 1))));
        }
        for (int32_t k = 0; k < kCount; ++k) {
            const int32_t a = 1 + int32_t(next(kCount - 1));
            const int32_t b = 1 + int32_t(next(kCount - 1));
            if (a != b)
                Link(a, b);
        }
        for (int32_t i = 1; i < kCount; ++i) {
            Hold(i, CountryTable[1 + next(4)]);
            auto* antiAir = new CBuilding(kBuildingAntiAir);
            const float levels[] = {-2.0f, 0.0f, 0.5f, 3.0f};
            antiAir->current_size = levels[next(4)];
            P(i).SetBuilding(kBuildingAntiAir, antiAir);
        }
        // One enemy province whose level makes the step from its nearest neighbour cost less than
        // 0, while every loop through it still costs more (a loop enters it once and leaves it
        // once): the searches end.
        const int32_t sink = 2 + int32_t(next(kCount - 2));
        Hold(sink, enemy);
        float nearest = 1.0e9f;
        for (const CNeighbourRecord& record : P(sink).neighbours)
            nearest = std::min(nearest, GetNeighbourStepDistance(&P(record.id), &P(sink), record));
        P(sink).buildings[kBuildingAntiAir]->current_size = -0.8f * nearest;
        CAirUnit* air = Unit<CAirUnit>(own, 1);
        for (int32_t from = 1; from < kCount; ++from)
            for (int32_t to = 1; to < kCount; ++to) {
                // A step below 0 can leave search fields behind (as the walk from the start
                // leaves them); each search here starts on a clean map.
                auto clean = [&] {
                    for (int32_t i = 0; i < kCount; ++i)
                        P(i).path_parent = nullptr, P(i).path_cost = P(i).path_estimate = 0.0f, P(i).path_in_open = 0;
                };
                CAirPathFinder own;
                CSharedLoopAir shared;
                clean();
                const bool found = own.FindPath(air, &P(from), &P(to));
                clean();
                ASSERT_EQ(found, shared.FindPath(air, &P(from), &P(to))) << world << ": " << from << " " << to;
                ASSERT_EQ(Path(own), Path(shared)) << world << ": " << from << " " << to;
            }
    }
}

}  // namespace

TEST_F(PathFinderTest, AnEnemyArmyWeighsOnAPathOnlyWhereTheMoversOwnerSeesIt)
{
    // 1 to 9 over 2, 3 or over 4, 5 at the same cost. The mover's country holds 1 alone and sees 2
    // and 4 beside it; an enemy army stands on the way taken when nothing weighs, two steps out.
    const TwoWaysAtWar world = MakeTwoWaysAtWar();
    CCountry* a = world.mover;
    CCountry* enemy = world.enemy;
    const auto find = [&] { return PathFromOneToNine(world.army); };
    const std::vector<int32_t> free = find();
    ASSERT_EQ(free.size(), 3u);
    const int32_t blocked = free[1];
    const std::vector<int32_t> around = blocked == 3 ? std::vector<int32_t>{4, 5, 9} : std::vector<int32_t>{2, 3, 9};
    Unit<CLandUnit>(enemy, blocked);
    const auto screenShows = [this](uint8_t shown) {
        for (int32_t id = 0; id < 10; ++id)
            P(id).visible = shown;
    };
    // Out of the owner's sight the army adds nothing, whatever this machine's screen shows.
    for (uint8_t shown : {0, 1}) {
        screenShows(shown);
        EXPECT_EQ(find(), free) << "screen shows " << int(shown);
    }
    // A scout of the owner's in 9 sees the land beside it: the army costs 10 more, the other way wins.
    CLandUnit* scout = Unit<CLandUnit>(a, 0);
    scout->province = 9;
    a->units.AddTail(scout);
    EXPECT_TRUE(IsProvinceInSightOf(*a, blocked));
    for (uint8_t shown : {0, 1}) {
        screenShows(shown);
        EXPECT_EQ(find(), around) << "screen shows " << int(shown);
    }
    a->units.Remove(scout);
    scout->province = 0;
}
