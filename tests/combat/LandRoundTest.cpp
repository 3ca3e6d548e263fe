// The land round: frontage, the divisions' battle modifiers and their two efficiencies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/BattleModifiers.h"
#include "combat/Battles.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "support/TestProvinces.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

using qvtest::InstallTestProvinces;
using qvtest::RemoveTestWorld;

// Province numbers double as indices into the array; the set-up loop starts at 1, so entry 0 gets
// no owner or building and kProvinceCount 10 leaves 1 to 9 in use.
constexpr uint32_t kBattleProvince = 1;
constexpr uint32_t kRiverProvince = 5;
constexpr uint32_t kSeaCrossingProvince = 6;
constexpr uint32_t kOcean = 7;
constexpr uint32_t kProvinceCount = 10;

// Builds a small world around one battle province, in which country 1 attacks and country 2
// defends. Tests add units with AddUnit, adjust modifiers or constants, call Round and then read
// the records and efficiencies left on the divisions.
class LandRoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = InstallTestProvinces(kProvinceCount);
        for (uint32_t i = 1; i <= 2; ++i) {
            CountryTable[i] = new CCountry(i);
            CountryTable[i]->transport_capacity = 1;
            CountryTable[i]->transport_load = 1;
        }
        // 3 - a names the other country (1 gives 2, 2 gives 1), so the war is entered in both
        // directions.
        for (uint32_t a : {1u, 2u})
            CountryTable[a]->GetDiplomacy()->GetRelation(3 - a)->at_war = 1;
        for (uint32_t i = 1; i < kProvinceCount; ++i) {
            CProvince& p = provinces[i];
            p.center_position[1] = 30000;  // daylight all day in this season
            SetLevel(p, kBuildingInfrastructure, 1.0f);
            p.owner = p.controller = CountryTable[2];
        }
        provinces[kOcean].terrain = TERRAIN_OCEAN;
        CProvince& battleProvince = provinces[kBattleProvince];
        // Provinces 2, 3 and 4 are the ordinary land sources of an attack; the river and sea links
        // give the other two crossings their own kind.
        for (uint32_t n : {2u, 3u, 4u})
            Link(battleProvince, provinces[n], kConnectionNormal);
        Link(battleProvince, provinces[kRiverProvince], kConnectionRiver);
        Link(battleProvince, provinces[kSeaCrossingProvince], kConnectionSea);
        Link(battleProvince, provinces[kOcean], kConnectionNormal);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(12, 0, 5, 1940);
        // Command limits of the four ranks.
        for (int r = 0; r < 4; ++r)
            GameConstants.combat.integer[38 + r] = 12 - 3 * r;
        GameConstants.combat.integer[50] = 1;
        // The tests below expect this value as the division penalty, and the next one as the
        // envelopment penalty.
        GameConstants.combat.value[17] = -0.2f;
        GameConstants.combat.value[20] = -0.1f;
        battle = std::make_unique<Landcombat>(&battleProvince, CObjectId(4713, 1));
        // Both sides belong to the battle; these are only typed views of them and end with it.
        attacker = static_cast<CLandCombatSide*>(battle->attacker);
        defender = static_cast<CLandCombatSide*>(battle->defender);
    }
    void TearDown() override
    {
        // The sides hold plain pointers to units owned by this fixture, so the lists are emptied
        // before the battle and then the units are freed. The units go while the provinces and
        // countries they refer to are still in place.
        attacker->units.RemoveAll();
        defender->units.RemoveAll();
        battle.reset();
        units.clear();
        RemoveTestWorld(provinces, kProvinceCount);
        // Tests overwrite single constants; a fresh object keeps those changes out of the next
        // test.
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
    }
    /** A building of its own for the province: the slots share one empty building. */
    static void SetLevel(CProvince& p, int32_t type, float level)
    {
        auto* b = new CBuilding(type);
        b->size = b->current_size = level;
        p.SetBuilding(type, b);
    }
    // Entered on both provinces with the same kind, so the link reads alike from either end.
    static void Link(CProvince& a, CProvince& b, int32_t kind)
    {
        a.AddNeighbour(static_cast<int32_t>(b.identifier), kind);
        b.AddNeighbour(static_cast<int32_t>(a.identifier), kind);
    }
    /** A unit of `divisions` land divisions, its leader of the rank, standing in `province`. */
    CLandUnit* AddUnit(CLandCombatSide* side, uint32_t country, uint32_t province, int32_t divisions, int32_t rank = 0)
    {
        auto unit = std::make_unique<CLandUnit>(CountryTable[country]);
        unit->province = province;
        auto leader = std::make_unique<CLeader>();
        leader->rank = rank;
        unit->SetLeader(leader.get());
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new CLandDivision;
            // Type 0 is also the index under which the minister test sets the country's division
            // factors.
            d->base_type = 0;
            d->type = 0;
            d->owner = CountryTable[country];
            d->unit = unit.get();
            d->softness = 100.0f;
            unit->divisions.AddTail(d);
        }
        // The side's list gets a plain pointer, while the vectors below keep ownership until
        // TearDown.
        side->units.AddTail(unit.get());
        CLandUnit* raw = unit.get();
        leaders.push_back(std::move(leader));
        units.push_back(std::move(unit));
        return raw;
    }
    // Needs a unit with at least one division, since the head is read without a check.
    static CDivision* First(CUnit* unit) { return unit->divisions.head->value; }
    /** The value of the division's record of modifier m; false when it has none. */
    static bool Record(const CDivision* d, int32_t m, float* value = nullptr)
    {
        for (const auto& note : d->combat_modifier_list)
            if (note.code == m) {
                if (value)
                    *value = note.value;
                return true;
            }
        return false;
    }
    // Despite the name of the call, it recomputes division counts, capacities, records and
    // efficiencies. It can be repeated within a test: records whose cause is gone disappear again.
    void Round()
    {
        battle->ResetModifierFlags();
    }

    CProvince* provinces = nullptr;
    std::unique_ptr<Landcombat> battle;
    CLandCombatSide* attacker = nullptr;
    CLandCombatSide* defender = nullptr;
    std::vector<std::unique_ptr<CLeader>> leaders;
    std::vector<std::unique_ptr<CLandUnit>> units;
};

TEST_F(LandRoundTest, TenDivisionsFromAProvinceOfCapacitySixLeaveTheLastFourPenalised)
{
    // Two armies from province 2 under leaders of limit 6: the province's capacity is 6.
    CLandUnit* first = AddUnit(attacker, 1, 2, 4, 2);
    CLandUnit* second = AddUnit(attacker, 1, 2, 6, 2);
    AddUnit(defender, 2, kBattleProvince, 1, 2);
    Round();
    EXPECT_EQ(attacker->divisionCount, 10);
    // Two leaders of limit 6 in one province give 6, not 12: the limits of a shared source are not
    // added.
    EXPECT_EQ(attacker->commandCapacity, 6);
    EXPECT_EQ(battle->modifierSeen[BM_DIVISION_PENALTY], 1);
    std::vector<bool> penalised;
    for (CLandUnit* u : {first, second})
        for (auto* n = u->divisions.head; n; n = n->next) {
            float v = 0.0f;
            penalised.push_back(Record(n->value, BM_DIVISION_PENALTY, &v));
            if (penalised.back()) {
                EXPECT_FLOAT_EQ(v, -0.2f);
            }
        }
    // The count runs on across the units in list order: the first unit's 4 divisions and 2 of the
    // second fill the capacity of 6, and the remaining 4 are over it.
    EXPECT_EQ(penalised, (std::vector<bool>{false, false, false, false, false, false, true, true, true, true}));
}

TEST_F(LandRoundTest, ThreeSourceProvincesSumTheirBestLimitsAndEnvelopTheDefenderButNotOnAnIsland)
{
    AddUnit(attacker, 1, 2, 1, 3);  // limit 3
    AddUnit(attacker, 1, 2, 1, 1);  // limit 9: the best of province 2
    AddUnit(attacker, 1, 3, 1, 2);  // limit 6
    AddUnit(attacker, 1, 4, 1, 3);  // limit 3
    CLandUnit* held = AddUnit(defender, 2, kBattleProvince, 2, 2);
    Round();
    // Per province the best limit counts, then the provinces are summed: 9 from province 2 (its 3
    // is ignored), 6 and 3, giving 18.
    EXPECT_EQ(attacker->commandCapacity, 9 + 6 + 3);
    EXPECT_EQ(defender->commandCapacity, 6);
    float x = 0.0f;
    ASSERT_TRUE(Record(First(held), BM_ENVELOPMENT_PENALTY, &x));
    EXPECT_FLOAT_EQ(x, -0.1f);
    EXPECT_EQ(battle->modifierSeen[BM_ENVELOPMENT_PENALTY], 1);

    // The same attack on an island: every neighbour of the battle province is water.
    for (uint32_t n = 2; n < kProvinceCount; ++n)
        provinces[n].terrain = TERRAIN_OCEAN;
    // The attackers have not moved, so the changed terrain alone removes the envelopment, both
    // from the record and from the battle's flag.
    Round();
    EXPECT_FALSE(Record(First(held), BM_ENVELOPMENT_PENALTY));
    EXPECT_EQ(battle->modifierSeen[BM_ENVELOPMENT_PENALTY], 0);
}

TEST_F(LandRoundTest, ARiverCrossingIsNeverABonus)
{
    struct Case {
        float river;
        bool engineer;
        float expected;
    } cases[] = {{-0.3f, false, -0.3f}, {-0.3f, true, -0.1f}, {-0.1f, true, 0.0f}, {0.2f, false, 0.0f}};
    CLandUnit* u = AddUnit(attacker, 1, kRiverProvince, 1);
    AddUnit(defender, 2, kBattleProvince, 1);
    for (const Case& c : cases) {
        First(u)->combat_modifiers[kRiverCrossingColumn] = c.river;
        // Bit 5 of the traits marks the engineer; the other traits stay off.
        u->leader->traits = c.engineer ? 1u << 5 : 0u;
        Round();
        float x = 1.0f;
        // A record is required even where the value ends at 0, so the crossing is still noted. The
        // start value 1 matches no expected result.
        ASSERT_TRUE(Record(First(u), BM_RIVER_PENALTY, &x)) << c.river;
        EXPECT_FLOAT_EQ(x, c.expected) << c.river << " " << c.engineer;
        EXPECT_LE(First(u)->defence_efficiency, 1.0f + 1e-6f);
    }
    // From a province across no river there is no record.
    u->province = 2;
    Round();
    EXPECT_FALSE(Record(First(u), BM_RIVER_PENALTY));
}

TEST_F(LandRoundTest, AnAirDropGetsNoAmphibiousFortSupplyOrFuelModifier)
{
    GameConstants.combat.value[23] = -0.1f;
    SetLevel(provinces[kBattleProvince], kBuildingCoastalFort, 2.0f);
    CLandUnit* u = AddUnit(attacker, 1, 0, 1);  // no province: a landing, unless it was dropped
    AddUnit(defender, 2, kBattleProvince, 1);
    CDivision* d = First(u);
    // Sets up a cause for the amphibious, supply and fuel modifiers at once; the coastal fort
    // above supplies the fourth.
    d->combat_modifiers[kAmphibiousColumn] = -0.5f;
    d->flags[kFlagNoSupplies] = 1;
    d->no_supplies_combat_factor = -0.3f;
    d->flags[kFlagNoFuel] = 1;
    d->no_fuel_combat_factor = -0.4f;
    CountryTable[1]->paratrooper_factor = 0.8f;

    Round();
    for (int32_t m : {BM_AMPH_PENALTY, BM_FORT_MODIFIER, BM_LACK_OF_SUPPLIES, BM_OUT_OF_FUEL})
        EXPECT_TRUE(Record(d, m)) << "landing from the sea: " << m;
    EXPECT_FALSE(Record(d, BM_PARATROOP_PENALTY));

    // Nothing else changes between the two rounds, so this flag alone decides which set of
    // modifiers applies.
    u->paratrooper = 1;
    Round();
    for (int32_t m : {BM_AMPH_PENALTY, BM_FORT_MODIFIER, BM_LACK_OF_SUPPLIES, BM_OUT_OF_FUEL})
        EXPECT_FALSE(Record(d, m)) << "dropped: " << m;
    float x = 0.0f;
    ASSERT_TRUE(Record(d, BM_PARATROOP_PENALTY, &x));
    // The record holds the difference from 1: a factor of 0.8 is noted as -0.2.
    EXPECT_NEAR(x, -0.2f, 1e-6f);
}

TEST_F(LandRoundTest, PlainIsShownAtZeroAndClearAtZeroAddsNothing)
{
    CLandUnit* u = AddUnit(attacker, 1, 2, 1);
    AddUnit(defender, 2, kBattleProvince, 1);
    CDivision* d = First(u);
    Round();
    // The battle's flag and the division's record are separate: plain raises the flag even at 0,
    // but a record needs a nonzero value.
    EXPECT_EQ(battle->modifierSeen[BM_PLAIN], 1);
    EXPECT_FALSE(Record(d, BM_PLAIN));
    EXPECT_EQ(battle->modifierSeen[BM_CLEAR], 0);
    EXPECT_FALSE(Record(d, BM_CLEAR));

    d->combat_modifiers[8] = 0.25f;  // plain, attacking
    d->combat_modifiers[0] = 0.1f;   // clear, attacking
    Round();
    float plain = 0.0f, clear = 0.0f;
    EXPECT_TRUE(Record(d, BM_PLAIN, &plain));
    EXPECT_TRUE(Record(d, BM_CLEAR, &clear));
    EXPECT_FLOAT_EQ(plain, 0.25f);
    EXPECT_FLOAT_EQ(clear, 0.1f);
    EXPECT_EQ(battle->modifierSeen[BM_CLEAR], 1);
    // Plain is already contained in the defence efficiency, while clear weather acts on fire
    // alone, hence the extra factor 1 + 0.1.
    EXPECT_FLOAT_EQ(d->fire_efficiency, d->defence_efficiency * 1.1f);
}

TEST_F(LandRoundTest, NightAndWeatherMoveOnlyTheFireEfficiency)
{
    CLandUnit* u = AddUnit(attacker, 1, 2, 1);
    CLandUnit* held = AddUnit(defender, 2, kBattleProvince, 1);
    provinces[kBattleProvince].weather = 2;        // rain
    // The opposite sign of the set-up's value turns the all-day light of this date into darkness.
    provinces[kBattleProvince].center_position[1] = -30000;  // night all day
    CDivision* d = First(u);
    d->combat_modifiers[4] = -0.2f;   // rain, attacking
    d->combat_modifiers[kAttackNightColumn] = -0.5f;
    // A decoy: if the wrong terrain column were read, both efficiencies of the attacker would
    // drop.
    d->combat_modifiers[12] = -0.25f;  // forest, attacking: not this province's
    // The defending column lies 19 above the attacking one: rain is 4 and 23, as forest is 12 and
    // 31.
    First(held)->combat_modifiers[23] = -0.1f;  // rain, defending
    First(held)->combat_modifiers[kDefenceNightColumn] = -0.3f;
    Round();
    EXPECT_FLOAT_EQ(d->defence_efficiency, 1.0f);
    // The factors multiply: 0.8 for rain times 0.5 for night gives 0.4, and the defender gets 0.9
    // x 0.7 = 0.63.
    EXPECT_FLOAT_EQ(d->fire_efficiency, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(First(held)->defence_efficiency, 1.0f);
    EXPECT_FLOAT_EQ(First(held)->fire_efficiency, 0.9f * 0.7f);
    EXPECT_EQ(battle->modifierSeen[BM_RAIN], 1);
    EXPECT_EQ(battle->modifierSeen[BM_NIGHT_MODIFIER], 1);
}

TEST_F(LandRoundTest, BothEfficienciesStayAtLeastAHundredth)
{
    GameConstants.combat.value[22] = -1.0f;
    SetLevel(provinces[kBattleProvince], kBuildingLandFort, 5.0f);
    provinces[kBattleProvince].weather = 3;  // snow
    CLandUnit* u = AddUnit(attacker, 1, kRiverProvince, 1);
    AddUnit(defender, 2, kBattleProvince, 1);
    CDivision* d = First(u);
    d->combat_modifiers[kRiverCrossingColumn] = -0.99f;
    d->combat_modifiers[2] = -0.9f;  // snow, attacking
    Round();
    float fort = 0.0f;
    ASSERT_TRUE(Record(d, BM_FORT_MODIFIER, &fort));
    // The fort's record is itself held at -0.99, although the constant is -1 and the fort has
    // level 5.
    EXPECT_FLOAT_EQ(fort, -0.99f);
    // Multiplied, the river and fort factors would give 0.01 x 0.01 = 0.0001, so the floor has to
    // lift the result. Snow would lower fire further, and that ends at the same floor.
    EXPECT_FLOAT_EQ(d->defence_efficiency, 0.01f);
    EXPECT_FLOAT_EQ(d->fire_efficiency, 0.01f);
}

TEST_F(LandRoundTest, MinisterModesCombineTheTypeAndBrigadeValues)
{
    const float brigades[3] = {0.0f, 0.2f, -0.1f};
    struct Case {
        int32_t mode;
        float v;
        int32_t count;
        float expected;
    } cases[] = {
        {1, 0.3f, 3, 0.3f},   {1, 0.0f, 3, 0.1f},          {2, 0.3f, 3, (0.3f + 0.2f - 0.1f) / 3.0f},
        {2, 0.0f, 1, 0.0f},   {3, 0.3f, 3, 0.4f},          {4, 0.3f, 3, -0.1f},
        {5, 0.0f, 3, 0.2f},   {5, 0.3f, 3, 0.3f},          {0, 0.3f, 3, 0.3f},
        {7, 0.0f, 3, 0.0f},   {2, 0.25f, 0, 0.25f},        {4, 0.25f, 0, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CombineMinisterModifiers(c.mode, c.v, brigades, c.count), c.expected, 1e-6f)
            << "mode " << c.mode << " v " << c.v << " brigades " << c.count;

    // In the round: the fifth value for the attacker, the sixth for the defender.
    GameConstants.combat.integer[163] = 3;
    CountryTable[1]->division_type_factors[0][4] = 0.15f;
    // Belongs to the defending column; reading it for this attacker would give 0.55 instead of
    // 0.2.
    CountryTable[1]->division_type_factors[0][5] = 0.5f;
    CountryTable[1]->brigade_type_factors[3][4] = 0.05f;
    CLandUnit* u = AddUnit(attacker, 1, 2, 1);
    AddUnit(defender, 2, kBattleProvince, 1);
    // Ties the division to row 3 of the brigade factors, so mode 3 adds 0.15 + 0.05.
    First(u)->brigade_types[0] = 3;
    Round();
    float x = 0.0f;
    ASSERT_TRUE(Record(First(u), BM_MINISTER_MODS, &x));
    EXPECT_FLOAT_EQ(x, 0.2f);
}

TEST_F(LandRoundTest, ModifierNamesCoverTheTable)
{
    EXPECT_STREQ(Combat::GetModifierName(BM_AMPH_PENALTY), "BM_AMPH_PENALTY");
    EXPECT_STREQ(Combat::GetModifierName(BM_MINISTER_MODS), "BM_MINISTER_MODS");
    EXPECT_STREQ(Combat::GetModifierName(BM_PLAIN), "BM_PLAIN");
    // Numbers outside the table, below as well as above, must give a null name, so callers have to
    // check before printing.
    EXPECT_EQ(Combat::GetModifierName(-1), nullptr);
    EXPECT_EQ(Combat::GetModifierName(57), nullptr);
    EXPECT_EQ(GetTerrainModifierIndex(1, true), 12);
    EXPECT_EQ(GetTerrainModifierIndex(1, false), 31);
    // A terrain without a column is reported by its own constant, which has to be tested before it
    // is used as an index.
    EXPECT_EQ(GetTerrainModifierIndex(8, true), kNoModifierColumn);
}

}  // namespace
