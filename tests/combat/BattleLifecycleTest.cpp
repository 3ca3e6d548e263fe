// A battle's life through its events (creation, joins, start, hourly phases, end and the
// result), and what its sides do: commanders, losses, fire and joining.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "combat/Battles.h"
#include "core/ObjectRegistry.h"
#include "core/Point.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "graphics/PatternPlayer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "support/SentMessages.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "country/BaseVictoryPoints.h"
#include "support/TestProvinces.h"

namespace {

struct Heard {
    uint16_t type;
    CObjectId receiver;
    std::vector<uint8_t> data;
};
std::vector<Heard> Routed;
void HearBattleEvent(const CKVEvent& e)
{
    // What the event reports is what travels to the other machines.
    const uint16_t size = e.GetDataSize() < e.blockSize ? e.GetDataSize() : e.blockSize;
    Routed.push_back({e.GetType(), e.GetReceiver(), std::vector<uint8_t>(e.data, e.data + size)});
}

constexpr uint32_t kRed = 1, kBlue = 2, kGreen = 3;

// The host's side of a network game: what it sends to the other machines.
using CSendingSession = qvtest::CSentMessagesSession;

class BattleLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provinces = qvtest::BeginBattleWorld(CGameDate(10, 3, 0, 1940), 6, {kRed, kBlue, kGreen});
        // The placeholder country 343 is at war with everyone.
        CountryTable[343] = new CCountry(343);
        provinces[2].controller = CountryTable[kBlue];
        provinces[2].owner = CountryTable[kBlue];
        GameConstants.combat.value[58] = 3.0f;
        Routed.clear();
        RouteObserver = HearBattleEvent;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        qvtest::EndBattleWorld(provinces, 6, units);
    }

    CUnit* Army(uint32_t country, uint32_t where, int32_t divisions, float strength = 100.0f)
    {
        auto* unit = new CLandUnit(CountryTable[country]);
        unit->AssignNewId();
        unit->province = where;
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new CLandDivision;
            d->AssignNewId();
            d->unit = unit;
            d->owner = CountryTable[country];
            d->strength = d->max_strength = strength;
            d->organisation = 50.0f;
            unit->divisions.AddTail(d);
        }
        units.push_back(unit);
        return unit;
    }

    static void Send(CKVEvent* e) { SendEventNow(e); }

    Combat* Create(int32_t kind, uint32_t where = 2) { return qvtest::CreateBattleByEvent(kind, provinces[where]); }
    static void Join(Combat* b, CUnit* u, bool attacker) { qvtest::JoinBattleByEvent(b, u, attacker); }
    static void Battle(uint16_t type, Combat* b) { qvtest::SendBattleEvent(type, b); }
    static std::vector<CKVEvent*> HeldOf(uint16_t type) { return qvtest::HeldEventsOf(type); }
    static std::vector<Heard> RoutedOf(uint16_t type)
    {
        std::vector<Heard> out;
        for (const Heard& h : Routed)
            if (h.type == type)
                out.push_back(h);
        return out;
    }

    CProvince* provinces = nullptr;
    std::vector<CUnit*> units;
};

TEST_F(BattleLifecycleTest, StartPhasesAndEnd)
{
    // Defenders gone before the start: the battle ends at once, without a phase.
    {
        Combat* b = Create(kCombatLand);
        ASSERT_NE(b, nullptr);
        Join(b, Army(kRed, 1, 1), true);
        Join(b, Army(kBlue, 3, 1), false);  // stands elsewhere
        Battle(_CKVEVT_COMBAT_STARTED_, b);
        EXPECT_STREQ(b->GetTypeName(), "Landcombat");
        EXPECT_EQ(RoutedOf(_CKVEVT_COMBAT_ENDED_).size(), 1u);
        EXPECT_TRUE(HeldOf(_CKVEVT_COMBAT_PHASE_).empty());
        EXPECT_TRUE(b->ended);
    }
    Scheduler.DeleteAll();
    Routed.clear();

    // Both sides here: the first phase is scheduled one hour after the start.
    Combat* b = Create(kCombatLand);
    CUnit* red = Army(kRed, 2, 2);
    CUnit* blue = Army(kBlue, 2, 1);
    // Red, at war with blue, holds the neighbour it comes from.
    for (auto [a, z] : {std::pair{kRed, kBlue}, std::pair{kBlue, kRed}})
        if (CDiplomacy* d = CountryTable[a]->GetDiplomacy())
            d->relations[z].at_war = 1;
    provinces[1].owner = provinces[1].controller = CountryTable[kRed];
    provinces[2].AddNeighbour(1);
    provinces[1].AddNeighbour(2);
    CLeader general(CObjectId(kKindLeader, 31));
    general.country = CountryTable[kRed];
    red->leader = &general;
    Join(b, red, true);
    Join(b, blue, false);
    EXPECT_EQ(b->attacker->joinedDivisions, 2);
    EXPECT_EQ(b->largestUnit, 2);
    Battle(_CKVEVT_COMBAT_STARTED_, b);
    EXPECT_TRUE(b->started);
    const auto phases = HeldOf(_CKVEVT_COMBAT_PHASE_);
    ASSERT_EQ(phases.size(), 1u);
    CGameDate inAnHour = GameTimer->date;
    inAnHour.AddHours(1);
    EXPECT_EQ(phases[0]->GetStamp().TotalHours(), inAnHour.TotalHours());
    EXPECT_EQ(phases[0]->GetReceiver(), b->GetId());
    EXPECT_EQ(phases[0]->network, 0);  // local to the host
    EXPECT_TRUE(RoutedOf(_CKVEVT_COMBAT_ENDED_).empty());

    // A phase: one hour fought and the next one scheduled.
    Scheduler.DeleteAll();
    Battle(_CKVEVT_COMBAT_PHASE_, b);
    EXPECT_EQ(b->hours, 1);
    EXPECT_EQ(b->firstPhase, 0);
    EXPECT_EQ(HeldOf(_CKVEVT_COMBAT_PHASE_).size(), 1u);

    // The defender's last unit removed outside a phase ends it: 36 to all, a second 36 queued to
    // the combat server, the winner told once, the loser once.
    Routed.clear();
    Scheduler.DeleteAll();
    auto* leave = new CKVEvent30(_CKVEVT_COMBAT_REMOVE_UNIT_, b->GetId());
    leave->SetId(14, b->GetId());
    leave->SetId(20, blue->GetId());
    Send(leave);
    EXPECT_TRUE(b->defender->lost);
    const auto ended = RoutedOf(_CKVEVT_COMBAT_ENDED_);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].receiver, b->GetId());
    const auto second = HeldOf(_CKVEVT_COMBAT_ENDED_);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->GetReceiver(), CObjectId(kKindGameServer, 2));
    EXPECT_EQ(second[0]->GetId(18), b->GetId());
    const auto won = RoutedOf(_CKVEVT_PROVBATTLEWON_);
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0].receiver, CObjectId(kKindCountry, kRed));
    EXPECT_EQ(won[0].data.size(), 38u + 4u);
    EXPECT_EQ(won[0].data[18], 1);
    EXPECT_EQ(ReadLE16(&won[0].data[28]), 1);
    EXPECT_EQ(ReadLE32(&won[0].data[30]), kBlue);
    const auto lost = RoutedOf(_CKVEVT_PROVBATTLELOST_);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].receiver, CObjectId(kKindCountry, kBlue));
    EXPECT_EQ(lost[0].data.size(), 38u);
    EXPECT_EQ(ReadLE32(&lost[0].data[14]), 2u);
    // The land battle's win hands the province to the winner.
    EXPECT_EQ(provinces[2].controller, CountryTable[kRed]);
    red->leader = nullptr;

    // A phase after the end changes nothing.
    Battle(_CKVEVT_COMBAT_ENDED_, b);
    ASSERT_TRUE(b->ended);
    const int32_t hours = b->hours;
    Scheduler.DeleteAll();
    Battle(_CKVEVT_COMBAT_PHASE_, b);
    EXPECT_EQ(b->hours, hours);
    EXPECT_TRUE(HeldOf(_CKVEVT_COMBAT_PHASE_).empty());
}

TEST_F(BattleLifecycleTest, WhoIsToldOfTheResult)
{
    struct Case {
        const char* what;
        int32_t kind;
        float mod7;
        bool defenderLoses;
        size_t won, lost;
    };
    const Case cases[] = {
        {"land win, two winners", kCombatLand, 0.0f, true, 2, 1},
        {"land draw", kCombatLand, 0.0f, false, 0, 0},
        {"air draw, mod 7 at 2", kCombatAir, 2.0f, false, 2, 1},
        {"land draw, mod 7 at 2", kCombatLand, 2.0f, false, 0, 0},
        {"airbase strike reports nothing", kCombatBombardNavalC, 2.0f, true, 0, 0},
        {"strategic bombing below mod 7 at 2", kCombatStrategic, 0.0f, true, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameConstants.mod.on2[7] = k.mod7 >= 2.0f;
        Combat* b = CreateBattle(k.kind, &provinces[2], NewDynamicId());
        b->attacker->countries.AddTail(kRed);
        b->attacker->countries.AddTail(kGreen);
        b->defender->countries.AddTail(kBlue);
        b->defender->lost = k.defenderLoses ? 1 : 0;
        Routed.clear();
        b->ReportResult();
        const auto won = RoutedOf(_CKVEVT_PROVBATTLEWON_);
        const auto lost = RoutedOf(_CKVEVT_PROVBATTLELOST_);
        EXPECT_EQ(won.size(), k.won);
        EXPECT_EQ(lost.size(), k.lost);
        for (size_t i = 0; i < won.size(); ++i)
            EXPECT_EQ(won[i].data[18], i == 0 ? 1 : 0) << i;  // the first country's flag only
        delete b;
    }
}

TEST_F(BattleLifecycleTest, AnAirBattleEndsAfterItsHours)
{
    auto* wingA = new CAirUnit(CountryTable[kRed]);
    auto* wingB = new CAirUnit(CountryTable[kBlue]);
    for (CUnit* u : {static_cast<CUnit*>(wingA), static_cast<CUnit*>(wingB)}) {
        u->AssignNewId();
        u->province = 2;
        // Wings with no strength would retreat at the first hour they may.
        auto* wing = new CAirDivision;
        wing->AssignNewId();
        wing->unit = u;
        wing->owner = u->GetOwner();
        wing->strength = wing->max_strength = 100.0f;
        wing->organisation = 50.0f;
        u->divisions.AddTail(wing);
        units.push_back(u);
    }
    Combat* b = Create(kCombatAir);
    b->attacker->GetUnits()->AddTail(wingA);
    b->defender->GetUnits()->AddTail(wingB);
    Battle(_CKVEVT_COMBAT_STARTED_, b);
    int32_t phases = 0;
    while (!b->ended && phases < 10) {
        Scheduler.DeleteAll();
        Battle(_CKVEVT_COMBAT_PHASE_, b);
        if (!RoutedOf(_CKVEVT_COMBAT_ENDED_).empty())
            Battle(_CKVEVT_COMBAT_ENDED_, b);
        ++phases;
    }
    EXPECT_TRUE(b->ended);
    // whole(58) = 3: the phase that finds 4 hours fought ends it before fighting.
    EXPECT_EQ(b->hours, 4);
    EXPECT_EQ(phases, 5);
}

TEST_F(BattleLifecycleTest, SidesAndFire)
{
    Combat* b = CreateBattle(kCombatLand, &provinces[2], NewDynamicId());
    CUnit* a1 = Army(kRed, 2, 1);
    CUnit* a2 = Army(kRed, 2, 1);
    auto* first = new CLeader(CObjectId(kKindLeader, 11));
    auto* same = new CLeader(CObjectId(kKindLeader, 12));
    first->rank = same->rank = 2;
    first->country = same->country = CountryTable[kRed];
    a1->leader = first;
    a2->leader = same;
    b->AddUnit(a1, true);
    b->AddUnit(a2, true);
    b->attacker->Join(a2, false);  // the other side's flag: ignored
    EXPECT_EQ(b->attacker->commander, first) << "equal rank keeps the commander";
    EXPECT_EQ(b->attacker->countries.GetCount(), 1);
    EXPECT_EQ(b->attacker->GetUnits()->GetCount(), 2);
    EXPECT_EQ(b->attacker->countryId, int32_t(kRed));

    // Losses: 0.09 dies, 0.1 survives.
    CUnit* d = Army(kBlue, 2, 3, 0.09f);
    d->divisions.head->next->value->strength = 0.1f;
    d->divisions.tail->value->strength = 5.0f;  // strong enough not to retreat
    b->AddUnit(d, false);
    Routed.clear();
    b->inPhase = 1;
    b->defender->ApplyRoundLosses(0);
    b->inPhase = 0;
    EXPECT_EQ(RoutedOf(_CKVEVT_KILL_DIVISION_).size(), 1u);

    // No target: no shot and no fort event.
    qvtest::OwnBuilding(provinces[2], kBuildingLandFort).current_size = 2.0f;
    CUnit* empty = Army(kBlue, 2, 0);
    Combat* none = CreateBattle(kCombatLand, &provinces[2], NewDynamicId());
    none->attacker->GetUnits()->AddTail(a1);
    none->defender->GetUnits()->AddTail(empty);
    none->attacker->countryId = kRed;
    Scheduler.DeleteAll();
    none->attacker->Fire(none->defender);
    EXPECT_TRUE(HeldOf(_CKVEVT_BOMBARD_DAMAGE_).empty());

    // Fort damage: total strength x 224, capped by 225.
    GameConstants.combat.value[224] = 0.1f;
    GameConstants.combat.value[225] = 5.0f;
    CUnit* target = Army(kBlue, 2, 1);
    none->defender->GetUnits()->AddTail(target);
    none->attacker->Fire(none->defender);
    const auto fort = HeldOf(_CKVEVT_BOMBARD_DAMAGE_);
    ASSERT_EQ(fort.size(), 1u);
    EXPECT_EQ(fort[0]->GetU32(14), kRed);
    EXPECT_FLOAT_EQ(fort[0]->GetF32(34 + 8), 5.0f);   // 100 x 0.1 = 10, capped at 5
    EXPECT_FLOAT_EQ(fort[0]->GetF32(34 + 12), 5.0f);
    EXPECT_FLOAT_EQ(fort[0]->GetF32(34), 0.0f);
    none->attacker->GetUnits()->RemoveAll();
    none->defender->GetUnits()->RemoveAll();
    delete none;

    // The last unit leaving marks the side lost and clears the commander.
    EXPECT_TRUE(b->RemoveUnit(a2, true));
    EXPECT_FALSE(b->attacker->lost);
    b->inPhase = 1;
    EXPECT_TRUE(b->RemoveUnit(a1, true));
    EXPECT_TRUE(b->attacker->lost);
    EXPECT_EQ(b->attacker->commander, nullptr);
    EXPECT_FALSE(b->RemoveUnit(a1, true));
    b->inPhase = 0;
    delete b;
    a1->leader = a2->leader = nullptr;
    delete first;
    delete same;
}

TEST_F(BattleLifecycleTest, ABuiltInLeaderCommandsOnlyWhileItsArmyStandsInTheSide)
{
    // A leaderless army is led by its built-in leader, which lives in the army: the side it
    // commanded takes the best leader left once the army leaves, and once the army is freed.
    Combat* b = CreateBattle(kCombatLand, &provinces[2], NewDynamicId());
    CUnit* a1 = Army(kRed, 2, 1);
    CUnit* a2 = Army(kRed, 2, 1);
    CUnit* a3 = Army(kRed, 2, 1);
    for (CUnit* a : {a1, a2, a3})
        b->AddUnit(a, true);
    ASSERT_EQ(b->attacker->commander, a1->GetLeader()) << "equal ranks keep the first";
    ASSERT_EQ(b->attacker->commander, &a1->defaultLeader);

    EXPECT_TRUE(b->RemoveUnit(a1, true));
    EXPECT_EQ(b->attacker->commander, a2->GetLeader());

    // Freed while it stands in the battle.
    units.erase(std::find(units.begin(), units.end(), a2));
    delete a2;
    EXPECT_EQ(b->attacker->commander, a3->GetLeader());
    EXPECT_EQ(b->attacker->GetUnits()->GetCount(), 1);

    // A side the army left through the destructor's own sweep (the battle it fights in now, not
    // in its list of battles) gives up its built-in leader too.
    CUnit* a4 = Army(kRed, 2, 1);
    b->AddUnit(a4, true);
    b->attacker->SetLeader(a4->GetLeader());
    a4->combats.Remove(b);
    a4->currentCombat = b;
    units.erase(std::find(units.begin(), units.end(), a4));
    delete a4;
    EXPECT_EQ(b->attacker->commander, a3->GetLeader());

    b->inPhase = 1;
    EXPECT_TRUE(b->RemoveUnit(a3, true));
    EXPECT_EQ(b->attacker->commander, nullptr);
    b->inPhase = 0;
    delete b;
}

TEST_F(BattleLifecycleTest, TargetsStopAt1024)
{
    Combat* b = CreateBattle(kCombatAir, &provinces[0], NewDynamicId());
    CUnit* shooter = Army(kRed, 0, 1);
    b->attacker->GetUnits()->AddTail(shooter);
    CUnit* many = Army(kBlue, 0, 1100);
    b->defender->GetUnits()->AddTail(many);
    // Every shot lands somewhere in the first 1,024: the rest never become targets.
    for (int i = 0; i < 20; ++i)
        b->attacker->Fire(b->defender);
    int32_t index = 0;
    for (auto* n = many->divisions.head; n; n = n->next, ++index) {
        if (index >= kMaxCombatTargets) {
            EXPECT_TRUE(n->value->hit_by.empty()) << index;
        }
    }
    b->attacker->GetUnits()->RemoveAll();
    b->defender->GetUnits()->RemoveAll();
    delete b;
}

TEST_F(BattleLifecycleTest, TryJoinByKind)
{
    auto* air = new CAirUnit(CountryTable[343]);
    auto* ship = new CNavalUnit(CountryTable[343]);
    auto* land = new CLandUnit(CountryTable[343]);
    for (CUnit* u : {static_cast<CUnit*>(air), static_cast<CUnit*>(ship), static_cast<CUnit*>(land)}) {
        u->AssignNewId();
        u->province = 2;
        units.push_back(u);
        auto* div = new CLandDivision;
        div->AssignNewId();
        div->unit = u;
        u->divisions.AddTail(div);
    }
    struct Case {
        const char* what;
        int32_t kind;
        CUnit* unit;
        bool result;
        bool joins;
    };
    const Case cases[] = {
        {"land battle: a defender joins", kCombatLand, land, true, true},
        {"strategic bombing turns defenders away", kCombatStrategic, land, true, false},
        {"tactical bombing turns air defenders away", kCombatBombardLand, air, true, false},
        {"tactical bombing lets ground defenders join", kCombatBombardLand, land, true, true},
        {"airbase strike refuses ships", kCombatBombardNavalC, ship, false, false},
        {"airbase strike refuses aircraft", kCombatBombardNavalC, air, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Combat* b = CreateBattle(k.kind, &provinces[2], NewDynamicId());
        // Red attacks the placeholder's units; the newcomers are the placeholder's.
        CUnit* attacking = Army(kRed, 2, 1);
        if (k.kind >= kCombatBombardNavalB) {
            // The strikes' attackers are fleets.
            auto* fleet = new CNavalUnit(CountryTable[kRed]);
            fleet->AssignNewId();
            fleet->province = 2;
            units.push_back(fleet);
            attacking = fleet;
        }
        b->attacker->GetUnits()->AddTail(attacking);
        b->defender->GetUnits()->AddTail(Army(343, 2, 1));
        Routed.clear();
        EXPECT_EQ(b->TryJoin(k.unit), k.result);
        EXPECT_EQ(RoutedOf(_CKVEVT_COMBAT_ADD_UNIT_).size(), k.joins ? 1u : 0u);
        b->attacker->GetUnits()->RemoveAll();
        b->defender->GetUnits()->RemoveAll();
        for (CUnit* u : units)
            u->combats.RemoveAll(), u->currentCombat = nullptr;
        delete b;
    }
    // Hostile to both sides: false.
    Combat* b = CreateBattle(kCombatLand, &provinces[2], NewDynamicId());
    b->attacker->GetUnits()->AddTail(Army(kRed, 2, 1));
    b->defender->GetUnits()->AddTail(Army(kBlue, 2, 1));
    EXPECT_FALSE(b->TryJoin(land));
    b->attacker->GetUnits()->RemoveAll();
    b->defender->GetUnits()->RemoveAll();
    delete b;
}

TEST_F(BattleLifecycleTest, AKilledLeaderCountsAndAsksForAReplacement)
{
    Combat* b = CreateBattle(kCombatLand, &provinces[2], NewDynamicId());
    CUnit* red = Army(kRed, 2, 1);
    CUnit* blue = Army(kBlue, 2, 1);
    auto* leader = new CLeader(CObjectId(kKindLeader, 21));
    leader->rank = 1;
    leader->country = CountryTable[kRed];
    red->leader = leader;
    leader->unit = red;
    b->attacker->GetUnits()->AddTail(red);
    b->defender->GetUnits()->AddTail(blue);
    const float before = CountryTable[kRed]->base_vp.values[BVPBATTLE];
    auto* kill = new CKVEvent20(_CKVEVT_KILL_LEADER_, b->GetId());
    kill->SetId(14, leader->GetId());
    Send(kill);
    EXPECT_FLOAT_EQ(CountryTable[kRed]->base_vp.values[BVPBATTLE] - before, 26.0f);
    const auto asks = HeldOf(_CKVEVT_REQUEST_REPLACEMENT_LEADER_);
    ASSERT_EQ(asks.size(), 1u);  // only the side that holds a unit of the leader's country
    EXPECT_EQ(asks[0]->GetU32(14), kRed);
    EXPECT_EQ(asks[0]->GetId(18), red->GetId());
    EXPECT_EQ(asks[0]->GetId(24), leader->GetId());
    b->attacker->GetUnits()->RemoveAll();
    b->defender->GetUnits()->RemoveAll();
    delete b;
    red->leader = nullptr;
    delete leader;
}


TEST_F(BattleLifecycleTest, ABattleDeletedWithUnitsInItLeavesThemNoLink)
{
    // As at the game's end: the province frees its running battles before the countries free
    // their units.
    Combat* b = Create(kCombatLand);
    ASSERT_NE(b, nullptr);
    CUnit* red = Army(kRed, 2, 1);
    CUnit* blue = Army(kBlue, 2, 1);
    Join(b, red, true);
    Join(b, blue, false);
    ASSERT_TRUE(red->combats.Contains(b));
    blue->currentCombat = b;
    delete b;
    EXPECT_TRUE(red->combats.IsEmpty());
    EXPECT_TRUE(blue->combats.IsEmpty());
    EXPECT_EQ(blue->currentCombat, nullptr);
}

// A unit struck by two strike battles links only the second; freed, it leaves both sides (the first
// one's next round walked a freed unit).
TEST_F(BattleLifecycleTest, AUnitInTwoStrikesLeavesBothWhenFreed)
{
    Combat* first = Create(kCombatBombardLand, 2);
    Combat* second = Create(kCombatBombardLand, 3);
    ASSERT_TRUE(first && second);
    CUnit* struck = Army(kBlue, 2, 1);
    CUnit* other = Army(kBlue, 2, 1);
    Join(first, struck, false);
    Join(first, other, false);
    Join(second, struck, false);
    ASSERT_EQ(struck->currentCombat, second);
    ASSERT_TRUE(first->defender->GetUnits()->Contains(struck));
    units.erase(std::find(units.begin(), units.end(), struck));
    delete struck;
    EXPECT_FALSE(first->defender->GetUnits()->Contains(struck));
    EXPECT_FALSE(second->defender->GetUnits()->Contains(struck));
    EXPECT_TRUE(first->defender->GetUnits()->Contains(other));
}

TEST_F(BattleLifecycleTest, AWinnersDelayedStepLeavesTheReplacedStepWatchingNothing)
{
    // A won battle delays the winner's step: a new step event replaces the pending one. The army
    // is then destroyed before the game's end frees the scheduled events, which must not write
    // into it.
    GameConstants.combat.value[205] = 2.0f;
    GameConstants.combat.on[205] = 1;
    GameConstants.combat.on[204] = GameConstants.combat.on2[204] = 1;
    Combat* b = Create(kCombatLand);
    ASSERT_NE(b, nullptr);
    CUnit* red = Army(kRed, 2, 1);
    Join(b, red, true);
    Join(b, Army(kBlue, 2, 1), false);
    red->movePath.AddTail(3);
    red->stepStartDate = GameTimer->date;
    red->nextStepDate = GameTimer->date;
    red->nextStepDate.AddHours(10);
    auto* held = new CCatalogueEvent(_CKVEVT_UNITSERVERUPDATE_, kUnitServerId);
    red->WatchPendingStep(held);
    ScheduleEventLocal(held, red->nextStepDate);
    GameTimer->date.AddHours(4);
    b->defender->lost = 1;

    b->attacker->DelayMove(red);
    ASSERT_NE(red->pendingMoveEvent, nullptr);
    ASSERT_NE(red->pendingMoveEvent, held);
    EXPECT_TRUE(held->GetReceiver().IsNull());
    EXPECT_EQ(held->watcher, nullptr);
    EXPECT_EQ(red->pendingMoveEvent->watcher, &red->pendingMoveEvent);

    std::erase(units, red);
    delete red;
    Scheduler.DeleteAll();
}

TEST_F(BattleLifecycleTest, EveryKindIsHeardAsItsPatternWhileItLasts)
{
    // The run listed with the pattern player while the battle is on; none once it ended or went.
    auto listed = [] {
        std::vector<const CPatternRun*> out;
        plat::MutexLock lock(PatternPlayer::mutex);
        for (auto* n = PatternPlayer::runs.head; n; n = n->next)
            out.push_back(n->value);
        return out;
    };
    const std::pair<int32_t, const SoundStep*> kinds[] = {
        {kCombatLand, LandBattlePattern},           {kCombatNaval, NavalBattlePattern},
        {kCombatAir, AirBattlePattern},             {kCombatBombardLand, BombardmentPattern},
        {kCombatBombardNaval, BombardmentPattern},  {kCombatStrategic, BombardmentPattern},
        {kCombatBombardNavalB, BombardmentPattern}, {kCombatBombardNavalC, BombardmentPattern}};
    CPoint centre;
    GetProvinceCenter(&centre, 2);
    ASSERT_TRUE(listed().empty());
    for (const auto& [kind, pattern] : kinds) {
        SCOPED_TRACE(kind);
        Combat* b = CreateBattle(kind, &provinces[2], NewDynamicId());
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(listed().empty());  // silent until it starts
        b->Begin();
        b->Begin();  // a battle restarted is still one run
        auto runs = listed();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0]->steps, pattern);
        EXPECT_EQ(runs[0]->ticks_per_update, 4);
        EXPECT_EQ(runs[0]->x, centre.x);
        EXPECT_EQ(runs[0]->y, centre.y);
        b->OnEnded();
        EXPECT_TRUE(listed().empty());
        delete b;
        // Deleted while it runs, it takes its run along.
        b = CreateBattle(kind, &provinces[2], NewDynamicId());
        b->Begin();
        EXPECT_EQ(listed().size(), 1u);
        delete b;
        EXPECT_TRUE(listed().empty());
    }
}

TEST_F(BattleLifecycleTest, AWonProvinceChangesHandsOnceThroughTheCaptureEvent)
{
    // The capture's handler decides who holds the province, on every machine: a rising that wins an
    // occupied province hands it to the owner. A network host applies its own copy of the event
    // where a client does, after what waits before it, and changes nothing before that.
    struct Case {
        const char* what;
        uint32_t controller, winner, holder;
        float ownerBelligerence, occupierBelligerence, risingBelligerence;
    };
    const Case cases[] = {
        {"the rising wins back an occupied province for its owner", kRed, kRebelCountryId, kBlue, 0.2f, 0.85f, 0.0f},
        {"the owner's enemy wins the owner's own province", kBlue, kRed, kRed, 0.0f, 1.2f, 0.0f},
    };
    for (const bool network : {false, true})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (network ? ", network host" : ", one machine"));
            CProvince& p = provinces[2];
            auto holder = [&p] { return p.controller ? p.controller->GetIndex() : 0u; };
            p.SetOwnerQuiet(CountryTable[kBlue]);
            p.SetControllerQuiet(CountryTable[k.controller]);
            p.SetBuilding(new CBuilding(kBuildingInfrastructure));
            p.buildings[kBuildingInfrastructure]->size = 1.0f;
            p.buildings[kBuildingInfrastructure]->current_size = 1.0f;
            CountryTable[kBlue]->belligerence = 0.0f;
            CountryTable[kRed]->belligerence = 1.0f;
            CountryTable[kRebelCountryId]->belligerence = 0.0f;
            for (auto [a, z] : {std::pair{kRed, kBlue}, std::pair{kBlue, kRed}})
                CountryTable[a]->GetDiplomacy()->relations[z].at_war = 1;
            GameTimer->date.AddHours(3);

            CSendingSession session;
            CGameSession game;
            game.gameStarted = 1;
            if (network) {
                session.isOpen = 1;
                session.isHost = 1;
                DirectPlaySession = &session;
                GameSession = &game;
                // A message of the other machine waits: the host's own broadcasts queue behind it.
                Scheduler.AddReceived(new CKVEvent14(APPMSG_LOADGAME, CObjectId()));
            }
            Combat* b = CreateBattle(kCombatLand, &p, NewDynamicId());
            CUnit* winner = Army(k.winner, 2, 1);
            CUnit* loser = Army(k.controller, 2, 1);
            static_cast<CLandCombatSide*>(b->attacker)->units.AddTail(winner);
            static_cast<CLandCombatSide*>(b->defender)->units.AddTail(loser);
            b->attacker->countryId = static_cast<int32_t>(k.winner);
            b->attacker->countries.AddTail(k.winner);
            b->defender->countries.AddTail(k.controller);
            b->defender->lost = 1;
            b->ReportResult();
            if (network) {
                EXPECT_EQ(holder(), k.controller) << "changed before the client could";
                Scheduler.FlushOutgoing();
                int32_t captures = 0;
                for (const std::vector<uint8_t>& m : session.sent)
                    if (ReadLE16(m.data()) == _CKVEVT_PROVCHANGECONTROL_) {
                        ++captures;
                        EXPECT_EQ(ReadLE32(&m[14]), 2u);
                    }
                EXPECT_EQ(captures, 1);
            }
            Scheduler.RunDue();

            EXPECT_EQ(holder(), k.holder);
            EXPECT_FLOAT_EQ(p.buildings[kBuildingInfrastructure]->current_size, 0.5f) << "one conquest's damage";
            EXPECT_FLOAT_EQ(CountryTable[kBlue]->belligerence, k.ownerBelligerence);
            EXPECT_FLOAT_EQ(CountryTable[kRed]->belligerence, k.occupierBelligerence);
            EXPECT_FLOAT_EQ(CountryTable[kRebelCountryId]->belligerence, k.risingBelligerence);

            static_cast<CLandCombatSide*>(b->attacker)->units.RemoveAll();
            static_cast<CLandCombatSide*>(b->defender)->units.RemoveAll();
            delete b;
            p.units.RemoveAll();
            for (auto [a, z] : {std::pair{kRed, kBlue}, std::pair{kBlue, kRed}})
                CountryTable[a]->GetDiplomacy()->relations[z].at_war = 0;
            Scheduler.DeleteAll();
            DirectPlaySession = nullptr;
            GameSession = nullptr;
            Routed.clear();
        }
}

}  // namespace

TEST_F(BattleLifecycleTest, ANewLeaderTakesCommandAtTheHourOnEveryMachineNotInTheHostsPhase)
{
    // The host's phase offers no leader: a client, which runs no phase, would keep the old
    // commander, and the commander decides the trait rolls and the battle's record. Every machine
    // offers the leaders at each game hour instead; a side falling back, and a bombardment, keep
    // the commanders their joins gave them.
    struct Case {
        const char* what;
        int32_t kind;
        bool retreating;
        bool takesCommand;
    };
    const Case cases[] = {
        {"a land battle", kCombatLand, false, true},
        {"a side falling back", kCombatLand, true, false},
        {"a bombardment", kCombatBombardLand, false, false},
    };
    for (const bool client : {false, true})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (client ? ", a client" : ", the host"));
            CSendingSession session;
            session.isOpen = 1;
            session.isHost = client ? 0 : 1;
            CGameSession game;
            game.gameStarted = 1;
            Combat* b = Create(k.kind);
            ASSERT_NE(b, nullptr);
            CUnit* red = Army(kRed, 2, 1);
            CUnit* blue = Army(kBlue, 2, 1);
            Join(b, red, true);
            Join(b, blue, false);
            DirectPlaySession = &session;
            GameSession = &game;
            CLeader* joined = b->defender->commander;
            ASSERT_NE(joined, nullptr);
            // The computer gives the defending army a general once it fights.
            CLeader general(CObjectId(kKindLeader, 41));
            general.rank = 1;
            general.country = CountryTable[kBlue];
            blue->leader = &general;
            b->defender->retreating = k.retreating ? 1 : 0;
            if (!client && k.kind == kCombatLand) {
                b->inPhase = 1;
                b->DoPhase();
                b->inPhase = 0;
                EXPECT_EQ(b->defender->commander, joined) << "the phase chose a commander on the host alone";
            }
            auto* hour = new CCatalogueEvent(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
            GlobalData.HandleEvent(hour);
            delete hour;
            EXPECT_EQ(b->defender->commander, k.takesCommand ? &general : joined);
            b->defender->SetLeader(nullptr);
            blue->leader = nullptr;
            Scheduler.DeleteAll();
            DirectPlaySession = nullptr;
            GameSession = nullptr;
        }
}
