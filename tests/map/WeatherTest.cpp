// The weather update on small maps: seasons, patterns, placement and its own generator.
#include <gtest/gtest.h>

#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "map/Weather.h"
#include "map/WeatherPattern.h"
#include "platform/Random.h"
#include "platform/SharedRandom.h"

namespace {

class WeatherTest : public ::testing::Test {
protected:
    void Make(int32_t count)
    {
        provinces_ = new CProvince[count];
        for (int32_t i = 0; i < count; ++i) {
            provinces_[i].SetIdentifier(static_cast<uint32_t>(i));
            provinces_[i].climate = 3;
            provinces_[i].bounding_box[0] = provinces_[i].bounding_box[2] = i * 100;
        }
        ProvinceArray = provinces_;
        ProvinceCount = count;
    }
    void Link(int32_t a, int32_t b)
    {
        provinces_[a].AddNeighbour(b);
        provinces_[b].AddNeighbour(a);
    }
    void TearDown() override
    {
        ClearWeatherPatterns();
        StaticWeather = false;
        delete[] provinces_;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
    }
    CProvince& P(int32_t id) { return provinces_[id]; }

    CProvince* provinces_ = nullptr;
};

TEST(WeatherRules, SeasonsDirectionsAndRings)
{
    CProvince north, south;
    north.army_position[1] = 100;
    south.army_position[1] = 8000;
    struct Row {
        int32_t climate;
        int32_t month;
        bool northern;
        bool winter, freeze, thaw, warm, rainy, dry;
    };
    const Row rows[] = {
        {3, 0, true, true, false, false, false, false, false},
        {3, 10, true, false, true, false, false, false, false},
        {3, 9, true, false, false, false, true, false, false},
        {3, 2, true, false, false, true, false, false, false},
        {3, 6, false, true, false, false, false, false, false},
        {1, 3, true, true, false, false, false, false, false},
        {1, 4, true, false, false, true, false, false, false},
        {4, 9, true, false, true, false, false, false, false},
        {4, 9, false, false, false, true, false, false, false},
        {5, 0, true, false, false, false, true, true, false},
        {5, 6, true, false, false, false, true, false, true},
        {5, 0, false, false, false, false, true, false, true},
        {6, 5, false, false, false, false, true, true, false},
        {7, 0, false, false, false, false, true, true, false},
        {8, 0, true, false, false, false, true, false, true},
    };
    for (const Row& r : rows) {
        CProvince& p = r.northern ? north : south;
        p.climate = r.climate;
        SCOPED_TRACE(testing::Message() << "climate " << r.climate << " month " << r.month << " north " << r.northern);
        EXPECT_EQ(IsWinterMonth(r.month, p), r.winter);
        EXPECT_EQ(IsFreezeStartMonth(r.month, p), r.freeze);
        EXPECT_EQ(IsThawMonth(r.month, p), r.thaw);
        EXPECT_EQ(IsWarmSeason(r.month, p), r.warm);
        EXPECT_EQ(IsRainySeason(r.month, p), r.rainy);
        EXPECT_EQ(IsDrySeason(r.month, p), r.dry);
    }

    // Directions: y grows downward, so "north" (0) follows increasing y.
    struct Dir {
        int32_t dx, dy, code;
    };
    const Dir dirs[] = {{10, 30, 0}, {10, 20, 1}, {10, 0, 3}, {10, -20, 3}, {10, -21, 4}, {0, 5, 0}, {0, 0, 4},
                        {-10, -30, 4}, {-10, -5, 5}, {-10, 0, 7}, {-10, 20, 7}, {-10, 21, 0}};
    for (const Dir& d : dirs) {
        CProvince a, b;
        b.bounding_box[0] = b.bounding_box[2] = d.dx;
        b.bounding_box[1] = b.bounding_box[3] = d.dy;
        EXPECT_EQ(GetWeatherDirection(a, b), d.code) << d.dx << "," << d.dy;
    }
    EXPECT_TRUE(AreHeadingsAdjacent(0, 7));
    EXPECT_TRUE(AreHeadingsAdjacent(7, 0));
    EXPECT_TRUE(AreHeadingsAdjacent(3, 3));
    EXPECT_FALSE(AreHeadingsAdjacent(2, 4));
}

TEST_F(WeatherTest, InitPlacesByTheValueAndSkipsUnfitProvinces)
{
    Make(10);
    for (int32_t i = 0; i < 10; ++i)
        P(i).weather = WEATHER_FROZEN;
    CWeatherPattern pattern;
    pattern.counter = 5;
    InitWeatherPattern(&pattern, 17);
    EXPECT_EQ(pattern.centre, 9);
    EXPECT_EQ(pattern.heading, 1);
    EXPECT_EQ(pattern.speed, 3);
    EXPECT_EQ(pattern.counter, 5);
    EXPECT_EQ(P(9).weather, WEATHER_SNOWING);

    // Bad weather, lakes, ignored, arid and dry Mediterranean provinces are passed; after 9 comes 1.
    CWeatherPattern next;
    P(1).terrain = TERRAIN_RIVER;
    P(2).ignored = 1;
    P(3).climate = 8;
    P(4).climate = 5;
    P(4).army_position[1] = 0;
    InitWeatherPattern(&next, 17);  // month 0: not dry in the north
    EXPECT_EQ(next.centre, 4);
    EXPECT_EQ(P(4).weather, WEATHER_SNOWING);

    // Nothing fits: the pattern stays empty.
    for (int32_t i = 0; i < 10; ++i)
        P(i).ignored = 1;
    CWeatherPattern none;
    InitWeatherPattern(&none, 3);
    EXPECT_EQ(none.centre, 0);
    EXPECT_TRUE(none.provinces.IsEmpty());
}

TEST_F(WeatherTest, StaticWeatherTargetsAndTheThreadGenerator)
{
    Make(10);
    for (int32_t i = 0; i < 10; ++i)
        P(i).weather = WEATHER_RAINING;
    StaticWeather = true;
    UpdateWeather(5);
    EXPECT_TRUE(WeatherPatterns.IsEmpty());
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(P(i).weather, WEATHER_RAINING);

    // Every province ignored: still one pattern is wanted, and only one is made per update.
    StaticWeather = false;
    for (int32_t i = 0; i < 10; ++i)
        P(i).ignored = 1;
    plat::SeedRandom(77);
    const uint32_t before = plat::RandomState();
    UpdateWeather(5);
    UpdateWeather(6);
    EXPECT_EQ(WeatherPatterns.GetCount(), 1);
    EXPECT_EQ(plat::RandomState(), before);
    EXPECT_EQ(WeatherPatterns.head->value->GetId(), CObjectId(kKindWeatherPatternMade, 1));

    // A map of one province places nothing and does not divide by zero.
    TearDown();
    Make(1);
    UpdateWeather(9);
    ASSERT_EQ(WeatherPatterns.GetCount(), 1);
    EXPECT_EQ(WeatherPatterns.head->value->centre, 0);
}

TEST_F(WeatherTest, GroundPassBySeason)
{
    // Month 0 without a timer: temperate north is winter, tropical warm, muddy climate winter.
    Make(6);
    StaticWeather = false;
    struct Row {
        int32_t climate, weather, expected;
    };
    // Not in a pattern: rain clears, snow freezes.
    const Row rows[] = {{3, WEATHER_CLEAR, WEATHER_FROZEN}, {3, WEATHER_RAINING, WEATHER_FROZEN},
                        {7, WEATHER_SNOWING, WEATHER_CLEAR} /* thaws to rain, which clears */, {7, WEATHER_FROZEN, WEATHER_CLEAR},
                        {7, WEATHER_RAINING, WEATHER_CLEAR}, {3, WEATHER_STORM, WEATHER_FROZEN}};
    for (int32_t i = 0; i < 6; ++i) {
        P(i).climate = rows[i].climate;
        P(i).weather = rows[i].weather;
        P(i).ignored = 1;
    }
    // A special pattern never counts toward the target.
    auto* keep = new CWeatherPattern;
    keep->special = true;
    WeatherPatterns.AddTail(keep);
    auto* regular = new CWeatherPattern;
    regular->provinces.AddTail(0);
    regular->centre = 0;
    WeatherPatterns.AddTail(regular);
    // Every province ignored: the one regular pattern meets the target, none is made.
    UpdateWeather(1);
    for (int32_t i = 1; i < 6; ++i)
        EXPECT_EQ(P(i).weather, rows[i].expected) << i;
}

TEST_F(WeatherTest, OnlyMuddyWarmProvincesDraw)
{
    // One muddy tropical province draws once in the ground pass; the rest draw nothing there.
    Make(4);
    for (int32_t i = 0; i < 4; ++i) {
        P(i).climate = 7;
        P(i).ignored = 1;
    }
    auto* pattern = new CWeatherPattern;
    pattern->special = true;
    WeatherPatterns.AddTail(pattern);
    auto* regular = new CWeatherPattern;  // empty: draws r1, then places by it
    WeatherPatterns.AddTail(regular);
    // With seeds where a draw would clear the mud, the ground pass is the only draw before r1.
    int cleared = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        P(2).weather = WEATHER_MUDDY;
        UpdateWeather(seed);
        plat::CSharedRandom r(seed);
        const bool expect = r.Next() % 12 == 0;
        EXPECT_EQ(P(2).weather, expect ? WEATHER_CLEAR : WEATHER_MUDDY) << seed;
        cleared += expect;
    }
    EXPECT_GT(cleared, 0);
}

TEST_F(WeatherTest, PatternMovesSpreadsAndLosesItsCentre)
{
    // A row of five: 1-2-3-4-5, y growing, so each step is heading 0.
    Make(6);
    for (int32_t i = 1; i < 6; ++i) {
        P(i).bounding_box[0] = P(i).bounding_box[2] = 0;
        P(i).bounding_box[1] = P(i).bounding_box[3] = i * 100;
        P(i).climate = 7;  // warm, no winter, tropical
        P(i).army_position[1] = 100;
    }
    Link(1, 2);
    Link(2, 3);
    Link(3, 4);
    Link(4, 5);
    EXPECT_EQ(GetProvinceRingDistance(P(1), 1), 0);
    EXPECT_EQ(GetProvinceRingDistance(P(2), 1), 1);
    EXPECT_EQ(GetProvinceRingDistance(P(3), 1), 2);
    EXPECT_EQ(GetProvinceRingDistance(P(4), 1), 3);

    auto* pattern = new CWeatherPattern;
    pattern->centre = 2;
    pattern->provinces.AddTail(2);
    pattern->heading = 0;
    pattern->speed = 0;
    pattern->counter = 0;
    P(2).weather = WEATHER_RAINING;
    WeatherPatterns.AddTail(pattern);
    P(0).ignored = 1;

    // A seed that keeps the centre (tropical north is not rainy in month 0: div 10) and spreads.
    uint32_t seed = 0;
    for (uint32_t s = 1; s < 1000; ++s) {
        plat::CSharedRandom r(s);
        const int r1 = r.Next();
        const int r2 = r.Next();
        // centre kept; r2 spreads to both neighbours at distance 1 (k = 5)
        if (r1 % 10 != 0 && r2 % 5 == 0) {
            seed = s;
            break;
        }
    }
    ASSERT_NE(seed, 0u);
    UpdateWeather(seed);
    // Both neighbours joined, in neighbour order, and the centre stayed (nothing next to it yet).
    std::vector<int32_t> members;
    for (auto* n = pattern->provinces.head; n; n = n->next)
        members.push_back(n->value);
    EXPECT_EQ(members, (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(P(1).weather, WEATHER_RAINING);
    EXPECT_EQ(P(3).weather, WEATHER_RAINING);
    EXPECT_EQ(pattern->centre, 2);
    EXPECT_EQ(pattern->counter, 1);

    // Next update: member 3 lies at heading 0 and counter >= speed, so the centre moves there
    // (unless it is lost first).
    for (uint32_t s = 1; s < 1000; ++s) {
        plat::CSharedRandom r(s);
        if (r.Next() % 10 != 0) {
            seed = s;
            break;
        }
    }
    UpdateWeather(seed);
    EXPECT_EQ(pattern->centre, 3);
    EXPECT_EQ(pattern->counter, 0);

    // An arid centre is lost on the next update; its weather clears.
    P(3).climate = 8;
    UpdateWeather(seed);
    EXPECT_EQ(pattern->centre, 0);
    EXPECT_EQ(P(3).weather, WEATHER_CLEAR);
    EXPECT_FALSE(pattern->provinces.Contains(3));
}

}  // namespace

namespace {

// An event may kill a pattern by its id, as it kills any object: the weather's list must let it go.
TEST_F(WeatherTest, AKilledPatternLeavesTheList)
{
    Make(4);
    Link(1, 2);
    Link(2, 3);
    auto* killed = new CWeatherPattern;
    auto* kept = new CWeatherPattern;
    WeatherPatterns.AddTail(killed);
    WeatherPatterns.AddTail(kept);
    killed->provinces.AddTail(2);
    delete killed;
    ASSERT_EQ(WeatherPatterns.GetCount(), 1);
    EXPECT_EQ(WeatherPatterns.head->value, kept);
    UpdateWeather(7);
}

}  // namespace
