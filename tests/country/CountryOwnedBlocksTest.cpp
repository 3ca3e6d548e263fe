// The country block's owned objects: province lists passing between countries, the technology
// and slot lists, dates, failing object readers and the leader table's paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/CountryFixture.h"
#include "country/CountryOwnedBlocks.h"
#include "engine/GameTimer.h"
#include "map/TerrainTypes.h"
#include "scenario/ScenarioInfo.h"
#include "support/ScriptBlock.h"
#include "core/ObjectRegistry.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "units/Division.h"
#include "units/Leader.h"

namespace {

// Country numbers that go with the tags ENG and GER in the script bodies. Several checks write
// them as plain indexes, so spies[1] belongs to ENG and spies[3] to GER.
constexpr uint32_t kEng = 1;
constexpr uint32_t kGer = 3;

// Reads country blocks from small script files, writes them back as text and compares the two. The
// clock is stopped, so checks that depend on today's date give the same result on each run.
class CountryOwnedBlocksTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        // Taken before a test can install another runner; TearDown restores whatever was there.
        savedTechEffects = CountryTechEffects;
        qvtest::StartValidatedLogs();
        // A fatal failure inside a helper leaves only the helper. The wrapper makes SetUp stop
        // here as well instead of going on without a clock.
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        MakeProvinces(6);
    }
    TechEffectRunner savedTechEffects = nullptr;
    void TearDown() override
    {
        GlobalData.scenario = nullptr;
        CountryTechEffects = savedTechEffects;
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
    }

    // Writes the body into in.txt behind an opened country block and its tag, then loads it. The
    // opening brace is written here but not closed, so each body must end with the closing brace
    // of the whole block.
    static int32_t ReadInto(CCountry* country, const char* tag, const std::string& body)
    {
        qvtest::WriteFile("in.txt", std::string("country = { tag = ") + tag + "\n" + body + "\n");
        CStatementReader reader("in.txt", "r");
        EXPECT_EQ(1, reader.ReadStatement());
        // The first read consumes the opening of the country block and the second its tag, so
        // LoadFromScript starts at the first entry of the body.
        EXPECT_EQ(1, reader.ReadStatement());
        reader.currentCountry = country->GetIndex();
        return country->LoadFromScript(reader);
    }
    static std::string Written(CCountry* country)
    {
        return qvtest::Flat(qvtest::PrintedPair("country", country->Write()));
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static std::string DebugLog() { return qvtest::ReadFile("savedebug.txt"); }
    // Takes the country out of the list and table while its index can still be read, then deletes
    // it. It clears the owner and controller of every province, not just this country's, so with
    // two countries in play it may be called only once the checks on both are done.
    void Forget(CCountry* country)
    {
        CountryList.Remove(country);
        CountryTable[country->GetIndex()] = nullptr;
        delete country;
        for (int32_t i = 0; i < ProvinceCount; ++i)
            ProvinceArray[i].owner = ProvinceArray[i].controller = nullptr;
    }
};

// A later country that names a province takes it over with a warning: ENG reads 2 and 3, GER reads
// 3, and ENG is left with 2. An illegal id instead ends the reading with -2, so the dissent that
// follows it stays 0. A sea province among the national ones is only logged and still kept.
TEST_F(CountryOwnedBlocksTest, ProvinceListsPassProvincesAndStopAtIllegalIds)
{
    GetProvince(5)->terrain = TERRAIN_OCEAN;
    struct Case {
        const char* first;   // read into ENG, or null
        const char* second;  // read into GER
        int32_t result;
        const char* logged;
        std::function<bool(const CCountry& eng, const CCountry& ger)> check;
    };
    const Case cases[] = {
        {"ownedprovinces = { 2 3 } }", "ownedprovinces = { 3 } }", 0, "is already owned by",
         [](const CCountry& eng, const CCountry& ger) {
             return GetProvince(3)->owner == &ger && !eng.owned_provinces.Contains(3u) &&
                    eng.owned_provinces.Contains(2u) && ger.owned_provinces.Contains(3u);
         }},
        {"controlledprovinces = { 4 } }", "controlledprovinces = { 4 } }", 0, "is already controlled by",
         [](const CCountry& eng, const CCountry& ger) {
             return GetProvince(4)->controller == &ger && eng.controlled_provinces.GetCount() == 0;
         }},
        {nullptr, "ownedprovinces = { 0 } dissent = 4 }", -2, "Illegal province ID  0",
         [](const CCountry&, const CCountry& ger) { return ger.owned_provinces.GetCount() == 0 && ger.dissent == 0; }},
        {nullptr, "nationalprovinces = { 5 } }", 0, "is not land province",
         [](const CCountry&, const CCountry& ger) { return ger.core_provinces.Contains(5u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Each case starts with an empty log, or a message from an earlier case could satisfy its
        // check.
        std::remove("savedebug.txt");
        detail::ResetLogState();
        CCountry* eng = Make(kEng);
        CCountry* ger = Make(kGer);
        ASSERT_TRUE(eng && ger);
        if (c.first) {
            ASSERT_EQ(0, ReadInto(eng, "ENG", c.first));
        }
        EXPECT_EQ(c.result, ReadInto(ger, "GER", c.second));
        EXPECT_TRUE(Has(DebugLog(), c.logged)) << DebugLog();
        EXPECT_TRUE(c.check(*eng, *ger));
        Forget(ger);
        Forget(eng);
    }
}

// A leader whose block cannot be read is dropped, while a land division with the same bad entry is
// kept and gets its owner. A spy block without a country must not leave its 3 spies for the ENG
// block that follows.
TEST_F(CountryOwnedBlocksTest, ListsAndObjectsFollowTheirRules)
{
    ScenarioInfo header;
    struct Case {
        const char* body;
        bool saved;
        std::function<bool(CCountry&)> check;
    };
    const Case cases[] = {
        // No technology is registered here: a scenario drops the unknown id, a saved game keeps it.
        {"techapps = { 4711 } }", false,
         [](CCountry& c) { return c.known_technologies.GetCount() == 0 && Has(DebugLog(), "unknown tech ID (4711)"); }},
        {"techapps = { 4711 } }", true, [](CCountry& c) { return c.known_technologies.GetCount() == 1; }},
        {"team_slots = { 12 0 7 } }", false,
         [](CCountry& c) {
             return c.research_slots[0].id == 12 && c.research_slots[1].IsNull() && c.research_slots[2].id == 7 &&
                    c.research_slots[3].id == 99;
         }},
        {"leader = { bogus = 1 } }", false, [](CCountry& c) { return c.leaders.GetCount() == 0; }},
        {"landdivision = { bogus = 1 } }", false,
         [](CCountry& c) { return c.division_pool.GetCount() == 1 && c.division_pool.head->value->owner == &c; }},
        {"leadertable = \"..\\x\" }", false,
         [](CCountry& c) { return Has(DebugLog(), "is refused or missing") && (!c.leader_table || c.leader_table->GetCount() == 0); }},
        {"do_not_import = { 7 } stockpile = { 2 } }", false,
         [](CCountry& c) { return c.import_wanted[0] == 1 && c.import_wanted[5] == 1 && c.stockpile_flags[2] == 1; }},
        {"SpyInfo = { NumberOfSpies = 3 } SpyInfo = { country = \"ENG\" } }", false,
         [](CCountry& c) { return c.spies[1] == 0 && c.spy_friendly[1] == 0 && c.country_dates[1].year == 1936; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::remove("savedebug.txt");
        detail::ResetLogState();
        header.saved = c.saved ? 1 : 0;
        GlobalData.scenario = &header;
        CCountry* ger = Make(kGer);
        ASSERT_NE(nullptr, ger);
        // Set before reading: the list of three fills slots 0 to 2, its 0 giving an empty slot,
        // and slot 3 has to keep this team.
        ger->research_slots[3] = CObjectId(kKindTechTeam, 99);
        // The return value is left alone, since some bodies hold entries that cannot be read. The
        // case is judged by what the country holds afterwards.
        ReadInto(ger, "GER", c.body);
        EXPECT_TRUE(c.check(*ger));
        Forget(ger);
    }
}

TEST_F(CountryOwnedBlocksTest, WrittenDatesSpiesAndFlagsReadBackTheSame)
{
    CCountry* ger = Make(kGer);
    ASSERT_NE(nullptr, ger);
    ger->war_dates[1] = CGameDate(0, 0, 0, 0);  // year 0: not written
    ger->diplomatic_dates[1] = GameTimer->date;  // today: not written
    ger->trade_dates[1] = CGameDate(0, 3, 2, 1937);
    ger->spies[3] = 2;
    // The flag says what is allowed but the script lists what is not, so a 0 at index 4 is written
    // as do_not_export = { 4 }.
    ger->export_allowed[4] = 0;
    ger->research_slots[1] = CObjectId(kKindTechTeam, 12);
    const std::string out = Written(ger);
    EXPECT_FALSE(Has(out, "wardates")) << out;
    EXPECT_FALSE(Has(out, "diplomaticdates")) << out;
    EXPECT_TRUE(Has(out, "tradedates = { ENG = {")) << out;
    EXPECT_TRUE(Has(out, "SpyInfo = { country = \"GER\" NumberOfSpies = 2 }")) << out;
    EXPECT_TRUE(Has(out, "do_not_export = { 4 }")) << out;
    // Slots are written by position, so the empty slot 0 must appear as 0; without it team 12
    // would be read back into the first slot.
    EXPECT_TRUE(Has(out, "team_slots = { 0 12 ")) << out;
    // The loss records and the free offer stand where the table puts them.
    EXPECT_LT(out.find("lastpeace"), out.find("combatlosses")) << out;
    EXPECT_LT(out.find("manpower"), out.find("free = {")) << out;
    EXPECT_LT(out.find("diplomacy"), out.find("ownedprovinces")) << out;
    const size_t tag = out.find("GER");
    // Despite its name, copy is the original country. It leaves the list and table so that Make
    // can register a new GER, and it is deleted at the end of the test.
    CCountry* copy = ger;
    CountryList.Remove(ger);
    CountryTable[kGer] = nullptr;
    CCountry* again = Make(kGer);
    ASSERT_NE(nullptr, again);
    // The text is cut just behind the tag, because ReadInto writes its own opening and tag. The
    // closing brace comes from the written text.
    ReadInto(again, "GER", out.substr(tag + 3));
    EXPECT_EQ(2u, again->spies[3]);
    EXPECT_EQ(0, again->export_allowed[4]);
    EXPECT_EQ(1937, again->trade_dates[1].year);
    EXPECT_EQ(12u, again->research_slots[1].id);
    delete copy;
    Forget(again);
}


TEST_F(CountryOwnedBlocksTest, ReceivedInventionsSurviveSaveLoadSave)
{
    CCountry* ger = Make(kGer);
    ASSERT_NE(nullptr, ger);
    // Read as a save gives them, a repeat kept once.
    ASSERT_EQ(0, ReadInto(ger, "GER", "inventions = { 9102 9105 9102 } }"));
    EXPECT_EQ(2, ger->inventions.GetCount());
    ger->inventions.AddTail(9107u);  // one answered since
    const std::string out = Written(ger);
    EXPECT_TRUE(Has(out, "inventions = { 9102 9105 9107 }")) << out;
    const size_t tag = out.find("GER");
    CCountry* copy = ger;
    CountryList.Remove(ger);
    CountryTable[kGer] = nullptr;
    CCountry* again = Make(kGer);
    ASSERT_NE(nullptr, again);
    ReadInto(again, "GER", out.substr(tag + 3));
    EXPECT_TRUE(again->inventions.Contains(9102u) && again->inventions.Contains(9105u) &&
                again->inventions.Contains(9107u));
    EXPECT_EQ(3, again->inventions.GetCount());
    const std::string second = Written(again);
    // The list itself takes 31 characters, so 40 cover all three ids and the start of whatever
    // follows them.
    EXPECT_EQ(out.substr(out.find("inventions"), 40), second.substr(second.find("inventions"), 40));
    delete copy;
    Forget(again);
}

// A save groups the ministers by country once: each country's block names its own, in the list's
// order, as the walk of the whole list for each block did.
TEST_F(CountryOwnedBlocksTest, MinistersGroupedByCountryWriteTheBlocksOfTheWalk)
{
    CCountry* eng = Make(kEng);
    CCountry* ger = Make(kGer);
    ASSERT_NE(nullptr, eng);
    ASSERT_NE(nullptr, ger);
    const struct {
        const char* name;
        // Number 343 belongs to neither country made here, so Dora must appear in neither of the
        // two blocks.
        uint32_t country;
    } ministers[] = {{"Ann", kEng}, {"Bert", kGer}, {"Cid", kEng}, {"Dora", 343}, {"Emil", kGer}, {"Fay", kEng}};
    for (const auto& m : ministers) {
        auto* minister = new CMinister;
        minister->CDynamicReceiver::SetId(NewDynamicId());
        minister->SetName(m.name);
        minister->country = m.country;
        GlobalData.ministers.AddTail(minister);
    }
    // An empty entry in the list, which both the plain walk and the grouping have to pass over.
    GlobalData.ministers.AddTail(nullptr);
    // Written before any grouping exists, so these two texts are the reference for the grouped
    // output.
    const std::string engWalked = Written(eng), gerWalked = Written(ger);
    EXPECT_LT(engWalked.find("Ann"), engWalked.find("Cid"));
    EXPECT_LT(engWalked.find("Cid"), engWalked.find("Fay"));
    EXPECT_FALSE(Has(engWalked, "Bert") || Has(engWalked, "Dora")) << engWalked;
    EXPECT_TRUE(Has(gerWalked, "Bert") && Has(gerWalked, "Emil")) << gerWalked;
    {
        const CMinistersByCountry grouped;
        // A second grouping inside the first must not disturb it. Both end with this scope, and
        // the write after it has to give the plain walk's text again.
        const CMinistersByCountry nested;
        EXPECT_EQ(engWalked, Written(eng));
        EXPECT_EQ(gerWalked, Written(ger));
    }
    EXPECT_EQ(engWalked, Written(eng));
    GlobalData.ministers.DeleteAll();
    Forget(eng);
    Forget(ger);
}

}  // namespace
