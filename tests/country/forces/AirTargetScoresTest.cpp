// What an air mission target is worth to a country, from the forces on both sides and the target.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "country/CountryFixture.h"
#include "units/ForceSummary.h"
#include "database/MiscConstants.h"
#include "map/Building.h"
#include "map/Convoy.h"
#include "map/GraphNode.h"
#include "map/PortUnitHolder.h"
#include "platform/Random.h"
#include "platform/SharedRandom.h"
#include "units/Division.h"

namespace {

constexpr uint32_t kUs = 3, kFoe = 5, kOther = 7;

// Each test hands two force summaries and a province to a Score method of country 3 and compares
// the result with a figure worked out by hand. The map starts with country 5 holding province 1 as
// its core and at war with us, province 2 as sea, and country 7 at peace. The players' controller
// kinds, buildings and units are added per test.
class AirTargetScores : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        // GameConstants is global and several tests write to it, so the whole structure is copied
        // here and put back in TearDown.
        savedConstants = GameConstants;
        us = Make(kUs);
        foe = Make(kFoe);
        other = Make(kOther);
        MakeProvinces(8);
        War(us, foe);
        // Province 1: the enemy's core, held by the enemy; province 2 the sea.
        Hold(1, foe, foe);
        foe->core_provinces.AddTail(1u);
        ProvinceArray[2].terrain = TERRAIN_OCEAN;
        // One past kLakeArea, so the province counts as open sea. The naval strike test sets the
        // area back to kLakeArea itself and gets a score of 0.
        ProvinceArray[2].area = kLakeArea + 1;
        attack.country_id = kUs;
    }
    void TearDown() override
    {
        // The units were constructed with a country pointer, so they are destroyed before the base
        // class takes its fixture down.
        units.clear();
        GameConstants = savedConstants;
        // The strategic strike test switches this rule off. Resetting it here also covers a test
        // that ends early.
        GameRuleSwitches[kRuleProduction] = 1;
        qvtest::CountryFixture::TearDown();
    }
    static void War(CCountry* a, CCountry* b)
    {
        // Each country keeps its own relations table, indexed by the other country, so a war has
        // to be entered on both sides.
        a->diplomacy->relations[b->GetIndex()].at_war = 1;
        b->diplomacy->relations[a->GetIndex()].at_war = 1;
    }
    static void Hold(int32_t province, CCountry* owner, CCountry* controller)
    {
        ProvinceArray[province].owner = owner;
        ProvinceArray[province].controller = controller;
    }
    void Give(int32_t province, int32_t type, float size, float current)
    {
        // The slot is a reference to the pointer in the province, so the assignment below replaces
        // the shared EmptyBuilding. Writing sizes without that step would change EmptyBuilding
        // itself, which other empty slots point to. A second call for the same type reuses the
        // building and only overwrites its sizes.
        CBuilding*& slot = ProvinceArray[province].buildings[type];
        if (slot == &EmptyBuilding)
            slot = CreateBuilding(type);
        // The gap between size and current_size is the damage: 4 and 3 make an industry with one
        // point to repair, equal values an intact one.
        slot->size = size;
        slot->current_size = current;
    }
    /** A unit of the owner standing in the list, with divisions of the given base type. */
    template <typename Unit, typename Division>
    CUnit* Station(CUnitList& list, CCountry* owner, int32_t baseType, int32_t divisions, float airAttack = 0.0f)
    {
        auto unit = std::make_unique<Unit>(owner);
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new Division;
            d->base_type = baseType;
            d->air_attack = airAttack;
            unit->divisions.AddTail(d);
        }
        // The list receives the raw pointer while the vector takes ownership. Moving the
        // unique_ptr does not move the unit, so the pointer in the list stays valid until the
        // vector is cleared.
        list.AddTail(unit.get());
        units.push_back(std::move(unit));
        return units.back().get();
    }
    CAIAirMarshalPrefs& Marshal() { return us->ai_prefs.air_marshal; }

    CCountry *us = nullptr, *foe = nullptr, *other = nullptr;
    CForceSummary attack, defence;
    std::vector<std::unique_ptr<CUnit>> units;
    CGameConstants savedConstants;
};

TEST_F(AirTargetScores, GroundAttackAndInterdictionNeedEnemiesOnLand)
{
    // The expected values rest on these six numbers. The first three expectations below have to
    // return the rejection value although the numbers are already in place.
    attack.hard_attack = 4.0f;
    attack.soft_attack = 2.0f;
    attack.ground_fire_loss_value = 3.0f;
    defence.hard_loss_value = 1.0f;
    defence.soft_loss_value = 5.0f;
    defence.anti_air_fire = 6.0f;
    CProvince* land = &ProvinceArray[1];
    CProvince* sea = &ProvinceArray[2];
    EXPECT_EQ(-1000000.0f, us->ScoreGroundAttack(attack, defence, land)) << "no enemy division";
    Station<CLandUnit, CLandDivision>(sea->units, foe, 0, 2);
    EXPECT_EQ(-1000000.0f, us->ScoreGroundAttack(attack, defence, sea)) << "the sea, whatever stands there";
    Station<CLandUnit, CLandDivision>(land->units, other, 0, 3);
    EXPECT_EQ(-1000000.0f, us->ScoreGroundAttack(attack, defence, land)) << "divisions of a country at peace";
    // The first enemy division on land turns the rejection into a real score. That score is (14 -
    // 18) x 2 = -8, so a valid target may be negative and still rank far above -1000000.
    Station<CLandUnit, CLandDivision>(land->units, foe, 0, 1);
    // S = 1 x 4 + 5 x 2 = 14; losses 3 x 6 = 18 over the tolerance.
    EXPECT_FLOAT_EQ((14.0f - 18.0f / 1.0f) * 2.0f, us->ScoreGroundAttack(attack, defence, land));
    // Interdiction uses the same 14 and 18 with its own tolerance and weight: 14 - 18 / 1.5 = 2,
    // times 1.
    EXPECT_FLOAT_EQ((14.0f - 18.0f / 1.5f) * 1.0f, us->ScoreInterdiction(attack, defence, land));
    // For a player both tolerance and weight drop out, so the two missions give the same -4.
    CountryControllerKind[kUs] = kControllerLocalHuman;
    EXPECT_FLOAT_EQ(14.0f - 18.0f, us->ScoreGroundAttack(attack, defence, land)) << "unweighted for a player";
    EXPECT_FLOAT_EQ(14.0f - 18.0f, us->ScoreInterdiction(attack, defence, land));
}

TEST_F(AirTargetScores, LogisticalStrikeCountsRepairsOnly)
{
    CProvince* p = &ProvinceArray[1];
    attack.strategic_attack = 1.0f;
    // Infrastructure is itself damaged by 0.3 here, yet the first expectation is 0: its own damage
    // does not count as something to strike.
    Give(1, kBuildingInfrastructure, 0.8f, 0.5f);
    Give(1, kBuildingIndustry, 4.0f, 4.0f);
    Give(1, kBuildingAntiAir, 3.0f, 3.0f);
    EXPECT_EQ(0.0f, us->ScoreLogisticalStrike(attack, defence, p)) << "undamaged but for its infrastructure";
    struct Case {
        const char* what;
        int32_t type;
        float size, current;
        float b;  // the weighted damage
    };
    // The last column is damage times a weight per type. The reactor has 0.5 of damage and counts
    // 8, the land fort has a full point and counts 1.
    const Case cases[] = {
        {"industry", kBuildingIndustry, 4.0f, 3.0f, 4.0f},
        {"a radar station", kBuildingRadarStation, 2.0f, 1.5f, 1.5f},
        {"a reactor", kBuildingNuclearReactor, 1.0f, 0.5f, 8.0f},
        {"a rocket site", kBuildingRocketTestSite, 1.0f, 0.0f, 8.0f},
        {"a land fort", kBuildingLandFort, 2.0f, 1.0f, 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Give(1, k.type, k.size, k.current);
        // For industry this is (2 x 0.5 x 4 - 3 / 1.5) x 4 = 8. For the land fort it is (1 - 2) x
        // 4 = -4, so damage too small for the anti-aircraft gives a negative score, not 0.
        EXPECT_FLOAT_EQ((2.0f * 0.5f * k.b - 3.0f / 1.5f) * 4.0f, us->ScoreLogisticalStrike(attack, defence, p));
        // Repairs the building again, so that each row has exactly one damaged type.
        Give(1, k.type, k.size, k.size);
    }
    // Industry stays damaged by 2 from here on. The zeros that follow therefore come from the
    // condition under test and not from a lack of damage.
    Give(1, kBuildingIndustry, 4.0f, 2.0f);
    Give(1, kBuildingInfrastructure, 0.8f, 0.05f);
    EXPECT_EQ(0.0f, us->ScoreLogisticalStrike(attack, defence, p)) << "infrastructure not above 0.05";
    Give(1, kBuildingInfrastructure, 0.8f, 0.5f);
    attack.strategic_attack = 0.0f;
    EXPECT_EQ(0.0f, us->ScoreLogisticalStrike(attack, defence, p)) << "no strategic attack";
    attack.strategic_attack = 1.0f;
    Hold(1, other, other);
    EXPECT_EQ(0.0f, us->ScoreLogisticalStrike(attack, defence, p)) << "not at war with the controller";
}

TEST_F(AirTargetScores, StrategicStrikeScaledOffCores)
{
    // The two factors differ so that the owned and the merely controlled case cannot be confused:
    // the core gives 40, the owned province 20, the controlled one 10.
    GameConstants.economy.value[9] = 0.5f;
    GameConstants.economy.value[10] = 0.25f;
    attack.strategic_attack = 2.0f;
    Give(1, kBuildingIndustry, 3.0f, 3.0f);
    ProvinceArray[1].base_oil = 10.0f;
    foe->SetTradeValue(kResourceOil, 20.0f);
    CProvince* p = &ProvinceArray[1];
    // 2 x 3 + 0.01 x 20 x 10 = 8, times the desirability 5; no anti-aircraft.
    const float core = 8.0f * 5.0f;
    EXPECT_FLOAT_EQ(core, us->ScoreStrategicStrike(attack, defence, p)) << "a core is not scaled";
    // Ownership stays with the enemy. Only the entry in the core list goes, which moves the
    // province from the unscaled case to the first factor.
    foe->core_provinces.RemoveAll();
    EXPECT_FLOAT_EQ(core * 0.5f, us->ScoreStrategicStrike(attack, defence, p)) << "owned, not a core";
    Hold(1, other, foe);
    EXPECT_FLOAT_EQ(core * 0.25f, us->ScoreStrategicStrike(attack, defence, p)) << "only controlled";
    GameRuleSwitches[kRuleProduction] = 0;
    EXPECT_EQ(0.0f, us->ScoreStrategicStrike(attack, defence, p)) << "rule production off";
}

TEST_F(AirTargetScores, NuclearStrikeOnRebelsAndItsFactors)
{
    CCountry* rebels = Make(343);
    ASSERT_NE(nullptr, rebels);
    CProvince* p = &ProvinceArray[1];
    // A square number keeps the root exact: sqrt 16 = 4, and 43 x 4 x 5 = 860.
    foe->ic = 16;
    ProvinceArray[1].manpower = 2;
    Give(1, kBuildingIndustry, 4.0f, 4.0f);
    // These divisions belong to a country at peace with us.
    Station<CLandUnit, CLandDivision>(p->units, other, 0, 4);
    // (1 + 10 x (0.5 x 4 + 2) + 0.5 x 4) x sqrt 16 x 5
    EXPECT_FLOAT_EQ((1.0f + 40.0f + 2.0f) * 4.0f * 5.0f, us->ScoreNukeStrike(attack, defence, p));
    Hold(1, foe, rebels);
    EXPECT_EQ(0.0f, us->ScoreNukeStrike(attack, defence, p)) << "held by the rebels";
    // Hold changes owner and controller but not the core list, so the province remains a core of
    // country 5. The peace and alliance factors of the owner bring 860 down to 860 x 0.5 x 0.2 =
    // 86.
    Hold(1, other, foe);
    other->diplomacy->relations[kUs].allied = 1;
    // Still the controller's core; the owner is at peace with us and allied.
    EXPECT_FLOAT_EQ((1.0f + 40.0f + 2.0f) * 4.0f * 0.5f * 0.2f * 5.0f, us->ScoreNukeStrike(attack, defence, p));
}

TEST_F(AirTargetScores, NavalStrikesMergeTheEnemyFleetsFound)
{
    CProvince* sea = &ProvinceArray[2];
    attack.naval_attack = 2.0f;
    // Two divisions with an air attack of 10 each account for the 20 expected as anti-aircraft
    // fire below. The neutral fleet and the enemy land unit stand in the same list and must be
    // passed over.
    Station<CNavalUnit, CNavalDivision>(sea->units, foe, 21, 2, 10.0f);
    Station<CNavalUnit, CNavalDivision>(sea->units, other, 21, 3, 10.0f);
    Station<CLandUnit, CLandDivision>(sea->units, foe, 0, 1);
    // The call writes the fleets it finds into the defence summary. Reusing that summary for
    // another call would carry the first fleet along, hence the fresh one further down.
    const float score = us->ScoreNavalStrike(attack, defence, sea);
    EXPECT_EQ(2, defence.naval_count) << "only the enemy's fleet joins";
    EXPECT_EQ(0, defence.land_count);
    EXPECT_EQ(kFoe, defence.country_id);
    EXPECT_FLOAT_EQ(20.0f, defence.anti_air_fire);  // strength 100: factor 1
    EXPECT_TRUE(std::isfinite(score));

    CForceSummary fresh;
    // The enemy fleet is still there, so both the zero score and the untouched summary come from
    // the area alone.
    sea->area = kLakeArea;
    EXPECT_EQ(0.0f, us->ScoreNavalStrike(attack, fresh, sea)) << "area 453";
    EXPECT_EQ(0, fresh.naval_count);

    // A port strike needs a port and walks only the fleets in it.
    CProvince* harbour = &ProvinceArray[1];
    EXPECT_EQ(0.0f, us->ScorePortStrike(attack, fresh, harbour));
    harbour->SetPort(2);
    ASSERT_NE(nullptr, harbour->port_units);
    // The fleet goes into the list of the port, not into the units of the province.
    Station<CNavalUnit, CNavalDivision>(harbour->port_units->units, foe, 21, 1, 0.0f);
    us->ScorePortStrike(attack, fresh, harbour);
    EXPECT_EQ(1, fresh.naval_count);
}

TEST_F(AirTargetScores, ConvoyBombingIsWorthNothingByDefault)
{
    CProvince* sea = &ProvinceArray[2];
    attack.naval_attack = 1.0f;
    auto convoy = std::make_unique<CConvoy>(foe);
    convoy->path.AddTail(2);
    convoy->path.AddTail(3);
    convoy->transports = 4;
    convoy->escorts = 2;
    // The province list holds a raw pointer to a convoy owned by this test, so it has to be
    // emptied before the test body ends and the convoy is destroyed.
    sea->convoys.AddTail(convoy.get());
    EXPECT_EQ(0.0f, us->ScoreBombConvoys(attack, defence, sea)) << "convoyraiddesirability 0";
    Marshal().convoyraiddesirability = 1.0f;
    // 3 x (100 x 4 + 50 x 2 - 0 + 0)
    EXPECT_FLOAT_EQ(1500.0f, us->ScoreBombConvoys(attack, defence, sea));
    EXPECT_EQ(0.0f, us->ScoreBombConvoys(attack, defence, &ProvinceArray[1])) << "not at sea";
    convoy->path.RemoveAll();
    EXPECT_EQ(0.0f, us->ScoreBombConvoys(attack, defence, sea)) << "a convoy without a route";
    sea->convoys.RemoveAll();
}

TEST_F(AirTargetScores, RunwayAndInstallationsForAPlayer)
{
    CProvince* p = &ProvinceArray[1];
    attack.strategic_attack = 1.0f;
    EXPECT_EQ(0.0f, us->ScoreRunwayCratering(attack, defence, p)) << "no air base";
    Give(1, kBuildingAirBase, 2.0f, 1.5f);
    Give(1, kBuildingAntiAir, 2.0f, 2.0f);
    // The cast holds because Give has just filled this slot with a building of the air base type.
    auto* base = static_cast<CAirBase*>(p->buildings[kBuildingAirBase]);
    EXPECT_EQ(0.0f, us->ScoreRunwayCratering(attack, defence, p)) << "nothing based there";
    base->division_count = 3.0f;
    // The current size 1.5 counts, not the full size 2: 2 x 1.5 x 3 - 2 = 7. For a player the
    // anti-aircraft term falls away and 9 remains.
    EXPECT_FLOAT_EQ((2.0f * 1.5f * 3.0f - 2.0f) * 1.0f, us->ScoreRunwayCratering(attack, defence, p));
    CountryControllerKind[kUs] = kControllerLocalHuman;
    EXPECT_FLOAT_EQ(2.0f * 1.5f * 3.0f, us->ScoreRunwayCratering(attack, defence, p)) << "no anti-aircraft term";
    Give(1, kBuildingRadarStation, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(2.0f * (2.0f + 1.0f), us->ScoreInstallationStrike(attack, defence, p));
}

TEST_F(AirTargetScores, SupremacyDrawsFromTheGameGeneratorAndStaysFinite)
{
    attack.air_attack = 2.0f;
    attack.air_loss_value = 1.0f;
    defence.air_attack = 4.0f;
    defence.air_loss_value = 3.0f;
    Give(1, kBuildingAntiAir, 5.0f, 5.0f);
    plat::SeedRandom(1234);
    // A second generator with the same seed predicts the draws. Each score takes one draw, reduced
    // to 0.00 to 0.99, so the second call must see the second number.
    plat::CSharedRandom expected(1234u);
    const float first = static_cast<float>(expected.Next() % 100) * 0.01f;
    const float second = static_cast<float>(expected.Next() % 100) * 0.01f;
    // (3 x 2 - 1 x 4 / 0.8) x 3 + draw + 5 x 0.01
    const float exchange = (6.0f - 4.0f / 0.8f) * 3.0f;
    // The exchange is (6 - 5) x 3 = 3, to which the draw and 0.05 for five points of anti-aircraft
    // are added.
    EXPECT_FLOAT_EQ(exchange + first + 0.05f, us->ScoreAirSupremacy(attack, defence, &ProvinceArray[1]));
    EXPECT_FLOAT_EQ(exchange + second + 0.05f, us->ScoreAirSupremacy(attack, defence, &ProvinceArray[1]));
    // Summed rounds: the same draws and the same sum as the scores one by one.
    plat::SeedRandom(1234);
    float sum = 0.0f;
    for (int32_t i = 0; i < 10; ++i)
        sum += us->ScoreAirSupremacy(attack, defence, &ProvinceArray[1]);
    const uint32_t after = plat::RandomState();
    plat::SeedRandom(1234);
    EXPECT_EQ(sum, us->SumAirSupremacyScores(attack, defence, &ProvinceArray[1], 10));
    // Equal states show that the summed version consumed as many draws as ten single calls.
    // Otherwise later users of the shared generator would see different numbers.
    EXPECT_EQ(after, plat::RandomState());
    plat::SeedRandom(1234);
    EXPECT_EQ(sum, us->SumOwnAirSupremacyScores(attack, defence, &ProvinceArray[1], 10, nullptr));

    // A tolerance of 0 or below from an AI file counts as 0.001.
    for (float tolerance : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(tolerance);
        // NaN fails every ordered comparison, so it is tested beside 0 and -2. All three have to
        // end up as 0.001, which makes 4 / 0.001 = 4000 and a large negative but finite score.
        Marshal().airsuperioritylosstolerance = tolerance;
        Marshal().groundattacklosstolerance = tolerance;
        Marshal().navalstriketolerance = tolerance;
        plat::SeedRandom(1234);
        EXPECT_FLOAT_EQ((6.0f - 4.0f / 0.001f) * 3.0f + first + 0.05f,
                        us->ScoreAirSupremacy(attack, defence, &ProvinceArray[1]));
        // Without an enemy division the ground attack would return its rejection value, which is
        // finite anyway. The units pile up over the three passes, which does not matter to a check
        // for finiteness.
        Station<CLandUnit, CLandDivision>(ProvinceArray[1].units, foe, 0, 1);
        EXPECT_TRUE(std::isfinite(us->ScoreGroundAttack(attack, defence, &ProvinceArray[1])));
        EXPECT_TRUE(std::isfinite(us->ScoreNavalStrike(attack, defence, &ProvinceArray[2])));
    }
    // Whatever the summaries hold, no score is NaN or infinite.
    attack.air_attack = std::numeric_limits<float>::infinity();
    // Infinity times zero is NaN in floating point, and the score is expected to be exactly 0.
    defence.air_loss_value = 0.0f;
    EXPECT_EQ(0.0f, us->ScoreNavalStrike(attack, defence, &ProvinceArray[2]));
}

TEST_F(AirTargetScores, SummedSupremacyRoundsAreTheScoresOneByOneToTheBit)
{
    // The summed rounds make their draws several at a time: for any number of rounds, weighed or
    // not, and scores cut to zero as not finite, the sum and the generator's state after must be
    // those of the rounds scored one by one. The draws near 0 and 99 hundredths round apart.
    Give(1, kBuildingAntiAir, 5.0f, 5.0f);
    attack.air_loss_value = 1.0f;
    defence.air_attack = 4.0f;
    const float weights[2] = {1.5f, -0.3f};
    // The finite values give an exchange of 3 and of about -15. With infinity each score becomes
    // 0, and a weighed round then adds only the -0.3.
    for (const float exchangeAttack : {2.0f, 1e-3f, std::numeric_limits<float>::infinity()})
        for (const float* weight : {static_cast<const float*>(nullptr), &weights[0]})
            for (const int32_t rounds : {0, 1, 10, 15, 16, 17, 40}) {
                SCOPED_TRACE(testing::Message() << exchangeAttack << " " << (weight ? "weighed" : "plain") << " "
                                                << rounds);
                attack.air_attack = exchangeAttack;
                defence.air_loss_value = 3.0f;
                plat::SeedRandom(987654321u);
                float expected = 0.0f;
                for (int32_t i = 0; i < rounds; ++i) {
                    const float score = us->ScoreAirSupremacy(attack, defence, &ProvinceArray[1]);
                    // The weight is applied to each score before it joins the sum. Weighing the
                    // finished sum could round differently.
                    expected += weight ? score * weight[0] + weight[1] : score;
                }
                const uint32_t after = plat::RandomState();
                plat::SeedRandom(987654321u);
                const float sum = us->SumOwnAirSupremacyScores(attack, defence, &ProvinceArray[1], rounds, weight);
                // Comparing the bits is stricter than ==, which would accept -0 for +0.
                EXPECT_EQ(std::bit_cast<uint32_t>(sum), std::bit_cast<uint32_t>(expected));
                EXPECT_EQ(plat::RandomState(), after);
            }
}

TEST_F(AirTargetScores, AirSupplyUpToTheDepotCap)
{
    GameConstants.economy.value[58] = 500.0f;
    GameConstants.economy.value[59] = 3.0f;
    // Both nodes live on the stack while the provinces point to them, so the links are cut at the
    // end of the test before the nodes disappear.
    CLandGraphNode front, home;
    for (int32_t id : {4, 5}) {
        Hold(id, us, us);
        ProvinceArray[id].graph_node = &front;
        front.provinces.AddTail(&ProvinceArray[id]);
    }
    Hold(6, us, us);
    ProvinceArray[6].graph_node = &home;
    home.provinces.AddTail(&ProvinceArray[6]);
    us->capital = 6;
    us->controlled_provinces.AddTail(6u);
    // Province 4 draws its supply through province 5, so the pool and the need of 5 decide the
    // score of 4.
    ProvinceArray[4].supply_entry = 5;
    CProvince* depot = &ProvinceArray[5];
    depot->supplies_need = 20.0f;
    attack.transport_capacity = 5.0f;
    struct Case {
        float supplies;
        float score;
    };
    // The cap is min(3 x 20, 500) = 60.
    for (const Case& k : {Case{60.0f, (100.0f * 5.0f + 1000.0f - 60.0f) * 10.0f}, Case{60.01f, 0.0f},
                          Case{0.0f, 15000.0f}}) {
        depot->supply_pool = k.supplies;
        // At the cap itself the flight still counts: (500 + 1000 - 60) x 10 = 14400. At 60.01 it
        // is worth 0.
        EXPECT_FLOAT_EQ(k.score, us->ScoreAirSupply(attack, defence, &ProvinceArray[4])) << k.supplies;
    }
    attack.transport_capacity = 0.09f;
    EXPECT_EQ(0.0f, us->ScoreAirSupply(attack, defence, &ProvinceArray[4])) << "too little to lift";
    attack.transport_capacity = 5.0f;
    attack.country_id = kFoe;
    EXPECT_EQ(0.0f, us->ScoreAirSupply(attack, defence, &ProvinceArray[4])) << "not the attacker's province";
    attack.country_id = kUs;
    // Province 5 shares its node with province 4, so moving the capital there puts the target in
    // the capital's own node.
    us->capital = 5;
    EXPECT_EQ(0.0f, us->ScoreAirSupply(attack, defence, &ProvinceArray[4])) << "the capital's node";
    for (int32_t id : {4, 5, 6})
        ProvinceArray[id].graph_node = nullptr;
    front.provinces.RemoveAll();
    home.provinces.RemoveAll();
}

}  // namespace
