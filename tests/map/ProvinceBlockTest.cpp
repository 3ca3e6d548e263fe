// The province block: the saving test, the writer and the reader with its repairs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map/Building.h"
#include "map/MapScriptFixture.h"
#include "map/Province.h"
#include "map/WeatherPattern.h"

namespace {

using qvtest::MapScriptFixture;

// The tests share five provinces and check three parts together: NeedsSaving decides whether a
// block is due, Write builds it, and LoadFromScript reads it back. Load and Block wrap the last
// two, so a case can be given as plain text and compared as plain text.
class ProvinceBlockTest : public MapScriptFixture {
protected:
    void SetUp() override
    {
        MapScriptFixture::SetUp();
        MakeProvinces(5);
        // Without an area a province is not saved and keeps no building it reads, so 1 to 4 get
        // one here. Tests of the opposite set it back to 0.
        for (int32_t i = 1; i < 5; ++i)
            P(i).area = 7;
    }
    void TearDown() override
    {
        // The flag is global and WhoIsSaved turns it on, so it is cleared here or it would carry
        // over into later tests.
        AllProvincesFlag = false;
        MapScriptFixture::TearDown();
    }
    /** Reads a province block's rest (its id already taken) from the text. */
    int32_t Load(CProvince& p, const std::string& inside)
    {
        // The reader stops at the block's closing brace, so one is added to the text. A result of
        // 0 means the block was read to its end, -2 that reading broke off.
        std::unique_ptr<CStatementReader> r(Reader(inside + " }"));
        return p.LoadFromScript(*r);
    }
    /** The block's statements on one line each, without the tabs of the printer. */
    std::string Block(CProvince& p)
    {
        std::string text = Print(p.Write());
        std::string flat;
        // Only tabs and line breaks go. Spaces stay, which is why the expected texts end in a
        // blank after the last brace.
        for (char c : text)
            if (c != '\t' && c != '\n')
                flat += c;
        return flat;
    }
};

TEST_F(ProvinceBlockTest, WhoIsSaved)
{
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the two countries are
        // passed in as arguments.
        void (*set)(CProvince&, CCountry*, CCountry*);
        bool saved;
    } cases[] = {
        {"nothing differs", [](CProvince&, CCountry*, CCountry*) {}, false},
        {"no area, much held", [](CProvince& p, CCountry*, CCountry*) { p.area = 0; p.max_manpower = 4; p.weather = 2; }, false},
        {"ignored", [](CProvince& p, CCountry*, CCountry*) { p.ignored = 1; p.victory_points = 3; }, false},
        {"owner is not controller", [](CProvince& p, CCountry* o, CCountry* c) { p.owner = o; p.controller = c; }, true},
        {"a pool", [](CProvince& p, CCountry*, CCountry*) { p.metal_pool = 0.5f; }, true},
        {"weather", [](CProvince& p, CCountry*, CCountry*) { p.weather = 7; }, true},
        {"a name key", [](CProvince& p, CCountry*, CCountry*) { p.name_key = new char[2]{'K', 0}; }, true},
        {"a building", [](CProvince& p, CCountry*, CCountry*) { p.SetBuilding(CreateBuilding(kBuildingRadarStation)); }, true},
        {"a building at sea", [](CProvince& p, CCountry*, CCountry*) {
             p.terrain = TERRAIN_OCEAN;
             p.SetBuilding(CreateBuilding(kBuildingRadarStation));
         }, false},
        {"control date", [](CProvince& p, CCountry*, CCountry*) { p.control_date.year = 1940; }, true},
        {"a supply need", [](CProvince& p, CCountry*, CCountry*) { p.supplies_need = 2.0f; }, true},
        {"an oil need", [](CProvince& p, CCountry*, CCountry*) { p.oil_need = 0.5f; }, true},
    };
    for (const Case& c : cases) {
        // All cases use province 2, so each starts from Reset and the same base values. The case's
        // own change comes last, letting "no area" replace the 7 with 0.
        P(2).Reset();
        P(2).area = 7;
        P(2).max_manpower = 0;
        P(2).terrain = TERRAIN_PLAINS;
        c.set(P(2), a, b);
        EXPECT_EQ(P(2).NeedsSaving(), c.saved) << c.what;
    }
    P(3).area = 0;
    AllProvincesFlag = true;  // every province with an area, whatever it holds
    EXPECT_TRUE(P(2).NeedsSaving());
    EXPECT_FALSE(P(3).NeedsSaving());
}

TEST_F(ProvinceBlockTest, WriterLeavesOutWhatTheDefinitionsGive)
{
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    CProvince& p = P(2);
    p.terrain = TERRAIN_URBAN;  // kinds 7 and above are never written
    // An owner who is not the controller is reason enough to save the province, yet Write puts
    // neither into the block, so only the id remains.
    p.owner = a;
    p.controller = b;
    EXPECT_EQ(Block(p), "{ id = 2 } ");

    p.terrain = TERRAIN_FOREST;
    p.defined_manpower = 5;
    p.manpower = 5;
    p.max_manpower = 5;
    // Base oil 2 equals the defined 2 and is left out, while the maximum of 2.5 differs and is
    // written. Manpower (5, 5, 5) and industry (3 of 3) match their definitions and vanish too.
    p.defined_oil = 2;
    p.base_oil = 2.0f;
    p.max_oil = 2.5f;
    p.defined_industry = 3.0f;
    CBuilding* ic = CreateBuilding(kBuildingIndustry);
    ic->size = ic->current_size = 3.0f;
    p.SetBuilding(ic);
    p.weather = 4;
    EXPECT_EQ(Block(p), "{ id = 2 max_oil = 2.5000 weather = storm terrain = \"forest\" } ");
    // The province holds this same object, not a copy, so the change shows in the next block.
    ic->current_size = 2.0f;  // damaged industry differs from its size
    p.weather = 7;
    EXPECT_EQ(Block(p),
              "{ id = 2 max_oil = 2.5000 weather = clear terrain = \"forest\" ic = { size = 3 current_size = 2 } } ");
}

TEST_F(ProvinceBlockTest, ReaderRepairsAndClamps)
{
    CProvince& p = P(2);
    ASSERT_EQ(Load(p, "oil = 3 max_oil = 2 metal = 1.5 ic = 150 landfort = -3"), 0);
    EXPECT_EQ(p.base_oil, 3.0f);
    EXPECT_EQ(p.max_oil, 3.0f);  // the maximum follows the value at the closing brace
    EXPECT_EQ(p.max_metal, 1.5f);
    // 150 is cut to 100 for both sizes. A negative size becomes 0, but the current size stops at
    // 0.001, not at zero.
    EXPECT_EQ(p.buildings[kBuildingIndustry]->size, 100.0f);
    EXPECT_EQ(p.buildings[kBuildingIndustry]->current_size, 100.0f);
    EXPECT_EQ(p.buildings[kBuildingIndustry]->location, 2);
    EXPECT_EQ(p.buildings[kBuildingLandFort]->size, 0.0f);
    EXPECT_FLOAT_EQ(p.buildings[kBuildingLandFort]->current_size, 0.001f);

    ASSERT_EQ(Load(P(4), "ic = -3"), 0);
    EXPECT_EQ(P(4).buildings[kBuildingIndustry]->size, 0.0f);
    EXPECT_FLOAT_EQ(P(4).buildings[kBuildingIndustry]->current_size, 0.001f);

    // A number adds to what is held; a block replaces it; the duplicate is reported.
    ASSERT_EQ(Load(p, "infra = 0.25 infra = 0.5 naval_base = { size = 2 current_size = 1 }"), 0);
    // 0.25 + 0.5 = 0.75: the second number is added although the section is also logged as
    // duplicated.
    EXPECT_EQ(p.buildings[kBuildingInfrastructure]->size, 0.75f);
    EXPECT_TRUE(p.buildings[kBuildingNavalBase]->IsNavalBase());
    EXPECT_EQ(p.buildings[kBuildingNavalBase]->current_size, 1.0f);
    const std::string log = DebugLog();
    EXPECT_NE(log.find("\tERROR : Duplicated section [infra] in test.txt, line 1.\n"), std::string::npos);
    // The missing port is only reported: the naval base was still kept, as the checks above show.
    EXPECT_NE(log.find("\tERROR : Invalid [naval_base] setting (no port allowed) used for"), std::string::npos);

    // Without an area nothing is kept.
    P(3).area = 0;
    ASSERT_EQ(Load(P(3), "ic = 4 air_base = { size = 3 }"), 0);
    // An empty slot points to the shared EmptyBuilding, not to null, so the address is compared.
    // Dropping the buildings is no failure either: Load still returns 0.
    EXPECT_EQ(P(3).buildings[kBuildingIndustry], &EmptyBuilding);
    EXPECT_EQ(P(3).buildings[kBuildingAirBase], &EmptyBuilding);
}

TEST_F(ProvinceBlockTest, WeatherTerrainAndNames)
{
    struct Case {
        const char* text;
        int32_t weather, terrain;
    } cases[] = {
        {"weather = storm", 4, 5},
        {"weather = hail", 7, 5},
        {"terrain = \"forest\"", 0, 1},
        {"terrain = \"ocean\"", 0, 8},
        {"terrain = \"lake\"", 0, 9},
        {"terrain = \"tundra\"", 0, 0},
        {"terrain = forest", 0, 5},  // a keyword, not a text: unchanged
    };
    for (const Case& c : cases) {
        // Starting from 0 and hills (5) shows which field a statement touched. An unknown weather
        // word gives 7, which is written as clear, and an unknown terrain text gives 0.
        P(2).weather = 0;
        P(2).terrain = TERRAIN_HILLS;
        ASSERT_EQ(Load(P(2), c.text), 0) << c.text;
        EXPECT_EQ(P(2).weather, c.weather) << c.text;
        EXPECT_EQ(P(2).terrain, c.terrain) << c.text;
    }
    EXPECT_NE(DebugLog().find("\tERROR : Invalid weather type [hail] in test.txt, line 1!\n"), std::string::npos);
    P(2).weather = 7;
    P(2).terrain = TERRAIN_OCEAN;
    EXPECT_EQ(Block(P(2)), "{ id = 2 weather = clear } ");  // a sea kind has no written name

    ASSERT_EQ(Load(P(3), "name = \"ORVPP_INDUSTRY\""), 0);
    EXPECT_STREQ(P(3).GetName(), "Industry");
    ASSERT_EQ(Load(P(4), "name = \"NO_SUCH_KEY\""), 0);
    EXPECT_STREQ(P(4).GetName(), "NO_SUCH_KEY");
    // Urban terrain has no written name, so the block shows just the id and the key. The key is
    // written back even though no text was found for it.
    P(4).terrain = TERRAIN_URBAN;
    EXPECT_EQ(Block(P(4)), "{ id = 4 name = \"NO_SUCH_KEY\" } ");
}

TEST_F(ProvinceBlockTest, UnexpectedKeyAndCutFile)
{
    P(2).victory_points = 0;
    // Reading stops at the unknown key without undoing anything: points, read before it, stay at
    // 4, and manpower after it is never reached.
    EXPECT_EQ(Load(P(2), "points = 4 population = 10 manpower = 3"), -2);
    EXPECT_EQ(P(2).victory_points, 4);
    EXPECT_EQ(P(2).manpower, 0);  // the rest is left unread
    EXPECT_NE(DebugLog().find("Province : Unexpected field"), std::string::npos);
    {
        // Load would add the closing brace, so the reader is made directly here.
        std::unique_ptr<CStatementReader> r(Reader("points = 2 ic = 1"));
        EXPECT_EQ(P(3).LoadFromScript(*r), -2);  // the file ends inside the block
    }
    // With the switch off, the same unknown key ends the program with code 1 instead of returning
    // -2. The statement runs in a child process, so the switch stays unchanged for this one.
    EXPECT_EXIT(
        {
            ValidationSwitch = false;
            Load(P(2), "population = 10");
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(ProvinceBlockTest, WriteReadWriteKeepsTheText)
{
    CProvince& p = P(2);
    const std::string text =
        "nationalism = { year = 1936 month = march day = 2 hour = 0 } points = 3 manpower = 4 max_manpower = 6 "
        "oil = 1.5 max_oil = 2 rarematerialspool = 0.25 supplypool = 12 province_revoltrisk = 1.5 "
        "supply_consumption = 48.5 fuel_consumption = 3 "
        "weather = muddy terrain = \"marsh\" ic = { size = 4 current_size = 3.5 } radar_station = 2 "
        "construction = { action = 3 province = 2 flags = 1 x = 10 y = 20 } "
        "construction = { action = 4 province = 2 } name = \"AREA_BAVARIA\"";
    ASSERT_EQ(Load(p, text), 0);
    // The first output, not the input text, is the measure, because writing changes the form:
    // radar_station = 2 comes out as a block with both sizes.
    const std::string first = Print(p.Write());
    CProvince& q = P(3);
    // Load expects the id to be taken already and adds its own closing brace, so both are cut off.
    // The search runs from the end because inner blocks have braces too.
    std::string inside = first.substr(first.find("id = 2") + 6);
    inside = inside.substr(0, inside.rfind('}'));
    ASSERT_EQ(Load(q, inside), 0);
    std::string second = Print(q.Write());
    // The two provinces differ in their id, so it is replaced before the texts are compared.
    second.replace(second.find("id = 3"), 6, "id = 2");
    EXPECT_EQ(second, first);
    EXPECT_NE(first.find("radar_station = { size = 2 current_size = 2 }"), std::string::npos) << first;
    // Repeated construction blocks add up to a list, even for the same province.
    EXPECT_EQ(q.constructions.GetCount(), 2);
    EXPECT_FLOAT_EQ(q.supplies_need, 48.5f);
    EXPECT_FLOAT_EQ(q.oil_need, 3.0f);

    // Needs that no unit can have are read as none.
    ASSERT_EQ(Load(P(4), "supply_consumption = -5 fuel_consumption = nan"), 0);
    EXPECT_EQ(P(4).supplies_need, 0.0f);
    // NaN equals nothing, so this check would fail if it had been stored.
    EXPECT_EQ(P(4).oil_need, 0.0f);
}

}  // namespace
