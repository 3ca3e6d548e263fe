// Where buildings may be ordered, when an offensive may start, and which models a country has.
#include <gtest/gtest.h>

#include "country/CountryFixture.h"
#include "map/Building.h"
#include "map/ProvinceGraph.h"
#include "units/Division.h"

namespace {

constexpr uint32_t kGer = 3;

// One country owns and controls provinces 1 and 2, both supplied through its capital in province
// 1. Every building type from 1 up is allowed with a step of 1, so a test only has to take away or
// add the condition it examines.
class BuildingRules : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        savedCosts = BuildingCosts;
        ger = Make(kGer);
        MakeProvinces(3);
        for (int32_t id : {1, 2}) {
            ProvinceArray[id].owner = ProvinceArray[id].controller = ger;
            ProvinceArray[id].supply_entry = 1;
            ger->controlled_provinces.AddTail(uint32_t(id));
            ger->owned_provinces.AddTail(uint32_t(id));
        }
        ger->capital = 1;
        ger->stockpile[kResourceSupplies] = 10.0f;
        // The graph is built after owners, controllers and supply entries have been set.
        BuildProvinceGraph();
        for (int t = 1; t < kBuildingSlotCount; ++t) {
            ger->allowed_buildings[t] = 1;
            BuildingCosts.size[t] = 1.0f;
        }
        // Has to follow the loop, which has just written 1 to this entry too.
        BuildingCosts.size[kBuildingInfrastructure] = 0.1f;
    }
    void TearDown() override
    {
        DestroyProvinceGraph();
        // Only provinces 1 and 2 are cleared, so a building given to any other province would be
        // left behind. EmptyBuilding is shared and must not be deleted.
        for (int32_t id : {1, 2})
            for (CBuilding*& b : ProvinceArray[id].buildings)
                if (b != &EmptyBuilding) {
                    delete b;
                    b = &EmptyBuilding;
                }
        BuildingCosts = savedCosts;
        qvtest::CountryFixture::TearDown();
    }
    void Give(int32_t province, int32_t type, float size)
    {
        CBuilding*& slot = ProvinceArray[province].buildings[type];
        if (slot == &EmptyBuilding)
            slot = CreateBuilding(type);
        // Both sizes are set alike, so buildings made here are undamaged.
        slot->size = slot->current_size = size;
    }

    CCountry* ger = nullptr;
    CBuildingCostTables savedCosts;
};

TEST_F(BuildingRules, ProvinceConditionsAndTheSizeLimit)
{
    struct Case {
        const char* what;
        int32_t type;
        int32_t infrastructure100;  // infrastructure x 100 in province 2
        float existing;
        bool allowed;
    };
    // The two forts show that the limit of 10 is inclusive: 9 + 1 = 10 may be ordered, 9.5 + 1 =
    // 10.5 may not.
    const Case cases[] = {
        {"industry at infrastructure 0.32", kBuildingIndustry, 32, 0, false},
        {"industry at infrastructure 0.33", kBuildingIndustry, 33, 0, true},
        {"a fort of 9.5 with step 1", kBuildingLandFort, 50, 9.5f, false},
        {"a fort of 9 with step 1", kBuildingLandFort, 50, 9.0f, true},
        {"a coastal fort inland", kBuildingCoastalFort, 50, 0, false},
        {"a naval base without harbour", kBuildingNavalBase, 50, 0, false},
        {"a radar station", kBuildingRadarStation, 50, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Give(2, kBuildingInfrastructure, float(k.infrastructure100) / 100.0f);
        // An existing size of 0 still puts a real building into the slot, with size 0. Buildings
        // from earlier rows stay in place.
        Give(2, k.type, k.existing);
        EXPECT_EQ(k.allowed, ger->CanBuildBuilding(k.type, 2));
    }
    ger->allowed_buildings[kBuildingRadarStation] = 0;
    EXPECT_FALSE(ger->CanBuildBuilding(kBuildingRadarStation, 2));
    // Province 0 was never given to the country, yet the land fort is accepted there. The radar
    // station fails because its type is no longer allowed.
    EXPECT_FALSE(ger->CanBuildBuilding(kBuildingRadarStation, 0));
    EXPECT_TRUE(ger->CanBuildBuilding(kBuildingLandFort, 0));
    // An unknown province and an unknown type have to be answered with false.
    EXPECT_FALSE(ger->CanBuildBuilding(kBuildingLandFort, 9000));
    EXPECT_FALSE(ger->CanBuildBuilding(44, 0));
    // A second reactor only where one stands already.
    ger->max_reactor_size = 5;
    Give(1, kBuildingNuclearReactor, 1.0f);
    EXPECT_FALSE(ger->CanBuildBuilding(kBuildingNuclearReactor, 2));
    EXPECT_TRUE(ger->CanBuildBuilding(kBuildingNuclearReactor, 1));
    // The reactor in province 1 already has size 1, so one more step would pass the maximum.
    ger->max_reactor_size = 1;
    EXPECT_FALSE(ger->CanBuildBuilding(kBuildingNuclearReactor, 1));
}

TEST_F(BuildingRules, OffensiveNeedsAHundredSparedAndLandUnitsOfItsOwn)
{
    CLinkedList<CUnit*> none;
    // An empty list passes, since no unit in it can fail a condition.
    EXPECT_TRUE(ger->CanStartOffensive(&none));
    auto* army = new CLandUnit(ger);
    army->province = 1;  // supplied from the capital
    auto* division = new CDivision;
    division->supply_consumption = 1.0f;
    division->max_strength = 0.0f;  // adds nothing to the oil need
    army->divisions.AddTail(division);
    CLinkedList<CUnit*> units;
    units.AddTail(army);
    // The needs are asked from the country and the spare amount is added on top, so the cases test
    // the threshold of 100 whatever the units consume. Exactly 100 left over is enough, 99.99 of
    // either resource is not.
    const float supplies = ger->GetOffensiveSuppliesNeed(&units);
    const float oil = ger->GetOffensiveOilNeed(&units);
    EXPECT_EQ(0.0f, oil);
    struct Case {
        float spareSupplies, spareOil;
        bool starts;
    };
    for (const Case& k : {Case{100.0f, 100.0f, true}, Case{99.99f, 100.0f, false}, Case{100.0f, 99.99f, false}}) {
        ger->stockpile[kResourceSupplies] = supplies + k.spareSupplies;
        ger->stockpile[kResourceOil] = oil + k.spareOil;
        EXPECT_EQ(k.starts, ger->CanStartOffensive(&units)) << k.spareSupplies << " " << k.spareOil;
    }
    // Ample stocks make sure that the refusals below come from the units and not from the supplies
    // or oil.
    ger->stockpile[kResourceSupplies] = ger->stockpile[kResourceOil] = 1000.0f;
    army->retreating = 1;
    EXPECT_FALSE(ger->CanStartOffensive(&units));
    // The army must be fit again, or the refusal of the fleet would prove nothing.
    army->retreating = 0;
    auto* fleet = new CNavalUnit(ger);
    units.AddTail(fleet);
    EXPECT_FALSE(ger->CanStartOffensive(&units));
    delete fleet;
    delete army;
}

TEST_F(BuildingRules, ModelsAreAvailableUntilScrappedAndTypesAreBounded)
{
    ger->division_models[4].AddTail(2);
    EXPECT_TRUE(ger->IsDivisionModelAvailable(4, 2));
    // The model remains in the first list. Its entry among the obsolete ones takes precedence.
    ger->obsolete_division_models[4].AddTail(2);
    EXPECT_FALSE(ger->IsDivisionModelAvailable(4, 2));
    ger->brigade_models[7].AddTail(1);
    EXPECT_TRUE(ger->IsBrigadeModelAvailable(7, 1));
    EXPECT_FALSE(ger->IsBrigadeModelAvailable(7, -1));
    EXPECT_FALSE(ger->IsDivisionModelAvailable(140, 0));
    // This is -1 as an unsigned number. The type has to be checked against its bound before it is
    // used as an index.
    EXPECT_FALSE(ger->IsBrigadeModelAvailable(0xFFFFFFFFu, 0));
}

}  // namespace
