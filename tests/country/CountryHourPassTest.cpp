/*
 * Runs a country's hourly, tick and game-start handlers on a few made provinces and checks what
 * they leave behind. Each test sets fields on a country and on globals such as GameConstants or
 * GlobalData, calls a handler directly, then reads the fields, the Scheduler, the posted messages
 * or savedebug.txt. Those globals outlive a test, so the fixture classes undo their changes in
 * TearDown. Tests that loop over a case table also delete their country and clear its place in
 * CountryTable and CountryList, so that the next case can make number 1 again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "events/EventDatabase.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "scenario/ScenarioInfo.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "units/Development.h"
#include "units/Unit.h"

namespace {

using qvtest::Heard;

// A unit that takes itself out of its country's list while it handles the hour.
struct CLeavingUnit : CLandUnit {
    CLeavingUnit(CCountry* owner, std::string unitName) : CLandUnit(owner), label(std::move(unitName)) {}
    int32_t HandleEvent(CKVEvent*) override
    {
        // The label goes in before the removal, so the test can tell that the unit was reached
        // even though it is gone afterwards.
        Heard.push_back(label);
        // This runs while the country is walking the same list. The list only marks the node and
        // unlinks it once the walk is over, so the walk can still step on to the next unit. The
        // unit is not freed here; the test that made it deletes it.
        if (CCountry* c = GetController())
            c->units.Remove(this);
        return 0;
    }
    std::string label;
};

class CountryHourPass : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        Heard.clear();
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 0, 0, 1940);
        // Kept because the stock limit cases overwrite this global; TearDown puts it back for the
        // tests that follow.
        savedStartup = StartupPeriodFlag;
    }
    void TearDown() override
    {
        StartupPeriodFlag = savedStartup;
        // Back to default constants, since the stock limit cases write entries 54 to 56 in place.
        GameConstants = CGameConstants();
        Scheduler.DeleteAll();
        CountryFixture::TearDown();
        // Deleted only after the base TearDown, so the clock still exists while the fixture takes
        // its countries apart.
        delete GameTimer;
        GameTimer = nullptr;
    }
    // Calls the hour handler itself rather than going through the dispatch. The event lives on the
    // stack for the length of the call.
    int32_t Hour(CCountry* c)
    {
        CCatalogueEvent event(_CKVEVT_TIMER_HOUR_, c->GetId());
        return c->OnTimerHour(&event);
    }
    bool savedStartup = false;
};

// The stock is cut towards the higher of the limit and yesterday's stock. Oil at 120 with limit
// 100 falls to 110 if yesterday was 110 (loss 10), but to 100 if yesterday was 90 (loss 20). With
// a fraction above 0 only that part of the excess goes: supplies at 150 over 100 lose 0.1 * 50 = 5
// and end at 145. A fraction of 0 takes the whole excess at once.
TEST_F(CountryHourPass, StockLimitsAtHourZero)
{
    // A switch value is the file's: -1 and 0 leave the limit off, any other value turns it on.
    struct Case {
        const char* what;
        bool trading;
        // The industry switch governs metal. The oil switch governs oil and also supplies, which
        // are cut with the industry switch at -1.
        float industrySwitch, oilSwitch, fraction;
        // The two arrays number the goods separately: good indexes stockpile and the balance
        // lines, previous indexes previous_stocks. Both must name the same good in a case, or
        // yesterday's stock is set for another one.
        int32_t good, previous;
        // A limit of 0 means that none was computed, not that nothing may be kept: 5821 of energy
        // stays whole although both switches are on.
        float stock, limit, yesterday, wantStock, wantLoss;
    };
    const Case cases[] = {
        {"oil above yesterday keeps yesterday", true, -1, 2, 0.0f, kResourceOil, 0, 120, 100, 110, 110, 10},
        {"oil down to the limit", true, -1, 2, 0.0f, kResourceOil, 0, 120, 100, 90, 100, 20},
        {"supplies lose a tenth of the excess", true, -1, 2, 0.1f, kResourceSupplies, 4, 150, 100, 0, 145, 5},
        {"a computed metal limit cuts a tenth of the excess", true, 0.5f, -1, 0.1f, kResourceMetal, 1, 300, 200, 0,
         290, 10},
        {"metal under a switch that is off", true, -1, 2, 0.0f, kResourceMetal, 1, 150, 100, 0, 150, 0},
        {"metal under the industry switch", true, 2, -1, 0.0f, kResourceMetal, 1, 150, 100, 0, 100, 50},
        {"a switch of 0 is off as the plan has it", true, 0, 0, 0.1f, kResourceOil, 0, 5821, 0, 0, 5821, 0},
        {"a limit the plan never computed takes nothing", true, 2, 2, 0.1f, kResourceEnergy, 2, 5821, 0, 0, 5821,
         0},
        {"money has no limit", true, 2, 2, 0.1f, kResourceMoney, 5, 500, 100, 0, 500, 0},
        {"both switches -1", true, -1, -1, 0.0f, kResourceOil, 0, 120, 100, 90, 120, 0},
        {"trading closed", false, 2, 2, 0.0f, kResourceOil, 0, 120, 100, 90, 120, 0},
    };
    MakeProvinces(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCountry* country = Make(1);
        // The limits apply only while this flag is set; the "trading closed" case clears it and
        // keeps 120 oil over a limit of 100.
        StartupPeriodFlag = c.trading;
        GameConstants.economy.value[54] = c.industrySwitch;
        // Only -1 clears the on mark. A switch of 0 is marked as on with the value 0, and the
        // handler must still treat it as off.
        GameConstants.economy.on[54] = c.industrySwitch != -1;
        GameConstants.economy.value[55] = c.oilSwitch;
        GameConstants.economy.on[55] = c.oilSwitch != -1;
        GameConstants.economy.value[56] = c.fraction;
        country->stockpile[c.good] = c.stock;
        country->balance[CCountry::kLineStockpileLimit][c.good] = c.limit;
        country->previous_stocks[c.previous] = c.yesterday;
        EXPECT_EQ(Hour(country), 0);
        EXPECT_FLOAT_EQ(country->stockpile[c.good], c.wantStock);
        EXPECT_FLOAT_EQ(country->GetLine(CCountry::kLineOverLimitLoss, c.good), c.wantLoss);
        delete country;
        // Neither the table nor the list may keep a pointer to the deleted country when the next
        // case makes number 1.
        CountryTable[1] = nullptr;
        CountryList.RemoveAll();
    }
}

// The hour clears a military control mark against a country that is at war with the holder and
// leaves the others. Countries 2 and the one near the table's end are enemies and drop to 0;
// country 3 is at peace and stays at 1.
TEST_F(CountryHourPass, MilitaryControlTakenBackFromAnEnemy)
{
    MakeProvinces(2);
    CCountry* a = Make(1);
    Make(2);
    Make(3);
    // One in the last eight marks of the table too (the very last is the rebels').
    const uint32_t last = uint32_t(kCountryTableSize) - 4;
    Make(last);
    a->military_control[2] = 1;
    a->military_control[3] = 1;
    a->military_control[last] = 1;
    // War is set on a's side only, so the result depends on a's own relation records.
    a->diplomacy->relations[2].at_war = 1;
    a->diplomacy->relations[last].at_war = 1;
    Hour(a);
    EXPECT_EQ(a->military_control[2], 0);
    EXPECT_EQ(a->military_control[3], 1);
    EXPECT_EQ(a->military_control[last], 0);
}

// The hour recomputes days and cost for queued orders. A human country takes the new figures only
// when the order's unitcost is set. A computer-led one takes whichever is lower, so 5000 days and
// 50000 stay, being below 999999 and 99999.
TEST_F(CountryHourPass, OrderCostsRefreshByController)
{
    struct Case {
        const char* what;
        int32_t controller;
        uint8_t unitcost;
        bool changes;
    };
    const Case cases[] = {
        {"computer-led takes the lower figures", kControllerComputer, 0, true},
        {"human without unitcost keeps them", kControllerLocalHuman, 0, false},
        {"human with unitcost takes them", kControllerLocalHuman, 1, true},
    };
    MakeProvinces(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountryControllerKind[1] = c.controller;
        CCountry* country = Make(1);
        auto* order = new CDevelopment("order");
        order->owner = country;
        order->days_for_first = 5000;
        order->cost = 50000.0f;
        order->unitcost = c.unitcost;
        country->production_queue.AddTail(order);
        Hour(country);
        // An order of no known kind gets 999,999 days and 99,999 IC a day.
        if (c.controller == kControllerComputer) {
            EXPECT_EQ(order->days_for_first, 5000);
            EXPECT_FLOAT_EQ(order->cost, 50000.0f);
        } else if (c.changes) {
            EXPECT_EQ(order->days_for_first, 999999);
            EXPECT_FLOAT_EQ(order->cost, 99999.0f);
        } else {
            EXPECT_EQ(order->days_for_first, 5000);
            EXPECT_FLOAT_EQ(order->cost, 50000.0f);
        }
        delete country;
        CountryTable[1] = nullptr;
        CountryList.RemoveAll();
    }
}

// Days and cost are compared separately: 2000000 days fall to 999999, while the cost of 10 stays
// because 99999 is higher. With unitcost at 0 this also shows that the flag does not hold back a
// computer-led country.
TEST_F(CountryHourPass, ComputerLedOrderTakesOnlyLowerFigures)
{
    MakeProvinces(2);
    CCountry* country = Make(1);
    auto* order = new CDevelopment("order");
    order->owner = country;
    order->days_for_first = 2000000;
    order->cost = 10.0f;
    order->unitcost = 0;
    country->production_queue.AddTail(order);
    Hour(country);
    EXPECT_EQ(order->days_for_first, 999999);
    EXPECT_FLOAT_EQ(order->cost, 10.0f);
}

TEST_F(CountryHourPass, UnitLeavingDuringTheWalkIsRemovedAfterIt)
{
    MakeProvinces(2);
    CCountry* country = Make(1);
    auto* first = new CLeavingUnit(country, "first");
    auto* second = new qvtest::CAnsweringUnit(country, "second", 1);
    country->units.AddTail(first);
    country->units.AddTail(second);
    Hour(country);
    EXPECT_EQ(Heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(country->units.GetCount(), 1u);
    EXPECT_FALSE(country->units.Contains(first));
    // The counter must be back at 0 after the walk. While it is up, Remove only marks nodes, and
    // departed units would pile up in the list.
    EXPECT_EQ(country->units.iterating, 0);
    delete first;

    // An hour in which nobody left keeps the list; a node another walk marked and left behind is
    // unlinked by the next hour, unheard.
    Heard.clear();
    Hour(country);
    EXPECT_EQ(Heard, (std::vector<std::string>{"second"}));
    EXPECT_EQ(country->units.GetCount(), 1u);
    // Raising the counter by hand makes Remove mark the node and leave it linked, which is why the
    // count below is still 1. Lowering it by hand skips the clean-up that a real walk does at its
    // end.
    country->units.iterating = 1;
    country->units.Remove(second);
    country->units.iterating = 0;
    ASSERT_EQ(country->units.GetCount(), 1u);
    Heard.clear();
    Hour(country);
    EXPECT_TRUE(Heard.empty());
    EXPECT_EQ(country->units.GetCount(), 0u);
    delete second;
}

TEST_F(CountryHourPass, CountryWithoutProvincesIsAnnexedByItsCapitalsOwner)
{
    MakeProvinces(4);
    CCountry* lost = Make(1);
    CCountry* taker = Make(2);
    lost->capital = 3;
    // Only the province's owner pointer is set, not the taker's own province list. The lost
    // country has no provinces, so the annexer is found from its capital, province 3.
    ProvinceArray[3].owner = taker;
    CCatalogueEvent event(_CKVEVT_TIMER_TICK_LOOP_, lost->GetId());
    const CWorldTickMark world(event);
    EXPECT_EQ(lost->OnTimerTickLoop(&event), 0);
    // Pop hands the event over, so the test deletes it. The fields lie four bytes apart from
    // offset 14: the taker's number 2 stands in two of them and the lost country's number 1 in the
    // last.
    CKVEvent* sent = Scheduler.Pop();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->GetType(), _CKVEVT_DIPLOMATIC_EVENT_);
    EXPECT_EQ(sent->GetU32(14), 15u);
    EXPECT_EQ(sent->GetU32(18), 2u);
    EXPECT_EQ(sent->GetU32(22), 2u);
    EXPECT_EQ(sent->GetU32(26), 1u);
    delete sent;
}

TEST_F(CountryHourPass, FinishedResearchIsKnownOnceAndFreesARetiredTeam)
{
    struct Case {
        const char* what;
        int32_t controller;
        // Measured against the clock's year 1940: a team whose end year is 1940 already counts as
        // retired, one with 1950 does not.
        int32_t teamEndYear;
        size_t messages;
        bool slotsFreed;
    };
    const Case cases[] = {
        {"human, team retired", kControllerLocalHuman, 1940, 1, true},
        {"human, team still active", kControllerLocalHuman, 1950, 1, false},
        {"computer-led posts nothing", kControllerComputer, 1940, 0, true},
    };
    MakeProvinces(2);
    CTechApplication tech;
    tech.SetId(CObjectId(17, 2100));
    tech.SetName("Radar");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::PostedMessages().clear();
        CountryControllerKind[1] = c.controller;
        CCountry* country = Make(1);
        // The team is a local of this pass through the loop, and the project and slots refer to
        // it. The country is therefore deleted before the end of the body.
        CTechTeam team;
        team.SetId(CObjectId(kKindDynamicBase, 40));
        team.SetName("Team A");
        team.startYear = 1930;
        team.endYear = c.teamEndYear;
        auto* project = new CTechProject(country);
        project->application = &tech;  // no components: done after its first day
        project->team = &team;
        // The link runs both ways. Finishing the project has to clear this side too, or the team
        // would keep pointing at a project that has left the list.
        team.project = project;
        country->research_projects.AddTail(project);
        country->research_slots[0] = team.GetId();
        // The same team stands in two slots, so the check fails if freeing stops at the first
        // match.
        country->research_slots[2] = team.GetId();

        EXPECT_EQ(country->OnTickProgress(nullptr), 0);
        EXPECT_TRUE(country->research_projects.IsEmpty());
        EXPECT_EQ(team.project, nullptr);
        EXPECT_TRUE(country->known_technologies.Contains(tech.GetId()));
        EXPECT_EQ(country->research_slots[0].IsNull(), c.slotsFreed);
        EXPECT_EQ(country->research_slots[2].IsNull(), c.slotsFreed);
        ASSERT_EQ(qvtest::PostedMessages().size(), c.messages);
        if (c.messages) {
            const qvtest::PostedMessage& m = qvtest::PostedMessages().back();
            EXPECT_EQ(m.number, 8);
            EXPECT_EQ(m.texts, (std::vector<std::string>{"", "Team A", "Radar"}));
        }
        // A second tick finds no project left, so it must neither post again nor add the
        // technology a second time.
        country->OnTickProgress(nullptr);
        EXPECT_EQ(qvtest::PostedMessages().size(), c.messages) << "posted once";
        EXPECT_EQ(country->known_technologies.GetCount(), 1u);
        delete country;
        CountryTable[1] = nullptr;
        CountryList.RemoveAll();
    }
    qvtest::PostedMessages().clear();
}

}  // namespace

namespace {

class GameStartSetup : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 0, 0, 1940);
    }
    void TearDown() override
    {
        // Cleared first: the tests point this at a header on their own stack, which is gone by now
        // if an assertion ended the test early.
        GlobalData.scenario = nullptr;
        Scheduler.DeleteAll();
        CountryFixture::TearDown();
        delete GameTimer;
        GameTimer = nullptr;
    }
};

TEST_F(GameStartSetup, SavedGameSkipsTheStartingTechnologies)
{
    struct Case {
        const char* what;
        uint8_t saved;
        bool known;
        bool wantDeactivated;
    };
    const Case cases[] = {
        {"new game deactivates it", 0, false, true},
        {"saved game leaves it", 1, false, false},
        {"known technology stays active", 0, true, false},
    };
    MakeProvinces(3);
    CTechApplication tech;
    tech.SetId(CObjectId(17, 15500));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenarioInfo header;
        header.saved = c.saved;
        GlobalData.scenario = &header;
        CCountry* country = Make(1);
        CCountry* enemy = Make(2);
        // The war is set before the start handler runs, and the relation value is read afterwards.
        // It leaves 0 only when the header says new game.
        country->diplomacy->relations[2].at_war = 1;
        if (c.known)
            country->known_technologies.AddTail(CObjectId(17, 15500));
        GameTimer->date = CGameDate(0, 1, 0, 1940);  // no relation drift today
        CCatalogueEvent event(_CKVEVT_GAME_STARTED_, country->GetId());
        EXPECT_EQ(country->OnGameStarted(&event), 0);
        EXPECT_EQ(country->deactivated_technologies.Contains(CObjectId(17, 15500)), c.wantDeactivated);
        // Starting relations come from the ideologies only in a new game.
        EXPECT_EQ(country->diplomacy->relations[2].GetValue() != 0.0f, c.saved == 0);
        GlobalData.scenario = nullptr;
        delete country;
        delete enemy;
        CountryTable[1] = CountryTable[2] = nullptr;
        CountryList.RemoveAll();
    }
}

TEST_F(GameStartSetup, LogsItsBlockAndFloorsMorale)
{
    MakeProvinces(3);
    CCountry* country = Make(1);
    ValidationSwitch = true;
    auto* unit = new qvtest::CAnsweringUnit(country, "unit", 0);
    unit->morale = 0.0f;
    country->units.AddTail(unit);
    country->daily_expense[9] = 0.5f;
    CCatalogueEvent event(_CKVEVT_GAME_STARTED_, country->GetId());
    EXPECT_EQ(country->OnGameStarted(&event), 0);
    EXPECT_FLOAT_EQ(unit->morale, 0.001f);
    EXPECT_FLOAT_EQ(country->daily_supplies_expense, 12.0f);
    const std::string name = country->GetName() ? country->GetName() : "";
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("{Setting up " + name + "\nSetting Capital " + name + "\n"), std::string::npos);
    EXPECT_NE(log.find("Military Scores - Total(Army/Air/Naval): 0.00(0.00/0.00/0.00) , Total IC: "),
              std::string::npos);
    EXPECT_NE(log.find("units done\n"), std::string::npos);
    const std::string done = "Setting up " + name + " DONE\n}\n";
    // Without this guard a shorter log would make the subtraction below wrap round, and substr
    // would throw.
    ASSERT_GE(log.size(), done.size());
    EXPECT_EQ(log.substr(log.size() - done.size()), done);

    // Three starting scores make no total, so even with IC the ratio stays 0.
    country->ic = 14.0f;
    country->LogStartMilitaryScores();
    EXPECT_NE(qvtest::ReadFile("savedebug.txt")
                  .find("Military Scores - Total(Army/Air/Naval): 0.00(0.00/0.00/0.00) , Total IC: 14.00, "
                        "Ratio = 0.00\n"),
              std::string::npos);
}

// The country holds one id known to the event database, 3001, and two unknown ones, 9001 and 9002.
// The two bad ids together still give one report and raise the error count by 1.
TEST_F(GameStartSetup, BadInventionIdsAreReportedOncePerCountry)
{
    struct Case {
        const char* what;
        uint8_t saved, tutorial;
        int32_t reports;
    };
    const Case cases[] = {
        {"new game", 0, 0, 1},
        {"tutorial skips the check", 0, 1, 0},
        {"saved game skips the check", 1, 0, 0},
    };
    MakeProvinces(3);
    CEventDatabase events;
    auto* known = new CScriptedEvent;
    known->SetId(CObjectId(7, 3001));
    events.events.AddTail(known);
    GlobalData.eventDatabase = &events;
    ValidationSwitch = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenarioInfo header;
        header.saved = c.saved;
        header.tutorial = c.tutorial;
        GlobalData.scenario = &header;
        CCountry* country = Make(1);
        country->SetName("Testland");
        for (uint32_t id : {3001u, 9001u, 9002u})
            country->inventions.AddTail(id);
        // The error count and the log both grow from case to case, so each case is judged by what
        // was added since this point.
        const int32_t errorsBefore = ExternalErrorCount;
        const size_t logBefore = qvtest::ReadFile("savedebug.txt").size();
        CCatalogueEvent event(_CKVEVT_GAME_STARTED_, country->GetId());
        EXPECT_EQ(country->OnGameStarted(&event), 0);
        EXPECT_EQ(ExternalErrorCount - errorsBefore, c.reports);
        const std::string log = qvtest::ReadFile("savedebug.txt").substr(logBefore);
        const std::string line = "\tERROR : Invalid IDs in inventions for Testland (Check scenario file)!\n";
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        EXPECT_EQ(count, size_t(c.reports));
        GlobalData.scenario = nullptr;
        delete country;
        CountryTable[1] = nullptr;
        CountryList.RemoveAll();
    }
    // The database is a local of this test and TearDown does not clear the pointer, so it has to
    // be reset here.
    GlobalData.eventDatabase = nullptr;
}

}  // namespace
