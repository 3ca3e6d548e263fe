// The hourly recount of a country's provinces: the marks of the countries holding its cores and
// claims and its coastal share follow every change of owners and of the three lists.
#include <gtest/gtest.h>

#include <cstdint>

#include "country/Country.h"
#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "map/Building.h"
#include "map/ProvinceOwners.h"
#include "units/SmallWorldFixture.h"

namespace {

class ProvinceRecountTest : public qvtest::SmallWorldFixture {};
class RelationQuestionsTest : public qvtest::SmallWorldFixture {};

}  // namespace

TEST_F(ProvinceRecountTest, MarksAndCoastFollowOwnersAndLists)
{
    CCountry* us = CountryTable[1];
    provinces[1].coastal = 1;
    provinces[1].sea_zone = 4;  // the ocean
    us->owned_provinces.AddTail(1);
    us->owned_provinces.AddTail(6);
    us->core_provinces.AddTail(2);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->core_claim_marks[2], 1);
    EXPECT_EQ(us->core_claim_marks[3], 0);
    EXPECT_FLOAT_EQ(us->coastal_share, 0.5f);

    // The core changes hands.
    provinces[2].SetOwnerQuiet(CountryTable[3]);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->core_claim_marks[2], 0);
    EXPECT_EQ(us->core_claim_marks[3], 1);

    // A claim on the other country's province, then the core given up.
    us->claimed_provinces.AddTail(5);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->core_claim_marks[2], 1);
    us->core_provinces.Remove(2);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->core_claim_marks[3], 0);
    EXPECT_EQ(us->core_claim_marks[2], 1);

    // A province gained inland, then the coastal one lost.
    provinces[7].SetOwnerQuiet(us);
    us->RecountProvinceStatistics();
    EXPECT_FLOAT_EQ(us->coastal_share, 1.0f / 3.0f);
    provinces[1].SetOwnerQuiet(CountryTable[2]);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->coastal_share, 0.0f);
    us->owned_provinces.RemoveAll();
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->coastal_share, 0.0f);
}

// The owned ports and naval bases are kept between hours; a port, a building slot or the owned list
// changed shows in the next recount, and the capital's continent is matched every hour.
TEST_F(ProvinceRecountTest, PortsAndBasesFollowPortsSlotsAndLists)
{
    CCountry* us = CountryTable[1];
    us->capital = 1;
    us->owned_provinces.AddTail(1);
    us->owned_provinces.AddTail(6);
    provinces[1].SetPort(4);
    provinces[6].SetPort(4);
    provinces[6].continent = 2;  // a port away from the capital's continent and node
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[0], 1u);
    EXPECT_EQ(us->province_counters[1], 0u);

    provinces[6].SetBuilding(kBuildingNavalBase, new CNavalBase);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[1], 1u);

    // Nothing the kept ports came from moved: the port joins the capital's continent all the same.
    provinces[6].continent = 0;
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[0], 2u);

    provinces[1].SetPort(0);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[0], 1u);

    // A naval base inland, owned later; then the first one pulled down by an event.
    provinces[7].SetBuilding(kBuildingNavalBase, new CNavalBase);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[1], 1u);
    us->owned_provinces.AddTail(7);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[1], 2u);
    EXPECT_EQ(us->province_counters[0], 1u);
    CKVEvent32 pullDown(0, CObjectId());
    pullDown.SetU32(14, uint32_t(kBuildingNavalBase));
    pullDown.SetF32(18, -1.0f);
    pullDown.SetU32(22, 6);
    us->OnAddBuilding(&pullDown);
    ASSERT_EQ(provinces[6].GetNavalBase(), nullptr);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[1], 1u);
    us->owned_provinces.Remove(6);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[0], 0u);
    EXPECT_EQ(us->province_counters[1], 1u);

    // Air bases are counted with the naval bases, from the same slots.
    EXPECT_EQ(us->province_counters[2], 0u);
    provinces[7].SetBuilding(kBuildingAirBase, new CAirBase);
    us->RecountProvinceStatistics();
    EXPECT_EQ(us->province_counters[2], 1u);
}

// The war and alliance questions every computer agent asks: the marks, a pact that holds a war
// mark back, the rebels at war with all, and ids of no country.
TEST_F(RelationQuestionsTest, WarAndAllianceFollowTheMarksPactsAndRebels)
{
    CountryTable[kRebelCountryId] = new CCountry(kRebelCountryId);
    War(1, 2);
    War(2, 3);
    CountryTable[2]->GetDiplomacy()->GetRelation(3)->non_aggression = 1;
    CountryTable[3]->GetDiplomacy()->GetRelation(2)->non_aggression = 1;
    // The fixture marks 3 allied to 1, one way only.
    const struct {
        uint32_t a, b;
        bool war, allied;
    } cases[] = {
        {1, 2, true, false},
        {2, 1, true, false},
        {2, 3, false, false},
        {3, 2, false, false},
        {3, 1, false, true},
        {1, 3, false, false},
        {1, 1, false, false},
        {1, kRebelCountryId, true, false},
        {kRebelCountryId, 1, true, false},
        {kRebelCountryId, kRebelCountryId, false, false},
        {1, 200, false, false},
        {1, 5000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " asks about " << c.b);
        EXPECT_EQ(CountryTable[c.a]->IsAtWarWith(c.b), c.war);
        EXPECT_EQ(CountryTable[c.a]->IsAlliedWith(c.b), c.allied);
    }
}
