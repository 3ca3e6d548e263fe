// The sample world's country and province tables load without a counted error.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Log.h"
#include "country/CountryTags.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "support/TempDir.h"

namespace {

class SampleWorld : public qvtest::TempDirTest {};

TEST_F(SampleWorld, CountryAndProvinceTablesLoadCleanly)
{
    // The loaders take paths relative to the working directory, so the test works on its own copy
    // of the tables.
    std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "db", "db", std::filesystem::copy_options::recursive);
    detail::ResetLogState();
    // The count is global and runs on through both loads, so the second zero check covers the
    // country table as well.
    ExternalErrorCount = 0;
    ValidationSwitch = true;
    ReportSwitch = false;
    ASSERT_TRUE(LoadCountryTable());
    EXPECT_EQ(ExternalErrorCount, 0) << qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(CountryTagRegistry[165].Color, 12u);
    EXPECT_EQ(CountryTagRegistry[343].Color, 10u);

    ClearGeographyLists();
    // Twenty-one slots hold ids 0 to 20; the loop below starts at 1 and so visits twenty
    // provinces.
    ProvinceArray = new CProvince[21];
    ProvinceCount = 21;
    ASSERT_TRUE(ReadProvinceDefinitions("db\\province.csv"));
    EXPECT_EQ(ExternalErrorCount, 0) << qvtest::ReadFile("savedebug.txt");
    int land = 0, sea = 0, lakes = 0, ports = 0, beaches = 0, openSea = 0;
    for (int i = 1; i < 21; ++i) {
        const CProvince* p = GetProvince(uint32_t(i));
        EXPECT_EQ(p->GetId(), CObjectId(4, uint32_t(i)));
        land += p->IsLand();
        sea += p->terrain == TERRAIN_OCEAN;
        lakes += p->area == kLakeAreaIndex;
        ports += p->port_units != nullptr;
        beaches += p->beach != 0;
        // The air scores strike ships only past the lakes' area.
        openSea += p->terrain == TERRAIN_OCEAN && p->area > kLakeArea;
        // A sea zone of 0 means the province has none; any other value must be the id of an ocean
        // province.
        if (p->sea_zone) {
            EXPECT_EQ(GetProvince(uint32_t(p->sea_zone))->terrain, TERRAIN_OCEAN) << i;
        }
    }
    // Land, sea and lakes add up to the twenty provinces visited: 14 + 5 + 1.
    EXPECT_EQ(land, 14);
    EXPECT_EQ(sea, 5);
    EXPECT_EQ(lakes, 1);
    EXPECT_EQ(ports, 5);  // Croatia is U02's harbour on the Adriatic
    EXPECT_EQ(beaches, 5);
    // Equal to the sea count, so no ocean province has an area at or below kLakeArea.
    EXPECT_EQ(openSea, 5);
    delete[] ProvinceArray;
    ProvinceArray = nullptr;
    ProvinceCount = 0;
    ClearGeographyLists();
    ResetCountryTagRecords();
    ValidationSwitch = false;
    detail::ResetLogState();
}

}  // namespace
