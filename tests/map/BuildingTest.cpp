// Buildings: the costs file, the two saved forms, the types and the air base's range query.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "country/ProvinceDistance.h"
#include "map/Building.h"
#include "map/MapScriptFixture.h"
#include "map/Province.h"

namespace {

using qvtest::MapScriptFixture;
using qvtest::WriteFile;

class BuildingTest : public MapScriptFixture {
protected:
    void SetUp() override
    {
        MapScriptFixture::SetUp();
        BuildingCosts = CBuildingCostTables();
    }
    void TearDown() override
    {
        BuildingCosts = CBuildingCostTables();
        MapScriptFixture::TearDown();
    }
    /** Reads a building block (its opening brace already consumed by the caller's file). */
    int32_t Load(CBuilding& b, const std::string& inside)
    {
        std::unique_ptr<CStatementReader> r(Reader(inside));
        return b.LoadFromScript(*r);
    }
};

TEST_F(BuildingTest, CostsFileWithOneBlockLeavesTheRestZero)
{
    WriteFile("db/building_costs.txt", "ic = { cost = 1.5 buildtime = 90 }\n");
    LoadBuildingCosts();
    EXPECT_FLOAT_EQ(BuildingCosts.cost[kBuildingIndustry], 1.5f);
    EXPECT_EQ(BuildingCosts.buildtime[kBuildingIndustry], 90);
    EXPECT_EQ(BuildingCosts.manpower[kBuildingIndustry], 0.0f);
    EXPECT_EQ(BuildingCosts.size[kBuildingIndustry], 0.0f);
    for (int32_t t = 0; t < kBuildingSlotCount; ++t) {
        if (t == kBuildingIndustry)
            continue;
        EXPECT_EQ(BuildingCosts.cost[t], 0.0f) << t;
        EXPECT_EQ(BuildingCosts.buildtime[t], 0) << t;
    }
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(BuildingTest, CostsFileUnknownKeyStrayBraceAndOtherBlocks)
{
    // A stray closing brace at the top must not stop the reader forever; a second block overwrites.
    WriteFile("db/building_costs.txt",
              "}\nanti_air = { cost = 2 speed = { 1 2 } size = 0.5 }\nfoo = { cost = 7 }\n"
              "rocket_test = { buildtime = -12x manpower = 3 }\nanti_air = { cost = 4 }\n");
    LoadBuildingCosts();
    EXPECT_EQ(BuildingCosts.cost[kBuildingAntiAir], 4.0f);
    EXPECT_EQ(BuildingCosts.size[kBuildingAntiAir], 0.5f);
    EXPECT_EQ(BuildingCosts.cost[kBuildingNone], 7.0f);  // a block of any other name lands in entry 0
    EXPECT_EQ(BuildingCosts.buildtime[kBuildingRocketTestSite], -12);
    EXPECT_EQ(BuildingCosts.manpower[kBuildingRocketTestSite], 3.0f);
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_NE(DebugLog().find("Unknown Type in building_costs.txt"), std::string::npos);
}

TEST_F(BuildingTest, ShortFormWritesWholeSizesAsIntegers)
{
    CBuilding b(kBuildingIndustry);
    b.size = 3.0f;
    b.current_size = 2.5f;
    EXPECT_EQ(Print(b.WriteSizes()), "{ size = 3 current_size = 2.5000 } ");
    b.current_size = 0.0f;
    EXPECT_EQ(Print(b.WriteSizes()), "{ size = 3 } ");
    // A base damaged to nearly nothing reads back as none: it is written as none, not as 0.0000.
    b.current_size = 0.00004f;
    EXPECT_EQ(Print(b.WriteSizes()), "{ size = 3 } ");
    b.current_size = 0.0001f;
    EXPECT_EQ(Print(b.WriteSizes()), "{ size = 3 current_size = 0.0001 } ");
    b.size = 0.0f;
    b.current_size = 2.0f;
    EXPECT_EQ(Print(b.WriteSizes()), "{ } ");
}

TEST_F(BuildingTest, BlockReadingRaisesSizeAndReportsBadEntries)
{
    MakeProvinces(10);
    CBuilding b;
    EXPECT_EQ(Load(b, "size = 2 current_size = 5 }"), 0);
    EXPECT_EQ(b.size, 5.0f);
    EXPECT_EQ(b.current_size, 5.0f);
    EXPECT_EQ(ExternalErrorCount, 0);

    CBuilding c;
    EXPECT_EQ(Load(c, "type = flak location = 7 id = { type = 4712 id = 3 } other = { x = 1 } size = 1 size = 2 }"), 0);
    EXPECT_EQ(c.type, kBuildingAntiAir);
    EXPECT_EQ(c.location, 7);
    EXPECT_EQ(c.size, 2.0f);
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_NE(DebugLog().find("\tERROR : Duplicated section [size] in test.txt, line 1.\n"), std::string::npos);

    CBuilding d;
    d.location = 3;
    EXPECT_EQ(Load(d, "type = tank location = 12 location = -1 size = 1"), 0);  // cut off: still 0
    EXPECT_EQ(d.type, kBuildingNone);
    EXPECT_EQ(d.location, 3);  // out of range: reported, not taken
    EXPECT_EQ(d.size, 1.0f);
    EXPECT_NE(DebugLog().find("\tERROR : Invalid building type [tank] in test.txt, line 1!\n"), std::string::npos);
    EXPECT_EQ(ExternalErrorCount, 5);  // one before; the duplicate location, the bad type, two bad locations

    CBuilding e;
    e.size = 2.0f;
    e.current_size = 1.5f;
    e.location = 4;
    e.type = kBuildingNavalBase;
    EXPECT_EQ(Print(e.Write()), "{ \n\ttype = naval_base \n\tlocation = 4 \n\tsize = 2 \n\tcurrent_size = 1.5000 \n\t} ");
}

TEST_F(BuildingTest, TypesNamesAndLimits)
{
    CBuilding reactor;
    reactor.SetType(kBuildingNuclearReactor);
    EXPECT_FLOAT_EQ(reactor.current_size, 0.001f);
    CBuilding industry;
    industry.SetType(kBuildingIndustry);
    EXPECT_EQ(industry.current_size, 0.0f);
    EXPECT_EQ(GetBuildingMaxLevel(0), 100.0f);
    EXPECT_EQ(GetBuildingMaxLevel(kBuildingIndustry), 100.0f);
    EXPECT_EQ(GetBuildingMaxLevel(kBuildingInfrastructure), 1.0f);
    EXPECT_EQ(GetBuildingMaxLevel(kBuildingRadarStation), 10.0f);
    EXPECT_EQ(GetBuildingMaxLevel(42), 100.0f);
    EXPECT_EQ(GetBuildingTypeName(0), nullptr);
    EXPECT_STREQ(GetBuildingTypeName(kBuildingAirBase), "Air base");
    EXPECT_STREQ(GetTokenText(BuildingCostsToken(kBuildingCoastalFort)), "coastalfort");
    EXPECT_STREQ(GetTokenText(BuildingCostsToken(11)), "none");
    EXPECT_EQ(BuildingTypeFromCostsToken(LookupKeywordId("infra")), kBuildingInfrastructure);
    EXPECT_EQ(BuildingTypeFromCostsToken(LookupKeywordId("flak")), kBuildingNone);
}

TEST_F(BuildingTest, ProvinceSlotsStartEmpty)
{
    MakeProvinces(5);
    for (CBuilding* slot : P(2).buildings)
        EXPECT_EQ(slot, &EmptyBuilding);
}

TEST_F(BuildingTest, AirBaseRangeQuerySortsOnce)
{
    MakeProvinces(8);
    ProvinceCount = 4;  // distances from province 1: 2 at 100, 3 at 200
    CAirBase base;
    base.location = 3;
    int32_t count = -1;
    const int32_t* order = base.GetProvincesInRange(100.0f, count);
    EXPECT_EQ(count, 2);  // N / 2 with no halving step
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 1);
    EXPECT_TRUE(base.provinces_sorted);
    base.location = 1;  // the order is kept from the first call
    order = base.GetProvincesInRange(100.0f, count);
    EXPECT_EQ(order[0], 3);
    // The order is as long as this map needs, not the largest map's.
    EXPECT_EQ(3u, base.provinces_by_distance.size());
    // A larger map later: the kept order goes on, the cells never sorted read 0.
    ProvinceCount = 8;
    order = base.GetProvincesInRange(100.0f, count);
    EXPECT_EQ(7u, base.provinces_by_distance.size());
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0, 0, 0, 0}), std::vector<int32_t>(order, order + 7));
}

TEST_F(BuildingTest, AirBaseOrderIsByDistanceAndEqualDistancesByProvince)
{
    // Around the base at province 5, a ring of provinces at equal distances in shuffled id order,
    // one beside it in the base's own place, and farther ones on both sides of the map's edge.
    MakeProvinces(13);
    const int32_t places[][2] = {{0, 0},      {700, 300}, {300, 700}, {500, 500}, {500, 800}, {500, 500},
                                 {200, 500},  {800, 500}, {500, 200}, {100, 900}, {9000, 500},
                                 {900, 100},  {10, 10}};
    for (int32_t i = 0; i < 13; ++i)
        Place(i, places[i][0], places[i][1]);
    CAirBase base;
    base.location = 5;
    int32_t count = -1;
    const int32_t* order = base.GetProvincesInRange(100.0f, count);
    std::vector<int32_t> expected;
    for (int32_t i = 1; i < 13; ++i)
        expected.push_back(i);
    std::stable_sort(expected.begin(), expected.end(), [](int32_t a, int32_t b) {
        return float(GetProvinceDistance(5, uint32_t(a))) < float(GetProvinceDistance(5, uint32_t(b)));
    });
    // The ring really ties, so the order of equal distances is tested.
    ASSERT_EQ(GetProvinceDistance(5, 4), GetProvinceDistance(5, 6));
    EXPECT_EQ(std::vector<int32_t>(order, order + 12), expected);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 5);
}

TEST_F(BuildingTest, AirBaseRangeCountIsSearchedAgainWhereItsInputsChanged)
{
    MakeProvinces(40);  // province i at x = 100 i, so the count depends on the base's place
    // What the search finds from `location` over the order sorted from province 1, asked of a base
    // that never answered there.
    auto searched = [](int32_t location, float range) {
        CAirBase base;
        base.location = 1;
        int32_t count = -1;
        base.GetProvincesInRange(1.0f, count);
        base.location = location;
        base.GetProvincesInRange(range, count);
        return count;
    };
    CAirBase base;
    base.location = 1;
    int32_t count = -1;
    base.GetProvincesInRange(1000.0f, count);
    const int32_t near = count;
    base.GetProvincesInRange(2500.0f, count);
    const int32_t far = count;
    EXPECT_LT(near, far);
    base.GetProvincesInRange(1000.0f, count);
    EXPECT_EQ(count, near);
    // Moved, the base measures from its new province over the order it kept.
    base.location = 30;
    base.GetProvincesInRange(1000.0f, count);
    EXPECT_EQ(count, searched(30, 1000.0f));
    EXPECT_NE(count, near);
    // More ranges than it keeps: each still gets its own count.
    const float ranges[] = {500.0f, 1000.0f, 1500.0f, 2000.0f, 2500.0f, 500.0f, 2500.0f};
    for (const float range : ranges) {
        base.GetProvincesInRange(range, count);
        EXPECT_EQ(count, searched(30, range)) << range;
    }
}

}  // namespace
