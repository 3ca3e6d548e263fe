// The human player's decisions list across a change of id, its validation, and the dated
// scripted events a country gets scheduled.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/government/Decisions.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "gamescreen/HumanCountry.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"

namespace {

// A decision whose trigger answers are set by the test.
struct CAnsweredDecision : CScriptedEvent {
    // A decision already taken reads as closed even while offered is true, so a test ends one by
    // setting done and hides one by clearing offered.
    bool IsDecisionOpen() override { return !done && offered; }
    bool CanTakeDecision() override { return takeable; }
    // With both defaults a decision validates to state 2. Clearing takeable alone gives state 1,
    // and clearing offered gives state 0.
    bool offered = true;
    bool takeable = true;
};

// Swaps the globals the decision code reads (timer, event database, constants, session) for test
// values and puts them back. The database is a member, so its events live until TearDown deletes
// them, and countries built on a test's stack are gone before that.
class DecisionsTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        // Comes before any event is made, because AddEvent registers each one through SetId. The
        // registries are freed last in TearDown for the same reason.
        ResetObjectRegistries(kNullId, 0);
        // Saved as a whole copy because the first test writes mod.on[15] for each row.
        savedConstants = GameConstants;
        timer = std::make_unique<CGameTimer>();
        timer->date = CGameDate(0, 10, 4, 1937);
        savedTimer = GameTimer;
        GameTimer = timer.get();
        GlobalData.eventDatabase = &database;
        qvtest::PostedMessages().clear();
        Scheduler.DeleteAll();
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        // This list holds the same pointers as database.events, so it is just emptied here. The
        // events are deleted once, through the events list below.
        database.decisionSource.RemoveAll();
        GlobalData.eventDatabase = nullptr;
        GameTimer = savedTimer;
        GameConstants = savedConstants;
        // The scheduling test points this at a session on its own stack, which is already gone
        // when TearDown runs.
        DirectPlaySession = nullptr;
        qvtest::PostedMessages().clear();
        // The database deletes its events before the registries go.
        for (auto* n = database.events.head; n; n = n->next)
            delete n->value;
        database.events.RemoveAll();
        database.history.RemoveAll();
        CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    // Builds an event dated 30 days ahead, with both dates equal, and hands it to the database
    // list. Event must derive from CScriptedEvent, since TearDown deletes it through that type. A
    // test that needs a date already passed overwrites date and effectiveDate together.
    template <typename Event = CScriptedEvent>
    Event* AddEvent(uint32_t number, const char* name)
    {
        auto* event = new Event;
        event->SetId(CObjectId(kKindScriptedEvent, number));
        event->SetName(name);
        event->date = timer->date;
        event->date.AddDays(30);
        event->effectiveDate = event->date;
        database.events.AddTail(event);
        return event;
    }
    // A country of 0 with an empty countries list suits every id tried here. Adding to countries
    // narrows it: TAGGED has country 0 but is listed for 7 and not for 5.
    CAnsweredDecision* AddDecision(uint32_t number, const char* name, uint32_t country)
    {
        auto* decision = AddEvent<CAnsweredDecision>(number, name);
        decision->decision = 1;
        decision->country = country;
        database.decisionSource.AddTail(decision);
        return decision;
    }
    // Keeps the list's order, so comparing the result checks the order as well as the members.
    static std::vector<std::string> Names(const CHumanCountry& human)
    {
        std::vector<std::string> out;
        for (auto* n = human.decisions.head; n; n = n->next)
            out.push_back(n->value->name);
        return out;
    }
    CGameDate Days(int32_t days) const
    {
        CGameDate d = timer->date;
        d.AddDays(days);
        return d;
    }

    CEventDatabase database;
    CGameConstants savedConstants;
    std::unique_ptr<CGameTimer> timer;
    CGameTimer* savedTimer = nullptr;
};

// The country still has id 3 while the rebuild is told the id it is about to get. Decisions are
// therefore picked by newId, while the posted message goes out under 3.
TEST_F(DecisionsTest, TheListIsRefilledForTheNewIdAndValidated)
{
    auto* human = new CHumanCountry(3);
    CountryTable[3] = human;
    CountryControllerKind[3] = kControllerLocalHuman;
    AddDecision(11, "ANY", 0);
    CAnsweredDecision* tagged = AddDecision(12, "TAGGED", 0);
    tagged->countries.AddTail(7);
    CAnsweredDecision* other = AddDecision(13, "OTHER", 9);
    CAnsweredDecision* own = AddDecision(14, "OWN", 5);
    own->decision = 0;  // set again by the rebuild
    CAnsweredDecision* done = AddDecision(15, "DONE", 0);
    // A done decision passes the pick by country and is removed by the validation that follows.
    // That differs from one merely not offered, which stays listed with state 0.
    done->done = 1;
    CAnsweredDecision* inactive = AddDecision(16, "INACTIVE", 0);
    inactive->takeable = false;
    // The decisions page shown refills as it goes and comes: it drops decisions without deathdate.
    for (CScriptedEvent* d : {static_cast<CScriptedEvent*>(tagged), static_cast<CScriptedEvent*>(other),
                              static_cast<CScriptedEvent*>(own), static_cast<CScriptedEvent*>(done),
                              static_cast<CScriptedEvent*>(inactive)}) {
        d->deathdate = d->date;
        d->deathdate.AddDays(60);
    }
    database.FindEvent(11)->deathdate = Days(90);

    struct Case {
        const char* label;
        bool switchOn;
        int32_t kind;
        uint32_t newId;
        std::vector<std::string> list;
        bool logged;
    };
    // For id 5 the rebuild adds ANY (country 0), OWN (5), DONE and INACTIVE, which makes 4
    // entries, and validation drops DONE to leave 3. TAGGED is listed for 7 and OTHER belongs to
    // 9. For id 7 TAGGED takes the place of OWN, so both counts are the same in the two logged
    // rows.
    const Case cases[] = {
        {"switch off: untouched, silent", false, kControllerLocalHuman, 5, {"OTHER"}, false},
        {"not the local player: untouched", true, kControllerRemoteHuman, 5, {"OTHER"}, false},
        {"new id 5", true, kControllerLocalHuman, 5, {"ANY", "OWN", "INACTIVE"}, true},
        {"new id 7 has the tagged one", true, kControllerLocalHuman, 7, {"ANY", "TAGGED", "INACTIVE"}, true},
    };
    ValidationSwitch = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        human->decisions.RemoveAll();
        // OTHER fits neither new id. If it survives, the list was not touched, and it is also the
        // "1 entries" the log reports as cleared.
        human->decisions.AddTail(other);
        // Validation reports rises against remembered states. Without this, a decision left at
        // state 2 by one row could be no rise in the next and drop out of the message text.
        human->decision_states.clear();
        human->sidebar_page = CHumanCountry::kSidebarDecisions;
        CountryControllerKind[3] = c.kind;
        GameConstants.mod.on[15] = c.switchOn ? 1 : 0;
        qvtest::PostedMessages().clear();
        // The log file grows from row to row, so its size is noted here and just the text added
        // after it is compared.
        const size_t logBefore = qvtest::ReadFile("savedebug.txt").size();

        RebuildDecisionsList(human, c.newId);

        EXPECT_EQ(Names(*human), c.list);
        const std::string log = qvtest::ReadFile("savedebug.txt").substr(logBefore);
        if (!c.logged) {
            EXPECT_EQ(log, "");
            EXPECT_TRUE(qvtest::PostedMessages().empty());
            continue;
        }
        EXPECT_NE(log.find("Clearing GER decisions list (1 entries)..."), std::string::npos) << log;
        // The done one is added, then validated away: the last line counts what stays.
        EXPECT_NE(log.find("\tAdded 'DONE' (15)\n"), std::string::npos) << log;
        EXPECT_NE(log.find("There are 4 entries.\n"), std::string::npos) << log;
        EXPECT_NE(log.find(" Done! There are 3 valid entries.\n"), std::string::npos) << log;
        EXPECT_EQ(own->decision, 1);
        // The two active ones are ANY and the country's own or tagged decision. INACTIVE is
        // offered but cannot be taken, so it counts apart.
        EXPECT_EQ(human->active_decisions, 2u);
        EXPECT_EQ(human->inactive_decisions, 1u);
        // One message carries the joined names of the whole rebuild. INACTIVE is among them,
        // because going from nothing to state 1 is a rise too.
        ASSERT_EQ(qvtest::PostedMessages().size(), 1u);
        EXPECT_EQ(qvtest::PostedMessages()[0].number, 246);
        EXPECT_EQ(qvtest::PostedMessages()[0].country, 3u);  // still the old id
        EXPECT_EQ(qvtest::PostedMessages()[0].texts[0], c.list[1] == "OWN" ? "ANY, OWN, INACTIVE" : "ANY, TAGGED, INACTIVE");
        EXPECT_EQ(human->sidebar_page, CHumanCountry::kSidebarDecisions);
    }
}

TEST_F(DecisionsTest, ValidationSetsStatesCountsAndReportsOnlyRises)
{
    CHumanCountry human(3);
    CAnsweredDecision* a = AddDecision(21, "A", 0);
    CAnsweredDecision* b = AddDecision(22, "B", 0);
    CAnsweredDecision* expired = AddDecision(23, "EXPIRED", 0);
    expired->date = expired->effectiveDate = Days(-2);  // last date yesterday
    CAnsweredDecision* today = AddDecision(24, "TODAY", 0);
    today->date = today->effectiveDate = Days(-2);
    // Two days back plus an offset of 2 lands on the current date, and the last date itself still
    // counts as valid.
    today->offset = 2;  // last date today: stays
    today->offered = false;
    for (CAnsweredDecision* d : {a, b, expired, today})
        human.decisions.AddTail(d);

    // The text starts filled to show that the call replaces it and does not append to it.
    std::string text = "stale";
    b->takeable = false;
    EXPECT_TRUE(human.ValidateDecisions(text));
    EXPECT_EQ(text, "A, B");
    EXPECT_EQ(Names(human), (std::vector<std::string>{"A", "B", "TODAY"}));
    // State 2 is open and takeable, 1 is open but not takeable, 0 is not open. TODAY has state 0
    // and enters neither count, yet it keeps its place in the list.
    EXPECT_EQ(human.DecisionState(a), 2u);
    EXPECT_EQ(human.DecisionState(b), 1u);
    EXPECT_EQ(human.DecisionState(today), 0u);
    EXPECT_EQ(human.active_decisions, 1u);
    EXPECT_EQ(human.inactive_decisions, 1u);

    // Nothing rose: no text, no flag; a fall is not reported either.
    a->offered = false;
    EXPECT_FALSE(human.ValidateDecisions(text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(human.new_decisions, 0);
    EXPECT_EQ(human.DecisionState(a), 0u);
    EXPECT_EQ(human.active_decisions, 0u);

    // B goes from 1 to 2, which is reported again although B was named before. What matters is the
    // step up from the last state, not whether the decision is new to the list.
    b->takeable = true;
    EXPECT_TRUE(human.ValidateDecisions(text));
    EXPECT_EQ(text, "B");

    // The states are the player's list's own, not the shared events': another list of the same
    // decisions sees B rise from nothing, while the first one's stays as it was.
    CHumanCountry other(4);
    other.decisions.AddTail(b);
    EXPECT_TRUE(other.ValidateDecisions(text));
    EXPECT_EQ(text, "B");
    EXPECT_EQ(other.DecisionState(b), 2u);
    EXPECT_FALSE(human.ValidateDecisions(text));
}

// Each event that gets scheduled draws a number to carry, and a passed event with an offset first
// draws its day. One draw more or less shifts the values of the events after it, so the expected
// numbers also pin down which events draw and in what order.
TEST_F(DecisionsTest, DatedEventsAreScheduledOnTheHostWithTheirDraws)
{
    Make(4);
    CScriptedEvent* nextDay = AddEvent(31, "NEXTDAY");  // passed, offset 0: tomorrow
    nextDay->date = nextDay->effectiveDate = Days(-10);
    nextDay->deathdate = Days(100);
    nextDay->country = 4;
    CScriptedEvent* spread = AddEvent(32, "SPREAD");  // passed, offset 6: 0..5 days
    spread->date = spread->effectiveDate = Days(-5);
    spread->offset = 6;
    spread->countries.AddTail(4);
    // Three days back plus offset 3 makes today the last date, which is too late to schedule. It
    // takes no draw: the fourth value goes to ELSEWHERE.
    CScriptedEvent* lastToday = AddEvent(33, "LASTTODAY");
    lastToday->date = lastToday->effectiveDate = Days(-3);
    lastToday->offset = 3;
    CScriptedEvent* elsewhere = AddEvent(34, "ELSEWHERE");  // draws, then does not apply
    elsewhere->date = elsewhere->effectiveDate = Days(-1);
    elsewhere->offset = 5;
    elsewhere->country = 9;
    CScriptedEvent* decision = AddEvent(35, "DECISION");
    decision->decision = 1;
    decision->date = decision->effectiveDate = Days(-1);
    decision->offset = 9;
    // These two keep the default date 30 days ahead and suit any country, so if they were not
    // passed over they would show up beside FUTURE.
    AddEvent(36, "INVENTION")->invention = 1;
    AddEvent(37, "RANDOM")->random = 1;
    AddEvent(38, "FIRED");
    database.history.AddTail(CObjectId(kKindScriptedEvent, 38));
    // A date still to come needs no draw for its day, just one for its number. Country 4 stands
    // second in the list, so the whole list has to be searched.
    CScriptedEvent* future = AddEvent(39, "FUTURE");
    future->countries.AddTail(2);
    future->countries.AddTail(4);

    struct Scheduled {
        uint32_t event;
        int32_t days;
        uint32_t number;
        bool operator==(const Scheduled&) const = default;
    };
    // Golden, from seed 20: draws 103, 26079, 18073, 24951, 18538, 24795, 5078, 6508. The
    // elsewhere event takes the fourth (its due date) though it is not scheduled.
    struct Case {
        const char* label;
        bool host;
        int32_t kind;
        std::vector<Scheduled> scheduled;
    };
    // Rows are in order of due date, as PopMin hands the events out. For the computer, 26079 % 6 =
    // 3 days and 18538 % 9 = 7 days. For a human the decision draws nothing, so FUTURE receives
    // 18538 in place of 5078.
    const Case cases[] = {
        {"computer-led: the decision too", true, kControllerComputer,
         {{31, 1, 103}, {32, 26079 % 6, 18073}, {35, 18538 % 9, 24795}, {39, 30, 5078}}},
        {"local human: no decision", true, kControllerLocalHuman, {{31, 1, 103}, {32, 3, 18073}, {39, 30, 18538}}},
        {"remote human: no decision", true, kControllerRemoteHuman, {{31, 1, 103}, {32, 3, 18073}, {39, 30, 18538}}},
        {"client: nothing", false, kControllerComputer, {}},
    };
    ValidationSwitch = true;
    CDirectPlaySession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CountryControllerKind[4] = c.kind;
        session.isOpen = c.host ? 0 : 1;
        session.isHost = c.host ? 1 : 0;
        DirectPlaySession = &session;
        const size_t logBefore = qvtest::ReadFile("savedebug.txt").size();
        // Seeded again for each row, so that every row starts from the same first draw.
        plat::SeedRandom(20);

        ScheduleCountryEvents(CountryTable[4]);

        std::vector<Scheduled> seen;
        // The popped event belongs to the caller and is deleted below. Draining the scheduler also
        // leaves it empty for the next row.
        while (CKVEvent* e = Scheduler.PopMin()) {
            EXPECT_EQ(e->GetType(), _CKVEVT_EXECUTE_EVENT_);
            EXPECT_EQ(e->GetReceiver(), EventEngineAddress);
            // The event id sits at byte 14, the country id at 20 and the drawn number at 26, each
            // id taking 6 bytes.
            EXPECT_EQ(e->GetId(14).kind, kKindScriptedEvent);
            EXPECT_EQ(e->GetId(20), CObjectId(kKindCountry, 4));
            EXPECT_EQ(e->network, 0);
            seen.push_back({e->GetId(14).id, (e->GetStamp().TotalHours() - timer->date.TotalHours()) / 24,
                            e->GetU32(26)});
            delete e;
        }
        // Must be an ASSERT: the loop below indexes c.scheduled by the size of seen.
        ASSERT_EQ(seen.size(), c.scheduled.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].event, c.scheduled[i].event) << i;
            EXPECT_EQ(seen[i].days, c.scheduled[i].days) << i;
            EXPECT_EQ(seen[i].number, c.scheduled[i].number) << i;
        }
        const std::string log = qvtest::ReadFile("savedebug.txt").substr(logBefore);
        if (!c.host) {
            EXPECT_EQ(log, "");
            EXPECT_EQ(plat::RandomState(), 20u);  // a client draws nothing
            continue;
        }
        EXPECT_NE(log.find("\n**** Adding Events for HOL ****{\n"), std::string::npos) << log;
        EXPECT_NE(log.find("\tAdded to events (HOL): 'NEXTDAY' (31)\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("LASTTODAY"), std::string::npos) << log;
        EXPECT_NE(log.find("DONE (" + std::to_string(c.scheduled.size()) + " events scheduled) ****}\n"),
                  std::string::npos)
            << log;
    }
}

}  // namespace
