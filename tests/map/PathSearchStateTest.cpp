// What the search keeps between two searches: nothing but what the walk from the start would
// have left, and no answer about a country.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "map/Building.h"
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

// An air search that found no path is answered again without searching while each step out of
// what it reached is still refused; any change that opens one must be seen by the next request.
struct AirReopening {
    std::string name;
    std::function<void(CCountry* own, CCountry* neutral, CCountry* enemy, CProvince* ps, CUnit* fleet)> open;
    std::vector<int32_t> path;  // after the change; empty: still no path
};

TEST_F(PathSearchStateTest, AKeptFailedAirSearchSeesEveryChangeThatOpensAWay)
{
    const std::vector<AirReopening> cases = {
        {"war on the neutral in the way", [](CCountry* own, CCountry* neutral, CCountry*, CProvince*, CUnit*) {
             own->diplomacy->relations[neutral->GetIndex()].at_war = 1;
             neutral->diplomacy->relations[own->GetIndex()].at_war = 1;
             own->diplomacy->UpdateAtWarFlag();
             neutral->diplomacy->UpdateAtWarFlag();
         }, {2, 3}},
        {"the province in the way taken", [](CCountry* own, CCountry*, CCountry*, CProvince* ps, CUnit*) {
             ps[2].controller = own;
         }, {2, 3}},
        {"the enemy fleet leaves the strait", [](CCountry*, CCountry*, CCountry*, CProvince* ps, CUnit* fleet) {
             ps[4].units.Remove(fleet);
         }, {3}},
        {"the fleet only retreats through it", [](CCountry*, CCountry*, CCountry*, CProvince*, CUnit* fleet) {
             fleet->retreating = true;
         }, {3}},
        {"access to the neutral, still no way on to the enemy",
         [](CCountry* own, CCountry* neutral, CCountry*, CProvince*, CUnit*) {
             own->diplomacy->relations[neutral->GetIndex()].military_access = 1;
         }, {}},
    };
    for (const AirReopening& c : cases) {
        SCOPED_TRACE(c.name);
        // 1 (own) - 2 (neutral) - 3 (enemy), and 1 - 3 across a strait (sea 4) an enemy fleet holds.
        MakeProvinces(5);
        Link(1, 2);
        Link(2, 3);
        Link(1, 3, kConnectionSea, 4);
        Sea(4);
        CCountry* own = Country(1);
        CCountry* neutral = Country(2);
        CCountry* enemy = Country(3);
        Hold(1, own);
        Hold(2, neutral);
        Hold(3, enemy);
        War(own, enemy);
        CUnit* fleet = Unit<CNavalUnit>(enemy, 4);
        CAirUnit* air = Unit<CAirUnit>(own, 1);
        CAirPathFinder finder;
        EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3)));
        EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3))) << "the kept answer";
        c.open(own, neutral, enemy, &P(0), fleet);
        EXPECT_EQ(finder.FindPath(air, &P(1), &P(3)), !c.path.empty());
        EXPECT_EQ(Path(finder), c.path);
        // The same as a search that keeps nothing.
        CAirPathFinder::ForgetFailures();
        EXPECT_EQ(finder.FindPath(air, &P(1), &P(3)), !c.path.empty());
        EXPECT_EQ(Path(finder), c.path);
        EXPECT_TRUE(SearchFieldsClear());
        TearDown();
    }
}

// A failed air search answers a request from its start toward another goal too, while the goal
// lies outside what it reached and each step out of that is refused for the new goal.
struct AirOtherGoal {
    std::string name;
    int32_t goal;
    std::function<void(CCountry* own, CCountry* neutral)> change;
    std::vector<int32_t> path;  // empty: no path
    bool kept;                  // answered with the kept failure
};

TEST_F(PathSearchStateTest, AFailedAirSearchAnswersAnotherGoalOnlyWhileItsStepsOutStayRefusedForThatGoal)
{
    const std::vector<AirOtherGoal> cases = {
        {"past the other neutral", 5, [](CCountry*, CCountry*) {}, {}, true},
        {"past the other neutral, now at war with it", 5, [this](CCountry* own, CCountry* neutral) {
             War(own, neutral);
         }, {4, 5}, false},
        {"inside what it reached", 6, [](CCountry*, CCountry*) {}, {6}, false},
        // Only a goal may be entered past an enemy army on an ally's ground.
        {"the ally's ground an enemy army stands on", 7, [](CCountry*, CCountry*) {}, {7}, false},
    };
    for (const AirOtherGoal& c : cases) {
        SCOPED_TRACE(c.name);
        // From our 1: past one neutral's 2 to its 3, past another's 4 to its 5, to our 6, and to
        // the ally's 7, where an enemy army stands.
        MakeProvinces(8);
        Link(1, 2);
        Link(2, 3);
        Link(1, 4);
        Link(4, 5);
        Link(1, 6);
        Link(1, 7);
        CCountry* own = Country(1);
        CCountry* closed = Country(2);
        CCountry* neutral = Country(3);
        CCountry* ally = Country(4);
        CCountry* enemy = Country(5);
        Ally({own, ally});
        War(own, enemy);
        Hold(1, own);
        Hold(2, closed);
        Hold(3, closed);
        Hold(4, neutral);
        Hold(5, neutral);
        Hold(6, own);
        Hold(7, ally);
        Unit<CLandUnit>(enemy, 7);
        CAirUnit* air = Unit<CAirUnit>(own, 1);
        CAirPathFinder::ForgetFailures();
        CAirPathFinder finder;
        EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3)));
        c.change(own, neutral);
        const uint64_t kept = CAirPathFinder::KeptFailureAnswers();
        EXPECT_EQ(finder.FindPath(air, &P(1), &P(c.goal)), !c.path.empty());
        EXPECT_EQ(Path(finder), c.path);
        EXPECT_EQ(CAirPathFinder::KeptFailureAnswers(), kept + (c.kept ? 1 : 0));
        EXPECT_TRUE(SearchFieldsClear());
        // The same as a search that keeps nothing.
        CAirPathFinder::ForgetFailures();
        EXPECT_EQ(finder.FindPath(air, &P(1), &P(c.goal)), !c.path.empty());
        EXPECT_EQ(Path(finder), c.path);
        TearDown();
    }
}

// An air search that found a path is answered again with it while every answer the search was
// given stands; a change of any of them must be seen by the next request, and the answer is the
// search's own.
struct AirDetour {
    std::string name;
    std::function<void(CCountry* own, CCountry* ally, CCountry* enemy, CProvince* ps)> change;
    std::vector<int32_t> path;  // after the change; empty: no path
};

TEST_F(PathSearchStateTest, AKeptAirPathSeesEveryChangeOfWhatItsSearchAsked)
{
    auto peace = [](CCountry* a, CCountry* b) {
        a->diplomacy->relations[b->GetIndex()].at_war = 0;
        b->diplomacy->relations[a->GetIndex()].at_war = 0;
        a->diplomacy->UpdateAtWarFlag();
        b->diplomacy->UpdateAtWarFlag();
    };
    const std::vector<AirDetour> cases = {
        {"nothing changes", [](CCountry*, CCountry*, CCountry*, CProvince*) {}, {2, 5}},
        {"anti-air raised in the enemy's province on the way",
         [](CCountry*, CCountry*, CCountry*, CProvince* ps) {
             ps[2].buildings[kBuildingAntiAir]->current_size = 5.0f;
         }, {3, 4, 5}},
        {"an enemy fleet enters the strait on the way",
         [this](CCountry*, CCountry*, CCountry* enemy, CProvince*) { Unit<CNavalUnit>(enemy, 6); }, {3, 4, 5}},
        {"the ally, whose base it leaves, makes peace with the enemy",
         [&](CCountry*, CCountry* ally, CCountry* enemy, CProvince*) { peace(ally, enemy); }, {3, 4, 5}},
        {"the owner makes peace with the enemy",
         [&](CCountry* own, CCountry*, CCountry* enemy, CProvince*) { peace(own, enemy); }, {3, 4, 5}},
        {"the province on the way is left out of the map",
         [](CCountry*, CCountry*, CCountry*, CProvince* ps) { ps[2].ignored = 1; }, {3, 4, 5}},
        {"the ally takes the province on the way", [](CCountry*, CCountry* ally, CCountry*, CProvince* ps) {
             ps[2].controller = ally;
         }, {2, 5}},
        {"the alliance with the goal's holder breaks up", [](CCountry* own, CCountry* ally, CCountry*, CProvince*) {
             for (CCountry* c : {own, ally})
                 c->alliance = nullptr;
             own->diplomacy->relations[ally->GetIndex()].allied = 0;
             ally->diplomacy->relations[own->GetIndex()].allied = 0;
         }, {}},
        {"a hostile unit in our province on the detour",
         [this](CCountry*, CCountry*, CCountry* enemy, CProvince*) { Unit<CLandUnit>(enemy, 3); }, {2, 5}},
    };
    for (const AirDetour& c : cases) {
        SCOPED_TRACE(c.name);
        // From the ally's base 1 to the ally's 5: over the enemy's 2 and a strait (sea 6), or round
        // by our 3 and 4. The enemy's 2 has anti-air of no strength.
        MakeProvinces(7);
        Place(1, 0, 0);
        Place(2, 100, 0);
        Place(5, 200, 0);
        Place(3, 0, 100);
        Place(4, 200, 100);
        Link(1, 2);
        Link(2, 5, kConnectionSea, 6);
        Link(1, 3);
        Link(3, 4);
        Link(4, 5);
        Sea(6);
        CCountry* own = Country(1);
        CCountry* ally = Country(2);
        CCountry* enemy = Country(3);
        Ally({own, ally});
        War(own, enemy);
        War(ally, enemy);
        Hold(1, ally);
        Hold(2, enemy);
        Hold(3, own);
        Hold(4, own);
        Hold(5, ally);
        auto* antiAir = new CBuilding(kBuildingAntiAir);
        antiAir->current_size = 0.0f;
        P(2).SetBuilding(kBuildingAntiAir, antiAir);
        CAirUnit* air = Unit<CAirUnit>(own, 1);
        CAirPathFinder finder;
        ASSERT_TRUE(finder.FindPath(air, &P(1), &P(5)));
        EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 5}));
        const uint64_t kept = CAirPathFinder::KeptPathAnswers();
        ASSERT_TRUE(finder.FindPath(air, &P(1), &P(5)));
        EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 5}));
        EXPECT_EQ(CAirPathFinder::KeptPathAnswers(), kept + 1) << "the kept path";
        c.change(own, ally, enemy, &P(0));
        EXPECT_EQ(finder.FindPath(air, &P(1), &P(5)), !c.path.empty());
        EXPECT_EQ(Path(finder), c.path);
        const bool unchanged = c.path == std::vector<int32_t>{2, 5} && c.name == "nothing changes";
        EXPECT_EQ(CAirPathFinder::KeptPathAnswers(), kept + (unchanged ? 2 : 1)) << "searched again";
        // The same as a search that keeps nothing.
        CAirPathFinder::ForgetFailures();
        EXPECT_EQ(finder.FindPath(air, &P(1), &P(5)), !c.path.empty());
        EXPECT_EQ(Path(finder), c.path);
        EXPECT_TRUE(SearchFieldsClear());
        TearDown();
    }
}

TEST_F(PathSearchStateTest, AnAirUnitsKeptPathsAreItsLastSixteenRequestsEachAnsweredWithItsOwnPath)
{
    // Our provinces 1 to 20 in a row; the unit at 1 asks for 2, 3, ... 18: seventeen requests,
    // one more than it keeps, so the first gives way to the last.
    MakeProvinces(21);
    CCountry* own = Country(1);
    for (int32_t i = 1; i <= 20; ++i) {
        Place(i, 100 * i, 0);
        Hold(i, own);
        if (i > 1)
            Link(i - 1, i);
    }
    CAirUnit* air = Unit<CAirUnit>(own, 1);
    CAirPathFinder finder;
    // The paths kept by the tests before, of units of the same ids, are forgotten.
    CAirPathFinder::ForgetFailures();
    auto line = [](int32_t goal) {
        std::vector<int32_t> path;
        for (int32_t i = 2; i <= goal; ++i)
            path.push_back(i);
        return path;
    };
    // Whether the request was answered with a kept path, which must be the searched one.
    auto answered = [&](int32_t goal) {
        const uint64_t before = CAirPathFinder::KeptPathAnswers();
        EXPECT_TRUE(finder.FindPath(air, &P(1), &P(goal))) << goal;
        EXPECT_EQ(Path(finder), line(goal)) << goal;
        return CAirPathFinder::KeptPathAnswers() != before;
    };
    for (int32_t goal = 2; goal <= 18; ++goal)
        EXPECT_FALSE(answered(goal)) << goal;
    // The same request again keeps its place: 18 does not push 3 out.
    EXPECT_TRUE(answered(18));
    for (int32_t goal = 18; goal >= 3; --goal)
        EXPECT_TRUE(answered(goal)) << goal;
    // The first, searched again, takes the place of the oldest kept one, 3; then 3 takes 4's and
    // 4 takes 5's.
    EXPECT_FALSE(answered(2));
    EXPECT_TRUE(answered(2));
    EXPECT_FALSE(answered(3));
    EXPECT_FALSE(answered(4));
    for (int32_t goal = 6; goal <= 18; ++goal)
        EXPECT_TRUE(answered(goal)) << goal;
    EXPECT_FALSE(answered(5));
    EXPECT_TRUE(SearchFieldsClear());
}

TEST_F(PathSearchStateTest, AnAirPathNotKeptLeavesNothingOfItsAnswersToThePathKeptNext)
{
    // Our 1 - 2 - 3 in a row, and 4 beside 2 held by a country outside the table: a search that
    // looks at 4 keeps nothing. From 1 to 3 it does (2 is taken from the open list); from 1 to 2 it
    // does not, and that path is kept and answered alone.
    MakeProvinces(5);
    CCountry* own = Country(1);
    CCountry stray(2);
    for (int32_t i = 1; i <= 3; ++i) {
        Place(i, 100 * i, 0);
        Hold(i, own);
    }
    Place(4, 200, 100);
    P(4).controller = &stray;
    Link(1, 2);
    Link(2, 3);
    Link(2, 4);
    CAirUnit* air = Unit<CAirUnit>(own, 1);
    CAirPathFinder finder;
    CAirPathFinder::ForgetFailures();
    const uint64_t kept = CAirPathFinder::KeptPathAnswers();
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(finder.FindPath(air, &P(1), &P(3)));
        EXPECT_EQ(Path(finder), (std::vector<int32_t>{2, 3}));
    }
    EXPECT_EQ(CAirPathFinder::KeptPathAnswers(), kept) << "nothing kept with the stray's province";
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(finder.FindPath(air, &P(1), &P(2)));
        EXPECT_EQ(Path(finder), (std::vector<int32_t>{2}));
    }
    EXPECT_EQ(CAirPathFinder::KeptPathAnswers(), kept + 1) << "the path to 2 kept";
    // Once a neutral takes 2, the kept answer is seen to fail: the kept questions are of the
    // second search, 2's controller among them.
    P(2).controller = Country(3);
    EXPECT_FALSE(finder.FindPath(air, &P(1), &P(2)));
    EXPECT_EQ(CAirPathFinder::KeptPathAnswers(), kept + 1);
    EXPECT_TRUE(SearchFieldsClear());
    CAirPathFinder::ForgetFailures();
}

TEST_F(PathSearchStateTest, AFailedAirSearchIsSearchedAgainWhereAStepMayCostNothing)
{
    // 1 and 2 share a point with the goal 3, which a neutral holds. Over the enemy's 2 the step
    // costs its anti-air; once 2 is ours it costs nothing, 2 is reached at an estimate of 0 and the
    // reset leaves its fields as the walk from the start leaves them. No kept answer may skip that.
    MakeProvinces(4);
    for (int32_t i = 1; i <= 3; ++i)
        Place(i, 0, 0);
    Link(1, 2);
    Link(2, 3);
    CCountry* own = Country(1);
    CCountry* enemy = Country(2);
    War(own, enemy);
    Hold(1, own);
    Hold(2, enemy);
    Hold(3, Country(3));
    auto* antiAir = new CBuilding(kBuildingAntiAir);
    antiAir->current_size = 1.0f;
    P(2).SetBuilding(kBuildingAntiAir, antiAir);
    CAirUnit* air = Unit<CAirUnit>(own, 1);
    CAirPathFinder finder;
    EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3)));
    EXPECT_TRUE(SearchFieldsClear());
    P(2).controller = own;
    EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3)));
    EXPECT_EQ(P(2).path_parent, &P(1)) << "searched again";
    P(2).path_parent = nullptr;
}

TEST_F(PathSearchStateTest, AKeptFailedAirSearchIsSearchedAgainOnceAnEnemyAntiAirLevelFallsBelowZero)
{
    // 1 (own) - 2 (enemy, anti-air) - 3 (neutral goal, closed) - 4 (own, anti-air). The kept
    // answer stands while 2's level is at least 0 and whatever ours is; below 0 the step into 2
    // costs less than nothing, 2 is reached at an estimate of 0 and the reset leaves its fields
    // as the walk from the start leaves them: only a search again does that.
    MakeProvinces(5);
    Link(1, 2);
    Link(2, 3);
    Link(1, 4);
    CCountry* own = Country(1);
    CCountry* enemy = Country(2);
    War(own, enemy);
    Hold(1, own);
    Hold(2, enemy);
    Hold(3, Country(3));
    Hold(4, own);
    CBuilding* enemyAntiAir = new CBuilding(kBuildingAntiAir);
    enemyAntiAir->current_size = 1.0f;
    P(2).SetBuilding(kBuildingAntiAir, enemyAntiAir);
    CBuilding* ownAntiAir = new CBuilding(kBuildingAntiAir);
    ownAntiAir->current_size = 1.0f;
    P(4).SetBuilding(kBuildingAntiAir, ownAntiAir);
    CAirUnit* air = Unit<CAirUnit>(own, 1);
    CAirPathFinder finder;
    EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3)));
    ownAntiAir->current_size = -1.0e6f;
    EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3)));
    EXPECT_TRUE(SearchFieldsClear()) << "our own level is in no step's cost";
    enemyAntiAir->current_size = -1.0e6f;
    EXPECT_FALSE(finder.FindPath(air, &P(1), &P(3)));
    EXPECT_EQ(P(2).path_parent, &P(1)) << "searched again";
    P(2).path_parent = nullptr;
}

}  // namespace
