// The air commander: its timed weights and province tables, the weekly and hourly passes, the
// review periods, threatened bases, when a candidate replaces a running plan, and its stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "country/prefs/AIPrefsSections.h"
#include "ai/admiral/Admiral.h"
#include "ai/air/AirCommanderFixture.h"
#include "ai/air/TaskForcePlanner.h"
#include "combat/Battles.h"

namespace {

using qvtest::FixedAirPlan;

class AirCommanderTest : public qvtest::AirCommanderFixture {
protected:
    /** Gives the unit a running plan of that type and value. */
    FixedAirPlan* Running(CAirUnit* u, int32_t type, float value)
    {
        auto* plan = new FixedAirPlan(king, type, value);
        plan->SetAirGroup(CAIUnitTaskForce(u), home_base);
        plan->SetParent(commander);
        plan->Start();
        plan->AssignAirUnit(u);
        u->SetActiveAirPlan(plan);
        return plan;
    }
    /** Whether the wake-up at that hour reviewed a unit: only a review or a reserve pass sizes the tables. */
    bool Reviews(int32_t hours)
    {
        commander->ResetProvinceTables();
        WakeAt(hours);
        return !commander->support_targets.empty();
    }
};

TEST_F(AirCommanderTest, TimedWeightsKeepTheLatestTwentyAndTheTablesHoldThoseInForce)
{
    const CGameDate today = GameTimer->date;
    CGameDate past = today, soon = today, later = today;
    past.AddDays(-3);
    soon.AddDays(2);
    later.AddDays(10);
    CGameDate yesterday = today;
    yesterday.AddDays(-1);
    // The first is dropped by the 21st.
    commander->AddNavalStrikeModifier(5, past, later, 100.0f, 100.0f);
    for (int32_t i = 0; i < 17; ++i)
        commander->AddNavalStrikeModifier(3, soon, later, 7.0f, 7.0f);
    commander->AddNavalStrikeModifier(5, past, later, 2.0f, 10.0f);
    commander->AddNavalStrikeModifier(5, today, today, 1.5f, 5.0f);
    // Ended yesterday: never applied, deleted all the same.
    commander->AddNavalStrikeModifier(5, past, yesterday, 9.0f, 9.0f);
    ASSERT_EQ(commander->naval_strike_records.GetCount(), 20);
    EXPECT_EQ(commander->naval_strike_records.head->value->province, 3u);

    commander->AddAirSuperiorityModifier(2, past, later, 0.5f, 500000.0f);
    commander->RefreshProvinceTables();
    EXPECT_EQ(commander->naval_strike_records.GetCount(), 19);
    const CAIScoreWeight sea = commander->GetNavalStrikeModifier(5);
    EXPECT_FLOAT_EQ(sea.multiplier, 3.0f);
    EXPECT_FLOAT_EQ(sea.addend, 15.0f);
    const CAIScoreWeight future = commander->GetNavalStrikeModifier(3);
    EXPECT_FLOAT_EQ(future.multiplier, 1.0f);
    EXPECT_FLOAT_EQ(future.addend, 0.0f);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(2).addend, 500000.0f);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(2).multiplier, 0.5f);

    // The weights hold the provinces given one (3's weight starts later), the flags are sized from
    // the map; an id outside gives the untouched weight and no flag.
    EXPECT_EQ(commander->naval_strike_modifiers.GetCount(), 1u);
    EXPECT_EQ(commander->air_superiority_modifiers.GetCount(), 1u);
    EXPECT_EQ(commander->support_targets.size(), size_t(ProvinceCount));
    for (int32_t id : {-1, 6, 10000, 123456}) {
        EXPECT_FLOAT_EQ(commander->GetNavalStrikeModifier(id).multiplier, 1.0f) << id;
        EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(id).addend, 0.0f) << id;
        EXPECT_EQ(commander->IsSupportTarget(id), 0u) << id;
    }
    // A weight whose province lies outside the map is kept but touches nothing.
    commander->AddAirSuperiorityModifier(90000, past, later, 2.0f, 2.0f);
    commander->RefreshProvinceTables();
    EXPECT_EQ(commander->air_superiority_records.GetCount(), 2);
    EXPECT_EQ(commander->air_superiority_modifiers.GetCount(), 1u);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(90000).multiplier, 1.0f);
}

TEST_F(AirCommanderTest, EachRefreshStartsFromUntouchedTablesAndKeepsOnlyWhatIsInForce)
{
    CGameDate past = GameTimer->date, later = GameTimer->date;
    past.AddDays(-3);
    later.AddDays(1);
    commander->AddNavalStrikeModifier(5, past, later, 2.0f, 10.0f);
    commander->AddAirSuperiorityModifier(2, past, GameTimer->date, 0.5f, 4.0f);
    commander->RefreshProvinceTables();
    // Set by hand between refreshes: gone at the next one.
    EXPECT_TRUE(commander->SetSupportTarget(4, 1));
    EXPECT_TRUE(commander->SetNavalStrikeModifier(3, {3.0f, 3.0f}));
    EXPECT_TRUE(commander->SetAirSuperiorityModifier(1, {4.0f, 4.0f}));
    commander->RefreshProvinceTables();
    // The weights in force apply once, not once per refresh.
    EXPECT_FLOAT_EQ(commander->GetNavalStrikeModifier(5).multiplier, 2.0f);
    EXPECT_FLOAT_EQ(commander->GetNavalStrikeModifier(5).addend, 10.0f);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(2).multiplier, 0.5f);
    EXPECT_EQ(commander->IsSupportTarget(4), 0u);
    EXPECT_FLOAT_EQ(commander->GetNavalStrikeModifier(3).multiplier, 1.0f);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(1).addend, 0.0f);

    // Two days on both weights have ended: their provinces are untouched again.
    GameTimer->date.AddDays(2);
    commander->RefreshProvinceTables();
    EXPECT_FLOAT_EQ(commander->GetNavalStrikeModifier(5).multiplier, 1.0f);
    EXPECT_FLOAT_EQ(commander->GetNavalStrikeModifier(5).addend, 0.0f);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(2).multiplier, 1.0f);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(2).addend, 0.0f);
    EXPECT_TRUE(commander->naval_strike_records.IsEmpty());
    // Set by hand after a refresh that left every table untouched: read at once.
    EXPECT_TRUE(commander->SetSupportTarget(4, 1));
    EXPECT_TRUE(commander->SetNavalStrikeModifier(3, {3.0f, 3.0f}));
    EXPECT_TRUE(commander->SetAirSuperiorityModifier(1, {4.0f, 5.0f}));
    EXPECT_EQ(commander->IsSupportTarget(4), 1u);
    EXPECT_FLOAT_EQ(commander->GetNavalStrikeModifier(3).multiplier, 3.0f);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(1).addend, 5.0f);
    ASSERT_EQ(commander->GetAirSuperiorityWeights().GetCount(), 1u);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityWeights().Get(1).multiplier, 4.0f);
    // Set again: the same entry takes the new weight.
    EXPECT_TRUE(commander->SetAirSuperiorityModifier(1, {6.0f, 0.0f}));
    EXPECT_EQ(commander->GetAirSuperiorityWeights().GetCount(), 1u);
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(1).multiplier, 6.0f);
}

TEST_F(AirCommanderTest, AFleetSentToFightAsksForAirCoverOverItsProvince)
{
    auto* admiral = new CAIAdmiral(king);
    admiral->SetParent(king);
    king->AddChild(admiral);
    CNavalUnit* fleet = Placed<CNavalUnit>(us, 5, 2, 25);
    // A sea beside land weighs ten times as much for air superiority.
    P(5).touches_land = 1;
    admiral->RequestAirCover(fleet);
    ASSERT_EQ(commander->air_superiority_records.GetCount(), 1);
    ASSERT_EQ(commander->naval_strike_records.GetCount(), 1);
    const ProvinceModifier* air = commander->air_superiority_records.head->value;
    EXPECT_EQ(air->province, 5u);
    EXPECT_FLOAT_EQ(air->addend, 2 * 500000.0f * 10.0f);
    EXPECT_FLOAT_EQ(commander->naval_strike_records.head->value->addend, 2 * 900000.0f);
    // Two days before today would lie in the past: the window opens now, for ten days.
    EXPECT_EQ(air->start.TotalHours(), Now());
    EXPECT_EQ(air->end.TotalHours(), Now() + 240);
    commander->RefreshProvinceTables();
    EXPECT_FLOAT_EQ(commander->GetAirSuperiorityModifier(5).addend, 1.0e7f);
    EXPECT_FLOAT_EQ(commander->GetNavalStrikeModifier(5).multiplier, 1.0f);
    SetCommandingAgent(fleet, nullptr);
}

TEST_F(AirCommanderTest, AtPeaceACountryPlansOnlyAtItsWeeklyHourAndNeverAtTheFirstWakeUp)
{
    CAirUnit* u = Wing(1);
    commander->AssignAirUnit(u);
    // The first wake-up plans nothing, even at the weekly hour.
    At(NextHourFor(us->GetIndex(), 168));
    commander->OnTimer(0);
    EXPECT_EQ(u->GetActiveAirPlan(), nullptr);
    EXPECT_EQ(commander->first_wake, 0);

    const int32_t weekly = NextHourFor(us->GetIndex(), 168) + 168;
    for (int32_t h : {weekly - 1, weekly - 24, weekly - 8, weekly + 1}) {
        WakeAt(h);
        EXPECT_EQ(u->GetActiveAirPlan(), nullptr) << h;
    }
    WakeAt(weekly);
    ASSERT_NE(u->GetActiveAirPlan(), nullptr);
    // Nothing to strike at peace: the unit waits at the base where it stands.
    EXPECT_EQ(u->GetActiveAirPlan()->GetPlanType(), kAirPlanIdle);
    EXPECT_EQ(u->GetActiveAirPlan()->GetAirBase(), home_base);
    EXPECT_EQ(GetCommandingAgent(u), u->GetActiveAirPlan());
    EXPECT_TRUE(home_base->plans.Contains(u->GetActiveAirPlan()));
    // Skipped once by the review of the same pass.
    EXPECT_EQ(u->ai_mark, 0.0f);
}

TEST_F(AirCommanderTest, TheReviewComesEveryEightTwentyFourOrHundredSixtyEightHoursByUnitId)
{
    War(us, them);
    struct Case {
        int32_t type;
        float value;
        int32_t period;
    };
    for (const Case c : {Case{kAirPlanIdle, 50.0f, 8}, Case{kAirPlanReorganize, 9.9f, 24},
                         Case{kAirPlanReorganize, 10.0f, 168}}) {
        CAirUnit* u = Wing(1);
        FixedAirPlan* plan = Running(u, c.type, c.value);
        const int64_t id = u->GetId().id;
        const int32_t due = NextHourFor(id, c.period);
        EXPECT_TRUE(Reviews(due)) << c.period;
        for (int32_t off : {1, 7, 23, 167}) {
            if (off % c.period == 0)
                continue;
            EXPECT_FALSE(Reviews(due + off)) << c.period << " +" << off;
        }
        EXPECT_TRUE(Reviews(due + c.period)) << c.period;
        // The candidate (an idle plan, 0.2) was not worth the change.
        EXPECT_EQ(u->GetMissionAgent(), nullptr);
        DisposeAirPlansOf(u);
        (void)plan;
        us->units.Remove(u);
    }
}

TEST_F(AirCommanderTest, AThreatenedBaseIsReplannedAtOnceUnlessItsIdlePlanLeadsToASafeBase)
{
    War(us, them);
    CAirUnit* u = Wing(1);
    FixedAirPlan* plan = Running(u, kAirPlanReorganize, 50.0f);
    const int32_t quiet = NextHourFor(u->GetId().id, 168) + 5;
    EXPECT_FALSE(Reviews(quiet));
    // An enemy army marches on the empty base province.
    CLandUnit* enemy = Placed<CLandUnit>(them, 2, 1);
    enemy->movePath.AddTail(1);
    EXPECT_TRUE(Reviews(quiet + 1));
    EXPECT_TRUE(home_base->IsThreatened());
    EXPECT_FALSE(front_base->IsThreatened());
    // Its idle plan leads to the safe base: left alone.
    plan->plan_type = kAirPlanIdle;
    plan->base = front_base;
    EXPECT_FALSE(Reviews(quiet + 2));
    // Towards the threatened base: re-planned.
    plan->base = home_base;
    EXPECT_TRUE(Reviews(quiet + 3));
}

// Home base on 1 (beside 2), front base on 3 (beside 2, the enemy's 4 and the sea 5).
TEST_F(AirCommanderTest, ABaseIsThreatenedByALostBattleALandingOrAMarchOnItAndByACutSupplyLine)
{
    War(us, them);
    CLandUnit* marcher = Placed<CLandUnit>(them, 2, 1);
    CLandUnit* guard = Placed<CLandUnit>(us, 0, 1);
    CNavalUnit* fleet = Placed<CNavalUnit>(them, 5, 1, 25);
    CLandUnit* troops = Placed<CLandUnit>(them, 0, 1);
    fleet->carriedLand.AddTail(troops);
    // A land battle in the home base's province, the first side's share of strength set per case.
    CLandUnit* first = Placed<CLandUnit>(them, 0, 1);
    CLandUnit* second = Placed<CLandUnit>(us, 0, 1);
    Landcombat battle(nullptr, CObjectId());
    battle.attacker->GetUnits()->AddTail(first);
    battle.defender->GetUnits()->AddTail(second);
    for (CLandUnit* u : {first, second})
        u->divisions.head->value->organisation = 1.0f;
    struct Case {
        const char* what;
        bool marching, guarded, landing, fleetMoving, peace, noCapital;
        int32_t seaArea;
        float battleShare;  // 0: no battle
        bool home, front;
    };
    const Case cases[] = {
        {"nothing near", false, false, false, false, false, false, 500, 0.0f, false, false},
        {"an enemy army marches on the empty base", true, false, false, false, false, false, 500, 0.0f, true, false},
        {"our army stands in the base: its neighbours are not looked at", true, true, false, false, false, false,
         500, 0.0f, false, false},
        {"a marching army of a country at peace", true, false, false, false, true, false, 500, 0.0f, false, false},
        {"enemy troops land from a fleet that lies still", false, false, true, false, false, false, 500, 0.0f,
         false, true},
        {"the landing fleet is still under way", false, false, true, true, false, false, 500, 0.0f, false, false},
        {"a landing from sea area 453, which is no sea area", false, false, true, false, false, false, 453, 0.0f,
         false, false},
        {"a land battle whose first side holds more than 0.8", false, false, false, false, false, false, 500, 0.9f,
         true, false},
        {"exactly 0.8 is not more", false, false, false, false, false, false, 500, 0.8f, false, false},
        {"no capital: no supply line reaches either base", false, false, false, false, false, true, 500, 0.0f,
         true, true},
    };
    for (const Case& c : cases) {
        marcher->movePath.RemoveAll();
        if (c.marching)
            marcher->movePath.AddTail(1);
        P(1).units.Remove(guard);
        if (c.guarded)
            P(1).units.AddTail(guard);
        troops->movePath.RemoveAll();
        if (c.landing)
            troops->movePath.AddTail(3);
        fleet->movePath.RemoveAll();
        if (c.fleetMoving)
            fleet->movePath.AddTail(4);
        P(5).area = c.seaArea;
        us->diplomacy->relations[them->GetIndex()].at_war = c.peace ? 0 : 1;
        them->diplomacy->relations[us->GetIndex()].at_war = c.peace ? 0 : 1;
        us->capital = c.noCapital ? 0 : 1;
        delete P(1).combats;
        P(1).combats = nullptr;
        if (c.battleShare > 0.0f) {
            P(1).combats = new CLinkedList<Combat*>;
            P(1).combats->AddTail(&battle);
            first->divisions.head->value->strength = 10.0f * c.battleShare;
            second->divisions.head->value->strength = 10.0f * (1.0f - c.battleShare);
        }
        commander->AssessAirBaseThreats();
        EXPECT_EQ(home_base->IsThreatened(), c.home) << c.what;
        EXPECT_EQ(front_base->IsThreatened(), c.front) << c.what;
    }
    delete P(1).combats;
    P(1).combats = nullptr;
    battle.attacker->GetUnits()->RemoveAll();
    battle.defender->GetUnits()->RemoveAll();
    P(1).units.Remove(guard);
    fleet->carriedLand.RemoveAll();
    us->capital = 1;
}

TEST_F(AirCommanderTest, ACandidateMustBeMoreThanOneBetterThanTheRunningPlan)
{
    War(us, them);
    // A free airdrop request and paratroopers at the base: the airborne plan is worth 100000.
    CLandUnit* para = Placed<CLandUnit>(us, 1, 1, 6);
    (void)para;
    commander->AddAirdropRequest(4, GameTimer->date);
    // Every task force type may fly airdrops here.
    for (CLinkedListNode<CAIMissionTypePrefs*>* n = commander->planner->types.head; n; n = n->next)
        n->value->allowed_plans[kAirPlanAirborneAssault - CAIMissionTypePrefs::kFirstPlanType] = 1;
    struct Case {
        float running;
        bool replaced;
    };
    for (const Case c : {Case{99999.0f, false}, Case{99998.5f, true}, Case{100000.0f, false}}) {
        CAirUnit* u = Wing(1);
        u->divisions.head->value->transport_capability = 2.0f;
        Running(u, kAirPlanReorganize, c.running);
        EXPECT_TRUE(Reviews(NextHourFor(u->GetId().id, 168))) << c.running;
        CAIAirPlan* proposal = u->GetMissionAgent();
        EXPECT_EQ(proposal != nullptr, c.replaced) << c.running;
        if (proposal) {
            EXPECT_EQ(proposal->GetPlanType(), kAirPlanAirborneAssault);
        }
        DisposeAirPlansOf(u);
        us->units.Remove(u);
    }
}

TEST_F(AirCommanderTest, WithNothingWorthMoreThanZeroTheUnitStaysInTheReserve)
{
    War(us, them);
    CAirUnit* u = Wing(2);
    commander->AssignAirUnit(u);
    // Both bases threatened: no base to fly from.
    P(1).controller = them;
    P(3).controller = them;
    us->controlled_provinces.RemoveAll();
    us->controlled_provinces.AddTail(2);
    WakeAt(NextHourFor(u->GetId().id, 24));
    EXPECT_EQ(u->GetActiveAirPlan(), nullptr);
    EXPECT_EQ(u->GetMissionAgent(), nullptr);
    EXPECT_TRUE(commander->air_forces.Contains(u));
    EXPECT_EQ(GetCommandingAgent(u), commander);
}

TEST_F(AirCommanderTest, StopSendsTheAirdropPlansHomeAndLeavesNoPlanNamingTheCommander)
{
    War(us, them);
    CAirUnit* u = Wing(1);
    CAIAirPlan* idle = Running(u, kAirPlanIdle, 0.2f);
    (void)idle;
    auto* proposal = new CAIAirborneAssaultPlan(king);
    proposal->SetAirGroup(CAIUnitTaskForce(u), front_base);
    u->SetMissionAgent(proposal);
    CAirUnit* carrier = Wing(3);
    auto* drop = new CAIAirborneAssaultPlan(king);
    drop->SetAirGroup(CAIUnitTaskForce(carrier), front_base);
    commander->AddAirdropRequest(4, GameTimer->date);
    drop->SetParent(commander);
    drop->Start();
    drop->AssignAirUnit(carrier);
    carrier->SetActiveAirPlan(drop);
    ASSERT_EQ(commander->airdrop_requests.head->value->plan, drop);
    commander->AddNavalStrikeModifier(5, GameTimer->date, GameTimer->date, 1.0f, 1.0f);

    qvtest::SentAir.clear();
    commander->Stop();
    EXPECT_EQ(u->GetActiveAirPlan(), nullptr);
    EXPECT_EQ(u->GetMissionAgent(), nullptr);
    EXPECT_EQ(carrier->GetActiveAirPlan(), nullptr);
    EXPECT_TRUE(home_base->plans.IsEmpty());
    EXPECT_TRUE(front_base->plans.IsEmpty());
    EXPECT_TRUE(commander->airdrop_requests.IsEmpty());
    EXPECT_TRUE(commander->naval_strike_records.IsEmpty());
    EXPECT_EQ(GetCommandingAgent(u), nullptr);
    // The drop's unit was sent back to its base.
    bool rebased = false;
    for (const auto& e : qvtest::SentAir)
        rebased = rebased || (e.type == _CKVEVT_SET_MISSION_ && e.kind == MISSION_REBASE && e.target == 3);
    EXPECT_TRUE(rebased);
}

TEST_F(AirCommanderTest, AnAirUnitThatGoesTakesItsPlansOffTheBaseAndItsRequest)
{
    CAirUnit* u = Wing(3);
    commander->AddAirdropRequest(4, GameTimer->date);
    auto* drop = new CAIAirborneAssaultPlan(king);
    drop->SetAirGroup(CAIUnitTaskForce(u), front_base);
    drop->SetParent(commander);
    drop->Start();
    drop->AssignAirUnit(u);
    u->SetActiveAirPlan(drop);
    auto* waiting = new CAIAirIdlePlan(king);
    waiting->SetAirGroup(CAIUnitTaskForce(u), home_base);
    u->SetMissionAgent(waiting);
    AirdropRequest* request = commander->airdrop_requests.head->value;
    ASSERT_EQ(request->plan, drop);
    ASSERT_TRUE(front_base->plans.Contains(drop));

    NotifyAirUnitDeleted(u);
    EXPECT_EQ(request->plan, nullptr);
    EXPECT_TRUE(front_base->plans.IsEmpty());
    EXPECT_EQ(u->GetActiveAirPlan(), nullptr);
    EXPECT_EQ(u->GetMissionAgent(), nullptr);
    EXPECT_EQ(GetCommandingAgent(u), nullptr);
    // The request waits for another group.
    EXPECT_EQ(commander->FirstFreeAirdropRequest(), request);
}

}  // namespace

TEST_F(AirCommanderTest, TheBasesWeighedFollowNewBasesEndedBasesAndProvincesLost)
{
    // No capital: every base the walk finds is threatened, so the flags tell which were weighed.
    us->capital = 0;
    commander->AssessAirBaseThreats();
    EXPECT_TRUE(home_base->IsThreatened());
    EXPECT_TRUE(front_base->IsThreatened());

    auto* built = new CAirBase;
    P(2).SetBuilding(kBuildingAirBase, built);
    commander->AssessAirBaseThreats();
    EXPECT_TRUE(built->IsThreatened()) << "a base built in a controlled province";

    // Province 3 passes to the enemy: its base is no longer ours to weigh.
    front_base->threatened = 0;
    us->controlled_provinces.Remove(3);
    them->controlled_provinces.AddTail(3);
    P(3).controller = them;
    commander->AssessAirBaseThreats();
    EXPECT_FALSE(front_base->IsThreatened()) << "a province lost";

    // The base of province 2 ends (weighing it now would write into a freed base) and a plain
    // building of the type takes its slot; the home base is retyped to nothing.
    P(2).SetBuilding(kBuildingAirBase, new CBuilding(kBuildingAirBase));
    home_base->SetType(kBuildingNone);
    home_base->threatened = 0;
    commander->AssessAirBaseThreats();
    EXPECT_FALSE(home_base->IsThreatened()) << "a slot of no building";
    home_base->SetType(kBuildingAirBase);
    commander->AssessAirBaseThreats();
    EXPECT_TRUE(home_base->IsThreatened());
    us->capital = 1;
}

TEST_F(AirCommanderTest, TheAlliedBasesFollowNewBasesAndProvincesLostAfterAnEarlierLook)
{
    const auto has = [](const std::vector<CAirBase*>& bases, const CAirBase* b) {
        return std::find(bases.begin(), bases.end(), b) != bases.end();
    };
    home_base->threatened = 0;
    front_base->threatened = 0;
    std::vector<CAirBase*> bases = commander->GetAlliedAirBases();
    EXPECT_EQ(bases.size(), 2u);
    EXPECT_TRUE(has(bases, home_base) && has(bases, front_base));

    auto* built = new CAirBase;
    P(2).SetBuilding(kBuildingAirBase, built);
    bases = commander->GetAlliedAirBases();
    EXPECT_EQ(bases, GetCountryAirBases(us)) << "in the walk's order";
    EXPECT_TRUE(has(bases, built)) << "a base built in a controlled province";

    us->controlled_provinces.Remove(3);
    them->controlled_provinces.AddTail(3);
    P(3).controller = them;
    bases = commander->GetAlliedAirBases();
    EXPECT_FALSE(has(bases, front_base)) << "a province lost";
    EXPECT_EQ(bases.size(), 2u);
    // A threatened base is left out each time, whatever was kept.
    built->threatened = 1;
    EXPECT_FALSE(has(commander->GetAlliedAirBases(), built));
}
