// The transport pass: an invasion group waits for its armies, gathers transports, launches or is
// aborted; a minister without fleets keeps nothing; an army off the enemy coast lands only when
// organised and stronger than the defenders behind their fort.
#include <gtest/gtest.h>

#include <ostream>

#include "ai/transport/TransportPassFixture.h"
#include "units/Mission.h"

namespace {

enum class Outcome { kWaits, kLaunches, kAborts, kHandedBack };

struct GroupCase {
    const char* name;
    int32_t there;       // divisions of the group in the staging port
    int32_t away;        // divisions of the group still on the way, inland
    int32_t transports;  // in the staging port, one fleet
    int32_t near;        // in the other port, one fleet
    int32_t far;         // at sea beyond it, one fleet
    bool atWar;
    Outcome outcome;
    const char* line;    // what the invasion log gains
    int32_t bound;       // transports a waiting group counts on
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class TransportGroupTest : public qvtest::TransportPassFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(TransportGroupTest, AGroupWaitsGathersLaunchesOrIsAborted)
{
    const GroupCase& c = GetParam();
    CLandUnit* inPort = c.there > 0 ? Cargo(1, c.there, 5, 1) : nullptr;
    CLandUnit* onTheWay = c.away > 0 ? Cargo(2, c.away, 5, 1) : nullptr;
    if (c.transports > 0)
        MinisterTransports(1, c.transports);
    if (c.near > 0)
        MinisterTransports(3, c.near);
    if (c.far > 0)
        MinisterTransports(10, c.far);
    if (!c.atWar) {
        home->diplomacy->relations[enemy->GetIndex()].at_war = 0;
        enemy->diplomacy->relations[home->GetIndex()].at_war = 0;
        home->diplomacy->UpdateAtWarFlag();
        enemy->diplomacy->UpdateAtWarFlag();
    }

    minister->RunTransportPass();

    const std::string log = Log();
    if (*c.line)
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
    else
        EXPECT_EQ(log, "");
    switch (c.outcome) {
    case Outcome::kWaits:
        ASSERT_EQ(minister->CountInvasionGroups(), 1);
        EXPECT_TRUE(minister->IsStagingProvince(1));
        EXPECT_EQ(minister->invasion_groups[0].transportsBound, c.bound);
        for (CLandUnit* a : {inPort, onTheWay})
            if (a) {
                EXPECT_EQ(GetCommandingAgent(a), minister);
                EXPECT_EQ(a->stagingProvince, 1);
                EXPECT_EQ(a->invasion, 0);
            }
        break;
    case Outcome::kLaunches:
        EXPECT_EQ(minister->CountInvasionGroups(), 0);
        ASSERT_NE(inPort, nullptr);
        EXPECT_EQ(GetCommandingAgent(inPort), minister);
        EXPECT_EQ(inPort->invasion, 1);
        EXPECT_EQ(inPort->stagingProvince, 0);
        break;
    case Outcome::kAborts:
    case Outcome::kHandedBack:
        EXPECT_EQ(minister->CountInvasionGroups(), 0);
        for (CLandUnit* a : {inPort, onTheWay})
            if (a) {
                EXPECT_EQ(GetCommandingAgent(a), king);
                EXPECT_EQ(a->stagingProvince, 0);
                EXPECT_EQ(a->target, 0);
            }
        EXPECT_TRUE(minister->cargo_armies.IsEmpty());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransportGroupTest,
    ::testing::Values(
        GroupCase{"TwentyWaitForTheLastOne", 19, 1, 20, 0, 0, true, Outcome::kWaits, "", 0},
        GroupCase{"TwentyGoOnAllInPort", 20, 0, 20, 0, 0, true, Outcome::kLaunches,
                  "launching invasion with 20 (20) divisions from", 0},
        GroupCase{"ThirtyGoOnWithTwentyNine", 29, 1, 30, 0, 0, true, Outcome::kLaunches,
                  "launching invasion with 29 (30) divisions from", 0},
        GroupCase{"ThirtyWaitWithTwentyEight", 28, 2, 30, 0, 0, true, Outcome::kWaits, "", 0},
        GroupCase{"TenWithTwoTransportsAbort", 10, 0, 2, 0, 0, true, Outcome::kAborts,
                  "aborting invasion with 10 (2) divisions from", 0},
        GroupCase{"TenWithFourTransportsLaunch", 10, 0, 4, 0, 0, true, Outcome::kLaunches,
                  "launching invasion with 10 (4) divisions from", 0},
        // At most 80 percent of the transports and one: the five nearer come, the one farther not,
        // and the group waits for them.
        GroupCase{"SixTransportsInAllBringFiveForTen", 10, 0, 0, 5, 1, true, Outcome::kWaits, "", 5},
        GroupCase{"ATargetAtPeaceAborts", 10, 0, 10, 0, 0, false, Outcome::kAborts,
                  "aborting invasion with 10 divisions from", 0},
        GroupCase{"WithoutFleetsEveryArmyGoesBack", 10, 1, 0, 0, 0, true, Outcome::kHandedBack, "", 0}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

struct LandingCase {
    const char* name;
    float organisation;  // share of the maximum
    int32_t divisions;
    int32_t defenders;
    float fort;
    bool attacks;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class TransportLandingTest : public qvtest::TransportPassFixture,
                             public ::testing::WithParamInterface<LandingCase> {};

TEST_P(TransportLandingTest, AnArmyOffTheCoastAttacksOnlyOrganisedAndStronger)
{
    const LandingCase& c = GetParam();
    CLandUnit* army = Cargo(1, c.divisions, 5, 0);
    for (CLinkedListNode<CDivision*>* n = army->divisions.head; n; n = n->next)
        n->value->organisation = c.organisation * n->value->GetMaxOrganisation();
    CNavalUnit* fleet = MinisterTransports(11, c.divisions);
    ASSERT_TRUE(fleet->EmbarkLandUnit(army));
    if (c.defenders > 0)
        Army(5, c.defenders, enemy);
    qvtest::OwnBuilding(P(5), kBuildingCoastalFort).current_size = c.fort;

    minister->RunTransportPass();

    if (c.attacks) {
        EXPECT_EQ(GetCommandingAgent(army), minister);
        EXPECT_EQ(army->mission.type, MISSION_ATTACK);
        EXPECT_EQ(army->mission.target, 5);
    } else {
        EXPECT_EQ(GetCommandingAgent(army), king);
        EXPECT_NE(army->mission.type, MISSION_ATTACK);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransportLandingTest,
    ::testing::Values(LandingCase{"DisorganisedGoBack", 0.39f, 3, 0, 0.0f, false},
                      LandingCase{"OrganisedLandOnAnEmptyBeach", 0.4f, 1, 0, 0.0f, true},
                      LandingCase{"FourBeatTwoBehindAFortOfFive", 1.0f, 4, 2, 5.0f, true},
                      LandingCase{"ThreeDoNot", 1.0f, 3, 2, 5.0f, false}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class TransportShoreTest : public qvtest::TransportPassFixture {};

// The shore's holder decides whether the landing meets resistance: a holder that counts itself at
// war with us is attacked even where our own books show no war.
TEST_F(TransportShoreTest, TheShoresHolderSaysWhetherTheLandingIsAnAttack)
{
    home->diplomacy->relations[enemy->GetIndex()].at_war = 0;
    home->diplomacy->UpdateAtWarFlag();
    CLandUnit* army = Cargo(1, 2, 5, 0);
    CNavalUnit* fleet = MinisterTransports(11, 2);
    ASSERT_TRUE(fleet->EmbarkLandUnit(army));

    minister->RunTransportPass();

    EXPECT_EQ(GetCommandingAgent(army), minister);
    EXPECT_EQ(army->mission.type, MISSION_ATTACK);
    EXPECT_EQ(army->mission.target, 5);
}

}  // namespace
