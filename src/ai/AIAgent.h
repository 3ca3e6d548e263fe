// The roots of the computer opponent's agent tree: an addressable object that turns its AI ticks
// into OnTimer calls, the agent with its country, parent, children and watched units, and the peon
// that works for an owner. Plans, the King, ministers and commanders derive from these.
#pragma once
#include <cstdint>
#include <vector>

#include "core/LinkedList.h"
#include "core/RegisteredReceiver.h"
#include "units/UnitList.h"

class CAIAgent;
class CAIPeon;
class CAIPlan;
class CAirUnit;
class CAlliance;
class CCountry;
class CKVEvent;
class CLandUnit;
class CNavalUnit;
class CPathFinder;
class CProvince;
class CUnit;

/** Receives AI ticks (172) and answers the 37 hub hooks; the hooks do nothing unless overridden. */
class CAIObject : public CRegisteredReceiver {
public:
    CAIObject() = default;
    /** Nulls every hub subscription naming it, so that no walk reaches a dead object. */
    ~CAIObject() override;

    /** A tick calls OnTimer while active and is consumed (3) either way; other types answer 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** Agents run on the host alone and are rebuilt at each start. */
    bool IsTransient() const override { return true; }
    virtual bool IsActive() const { return true; }
    virtual void OnTimer(uint32_t param) { (void)param; }

    /** Its OnArmyMoved only reads the world: a walk of the army moves may pass it by. */
    virtual bool IgnoresArmyMoves() const { return false; }
    // The hub's hooks, in hub order (types in brackets).
    virtual void OnArmyMoved(CLandUnit*) {}           // 0
    virtual void OnFleetMoved(CNavalUnit*) {}         // 1
    virtual void OnArmyStopped(CLandUnit*) {}         // 3
    virtual void OnFleetStopped(CNavalUnit*) {}       // 4
    virtual void OnArmyArrived(CLandUnit*) {}         // 6
    virtual void OnFleetArrived(CNavalUnit*) {}       // 7
    virtual void OnArmyDeleted(CLandUnit*) {}         // 9
    virtual void OnFleetDeleted(CNavalUnit*) {}       // 10
    virtual void OnAirUnitMoved(CAirUnit*) {}         // 2
    virtual void OnAirUnitStopped(CAirUnit*) {}       // 5
    virtual void OnAirUnitArrived(CAirUnit*) {}       // 8
    virtual void OnAirUnitDeleted(CAirUnit*) {}       // 11
    virtual void OnUnusedUnitHook20(CUnit*) {}
    virtual void OnUnusedUnitHook21(CUnit*) {}
    virtual void OnUnusedUnitHook22(CUnit*) {}
    virtual void OnArmyCombatStarted(CLandUnit*) {}   // 15
    virtual void OnFleetCombatStarted(CNavalUnit*) {} // 16
    virtual void OnAirCombatStarted(CAirUnit*) {}     // 17
    virtual void OnArmyCombatEnded(CLandUnit*) {}     // 18
    virtual void OnFleetCombatEnded(CNavalUnit*) {}   // 19
    virtual void OnAirCombatEnded(CAirUnit*) {}       // 20
    /** Outcome 0 won, 1 lost, 2 undecided. */
    virtual void OnCombatResult(CUnit*, class Combat*, int32_t outcome) { (void)outcome; }  // 21
    virtual void OnUnusedHook30(void*, void*, void*, void*) {}
    virtual void OnProvinceControlChanged(CCountry* previous, CProvince*) { (void)previous; }  // 25
    virtual void OnProvinceOwnerChanged(CCountry* previous, CProvince*) { (void)previous; }    // 26
    virtual void OnPlaceholderArmyRaised(CProvince*) {}                                          // 27
    virtual void OnConvoyRaided(CCountry* convoyOwner, CProvince*) { (void)convoyOwner; }      // 36
    virtual void OnUnusedHook35(void*, void*) {}
    virtual void OnPeace(CCountry*, CCountry*) {}                // 22
    virtual void OnWar(CCountry*, CCountry*) {}                  // 23
    virtual void OnAllianceChanged(CCountry*, CAlliance*) {}     // 29, 30
    virtual void OnUnusedHook39(void*, void*) {}
    virtual void OnUnusedHook40(void*, void*) {}
    virtual void OnUnusedHook41(void*, void*) {}
    virtual void OnUnusedHook42(void*, void*) {}
    virtual void OnUnusedHook43(void*, void*) {}
    /** Category 0 air, 1 navy, 2 army. */
    virtual void OnLeaderArrived(CCountry*, int32_t category) { (void)category; }  // 35

    /** Schedules a local tick for this object, days or hours from the current game date. */
    void PostAITick(uint32_t days, uint32_t param);
    void PostAITickHours(int32_t hours, uint32_t param);
    /** Hub membership: at the head when atHead (agents pass their IsPlan). */
    void Subscribe(int32_t type, bool atHead);
    /** Nulls the first entry of the type naming this object. */
    void Unsubscribe(int32_t type);

    /** Hub entries naming this object, at least: none means no hub list needs a walk when it goes. */
    uint32_t hubEntries = 0;
};

/** The agent: country, life-cycle flags, parent, owned children and the units it watches. */
class CAIAgent : public CAIObject {
public:
    explicit CAIAgent(CCountry* country);
    /** Destroys the children still listed; the watched units are only forgotten. */
    ~CAIAgent() override;

    /** A kill event (173) destroys the object it names; anything else goes to the object base. */
    int32_t HandleEvent(CKVEvent* event) override;
    bool IsActive() const override { return active != 0; }

    virtual void SetParent(CAIAgent* newParent);
    virtual void Stop();
    virtual void PostKill();
    virtual void Abort() { Cancel(); }
    virtual void Start() { active = 1; }
    virtual void Finish();
    virtual void Cancel();
    /** 0 ordered, 1 already there or halted, 2 no path, 3 the unit cannot take orders now. */
    virtual int32_t SendUnit(CUnit* unit, CProvince* target, int32_t stepsToDrop);
    virtual CLandUnit* ChooseArmy(CLandUnit* army) { return army; }
    virtual CNavalUnit* ChooseFleet(CNavalUnit* fleet) { return fleet; }
    virtual CUnit* ChooseUnit(CUnit* unit) { return unit; }
    virtual CAIAgent* GetOwner() = 0;
    virtual bool IsKing() const { return false; }
    virtual bool IsPlan() const { return false; }
    virtual CAIPlan* AsPlan() { return nullptr; }
    virtual const char* GetTypeName() const { return "Agent"; }
    virtual CAIPeon* AsPeon() { return nullptr; }
    virtual bool IsPeon() const { return false; }
    virtual bool IsFront() const { return false; }
    virtual bool IsGarrisonAI() const { return false; }
    virtual bool IsTransportMinister() const { return false; }
    virtual void AddChild(CAIAgent* child) { children.AddTail(child); }
    virtual void RemoveChild(CAIAgent* child) { children.Remove(child); }
    virtual void Reserved68(uint32_t) {}
    virtual void DropChild(CAIAgent* child);
    virtual bool IsLosingBattle() const { return false; }
    virtual void OnChildFinished(CAIAgent* child) { DropChild(child); }
    virtual void OnChildCancelled(CAIAgent* child) { DropChild(child); }
    virtual void Reserved73(uint32_t) {}
    virtual void Reserved74(uint32_t) {}
    virtual void Reserved75(uint32_t) {}
    virtual void Reserved76(uint32_t) {}
    virtual void Reserved77(uint32_t) {}
    virtual void Reserved78(uint32_t) {}
    virtual void Reserved79(uint32_t) {}
    virtual void Reserved80(uint32_t) {}
    virtual void Reserved81(uint32_t) {}
    virtual void Reserved82(uint32_t) {}
    virtual void Reserved83(uint32_t) {}
    // The five pools; pool 1 carries manpower.
    virtual float GetPool0() const { return 0.0f; }
    virtual void AddToPool0(float) {}
    virtual void TakeFromPool0(float) {}
    virtual float GetPool1() const { return 0.0f; }
    virtual void AddToPool1(float) {}
    virtual void TakeFromPool1(float) {}
    virtual float GetPool2() const { return 0.0f; }
    virtual void AddToPool2(float) {}
    virtual void TakeFromPool2(float) {}
    virtual float GetPool3() const { return 0.0f; }
    virtual void AddToPool3(float) {}
    virtual void TakeFromPool3(float) {}
    virtual float GetPool4() const { return 0.0f; }
    virtual void AddToPool4(float) {}
    virtual void TakeFromPool4(float) {}
    /** A unit that can take orders joins the list, and this agent heads the unit's watchers. */
    virtual void WatchUnit(CUnit* unit);
    virtual void ReleaseAllUnits();
    virtual bool HasUnit(CUnit* unit) { return units.Contains(unit); }
    virtual void RemoveUnit(CUnit* unit) { units.Remove(unit); }
    virtual void AddUnit(CUnit* unit) { units.AddHead(unit); }
    virtual bool Reserved104() { return false; }
    virtual CUnitList* GetArmyList() { return nullptr; }
    /** The army is offered; true when the agent took it. */
    virtual bool AssignArmy(CLandUnit*) { return false; }
    virtual void ReleaseArmy(CLandUnit*) {}
    virtual bool Reserved108() { return false; }
    virtual CUnitList* GetAirList() { return nullptr; }
    virtual bool AssignAirUnit(CAirUnit*) { return false; }
    virtual void ReleaseAirUnit(CAirUnit*) {}
    virtual bool Reserved112() { return false; }
    virtual CUnitList* GetFleetList() { return nullptr; }
    virtual bool AssignFleet(CNavalUnit*) { return false; }
    virtual void ReleaseFleet(CNavalUnit*) {}
    virtual CLinkedList<CProvince*>* GetProvinceList() { return nullptr; }
    virtual void ReceiveProvince(CProvince*) {}
    virtual bool ReleaseProvince(CProvince*) { return false; }
    virtual CLinkedList<CProvince*>* GetPortProvinceList() { return nullptr; }
    virtual void ReceivePortProvince(CProvince*) {}
    virtual bool ReleasePortProvince(CProvince*) { return false; }

    /** Days for the next wake-up, shortened by the AI aggressiveness; never below 1. */
    static int32_t RandomDelay(int32_t min, int32_t max);

    // Unit hand-over
    bool OfferUnitTo(CAIAgent* agent, CUnit* unit);
    /** Offers each unit not being deleted until the first refusal; an empty list gives true. */
    bool OfferUnitsTo(CAIAgent* agent, CUnitList& list);
    /** Takes command of the unit from its previous agent (none when this one has ended). */
    void AssignUnit(CUnit* unit);
    // Province responsibility
    void TransferProvince(CAIAgent* target, CProvince* province);
    void TransferPortProvince(CAIAgent* target, CProvince* province);
    void AssignPortProvince(CProvince* province);
    // Pools
    void TransferPool0(CAIAgent* plan, float amount);
    void TransferPool1(CAIAgent* agent, float amount);
    void TransferPool2(CAIAgent* agent, float amount);
    void TransferPool3(CAIAgent* agent, float amount);
    void TransferPool4(CAIAgent* agent, float amount);
    // Movement (codes as SendUnit)
    int32_t SendUnitAvoidingEnemies(CUnit* unit, CProvince* target, int32_t stepsToDrop);
    int32_t SendArmyAvoidingEnemies(CUnit* unit, CProvince* target, int32_t stepsToDrop);
    int32_t SendFleetAvoidingEnemies(CUnit* unit, CProvince* target, int32_t stepsToDrop);
    int32_t MoveAlongPath(CUnit* unit, CProvince* target, CPathFinder& finder, int32_t stepsToDrop);
    /** Stops a moving unit without letting the cancellation reach this agent through it. */
    void HaltUnit(CUnit* unit);
    /** Stops the unit where it stands and clears its task, by the move-cancel every machine hears;
     *  nothing is sent for a unit that stands so already. */
    static void StopUnit(CUnit* unit);
    /** Whether the unit should go to the province by strategic redeployment rather than march. */
    bool ShouldRedeployStrategically(CUnit* unit, int32_t targetId);
    // Merging
    /** Merges into the unit this agent's units of its kind standing with it and bound alike. */
    bool MergeUnitsAt(CUnit* unit, CUnitList* list);
    bool MergeAtByKind(CUnit* unit);
    bool MergeArmiesAt(CLandUnit* army);
    bool MergeFleetsAt(CNavalUnit* fleet);
    /** Merges into the unit every unit of the list standing in its province. */
    bool MergeUnits(CUnit* unit, CUnitList* list);
    /** Shipping an army by sea in a sea transport child plan: 0 begun, 1 already there, 2 refused,
     *  3 the army cannot take orders. */
    int32_t ShipArmy(CLandUnit* army, CProvince* destination);
    // Counting
    int32_t EnemyDivisionsIn(CProvince* province) const;
    int32_t EnemyDivisionsAround(CProvince* province) const;
    uint32_t GetCountryId() const;

    CCountry* GetCountry() const { return country; }
    CAIAgent* GetParent() const { return parent; }
    bool IsCancelled() const { return cancelled != 0; }
    bool IsFinished() const { return finished != 0; }

    CCountry* country;
    uint8_t active = 0;
    uint8_t cancelled = 0;
    uint8_t finished = 0;
    CAIAgent* parent = nullptr;
    /** Owned. */
    CLinkedList<CAIAgent*> children;
    /** Not owned. */
    CUnitList units;
};

/** An agent that works for an owner; the King's ministers and commanders are peons. */
class CAIPeon : public CAIAgent {
public:
    explicit CAIPeon(CAIAgent* peonOwner);

    CAIAgent* GetOwner() override { return owner; }
    CAIPeon* AsPeon() override { return this; }
    bool IsPeon() const override { return true; }
    virtual CAIPeon* AsGeneral() { return nullptr; }
    virtual bool IsGeneral() const { return false; }
    virtual void* Reserved124() { return nullptr; }
    virtual bool Reserved125() { return false; }

    CAIAgent* owner;
};

/** Deletes every agent of the country still alive outside a tree: ended ones whose kill waits in
 *  the queue. Run when the country's agents are torn down, before the queue is emptied. */
void DeleteAgentsLeftBy(const CCountry* country);

/** No live agent lists the unit any more, its commander or not: a unit listed by an agent that no
 *  longer commands it would stay there once freed. */
void ForgetUnitInEveryAgent(CUnit* unit);

/** Whether the agent is alive: constructed and not yet destroyed (it may have ended). */
bool IsLiveAgent(const CAIAgent* agent);
/** Every agent alive, in no particular order. */
std::vector<CAIAgent*> ListLiveAgents();

/** The agent commanding the unit, through the registry; null when none or gone. */
CAIAgent* GetCommandingAgent(const CUnit* unit);
/** Sets the unit's commanding agent (null clears it). */
void SetCommandingAgent(CUnit* unit, CAIAgent* agent);
/** The agent registered under the id; null when none. */
CAIAgent* FindAIAgent(const CObjectId& id);
