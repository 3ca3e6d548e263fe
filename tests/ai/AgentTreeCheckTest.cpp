// The agent-tree check: each fault made once in a small world of one King, and an annexation in
// the sample world, after which nothing answers to the annexed country's agents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/AgentTreeCheck.h"
#include "ai/king/KingFixture.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "support/SampleWorldRun.h"
#include "units/Unit.h"

namespace {

using Kind = CAgentTreeFault::Kind;

class AgentTreeCheckTest : public qvtest::AgentWorldFixture {
public:
    CLandUnit* Army(int32_t where) { return Placed<CLandUnit>(home, where, 1); }
    /** A started plan, a listed child of the King. */
    qvtest::CKingTestPlan* Plan()
    {
        auto* plan = new qvtest::CKingTestPlan(king, 10.0f);
        plan->SetParent(king);
        king->AddChild(plan);
        plan->Start();
        return plan;
    }

    CAICountry* home = nullptr;
    CAIKing* king = nullptr;

protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(4);
        home = new CAICountry(1);
        CountryTable[1] = home;
        for (int32_t i : {1, 2, 3})
            Hold(i, home);
        king = home->GetKing();
        king->AssignNewId();
        king->active = 1;
    }
    void TearDown() override
    {
        // The King and its listed children go first, while the units they list stand.
        delete home->king;
        home->king = nullptr;
        AgentWorldFixture::TearDown();
    }
    static void Command(CAIAgent* agent, CUnitList& list, CUnit* unit)
    {
        list.AddTail(unit);
        SetCommandingAgent(unit, agent);
    }
    static std::vector<Kind> Kinds(const std::vector<CAgentTreeFault>& faults)
    {
        std::vector<Kind> kinds;
        for (const CAgentTreeFault& f : faults)
            kinds.push_back(f.kind);
        return kinds;
    }
};

struct CFaultCase {
    const char* name;
    std::function<void(AgentTreeCheckTest&)> make;
    std::vector<Kind> kinds;
    const char* text;  // a part of the first fault's text
};
// The listing names a case, not the bytes of its function and lists.
void PrintTo(const CFaultCase& c, std::ostream* os) { *os << c.name; }

// Each case starts from a sound tree: an army of the King, one of a plan, a province of each.
class AgentTreeFaultsTest : public AgentTreeCheckTest, public ::testing::WithParamInterface<CFaultCase> {};

const CFaultCase kFaultCases[] = {
    {"Sound", [](AgentTreeCheckTest&) {}, {}, ""},
    {"ArmyOfADeletedPlan",
     [](AgentTreeCheckTest& t) {
         qvtest::CKingTestPlan* plan = t.Plan();
         CLandUnit* army = t.Army(2);
         plan->armies.AddTail(army);
         SetCommandingAgent(army, plan);
         t.king->RemoveChild(plan);
         delete plan;
     },
     {Kind::DeadCommander},
     "unit 4712:"},
    {"ArmyOfACancelledPlan",
     [](AgentTreeCheckTest& t) {
         qvtest::CKingTestPlan* plan = t.Plan();
         CLandUnit* army = t.Army(2);
         plan->armies.AddTail(army);
         SetCommandingAgent(army, plan);
         plan->cancelled = 1;
     },
     {Kind::DeadCommander},
     "cancelled"},
    // A plan whose parent is no agent of a tree (here none): its army answers to no King.
    {"ArmyOfAnOrphanPlan",
     [](AgentTreeCheckTest& t) {
         qvtest::CKingTestPlan* plan = t.Plan();
         CLandUnit* army = t.Army(2);
         plan->armies.AddTail(army);
         SetCommandingAgent(army, plan);
         t.king->RemoveChild(plan);
         plan->parent = nullptr;
     },
     {Kind::DeadCommander},
     "in no King's tree"},
    {"ProvinceOfADeletedPlan",
     [](AgentTreeCheckTest& t) {
         qvtest::CKingTestPlan* plan = t.Plan();
         ProvinceArray[3].ai_agent = plan->GetId();
         t.king->RemoveChild(plan);
         delete plan;
     },
     {Kind::DeadHolder},
     "province 3 "},
    {"ArmyListedByTwoPlans",
     [](AgentTreeCheckTest& t) {
         qvtest::CKingTestPlan* first = t.Plan();
         qvtest::CKingTestPlan* second = t.Plan();
         CLandUnit* army = t.Army(2);
         first->armies.AddTail(army);
         second->armies.AddTail(army);
         SetCommandingAgent(army, second);
     },
     {Kind::TwoCommanders},
     "is listed by"},
    // Still listed by the King once a plan took it: two agents.
    {"ArmyTakenWithoutTheKingReleasingIt",
     [](AgentTreeCheckTest& t) {
         qvtest::CKingTestPlan* plan = t.Plan();
         CLandUnit* army = t.Army(3);
         t.king->armies.AddTail(army);
         plan->armies.AddTail(army);
         SetCommandingAgent(army, plan);
     },
     {Kind::TwoCommanders},
     "King"},
    // A list entry that is no country's unit is reported without being read.
    {"ListedUnitNoCountryHas",
     [](AgentTreeCheckTest& t) {
         qvtest::CKingTestPlan* plan = t.Plan();
         CLandUnit* army = t.Army(2);
         plan->armies.AddTail(army);
         army->GetOwner()->units.Remove(army);
     },
     {Kind::UnknownUnit},
     "lists a unit that no country has"},
};

TEST_P(AgentTreeFaultsTest, EachFaultIsReportedOnce)
{
    const CFaultCase& c = GetParam();
    CLandUnit* kept = Army(1);
    Command(king, king->armies, kept);
    qvtest::CKingTestPlan* holder = Plan();
    CLandUnit* planned = Army(2);
    Command(holder, holder->armies, planned);
    ProvinceArray[1].ai_agent = king->GetId();
    ProvinceArray[2].ai_agent = holder->GetId();

    c.make(*this);

    const std::vector<CAgentTreeFault> faults = CheckAgentTrees();
    EXPECT_EQ(Kinds(faults), c.kinds);
    if (!faults.empty()) {
        EXPECT_NE(faults[0].text.find(c.text), std::string::npos) << faults[0].text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AgentTreeFaultsTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<CFaultCase>& info) { return std::string(info.param.name); });

// The sample world: U00 annexes its puppet U01 on day 20. U01's King stops, its agents are
// destroyed, and its units and provinces answer to none of them then or at any later month end.
using AnnexationTearDownTest = qvtest::SampleWorldTest;

TEST_F(AnnexationTearDownTest, TheAnnexedCountrysKingIsTornDownCleanly)
{
    HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 75, "");
    options.seed = 1;
    int32_t startHour = 0;
    bool annexed = false;
    int32_t month = -1, checks = 0;
    std::vector<std::string> faults;
    std::vector<CObjectId> agentIds;
    int32_t agentsBefore = 0, unitsBefore = 0;
    const CCountry* gone = nullptr;
    options.beforeDays = [&](const HeadlessSummary& s) { startHour = s.startDate.TotalHours(); };
    auto check = [&](const char* when) {
        for (const CAgentTreeFault& f : CheckAgentTrees())
            faults.push_back(std::string(when) + ": " + f.text);
        ++checks;
    };
    options.afterFrame = [&] {
        if (!GameTimer)
            return;
        const uint32_t master = GetCountryIdByTag("U00");
        const uint32_t puppet = GetCountryIdByTag("U01");
        if (!annexed && GameTimer->date.TotalHours() >= startHour + 20 * 24) {
            annexed = true;
            auto* ai = dynamic_cast<CAICountry*>(GetCountry(puppet));
            ASSERT_TRUE(ai && ai->GetKing() && ai->GetKing()->IsActive());
            gone = ai;
            for (CAIAgent* agent : ListLiveAgents())
                if (agent->GetCountry() == ai)
                    agentIds.push_back(agent->GetId());
            agentsBefore = int32_t(agentIds.size());
            unitsBefore = ai->units.GetCount();
            check("before");
            GetCountry(master)->AnnexCountry(puppet, false, false);
            EXPECT_EQ(GetCountry(puppet), nullptr);
            for (CAIAgent* agent : ListLiveAgents())
                EXPECT_NE(agent->GetCountry(), gone) << agent->GetTypeName() << " of the annexed country lives on";
            for (const CObjectId& id : agentIds)
                EXPECT_EQ(FindAIAgent(id), nullptr);
            check("at the annexation");
        }
        const int32_t now = GameTimer->date.year * 12 + GameTimer->date.month;
        if (month >= 0 && now != month && annexed)
            check("at a month end");
        month = now;
    };
    const HeadlessSummary s = RunHeadless(options);
    ASSERT_TRUE(s.started) << s.startError;
    ASSERT_TRUE(annexed);
    // The puppet had a working tree and an army to hand over.
    EXPECT_GE(agentsBefore, 5);
    EXPECT_GE(unitsBefore, 1);
    EXPECT_GE(checks, 3);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

}  // namespace
