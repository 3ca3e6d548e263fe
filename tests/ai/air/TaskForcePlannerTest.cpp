// The air task force planner: which task force each air division goes to, the per-unit cap, ties,
// types that take nothing, updates, and an air unit seen as a task force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIAirPlan.h"
#include "ai/AIKing.h"
#include "country/prefs/AIPrefsSections.h"
#include "ai/air/AirCommander.h"
#include "ai/air/AirTaskForce.h"
#include "ai/air/TaskForcePlanner.h"
#include "core/ObjectRegistry.h"
#include "database/MiscConstants.h"
#include "map/MapFixture.h"

namespace {

// A concrete plan for the tests that need one: its type can be set after construction and its
// value is fixed at 0.0, so a result can depend on the type but not on the plan's worth.
class TestAirPlan : public CAIAirPlan {
public:
    using CAIAirPlan::CAIAirPlan;
    int32_t GetPlanType() const override { return plan_type; }
    float GetValue() override { return 0.0f; }
    // The last test relies on this default passing FilterPlans for the type it uses, while 77 is
    // filtered out.
    int32_t plan_type = 68;
};

// Gives each test a country with two provinces and no planner; a test sets up units and types
// first and then builds its own planner. The game constants and the object registries are global,
// so SetUp and TearDown have to bring them back to a known state.
class TaskForcePlannerTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        // A copy of the whole global is kept because tests overwrite the cap in it. Restoring in
        // TearDown also covers a test that stops at a failed ASSERT, since gtest still runs
        // TearDown then.
        saved_ = GameConstants;
        // The most divisions one task force may hold. Tests that need another cap overwrite this
        // entry before they call Rebuild.
        GameConstants.combat.integer[57] = 4;
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(2);
        us_ = Country(1);
    }
    void TearDown() override
    {
        us_->units.RemoveAll();
        GameConstants = saved_;
        MapFixture::TearDown();
        FreeObjectRegistries();
    }
    /** An air unit of the country with wings of the given air attack and lift, range 10. */
    CAirUnit* Wing(std::initializer_list<float> airAttacks, float lift = 0.0f)
    {
        auto* u = Unit<CAirUnit>(us_, 1, 0);
        // Task forces list their divisions by id, not by pointer, so what the planner sees is
        // registered first; the ids come from the registries reset in SetUp.
        u->AssignNewId();
        for (float a : airAttacks) {
            auto* d = new CAirDivision;
            d->base_type = 12;
            d->air_attack = a;
            // Rules it out for an airlift.
            d->soft_attack = 1.0f;
            // Each wing of the unit gets the same lift, so a unit of mixed lifts has to be built
            // by hand, as the distribution tests do.
            d->transport_capability = lift;
            d->range[0] = 10.0f;
            d->max_speed = 300.0f;
            d->unit = u;
            d->AssignNewId();
            u->divisions.AddTail(d);
        }
        // The planner finds wings through the country's unit list, so a unit that isn't added here
        // is never counted.
        us_->units.AddTail(u);
        return u;
    }
    // Needs a unit with at least one division, as the head is read without a check. The cast holds
    // because the tests put nothing but air divisions into these units.
    CAirDivision* First(CAirUnit* u) { return static_cast<CAirDivision*>(u->divisions.head->value); }
    // Looks at the first division only. For a unit split over two task forces it names the type of
    // the one that holds the head of the list.
    const char* TypeOf(CAirUnit* u)
    {
        const CAIPlannedTaskForce* planned = First(u)->GetTaskForce();
        return planned ? planned->type->GetName() : "none";
    }
    /** Replaces the country's task force types by one that weighs air attack so. */
    CAIMissionTypePrefs* OnlyType(float airWeight, const char* name)
    {
        CAIAirMarshalPrefs& section = us_->ai_prefs.air_marshal;
        // Takes away the types the country starts with, so a test's result depends on its own
        // weights alone.
        section.types.RemoveAll();
        return AddType(airWeight, name);
    }
    // Returns the new type so that a caller can set further weights on it. Types are added at the
    // tail, and that order matters: of two equally good types the earlier one wins.
    CAIMissionTypePrefs* AddType(float airWeight, const char* name)
    {
        auto* t = new CAIMissionTypePrefs();
        t->airkillpowerweight = airWeight;
        std::strcpy(t->name, name);
        us_->ai_prefs.air_marshal.types.AddTail(t);
        return t;
    }

    CGameConstants saved_;
    CCountry* us_ = nullptr;
};

TEST_F(TaskForcePlannerTest, TransportPlanesGoToAirliftAndFightersToAirSuperiority)
{
    CAirUnit* lift = Wing({0.0f}, 1.0f);
    CAirUnit* fighters = Wing({5.0f, 5.0f});
    CAITaskForcePlanner planner(us_);
    // No type was added by the test, so these six come from the country's own preferences. The
    // names checked below belong to them.
    ASSERT_EQ(planner.GetTypes().GetCount(), 6);
    planner.Rebuild(us_);
    EXPECT_STREQ(TypeOf(lift), "Airlift");
    EXPECT_STREQ(TypeOf(fighters), "Air Superiority");
    EXPECT_TRUE(planner.unassigned.IsEmpty());
    EXPECT_EQ(planner.all_divisions.GetCount(), 3);
    EXPECT_STREQ(planner.BestTypeFor(lift)->GetName(), "Airlift");

    // Both fighter wings went to one task force that holds nothing else, so the unit and the task
    // force are the same set of divisions and their values must agree.
    CAIUnitTaskForce view(fighters);
    EXPECT_TRUE(view.IsInOneTaskForce());
    EXPECT_TRUE(view.MatchesTaskForce());
    EXPECT_STREQ(view.GetMissionType()->GetName(), "Air Superiority");
    EXPECT_FLOAT_EQ(view.GetRange(), 10.0f);
    EXPECT_FLOAT_EQ(view.GetSpeed(), 300.0f);
    EXPECT_FLOAT_EQ(view.GetTotalValue(), view.GetPlannedValue());
    EXPECT_FLOAT_EQ(view.GetAverageValue(), view.GetTotalValue() / 2.0f);
}

// Six equal wings under a cap of 4 make task forces of 4 and 2. Both types weigh air attack alike,
// so their candidates tie in each round and the one listed first is taken.
TEST_F(TaskForcePlannerTest, ATaskForceStopsAtAFullAirUnitAndTheFirstOfEqualsWins)
{
    OnlyType(1.0f, "first");
    AddType(1.0f, "second");
    CAirUnit* many = Wing({3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f});
    CAITaskForcePlanner planner(us_);
    planner.Rebuild(us_);
    ASSERT_EQ(planner.GetTaskForces().GetCount(), 2);
    CAIPlannedTaskForce* full = planner.GetTaskForces().head->value;
    EXPECT_STREQ(full->type->GetName(), "first");
    ASSERT_EQ(full->GetDivisionCount(), 4);
    // The first divisions of the list fill the first task force.
    EXPECT_EQ(full->divisions.head->value, many->divisions.head->value->GetId());
    EXPECT_EQ(planner.GetTaskForces().tail->value->GetDivisionCount(), 2);
    // A full task force answers with this huge loss instead of refusing. The gain of one more
    // division is then far below 0.0, which is how the cap stops growth in PlainDistribution,
    // where no cap is checked.
    EXPECT_FLOAT_EQ(full->GetValueWith(First(many)), -9999999.0f);

    // The unit holds the full task force's divisions and two others.
    CAIUnitTaskForce view(many);
    // Four of the unit's wings are in one task force and two in the other, so it neither lies
    // within one nor equals one.
    EXPECT_FALSE(view.IsInOneTaskForce());
    EXPECT_FALSE(view.MatchesTaskForce());
    // A unit above the cap still gets a type: six wings are weighed although a task force stops at
    // 4.
    EXPECT_STREQ(planner.BestTypeFor(many)->GetName(), "first");
}

TEST_F(TaskForcePlannerTest, ATypeThatTakesNoDivisionEndsTheRebuild)
{
    struct Case {
        const char* what;
        float first, second;
        bool placed;
    };
    // With weights of -1.0 and 1.0, the first type's candidate stays empty at an average of 0.0,
    // the second gains from each wing, and its positive average wins. With -1000000.0 and -1.0 no
    // wing brings a gain, both candidates stay empty and nothing is placed.
    const Case cases[] = {
        {"every division ruled out", -1000000.0f, -1000000.0f, false},
        {"an empty candidate averages 0.0, above a loss", -1000000.0f, -1.0f, false},
        {"a gain", -1.0f, 1.0f, true},
    };
    CAirUnit* u = Wing({2.0f, 2.0f});
    for (const Case& c : cases) {
        OnlyType(c.first, "first");
        AddType(c.second, "second");
        CAITaskForcePlanner planner(us_);
        planner.Rebuild(us_);
        EXPECT_EQ(planner.unassigned.IsEmpty(), c.placed) << c.what;
        EXPECT_EQ(First(u)->GetTaskForce() != nullptr, c.placed) << c.what;
        // AddType sets no ratio, so the ratios add up to 0.0. Dividing by that sum would give NaN,
        // which never compares equal to 0.0f.
        EXPECT_EQ(planner.GetTypes().head->value->desiredratio, 0.0f) << "a zero sum leaves the ratios";
        // BestTypeFor is more lenient than Rebuild. At -1.0 the unit still gets a type although
        // its wings stay unassigned; it gets none only when both types rule it out.
        EXPECT_EQ(planner.BestTypeFor(u) != nullptr, c.second > -1000000.0f) << c.what;
    }
    // The last case is the one that placed the wings, so this null comes from the planner's
    // destruction at the end of the loop body, not from wings that were never placed.
    EXPECT_EQ(First(u)->GetTaskForce(), nullptr) << "the planner's end clears the references";
}

// The plain rule, division after division: each type grows its candidate by the best gain (the first
// of equals) while one adds to it, and the best average of the round becomes a task force.
static std::vector<std::pair<const CAIMissionTypePrefs*, std::vector<CObjectId>>>
PlainDistribution(const CLinkedList<CAIMissionTypePrefs*>& types, std::vector<CObjectId> unassigned)
{
    // One entry per task force in the order they were made, each with its ids in the order they
    // joined. Callers compare both orders.
    std::vector<std::pair<const CAIMissionTypePrefs*, std::vector<CObjectId>>> made;
    while (!unassigned.empty()) {
        // Built anew in each round, so nothing carries over from the round before. That makes this
        // slow but a plain yardstick for the planner.
        std::vector<CAIPlannedTaskForce> candidates;
        // Points into the vector of candidates, which is therefore filled completely before the
        // first address is taken; growing it later could move the elements.
        const CAIPlannedTaskForce* best = nullptr;
        float bestValue = kTaskForceEmptyValue;
        for (const auto* n = types.head; n; n = n->next)
            candidates.emplace_back(n->value);
        for (CAIPlannedTaskForce& candidate : candidates) {
            for (;;) {
                const float current = candidate.GetTotalValue();
                // Starting at 0.0 with a strict comparison does two things: a wing that adds
                // nothing is not taken, and of wings with equal gains the first in the list stays
                // the pick.
                float bestGain = 0.0f;
                CAirDivision* pick = nullptr;
                for (const CObjectId& id : unassigned) {
                    CAirDivision* d = FindAirDivision(id);
                    // The unassigned list isn't shortened until the round ends, since the
                    // candidates of different types may want the same wing. Each candidate must
                    // therefore skip the wings it already holds.
                    if (candidate.divisions.Contains(id) || !d)
                        continue;
                    // The gain is the difference between two whole totals, not the wing's own
                    // value, because a new wing can change what the others are worth, for example
                    // by narrowing the range.
                    if (const float gain = candidate.GetValueWith(d) - current; gain > bestGain) {
                        bestGain = gain;
                        pick = d;
                    }
                }
                if (!pick)
                    break;
                candidate.Add(pick);
            }
            // Candidates compete by average, so a small strong one can beat a large one with a
            // higher total. The strict comparison leaves a tie with the earlier type.
            if (const float v = candidate.GetAverageValue(); v > bestValue) {
                bestValue = v;
                best = &candidate;
            }
        }
        // An empty winner would take nothing off the unassigned list, and the outer loop would
        // never end.
        if (!best || best->divisions.IsEmpty())
            break;
        // The ids are copied out because the candidates are destroyed at the end of the round.
        std::vector<CObjectId> ids;
        for (const CLinkedListNode<CObjectId>* n = best->divisions.head; n; n = n->next) {
            ids.push_back(n->value);
            // The search always finds the id, as candidates pick from this list alone and hold no
            // id twice. Erasing keeps the order of the rest, on which later ties depend.
            unassigned.erase(std::find(unassigned.begin(), unassigned.end(), n->value));
        }
        made.emplace_back(best->type, ids);
    }
    return made;
}

TEST_F(TaskForcePlannerTest, DivisionsOfOneKindAreWeighedOnceARoundAndTheTaskForcesStayThePlainRulesOnes)
{
    // Like divisions interleaved with ones that differ in one input only: the strength the values
    // are scaled by, the range the candidate narrows to, a lift; the cap fills task forces mid-list.
    struct Wingspec {
        float attack, strength, range, lift;
    };
    // Five of the twelve wings are the plain 4.0, 100.0, 10.0, 0.0 kind, more than the caps of 3
    // and 4 allow in one task force, so wings of one kind have to be split.
    const Wingspec specs[] = {
        {4.0f, 100.0f, 10.0f, 0.0f}, {4.0f, 100.0f, 10.0f, 0.0f}, {4.0f, 55.0f, 10.0f, 0.0f},
        {4.0f, 100.0f, 6.0f, 0.0f},  {4.0f, 100.0f, 10.0f, 0.0f}, {1.0f, 100.0f, 10.0f, 2.0f},
        {4.0f, 59.0f, 10.0f, 0.0f},  {4.0f, 100.0f, 6.0f, 0.0f},  {1.0f, 100.0f, 10.0f, 2.0f},
        {4.0f, 100.0f, 10.0f, 0.0f}, {2.0f, 30.0f, 14.0f, 0.0f},  {4.0f, 100.0f, 10.0f, 0.0f},
    };
    // The cap of 20 lies above the twelve wings and never binds; there a task force stops growing
    // only for want of a gain.
    for (int32_t cap : {3, 4, 20}) {
        for (float rangeWeight : {0.0f, 0.5f, -0.5f}) {
            us_->units.RemoveAll();
            GameConstants.combat.integer[57] = cap;
            OnlyType(1.0f, "air")->rangeweight = rangeWeight;
            AddType(0.5f, "lift")->transportcapacityweight = 3.0f;
            AddType(-0.2f, "shy")->rangeweight = 1.0f;
            auto* u = Unit<CAirUnit>(us_, 1, 0);
            u->AssignNewId();
            std::vector<CObjectId> ids;
            for (const Wingspec& w : specs) {
                auto* d = new CAirDivision;
                d->base_type = 12;
                d->air_attack = w.attack;
                d->strength = w.strength;
                d->range[0] = w.range;
                d->air_limit = 100.0f;
                d->transport_capability = w.lift;
                d->max_speed = 300.0f;
                d->unit = u;
                d->AssignNewId();
                u->divisions.AddTail(d);
                ids.push_back(d->GetId());
            }
            us_->units.AddTail(u);
            {
                CAITaskForcePlanner planner(us_);
                planner.Rebuild(us_);
                // The planner's own type objects are passed in because the loop below compares
                // types by pointer, not by name.
                const auto plain = PlainDistribution(planner.GetTypes(), ids);
                const std::string what =
                    "cap " + std::to_string(cap) + ", range weight " + std::to_string(rangeWeight);
                // Has to be an ASSERT: the loop indexes the plain result by the planner's task
                // forces and would run past its end if the counts differed.
                ASSERT_EQ(planner.GetTaskForces().GetCount(), int32_t(plain.size())) << what;
                size_t k = 0;
                for (const auto* n = planner.GetTaskForces().head; n; n = n->next, ++k) {
                    EXPECT_EQ(n->value->type, plain[k].first) << what << ", task force " << k;
                    std::vector<CObjectId> got;
                    for (const CLinkedListNode<CObjectId>* id = n->value->divisions.head; id; id = id->next)
                        got.push_back(id->value);
                    EXPECT_TRUE(got == plain[k].second) << what << ", task force " << k;
                }
                // Keeps the comparison from passing on trivial results, such as no task force or a
                // single one.
                EXPECT_GE(planner.GetTaskForces().GetCount(), 2) << what;
            }
            // Comes after the planner's scope has closed, because the planner's end clears the
            // task force references held by these divisions.
            DeleteElements(u->divisions);
        }
    }
}

// Many wings of a few values and types whose candidates share wings in every order: a round's task
// force takes wings from the front, the middle or the end of the other types' candidates, whose
// candidates of the round before stand only while they kept every wing.
TEST_F(TaskForcePlannerTest, ManyWingsOfOverlappingTypesGoWhereThePlainRuleSendsThem)
{
    struct TypeSet {
        const char* what;
        std::vector<std::pair<float, float>> weights;  // air attack, lift
    };
    const TypeSet sets[] = {
        {"two alike", {{1.0f, 0.0f}, {1.0f, 0.1f}}},
        {"three that overlap", {{1.0f, 0.5f}, {0.3f, 2.0f}, {0.8f, 0.8f}}},
        {"one that takes little", {{1.0f, 0.0f}, {-0.5f, 1.0f}, {0.2f, 0.2f}, {0.6f, -0.3f}}},
    };
    // Three caps, three type sets and two seeds give 18 runs. At a cap of 2, a task force takes at
    // most two of the 40 wings, so many rounds follow one another and candidates lose wings again
    // and again.
    for (int32_t cap : {2, 3, 5}) {
        for (const TypeSet& set : sets) {
            for (uint32_t seed : {1u, 7u}) {
                us_->units.RemoveAll();
                GameConstants.combat.integer[57] = cap;
                us_->ai_prefs.air_marshal.types.RemoveAll();
                for (size_t t = 0; t < set.weights.size(); ++t)
                    AddType(set.weights[t].first, ("type" + std::to_string(t)).c_str())->transportcapacityweight =
                        set.weights[t].second;
                auto* u = Unit<CAirUnit>(us_, 1, 0);
                u->AssignNewId();
                std::vector<CObjectId> ids;
                // Restarted for each run, so one seed yields the same 40 wings under each cap and
                // type set.
                uint32_t state = seed;
                // A small generator of its own keeps the wings the same on each platform; unsigned
                // overflow simply wraps. From seed 1 the state becomes 1103527590, its upper half
                // is 16838, and draw(4) gives 2, so the first wing has an air attack of 3.
                auto draw = [&state](uint32_t n) {
                    state = state * 1103515245u + 12345u;
                    return (state >> 16) % n;
                };
                for (int32_t k = 0; k < 40; ++k) {
                    auto* d = new CAirDivision;
                    d->base_type = 12;
                    // The draws stand in separate statements, so their order is fixed. They allow
                    // 4 attacks, 3 lifts, 3 strengths and 2 ranges, 72 kinds in all, few enough
                    // for equal and nearly equal wings to turn up.
                    d->air_attack = float(1 + draw(4));
                    d->transport_capability = float(draw(3));
                    d->strength = float(60 + 20 * draw(3));
                    d->range[0] = float(6 + 4 * draw(2));
                    d->air_limit = 100.0f;
                    d->max_speed = 300.0f;
                    d->unit = u;
                    d->AssignNewId();
                    u->divisions.AddTail(d);
                    ids.push_back(d->GetId());
                }
                us_->units.AddTail(u);
                {
                    CAITaskForcePlanner planner(us_);
                    planner.Rebuild(us_);
                    const auto plain = PlainDistribution(planner.GetTypes(), ids);
                    const std::string what =
                        std::string(set.what) + ", cap " + std::to_string(cap) + ", seed " + std::to_string(seed);
                    ASSERT_EQ(planner.GetTaskForces().GetCount(), int32_t(plain.size())) << what;
                    size_t k = 0;
                    for (const auto* n = planner.GetTaskForces().head; n; n = n->next, ++k) {
                        EXPECT_EQ(n->value->type, plain[k].first) << what << ", task force " << k;
                        std::vector<CObjectId> got;
                        for (const CLinkedListNode<CObjectId>* id = n->value->divisions.head; id; id = id->next)
                            got.push_back(id->value);
                        EXPECT_TRUE(got == plain[k].second) << what << ", task force " << k;
                    }
                }
                DeleteElements(u->divisions);
            }
        }
    }
}

TEST_F(TaskForcePlannerTest, UpdateRebuildsOnNewDivisionsAndRecopiesChangedTypes)
{
    CAirUnit* u = Wing({2.0f});
    CAITaskForcePlanner planner(us_);
    planner.Rebuild(us_);
    CAIPlannedTaskForce* before = First(u)->GetTaskForce();
    ASSERT_TRUE(before);
    planner.Update(us_);
    EXPECT_EQ(First(u)->GetTaskForce(), before) << "nothing changed";

    Wing({2.0f});
    planner.Update(us_);
    EXPECT_EQ(planner.all_divisions.GetCount(), 2);
    EXPECT_TRUE(First(u)->GetTaskForce());

    // A wing joining a unit already counted changes no unit list; a land unit joining changes
    // the list but not the count.
    auto* joined = new CAirDivision;
    // The wing gets an id but no values or unit pointer, since it is there to change the count.
    joined->AssignNewId();
    u->divisions.AddTail(joined);
    planner.Update(us_);
    EXPECT_EQ(planner.all_divisions.GetCount(), 3);
    auto* army = Unit<CLandUnit>(us_, 1);
    us_->units.AddTail(army);
    // The changed unit list makes the planner look again, but a land unit brings no air divisions
    // and the total stays at 3.
    planner.Update(us_);
    EXPECT_EQ(planner.all_divisions.GetCount(), 3);
    us_->units.Remove(army);

    // New types: the plans flying the unit drop their cached view.
    OnlyType(1.0f, "renamed");
    // Tells the planner that the types have changed; after the update its stamp carries this
    // date's year.
    us_->ai_prefs.air_marshal.change_date = CGameDate(3, 4, 5, 1940);
    TestAirPlan active(nullptr);
    // Set to one of the old types beforehand, so the null checked below can only come from the
    // update.
    active.air_group.type = planner.GetTypes().head->value;
    u->SetActiveAirPlan(&active);
    planner.Update(us_);
    EXPECT_EQ(active.air_group.type, nullptr);
    EXPECT_STREQ(TypeOf(u), "renamed");
    EXPECT_EQ(planner.stamp.year, 1940);
    // The plan is a local that dies before the unit does, so the unit must let go of it here.
    u->SetActiveAirPlan(nullptr);
}

TEST_F(TaskForcePlannerTest, UpdateCountsTheWingsOfEveryAirUnitAsTheirListsStand)
{
    CAirUnit* u = Wing({2.0f, 2.0f});
    CAirUnit* v = Wing({2.0f});
    CAITaskForcePlanner planner(us_);
    // Update is the first call on this planner, so it must also do the first count without a
    // Rebuild before it.
    planner.Update(us_);
    ASSERT_EQ(planner.all_divisions.GetCount(), 3);

    // A wing marked while its unit's list is walked is still a node of it: no rebuild yet.
    CDivision* leaving = u->divisions.tail->value;
    // While this is set, Remove marks the node and leaves it linked. The list still has its old
    // count until RemoveMarkedNodes runs.
    u->divisions.iterating = 1;
    u->divisions.Remove(leaving);
    u->divisions.iterating = 0;
    planner.Update(us_);
    EXPECT_EQ(planner.all_divisions.GetCount(), 3);
    u->divisions.RemoveMarkedNodes();
    delete leaving;
    planner.Update(us_);
    EXPECT_EQ(planner.all_divisions.GetCount(), 2) << "the wing unlinked";

    // Wings joining the other unit, and every wing of a unit leaving at once.
    for (int i = 0; i < 2; ++i) {
        auto* joined = new CAirDivision;
        joined->AssignNewId();
        v->divisions.AddTail(joined);
    }
    planner.Update(us_);
    EXPECT_EQ(planner.all_divisions.GetCount(), 4);
    // Takes all three wings of the second unit, the original and the two that joined, and leaves
    // the single wing of the first.
    DeleteElements(v->divisions);
    planner.Update(us_);
    EXPECT_EQ(planner.all_divisions.GetCount(), 1);
}

TEST_F(TaskForcePlannerTest, AUnitOutsideItsTaskForceTakesTheAirCommandersType)
{
    CAIKing king(us_);
    king.AssignNewId();
    auto* commander = new CAIAirCommander(&king);
    commander->SetParent(&king);
    king.AddChild(commander);
    // The commander is wired up by hand both as a child and in this field, as no normal start of
    // the king has run.
    king.air_commander = commander;
    commander->RefreshPlanner();
    CAirUnit* u = Wing({2.0f});
    SetCommandingAgent(u, &king);
    // Refreshed again because the wing joined after the first call; without this the commander's
    // planner would not have placed it.
    commander->RefreshPlanner();
    // Split off from its task force, it is no planned task force of its own.
    First(u)->SetTaskForce(nullptr);
    CAIUnitTaskForce view(u);
    EXPECT_FALSE(view.MatchesTaskForce());
    // With no task force to read the type from, the view goes through the unit's commanding agent
    // to the air commander for one.
    EXPECT_STREQ(view.GetMissionType()->GetName(), "Air Superiority");
    // A view without a unit must answer null instead of reaching for divisions or a commander.
    CAIUnitTaskForce none;
    EXPECT_EQ(none.GetUnit(), nullptr);
    EXPECT_EQ(none.GetMissionType(), nullptr);

    CLinkedList<CAIAirPlan*> plans;
    auto* idle = new TestAirPlan(nullptr);
    auto* nuke = new TestAirPlan(nullptr);
    nuke->plan_type = 77;
    plans.AddTail(idle);
    plans.AddTail(nuke);
    // Works on the list in place: the plan of type 77 drops out and the one with the default type
    // stays.
    FilterPlans(*view.GetMissionType(), plans);
    ASSERT_EQ(plans.GetCount(), 1);
    EXPECT_EQ(plans.head->value, idle);
    delete idle;
    // The king is a local and the unit outlives it, so the link is cut before the king is
    // destroyed.
    SetCommandingAgent(u, nullptr);
    commander->Stop();
}

}  // namespace
