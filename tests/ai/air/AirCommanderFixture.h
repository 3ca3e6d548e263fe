// A small air war: provinces 1 to 3 ours (1 the capital, an air base on 1 and on 3), 4 the
// enemy's, 5 a sea beside 3; a King with its air commander, and a country whose air target
// scores the tests set and whose scoring calls they read.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ai/AIAirPlan.h"
#include "ai/AIKing.h"
#include "ai/air/AirCommander.h"
#include "ai/air/AirPlans.h"
#include "ai/AgentWorldFixture.h"
#include "core/ObjectRegistry.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/Building.h"
#include "support/TestProvinces.h"

namespace qvtest {

/** Scores every air target with the value set for its plan type and notes the types asked. */
class ScoringCountry : public CCountry {
public:
    using CCountry::CCountry;
#define QV_SCORE(fn, type)                                                  \
    float fn(const CForceSummary& a, CForceSummary& d, CProvince* p) override \
    {                                                                       \
        asked.push_back(type);                                              \
        if (real_scores)                                                    \
            return CCountry::fn(a, d, p);                                   \
        auto v = by_province.find({type, p ? int32_t(p->identifier) : 0});  \
        return v != by_province.end() ? v->second : score[type];            \
    }
    QV_SCORE(ScoreAirSupremacy, 71)
    CAirSupremacyRound GetAirSupremacyRound(const CForceSummary& a, const CForceSummary& d, CProvince* p) override
    {
        if (!real_scores) {
            CAirSupremacyRound set;
            set.usable = false;
            return set;
        }
        asked.push_back(71);
        return CCountry::GetAirSupremacyRound(a, d, p);
    }
    QV_SCORE(ScoreInterdiction, 72)
    QV_SCORE(ScoreGroundAttack, 73)
    QV_SCORE(ScoreLogisticalStrike, 74)
    QV_SCORE(ScoreRunwayCratering, 75)
    QV_SCORE(ScoreStrategicStrike, 76)
    QV_SCORE(ScoreNukeStrike, 77)
    QV_SCORE(ScoreInstallationStrike, 78)
    QV_SCORE(ScoreNavalStrike, 79)
    QV_SCORE(ScorePortStrike, 80)
    QV_SCORE(ScoreBombConvoys, 81)
    QV_SCORE(ScoreAirSupply, 83)
#undef QV_SCORE

    /** The country's own scores (with their draws) instead of the set values. */
    bool real_scores = false;
    std::map<int32_t, float> score;
    std::map<std::pair<int32_t, int32_t>, float> by_province;
    std::vector<int32_t> asked;
};

/** The fields of the mission orders and requests sent. */
struct SentAirEvent {
    uint16_t type;
    uint16_t kind, target;
};
inline std::vector<SentAirEvent> SentAir;

inline void KeepAirEvent(const CKVEvent& e)
{
    SentAir.push_back({e.GetType(), e.GetU16(14), e.GetU16(16)});
}

/** A plan whose type and value a test sets. */
class FixedAirPlan : public CAIAirPlan {
public:
    FixedAirPlan(CAIAgent* owner, int32_t type, float v) : CAIAirPlan(owner), plan_type(type), value(v) {}
    int32_t GetPlanType() const override { return plan_type; }
    float GetValue() override { return value; }
    int32_t plan_type;
    float value;
};

class AirCommanderFixture : public AgentWorldFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        SentAir.clear();
        RouteObserver = KeepAirEvent;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 1, 0, 1940);
        MakeProvinces(6);
        Sea(5);
        Link(1, 2);
        Link(2, 3);
        Link(3, 4);
        Link(3, 5, kConnectionSea);
        for (int32_t i = 1; i <= 5; ++i)
            Place(i, i * 10, 0);
        us = new ScoringCountry(1);
        CountryTable[1] = us;
        CountryControllerKind[1] = kControllerComputer;
        them = Country(2);
        for (int32_t i : {1, 2, 3})
            Hold(i, us);
        Hold(4, them);
        us->capital = 1;
        for (int32_t i : {1, 2, 3, 4})
            OwnBuilding(P(i), kBuildingInfrastructure).current_size = 1.0f;
        home_base = &static_cast<CAirBase&>(OwnBuilding(P(1), kBuildingAirBase));
        home_base->size = 4.0f;
        front_base = &static_cast<CAirBase&>(OwnBuilding(P(3), kBuildingAirBase));
        front_base->size = 4.0f;
        BuildProvinceGraph();
        king = new CAIKing(us);
        king->AssignNewId();
        king->active = 1;
        commander = new CAIAirCommander(king);
        commander->SetParent(king);
        king->AddChild(commander);
        king->air_commander = commander;
        commander->Start();
    }
    void TearDown() override
    {
        if (commander && commander->IsActive())
            commander->Stop();
        for (CLinkedListNode<CUnit*>* n = us->units.head; n; n = n->next)
            if (n->value)
                SetCommandingAgent(n->value, nullptr);
        delete king;
        delete GameTimer;
        GameTimer = nullptr;
        AgentWorldFixture::TearDown();
    }
    /** An air unit of ours standing in the province and based there, its wings of the base type. */
    CAirUnit* Wing(int32_t where, int32_t wings = 1, int32_t baseType = 13)
    {
        CAirUnit* u = Placed<CAirUnit>(us, where, wings, baseType);
        u->SetBase(uint32_t(where));
        return u;
    }
    void At(int32_t totalHours) { GameTimer->date.FromHours(totalHours); }
    int32_t Now() const { return GameTimer->date.TotalHours(); }
    /** The first hour from now at which (offset + hour) is a multiple of the period. */
    int32_t NextHourFor(int64_t offset, int32_t period) const
    {
        int32_t h = Now();
        while ((offset + h) % period != 0)
            ++h;
        return h;
    }
    /** The wake-up at that hour, the first one done before. */
    void WakeAt(int32_t hours)
    {
        commander->first_wake = 0;
        At(hours);
        commander->OnTimer(0);
    }

    ScoringCountry* us = nullptr;
    CCountry* them = nullptr;
    CAirBase* home_base = nullptr;
    CAirBase* front_base = nullptr;
    CAIKing* king = nullptr;
    CAIAirCommander* commander = nullptr;
};

}  // namespace qvtest
