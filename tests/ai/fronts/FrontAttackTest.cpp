// The front's attacks: the odds, the countries it holds back against, the army a province gives, the
// attack orders with their common arrival and rear guards, and the control of battles under way.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../country/DiplomacyFixture.h"
#include "ai/fronts/FrontsFixture.h"
#include "combat/Battles.h"
#include "combat/UnitServer.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/WeatherPattern.h"
#include "platform/Random.h"
#include "units/Mission.h"

namespace {

// One queued unit-move-date event. The payload holds bytes 14 to 25 of the event and stays all
// zero when the event is shorter than 26 bytes, so check the size before comparing payloads.
struct CDateEvent {
    CObjectId unit;
    uint16_t size;
    uint8_t payload[12];
};

// Shared between NoteDateEvent, which receives nothing but the event and so has to append here,
// and QueuedDateEvents, which empties it first.
std::vector<CDateEvent> DateEvents;

void NoteDateEvent(CKVEvent* e)
{
    if (e->GetType() != _CKVEVT_UNITMOVEDATE_)
        return;
    CDateEvent d{e->GetReceiver(), e->GetDataSize(), {}};
    if (e->GetDataSize() >= 26)
        for (int i = 0; i < 12; ++i)
            d.payload[i] = e->GetU8(14 + i);
    DateEvents.push_back(d);
}

// Walks the scheduler's queue and returns a copy of the date events found. Clearing first means a
// second call does not repeat the events of the first.
std::vector<CDateEvent> QueuedDateEvents()
{
    DateEvents.clear();
    Scheduler.ForEach(NoteDateEvent);
    return DateEvents;
}

class FrontAttackTest : public qvtest::FrontsFixture {
protected:
    void SetUp() override
    {
        FrontsFixture::SetUp();
        savedConstants = GameConstants;
        // Every leader commands 10 divisions, 20 under HQ support. The largest army built here has
        // 4, so the command limit does not decide these tests.
        for (int32_t i = 38; i <= 49; ++i)
            GameConstants.combat.integer[i] = 10;
        GameConstants.combat.integer[50] = 2;
        GameConstants.combat.value[203] = 0.5f;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 4, 2, 1940);
    }
    void TearDown() override
    {
        if (king)
            king->Stop();
        // The wars are unlinked from the global list before they are deleted, as the list would
        // otherwise keep pointers to freed memory for the next test.
        for (CWar* w : wars) {
            GlobalData.wars.Remove(w);
            delete w;
        }
        delete GameTimer;
        GameTimer = nullptr;
        // GameConstants is global, so the values changed in SetUp have to be put back or they
        // would leak into other tests.
        GameConstants = savedConstants;
        FrontsFixture::TearDown();
    }
    /** An army of fighting divisions at full organisation standing in the province. */
    CLandUnit* Army(int32_t where, int32_t divisions, CCountry* owner = nullptr)
    {
        CCountry* c = owner ? owner : home;
        auto* u = Unit<CLandUnit>(c, where, 0);
        u->AssignNewId();
        u->development = 0;
        u->province = static_cast<uint32_t>(where);
        // The divisions are built by hand with equal current and default organisation, so a test
        // that later sets organisation to 65 gets an army at 65 percent. The combat values are
        // non-zero to give the army a strength in the odds.
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new CLandDivision;
            d->base_type = 0;
            d->organisation = d->default_organisation = 100.0f;
            d->defensiveness = 6.0f;
            d->toughness = 4.0f;
            d->soft_attack = 3.0f;
            d->max_speed = 4.0f;
            d->unit = u;
            d->AssignNewId();
            u->divisions.AddTail(d);
        }
        c->units.AddTail(u);
        return u;
    }
    /** A front on the given provinces with an enemy record per enemy province. */
    CAIFrontPlan* AttackFront(std::initializer_list<int32_t> own, std::initializer_list<int32_t> enemies)
    {
        // The King is made on first use and shared by later fronts. A test that deletes it between
        // cases must also null the pointer, or this check would reuse a dead King and TearDown
        // would stop it.
        if (!king)
            king = MakeKing(home);
        CAIFrontPlan* f = Front(king, own);
        CAIFrontPrefs& prefs = home->ai_prefs.front;
        // The accepted odds are stretched from 0.01 to 100000 so that ordinary differences in
        // strength do not decide whether an attack starts. These preferences are overwritten on
        // each call, so a test sets its own values after calling AttackFront.
        prefs.base_attack_odds = prefs.min_attack_odds = 0.01f;
        prefs.max_attack_odds = 100000.0f;
        // A lone province ahead of the front is attacked all the same.
        prefs.recklessness = 2;
        for (int32_t id : enemies) {
            auto* e = new CAIFrontProvince();
            e->provinceId = id;
            // The record takes the foreign units standing in the province at this moment. Enemy
            // armies must therefore be created before the front; one added later has to be put
            // into the record by hand.
            for (auto* n = P(id).units.head; n; n = n->next)
                if (n->value && n->value->GetOwner() != home) {
                    e->units.AddTail(n->value);
                    e->divisions += n->value->GetDivisionCount();
                }
            f->enemyProvinces.AddTail(e);
        }
        return f;
    }
    /** The army joins the front and its record of the province it stands in. */
    CLandUnit* FrontArmy(CAIFrontPlan* f, int32_t where, int32_t divisions)
    {
        CLandUnit* a = Army(where, divisions);
        f->AssignArmy(a);
        // Assigning the army to the front does not by itself put it in the province's record here,
        // so that is done by hand. The province must belong to the front, since the result of
        // FindProvince is used unchecked.
        f->FindProvince(where)->units.AddTail(a);
        return a;
    }
    CWar* MakeWar(CCountry* a, CCountry* b)
    {
        auto* war = new CWar();
        war->AssignNewId();
        qvtest::FillWarSides(war, {a->GetIndex()}, {b->GetIndex()});
        GlobalData.wars.AddTail(war);
        // Remembered so that TearDown can unlink and delete the war.
        wars.push_back(war);
        return war;
    }

    CGameConstants savedConstants;
    CAIKing* king = nullptr;
    std::vector<CWar*> wars;
};

TEST_F(FrontAttackTest, OddsWeighGroundWeatherAndOwnership)
{
    // 9 is the enemy's capital alone in its node, 10 an occupied province alone in its own.
    Hold(9, enemy);
    Hold(10, enemy);
    enemy->capital = 9;
    CAIFrontPlan* f = AttackFront({3}, {});
    CAIFrontPrefs& prefs = home->ai_prefs.front;
    prefs.owned = 0.5f;
    prefs.occupied = 0.8f;
    prefs.forest_attack = 0.5f;
    prefs.snow_attack = 0.25f;
    P(7).terrain = TERRAIN_FOREST;
    P(7).weather = WEATHER_SNOWING;
    struct Case {
        const char* name;
        float attack, defence;
        int32_t province;
        float odds;
    };
    // Traced with the preferences above: 4 / 2 = 2 is the plain ratio. The capital alone in its
    // node divides it by owned, 2 / 0.5 = 4, and the occupied province by occupied, 2 / 0.8 = 2.5.
    // Forest in snow multiplies by both factors, 2 * 0.5 * 0.25 = 0.25. Zero defence yields a
    // fixed 1000000 rather than a division by zero.
    const Case cases[] = {
        {"no attack", 0.0f, 4.0f, 6, 0.0f},
        {"no defence", 4.0f, 0.0f, 6, 1000000.0f},
        {"a node of several provinces", 4.0f, 2.0f, 6, 2.0f},
        {"the controller's capital node alone", 4.0f, 2.0f, 9, 4.0f},
        {"another node alone", 4.0f, 2.0f, 10, 2.5f},
        {"forest in snow", 4.0f, 2.0f, 7, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(f->GetAttackOdds(c.attack, c.defence, &P(c.province)), c.odds) << c.name;
}

TEST_F(FrontAttackTest, HoldsBackByPassivityWithTwoDrawsAndByTheHandicapInDays)
{
    CAIFrontPlan* f = AttackFront({3}, {});
    CAIFrontPrefs& prefs = home->ai_prefs.front;
    // Measures how many random numbers the call consumed. It notes the number that follows the
    // call, reseeds and replays the sequence until that number turns up: after two draws the third
    // number matches, at used == 2. More than three draws give -1.
    auto drawsUsed = [&](uint32_t seed, bool& held) {
        plat::SeedRandom(seed);
        held = f->IsHeldBackAgainst(static_cast<int32_t>(enemy->GetIndex()));
        const int32_t next = plat::Random();
        plat::SeedRandom(seed);
        for (int32_t used = 0; used < 4; ++used)
            if (plat::Random() == next)
                return used;
        return -1;
    };
    bool held = false;
    // Without a passivity entry for the enemy no random number is drawn at all.
    EXPECT_EQ(drawsUsed(3, held), 0);
    EXPECT_FALSE(held);
    prefs.passivity.AddTail(new CountryListEntry{enemy->GetIndex(), 100});
    for (uint32_t seed : {1u, 2u, 3u}) {
        EXPECT_EQ(drawsUsed(seed, held), 2);
        EXPECT_TRUE(held);
    }
    // A passivity of 0 never holds back under these seeds, yet it still costs two draws. The
    // number of draws depends on the entry being there, not on its value, and a change to it would
    // shift all later random results of a seeded game.
    prefs.passivity.head->value->value = 0;
    for (uint32_t seed : {1u, 2u, 3u}) {
        EXPECT_EQ(drawsUsed(seed, held), 2);
        EXPECT_FALSE(held);
    }
    // With passivity gone, only the handicap can hold the front back in the checks below.
    prefs.passivity.RemoveAll();

    // 30-day months: a war 59 days old is held back against under a 60-day handicap, one of 60 not.
    prefs.enemy_handicap.AddTail(new CountryListEntry{enemy->GetIndex(), 60});
    CWar* war = MakeWar(home, enemy);
    war->start_date = GameTimer->date;
    war->start_date.AddDays(-59);
    EXPECT_TRUE(f->IsHeldBackAgainst(static_cast<int32_t>(enemy->GetIndex())));
    war->start_date.AddDays(-1);
    EXPECT_FALSE(f->IsHeldBackAgainst(static_cast<int32_t>(enemy->GetIndex())));
    // A human opponent is never held back against.
    CountryControllerKind[enemy->GetIndex()] = kControllerLocalHuman;
    // The war is now 0 days old, well inside the 60-day handicap, so only the controller kind can
    // make the answer false.
    war->start_date = GameTimer->date;
    EXPECT_FALSE(f->IsHeldBackAgainst(static_cast<int32_t>(enemy->GetIndex())));
    CountryControllerKind[enemy->GetIndex()] = kControllerComputer;
}

TEST_F(FrontAttackTest, AWornArmyAttacksOnlyAnUndefendedProvince)
{
    CAIFrontPlan* f = AttackFront({3}, {6});
    CLandUnit* worn = FrontArmy(f, 3, 1);
    worn->divisions.head->value->organisation = 65.0f;
    CUnitList used;
    CAIFrontProvince* target = f->enemyProvinces.head->value;
    EXPECT_EQ(f->PickAttacker(f->FindProvince(3), target, used), worn) << "undefended";
    // The front was built while 6 was empty, so this defender has to be entered in the record by
    // hand.
    target->units.AddTail(Army(6, 1, enemy));
    EXPECT_EQ(f->PickAttacker(f->FindProvince(3), target, used), nullptr) << "defended";
    // The same worn army against the same defender is accepted once the target is marked as
    // shared, so that flag alone lifts the refusal.
    target->sharedFront = 1;
    EXPECT_EQ(f->PickAttacker(f->FindProvince(3), target, used), worn) << "defended, shared with another front";
}

TEST_F(FrontAttackTest, NewAttackersOfOneProvinceArriveTogether)
{
    Army(6, 3, enemy);
    CAIFrontPlan* f = AttackFront({3}, {6});
    CLandUnit* a = FrontArmy(f, 3, 2);
    CLandUnit* b = FrontArmy(f, 3, 1);
    // The result is 1 although two armies are sent, so it does not count armies.
    EXPECT_EQ(f->PlanAttacks(0), 1);
    EXPECT_EQ(a->mission.GetKind(), MISSION_ATTACK);
    EXPECT_EQ(b->mission.GetKind(), MISSION_ATTACK);
    const std::vector<CDateEvent> dates = QueuedDateEvents();
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0].size, 26);
    EXPECT_EQ(dates[1].size, 26);
    // Equal payload bytes are the common arrival: both armies are given the same date.
    EXPECT_EQ(std::memcmp(dates[0].payload, dates[1].payload, sizeof dates[0].payload), 0);
    // Either army may be told first, but each must be told exactly once.
    EXPECT_TRUE((dates[0].unit == a->GetId() && dates[1].unit == b->GetId()) ||
                (dates[0].unit == b->GetId() && dates[1].unit == a->GetId()));
    EXPECT_EQ(f->idleUpdates, 0);
}

// With one attacker there is nobody to arrive together with, so the attack order goes out without
// any date event.
TEST_F(FrontAttackTest, ALoneAttackerGetsNoArrivalDate)
{
    Army(6, 3, enemy);
    CAIFrontPlan* f = AttackFront({3}, {6});
    CLandUnit* a = FrontArmy(f, 3, 2);
    f->PlanAttacks(0);
    EXPECT_EQ(a->mission.GetKind(), MISSION_ATTACK);
    EXPECT_TRUE(QueuedDateEvents().empty());
}

TEST_F(FrontAttackTest, RecklessnessThreeNeverLeavesARearGuard)
{
    // 6, 7, 8 and 9 form one enemy node; 8 also touches the front's province 3 and holds a threat.
    for (int32_t i : {8, 9})
        Hold(i, enemy);
    Link(6, 8);
    Link(8, 9);
    Link(3, 8);
    Roads(8, 1.0f);
    Roads(9, 1.0f);
    Army(6, 1, enemy);
    Army(8, 2, enemy);
    struct Case {
        int32_t recklessness;
        int32_t newArmies;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.recklessness);
        CAIFrontPlan* f = AttackFront({3}, {6, 8});
        // Must follow AttackFront, which sets recklessness to 2.
        home->ai_prefs.front.recklessness = c.recklessness;
        CLandUnit* u = FrontArmy(f, 3, 4);
        // A rear guard is split off as a new army of the country, so it shows up as growth of this
        // list. The difference is taken because armies of the previous case are still in it.
        const int32_t before = home->units.GetCount();
        f->PlanAttacks(0);
        EXPECT_EQ(home->units.GetCount() - before, c.newArmies);
        EXPECT_EQ(u->mission.GetKind(), MISSION_ATTACK);
        // Each case needs a fresh King and front, and the null pointer makes AttackFront build
        // them.
        king->Stop();
        delete king;
        king = nullptr;
    }
}

TEST_F(FrontAttackTest, EnemyWarshipsOnTheCrossingBlockTheAttackTransportsDoNot)
{
    // 3 reaches 6 only across a river whose crossing is the sea province 11.
    for (CNeighbourRecord& r : P(3).neighbours)
        if (r.id == 6) {
            r.kind = kConnectionRiver;
            r.through = 11;
        }
    Sea(11);
    Army(6, 1, enemy);
    struct Case {
        const char* name;
        int32_t baseType;
        int32_t mission;
    };
    const Case cases[] = {
        {"destroyers", 25, MISSION_NONE},
        {"transports only", kDivisionBaseTransport, MISSION_ATTACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNavalUnit* fleet = Placed<CNavalUnit>(enemy, 11, 2, c.baseType);
        CAIFrontPlan* f = AttackFront({3}, {6});
        CLandUnit* u = FrontArmy(f, 3, 2);
        f->PlanAttacks(0);
        EXPECT_EQ(u->mission.GetKind(), c.mission);
        king->Stop();
        delete king;
        king = nullptr;
        // The fleet leaves the crossing, otherwise the destroyers of the first case would still
        // block the second, where only transports may be present.
        P(11).units.Remove(fleet);
        fleet->province = 0;
    }
}

// Adds hand-made land battles to the attack fixture, to drive ControlBattles directly without
// playing a fight.
class BattleControlTest : public FrontAttackTest {
protected:
    void TearDown() override
    {
        // Battles go before the base TearDown, while the units on their sides can still be
        // reached. Each unit drops its pointer to the battle before the battle is deleted.
        for (Combat* c : battles) {
            for (CCombatSide* side : {c->attacker, c->defender})
                for (auto* n = side->GetUnits()->head; n; n = n->next)
                    n->value->combats.Remove(c);
            delete c;
        }
        for (int32_t i = 0; i < ProvinceCount; ++i) {
            delete P(i).combats;
            P(i).combats = nullptr;
        }
        FrontAttackTest::TearDown();
    }
    // Links the battle in all three places that refer to it: the unit list of each side, the
    // combat list of each unit and that of the province. The province's list is created on its
    // first battle and deleted in TearDown.
    Combat* Battle(int32_t where, std::initializer_list<CUnit*> attackers, std::initializer_list<CUnit*> defenders)
    {
        auto* c = new Landcombat(nullptr, CObjectId());
        c->provinceId = static_cast<uint32_t>(where);
        for (CUnit* u : attackers) {
            c->attacker->GetUnits()->AddTail(u);
            u->combats.AddTail(c);
        }
        for (CUnit* u : defenders) {
            c->defender->GetUnits()->AddTail(u);
            u->combats.AddTail(c);
        }
        if (!P(where).combats)
            P(where).combats = new CLinkedList<Combat*>;
        P(where).combats->AddTail(c);
        battles.push_back(c);
        return c;
    }
    // An army is halted by an order to the province it already stands in: for an army in 3, an
    // order to 3 is a halt and one to 6 is not. Orders pile up in FrontOrders, so clear it before
    // the call under test.
    bool Halted(const CUnit* u) const
    {
        for (const qvtest::CFrontOrder& o : qvtest::FrontOrders)
            if (o.unit == u->GetId() && o.value == u->province)
                return true;
        return false;
    }
    std::vector<Combat*> battles;
};

TEST_F(BattleControlTest, AnAttackAtExactlyTheWithdrawOddsIsCalledOff)
{
    CLandUnit* defender = Army(6, 2, enemy);
    CAIFrontPlan* f = AttackFront({3}, {6});
    CLandUnit* a = FrontArmy(f, 3, 1);
    a->mission.type = MISSION_ATTACK;
    a->mission.target = 6;
    a->prevProvince = 3;
    Battle(6, {a}, {defender});
    CAIFrontProvince* e = f->enemyProvinces.head->value;
    // The army is entered as attacker just long enough to compute the odds with the front's own
    // functions. The exact float is needed, because the second half of the test sets the withdraw
    // odds equal to it.
    e->attackers.AddTail(a);
    const float odds = f->GetAttackOdds(e->GetAssignedStrength(1), e->GetOccupierStrength(0), &P(6));
    e->attackers.RemoveAll();
    ASSERT_GT(odds, 0.0f);
    home->ai_prefs.front.withdraw_odds = odds * 0.99f;
    qvtest::FrontOrders.clear();
    f->ControlBattles();
    EXPECT_FALSE(Halted(a)) << "above the withdraw odds";
    EXPECT_TRUE(e->attackers.IsEmpty());
    // Equality counts as too low: at 99 percent of the odds the attack went on, at exactly the
    // odds it is called off.
    home->ai_prefs.front.withdraw_odds = odds;
    qvtest::FrontOrders.clear();
    f->ControlBattles();
    EXPECT_TRUE(Halted(a)) << "at the withdraw odds";
}

TEST_F(BattleControlTest, AWornAttackerIsHaltedWhileTheAttackGoesOn)
{
    CLandUnit* defender = Army(6, 1, enemy);
    CAIFrontPlan* f = AttackFront({3}, {6});
    CLandUnit* fresh = FrontArmy(f, 3, 3);
    CLandUnit* worn = FrontArmy(f, 3, 1);
    worn->divisions.head->value->organisation = 15.0f;
    Battle(6, {fresh, worn}, {defender});
    // Withdraw odds of 0 keep the attack as a whole from being called off, so the halt can only
    // come from the organisation of 15 out of 100.
    home->ai_prefs.front.withdraw_odds = 0.0f;
    qvtest::FrontOrders.clear();
    f->ControlBattles();
    EXPECT_TRUE(Halted(worn));
    EXPECT_FALSE(Halted(fresh));
}

TEST_F(BattleControlTest, ArmiesOfACountryThatGaveNoControlAreLeftAlone)
{
    CCountry* other = Country(3);
    CLandUnit* defender = Army(6, 4, enemy);
    CAIFrontPlan* f = AttackFront({3}, {6});
    CLandUnit* foreign = Army(3, 1, other);
    foreign->divisions.head->value->organisation = 10.0f;
    Battle(6, {foreign}, {defender});
    // Both grounds for a halt are given, an organisation of 10 and odds far below 1000, so only
    // the missing military control can spare the army.
    home->ai_prefs.front.withdraw_odds = 1000.0f;
    qvtest::FrontOrders.clear();
    f->ControlBattles();
    EXPECT_FALSE(Halted(foreign));
    // The entry is in the table of the country giving control, indexed by the country receiving
    // it.
    other->military_control[home->GetIndex()] = 1;
    qvtest::FrontOrders.clear();
    f->ControlBattles();
    EXPECT_TRUE(Halted(foreign));
}

}  // namespace

TEST_F(FrontAttackTest, EnemyArmiesOnTheirWayCountOnlyWhereTheirPathPasses)
{
    // Two armies of the enemy on the move, each toward the other's province, and one standing still.
    CLandUnit* toSix = Army(7, 2, enemy);
    toSix->movePath.AddTail(6);
    CLandUnit* toSeven = Army(6, 1, enemy);
    toSeven->movePath.AddTail(7);
    CLandUnit* standing = Army(7, 3, enemy);
    CAIFrontPlan* f = AttackFront({3}, {6, 7});
    home->ai_prefs.front.enemy_reinf_days = 6;
    CAIFrontProvince* six = f->enemyProvinces.head->value;
    CAIFrontProvince* seven = f->enemyProvinces.head->next->value;
    ASSERT_EQ(six->provinceId, 6);
    ASSERT_EQ(seven->provinceId, 7);
    // Before planning, the records hold only the armies standing in each province; those on their
    // way are added by PlanAttacks.
    ASSERT_TRUE(six->units.Contains(toSeven));
    ASSERT_FALSE(six->units.Contains(toSix));
    const float sixBefore = six->strength, sevenBefore = seven->strength;
    f->PlanAttacks(0);
    EXPECT_TRUE(six->units.Contains(toSix)) << "its path passes 6";
    EXPECT_FALSE(six->units.Contains(standing));
    EXPECT_EQ(six->units.GetCount(), 2);
    EXPECT_GT(six->strength, sixBefore);
    // An army on the move counts in both places: toSix is still counted in 7, which it is leaving,
    // as well as in 6.
    EXPECT_EQ(seven->units.GetCount(), 3) << "the two standing there and the one on its way in";
    EXPECT_TRUE(seven->units.Contains(toSeven));
    EXPECT_GT(seven->strength, sevenBefore);
}

TEST_F(FrontAttackTest, EnemyArmiesOnTheirWayCountOnlyWhenTheyArriveWithinTheReinforcementDays)
{
    // An army of the enemy going out to 7 and back to 6: it reaches 6 after both steps.
    CLandUnit* returning = Army(6, 2, enemy);
    returning->movePath.AddTail(7);
    returning->movePath.AddTail(6);
    const int32_t out = UnitServer::GetMoveTime(returning, 6, 7);
    const int32_t back = UnitServer::GetMoveTime(returning, 7, 6);
    ASSERT_GT(out, 0);
    ASSERT_GT(back, 0);
    // Move times are in hours while the preference is in days, hence the divisions by 24 below. If
    // both steps took 30 hours, arrival would be 60 and the cases 0, 1, 2 and 3 days: 48 hours
    // fall short, 72 suffice.
    const int32_t arrival = out + back;
    struct Case {
        int32_t days;
        bool counted;
    };
    CAIFrontPlan* f = AttackFront({3}, {6, 7});
    CAIFrontProvince* six = f->enemyProvinces.head->value;
    ASSERT_EQ(six->provinceId, 6);
    // Days short of the first step, short of the arrival after the first step, and past the arrival.
    for (const Case c : {Case{0, false}, Case{out / 24, false}, Case{(arrival - 1) / 24, false},
                         Case{arrival / 24 + 1, true}}) {
        home->ai_prefs.front.enemy_reinf_days = c.days;
        // The army stands in 6, so building the front put it in this record, and a counted case
        // would leave it there. Taking it out means only its path can bring it back.
        six->units.Remove(returning);
        f->PlanAttacks(0);
        EXPECT_EQ(six->units.Contains(returning), c.counted) << c.days << " days, arrival in " << arrival << " hours";
    }
}
