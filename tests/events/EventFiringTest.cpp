/*
 * Drives scripted events from request to execution: a request sent to the event engine is checked
 * by the store, a passing check leaves the event pending as an offer, and a matching selection
 * marks it done and, on the host, runs the chosen action's commands. The fixture builds two
 * countries with provinces, a stopped clock and a store registered in GlobalData; its helpers hand
 * messages straight to HandleEvent, so no dispatch loop is needed. The scheduler, random state,
 * session pointer and constants are globals, so tests drain, reseed or reset them before
 * measuring, and set-up and tear-down must stay paired.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/StatementReader.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "events/EventAction.h"
#include "events/EventCommandExecutor.h"
#include "events/EventDatabase.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"
#include "support/TestProvinces.h"
#include "units/Leader.h"

namespace {

constexpr uint32_t kE = 5;      // the event's country
constexpr uint32_t kOther = 6;  // another player's country
constexpr uint32_t kProvinces = 12;

/** The generator's state after n draws from the seed. */
uint32_t StateAfter(uint32_t seed, int n)
{
    // The unsigned product wraps modulo 2^32, which is the generator's own step, so comparing
    // states counts draws exactly. One step from seed 0 gives 2531011; n = 0 gives the seed back.
    for (int i = 0; i < n; ++i)
        seed = seed * 214013u + 2531011u;
    return seed;
}

// Months count as 30 days and the hour is dropped, so the difference of two results is a whole
// number of days. Day 9 of month 2 in 1938 gives 9 + 30 * (2 + 12 * 1938) = 697749.
int32_t DayNumberOf(const CGameDate& d) { return d.day + 30 * (d.month + 12 * d.year); }

// The observer is a plain function with no link to the fixture, so its results land at namespace
// scope and SetUp must clear them for each test.
std::vector<int32_t> Executed;
void RecordCommand(const CEventCommand& command, uint32_t) { Executed.push_back(command.type); }

// Owns the store and the leaders; the countries and provinces are reached through globals and
// taken down by RemoveTestWorld. Tests may change the constants saved here, and any further global
// they change needs its own restore.
class EventFiringTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        qvtest::StartStoppedClock();
        qvtest::WriteFile("gfx/events_pics/events_empty.bmp", "BM");
        ResetObjectRegistries(kNullId, 0);
        // Copies of the constants that tests overwrite. TearDown writes them back, otherwise a
        // mode switched on in one test would still be on in the next.
        savedMod = GameConstants.mod;
        savedAi = GameConstants.ai;
        savedResearch = GlobalData.misc.research[4];
        provinces = qvtest::InstallTestProvinces(kProvinces);
        for (uint32_t id : {kE, kOther}) {
            CountryTable[id] = new CCountry(id);
            // Kind 0 makes both countries computer-run; a test that needs a human player changes
            // it.
            CountryControllerKind[id] = 0;
        }
        // E owns and controls 1..4 with manpower 3, 6, 7 and 10; 5 is owned but occupied.
        const int32_t manpower[] = {0, 3, 6, 7, 10, 9};
        // The manpower table is indexed by province id, so its first entry only fills the place of
        // id 0.
        for (uint32_t p = 1; p <= 5; ++p) {
            provinces[p].owner = CountryTable[kE];
            provinces[p].controller = p == 5 ? CountryTable[kOther] : CountryTable[kE];
            provinces[p].manpower = manpower[p];
            // Ids go in ascending order, and the target test relies on it: with 1 to 4 as
            // candidates, a draw with remainder 2 must mean province 3.
            CountryTable[kE]->owned_provinces.AddTail(p);
        }
        store = std::make_unique<CEventDatabase>();
        // The same store is registered globally, so code that looks it up there and code called
        // through the fixture work on one set of events.
        GlobalData.eventDatabase = store.get();
        EventCommandObserver = RecordCommand;
        Executed.clear();
    }
    void TearDown() override
    {
        EventCommandObserver = nullptr;
        // Some tests leave this pointing at a session on their own stack, which is gone by now. It
        // has to be null before the rest of the clean-up runs.
        DirectPlaySession = nullptr;
        GlobalData.eventDatabase = nullptr;
        store.reset();
        Drain();
        for (uint32_t id : {kE, kOther})
            CountryControllerKind[id] = 0;
        // The test owns its leaders: a deleted country would hand them to the game data's pool.
        CountryTable[kE]->leaders.RemoveAll();
        qvtest::RemoveTestWorld(provinces, kProvinces);
        // The country's list was emptied before the world was removed, so this is the one place
        // where the leaders are deleted.
        for (CLeader* l : leaders)
            delete l;
        GameConstants.mod = savedMod;
        GameConstants.ai = savedAi;
        GlobalData.misc.research[4] = savedResearch;
        ResetObjectRegistries(kNullId, 0);
        qvtest::EndStoppedClock();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    /** Reads the events file; the store files them as it would. */
    void Read(const std::string& text)
    {
        qvtest::WriteFile("events.txt", text);
        store->Parse("events.txt");
        // Parsing already schedules first checks for dated events. Dropping them means that
        // whatever a test finds later was caused by its own calls.
        Drain();
    }
    void Drain() { Scheduler.DeleteAll(); }
    // Takes the entries that wait for a date out of the scheduler and passes their ownership to
    // the caller. A second call finds nothing, so tests use it to reset between rounds as well.
    std::vector<std::unique_ptr<CKVEvent>> Dated()
    {
        std::vector<std::unique_ptr<CKVEvent>> all;
        while (CKVEvent* e = Scheduler.PopMin())
            all.emplace_back(e);
        return all;
    }
    // Takes the entries of the immediate queue, which the scheduler keeps apart from the dated
    // ones that Dated returns.
    std::vector<std::unique_ptr<CKVEvent>> Queued()
    {
        std::vector<std::unique_ptr<CKVEvent>> all;
        while (!Scheduler.IsQueueEmpty())
            all.emplace_back(Scheduler.Pop());
        return all;
    }
    CScriptedEvent* Event(uint32_t id) { return store->FindEvent(id); }
    void Request(uint32_t eventId, uint32_t country)
    {
        // The receiver decides the meaning of this message type: addressed to the engine it asks
        // for a check, while Offer addresses the event itself. The object lives on the stack, so
        // the handler must neither keep nor delete it.
        CKVEventExecution request(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
        request.Set(CObjectId(kKindScriptedEvent, eventId), CObjectId(kKindCountry, country), 1);
        store->HandleEvent(&request);
    }
    // Plays the part of an offer that has passed its check, going past the store to the event. The
    // seed in the message is what target resolution draws from, so a test picks it to control the
    // outcome.
    void Offer(uint32_t eventId, uint32_t country, uint32_t seed)
    {
        CKVEventExecution offer(_CKVEVT_EXECUTE_EVENT_, CObjectId(kKindScriptedEvent, eventId));
        offer.Set(CObjectId(kKindScriptedEvent, eventId), CObjectId(kKindCountry, country), seed);
        Event(eventId)->HandleEvent(&offer);
    }
    void Select(uint32_t eventId, uint32_t country, int32_t value)
    {
        // The chosen action travels as an unsigned number in the field that holds the seed in the
        // other two messages. Action 0 is the first in file order.
        CKVEventExecution selection(_CKVEVT_SET_EVENTSELECTION_, CObjectId(kKindScriptedEvent, eventId));
        selection.Set(CObjectId(kKindScriptedEvent, eventId), CObjectId(kKindCountry, country),
                      static_cast<uint32_t>(value));
        Event(eventId)->HandleEvent(&selection);
    }
    // Files the leader twice: in the country's list, where commands look for targets, and in the
    // fixture's vector, which owns it.
    CLeader* AddLeader(uint32_t id, int32_t loyalty)
    {
        auto* leader = new CLeader(CObjectId(kKindLeader, id));
        leader->loyalty = loyalty;
        leaders.push_back(leader);
        CountryTable[kE]->leaders.AddTail(leader);
        return leader;
    }
    std::string Log() { return qvtest::ReadFile("savedebug.txt"); }

    std::unique_ptr<CEventDatabase> store;
    CProvince* provinces = nullptr;
    std::vector<CLeader*> leaders;
    CMiscDerived<51> savedMod;
    CMiscDerived<37> savedAi;
    float savedResearch = 0.0f;
};

// The country of the events below is given by the requests (kE is the sixth table entry, no tag).
const char* const kFailing = "event = { id = 10 random = no date = { year = 1936 month = january day = 5 }\n"
                             "  deathdate = { year = 1937 month = january day = 0 } offset = 0\n"
                             "  trigger = { year = 1950 } action_a = { command = { type = money value = 1 } } }\n";

TEST_F(EventFiringTest, AFailingCheckWithOffsetZeroIsRetriedTheNextDay)
{
    Read(kFailing);
    // The trigger wants 1950 while the event dies in January 1937, so no day inside the window can
    // satisfy it and the check must fail without the event being out of date.
    Request(10, kE);
    auto dated = Dated();
    ASSERT_EQ(dated.size(), 1u);
    CGameDate tomorrow = Today();
    // With an offset of 0 the retry is still put one day ahead rather than on the day that just
    // failed.
    tomorrow.AddDays(1);
    EXPECT_EQ(dated[0]->GetReceiver(), EventEngineAddress);
    EXPECT_EQ(DayNumberOf(dated[0]->GetStamp()), DayNumberOf(tomorrow));
    // The numbers are byte positions in the message: the event's id starts at 14 and the country's
    // at 20. The retry has to name the same country as the request.
    EXPECT_EQ(dated[0]->GetId(20), CObjectId(kKindCountry, kE));
    EXPECT_TRUE(Queued().empty());  // no offer
}

TEST_F(EventFiringTest, ADoneEventIsSleptAndAClientChecksNothing)
{
    Read(kFailing);
    // A done event must be refused with a log line and must not be retried either, so the schedule
    // stays empty. The brackets in the message are empty because this event has no name.
    Event(10)->done = 1;
    Request(10, kE);
    EXPECT_NE(Log().find("Event number 10 [] couldn't be fired because it has been slept!\r\n"), std::string::npos);
    EXPECT_TRUE(Dated().empty());
    Event(10)->done = 0;
    CDirectPlaySession client;
    // An open session that is not the host makes this process a client. Checks belong to the host,
    // so the request must leave no retry behind.
    client.isOpen = 1;
    client.isHost = 0;
    DirectPlaySession = &client;
    // The state is compared as well as the schedule: a client that drew a number and then dropped
    // the result would pass the first test but not this one.
    const uint32_t state = plat::RandomState();
    Request(10, kE);
    EXPECT_TRUE(Dated().empty());
    EXPECT_EQ(plat::RandomState(), state);
}

const char* const kRandom = "event = { id = 20 random = yes\n"
                            "  action_a = { command = { type = money value = 1 } } }\n"
                            "event = { id = 21 random = yes\n"
                            "  action_a = { command = { type = money value = 1 } } }\n";

TEST_F(EventFiringTest, RandomScheduleDrawsForHumanCountriesOnly)
{
    Read(kRandom);
    ASSERT_EQ(store->randomEvents.size(), 2u);
    // Binding event 20 to the other country leaves event 21 as the one candidate for kE, so the
    // tests below can switch the whole supply on and off through its pending flag.
    Event(20)->country = kOther;
    // A computer country: no draw at all.
    plat::SeedRandom(77);
    store->ScheduleRandomEvent(kE);
    EXPECT_EQ(plat::RandomState(), 77u);
    EXPECT_TRUE(Dated().empty());
    // No acceptable candidate: 101 draws, nothing scheduled.
    CountryControllerKind[kE] = 1;
    // Now both events are unacceptable: 20 belongs to another country and 21 still waits for an
    // answer. The search has to give up after a fixed number of draws instead of looping for ever.
    Event(21)->pending = 1;
    store->ScheduleRandomEvent(kE);
    // The end state proves the exact count, since 100 or 102 steps from seed 77 would give another
    // number.
    EXPECT_EQ(plat::RandomState(), StateAfter(77, 101));
    EXPECT_TRUE(Dated().empty());
    // Accepted: the delay lies in 200..599 days, and the request carries the candidate and (3, K).
    Event(21)->pending = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        plat::SeedRandom(seed);
        store->ScheduleRandomEvent(kE);
        // Emptying the schedule each round keeps the expected count at one. Scheduling does not
        // mark event 21 pending, so it can be picked again with the next seed.
        auto dated = Dated();
        ASSERT_EQ(dated.size(), 1u);
        EXPECT_EQ(dated[0]->GetId(14), CObjectId(kKindScriptedEvent, 21));
        EXPECT_EQ(dated[0]->GetId(20), CObjectId(kKindCountry, kE));
        const int32_t days = DayNumberOf(dated[0]->GetStamp()) - DayNumberOf(Today());
        EXPECT_GE(days, 200);
        EXPECT_LE(days, 599);
    }
    // An ideology from 3 to 6 (a slider past the matrix reads as 4): 66..198 days.
    delete CountryTable[kE]->policy;
    // The country holds its policy by raw pointer, so the old one is deleted first and the new one
    // is left for the country.
    CountryTable[kE]->policy = new CDomesticPolicy(CountryTable[kE]);
    CountryTable[kE]->policy->sliders[0] = 10;
    // Guards the set-up: without this ideology the shorter range below would not apply and the
    // failures would point at the wrong place.
    ASSERT_EQ(CountryTable[kE]->GetIdeology(), 4);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        plat::SeedRandom(seed);
        store->ScheduleRandomEvent(kE);
        auto dated = Dated();
        ASSERT_EQ(dated.size(), 1u);
        const int32_t days = DayNumberOf(dated[0]->GetStamp()) - DayNumberOf(Today());
        EXPECT_GE(days, 66);
        EXPECT_LE(days, 198);
    }
}

TEST_F(EventFiringTest, TheInventionDrawKeepsTheEarlierEventOnATie)
{
    Read("event = { id = 30 invention = yes action_a = { command = { type = money value = 1 } } }\n"
         "event = { id = 31 invention = yes action_a = { command = { type = money value = 1 } } }\n");
    // With this value the attempt is not turned away by its opening draw, which the test needs, as
    // it expects an offer for the seed it settles on.
    GlobalData.misc.research[4] = 359.0f;
    // Find a seed whose two event draws tie: the first must be the one offered.
    for (uint32_t seed = 1; seed < 200000; ++seed) {
        plat::SeedRandom(seed);
        // Stands for the draw made before any event is looked at. After it comes one draw per
        // event in file order, so a belongs to event 30 and b to event 31.
        plat::Random();
        const int a = plat::Random() % 1024, b = plat::Random() % 1024;
        if (a != b)
            continue;
        // The search used up draws, so the seed is set again and TryInventionEvent sees the very
        // numbers that tied.
        plat::SeedRandom(seed);
        store->TryInventionEvent(kE);
        // The offer went out at once: only the earlier event waits for its answer.
        EXPECT_TRUE(Event(30)->pending);
        EXPECT_FALSE(Event(31)->pending);
        return;
    }
    GTEST_SKIP() << "no tie among the seeds tried";
}

// One R on the host and on a client: the same targets, in the Part's candidate order.
const char* const kTargets =
    "event = { id = 40\n"
    "  action_a = {\n"
    "    command = { type = province_revoltrisk which = -1 value = 1 }\n"
    "    command = { type = province_keypoints which = -3 value = 1 }\n"
    "    command = { type = province_manpower which = -1 value = -5 }\n"
    "    command = { type = sleepleader which = -2 }\n"
    "    command = { type = sleepleader which = -2 }\n"
    "  }\n"
    "  action_b = {\n"
    "    command = { type = sleepleader which = -2 }\n"
    "    command = { type = delete_unit which = -2 }\n"
    "    command = { type = province_manpower which = -1 value = 1 }\n"
    "  }\n"
    "}\n";

// A copy of what an offer wrote into one command. The second offer works on the same event, so
// host results must be copied out before it. The defaulted comparison goes field by field, floats
// included, with no tolerance.
struct Resolved {
    int32_t type, which, where;
    float value;
    bool operator==(const Resolved&) const = default;
};

// Flattens the commands action by action in file order, so for kTargets indices 0 to 4 belong to
// action_a and 5 to 7 to action_b.
std::vector<Resolved> ResolvedOf(const CScriptedEvent& event)
{
    std::vector<Resolved> out;
    for (auto* a = event.actions.head; a; a = a->next)
        for (auto* c = a->value->commands.head; c; c = c->next)
            out.push_back({c->value->type, c->value->which, c->value->where, c->value->value});
    return out;
}

TEST_F(EventFiringTest, TargetsAreTheSameOnHostAndClientForOneSeed)
{
    Read(kTargets);
    // The loyalties are out of list order on purpose: sorted by loyalty the ids run 7002, 7003,
    // 7001, so taking leaders in list order would show up.
    AddLeader(7001, 80);
    AddLeader(7002, 40);
    AddLeader(7003, 60);
    for (uint32_t seed : {1u, 2u, 3u, 1234567u}) {
        DirectPlaySession = nullptr;
        Offer(40, kE, seed);
        const std::vector<Resolved> host = ResolvedOf(*Event(40));
        // The first offer leaves the event pending. Clearing that gives the client round the same
        // starting point as the host round.
        Event(40)->pending = 0;
        CDirectPlaySession client;
        client.isOpen = 1;
        client.isHost = 0;
        DirectPlaySession = &client;
        Offer(40, kE, seed);
        EXPECT_EQ(ResolvedOf(*Event(40)), host) << "seed " << seed;
        // The client dies at the end of this round, and the offer after the loop must find no
        // session.
        DirectPlaySession = nullptr;
        Event(40)->pending = 0;
        ASSERT_EQ(host.size(), 8u);
        // A random province of E's that E controls, then which -3 hits it again.
        EXPECT_GE(host[0].which, 1);
        EXPECT_LE(host[0].which, 4);
        EXPECT_EQ(host[1].which, host[0].which);
        // Value -5: only provinces above 6 manpower (3 and 4).
        EXPECT_TRUE(host[2].which == 3 || host[2].which == 4) << host[2].which;
        // Two sleepleader -2 in one action: the two least loyal, not one twice.
        EXPECT_EQ(host[3].which, 7002);
        EXPECT_EQ(host[4].which, 7003);
        // Another action starts with an empty used list; a country without naval units stops the
        // preparation there (its which -2 was the capital first), so the last command is not resolved.
        EXPECT_EQ(host[5].which, 7002);
        EXPECT_EQ(host[6].which, CountryTable[kE]->GetEffectiveCapitalId());
        EXPECT_EQ(host[7].which, -1);
    }
    // The seed decides the province: the first draw of the seed, mod 4 candidates.
    plat::SeedRandom(99);
    // Repeats the first draw by hand: remainder 0 is province 1 and remainder 3 is province 4.
    const int expected = 1 + plat::Random() % 4;
    Offer(40, kE, 99);
    EXPECT_EQ(ResolvedOf(*Event(40))[0].which, expected);
}

const char* const kChoices =
    "event = { id = 50\n"
    "  action_a = { ai_chance = 30 command = { type = money value = 1 } }\n"
    "  action_b = { ai_chance = 70 command = { type = supplies value = 1 } } }\n"
    "event = { id = 51\n"
    "  action_a = { command = { type = money value = 1 } }\n"
    "  action_b = { command = { type = money value = 2 } }\n"
    "  action_c = { command = { type = money value = 3 } } }\n"
    "event = { id = 52 action_a = { name = EMPTY } }\n";

TEST_F(EventFiringTest, TheComputerChoosesByWeightOrByTheFirstActionsChance)
{
    Read(kChoices);
    // No offer is made here, so the country that an offer would bring is set by hand before the
    // choice is asked for.
    Event(50)->currentCountry = CountryTable[kE];
    Event(51)->currentCountry = CountryTable[kE];
    // The first action's chance in percent, for events without weights of their own. 80 becomes
    // 8000 of 10000, and the 2000 left are shared by the other two actions of event 51.
    GameConstants.ai.integer[23] = 80;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        plat::SeedRandom(seed);
        const int r = plat::Random() % 100;
        plat::SeedRandom(seed);
        // Event 50 ignores the 80 and uses its own weights, 30 and 70. A draw of 29 takes the
        // first action, 30 already the second.
        EXPECT_EQ(Event(50)->ChooseActionForComputer(), r >= 30 ? 1 : 0) << "seed " << seed;
        // 8000 for the first, 1000 each for the others: running totals 8000, 9000, 10000.
        plat::SeedRandom(seed);
        const int q = plat::Random() % 10000;
        plat::SeedRandom(seed);
        // Here a draw equal to a running total still belongs to the lower action: 8000 gives 0,
        // 8001 gives 1, 9000 gives 1 and 9001 gives 2.
        EXPECT_EQ(Event(51)->ChooseActionForComputer(), q <= 8000 ? 0 : q <= 9000 ? 1 : 2) << "seed " << seed;
    }
    // Mode -3 takes the highest weight without a draw.
    GameConstants.ai.integer[23] = -3;
    const uint32_t state = plat::RandomState();
    // 70 beats 30, so the second action wins, and the unchanged state shows that nothing was
    // drawn.
    EXPECT_EQ(Event(50)->ChooseActionForComputer(), 1);
    EXPECT_EQ(plat::RandomState(), state);
}

TEST_F(EventFiringTest, TheFallbackCommandIsAppendedOnce)
{
    Read(kChoices);
    CScriptedEvent* e = Event(52);
    e->currentCountry = CountryTable[kE];
    EXPECT_FALSE(e->IsActionAvailable(e->GetAction(0)));  // the mode is off
    GameConstants.mod.on[14] = 1;
    GameConstants.mod.integer[14] = 2;
    EXPECT_TRUE(e->IsActionAvailable(e->GetAction(0)));
    // The repeat is the point: the question itself appends a command to an empty action, and a
    // second call must find that command instead of adding another.
    EXPECT_TRUE(e->IsActionAvailable(e->GetAction(0)));
    ASSERT_EQ(e->GetAction(0)->commands.GetCount(), 1);
    EXPECT_EQ(e->GetAction(0)->commands.head->value->type, -1);
}

TEST_F(EventFiringTest, OnlyTheHostExecutesAndStraySelectionsAreDropped)
{
    Read(kChoices);
    for (bool host : {true, false}) {
        CDirectPlaySession client;
        client.isOpen = 1;
        client.isHost = 0;
        DirectPlaySession = host ? nullptr : &client;
        Executed.clear();
        CScriptedEvent* e = Event(51);
        // Both rounds use the same event, so the marks of the first are undone: the flag and the
        // entry in the history.
        e->done = 0;
        store->history.RemoveAll();
        // Not pending: nothing happens.
        Select(51, kE, 1);
        EXPECT_TRUE(Executed.empty());
        EXPECT_FALSE(e->done);
        e->NotePending(kE);
        Select(51, kOther, 1);  // another country's answer
        EXPECT_FALSE(e->done);
        Select(51, kE, 1);
        // A client marks the event done as the host does, which keeps the two in step; only the
        // execution differs.
        EXPECT_TRUE(e->done);
        // 97 is the type of the one command in action_b. On the client the list stays empty.
        EXPECT_EQ(Executed, host ? std::vector<int32_t>{97} : std::vector<int32_t>{});
        // The first answer used up the pending offer, so this one finds nothing to answer and the
        // count must stay where it was.
        Select(51, kE, 2);  // a second answer
        EXPECT_EQ(Executed.size(), host ? 1u : 0u);
    }
    EXPECT_NE(Log().find("not pending for it"), std::string::npos);
}

/** The network form of an event as it would arrive. */
std::unique_ptr<CKVEvent> Received(const CKVEvent& event, const CNetworkSender& sender)
{
    // Turns the event into bytes, copies them to separate memory and rebuilds it as a receiver
    // would. The result is null when the intake drops the message; otherwise the caller owns it.
    CNetworkEvent form(event);
    const std::vector<uint8_t> bytes(form.GetMessage(), form.GetMessage() + form.GetMessageSize());
    CNetworkEvent received(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return std::unique_ptr<CKVEvent>(CreateEventFromNetwork(received, sender));
}

TEST_F(EventFiringTest, TheIntakeTakesOffersFromTheHostAndAnswersFromTheirPlayers)
{
    Read(kChoices);
    // A selection is taken only while its offer is pending, so the answers at the end need this
    // first.
    Event(51)->NotePending(kE);
    const CObjectId event(kKindScriptedEvent, 51);
    CKVEventExecution offer(_CKVEVT_EXECUTE_EVENT_, event);
    offer.Set(event, CObjectId(kKindCountry, kE), 5);
    // The sender is given as a host flag and the country it plays, with -1 for none.
    EXPECT_EQ(Received(offer, CNetworkSender{false, static_cast<int32_t>(kE)}), nullptr);  // forged
    EXPECT_NE(Received(offer, CNetworkSender{true, -1}), nullptr);
    CKVEventExecution request(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
    request.Set(event, CObjectId(kKindCountry, kE), 5);
    // Event 51 is no decision: a client may not ask for it even for its own country.
    EXPECT_EQ(Received(request, CNetworkSender{false, static_cast<int32_t>(kE)}), nullptr);
    EXPECT_EQ(Received(request, CNetworkSender{false, static_cast<int32_t>(kOther)}), nullptr);
    EXPECT_NE(Received(request, CNetworkSender{true, -1}), nullptr);
    CKVEventExecution selection(_CKVEVT_SET_EVENTSELECTION_, event);
    selection.Set(event, CObjectId(kKindCountry, kE), 0);
    // The intake judges a message without carrying it out. The offer therefore stays pending, and
    // the same selection can be tried again with other senders.
    EXPECT_NE(Received(selection, CNetworkSender{false, static_cast<int32_t>(kE)}), nullptr);
    // Another player's country, or a computer country's from a client.
    EXPECT_EQ(Received(selection, CNetworkSender{false, static_cast<int32_t>(kOther)}), nullptr);
    EXPECT_EQ(Received(selection, CNetworkSender{false, -1}), nullptr);
    // The host plays no country here but may answer for any computer country, so the selection
    // refused from a client with -1 is taken from it.
    EXPECT_NE(Received(selection, CNetworkSender{true, -1}), nullptr);
}


TEST_F(EventFiringTest, AClientMayAskOnlyForItsOwnOpenDecisionAndAnswerOnlyItsOwnOffer)
{
    GameConstants.mod.on[15] = 1;  // decisions on
    const char* const action = " action_a = { command = { type = money value = 1 } } }\n";
    Read(std::string("event = { id = 60 date = { year = 1930 } deathdate = { year = 1990 } decision = { }") + action +
         "event = { id = 61 date = { year = 1930 } deathdate = { year = 1990 } decision = { }" + action +
         "event = { id = 62 date = { year = 1930 } deathdate = { year = 1990 } decision = { year = 1980 }" + action +
         "event = { id = 63 date = { year = 1990 } deathdate = { year = 1991 }" + action +
         "event = { id = 64 random = yes" + action);
    // The blocks name no country, so ownership is written in after reading: 60 and 62 to the
    // sender, 61 and 63 to the other player.
    Event(60)->country = kE;
    Event(61)->country = kOther;
    Event(62)->country = kE;
    Event(63)->country = kOther;
    Event(64)->pending = 0;
    // With this offer open to the other player, the sender's selection for 61 must be refused for
    // the country it names, not for want of any offer.
    Event(61)->NotePending(kOther);
    for (uint32_t id : {kE, kOther})
        CountryControllerKind[id] = 2;
    struct Case {
        uint16_t type;
        uint32_t event;
        const char* refusal;  // null: taken
        uint32_t country = kE;  // the country the message names
    };
    // Each refusal must come with its own reason. Event 61 appears twice as a request: naming the
    // sender's country it fails on the event's owner, naming the other country it fails earlier,
    // on the sender.
    const Case cases[] = {
        {_CKVEVT_EXECUTE_EVENT_, 60, nullptr},                                      // its own open decision
        {_CKVEVT_EXECUTE_EVENT_, 63, "not a decision"},                              // another's dated event
        {_CKVEVT_EXECUTE_EVENT_, 64, "not a decision"},                              // a random event
        {_CKVEVT_EXECUTE_EVENT_, 61, "a decision of another country"},               // another's decision
        {_CKVEVT_EXECUTE_EVENT_, 61, "sender may not send it", kOther},              // forged for its player
        {_CKVEVT_EXECUTE_EVENT_, 62, "a decision its country may not take now"},     // not open for it
        {_CKVEVT_EXECUTE_EVENT_, 99, "no such event"},
        {_CKVEVT_SET_EVENTSELECTION_, 61, "no offer of the event pending for its country"},  // another's offer
        {_CKVEVT_SET_EVENTSELECTION_, 63, "no offer of the event pending for its country"},  // none at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.event));
        DroppedNetworkMessages = 0;
        const CObjectId event(kKindScriptedEvent, c.event);
        // Requests go to the engine and selections to the event, as the game addresses them.
        CKVEventExecution message(c.type, c.type == _CKVEVT_EXECUTE_EVENT_ ? EventEngineAddress : event);
        message.Set(event, CObjectId(kKindCountry, c.country), 5);
        std::unique_ptr<CKVEvent> taken = Received(message, CNetworkSender{false, static_cast<int32_t>(kE)});
        EXPECT_EQ(taken != nullptr, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_NE(Log().find(std::string("network message dropped (") + c.refusal + "): type " +
                                 std::to_string(c.type)),
                      std::string::npos)
                << Log();
            continue;
        }
        // The host's check offers it: its answer is then the one selection the intake takes.
        store->HandleEvent(taken.get());
        EXPECT_TRUE(Event(60)->pending);
        CKVEventExecution answer(_CKVEVT_SET_EVENTSELECTION_, event);
        // -1 crosses the network as 4294967295, and the intake has to let it through.
        answer.Set(event, CObjectId(kKindCountry, kE), static_cast<uint32_t>(-1));
        EXPECT_NE(Received(answer, CNetworkSender{false, static_cast<int32_t>(kE)}), nullptr);
        EXPECT_EQ(Received(answer, CNetworkSender{false, static_cast<int32_t>(kOther)}), nullptr);
    }
    // Nothing the refused messages named was offered.
    EXPECT_FALSE(Event(62)->pending || Event(63)->pending || Event(64)->pending);
    // One event offered to two countries at once waits on both answers.
    Event(61)->NotePending(kE);
    CKVEventExecution both(_CKVEVT_SET_EVENTSELECTION_, CObjectId(kKindScriptedEvent, 61));
    both.Set(CObjectId(kKindScriptedEvent, 61), CObjectId(kKindCountry, kE), 0);
    EXPECT_NE(Received(both, CNetworkSender{false, static_cast<int32_t>(kE)}), nullptr);
    both.Set(CObjectId(kKindScriptedEvent, 61), CObjectId(kKindCountry, kOther), 0);
    EXPECT_NE(Received(both, CNetworkSender{false, static_cast<int32_t>(kOther)}), nullptr);
    EXPECT_TRUE(Executed.empty());
}

TEST_F(EventFiringTest, AnInventionReadBackWithTheCountryIsNeverDrawnAgain)
{
    Read("event = { id = 30 invention = yes action_a = { command = { type = money value = 1 } } }\n"
         "event = { id = 31 invention = yes action_a = { command = { type = money value = 1 } } }\n");
    GlobalData.misc.research[4] = 359.0f;
    // The text starts inside the country's block, as the opening brace would already have been
    // read; the last brace ends the block.
    qvtest::WriteFile("country.txt", "inventions = { 30 } }\n");
    CStatementReader reader("country.txt", "r");
    reader.currentCountry = kE;
    CountryTable[kE]->LoadFromScript(reader);
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        plat::SeedRandom(seed);
        store->TryInventionEvent(kE);
        EXPECT_FALSE(Event(30)->pending) << seed;
        // Event 30 is already the country's own, so 31 is the one left and must be offered for
        // every seed.
        ASSERT_TRUE(Event(31)->pending) << seed;
        // Clearing the flag without an answer leaves event 31 not done, so the next seed can draw
        // it again.
        Event(31)->pending = 0;
    }
}

}  // namespace
