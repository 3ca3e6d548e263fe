// The province's event handler: what each event does and answers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat/Combat.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/Building.h"
#include "map/MapScriptFixture.h"
#include "map/WeatherPattern.h"
#include "map/WorldMap.h"

namespace {

/** An event over a zeroed block of its own. */
struct TestEvent {
    explicit TestEvent(uint16_t type, uint16_t size = 96) : block(size), event(block.data(), size)
    {
        event.SetType(type);
    }
    std::vector<uint8_t> block;
    CKVEvent event;
};

void SetText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

/** A (1) owns 1 to 4 and 6; 2 is held by its ally B, 3 by its enemy E; E holds 5 (with roads). Only 6
 *  touches others: 4 and 5. */
class ProvinceEvents : public qvtest::MapScriptFixture {
protected:
    void SetUp() override
    {
        MapScriptFixture::SetUp();
        MakeProvinces(7);
        Link(6, 4);
        Link(6, 5);
        a = Country(1);
        b = Country(2);
        e = Country(3);
        Ally({a, b});
        War(a, e);
        for (int32_t id = 1; id <= 4; ++id)
            Hold(id, a);
        Hold(5, e);
        Hold(6, a);
        Build(5, kBuildingInfrastructure, 1.0f, 1.0f);
        a->capital = 4;
        e->capital = 5;
        BuildProvinceGraph();
        P(2).SetController(b, 0);
        P(3).SetController(e, 0);
        GameConstants.economy.value[43] = 20.0f;
        GameConstants.diplomacy.integer[15] = 30;
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        for (CProvince* p = &P(0); p <= &P(6); ++p)
            p->ReleaseContents();
        for (int32_t i : {43, 45, 52, 53})
            GameConstants.economy.value[i] = 0.0f;
        GameConstants.diplomacy.integer[15] = 0;
        qvtest::PostedMessages().clear();
        ClearWeatherPatterns();
        MapScriptFixture::TearDown();
    }

    int32_t Send(int32_t province, TestEvent& t) { return P(province).HandleEvent(&t.event); }

    void Day(int8_t day, int8_t month = 3)
    {
        GameTimer->date = CGameDate(0, day, month, 1940);
        TestEvent t(_CKVEVT_TIMER_DAY_);
        for (int32_t id = 1; id <= 5; ++id)
            Send(id, t);
    }

    /** Built size and working value of a building of the type. */
    void Build(int32_t id, int32_t type, float size, float working)
    {
        CBuilding* building = new CBuilding(type);
        building->size = size;
        building->current_size = working;
        P(id).SetBuilding(type, building);
    }

    CCountry* a = nullptr;
    CCountry* b = nullptr;
    CCountry* e = nullptr;
};

TEST_F(ProvinceEvents, EachTypeAnswersAsTheRouterExpects)
{
    const struct {
        uint16_t type;
        int32_t answer;
    } rows[] = {
        {_CKVEVT_TIMER_HOUR_, 0},         {_CKVEVT_TIMER_DAY_, 0},           {_CKVEVT_TIMER_MONTH_, 0},
        {_CKVEVT_TIMER_YEAR_, 0},         {_CKVEVT_TIMER_TICK_LOOP_, 0},     {_CKVEVT_TICK_ANIMATIONS_, 0},
        {_CKVEVT_COMBAT_CREATE_, 0},      {_CKVEVT_COMBAT_DELETE_, 0},       {_CKVEVT_FORTRESS_DAMAGE_, 0},
        {_CKVEVT_GAME_STARTED_, 0},       {_CKVEVT_EXPIRE_CONSTRUCTION_, 3}, {_CKVEVT_BOMBARD_DAMAGE_, 0},
        {_CKVEVT_CHANGE_MANPOWER_PROVINCE_, 3}, {_CKVEVT_CHANGE_PROVINCE_RRISK_, 3}, {_CKVEVT_SET_CAPITAL_, 3},
        {_CKVEVT_START_PATTERN_, 3},      {_CKVEVT_ADD_TO_PATTERN_, 3},      {_CKVEVT_END_PATTERN_, 3},
        {_CKVEVT_SET_GROUND_, 3},         {_CKVEVT_PROVCHANGECONTROL_, 0},
    };
    GameTimer->date = CGameDate(5, 3, 3, 1940);
    for (const auto& row : rows) {
        TestEvent t(row.type);
        EXPECT_EQ(Send(4, t), row.answer) << row.type;
    }
}

TEST_F(ProvinceEvents, ChangesAddressedToTheProvince)
{
    // Manpower and its ceiling by the integer part, never below 0.
    P(4).manpower = 300;
    P(4).max_manpower = 500;
    TestEvent gain(_CKVEVT_CHANGE_MANPOWER_PROVINCE_);
    gain.event.SetF32(14, 50.7f);
    Send(4, gain);
    EXPECT_EQ(P(4).manpower, 350);
    EXPECT_EQ(P(4).max_manpower, 550);
    TestEvent loss(_CKVEVT_CHANGE_MANPOWER_PROVINCE_);
    loss.event.SetF32(14, -1000.0f);
    Send(4, loss);
    EXPECT_EQ(P(4).manpower, 0);
    EXPECT_EQ(P(4).max_manpower, 0);

    // Revolt risk within 0 and the ceiling; the month takes the decay.
    GameConstants.economy.value[45] = 3.0f;
    const struct {
        uint16_t type;
        float amount, risk;
    } risks[] = {{_CKVEVT_CHANGE_PROVINCE_RRISK_, 12.5f, 12.5f}, {_CKVEVT_CHANGE_PROVINCE_RRISK_, 30.0f, 20.0f},
                 {_CKVEVT_TIMER_MONTH_, 0.0f, 17.0f},           {_CKVEVT_CHANGE_PROVINCE_RRISK_, -40.0f, 0.0f},
                 {_CKVEVT_TIMER_MONTH_, 0.0f, 0.0f}};
    for (const auto& r : risks) {
        TestEvent t(r.type);
        t.event.SetF32(14, r.amount);
        Send(4, t);
        EXPECT_FLOAT_EQ(P(4).revolt_risk, r.risk) << r.type << " " << r.amount;
    }

    // The capital and the fallback capital.
    TestEvent capital(_CKVEVT_SET_CAPITAL_);
    Send(1, capital);
    EXPECT_EQ(a->capital, 1);
    EXPECT_EQ(a->fallback_capital, 1);

    // Fortifications lose the damage within 0..10; a province without the building ignores it.
    Build(4, kBuildingLandFort, 6.0f, 6.0f);
    Build(4, kBuildingCoastalFort, 2.0f, 2.0f);
    TestEvent fort(_CKVEVT_FORTRESS_DAMAGE_);
    fort.event.SetI32(14, 2);
    fort.event.SetI32(18, 5);
    Send(4, fort);
    Send(1, fort);
    EXPECT_FLOAT_EQ(P(4).buildings[kBuildingLandFort]->current_size, 4.0f);
    EXPECT_FLOAT_EQ(P(4).buildings[kBuildingCoastalFort]->current_size, 0.0f);
    EXPECT_EQ(P(1).buildings[kBuildingLandFort]->current_size, 0.0f);

    // The ground's weather: the value truncated; one outside the types is ignored.
    const struct {
        float value;
        int32_t weather;
    } grounds[] = {{6.9f, 6}, {1.2f, 1}, {7.0f, 1}, {-3.0f, 1}, {-0.5f, 0}};
    for (const auto& g : grounds) {
        TestEvent t(_CKVEVT_SET_GROUND_);
        t.event.SetF32(18, g.value);
        Send(4, t);
        EXPECT_EQ(P(4).weather, g.weather) << g.value;
    }
}

TEST_F(ProvinceEvents, ABroadcastWeatherChangeStopsAtTheFirstProvince)
{
    TestEvent t(_CKVEVT_SET_GROUND_);
    t.event.SetF32(18, 6.0f);
    CWorldMap map;
    EXPECT_EQ(map.HandleEvent(&t.event), 3);
    EXPECT_EQ(P(0).weather, 6);
    for (int32_t id = 1; id <= 5; ++id)
        EXPECT_EQ(P(id).weather, 0) << id;
}

TEST_F(ProvinceEvents, OccupiedProvincesReturnOnTheFirstMultipleOfThePeriod)
{
    const struct {
        float period;
        int8_t day;
        bool returned;
    } days[] = {
        {30.0f, 29, false},  // day index 29 + 30 x (3 + 12 x 1940): no multiple of 30
        {0.0f, 0, false},    // no period: never by this rule
        {-30.0f, 0, false},
        {30.0f, 0, true},    // the first multiple: the ally gives it back, the enemy never
    };
    for (const auto& d : days) {
        GameConstants.diplomacy.integer[15] = int32_t(d.period);
        Day(d.day);
        EXPECT_EQ(P(2).controller, d.returned ? a : b) << d.period << " " << int(d.day);
        EXPECT_EQ(P(3).controller, e) << d.period << " " << int(d.day);
    }
}

TEST_F(ProvinceEvents, HourlyControl)
{
    // The ally gives its province back at once, the enemy keeps its own; 6, without roads, no unit
    // and no friend with roads next to it, falls to the enemy next door.
    TestEvent hour(_CKVEVT_TIMER_HOUR_);
    for (int32_t id = 1; id <= 6; ++id)
        Send(id, hour);
    EXPECT_EQ(P(2).controller, a);
    EXPECT_EQ(P(3).controller, e);
    EXPECT_EQ(P(6).controller, e);
    EXPECT_EQ(P(6).owner, a);

    // With a friend's roads next door, or a unit of its own, it stays.
    P(6).SetController(a, 0);
    Build(4, kBuildingInfrastructure, 1.0f, 1.0f);
    Send(6, hour);
    EXPECT_EQ(P(6).controller, a);
    Build(4, kBuildingInfrastructure, 0.01f, 0.01f);
    Unit<CLandUnit>(a, 6);
    Send(6, hour);
    EXPECT_EQ(P(6).controller, a);
}

TEST_F(ProvinceEvents, NoRecoveryDuringALandBattle)
{
    GameConstants.economy.value[52] = 1.0f;  // repair
    GameConstants.economy.value[53] = 1.0f;  // recovery
    auto prepare = [&](int32_t id) {
        Build(id, kBuildingInfrastructure, 1.0f, 0.5f);
        Build(id, kBuildingIndustry, 4.0f, 2.0f);
        P(id).base_oil = 1.0f;
        P(id).max_oil = 5.0f;
        P(id).base_metal = 4.9f;
        P(id).max_metal = 5.0f;
    };
    prepare(4);
    prepare(2);
    TestEvent battle(_CKVEVT_COMBAT_CREATE_);
    battle.event.SetU32(14, kCombatLand);
    battle.event.SetId(18, CObjectId(30, 77));
    Send(2, battle);
    ASSERT_TRUE(P(2).HasCombat());

    Day(0);
    // f = working infrastructure + 0.1 = 0.6.
    EXPECT_FLOAT_EQ(P(4).base_oil, 1.6f);
    EXPECT_FLOAT_EQ(P(4).base_metal, 5.0f);
    EXPECT_FLOAT_EQ(P(4).buildings[kBuildingIndustry]->current_size, 2.0f + 4.0f / 30.0f * 0.6f);
    EXPECT_FLOAT_EQ(P(4).buildings[kBuildingInfrastructure]->current_size, 0.5f + 1.0f / 30.0f * 0.6f);
    EXPECT_FLOAT_EQ(P(2).base_oil, 1.0f);
    EXPECT_FLOAT_EQ(P(2).buildings[kBuildingIndustry]->current_size, 2.0f);
    EXPECT_EQ(P(2).controller, a) << "the return check still runs";

    // Repair stops at the built size.
    P(4).buildings[kBuildingIndustry]->current_size = 3.99f;
    Day(1);
    EXPECT_FLOAT_EQ(P(4).buildings[kBuildingIndustry]->current_size, 4.0f);

    TestEvent end(_CKVEVT_COMBAT_DELETE_);
    end.event.SetId(18, CObjectId(30, 77));
    Send(2, end);
    EXPECT_EQ(P(2).combats, nullptr);
    Send(2, end);  // gone already: nothing
}

TEST_F(ProvinceEvents, TheIndexOfBattleProvincesFollowsTheLists)
{
    auto noted = [](int32_t position) {
        const auto& index = ProvincesWithBattleLists();
        const auto at = index.find(position);
        return at == index.end() ? 0 : at->second;
    };
    const int32_t before2 = noted(2), before4 = noted(4), before5 = noted(5);
    auto create = [&](int32_t province, uint32_t serial) {
        TestEvent t(_CKVEVT_COMBAT_CREATE_);
        t.event.SetU32(14, kCombatLand);
        t.event.SetId(18, CObjectId(30, serial));
        Send(province, t);
    };
    create(4, 201);
    create(2, 202);
    create(4, 203);  // the second battle there: the same list
    EXPECT_EQ(noted(4), before4 + 1);
    EXPECT_EQ(noted(2), before2 + 1);
    EXPECT_EQ(noted(5), before5);

    TestEvent end(_CKVEVT_COMBAT_DELETE_);
    end.event.SetId(18, CObjectId(30, 202));
    Send(2, end);
    EXPECT_EQ(P(2).combats, nullptr);
    EXPECT_EQ(noted(2), before2);
    // A list emptied by other means stays, and stays noted, until the province frees it.
    delete FindCombat(CObjectId(30, 201));
    delete FindCombat(CObjectId(30, 203));
    ASSERT_NE(P(4).combats, nullptr);
    EXPECT_EQ(noted(4), before4 + 1);
    P(4).ReleaseContents();
    EXPECT_EQ(noted(4), before4);
    // A province outside the array is never noted.
    CProvince loose;
    TestEvent t(_CKVEVT_COMBAT_CREATE_);
    t.event.SetU32(14, kCombatLand);
    t.event.SetId(18, CObjectId(30, 204));
    const auto size = ProvincesWithBattleLists().size();
    loose.HandleEvent(&t.event);
    ASSERT_NE(loose.combats, nullptr);
    EXPECT_EQ(ProvincesWithBattleLists().size(), size);
}

TEST_F(ProvinceEvents, BattleKinds)
{
    for (uint32_t kind = 0; kind <= 9; ++kind) {
        TestEvent t(_CKVEVT_COMBAT_CREATE_);
        t.event.SetU32(14, kind);
        t.event.SetId(18, CObjectId(30, 100 + kind));
        Send(4, t);
        Combat* made = FindCombat(CObjectId(30, 100 + kind));
        if (kind >= 1 && kind <= 8) {
            ASSERT_NE(made, nullptr) << kind;
            EXPECT_EQ(made->kind, int32_t(kind));
        } else {
            EXPECT_EQ(made, nullptr) << kind;
        }
    }
    EXPECT_EQ(P(4).combats->GetCount(), 8);
    // A battle deleted by other means (a kill event addressed to it) leaves the province's list.
    delete FindCombat(CObjectId(30, 101));
    EXPECT_EQ(P(4).combats->GetCount(), 7);
    for (const CLinkedListNode<Combat*>* n = P(4).combats->head; n; n = n->next)
        EXPECT_NE(n->value->kind, int32_t(kCombatLand));
}

TEST_F(ProvinceEvents, BombingAppliesOrReports)
{
    SetText("NODAMAGE", "no damage");
    SetText("BOMB_IC", "IC -%.1f");
    SetText("BOMB_INFRA", "infrastructure -%.0f%%");
    SetText("BOMB_OIL", "oil -%.1f");
    CountryControllerKind[1] = kControllerLocalHuman;
    P(4).SetName("Fourth");
    e->SetName("Enemy");

    TestEvent none(_CKVEVT_BOMBARD_DAMAGE_);
    none.event.SetU32(14, e->GetIndex());
    none.event.SetU8(78, 1);
    Send(4, none);
    ASSERT_EQ(qvtest::PostedMessages().size(), 1u);
    const qvtest::PostedMessage& m = qvtest::PostedMessages().back();
    EXPECT_EQ(m.number, 176);
    EXPECT_EQ(m.country, e->GetIndex());
    EXPECT_EQ(m.texts, (std::vector<std::string>{"", "Enemy", "Fourth", "no damage"}));
    EXPECT_EQ(m.target, CObjectId(kKindProvince, 4));

    TestEvent some(_CKVEVT_BOMBARD_DAMAGE_);
    some.event.SetU32(14, e->GetIndex());
    some.event.SetF32(30, 1.5f);                                  // oil
    some.event.SetF32(34 + 4 * kBuildingIndustry, 0.25f);         // industry
    some.event.SetF32(34 + 4 * kBuildingInfrastructure, 0.125f);  // infrastructure, shown in hundredths
    some.event.SetU8(78, 1);
    Send(4, some);
    EXPECT_EQ(qvtest::PostedMessages().back().texts.back(), "IC -0.2, infrastructure -12%, oil -1.5");

    // Applied: stocks and buildings lowered, never below 0.
    Build(4, kBuildingIndustry, 4.0f, 2.0f);
    P(4).base_oil = 1.0f;
    some.event.SetU8(78, 0);
    Send(4, some);
    EXPECT_FLOAT_EQ(P(4).base_oil, 0.0f);
    EXPECT_FLOAT_EQ(P(4).buildings[kBuildingIndustry]->current_size, 1.75f);
    EXPECT_EQ(qvtest::PostedMessages().size(), 2u);

    // No attacking country: no report.
    none.event.SetU32(14, 200);
    Send(4, none);
    EXPECT_EQ(qvtest::PostedMessages().size(), 2u);

    // Who hears of it: the attacking player first, then the bombed one, then one who sees the province.
    none.event.SetU32(14, e->GetIndex());
    const struct {
        int32_t humanCountry;
        uint8_t lit;
        int32_t message;  // 0: none
        size_t texts;
    } hearers[] = {{3, 0, 174, 3}, {1, 1, 176, 4}, {0, 1, 175, 4}, {0, 0, 0, 0}};
    for (const auto& h : hearers) {
        CountryControllerKind[1] = CountryControllerKind[3] = kControllerComputer;
        if (h.humanCountry)
            CountryControllerKind[h.humanCountry] = kControllerLocalHuman;
        P(4).map_lit = h.lit;
        qvtest::PostedMessages().clear();
        Send(4, none);
        if (h.message == 0) {
            EXPECT_TRUE(qvtest::PostedMessages().empty());
            continue;
        }
        ASSERT_EQ(qvtest::PostedMessages().size(), 1u) << h.message;
        EXPECT_EQ(qvtest::PostedMessages()[0].number, h.message);
        EXPECT_EQ(qvtest::PostedMessages()[0].texts.size(), h.texts) << h.message;
        EXPECT_EQ(qvtest::PostedMessages()[0].texts.back(), "no damage") << h.message;
    }
}

TEST_F(ProvinceEvents, GameStartCompletesOwnerAndController)
{
    P(1).SetControllerQuiet(nullptr);
    P(5).SetOwnerQuiet(nullptr);
    TestEvent t(_CKVEVT_GAME_STARTED_);
    Send(1, t);
    Send(5, t);
    EXPECT_EQ(P(1).controller, a);
    EXPECT_EQ(P(5).owner, e);
}

// Land without working roads, without a unit and without a friend next door falls to the first enemy
// neighbour's side on a day; the tick loop pulls a control date from the future back to today.
TEST_F(ProvinceEvents, IsolatedLandAndTheControlDate)
{
    const struct {
        const char* why;
        bool enemyNextDoor;  // 4 held by the enemy too
        float roads;         // working infrastructure of 6
        bool unit;
        bool falls;
    } rows[] = {
        {"a friend next door", false, 0.0f, false, false},
        {"enemies all round", true, 0.0f, false, true},
        {"working roads", true, 0.5f, false, false},
        {"a unit of its own", true, 0.0f, true, false},
    };
    GameTimer->date = CGameDate(0, 3, 3, 1940);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        P(6).SetOwner(a, 0);
        P(6).SetController(a, 0);
        P(4).SetController(r.enemyNextDoor ? e : a, 0);
        Build(6, kBuildingInfrastructure, 1.0f, r.roads);
        CUnit* unit = r.unit ? Unit<CLandUnit>(a, 6) : nullptr;
        TestEvent day(_CKVEVT_TIMER_DAY_);
        Send(6, day);
        EXPECT_EQ(P(6).owner, r.falls ? e : a);
        EXPECT_EQ(P(6).controller, r.falls ? e : a);
        if (unit)
            P(6).units.Remove(unit);
    }

    const struct {
        CGameDate control, expected;
    } dates[] = {{CGameDate(0, 4, 3, 1940), CGameDate(0, 3, 3, 1940)},
                 {CGameDate(0, 2, 3, 1940), CGameDate(0, 2, 3, 1940)},
                 {CGameDate(0, 3, 3, 1941), CGameDate(0, 3, 3, 1940)}};
    for (const auto& d : dates) {
        P(4).control_date = d.control;
        TestEvent tick(_CKVEVT_TIMER_TICK_LOOP_);
        const CWorldTickMark world(tick.event);
        Send(4, tick);
        EXPECT_EQ(P(4).control_date.TotalHours(), d.expected.TotalHours()) << d.control.TotalHours();
    }
}

}  // namespace
