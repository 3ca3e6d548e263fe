// The King: the root of a computer-led country's agent tree, owned by the country. Its ministers,
// commanders and request markets come with the agents that need them.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIAgent.h"
#include "core/LinkedList.h"

class CGraphNode;

class CAIKing : public CAIAgent {
public:
    static constexpr int32_t kRequestKinds = 10;

    explicit CAIKing(CCountry* kingCountry) : CAIAgent(kingCountry) {}

    /** Active, then its ministers of country management start. */
    void Start() override;
    void Stop() override { CAIAgent::Stop(); }
    CAIAgent* GetOwner() override { return this; }
    bool IsKing() const override { return true; }
    const char* GetTypeName() const override { return "King"; }
    float GetPool1() const override { return pool1; }
    void AddToPool1(float amount) override { pool1 += amount; }
    void TakeFromPool1(float amount) override { pool1 -= amount; }

    /** Queues the plan in the request list of the kind (0 to 9); a kind outside is ignored. */
    void AddPlanRequest(int32_t kind, CAIPlan* plan);
    /** Takes the plan out of every request list. */
    void ForgetPlan(CAIPlan* plan);
    const CLinkedList<CAIPlan*>& GetRequests(int32_t kind) const { return requests[kind]; }

    // What the hub tells the King directly.
    void OnBattleInProvince(CProvince*) {}
    void OnCoastalLinkAdded(CGraphNode*) {}
    void OnCoastalLinkRemoved(CGraphNode*) {}
    void OnGraphNodeRemoved(CGraphNode*) {}

    /** The war-preparation weight toward a country: id 0 is ignored, a known one replaced. */
    void SetWarTarget(int32_t countryId, float weight)
    {
        if (countryId == 0)
            return;
        for (auto& target : warTargets)
            if (target.country == countryId) {
                target.weight = weight;
                return;
            }
        warTargets.push_back({countryId, weight});
    }
    struct WarTarget {
        int32_t country;
        float weight;
    };

    float pool1 = 0.0f;
    CLinkedList<CAIPlan*> requests[kRequestKinds];
    std::vector<WarTarget> warTargets;
};
