// The country block's plain keys: the reader's conversions, the writer's conditions, a full round
// trip and broken input.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/CountryFixture.h"
#include "support/ScriptBlock.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "platform/Timer.h"

namespace {

using qvtest::Flat;

// Index of the country under test. ReadInto puts the tag GER in front of the body, and Drop clears
// this slot of CountryTable.
constexpr uint32_t kGer = 3;

class CountryBlockTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        qvtest::StartValidatedLogs();
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        // Six provinces give the ids 0 to 5, of which the reader takes 1 to 5. The tests of
        // illegal ids use 0 and 6, the first values outside that range on either side.
        MakeProvinces(6);
    }
    void TearDown() override
    {
        // Two tests change the country constants, which are global. Without this reset the writer
        // in a later test would compare its values with the changed constants.
        GlobalData.misc = CMiscBlocks{};
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
    }

    /** Reads "country = { tag = GER <body>" into the country as the scenario reader does. */
    static int32_t ReadInto(CCountry* country, const std::string& body)
    {
        // No closing brace is added here. A body ends the block itself or leaves it open on
        // purpose, which is how the tests reach the end of the file inside a block.
        qvtest::WriteFile("in.txt", "country = { tag = GER\n" + body + "\n");
        CStatementReader reader("in.txt", "r");
        // Two statements go before the loader gets the reader: the opening of the block and the
        // tag. A tag that the loader meets itself ends the block with -2. These are EXPECT checks
        // because an ASSERT can't stand in a function that returns a value.
        EXPECT_EQ(1, reader.ReadStatement());
        EXPECT_EQ(1, reader.ReadStatement());  // the tag, the caller's
        return country->LoadFromScript(reader);
    }
    static std::string Written(CCountry* country)
    {
        return Flat(qvtest::PrintedPair("country", country->Write()));
    }
    /** The written block after its tag, ready for ReadInto. */
    static std::string Body(const std::string& printed)
    {
        // The first GER is the tag's, as a name such as GER_NAME comes later in the block.
        // ReadInto writes its own tag, so a tag left in the text would be a second one and end the
        // reading at once. Text without GER comes back whole.
        const size_t tag = printed.find("GER");
        return tag == std::string::npos ? printed : printed.substr(tag + 3);
    }
    /** Deletes a country made by the factory. */
    static void Drop(CCountry* country)
    {
        // The country leaves the list while its pointer is still valid. Clearing the table slot
        // lets the loops make the same country again, with nothing left there that points at the
        // deleted one.
        CountryList.Remove(country);
        delete country;
        CountryTable[kGer] = nullptr;
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static std::string DebugLog() { return qvtest::ReadFile("savedebug.txt"); }
};

TEST_F(CountryBlockTest, PlainKeysAreConverted)
{
    struct Case {
        const char* body;
        std::function<bool(const CCountry&)> check;
    };
    // Dissent is held within 0 to 100: 150 gives 100, -3 gives 0, and nan gives 0 too. The pools
    // keep their fraction when read (2.9 stays 2.9), while revolt is cut to a whole number and
    // stops at 0. The key nuke has two meanings: yes allows mission 21 and leaves the count at 0,
    // while a number sets the count and leaves the mission alone. Months count from 0, so may is
    // stored as 4.
    const Case cases[] = {
        {"dissent = 150 }", [](const CCountry& c) { return c.dissent == 100.0f; }},
        {"dissent = -3 }", [](const CCountry& c) { return c.dissent == 0.0f; }},
        {"dissent = nan }", [](const CCountry& c) { return c.dissent == 0.0f; }},
        {"dissent = 42.5 }", [](const CCountry& c) { return c.dissent == 42.5f; }},
        {"capital = \"four\" }", [](const CCountry& c) { return c.capital == 2; }},  // kept from before
        {"capital = 4 }", [](const CCountry& c) { return c.capital == 4 && c.fallback_capital == 4; }},
        {"transports = 2.9 escorts = x }", [](const CCountry& c) { return c.transport_pool == 2.9f && c.escort_pool == 0.0f; }},
        {"nuke = yes }", [](const CCountry& c) { return c.mission_allowed[21] == 1 && c.nuke == 0; }},
        {"nuke = 3 }", [](const CCountry& c) { return c.nuke == 3 && c.mission_allowed[21] == 0; }},
        {"attack = no naval_scramble = yes }",
         [](const CCountry& c) { return c.mission_allowed[1] == 0 && c.mission_allowed[33] == 1; }},
        {"industrial_modifier = 1.5 }",
         [](const CCountry& c) {
             // One key sets five modifiers and leaves money and supply at 1. The writer goes the
             // other way: it prints the single key while the five agree and separate keys once oil
             // differs, as WriterConditions checks.
             return c.industrial_modifier == 1.5f && c.oil_modifier == 1.5f && c.metal_modifier == 1.5f &&
                    c.energy_modifier == 1.5f && c.rare_materials_modifier == 1.5f && c.money_modifier == 1.0f &&
                    c.supply_modifier == 1.0f;
         }},
        {"intrinsic_gov_type = stalinist }", [](const CCountry& c) { return c.gov_type == 9; }},
        {"intrinsic_gov_type = attack }", [](const CCountry& c) { return c.gov_type == 4; }},
        {"max_amphib_mod = 3.7 }", [](const CCountry& c) { return c.max_amphib_mod == 3; }},
        {"oil = 12.5 }", [](const CCountry& c) { return c.stockpile[0] == 12.5f && c.stockpile_companion[0] == 12.5f; }},
        {"manpower = \"lots\" }", [](const CCountry& c) { return c.manpower == 10.0f && c.manpower_companion == 10.0f; }},
        {"counterattack = 0.25 breakthrough = 2 }",
         [](const CCountry& c) { return c.combat_event_chance[0] == 0.25f && c.combat_event_chance[6] == 2.0f; }},
        {"regular_id = ENG revolt = 3.9 revoltrisk = 7 }",
         [](const CCountry& c) { return c.regular_id == 1 && c.revolt == 3 && c.revoltrisk == 7; }},
        {"revolt = -5 belligerence = \"x\" }", [](const CCountry& c) { return c.revolt == 0 && c.belligerence == 0.0f; }},
        {"civil_war = 1 gas_attack = yes gas_protection = maybe }",
         [](const CCountry& c) { return c.gas_attack == 1 && c.gas_protection == 0; }},
        {"techlevels = { 1 2 3 } extra_tc = 5 max_reactor_size = 3 }",
         [](const CCountry& c) { return c.extra_tc == 5.0f && c.max_reactor_size == 3; }},
        {"war = { year = 1938 month = may } nukedate = { year = 1945 } }",
         [](const CCountry& c) { return c.war_date.year == 1938 && c.war_date.month == 4 && c.nukedate.year == 1945; }},
    };
    for (const Case& c : cases) {
        // The cases share the same check lines, so the body in the trace is what tells a failing
        // case from the others.
        SCOPED_TRACE(c.body);
        CCountry* country = Make(kGer);
        ASSERT_NE(nullptr, country);
        // Set before the read so that a kept value can be told from a converted one: capital =
        // "four" must leave this 2. The flag of mission 21 starts at 0, so that nuke = yes is seen
        // to raise it and nuke = 3 to leave it.
        country->capital = 2;
        country->mission_allowed[21] = 0;
        // A value that can't be converted isn't a failed read: the loader still returns 0 for x,
        // maybe or "lots".
        EXPECT_EQ(0, ReadInto(country, c.body));
        EXPECT_TRUE(c.check(*country));
        Drop(country);
    }
}

TEST_F(CountryBlockTest, WriterConditions)
{
    CCountry* c = Make(kGer);
    ASSERT_NE(nullptr, c);
    // The reader keeps 2.9 but the writer prints 2. The escort pool, left as Make set it, gives no
    // pair, so relative_manpower follows directly.
    c->transport_pool = 2.9f;
    c->mission_allowed[1] = 0;
    std::string out = Written(c);
    EXPECT_TRUE(Has(out, "industrial_modifier = 1 "));
    EXPECT_FALSE(Has(out, "ic_modifier"));
    EXPECT_TRUE(Has(out, "money_modifier = 1 supply_modifier = 1"));
    EXPECT_TRUE(Has(out, "transports = 2 "));
    EXPECT_TRUE(Has(out, "transports = 2 relative_manpower")) << "no escorts pair";
    // The leading space matters: without it the search would also match the end of gas_attack =
    // yes.
    EXPECT_FALSE(Has(out, " attack = yes"));
    EXPECT_TRUE(Has(out, "rebase = yes"));
    EXPECT_FALSE(Has(out, "intrinsic_gov_type"));
    EXPECT_FALSE(Has(out, "nuke_damage"));
    EXPECT_FALSE(Has(out, "max_reactor_size"));
    EXPECT_TRUE(Has(out, "missile_carrier = no nuclear_carrier = no"));
    EXPECT_TRUE(Has(out, "nuke = 0 nukedate = {"));
    // Constants of the country section are the defaults of the stockpile targets and modifiers.
    EXPECT_TRUE(Has(out, "tc_mod = 1")) << "differs from the constant 0";
    // The writer leaves out a value that equals its constant. With the constant at 0 a tc_mod of 1
    // was printed above; with the constant at 1 the same tc_mod is gone from the second text.
    GlobalData.misc.country[5] = 1.0f;
    GlobalData.misc.country[39] = 0.0f;
    GlobalData.misc.country[20] = 0.0f;
    // The peacetime target now equals its constant of 0 and isn't printed, while the wartime
    // target of 3 differs from its own and is.
    c->peacetime_stockpile_industry = 0.0f;
    c->wartime_stockpile_industry = 3.0f;
    // One unequal modifier is enough to split the group: industrial_modifier goes, and
    // ic_modifier, oil_modifier and metal_modifier appear one by one.
    c->oil_modifier = 0.5f;
    c->nuke_damage = 2.0f;
    c->gov_type = 12;
    out = Written(c);
    EXPECT_FALSE(Has(out, "tc_mod"));
    EXPECT_FALSE(Has(out, "peacetime_stockpile_industry"));
    EXPECT_TRUE(Has(out, "wartime_stockpile_industry = 3"));
    EXPECT_FALSE(Has(out, "max_amphib_mod"));
    EXPECT_FALSE(Has(out, "industrial_modifier"));
    // Whole numbers are printed without decimals and others with four, so 1 stays 1 and 0.5
    // becomes 0.5000.
    EXPECT_TRUE(Has(out, "ic_modifier = 1 oil_modifier = 0.5000 metal_modifier = 1"));
    EXPECT_TRUE(Has(out, "nuke_damage = 2"));
    EXPECT_TRUE(Has(out, "intrinsic_gov_type = market_liberal"));
}

// Two written texts are compared, not the input with the output: the writer leaves out some values
// and adds blocks of its own, so the input below can't come back word for word.
TEST_F(CountryBlockTest, ReadWriteReadWithEveryPlainKeyIsIdentical)
{
    GlobalData.misc.country[33] = 1.0f;
    CCountry* c = Make(kGer);
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(0, ReadInto(c, R"(flag_ext = "_x" name = "GER_NAME" capital = 3 regular_id = FRA
        intrinsic_gov_type = leninist belligerence = 2.5 dissent = 7 war = { year = 1937 }
        lastpeace = { year = 1935 } revolt = 2 revoltrisk = 4 revoltriskdate = { year = 1936 month = june }
        land_fort_eff = 1.1 coast_fort_eff = 1.2 ground_def_eff = 1.3 convoy_def_eff = 1.4
        energy_to_oil = 0.2 oil_to_rare_materials = 0.3 ic_modifier = 1.5 oil_modifier = 1.6
        metal_modifier = 1.7 energy_modifier = 1.8 rare_materials_modifier = 1.9 money_modifier = 2.1
        supply_modifier = 2.2 minisub_bonus = 3 AA_efficiency = 0.9 dig_in_max = 4 dig_in_daily = 0.5
        peacetime_stockpile_industry = 11 wartime_stockpile_industry = 12
        peacetime_stockpile_oil_and_supplies = 13 wartime_stokckpile_oil_and_supplies = 14
        nuke = 2 nukedate = { year = 1946 } carrier_level = 2 intelligence = 0.1 enemy_intelligence = 0.2
        army_detection = 0.3 enemy_army_detection = 0.4 land_surprise = 0.5 naval_surprise = 0.6
        air_surprise = 0.7 hq_supply_eff = 0.8 sce_frequency = 0.9 counterattack = 1 assault = 2
        encirclement = 3 ambush = 4 delay = 5 tactical_withdrawal = 6 breakthrough = 7
        double_nuke_prod = yes HeadOfState = { type = 9 id = 3 } ChiefOfAir = { type = 9 id = 12 }
        manpower = 300 oil = 1 supplies = 2 rare_materials = 3 metal = 4
        energy = 5 money = 6 consumer = 0.3 supply = 0.3 production = 0.2 reinforcement = 0.1
        upgrading = 0.1 transports = 7 escorts = 8 relative_manpower = 0.8 allow_convoy_escorts = yes
        allow_dig_in = yes abomb_production = yes max_reactor_size = 4 nuke_damage = 1.5
        missile_carrier = yes nuclear_carrier = yes extra_tc = 9 tc_mod = 1.1 tc_occupied_mod = 1.2
        attrition_mod = 1.3 trickleback_mod = 1.4 max_amphib_mod = 2 supply_dist_mod = 1.5 repair_mod = 1.6
        research_mod = 1.7 radar_eff = 1.8 peacetime_ic_mod = 1.9 wartime_ic_mod = 2.1
        gas_attack = yes gas_protection = yes attack = no sneak_move = no
        ownedprovinces = { 1 2 } controlledprovinces = { 1 } nationalprovinces = { 2 3 } claimedprovinces = { 4 } })"));
    const std::string first = Written(c);
    // The AI preferences and the policy stand between the plain keys.
    EXPECT_TRUE(Has(first, "flag_ext = \"_x\" name = \"GER_NAME\" ai = {")) << first;
    EXPECT_TRUE(Has(first, "capital = 3 regular_id = FRA intrinsic_gov_type = leninist policy = {")) << first;
    EXPECT_TRUE(Has(first, " belligerence = 2.5000 dissent = 7 war = {"))
        << first;
    EXPECT_TRUE(Has(first, "peacetime_ic_mod = 1.9000"));
    EXPECT_FALSE(Has(first, "sneak_move = yes")) << "a mission not allowed";
    // The offices, in post order, just before the manpower; a vacant post is not written.
    EXPECT_TRUE(Has(first, "HeadOfState = { type = 9 id = 3 } ChiefOfAir = { type = 9 id = 12 } team_slots = {"))
        << first;
    // CObjectId takes the type first and then the id, so this is the ChiefOfAir pair. The 9 in the
    // brackets is the post's slot; that it equals the type is chance.
    EXPECT_EQ(c->ministers[9], CObjectId(9, 12));
    Drop(c);
    // The first read made provinces point at the country just deleted. The second read must not
    // find them held by it.
    for (int32_t p = 0; p < ProvinceCount; ++p)
        ProvinceArray[p].owner = ProvinceArray[p].controller = nullptr;
    CCountry* again = Make(kGer);
    // Missions that aren't allowed are simply not written, so the text has no trace of attack = no
    // and sneak_move = no. A fresh country allows both and would print them, and the two texts
    // would differ.
    again->mission_allowed[1] = again->mission_allowed[32] = 0;  // the flags not written keep the defaults
    ASSERT_EQ(0, ReadInto(again, Body(first)));
    EXPECT_EQ(first, Written(again));
}

TEST_F(CountryBlockTest, SecondTagEndsTheBlockAndDuplicatesAreReported)
{
    CCountry* c = Make(kGer);
    ASSERT_NE(nullptr, c);
    // Reading stops at the second tag. The 5 before it is stored and the 9 after it isn't reached.
    ASSERT_EQ(-2, ReadInto(c, "dissent = 5 tag = ENG dissent = 9 }"));
    EXPECT_EQ(5.0f, c->dissent);
    EXPECT_TRUE(Has(DebugLog(), "Country : Unexpected field"));

    // With validation two dissent keys are one error and the second value wins; nuke may repeat.
    std::remove("savedebug.txt");
    detail::ResetLogState();
    // The count is taken anew because the first half of the test may have raised it; only the
    // difference is checked.
    const int32_t before = ExternalErrorCount;
    // Four keys give one error: the second dissent is reported, the second nuke isn't. In both
    // cases the later value stays.
    ASSERT_EQ(0, ReadInto(c, "dissent = 5 nuke = 1 nuke = 2 dissent = 9 }"));
    EXPECT_EQ(9.0f, c->dissent);
    EXPECT_EQ(2u, c->nuke);
    EXPECT_EQ(before + 1, ExternalErrorCount);
    EXPECT_TRUE(Has(DebugLog(), "\tERROR : Duplicated section [dissent] in in.txt, line "));
}

TEST_F(CountryBlockTest, BrokenInputIsReportedAndNeverCrashes)
{
    struct Case {
        const char* body;
        int32_t result;
        // Null means that no message is expected to be checked, as for the files that end inside a
        // block.
        const char* message;
    };
    // A date or minister key without its brace is reported and the reading goes on, so the result
    // is 0. An unknown key ends the block with -2. A file that ends too early returns 0 as well,
    // so the result alone doesn't tell a cut block from a closed one. The search heeds case: dates
    // say Left, ministers say left.
    const Case cases[] = {
        {"lastpeace = 5 dissent = 3 }", 0, "No Left curly"},
        {"revoltriskdate = \"x\" }", 0, "No Left curly"},
        {"minister = 3 }", 0, "No left curly"},
        {"colour = 3 }", -2, "Country : Unexpected field"},
        {"dissent 5 }", 0, "Missing = in statement."},
        {"dissent = 5 war = { year = 1936", 0, nullptr},
        {"techlevels = { 1 x", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Several cases expect the same message, so the log is emptied before each one; otherwise
        // an earlier case could satisfy a later one.
        std::remove("savedebug.txt");
        detail::ResetLogState();
        CCountry* country = Make(kGer);
        ASSERT_NE(nullptr, country);
        EXPECT_EQ(c.result, ReadInto(country, c.body));
        // The null must be caught here, since Has would build a std::string from it.
        if (c.message) {
            EXPECT_TRUE(Has(DebugLog(), c.message)) << DebugLog();
        }
        Drop(country);
    }
}

TEST_F(CountryBlockTest, IllegalProvinceIdsEndTheBlockAndWaterIsNoNationalLand)
{
    struct Case {
        const char* body;
        int32_t result;
        const char* message;
        uint32_t kept;  // the owned list afterwards
    };
    // Ids are stored one by one until the illegal one. In { 1 0 2 } province 1 is already in the
    // owned list when 0 is met, and 2 isn't read, so one is kept. The other three lists leave the
    // owned list empty.
    const Case cases[] = {
        {"ownedprovinces = { 1 0 2 } dissent = 4 }", -2, "Illegal province ID  0", 1},
        {"ownedprovinces = { 1 6 } }", -2, "Illegal province ID  6", 1},
        {"controlledprovinces = { -3 } }", -2, "Illegal province ID  -3", 0},
        {"nationalprovinces = { 2 9 } }", -2, "Illegal province ID  9", 0},
        {"claimedprovinces = { 0 } }", -2, "Illegal province ID  0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::remove("savedebug.txt");
        detail::ResetLogState();
        CCountry* country = Make(kGer);
        ASSERT_NE(nullptr, country);
        EXPECT_EQ(c.result, ReadInto(country, c.body));
        EXPECT_TRUE(Has(DebugLog(), c.message)) << DebugLog();
        EXPECT_EQ(c.kept, country->owned_provinces.GetCount());
        EXPECT_EQ(0.0f, country->dissent);  // nothing after the illegal id is read
        // Province 1 may still point at this country after the first two cases, so the pointers
        // are cleared before the country is deleted.
        for (int32_t i = 0; i < ProvinceCount; ++i)
            ProvinceArray[i].owner = ProvinceArray[i].controller = nullptr;
        Drop(country);
    }

    // Under validation sea, lake and ignored provinces are no national or claimed land; each
    // is counted and stays in its list.
    GetProvince(2)->terrain = TERRAIN_OCEAN;
    GetProvince(3)->terrain = TERRAIN_RIVER;
    GetProvince(4)->ignored = 1;
    std::remove("savedebug.txt");
    detail::ResetLogState();
    CCountry* country = Make(kGer);
    const int32_t before = ExternalErrorCount;
    // Unlike an illegal id, unsuitable land doesn't stop the reading. Four errors come from
    // provinces 2 and 3 in the national list and 2 and 4 in the claimed one; province 1 is
    // ordinary land.
    EXPECT_EQ(0, ReadInto(country, "nationalprovinces = { 1 2 3 } claimedprovinces = { 2 4 } }"));
    EXPECT_EQ(before + 4, ExternalErrorCount);
    EXPECT_EQ(3u, country->core_provinces.GetCount());
    EXPECT_EQ(2u, country->claimed_provinces.GetCount());
    const std::string log = DebugLog();
    EXPECT_TRUE(Has(log, "defined as national province for")) << log;
    EXPECT_TRUE(Has(log, "(2) defined as national province for ")) << log;
    EXPECT_TRUE(Has(log, "(3) defined as national province for ")) << log;
    EXPECT_TRUE(Has(log, "is not land province.[in.txt, line ")) << log;
    EXPECT_TRUE(Has(log, "(2) defined as claimed province for ")) << log;
    EXPECT_TRUE(Has(log, "(4) defined as claimed province for ")) << log;
    EXPECT_TRUE(Has(log, "is not available (ignored) for this scenario.")) << log;
    Drop(country);
}

TEST_F(CountryBlockTest, EndOfBlockGivesACapitalButTheEndOfFileDoesNot)
{
    CCountry* c = Make(kGer);
    ASSERT_NE(nullptr, c);
    c->capital = 0;
    // The loader returns 0 here too, so the capital that stays 0 is the sign that the closing
    // brace was never met.
    ASSERT_EQ(0, ReadInto(c, "dissent = 1"));  // the file ends inside the block
    EXPECT_EQ(0, c->capital);
    // The same country is read again with nothing but the closing brace, which is enough to set
    // the capital.
    ASSERT_EQ(0, ReadInto(c, "}"));
    EXPECT_EQ(1, c->capital);
}

}  // namespace
