// Brigades, merges, reinforcement, upgrades, offensives and strategic bombing of a country's divisions.
#include <gtest/gtest.h>

#include <functional>

#include "country/CountryFixture.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "map/Building.h"
#include "map/ProvinceGraph.h"
#include "units/Development.h"
#include "units/Division.h"

namespace {

constexpr uint32_t kGer = 3;
constexpr uint32_t kFra = 5;
// SetUp maps each of these types to itself as base type, so the same number serves in both roles.
constexpr int32_t kInfantry = 2, kBomber = 14, kFlyingBomb = 19, kCruiser = 25;
constexpr uint32_t kArtillery = 5, kEscort = 6, kRadar = 7;

// The country ger holds the linked provinces 1 and 2 with its capital in 1, while fra holds
// province 3, which has no neighbours. An army in province 2 is therefore connected to its
// capital, and moving it to 3 cuts it off. The army has one infantry division at the start.
class DivisionRules : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        // The whole set of constants is copied before the first change, so a test may overwrite
        // entries without restoring them itself.
        savedConstants = GameConstants;
        ger = Make(kGer);
        fra = Make(kFra);
        MakeProvinces(4);
        for (int32_t id : {1, 2}) {
            ProvinceArray[id].owner = ProvinceArray[id].controller = ger;
            ger->controlled_provinces.AddTail(uint32_t(id));
            ger->owned_provinces.AddTail(uint32_t(id));
        }
        ProvinceArray[3].owner = ProvinceArray[3].controller = fra;
        // Links are entered in both directions, and before the graph is built from the provinces.
        ProvinceArray[1].AddNeighbour(2);
        ProvinceArray[2].AddNeighbour(1);
        ger->capital = 1;
        fra->capital = 3;
        ger->stockpile[kResourceSupplies] = 10.0f;
        BuildProvinceGraph();
        for (int32_t t : {kInfantry, kBomber, kFlyingBomb, kCruiser})
            DivisionBaseTypes[t] = t;
        // The kinds are 0 for land, 1 for air and 2 for naval, matching infantry, bomber and
        // cruiser.
        BrigadeKinds[kArtillery] = 0;
        BrigadeKinds[kEscort] = 1;
        BrigadeKinds[kRadar] = 2;
        // These division types permit all three brigades, so a refusal in the first table of cases
        // comes from the kind and not from the permission. The flying bomb gets no brigade slots.
        for (int32_t d : {kInfantry, kBomber, kCruiser}) {
            MaxAllowedBrigades[d] = 2;
            for (uint32_t b : {kArtillery, kEscort, kRadar})
                AllowedBrigades[d][b] = 1;
        }
        GameConstants.mod.value[50] = 0.5f;
        GameConstants.combat.integer[57] = 3;
        army = new CLandUnit(ger);
        army->province = 2;
        division = new CDivision;
        division->type = division->base_type = kInfantry;
        division->unit = army;
        army->divisions.AddTail(division);
        order.brigade_type = kArtillery;
    }
    void TearDown() override
    {
        // The fixture owns the army. It goes before the base TearDown, while the country it was
        // created for is still in place.
        delete army;
        DestroyProvinceGraph();
        for (int32_t t : {kInfantry, kBomber, kFlyingBomb, kCruiser}) {
            // 140 is the number the tests use for no division type.
            DivisionBaseTypes[t] = 140;
            MaxAllowedBrigades[t] = 0;
            for (uint32_t b : {kArtillery, kEscort, kRadar})
                AllowedBrigades[t][b] = 0;
        }
        for (uint32_t b : {kArtillery, kEscort, kRadar})
            BrigadeKinds[b] = 0;
        GameConstants = savedConstants;
        qvtest::CountryFixture::TearDown();
    }

public:
    // These members are public because the lambdas of the attachment cases reach them through a
    // DivisionRules reference, which protected access from a derived test class does not allow.
    CGameConstants savedConstants;
    CCountry* ger = nullptr;
    CCountry* fra = nullptr;
    CLandUnit* army = nullptr;
    CDivision* division = nullptr;
    CBrigadeDevelopment order;
};

TEST_F(DivisionRules, BrigadesFitOnlyTheirKindOfDivision)
{
    struct Case {
        uint32_t brigade;
        uint32_t divisionType;
        bool fits;
    };
    // Besides the matching and mismatched kinds, the table tries 140 as division type and 200 as
    // brigade type, which must be refused and not looked up as if they were real entries.
    const Case cases[] = {
        {kArtillery, kInfantry, true}, {kEscort, kInfantry, false}, {kEscort, kBomber, true},
        {kArtillery, kBomber, false},  {kRadar, kCruiser, true},     {kArtillery, kCruiser, false},
        {kRadar, 140, false},          {200, kInfantry, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.fits, IsBrigadeAllowedForDivisionType(k.brigade, k.divisionType)) << k.brigade << " " << k.divisionType;
    // A matching kind is not enough: the permission for this pair of types must be set as well.
    AllowedBrigades[kInfantry][kArtillery] = 0;
    EXPECT_FALSE(IsBrigadeAllowedForDivisionType(kArtillery, kInfantry));
    EXPECT_EQ(2, ger->GetMaxBrigades(kInfantry));
    EXPECT_EQ(0, ger->GetMaxBrigades(500));

    // Free slots of the armies, less one for each naval brigade ordered.
    ger->units.AddTail(army);
    // The infantry division has a limit of 2 and one brigade attached, which leaves 2 - 1 = 1 slot
    // of kind 0. The army has no ship, so kind 2 starts from 0.
    division->brigade_types[0] = kArtillery, division->brigade_count = 1;
    EXPECT_EQ(1, ger->GetFreeBrigadeSlots(0));
    EXPECT_EQ(0, ger->GetFreeBrigadeSlots(2));
    auto* naval = new CBrigadeDevelopment;
    naval->brigade_type = kRadar;
    ger->production_queue.AddTail(naval);
    EXPECT_EQ(0, ger->GetFreeBrigadeSlots(0));
    // The count is not held at zero: 0 slots less 1 order gives -1, so a caller must compare with
    // "greater than 0" and not with "not 0".
    EXPECT_EQ(-1, ger->GetFreeBrigadeSlots(2));
    // The queue lets go of the order before it is deleted, so it never keeps a pointer to freed
    // memory.
    ger->production_queue.RemoveAll();
    delete naval;
    // TearDown deletes the army, so the country's list must not still refer to it.
    ger->units.RemoveAll();
}

TEST_F(DivisionRules, AttachingABrigadeRunsItsTestsInOrder)
{
    // Each case changes the settled starting state through its function, then states whether the
    // brigade may still be attached.
    struct Case {
        const char* what;
        std::function<void(DivisionRules&)> change;
        bool attaches;
    };
    // The strength limit of 50 % holds for human players, local or remote, and not for the
    // computer. A target province of 0 names no target, while province 3 lies outside the army's
    // network and is refused unless the placement switch is on.
    const Case cases[] = {
        {"a settled division", [](DivisionRules&) {}, true},
        {"no map unit", [](DivisionRules& f) { f.division->unit = nullptr; }, false},
        {"at the type's brigade limit",
         [](DivisionRules& f) {
             // Neither brigade is artillery, so the refusal comes from the limit of 2 and not from
             // the rule against a second brigade of the same type.
             f.division->brigade_types[0] = kRadar, f.division->brigade_types[1] = kEscort;
             f.division->brigade_count = 2;
         },
         false},
        {"the type already attached",
         [](DivisionRules& f) { f.division->brigade_types[0] = kArtillery, f.division->brigade_count = 1; }, false},
        {"on an offensive", [](DivisionRules& f) { f.division->offensive_until = CGameDate(0, 1, 1, 2100); }, false},
        {"out of supplies", [](DivisionRules& f) { f.division->flags[kFlagNoSupplies] = 1; }, false},
        {"49 % for a player of this machine",
         [](DivisionRules& f) { f.division->strength = 49.0f, CountryControllerKind[kGer] = kControllerLocalHuman; },
         false},
        {"49 % for a player elsewhere",
         [](DivisionRules& f) { f.division->strength = 49.0f, CountryControllerKind[kGer] = kControllerRemoteHuman; },
         false},
        {"49 % for the computer", [](DivisionRules& f) { f.division->strength = 49.0f; }, true},
        {"50 % for a player",
         [](DivisionRules& f) { f.division->strength = 50.0f, CountryControllerKind[kGer] = kControllerLocalHuman; },
         true},
        {"away from the target's node", [](DivisionRules& f) { f.order.target_province = 3; }, false},
        {"away from the node with the placement switch on",
         [](DivisionRules& f) { f.order.target_province = 3, GameConstants.mod.on[8] = 1; }, true},
        {"a brigade of the wrong kind", [](DivisionRules& f) { f.order.brigade_type = kRadar; }, false},
        {"a brigade type outside the table", [](DivisionRules& f) { f.order.brigade_type = 900; }, false},
    };
    // The loop sets back every field that a case touches before applying the next change, so the
    // cases don't depend on their order. A new case that alters another field needs its reset
    // added here.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        division->unit = army;
        division->brigade_types[0] = division->brigade_types[1] = 0;
        division->brigade_count = 0;
        division->offensive_until = CGameDate{};
        division->flags[kFlagNoSupplies] = 0;
        division->strength = 100.0f;
        CountryControllerKind[kGer] = kControllerComputer;
        order.brigade_type = kArtillery;
        order.target_province = 0;
        GameConstants.mod.on[8] = 0;
        k.change(*this);
        EXPECT_EQ(k.attaches, ger->CanAttachBrigade(division, &order));
    }
}

TEST_F(DivisionRules, MergesNeedOneProvinceOwnUnitsAndRoomInTheAir)
{
    auto* second = new CLandUnit(ger);
    second->province = 2;
    // A development value of 0 marks a unit that is ready, and 1 blocks the merge further down, so
    // both units start from 0.
    second->development = 0;
    army->development = 0;
    CLinkedList<CUnit*> list;
    list.AddTail(army);
    EXPECT_FALSE(ger->CanMergeUnits(&list));  // one unit
    list.AddTail(second);
    EXPECT_TRUE(ger->CanMergeUnits(&list));
    // From here one condition is broken at a time and repaired before the next, so each refusal
    // has a single cause: a different province, a planned move, an unfinished unit, a foreign
    // owner.
    second->province = 1;
    EXPECT_FALSE(ger->CanMergeUnits(&list));
    second->province = 2;
    second->movePath.AddTail(1);
    EXPECT_FALSE(ger->CanMergeUnits(&list));
    second->movePath.RemoveAll();
    second->development = 1;  // still being set up
    EXPECT_FALSE(ger->CanMergeUnits(&list));
    second->development = 0;
    second->owner = fra;
    EXPECT_FALSE(ger->CanMergeUnits(&list));
    second->owner = ger;
    delete second;

    // Air groups: at most combat[57] divisions together, and rockets only with rockets.
    auto* wingA = new CAirUnit(ger);
    auto* wingB = new CAirUnit(ger);
    wingA->development = wingB->development = 0;
    // Each wing gets one bomber, so the pair starts with two divisions against a limit of three.
    for (int i = 0; i < 2; ++i) {
        auto* d = new CDivision;
        d->type = d->base_type = kBomber;
        (i ? wingB : wingA)->divisions.AddTail(d);
    }
    CLinkedList<CUnit*> air;
    air.AddTail(wingA);
    air.AddTail(wingB);
    EXPECT_TRUE(ger->CanMergeUnits(&air));
    // The type changes while base_type stays that of a bomber, so the refusal shows that the rule
    // goes by type.
    wingB->divisions.head->value->type = kFlyingBomb;
    EXPECT_FALSE(ger->CanMergeUnits(&air));
    wingA->divisions.head->value->type = kFlyingBomb;
    EXPECT_TRUE(ger->CanMergeUnits(&air));
    auto* extra = new CDivision;
    extra->type = extra->base_type = kBomber;
    // Wing B now has two divisions and wing A one, exactly the limit of three. The types go back
    // to bomber so that the count alone decides.
    wingB->divisions.AddTail(extra);
    wingB->divisions.head->value->type = kBomber;
    wingA->divisions.head->value->type = kBomber;
    EXPECT_TRUE(ger->CanMergeUnits(&air));  // three divisions
    EXPECT_TRUE(ger->CanAddToAirUnit(wingB));
    // The new division brings wing B to three and the pair to four. Wing B is then full on its
    // own, while wing A with one division still has room.
    wingB->divisions.AddTail(new CDivision);
    EXPECT_FALSE(ger->CanMergeUnits(&air));  // four over three
    EXPECT_FALSE(ger->CanAddToAirUnit(wingB));
    EXPECT_TRUE(ger->CanAddToAirUnit(wingA));
    delete wingA;
    delete wingB;
}

TEST_F(DivisionRules, ReinforcementUpgradesAndStrategicBombing)
{
    // Below full strength, in supply and not retreating is the state that may be reinforced. The
    // steps that follow each break one of these conditions and restore it.
    division->strength = 60.0f;
    EXPECT_TRUE(ger->CanReinforceDivision(division));
    army->can_reinforce = 0;
    EXPECT_FALSE(ger->CanReinforceDivision(division));
    army->can_reinforce = 1;
    army->retreating = 1;
    EXPECT_FALSE(ger->CanReinforceDivision(division));
    army->retreating = 0;
    army->province = 3;  // out of supply in a foreign province
    EXPECT_FALSE(ger->CanReinforceDivision(division));
    army->province = 2;
    division->strength = 100.0f;
    EXPECT_FALSE(ger->CanReinforceDivision(division));
    // A division without a unit has no army flags to consult, so its own pool_ready decides. For
    // upgrades upgrade_ready plays the same part further down.
    CDivision pooled;
    pooled.type = pooled.base_type = kInfantry;
    pooled.strength = 50.0f;
    EXPECT_FALSE(ger->CanReinforceDivision(&pooled));
    pooled.pool_ready = 1;
    EXPECT_TRUE(ger->CanReinforceDivision(&pooled));

    // An upgrade needs a target model the country has and may build.
    ger->can_upgrade_division_type[kInfantry] = 1;
    // The permission alone does not suffice, since no upgrade target has been chosen yet.
    EXPECT_FALSE(ger->CanUpgradeDivision(division));
    division->upgrade_target_type = kInfantry;
    division->upgrade_target_model = 3;
    // The target model must be in the country's own model list for that type, so 3 is added before
    // the upgrade is expected to pass.
    ger->division_models[kInfantry].AddTail(3);
    EXPECT_TRUE(ger->CanUpgradeDivision(division));
    // The computer also needs the type's upgrade permission.
    ger->can_upgrade_division_type[kInfantry] = 0;
    EXPECT_FALSE(ger->CanUpgradeDivision(division));
    ger->can_upgrade_division_type[kInfantry] = 1;
    // For a human player the permission is not consulted: it is 0 here and the upgrade still
    // passes. This setting stays in force for the pooled division below.
    CountryControllerKind[kGer] = kControllerLocalHuman;
    ger->can_upgrade_division_type[kInfantry] = 0;
    EXPECT_TRUE(ger->CanUpgradeDivision(division));
    army->can_upgrade = 0;
    EXPECT_FALSE(ger->CanUpgradeDivision(division));
    army->can_upgrade = 1;
    pooled.upgrade_target_type = kInfantry;
    pooled.upgrade_target_model = 3;
    EXPECT_FALSE(ger->CanUpgradeDivision(&pooled));
    pooled.upgrade_ready = 1;
    EXPECT_TRUE(ger->CanUpgradeDivision(&pooled));
    // A pooled division has no unit to show whose it is, so a country_id naming another country is
    // enough for a refusal.
    pooled.country_id = kFra;
    EXPECT_FALSE(ger->CanUpgradeDivision(&pooled));

    CDivision bomber, flyingBomb;
    bomber.type = kBomber;
    flyingBomb.type = kFlyingBomb;
    EXPECT_TRUE(ger->CanStrategicallyBomb(&bomber));
    // Flying bombs depend on the country's strategic_rockets switch, whereas bombers pass without
    // it.
    EXPECT_FALSE(ger->CanStrategicallyBomb(&flyingBomb));
    EXPECT_FALSE(ger->CanStrategicallyBomb(division));
    ger->strategic_rockets = 1;
    EXPECT_TRUE(ger->CanStrategicallyBomb(&flyingBomb));
    CAirUnit wing(ger);
    bomber.unit = &wing;
    EXPECT_TRUE(ger->CanStartStrategicBombing(&bomber));
    // A wing with a planned move may not start bombing, even though its division is able to.
    wing.movePath.AddTail(2);
    EXPECT_FALSE(ger->CanStartStrategicBombing(&bomber));
    // The wing was declared after the bomber and is therefore destroyed first, so the bomber must
    // not keep a pointer to it.
    bomber.unit = nullptr;
}

TEST_F(DivisionRules, FixedRatesAndOffensiveNeeds)
{
    GameConstants.economy.value[34] = 0.5f;
    GameConstants.economy.value[35] = 2.0f;
    GameConstants.economy.value[36] = 3.0f;
    ger->reinforcement_factor = 1.5f;
    ger->manpower_divisor = 2.0f;
    // The base is the constant 0.5 unchanged. The IC rate is 2.0 x 1.5 = 3.0, and the manpower
    // rate 3.0 x 1.5 / 2.0 = 2.25.
    EXPECT_FLOAT_EQ(0.5f, ger->GetReinforcementBase());
    EXPECT_FLOAT_EQ(3.0f, ger->GetReinforcementIcRate());
    EXPECT_FLOAT_EQ(2.25f, ger->GetReinforcementManpowerRate());
    ger->manpower_divisor = 0.0f;
    // A zero divisor gives a rate of 0 instead of an infinite one.
    EXPECT_EQ(0.0f, ger->GetReinforcementManpowerRate());

    GameConstants.combat.integer[162] = 3;
    division->supply_consumption = 1.5f;
    division->fuel_consumption = 2.0f;
    division->strength = 50.0f;
    CLinkedList<CUnit*> units;
    units.AddTail(army);
    // Without an owner there is no delivery efficiency, and a zero divisor adds nothing.
    EXPECT_EQ(0.0f, ger->GetOffensiveSuppliesNeed(&units));
    division->owner = ger;
    ger->transport_capacity = 100.0f;
    ger->transport_load = 50.0f;
    // The efficiency is taken from the division itself, so the expected needs stay correct if its
    // formula changes. The check that follows keeps it from being a zero divisor.
    const float efficiency = division->GetSupplyEfficiency(true);
    ASSERT_GT(efficiency, 0.0f);
    // Supplies are needed in full although the division is at half strength, while oil shrinks
    // with strength: 2 x 3 x 1.5 = 9 against 2 x 3 x 1 = 6.
    EXPECT_FLOAT_EQ(9.0f / efficiency, ger->GetOffensiveSuppliesNeed(&units));  // 2 x 3 x 1.5
    EXPECT_FLOAT_EQ(6.0f / efficiency, ger->GetOffensiveOilNeed(&units));     // 2 x 3 x (0.5 x 2 x 100 x 0.01)
    // Stocks far above both needs leave the division's state as the sole reason for the refusals
    // that follow.
    ger->stockpile[kResourceSupplies] = ger->stockpile[kResourceOil] = 1000.0f;
    EXPECT_TRUE(ger->CanStartOffensive(&units));
    division->offensive_until = CGameDate(0, 1, 1, 2100);
    EXPECT_FALSE(ger->CanStartOffensive(&units));
    division->offensive_until = CGameDate{};
    army->province = 3;  // out of supply
    EXPECT_FALSE(ger->CanStartOffensive(&units));
}

}  // namespace
