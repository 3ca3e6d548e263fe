// The King: the root of a computer-led country's agent tree, owned by the country. It starts its
// subordinates, holds the units and provinces nobody else commands, keeps five pools and the task
// market in which plans ask for units, pool amounts and provinces, its war targets and one General
// per land mass, and runs the country's land-war decisions on its wake-ups.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"
#include "ai/AIForceHolder.h"
#include "ai/UnitListMembers.h"
#include "ai/king/UnitTask.h"
#include "core/Format.h"
#include "core/LinkedList.h"

class AITransportMinister;
class CAIAdmiral;
class CAIAirCommander;
class CAIDiplomacyMinister;
class CAIEconomyMinister;
class CAIFrontPlan;
class CAIGarrisonAIPlan;
class CAIGeneral;
class CAIProductionMinister;
class CAIResearchMinister;
class CGraphNode;
struct CNodePowers;

/** An entry of the King's war preparations. */
struct CAIWarTarget {
    int32_t country = 0;
    float weight = 0.0f;
    bool operator==(const CAIWarTarget& other) const { return country == other.country && weight == other.weight; }
};

class CAIKing : public CAIForceHolder<CAIAgent> {
public:
    static constexpr int32_t kRequestKinds = kAIUnitTaskKinds;
    /** The hub types the King hears, subscribed in this order. */
    static constexpr int32_t kHubTypes[4] = {23, 22, 26, 25};

    explicit CAIKing(CCountry* kingCountry) : CAIForceHolder<CAIAgent>(kingCountry) {}
    /** Clears every province still held by it and frees the tasks. */
    ~CAIKing() override;

    /** Task distribution (180) while active and the owner-area event (291) are consumed. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** The wake-up: a new transport minister when needed, war targets pruned, units collected,
     *  pending kinds scheduled, foreign armies counted, the land-war decisions; then the next one. */
    void OnTimer(uint32_t param) override;
    void OnArmyMoved(CLandUnit* army) override { OnArmyCombatEnded(army); }
    void OnFleetMoved(CNavalUnit* fleet) override { OnFleetCombatEnded(fleet); }
    void OnArmyCombatEnded(CLandUnit* army) override;
    void OnFleetCombatEnded(CNavalUnit* fleet) override;
    void OnProvinceControlChanged(CCountry* previous, CProvince* province) override;
    void OnProvinceOwnerChanged(CCountry* previous, CProvince* province) override;
    void OnPeace(CCountry* a, CCountry* b) override;
    void OnWar(CCountry* a, CCountry* b) override;
    /** Unsubscribes, stops the children, frees the units, pools, war targets and fronts. */
    void Stop() override;
    /** Creates and starts the subordinates in order, hands out units and provinces, then the first
     *  wake-up an hour ahead. Host only: a client's King stays inactive. */
    void Start() override;
    CAIAgent* GetOwner() override { return this; }
    bool IsKing() const override { return true; }
    const char* GetTypeName() const override { return "King"; }
    /** A General leaves `generals`; a finished child is released, a cancelled one only removed. */
    void OnChildFinished(CAIAgent* child) override;
    void OnChildCancelled(CAIAgent* child) override;

    // The five pools; pool 1 is manpower, kept within the country's manpower.
    float GetPool0() const override { return pool0; }
    void AddToPool0(float amount) override;
    void TakeFromPool0(float amount) override { pool0 -= amount; }
    float GetPool1() const override { return pool1; }
    void AddToPool1(float amount) override;
    void TakeFromPool1(float amount) override { pool1 -= amount; }
    float GetPool2() const override { return pool2; }
    void AddToPool2(float amount) override;
    void TakeFromPool2(float amount) override { pool2 -= amount; }
    float GetPool3() const override { return pool3; }
    void AddToPool3(float amount) override;
    void TakeFromPool3(float amount) override { pool3 -= amount; }
    float GetPool4() const override { return pool4; }
    void AddToPool4(float amount) override;
    void TakeFromPool4(float amount) override { pool4 -= amount; }

    // Unit intake
    /** Refuses a unit being destroyed; hands a unit bound overseas to the transport minister. */
    bool AssignArmy(CLandUnit* army) override { return TakeArmy(army, true); }
    /** To the active air commander when there is one, else kept. */
    bool AssignAirUnit(CAirUnit* air) override;
    /** Transports to the transport minister, warships to the Admiral, an empty fleet to nobody. */
    bool AssignFleet(CNavalUnit* fleet) override;
    // Provinces: both lists are `provinces`; the King's holding is the province's holding agent.
    CLinkedList<CProvince*>* GetProvinceList() override { return &provinces; }
    void ReceiveProvince(CProvince*) override {}
    /** Whether the King holds it; changes nothing. */
    bool ReleaseProvince(CProvince* province) override;
    CLinkedList<CProvince*>* GetPortProvinceList() override { return &provinces; }
    void ReceivePortProvince(CProvince*) override {}
    bool ReleasePortProvince(CProvince* province) override { return ReleaseProvince(province); }

    // The King's own operations, in this order.
    /** The fronts; a front is an agent whose first province names its land mass. */
    const CLinkedList<CAIAgent*>& GetFronts() const { return fronts; }
    virtual void RequestPool0(CAIPlan* plan, float amount);
    virtual void RequestPool3(CAIPlan* plan, float amount);
    virtual void RequestPool2(CAIPlan* plan, float amount);
    virtual void RequestPool1(CAIPlan* plan, float amount);
    virtual void RequestPool4(CAIPlan* plan, float amount);
    /** Adds to the plan's army request, or opens one for the target (its target then stays). */
    virtual void RequestArmies(CAIPlan* plan, float amount, CProvince* target, uint32_t extra);
    virtual void RequestAirForces(CAIPlan* plan, float amount, CProvince* target, uint32_t extra);
    /** Adds fleets and transports to the plan's fleet request, or opens one for the province. */
    virtual void RequestFleetTransport(CAIPlan* plan, float amount, int32_t transports, CProvince* target,
                                       uint32_t extra);
    /** Asks for a province near the target; a second request moves the target. */
    virtual void RequestProvince(CAIPlan* plan, CProvince* target);
    virtual void RequestNavalBase(CAIPlan* plan, CProvince* target);
    /** Takes the plan out of every requester list and detaches its tasks (while active). */
    virtual void ForgetPlan(CAIPlan* plan);

    // The task market (ai/king/TaskMarket.cpp)
    /** The plan joins the kind's requester list, ascending by priority, once. */
    void AddPlanRequest(int32_t kind, CAIPlan* plan);
    /** Files the task behind the tasks of equal or higher priority; schedules when processNow. */
    void AddTask(int32_t kind, CAIUnitTask* task, bool processNow);
    /** One distribution event (180) of the kind an hour ahead, unless one is pending. */
    void RequestTaskProcessing(int32_t kind);
    /** The distribution of one kind; kinds 1 and 7 are never served. */
    void ProcessTasks(int32_t kind);
    const CLinkedList<CAIUnitTask*>& GetTaskList(int32_t kind) const { return task_lists[kind]; }
    const CLinkedList<CAIPlan*>& GetRequests(int32_t kind) const { return requests[kind]; }
    const CLinkedList<CAIPlan*>& GetRequesterList(int32_t kind) const { return requests[kind]; }

    /** The fronts on the node: a front lies on the node of its first province that has one. */
    int32_t CountFrontsOn(const CGraphNode* node) const;

    // Front building (ai/fronts/FrontBuilding.cpp).
    /** Decides which provinces form fronts and which armies serve them. */
    void BuildFronts();

    // What the hub tells the King directly.
    void OnBattleInProvince(CProvince*) {}
    void OnCoastalLinkAdded(CGraphNode*) {}
    void OnCoastalLinkRemoved(CGraphNode*) {}
    /** While active: a General for the new land mass. */
    void OnGraphNodeAdded(CGraphNode* node);
    /** Cancels every General that commands the node, active or not. */
    void OnGraphNodeRemoved(CGraphNode* node);

    // Generals, land command and territory (ai/king/Territory.cpp)
    /** The first General of the node; null when none. */
    CAIGeneral* FindGeneral(const CGraphNode* node) const;
    /** A General for the node unless it has one: first for the capital's node, else last. */
    void AddGeneral(CGraphNode* node);
    /** Cancels the node's first General; false when none. */
    bool CancelGeneral(const CGraphNode* node);
    /** The army joins the King's; its orders are called off unless the King is starting in a
     *  loaded game, whose marches go on as they were saved. */
    bool TakeArmy(CLandUnit* army, bool cancelOrders);
    /** The General of the army's node, else the nearest one, takes the army. */
    bool AssignArmyToGeneral(CLandUnit* army);
    bool AssignFleetToAdmiral(CNavalUnit* fleet);
    /** Units without agent go to the King, the transport minister or the Admiral. */
    void CollectUnassignedUnits();
    /** In peace: exiled units march home or are disbanded, fleets without a base are disbanded. */
    void SendUnitsHome();
    /** Gives back expeditionary forces beyond the country's share. */
    void ReturnForeignUnits();
    /** At war: provinces of allies in quiet land masses go back to their owners. */
    void HandBackAlliedProvinces();
    /** Under a human player's military control: the deployment pool's untargeted entries. */
    void DeployDirectly();
    /** Rebuilds `foreign_armies` and the division counts. */
    void CountForeignArmies();
    /** Days to the next wake-up: 1 at war or in a combat scenario, else 1 to 7. */
    int32_t GetWakeUpDelay() const;
    /** Queues the owner-area event (291) to the King itself. */
    void PostAddOwnerArea();

    // Invasion set-up (ai/king/InvasionSetUp.cpp).
    /** At most one new seaborne invasion per wake-up: target, staging port and armies, handed to
     *  the transport minister. */
    void SetUpInvasion();
    /** Distance from the target to the nearest usable staging port; 10000.0 when there is none. */
    float GetStagingDistance(const CProvince* target) const;
    /** Divisions the node would need against the hostile divisions next to it. */
    int32_t GetNodeShortfall(const CGraphNode* node) const;
    /** An allied computer-led area bordering an enemy that lacks divisions; null when none. */
    CGraphNode* FindAlliedNodeNeedingHelp() const;
    /** The Admiral's attack fleet for the province; null without an Admiral. */
    CNavalUnit* FindAttackFleetFor(int32_t provinceId) const;

    // Deployment and distribution of land forces (ai/king/LandDeployment.cpp).
    /** Per land mass: new divisions into garrison armies, paratroopers to air bases, idle armies to
     *  their front or the garrisons, then fronts and garrisons balanced while it borders an enemy. */
    void DistributeLandForces();
    /** The air-base province of the province's graph node nearest to it, one bordering an enemy
     *  counting 15 further; null when none. */
    CProvince* FindAirBaseNear(int32_t provinceId) const;

    // Division requests, armies abroad and shipping (ai/king/ArmiesAbroad.cpp).
    /** A panicking front's request: armies of the node's other agents, nearest first, never more
     *  divisions than asked; the number given. */
    int32_t RequestDivisions(int32_t count, CAIFrontPlan* front, int32_t provinceId);
    /** Idle armies on another country's ground go to a dominant ally, a front there, or home. */
    void HandOverArmiesAbroad();
    /** 0 shipped, 1 already there, 2 the transport minister refused, 3 no active minister or the
     *  army cannot take orders. */
    int32_t ShipArmy(CLandUnit* army, int32_t provinceId, uint8_t flag);
    /** The agent base's shipping in a sea transport plan stays callable beside the King's. */
    using CAIAgent::ShipArmy;
    /** The army marches, is redeployed or is shipped to the nearest province of the country. */
    void BringArmyHome(CLandUnit* army);

    // War preparations: the wars the King means to fight, by weight (ai/king/WarTargets.cpp).
    const CLinkedList<CAIWarTarget>& GetWarTargets() const { return war_targets; }
    /** A country already listed takes the new weight; id 0 is ignored. */
    void SetWarTarget(int32_t countryId, float weight);
    bool HasWarTarget(int32_t countryId) const;
    /** -1.0 when not listed. */
    float GetWarTargetWeight(int32_t countryId) const;
    void RemoveWarTarget(int32_t countryId);
    /** Drops targets gone, fought, allied or guaranteed. */
    void PruneWarTargets();
    /** Half the divisions of war-target land units in the node's provinces, at least 1; 0 for no node. */
    int32_t CountWarTargetDivisions(const CGraphNode* node) const;
    /** The divisions wanted to take or hold the province: 1, or 3 and more. */
    int32_t EstimateRequiredDivisions(CProvince* province) const;
    /** The same, reading the powers of the province's node from `powers` (taken at its first use for
     *  that node), for estimates of many provinces in a row while the world stands still. */
    int32_t EstimateRequiredDivisions(CProvince* province, CNodePowers& powers) const;
    /** Null before the start, after the stop and once the minister left the King's children. */
    CAIDiplomacyMinister* GetDiplomacyMinister() const;
    /** Null before the start, after the stop and once the agent left the King's children. */
    CAIGarrisonAIPlan* GetGarrisonAI() const;
    /** Null while the King has none and once it left the King's children. */
    CAIAirCommander* GetAirCommander() const;
    /** Null while the King has none and once it left the King's children. */
    CAIAdmiral* GetAdmiral() const;
    /** Null while the King has none and once it left the King's children. */
    AITransportMinister* GetTransportMinister() const;

    /** Whether a child was found listed among the children, and the list's count and removals then. */
    struct ListedChild {
        const CAIAgent* child = nullptr;
        int32_t count = -1;
        uint32_t removals = 0;
        bool listed = false;
    };

    CUnitList foreign_armies;
    int32_t total_land_divisions = 0;
    int32_t foreign_divisions = 0;
    CLinkedList<CAIWarTarget> war_targets;
    // The children the King keeps by name.
    CAIAirCommander* air_commander = nullptr;
    CAIEconomyMinister* economy_minister = nullptr;
    CAIDiplomacyMinister* diplomacy_minister = nullptr;
    CAIProductionMinister* production_minister = nullptr;
    CAIGarrisonAIPlan* garrison_ai = nullptr;
    AITransportMinister* transport_minister = nullptr;
    CAIResearchMinister* research_minister = nullptr;
    /** Invasion plans running: their start adds one, their stop takes it away. */
    int32_t invasion_count = 0;
    /** Owned; by descending requester priority. */
    CLinkedList<CAIUnitTask*> task_lists[kRequestKinds];
    /** The plans holding something of each kind, ascending by priority. */
    CLinkedList<CAIPlan*> requests[kRequestKinds];
    uint8_t is_distributing = 0;
    float pool0 = 0.0f, pool2 = 0.0f, pool1 = 0.0f, pool3 = 0.0f, pool4 = 0.0f;
    CLinkedList<CProvince*> provinces;
    /** The capital's land mass first. */
    CLinkedList<CAIGeneral*> generals;
    CAIAdmiral* admiral = nullptr;
    // What the getters of the named children last found.
    mutable ListedChild listedDiplomacy, listedGarrison, listedAir, listedAdmiral, listedTransport;
    /** Not owned. */
    CLinkedList<CAIAgent*> fronts;
    /** A distribution event of the kind is scheduled. */
    uint8_t task_pending[kRequestKinds] = {};
    /** What the commanders' army lists hold, for the front building's walk over the country's units. */
    CUnitListMembers commander_lists;
    /** What the Generals' two lists hold, for the walk handing the King's armies to them. */
    CUnitListMembers general_lists;

private:
    /** Wires a new subordinate: parent, id, child, start. */
    void Adopt(CAIAgent* child);
    /** A new transport minister; the old one's units come back and the old one dies. */
    void ReplaceTransportMinister();
    /** The hub-type war and peace reactions' shared tail. */
    void RunLandDecisions();
    /** A top-up of a pool with open tasks schedules their distribution. */
    void OnPoolAdded(int32_t kind);
    /** A front is between the steps of its update. */
    bool IsAnyFrontUpdating() const;
    /** Takes the node's powers as this King's estimates read them. */
    void TakeNodePowers(CNodePowers& powers, const CGraphNode* node) const;
};

/** The King an agent answers to: its owner, when that is a King. */
inline CAIKing* KingOf(CAIAgent* agent)
{
    CAIAgent* owner = agent ? agent->GetOwner() : nullptr;
    return owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr;
}

/** The division base types the King's deployment and war targets tell apart. */
constexpr int32_t kParatrooperDivisionType = 6;
constexpr int32_t kGarrisonDivisionType = 9;

/** Appends one line to `invasions.txt`, dated "%d-%02d-%02d : " with the 0-based month and day while
 *  a game clock runs, then flushed; the file is opened on the first line and kept open, and
 *  nothing happens when it cannot be opened. */
void WriteInvasionLine(const char* text);
/** Closes the file, so that the next line opens it anew (start-up empties it). */
void CloseInvasionLog();

/** One line of the invasion log through the checked formatter: names travel as arguments. */
template <class... Args>
void WriteInvasionLog(const char* format, const Args&... args)
{
    char line[512];
    FormatText(line, sizeof line, format, args...);
    WriteInvasionLine(line);
}
