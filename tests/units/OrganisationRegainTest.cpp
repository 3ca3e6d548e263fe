// A division's hourly upkeep: the fuel and supplies it draws and the organisation it regains.
#include <gtest/gtest.h>

#include "support/TestBattles.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "combat/Combat.h"
#include "country/CountryTable.h"
#include "country/ResourceIndex.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/KVEvent.h"
#include "map/Building.h"
#include "map/MapFixture.h"
#include "support/TestProvinces.h"

namespace {

// Two linked land provinces, a sea zone and one well stocked country. GameConstants.combat.on[166]
// chooses the rule set in these tests: 1 is rule A and 0, the state SetUp leaves, is rule B.
// GetOrganisationChange returns the hour's change and leaves adding it to the caller, so a test
// can ask the same division repeatedly.
class OrganisationRegain : public qvtest::MapFixture {
protected:
    /** 1 - 2 held by a (capital 1); 3 a sea zone. */
    void SetUp() override
    {
        MakeProvinces(4);
        Link(1, 2);
        Sea(3);
        a = Country(1);
        Hold(1, a);
        Hold(2, a);
        a->capital = 1;
        BuildProvinceGraph();
        qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = 0.5f;
        // Far more than an hour's draw of a few divisions, so a draw succeeds unless a test
        // empties the stock.
        a->stockpile[kResourceSupplies] = 1000.0f;
        a->stockpile[kResourceOil] = 1000.0f;
        GameConstants = CGameConstants();
        // The rule B test leans on this pair: 0.5 applies to a nearly full division and 3.0 to one
        // below a quarter, so two otherwise equal divisions differ by 3.0 / 0.5 = 6.
        GameConstants.combat.value[164] = 0.5f;
        GameConstants.combat.value[165] = 3.0f;
        for (int i = 62; i <= 73; ++i)
            GameConstants.economy.value[i] = 1.0f;  // supply and fuel use in every state
        // The difficulty table is a global outside GameConstants, so it needs its own reset. With
        // zeros a difficulty factor of 1 + D or 1 - D is 1.
        std::memset(DifficultyTable, 0, sizeof DifficultyTable);
    }
    void TearDown() override
    {
        // The globals go back to their defaults before the map is taken down, so no constant or
        // difficulty set by one test reaches the next.
        GameConstants = CGameConstants();
        std::memset(DifficultyTable, 0, sizeof DifficultyTable);
        MapFixture::TearDown();
    }

    /** A land division of the owner's army at the province; the army owns it. */
    CLandDivision* Army(CCountry* owner, int32_t at, float organisation)
    {
        // The unit starts with no divisions, so the one added below is its first, the one
        // GetFirstDivisionValue is about. Its full organisation is 30, which the percentages in
        // the tests refer to.
        CLandUnit* unit = Unit<CLandUnit>(owner, at, 0);
        unit->province = static_cast<uint32_t>(at);
        auto* d = new CLandDivision;
        d->owner = owner;
        d->unit = unit;
        d->organisation = organisation;
        d->default_organisation = 30.0f;
        d->supply_consumption = 1.0f;
        d->fuel_consumption = 1.0f;
        unit->divisions.AddTail(d);
        return d;
    }

    // Changes province 1 only. A test that wants other roads in province 2 sets them there itself.
    void Roads(float infrastructure)
    {
        qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = infrastructure;
    }
    float Oil() const { return a->stockpile[kResourceOil]; }
    float Supplies() const { return a->stockpile[kResourceSupplies]; }

    CCountry* a = nullptr;
};

// The hour's clamp of the organisation.
float OrganisationAfterTheHour(const CDivision& d, float change)
{
    // A NaN change passes through, since all the comparisons below are false for it. That lets the
    // callers compare even such results bit by bit.
    float o = d.organisation + change;
    if (o < 0.0f)
        o = 0.0f;
    const float most = d.GetMaxOrganisation();
    if (o > most)
        o = most;
    // Needed a second time for a negative maximum: the cap above would then have pulled the value
    // below zero. With a maximum of 30, 29 + 3 simply ends at 30.
    if (o < 0.0f)
        o = 0.0f;
    return o;
}

TEST_F(OrganisationRegain, ThePlaceholderCountryGainsItsConstantAndDrawsNothing)
{
    // The constant is expected back exactly as set, with no division by 24 and no factor of 0.1.
    GameConstants.mod.value[20] = 0.7f;
    CCountry* placeholder = Country(kHighestCountryId);
    for (uint8_t ruleA : {0, 1}) {
        GameConstants.combat.on[166] = ruleA;
        CLandDivision* d = Army(placeholder, 1, 10.0f);
        // Both flags are raised beforehand, so clearing them and leaving them alone give different
        // results.
        d->flags[kFlagNoFuel] = d->flags[kFlagNoSupplies] = 1;
        EXPECT_EQ(0.7f, d->GetOrganisationChange(true));
        EXPECT_EQ(ruleA ? 0 : 1, d->flags[kFlagNoFuel]) << "rule A clears the flags, rule B keeps them";
        EXPECT_EQ(ruleA ? 0 : 1, d->flags[kFlagNoSupplies]);
    }
    CLandDivision lone;
    EXPECT_EQ(0.0f, lone.GetOrganisationChange(true));  // no unit: nothing
}

TEST_F(OrganisationRegain, RuleBScalesByOrganisationLeftAndDifficulty)
{
    // Morale 30 adds nothing: the ratio shows the organisation steps alone.
    CLandDivision* low = Army(a, 1, 7.0f);    // below a quarter of 30: x 3
    CLandDivision* high = Army(a, 1, 24.0f);  // 80 percent: x 0.5
    // Asked without applying, so the stocks are the same for both divisions. 7 of 30 is 23 percent
    // and 24 of 30 is 80 percent, which puts them on different organisation steps.
    const float gainLow = low->GetOrganisationChange(false);
    const float gainHigh = high->GetOrganisationChange(false);
    ASSERT_GT(gainHigh, 0.0f);
    EXPECT_FLOAT_EQ(6.0f, gainLow / gainHigh);
    EXPECT_EQ(0, low->flags[kFlagNoSupplies]);

    // A failed supply draw: -0.5 whatever the organisation, then x 0.1.
    a->stockpile[kResourceSupplies] = 0.0f;
    // The two divisions lie on different organisation steps yet lose the same -0.5 x 0.1 = -0.05,
    // so the steps scale gains and not this loss.
    EXPECT_FLOAT_EQ(-0.05f, low->GetOrganisationChange(true));
    EXPECT_FLOAT_EQ(-0.05f, high->GetOrganisationChange(true));
    EXPECT_EQ(1, low->flags[kFlagNoSupplies]);

    // D = 0.2 for computer countries: a loss shrinks by (1 - D), a gain grows by (1 + D).
    DifficultyTable[(1 * kDifficultyModifiers + kDifficultyOrganisation) * kDifficultyLevels] = 20;
    // The table holds whole percents, indexed by controller kind, then modifier, then level. Row 1
    // with 20 gives D = 0.2, so the loss becomes -0.5 x 0.8 x 0.1 = -0.04 and the gain grows by
    // 1.2.
    const float d = static_cast<float>(GetDifficultyModifier(a, kDifficultyOrganisation));
    EXPECT_FLOAT_EQ(-0.5f * (1.0f - d) * 0.1f, low->GetOrganisationChange(false));
    a->stockpile[kResourceSupplies] = 1000.0f;
    EXPECT_FLOAT_EQ(gainHigh * (1.0f + d), high->GetOrganisationChange(false));
}

TEST_F(OrganisationRegain, TheUnitsHourSharesTheFirstDivisionsSupplyWithTheOthers)
{
    // Only the first division is on the offensive, so its supply efficiency is not the second's:
    // each division's change must still use the first one's, whether worked out alone or shared.
    auto& c = GameConstants.combat.value;
    // The bonus of a division on the offensive. It has to be other than zero, or the date set on
    // the first division below would make no difference between the two.
    c[161] = 0.25f;
    c[187] = c[191] = c[168] = 1.0f;  // rule A: land base, friendly ground, clear weather
    for (uint8_t ruleA : {0, 1}) {
        GameConstants.combat.on[166] = ruleA;
        CLandDivision* first = Army(a, 1, 10.0f);
        // A date far beyond the game's, so the offensive is still running whenever the efficiency
        // is asked.
        first->offensive_until = CGameDate(0, 0, 0, 3000);
        auto* second = new CLandDivision;
        second->owner = a;
        second->unit = first->unit;
        second->organisation = 20.0f;
        second->default_organisation = 30.0f;
        second->supply_consumption = second->fuel_consumption = 1.0f;
        first->unit->divisions.AddTail(second);
        // Guards the test itself: with equal efficiencies, using the second division's own by
        // mistake would go unnoticed.
        ASSERT_NE(first->GetSupplyEfficiency(true), second->GetSupplyEfficiency(true));
        // Worked out with no record and without applying, so these calls neither draw on the
        // stocks nor fill anything the shared calls could reuse.
        const float alone[2] = {first->GetOrganisationChange(false), second->GetOrganisationChange(false)};
        ASSERT_NE(alone[1], 0.0f);
        // A new record for each rule set. The first division's call fills it and the second's
        // reads it, so the order of the two calls matters.
        CUnitHourShared shared;
        EXPECT_EQ(alone[0], first->GetOrganisationChange(false, &shared)) << "rule A " << int(ruleA);
        EXPECT_TRUE(shared.G().firstValueKnown);
        // Compared exactly, not within a tolerance: sharing may save work but must not change even
        // the last bit of the result.
        EXPECT_EQ(alone[1], second->GetOrganisationChange(false, &shared)) << "rule A " << int(ruleA);
    }
}

TEST_F(OrganisationRegain, TheUnitsHourAsksEachPayersOwnDifficulty)
{
    // The middle division is paid by a player's country, whose difficulty is not the army's owner's:
    // each division must gain by its own payer's, whether worked out alone or shared.
    CCountry* b = Country(2);
    b->stockpile[kResourceSupplies] = b->stockpile[kResourceOil] = 1000.0f;
    // The controller kinds are a global table that SetUp does not reset, so the old value is kept
    // and put back at the end.
    const int32_t kindBefore = CountryControllerKind[2];
    CountryControllerKind[2] = kControllerLocalHuman;
    // Row 0 is the player's and row 1 the computer's: a gain paid by b is scaled by 1 - 0.1 = 0.9,
    // one paid by a by 1 + 0.2 = 1.2.
    DifficultyTable[(0 * kDifficultyModifiers + kDifficultyOrganisation) * kDifficultyLevels] = -10;
    DifficultyTable[(1 * kDifficultyModifiers + kDifficultyOrganisation) * kDifficultyLevels] = 20;
    ASSERT_NE(GetDifficultyModifier(a, kDifficultyOrganisation), GetDifficultyModifier(b, kDifficultyOrganisation));
    auto& c = GameConstants.combat.value;
    c[187] = c[191] = c[168] = 1.0f;  // rule A: land base, friendly ground, clear weather
    for (uint8_t ruleA : {0, 1}) {
        GameConstants.combat.on[166] = ruleA;
        CLandDivision* first = Army(a, 1, 10.0f);
        // The payers run a, b, a. A record that held on to the first payer's modifier would fail
        // on the middle division, and one that held on to the latest would fail on the last.
        CLandDivision* divisions[3] = {first, new CLandDivision, new CLandDivision};
        for (int i = 1; i < 3; ++i) {
            divisions[i]->owner = i == 1 ? b : a;
            divisions[i]->unit = first->unit;
            divisions[i]->organisation = 10.0f;
            divisions[i]->default_organisation = 30.0f;
            divisions[i]->supply_consumption = divisions[i]->fuel_consumption = 1.0f;
            first->unit->divisions.AddTail(divisions[i]);
        }
        float alone[3];
        for (int i = 0; i < 3; ++i)
            alone[i] = divisions[i]->GetOrganisationChange(false);
        // First and second differ only in who pays, so this shows that the payer's difficulty does
        // reach the result.
        ASSERT_NE(alone[0], alone[1]);
        CUnitHourShared shared;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(alone[i], divisions[i]->GetOrganisationChange(false, &shared)) << "rule A " << int(ruleA) << " " << i;
    }
    CountryControllerKind[2] = kindBefore;
}

TEST_F(OrganisationRegain, TheUnitsHourAsksForSupplyAgainAfterADrawEmptiedTheStock)
{
    // The first division draws no supplies and finds the unit in supply; the second takes the last
    // of the stock, and its draw succeeds: only the unit's supply check, asked again, turns it.
    CLandDivision* first = Army(a, 1, 10.0f);
    // With nothing to draw, the first division leaves the stock whole and records the unit as in
    // supply, which is the answer that becomes stale once the second has drawn.
    first->supply_consumption = 0.0f;
    auto* second = new CLandDivision;
    second->owner = a;
    second->unit = first->unit;
    second->organisation = 10.0f;
    second->default_organisation = 30.0f;
    second->supply_consumption = second->fuel_consumption = 1.0f;
    first->unit->divisions.AddTail(second);
    const float inSupply = second->GetOrganisationChange(false);
    ASSERT_GT(inSupply, 0.0f);
    for (bool emptied : {false, true}) {
        // The factor is 1/24 as a float, turning a day's use into an hour's. Stocking exactly this
        // amount lets the draw succeed and leaves exactly 0, with no remainder from rounding.
        const float hour = second->GetSupplyUse(true) * 0.041666668f;
        a->stockpile[kResourceSupplies] = emptied ? hour : 1000.0f;
        CUnitHourShared shared;
        EXPECT_LT(0.0f, first->GetOrganisationChange(true, &shared));
        // With the stock emptied the change is the -0.5 x 0.1 of a unit out of supply, although
        // the division's own draw went through.
        EXPECT_EQ(emptied ? -0.05f : inSupply, second->GetOrganisationChange(true, &shared)) << emptied;
        EXPECT_EQ(emptied ? 0.0f : 1000.0f - hour, Supplies());
        // The flag tells of the division's draw and not of the unit's supply state, so it stays 0
        // in both rounds.
        EXPECT_EQ(0, second->flags[kFlagNoSupplies]);
    }
}

TEST_F(OrganisationRegain, OneRecordServesUnitAfterUnitOnceItsAnswersAreForgotten)
{
    // Three armies, each with its own first value (infrastructure), difficulty (a player's country)
    // and supply (a country with no stock): after Forget a record kept from the unit before must
    // answer the next as a new one would, under both rule sets.
    qvtest::OwnBuilding(P(2), kBuildingInfrastructure).current_size = 0.9f;
    CCountry* b = Country(2);
    // Kept because the controller kind set below is global and has to be put back after the loop.
    const int32_t kindBefore = CountryControllerKind[2];
    CountryControllerKind[2] = kControllerLocalHuman;
    DifficultyTable[(0 * kDifficultyModifiers + kDifficultyOrganisation) * kDifficultyLevels] = -10;
    DifficultyTable[(1 * kDifficultyModifiers + kDifficultyOrganisation) * kDifficultyLevels] = 20;
    auto& c = GameConstants.combat.value;
    c[187] = c[191] = c[168] = 1.0f;  // rule A: land base, friendly ground, clear weather
    c[189] = 0.5f;                    // rule A: half without supplies
    for (uint8_t ruleA : {0, 1}) {
        GameConstants.combat.on[166] = ruleA;
        // The second army differs from the first by province, and the third by country: b is under
        // a player's difficulty and was given no supplies.
        CLandDivision* armies[3] = {Army(a, 1, 10.0f), Army(a, 2, 10.0f), Army(b, 1, 10.0f)};
        float alone[3];
        for (int i = 0; i < 3; ++i)
            alone[i] = armies[i]->GetOrganisationChange(false);
        // The three answers must differ pairwise, or one army's kept answer could pass for
        // another's.
        ASSERT_NE(alone[0], alone[1]);
        ASSERT_NE(alone[0], alone[2]);
        ASSERT_NE(alone[1], alone[2]);
        CUnitHourShared shared;
        ASSERT_EQ(alone[0], armies[0]->GetOrganisationChange(false, &shared));
        // The counterpart of the checks below: used on another unit without Forget, the record
        // gives a wrong answer. Forget is therefore a duty of the caller between units and not a
        // mere precaution.
        ASSERT_NE(alone[1], armies[1]->GetOrganisationChange(false, &shared)) << "kept answers show when not forgotten";
        // Two rounds, so that the first army is also asked right after the third and each change
        // of army, including the one back to the start, is covered.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 3; ++i) {
                shared.Forget();
                EXPECT_EQ(alone[i], armies[i]->GetOrganisationChange(false, &shared))
                    << "rule A " << int(ruleA) << " army " << i;
            }
    }
    CountryControllerKind[2] = kindBefore;
}

TEST_F(OrganisationRegain, RuleADividesByTwentyFour)
{
    GameConstants.combat.on[166] = 1;
    auto& c = GameConstants.combat.value;
    c[187] = c[191] = c[168] = 1.0f;  // land base, friendly ground and clear weather: no factor
    CLandDivision* d = Army(a, 1, 10.0f);
    // What the unit regains in a day under rule A when no factor applies. The expectations below
    // are built from it, so they do not depend on how it is worked out.
    const float value = d->unit->GetFirstDivisionValue();
    ASSERT_GT(value, 0.0f);
    EXPECT_FLOAT_EQ(value / 24.0f, d->GetOrganisationChange(false));
    // With the shortage factor E the regain grows as organisation is missing: R = 1/3 here.
    c[190] = 0.6f;
    // The division has 10 of 30, so 2/3 is missing and the factor is 1 + 2/3 x 0.6 = 1.4 before
    // the division by 24.
    EXPECT_FLOAT_EQ(value * (1.0f + (2.0f / 3.0f) * 0.6f) / 24.0f, d->GetOrganisationChange(false));
    // Out of supplies with a negative combat[189]: that value at once.
    c[189] = -0.25f;
    a->stockpile[kResourceSupplies] = 0.0f;
    // A negative constant is the hour's change itself, neither divided by 24 nor scaled by the 1.4
    // above. A positive one acts as a factor instead, as the 0.5 in the test of the reused record
    // does.
    EXPECT_EQ(-0.25f, d->GetOrganisationChange(false));
    EXPECT_EQ(1, d->flags[kFlagNoSupplies]);
}

TEST_F(OrganisationRegain, InBattleItDrawsButGainsNothingAndALookTakesNothing)
{
    // Lives on the stack and serves both rounds, so it has to leave the army's list at the end of
    // each one. Otherwise the army would outlast a battle it still refers to.
    Landcombat battle(nullptr, CObjectId());
    for (uint8_t ruleA : {0, 1}) {
        GameConstants.combat.on[166] = ruleA;
        CLandDivision* d = Army(a, 1, 10.0f);
        d->unit->combats.AddTail(&battle);
        const float oil = Oil(), supplies = Supplies();
        // The change is zero, but this is not an early return before the draw: both stocks must
        // have fallen afterwards.
        EXPECT_EQ(0.0f, d->GetOrganisationChange(true)) << int(ruleA);
        EXPECT_LT(Oil(), oil);
        EXPECT_LT(Supplies(), supplies);
        d->unit->combats.RemoveAll();
    }

    // Apply off: the flags as if drawn, the stocks untouched.
    a->stockpile[kResourceSupplies] = 0.01f;
    a->stockpile[kResourceOil] = 0.01f;
    for (uint8_t ruleA : {0, 1}) {
        GameConstants.combat.on[166] = ruleA;
        CLandDivision* d = Army(a, 1, 10.0f);
        // Called for its side effect alone. Even without applying, the call writes the two
        // shortage flags, since 0.01 does not cover an hour's use.
        d->GetOrganisationChange(false);
        EXPECT_EQ(1, d->flags[kFlagNoSupplies]) << int(ruleA);
        EXPECT_EQ(1, d->flags[kFlagNoFuel]) << int(ruleA);
        // Exact equality, as the stock must not be written at all, not even lowered by what little
        // it holds.
        EXPECT_EQ(0.01f, Supplies());
        EXPECT_EQ(0.01f, Oil());
    }
}

TEST_F(OrganisationRegain, ShipsAndWingsByTheirPlaces)
{
    // Rule B: a fleet in a port regains half its value plus 0.2 a naval-base level; at sea nothing.
    P(2).sea_zone = 3;
    auto* base = new CNavalBase;
    // Two levels at 0.2 each give the 0.4 in the expectation, which is added to half the value
    // before the factor of 0.1.
    base->size = base->current_size = 2.0f;
    P(2).SetBuilding(base);
    CNavalUnit* fleet = Unit<CNavalUnit>(a, 2, 0);
    fleet->province = fleet->base = 2;
    auto* ship = new CNavalDivision;
    ship->owner = a;
    ship->unit = fleet;
    ship->organisation = 10.0f;
    fleet->divisions.AddTail(ship);
    const float value = fleet->GetFirstDivisionValue();
    EXPECT_FLOAT_EQ((value * 0.5f + 0.4f) * 0.1f, ship->GetOrganisationChange(false));
    // Only the position moves. The fleet's base is still province 2, so having a port to return to
    // is not enough.
    fleet->province = 3;
    EXPECT_EQ(0.0f, ship->GetOrganisationChange(false));

    // Rule B: a wing away from its base regains nothing; at a base without an air base, its value.
    CAirUnit* group = Unit<CAirUnit>(a, 1, 0);
    group->province = 1;
    group->base = 2;
    auto* wing = new CAirDivision;
    wing->owner = a;
    wing->unit = group;
    group->divisions.AddTail(wing);
    EXPECT_EQ(0.0f, wing->GetOrganisationChange(false));
    // Position and base now agree. Province 1 has no air base in this test, and the wing still
    // regains the full value x 0.1.
    group->base = 1;
    EXPECT_FLOAT_EQ(group->GetFirstDivisionValue() * 0.1f, wing->GetOrganisationChange(false));
}

}  // namespace

TEST_F(OrganisationRegain, AnArmyAtItsFullOrganisationSkipsItsFirstDivisionsValueOnlyWhereNothingCanLowerIt)
{
    // Each state against the plain working-out: the organisation after the hour's clamp, the flags and
    // the stocks the draws leave are the same bit for bit, and the first division's value is asked
    // only where a term could make the change negative (-1: either way).
    struct Case {
        const char* what;
        // Runs after the common starting values are set and before the stocks are noted, so it may
        // override any of them.
        std::function<void(CLandDivision&)> set;
        // What firstValueKnown must be after the shared step: 1 when the value had to be worked
        // out, 0 when it must have been skipped. Being 0 does not mean the hour is harmless: a
        // hungry division loses its fixed amount without the value being needed.
        int known;
    };
    // The states whose hour lowers the organisation: a skip there would keep it full.
    const std::vector<std::string> losing = {"hungry", "in a storm on poor roads", "in snow on poor roads",
                                             "low morale on poor roads", "no transport",
                                             "fed but out of supply (its unit lost its owner)", "at sea"};
    const Case cases[] = {
        {"idle, fed and in supply", [](CLandDivision&) {}, 0},
        {"hungry", [this](CLandDivision&) { a->stockpile[kResourceSupplies] = 0.0f; }, 0},
        {"out of fuel", [this](CLandDivision&) { a->stockpile[kResourceOil] = 0.0f; }, 0},
        {"attacked", [](CLandDivision& d) { d.unit->combats.AddTail(nullptr); }, 0},
        {"short of organisation", [](CLandDivision& d) { d.organisation = 20.0f; }, 1},
        {"reinforcing", [](CLandDivision& d) { d.reinforcing = 1; }, 0},
        {"in a storm", [this](CLandDivision&) { P(1).weather = 5; }, 1},
        {"in a storm on poor roads", [this](CLandDivision&) { P(1).weather = 5, Roads(0.05f); }, 1},
        {"in snow on poor roads", [this](CLandDivision& d) { P(1).weather = 3, Roads(0.05f), d.morale = 30.0f; }, 1},
        {"low morale", [](CLandDivision& d) { d.morale = 10.0f; }, 1},
        {"low morale on poor roads", [this](CLandDivision& d) { d.morale = 10.0f, Roads(0.05f); }, 1},
        {"morale at 30", [](CLandDivision& d) { d.morale = 30.0f; }, 0},
        {"no transport", [this](CLandDivision&) { a->transport_capacity = -50; }, 1},
        {"a negative HQ bonus", [this](CLandDivision&) { a->hq_supply_eff = -1.0f; }, 1},
        {"a negative offensive bonus",
         [](CLandDivision&) { GameConstants.combat.value[161] = -2.0f; }, 1},
        {"a negative logistics bonus",
         [](CLandDivision&) { GameConstants.combat.value[160] = -2.0f; }, 1},
        {"vast infrastructure",
         [this](CLandDivision&) {
             // Huge but finite. A shortcut that only looks for negative or non-finite terms would
             // take it, and the value is expected to be worked out all the same.
             qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = 2.0e6f;
         },
         1},
        {"negative infrastructure",
         [this](CLandDivision&) {
             // A negative level can turn the sum negative, so a full division might lose
             // organisation here and the value may not be skipped.
             qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = -1.0f;
         },
         1},
        {"a division factor of NaN",
         [this](CLandDivision& d) {
             // A NaN is neither below nor above anything, so a test for negative terms alone would
             // let it through. The shortcut must hold only when the terms are shown to be good.
             a->division_type_factors[d.type][3] = std::numeric_limits<float>::quiet_NaN();
         },
         1},
        {"a supply distance of NaN",
         [this](CLandDivision&) { a->supply_dist_mod = std::numeric_limits<float>::quiet_NaN(); },
         -1},
        {"at sea", [](CLandDivision& d) { d.unit->province = 3; }, 0},
        {"fed but out of supply (its unit lost its owner)", [](CLandDivision& d) { d.unit->owner = nullptr; }, 1},
        {"on an enemy's ground",
         [this](CLandDivision& d) {
             // The ground goes to another country and the army moves onto it. Both are undone
             // after the case, the province through Hold at the end of the loop.
             Hold(2, Country(2));
             d.unit->province = 2;
         },
         -1},
    };
    const auto after = OrganisationAfterTheHour;
    for (const Case& c : cases) {
        // Some cases write constants, so the whole set is copied here and put back after the case.
        const CGameConstants constants = GameConstants;
        CLandDivision* d = Army(a, 1, 30.0f);
        d->morale = 50.0f;
        d->type = 0;
        a->transport_capacity = 8;
        a->transport_load = 10;
        c.set(*d);
        // Noted after the case has set its state: the second run must start from the same stock as
        // the first, which for the hungry case is 0.
        const float oil = a->stockpile[kResourceOil], supplies = a->stockpile[kResourceSupplies];
        // The reference result, worked out without a record. It really draws, so the flags and
        // stocks it leaves are part of what is compared.
        const float plain = after(*d, d->GetOrganisationChange(true, nullptr));
        const uint8_t plainFlags[2] = {d->flags[kFlagNoFuel], d->flags[kFlagNoSupplies]};
        const float plainStocks[2] = {Oil(), Supplies()};
        a->stockpile[kResourceOil] = oil;
        a->stockpile[kResourceSupplies] = supplies;
        // 7 is a value neither outcome has, so a flag the shared step forgot to write cannot pass
        // as a correct 0 or 1.
        d->flags[kFlagNoFuel] = d->flags[kFlagNoSupplies] = 7;
        CUnitHourShared shared;
        // The caller has to state this. GetOrganisationChange may leave out the value only on this
        // word, so it must match the division: at 20 of 30 it is false and the value is asked for.
        shared.atFullOrganisation = d->organisation == d->GetMaxOrganisation();
        const float kept = after(*d, d->GetOrganisationChange(true, &shared));
        // Compared as bytes, because two NaN results would never be equal by value, while 0 and -0
        // would be.
        EXPECT_EQ(0, std::memcmp(&plain, &kept, sizeof plain)) << c.what << ": " << plain << " against " << kept;
        EXPECT_EQ(plainFlags[0], d->flags[kFlagNoFuel]) << c.what;
        EXPECT_EQ(plainFlags[1], d->flags[kFlagNoSupplies]) << c.what;
        EXPECT_EQ(plainStocks[0], Oil()) << c.what;
        EXPECT_EQ(plainStocks[1], Supplies()) << c.what;
        // Keeps the hard cases honest. If the state no longer cost organisation, skipping the
        // value would give 30 as well and the comparison above would prove nothing.
        if (std::find(losing.begin(), losing.end(), c.what) != losing.end()) {
            EXPECT_LT(plain, 30.0f) << c.what << ": the state was meant to lose organisation";
        }
        if (c.known >= 0) {
            EXPECT_EQ(c.known == 1, shared.G().firstValueKnown) << c.what;
        }
        // Undone for the next case.
        d->unit->owner = a;
        d->unit->combats.RemoveAll();
        d->unit->province = 1;
        P(1).weather = 0;
        qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = 0.5f;
        a->stockpile[kResourceSupplies] = a->stockpile[kResourceOil] = 1000.0f;
        // These country fields are not part of GameConstants, so restoring the constants below
        // does not cover them.
        a->hq_supply_eff = 1.0f;
        a->supply_dist_mod = 1.0f;
        a->division_type_factors[d->type][3] = 0.0f;
        Hold(2, a);
        GameConstants = constants;
    }
}

TEST_F(OrganisationRegain, AWingAtItsFullOrganisationSkipsItsFirstDivisionsValueOnlyWhereNothingCanLowerIt)
{
    // A wing of two divisions at its base, each state against the plain working-out: the
    // organisation after the hour's clamp, the flags and the stocks the draws leave are the same bit
    // for bit, and the first division's value is asked only where a term could make the change
    // negative (-1: either way).
    auto* airBase = new CAirBase;
    // Whole and at level 4. The cases lower current_size alone, so the base still exists when it
    // is half built or bombed flat.
    airBase->size = airBase->current_size = 4.0f;
    P(1).SetBuilding(airBase);
    struct Case {
        const char* what;
        // Gets the group and its first division only. The second division stays ordinary unless
        // the change touches something both share.
        std::function<void(CAirUnit&, CAirDivision&)> set;
        int known;
    };
    const std::vector<std::string> losing = {"hungry", "in a storm", "low morale on poor roads",
                                             "out of supply (no owner)"};
    const Case cases[] = {
        {"idle at its base, fed and in supply", [](CAirUnit&, CAirDivision&) {}, 0},
        {"at a base half built", [airBase](CAirUnit&, CAirDivision&) { airBase->current_size = 2.0f; }, 0},
        {"at a base bombed flat", [airBase](CAirUnit&, CAirDivision&) { airBase->current_size = 0.0f; }, 0},
        {"at a base of no air base", [](CAirUnit& u, CAirDivision&) { u.province = u.base = 2; }, 0},
        {"away from its base", [](CAirUnit& u, CAirDivision&) { u.base = 2; }, -1},
        {"on its way", [](CAirUnit& u, CAirDivision&) { u.movePath.AddTail(2); }, -1},
        {"attacked", [](CAirUnit& u, CAirDivision&) { u.combats.AddTail(nullptr); }, -1},
        {"hungry", [this](CAirUnit&, CAirDivision&) { a->stockpile[kResourceSupplies] = 0.0f; }, -1},
        {"out of fuel", [this](CAirUnit&, CAirDivision&) { a->stockpile[kResourceOil] = 0.0f; }, 0},
        {"short of organisation", [](CAirUnit&, CAirDivision& d) { d.organisation = 20.0f; }, 1},
        {"reinforcing", [](CAirUnit&, CAirDivision& d) { d.reinforcing = 1; }, 0},
        {"in rain", [this](CAirUnit&, CAirDivision&) { P(1).weather = 3; }, 1},
        {"in a storm", [this](CAirUnit&, CAirDivision&) { P(1).weather = 5, Roads(0.05f); }, 1},
        {"low morale", [](CAirUnit&, CAirDivision& d) { d.morale = 10.0f; }, 1},
        {"low morale on poor roads", [this](CAirUnit&, CAirDivision& d) { d.morale = 10.0f, Roads(0.05f); }, 1},
        {"a morale of NaN", [](CAirUnit&, CAirDivision& d) { d.morale = std::numeric_limits<float>::quiet_NaN(); }, 1},
        {"no transport", [this](CAirUnit&, CAirDivision&) { a->transport_capacity = -50; }, 1},
        {"a negative offensive bonus", [](CAirUnit&, CAirDivision&) { GameConstants.combat.value[161] = -2.0f; }, 1},
        {"vast infrastructure",
         [this](CAirUnit&, CAirDivision&) {
             qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = 2.0e6f;
         },
         1},
        {"negative infrastructure",
         [this](CAirUnit&, CAirDivision&) {
             qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = -1.0f;
         },
         1},
        {"a division factor of NaN",
         [this](CAirUnit&, CAirDivision& d) {
             a->division_type_factors[d.type][3] = std::numeric_limits<float>::quiet_NaN();
         },
         1},
        {"out of supply (no owner)", [](CAirUnit& u, CAirDivision&) { u.owner = nullptr; }, 1},
    };
    const auto after = OrganisationAfterTheHour;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CGameConstants constants = GameConstants;
        // Restored at the start of the round, because two cases lower it and the clean-up at the
        // end does not put it back.
        airBase->current_size = 4.0f;
        CAirUnit* group = Unit<CAirUnit>(a, 1, 0);
        group->province = group->base = 1;
        // Two divisions, because the second's step runs on the record the first has filled and
        // must come out the same as on its own.
        CAirDivision* wing[2] = {new CAirDivision, new CAirDivision};
        for (CAirDivision* d : wing) {
            d->owner = a;
            d->unit = group;
            d->organisation = d->default_organisation = 30.0f;
            d->morale = 50.0f;
            d->supply_consumption = d->fuel_consumption = 1.0f;
            d->type = 0;
            group->divisions.AddTail(d);
        }
        a->transport_capacity = 8;
        a->transport_load = 10;
        c.set(*group, *wing[0]);
        const float oil = a->stockpile[kResourceOil], supplies = a->stockpile[kResourceSupplies];
        float plain[2];
        // Both divisions draw in turn from one stock, so the shared run below has to take them in
        // the same order.
        for (int i = 0; i < 2; ++i)
            plain[i] = after(*wing[i], wing[i]->GetOrganisationChange(true, nullptr));
        const uint8_t plainFlags[2] = {wing[0]->flags[kFlagNoFuel], wing[0]->flags[kFlagNoSupplies]};
        const float plainStocks[2] = {Oil(), Supplies()};
        a->stockpile[kResourceOil] = oil;
        a->stockpile[kResourceSupplies] = supplies;
        wing[0]->flags[kFlagNoFuel] = wing[0]->flags[kFlagNoSupplies] = 7;
        CUnitHourShared shared;
        // Opens the unit's step on the record, with false so that nothing is carried over from a
        // unit before. Both divisions then run within this one step.
        shared.BeginUnit(*group, false);
        bool known = false;
        for (int i = 0; i < 2; ++i) {
            // Set anew for each division: when the first is at 20 of 30, the second is still full.
            shared.atFullOrganisation = wing[i]->organisation == wing[i]->GetMaxOrganisation();
            const float kept = after(*wing[i], wing[i]->GetOrganisationChange(true, &shared));
            EXPECT_EQ(0, std::memcmp(&plain[i], &kept, sizeof kept)) << i << ": " << plain[i] << " against " << kept;
            // Read after the first division, since the second may need the value even where the
            // first did not, and the case is about the first.
            if (i == 0)
                known = shared.G().firstValueKnown;
        }
        EXPECT_EQ(plainFlags[0], wing[0]->flags[kFlagNoFuel]);
        EXPECT_EQ(plainFlags[1], wing[0]->flags[kFlagNoSupplies]);
        // Only the two amounts are compared, bit for bit, so even a draw taken in a different
        // order of rounding would show.
        EXPECT_EQ(0, std::memcmp(&plainStocks[0], &a->stockpile[kResourceOil], sizeof(float)));
        EXPECT_EQ(0, std::memcmp(&plainStocks[1], &a->stockpile[kResourceSupplies], sizeof(float)));
        if (std::find(losing.begin(), losing.end(), c.what) != losing.end()) {
            EXPECT_LT(plain[0], 30.0f) << "the state was meant to lose organisation";
        }
        if (c.known >= 0) {
            EXPECT_EQ(c.known == 1, known);
        }
        // Undone for the next case.
        group->combats.RemoveAll();
        // The group is not used again, but its path and its combats, one of which is a null entry,
        // are emptied so nothing of the case stays behind in it.
        group->movePath.RemoveAll();
        group->owner = a;
        P(1).weather = 0;
        qvtest::OwnBuilding(P(1), kBuildingInfrastructure).current_size = 0.5f;
        a->stockpile[kResourceSupplies] = a->stockpile[kResourceOil] = 1000.0f;
        a->division_type_factors[wing[0]->type][3] = 0.0f;
        GameConstants = constants;
    }
}

TEST_F(OrganisationRegain, AWalksArmyStartsFromTheLastArmysAnswersOnlyWhereNothingTheyReadChanged)
{
    // Two armies' steps, the second's from what the first's left within a country's walk: its
    // change, its flags and the stocks after it are those of a step from a record of its own, bit
    // for bit, whatever came between the two steps. `differs`: the state's answer is not the one
    // the army beside the first gets, so a carried answer would show.
    CCountry* b = Country(2, kControllerLocalHuman);
    DifficultyTable[(0 * kDifficultyModifiers + kDifficultyOrganisation) * kDifficultyLevels] = -10;
    // Better roads than the 0.5 of province 1, so an army in province 2 has a different answer and
    // a carried one would be noticed.
    qvtest::OwnBuilding(P(2), kBuildingInfrastructure).current_size = 0.9f;
    struct Case {
        const char* what;
        // Runs after the first army's step has ended and before the second's begins.
        std::function<void(CLandDivision& first, CLandDivision& second)> between;
        // Passed to BeginUnit and EndUnit for the second army: whether its step may take over and
        // leave carried answers.
        bool carries;
        // Whether the carrying run is opened with OpenCarry. Outside a walk nothing may be taken
        // over, so even a change that no counter reports must show.
        bool inWalk;
        bool differs;
    };
    const auto hourUse = [](const CLandDivision& d) { return d.GetSupplyUse(true) * 0.041666668f; };
    const Case cases[] = {
        {"beside it", [](CLandDivision&, CLandDivision&) {}, true, true, false},
        {"in the next province", [](CLandDivision&, CLandDivision& d) { d.unit->province = 2; }, true, true, true},
        {"of a player's country",
         [b](CLandDivision&, CLandDivision& d) {
             // The division's payer, the unit's owner and the stored owner id change together, so
             // that the second army belongs wholly to b.
             d.owner = b;
             d.unit->owner = b;
             d.unit->ownerId = 2;
         },
         true, true, true},
        {"under another controller", [](CLandDivision&, CLandDivision& d) { d.unit->controllerId = 2; }, true, true,
         false},
        {"far from its home",
         [this](CLandDivision& first, CLandDivision& d) {
             // The two armies stand in the same province but have homes in different ones. With
             // the constant at 1 the far one has its effect, and an answer kept from the first
             // army would be wrong.
             first.unit->home = 1;
             d.unit->home = 3;
             P(3).center_position[0] = 4000;
             GameConstants.economy.value[86] = 1.0f;
         },
         true, true, true},
        {"with a home not found yet", [](CLandDivision&, CLandDivision& d) { d.unit->home = 0; }, true, true, false},
        {"of another type",
         [this](CLandDivision&, CLandDivision& d) {
             // The factor belongs to type 7 alone, so the first army, of another type, does not
             // feel it.
             d.type = 7;
             a->division_type_factors[7][3] = 1.0f;
         },
         true, true, true},
        {"with a brigade",
         [this](CLandDivision&, CLandDivision& d) {
             // Only the last-named slot is filled, so a comparison of the two divisions' brigades
             // has to reach it.
             d.brigade_types[4] = 9;
             a->brigade_type_factors[9][3] = 1.0f;
             GlobalData.brigade_modifier_mode = 1;  // the largest brigade factor, over none of the type
         },
         true, true, true},
        {"after the first's draw took the last supplies",
         [](CLandDivision&, CLandDivision&) {}, true, true, true},
        {"after a handler gave the ground to another",
         [this, b](CLandDivision&, CLandDivision&) {
             // The counter is raised along with the change, as routing an event would do. That is
             // how carried answers learn that a handler may have altered what they were read from.
             P(1).controller = b;
             ++RoutedEventCount;
         },
         true, true, true},
        {"after the ground went to another, owner and controller",
         [this, b](CLandDivision&, CLandDivision&) {
             // Here the counter is left alone, so the change of ground has to be noticed without
             // it.
             P(1).SetOwnerQuiet(b);
             P(1).controller = b;
         },
         true, true, true},
        {"in battle", [](CLandDivision&, CLandDivision& d) { d.unit->combats.AddTail(nullptr); }, false, true, true},
        {"outside a walk, the ground given away directly",
         [this, b](CLandDivision&, CLandDivision&) { P(1).controller = b; }, true, false, true},
    };
    struct Outcome {
        float change;
        uint8_t noFuel, noSupplies;
        float oil, supplies;
        // Compared as well, so that a home of 0 comes out of a carried step just as it does out of
        // a plain one.
        uint32_t home;
    };
    const int32_t brigadeMode = GlobalData.brigade_modifier_mode;
    // Plays one case from a fresh pair of armies. With carry false the record is forgotten between
    // the two, which makes the second step the reference for the carried one.
    const auto play = [&](const Case& c, bool carry) {
        a->stockpile[kResourceSupplies] = a->stockpile[kResourceOil] = 1000.0f;
        // Earlier cases changed these, so the shared state is set back before the armies are made.
        GlobalData.brigade_modifier_mode = brigadeMode;
        GameConstants.economy.value[86] = 0.0f;
        P(1).SetOwnerQuiet(a);
        P(1).controller = a;
        CLandDivision* first = Army(a, 1, 10.0f);
        CLandDivision* second = Army(a, 1, 10.0f);
        // The last supplies must be gone once the first army has drawn, so the stock is set to
        // exactly its hourly use before its step. The case's own function runs too late for that.
        if (std::string(c.what) == "after the first's draw took the last supplies")
            a->stockpile[kResourceSupplies] = hourUse(*first);
        CUnitHourShared shared;
        const bool walk = carry && c.inWalk;
        if (walk)
            shared.OpenCarry();
        shared.BeginUnit(*first->unit, true);
        first->GetOrganisationChange(true, &shared);
        shared.EndUnit(true);
        c.between(*first, *second);
        // After the change in between, so that the second army of the reference run starts with
        // nothing known, as from a new record.
        if (!carry)
            shared.Forget();
        shared.BeginUnit(*second->unit, c.carries);
        const float change = second->GetOrganisationChange(true, &shared);
        shared.EndUnit(c.carries);
        // Matches OpenCarry above. Both depend on the same flag, so a run outside a walk calls
        // neither.
        if (walk)
            shared.CloseCarry();
        second->unit->combats.RemoveAll();
        return Outcome{change, second->flags[kFlagNoFuel], second->flags[kFlagNoSupplies], Oil(), Supplies(),
                       second->unit->home};
    };
    // The answer of an unchanged second army, which is also what a wrongly carried answer would
    // give.
    const float beside = play(cases[0], false).change;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome plain = play(c, false);
        const Outcome carried = play(c, true);
        EXPECT_EQ(0, std::memcmp(&plain.change, &carried.change, sizeof(float)))
            << plain.change << " " << carried.change;
        EXPECT_EQ(plain.noFuel, carried.noFuel);
        EXPECT_EQ(plain.noSupplies, carried.noSupplies);
        EXPECT_EQ(plain.oil, carried.oil);
        EXPECT_EQ(plain.supplies, carried.supplies);
        EXPECT_EQ(plain.home, carried.home);
        // Where a difference is expected, this shows that the case really moves the answer, so the
        // comparison with the carried run has something to catch.
        EXPECT_EQ(c.differs, plain.change != beside) << plain.change << " against " << beside;
    }
    P(1).SetOwnerQuiet(a);
    P(1).controller = a;
    GlobalData.brigade_modifier_mode = brigadeMode;
}

TEST_F(OrganisationRegain, TheQuietStepOfADivisionAtItsFullOrganisationIsThePlainStep)
{
    // A division at its full organisation in an army standing still out of battle: the quiet
    // step's change, flags and draws are the plain step's, bit for bit, in each state, from a
    // record of its own and from one an earlier army of the walk filled.
    CCountry* b = Country(2);
    CCountry* placeholder = Country(kHighestCountryId);
    // Gives the placeholder country's case a change other than zero for the two steps to agree on.
    GameConstants.mod.value[20] = 0.7f;
    struct Case {
        const char* what;
        std::function<void(CLandDivision&)> set;
    };
    const Case cases[] = {
        {"at home", [](CLandDivision&) {}},
        {"in rain", [this](CLandDivision&) { P(1).weather = 3; }},
        {"in snow", [this](CLandDivision&) { P(1).weather = 4; }},
        {"in a storm", [this](CLandDivision&) { P(1).weather = 5; }},
        {"in a blizzard", [this](CLandDivision&) { P(1).weather = 6; }},
        {"short of supplies", [this](CLandDivision&) { a->stockpile[kResourceSupplies] = 0.0f; }},
        {"short of fuel", [this](CLandDivision&) { a->stockpile[kResourceOil] = 0.0f; }},
        {"being reinforced", [](CLandDivision& d) { d.reinforcing = 1; }},
        {"of low morale", [](CLandDivision& d) { d.morale = 10.0f; }},
        {"of no morale to speak of", [](CLandDivision& d) { d.morale = std::numeric_limits<float>::quiet_NaN(); }},
        {"on the offensive", [](CLandDivision& d) { d.offensive_until = CGameDate(0, 0, 0, 3000); }},
        {"on another country's ground", [this, b](CLandDivision&) { P(1).SetOwnerQuiet(b); }},
        {"without roads", [this](CLandDivision&) { Roads(0.0f); }},
        {"with no organisation to have", [](CLandDivision& d) { d.default_organisation = d.organisation = 0.0f; }},
        {"under the first rule set", [](CLandDivision&) { GameConstants.combat.on[166] = 1; }},
        {"of the placeholder country",
         [placeholder](CLandDivision& d) {
             // All three are set, since the step may ask the division for its payer and the unit
             // for its owner.
             d.owner = placeholder;
             d.unit->owner = placeholder;
             d.unit->ownerId = kHighestCountryId;
         }},
    };
    struct Outcome {
        float change;
        uint8_t noFuel, noSupplies;
        float oil, supplies;
    };
    // Plays one state by the plain or the quiet step. With filled set, an ordinary full army goes
    // first and leaves its answers in the record.
    const auto play = [&](const Case& c, bool quiet, bool filled) {
        a->stockpile[kResourceSupplies] = a->stockpile[kResourceOil] = 1000.0f;
        P(1).SetOwnerQuiet(a);
        P(1).weather = 0;
        Roads(0.5f);
        GameConstants.combat.on[166] = 0;
        CUnitHourShared shared;
        shared.OpenCarry();
        if (filled) {
            CLandDivision* before = Army(a, 1, 30.0f);
            before->morale = 50.0f;
            shared.BeginUnit(*before->unit, true);
            // True for this army, which has 30 of 30, so it takes the same shortcut as a full army
            // in a real walk and leaves a record of that kind.
            shared.atFullOrganisation = true;
            before->GetOrganisationChange(true, &shared);
            shared.EndUnit(true);
            // Refilled, so that the tested division meets the same stocks whether or not another
            // army drew before it.
            a->stockpile[kResourceSupplies] = a->stockpile[kResourceOil] = 1000.0f;
        }
        CLandDivision* d = Army(a, 1, 30.0f);
        d->morale = 50.0f;
        // Comes after the earlier army's step, so its answers date from before the change of
        // weather, owner or rule set, and the next step must not take a stale one.
        c.set(*d);
        shared.BeginUnit(*d->unit, true);
        shared.atFullOrganisation = d->organisation == d->GetMaxOrganisation();
        // The quiet step takes no apply argument and draws like the plain step with true. It also
        // takes the record by reference, so it cannot be called without one.
        const float change = quiet ? d->GetQuietOrganisationChange(shared) : d->GetOrganisationChange(true, &shared);
        shared.EndUnit(true);
        shared.CloseCarry();
        return Outcome{change, d->flags[kFlagNoFuel], d->flags[kFlagNoSupplies], Oil(), Supplies()};
    };
    for (const Case& c : cases)
        for (const bool filled : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (filled ? ", after another army" : ""));
            const Outcome plain = play(c, false, filled);
            const Outcome quiet = play(c, true, filled);
            EXPECT_EQ(0, std::memcmp(&plain.change, &quiet.change, sizeof(float)))
                << plain.change << " " << quiet.change;
            EXPECT_EQ(plain.noFuel, quiet.noFuel);
            EXPECT_EQ(plain.noSupplies, quiet.noSupplies);
            EXPECT_EQ(0, std::memcmp(&plain.oil, &quiet.oil, sizeof(float)));
            EXPECT_EQ(0, std::memcmp(&plain.supplies, &quiet.supplies, sizeof(float)));
        }
    // The storm, the short supplies and the lack of fuel do show in the plain step.
    EXPECT_NE(play(cases[0], false, false).change, play(cases[3], false, false).change);
    // The indices follow the order of the table above: 3 is the storm, 5 the lack of supplies, 6
    // the lack of fuel. A row added before them shifts these checks.
    EXPECT_EQ(1, play(cases[5], false, false).noSupplies);
    EXPECT_EQ(1, play(cases[6], false, false).noFuel);
    P(1).SetOwnerQuiet(a);
    P(1).weather = 0;
    // Put back because one of the cases switches the rule set.
    GameConstants.combat.on[166] = 0;
}

TEST_F(OrganisationRegain, AnArmyBackOnGroundTheWalkLeftTakesItsAnswersOnlyWhereNothingTheyReadChanged)
{
    // Three armies walked in turn: on province 1, on province 2, on province 1 again. The third's
    // step starts from what the first left for its ground; whatever came while the second's ran,
    // its change, flags and draws are those of a step from a record of its own, bit for bit.
    CCountry* b = Country(2);
    qvtest::OwnBuilding(P(2), kBuildingInfrastructure).current_size = 0.9f;
    struct Case {
        const char* what;
        // Gets the third army but runs while the second's step is open, before the second has
        // worked out its change.
        std::function<void(CLandDivision& third)> between;
        // Passed to BeginUnit and EndUnit for the second army. With false it stands for an army in
        // battle, which takes no part in the carrying, and the third must still get a correct
        // answer.
        bool secondCarries;
    };
    const auto hourUse = [](const CLandDivision& d) { return d.GetSupplyUse(true) * 0.041666668f; };
    const Case cases[] = {
        {"with nothing between", [](CLandDivision&) {}, true},
        {"after an event was routed",
         [this](CLandDivision&) {
             // The roads worsen without a word to the record. The raised counter is the sign that
             // what was kept for this ground can no longer be used.
             Roads(0.1f);
             ++RoutedEventCount;
         },
         true},
        {"after its ground went to another",
         [this, b](CLandDivision&) {
             // Owner and controller both change while the counter stays the same, so the new
             // holder itself has to be noticed.
             P(1).SetOwnerQuiet(b);
             P(1).controller = b;
         },
         true},
        {"after an army in battle", [](CLandDivision&) {}, false},
        {"after the draws took the last supplies",
         [this, hourUse](CLandDivision& third) { a->stockpile[kResourceSupplies] = 0.5f * hourUse(third); }, true},
        {"of another type",
         [this](CLandDivision& third) {
             // The ground is unchanged and only the division differs, so answers kept for the
             // province must not include those that depend on the type.
             third.type = 7;
             a->division_type_factors[7][3] = 1.0f;
         },
         true},
        {"in a storm come quietly", [this](CLandDivision&) { P(1).weather = 5; }, true},
    };
    struct Outcome {
        float change;
        uint8_t noFuel, noSupplies;
        float oil, supplies;
    };
    const auto play = [&](const Case& c, bool carry) {
        a->stockpile[kResourceSupplies] = a->stockpile[kResourceOil] = 1000.0f;
        P(1).SetOwnerQuiet(a);
        P(1).controller = a;
        P(1).weather = 0;
        Roads(0.5f);
        // All three exist before the walk starts, so the function in between can change the third
        // while the second is being worked on.
        CLandDivision* first = Army(a, 1, 10.0f);
        CLandDivision* second = Army(a, 2, 10.0f);
        CLandDivision* third = Army(a, 1, 10.0f);
        CUnitHourShared shared;
        if (carry)
            shared.OpenCarry();
        shared.BeginUnit(*first->unit, true);
        first->GetOrganisationChange(true, &shared);
        shared.EndUnit(true);
        shared.BeginUnit(*second->unit, c.secondCarries);
        // Within the second's step, where the walk's counters alone tell of it.
        c.between(*third);
        second->GetOrganisationChange(true, &shared);
        shared.EndUnit(c.secondCarries);
        // The reference run drops what both earlier armies left, so the third starts as from a new
        // record.
        if (!carry)
            shared.Forget();
        shared.BeginUnit(*third->unit, true);
        const float change = third->GetOrganisationChange(true, &shared);
        shared.EndUnit(true);
        if (carry)
            shared.CloseCarry();
        return Outcome{change, third->flags[kFlagNoFuel], third->flags[kFlagNoSupplies], Oil(), Supplies()};
    };
    // The third army's plain answer when nothing has changed, the one a wrongly kept record would
    // repeat.
    const float plainBeside = play(cases[0], false).change;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome plain = play(c, false);
        const Outcome carried = play(c, true);
        EXPECT_EQ(0, std::memcmp(&plain.change, &carried.change, sizeof(float)))
            << plain.change << " " << carried.change;
        EXPECT_EQ(plain.noFuel, carried.noFuel);
        EXPECT_EQ(plain.noSupplies, carried.noSupplies);
        EXPECT_EQ(0, std::memcmp(&plain.oil, &carried.oil, sizeof(float)));
        EXPECT_EQ(0, std::memcmp(&plain.supplies, &carried.supplies, sizeof(float)));
    }
    // The changes between do move the answer: a kept one would show.
    EXPECT_NE(plainBeside, play(cases[1], false).change);
    // The indices point into the table above: 1 is the routed event, 2 the lost ground and 4 the
    // emptied stock. They have to follow if rows are moved.
    EXPECT_NE(plainBeside, play(cases[2], false).change);
    EXPECT_NE(plainBeside, play(cases[4], false).change);
    P(1).SetOwnerQuiet(a);
    P(1).controller = a;
    P(1).weather = 0;
}
