/*
 * Tests a country's daily work, in part through OnTimerDay as a whole and in part by calling
 * single steps such as AdvanceProduction, PlaceDivisionPool or DeliverBuildings directly. The
 * fixture prepares the global game state, a clock and a few provinces, and hooks the event router,
 * so a test can check what a step sent as well as what it changed. Routed events are reduced to
 * small records in a vector of the fixture, which the hook reaches through a file-level pointer
 * set in SetUp and cleared in TearDown. Looping tests have to clear those records and take their
 * objects out of the lists again between rounds, because the global state carries over.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// The fields of a routed event that the tests compare, copied out while the hook runs so that a
// test need not hold on to the event. The members first and word are two readings of the same
// payload offset 14, as an id and as a plain number; the event type decides which reading has a
// meaning.
struct CSeenEvent {
    uint16_t type;
    CObjectId receiver;
    CObjectId first;
    uint32_t word;
    // Stays 0 for types other than the deploy event, so check the type before comparing it with a
    // province.
    uint32_t deployProvince;
};
// The observer is a plain function and has no fixture to refer to, so it finds the running test's
// records through this pointer. While it is null the hook records nothing.
std::vector<CSeenEvent>* SeenDayEvents = nullptr;

void RecordDayEvent(const CKVEvent& event)
{
    if (SeenDayEvents)
        SeenDayEvents->push_back({event.GetType(), event.GetReceiver(), event.GetId(14), event.GetU32(14),
                                     event.GetType() == _CKVEVT_DEPLOY_DEVELOPMENT_ ? event.GetU32(38) : 0u});
}

class DailyPass : public qvtest::CountryFixture {
protected:
    // The base fixture runs first, since the rest builds on its state, and the observer is
    // installed last, so that nothing routed during the setup ends up in the records.
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        // The second argument is the day. Day 7 is one on which the scores are logged; the score
        // test moves on to day 8 to get a day without a log line.
        GameTimer->date = CGameDate(0, 7, 3, 1940);
        MakeProvinces(6);
        // A zero divisor is reported once per run; the day's economy here must not use that up.
        GlobalData.misc.economy[2] = 1.0f;
        SeenDayEvents = &seen;
        RouteObserver = RecordDayEvent;
    }
    // Runs even when a test stops at a failed ASSERT, which is why the session, the research
    // constants and the economy entries are put back here and not at the end of the tests that
    // change them. The observer goes before the vector it fills dies with the fixture, and the
    // base fixture is taken down last.
    void TearDown() override
    {
        // A test that builds the province graph leaves its nodes to be freed here.
        if (ProvinceArray)
            DestroyProvinceGraph();
        RouteObserver = nullptr;
        SeenDayEvents = nullptr;
        DirectPlaySession = nullptr;
        GameConstants = CGameConstants();
        GlobalData.misc.economy[83] = 0.0f;
        GlobalData.misc.economy[2] = 0.0f;
        delete GameTimer;
        GameTimer = nullptr;
        CountryFixture::TearDown();
    }
    // The controller kind is written before the constructor runs. The country is entered in both
    // the table and the list, so a test that wants to use the same id again must take it out of
    // both before deleting it.
    CCountry* Add(uint32_t id, int32_t controller)
    {
        CountryControllerKind[id] = controller;
        auto* c = new CCountry(id);
        CountryTable[id] = c;
        CountryList.AddHead(c);
        return c;
    }
    // Counts everything recorded since the test began or last cleared the records; a loop that
    // wants numbers per case has to clear them first.
    int32_t CountSeen(uint16_t type) const
    {
        int32_t n = 0;
        for (const CSeenEvent& e : seen)
            n += e.type == type ? 1 : 0;
        return n;
    }
    std::vector<CSeenEvent> seen;
};

TEST_F(DailyPass, ResearchSlotsFollowBaseICAndSurplusProjectsAreCancelled)
{
    struct Case {
        const char* what;
        float baseIC;
        int32_t most, base, perSlot, expected;
    };
    // The count is the base plus the whole slots the IC pays for, held to the maximum: 45 / 20
    // gives 2, plus 1 makes 3, while 500 / 20 + 1 = 26 is cut to 5. With 0 IC per slot there is
    // nothing to divide by, and the base alone counts.
    const Case cases[] = {
        {"45 IC at 20 a slot", 45.0f, 5, 1, 20, 3},
        {"500 IC stops at the maximum", 500.0f, 5, 1, 20, 5},
        {"no IC per slot gives the base", 500.0f, 5, 2, 0, 2},
        {"never below the base", 0.0f, 5, 2, 20, 2},
    };
    CCountry* c = Add(4, kControllerComputer);
    for (const Case& k : cases) {
        GameConstants.research.integer[7] = k.most;
        GameConstants.research.integer[8] = k.base;
        GameConstants.research.integer[9] = k.perSlot;
        c->base_ic = k.baseIC;
        EXPECT_EQ(c->GetResearchSlotCount(), k.expected) << k.what;
    }

    // Same numbers as in the first case, so three slots are allowed and the entries 3 and 4 lie
    // beyond them.
    GameConstants.research.integer[7] = 5;
    GameConstants.research.integer[8] = 1;
    GameConstants.research.integer[9] = 20;
    c->base_ic = 45.0f;
    // The slots hold ids, not pointers. The project and the teams therefore need ids of their own,
    // so that the step can get from a slot to its team and from the team to the project it names
    // in the cancel event.
    CTechProject project(c);
    project.SetId(CObjectId(kKindDynamicBase, 700));
    CTechTeam busy, idle;
    busy.SetId(CObjectId(kKindDynamicBase, 701));
    idle.SetId(CObjectId(kKindDynamicBase, 702));
    busy.project = &project;
    c->research_slots[3] = busy.GetId();
    c->research_slots[4] = idle.GetId();
    c->research_slots[2] = CObjectId(kKindDynamicBase, 999);  // names nothing: left alone
    c->CancelResearchBeyondSlots();
    // Only the slot of the team with a project is emptied. The idle team keeps its place although
    // it is beyond the limit too, as it has nothing to cancel.
    EXPECT_TRUE(c->research_slots[3].IsNull());
    EXPECT_EQ(c->research_slots[4], idle.GetId());
    EXPECT_EQ(c->research_slots[2], CObjectId(kKindDynamicBase, 999));
    ASSERT_EQ(CountSeen(_CKVEVT_CANCEL_PROJECT_), 1);
    for (const CSeenEvent& e : seen) {
        if (e.type == _CKVEVT_CANCEL_PROJECT_) {
            EXPECT_EQ(e.first, project.GetId());
            EXPECT_EQ(e.receiver, c->GetId());
        }
    }
    // Cuts the link between the local team and the local project before their destructors run.
    busy.project = nullptr;
}

TEST_F(DailyPass, RebelChecksAndDissentFollowTheCalendarAndTheBounds)
{
    struct Day {
        uint32_t country;
        std::vector<int32_t> days;
    };
    // The check returns every 14 days, shifted by the country id so that countries do not all fall
    // on one day: 12 + 16 = 28 and 26 + 16 = 42 are multiples of 14, and for country 0 the days 0,
    // 14 and 28 are.
    for (const Day& k : {Day{16, {12, 26}}, Day{0, {0, 14, 28}}}) {
        std::vector<int32_t> found;
        for (int32_t day = 0; day < 30; ++day)
            if (CCountry::IsRebelCheckDay(day, k.country))
                found.push_back(day);
        EXPECT_EQ(found, k.days) << "country " << k.country;
    }
    struct Dissent {
        float before, change, after;
    };
    // The sum is held between 0 and 100: 99.5 + 2 = 101.5 becomes 100, and 0.5 - 3 = -2.5 becomes
    // 0.
    for (const Dissent& k : {Dissent{99.5f, 2.0f, 100.0f}, Dissent{0.5f, -3.0f, 0.0f}, Dissent{40.0f, 1.5f, 41.5f}})
        EXPECT_FLOAT_EQ(CCountry::NextDayDissent(k.before, k.change), k.after) << k.before << " + " << k.change;
    // NaN compares false with both bounds, so a plain pair of comparisons would let it through and
    // it would spoil the dissent of all later days. It has to come out as 0.
    EXPECT_EQ(CCountry::NextDayDissent(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.0f);
}

TEST_F(DailyPass, TradeGoodwillGrowsToFiftyAndBothSidesShareTheValue)
{
    CCountry* a = Make(3);
    CCountry* b = Make(4);
    ASSERT_TRUE(a && b && a->diplomacy && b->diplomacy);
    CTreaty deal;
    deal.SetFirstCountry(3);
    deal.SetSecondCountry(4);
    deal.SetAmount(kResourceOil, -3.0f);  // 0.05 x 3 is capped at 0.1
    a->tradeAgreements.AddTail(&deal);
    a->diplomacy->relations[4].trade = 1;
    struct Case {
        float before, after;
    };
    // The limit of 50 is tested before the gain is added, and the sum is not cut back: 49.95 + 0.1
    // ends at 50.05, and from there nothing more is added.
    for (const Case k : {Case{40.0f, 40.1f}, Case{49.95f, 50.05f}, Case{50.05f, 50.05f}}) {
        a->diplomacy->relations[4].value = k.before;
        // A value far from the other side's, so that the comparison below can hold only if the
        // step really wrote this side.
        b->diplomacy->relations[3].value = -7.0f;
        a->ApplyTradeGoodwill();
        EXPECT_NEAR(a->diplomacy->relations[4].value, k.after, 1e-4) << k.before;
        EXPECT_EQ(b->diplomacy->relations[3].value, a->diplomacy->relations[4].value) << "copied, also without gain";
    }
    // The list points at the local treaty and must let go of it before the treaty goes out of
    // scope.
    a->tradeAgreements.RemoveAll();
}

TEST_F(DailyPass, ScoresAreLoggedOnDaysDivisibleBySeven)
{
    ValidationSwitch = true;
    CCountry* c = Add(16, kControllerComputer);
    c->SetName("Testland");
    c->OnTimerDay(nullptr);
    // A country without units still ends the day with a score of 0.1, while the log line below
    // shows 0.00 for the army: the field and the logged figure are not the same number.
    EXPECT_FLOAT_EQ(c->army_score, 0.1f);
    std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("Testland - Military Scores - Total(Army/Air/Naval): 0.00(0.00/0.00/0.00) , Total IC: 0.00, "
                       "Ratio = 0.00\n"),
              std::string::npos)
        << log;
    GameTimer->date = CGameDate(0, 8, 3, 1940);
    // Comparing the size instead of searching for the line means that nothing at all may be
    // appended on day 8, whichever step would write it.
    const size_t before = log.size();
    c->OnTimerDay(nullptr);
    log = qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(log.size(), before);
}

TEST_F(DailyPass, MoneyFloorFollowsTheControllerKindOnHostAndClient)
{
    struct Case {
        const char* what;
        int32_t controller;
        bool client;
        bool floored;
    };
    const Case cases[] = {
        {"computer-led on the host", kControllerComputer, false, true},
        {"computer-led on a client", kControllerComputer, true, true},
        {"human stays in debt", kControllerLocalHuman, false, false},
    };
    CDirectPlaySession session;
    session.isOpen = 1;
    // All rounds use country id 7, so each one has to remove its country completely before the
    // next calls Add.
    for (const Case& k : cases) {
        CCountry* c = Add(7, k.controller);
        session.isHost = k.client ? 0 : 1;
        DirectPlaySession = &session;
        c->stockpile[kResourceMoney] = -12.0f;
        c->OnTimerDay(nullptr);
        if (k.floored) {
            EXPECT_EQ(c->stockpile[kResourceMoney], 0.0f) << k.what;
        } else {
            // Only the sign is checked, because other steps of the full daily pass may move the
            // money as well.
            EXPECT_LT(c->stockpile[kResourceMoney], 0.0f) << k.what;
        }
        DirectPlaySession = nullptr;
        // Out of the list and the table first, so that neither is left pointing at a deleted
        // country.
        CountryList.Remove(c);
        CountryTable[7] = nullptr;
        delete c;
    }
}

TEST_F(DailyPass, ReactorSizeSixMakesABombEveryFiftyDays)
{
    // With 10 here and a reactor of size 6 the interval comes to 50 days.
    GlobalData.misc.economy[83] = 10.0f;
    CCountry* c = Add(3, kControllerComputer);
    ProvinceArray[2].owner = c;
    // A reference to the province's slot itself, so that the assignments below change the province
    // and not a copy of the pointer.
    CBuilding*& slot = ProvinceArray[2].buildings[kBuildingNuclearReactor];
    slot = CreateBuilding(kBuildingNuclearReactor);
    slot->size = 6.0f;
    c->owned_provinces.AddTail(2);
    // The interval is counted from this date, not from the game's current date.
    c->nukedate = CGameDate(0, 0, 0, 1940);
    CGameDate next;
    EXPECT_FALSE(c->GetNextBombDate(next)) << "no permission, no bombs";
    c->abomb_production = 1;
    ASSERT_TRUE(c->GetNextBombDate(next));
    CGameDate fifty(0, 0, 0, 1940);
    fifty.AddDays(50);
    EXPECT_EQ(next.TotalHours(), fifty.TotalHours());
    // Doubled production halves the interval, from 50 days to 25.
    c->double_nuke_prod = 1;
    ASSERT_TRUE(c->GetNextBombDate(next));
    CGameDate twentyFive(0, 0, 0, 1940);
    twentyFive.AddDays(25);
    EXPECT_EQ(next.TotalHours(), twentyFive.TotalHours());

    // The clock stands exactly on the due date, which is enough to get the bomb. The update then
    // moves nukedate to that day, so a second call on the same day finds the next bomb 25 days
    // away and adds none.
    GameTimer->date = twentyFive;
    c->UpdateNuclearStockpile();
    EXPECT_EQ(c->nuke, 1u);
    EXPECT_EQ(c->nukedate.TotalHours(), twentyFive.TotalHours());
    c->UpdateNuclearStockpile();
    EXPECT_EQ(c->nuke, 1u) << "the next one is 25 days on";
    // A slot without a building points at the shared EmptyBuilding, not at null, so that is what
    // goes back in after the delete.
    delete slot;
    slot = &EmptyBuilding;
}

TEST_F(DailyPass, AStuckLandUnitIsSetDownAfterThreeDays)
{
    CCountry* c = Add(5, kControllerComputer);
    struct Case {
        int32_t daysAgo;
        int32_t sent;
    };
    // The limit itself is still tolerated: a path date three days back sends nothing, four days
    // back sends the event.
    for (const Case k : {Case{3, 0}, Case{4, 1}}) {
        seen.clear();
        auto* unit = new CLandUnit(c);
        unit->province = 1;
        unit->pending_arrival = 1;
        unit->path_date = GameTimer->date;
        unit->path_date.AddDays(-k.daysAgo);
        c->units.AddTail(unit);
        c->SetDownStuckUnits();
        EXPECT_EQ(CountSeen(_CKVEVT_SET_IN_PROVINCE_), k.sent) << k.daysAgo << " days";
        c->units.Remove(unit);
        delete unit;
    }
}

TEST_F(DailyPass, BudgetGoesToTheFirstOrdersFirst)
{
    CCountry* c = Add(6, kControllerComputer);
    // 10 IC meet two orders of 8. The first in the queue takes its full 8 and runs at rate 1, the
    // second gets the remaining 2 and runs at 2 / 8 = 0.25. The stockpiles are large enough not to
    // limit either, and metal falls by the 10 IC spent, from 1000 to 990.
    c->ic = 10.0f;
    c->production = 1.0f;
    c->stockpile[kResourceEnergy] = c->stockpile[kResourceMetal] = c->stockpile[kResourceRareMaterials] = 1000.0f;
    CDivisionDevelopment* orders[2];
    for (CDivisionDevelopment*& o : orders) {
        o = new CDivisionDevelopment;
        o->owner = c;
        o->cost = 8.0f;
        o->days_for_first = 100;
        o->size = 2;
        o->halted = 0;
        c->production_queue.AddTail(o);
    }
    c->AdvanceProduction();
    EXPECT_FLOAT_EQ(orders[0]->rate, 1.0f);
    EXPECT_FLOAT_EQ(orders[1]->rate, 0.25f);
    EXPECT_FLOAT_EQ(c->stockpile[kResourceMetal], 990.0f);
}

TEST_F(DailyPass, AnAirDivisionWithoutAnyBaseWaitsInThePool)
{
    CCountry* c = Add(8, kControllerComputer);
    // The country controls its target province, but there is no air base in it, which is what
    // keeps the division from being placed.
    ProvinceArray[2].controller = c;
    c->controlled_provinces.AddTail(2);
    auto* d = new CDivision;
    d->base_type = 12;
    d->redeploy_target = 2;
    d->location = 2;
    d->redeploy_unit_name = "1st Air";
    // Both flags start opposite to the values expected below, so that the reset is visible.
    d->flags[kFlagCanUpgrade] = 0;
    d->flags[kFlagPrioritized] = 1;
    c->division_pool.AddTail(d);
    c->PlaceDivisionPool();
    ASSERT_TRUE(c->division_pool.Contains(d));
    // The division stays in the pool but loses its redeployment order: target, location and unit
    // name are cleared.
    EXPECT_EQ(d->redeploy_target, 0);
    EXPECT_EQ(d->location, 0);
    EXPECT_TRUE(d->redeploy_unit_name.empty());
    EXPECT_EQ(d->flags[kFlagCanUpgrade], 1);
    EXPECT_EQ(d->flags[kFlagPrioritized], 0);
    EXPECT_EQ(CountSeen(_CKVEVT_CREATE_AIR_), 0);
}

TEST_F(DailyPass, APoolDivisionFindsAProvinceItMayEnter)
{
    // A row of provinces 1..5; the other country holds 1 (the target) and 4.
    CCountry* other = Add(1, kControllerComputer);
    CCountry* c = Add(2, kControllerComputer);
    // The distances decide two of the cases. From province 4 at 400, province 5 is 50 away and
    // province 3 is 100 away, so 5 is chosen. From the air division's target 2 at 200, the base in
    // 3 is 100 away and the one in 5 is 250 away, so 3 is chosen.
    const int32_t xs[6] = {0, 100, 200, 300, 400, 450};
    for (uint32_t id = 1; id <= 5; ++id) {
        CCountry* holder = id == 1 || id == 4 ? other : c;
        ProvinceArray[id].owner = ProvinceArray[id].controller = holder;
        ProvinceArray[id].center_position[0] = xs[id];
        holder->controlled_provinces.AddTail(id);
    }
    c->capital = 2;
    CAirBase bases[2];
    ProvinceArray[3].buildings[kBuildingAirBase] = &bases[0];
    ProvinceArray[5].buildings[kBuildingAirBase] = &bases[1];

    struct Case {
        const char* what;
        int32_t baseType, target, location;
        bool future;
        uint16_t create;
        uint32_t province;
    };
    const Case cases[] = {
        {"on its way, target closed: its own location", 0, 1, 3, true, _CKVEVT_CREATE_ARMY_, 3},
        {"on its way, location closed too: the nearest open province", 0, 1, 4, true, _CKVEVT_CREATE_ARMY_, 5},
        {"on its way, target open: it waits", 0, 2, 3, true, 0, 0},
        {"an air division: the controlled air base nearest its target", 12, 2, 2, false, _CKVEVT_CREATE_AIR_, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        seen.clear();
        auto* d = new CDivision;
        d->base_type = k.baseType;
        d->redeploy_target = k.target;
        d->location = k.location;
        d->redeploy_unit_name = "1st";
        d->date = GameTimer->date;
        // A date five days ahead makes the division one that is still on its way; a date in the
        // past makes it due.
        d->date.AddDays(k.future ? 5 : -1);
        c->division_pool.AddTail(d);
        c->PlaceDivisionPool();
        int32_t creates = 0;
        for (const CSeenEvent& e : seen) {
            if (e.type == _CKVEVT_CREATE_ARMY_ || e.type == _CKVEVT_CREATE_AIR_) {
                ++creates;
                EXPECT_EQ(e.type, k.create);
                // For the create events the number at offset 14 is the province in which the unit
                // appears.
                EXPECT_EQ(e.word, k.province);
            }
        }
        EXPECT_EQ(creates, k.create ? 1 : 0);
        c->division_pool.Remove(d);
        delete d;
    }
    // The bases are locals of this test, so the slots must stop pointing at them before they go
    // out of scope.
    ProvinceArray[3].buildings[kBuildingAirBase] = &EmptyBuilding;
    ProvinceArray[5].buildings[kBuildingAirBase] = &EmptyBuilding;
}

TEST_F(DailyPass, ALostBuildingMovesForTheComputerAndIsCancelledForAHuman)
{
    // 1 | 2 3 4 in a row: province 1 was lost to the other country; 2 is the capital.
    CCountry* other = Add(1, kControllerComputer);
    CCountry* c = Add(2, kControllerComputer);
    ProvinceArray[1].owner = c;
    ProvinceArray[1].controller = other;
    other->controlled_provinces.AddTail(1);
    for (uint32_t id : {2u, 3u, 4u}) {
        ProvinceArray[id].owner = ProvinceArray[id].controller = c;
        c->controlled_provinces.AddTail(id);
        c->owned_provinces.AddTail(id);
    }
    // Neighbours are entered on both sides, giving the links 1-2, 2-3 and 3-4. This and the
    // holders above come before the graph is built.
    for (int32_t id = 1; id < 4; ++id) {
        ProvinceArray[id].AddNeighbour(id + 1);
        ProvinceArray[id + 1].AddNeighbour(id);
    }
    c->capital = 2;
    other->capital = 1;
    c->stockpile[kResourceSupplies] = 10.0f;
    BuildProvinceGraph();
    // The cost tables are global and TearDown does not restore them, hence the copy that is put
    // back at the end.
    const CBuildingCostTables savedCosts = BuildingCosts;
    for (int t = 1; t < kBuildingSlotCount; ++t) {
        c->allowed_buildings[t] = 1;
        BuildingCosts.size[t] = 1.0f;
    }

    struct Case {
        const char* what;
        int32_t controller;
        int32_t deployed;
        uint32_t province;
    };
    // Seed 1 draws 41 first: 41 % 3 picks the third accepting province in list order.
    const Case cases[] = {
        {"computer-led: a seeded random accepting province", kControllerComputer, 1, 4},
        {"human: stays where it is", kControllerLocalHuman, 0, 0},
    };
    for (const Case& k : cases) {
        seen.clear();
        // The same country serves both rounds; only who leads it changes.
        CountryControllerKind[2] = k.controller;
        auto* order = new CProvinceDevelopment;
        order->owner = c;
        order->building_type = kBuildingLandFort;
        order->location = 1;
        order->size = 2;
        // Full progress makes the order ready for delivery, while its location is the lost
        // province 1.
        order->total_progress = 1.0f;
        c->production_queue.AddTail(order);
        // Seeded anew in each round, so that the draw does not depend on what used the generator
        // before.
        plat::SeedRandom(1);
        c->DeliverBuildings();
        // The delivery goes out after the day's pass, where a client gets it.
        Scheduler.RunDue();
        EXPECT_EQ(CountSeen(_CKVEVT_DEPLOY_DEVELOPMENT_), k.deployed) << k.what;
        for (const CSeenEvent& e : seen) {
            if (e.type == _CKVEVT_DEPLOY_DEVELOPMENT_) {
                EXPECT_EQ(e.deployProvince, k.province) << k.what;
            }
        }
        // The walk of step 13 cancels what stands in a province no longer controlled.
        c->AdvanceProduction();
        EXPECT_EQ(CountSeen(_CKVEVT_CANCEL_DEVELOPMENT_), 1) << k.what;
        // Province 1's list is emptied and the order taken off the queue before the delete, so
        // that neither keeps a pointer to it.
        ProvinceArray[1].developments.RemoveAll();
        c->production_queue.Remove(order);
        delete order;
    }
    BuildingCosts = savedCosts;
}

}  // namespace
