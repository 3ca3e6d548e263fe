// An invasion's launch: stacks of three, the landing provinces' scores and refusals, the loading
// request, the escort and the airdrop, the armies left for a later trip and the landing draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "ai/air/AirCommander.h"
#include "ai/transport/TransportLaunch.h"
#include "ai/transport/TransportPassFixture.h"
#include "combat/BattleModifiers.h"
#include "combat/UnitServer.h"
#include "units/Mission.h"

namespace {

class TransportLaunchTest : public qvtest::TransportPassFixture {
protected:
    // Staging 1 and target 5 match what Stack gives its armies, so those armies belong to this
    // group. The other members keep their defaults.
    InvasionGroup Group() const
    {
        InvasionGroup g;
        g.stagingProvince = 1;
        g.targetProvince = 5;
        return g;
    }
    /** An army of the group in the staging port whose divisions land with the modifier. */
    CLandUnit* Stack(int32_t divisions, float amphibious)
    {
        CLandUnit* a = Cargo(1, divisions, 5, 1);
        // The modifier belongs to each division, so it is set on all of them and the whole stack
        // shares one penalty.
        for (CLinkedListNode<CDivision*>* n = a->divisions.head; n; n = n->next)
            n->value->combat_modifiers[kAmphibiousColumn] = amphibious;
        return a;
    }
    void Defend(int32_t where, int32_t divisions)
    {
        // The unit is placed even when no divisions are asked for, so a case with 0 defenders
        // still has an empty enemy army there.
        CLandUnit* u = Army(where, 0, enemy);
        for (int32_t i = 0; i < divisions; ++i) {
            // A fixed combat value of 10 keeps the landing scores exact: four divisions are worth
            // 40, whatever the combat rules would make of them.
            auto* d = new qvtest::CFixedValueDivision(10.0f);
            d->unit = u;
            d->owner = enemy;
            u->divisions.AddTail(d);
        }
    }
    /** The minister's armies standing in the province, other than those named. */
    std::vector<CLandUnit*> OthersIn(int32_t where, std::vector<const CUnit*> known)
    {
        std::vector<CLandUnit*> out;
        // Entries marked as removed stay in the list for a while, so they are skipped. A null
        // among the known armies matches nothing.
        for (CLinkedListNode<CUnit*>* n = minister->cargo_armies.head; n; n = n->next)
            if (!n->removed && n->value->province == uint32_t(where) &&
                std::find(known.begin(), known.end(), n->value) == known.end())
                out.push_back(n->value->AsLandUnit());
        return out;
    }
};

struct StackCase {
    const char* name;
    int32_t size;
    int32_t small;  // divisions of another army of the minister in the port, 0 none
    int32_t keeps;  // what the small army ends with
    std::vector<int32_t> newStacks;
};

// GoogleTest finds this overload by the type's namespace and prints the case name in place of the
// raw bytes.
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class TransportStackTest : public TransportLaunchTest, public ::testing::WithParamInterface<StackCase> {};

// Seven divisions become 3, 3 and 1. With a one-division army in port, two divisions fill it up to
// three first, and the remaining five become 3 and 2.
TEST_P(TransportStackTest, ArmiesSplitIntoStacksOfThree)
{
    const StackCase& c = GetParam();
    CLandUnit* big = Stack(c.size, 0.0f);
    // Bound for another target and without a staging province, so it is outside the group, yet it
    // still takes in divisions.
    CLandUnit* small = c.small > 0 ? Cargo(1, c.small, 6, 0) : nullptr;
    InvasionGroup g = Group();

    // No transports: nothing is loaded and the ordered army goes back; the new stacks stay.
    minister->LaunchInvasion(g);

    EXPECT_EQ(Count(big), 3);
    EXPECT_EQ(GetCommandingAgent(big), king);
    if (small) {
        EXPECT_EQ(Count(small), c.keeps);
    }
    std::vector<int32_t> sizes;
    for (CLandUnit* a : OthersIn(1, {big, small})) {
        sizes.push_back(Count(a));
        EXPECT_EQ(a->stagingProvince, 1);
        EXPECT_EQ(a->target, 5);
    }
    // Sorting through reverse iterators puts the largest first, the order in which the cases list
    // their stacks.
    std::sort(sizes.rbegin(), sizes.rend());
    EXPECT_EQ(sizes, c.newStacks);
    EXPECT_NE(Log().find("aborting launchinvasion from"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransportStackTest,
                         ::testing::Values(StackCase{"SevenBecomeThreeThreeAndOne", 7, 0, 0, {3, 1}},
                                           StackCase{"ASmallArmyAbsorbsFirst", 7, 1, 3, {2}}),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(TransportLaunchTest, LandingsAreScoredFromTheTargetOutwardAndLoadedBestArmiesFirst)
{
    // Keys order the armies: the smallest amphibious penalty first, whatever the arrival.
    CLandUnit* third = Stack(3, -0.3f);
    CLandUnit* first = Stack(3, -0.1f);
    CLandUnit* fourth = Stack(3, -0.4f);
    CLandUnit* second = Stack(3, -0.2f);
    std::vector<CNavalUnit*> fleets;
    // One fleet of three transports for each stack of three divisions, so no army is left behind
    // for lack of ships.
    for (int32_t i = 0; i < 4; ++i)
        fleets.push_back(MinisterTransports(1, 3));
    InvasionGroup g = Group();
    minister->LaunchInvasion(g);

    // 5 the target (100), 6 beside it (50), 8 beside 6 and 9 beside 8 (25 each); 7 has no beach.
    EXPECT_EQ(first->target, 5);
    EXPECT_EQ(second->target, 6);
    EXPECT_EQ(third->target, 8);
    EXPECT_EQ(fourth->target, 9);
    for (CLandUnit* a : {first, second, third, fourth}) {
        EXPECT_NE(a->GetCarryingFleet(), nullptr);
        EXPECT_EQ(a->invasion, 1);
        // Staging ends once the army is aboard, and the target is now its own landing province, no
        // longer the one of the group.
        EXPECT_EQ(a->stagingProvince, 0);
    }
    EXPECT_EQ(Log(), "");
}

struct ScoreCase {
    const char* name;
    int32_t defenders;   // divisions of combat value 10 in the target
    int32_t refused;     // a province whose target preference is -1, 0 none
    int32_t chosen;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class TransportScoreTest : public TransportLaunchTest, public ::testing::WithParamInterface<ScoreCase> {};

// Four defenders bring the target from 100 to 80, which is 5 points each, and it still beats the
// neighbour's 50. At that rate eleven cost 55 and leave 45, so province 6 wins.
TEST_P(TransportScoreTest, TheOneLandingIsTheBestScored)
{
    const ScoreCase& c = GetParam();
    Defend(5, c.defenders);
    if (c.refused)
        home->ai_prefs.invasion.target.Append(ProvinceValueEntry{uint32_t(c.refused), -1});
    CLandUnit* army = Stack(1, 0.0f);
    // One division and one transport allow a single landing, so the army's target shows which
    // province scored best.
    MinisterTransports(1, 1);
    InvasionGroup g = Group();
    minister->LaunchInvasion(g);
    EXPECT_EQ(army->target, c.chosen);
    EXPECT_NE(army->GetCarryingFleet(), nullptr);
    home->ai_prefs.invasion.target.RemoveAll();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransportScoreTest,
    ::testing::Values(ScoreCase{"FourDefendersLeaveTheTargetEighty", 4, 0, 5},
                      ScoreCase{"ElevenDefendersMakeTheNeighbourBetter", 11, 0, 6},
                      ScoreCase{"ATargetRefusedByThePreferencesIsNeverChosen", 0, 5, 6},
                      ScoreCase{"AnotherRefusalLeavesTheTarget", 0, 6, 5}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

TEST_F(TransportLaunchTest, TheLoadingRequestTheEscortAndTheAirdrop)
{
    auto* air = new CAIAirCommander(king);
    air->SetParent(king);
    king->AddChild(air);
    king->air_commander = air;
    CLandUnit* army = Stack(3, 0.0f);
    CNavalUnit* fleet = MinisterTransports(1, 3);
    CNavalUnit* escort = Placed<CNavalUnit>(home, 1, 1, 25);
    minister->escort_fleets.AddTail(escort);
    InvasionGroup g = Group();
    g.escortFleet = escort;
    // Measured before the launch, while the fleet still stands in province 1, because the wished
    // time of the drop is checked against it.
    const int32_t hours = UnitServer::GetMoveTime(fleet, 1, 11);
    minister->LaunchInvasion(g);

    // Needed because the checks inside the loop do not run when no request matches, and the test
    // would then pass without one.
    bool loaded = false;
    for (const qvtest::CTransportRequest& r : qvtest::TransportRequests)
        if (r.type == _CKVEVT_LOAD_ON_SHIP_ && r.receiver == kUnitServerId) {
            loaded = true;
            EXPECT_EQ(r.size, 26);
            EXPECT_EQ(r.first, army->GetId());
            EXPECT_EQ(r.second, fleet->GetId());
        }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(army->GetCarryingFleet(), fleet);
    EXPECT_EQ(army->target, 5);

    // The escort bombards the first landing for eight days.
    EXPECT_EQ(escort->mission.type, MISSION_SHORE_BOMBARDMENT);
    EXPECT_EQ(escort->mission.target, 5);
    CGameDate end = Today();
    // Counted with the calendar's own arithmetic, so eight days that run past the end of a month
    // still compare correctly.
    end.AddDays(8);
    EXPECT_EQ(escort->mission.enddate.day, end.day);
    EXPECT_EQ(escort->mission.enddate.month, end.month);

    // The drop comes over the first inland province behind the landing, two hours after the fleet.
    ASSERT_EQ(air->airdrop_requests.GetCount(), 1);
    const AirdropRequest* drop = air->airdrop_requests.head->value;
    EXPECT_EQ(drop->province, 7u);
    CGameDate wished = Today();
    // The added hours can run past midnight, so the day is compared along with the hour.
    wished.AddHours(hours + 2);
    EXPECT_EQ(drop->wished.hour, wished.hour);
    EXPECT_EQ(drop->wished.day, wished.day);
}

TEST_F(TransportLaunchTest, OneLandingTakesStacksUntilThreeAreLoadedTheRestWaitForALaterTrip)
{
    // Takes away the beaches of the other landings, leaving province 5 as the one place to go
    // ashore.
    for (int32_t i : {6, 8, 9})
        P(i).beach = 0;
    // The smallest penalty loads first. Two divisions are below three, so the next stack joins and
    // makes five. That is enough, and the last stack stays ashore.
    CLandUnit* two = Stack(2, -0.1f);
    CLandUnit* three = Stack(3, -0.2f);
    CLandUnit* later = Stack(3, -0.3f);
    // There are transports for all three stacks, so the army left behind is held back by the limit
    // and not by a lack of ships.
    for (int32_t i = 0; i < 3; ++i)
        MinisterTransports(1, 3);
    InvasionGroup g = Group();
    minister->LaunchInvasion(g);

    EXPECT_NE(two->GetCarryingFleet(), nullptr);
    EXPECT_NE(three->GetCarryingFleet(), nullptr);
    EXPECT_EQ(later->GetCarryingFleet(), nullptr);
    // The army left ashore gets the same fields as those loaded and stays with the minister, so a
    // later trip can pick it up.
    for (CLandUnit* a : {two, three, later}) {
        EXPECT_EQ(a->target, 5);
        EXPECT_EQ(a->invasion, 1);
        EXPECT_EQ(a->stagingProvince, 0);
        EXPECT_EQ(GetCommandingAgent(a), minister);
    }
}

TEST(TransportLandingPick, TheDrawIsScaledInSixtyFourBitsAndClampedToTheLastLanding)
{
    struct Case {
        int32_t draw, count, index;
    };
    // The index is draw * count / 32767, rounded down: 16384 * 2 gives 1, while 16383 * 2 falls
    // just short and gives 0. The highest draw would give count itself, so it is clamped to count
    // - 1. 32767 * 100000 is about 3.28 billion, too large for a signed 32-bit number. A count of
    // 0 gives 0, so the caller must not use that index on an empty list.
    for (const Case& c : {Case{32767, 1, 0}, Case{0, 1, 0}, Case{32767, 2, 1}, Case{16383, 2, 0},
                          Case{16384, 2, 1}, Case{32766, 5, 4}, Case{32767, 5, 4}, Case{32767, 100000, 99999},
                          Case{20000, 100000, 61037}, Case{5, 0, 0}})
        EXPECT_EQ(PickLandingIndex(c.draw, c.count), c.index) << c.draw << " of " << c.count;
}

}  // namespace
