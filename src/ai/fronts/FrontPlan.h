// A front: one connected stretch of a computer-led country's land frontier inside one graph node,
// with the armies that hold it. The King builds, joins and dissolves fronts; each front wakes every
// one or two days, weighs its provinces against the enemy opposite and moves its armies.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/AIPlan.h"
#include "ai/fronts/FrontProvince.h"
#include "core/LinkedList.h"
#include "units/UnitList.h"

class CAIKing;
class CDivision;
class CGraphNode;

class CAIFrontPlan : public CLinkedList<CAIFrontProvince*>, public CAIPlan {
public:
    /** Plan type 12, the defence plan. */
    static constexpr int32_t kPlanType = 12;
    /** A front that has run more than this many updates is dissolved by the King. */
    static constexpr int32_t kMaxUpdates = 8640;

    explicit CAIFrontPlan(CAIAgent* king);
    /** Frees what its stop left: the records and the provinces' pointers to it. */
    ~CAIFrontPlan() override;

    void Start() override;
    void Stop() override;
    void OnTimer(uint32_t param) override;
    bool IsFront() const override { return true; }
    /** Unlike other plans it outlives a cancelled child. */
    void OnChildCancelled(CAIAgent* child) override { DropChild(child); }
    int32_t GetPlanType() const override { return kPlanType; }
    CUnitList* GetArmyList() override { return &landUnits; }
    /** Refuses an army with an immobile or locked division; cancels the mission of one it takes. */
    bool AssignArmy(CLandUnit* army) override;
    void ReleaseArmy(CLandUnit* army) override;
    CUnitList* GetAirList() override { return &airUnits; }
    bool AssignAirUnit(CAirUnit* unit) override;
    void ReleaseAirUnit(CAirUnit* unit) override;
    bool IsInForce() const { return true; }

    /** Days until the next wake-up. */
    int32_t Update();
    /** The front's own record of the province, the first in list order; null when none. */
    CAIFrontProvince* FindProvince(int32_t provinceId);
    bool HasProvince(int32_t provinceId);
    /** False without infrastructure; else whether a passable land neighbour is held by an enemy. */
    bool BordersEnemy(int32_t provinceId) const;
    /** The graph node of the first province that has one. */
    CGraphNode* GetGraphNode();
    /** The province names joined with "-", in a buffer that the next call overwrites. */
    const char* GetName();
    int32_t CountDivisionsWithPending();
    /** Enemy divisions per division with pending ones; 10000.0 when the front has none. */
    float GetPressure();
    /** Armies of the front standing still in the province, not retreating. */
    int32_t CountIdleArmiesIn(int32_t provinceId);
    void RecountEnemyDivisions();
    /** Whether the two armies together hold between a third and two thirds armour, no garrison
     *  and no militia. */
    static bool IsArmourMix(CUnit* a, CUnit* b);
    /** An empty army of the country in the province, taken by the front; null when it was not made. */
    CLandUnit* CreateArmyAt(CObjectId& outId, int32_t provinceId, CCountry* controller);
    void SelectOffensiveUnits(CUnitList& out);
    /** The army the King may take away first; null when none. */
    CLandUnit* PickUnitToRelease();
    /** Moves the other front's provinces, reserve ids and units here, then cancels it. */
    void Join(CAIFrontPlan* other);

    // The assessment and the steps it runs.
    void Assess();
    /** False when an enemy land army stands in the province. */
    bool MergeArmies(CAIFrontProvince* record);
    void ManageReserves();
    void CollectDonors(CAIFrontProvince* record, CLinkedList<CAIFrontProvince*>& donors,
                       CLinkedList<CAIFrontProvince*>& visited, float denominator, int32_t freeDivisions,
                       int32_t mode, float equal, int32_t depth);
    /** The share of the front's divisions the record should hold in the distribution mode; donors
     *  weigh the threat of mode 3 by defence. */
    float ShareOf(const CAIFrontProvince* record, int32_t mode, float denominator, float equal, bool donor) const;
    /** The summed defence values of the unit's divisions in the province, organisation-scaled. */
    static float DefenceValueIn(const CUnit* unit, uint32_t provinceId);
    // Battles under way: hopeless attacks called off, support sent in, defenders halted or pulled back.
    void ControlBattles();
    // The offensive: targets scored, attackers gathered with rear guards, orders that arrive together.
    /** 6 for a front without provinces, else 1; a province id plans against that one alone. */
    int32_t PlanAttacks(int32_t provinceId);
    /** 0.0 for no attack, 1000000.0 for no defence; weighted by ground, weather and ownership. */
    float GetAttackOdds(float attack, float defence, const CProvince* province) const;
    /** Whether the front leaves the country's provinces alone for now (two draws when it is passive). */
    bool IsHeldBackAgainst(int32_t countryId) const;
    /** The strongest ready army of the source record for the target; null when none. */
    CUnit* PickAttacker(CAIFrontProvince* source, CAIFrontProvince* target, const CUnitList& used);
    /** With an empty list: where the front's armies fight; then the ids given, each once. */
    void UpdateTargetProvinces(const CLinkedList<int32_t>* ids, bool clearFirst);

    // Two queries of the King's distribution of land forces (ai/king/LandDeployment.cpp).
    /** Divisions of the front's units standing in its provinces or its reserve provinces. */
    int32_t CountStandingDivisions();
    /** The enemy bordering most of its provinces over passable links; the first counted wins a tie; 0 none. */
    int32_t GetMainEnemyCountry();

    uint8_t updating = 0;
    /** Not owned. */
    CUnitList landUnits;
    /** Not owned. */
    CUnitList airUnits;
    CLinkedList<CObjectId> reserveUnitIds;
    CLinkedList<int32_t> targetProvinceIds;
    int32_t idleUpdates = 0;
    int32_t panicWait = 0;
    int32_t enemyDivisions = 0;
    int32_t friendlyLinks = 0;
    /** Owned. */
    CLinkedList<CAIFrontProvince*> enemyProvinces;
    uint8_t regrouping = 1;
    uint8_t facesHuman = 0;
    uint8_t assessed = 0;
    int32_t updateCount = 0;
    CLinkedList<int32_t> reserveProvinceIds;

    /** The front's province list (its own base). */
    CLinkedList<CAIFrontProvince*>& Provinces() { return *this; }

private:
    // The steps of the assessment that place and redistribute the armies; `freeArmies` grows with
    // the armies the redistribution creates.
    void PlaceFreeArmies(CUnitList& freeArmies);
    void GuardCapital(CUnitList& freeArmies, int32_t freeDivisions);
    void Redistribute(CUnitList& freeArmies, int32_t freeDivisions, float totalThreat, float totalWeightedThreat,
                      float totalValue);
    bool IsReserve(const CUnit* unit) const;
    void DropReserveId(const CObjectId& id);
};

/** The armies of a list standing still by province, as CAIFrontPlan::CountIdleArmiesIn counts them,
 *  each province counted at its first question only: for a loop that asks for the same provinces
 *  again and again and moves no army meanwhile. */
class CIdleArmyCounts {
public:
    explicit CIdleArmyCounts(const CUnitList& units) : list(units) {}
    int32_t In(int32_t provinceId);

private:
    const CUnitList& list;
    /** Province and count, in the order first asked. */
    std::vector<std::pair<int32_t, int32_t>> asked;
};

/** The front holding the province; null when none. */
CAIFrontPlan* GetProvinceFront(const CProvince* province);
/** Whether the tutorial's human country has reached the step that halts the computer's fronts. */
bool IsTutorialHalted();
/** The fronts of every computer-led country's King. */
int32_t CountComputerFronts();
