// The air battle's round preparation, and its end after the longest number of phases.
#include <gtest/gtest.h>

#include <vector>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "map/Province.h"
#include "support/TestProvinces.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Drives the air battle's round preparation by calling a side's DoRound directly. SetUp builds two
// countries at war and a battle over province 2, Group and Wing put aircraft on a side, and the
// tests set constants, call DoRound and read back the modifier records and the efficiencies it
// left on the wings. The constants, the clock and the registries are global, so TearDown has to
// put them back before another test runs.
class AirBattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = qvtest::InstallTestProvinces(4);
        for (uint32_t i : {1u, 2u})
            CountryTable[i] = new CCountry(i);
        CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 1;
        CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = 1;
        provinces[2].owner = provinces[2].controller = CountryTable[2];
        provinces[1].AddNeighbour(2);
        provinces[2].AddNeighbour(1);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(12, 3, 4, 1941);
        battle = new Aircombat(&provinces[2], CObjectId(kKindDynamicBase, 78));
        attacker = static_cast<CAirCombatSide*>(battle->attacker);
        defender = static_cast<CAirCombatSide*>(battle->defender);
        // Room for 100 divisions keeps the over-command penalty out of the tests that do not ask
        // for it, even the one that stacks 40 wings.
        attacker->commandCapacity = defender->commandCapacity = 100;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        // The units belong to the fixture through wings, so both sides let go of them before the
        // battle is deleted; each unit is then deleted once, by the loop below.
        attacker->units.RemoveAll();
        defender->units.RemoveAll();
        delete battle;
        for (CAirUnit* unit : wings)
            delete unit;
        qvtest::RemoveTestWorld(provinces, 4);
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
    }
    // Tries the hours from 0 up and leaves the clock at the first that fits; DaylightTestNow is
    // true when it is dark. The hour stays set on the global date, so this has to be called before
    // DoRound.
    void SetNight(bool night)
    {
        for (int8_t h = 0; h < 24; ++h) {
            GameTimer->date.hour = h;
            if (provinces[2].DaylightTestNow() == night)
                return;
        }
        FAIL() << "no such hour";
    }
    CAirUnit* Group(uint32_t country, CAirCombatSide* side)
    {
        auto* unit = new CAirUnit(CountryTable[country]);
        unit->AssignNewId();
        unit->province = 2;
        wings.push_back(unit);
        side->units.AddTail(unit);
        return unit;
    }
    static CAirDivision* Wing(CAirUnit* unit, int32_t baseType)
    {
        auto* d = new CAirDivision;
        d->AssignNewId();
        d->base_type = baseType;
        d->type = baseType;
        d->organisation = 50.0f;
        d->unit = unit;
        d->owner = unit->GetOwner();
        unit->divisions.AddTail(d);
        return d;
    }
    static std::vector<int32_t> Records(const CDivision* d)
    {
        std::vector<int32_t> out;
        for (const auto& m : d->combat_modifier_list)
            out.push_back(m.code);
        return out;
    }
    // Gives the first record with this code, or 0 when there is none, so a result of 0 does not
    // tell a missing record from a zero one.
    static float Record(const CDivision* d, int32_t index)
    {
        for (const auto& m : d->combat_modifier_list)
            if (m.code == index)
                return m.value;
        return 0.0f;
    }
    CProvince* provinces = nullptr;
    Aircombat* battle = nullptr;
    CAirCombatSide* attacker = nullptr;
    CAirCombatSide* defender = nullptr;
    std::vector<CAirUnit*> wings;
};

// Every step that can apply does, for one interceptor beside its base; a flying bomb and a flying rocket
// in the same conditions keep only weather, division count, mission, stacking, supply, fuel and difficulty.
TEST_F(AirBattleTest, FlyingBombsGetOnlyTheListedModifiers)
{
    auto& c = GameConstants.combat;
    c.value[11] = 0.1f;   // base proximity
    c.value[86] = 0.05f;  // leader
    c.value[32] = 0.1f;   // radar
    c.value[25] = 0.5f;   // dissent
    c.value[62] = 0.5f;   // experience
    c.value[18] = -0.2f;  // division penalty
    c.value[34] = -0.01f; // stacking
    CountryTable[1]->dissent = 0.2f;
    provinces[2].weather = 2;
    qvtest::OwnBuilding(provinces[2], kBuildingRadarStation).current_size = 2.0f;
    CAirUnit* unit = Group(1, attacker);
    unit->base = 1;
    CLeader leader;
    leader.skill = 2;
    leader.traits = (1u << 2) | (1u << 12) | (1u << 16);
    leader.rank = 0;
    c.integer[42] = 10;  // the rank-0 air leader's command limit
    leader.category = 2;
    unit->SetLeader(&leader);
    // Fewer than the three wings to come: the first two fit, and the third takes the -0.2 division
    // penalty.
    attacker->commandCapacity = 2;
    std::vector<CAirDivision*> wings3;
    for (int32_t type : {13, 19, 20}) {
        CAirDivision* d = Wing(unit, type);
        d->combat_modifiers[GetWeatherModifierIndex(2, true)] = -0.1f;
        d->combat_modifiers[7] = -0.3f;
        d->experience = 10.0f;
        d->flags[kFlagNoSupplies] = 1;
        d->no_supplies_combat_factor = -0.25f;
        wings3.push_back(d);
    }
    Wing(Group(2, defender), 14);  // a bomber: interceptors get their bonus
    SetNight(true);
    attacker->divisionCount = 0;
    attacker->DoRound(unit, defender);
    const std::vector<int32_t> full = {BM_RAIN,           BM_NIGHT_MODIFIER,     BM_NIGHT_FLYER,
                                       BM_BASE_PROXIMITY, BM_LEADER_BONUS,       BM_RADAR_STATION,
                                       BM_OFFENSIVE_DOCTRINE, BM_INTERCEPT,      BM_SUPERIOR_TACTITIAN,
                                       BM_EXPERIENCE,     BM_DISSENT,            BM_STACKING_PENALTY,
                                       BM_LACK_OF_SUPPLIES};
    EXPECT_EQ(Records(wings3[0]), full);
    // The third wing is past the side's command capacity of 2.
    const std::vector<int32_t> bomb = {BM_RAIN, BM_STACKING_PENALTY, BM_LACK_OF_SUPPLIES};
    const std::vector<int32_t> lastBomb = {BM_RAIN, BM_DIVISION_PENALTY, BM_STACKING_PENALTY, BM_LACK_OF_SUPPLIES};
    EXPECT_EQ(Records(wings3[1]), bomb);
    EXPECT_EQ(Records(wings3[2]), lastBomb);
    // Rain x 0.99 stacking x 0.75 supplies: the same in both efficiencies, night left out.
    EXPECT_FLOAT_EQ(wings3[1]->defence_efficiency, 0.9f * 0.99f * 0.75f);
    // The factors are 1 - 0.1, 1 - 0.01 and 1 - 0.25, about 0.668 together. The -0.3 set at index
    // 7 would pull the result lower if it reached a bomb.
    EXPECT_FLOAT_EQ(wings3[1]->fire_efficiency, wings3[1]->defence_efficiency);
    // The leader is a local of this test while the unit lives until TearDown, so the unit must
    // drop its pointer here.
    unit->SetLeader(nullptr);
}

TEST_F(AirBattleTest, InterceptionBonusIsAddedAndOnlyAgainstBombers)
{
    GameConstants.combat.value[33] = 0.3f;
    GameConstants.combat.value[18] = 0.0f;
    CAirUnit* unit = Group(1, defender);
    CAirDivision* interceptor = Wing(unit, 13);
    interceptor->combat_modifiers[GetWeatherModifierIndex(0, false)] = -0.5f;
    CAirUnit* enemy = Group(2, attacker);
    CAirDivision* escort = Wing(enemy, 12);
    SetNight(false);
    defender->DoRound(unit, attacker);
    EXPECT_EQ(Record(interceptor, BM_INTERCEPT), 0.0f);
    EXPECT_FLOAT_EQ(interceptor->defence_efficiency, 0.5f);
    // base_type changes while type stays 12, so this also shows that the bonus goes by the enemy's
    // base type.
    escort->base_type = 15;  // now a tactical bomber
    defender->divisionCount = 0;
    defender->DoRound(unit, attacker);
    EXPECT_FLOAT_EQ(Record(interceptor, BM_INTERCEPT), 0.3f);
    // The weather's -0.5 and the bonus of 0.3 are summed first: 1 - 0.5 + 0.3 = 0.8, where
    // multiplying would give 0.65.
    EXPECT_FLOAT_EQ(interceptor->defence_efficiency, 0.8f) << "0.5 + 0.3, not 0.5 x 1.3";
}

TEST_F(AirBattleTest, StackingStopsAtMinus074AndEfficienciesAtOneHundredth)
{
    GameConstants.combat.value[34] = -0.05f;
    CAirUnit* unit = Group(1, attacker);
    for (int32_t i = 0; i < 40; ++i)
        Wing(unit, 12);
    CAirDivision* last = static_cast<CAirDivision*>(unit->divisions.tail->value);
    last->flags[kFlagNoFuel] = 1;
    last->no_fuel_combat_factor = -1.0f;
    SetNight(false);
    attacker->DoRound(unit, defender);
    CDivision* first = unit->divisions.head->value;
    // Forty wings at a constant of -0.05 are enough to reach the cap: the record stops at -0.74
    // and leaves 1 - 0.74 = 0.26.
    EXPECT_FLOAT_EQ(Record(first, BM_STACKING_PENALTY), -0.74f);
    EXPECT_NEAR(first->defence_efficiency, 0.26f, 1e-6f);
    // No fuel at -1 would bring the last wing's efficiency to nothing, but the floor of 0.01 holds
    // it up.
    EXPECT_FLOAT_EQ(last->defence_efficiency, 0.01f);
    EXPECT_FLOAT_EQ(last->fire_efficiency, 0.01f);
}

// Minister modifiers in the air: mode 1 falls back on the brigades' sum, modes 4 and 5 ignore zeros.
TEST_F(AirBattleTest, MinisterModesInTheAir)
{
    CAirUnit* unit = Group(1, attacker);
    CAirDivision* wing = Wing(unit, 12);
    wing->brigade_types[0] = 3;
    wing->brigade_types[1] = 4;
    wing->brigade_count = 2;
    CCountry* c = CountryTable[1];
    c->brigade_type_factors[3][4] = -0.1f;
    c->brigade_type_factors[4][4] = 0.3f;
    struct Case {
        float own;
        int32_t mode;
        float expected;
    };
    // The brigades give -0.1 and 0.3, a sum of 0.2. Mode 2 is a mean over the values that are not
    // zero: (0.2 - 0.1 + 0.3) / 3 with the division's own, but 0.2 / 2 = 0.1 when its own is 0.
    // Mode 4 takes the lowest and mode 5 the highest; mode 7 gives nothing.
    const Case cases[] = {
        {0.2f, 1, 0.2f}, {0.2f, 2, 0.4f / 3.0f}, {0.2f, 4, -0.1f}, {0.2f, 5, 0.3f}, {0.0f, 1, 0.2f},
        {0.0f, 2, 0.1f}, {0.0f, 3, 0.2f},        {0.0f, 4, -0.1f}, {0.0f, 5, 0.3f}, {0.0f, 7, 0.0f},
    };
    SetNight(false);
    for (const Case& k : cases) {
        c->division_type_factors[12][4] = k.own;
        GameConstants.combat.integer[163] = k.mode;
        attacker->divisionCount = 0;
        attacker->DoRound(unit, defender);
        EXPECT_NEAR(Record(wing, BM_MINISTER_MODS), k.expected, 1e-6f) << "own " << k.own << " mode " << k.mode;
    }
}

}  // namespace
