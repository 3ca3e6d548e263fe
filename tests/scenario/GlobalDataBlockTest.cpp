// The globaldata block: what each key reads and writes, a full round trip, and broken input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/FlagSet.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/diplomacy/Alliance.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "map/WeatherPattern.h"
#include "platform/Timer.h"
#include "scenario/ScriptWriter.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"
#include "units/Leader.h"

namespace {

using qvtest::Flat;

// The numbers that the tags ENG, FRA and GER resolve to once SetUp has reset the tag records. They
// are also the first index into GlobalData.kills and GlobalData.losses.
constexpr uint32_t kEng = 1, kFra = 2, kGer = 3;

// Runs each test against the one global GlobalData object, in a temporary directory and with a
// stopped clock. A test feeds script text through ReadBlock, looks at the objects that came of it,
// and compares the text from WriteBlock. Since the state is global, SetUp and TearDown have to
// leave nothing of one test to the next; what a test creates beyond their reach it must undo
// itself.
class GlobalDataBlockTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, because in.txt and savedebug.txt are
        // relative names used in between.
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        ResetCountryTagRecords();
        ResetObjectRegistries(kNullId, 0);
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        GlobalData.CreateDormantLists();
    }
    void TearDown() override
    {
        // The lists are emptied while the object registries still exist; FreeObjectRegistries
        // comes only after them. A new kind of object in the globaldata block needs its own line
        // here, or it leaks into the next test.
        GlobalData.alliances.DeleteAll();
        GlobalData.wars.DeleteAll();
        GlobalData.ClearPools();  // a minister left in the pool keeps the next game start from reading any
        GlobalData.treaties.DeleteAll();
        GlobalData.DestroyGlobalFlags();
        GlobalData.nuked.RemoveAll();
        GlobalData.queuedEvents.RemoveAll();
        std::memset(GlobalData.kills, 0, sizeof GlobalData.kills);
        std::memset(GlobalData.losses, 0, sizeof GlobalData.losses);
        GlobalData.DestroyDormantLists();
        GlobalData.startDate = GlobalData.endDate = CGameDate();
        // 1 stands for yes. The rules test expects the rules that its block leaves out to be on,
        // so a switch left at 0 by an earlier test would fail it.
        for (uint8_t& rule : GameRuleSwitches)
            rule = 1;
        // Reading a desc key can set this flag, which is no member of GlobalData and so needs its
        // own reset.
        AllProvincesFlag = false;
        ClearWeatherPatterns();
        StaticWeather = false;
        FreeObjectRegistries();
        qvtest::EndStoppedClock();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }

    /** Reads "globaldata = { <body>" from a file; the reader's result. */
    static int32_t ReadBlock(const std::string& body)
    {
        qvtest::WriteFile("in.txt", "globaldata = {\n" + body + "\n");
        CStatementReader reader("in.txt", "r");
        // The opening statement has to be read before GlobalData.Read takes over the same reader
        // for what is inside the block.
        EXPECT_EQ(1, reader.ReadStatement());
        return GlobalData.Read(reader);
    }
    /** The printed globaldata block. */
    static std::string WriteBlock()
    {
        // Flattened, so that the tests can search for whole blocks as one line with single spaces.
        return Flat(qvtest::PrintedPair("globaldata", GlobalData.Write()));
    }
    /** The printed block without its first key and brace, ready for ReadBlock. */
    static std::string Body(const std::string& printed)
    {
        // Cuts after the first brace and keeps the final one: "globaldata = { rules = { } }"
        // becomes " rules = { } }", which ReadBlock completes again with its own key and brace.
        // Text without a brace is returned whole.
        const size_t brace = printed.find('{');
        return brace == std::string::npos ? printed : printed.substr(brace + 1);
    }
    static std::string DebugLog() { return qvtest::ReadFile("savedebug.txt"); }
};

// The sign of an entry decides its table: GER = 7 is 7 kills, GER = -5 is 5 losses. Entries of the
// same country are not summed: 4, 0 and -2 end as 0 kills and 2 losses, where a sum would give 2
// kills.
TEST_F(GlobalDataBlockTest, LossStatisticsEntries)
{
    struct Case {
        const char* body;
        // 0 when the closing brace of globaldata was reached, -2 when the text ran out first or a
        // statement was not known. Values read before the stop are kept, as in the last case,
        // where the 1 of GER remains.
        int32_t result;
        uint32_t kills, losses;  // of GER, manpower
        const char* message;
    };
    const Case cases[] = {
        {"manpower = { GER = 7 } }", 0, 7, 0, nullptr},
        {"manpower = { GER = -5 } }", 0, 0, 5, nullptr},
        {"manpower = { GER = 4 GER = 0 GER = -2 } }", 0, 0, 2, nullptr},
        // Keys that are no text are passed over.
        {"manpower = { 12 = 3 GER = 1 } }", 0, 1, 0, nullptr},
        // An unknown tag ends the entries; the rest is read as globaldata statements.
        {"manpower = { XYZ = 3 GER = 9 } }", -2, 0, 0, "illegal tag"},
        {"manpower = 5 }", 0, 0, 0, "no left curly"},
        {"manpower = { GER = 1", -2, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        detail::ResetLogState();
        // With the old log gone, a message from an earlier case cannot satisfy the search at the
        // end of this one.
        std::remove("savedebug.txt");
        GlobalData.kills[kGer][0] = 99;  // the reader starts from empty tables
        EXPECT_EQ(c.result, ReadBlock(c.body));
        EXPECT_EQ(c.kills, GlobalData.kills[kGer][0]);
        EXPECT_EQ(c.losses, GlobalData.losses[kGer][0]);
        if (c.message) {
            EXPECT_NE(DebugLog().find(c.message), std::string::npos) << DebugLog();
        }
    }
}

// The second index is the equipment kind: 0 prints as manpower, 36 as nuclear_submarine. A country
// with both kills and losses gets two entries in the same block, the losses negated. Kinds without
// any entry are still written, as an empty block.
TEST_F(GlobalDataBlockTest, LossStatisticsAreWrittenPerKindAndCountry)
{
    GlobalData.kills[kGer][0] = 7;
    GlobalData.losses[kGer][0] = 5;
    GlobalData.losses[kEng][36] = 3;
    const std::string out = WriteBlock();
    EXPECT_NE(out.find("manpower = { GER = 7 GER = -5 }"), std::string::npos) << out;
    EXPECT_NE(out.find("nuclear_submarine = { ENG = -3 }"), std::string::npos) << out;
    EXPECT_NE(out.find("heavy_armor = { }"), std::string::npos) << out;
    for (int32_t k = 0; k < kEquipmentKindCount; ++k)
        EXPECT_NE(out.find(std::string(EquipmentKindKeyword(k)) + " = {"), std::string::npos) << k;
}

TEST_F(GlobalDataBlockTest, QueuedEventsAreWrittenAsHoursFromTodayAndDroppedOncePast)
{
    // In the second event the later hour wins over the earlier one, so it is dated 0 hours ahead,
    // which is today. Both events enter the queue on reading; the difference shows only in
    // writing.
    ASSERT_EQ(0, ReadBlock("queued_events = { event = { tag = GER id = 12 hour = 30 }"
                           " event = { tag = ENG id = 4 hour = 5 hour = 0 } } }"));
    ASSERT_EQ(2, GlobalData.queuedEvents.GetCount());
    const QueuedEventRecord& first = GlobalData.queuedEvents.head->value;
    EXPECT_EQ(kGer, first.country);
    EXPECT_EQ(12u, first.eventId);
    // The saved hour is an offset, added to the date of the stopped clock, the first hour of 1936.
    // The arguments of CGameDate are hour, day, month and year.
    EXPECT_EQ(CGameDate(0, 0, 0, 1936).TotalHours() + 30, first.date.TotalHours());

    // The event dated today is not written; the other is 30, then 20 hours away.
    std::string out = WriteBlock();
    EXPECT_NE(out.find("queued_events = { event = { tag = GER id = 12 hour = 30 } }"), std::string::npos) << out;
    EXPECT_EQ(out.find("ENG id = 4"), std::string::npos);
    // The event date stays fixed while the clock moves, so the printed offset shrinks: 30 - 10 =
    // 20. After the next 20 hours it is 0, and with no event left to print the queued_events key
    // is left out as well.
    GameTimer->date.AddHours(10);
    out = WriteBlock();
    EXPECT_NE(out.find("hour = 20"), std::string::npos) << out;
    GameTimer->date.AddHours(20);
    EXPECT_EQ(WriteBlock().find("queued_events"), std::string::npos);

    // A file without the key loads with an empty queue.
    ASSERT_EQ(0, ReadBlock("}"));
    EXPECT_TRUE(GlobalData.queuedEvents.IsEmpty());
}

TEST_F(GlobalDataBlockTest, QueuedEventsReportTheirBadEntries)
{
    struct Case {
        const char* body;
        int32_t result;
        int32_t records;
        const char* message;
    };
    // A fault costs more the further out it lies. An unknown key inside an event is passed over
    // and the event goes on, so id = 2 is still read. An unknown key between events ends the list,
    // and the event after it fails as a globaldata statement. An event that breaks off at the end
    // of the file still counts as a record.
    const Case cases[] = {
        {"queued_events = { event = { tag = GER colour = 3 id = 2 } } }", 0, 1,
         "Unknown string in queued events list!"},
        // The entry after the bad one is read as a globaldata statement.
        {"queued_events = { event = { tag = GER } bogus = 1 event = { } } }", -2, 1,
         "Invalid entry in Queued Events list"},
        {"queued_events = { event = 4 event = { id = 1 } } }", 0, 1, "No Left Curly"},
        {"queued_events = 4 }", 0, 0, "no left curly"},
        {"queued_events = { event = { tag = GER", -2, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::remove("savedebug.txt");
        detail::ResetLogState();
        EXPECT_EQ(c.result, ReadBlock(c.body));
        EXPECT_EQ(c.records, GlobalData.queuedEvents.GetCount());
        if (c.message) {
            // The search minds upper and lower case, so "No Left Curly" for a single event and "no
            // left curly" for the list as a whole show which level reported the missing brace.
            EXPECT_NE(DebugLog().find(c.message), std::string::npos) << DebugLog();
        }
    }
}

TEST_F(GlobalDataBlockTest, SavedStartDateMovesTheClockAndRulesAreSwitched)
{
    ASSERT_EQ(0, ReadBlock("startdate = { year = 1940 month = march day = 4 hour = 5 }"
                           " enddate = { year = 1950 }"
                           " rules = { production = no technology = no colour = yes intelligence = maybe } }"));
    // Months count from 0, so march is 2. The saved start date goes to two places, the running
    // clock and GlobalData.startDate, and the two must agree after a load.
    EXPECT_EQ(CGameDate(5, 4, 2, 1940).TotalHours(), GameTimer->date.TotalHours());
    EXPECT_EQ(CGameDate(5, 4, 2, 1940).TotalHours(), GlobalData.startDate.TotalHours());
    EXPECT_EQ(1950, GlobalData.endDate.year);
    // In the order production, diplomacy, technology, convoy, intelligence. A rule given as maybe
    // is switched off like no, the two that are not named stay on, and the unknown key colour
    // changes nothing.
    const uint8_t expected[kGameRuleCount] = {0, 1, 0, 1, 0};
    for (int32_t r = 0; r < kGameRuleCount; ++r)
        EXPECT_EQ(expected[r], GameRuleSwitches[r]) << r;
    const std::string out = WriteBlock();
    EXPECT_NE(out.find("rules = { production = no diplomacy = yes technology = no convoy = yes intelligence = no }"),
              std::string::npos)
        << out;
    // The end date is cleared by every read.
    ASSERT_EQ(0, ReadBlock("}"));
    EXPECT_EQ(0, GlobalData.endDate.TotalHours());
}

TEST_F(GlobalDataBlockTest, AlliancesFactionsAndTheirIds)
{
    // The session creates the factions in this order; each takes two dynamic ids.
    GlobalData.axis = new CAxisAlliance();
    GlobalData.comintern = new CCominternAlliance();
    GlobalData.allies = new CAlliesAlliance();
    const uint32_t axisId = GlobalData.axis->GetId().id;
    EXPECT_EQ(axisId + 2, uint32_t(GlobalData.comintern->GetId().id));
    EXPECT_EQ(axisId + 4, uint32_t(GlobalData.allies->GetId().id));

    // The last alliance has a number instead of a block: it is reported in the log and adds
    // nothing to the list, and reading still ends with 0.
    ASSERT_EQ(0, ReadBlock("axis = { participant = { GER } } allies = { participant = { ENG FRA } }"
                           " alliance = { participant = { U00 } } alliance = 3 }"));
    ASSERT_EQ(3, GlobalData.alliances.GetCount());
    // The axis block fills the faction object that already exists and puts that same object in the
    // list. A plain alliance block creates a new object instead, with a dynamic id since the block
    // gives none.
    EXPECT_EQ(GlobalData.axis, GlobalData.alliances.head->value);
    EXPECT_EQ(kGer, GlobalData.axis->GetLeader());
    EXPECT_EQ(kFra, GlobalData.allies->members.tail->value);
    CAlliance* fourth = GlobalData.alliances.tail->value;
    EXPECT_FALSE(fourth->IsAxis() || fourth->IsAllies() || fourth->IsComintern());
    EXPECT_GE(uint16_t(fourth->GetId().kind), kKindDynamicBase);
    EXPECT_NE(DebugLog().find("No Left Curly"), std::string::npos);

    const std::string out = WriteBlock();
    // Each with its id first; the factions keep an empty name.
    EXPECT_NE(out.find("axis = { id = { type = 4712 id = " + std::to_string(axisId) +
                       " } defensive = no participant = { GER } }"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("defensive = no participant = { ENG FRA } }"), std::string::npos) << out;
    EXPECT_NE(out.find("alliance = { id = { type = 4712 id = " + std::to_string(fourth->GetId().id) +
                       " } defensive = no participant = { U00 } }"),
              std::string::npos)
        << out;
    // Comintern was never read: it is not in the list and not written.
    EXPECT_EQ(out.find("comintern"), std::string::npos);
    // TearDown deletes only the alliances in the list. A faction that was not read is not there,
    // so it has to be deleted here; deleting it without asking the list first could free it twice.
    if (!GlobalData.alliances.Contains(GlobalData.comintern))
        delete GlobalData.comintern;
    // The list still holds the objects that were read and TearDown will delete them, so the
    // separate pointers are cleared before they dangle.
    GlobalData.axis = GlobalData.allies = GlobalData.comintern = nullptr;
}

TEST_F(GlobalDataBlockTest, NukedDormantLeadersAndDesc)
{
    // The two country keys fill firstCountry and secondCountry in the order they appear. The
    // dormant lists hold bare numbers, and the reader adds the kind that goes with the list: 10
    // for teams, 9 for ministers.
    ASSERT_EQ(0, ReadBlock("nuked = { country = \"GER\" country = \"ENG\" date = { year = 1945 month = july }"
                           " province = 17 colour = 2 }"
                           " dormant_teams = { 5 6 } dormant_ministers = { 9 } dormant_leaders = { }"
                           " leader = { id = { type = 6 id = 900 } rank = 2 skill = 3 }"
                           " leader = { id = { type = 6 id = 900 } }"
                           " desc = whatever }"));
    ASSERT_EQ(1, GlobalData.nuked.GetCount());
    const NukedRecord& n = GlobalData.nuked.head->value;
    EXPECT_EQ(kGer, n.firstCountry);
    EXPECT_EQ(kEng, n.secondCountry);
    EXPECT_EQ(17u, n.province);
    EXPECT_EQ(1945, n.date.year);
    EXPECT_EQ(6, n.date.month);
    EXPECT_EQ(2, GlobalData.GetDormantTeams()->GetCount());
    EXPECT_EQ(CObjectId(10, 6), GlobalData.GetDormantTeams()->tail->value);
    EXPECT_EQ(CObjectId(9, 9), GlobalData.GetDormantMinisters()->head->value);
    // The second block names a leader that exists: no second one.
    ASSERT_EQ(1, GlobalData.leaders.GetCount());
    EXPECT_EQ(CObjectId(6, 900), GlobalData.leaders.head->value->GetId());
    // The text of desc here is not the one that gets written, yet it sets the flag; the writer
    // then prints the fixed text "fantasy".
    EXPECT_TRUE(AllProvincesFlag);

    const std::string out = WriteBlock();
    EXPECT_NE(out.find("nuked = { country = \"GER\" country = \"ENG\" date = {"), std::string::npos) << out;
    EXPECT_NE(out.find("dormant_teams = { 5 6 }"), std::string::npos) << out;
    EXPECT_NE(out.find("desc = \"fantasy\""), std::string::npos) << out;
}

// Compares two printings and not the input with a printing, because the input leaves out ids and
// has its keys in another order than the writer. The first printing is the reference that the
// second read has to reproduce exactly, ids included.
TEST_F(GlobalDataBlockTest, ReadWriteReadIsIdentical)
{
    GlobalData.CreateGlobalFlags();
    GlobalData.axis = new CAxisAlliance();
    GlobalData.comintern = new CCominternAlliance();
    GlobalData.allies = new CAlliesAlliance();
    ASSERT_EQ(0, ReadBlock("startdate = { year = 1937 month = may day = 3 hour = 2 }"
                           " enddate = { year = 1947 }"
                           " rules = { diplomacy = no convoy = no }"
                           " desc = \"fantasy\""
                           " axis = { participant = { GER } } comintern = { participant = { FRA } }"
                           " allies = { participant = { ENG } } alliance = { participant = { U00 U01 } }"
                           " weather = { static = yes }"
                           " war = { attackers = { participant = { GER } } defenders = { participant = { ENG FRA } } }"
                           " dormant_teams = { 1 2 } dormant_ministers = { 3 } dormant_leaders = { 4 }"
                           " treaty = { id = { type = 4800 id = 31 } type = non_aggression country = GER"
                           " country = FRA startdate = { year = 1936 month = march } expirydate = { year = 1938 }"
                           " oil = -2.5 money = 10 efficiency = 0.75 cancel = no }"
                           " treaty = { type = trade country = ENG country = GER expirydate = { year = 2036 }"
                           " supplies = 100 }"
                           " flags = { war_started = 1 Mob2 = yes quiet = -3 }"
                           " leader = { id = { type = 6 id = 77 } rank = 1 skill = 4 experience = 85.5 trait = 5 }"
                           " leader = { id = { type = 6 id = 78 } }"
                           " manpower = { GER = 10 ENG = -4 } submarine = { FRA = 2 }"
                           " nuked = { country = \"GER\" country = \"FRA\" date = { year = 1944 } province = 3 }"
                           " queued_events = { event = { tag = ENG id = 5 hour = 100 } } }"));
    const std::string first = WriteBlock();
    for (const char* key : {"startdate", "enddate", "rules", "desc", "treaty", "axis", "comintern", "allies",
                            "alliance", "weather", "war", "flags", "dormant_teams", "dormant_ministers", "dormant_leaders", "leader",
                            "manpower", "submarine", "nuked", "queued_events"})
        EXPECT_NE(first.find(std::string(key) + " = "), std::string::npos) << key;
    // A new game: the factions afresh, every list empty.
    GlobalData.alliances.DeleteAll();  // the three factions were read, so the list holds them
    GlobalData.axis = new CAxisAlliance();
    GlobalData.comintern = new CCominternAlliance();
    GlobalData.allies = new CAlliesAlliance();
    // The wars, leaders, treaties, flags and dormant lists are emptied by hand, so that what
    // follows comes from the printed text alone. The nuked records, queued events and loss tables
    // are left filled on purpose of the check: the read has to replace them, since a second copy
    // of the nuked record would make the printings differ.
    GlobalData.wars.DeleteAll();
    GlobalData.leaders.DeleteAll();
    GlobalData.treaties.DeleteAll();
    GlobalData.CreateGlobalFlags();
    GlobalData.DestroyDormantLists();
    GlobalData.CreateDormantLists();
    ClearWeatherPatterns();
    ASSERT_EQ(0, ReadBlock(Body(first)));
    EXPECT_EQ(first, WriteBlock());
    // What the second read holds, beyond its printing.
    ASSERT_EQ(2, GlobalData.treaties.GetCount());
    const CTreaty* nap = GlobalData.treaties.head->value;
    EXPECT_EQ(CObjectId(4800, 31), nap->GetId());
    EXPECT_EQ(kTreatyNonAggression, nap->GetType());
    EXPECT_EQ(kFra, nap->GetSecondCountry());
    EXPECT_FLOAT_EQ(-2.5f, nap->goods[kResourceOil]);
    EXPECT_FLOAT_EQ(0.75f, nap->efficiency);
    EXPECT_EQ(0, nap->cancellable);
    EXPECT_EQ(1936, nap->start_date.year);
    EXPECT_EQ(3u, GlobalData.globalFlags->GetCount());
    EXPECT_EQ(-3, GlobalData.globalFlags->GetValue("quiet"));
    // Flag names are found whatever their case, and yes counts as set just as a number does.
    EXPECT_TRUE(GlobalData.globalFlags->IsSet("MOB2"));
    ASSERT_EQ(2, GlobalData.leaders.GetCount());
    const CLeader* leader = GlobalData.leaders.head->value;
    EXPECT_EQ(1, leader->rank);
    EXPECT_EQ(4, leader->skill);
    EXPECT_FLOAT_EQ(85.5f, leader->experience);
    EXPECT_EQ(5u, leader->traits);
    GlobalData.axis = GlobalData.allies = GlobalData.comintern = nullptr;
}

TEST_F(GlobalDataBlockTest, TreatyBlocksAreReadIntoTradeTreatiesAndWrittenInKeyOrder)
{
    // The keys stand in a different order from the one the writer uses, and the goods too, so this
    // also shows that reading does not depend on order.
    ASSERT_EQ(0, ReadBlock("treaty = { country = GER type = war expirydate = { year = 1941 month = may }"
                           " energy = 3 supplies = -4 metal = 1 money = 2 rare_materials = 5 oil = 6"
                           " efficiency = 1.5 cancel = yes }"
                           " treaty = { } }"));
    ASSERT_EQ(2, GlobalData.treaties.GetCount());
    CTreaty* peace = GlobalData.treaties.head->value;
    EXPECT_EQ(kTreatyPeace, peace->GetType());  // any other keyword is a peace treaty
    EXPECT_EQ(kGer, peace->GetFirstCountry());
    EXPECT_EQ(0u, peace->GetSecondCountry());  // a single country leaves the second at 0
    // Indexed by resource: oil, energy, metal, rare materials, money, supplies. The written block
    // has another order, with supplies second, so the two must not be mixed up when a resource is
    // added.
    const float goods[6] = {6, 3, 1, 5, 2, -4};
    for (int32_t g = 0; g < kResourceCount; ++g)
        EXPECT_FLOAT_EQ(goods[g], peace->goods[g]) << g;
    EXPECT_EQ(1, peace->cancellable);
    // No id: a new dynamic one each.
    CTreaty* empty = GlobalData.treaties.tail->value;
    EXPECT_GE(peace->GetId().kind, kKindDynamicBase);
    EXPECT_NE(peace->GetId(), empty->GetId());
    // The block left empty is the trade treaty it was initialised as, from today for 100 years.
    EXPECT_EQ(kTreatyTrade, empty->GetType());
    // The stopped clock stands in 1936, and 100 years on is 2036.
    EXPECT_EQ(2036, empty->expiry.year);

    const std::string out = WriteBlock();
    EXPECT_NE(out.find("type = peace country = GER country = "), std::string::npos) << out;
    EXPECT_NE(out.find("expirydate = { year = 1941 month = may day = 0 hour = 0 }"
                       " oil = 6 supplies = -4 rare_materials = 5 metal = 1 energy = 3 money = 2 }"),
              std::string::npos)
        << out;
    // Efficiency only below 1, cancel only when cleared; treaties before the alliances.
    EXPECT_EQ(out.find("efficiency"), std::string::npos);
    EXPECT_EQ(out.find("cancel"), std::string::npos);
    // No alliance is read in this test, so the weather block serves as the mark that the treaties
    // have to precede.
    EXPECT_LT(out.find("treaty = "), out.find("weather = "));
    // The missing second country reads back as none.
    GlobalData.treaties.DeleteAll();
    ASSERT_EQ(0, ReadBlock(Body(out)));
    EXPECT_EQ(0u, GlobalData.treaties.head->value->GetSecondCountry());
    // Equal text does not mean equal treaties: the efficiency of 1.5 is not printed, so its loss
    // in the round trip cannot show here.
    EXPECT_EQ(out, WriteBlock());
}

// A peace offer waiting for its answer: its block after the wars, read back as written; entries
// off the map or of no country go, and so does an offer of a war or countries the file lacks.
TEST_F(GlobalDataBlockTest, PendingPeaceOffersAreReadAfterTheirWarAndWrittenBack)
{
    // The size of the map decides which provinces of an offer count: with 8, the numbers 3, 5 and
    // 7 are on it and 9 is not.
    CreateProvinceArray(8);
    const std::string war = "war = { id = { type = 4712 id = 60 } attackers = { participant = { GER } }"
                            " defenders = { participant = { ENG FRA } } }";
    // Provinces and new owners are paired by position, and a bad half drops the pair: 3 goes to
    // GER, 9 and 0 fall out together with ENG and GER, 5 keeps owner 0, and 7 falls out because
    // QQQ is no country. Dropping a value from one list alone would shift the owners of the
    // provinces after it.
    ASSERT_EQ(0, ReadBlock(war +
                           " peace = { id = { type = 4712 id = 61 } war = { type = 4712 id = 60 } from = GER to = ENG"
                           " type = 1 provinces = { \"3\" 9 0 5 7 } newowners = { GER ENG GER 0 QQQ }"
                           " seperatefrom = yes demanding = yes puppet = yes access = no value = 12.5"
                           " points = 90 continent = 2 colour = 3 }"
                           " peace = { war = { type = 4712 id = 99 } from = GER to = ENG provinces = { 1 } }"
                           " peace = { war = { type = 4712 id = 60 } from = GER to = GER }"
                           " peace = 4 }"));
    ASSERT_EQ(1, GlobalData.peaceOffers.GetCount()) << "an unknown war or one country alone keeps no offer";
    const CPeace* offer = GlobalData.peaceOffers.head->value;
    EXPECT_EQ(CObjectId(4712, 61), offer->GetId());
    EXPECT_EQ(CObjectId(4712, 60), offer->war);
    EXPECT_EQ(kGer, offer->from);
    EXPECT_EQ(kEng, offer->to);
    EXPECT_EQ(1u, offer->type);
    EXPECT_EQ((std::vector<uint32_t>{3, 5}), offer->provinces) << "9 lies off the map, 0 is none, QQQ no country";
    EXPECT_EQ((std::vector<uint32_t>{kGer, 0}), offer->new_owners) << "0: the receiving party's country";
    EXPECT_EQ(1, offer->separate_from);
    EXPECT_EQ(0, offer->separate_to);
    EXPECT_EQ(1, offer->demanding);
    EXPECT_EQ(1, offer->puppet_term);
    EXPECT_FLOAT_EQ(12.5f, offer->value);
    EXPECT_EQ(90, offer->points);
    EXPECT_EQ(2, offer->continent);
    const std::string log = DebugLog();
    for (const char* message : {"Illegal province id", "Illegal tag", "Peace : Unexpected field", "No Left Curly",
                                "Peace offer of no war or of one country in in.txt"})
        EXPECT_NE(log.find(message), std::string::npos) << message;

    const std::string first = WriteBlock();
    const size_t at = first.find("peace = ");
    ASSERT_NE(at, std::string::npos) << first;
    EXPECT_LT(first.find("attackers = "), at) << "the war first";
    // The search starts at the peace block, so a match cannot come from anything printed before
    // it.
    EXPECT_NE(first.find("provinces = { 3 5 } newowners = { GER 0 }", at), std::string::npos) << first;
    // With both the offer and its war gone, the second read has to rebuild the two from the text
    // and join them again by the war's id.
    GlobalData.peaceOffers.DeleteAll();
    GlobalData.wars.DeleteAll();
    ASSERT_EQ(0, ReadBlock(Body(first)));
    ASSERT_EQ(1, GlobalData.peaceOffers.GetCount());
    EXPECT_EQ(CObjectId(4712, 61), GlobalData.peaceOffers.head->value->GetId()) << "the offer keeps its id";
    EXPECT_EQ(first, WriteBlock());
    // Once its war has ended the offer is not written.
    GlobalData.wars.DeleteAll();
    EXPECT_EQ(WriteBlock().find("peace = "), std::string::npos);
    // The offers and the province array are particular to this test and so are undone in it; the
    // fixture's TearDown names neither.
    GlobalData.peaceOffers.DeleteAll();
    DestroyProvinceArray();
}

TEST_F(GlobalDataBlockTest, LeaderBlocksChangeTheLeadersThatExist)
{
    auto* known = new CLeader(CObjectId(kKindLeader, 900));
    known->rank = 2;
    GlobalData.leaders.AddTail(known);
    // Two blocks name leader 900, who already exists, so both change the same object one after the
    // other, and a key that a block leaves out keeps its value. Ids 901 and 902 are unknown and
    // make new leaders, added at the tail in that order.
    ASSERT_EQ(0, ReadBlock("leader = { id = { type = 6 id = 900 } rank = 0 skill = 12 trait = 9 }"
                           " leader = { id = { type = 6 id = 900 } experience = -4 rank = 7 }"
                           " leader = { id = { type = 6 id = 901 } skill = 2 }"
                           " leader = { id = { type = 6 id = 902 } rank = 1 } }"));
    ASSERT_EQ(3, GlobalData.leaders.GetCount());
    EXPECT_EQ(0, known->rank);  // rank 7 is refused
    // A skill above the highest level is cut down to 10, whereas a rank out of range is refused
    // and the old rank stays.
    EXPECT_EQ(10, known->skill);
    EXPECT_FLOAT_EQ(0.0f, known->experience);  // raised to 600 by the skill, then set to 0
    EXPECT_EQ(9u, known->traits);
    EXPECT_NE(DebugLog().find("Leader rank 7 out of range"), std::string::npos) << DebugLog();
    CLeader* fresh = GlobalData.leaders.head->next->value;
    EXPECT_EQ(CObjectId(kKindLeader, 901), fresh->GetId());
    // A new leader must also be known to the lookup by id, and as the same object, not merely
    // stand in the list.
    EXPECT_EQ(fresh, FindLeaderById(CObjectId(kKindLeader, 901)));
    EXPECT_FLOAT_EQ(20.0f, fresh->experience);  // the threshold of level 2
    // An excluded leader is not written.
    GlobalData.leaders.tail->value->excluded = 1;
    const std::string out = WriteBlock();
    // Neither leader prints an experience: 900 has 0, and 901 has just the 20 that skill 2 gives
    // by itself. The 85.5 of the round trip test, which lies off the threshold, does have to come
    // back. The rank of 901 was not given and is left out too.
    EXPECT_NE(out.find("leader = { id = { type = 6 id = 900 } rank = 0 skill = 10 trait = 9 }"), std::string::npos)
        << out;
    EXPECT_NE(out.find("leader = { id = { type = 6 id = 901 } skill = 2 }"), std::string::npos) << out;
    EXPECT_EQ(out.find("id = 902"), std::string::npos) << out;
}

TEST_F(GlobalDataBlockTest, FlagsAreReadIntoTheGlobalSetAndAlwaysWritten)
{
    // Between games there is no set: the block is passed over and an empty one written.
    ASSERT_EQ(0, ReadBlock("flags = { a = 1 } }"));
    EXPECT_NE(WriteBlock().find("flags = { }"), std::string::npos);
    GlobalData.CreateGlobalFlags();
    ASSERT_EQ(0, ReadBlock("flags = { b = 2 A = 1 } flags = { c = 3 } flags = 4 }"));
    // A second flags block adds to the set and does not replace it: b and A from the first, c from
    // the second. The one without a brace adds nothing. In print the names are sorted and keep
    // their case.
    EXPECT_EQ(3u, GlobalData.globalFlags->GetCount());
    const std::string out = WriteBlock();
    EXPECT_NE(out.find("flags = { A = 1 b = 2 c = 3 }"), std::string::npos) << out;
    // No war is read in this test, so the left side is 0 and the line only asks that flags comes
    // after the start; with a war block present it would have to precede the flags.
    EXPECT_LT(out.find("war = ") == std::string::npos ? 0 : out.find("war = "), out.find("flags = "));
    EXPECT_LT(out.find("flags = "), out.find("dormant_teams = "));
}

TEST_F(GlobalDataBlockTest, BrokenInputIsReportedAndNeverCrashes)
{
    struct Case {
        const char* body;
        int32_t result;
        const char* message;
    };
    // A result of 0 means that reading found its way to the closing brace despite the fault. In
    // "treaty = { country = GER colour = 2 } }" the treaty ends at colour, and the next brace
    // already closes globaldata, hence 0. With oil = 3 after the unknown key, oil is taken for a
    // globaldata statement, and the result is -2.
    const Case cases[] = {
        {"startdate = 1936 }", 0, "No Left Curly"},
        {"enddate = \"x\" }", 0, "No Left Curly"},
        {"war = 2 }", 0, "No Left Curly"},
        {"treaty = 2 }", 0, "No Left Curly"},
        {"leader = 2 }", 0, "No left curly"},
        {"leader = { id = 5 colour = 1 } }", 0, "Leader : unexpected field"},
        {"nuked = { date = 3 } }", 0, "No Left Curly"},
        {"bogus = 1 startdate = { year = 1999 } }", -2, "Globals : Unexpected field"},
        {"rules = { production = no", -2, nullptr},
        {"nuked = { country = \"GER\"", -2, nullptr},
        {"dormant_teams = { 1 x 2 } }", 0, nullptr},
        {"dormant_leaders = { 1 2", -2, nullptr},
        {"startdate = { year = 1936 }", -2, nullptr},
        {"", -2, nullptr},
        {"weather = 3 }", 0, nullptr},
        {"treaty = { country = GER } flags = { a = 1 } sunk = { x = 1 } minister = { id = 1 } }", 0, nullptr},
        // The treaty reader stops at a key it does not know; the rest is read as globaldata.
        {"treaty = { country = GER colour = 2 } }", 0, "Illegal thingie"},
        {"treaty = { colour = 2 oil = 3 } }", -2, "Globals : Unexpected field"},
        {"treaty = { startdate = 1936 } }", 0, "No Left Curly"},
        {"treaty = { oil = 1 oil = 2 } }", 0, "Duplicated section [oil] in in.txt, line 2."},
        {"treaty = { country = GER expirydate = { year = 1940", -2, nullptr},
        {"treaty = { country = GER", -2, nullptr},
        {"flags = { a = 1 b", -2, nullptr},
        {"flags = { a = 1 a = 2 } }", 0, "Flag [a] already present in 'flags' section in in.txt"},
        {"leader = { id = { type = 6 id = 5 } rank = x skill = 3", -2, nullptr},
        {"leader = { id = { type = 6 id = 5 } rank = 1 trait = 3 colour = 1 } }", 0, "Leader : unexpected field"},
    };
    // The case with flag a given twice needs a set to read into; without one the flags block would
    // be passed over and no message logged.
    GlobalData.CreateGlobalFlags();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::remove("savedebug.txt");
        detail::ResetLogState();
        // Several cases use the same leader id or look for a treaty in the output, so the objects
        // of the case before must be gone, or they would be changed or found in place of new ones.
        GlobalData.treaties.DeleteAll();
        GlobalData.leaders.DeleteAll();
        GlobalData.DeleteSunkShips();
        // The error count runs on through the cases, so a case compares it with the value before
        // its own read and not with zero.
        const int32_t before = ExternalErrorCount;
        EXPECT_EQ(c.result, ReadBlock(c.body));
        // Whatever was read before the fault is kept and written again.
        const std::string out = WriteBlock();
        // Holds even for bodies that break off inside the treaty: the part that names GER is
        // enough for a treaty that is kept and written.
        if (std::strstr(c.body, "treaty = { country = GER")) {
            EXPECT_NE(out.find("treaty = {"), std::string::npos) << out;
        }
        if (c.message) {
            EXPECT_NE(DebugLog().find(c.message), std::string::npos) << DebugLog();
            EXPECT_GT(ExternalErrorCount, before);
        }
    }
    GlobalData.DeleteSunkShips();
    // The unexpected field stopped the block before the date that follows it.
    EXPECT_NE(GameTimer->date.year, 1999);
}

}  // namespace
