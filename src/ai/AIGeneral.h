// The land command of one area (graph node) of a computer-led country: the military minister keeps
// a few military plans as children, weighs new targets as candidates and adopts the best; the General
// rates the area's targets, picks its key province and makes invasion plans.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"

class CAIPlan;
class CGraphNode;

class CAIMilitaryMinister : public CAIPeon {
public:
    explicit CAIMilitaryMinister(CAIAgent* ministerOwner) : CAIPeon(ministerOwner) {}
    /** Deletes the templates and the candidates. */
    ~CAIMilitaryMinister() override;

    /** Payload 1 the periodic wake-up, 0 the processing of the candidates. */
    void OnTimer(uint32_t param) override;
    void OnProvinceOwnerChanged(CCountry* previous, CProvince* province) override;
    void OnPeace(CCountry*, CCountry*) override {}
    void OnWar(CCountry* a, CCountry* b) override;
    void Stop() override;
    void OnChildFinished(CAIAgent* child) override;
    void OnChildCancelled(CAIAgent* child) override;

    /** The area, the plan limit, the key province, the start, the first wake-up and the hub types
     *  22, 23 and 26; answers whether the last subscription was made. */
    virtual bool StartForNode(CGraphNode* commandedNode);
    virtual float RateTarget(CProvince* province) = 0;
    virtual bool OnOwnWar() = 0;
    virtual bool OnEnemyArmyInArea(CProvince* province) = 0;
    virtual void ChooseKeyProvince() = 0;
    virtual void OnPlanFinished(int32_t type, CProvince* target) = 0;
    virtual void OnPlanCancelled(int32_t type, CProvince* target) = 0;
    /** A hostile army entering a worthwhile province of the area. */
    virtual void OnArmyEntered(CUnit* unit, CProvince* province);

    /** Keeps the plan among the two best candidates; false when it ranks third or lower. */
    bool AddCandidate(CAIPlan* plan);
    void ProcessCandidates();
    /** Scores template k against the province; true when it became a candidate. */
    bool EvaluateTarget(int32_t k, CProvince* province);
    /** The child or candidate in force aimed at the province; null when none. */
    CAIPlan* FindPlanFor(const CProvince* province);
    /** Hands the unit to the nearest child plan that takes it. */
    bool OfferUnitToPlans(CUnit* unit);
    /** A plan's score: its priority; below 0 it is not feasible. */
    static float ScoreOf(const CAIPlan* plan);

    int32_t planLimit = 0;
    CProvince* keyProvince = nullptr;
    /** Not owned: the province graph's. */
    CGraphNode* node = nullptr;
    /** Owned. */
    CAIPlan* templates[2] = {};
    /** Owned, best first; only the first two hold candidates between operations. */
    CAIPlan* candidates[3] = {};
    int32_t candidateCount = 0;
    uint8_t wakePending = 0;

protected:
    /** Subscribes the type, at the head for a plan. */
    bool SubscribeHub(int32_t type);
    void DeleteTemplates();
};

class CAIGeneral : public CAIMilitaryMinister {
public:
    explicit CAIGeneral(CAIAgent* king) : CAIMilitaryMinister(king) {}
    CAIGeneral(CAIAgent* generalOwner, CGraphNode* commandedNode) : CAIMilitaryMinister(generalOwner)
    {
        node = commandedNode;
    }

    CAIPeon* AsGeneral() override { return this; }
    bool IsGeneral() const override { return true; }
    const char* GetTypeName() const override { return "General"; }
    CGraphNode* GetGraphNode() const { return node; }
    /** With the invasion template (template 1), then the minister's start and hub types 0, 25, 27. */
    bool StartForNode(CGraphNode* commandedNode) override;
    /** Its armies go back to an active King; the templates are deleted before the agent's stop. */
    void Stop() override;
    void OnArmyMoved(CLandUnit* army) override;
    void OnProvinceControlChanged(CCountry* previous, CProvince* province) override;
    void OnPlaceholderArmyRaised(CProvince* province) override;
    CUnitList* GetArmyList() override { return &armies; }
    /** Offered to the child plans first; otherwise only watched, and false. */
    bool AssignArmy(CLandUnit* army) override;
    void ReleaseArmy(CLandUnit* army) override;

    float RateTarget(CProvince* province) override;
    bool OnOwnWar() override { return false; }
    /** Does nothing: so a General hears every army's move and acts on none (IgnoresArmyMoves). */
    bool OnEnemyArmyInArea(CProvince*) override { return false; }
    bool IgnoresArmyMoves() const override { return true; }
    void ChooseKeyProvince() override;
    void OnPlanFinished(int32_t type, CProvince* target) override;
    void OnPlanCancelled(int32_t type, CProvince* target) override { OnPlanFinished(type, target); }
    /** 0 not owned by the country, 2 next to water or another owner, else 3. */
    int32_t ClassifyProvince(const CProvince* province) const;

    CUnitList armies;
};
