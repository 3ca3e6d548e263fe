// What a production item costs one country: build days with the serial discount, daily cost and
// manpower of divisions, brigades, buildings and convoy ships.
#include <gtest/gtest.h>

#include <functional>

#include "support/TestProvinces.h"

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/ConvoyCosts.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/DivisionModel.h"

namespace {

// Every case starts from figures small enough to work out by hand: country 1, one division model,
// two brigade models, and flat tables in which the buildings from slot 1 up are alike, as are both
// convoy types. A case changes factors, modifiers or constants on top of these.
class ProductionCostsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        GameConstants = CGameConstants();
        GameConstants.economy.value[7] = 0.5f;  // floor 1 - 1 + 0.5 without a policy
        // Each further unit of a series takes 0.1 less of the full time, down to the floor above:
        // the fifth takes 1 - 4 x 0.1 = 0.6.
        GameConstants.economy.value[8] = 0.1f;
        provinces = qvtest::InstallTestProvinces(3);
        CountryTable[1] = new CCountry(1);
        c = CountryTable[1];
        // Kind 0 is a computer-led country, for which a division's brigades do not count in its
        // build time or daily cost; cases that need a human set 1.
        CountryControllerKind[1] = 0;
        // The count covers types 0 to 30, so 25 and 30, whose factors scale convoy ships, are real
        // types, while 140 and 200 are not.
        DivisionTypeCount = 31;
        BrigadeTypeCount = 5;
        division = AddModel(DivisionModels[1], 3.0f, 20, 2.0f);
        brigade = AddModel(BrigadeModels[1], 2.0f, 10, 1.0f);
        // At 40 days this brigade outlasts the 20-day division, while the other is done sooner, so
        // the longer of two build times can be told from the division's own.
        slowBrigade = AddModel(BrigadeModels[2], 2.0f, 40, 0.5f);
        BuildingCosts = CBuildingCostTables();
        for (int32_t k = 1; k < kBuildingSlotCount; ++k) {
            BuildingCosts.cost[k] = 2.0f;
            BuildingCosts.buildtime[k] = 10;
            BuildingCosts.manpower[k] = 1.5f;
        }
        ConvoyCosts = CConvoyCostTables();
        for (int32_t k = 0; k < 2; ++k) {
            ConvoyCosts.cost[k] = 4.0f;
            ConvoyCosts.buildtime[k] = 20;
            ConvoyCosts.manpower[k] = 0.25f;
        }
    }
    // Puts back the globals, which outlive the fixture. The case loops call it in mid-test, so it
    // has to leave a state from which SetUp can begin again.
    void TearDown() override
    {
        CountryControllerKind[1] = 0;
        qvtest::RemoveTestWorld(provinces, 3);
        GameConstants = CGameConstants();
        BuildingCosts = CBuildingCostTables();
        ConvoyCosts = CConvoyCostTables();
        // SetUp appends its models to the lists and the cases ask for model 0; a model left over
        // would stay in front of the new one.
        ClearUnitDatabase();
    }
    static CDivisionModel* AddModel(CLinkedList<CDivisionModel*>& list, float cost, int32_t days, float manpower)
    {
        auto* m = new LandDivision;
        m->cost = cost;
        m->build_time = days;
        m->manpower = manpower;
        list.AddTail(m);
        return m;
    }
    /** The country's modifier record of a type; the country frees it. */
    static CDivisionModel* NewModifiers(float cost, float manpower)
    {
        auto* m = new LandDivision;
        // A modifier is added to the model's figure, not multiplied: -5.0 on the division's 3.0
        // gives -2.0, which the cost then raises to 0.
        m->cost = cost;
        m->manpower = manpower;
        return m;
    }
    CProvince* provinces = nullptr;
    CCountry* c = nullptr;
    CDivisionModel* division = nullptr;
    CDivisionModel* brigade = nullptr;
    CDivisionModel* slowBrigade = nullptr;
};

TEST_F(ProductionCostsTest, BuildDays)
{
    struct Case {
        const char* what;
        std::function<void(CCountry*)> set;
        std::function<int32_t(CCountry*)> days;
        int32_t expected;
    };
    // Days are the model's time times the type factor at index 0, times the sum of the series'
    // shares, rounded with halves going to the even number and never under 1. Factor 0.125 gives
    // 20 x 0.125 = 2.5 and so 2; 0.175 gives 3.5 and so 4; 0.01 gives 0.2 and so 1. Two brigades
    // with factor 2.0 take 10 x 2.0 x (1 + 0.9) = 38. Three land forts take 10 x 2.7 = 27, three
    // of industry the full 30.
    const Case cases[] = {
        {"one division", nullptr, [](CCountry* x) { return x->GetDivisionBuildTime(1, 0, 0, 0, 1); }, 20},
        {"a count of 0 is one unit", nullptr, [](CCountry* x) { return x->GetDivisionBuildTime(1, 0, 0, 0, 0); }, 20},
        // 20 x (1 + 0.9 + 0.8 + 0.7 + 0.6)
        {"five with step 0.1", nullptr, [](CCountry* x) { return x->GetDivisionBuildTime(1, 0, 0, 0, 5); }, 80},
        // 20 x (1 + 0.7 + 0.5 + 0.5): the third factor 0.4 is raised to the floor
        {"the floor", [](CCountry*) { GameConstants.economy.value[8] = 0.3f; },
         [](CCountry* x) { return x->GetDivisionBuildTime(1, 0, 0, 0, 4); }, 54},
        {"2.5 rounds to 2", [](CCountry* x) { x->division_type_factors[1][0] = 0.125f; },
         [](CCountry* x) { return x->GetDivisionBuildTime(1, 0, 0, 0, 1); }, 2},
        {"3.5 rounds to 4", [](CCountry* x) { x->division_type_factors[1][0] = 0.175f; },
         [](CCountry* x) { return x->GetDivisionBuildTime(1, 0, 0, 0, 1); }, 4},
        {"below a day gives 1", [](CCountry* x) { x->division_type_factors[1][0] = 0.01f; },
         [](CCountry* x) { return x->GetDivisionBuildTime(1, 0, 0, 0, 1); }, 1},
        {"a computer ignores the slower brigade", nullptr,
         [](CCountry* x) { return x->GetDivisionBuildTime(1, 2, 0, 0, 1); }, 20},
        {"a human takes the slower brigade", [](CCountry*) { CountryControllerKind[1] = 1; },
         [](CCountry* x) { return x->GetDivisionBuildTime(1, 2, 0, 0, 1); }, 40},
        {"no division: the time of nothing", nullptr,
         [](CCountry* x) { return x->GetDivisionBuildTime(kNoDivisionType, 0, 0, 0, 1); }, 1},
        {"brigade with its factor", [](CCountry* x) { x->brigade_type_factors[1][0] = 2.0f; },
         [](CCountry* x) { return x->GetBrigadeBuildTime(1, 0, 2); }, 38},
        {"industry: no discount", nullptr, [](CCountry* x) { return x->GetBuildingBuildTime(1, 3); }, 30},
        {"land fort: discount", nullptr, [](CCountry* x) { return x->GetBuildingBuildTime(3, 3); }, 27},
        {"building modifier and factor", [](CCountry* x) {
             // Modifier and factor multiply: 10 x 0.5 x 3.0 = 15.
             x->building_prod_mod[3] = 0.5f;
             x->building_factors[3][0] = 3.0f;
         }, [](CCountry* x) { return x->GetBuildingBuildTime(3, 1); }, 15},
        {"building type 11", nullptr, [](CCountry* x) { return x->GetBuildingBuildTime(11, 4); }, 1},
        {"building type 0", nullptr, [](CCountry* x) { return x->GetBuildingBuildTime(0, 1); }, 1},
        {"escorts by the destroyer", [](CCountry* x) {
             // Both ship types get a factor, so taking the wrong one shows: 20 x 0.5 = 10 with the
             // destroyer's, 40 with the transport fleet's.
             x->division_type_factors[25][0] = 0.5f;
             x->division_type_factors[30][0] = 2.0f;
         }, [](CCountry* x) { return x->GetConvoyBuildTime(1, 1); }, 10},
        {"transports by the transport fleet", [](CCountry* x) {
             x->division_type_factors[25][0] = 0.5f;
             x->division_type_factors[30][0] = 2.0f;
             // The convoy modifier comes on top of the type factor: 20 x 2.0 x 0.5 = 20, where the
             // destroyer's factor would give 5.
             x->convoy_prod_mod[0] = 0.5f;
         }, [](CCountry* x) { return x->GetConvoyBuildTime(0, 1); }, 20},
        {"convoy type 2", nullptr, [](CCountry* x) { return x->GetConvoyBuildTime(2, 3); }, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // gtest has already run SetUp, so the loop tears down first; its last SetUp is then
        // matched by gtest's own TearDown.
        TearDown();
        SetUp();
        // A row without a set holds an empty std::function, and calling that would throw.
        if (k.set)
            k.set(c);
        EXPECT_EQ(k.expected, k.days(c));
    }
}

TEST_F(ProductionCostsTest, CostsAndManpower)
{
    struct Case {
        const char* what;
        std::function<void(CCountry*)> set;
        std::function<float(CCountry*)> value;
        float expected;
    };
    // Index 1 of the type factors scales cost: 2.0 x 1.5 = 3.0 for the building, 4.0 x 0.25 = 1.0
    // for transports. The first row names brigade 1 but expects the division's 3.0 alone, while
    // manpower does add the brigade: 2.0 + 1.0 = 3.0. A cap of 80 leaves 2.0 x 0.8 = 1.6. Types
    // 140 and 200 count with a cap of 100 and bring only the floor of 0.001, to which brigade 1
    // adds its 1.0.
    const Case cases[] = {
        {"division cost", nullptr, [](CCountry* x) { return x->GetDivisionCostRate(1, 1, 0, 0); }, 3.0f},
        {"negative division cost is 0", [](CCountry* x) { x->division_type_modifiers[1] = NewModifiers(-5.0f, 0.0f); },
         [](CCountry* x) { return x->GetDivisionCostRate(1, 0, 0, 0); }, 0.0f},
        {"negative brigade cost is 0", [](CCountry* x) { x->brigade_type_factors[1][1] = -1.0f; },
         [](CCountry* x) { return x->GetBrigadeProductionCost(1, 0); }, 0.0f},
        {"building cost: its factor, no policy", [](CCountry* x) { x->building_factors[4][1] = 1.5f; },
         [](CCountry* x) { return x->GetBuildingBuildCost(4); }, 3.0f},
        {"building type 11 costs nothing", nullptr, [](CCountry* x) { return x->GetBuildingBuildCost(11); }, 0.0f},
        {"escorts' cost by the destroyer", [](CCountry* x) { x->division_type_factors[25][1] = 0.5f; },
         [](CCountry* x) { return x->GetConvoyBuildCost(1); }, 2.0f},
        {"transports' cost by the transport fleet", [](CCountry* x) { x->division_type_factors[30][1] = 0.25f; },
         [](CCountry* x) { return x->GetConvoyBuildCost(0); }, 1.0f},
        {"convoy type 2 costs nothing", nullptr, [](CCountry* x) { return x->GetConvoyBuildCost(2); }, 0.0f},
        {"division manpower with brigade", nullptr, [](CCountry* x) { return x->GetDivisionManpower(1, 1, 0, 0); }, 3.0f},
        {"strength cap 80", [](CCountry* x) { x->strength_cap[1] = 80.0f; },
         [](CCountry* x) { return x->GetDivisionManpower(1, 0, 0, 0); }, 1.6f},
        {"manpower floor before the cap", [](CCountry* x) {
             // The order of the two steps shows here: 2.0 - 3.0 is raised to 0.001 first and then
             // halved by the cap to 0.0005; the other way round it would end at 0.001.
             x->strength_cap[1] = 50.0f;
             x->division_type_modifiers[1] = NewModifiers(0.0f, -3.0f);
         }, [](CCountry* x) { return x->GetDivisionManpower(1, 0, 0, 0); }, 0.0005f},
        {"division type 140: cap 100", nullptr,
         [](CCountry* x) { return x->GetDivisionManpower(kNoDivisionType, 1, 0, 0); }, 1.001f},
        {"division type 200: cap 100", nullptr, [](CCountry* x) { return x->GetDivisionManpower(200, 0, 0, 0); }, 0.001f},
        {"brigade manpower", nullptr, [](CCountry* x) { return x->GetBrigadeManpower(2, 0); }, 0.5f},
        {"building manpower", nullptr, [](CCountry*) { return GetBuildingManpower(5); }, 1.5f},
        {"building type 11 takes no manpower", nullptr, [](CCountry*) { return GetBuildingManpower(11); }, 0.0f},
        {"convoy type 2 takes no manpower", nullptr, [](CCountry*) { return GetConvoyManpower(2); }, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        if (k.set)
            k.set(c);
        EXPECT_FLOAT_EQ(k.expected, k.value(c));
    }
}

TEST_F(ProductionCostsTest, DivisionDailyCostSpreadsOverTheLongestBuild)
{
    // The four further brigade slots; type 0 leaves a slot empty.
    const uint32_t none[4] = {};
    const int32_t models[4] = {};
    // A computer-led country pays the division alone.
    EXPECT_FLOAT_EQ(3.0f, c->GetDivisionDailyCost(1, 1, 0, 0, none, models, 1));
    // From here on a human leads the same country, and the brigades' cost is spread over the
    // longest build.
    CountryControllerKind[1] = 1;
    EXPECT_FLOAT_EQ(3.0f, c->GetDivisionDailyCost(1, 0, 0, 0, none, models, 1));
    // A brigade of 10 days at 2.0 on a division of 20 days at 3.0: 3.0 + 20 / 20.
    EXPECT_FLOAT_EQ(4.0f, c->GetDivisionDailyCost(1, 1, 0, 0, none, models, 1));
    // Taken from a further slot alike.
    const uint32_t second[4] = {1, 0, 0, 0};
    EXPECT_FLOAT_EQ(4.0f, c->GetDivisionDailyCost(1, 0, 0, 0, second, models, 7));
    // The brigade takes 40 days, and so does the division it lengthens: 80 / 40 + 3.0.
    EXPECT_FLOAT_EQ(5.0f, c->GetDivisionDailyCost(1, 2, 0, 0, none, models, 1));
    // With the brigade in a further slot the division keeps its 20 days: (20 x 3.0 + 80) / 40.
    const uint32_t slow[4] = {2, 0, 0, 0};
    EXPECT_FLOAT_EQ(3.5f, c->GetDivisionDailyCost(1, 0, 0, 0, slow, models, 1));
}

}  // namespace
