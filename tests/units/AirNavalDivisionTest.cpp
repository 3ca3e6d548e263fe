// Air wings and ship groups: values from models and brigades, fire, the estimate and the summary.
#include <gtest/gtest.h>

#include "support/TestBattles.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "platform/Random.h"
#include "units/Unit.h"
#include "units/Division.h"
#include "units/DivisionModel.h"

namespace {

// Checks how air and naval divisions fire, rate their own worth and take values from models,
// brigades and their owner's modifiers. The fixture writes plain numbers into the global
// GameConstants, so the losses that Fire leaves pending on a target, and the ids it adds to
// hit_by, can be compared with exact figures. A test then overwrites the few constants it studies,
// and the tests that need types, brigades or models fill the global unit tables first. Constants
// and tables are shared by the whole program, so tear-down resets both to keep one test's numbers
// out of the next.
class AirNavalDivisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registries are reset before a test creates objects, since AssignNewId and the hit_by
        // checks work with object ids.
        ResetObjectRegistries(CObjectId(), 0);
        GameConstants = CGameConstants();
        // Every shot hits: a hit chance of 0 is never above r mod 100.
        auto& c = GameConstants.combat;
        c.value[95] = c.value[97] = c.value[100] = c.value[102] = 1.0f;
        // With a base damage of 1 and a range of 1 there is a single possible roll, so a shot does
        // exactly 1. Raising one base later, such as combat[97] to 8, changes the damage without
        // bringing chance back in.
        c.integer[96] = c.integer[98] = c.integer[101] = c.integer[103] = 1;
        for (int i = 126; i <= 139; ++i)
            c.value[i] = 1.0f;
        GameConstants.mission.value[34] = GameConstants.mission.value[35] = 1.0f;
    }
    void TearDown() override
    {
        // The constants are one global object, so values a test has raised must be dropped here.
        GameConstants = CGameConstants();
        ClearUnitDatabase();
    }
};

/** Hits over many seeded rounds: how often the shot count rounds up. */
int CountRoundUps(CDivision& shooter, int trials, int floorShots)
{
    int ups = 0;
    for (int i = 0; i < trials; ++i) {
        // A new target for each round keeps hit_by down to that round's shots. Its huge strength
        // keeps it far from the near-zero rule, under which a hit takes everything that is left.
        CNavalDivision t;
        t.strength = t.max_strength = 100000.0f;
        shooter.Fire(1.0f, 1.0f, &t, true, nullptr);
        // The fraction of the attack may add one shot at most: an attack of 2.5 gives 2 or 3 hits,
        // and any other count fails.
        EXPECT_TRUE(static_cast<int>(t.hit_by.size()) == floorShots ||
                    static_cast<int>(t.hit_by.size()) == floorShots + 1);
        ups += static_cast<int>(t.hit_by.size()) == floorShots + 1 ? 1 : 0;
    }
    return ups;
}

// Walks Fire through its choices in turn: number of shots, attack used against a target, damage
// near zero, battles that spare strength, and convoy battles. The same ship is reused throughout,
// so constants and attacks set for one part carry into the next unless they are overwritten.
TEST_F(AirNavalDivisionTest, FireShotsTargetsAndDamage)
{
    // The seed fixes the sequence of draws, so the count of round-ups below is the same on every
    // run.
    plat::SeedRandom(5);
    CNavalDivision ship;
    ship.AssignNewId();
    ship.sea_attack = 2.5f;
    // With an even chance, 1000 rounds give about 500 round-ups with a standard deviation near 16,
    // so a margin of 60 is a little under four deviations.
    EXPECT_NEAR(500, CountRoundUps(ship, 1000, 2), 60);  // 2.5: 2 shots, 3 half the time

    // An air wing's attack by the target's softness: soft alone at 100, hard alone at 0.
    const struct {
        float soft, hard, softness;
        size_t hits;
    } land[] = {{3.0f, 0.0f, 100.0f, 3}, {3.0f, 0.0f, 0.0f, 0}, {0.0f, 2.0f, 0.0f, 2}, {0.0f, 2.0f, 100.0f, 0}};
    CAirDivision wing;
    wing.AssignNewId();
    for (const auto& r : land) {
        wing.soft_attack = r.soft;
        wing.hard_attack = r.hard;
        // The target is made anew for each row because hits add up in hit_by. The attacks are
        // whole numbers here, so no rounding by chance enters the expected counts.
        CLandDivision t;
        t.softness = r.softness;
        t.strength = t.max_strength = 1000.0f;
        wing.Fire(1.0f, 1.0f, &t, true, nullptr);
        EXPECT_EQ(r.hits, t.hit_by.size()) << r.soft << " " << r.hard << " " << r.softness;
        // Two of the rows expect no hit, and reading the first entry of an empty hit_by would be
        // out of bounds.
        if (!t.hit_by.empty()) {
            EXPECT_EQ(wing.GetId(), t.hit_by[0]);
        }
    }

    // Within 0.1 of zero: all the strength left and all the organisation left.
    ship.sea_attack = 1.0f;
    // One hit now takes 5 strength, far more than the 0.05 the target has. The loss is cut to
    // 0.05, and the organisation loss becomes the full 20 instead of the 1 that combat[100] would
    // give.
    GameConstants.combat.value[102] = 5.0f;
    CNavalDivision weak;
    weak.strength = 0.05f;
    weak.organisation = 20.0f;
    ship.Fire(1.0f, 1.0f, &weak, true, nullptr);
    EXPECT_FLOAT_EQ(0.05f, weak.pending_strength_loss);
    EXPECT_FLOAT_EQ(20.0f, weak.pending_organisation_loss);

    // Combat kinds 7 and 8 without the flag: organisation only; a carrier keeps combat[110] of it.
    Landcombat battle(nullptr, CObjectId());
    battle.kind = 7;
    CNavalDivision target;
    target.organisation = 30.0f;
    ship.Fire(1.0f, 1.0f, &target, false, &battle);
    // combat[102] is still 5 from the case above, so a loss of exactly 0 shows that strength was
    // spared and not merely hit lightly.
    EXPECT_EQ(0.0f, target.pending_strength_loss);
    EXPECT_FLOAT_EQ(1.0f, target.pending_organisation_loss);
    // The hit of 50 is more than the carrier's 30 organisation. Since 12 must stay, the loss stops
    // at 30 - 12 = 18.
    GameConstants.combat.value[100] = 50.0f;
    GameConstants.combat.value[110] = 12.0f;
    CNavalDivision carrier;
    carrier.cag = 1.0f;
    carrier.organisation = 30.0f;
    ship.air_attack = 1.0f;
    ship.Fire(1.0f, 1.0f, &carrier, false, &battle);
    EXPECT_FLOAT_EQ(18.0f, carrier.pending_organisation_loss);
    EXPECT_EQ(0.0f, carrier.pending_strength_loss);

    // A convoy battle: ships firing at defending targets use their convoy attack.
    battle.kind = 2;
    battle.convoy = 1;
    // With the sea attack at 0, the two hits expected below can come only from the convoy attack
    // of 2.
    ship.sea_attack = 0.0f;
    ship.convoy_attack = 2.0f;
    CNavalDivision convoy;
    convoy.strength = convoy.max_strength = 1000.0f;
    ship.Fire(1.0f, 1.0f, &convoy, true, &battle);
    EXPECT_EQ(2u, convoy.hit_by.size());
}

// The value is organisation / 100 x strength / 100 x the fighting figures. Without damping, the
// figures are attack plus defence: 2 + 1 = 3 for the wing and 3 + 4 = 7 for the ship. With
// damping, the defence instead takes its percentage off the attack: 2 x 0.99 for the wing and 3 x
// 0.96 for the ship.
TEST_F(AirNavalDivisionTest, CombatValueCurveAndThresholds)
{
    GameConstants.ai.value[35] = 2.0f;
    GameConstants.ai.value[36] = 0.1f;  // held as a fraction of 100
    const struct {
        bool naval;
        float organisation, strength;
        bool curve;
        uint8_t damping;
        float expected;
    } rows[] = {
        {false, 12.0f, 100.0f, true, 0, 6.0f * 0.01f * 3.0f},   // O = 12 x 0.5
        {false, 40.0f, 100.0f, true, 0, 40.0f * 0.01f * 3.0f},  // from 30 up: organisation itself
        {false, 12.0f, 50.0f, false, 0, 12.0f * 0.01f * 0.5f * 3.0f},
        {false, 2.0f, 100.0f, true, 0, 0.0f},    // not above ai[35]
        {false, 40.0f, 10.0f, true, 0, 0.0f},    // not above ai[36]
        {false, 40.0f, 100.0f, true, 1, 0.4f * 0.99f * 2.0f},  // defence damps the attack
        {true, 12.0f, 100.0f, true, 0, 6.0f * 0.01f * 7.0f},
        {true, 40.0f, 100.0f, false, 1, 0.4f * 0.96f * 3.0f},
    };
    for (const auto& r : rows) {
        // The switch is a global and keeps its value between rows, so it is written for each row
        // and not just for the damped ones.
        GameConstants.combat.on[262] = r.damping;
        CAirDivision wing;
        wing.air_attack = 2.0f;
        wing.air_defence = 1.0f;
        CNavalDivision ship;
        ship.sea_attack = 3.0f;
        ship.sea_defence = 4.0f;
        // The cast gives both branches one type, so d refers to the real ship or wing and not to a
        // copy. What is set through d is therefore seen by the GetCombatValue call.
        CDivision& d = r.naval ? static_cast<CDivision&>(ship) : wing;
        d.organisation = r.organisation;
        d.strength = r.strength;
        EXPECT_NEAR(r.expected, d.GetCombatValue(false, r.curve, 0, false), 1e-5)
            << r.naval << " " << r.organisation << " " << r.strength;
    }
}

// A wing is judged by organisation: 0.4 is too little and 0.5 enough, even with no attack at all.
// A ship also needs the attack that the mode asks for, sea attack in mode 0 and air attack in mode
// 1.
TEST_F(AirNavalDivisionTest, FitnessDistanceAndStrengthFactor)
{
    const struct {
        bool naval;
        float organisation, airAttack, seaAttack;
        int32_t mode;
        bool fights;
    } rows[] = {
        {false, 0.4f, 5.0f, 0.0f, 0, false}, {false, 0.5f, 0.0f, 0.0f, 0, true}, {true, 10.0f, 0.0f, 0.0f, 0, false},
        {true, 10.0f, 0.0f, 1.0f, 0, true},  {true, 10.0f, 1.0f, 0.0f, 1, true}, {true, 10.0f, 0.0f, 1.0f, 1, false},
    };
    for (const auto& r : rows) {
        CAirDivision wing;
        CNavalDivision ship;
        ship.sea_attack = r.seaAttack;
        CDivision& d = r.naval ? static_cast<CDivision&>(ship) : wing;
        d.organisation = r.organisation;
        d.air_attack = r.airAttack;
        EXPECT_EQ(r.fights, d.CanFight(r.mode)) << r.naval << " " << r.organisation << " " << r.mode;
    }
    CNavalDivision ship;
    // Distance may be negative. A demand of -2.00005 lies just under the -2 held and is met, while
    // -1.9 lies above it and is refused.
    ship.distance = -2.0f;
    EXPECT_TRUE(ship.HasDistance(-2.00005f));
    EXPECT_FALSE(ship.HasDistance(-1.9f));
    ship.strength = 37.0f;
    EXPECT_EQ(1.0f, ship.GetStrengthFactor());
    CAirDivision wing;
    wing.strength = 37.0f;
    // A wing's strength counts in whole tenths, rounded down, so 37 gives 0.3 and not 0.37. The
    // ship above keeps a factor of 1 at the same strength.
    EXPECT_FLOAT_EQ(0.3f, wing.GetStrengthFactor());
    wing.SetAirLimit(-5.0f);
    EXPECT_EQ(0.0f, wing.air_limit);
}

/** Types 1 air and 2 naval (limit 2); brigades 1 escort and 2 carrier air group. */
void SetUpAirNavalTables()
{
    ClearUnitDatabase();
    // The counts include the unused index 0, so 3 makes the ids 1 and 2 valid.
    DivisionTypeCount = 3;
    BrigadeTypeCount = 3;
    DivisionBaseTypes[1] = 13;
    DivisionBaseTypes[2] = 26;
    MaxAllowedBrigades[1] = MaxAllowedBrigades[2] = 2;
    // The role decides which marker an attached brigade sets: role 2 raises the wing's escort
    // figure, and role 1 makes HasCarrierAirGroup true for the ship.
    BrigadeRoles[1] = 2;
    BrigadeRoles[2] = 1;
    for (int b = 1; b <= 2; ++b) {
        // Each brigade needs a model of the kind of division it joins. The figures differ from one
        // another, so a value copied into the wrong field shows up in the checks.
        CDivisionModel* model = b == 1 ? static_cast<CDivisionModel*>(new AirDivision) : new NavalDivision;
        model->type = b;
        model->default_organisation = 40.0f;
        model->morale = 50.0f;
        model->surface_defence = 2.0f;
        model->soft_attack = 3.0f;
        model->sea_attack = 4.0f;
        model->distance = 5.0f;
        model->range = 700.0f;
        BrigadeModels[b].AddTail(model);
    }
}

// Attaching adds the brigade model's figures to the division and detaching takes them off again.
// The checks cover what is floored at 0, what may go negative, and which markers and limits are
// undone.
TEST_F(AirNavalDivisionTest, BrigadeValuesFloorsAndMarkers)
{
    SetUpAirNavalTables();
    CAirDivision wing;
    wing.type = 1;
    wing.organisation = 10.0f;
    wing.default_organisation = 10.0f;
    // This is the largest float, which stands for a wing with no limit. An attached escort brings
    // the limit down to its own range of 700, and detaching it restores the largest float.
    EXPECT_EQ(3.4028235e38f, wing.air_limit);
    EXPECT_EQ(0.0f, wing.escort);
    ASSERT_TRUE(wing.AttachBrigade(1, 0, -1));
    EXPECT_EQ(1.0f, wing.escort);
    EXPECT_EQ(700.0f, wing.air_limit);
    EXPECT_EQ(2.0f, wing.surface_defence);
    EXPECT_EQ(3.0f, wing.soft_attack);
    EXPECT_EQ(0.0f, wing.range[0]);  // brigades leave the wing's own range alone
    // Taking off more than it holds: organisation stops at 0, morale may go negative.
    wing.organisation = 15.0f;
    // Organisation and morale are set below the brigade model's 40 and 50 so that detaching
    // overshoots. Morale ends at 20 - 50 = -30, while organisation is held at 0.
    wing.morale = 20.0f;
    ASSERT_TRUE(wing.DetachBrigade(1, 0, -1));
    EXPECT_EQ(0.0f, wing.organisation);
    EXPECT_EQ(-30.0f, wing.morale);
    EXPECT_EQ(0.0f, wing.escort);
    EXPECT_EQ(3.4028235e38f, wing.air_limit);

    CNavalDivision ship;
    ship.type = 2;
    ASSERT_TRUE(ship.AttachBrigade(2, 0, -1));
    EXPECT_TRUE(ship.HasCarrierAirGroup());
    EXPECT_EQ(4.0f, ship.sea_attack);
    // A ship takes over the brigade's range, unlike the wing above, for which the same 700 went
    // into air_limit.
    EXPECT_EQ(700.0f, ship.range[0]);
    // Overwriting the distance with 1 makes the detach take 5 from 1, giving -4. The sea attack is
    // left alone, so its 4 - 4 comes back to 0.
    ship.distance = 1.0f;
    ASSERT_TRUE(ship.DetachBrigade(2, 0, -1));
    EXPECT_FALSE(ship.HasCarrierAirGroup());
    EXPECT_EQ(-4.0f, ship.distance);  // distance is not floored
    EXPECT_EQ(0.0f, ship.sea_attack);
}

TEST_F(AirNavalDivisionTest, ModelValuesWithTheOwnersModifiers)
{
    CCountry owner(1);
    NavalDivision mods;
    mods.sea_attack = -10.0f;
    mods.distance = -8.0f;
    mods.visibility = 1.5f;
    CDivisionModel* const kept = owner.division_type_modifiers[3];
    // The modifiers are looked up by the model's type, so the index here and model.type below must
    // both be 3.
    owner.division_type_modifiers[3] = &mods;
    NavalDivision model;
    model.type = 3;
    model.sea_attack = 4.0f;
    model.distance = 5.0f;
    model.visibility = 2.0f;
    CNavalDivision ship;
    ship.owner = &owner;
    // The owner's modifiers are added to the model's figures: 4 - 10 would be -6 and is raised to
    // 0, 5 - 8 stays at -3, and 2 + 1.5 gives 3.5.
    ship.RecalculateValues(&model);
    EXPECT_EQ(0.0f, ship.sea_attack);  // floored
    EXPECT_EQ(-3.0f, ship.distance);   // not floored
    EXPECT_EQ(3.5f, ship.visibility);
    // With no owner there is nothing to add, and the model's own figure comes through.
    ship.owner = nullptr;
    ship.RecalculateValues(&model);
    EXPECT_EQ(4.0f, ship.sea_attack);
    // mods is destroyed before owner, so the old pointer goes back first. The checks above are
    // EXPECTs, which do not leave the test on failure, so this line is still reached.
    owner.division_type_modifiers[3] = kept;

    AirDivision airModel;
    airModel.type = 1;
    airModel.range = 900.0f;
    airModel.naval_attack = 6.0f;
    CAirDivision wing;
    wing.RecalculateValues(&airModel);
    EXPECT_EQ(900.0f, wing.range[0]);
    EXPECT_EQ(6.0f, wing.naval_attack);
}

// A wing and a ship put their figures into different slots of the same summary: the air attack
// lands in values[0] for a wing and in values[5] for a ship, and each kind sets its own mark.
TEST_F(AirNavalDivisionTest, ValueSummaryOfTheTwoKinds)
{
    ClearUnitDatabase();
    DivisionTypeCount = 2;
    auto* model = new AirDivision;
    model->type = 1;
    model->cost = 10.0f;
    model->build_time = 100;
    model->manpower = 2.0f;
    // The wing's worth comes from the model of its own type, so the wing below must also be of
    // type 1.
    DivisionModels[1].AddTail(model);
    CCountry owner(1);
    CAirDivision wing;
    wing.owner = &owner;
    wing.type = 1;
    wing.air_attack = 2.0f;
    wing.naval_attack = 4.0f;
    wing.air_defence = 1.0f;
    wing.surface_defence = 3.0f;
    wing.transport_capability = 7.0f;
    wing.strength = 55.0f;  // strength factor 0.5
    const DivisionValueSummary* s = wing.GetValueSummary();
    const float w = wing.GetSummaryWorth();  // the production figures weighed by the AI's costs
    // A worth of 0 would turn the two products below into 0 and make their checks prove nothing,
    // so the test stops here in that case.
    ASSERT_GT(w, 0.0f);
    s = wing.GetValueSummary();
    EXPECT_EQ(0u, s->lead);
    EXPECT_EQ(164u, s->country);
    // Attacks are scaled by the strength factor: 2 x 0.5 = 1 here and 4 x 0.5 = 2 in the next
    // check. The transport capability of 7 is passed on unscaled.
    EXPECT_FLOAT_EQ(1.0f, s->values[0]);
    EXPECT_FLOAT_EQ(2.0f, s->values[4]);
    EXPECT_FLOAT_EQ(w * 1.5f, s->values[6]);
    EXPECT_FLOAT_EQ(w * 1.25f, s->values[7]);
    EXPECT_EQ(7.0f, s->values[11]);
    EXPECT_EQ(1u, s->marks[0]);
    EXPECT_EQ(0u, s->marks[2]);

    CNavalDivision ship;
    ship.air_attack = 3.0f;
    ship.strength = 10.0f;  // ships fight at full strength
    s = ship.GetValueSummary();
    EXPECT_EQ(3.0f, s->values[5]);
    EXPECT_EQ(0.0f, s->values[0]);
    EXPECT_EQ(0.0f, s->values[10]);  // no owner: no worth
    EXPECT_EQ(0u, s->marks[0]);
    EXPECT_EQ(1u, s->marks[2]);
}

TEST_F(AirNavalDivisionTest, AttachmentTextsShipsSunkAndModifierNotes)
{
    ClearUnitDatabase();
    DivisionTypeCount = 3;
    BrigadeTypeCount = 3;
    const std::string none = TextDB.GetText("NOPOSSBRIGADE");
    EXPECT_EQ(none, GetAttachableBrigadesText(1));
    // A type outside the table gets the same text as a type with no allowed brigade.
    EXPECT_EQ(none, GetAttachableBrigadesText(-4));
    // The first index is the division type and the second the brigade. Both types take brigade 2
    // and neither takes brigade 1.
    AllowedBrigades[1][2] = 1;
    AllowedBrigades[2][2] = 1;
    const std::string some = GetAttachableBrigadesText(1);
    EXPECT_EQ(0u, some.find(TextDB.GetText("ATTACHTOTHIS")));
    EXPECT_NE(std::string::npos, some.find(" - "));
    const std::string heading = TextDB.GetText("ATTACHTHIS");
    EXPECT_EQ(heading, GetDivisionsForBrigadeText(1));  // no type takes it: the heading alone
    const std::string two = GetDivisionsForBrigadeText(2);
    // The heading may hold line breaks of its own, so they are subtracted. What remains is one
    // line for each of the two types that take the brigade.
    EXPECT_EQ(2u, static_cast<size_t>(std::count(two.begin(), two.end(), '\n')) -
                      static_cast<size_t>(std::count(heading.begin(), heading.end(), '\n')));
    std::memset(AllowedBrigades, 0, sizeof AllowedBrigades);

    CNavalDivision hunter;
    hunter.AssignNewId();
    CNavalDivision a, b, c;
    a.sunk_by = b.sunk_by = hunter.GetId();
    // This ship was sunk by a country's id, so it is on the list but must not count for the
    // hunter.
    c.sunk_by = CObjectId(kKindCountry, 3);
    GlobalData.sunk_ships.AddTail(&a);
    GlobalData.sunk_ships.AddTail(&b);
    GlobalData.sunk_ships.AddTail(&c);
    EXPECT_EQ(2, hunter.CountShipsSunk());
    EXPECT_EQ(0, c.CountShipsSunk());
    // The list holds the addresses of local ships, so it has to be emptied before they go out of
    // scope.
    GlobalData.sunk_ships.RemoveAll();

    hunter.AddCombatModifier(16, -0.25f);
    ASSERT_EQ(1u, hunter.combat_modifier_list.size());
    EXPECT_EQ(16, hunter.combat_modifier_list[0].code);
    EXPECT_EQ(-0.25f, hunter.combat_modifier_list[0].value);
}


// Strength damage is 8 x the mission's factor x combat[129], then divided by dig-in / combat[99]
// where that quotient is above 1. With no mission this is 8 x 1 x 0.5 = 4, and a ground attack
// gives 8 x 2 x 0.5 = 8. Organisation damage takes its own mission factor, but neither combat[129]
// nor the dig-in.
TEST_F(AirNavalDivisionTest, AirDamageByTargetMissionAndDigIn)
{
    auto& c = GameConstants.combat.value;
    c[97] = 8.0f;  // strength damage 8, organisation damage 1 (ranges of one value)
    c[99] = 2.0f;
    c[129] = 0.5f;
    GameConstants.mission.value[30] = 3.0f;
    GameConstants.mission.value[31] = 2.0f;
    CCountry owner(1);
    CLandUnit army(&owner);
    CAirUnit group(&owner);
    CAirDivision wing;
    wing.AssignNewId();
    wing.unit = &group;
    wing.soft_attack = 1.0f;
    const struct {
        int32_t mission;
        float digIn, strength, organisation;
    } rows[] = {
        {MISSION_NONE, 0.0f, 4.0f, 1.0f},           // mission[34], [35] of 1, then combat[129]
        {MISSION_GROUND_ATTACK, 0.0f, 8.0f, 3.0f},  // mission[31], [30]
        {MISSION_NONE, 4.0f, 2.0f, 1.0f},           // dig-in 4 / combat[99] 2: strength halved
        {MISSION_NONE, 1.0f, 4.0f, 1.0f},           // a quotient below 1 divides nothing
    };
    for (const auto& r : rows) {
        group.mission.type = r.mission;
        army.dig_in = r.digIn;
        CLandDivision t;
        t.softness = 100.0f;
        t.organisation = 50.0f;
        // The dig-in belongs to the army and not to the division, so the target has to point to
        // its unit for the dig-in to count.
        t.unit = &army;
        wing.Fire(1.0f, 1.0f, &t, true, nullptr);
        EXPECT_FLOAT_EQ(r.strength, t.pending_strength_loss) << r.mission << " " << r.digIn;
        EXPECT_FLOAT_EQ(r.organisation, t.pending_organisation_loss) << r.mission << " " << r.digIn;
    }
    // A weak wing hits with its strength factor.
    wing.strength = 25.0f;
    // Mission and dig-in go back to neutral, so the strength factor of 0.2 for strength 25 is the
    // one thing that differs from the first row.
    group.mission.type = MISSION_NONE;
    army.dig_in = 0.0f;
    CLandDivision t;
    t.softness = 100.0f;
    t.organisation = 50.0f;
    wing.Fire(1.0f, 1.0f, &t, true, nullptr);
    EXPECT_FLOAT_EQ(4.0f * 0.2f, t.pending_strength_loss);

    // Against a submarine the shot is lost when r mod 100 is above twice its visibility (at least 2).
    plat::SeedRandom(3);
    wing.strength = 100.0f;
    wing.naval_attack = 1.0f;
    int seenLow = 0, seenHigh = 0;
    // At visibility 0 the limit is 2, so the rolls 0, 1 and 2 out of 100 pass, or about 12 shots
    // in 400. At visibility 50 the limit is 100, which no roll from 0 to 99 exceeds, so every shot
    // lands.
    for (int i = 0; i < 400; ++i) {
        CNavalDivision sub;
        sub.flags[kFlagSubmarine] = 1;
        sub.visibility = 0.0f;
        wing.Fire(1.0f, 1.0f, &sub, true, nullptr);
        seenLow += static_cast<int>(sub.hit_by.size());
        CNavalDivision shown;
        shown.flags[kFlagSubmarine] = 1;
        shown.visibility = 50.0f;
        wing.Fire(1.0f, 1.0f, &shown, true, nullptr);
        seenHigh += static_cast<int>(shown.hit_by.size());
    }
    EXPECT_LT(seenLow, 40);  // about 3 in 100
    EXPECT_EQ(400, seenHigh);
}

}  // namespace
