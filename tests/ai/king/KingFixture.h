// A small land world for the King: a home mainland around its first province, a home island across a
// sea zone, an ally's province and an enemy's, a King and plans that record what they are given.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ai/AIKing.h"
#include "ai/AIPlan.h"
#include "ai/AgentWorldFixture.h"
#include "engine/GameTimer.h"
#include "support/TestProvinces.h"

namespace qvtest {

/** A plan that holds money and records the armies it is given. */
class CKingTestPlan : public CAIPlan {
public:
    CKingTestPlan(CAIAgent* king, float planPriority) : CAIPlan(king) { priority = planPriority; }
    int32_t GetPlanType() const override { return 0; }
    CUnitList* GetArmyList() override { return &armies; }
    bool AssignArmy(CLandUnit* army) override
    {
        AssignUnit(army);
        taken.push_back(army);
        return true;
    }
    void ReleaseArmy(CLandUnit* army) override;
    float GetPool0() const override { return money; }
    void AddToPool0(float amount) override { money += amount; }
    void TakeFromPool0(float amount) override { money -= amount; }

    CUnitList armies;
    std::vector<CLandUnit*> taken;
    float money = 0.0f;
};

/** Provinces: 1 to 5 the home mainland (1 at the origin), 6 sea, 7 the home island, 8 the ally's,
 *  9 the enemy's, 10 an empty land province. */
class KingFixture : public AgentWorldFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 4, 2, 1938);
        MakeProvinces(11);
        Sea(6);
        for (int32_t i : {2, 3, 4, 5})
            Link(1, i);
        Link(5, 8);
        Link(8, 9);
        Link(6, 7);
        Link(6, 1);
        Place(1, 0, 0);
        Place(2, 20, 0);
        Place(3, 10, 0);
        Place(4, 0, 20);
        Place(5, 0, 10);
        Place(7, 300, 300);
        Place(8, 0, 30);
        Place(9, 0, 40);
        home = Country(1);
        ally = Country(2);
        enemy = Country(3);
        for (int32_t i : {1, 2, 3, 4, 5, 7})
            Hold(i, home);
        Hold(8, ally);
        Hold(9, enemy);
        home->capital = 1;
        for (int32_t i : {1, 2, 3, 4, 5, 7, 8, 9})
            qvtest::OwnBuilding(P(i), kBuildingInfrastructure).current_size = 1.0f;
        BuildProvinceGraph();
        king = new CAIKing(home);
        king->AssignNewId();
    }
    void TearDown() override
    {
        delete king;
        delete GameTimer;
        GameTimer = nullptr;
        AgentWorldFixture::TearDown();
    }
    CLandUnit* KingArmy(int32_t where, int32_t divisions = 1, CCountry* owner = nullptr)
    {
        return Placed<CLandUnit>(owner ? owner : home, where, divisions);
    }
    /** A started plan, a child of the King. */
    CKingTestPlan* KingPlan(float planPriority)
    {
        auto* plan = new CKingTestPlan(king, planPriority);
        plan->SetParent(king);
        king->AddChild(plan);
        plan->Start();
        return plan;
    }

    CCountry* home = nullptr;
    CCountry* ally = nullptr;
    CCountry* enemy = nullptr;
    CAIKing* king = nullptr;
};

inline void CKingTestPlan::ReleaseArmy(CLandUnit* army) { armies.Remove(army); }

}  // namespace qvtest
