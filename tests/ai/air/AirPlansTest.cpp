// The air mission plans and their choice: the idle and strike steps, the split of a mixed unit,
// which strike kinds are tried, ties, the nuke candidate, and the airborne assault's requests.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/air/AirCommanderFixture.h"
#include "ai/air/TaskForcePlanner.h"
#include "database/GlobalData.h"
#include "engine/Scheduler.h"
#include "platform/Random.h"
#include "units/Division.h"

namespace {

using qvtest::SentAir;

class AirPlansTest : public qvtest::AirCommanderFixture {
protected:
    void TearDown() override
    {
        CommittedNukePlans = 0;
        AirCommanderFixture::TearDown();
    }
    template <typename Plan>
    Plan* Started(CAirUnit* u, CAirBase* base)
    {
        auto* plan = new Plan(king);
        plan->SetAirGroup(CAIUnitTaskForce(u), base);
        plan->SetParent(commander);
        plan->Start();
        plan->AssignAirUnit(u);
        u->SetActiveAirPlan(plan);
        return plan;
    }
    bool SentKind(uint16_t type, int32_t kind = -1, int32_t target = -1) const
    {
        return std::any_of(SentAir.begin(), SentAir.end(), [&](const qvtest::SentAirEvent& e) {
            return e.type == type && (kind < 0 || e.kind == kind) && (target < 0 || e.target == target);
        });
    }
    /** Whether a request of the type waits in the scheduler. */
    static bool Queued(uint16_t type)
    {
        static uint16_t wanted;
        static bool found;
        wanted = type;
        found = false;
        Scheduler.ForEach([](CKVEvent* e) { found = found || (e && e->GetType() == wanted); });
        return found;
    }
    bool Asked(int32_t type) const { return std::count(us->asked.begin(), us->asked.end(), type) > 0; }
};

TEST_F(AirPlansTest, IdleAndStrikePlansGoToTheirBaseOrStartAtOnce)
{
    // At its base: no order, straight to waiting.
    CAirUnit* home = Wing(1);
    auto* idle = Started<CAIAirIdlePlan>(home, home_base);
    SentAir.clear();
    idle->OnTimer(0);
    EXPECT_EQ(idle->state, 2);
    EXPECT_TRUE(SentAir.empty());

    // Elsewhere: a rebase to the base's province.
    CAirUnit* away = Wing(2);
    auto* other = Started<CAIAirIdlePlan>(away, home_base);
    other->OnTimer(0);
    EXPECT_EQ(other->state, 1);
    EXPECT_TRUE(SentKind(_CKVEVT_SET_MISSION_, MISSION_REBASE, 1));

    // A strike needs only the base assignment, not the province.
    CAirUnit* based = Wing(2);
    based->SetBase(1);
    auto* strike = new CAIAirGroundAttackPlan(king);
    strike->SetTarget(CAIUnitTaskForce(based), home_base, &P(4));
    strike->SetParent(commander);
    strike->Start();
    strike->AssignAirUnit(based);
    based->SetActiveAirPlan(strike);
    // It carries a bomb it does not need: unloaded before the mission.
    based->divisions.head->value->flags[kFlagCarriesNuke] = 1;
    strike->OnTimer(0);
    EXPECT_EQ(strike->state, 2);
    SentAir.clear();
    strike->OnTimer(0);
    EXPECT_EQ(strike->state, 3);
    ASSERT_GE(SentAir.size(), 2u);
    EXPECT_EQ(SentAir.front().type, _CKVEVT_UNLOAD_NUKE_);
    EXPECT_TRUE(SentKind(_CKVEVT_SET_MISSION_, MISSION_GROUND_ATTACK, 4));

    // A proposal waiting for the unit ends the running plan; the unit goes back to the reserve.
    auto* next = new CAIAirIdlePlan(king);
    home->SetMissionAgent(next);
    idle->OnTimer(0);
    EXPECT_TRUE(idle->IsCancelled());
    EXPECT_TRUE(commander->air_forces.Contains(home));
    EXPECT_FALSE(home_base->plans.Contains(idle));
}

TEST_F(AirPlansTest, TheSplitMovesEachTypedDivisionToItsTaskForceAndDisbandsAnEmptiedUnit)
{
    CAIMissionTypePrefs fighters;
    CAIPlannedTaskForce group(&fighters);
    CAirUnit* pure = Wing(1);
    auto* mine = new CAirDivision;
    mine->base_type = 12;
    mine->AssignNewId();
    mine->SetTaskForce(&group);
    mine->unit = pure;
    DeleteElements(pure->divisions);
    pure->divisions.AddTail(mine);

    struct Case {
        bool typed_second;
        bool disbanded;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        CAirUnit* mixed = Placed<CAirUnit>(us, 1, 0);
        mixed->SetBase(1);
        for (bool typed : {true, c.typed_second}) {
            auto* d = new CAirDivision;
            d->base_type = 12;
            d->AssignNewId();
            d->SetTaskForce(typed ? &group : nullptr);
            d->unit = mixed;
            mixed->divisions.AddTail(d);
        }
        auto* plan = Started<CAIAirReorganizePlan>(mixed, home_base);
        SentAir.clear();
        plan->OnTimer(0);
        EXPECT_EQ(plan->state, 4);
        int32_t added = 0;
        for (const auto& e : SentAir)
            added += e.type == _CKVEVT_ADD_DIVISION_;
        EXPECT_EQ(added, c.typed_second ? 2 : 1);
        EXPECT_EQ(Queued(_CKVEVT_REQUEST_DISBAND_UNIT_), c.disbanded);
        Scheduler.DeleteAll();
        DisposeAirPlansOf(mixed);
    }
    // The task force goes with the test: no division may keep pointing at it.
    for (CLinkedListNode<CUnit*>* u = us->units.head; u; u = u->next)
        for (CLinkedListNode<CDivision*>* n = u->value->divisions.head; n; n = n->next)
            if (auto* d = dynamic_cast<CAirDivision*>(n->value))
                d->SetTaskForce(nullptr);
}

// A unit whose wings all belong to one task force is that task force's group: splitting it moves
// nothing and keeps it, unless a unit of the same wings stands ahead of it in the list. The moves
// take effect at once, so the last task force of a mixed unit finds the unit its group.
TEST_F(AirPlansTest, TheSplitKeepsAUnitThatIsItsWingsGroupAndEmptiesOneWhoseWingsAllLeave)
{
    CAIMissionTypePrefs fighters, bombers;
    CAIPlannedTaskForce F(&fighters), B(&bombers);
    auto wings = [&](CAirUnit* u, std::initializer_list<CAIPlannedTaskForce*> forces) {
        DeleteElements(u->divisions);
        for (CAIPlannedTaskForce* force : forces) {
            auto* d = new CAirDivision;
            d->base_type = 12;
            d->AssignNewId();
            d->SetTaskForce(force);
            d->unit = u;
            u->divisions.AddTail(d);
        }
    };
    struct Ahead {
        int32_t province;
        CAIPlannedTaskForce* force;
    };
    struct Case {
        const char* what;
        std::initializer_list<Ahead> ahead;  // one-wing units listed before the split one
        std::initializer_list<CAIPlannedTaskForce*> split;
        int32_t added, created, left;
    };
    const Case cases[] = {
        {"its own group", {}, {&F, &F}, 0, 0, 2},
        {"its own group, another one elsewhere", {{2, &F}}, {&F, &F}, 2, 2, 0},
        {"another group in its province", {{1, &F}}, {&F, &F}, 2, 0, 0},
        {"mixed, no group", {}, {&F, &B}, 1, 1, 1},
        {"mixed, one group in its province", {{1, &F}}, {&F, &B}, 1, 0, 1},
        {"mixed, both groups in its province", {{1, &F}, {1, &B}}, {&F, &B}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Ahead& a : c.ahead)
            wings(Wing(a.province), {a.force});
        CAirUnit* split = Wing(1);
        wings(split, c.split);
        const int32_t units = us->units.GetCount();
        auto* plan = Started<CAIAirReorganizePlan>(split, home_base);
        SentAir.clear();
        plan->OnTimer(0);
        EXPECT_EQ(plan->state, 4);
        int32_t added = 0, created = 0;
        for (const auto& e : SentAir) {
            added += e.type == _CKVEVT_ADD_DIVISION_;
            created += e.type == _CKVEVT_CREATE_AIR_;
        }
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(us->units.GetCount(), units + c.created);
        EXPECT_EQ(split->divisions.GetCount(), c.left);
        EXPECT_EQ(Queued(_CKVEVT_REQUEST_DISBAND_UNIT_), c.left == 0);
        if (c.left > 0) {
            // Pure as it stands: the next wake-up ends the plan.
            plan->OnTimer(0);
            EXPECT_TRUE(plan->IsCancelled());
        }
        Scheduler.DeleteAll();
        for (CLinkedListNode<CUnit*>* u = us->units.head; u; u = u->next)
            if (CAirUnit* air = u->value ? u->value->AsAirUnit() : nullptr) {
                for (CLinkedListNode<CDivision*>* n = air->divisions.head; n; n = n->next)
                    if (auto* d = dynamic_cast<CAirDivision*>(n->value))
                        d->SetTaskForce(nullptr);
                DisposeAirPlansOf(air);
            }
    }
}

// The search for a unit of the task force's wings only follows the country's list: units added
// ahead of the one found, removed, marked removed, armies between them, and a wing retyped.
TEST_F(AirPlansTest, ThePureGroupIsTheFirstOfTheListAsItStands)
{
    CAIMissionTypePrefs fighters;
    CAIPlannedTaskForce group(&fighters);
    auto typed = [&](CAirUnit* u) {
        DeleteElements(u->divisions);
        auto* d = new CAirDivision;
        d->base_type = 12;
        d->AssignNewId();
        d->SetTaskForce(&group);
        d->unit = u;
        u->divisions.AddTail(d);
        return static_cast<CAirDivision*>(d);
    };
    Placed<CLandUnit>(us, 1, 1);
    CAirUnit* later = Wing(1);
    CAirDivision* laterWing = typed(later);
    EXPECT_EQ(FindPureGroup(us, &group), later);

    CAirUnit* first = Wing(2);
    typed(first);
    us->units.Remove(first);
    us->units.AddHead(first);
    EXPECT_EQ(FindPureGroup(us, &group), first) << "added ahead";
    us->units.iterating = 1;
    us->units.Remove(first);
    us->units.iterating = 0;
    EXPECT_EQ(FindPureGroup(us, &group), later) << "marked removed";
    us->units.RemoveMarkedNodes();
    EXPECT_EQ(FindPureGroup(us, &group), later);
    us->units.AddTail(first);
    laterWing->SetTaskForce(nullptr);
    EXPECT_EQ(FindPureGroup(us, &group), first) << "a wing of the first found retyped";
    first->deleting = 1;
    EXPECT_EQ(FindPureGroup(us, &group), nullptr);
    first->deleting = 0;
    for (CAirUnit* u : {first, later})
        for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next)
            static_cast<CAirDivision*>(n->value)->SetTaskForce(nullptr);
}

TEST_F(AirPlansTest, AtPeaceOnlyGroundAttackAndAirSupplyAreTriedAndTiesKeepTheFirst)
{
    CAirUnit* u = Wing(1);
    CAIUnitTaskForce group(u);
    for (int32_t t = 71; t <= 83; ++t)
        us->score[t] = 5.0f;
    delete commander->ChooseStrikePlan(group);
    ASSERT_FALSE(us->asked.empty());
    for (int32_t t : us->asked)
        EXPECT_TRUE(t == 73 || t == 83) << t;

    War(us, them);
    us->asked.clear();
    CAIAirPlan* best = commander->ChooseStrikePlan(group);
    for (int32_t t : {71, 72, 74, 75, 76, 78, 79, 80, 81})
        EXPECT_TRUE(Asked(t)) << t;
    // Equal everywhere: the first kind, at the first base and the first province sampled.
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetPlanType(), kAirPlanSupremacy);
    EXPECT_EQ(best->GetAirBase(), home_base);
    EXPECT_EQ(static_cast<CAIAirStrikePlan*>(best)->target, &P(1));
    delete best;

    // Worth nothing anywhere: a strike is none, and the choice falls back on the support plans.
    for (auto& [t, v] : us->score)
        v = 0.0f;
    EXPECT_EQ(commander->ChooseStrikePlan(group), nullptr);
    CAIAirPlan* support = commander->ChoosePlan(group);
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->GetPlanType(), kAirPlanIdle);
    delete support;
}

TEST_F(AirPlansTest, ANukeIsOfferedOnlyBeyondTheCommittedBombsAndNeverOnAReservedProvince)
{
    War(us, them);
    CAirUnit* u = Wing(1);
    u->divisions.head->value->type = 14;
    us->nuke = 1;
    us->ai_nuke = 1;
    us->score[77] = 1000.0f;
    CAIUnitTaskForce group(u);
    struct Case {
        int32_t committed;
        uint8_t allowed;
        bool offered;
    };
    for (const Case c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
        CommittedNukePlans = c.committed;
        us->ai_nuke = c.allowed;
        us->asked.clear();
        CAIAirPlan* best = commander->ChooseStrikePlan(group);
        EXPECT_EQ(Asked(77), c.offered) << c.committed << " " << int(c.allowed);
        if (c.offered) {
            ASSERT_NE(best, nullptr);
            EXPECT_EQ(best->GetPlanType(), kAirPlanNukeStrike);
            // The choice commits the bomb and reserves the province.
            EXPECT_EQ(CommittedNukePlans, 1);
            CProvince* target = static_cast<CAIAirStrikePlan*>(best)->target;
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->nuke_reservation, best);
            // Another nuke plan values the reserved province at nothing.
            CAIAirNukeStrikePlan other(king);
            CForceSummary a, d;
            us->asked.clear();
            EXPECT_EQ(other.ValueTarget(a, d, target), 0.0f);
            EXPECT_TRUE(us->asked.empty());
        }
        delete best;
        EXPECT_EQ(CommittedNukePlans, c.committed) << "a deleted plan gives its bomb back";
        for (int32_t i = 0; i < ProvinceCount; ++i)
            EXPECT_EQ(P(i).nuke_reservation, nullptr);
    }
}

TEST_F(AirPlansTest, ASecondRequestReplacesTheFirstAndSendsItsPlanHome)
{
    CAirUnit* u = Wing(3);
    commander->AddAirdropRequest(4, GameTimer->date);
    auto* drop = Started<CAIAirborneAssaultPlan>(u, front_base);
    ASSERT_EQ(drop->request, commander->airdrop_requests.head->value);
    EXPECT_EQ(drop->drop_state, 0);
    SentAir.clear();
    CGameDate later = GameTimer->date;
    later.AddHours(5);
    commander->AddAirdropRequest(4, later);
    ASSERT_EQ(commander->airdrop_requests.GetCount(), 1);
    EXPECT_EQ(commander->airdrop_requests.head->value->plan, nullptr);
    EXPECT_EQ(drop->request, nullptr);
    EXPECT_EQ(drop->drop_state, 5);
    EXPECT_TRUE(SentKind(_CKVEVT_SET_MISSION_, MISSION_REBASE, 3));
    // Nothing aboard: it ends at its next wake-up.
    drop->OnTimer(0);
    EXPECT_TRUE(drop->IsCancelled());
}

TEST_F(AirPlansTest, ACommanderDeletedUnstoppedLeavesNoPlanHoldingItsRequest)
{
    CAirUnit* u = Wing(3);
    commander->AddAirdropRequest(4, GameTimer->date);
    auto* drop = Started<CAIAirborneAssaultPlan>(u, front_base);
    ASSERT_NE(drop->request, nullptr);
    king->children.Remove(commander);
    king->air_commander = nullptr;
    delete commander;
    commander = nullptr;
    EXPECT_EQ(drop->request, nullptr);
    u->SetActiveAirPlan(nullptr);
    delete drop;
}

TEST_F(AirPlansTest, TheAssaultIsOrderedAtTheFirstWakeUpAtOrAfterTheWishedHour)
{
    CAirUnit* u = Wing(3);
    CGameDate wished = GameTimer->date;
    wished.AddHours(3);
    commander->AddAirdropRequest(4, wished);
    auto* drop = Started<CAIAirborneAssaultPlan>(u, front_base);
    // At the base: loads (nothing here), stays on as its own staging base.
    drop->OnTimer(0);
    EXPECT_EQ(drop->drop_state, 3);
    for (int32_t h = 0; h < 3; ++h) {
        SentAir.clear();
        drop->OnTimer(0);
        EXPECT_EQ(drop->drop_state, 3) << h;
        EXPECT_FALSE(SentKind(_CKVEVT_SET_MISSION_, MISSION_AIRBORNE_ASSAULT)) << h;
        GameTimer->date.AddHours(1);
    }
    SentAir.clear();
    drop->OnTimer(0);
    EXPECT_EQ(drop->drop_state, 4);
    EXPECT_TRUE(SentKind(_CKVEVT_SET_MISSION_, MISSION_AIRBORNE_ASSAULT, 4));
    // Empty-handed: state 4 ends it and takes the request away.
    drop->OnTimer(0);
    EXPECT_TRUE(drop->IsCancelled());
    EXPECT_TRUE(commander->airdrop_requests.IsEmpty());
}

}  // namespace

TEST_F(AirPlansTest, SkippingAValueMakesTheDrawsItsValueWouldMake)
{
    War(us, them);
    us->real_scores = true;
    CAirUnit* u = Wing(1);
    CForceMemory memory(ProvinceCount);
    CForceMemory* kept = GlobalData.forceMemory;
    GlobalData.forceMemory = &memory;
    CForceSummary seen;
    seen.country_id = them->GetIndex();
    for (int32_t i = 0; i < 3; ++i)
        memory.EditEntry(4)->air.AddTail(new CForceSummary(seen));
    struct Case {
        CAIAirStrikePlan* plan;
        int32_t target;
        bool known;
        bool unitGone = false;
    };
    // Over province 4 the memory draws for its three records; over 2 it holds none. A plan whose
    // unit is gone values nothing and draws nothing.
    const Case cases[] = {
        {new CAIAirSupremacyPlan(king), 4, true},     {new CAIAirSupremacyPlan(king), 2, true},
        {new CAIAirGroundAttackPlan(king), 4, true},  {new CAIAirInterdictionPlan(king), 4, true},
        {new CAIAirRunwayCrateringPlan(king), 4, true}, {new CAIAirInstallationStrikePlan(king), 2, true},
        {new CAIAirNavalStrikePlan(king), 4, false},  {new CAIAirPortStrikePlan(king), 4, false},
        {new CAIAirSupremacyPlan(king), 4, true, true}, {new CAIAirGroundAttackPlan(king), 4, true, true},
    };
    for (const Case& c : cases) {
        CAIUnitTaskForce group(u);
        if (c.unitGone)
            group.unit = CObjectId(kKindDynamicBase, 987654);
        c.plan->SetTarget(group, home_base, &P(c.target));
        plat::SeedRandom(7);
        c.plan->GetValue();
        const uint32_t valued = plat::RandomState();
        plat::SeedRandom(7);
        EXPECT_EQ(c.plan->SkipValue(), c.known) << c.plan->GetPlanType() << " at " << c.target;
        EXPECT_EQ(plat::RandomState(), c.known ? valued : 7u) << c.plan->GetPlanType() << " at " << c.target;
        delete c.plan;
    }
    GlobalData.forceMemory = kept;
}

TEST_F(AirPlansTest, AnAirSuperiorityValueInAChoiceIsThePlansOwnValue)
{
    War(us, them);
    CCountry* friendOfOurs = Country(3);
    CCountry* bystander = Country(4);
    Ally({us, friendOfOurs});
    us->real_scores = true;
    CAirUnit* u = Wing(1, 2);
    for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next)
        n->value->air_attack = 4.0f;
    CForceMemory memory(ProvinceCount);
    CForceMemory* kept = GlobalData.forceMemory;
    GlobalData.forceMemory = &memory;
    // Land summaries with air values, so that a side they are wrongly put on or left off shows.
    auto land = [](const CCountry* c) {
        CForceSummary s;
        s.country_id = c->GetIndex();
        s.air_attack = 3.0f;
        s.air_loss_value = 0.7f;
        s.air_count = 2;
        s.anti_air_fire = 5.0f;
        return s;
    };
    struct Case {
        int32_t province;
        const CCountry* holder;  // null: no land summary
        int32_t airRecords;
    };
    // Province 1 holds an ally's land forces, 2 nothing, 3 a bystander's, 4 the enemy's; over 3
    // and 4 a second pass sees enemy air records too, and with many records over 1 and 4 a value's
    // rounds that see one fall between rounds that get the kept picture.
    const Case cases[] = {{1, friendOfOurs, 0}, {2, nullptr, 0}, {3, bystander, 0}, {4, them, 0},
                          {3, bystander, 2},    {4, them, 2},    {1, friendOfOurs, 60}, {4, them, 60}};
    for (const Case& c : cases) {
        CForceMemoryEntry* entry = memory.EditEntry(c.province);
        entry->land = c.holder ? land(c.holder) : CForceSummary();
        CForceSummary seen = land(them);
        while (entry->air.GetCount() < c.airRecords)
            entry->air.AddTail(new CForceSummary(seen));
        CAIAirSupremacyPlan plan(king);
        CAIUnitTaskForce group(u);
        plan.SetTarget(group, home_base, &P(c.province));
        plat::SeedRandom(11);
        const float alone = plan.GetValue();
        const uint32_t drawnAlone = plat::RandomState();

        CAIStrikeChoice choice;
        choice.unit = u;
        choice.own = AirGroupForce(u);
        choice.Begin(us, 1);
        plan.choice = &choice;
        plan.choice_kind = 0;
        plat::SeedRandom(11);
        EXPECT_EQ(plan.GetValue(), alone) << c.province << " with " << c.airRecords << " air records";
        EXPECT_EQ(plat::RandomState(), drawnAlone) << c.province;
        // Asked again within the same choice from other states: the kept picture serves as well.
        for (const uint32_t seed : {12u, 977u, 31337u}) {
            plan.choice = nullptr;
            plat::SeedRandom(seed);
            const float plain = plan.GetValue();
            const uint32_t drawnPlain = plat::RandomState();
            plan.choice = &choice;
            plat::SeedRandom(seed);
            EXPECT_EQ(plan.GetValue(), plain) << c.province << " with " << c.airRecords << ", seed " << seed;
            EXPECT_EQ(plat::RandomState(), drawnPlain) << c.province << ", seed " << seed;
        }
        plan.choice = nullptr;
    }
    GlobalData.forceMemory = kept;
}
