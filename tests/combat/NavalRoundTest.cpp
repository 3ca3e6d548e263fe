// The naval round: engagement distance, positioning, ship preparation and the firing's targets.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "support/TestProvinces.h"
#include "units/Leader.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

std::vector<CKVEvent*> NavalQueued;
void CollectNavalQueued(CKVEvent* event) { NavalQueued.push_back(event); }

class NavalRoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = qvtest::InstallTestProvinces(4);
        provinces[2].terrain = 8;
        for (uint32_t i : {1u, 2u})
            CountryTable[i] = new CCountry(i);
        CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 1;
        CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = 1;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(12, 3, 4, 1941);
        battle = new Navalcombat(&provinces[2], CObjectId(kKindDynamicBase, 77));
        attacker = static_cast<CNavalCombatSide*>(battle->attacker);
        defender = static_cast<CNavalCombatSide*>(battle->defender);
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        attacker->units.RemoveAll();
        defender->units.RemoveAll();
        delete battle;
        for (CNavalUnit* fleet : fleets)
            delete fleet;
        qvtest::RemoveTestWorld(provinces, 4);
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
    }
    /** Sets the hour of the current day to one that is (or is not) night in the battle province. */
    void SetNight(bool night)
    {
        for (int8_t h = 0; h < 24; ++h) {
            GameTimer->date.hour = h;
            if (provinces[2].DaylightTestNow() == night)
                return;
        }
        FAIL() << "no such hour";
    }
    CNavalUnit* Fleet(uint32_t country, CNavalCombatSide* side)
    {
        auto* fleet = new CNavalUnit(CountryTable[country]);
        fleet->AssignNewId();
        fleet->province = 2;
        fleets.push_back(fleet);
        side->units.AddTail(fleet);
        return fleet;
    }
    static CNavalDivision* Ship(CNavalUnit* fleet, int32_t baseType, float range, float speed = 10.0f)
    {
        auto* d = new CNavalDivision;
        d->AssignNewId();
        d->base_type = baseType;
        d->type = baseType;
        d->distance = range;
        d->max_speed = speed;
        d->organisation = 50.0f;
        d->sea_attack = 5.0f;
        d->unit = fleet;
        d->owner = fleet->GetOwner();
        fleet->divisions.AddTail(d);
        return d;
    }
    CProvince* provinces = nullptr;
    Navalcombat* battle = nullptr;
    CNavalCombatSide* attacker = nullptr;
    CNavalCombatSide* defender = nullptr;
    std::vector<CNavalUnit*> fleets;
};

}  // namespace

namespace {

// Equal speeds and no commanders: the date and the battle's number decide the step, 0.02 x ((n mod 5) - 2),
// towards the attacker's range when positive, else the defender's; a zero step stays put.
TEST_F(NavalRoundTest, EqualFleetsMoveByTheDateStep)
{
    Ship(Fleet(1, attacker), 25, 2.0f);
    Ship(Fleet(2, defender), 25, 0.5f);
    // n = day + 30 month + 360 year + 77; day 3 of month 4 of 1941 gives n mod 5 = 0.
    for (int32_t k = 0; k < 5; ++k) {
        GameTimer->date.day = static_cast<int8_t>(3 + k);
        battle->distance = 1.0f;
        battle->MoveDistance();
        EXPECT_NEAR(battle->distance, 1.0f + 0.02f * static_cast<float>(k - 2), 1e-6f) << "n mod 5 = " << k;
    }
}

TEST_F(NavalRoundTest, CarriersOnBothSidesCloseTowardsTheShorterRange)
{
    const float oldFactor = ScreeningFactor;
    ScreeningFactor = 0.0f;
    for (auto [side, country, range, speed] :
         {std::tuple{attacker, 1u, 1.0f, 30.0f}, std::tuple{defender, 2u, 1.2f, 5.0f}}) {
        CNavalUnit* fleet = Fleet(country, side);
        Ship(fleet, 26, range, speed)->cag = 1.0f;
        Ship(fleet, 25, range, speed);
    }
    battle->distance = 1.5f;
    battle->MoveDistance();
    EXPECT_NEAR(battle->distance, 1.46f, 1e-6f);
    for (int32_t i = 0; i < 30; ++i)
        battle->MoveDistance();
    // 0.95 x min(0.9 x 1.0, 0.9 x 1.2), never passed.
    EXPECT_NEAR(battle->distance, 0.855f, 1e-6f);
    ScreeningFactor = oldFactor;
}

TEST_F(NavalRoundTest, StartDistanceStaysWithinItsBounds)
{
    struct Case {
        bool night;
        int32_t weather;
        float rA, rD;
        bool spots;
        float expected;
    };
    const Case cases[] = {
        {false, 0, 1.0f, 2.0f, false, 1.05f},  // not spotted: 5 % of the way
        {false, 0, 1.0f, 2.0f, true, 1.6f},    // spotted by the longer-ranged defender
        {false, 2, 1.0f, 1.0f, true, 0.8f},    // rain
        {true, 4, 0.5f, 0.5f, false, 0.05f},   // night and storm: never below 0.05
        {false, 0, 4.5f, 4.5f, false, 2.0f},   // never above 2.0
        {true, 5, 1.0f, 1.0f, false, 0.2f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Navalcombat::StartDistance(c.rA, c.rD, c.spots, c.night, c.weather), c.expected, 1e-6f)
            << c.weather << (c.night ? " night" : " day");

    // The battle's own start at night in a storm, from ships of short range.
    Ship(Fleet(1, attacker), 25, 0.3f);
    Ship(Fleet(2, defender), 25, 0.3f);
    provinces[2].weather = 4;
    SetNight(true);
    battle->SetStartDistance();
    EXPECT_FLOAT_EQ(battle->distance, 0.05f);
}

TEST_F(NavalRoundTest, InformedBoundBelowOneGivesNoDraw)
{
    EXPECT_EQ(Navalcombat::InformedChoiceBound(0, 50.0f, 50.0f), 0);
    EXPECT_EQ(Navalcombat::InformedChoiceBound(-1, 0.4f, 0.5f), 0);
    EXPECT_EQ(Navalcombat::InformedChoiceBound(-1, 40.0f, 70.5f), 110);
    EXPECT_EQ(Navalcombat::InformedChoiceBound(60, 1.0f, 1.0f), 60);
}

// An out-of-range ship drops its target through 448; with combat constant 219 at 0 an informed choice
// still picks a target (q = 0, the screens), without a modulo by zero.
TEST_F(NavalRoundTest, OutOfRangeShipLosesItsTargetAndConstant219AtZeroStillChooses)
{
    GameConstants.combat.integer[219] = 0;
    CNavalUnit* mine = Fleet(1, attacker);
    CNavalDivision* shortGun = Ship(mine, 21, 0.5f);
    CNavalDivision* longGun = Ship(mine, 21, 1.5f);
    CNavalDivision* screen = Ship(Fleet(2, defender), 25, 1.0f);
    shortGun->target = screen->GetId();
    battle->distance = 1.0f;
    attacker->positioning = 1.0f;
    defender->positioning = 0.5f;
    SetNight(false);
    plat::SeedRandom(5);
    attacker->Fire(defender);
    EXPECT_TRUE(shortGun->target.IsNull());
    EXPECT_EQ(longGun->target, screen->GetId());
}

TEST_F(NavalRoundTest, ScreenTakesSubmarinesOnlyWithSubmarineAttack)
{
    CNavalDivision* hunter = Ship(Fleet(1, attacker), 25, 2.0f);
    CNavalUnit* theirs = Fleet(2, defender);
    CNavalDivision* sub = Ship(theirs, 28, 1.0f);
    Ship(theirs, 21, 1.0f);
    battle->distance = 1.0f;
    attacker->positioning = 1.0f;
    SetNight(false);
    hunter->sub_detection = 20.0f;  // 5 x 20: every draw finds it
    hunter->sub_attack = 0.5f;
    plat::SeedRandom(11);
    attacker->Fire(defender);
    EXPECT_TRUE(hunter->target.IsNull()) << "no submarine attack, no submarine target";
    hunter->sub_attack = 2.0f;
    attacker->Fire(defender);
    EXPECT_EQ(hunter->target, sub->GetId()) << "a screen facing submarines takes the submarine list";
}

// Ship preparation: weather in both efficiencies, night only in the fire efficiency, stacking at most -0.75.
TEST_F(NavalRoundTest, PreparationWeatherNightAndStacking)
{
    GameConstants.combat.value[35] = -0.1f;
    attacker->commandCapacity = 100;
    struct Case {
        int32_t ships;
        float stacking;  // 0: no record
    };
    for (const Case& c : {Case{2, 0.0f}, Case{3, -0.1f}, Case{9, -0.7f}, Case{12, -0.75f}}) {
        attacker->units.RemoveAll();
        CNavalUnit* fleet = Fleet(1, attacker);
        for (int32_t i = 0; i < c.ships; ++i)
            Ship(fleet, 21, 1.0f);
        Ship(fleet, kDivisionBaseTransport, 1.0f);  // transports do not count
        provinces[2].weather = 0;
        SetNight(false);
        attacker->divisionCount = 0;
        attacker->DoRound(fleet, defender);
        CDivision* d = fleet->divisions.head->value;
        float found = 0.0f;
        for (const auto& m : d->combat_modifier_list)
            if (m.code == BM_STACKING_PENALTY)
                found = m.value;
        EXPECT_FLOAT_EQ(found, c.stacking) << c.ships << " ships";
        EXPECT_FLOAT_EQ(d->defence_efficiency, 1.0f + c.stacking);
    }
}

// Positioning: the start from the bounds, daylight, skill, fleets and screens; each round a little more,
// less at night, always within the ships' bounds.
TEST_F(NavalRoundTest, PositioningStartsAndGrowsWithinItsBounds)
{
    auto& c = GameConstants.combat;
    c.value[220] = 0.1f;
    c.value[221] = 0.02f;
    c.value[222] = 0.05f;
    c.value[223] = 0.1f;
    CountryTable[1]->min_positioning[21] = 0.2f;
    CountryTable[1]->max_positioning[21] = 0.6f;
    Ship(Fleet(1, attacker), 21, 1.0f);  // a capital ship without screens: screen ratio 0
    CLeader admiral;
    admiral.skill = 2;
    attacker->commander = &admiral;
    SetNight(false);
    attacker->InitPositioning();
    EXPECT_NEAR(attacker->positioning, 0.2f + 0.1f + 2 * 0.02f + 0.05f + 0.1f, 1e-6f);
    attacker->UpdatePositioning();
    EXPECT_NEAR(attacker->positioning, 0.49f + 3 * 0.005f, 1e-6f);
    SetNight(true);
    attacker->UpdatePositioning();
    EXPECT_NEAR(attacker->positioning, 0.505f + 0.015f - 0.04f, 1e-6f);
    for (int32_t i = 0; i < 20; ++i)
        attacker->UpdatePositioning();
    EXPECT_FLOAT_EQ(attacker->positioning, 0.2f) << "never below the minimum";
    c.value[221] = 1.0f;
    SetNight(false);
    attacker->InitPositioning();
    EXPECT_FLOAT_EQ(attacker->positioning, 0.6f) << "never above the maximum";
    attacker->commander = nullptr;
}

// Each phase queues 449 with the distance and both positionings; a peer's 449 is kept within bounds.
TEST_F(NavalRoundTest, PhaseSendsTheStatisticsAndTheirReceiptIsBounded)
{
    Ship(Fleet(1, attacker), 25, 2.0f);
    Ship(Fleet(2, defender), 25, 0.5f);
    attacker->positioning = 0.3f;
    defender->positioning = 0.4f;
    battle->DoPhase();
    NavalQueued.clear();
    Scheduler.ForEach(CollectNavalQueued);
    const CKVEvent* stat = nullptr;
    for (CKVEvent* e : NavalQueued)
        if (e->GetType() == _CKVEVT_NAVAL_COMBAT_STAT_)
            stat = e;
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->GetDataSize(), 26);
    EXPECT_EQ(stat->GetReceiver(), battle->GetId());
    EXPECT_FLOAT_EQ(stat->GetF32(14), battle->distance);
    EXPECT_FLOAT_EQ(stat->GetF32(18), attacker->positioning);
    EXPECT_FLOAT_EQ(stat->GetF32(22), defender->positioning);

    CCatalogueEvent peer(_CKVEVT_NAVAL_COMBAT_STAT_, battle->GetId());
    peer.SetF32(14, 1.25f);
    peer.SetF32(18, 1.7f);
    peer.SetF32(22, -0.2f);
    battle->OnNavalCombatStat(peer);
    EXPECT_FLOAT_EQ(battle->distance, 1.25f);
    EXPECT_FLOAT_EQ(attacker->positioning, 1.0f);
    EXPECT_FLOAT_EQ(defender->positioning, 0.0f);
    peer.SetF32(14, std::nanf(""));
    battle->OnNavalCombatStat(peer);
    EXPECT_FLOAT_EQ(battle->distance, 0.01f) << "a distance that is not a number reads as 0, kept at 0.01";
}

// At sea the weather is in both efficiencies and night only in the fire efficiency.
TEST_F(NavalRoundTest, WeatherInBothEfficienciesNightOnlyInFire)
{
    attacker->commandCapacity = 100;
    CNavalUnit* fleet = Fleet(1, attacker);
    CNavalDivision* ship = Ship(fleet, 21, 1.0f);
    ship->combat_modifiers[GetWeatherModifierIndex(4, true)] = -0.2f;
    ship->combat_modifiers[7] = -0.5f;
    provinces[2].weather = 4;
    SetNight(true);
    attacker->DoRound(fleet, defender);
    EXPECT_FLOAT_EQ(ship->defence_efficiency, 0.8f);
    EXPECT_FLOAT_EQ(ship->fire_efficiency, 0.4f);
    ASSERT_GE(ship->combat_modifier_list.size(), 2u);
    EXPECT_EQ(ship->combat_modifier_list[0].code, BM_STORM_MODIFIER);
    EXPECT_EQ(ship->combat_modifier_list[1].code, BM_NIGHT_MODIFIER);
    EXPECT_TRUE(battle->modifierSeen[BM_STORM_MODIFIER]);
    // Frozen weather changes the efficiency without a record.
    ship->combat_modifiers[GetWeatherModifierIndex(1, true)] = -0.3f;
    provinces[2].weather = 1;
    SetNight(false);
    attacker->divisionCount = 0;
    attacker->DoRound(fleet, defender);
    EXPECT_FLOAT_EQ(ship->defence_efficiency, 0.7f);
    EXPECT_TRUE(ship->combat_modifier_list.empty());
}

TEST_F(NavalRoundTest, RoundStepTable)
{
    struct Case {
        float distance, rangeA, rangeD, p;
        bool carriers;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 0.3f, 0.5f, 1.0f, false, 0.9f},     // both short of 0.9 x distance: the gap adds 0.2 x 0.4
        {1.0f, 1.5f, 0.95f, 0.0f, false, 1.0f},    // a zero step without a gap stays
        {0.02f, 0.0f, 0.5f, 5.0f, false, 0.01f},   // never below 0.01
        {1.99f, 4.5f, 0.5f, 10.0f, false, 2.0f},   // never above 2.0
        {0.5f, 1.8f, 0.9f, -3.0f, false, 0.56f},   // a negative lead closes on the defender's range
        {0.86f, 1.0f, 0.9f, 7.0f, true, 0.855f},   // carriers stop at 0.95 x the shorter range
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Navalcombat::DistanceAfterRound(c.distance, c.rangeA, c.rangeD, c.p, c.carriers), c.expected,
                    1e-6f)
            << c.distance << " " << c.p;
}

// The candidates are at most 1024 ships a role: the ships past them are never fired at.
TEST_F(NavalRoundTest, AtMost1024CandidatesPerRole)
{
    CNavalUnit* theirs = Fleet(2, defender);
    for (int32_t i = 0; i < 1100; ++i)
        Ship(theirs, 25, 1.0f);
    std::vector<CObjectId> late;
    int32_t i = 0;
    for (CLinkedListNode<CDivision*>* n = theirs->divisions.head; n; n = n->next, ++i)
        if (i >= 1024)
            late.push_back(n->value->GetId());
    CNavalUnit* mine = Fleet(1, attacker);
    for (int32_t k = 0; k < 200; ++k)
        Ship(mine, 21, 2.0f);
    battle->distance = 1.0f;
    attacker->positioning = 1.0f;
    SetNight(false);
    plat::SeedRandom(3);
    attacker->Fire(defender);
    int32_t fired = 0;
    for (CLinkedListNode<CDivision*>* n = mine->divisions.head; n; n = n->next) {
        ASSERT_FALSE(n->value->target.IsNull());
        ++fired;
        for (const CObjectId& id : late)
            EXPECT_FALSE(n->value->target == id);
    }
    EXPECT_EQ(fired, 200);
}

// Minister modifiers at sea: mode 1 falls back on the largest brigade value, modes 4 and 5 need the
// ship's own value; the air round's rules beside them for the same values.
TEST_F(NavalRoundTest, MinisterModesAtSea)
{
    attacker->commandCapacity = 100;
    CNavalUnit* fleet = Fleet(1, attacker);
    CNavalDivision* ship = Ship(fleet, 21, 1.0f);
    ship->brigade_types[0] = 3;
    ship->brigade_types[1] = 4;
    ship->brigade_count = 2;
    CCountry* c = CountryTable[1];
    c->brigade_type_factors[3][4] = -0.1f;
    c->brigade_type_factors[4][4] = 0.3f;
    struct Case {
        float own;
        int32_t mode;
        float expected;  // 0: no record
    };
    const Case cases[] = {
        {0.2f, 1, 0.2f},  {0.2f, 2, 0.4f / 3.0f}, {0.2f, 3, 0.4f}, {0.2f, 4, -0.1f}, {0.2f, 5, 0.3f},
        {0.2f, 9, 0.2f},  {0.0f, 1, 0.3f},        {0.0f, 2, 0.1f}, {0.0f, 3, 0.2f},  {0.0f, 4, 0.0f},
        {0.0f, 5, 0.0f},  {0.0f, 9, 0.0f},
    };
    SetNight(false);
    for (const Case& k : cases) {
        c->division_type_factors[21][4] = k.own;
        GameConstants.combat.integer[163] = k.mode;
        attacker->divisionCount = 0;
        attacker->DoRound(fleet, defender);
        float x = 0.0f;
        for (const auto& m : ship->combat_modifier_list)
            if (m.code == BM_MINISTER_MODS)
                x = m.value;
        EXPECT_NEAR(x, k.expected, 1e-6f) << "own " << k.own << " mode " << k.mode;
    }
}

}  // namespace
