// The King: the root of a computer-led country's agent tree, owned by the country. Its ministers,
// commanders and request markets come with the agents that need them.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"
#include "core/LinkedList.h"

class CAIAdmiral;
class CAIAirCommander;
class CAIDiplomacyMinister;
class CAIGarrisonAIPlan;
class CGraphNode;

/** A plan's open request for units, kept in the plan's slot of its kind; owned by the King. */
struct CAIUnitRequest {
    int32_t kind = 0;
    /** Null once the plan is forgotten. */
    CAIPlan* plan = nullptr;
    /** 0 when nothing is wanted any more. */
    float amount = 0.0f;
    int32_t extra = 0;
    /** The target province (armies) or the sea zone (fleet transport). */
    CProvince* province = nullptr;
    int32_t divisions = 0;
};

/** An entry of the King's war preparations. */
struct CAIWarTarget {
    int32_t country = 0;
    float weight = 0.0f;
    bool operator==(const CAIWarTarget& other) const { return country == other.country && weight == other.weight; }
};

class CAIKing : public CAIAgent {
public:
    static constexpr int32_t kRequestKinds = 10;

    explicit CAIKing(CCountry* kingCountry) : CAIAgent(kingCountry) {}
    /** Frees the unit requests. */
    ~CAIKing() override;

    /** Starts, then creates and starts the ministers. */
    void Start() override;
    void Stop() override;
    CAIAgent* GetOwner() override { return this; }
    bool IsKing() const override { return true; }
    const char* GetTypeName() const override { return "King"; }
    float GetPool1() const override { return pool1; }
    void AddToPool1(float amount) override { pool1 += amount; }
    void TakeFromPool1(float amount) override { pool1 -= amount; }

    /** Queues the plan in the request list of the kind (0 to 9); a kind outside is ignored. */
    void AddPlanRequest(int32_t kind, CAIPlan* plan);
    /** Takes the plan out of every request list and frees its unit requests. */
    void ForgetPlan(CAIPlan* plan);
    /** Adds to the plan's army request, or opens one (a negative amount taken as 0). */
    void RequestArmies(CAIPlan* plan, float amount, CProvince* target, int32_t extra);
    /** Adds to the plan's fleet transport request, or opens one for the sea zone. */
    void RequestFleetTransport(CAIPlan* plan, float amount, int32_t divisions, CProvince* seaZone, int32_t flag);
    /** The fronts; a front is an agent whose first province names its land mass. */
    const CLinkedList<CAIAgent*>& GetFronts() const { return fronts; }
    /** The fronts whose first province lies on the node. */
    int32_t CountFrontsOn(const CGraphNode* node) const;
    const CLinkedList<CAIPlan*>& GetRequests(int32_t kind) const { return requests[kind]; }

    // Front building (ai/fronts/FrontBuilding.cpp).
    /** Decides which provinces form fronts and which armies serve them. */
    void BuildFronts();
    /** A front asks for more divisions toward the province; files them as the front's army request
     *  and returns the number asked. */
    int32_t RequestDivisions(int32_t divisions, CAIPlan* front, int32_t provinceId);

    // What the hub tells the King directly.
    void OnBattleInProvince(CProvince*) {}
    void OnCoastalLinkAdded(CGraphNode*) {}
    void OnCoastalLinkRemoved(CGraphNode*) {}
    /** While active: a General for the new land mass. */
    void OnGraphNodeAdded(CGraphNode* node);
    /** Cancels every General that commands the node, active or not. */
    void OnGraphNodeRemoved(CGraphNode* node);

    // War preparations: the wars the King means to fight, by weight.
    const CLinkedList<CAIWarTarget>& GetWarTargets() const { return war_targets; }
    /** A country already listed takes the new weight; id 0 is ignored. */
    void SetWarTarget(int32_t countryId, float weight);
    bool HasWarTarget(int32_t countryId) const;
    /** 0 when not listed. */
    float GetWarTargetWeight(int32_t countryId) const;
    void RemoveWarTarget(int32_t countryId);
    /** Half the divisions of war-target land units in the node's provinces, at least 1; 0 for no node. */
    int32_t CountWarTargetDivisions(const CGraphNode* node) const;
    /** Null before the start, after the stop and once the minister left the King's children. */
    CAIDiplomacyMinister* GetDiplomacyMinister() const;
    /** Null before the start, after the stop and once the agent left the King's children. */
    CAIGarrisonAIPlan* GetGarrisonAI() const;
    /** Null while the King has none and once it left the King's children. */
    CAIAirCommander* GetAirCommander() const;
    /** Null while the King has none and once it left the King's children. */
    CAIAdmiral* GetAdmiral() const;

    float pool1 = 0.0f;
    /** Invasion plans running: their start adds one, their stop takes it away. */
    int32_t invasion_count = 0;
    /** Not owned. */
    CLinkedList<CAIAgent*> fronts;
    /** Owned; one per open plan request of kinds 5 and 6. */
    CLinkedList<CAIUnitRequest*> unit_requests;
    CLinkedList<CAIPlan*> requests[kRequestKinds];
    CLinkedList<CAIWarTarget> war_targets;
    /** One of the children. */
    CAIDiplomacyMinister* diplomacy_minister = nullptr;
    /** One of the children. */
    CAIGarrisonAIPlan* garrison_ai = nullptr;
    /** One of the children. */
    CAIAirCommander* air_commander = nullptr;
    /** One of the children. */
    CAIAdmiral* admiral = nullptr;
};
