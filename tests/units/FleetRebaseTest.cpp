// A fleet whose home port its owner may no longer use looks for a new one.
#include <gtest/gtest.h>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

class FleetRebaseTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(1, 15, 0, 1940);
        provinces = new CProvince[8];
        for (uint32_t i = 0; i < 8; ++i)
            provinces[i].SetIdentifier(i);
        provinces[4].terrain = 8;
        ProvinceArray = provinces;
        ProvinceCount = 8;
        for (uint32_t i : {1u, 2u})
            CountryTable[i] = new CCountry(i);
        provinces[1].owner = provinces[1].controller = CountryTable[1];
        provinces[2].owner = provinces[2].controller = CountryTable[2];
        provinces[1].sea_zone = provinces[2].sea_zone = 4;
    }
    void TearDown() override
    {
        for (CCountry*& country : CountryTable) {
            delete country;
            country = nullptr;
        }
        delete[] provinces;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
    }
    CProvince* provinces = nullptr;
};

TEST_F(FleetRebaseTest, APortTheOwnerMayNotUse)
{
    CNavalUnit fleet(CountryTable[1]);
    fleet.ownerId = 1;
    struct Case {
        uint32_t base;
        uint32_t location;
        uint32_t newBase;
    } const cases[] = {
        {2, 1, 1},  // lying in its own port: that port
        {1, 4, 0},  // its base is its own: nothing to do
        {2, 4, 0},  // at sea with no naval base of its own or its co-allies: none
        {4, 4, 0},  // a base at sea is no port to give up
    };
    for (const Case& c : cases) {
        fleet.base = c.base;
        fleet.province = c.location;
        EXPECT_EQ(c.newBase, fleet.FindMidMonthBase()) << "base " << c.base << " at " << c.location;
    }
    fleet.province = 0;
}

}  // namespace
