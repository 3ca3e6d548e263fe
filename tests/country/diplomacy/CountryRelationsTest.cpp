// The hourly recount of a country's provinces: the marks of the countries holding its cores and
// claims and its coastal share follow every change of owners and of the three lists.
#include <gtest/gtest.h>

#include "country/Country.h"
#include "map/ProvinceOwners.h"
#include "units/SmallWorldFixture.h"

namespace {

class ProvinceRecountTest : public qvtest::SmallWorldFixture {};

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
