/*
 * Checks how events files become stored events: parsing fields, reporting faults, filing random
 * and invention events in their tables and scheduling the first check of dated ones. A test writes
 * a small file, has the store parse it against a clock stopped at a known day, and then looks at
 * the store, the scheduler and the log. Filing uses up random numbers in file order, so the test
 * of first checks replays the same seed by hand. The error counter, validation switch and day
 * counter are globals that the tests set themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "events/EventAction.h"
#include "events/EventDatabase.h"
#include "platform/Random.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

class EventStoreTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        qvtest::StartStoppedClock();
        // Hour, day, month and year, with day and month counted from zero. Which events count as
        // obsolete depends on this day.
        GameTimer->date = CGameDate(0, 9, 2, 1938);  // 10 March 1938
        qvtest::WriteFile("gfx/events_pics/events_empty.bmp", "BM");
        ResetObjectRegistries(kNullId, 0);
        store = std::make_unique<CEventDatabase>();
    }
    void TearDown() override
    {
        store.reset();
        // Parsing leaves requests in the global scheduler, and popping one passes its ownership
        // on, so it is deleted here.
        while (CKVEvent* e = Scheduler.PopMin())
            delete e;
        ResetObjectRegistries(kNullId, 0);
        qvtest::EndStoppedClock();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    /** Reads the events file written with the text. */
    void Read(const std::string& text, const char* name = "events.txt")
    {
        qvtest::WriteFile(name, text);
        store->Parse(name);
    }
    std::string Log() { return qvtest::ReadFile("savedebug.txt"); }
    // Empties the schedule and returns raw pointers that the calling test has to delete. They come
    // by due date, not in file order.
    std::vector<CKVEvent*> Requests()
    {
        std::vector<CKVEvent*> all;
        while (CKVEvent* e = Scheduler.PopMin())
            all.push_back(e);
        return all;
    }
    std::unique_ptr<CEventDatabase> store;
};

TEST_F(EventStoreTest, EventBlockFields)
{
    Read("event = { id = 1 name = AI_EVENT country = GER\n"
         "  action_c = { name = THIRD }\n  action_a = { name = FIRST command = { type = endgame } }\n"
         "  style = 2 persistent = yes save_date = yes province = 12 }\n");
    ASSERT_EQ(store->events.GetCount(), 1);
    const CScriptedEvent* e = store->events.head->value;
    EXPECT_EQ(e->GetNumber(), 1u);
    // No key in the block sets this flag; it follows from the name AI_EVENT.
    EXPECT_TRUE(e->computerOnly);
    EXPECT_STREQ(e->name, "AI_EVENT");
    ASSERT_EQ(e->actions.GetCount(), 2);
    // Actions are indexed in the order they are read, not by their letter, so action_c is number 0
    // here.
    EXPECT_STREQ(e->GetAction(0)->name, "THIRD");
    EXPECT_STREQ(e->GetActionName(1), "FIRST");
    EXPECT_TRUE(e->HasEndgameCommand());
    EXPECT_EQ(e->style, 2);
    EXPECT_TRUE(e->persistent && e->save_date);
    EXPECT_EQ(e->province, 12);
    // The tag GER is turned into the country's number in the table.
    EXPECT_EQ(e->country, 3u);
    // No warning for the computer's name, only the untranslated action names.
    EXPECT_EQ(Log().find("[name]"), std::string::npos) << Log();
    EXPECT_EQ(ExternalErrorCount, 0) << Log();
}

TEST_F(EventStoreTest, LongTextsAreCutToTheirFields)
{
    const std::string longName(300, 'n'), longDesc(5000, 'd');
    for (const auto& [key, text] : {std::pair<const char*, const std::string*>{"LONG_NAME", &longName},
                                    std::pair<const char*, const std::string*>{"LONG_DESC", &longDesc}}) {
        // The terminator is copied too, hence the extra byte. The test does not free the copy; it
        // hands it to TextDB.
        char* copy = new char[text->size() + 1];
        std::memcpy(copy, text->c_str(), text->size() + 1);
        TextDB.Set(key, copy);
    }
    Read("event = { id = 3 name = LONG_NAME desc = LONG_DESC }\n");
    // Clearing the texts before the checks shows that the event holds its own copies and does not
    // point into the table.
    TextDB.Clear();
    const CScriptedEvent* e = store->FindEvent(3);
    ASSERT_NE(e, nullptr);
    // 300 characters are cut to 255 and 5000 to 4095, which with the terminator makes 256 and
    // 4096.
    EXPECT_EQ(std::string(e->name), longName.substr(0, 255));
    EXPECT_EQ(std::string(e->desc), longDesc.substr(0, 4095));
}

/** The fault lines that count an error. */
int32_t ErrorLines(const std::vector<std::string>& lines)
{
    // Searching backwards from position 0 can match only at the very start of the line. Warnings
    // and information lines are left out because they do not raise the error counter.
    return static_cast<int32_t>(std::count_if(lines.begin(), lines.end(),
                                              [](const std::string& l) { return l.rfind("\tERROR : ", 0) == 0; }));
}

TEST_F(EventStoreTest, BlockChecksUnderValidation)
{
    using Lines = std::vector<std::string>;
    const char* const fixedDate = "(no offset or deathdate are required to trigger events on a fixed date)";
    struct Case {
        const char* block;
        Lines lines;
    } cases[] = {
        {"id = 2 date = { year = 1939 month = march day = 1 } deathdate = { year = 1939 month = march day = 2 } offset = 5",
         {std::string("\tERROR : date = (deathdate - 1 day), offset set to 5 ") + fixedDate +
          " for event '' (2) in events.txt, line < 2.\n"}},
        {"id = 3 date = { year = 1939 } deathdate = { year = 1939 }",
         {"\tERROR : Missing offset for event '' (3) in events.txt, line < 2.\n",
          std::string("\tERROR : date = deathdate ") + fixedDate + " for event '' (3) in events.txt, line < 2.\n"}},
        {"id = 4 offset = 3", {"\tERROR : Missing date (but defined offset) for event '' (4) in events.txt, line < 2.\n"}},
        {"id = 5 style = 7", {"\tERROR : Invalid event style [7] defined [valid values: 0, 1, 2] in events.txt, line 1.\n"}},
        {"id = 6 persistent = maybe",
         {"\tERROR : Incorrect value [maybe] for a Boolean (yes or no are accepted) parameter [persistent] in events.txt, "
          "line 1!\n"}},
        {"id = 7 picture = \"\"", {"\tERROR : No event picture defined for event '' (7) in events.txt\n"}},
        {"id = 8 picture = nowhere", {"\tERROR : Event picture (nowhere) for event '' (ID 8) in events.txt not found!\n"}},
        // An untranslated name is warned about, not counted.
        {"name = X", {"\tWARNING : Invalid String ID [name];X\n", "\tERROR : Missing ID for event 'X' in events.txt, line < 2.\n"}},
        {"id = 9 trigger = { } trigger = { }", {"\tERROR : Duplicated section [trigger] in events.txt, line 1.\n"}},
    };
    for (const Case& c : cases) {
        // The log and the counter start afresh for each block; the store does not, so its events
        // pile up and can still be looked up after the loop.
        qvtest::FreshLog();
        ExternalErrorCount = 0;
        Read(std::string("event = { ") + c.block + " }\n");
        const Lines lines = qvtest::ReportLines(Log());
        EXPECT_EQ(lines, c.lines) << c.block;
        // Derived from the expected lines: the block with the untranslated name logs two but
        // counts one.
        EXPECT_EQ(ExternalErrorCount, ErrorLines(c.lines)) << c.block;
    }
    const CScriptedEvent* styled = store->FindEvent(5);
    ASSERT_NE(styled, nullptr);
    // The bad style 7 is reported and replaced by 0, and the event is kept.
    EXPECT_EQ(styled->style, 0);
}

TEST_F(EventStoreTest, FilingAndFirstChecks)
{
    plat::SeedRandom(1234);
    Read("event = { id = 10 country = ENG date = { year = 1938 month = march day = 9 } }\n"   // today: obsolete
         "event = { id = 11 country = ENG date = { year = 1938 month = march day = 10 } offset = 4\n"
         "          deathdate = { year = 1939 } }\n"
         "event = { id = 12 random = yes }\n"
         "event = { id = 13 invention = yes }\n"
         "event = { id = 14 date = { year = 1938 month = april } offset = 2 deathdate = { year = 1940 } }\n"
         "event = { id = 15 tag = { GER ENG } date = { year = 1938 month = may } }\n");
    // Replays the draws in the order filing made them. Event 10 is obsolete and 12 and 13 only go
    // into tables, so none of them uses a number and the first draw belongs to event 11.
    plat::SeedRandom(1234);
    // The offset limits the spread: an offset of 4 puts the first check 0 to 3 days after the
    // date. The next draw is the seed carried in the request.
    const int32_t spread = plat::Random() % 4;
    const uint32_t drawEleven = static_cast<uint32_t>(plat::Random());
    // Event 14 names no country, so one spread is shared by all and then each of the 343 countries
    // gets a seed of its own.
    const int32_t spread14 = plat::Random() % 2;
    std::vector<uint32_t> draws14;
    for (int i = 0; i < 343; ++i)
        draws14.push_back(static_cast<uint32_t>(plat::Random()));
    // The list's countries in list order.
    const uint32_t drawGer = static_cast<uint32_t>(plat::Random());
    const uint32_t drawEng = static_cast<uint32_t>(plat::Random());

    ASSERT_EQ(store->randomEvents.size(), 1u);
    EXPECT_EQ(store->randomEvents[0], CObjectId(kKindScriptedEvent, 12));
    ASSERT_EQ(store->inventionEvents.size(), 1u);
    std::vector<CKVEvent*> requests = Requests();
    // One request for event 11, one per country for event 14 and two for the tag list of event 15.
    ASSERT_EQ(requests.size(), 1u + 343u + 2u);
    // Script days are stored as written, so day = 10 is one day after today, whose day is 9; day =
    // 9 in event 10 is today itself.
    CGameDate elevenDue(0, 10, 2, 1938);
    elevenDue.AddDays(spread);
    // A date without a day starts at day 0, the first of April.
    CGameDate fourteenDue(0, 0, 3, 1938);
    fourteenDue.AddDays(spread14);
    std::vector<std::pair<uint32_t, uint32_t>> seen;  // country, draw of event 14
    for (CKVEvent* e : requests) {
        EXPECT_EQ(e->GetType(), _CKVEVT_EXECUTE_EVENT_);
        // The fields add up to this size: the event's id at 14 and the country's at 20 take 6
        // bytes each, and the 4-byte seed at 26 ends at 30.
        EXPECT_EQ(e->GetDataSize(), 30);
        EXPECT_EQ(e->GetReceiver(), EventEngineAddress);
        if (e->GetId(14).id == 11) {
            EXPECT_EQ(e->GetId(20), CObjectId(kKindCountry, 1));
            EXPECT_EQ(e->GetU32(26), drawEleven);
            EXPECT_EQ(e->GetStamp().TotalHours(), elevenDue.TotalHours());
        } else if (e->GetId(14).id == 15) {
            EXPECT_EQ(e->GetU32(26), e->GetId(20).id == 3 ? drawGer : drawEng) << e->GetId(20).id;
            EXPECT_TRUE(e->GetId(20).id == 3 || e->GetId(20).id == 1) << e->GetId(20).id;
        } else {
            EXPECT_EQ(uint32_t(e->GetId(14).id), 14u);
            EXPECT_EQ(e->GetStamp().TotalHours(), fourteenDue.TotalHours());
            seen.push_back({uint32_t(e->GetId(20).id), e->GetU32(26)});
        }
        delete e;
    }
    // All these requests share one due date, so the test sorts by country instead of relying on
    // the order in which they were popped.
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), 343u);
    for (uint32_t c = 0; c < 343; ++c) {
        EXPECT_EQ(seen[c].first, c);
        EXPECT_EQ(seen[c].second, draws14[c]) << c;
    }
    EXPECT_NE(Log().find("\tINFO : Ignored - the event is obsolete, already fired or slept.\n"), std::string::npos);
}

TEST_F(EventStoreTest, FiredAndSleptAreNotScheduledAgain)
{
    // Both lists are filled before reading, since the decision whether to schedule is made while
    // the event is filed. Event 22 is the control that must still get through.
    store->history.AddTail(CObjectId(kKindScriptedEvent, 20));
    store->sleptEvents.AddTail(CObjectId(kKindScriptedEvent, 21));
    Read("event = { id = 20 country = ENG date = { year = 1939 } }\n"
         "event = { id = 21 country = ENG date = { year = 1939 } }\n"
         "event = { id = 22 country = ENG date = { year = 1939 } }\n");
    std::vector<CKVEvent*> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(uint32_t(requests[0]->GetId(14).id), 22u);
    for (CKVEvent* e : requests)
        delete e;
}

TEST_F(EventStoreTest, FileFaultsInBothModes)
{
    using Lines = std::vector<std::string>;
    // The two files include each other. Reading a.txt opens b.txt, whose include of a.txt is
    // refused, and then both go on, so events 31 and 30 are both stored.
    qvtest::WriteFile("a.txt", "include = b.txt\nevent = { id = 30 }\n");
    qvtest::WriteFile("b.txt", "include = a.txt\nevent = { id = 31 }\n");
    for (const bool validated : {true, false}) {
        ValidationSwitch = validated;
        qvtest::FreshLog();
        ExternalErrorCount = 0;
        // A new store each round, so the counts of events and parsed files are not mixed with
        // those of the other mode.
        store = std::make_unique<CEventDatabase>();
        store->Parse("a.txt");
        EXPECT_EQ(qvtest::ReportLines(Log()), Lines{"\tERROR : Events file [a.txt] includes itself (it is still being read)!\n"})
            << validated;
        EXPECT_EQ(ExternalErrorCount, 1) << validated;
        EXPECT_EQ(store->events.GetCount(), 2) << validated;
        // Only the name the game gave is listed: a save names it again, and it reads its includes.
        EXPECT_EQ(store->parsedFiles.GetCount(), 1) << validated;

        // The ways out of the game folder: a parent step with a backslash, one hidden after a
        // subfolder, an absolute path and a drive letter.
        for (const char* bad : {"..\\outside.txt", "db/../../x.txt", "/etc/passwd", "C:\\x.txt"}) {
            qvtest::FreshLog();
            ExternalErrorCount = 0;
            store->Parse(bad);
            EXPECT_EQ(qvtest::ReportLines(Log()),
                      Lines{std::string("\tERROR : Events file name [") + bad +
                            "] must be a relative path inside the game folder!\n"})
                << bad;
            EXPECT_EQ(ExternalErrorCount, 1) << bad;
        }
    }
    // The loop ends with validation off, and in that mode the unknown key further down would end
    // the program instead of being logged.
    ValidationSwitch = true;

    // A file named twice is read twice.
    ExternalErrorCount = 0;
    qvtest::WriteFile("c.txt", "event = { id = 32 }\n");
    store->Parse("c.txt");
    store->Parse("c.txt");
    // FindEvent gives back a single event, so copies are counted by walking the whole list; the
    // comparison adds 0 or 1.
    int32_t copies = 0;
    for (auto* n = store->events.head; n; n = n->next)
        copies += n->value->GetNumber() == 32;
    EXPECT_EQ(copies, 2);

    // Any other key ends the file, reported once.
    qvtest::FreshLog();
    ExternalErrorCount = 0;
    Read("colour = red\nevent = { id = 33 }\n");
    // Event 33 stands after the faulty key, so reading never reaches it.
    EXPECT_EQ(store->FindEvent(33), nullptr);
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(qvtest::ReportLines(Log()),
              Lines{"\tERROR : (unknown data defined in event database) 'colour = red' Line = 1 file = events.txt\n"});
}

TEST_F(EventStoreTest, TablesGrowPastTheirOldSize)
{
    // Even numbers become inventions and odd ones random events: 0 to 10000 holds 5001 even and
    // 5000 odd.
    for (uint32_t i = 0; i < 10001; ++i) {
        auto* e = new CScriptedEvent;
        (i % 2 ? e->random : e->invention) = 1;
        store->AddEvent(e);
    }
    EXPECT_EQ(store->randomEvents.size(), 5000u);
    EXPECT_EQ(store->inventionEvents.size(), 5001u);
    for (uint32_t i = 0; i < 10001; ++i) {
        auto* e = new CScriptedEvent;
        e->random = 1;
        store->AddEvent(e);
    }
    // The 5000 from the first loop plus 10001 more.
    EXPECT_EQ(store->randomEvents.size(), 15001u);
}

TEST_F(EventStoreTest, FiringDays)
{
    auto* kept = new CScriptedEvent;
    kept->SetId(40u);
    kept->save_date = 1;
    // Goes straight into the list and not through AddEvent, so nothing is filed or scheduled; only
    // the recording of the day is tested.
    store->events.AddTail(kept);
    GameDayCounter = 5;
    store->MarkEventFired(kept);
    GameDayCounter = 8;
    EXPECT_TRUE(store->HasOccurred(40));
    // Fired on day 5 and asked on day 8, so 3 days have passed. The limit is inclusive: 3 holds
    // and 4 does not.
    EXPECT_TRUE(store->HasOccurredDaysAgo(40, 3));
    EXPECT_FALSE(store->HasOccurredDaysAgo(40, 4));
    // One id twice: the first pair counts.
    auto* second = new EventDateRecord{40, 100};
    store->dates.AddTail(second);
    // The first pair still says 3 days, short of the 50 asked for.
    EXPECT_FALSE(store->HasOccurredDaysAgo(40, 50));
    // Marking an event that is already done works the other way round: afterwards it no longer
    // counts as having occurred.
    kept->done = 1;
    store->MarkEventFired(kept);
    EXPECT_FALSE(store->HasOccurred(40));
    // TearDown does not reset this counter, so the test does it.
    GameDayCounter = 0;
}

using EventStoreDeathTest = EventStoreTest;

// Googletest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this second name.
TEST_F(EventStoreDeathTest, UnknownKeyWithoutValidationEndsTheProgram)
{
    ValidationSwitch = false;
    qvtest::WriteFile("bad.txt", "event = { id = 50 colour = red }\n");
    // The parse runs in a child process, so the exit and any change to the store stay there and
    // the second file can be tried afterwards. The text is matched against the child's error
    // output.
    EXPECT_EXIT(store->Parse("bad.txt"), ::testing::ExitedWithCode(1), "unknown lhs in game-event");
    qvtest::WriteFile("top.txt", "colour = red\n");
    EXPECT_EXIT(store->Parse("top.txt"), ::testing::ExitedWithCode(1), "unknown data defined in event database");
}

}  // namespace
