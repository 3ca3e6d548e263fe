/*
 * Checks how provinces are filled from a semicolon-separated table and how a single province
 * answers for its units, colours, time zone and cores. The ProvinceDefinitions tests build lines
 * with Row; Load writes them to a temporary folder, makes a new ProvinceArray and runs the reader,
 * after which the checks look at the province fields and at the log text. The ProvinceRecord tests
 * read no file and point ProvinceArray at local arrays, so they must clear it before those arrays
 * are destroyed. The array, its count, the switches, the error counter and the geography lists are
 * globals, which is why the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "map/Geography.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "support/TempDir.h"
#include "units/Unit.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

/** A row of 35 fields: id, name, area, region, continent, climate, terrain, then the numbers given. */
std::string Row(int id, const char* area, const char* region, const char* continent, const char* terrain,
                std::vector<std::pair<int, int>> numbers = {})
{
    // One element more than there are fields, so that an index is the field's number counted from
    // 1. Only 8 to 35 are written out; a number given for a lower field would be ignored.
    int f[36] = {};
    for (auto [field, value] : numbers)
        f[field] = value;
    // The name field stays empty, which is why the expected messages show '' before the province
    // number.
    std::string row = std::to_string(id) + ";;" + area + ";" + region + ";" + continent + ";Temperate;" + terrain;
    // Appended in two steps: GCC 12 at -O3 takes ";" + std::to_string(..) for an overlapping copy.
    for (int n = 8; n <= 35; ++n) {
        row += ';';
        row += std::to_string(f[n]);
    }
    return row + ";\n";
}

class ProvinceDefinitions : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        detail::ResetLogState();
        ExternalErrorCount = 0;
        // ReportSwitch stays off here, so the INFO lines appear only in a test that turns it on.
        ValidationSwitch = true;
        ClearGeographyLists();
    }
    void TearDown() override
    {
        ClearGeographyLists();
        // Whatever array the test left is freed here, so a test on this fixture may only leave one
        // made with new[].
        delete[] ProvinceArray;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        ValidationSwitch = ReportSwitch = false;
        ExternalErrorCount = 0;
        detail::ResetLogState();
        TempDirTest::TearDown();
    }
    // Replaces the array, so province pointers taken before a call are dead after it. The count
    // may exceed the ids in the rows; provinces without a row stay as constructed.
    void Load(int count, const std::string& rows)
    {
        delete[] ProvinceArray;
        ProvinceArray = new CProvince[count];
        ProvinceCount = count;
        WriteFile("db/province.csv", "header\n" + rows);
        ASSERT_TRUE(ReadProvinceDefinitions("db\\province.csv"));
    }
    // Reads the whole log written so far, so a check for a missing text covers all earlier steps
    // since the reset.
    std::string Log() { return ReadFile("savedebug.txt"); }
};

TEST_F(ProvinceDefinitions, TerrainBuildingsAndPoints)
{
    GetProvince(0);  // the array is made by Load
    // Field 10 is a percentage held to 0 to 100: 150 reads as 1.0 and -5 as 0.0. Field 15 is the
    // industry, where 3 stays 3 and 400 is cut to 100.
    const std::string rows = Row(0, "-", "-", "-", "plains") +
                             Row(1, "Bavaria", "Germany", "Europe", "CLEAR", {{10, 150}, {15, 3}, {21, 0}, {22, 0}, {23, 0}, {24, 5}}) +
                             Row(2, "Bavaria", "Germany", "Europe", "Swamp", {{10, -5}, {15, 400}});
    Load(3, rows);
    EXPECT_EQ(GetProvince(1)->terrain, TERRAIN_PLAINS);
    EXPECT_EQ(Log().find("Obsolete"), std::string::npos);  // only with the report switch
    EXPECT_EQ(GetProvince(1)->GetInfrastructure(), 1.0f);
    EXPECT_EQ(GetProvince(1)->GetIndustrySize(), 3.0f);
    EXPECT_EQ(GetProvince(1)->GetIndustryCurrent(), 3.0f);
    EXPECT_EQ(GetProvince(2)->GetInfrastructure(), 0.0f);
    EXPECT_EQ(GetProvince(2)->defined_industry, 100.0f);
    EXPECT_EQ(GetProvince(2)->terrain, TERRAIN_PLAINS);
    EXPECT_NE(Log().find("\tERROR : Invalid terrain type (Swamp) defined in 'db\\province.csv', for province '' [2]! "
                         "'Plains' will be used instead.\n"),
              std::string::npos);
    // Only the unknown Swamp counts as an error; the obsolete CLEAR and the values out of range do
    // not.
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(GetProvince(1)->GetId(), CObjectId(4, 1));
    EXPECT_EQ(AreaProvinces[GetAreaIndex("Bavaria")].GetCount(), 2);

    // A point 0,0 is the bounding-box centre, 0,5 stays.
    ReportSwitch = true;
    // Load would make new provinces and read them at once. The bounding box has to be set between
    // the two steps, so they are done by hand here.
    delete[] ProvinceArray;
    ProvinceArray = new CProvince[3];
    ProvinceCount = 3;
    GetProvince(1)->bounding_box[0] = 100;
    GetProvince(1)->bounding_box[1] = 200;
    GetProvince(1)->bounding_box[2] = 301;
    GetProvince(1)->bounding_box[3] = 400;
    WriteFile("db/province.csv", "header\n" + rows);
    CExcelFile file("db\\province.csv");
    file.SkipLines(1);
    for (int i = 0; i < 2; ++i)
        GetProvince(uint32_t(i))->ReadDefinition(file, i, "db\\province.csv");
    // The box is left, top, right, bottom: (100 + 301) / 2 = 200 in whole numbers, and (200 + 400)
    // / 2 = 300.
    EXPECT_EQ(GetProvince(1)->army_position[0], 200);
    EXPECT_EQ(GetProvince(1)->army_position[1], 300);
    // One coordinate other than 0 is enough to keep the point, so its x stays 0 and is not
    // replaced by the centre.
    EXPECT_EQ(GetProvince(1)->center_position[0], 0);
    EXPECT_EQ(GetProvince(1)->center_position[1], 5);
    EXPECT_NE(Log().find("\tINFO : Obsolete terrain type (CLEAR) used in 'db\\province.csv' for province '' [1]. "
                         "'Plains' should be used instead.\n"),
              std::string::npos);
    EXPECT_NE(Log().find("\tINFO : Off-map land province '' [0] detected in 'db\\province.csv'.\n"), std::string::npos);
}

TEST_F(ProvinceDefinitions, NavalIndicesAndSeaZoneChecks)
{
    // Field 12 marks a beach, 13 a port and 14 names the sea zone. Rows 1 and 2 are correct, with
    // province 6 as their sea; rows 3, 7 and 8 each break one of the rules between these fields.
    const std::string rows = Row(0, "-", "-", "-", "plains") +
                             Row(1, "Bavaria", "Germany", "Europe", "plains", {{12, 1}, {14, 6}}) +
                             Row(2, "Bavaria", "Germany", "Europe", "plains", {{13, 1}, {14, 6}}) +
                             Row(3, "Bavaria", "Germany", "Europe", "plains", {{14, 6}}) +
                             Row(4, "Southern Baltic", "Baltic Sea", "-", "sea") +
                             Row(5, "Lake", "Lake", "-", "lake") +
                             Row(6, "Kattegat", "Baltic Sea", "", "sea") +
                             Row(7, "Bavaria", "Germany", "Europe", "plains", {{13, 1}, {12, 1}}) +
                             Row(8, "Bavaria", "Germany", "Europe", "plains", {{14, 99}}) +
                             Row(99, "Bavaria", "Germany", "Europe", "plains");
    Load(10, rows);
    // The index runs on through sea provinces and land with a valid sea zone, in order of id.
    // Province 3 gets one in spite of its error; the lake, province 7 without a zone and province
    // 8 with a refused one stay at -1.
    const int expected[] = {-1, 0, 1, 2, 3, -1, 4, -1, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(GetProvince(uint32_t(i))->naval_index, expected[i]) << i;
    // A beach alone makes no port holder; only the port field does.
    EXPECT_EQ(GetProvince(1)->port_units, nullptr);
    ASSERT_NE(GetProvince(2)->port_units, nullptr);
    EXPECT_EQ(GetProvince(2)->port_units->sea_zone, 6);
    EXPECT_EQ(GetProvince(3)->port_units, nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("ERROR: Province 3 () has no beach and no port allowed, but has defined Sea zone (6)!\n"),
              std::string::npos);
    EXPECT_NE(log.find("ERROR: Province 7 () has port, but no Sea zone! \n"), std::string::npos);
    EXPECT_NE(log.find("ERROR: Province 7 () has beach, but no Sea zone! \n"), std::string::npos);
    EXPECT_NE(log.find("Invalid sea zone (99)"), std::string::npos);
    EXPECT_EQ(GetProvince(8)->sea_zone, 0);
    EXPECT_NE(log.find("Invalid province id (99) in 'db\\province.csv', line 11!"), std::string::npos);
    EXPECT_EQ(GetProvince(9)->GetId(), CObjectId());  // skipped: as Reset left it
    // One for province 3, two for province 7, one for the sea zone 99 and one for the province id
    // 99.
    EXPECT_EQ(ExternalErrorCount, 5);
}

TEST_F(ProvinceDefinitions, GeographyErrors)
{
    const std::string rows = Row(0, "-", "-", "-", "plains") +
                             Row(1, "Atlantis", "Germany", "Europe", "plains") +
                             Row(2, "Bavaria", "Germany", "", "plains") +
                             Row(3, "Southern Baltic", "Baltic Sea", "", "sea") +
                             Row(4, "Lake", "Baltic Sea", "-", "lake") +
                             Row(5, "Southern Baltic", "Germany", "Europe", "sea");
    Load(6, rows);
    const std::string log = Log();
    EXPECT_NE(log.find("\tERROR : Invalid area (Atlantis) defined in 'db\\province.csv' for province '' [1]! '-' (No "
                       "Area) will be used instead.\n"),
              std::string::npos);
    // The unknown area was replaced by '-', which no land province may have, so the same row draws
    // a second message.
    EXPECT_NE(log.find("\tERROR : Invalid or missing area definition in 'db\\province.csv' for land province '' [1]!\n"),
              std::string::npos);
    EXPECT_NE(log.find("Invalid continent () defined in 'db\\province.csv' for province '' [2]!"), std::string::npos);
    EXPECT_EQ(log.find("[3]"), std::string::npos);  // an empty continent of a sea row is accepted
    EXPECT_NE(log.find("for lake province '' [4]!"), std::string::npos);
    EXPECT_NE(log.find("Invalid (land) region"), std::string::npos);
    EXPECT_NE(log.find("Invalid continent"), std::string::npos);
    // Counts the word in the log rather than fixing a number, so a new message needs no change
    // here as long as it holds ERROR once and raises the counter.
    int lines = 0;
    for (size_t at = log.find("ERROR"); at != std::string::npos; at = log.find("ERROR", at + 1))
        ++lines;
    EXPECT_EQ(ExternalErrorCount, lines) << log;  // every ERROR line is counted
}

TEST(ProvinceRecord, EdgeCases)
{
    CProvince provinces[21];
    ProvinceArray = provinces;
    ProvinceCount = 21;
    for (int i = 0; i < 21; ++i)
        provinces[i].SetIdentifier(uint32_t(i));
    CProvince& p = provinces[3];
    EXPECT_EQ(p.GetAirBase(), nullptr);
    EXPECT_EQ(p.GetIndustrySize(), 0.0f);
    EXPECT_EQ(p.map_shade, 15);
    CBuilding* aa = new CBuilding(kBuildingAntiAir);
    aa->size = aa->current_size = 4.0f;
    p.SetBuilding(kBuildingAntiAir, aa);
    EXPECT_EQ(p.GetAALevel(), 0.0f);  // no owner
    CCountry owner(5);
    // The same building now counts in full. The pointer is cleared again below because owner is
    // declared after the provinces and is destroyed before them.
    p.owner = &owner;
    EXPECT_EQ(p.GetAALevel(), 4.0f);
    p.owner = nullptr;

    p.SetMapLit(0);
    p.SetMapColor(5);
    // An unlit province uses the colour 32 places further on: 5 + 32 = 37. Lighting it brings back
    // 5 without a new SetMapColor.
    EXPECT_EQ(p.map_color, 37);
    p.SetMapLit(1);
    EXPECT_EQ(p.map_color, 5);
    p.SetMapShade(40);
    // The shade is held to 0 to 31, both when set and when added to: 31 - 100 ends at 0.
    EXPECT_EQ(p.map_shade, 31);
    p.AddMapShade(-100);
    EXPECT_EQ(p.map_shade, 0);

    // Province 19 is the point the zones are measured from. With p at 3128, 1872 to the left, the
    // zone is -1; at 5700, 700 to the right, it is already 1, while 625 to the left is still 0.
    provinces[19].army_position[0] = 5000;
    for (auto [left, zone] : {std::pair{624, 0}, {625, 0}, {1872, -1}, {0, 0}, {-700, 1}}) {
        p.army_position[0] = 5000 - left;
        EXPECT_EQ(p.GetTimeZone(), zone) << left;
    }

    CLandUnit land(&owner);
    CLandUnit dead(&owner);
    dead.destroyed = 1;
    CNavalUnit fleet(&owner);
    // Only one of these four calls adds anything: the repeated unit, the destroyed one and
    // province 0 as the place are all refused without an error.
    p.AddUnit(&land);
    p.AddUnit(&land);
    p.AddUnit(&dead);
    provinces[0].AddUnit(&land);
    EXPECT_EQ(p.units.GetCount(), 1);
    EXPECT_EQ(provinces[0].units.GetCount(), 0);
    // A fleet goes to the port's list and not to the province's own, so the port has to exist
    // before the fleet arrives.
    p.SetPort(4);
    p.AddUnit(&fleet);
    EXPECT_EQ(p.units.GetCount(), 1);
    EXPECT_EQ(p.port_units->units.GetCount(), 1);
    p.RemoveUnit(&fleet);
    p.RemoveUnit(&land);
    EXPECT_FALSE(p.HasUnits());
    EXPECT_EQ(p.port_units->units.GetCount(), 0);

    // Region 43 is enough by itself. Region 44 counts here with continent 3, but the same
    // continent with region 2 does not.
    p.region = 43;
    EXPECT_TRUE(p.IsColonial());
    p.region = 44;
    p.continent = 3;
    EXPECT_TRUE(p.IsColonial());
    p.region = 2;
    EXPECT_FALSE(p.IsColonial());
    p.Reset();
    EXPECT_EQ(p.port_units, nullptr);
    EXPECT_EQ(p.GetAALevel(), 0.0f);
    ProvinceArray = nullptr;
    ProvinceCount = 0;
}

TEST(ProvinceRecord, CoresFollowTheCountrysList)
{
    CProvince provinces[8];
    ProvinceArray = provinces;
    ProvinceCount = 8;
    for (int i = 0; i < 8; ++i)
        provinces[i].SetIdentifier(uint32_t(i));
    // Gives one character for each province of the local array, so 00100100 means that 2 and 5 are
    // cores. It asks through IsCoreOf and not the list, so the answer must follow every change to
    // the list.
    auto cores = [&](const CCountry& c) {
        std::string marks;
        for (const CProvince& p : provinces)
            marks += p.IsCoreOf(&c) ? '1' : '0';
        return marks;
    };
    EXPECT_FALSE(provinces[2].IsCoreOf(nullptr));
    {
        CCountry country(7);
        country.core_provinces.AddTail(2);
        country.core_provinces.AddTail(5);
        country.core_provinces.AddTail(900);  // past the map: never a province's core
        EXPECT_EQ(cores(country), "00100100");
        country.core_provinces.AddTail(3);
        EXPECT_EQ(cores(country), "00110100");
        // A removal and an addition in between leave the count as it was.
        country.core_provinces.Remove(2);
        // The list still holds four entries, so a check by count alone would miss the change from
        // 2 to 0.
        country.core_provinces.AddTail(0);
        EXPECT_EQ(cores(country), "10010100");
        // Marked removed during a walk, the node is still found, as the list's own search finds it.
        country.core_provinces.iterating = 1;
        // While iterating is set, Remove only marks the node; RemoveMarkedNodes takes it out
        // afterwards, and only then does province 5 stop being a core.
        country.core_provinces.Remove(5);
        EXPECT_EQ(cores(country), "10010100");
        country.core_provinces.iterating = 0;
        country.core_provinces.RemoveMarkedNodes();
        EXPECT_EQ(cores(country), "10010000");
        // A larger map: the province past the old count is asked too.
        CProvince bigger[10];
        for (int i = 0; i < 10; ++i)
            bigger[i].SetIdentifier(uint32_t(i));
        ProvinceArray = bigger;
        ProvinceCount = 10;
        // Ends with 9 in the list once, after a removal in between.
        country.core_provinces.AddTail(9);
        country.core_provinces.Remove(9);
        country.core_provinces.AddTail(9);
        EXPECT_TRUE(bigger[9].IsCoreOf(&country));
        EXPECT_FALSE(bigger[8].IsCoreOf(&country));
        // The larger array is destroyed at the end of this block, so the globals go back to the
        // first one before that.
        ProvinceArray = provinces;
        ProvinceCount = 8;
    }
    // A new country in the same slot, with a list of the same length, has its own cores.
    CCountry next(7);
    // Four entries, as many as the old country ended with (900, 3, 0 and 9), so neither the slot
    // nor the length tells the two apart.
    next.core_provinces.AddTail(6);
    next.core_provinces.AddTail(1);
    next.core_provinces.AddTail(4);
    next.core_provinces.AddTail(7);
    EXPECT_EQ(cores(next), "01001011");
    next.core_provinces.RemoveAll();
    EXPECT_EQ(cores(next), "00000000");
    // A country past the table asks its list.
    CCountry outside(kCountryTableSize + 3);
    outside.core_provinces.AddTail(4);
    EXPECT_EQ(cores(outside), "00001000");
    ProvinceArray = nullptr;
    ProvinceCount = 0;
}

}  // namespace
