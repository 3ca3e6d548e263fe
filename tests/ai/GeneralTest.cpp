// The General: its two best candidates, their adoption under the plan limit and the King's invasion
// count, and the templates it deletes when it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/AIGeneral.h"
#include "ai/king/KingFixture.h"
#include "ai/plans/AIForcePlan.h"
#include "map/GraphNode.h"

namespace {

/** A plan of a chosen type and score that notes its start and its end. */
class CScoredPlan : public CAIForcePlan {
public:
    CScoredPlan(CAIAgent* king, float score, int32_t type, std::vector<CScoredPlan*>* deleted)
        : CAIForcePlan(king), type_(type), deleted_(deleted)
    {
        priority = score;
    }
    ~CScoredPlan() override
    {
        if (deleted_)
            deleted_->push_back(this);
    }
    int32_t GetPlanType() const override { return type_; }
    void Start() override { CAIAgent::Start(); }
    void Cancel() override { cancelled = 1; }
    void Init(CProvince* province, void*) override { target = province; }

private:
    int32_t type_;
    std::vector<CScoredPlan*>* deleted_;
};

class GeneralTest : public qvtest::KingFixture {
protected:
    void SetUp() override
    {
        KingFixture::SetUp();
        king->active = 1;
        general = new CAIGeneral(king);
        general->SetParent(king);
        king->AddChild(general);
        general->StartForNode(P(1).graph_node);
    }
    CScoredPlan* Plan(float score, int32_t type = 16)
    {
        auto* p = new CScoredPlan(king, score, type, &deleted);
        p->SetParent(general);
        return p;
    }
    bool WasDeleted(CScoredPlan* p) const
    {
        for (CScoredPlan* d : deleted)
            if (d == p)
                return true;
        return false;
    }
    CAIGeneral* general = nullptr;
    std::vector<CScoredPlan*> deleted;
};

TEST_F(GeneralTest, KeepsTheTwoBestCandidatesBestFirst)
{
    CScoredPlan* a = Plan(5.0f);
    CScoredPlan* b = Plan(3.0f);
    ASSERT_TRUE(general->AddCandidate(a));
    ASSERT_TRUE(general->AddCandidate(b));
    // Below both: not kept, the caller keeps it.
    CScoredPlan* low = Plan(1.0f);
    EXPECT_FALSE(general->AddCandidate(low));
    EXPECT_EQ(general->candidateCount, 2);
    EXPECT_EQ(general->candidates[0], a);
    EXPECT_EQ(general->candidates[1], b);
    // Between them: the second is pushed out and deleted.
    CScoredPlan* mid = Plan(4.0f);
    EXPECT_TRUE(general->AddCandidate(mid));
    EXPECT_EQ(general->candidateCount, 2);
    EXPECT_EQ(general->candidates[0], a);
    EXPECT_EQ(general->candidates[1], mid);
    EXPECT_EQ(general->candidates[2], nullptr);
    EXPECT_TRUE(WasDeleted(b));
    // An equal score stays behind the older candidate.
    CScoredPlan* tie = Plan(5.0f);
    EXPECT_TRUE(general->AddCandidate(tie));
    EXPECT_EQ(general->candidates[0], a);
    EXPECT_EQ(general->candidates[1], tie);
    delete low;
}

TEST_F(GeneralTest, AdoptsUpToTheLimitAndReplacesOnlyAWeakerPlan)
{
    struct Case {
        const char* name;
        int32_t invasions;
        std::vector<float> children;
        std::vector<float> candidates;
        int32_t adopted;
        bool weakestCancelled;
    };
    const Case cases[] = {
        {"room for both", 0, {}, {4.0f, 3.0f}, 2, false},
        {"four invasions running", 4, {}, {4.0f, 3.0f}, 0, false},
        {"full: one better than the weakest", 0, {2.0f, 6.0f}, {4.0f, 3.0f}, 1, true},
        {"full: none better", 0, {5.0f, 6.0f}, {4.0f, 3.0f}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        king->invasion_count = c.invasions;
        std::vector<CScoredPlan*> children;
        for (float s : c.children) {
            CScoredPlan* p = Plan(s);
            general->AddChild(p);
            children.push_back(p);
        }
        std::vector<CScoredPlan*> offered;
        for (float s : c.candidates) {
            offered.push_back(Plan(s));
            ASSERT_TRUE(general->AddCandidate(offered.back()));
        }
        general->ProcessCandidates();
        int32_t adopted = 0;
        for (CScoredPlan* p : offered)
            if (general->children.Contains(p)) {
                ++adopted;
                EXPECT_TRUE(p->IsActive());
            } else {
                EXPECT_TRUE(WasDeleted(p));
            }
        EXPECT_EQ(adopted, c.adopted);
        EXPECT_EQ(general->candidateCount, 0);
        if (!children.empty()) {
            EXPECT_EQ(children[0]->IsCancelled(), c.weakestCancelled);
        }
        // Clean slate for the next case.
        std::vector<CAIAgent*> left;
        for (auto* n = general->children.head; n; n = n->next)
            if (!n->removed)
                left.push_back(n->value);
        for (CAIAgent* a : left) {
            general->children.Remove(a);
            delete a;
        }
    }
}

TEST_F(GeneralTest, EvaluatesATargetOnceAndStopsWithoutTemplates)
{
    ASSERT_NE(general->templates[1], nullptr);
    CAIPlan* first = general->templates[1];
    // The invasion template turns down an inland province of its own: no candidate, same template.
    EXPECT_FALSE(general->EvaluateTarget(1, &P(2)));
    EXPECT_EQ(general->templates[1], first);

    // A template that always scores: it becomes the candidate and a fresh copy replaces it.
    delete general->templates[0];
    general->templates[0] = Plan(2.0f);
    CAIPlan* scoring = general->templates[0];
    EXPECT_TRUE(general->EvaluateTarget(0, &P(9)));
    EXPECT_EQ(general->candidates[0], scoring);
    EXPECT_NE(general->templates[0], scoring);
    // A province already a candidate's target is not weighed again.
    EXPECT_FALSE(general->EvaluateTarget(1, &P(9)));

    general->Stop();
    EXPECT_EQ(general->templates[0], nullptr);
    EXPECT_EQ(general->templates[1], nullptr);
    EXPECT_FALSE(general->EvaluateTarget(1, &P(3)));
}

TEST_F(GeneralTest, AnArmyNoPlanTakesIsOnlyWatched)
{
    CLandUnit* army = KingArmy(2, 1);
    EXPECT_FALSE(general->AssignArmy(army));
    EXPECT_TRUE(general->units.Contains(army));
    EXPECT_NE(GetCommandingAgent(army), general);
}

TEST_F(GeneralTest, TheSweepOfLeftOverAgentsLetsACancelledGeneralDeleteItsCandidates)
{
    // Cancelled, the general waits for its kill with its candidates, which name it as their parent
    // but are no children of it: each must be deleted once, by the general.
    CScoredPlan* a = Plan(5.0f);
    CScoredPlan* b = Plan(3.0f);
    ASSERT_TRUE(general->AddCandidate(a));
    ASSERT_TRUE(general->AddCandidate(b));
    general->Cancel();
    ASSERT_FALSE(king->children.Contains(general));
    ASSERT_TRUE(IsLiveAgent(general));
    DeleteAgentsLeftBy(home);
    // The King went in the sweep too.
    EXPECT_FALSE(IsLiveAgent(king));
    king = nullptr;
    EXPECT_EQ(std::count(deleted.begin(), deleted.end(), a), 1);
    EXPECT_EQ(std::count(deleted.begin(), deleted.end(), b), 1);
    for (CAIAgent* agent : ListLiveAgents())
        EXPECT_NE(agent->country, home);
}

}  // namespace
