// Fleets and air groups finding enemy ships: the host's spotting rolls in their order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "database/MiscConstants.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/MapFixture.h"
#include "map/WeatherPattern.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Sends fleets, air groups and an embarking army around a small map. For a spotting roll,
// ExpectedRoll first makes the draws from a seed; the test then seeds the generator again, calls
// the unit and compares both the answer and the generator's state, so one draw too many or too few
// fails even when the answer agrees. Place gives a unit its id and position and records it in
// made, from which TearDown deletes it. The generator is shared, so it must be seeded right before
// the call under test.
class UnitSpottingTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        // 1 an own port on sea 4; 4 and 5 open sea.
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(6);
        own = Country(1);
        enemy = Country(3);
        Hold(1, own);
        Sea(4);
        Sea(5);
        Link(1, 4);
        Link(4, 5);
        P(1).SetPort(4);
        War(own, enemy);
        own->naval_spotting_modifier = 1.0f;
        enemy->naval_spotting_modifier = 1.0f;
    }
    void TearDown() override
    {
        // The carrier fields are all read before the first delete, so no unit is looked at after
        // deleting another may have changed it. Units still aboard a carrier are skipped.
        std::vector<CUnit*> free;
        for (CUnit* u : made)
            if (!u->carrier)
                free.push_back(u);
        for (CUnit* u : free)
            delete u;
        made.clear();
        // The submarine test writes to this global table, so it goes back to its defaults before
        // the next test.
        GameConstants = CGameConstants();
        qvtest::MapFixture::TearDown();
    }
    // A position of 0 leaves the unit out of the province lists. Day and night are both set
    // because a fleet with neither looks for nothing, as one of the skipped cases checks.
    template <typename T>
    T* Place(T* unit, uint32_t at)
    {
        unit->AssignNewId();
        unit->province = at;
        if (at > 0)
            P(static_cast<int32_t>(at)).units.AddTail(unit);
        unit->mission.day = 1;
        unit->mission.night = 1;
        made.push_back(unit);
        return unit;
    }
    // The subs switch turns the whole fleet into submarines, base type and flag together. An empty
    // ship list gives a fleet without divisions, which leaves no pair to roll for.
    CNavalUnit* Fleet(CCountry* owner, uint32_t at, std::vector<std::pair<float, float>> ships, bool subs = false)
    {
        // Each ship: (surface detection, visibility); sub detection follows the surface one.
        auto* fleet = Place(new CNavalUnit(owner), at);
        for (const auto& [detection, visibility] : ships) {
            auto* d = new CNavalDivision;
            d->base_type = subs ? 28 : 21;
            d->flags[kFlagSubmarine] = subs ? 1 : 0;
            d->surface_detection = detection;
            d->sub_detection = detection;
            d->visibility = visibility;
            d->unit = fleet;
            fleet->divisions.AddTail(d);
        }
        return fleet;
    }
    CAirUnit* Wings(uint32_t at, std::vector<float> detections)
    {
        auto* air = Place(new CAirUnit(own), at);
        for (float detection : detections) {
            auto* d = new CAirDivision;
            d->base_type = 16;
            d->surface_detection = detection;
            d->unit = air;
            air->divisions.AddTail(d);
        }
        return air;
    }

    CCountry* own = nullptr;
    CCountry* enemy = nullptr;
    std::vector<CUnit*> made;
};

// The draws a roll over these chances makes from the seed, and whether one of them succeeds.
struct RollOutcome {
    bool found = false;
    uint32_t state = 0;
};
// Stops at the first success, so the final state tells how many draws were made. With chances
// {100, 100} and modulus 10000 a draw of 57 ends the loop after one step, while 4057 goes on to
// the second. A chance at or above the modulus succeeds on the first draw.
RollOutcome ExpectedRoll(uint32_t seed, const std::vector<int32_t>& chances, int32_t modulus)
{
    plat::SeedRandom(seed);
    RollOutcome out;
    for (int32_t c : chances)
        if (plat::Random() % modulus < c) {
            out.found = true;
            break;
        }
    out.state = plat::RandomState();
    return out;
}

// Two hunters against two targets make up to four draws, each with the full pair chance: 20 x 10 x
// 1/2 = 100 in 10000. The half case gives 5 x 1 x 1/2 = 2.5, which becomes 2, and the sure find
// gives 20000, so its first draw ends the roll.
TEST_F(UnitSpottingTest, TheFleetRollDrawsPerShipPairWithItsFactors)
{
    struct Case {
        const char* name;
        float detection, visibility;
        int32_t targetShips;
        bool moving;
        int32_t weather;
        float spotting;
        int32_t chance;  // per pair
    };
    // v = detection x visibility x (1/2 idle, 1/3 moving) x spotting x weather, at least 1, rounded half even.
    const Case cases[] = {
        {"idle", 20.0f, 10.0f, 2, false, WEATHER_CLEAR, 1.0f, 100},
        {"moving", 30.0f, 10.0f, 1, true, WEATHER_CLEAR, 1.0f, 100},
        {"rain halves", 20.0f, 10.0f, 1, false, WEATHER_RAINING, 1.0f, 50},
        {"storm", 20.0f, 10.0f, 1, false, WEATHER_STORM, 1.0f, 10},
        {"controller's modifier", 20.0f, 10.0f, 1, false, WEATHER_CLEAR, 2.5f, 250},
        {"a half rounds to even", 5.0f, 1.0f, 1, false, WEATHER_CLEAR, 1.0f, 2},
        {"never below one", 0.0f, 0.0f, 3, false, WEATHER_CLEAR, 1.0f, 1},
        {"a sure find", 2000.0f, 20.0f, 2, false, WEATHER_CLEAR, 1.0f, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own->naval_spotting_modifier = c.spotting;
        // The weather is set where the target lies, province 5, and not in the hunter's province
        // 4.
        P(5).weather = c.weather;
        CNavalUnit* hunter = Fleet(own, 4, {{c.detection, 0.0f}, {c.detection, 0.0f}});
        std::vector<std::pair<float, float>> ships(static_cast<size_t>(c.targetShips), {0.0f, c.visibility});
        CNavalUnit* target = Fleet(enemy, 5, ships);
        // A step in the path makes the target count as moving, so the factor is 1/3: 30 x 10 / 3 =
        // 100.
        if (c.moving)
            target->movePath.AddTail(4);
        for (uint32_t seed : {1u, 7u, 12345u}) {
            const std::vector<int32_t> chances(static_cast<size_t>(2 * c.targetShips), c.chance);
            const RollOutcome want = ExpectedRoll(seed, chances, 10000);
            plat::SeedRandom(seed);
            EXPECT_EQ(hunter->CanEngage(target, 0), want.found) << seed;
            EXPECT_EQ(plat::RandomState(), want.state) << seed;
        }
    }
}

// The plain pair would be found for certain, since 2000 x 20 x 1/2 exceeds 10000. A false answer
// therefore comes from the rule that a case sets up and not from bad luck, and the unchanged
// generator state shows that no draw was made.
TEST_F(UnitSpottingTest, TheFleetRollIsSkippedWhenTheAnswerIsKnown)
{
    CNavalUnit* hunter = Fleet(own, 4, {{2000.0f, 0.0f}});
    CNavalUnit* target = Fleet(enemy, 5, {{0.0f, 20.0f}});
    struct Case {
        const char* name;
        void (*arrange)(CNavalUnit& hunter, CNavalUnit& target);
        bool found;
    };
    const Case cases[] = {
        {"a retreating target is exposed", [](CNavalUnit&, CNavalUnit& t) { t.retreating = 1; }, true},
        {"a fleet on sea transport looks for nothing",
         [](CNavalUnit& h, CNavalUnit&) { h.mission.type = MISSION_SEA_TRANSPORT; }, false},
        {"a convoy raider looks for nothing", [](CNavalUnit& h, CNavalUnit&) { h.mission.type = MISSION_CONVOY_RAIDING; },
         false},
        {"a hunt for submarines ignores a surface fleet", [](CNavalUnit& h, CNavalUnit&) { h.mission.type = MISSION_ASW; },
         false},
        {"neither day nor night",
         [](CNavalUnit& h, CNavalUnit&) {
             h.mission.day = 0;
             h.mission.night = 0;
         },
         false},
        {"a worn-out fleet on a mission",
         [](CNavalUnit& h, CNavalUnit&) {
             h.mission.type = MISSION_RESERVES;
             h.mission.percentage = 0.5f;
             // 40 of the usual 100 is 0.4, below the 0.5 that the mission sets as its percentage.
             h.divisions.head->value->strength = 40.0f;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change both fleets in place, so they go back to a plain state first. A new
        // CMission also needs its day and night set again.
        hunter->mission = CMission();
        hunter->mission.day = hunter->mission.night = 1;
        hunter->divisions.head->value->strength = 100.0f;
        target->retreating = 0;
        c.arrange(*hunter, *target);
        plat::SeedRandom(3);
        const uint32_t before = plat::RandomState();
        EXPECT_EQ(hunter->CanEngage(target, 0), c.found);
        EXPECT_EQ(plat::RandomState(), before);
    }
    CNavalUnit* empty = Fleet(enemy, 5, {});
    EXPECT_FALSE(hunter->CanEngage(empty, 0));
}

TEST_F(UnitSpottingTest, SubmarinesAreFoundBySubDetectionAndTheHuntersBonus)
{
    GameConstants.combat.value[140] = 0.5f;
    own->mission_efficiency[MISSION_ASW] = 1.0f;
    CNavalUnit* hunter = Fleet(own, 4, {{40.0f, 0.0f}});
    hunter->mission.type = MISSION_ASW;
    hunter->mission.percentage = 0.0f;
    hunter->mission.org = 0.0f;
    CNavalUnit* raider = Fleet(enemy, 5, {{0.0f, 10.0f}}, true);
    raider->mission.type = MISSION_CONVOY_RAIDING;
    GameConstants.mission.value[63] = 1.0f;
    enemy->mission_efficiency[MISSION_CONVOY_RAIDING] = 2.0f;
    raider->lastActiveDate.FromHours(-1000);
    // 40 x 10 x 0.5 idle x (1 / 2) hider = 100; x A 2 = 200; x combat[140] 0.5 = 100.
    const RollOutcome want = ExpectedRoll(99, {100}, 10000);
    plat::SeedRandom(99);
    EXPECT_EQ(hunter->CanEngage(raider, 0), want.found);
    EXPECT_EQ(plat::RandomState(), want.state);
}

TEST_F(UnitSpottingTest, TheAirRollHalvesTheRoundedProductPerWingAndShip)
{
    struct Case {
        float detection, visibility;
        int32_t chance;
    };
    const Case cases[] = {
        {3.0f, 0.5f, 1},    // 1.5 rounds to 2
        {5.0f, 0.5f, 1},    // 2.5 rounds to 2
        {7.0f, 0.5f, 2},    // 3.5 rounds to 4
        {0.0f, 9.0f, 1},    // never below one
        {100.0f, 20.0f, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detection);
        CAirUnit* air = Wings(1, {c.detection, c.detection, c.detection});
        CNavalUnit* target = Fleet(enemy, 5, {{0.0f, c.visibility}, {0.0f, c.visibility}});
        for (uint32_t seed : {2u, 5u, 4242u}) {
            const RollOutcome want = ExpectedRoll(seed, std::vector<int32_t>(6, c.chance), 1000);
            plat::SeedRandom(seed);
            EXPECT_EQ(air->CanSpot(target), want.found) << seed;
            EXPECT_EQ(plat::RandomState(), want.state) << seed;
        }
        target->retreating = 1;
        const uint32_t before = plat::RandomState();
        EXPECT_TRUE(air->CanSpot(target));
        EXPECT_EQ(plat::RandomState(), before);
    }
}

TEST_F(UnitSpottingTest, GoingAboardLeavesTheEntrenchmentBehind)
{
    CNavalUnit* fleet = Fleet(own, 4, {});
    for (int i = 0; i < 2; ++i) {
        auto* d = new CNavalDivision;
        d->base_type = 30;
        fleet->divisions.AddTail(d);
    }
    auto* army = Place(new CLandUnit(own), 1);
    army->divisions.AddTail(new CLandDivision);
    army->dig_in = 3.0f;
    CountryControllerKind[1] = kControllerLocalHuman;
    qvtest::PostedMessages().clear();
    // The same call works both ways: province 4 is the sea where the fleet lies, so the army goes
    // aboard, and province 1 is land, so it goes ashore.
    army->DisembarkAt(4, fleet);
    EXPECT_EQ(army->carrier, fleet);
    EXPECT_EQ(army->dig_in, 0.0f);
    army->DisembarkAt(1, fleet);
    EXPECT_EQ(army->province, 1u);
    ASSERT_EQ(qvtest::PostedMessages().size(), 2u);
    EXPECT_EQ(qvtest::PostedMessages()[0].number, 172) << "going aboard";
    EXPECT_EQ(qvtest::PostedMessages()[1].number, 173) << "landing";
    EXPECT_EQ(qvtest::PostedMessages()[1].target, CObjectId(kKindProvince, 1));
    CountryControllerKind[1] = kControllerComputer;
    qvtest::PostedMessages().clear();
    army->DisembarkAt(4, fleet);
    army->DisembarkAt(1, fleet);
    EXPECT_TRUE(qvtest::PostedMessages().empty()) << "only the local player hears of it";

    CAirUnit* air = Wings(1, {});
    auto* para = Place(new CLandUnit(own), 1);
    para->dig_in = 2.0f;
    air->LoadParatroopers(para);
    EXPECT_EQ(para->dig_in, 0.0f);
    // Dug in again, or the check after the drop would pass on the zero left by the loading.
    para->dig_in = 1.0f;
    air->DropParatroopers(para);
    EXPECT_EQ(para->dig_in, 0.0f);
    EXPECT_EQ(para->province, 1u);
}

}  // namespace
