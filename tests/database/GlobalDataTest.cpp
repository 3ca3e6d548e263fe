/*
 * Sends timer, game start and flag events to the global GlobalData object and checks what they do
 * to treaties, stocks, weather, battles, convoys, decisions and dormant objects. Tests first place
 * countries, treaties or provinces in the global tables, then pass an event to HandleEvent and
 * read the same globals again. The fixture resets the clock, the constants, the country table, the
 * treaties and the scheduler. Tests that point ProvinceArray, UserConfig or the alliances at local
 * objects must clear those pointers themselves before they return.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "database/FlagSet.h"
#include "combat/Combat.h"
#include "combat/CombatEvents.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "events/EventDatabase.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "map/Convoy.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WeatherPattern.h"
#include "map/Weather.h"
#include "platform/Random.h"
#include "scenario/ScenarioInfo.h"
#include "units/Leader.h"

namespace {

/** Counts the daily economic updates it is asked for. */
class CountingCountry : public CCountry {
public:
    using CCountry::CCountry;
    // The base version is not called, so a daily pass leaves the stocks to the trade code under
    // test and just raises the count.
    void DailyEconomicUpdate() override { ++updates; }
    int updates = 0;
};

class GlobalDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests overwrite single rule values, so the defaults are restored both here and in the
        // teardown.
        GameConstants = CGameConstants();
        timer = new CGameTimer();
        // The arguments are hour, day, month and year. The expiry dates in the tests are counted
        // from this day 14.
        timer->date = CGameDate(10, 14, 5, 1938);
        GameTimer = timer;
        // A start value other than 0 makes both changes visible: a day event raises it to 6, and
        // game start sets it to 0.
        GameDayCounter = 5;
    }
    void TearDown() override
    {
        // PopMin hands the event over to the caller, who has to delete it.
        while (CKVEvent* e = Scheduler.PopMin())
            delete e;
        Scheduler.DeleteAll();
        // The list does not delete its values when it is emptied, so the treaties go first, while
        // the nodes still lead to them.
        for (auto* node = GlobalData.treaties.head; node; node = node->next)
            delete node->value;
        GlobalData.treaties.RemoveAll();
        ClearWeatherPatterns();  // the hourly pass may have made some
        // The table holds borrowed pointers. The countries belong to the fixture and are destroyed
        // after this method, so no entry may stay behind.
        for (CCountry*& c : CountryTable)
            c = nullptr;
        for (int32_t& kind : CountryControllerKind)
            kind = 0;
        GameTimer = nullptr;
        delete timer;
        GameConstants = CGameConstants();
        GlobalData.scenario = nullptr;
        GlobalData.eventDatabase = nullptr;
        HumanCountry = nullptr;
    }
    // Creates a country that the fixture owns and enters it in the global table under its id,
    // which must be below kCountryTableSize. Adding an id again replaces the earlier country.
    CountingCountry* Add(uint32_t id)
    {
        countries[id] = std::make_unique<CountingCountry>(id);
        CountryTable[id] = countries[id].get();
        return countries[id].get();
    }
    // Appends a treaty between a, the first party, and b. In a trade agreement a negative amount
    // of goods is delivered by the first party and a positive one by the second. The teardown
    // deletes the treaties still listed.
    CTreaty* AddTreaty(int32_t type, uint32_t a, uint32_t b)
    {
        auto* t = new CTreaty();
        t->Init(type);
        t->countries[0] = a;
        t->countries[1] = b;
        GlobalData.treaties.AddTail(t);
        return t;
    }
    // Sends an event with nothing set beyond its type; tests that need a seed or another field
    // build the event themselves.
    int32_t Send(uint16_t type)
    {
        CKVEvent22 event(type, kSystemReceiverId);
        return GlobalData.HandleEvent(&event);
    }

    CGameTimer* timer = nullptr;
    std::unique_ptr<CountingCountry> countries[kCountryTableSize];
};

TEST_F(GlobalDataTest, ShortTradeGoodsMoveTheExpiryInTheNoticePeriod)
{
    // Trade rule value 16 is the length of the notice period in days.
    GameConstants.trade.value[16] = 10.0f;
    CountingCountry* a = Add(1);
    Add(2);
    a->stockpile[0] = 9.5f;  // short of the 10 it delivers
    CTreaty* inNotice = AddTreaty(kTreatyTrade, 1, 2);
    inNotice->goods[0] = -10.0f;
    inNotice->expiry = CGameDate(0, 24, 5, 1938);  // 10 days ahead
    inNotice->cancellable = 0;
    CTreaty* later = AddTreaty(kTreatyTrade, 1, 2);
    later->goods[0] = -10.0f;
    later->expiry = CGameDate(0, 25, 5, 1938);  // 11 days ahead
    later->executed_today = 1;
    later->cancellable = 0;
    // Only an agreement that cannot be cancelled has a notice period.
    CTreaty* cancellable = AddTreaty(kTreatyTrade, 1, 2);
    cancellable->goods[0] = -10.0f;
    cancellable->expiry = CGameDate(0, 24, 5, 1938);
    // All three deliveries fail for lack of oil. The agreement ten days from its end is inside the
    // period and moves from day 24 to 25. The one eleven days away stays at 25, but loses its
    // executed mark.
    Send(_CKVEVT_TIMER_DAY_);
    EXPECT_EQ(inNotice->expiry.day, 25);
    EXPECT_EQ(later->expiry.day, 25);
    EXPECT_EQ(cancellable->expiry.day, 24);
    EXPECT_EQ(later->executed_today, 0);
    EXPECT_EQ(a->stockpile[0], 9.5f);
    EXPECT_EQ(GameDayCounter, 6);

    // a rule value of exactly 1 means no notice period
    GameConstants.trade.value[16] = 1.0f;
    // One day before its end the agreement is still short of goods, yet its date must not move.
    inNotice->expiry = CGameDate(0, 15, 5, 1938);
    Send(_CKVEVT_TIMER_DAY_);
    EXPECT_EQ(inNotice->expiry.day, 15);
}

TEST_F(GlobalDataTest, TradeMovesStocksByTheMeanTradeValue)
{
    // The value 1 switches the notice period off, so the expiry plays no part here.
    GameConstants.trade.value[16] = 1.0f;
    CountingCountry* a = Add(1);
    CountingCountry* b = Add(2);
    a->stockpile[0] = 100.0f;
    b->stockpile[2] = 100.0f;
    // Each country's factor is indexed by its partner's id, so these two are the pair's views of
    // each other.
    a->country_factor[2] = 0.8f;
    b->country_factor[1] = 0.6f;
    CTreaty* t = AddTreaty(kTreatyTrade, 1, 2);
    t->goods[0] = -10.5f;  // A delivers oil
    t->goods[2] = 4.0f;    // B delivers metal
    Send(_CKVEVT_TIMER_DAY_);
    // The mean is about 0.7. It is computed in float, in the form the exact comparisons below rely
    // on.
    const float factor = (0.8f + 0.6f) * 0.5f;
    EXPECT_EQ(t->executed_today, 1);
    EXPECT_EQ(t->efficiency, factor);
    // The sender loses the full 10.5, while the receiver gains that amount times the factor, about
    // 7.35.
    EXPECT_EQ(a->stockpile[0], 100.0f - 10.5f);
    EXPECT_EQ(b->stockpile[0], 10.5f * factor);
    EXPECT_EQ(b->stockpile[2], 96.0f);
    EXPECT_EQ(a->stockpile[2], 4.0f * factor);
    // The traded volume counts whole units: 10.5 delivered adds 10, although the balance line
    // keeps the fraction.
    EXPECT_EQ(a->traded_volume[0], 10.0f);
    EXPECT_EQ(a->balance[CCountry::kLineTradeOut][0], 10.5f);
    EXPECT_EQ(b->balance[CCountry::kLineTradeIn][0], 10.5f * factor);
    EXPECT_EQ(b->balance[CCountry::kLineTradeOut][2], 4.0f);
    EXPECT_EQ(a->balance[CCountry::kLineTradeIn][2], 4.0f * factor);
    EXPECT_EQ(a->diplomacy->GetRelation(2)->trade, 1);
    EXPECT_EQ(b->diplomacy->GetRelation(1)->trade, 1);
    EXPECT_EQ(a->tradeAgreements.GetCount(), 1);
}

TEST_F(GlobalDataTest, TreatyFlagsDropPeaceAtWarAndMissingCountries)
{
    CountingCountry* a = Add(1);
    CountingCountry* b = Add(2);
    b->diplomacy->GetRelation(1)->at_war = 1;  // the second party's record toward the first decides
    a->diplomacy->GetRelation(2)->non_aggression = 1;  // stale, cleared
    AddTreaty(kTreatyPeace, 1, 2);
    AddTreaty(kTreatyTrade, 1, 7);  // country 7 does not exist
    AddTreaty(kTreatyNonAggression, 2, 1);
    GlobalData.RebuildTreatyFlags();
    // War removes the peace treaty but not the non-aggression treaty between the same two
    // countries, which still sets its flag in both directions.
    ASSERT_EQ(GlobalData.treaties.GetCount(), 1);
    EXPECT_EQ(GlobalData.treaties.head->value->type, kTreatyNonAggression);
    EXPECT_EQ(a->diplomacy->GetRelation(2)->non_aggression, 1);
    EXPECT_EQ(b->diplomacy->GetRelation(1)->non_aggression, 1);
}

TEST_F(GlobalDataTest, TreatiesSeeTheHourOnlyAndNotOnceAnEndingOneRemovedThem)
{
    CountingCountry* a = Add(1);
    CountingCountry* b = Add(2);
    CTreaty* ending = AddTreaty(kTreatyNonAggression, 1, 2);
    ending->expiry = CGameDate(0, 1, 0, 1938);  // long past
    AddTreaty(kTreatyTrade, 1, 7);              // country 7 is gone: the end's rebuild drops it
    CTreaty* kept = AddTreaty(kTreatyTrade, 1, 2);
    kept->expiry = CGameDate(0, 1, 0, 1940);
    // A real estimate would replace this -1, so it shows whether the pass has reached the treaty.
    kept->efficiency = -1.0f;

    // Another event ends nothing and estimates nothing.
    Send(_CKVEVT_TIMER_MONTH_);
    EXPECT_EQ(GlobalData.treaties.GetCount(), 3);
    EXPECT_EQ(kept->efficiency, -1.0f);

    CKVEvent22 hour(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
    GlobalData.HandleEvent(&hour);
    // Three treaties become one: the first has expired, and the rebuild this sets off drops the
    // one with country 7. The pass must not visit that treaty afterwards, but still has to reach
    // the last one.
    ASSERT_EQ(GlobalData.treaties.GetCount(), 1);
    EXPECT_EQ(GlobalData.treaties.head->value, kept);
    // The estimate is the mean of the two countries' efficiencies toward each other.
    EXPECT_EQ(kept->efficiency, (b->GetTradeEfficiency(1) + a->GetTradeEfficiency(2)) * 0.5f);
}

TEST_F(GlobalDataTest, PeaceTreatiesAreFoundEitherWayRoundAndForgottenOnceTheyLeave)
{
    // The question is asked before and after each change to the list, so an answer remembered from
    // an earlier state would show up.
    EXPECT_FALSE(GlobalData.HasPeaceTreatyBetween(1, 2));
    // Stored as 2 and 1 but asked for as 1 and 2 first, since the order of the parties must not
    // matter.
    CTreaty* peace = AddTreaty(kTreatyPeace, 2, 1);
    AddTreaty(kTreatyTrade, 1, 3);
    EXPECT_TRUE(GlobalData.HasPeaceTreatyBetween(1, 2));
    EXPECT_TRUE(GlobalData.HasPeaceTreatyBetween(2, 1));
    EXPECT_FALSE(GlobalData.HasPeaceTreatyBetween(1, 3));  // a trade agreement is no peace
    GlobalData.treaties.RemoveAndDelete(peace);
    EXPECT_FALSE(GlobalData.HasPeaceTreatyBetween(1, 2));
    // A peace treaty added after a negative answer must be found as well.
    AddTreaty(kTreatyPeace, 3, 1);
    EXPECT_TRUE(GlobalData.HasPeaceTreatyBetween(1, 3));
}

TEST_F(GlobalDataTest, HourlyPass)
{
    CProvince provinces[3];
    provinces[2].terrain = TERRAIN_OCEAN;  // sea
    for (CProvince& p : provinces)
        p.dayCounters[0] = p.dayCounters[1] = 4;
    ProvinceArray = provinces;
    ProvinceCount = 3;
    CountingCountry* c = Add(3);
    GameConstants.combat.integer[201] = 24;

    // The step counter is global and may already have run in other tests, so the checks compare
    // with its value at the start.
    const int32_t steps = WeatherSteps;
    timer->date = CGameDate(6, 0, 0, 1938);
    CKVEvent22 hour(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
    hour.SetI32(14, 1);  // the hour count, which must not seed the weather
    // The weather seed is taken from offset 18 of the event.
    hour.SetU32(18, 0xC0FFEEu);
    GlobalData.HandleEvent(&hour);
    EXPECT_EQ(WeatherSteps, steps + 1);
    EXPECT_EQ(WeatherSeed, 0xC0FFEEu);
    EXPECT_EQ(provinces[1].dayCounters[0], 4);
    EXPECT_EQ(GameConstants.combat.on[201], 0);

    // Hour 23 makes no weather step. It clears the day counters of the land province from 4 to 0
    // and leaves those of the sea province alone.
    timer->date = CGameDate(23, 0, 0, 1938);
    GlobalData.HandleEvent(&hour);
    EXPECT_EQ(WeatherSteps, steps + 1);
    EXPECT_EQ(provinces[1].dayCounters[0], 0);
    EXPECT_EQ(provinces[1].dayCounters[1], 0);
    EXPECT_EQ(provinces[2].dayCounters[0], 4);

    // Midnight brings the daily economic update and turns on switch 201, which was still 0 at hour
    // 6.
    timer->date = CGameDate(0, 1, 0, 1938);
    GlobalData.HandleEvent(&hour);
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(GameConstants.combat.on[201], 1);

    // a month event changes nothing here
    const int32_t day = GameDayCounter;
    Send(_CKVEVT_TIMER_MONTH_);
    EXPECT_EQ(GameDayCounter, day);
    // The second step came from the midnight event; the month event adds none.
    EXPECT_EQ(WeatherSteps, steps + 2);
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(provinces[2].dayCounters[0], 4);
    // The array is local to this test, so the global pointer and count must be cleared before it
    // goes out of scope.
    ProvinceArray = nullptr;
    ProvinceCount = 0;
}

TEST_F(GlobalDataTest, TheHourEndsTheRunOutCombatEventsOfTheBattleProvincesOnly)
{
    CProvince provinces[5];
    for (int32_t i = 0; i < 5; ++i)
        provinces[i].SetIdentifier(uint32_t(i));
    ProvinceArray = provinces;
    ProvinceCount = 5;
    CProvince loose;  // outside the map's array: no walk of the map's battles sees it
    loose.SetIdentifier(2);
    timer->date = CGameDate(6, 3, 2, 1940);
    // Starts a battle by sending the province a create event, then gives it a delay event whose
    // end lies one hour before the clock. Returns null if the province made no battle, which the
    // assertions below catch.
    auto battleIn = [&](CProvince& p, uint32_t serial) {
        std::vector<uint8_t> block(40);
        CKVEvent event(block.data(), uint16_t(block.size()));
        event.SetType(_CKVEVT_COMBAT_CREATE_);
        event.SetU32(14, kCombatLand);
        event.SetId(18, CObjectId(30, serial));
        p.HandleEvent(&event);
        // A new battle is taken from the tail of the list, which matters for province 3, where two
        // are started.
        Combat* battle = p.combats ? p.combats->tail->value : nullptr;
        if (battle) {
            battle->combatEvent = MakeCombatEventRecord(kCombatEventDelay);
            battle->combatEvent->until = CGameDate(5, 3, 2, 1940);  // run out an hour ago
        }
        return battle;
    };
    Combat* first = battleIn(provinces[1], 301);
    Combat* second = battleIn(provinces[3], 302);
    Combat* third = battleIn(provinces[3], 303);
    Combat* away = battleIn(loose, 304);
    ASSERT_TRUE(first && second && third && away);
    CKVEvent22 hour(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
    GlobalData.HandleEvent(&hour);
    // Both battles of province 3 must lose their event, not just the first one found there.
    EXPECT_EQ(first->combatEvent, nullptr);
    EXPECT_EQ(second->combatEvent, nullptr);
    EXPECT_EQ(third->combatEvent, nullptr);
    EXPECT_NE(away->combatEvent, nullptr);

    // A battle begun later in a province that had none is seen by the next hour.
    Combat* later = battleIn(provinces[4], 305);
    ASSERT_NE(later, nullptr);
    GlobalData.HandleEvent(&hour);
    EXPECT_EQ(later->combatEvent, nullptr);
    for (CProvince& p : provinces)
        p.ReleaseContents();
    // This province is not in the array, so the loop above does not release it.
    loose.ReleaseContents();
    ProvinceArray = nullptr;
    ProvinceCount = 0;
}

TEST_F(GlobalDataTest, HourlyPassRebuildsTheConvoyLists)
{
    CProvince provinces[6];
    for (uint32_t i = 0; i < 6; ++i)
        provinces[i].SetIdentifier(i);
    // Ports exist at the two ends of the route, provinces 1 and 5; province 3 on the way has none.
    provinces[1].port_units = new CPortUnitHolder(3);
    provinces[5].port_units = new CPortUnitHolder(4);
    ProvinceArray = provinces;
    ProvinceCount = 6;
    CountingCountry* c = Add(3);
    auto* convoy = new CConvoy(c);
    convoy->start_province = 1;
    convoy->end_province = 5;
    convoy->path.AddTail(1);
    convoy->path.AddTail(3);
    convoy->path.AddTail(5);
    c->convoys.AddTail(convoy);
    // Left over from the hour before: a stale owner and a convoy that no longer passes.
    provinces[2].convoy_owner_ids.AddTail(9);
    provinces[2].convoys.AddTail(convoy);
    provinces[1].port_units->arrivals.AddTail(convoy);

    timer->date = CGameDate(5, 0, 0, 1938);
    CKVEvent22 hour(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
    // The second pass shows that the lists are rebuilt and not added to: the counts below must
    // stay at 1.
    for (int twice = 0; twice < 2; ++twice)
        GlobalData.HandleEvent(&hour);
    for (int32_t i : {1, 3, 5}) {
        EXPECT_EQ(provinces[i].convoy_owner_ids.GetCount(), 1) << i;
        EXPECT_TRUE(provinces[i].convoy_owner_ids.Contains(3u)) << i;
        EXPECT_EQ(provinces[i].convoys.GetCount(), 1) << i;
    }
    EXPECT_TRUE(provinces[2].convoy_owner_ids.IsEmpty());
    EXPECT_TRUE(provinces[2].convoys.IsEmpty());
    // The convoy departs from the port where it starts and arrives at the one where it ends. The
    // stale arrival entered at province 1 must be gone.
    EXPECT_EQ(provinces[1].port_units->departures.GetCount(), 1);
    EXPECT_TRUE(provinces[1].port_units->arrivals.IsEmpty());
    EXPECT_EQ(provinces[5].port_units->arrivals.GetCount(), 1);

    // A convoy deleted between two hours leaves its ports too.
    c->convoys.Remove(convoy);
    // No hourly pass follows, so the lists below can be empty only if deleting the convoy takes it
    // out of them.
    delete convoy;
    EXPECT_TRUE(provinces[1].port_units->departures.IsEmpty());
    EXPECT_TRUE(provinces[5].port_units->arrivals.IsEmpty());
    EXPECT_TRUE(provinces[3].convoys.IsEmpty());
    for (CProvince& p : provinces)
        p.ReleaseContents();
    ProvinceArray = nullptr;
    ProvinceCount = 0;
}

TEST_F(GlobalDataTest, GameStartOfANewScenario)
{
    CountingCountry* a = Add(1);
    CountingCountry* b = Add(2);
    Add(5);
    // The pairs start with differing views. Between 1 and 2 the values are 50 and -30, and country
    // 2's -30 must end up on both sides; between 1 and 5 it is country 5's 20.
    a->diplomacy->GetRelation(2)->SetValue(50);
    b->diplomacy->GetRelation(1)->SetValue(-30);
    a->diplomacy->GetRelation(5)->SetValue(10);
    countries[5]->diplomacy->GetRelation(1)->SetValue(20);
    CountryControllerKind[2] = kControllerRemoteHuman;
    CountryControllerKind[5] = kControllerLocalHuman;
    CHumanCountry human(9);
    HumanCountry = &human;

    ScenarioInfo header;
    GlobalData.scenario = &header;
    GlobalData.startDate = CGameDate(0, 0, 0, 1936);
    // The options are filled with a byte that is neither 0 nor 1, so a 0 or 1 found later must
    // have been written by game start.
    CUserConfig config;
    for (int i = 900; i < 1020; ++i)
        config.block[i] = 7;
    UserConfig = &config;
    GameConstants.mod.on[48] = 1;

    // The registries are reset before the events below receive their ids.
    ResetObjectRegistries(kNullId, 0);
    auto database = std::make_unique<CEventDatabase>();
    auto* due = new CScriptedEvent();
    due->SetId(CObjectId(kKindScriptedEvent, 101));  // offset 0: one day later
    due->date = CGameDate(0, 0, 0, 1937);
    due->country = 1;
    auto* spread = new CScriptedEvent();  // due now, spread over 4 days
    spread->SetId(CObjectId(kKindScriptedEvent, 102));
    spread->date = timer->date;
    spread->offset = 4;
    spread->countries.AddTail(1);
    spread->countries.AddTail(2);  // remote human: nothing
    spread->countries.AddTail(5);  // local human: to check
    auto* later = new CScriptedEvent();
    later->date = CGameDate(0, 3, 0, 1939);
    later->country = 2;
    database->events.AddTail(due);
    database->events.AddTail(spread);
    database->events.AddTail(later);
    // Game start hands out the decisions: dated events were scheduled when their files were read.
    for (CScriptedEvent* e : {due, spread, later})
        database->decisionSource.AddTail(e);
    GlobalData.eventDatabase = database.get();

    // Seeding again with the same number repeats the draw made during game start. This holds while
    // the delay is the first number drawn there. An offset of 4 gives a delay of 0 to 3 days.
    plat::SeedRandom(77);
    Send(_CKVEVT_GAME_STARTED_);
    plat::SeedRandom(77);
    const int expectedDays = plat::Random() % 4;

    // The year comes from the start date, not from the clock, which stands in 1938.
    EXPECT_EQ(header.startyear, 1936);
    for (int offset : {978, 982, 986, 990, 994, 1006, 1010, 1014})
        EXPECT_EQ(ReadLE32(config.block + offset), 0u) << offset;
    EXPECT_EQ(ReadLE32(config.block + 998), 1u);
    EXPECT_EQ(ReadLE32(config.block + 1002), 1u);
    EXPECT_EQ(ReadLE32(config.block + 914), 1u);

    // the higher id's view wins both ways
    EXPECT_EQ(a->diplomacy->GetRelation(2)->GetValue(), -30.0f);
    EXPECT_EQ(b->diplomacy->GetRelation(1)->GetValue(), -30.0f);
    EXPECT_EQ(a->diplomacy->GetRelation(5)->GetValue(), 20.0f);
    EXPECT_EQ(a->updates, 1);

    EXPECT_EQ(WeatherSeed, static_cast<uint32_t>(timer->date.TotalHours()));
    EXPECT_EQ(GameDayCounter, 0);
    EXPECT_TRUE(FirstDaysFlag);
    EXPECT_FALSE(StartupPeriodFlag);

    // The local player's decision joins the list its decisions page shows.
    EXPECT_EQ(human.eventsToCheck.GetCount(), 0);
    // The spread decision goes to the local human's list because country 5 is among its countries.
    // The other two decisions do not concern that player.
    ASSERT_EQ(human.decisions.GetCount(), 1);
    EXPECT_EQ(human.decisions.head->value, spread);
    // Both scheduled entries are for country 1, one from each of the first two decisions.
    ASSERT_EQ(Scheduler.GetCount(), 2u);  // "later" is for a remote human
    CGameDate spreadDate = timer->date;
    spreadDate.AddDays(expectedDays);
    CGameDate dueDate = timer->date;
    dueDate.AddDays(1);
    bool sawDue = false, sawSpread = false;
    while (CKVEvent* e = Scheduler.PopMin()) {
        EXPECT_EQ(e->GetType(), _CKVEVT_EXECUTE_EVENT_);
        EXPECT_EQ(e->GetReceiver(), EventEngineAddress);
        EXPECT_EQ(e->GetId(20), CObjectId(kKindCountry, 1));
        const CGameDate stamp = e->GetStamp();
        // The entries are told apart by event id and not by position, since the drawn delay
        // decides which of them comes first.
        if (e->GetId(14) == due->GetId()) {
            sawDue = true;
            EXPECT_EQ(stamp.TotalHours(), dueDate.TotalHours());
        } else {
            sawSpread = true;
            EXPECT_EQ(stamp.TotalHours(), spreadDate.TotalHours());
        }
        delete e;
    }
    EXPECT_TRUE(sawDue && sawSpread);
    // GlobalData lets go of the database before it is destroyed, and the registries are freed
    // last.
    GlobalData.eventDatabase = nullptr;
    database.reset();
    FreeObjectRegistries();
    UserConfig = nullptr;
}

TEST_F(GlobalDataTest, SavedGameMarksDormantObjects)
{
    ResetObjectRegistries(kNullId, 0);
    ScenarioInfo header;
    // A header marked as saved makes game start restore the dormant marks instead of setting up a
    // new scenario.
    header.saved = 1;
    GlobalData.scenario = &header;
    CUserConfig config;
    // Any value a new game would not write serves here: it must still be 5 after the start.
    WriteLE32(config.block + 978, 5);
    UserConfig = &config;
    GlobalData.CreateDormantLists();
    auto* leader = new CLeader();
    leader->SetId(CObjectId(kKindLeader, 12));
    auto* awake = new CLeader();
    awake->SetId(CObjectId(kKindLeader, 13));
    GlobalData.leaders.AddTail(leader);
    GlobalData.leaders.AddTail(awake);
    CMinister minister;
    minister.SetId(CObjectId(9, 3));
    // The dormant lists hold ids, not pointers. Game start looks up each object and marks it, so
    // the leaders need their ids registered first.
    GlobalData.GetDormantLeaders()->AddTail(CObjectId(kKindLeader, 12));
    GlobalData.GetDormantLeaders()->AddTail(CObjectId(kKindLeader, 99));  // unknown: skipped
    GlobalData.GetDormantMinisters()->AddTail(CObjectId(9, 3));
    // This id belongs to the minister above, so the lookup does find an object, but one of the
    // wrong class for this list.
    GlobalData.GetDormantTeams()->AddTail(CObjectId(9, 3));  // not a tech team: skipped

    Send(_CKVEVT_GAME_STARTED_);
    EXPECT_EQ(leader->dormant, 1);
    EXPECT_EQ(awake->dormant, 0);
    EXPECT_EQ(minister.dormant, 1);
    EXPECT_EQ(GlobalData.leaders.GetCount(), 2);  // not distributed
    EXPECT_EQ(ReadLE32(config.block + 978), 5u);   // options untouched

    GlobalData.ClearPools();
    EXPECT_TRUE(GlobalData.leaders.IsEmpty());
    GlobalData.DestroyDormantLists();
    // The minister lives on the stack and has to leave the registry before the registries are
    // freed.
    minister.Unregister();
    FreeObjectRegistries();
    UserConfig = nullptr;
}

TEST_F(GlobalDataTest, PerGameFlagsAndListsReleaseTwiceSafely)
{
    GlobalData.CreateGlobalFlags();
    CKVEventBlock set(86, _CKVEVT_SET_FLAG_, kSystemReceiverId);
    // The name takes 64 bytes from offset 14, which puts the value at 14 + 64 = 78.
    set.SetText(14, 64, "naval_race");
    set.SetU16(78, 3);
    GlobalData.HandleEvent(&set);
    CKVEventBlock inc(86, _CKVEVT_INC_FLAG_, kSystemReceiverId);
    inc.SetText(14, 64, "naval_race");
    // The amount is read as a signed 16-bit number, so the flag goes from 3 to 2.
    inc.SetU16(78, 0xFFFF);  // -1
    GlobalData.HandleEvent(&inc);
    EXPECT_EQ(GlobalData.globalFlags->GetValue("naval_race"), 2);
    GlobalData.DestroyGlobalFlags();
    // The second call meets a null pointer and must do nothing.
    GlobalData.DestroyGlobalFlags();
    EXPECT_EQ(GlobalData.globalFlags, nullptr);
    GlobalData.HandleEvent(&set);  // no flag set outside a game: nothing happens

    GlobalData.CreateDormantLists();
    GlobalData.DestroyDormantLists();
    GlobalData.DestroyDormantLists();
    EXPECT_EQ(GlobalData.GetDormantLeaders(), nullptr);
}

TEST_F(GlobalDataTest, BlocLeaders)
{
    CountingCountry* axisLeader = Add(10);
    Add(20);
    CAlliance axis, allies;
    axis.members.AddTail(10);
    GlobalData.axis = &axis;
    GlobalData.allies = &allies;
    // Country 10 is marked at war with every id, so what decides the first check is that one bloc
    // is empty.
    for (uint32_t c = 0; c < kCountryTableSize; ++c)
        axisLeader->diplomacy->GetRelation(c)->at_war = 1;
    EXPECT_FALSE(GlobalData.AreBlocLeadersAtWar());  // the Allies have no members
    allies.members.AddTail(20);
    EXPECT_TRUE(GlobalData.AreBlocLeadersAtWar());
    // Relations marked at war are not enough here: this query returns a war object that has the
    // two leaders on opposite sides.
    EXPECT_EQ(GlobalData.GetBlocLeadersWar(), nullptr);  // separate wars only
    auto* war = new CWar();
    // The two sides must exist before members can be added to them.
    war->CreateSides();
    war->attackers->members.AddTail(10);
    war->defenders->members.AddTail(20);
    GlobalData.wars.AddTail(war);
    EXPECT_EQ(GlobalData.GetBlocLeadersWar(), war);
    GlobalData.wars.RemoveAndDelete(war);
    // Both alliances are local objects, and the fixture does not clear these pointers.
    GlobalData.axis = GlobalData.allies = nullptr;
}

TEST(GlobalDataControllers, ResetGivesTheFixedKinds)
{
    // A value other than 0 shows that the reset really writes ordinary entries. Two entries get
    // fixed kinds instead: 343 becomes 4 and 163 becomes 5.
    CountryControllerKind[7] = 1;
    EXPECT_EQ(ResetCountryControllerKinds(), 0);
    EXPECT_EQ(CountryControllerKind[7], 0);
    EXPECT_EQ(CountryControllerKind[343], 4);
    EXPECT_EQ(CountryControllerKind[163], 5);
    // This test runs without the fixture, so it zeroes the table itself; the fixed kinds would
    // otherwise reach later tests.
    for (int32_t& kind : CountryControllerKind)
        kind = 0;
}

}  // namespace
