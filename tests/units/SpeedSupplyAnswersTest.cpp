// A moving army's step time hands its in-supply answer to the organisation step of the same hour.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "country/ResourceIndex.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "engine/KVEvent.h"
#include "map/Building.h"
#include "map/MapFixture.h"
#include "support/TestProvinces.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/SpeedSupplyAnswers.h"

namespace {

// Checks that the in-supply answer a land unit works out for its speed can be handed to its
// organisation step without changing one bit of the result. The fixture sets up two linked
// provinces held by a country at war and sets the constants under which supply, leaders and
// offensives count. The test plays a case once plain and once with the answer handed over, with a
// change of state slipped in between speed and step, then compares the two. Recording is opened
// before GetSpeed and closed after it, the offer follows BeginUnit, and the answers are forgotten
// before the next run.
class SpeedSupplyAnswers : public qvtest::MapFixture {
protected:
    /** 1 - 2 held by a (capital 1), b at war with it. */
    void SetUp() override
    {
        MakeProvinces(3);
        Link(1, 2);
        a = Country(1);
        b = Country(2);
        War(a, b);
        Hold(1, a);
        Hold(2, a);
        a->capital = 1;
        BuildProvinceGraph();
        GameConstants = CGameConstants();
        GameConstants.combat.value[164] = 0.5f;
        GameConstants.combat.value[165] = 3.0f;
        GameConstants.combat.value[207] = 0.5f;
        GameConstants.combat.value[160] = 0.3f;  // a logistics leader's gain
        GameConstants.combat.value[161] = 0.2f;  // the offensive's
        GameConstants.combat.integer[41] = 5;    // an army leader of rank 3 commands five divisions
        for (int i = 62; i <= 73; ++i)
            GameConstants.economy.value[i] = 1.0f;
        std::memset(DifficultyTable, 0, sizeof DifficultyTable);
    }
    void TearDown() override
    {
        // The answers and the constants outlive a test, so both are cleared here and a later test
        // starts without them.
        ForgetSpeedSupplyAnswers();
        GameConstants = CGameConstants();
        MapFixture::TearDown();
    }
    CCountry* a = nullptr;
    CCountry* b = nullptr;
};

// The organisation step after the speed, with the speed's in-supply answer handed over and without:
// the change, the flags and the stocks are the same bits whatever came between the two (what the
// answer reads, and what the first division's value reads, which is asked afresh). `handed`: the
// answer reaches the step; `differs`: the state's step differs from the untouched one, so an answer
// handed wrongly would show.
TEST_F(SpeedSupplyAnswers, TheOrganisationStepTakesTheSpeedsAnswerOnlyWhereNothingItReadsChanged)
{
    struct Case {
        const char* what;
        // Runs after the speed and before the step. It gets the run's own army and division and
        // reaches provinces and countries through the captured fixture.
        std::function<void(CLandUnit& army, CLandDivision& d)> between;
        bool handed;
        bool differs;
    };
    // Lives on the test's stack, so no army may keep a pointer to it; play clears the army's
    // leader at the end of a run.
    CLeader quartermaster;
    quartermaster.rank = 3;
    quartermaster.traits = 1u;  // logistics
    // The answer is withheld where the event count, the army's province, its owner or its battles
    // changed. It is still handed over where stocks, roads, transport load, leader or the
    // division's offensive changed.
    const Case cases[] = {
        {"nothing between", [](CLandUnit&, CLandDivision&) {}, true, false},
        {"an event gave the ground to the enemy",
         [this](CLandUnit&, CLandDivision&) {
             P(1).controller = b;
             // The controller is written directly here, with no event routed, so the count is
             // raised by hand to stand for one.
             ++RoutedEventCount;
         },
         false, true},
        {"the supplies drawn to nothing",
         [this](CLandUnit&, CLandDivision&) { a->DrawSupplies(24.0f * a->stockpile[kResourceSupplies], &P(1), true); },
         true, true},
        {"the army stands in the next province", [](CLandUnit& army, CLandDivision&) { army.province = 2; }, false,
         true},
        {"the army went to another owner",
         [this](CLandUnit& army, CLandDivision& d) {
             army.owner = b;
             army.ownerId = 2;
             d.owner = b;
         },
         false, true},
        {"the roads were bombed", [this](CLandUnit&, CLandDivision&) {
             qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = 0.1f;
         },
         true, true},
        {"the division went on the offensive",
         [](CLandUnit&, CLandDivision& d) { d.offensive_until = CGameDate(0, 0, 0, 3000); }, true, true},
        {"a quartermaster took command", [&](CLandUnit& army, CLandDivision&) { army.leader = &quartermaster; },
         true, true},
        {"the transport load grew", [this](CLandUnit&, CLandDivision&) { a->transport_load = 4; }, true, true},
        {"the army met a battle", [](CLandUnit& army, CLandDivision&) { army.combats.AddTail(nullptr); }, false,
         true},
    };
    struct Outcome {
        float change;
        uint8_t noFuel, noSupplies;
        float oil, supplies;
        bool inSupplyHanded;
    };
    // Plays speed, change and step once. What the cases alter in the world is set back first,
    // since the runs share one fixture. The two ways differ in `hand` alone.
    const auto play = [&](const Case& c, bool hand) {
        P(1).controller = a;
        a->stockpile[kResourceSupplies] = a->stockpile[kResourceOil] = 1000.0f;
        a->transport_capacity = 2;
        // Load equals capacity, 2 of 2, so the case that raises the load to 4 goes beyond what the
        // transport can carry.
        a->transport_load = 2;
        qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = 0.6f;
        CLandUnit* army = Unit<CLandUnit>(a, 1, 0);
        army->province = 1;
        auto* d = new CLandDivision;
        d->owner = a;
        d->unit = army;
        d->organisation = 10.0f;
        d->default_organisation = 30.0f;
        d->supply_consumption = 1.0f;
        d->fuel_consumption = 1.0f;
        d->max_speed = 6.0f;
        army->divisions.AddTail(d);
        if (hand)
            BeginSpeedSupplyAnswers(*army);
        // The speed itself is not used; the call is made for the answer it leaves behind.
        army->GetSpeed(&P(2));
        EndSpeedSupplyAnswers();
        c.between(*army, *d);
        CUnitHourShared shared;
        shared.OpenCarry();
        shared.BeginUnit(*army, true);
        OfferSpeedSupplyAnswers(*army, shared);
        // Read before the step runs, so it shows what the offer did and not what the step found
        // out for itself.
        const bool handedNow = shared.G().inSupplyKnown;
        const float change = d->GetOrganisationChange(true, &shared);
        shared.EndUnit(true);
        shared.CloseCarry();
        ForgetSpeedSupplyAnswers();
        army->leader = nullptr;
        // The battle case puts a null entry in this list, so it is emptied before the army is used
        // again.
        army->combats.RemoveAll();
        return Outcome{change, d->flags[kFlagNoFuel], d->flags[kFlagNoSupplies], a->stockpile[kResourceOil],
                       a->stockpile[kResourceSupplies], handedNow};
    };
    const float untouched = play(cases[0], false).change;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome plain = play(c, false);
        const Outcome handed = play(c, true);
        EXPECT_FALSE(plain.inSupplyHanded);
        EXPECT_EQ(handed.inSupplyHanded, c.handed);
        // Compares bits, because == would let 0 pass for -0 and would call two equal NaNs
        // different.
        EXPECT_EQ(0, std::memcmp(&plain.change, &handed.change, sizeof(float))) << plain.change << " " << handed.change;
        EXPECT_EQ(plain.noFuel, handed.noFuel);
        EXPECT_EQ(plain.noSupplies, handed.noSupplies);
        EXPECT_EQ(plain.oil, handed.oil);
        EXPECT_EQ(plain.supplies, handed.supplies);
        EXPECT_EQ(plain.change != untouched, c.differs) << plain.change << " against " << untouched;
    }
}

}  // namespace
