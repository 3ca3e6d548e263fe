// The King's invasion set-up: how many invasions the transports allow, which coast it lands on,
// which armies it sends and the line it writes to the invasion log.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ai/AIKing.h"
#include "ai/AgentWorldFixture.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/transport/TransportMinister.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "platform/Random.h"
#include "support/TempDir.h"
#include "support/TestProvinces.h"

namespace {

// Builds a map of home, allied and enemy coasts around two seas, runs the King's SetUpInvasion on
// it and reads the outcome from the armies' target and staging fields and the minister's cargo
// list. Tests steer it through transports, armies, province values and the home country's invasion
// preferences. A test that runs the set-up twice must first free the armies sent by the earlier
// run. The timer, the production rule, the random seed and the open invasion log are global, so
// SetUp and TearDown handle them in pairs or set them afresh.
constexpr int32_t kTransportType = 30;
constexpr int32_t kMarine = 7;
constexpr int32_t kMilitia = 11;

/** The home mainland 1-2-3 (1 the capital and its port on sea 10), seas 10 and 11, enemy ground:
 *  4 on the home border, the area 5-6 across sea 11 and the lone island 7; the ally's island
 *  port 8 beside them. 9 is the ally's mainland, 12 the enemy's ground next to it. */
class InvasionSetUpTest : public qvtest::AgentWorldFixture {
protected:
    // Each test writes its invasion log in a folder of its own.
    struct Folder : qvtest::TempDirTest {
        // The googletest base class leaves TestBody pure virtual; without this empty body the
        // folder could not be a plain member of the fixture.
        void TestBody() override {}
        // SetUp and TearDown are protected in googletest, so these two wrappers open them to the
        // fixture.
        void Enter() { SetUp(); }
        void Leave() { TearDown(); }
    };

    void SetUp() override
    {
        folder.Enter();
        CloseInvasionLog();  // not an earlier test's, left open in its folder
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        // The invasion log prints this date as 1941-02-04: the second argument is the day and the
        // third the month, printed as it stands.
        GameTimer->date = CGameDate(0, 4, 2, 1941);
        production = GameRuleSwitches[kRuleProduction];
        GameRuleSwitches[kRuleProduction] = 1;
        plat::SeedRandom(7);
        // Makes ids 0 to 15. 13, 14 and 15 stay without links or holder until a test adds them.
        MakeProvinces(16);
        Sea(10);
        Sea(11);
        Link(1, 2);
        Link(2, 3);
        Link(3, 4);
        Link(5, 6);
        Link(9, 12);
        // Joins the two seas, so that a fleet at port 1 on sea 10 can reach the coasts on sea 11.
        Link(10, 11);
        for (int32_t id : {1, 4})
            Link(id, 10, kConnectionSea);
        for (int32_t id : {5, 7, 8})
            Link(id, 11, kConnectionSea);
        // Rows are id, x and y. The ally's port 8 lies 250 from both 5 and 7, while home port 1 is
        // about 3000 away, which is why the tests expect 8 as the staging province.
        const int32_t at[][3] = {{1, 0, 0},       {2, 0, 100},  {3, 0, 200},  {4, 0, 300},   {5, 3000, 0},
                                 {6, 3100, 0},    {7, 3000, 500}, {8, 3000, 250}, {9, 6000, 0}, {12, 6100, 0},
                                 {10, 100, 100},  {11, 2900, 100}};
        for (const auto& p : at)
            Place(p[0], p[1], p[2]);
        home = Country(1);
        ally = Country(2);
        enemy = Country(3);
        // The percent sign is deliberate test data: the log test checks that it comes out
        // unchanged.
        home->SetName("Land of %s");
        for (int32_t id : {1, 2, 3})
            Hold(id, home);
        for (int32_t id : {4, 5, 6, 7, 12})
            Hold(id, enemy);
        for (int32_t id : {8, 9})
            Hold(id, ally);
        home->capital = 1;
        for (int32_t id : {1, 4})
            Port(id, 10);
        for (int32_t id : {5, 7, 8})
            Port(id, 11);
        // 5 has no beach unless a test gives it one.
        for (int32_t id : {4, 7})
            P(id).beach = 1;
        for (int32_t id : {1, 8})
            NavalBase(id);
        War(home, enemy);
        Ally({home, ally});
        BuildProvinceGraph();
        // The node exists only once the graph is built, so this follows BuildProvinceGraph, and a
        // test that rebuilds the graph has to set the port again.
        home->GetCapitalGraphNode()->main_port = 1;
        king = new CAIKing(home);
        // The King is not started here. It gets an id and a hand-made minister, so SetUpInvasion
        // runs without the other children that Start would add.
        king->AssignNewId();
        minister = new AITransportMinister(king);
        minister->SetParent(king);
        king->AddChild(minister);
        minister->Start();
        king->transport_minister = minister;
        prefs().help_allies = 0;
        // Only the island 7 is worth a landing unless a test says otherwise.
        P(7).victory_points = 1;
    }
    void TearDown() override
    {
        minister->cargo_armies.RemoveAll();
        minister->shipping_fleets.RemoveAll();
        king->Stop();
        delete king;
        delete GameTimer;
        GameTimer = nullptr;
        GameRuleSwitches[kRuleProduction] = production;
        AgentWorldFixture::TearDown();
        // Closed before the folder is left, so that the next test does not write to a file opened
        // in this one.
        CloseInvasionLog();
        folder.Leave();
    }
    void Port(int32_t id, int32_t sea)
    {
        P(id).SetPort(sea);
        P(id).coastal = 1;
    }
    void NavalBase(int32_t id)
    {
        CBuilding& b = qvtest::OwnBuilding(P(id), kBuildingNavalBase);
        b.size = b.current_size = 1.0f;
    }
    CAIInvasionPrefs& prefs() { return home->ai_prefs.invasion; }
    // Places one fleet of that many transports at port 1 and lists it with the minister directly.
    // A count of 0 adds no fleet at all, not an empty one.
    void Transports(int32_t count)
    {
        if (count > 0)
            minister->shipping_fleets.AddTail(Placed<CNavalUnit>(home, 1, count, kTransportType));
    }
    CLandUnit* Army(int32_t where, int32_t divisions, int32_t baseType = 0)
    {
        return Placed<CLandUnit>(home, where, divisions, baseType);
    }
    /** The target the set-up chose, 0 when it sent nobody. */
    int32_t Invaded() const
    {
        // Reads the first army in the cargo list and skips empty nodes and fleets. After a second
        // run the answer is valid only if the list was emptied in between.
        for (auto* n = minister->cargo_armies.head; n; n = n->next)
            if (n->value && n->value->AsLandUnit())
                return n->value->AsLandUnit()->target;
        return 0;
    }

    CCountry* home = nullptr;
    CCountry* ally = nullptr;
    CCountry* enemy = nullptr;
    CAIKing* king = nullptr;
    AITransportMinister* minister = nullptr;
    uint8_t production = 1;
    Folder folder;
};

// One row of the table: the transports at hand, the invasions already running and whether one more
// may start.
struct TransportCase {
    const char* name;
    int32_t transports;
    int32_t groups;
    bool invades;
};

// googletest finds this overload by the argument's type and prints the row's name instead of its
// raw bytes.
void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }

class TransportRoomTest : public InvasionSetUpTest, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(TransportRoomTest, TransportsCapTheInvasionsAtOnce)
{
    const TransportCase& c = GetParam();
    Transports(c.transports);
    // Default groups are enough, as the case varies nothing but their number.
    minister->invasion_groups.resize(size_t(c.groups));
    CLandUnit* army = Army(2, 1);
    king->SetUpInvasion();
    EXPECT_EQ(minister->cargo_armies.Contains(army), c.invades);
    EXPECT_EQ(army->target, c.invades ? 7 : 0);
    EXPECT_EQ(army->stagingProvince, c.invades ? 8 : 0);
}

// The rows bracket each limit: the first invasion needs 1 transport, the second more than 10, the
// third more than 20 and the fourth more than 40. With four running, 41 transports do not allow a
// fifth.
INSTANTIATE_TEST_SUITE_P(Table, TransportRoomTest,
                         ::testing::Values(TransportCase{"none", 0, 0, false}, TransportCase{"one", 1, 0, true},
                                           TransportCase{"ten_one_running", 10, 1, false},
                                           TransportCase{"eleven_one_running", 11, 1, true},
                                           TransportCase{"twenty_two_running", 20, 2, false},
                                           TransportCase{"twentyone_two_running", 21, 2, true},
                                           TransportCase{"forty_three_running", 40, 3, false},
                                           TransportCase{"fortyone_three_running", 41, 3, true},
                                           TransportCase{"fortyone_four_running", 41, 4, false}),
                         [](const ::testing::TestParamInfo<TransportCase>& info) { return info.param.name; });

TEST_F(InvasionSetUpTest, ATargetNextToOwnOrAlliedGroundIsNeverChosen)
{
    Transports(5);
    // 4 borders the home mainland and 5 the ally's ground; both outrank the island by far.
    Link(5, 9);
    P(5).beach = 1;
    prefs().target.Append({4, 10000});
    prefs().target.Append({5, 10000});
    CLandUnit* army = Army(2, 1);
    king->SetUpInvasion();
    EXPECT_EQ(army->target, 7);
    // Without the island nothing else is left.
    minister->cargo_armies.RemoveAll();
    // Together with the emptied cargo list and the null agent this frees the army again, so a
    // target of 0 after the next run is that run's own result.
    AITransportMinister::SetTransportFields(army, 0, 0, 0);
    army->ai_agent = CObjectId();
    P(7).victory_points = 0;
    king->SetUpInvasion();
    EXPECT_EQ(Invaded(), 0);
    EXPECT_EQ(army->target, 0);
}

// One row of the table: what the island holds, its preference value and whether provinces without
// a preference are ruled out.
struct IslandCase {
    const char* name;
    int32_t points;
    float industry;
    int32_t priority;
    bool onlyPriorities;
    bool chosen;
};

void PrintTo(const IslandCase& c, std::ostream* os) { *os << c.name; }

class IslandValueTest : public InvasionSetUpTest, public ::testing::WithParamInterface<IslandCase> {};

TEST_P(IslandValueTest, AnIslandWithoutPriorityMustBeWorthFifty)
{
    const IslandCase& c = GetParam();
    P(7).victory_points = c.points;
    if (c.industry > 0.0f)
        qvtest::OwnBuilding(P(7), kBuildingIndustry).size = c.industry;
    // A priority of 0 in the table means no entry in the preferences, which is the case where the
    // island's own worth decides.
    if (c.priority != 0)
        prefs().target.Append({7, c.priority});
    prefs().province_priorities = c.onlyPriorities;
    Transports(1);
    Army(2, 1);
    king->SetUpInvasion();
    EXPECT_EQ(Invaded(), c.chosen ? 7 : 0);
}

// Industry counts 20 for each unit of size, so 2.4 gives 48 and fails while 2.5 gives exactly 50
// and passes. A positive priority lifts that floor even for a worthless island, a negative one
// bars an island that would pass, and with province_priorities set an island needs an entry
// however much it is worth.
INSTANTIATE_TEST_SUITE_P(Table, IslandValueTest,
                         ::testing::Values(IslandCase{"nothing", 0, 0.0f, 0, false, false},
                                           IslandCase{"one_victory_point", 1, 0.0f, 0, false, true},
                                           IslandCase{"industry_worth_48", 0, 2.4f, 0, false, false},
                                           IslandCase{"industry_worth_50", 0, 2.5f, 0, false, true},
                                           IslandCase{"worthless_with_priority", 0, 0.0f, 1, false, true},
                                           IslandCase{"negative_priority", 1, 0.0f, -1, false, false},
                                           IslandCase{"only_priorities_without_one", 1, 0.0f, 0, true, false},
                                           IslandCase{"only_priorities_with_one", 0, 0.0f, 2, true, true}),
                         [](const ::testing::TestParamInfo<IslandCase>& info) { return info.param.name; });

TEST_F(InvasionSetUpTest, AnAllyInNeedLeavesOnlySmallTargets)
{
    // 5 is well held but wanted far more than the island.
    P(5).beach = 1;
    prefs().target.Append({5, 10000});
    CLandUnit* held = Placed<CLandUnit>(enemy, 5, 4);
    (void)held;
    // The army is made exactly as large as the estimate, so the first run can take 5 without the
    // test fixing a number.
    const int32_t need = king->EstimateRequiredDivisions(&P(5));
    // A precondition of the test: 5 must need more than a small landing, or the second run would
    // have no reason to drop it.
    ASSERT_GT(need, 3);
    Transports(40);
    CLandUnit* army = Army(2, need);
    // The ally's mainland 9 faces two enemy divisions in 12 with nobody.
    War(ally, enemy);
    Placed<CLandUnit>(enemy, 12, 2);
    // The ally is already found in need while help_allies is 0, so the two runs below differ by
    // that flag alone.
    ASSERT_EQ(king->FindAlliedNodeNeedingHelp(), P(9).graph_node);
    king->SetUpInvasion();
    EXPECT_EQ(army->target, 5);

    minister->cargo_armies.RemoveAll();
    AITransportMinister::SetTransportFields(army, 0, 0, 0);
    army->ai_agent = CObjectId();
    prefs().help_allies = 1;
    king->SetUpInvasion();
    EXPECT_EQ(army->target, 7);
}

TEST_F(InvasionSetUpTest, TheBestArmiesGoUntilTheyMakeUpTheNeedAndTheLastMayOvershoot)
{
    // Four provinces in the target's area: a small landing still takes three divisions.
    Link(6, 13);
    Link(13, 14);
    for (int32_t id : {13, 14})
        Hold(id, enemy);
    // The new links and holders change the areas, so the graph is dropped and built again, and the
    // capital's main port with it.
    DestroyProvinceGraph();
    BuildProvinceGraph();
    home->GetCapitalGraphNode()->main_port = 1;
    P(5).beach = 1;
    prefs().target.Append({5, 10000});
    // Shows that the garrison alone asks for fewer than three, so the three must come from the
    // size of the target's area.
    ASSERT_LT(king->EstimateRequiredDivisions(&P(5)), 3);
    Transports(3);
    // Traced: the marines bring 1 of the 3 divisions needed, this army's 3 raise the sum to 4, and
    // the militia is no longer reached.
    CLandUnit* plain = Army(2, 3);
    CLandUnit* marines = Army(2, 1, kMarine);
    CLandUnit* militia = Army(2, 2, kMilitia);
    CLandUnit* lent = Army(2, 2);
    // Owned by home but controlled by the ally, so it is not the King's to send.
    lent->controllerId = ally->GetIndex();
    // 3 borders the enemy's 4. These marines would cover the need alone, yet they stay where they
    // are.
    CLandUnit* border = Army(3, 5, kMarine);
    king->SetUpInvasion();
    // Marines first, then the plain army, which goes one division beyond the three.
    for (CLandUnit* sent : {marines, plain}) {
        EXPECT_TRUE(minister->cargo_armies.Contains(sent));
        EXPECT_EQ(sent->target, 5);
        EXPECT_EQ(sent->stagingProvince, 8);
    }
    for (CLandUnit* kept : {militia, lent, border}) {
        EXPECT_FALSE(minister->cargo_armies.Contains(kept));
        EXPECT_EQ(kept->target, 0);
    }
    EXPECT_EQ(minister->cargo_armies.GetCount(), 2);
}

TEST_F(InvasionSetUpTest, AWarAtHomeStopsInvasionsUnlessIgnoredAndThenKeepsTheHomeArmiesBack)
{
    // A second home area: the island 15 off the capital's coast.
    Link(15, 10, kConnectionSea);
    Place(15, 100, -100);
    Hold(15, home);
    // 15 becomes a home area of its own only through this rebuild; the main port is then set on
    // the new node.
    DestroyProvinceGraph();
    BuildProvinceGraph();
    home->GetCapitalGraphNode()->main_port = 1;
    Transports(1);
    CLandUnit* atHome = Army(2, 1);
    CLandUnit* island = Army(15, 1);
    king->SetUpInvasion();
    EXPECT_EQ(atHome->target, 7) << "the capital's area first";
    EXPECT_EQ(island->target, 0);
    minister->cargo_armies.RemoveAll();
    AITransportMinister::SetTransportFields(atHome, 0, 0, 0);
    atHome->ai_agent = CObjectId();

    auto* front = new CAIFrontPlan(king);
    front->SetParent(king);
    king->AddChild(front);
    front->Start();
    king->fronts.AddTail(front);
    auto* border = new CAIFrontProvince();
    border->provinceId = 3;
    front->AddTail(border);
    // The front holds 3, on the mainland, and its presence is what counts as the war at home.
    P(3).ai_front = front;
    king->SetUpInvasion();
    EXPECT_EQ(Invaded(), 0);
    // No armies need freeing before this run, as the one above sent nobody. Now the mainland's
    // army is held back and the island's goes instead.
    prefs().ignore = 1;
    king->SetUpInvasion();
    EXPECT_EQ(island->target, 7);
    EXPECT_EQ(atHome->target, 0);
}

TEST_F(InvasionSetUpTest, IdsOutsideTheMapCountAsNone)
{
    // Preferences and army fields from a file or a peer.
    prefs().staging_province.AddTail(ProvinceCount);
    prefs().staging_province.AddTail(-3);
    prefs().target.Append({uint32_t(ProvinceCount + 2), 500});
    // The id does stand in the list, so the answer comes from the range check and not from a
    // failed search.
    EXPECT_FALSE(prefs().IsStagingProvince(ProvinceCount));
    EXPECT_EQ(prefs().GetTargetValue(ProvinceCount + 2), 0);
    CLandUnit* stray = Placed<CLandUnit>(ally, 9, 3);
    stray->target = ProvinceCount + 5;
    Placed<CLandUnit>(enemy, 12, 2);
    War(ally, enemy);
    EXPECT_EQ(king->GetNodeShortfall(P(9).graph_node), 0) << "3 hostile, 3 own";
    stray->target = 9;
    // The two enemy divisions count as 3. The stray army's three stand in the node, which gives 0;
    // once its target is 9 they count again as bound there, so 3 - 3 - 3 = -3.
    EXPECT_EQ(king->GetNodeShortfall(P(9).graph_node), -3) << "own and bound there";
    Transports(1);
    Army(2, 1);
    king->SetUpInvasion();
    EXPECT_EQ(Invaded(), 7);
}

TEST_F(InvasionSetUpTest, EveryCoastThatPassesTheFirstTestsDrawsEvenWhenTooFar)
{
    // 4 and 7 pass the beach, priority, transport and size tests; 5 has no beach. Both are then
    // beyond the range, after their draws.
    prefs().max_distance = -1.0f;
    Transports(1);
    Army(2, 1);
    plat::SeedRandom(11);
    king->SetUpInvasion();
    // Captures the next value after the set-up. Reseeded with 11, the third draw must equal it,
    // which shows that the set-up used two draws, one for 4 and one for 7. Testing the range
    // before the draw would shift every later random result.
    const int next = plat::Random();
    plat::SeedRandom(11);
    plat::Random();
    plat::Random();
    EXPECT_EQ(plat::Random(), next);
    EXPECT_EQ(Invaded(), 0);
}

TEST_F(InvasionSetUpTest, TheSetUpWritesOneLineWithNamesAsArguments)
{
    // If a name were pasted into the format string, its percent sign would be read as a conversion
    // and take a wrong argument.
    P(7).SetName("Isle of %d");
    P(8).SetName("Harbour");
    Transports(2);
    Army(2, 2);
    king->SetUpInvasion();
    // The 2 is the size of the army sent, and the 1 in brackets agrees with the estimate for a
    // province without defenders. The whole file is compared, so a second line would fail the test
    // too.
    EXPECT_EQ(qvtest::ReadFile("invasions.txt"),
              "1941-02-04 : Land of %s initializing invasion of Isle of %d with 2 (1) divisions from Harbour\n");
}

}  // namespace
