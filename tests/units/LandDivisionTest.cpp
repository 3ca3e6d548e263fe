// Land divisions: values with the owner's modifiers, fire under combat events and fortifications,
// the strength estimate and the value summary.
#include <gtest/gtest.h>

#include "support/TestProvinces.h"

#include "combat/Battles.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "map/Building.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// Gives each test fresh registries and default constants, four provinces and country 1. Tests
// write freely to the global constants and the unit database, so TearDown resets both to keep one
// test's figures out of the next.
class LandDivisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        GameConstants = CGameConstants();
        provinces = qvtest::InstallTestProvinces(4);
        CountryTable[1] = new CCountry(1);
    }
    void TearDown() override
    {
        // The count must match the number of provinces installed in SetUp.
        qvtest::RemoveTestWorld(provinces, 4);
        GameConstants = CGameConstants();
        ClearUnitDatabase();
    }
    // Puts a land fort of the given level in a province. The building has to be set first, because
    // the level is then written through the province's own building.
    void Fortify(uint32_t id, float level)
    {
        provinces[id].SetBuilding(new CBuilding(kBuildingLandFort));
        qvtest::OwnBuilding(provinces[id], kBuildingLandFort).current_size = level;
    }
    CProvince* provinces = nullptr;
};

// A division's value is the model's plus the owner's modifier for that type, never below 0: soft
// attack 3 + 1 = 4, defensiveness 5 - 10 = 0. Without an owner the model's figures stand, apart
// from the softness floor.
TEST_F(LandDivisionTest, ValuesTakeTheOwnersModifiersFloored)
{
    GameConstants.combat.value[226] = 10.0f;
    LandDivision model;
    model.type = 1;
    model.soft_attack = 3.0f;
    model.defensiveness = 5.0f;
    model.softness = 0.0f;
    model.speed_cap_art = 4.0f;
    model.air_attack = 1.0f;
    CCountry* owner = CountryTable[1];
    auto* mods = new LandDivision;
    mods->soft_attack = 1.0f;
    mods->defensiveness = -10.0f;
    mods->air_attack = 0.5f;
    // The index has to equal the model's type, or the modifiers would not be found.
    owner->division_type_modifiers[1] = mods;

    CLandDivision plain;
    plain.RecalculateValues(&model);
    EXPECT_EQ(3.0f, plain.soft_attack);
    EXPECT_EQ(5.0f, plain.defensiveness);
    EXPECT_EQ(10.0f, plain.softness);  // never below combat[226]
    EXPECT_EQ(4.0f, plain.speed_cap_art);

    CLandDivision owned;
    owned.owner = owner;
    owned.RecalculateValues(&model);
    EXPECT_EQ(4.0f, owned.soft_attack);
    EXPECT_EQ(0.0f, owned.defensiveness);
    EXPECT_EQ(1.5f, owned.air_attack);

    // A stand-alone brigade takes the modifiers of its brigade's type.
    auto* brigadeMods = new LandDivision;
    brigadeMods->soft_attack = 2.0f;
    owner->brigade_type_modifiers[1] = brigadeMods;
    CLandDivision lone;
    lone.owner = owner;
    lone.flags[kFlagStandAlone] = 1;
    lone.brigade_types[0] = 1;
    lone.RecalculateValues(&model);
    // 3 + 2: the brigade's modifier replaces the division type's, which would have given 4.
    EXPECT_EQ(5.0f, lone.soft_attack);

    // The brigade arithmetic floors what it takes off.
    owned.SubtractModelValues(&model);
    // 4 - 3 = 1, while defensiveness is already 0 and stays there. The floor discards the
    // shortfall, so adding the model back restores only values that did not reach it.
    EXPECT_EQ(1.0f, owned.soft_attack);
    EXPECT_EQ(0.0f, owned.defensiveness);
    owned.AddModelValues(&model);
    EXPECT_EQ(4.0f, owned.soft_attack);
}

// The speed stored in the division counts only from 1 upwards; at 0.5 the lookup falls back to the
// brigade model's 3.0.
TEST_F(LandDivisionTest, StandAloneBrigadeBelowOneMovesAtItsBrigadesSpeed)
{
    // Type 1 is in range only with a count of at least 2.
    BrigadeTypeCount = 2;
    auto* brigade = new LandDivision;
    brigade->type = 1;
    brigade->max_speed = 3.0f;
    BrigadeModels[1].AddTail(brigade);
    CLandDivision lone;
    lone.owner = CountryTable[1];
    lone.SetModel(nullptr, 1, 0, false, true);
    EXPECT_EQ(3.0f, lone.max_speed);
    lone.max_speed = 0.5f;
    EXPECT_EQ(3.0f, lone.GetMaxSpeed());  // the model record as the responsible country sees it
    // The call through the base class must reach the same land division answer.
    CDivision& base = lone;
    EXPECT_EQ(3.0f, base.GetMaxSpeed());
}

// Fires one shot per case and reads the losses it leaves pending on the target. Strength and
// organisation have separate factors: the event changes both, headquarters protection removes only
// the strength loss, and fort and urban terrain reduce only the organisation loss.
TEST_F(LandDivisionTest, FireUnderCombatEventsAndFortifications)
{
    // One shot that always hits, 10 of each loss before the factors.
    auto& c = GameConstants.combat;
    c.integer[90] = c.integer[93] = 1;
    c.value[89] = c.value[92] = 10.0f;
    c.value[120] = c.value[124] = 1.0f;
    c.value[121] = c.value[122] = 1.0f;
    c.on[261] = 1;  // combat[261] is not 1: no headquarters protection
    // Province 1 is urban, 2 has a fort, 3 has both, and 0 has neither.
    provinces[1].terrain = 7;
    Fortify(2, 2.0f);
    provinces[3].terrain = 7;
    Fortify(3, 2.0f);
    // Events 3 and 6 with the same factors: target defending 0.5 and 2, target attacking 0.25 and 1.
    for (int i : {3, 6}) {
        // Each event kind owns four consecutive constants from 233 + 4 x kind: 245 to 248 for kind
        // 3 and 257 to 260 for kind 6, which ends just before the protection switch at 261.
        c.value[236 + 4 * i] = 0.5f;
        c.value[235 + 4 * i] = 2.0f;
        c.value[234 + 4 * i] = 0.25f;
        c.value[233 + 4 * i] = 1.0f;
    }
    CombatEventRecord halving;
    halving.index = 3;
    CombatEventRecord bombing = halving;
    bombing.index = 6;
    struct Case {
        const char* what;
        uint32_t province;
        const CombatEventRecord* event;
        bool defends;
        bool hq;
        bool protection;
        float c121, c122, c123;
        float strength, organisation;
    };
    // Constant 121 is the urban factor, 122 the fort factor and 123 the level a fort must exceed.
    // A level 2 fort halves the organisation loss at threshold 1 but does nothing at threshold 2.
    // With both urban terrain and a fort, the smaller factor applies alone: 10 x 0.25 = 2.5, not
    // 1.25.
    const Case cases[] = {
        {"plain", 0, nullptr, true, false, false, 1.0f, 1.0f, 0.0f, 10.0f, 10.0f},
        {"event, target defends", 0, &halving, true, false, false, 1.0f, 1.0f, 0.0f, 5.0f, 20.0f},
        {"event, target attacks", 0, &halving, false, false, false, 1.0f, 1.0f, 0.0f, 2.5f, 10.0f},
        {"hq protected", 0, nullptr, true, true, true, 1.0f, 1.0f, 0.0f, 0.0f, 10.0f},
        {"hq protected in an event", 0, &halving, true, true, true, 1.0f, 1.0f, 0.0f, 0.0f, 20.0f},
        {"hq unprotected in event kind 6", 0, &bombing, true, true, true, 1.0f, 1.0f, 0.0f, 5.0f, 20.0f},
        {"hq without protection", 0, nullptr, true, true, false, 1.0f, 1.0f, 0.0f, 10.0f, 10.0f},
        {"fort above the threshold", 2, nullptr, true, false, false, 1.0f, 0.5f, 1.0f, 10.0f, 5.0f},
        {"fort at the threshold", 2, nullptr, true, false, false, 1.0f, 0.5f, 2.0f, 10.0f, 10.0f},
        {"urban fort: the smaller", 3, nullptr, true, false, false, 0.25f, 0.5f, 1.0f, 10.0f, 2.5f},
        {"urban without fort", 1, nullptr, true, false, false, 0.25f, 0.5f, 1.0f, 10.0f, 2.5f},
        {"urban, factor 1", 1, nullptr, true, false, false, 1.0f, 0.5f, 1.0f, 10.0f, 10.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.value[121] = k.c121;
        c.value[122] = k.c122;
        c.value[123] = k.c123;
        // The switch is inverted: 0 turns protection on.
        c.on[261] = k.protection ? 0 : 1;
        Landcombat battle(nullptr, CObjectId());
        battle.provinceId = k.province;
        // The battle gets its own heap copy, as several cases share the same event record.
        battle.combatEvent = k.event ? new CombatEventRecord(*k.event) : nullptr;
        CLandDivision shooter;
        shooter.soft_attack = 1.0f;
        CLandDivision target;
        // Wholly soft, so the shooter's soft attack counts in full.
        target.softness = 100.0f;
        target.organisation = 50.0f;
        target.base_type = k.hq ? 10 : 0;
        shooter.Fire(1.0f, 1.0f, &target, k.defends, &battle);
        EXPECT_FLOAT_EQ(k.strength, target.pending_strength_loss);
        EXPECT_FLOAT_EQ(k.organisation, target.pending_organisation_loss);
        // A hit is recorded even where protection brings the strength loss to 0.
        EXPECT_EQ(1u, target.hit_by.size());
    }
}

// The estimate is firepower plus defence, times a weighted readiness. Here firepower is 2;
// defending adds defensiveness 4 for 6, attacking adds toughness 1 for 3. The first argument
// selects attack, the second the organisation curve.
TEST_F(LandDivisionTest, StrengthEstimate)
{
    // Without a unit: organisation curve, strength, firepower and defence only.
    CLandDivision d;
    d.organisation = 12.0f;
    d.soft_attack = 3.0f;
    d.defensiveness = 4.0f;
    d.toughness = 1.0f;
    const float o = 12.0f * 0.08f * 0.01f;
    // Three parts organisation to one part strength: (3 x 0.0096 + 1) / 4 = 0.2572.
    const float q = (3.0f * o + 1.0f) * 0.25f;
    EXPECT_FLOAT_EQ(6.0f * q, d.GetCombatValue(false, true, 0, false));
    EXPECT_FLOAT_EQ(3.0f * q, d.GetCombatValue(true, true, 0, false));
    const float whole = (3.0f * (12.0f * 0.01f) + 1.0f) * 0.25f;
    EXPECT_FLOAT_EQ(6.0f * whole, d.GetCombatValue(false, false, 0, false));
    // With this switch on, strength drops out and organisation alone scales the 6.
    GameConstants.ai.on[33] = 1;
    EXPECT_FLOAT_EQ(6.0f * o, d.GetCombatValue(false, true, 0, false));
    GameConstants.ai.on[33] = 0;
    GameConstants.combat.on[262] = 1;  // defence divides: (100 - 4) / 100 x firepower 2
    EXPECT_FLOAT_EQ(0.96f * 2.0f * q, d.GetCombatValue(false, true, 0, false));
    GameConstants.combat.on[262] = 0;
    // Thresholds: organisation at ai[35], strength at ai[36] (held as a fraction).
    GameConstants.ai.value[35] = 12.0f;
    // Organisation equal to the threshold already gives 0. The next check shows that this
    // threshold is ignored when the curve is off, whereas the strength threshold still applies
    // then.
    EXPECT_EQ(0.0f, d.GetCombatValue(false, true, 0, false));
    EXPECT_GT(d.GetCombatValue(false, false, 0, false), 0.0f);
    GameConstants.ai.value[35] = 0.0f;
    GameConstants.ai.value[36] = 1.0f;
    EXPECT_EQ(0.0f, d.GetCombatValue(false, false, 0, false));
    // Both thresholds must be back at 0, or they would zero the checks that follow.
    GameConstants.ai.value[36] = 0.0f;

    // In an army: dig-in when defending, weather and terrain, fortification when attacking, modifier 16.
    auto& c = GameConstants.combat.value;
    c[37] = 0.1f;
    c[22] = -0.1f;
    provinces[1].terrain = 1;  // forest
    provinces[1].weather = 2;  // raining
    Fortify(1, 2.0f);
    CLandUnit army(CountryTable[1]);
    army.dig_in = 2.0f;
    auto* div = new CLandDivision;
    div->organisation = 12.0f;
    div->soft_attack = 3.0f;
    div->defensiveness = 4.0f;
    div->toughness = 1.0f;
    // The link to the army gives the division its dig-in and its leader.
    div->unit = &army;
    div->combat_modifiers[12] = 0.5f;   // attacking in forest
    div->combat_modifiers[23] = -0.5f;  // defending in rain
    div->combat_modifiers[16] = -0.3f;
    army.divisions.AddTail(div);
    // Province 0 adds nothing, which leaves dig-in: 1 + 2 x 0.1 = 1.2.
    EXPECT_FLOAT_EQ(6.0f * q * 1.2f, div->GetCombatValue(false, true, 0, false));
    EXPECT_FLOAT_EQ(6.0f * q * 1.2f * 0.5f, div->GetCombatValue(false, true, 1, false));
    // Attacking drops the dig-in and takes the forest bonus, 1 + 0.5, and the fort's 1 - 2 x 0.1 =
    // 0.8. The defender above got neither, only the rain's 0.5.
    EXPECT_FLOAT_EQ(3.0f * q * 1.5f * 0.8f, div->GetCombatValue(true, true, 1, false));
    EXPECT_FLOAT_EQ(3.0f * q * 0.7f, div->GetCombatValue(true, true, 0, true));
    army.defaultLeader.traits = 1u << 5;
    // The leader's trait cuts the penalty from 0.3 to 0.1.
    EXPECT_FLOAT_EQ(3.0f * q * 0.9f, div->GetCombatValue(true, true, 0, true));
    div->combat_modifiers[16] = 0.5f;  // never above 0
    EXPECT_FLOAT_EQ(3.0f * q, div->GetCombatValue(true, true, 0, true));
    // A sea province gives no terrain or weather modifier.
    provinces[2].terrain = TERRAIN_OCEAN;
    EXPECT_FLOAT_EQ(3.0f * q, div->GetCombatValue(true, true, 2, false));
}

// Cost, build time and manpower are weighed by the owner's preferences, then split by softness: 60
// puts 0.6 of the result in one slot and 0.4 in the other.
TEST_F(LandDivisionTest, ValueSummaryWeighsTheProductionFigures)
{
    DivisionTypeCount = 2;
    auto* model = new LandDivision;
    model->type = 1;
    model->cost = 2.0f;
    model->build_time = 10;
    model->manpower = 1.0f;
    DivisionModels[1].AddTail(model);
    GameConstants.economy.value[45] = 1.5f;
    GameConstants.economy.value[52] = 2.0f;
    CCountry* owner = CountryTable[1];
    owner->ai_prefs.air_marshal.icxdayscostfactor = 10.0f;
    owner->ai_prefs.air_marshal.manpowercostfactor = 50.0f;
    // Strength 55 lies above this threshold and 10 below it, so the two calls take different
    // branches.
    owner->ai_prefs.air_marshal.destructionriskthreashold = 20.0f;

    CLandDivision d;
    d.owner = owner;
    d.type = 1;
    d.softness = 60.0f;
    d.air_defence = 1.0f;
    d.air_attack = 2.0f;
    d.strength = 55.0f;
    const DivisionValueSummary* r = d.GetValueSummary();
    EXPECT_EQ(0u, r->lead);
    EXPECT_EQ(164u, r->country);
    EXPECT_EQ(0u, r->marks[0]);
    EXPECT_EQ(1u, r->marks[1]);
    EXPECT_EQ(0u, r->marks[2]);
    EXPECT_FLOAT_EQ(2.0f * 0.5f, r->values[5]);
    // Owner-scaled: cost 3, time 20, manpower 1: (20 x 10 x 3 + 1 x 50) x 0.001 x 1.5.
    const float scaled = 0.65f * 1.5f;
    EXPECT_FLOAT_EQ(0.6f * scaled, r->values[9]);
    EXPECT_FLOAT_EQ(0.4f * scaled, r->values[8]);
    // Below the strength threshold the plain figures: (10 x 10 x 2 + 50) x 0.001 x 1.5.
    d.strength = 10.0f;
    // The second call overwrites the record r points to, so the first call's figures had to be
    // checked before it.
    EXPECT_EQ(r, d.GetValueSummary());  // one shared record
    EXPECT_FLOAT_EQ(0.6f * 0.25f * 1.5f, r->values[9]);
    EXPECT_EQ(0.0f, r->values[0]);
}

}  // namespace
