// The air mission plans the air commander gives its air units: waiting at a base, regrouping the
// divisions by task force, the strike and support missions, and the airborne assault.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIAirPlan.h"
#include "units/ForceSummary.h"
#include "country/Country.h"

struct AirdropRequest;
struct CForceSummary;

/** Plan type numbers of the air plans. */
enum AirPlanType : int32_t {
    kAirPlanIdle = 68,
    kAirPlanReorganize = 70,
    kAirPlanSupremacy = 71,
    kAirPlanInterdiction = 72,
    kAirPlanGroundAttack = 73,
    kAirPlanLogisticalStrike = 74,
    kAirPlanRunwayCratering = 75,
    kAirPlanStrategicStrike = 76,
    kAirPlanNukeStrike = 77,
    kAirPlanInstallationStrike = 78,
    kAirPlanNavalStrike = 79,
    kAirPlanPortStrike = 80,
    kAirPlanBombConvoys = 81,
    kAirPlanAirborneAssault = 82,
    kAirPlanAirSupply = 83,
};

/** Waits at its base until the commander finds something better. */
class CAIAirIdlePlan : public CAIAirPlan {
public:
    using CAIAirPlan::CAIAirPlan;
    int32_t GetPlanType() const override { return kAirPlanIdle; }
    void Start() override;
    void OnTimer(uint32_t param) override;
    /** Distance factor × 0.1 / load factor. */
    float GetValue() override;

    int32_t state = 0;
};

/** Flies to its base and splits the unit so that each division joins a unit of its own task force. */
class CAIAirReorganizePlan : public CAIAirPlan {
public:
    using CAIAirPlan::CAIAirPlan;
    int32_t GetPlanType() const override { return kAirPlanReorganize; }
    void Start() override;
    void OnTimer(uint32_t param) override;
    float GetValue() override;
    /** Each division with a task force goes to a unit of it in the province, or to a new unit. */
    void SplitGroup(CAirUnit* unit);

    int32_t state = 0;
};

/** What one unit's choice of a strike plan would otherwise recompute at every candidate: the
 *  unit's own force, the provinces' pictures without air records, and the load and distance
 *  factors of the base being tried (valid while `base` is the plan's base). */
struct CAIStrikeChoice {
    /** The unit choosing; it stays while it chooses. */
    CAirUnit* unit = nullptr;
    CForceSummary own;
    /** The own side of a picture that holds nothing but the unit's force. */
    CForceSummary own_alone;
    CForceBalanceCache pictures;
    const CAirBase* base = nullptr;
    float load = 0.0f;
    float distance = 0.0f;
    /** A kind's score of a province's picture without air records (no other base changes it),
     *  by kind and province; valid where the stamp is the pictures' stamp. */
    struct Score {
        uint32_t stamp = 0;
        float value = 0.0f;
    };
    std::vector<Score> scores;
    int32_t provinces = 0;
    /** Readies the tables for `kinds` candidates and the sums of `own`; forgets every score. */
    void Begin(CCountry* viewer, int32_t kinds);
};

/** Base of the strike and support kinds: a target province and one mission flown at it. */
class CAIAirStrikePlan : public CAIAirPlan {
public:
    using CAIAirPlan::CAIAirPlan;
    void Start() override;
    void OnTimer(uint32_t param) override;
    /** The country's score of the target, averaged over the evaluations, over load, by distance. */
    float GetValue() override;
    /** The memory's draws and the score's draws of every round. */
    bool SkipValue() override;
    void Describe(char* out, int32_t size) override;
    void SetTarget(const CAIUnitTaskForce& group, CAirBase* airBase, CProvince* province);
    virtual float ValueTarget(const CForceSummary& attacker, CForceSummary& defender, CProvince* province) = 0;
    /** The sum from 0 of that many ValueTarget of the same forces, each on a fresh copy of the
     *  defenders. */
    virtual float SumValueTargets(const CForceSummary& attacker, const CForceSummary& defender, CProvince* province,
                                  int32_t rounds);
    /** The draws one ValueTarget makes when it changes nothing else; -1 when that is not known
     *  (a fleet's force summary is kept for the hour from its first asking). */
    virtual int32_t ValueTargetDraws() const { return -1; }
    /** The evaluations one value averages: ten for air superiority, else one. */
    int32_t ValueRounds() const { return GetPlanType() == kAirPlanSupremacy ? 10 : 1; }
    /** The draws one GetValue makes at a target with that many air records in the memory (each
     *  round asks the memory, which draws once per record, and scores once); -1 when not known. */
    int32_t ValueDraws(int32_t records) const
    {
        const int32_t scoreDraws = ValueTargetDraws();
        return scoreDraws < 0 ? -1 : ValueRounds() * (records + scoreDraws);
    }
    virtual void IssueMission(CAirUnit* unit, int32_t provinceId);
    /** The mission kind it orders. */
    virtual int32_t GetMissionKind() const = 0;
    virtual bool IsNukePlan() const { return false; }

    int32_t state = 0;
    /** Null until set. */
    CProvince* target = nullptr;
    /** Set only while the commander weighs this plan for one unit. */
    CAIStrikeChoice* choice = nullptr;
    /** The plan's row in the choice's scores; -1 for none. */
    int32_t choice_kind = -1;

protected:
    void OrderMission(CAirUnit* unit, int32_t kind, int32_t provinceId, uint8_t secondFlag);
};

/** One strike kind: its plan type, mission kind and the country score it asks. */
template <int32_t PlanType, int32_t Mission,
          float (CCountry::*Score)(const CForceSummary&, CForceSummary&, CProvince*)>
class CAIAirStrikeKind : public CAIAirStrikePlan {
public:
    using CAIAirStrikePlan::CAIAirStrikePlan;
    int32_t GetPlanType() const override { return PlanType; }
    int32_t GetMissionKind() const override { return Mission; }
    float ValueTarget(const CForceSummary& attacker, CForceSummary& defender, CProvince* province) override;
    /** The scores that read only the province, its units' counts and the summaries draw nothing. */
    int32_t ValueTargetDraws() const override
    {
        return PlanType == kAirPlanGroundAttack || PlanType == kAirPlanInterdiction ||
                       PlanType == kAirPlanRunwayCratering || PlanType == kAirPlanInstallationStrike
                   ? 0
                   : -1;
    }
};

/** Air superiority, or a scramble over and around its own base where the country allows it. */
class CAIAirSupremacyPlan : public CAIAirStrikePlan {
public:
    using CAIAirStrikePlan::CAIAirStrikePlan;
    int32_t GetPlanType() const override { return kAirPlanSupremacy; }
    int32_t GetMissionKind() const override;
    float ValueTarget(const CForceSummary& attacker, CForceSummary& defender, CProvince* province) override;
    float SumValueTargets(const CForceSummary& attacker, const CForceSummary& defender, CProvince* province,
                          int32_t rounds) override;
    /** The score's one draw. */
    int32_t ValueTargetDraws() const override { return 1; }
    void IssueMission(CAirUnit* unit, int32_t provinceId) override;
};

class CAIAirNukeStrikePlan : public CAIAirStrikePlan {
public:
    using CAIAirStrikePlan::CAIAirStrikePlan;
    /** Frees its province and its committed bomb. */
    ~CAIAirNukeStrikePlan() override;
    int32_t GetPlanType() const override { return kAirPlanNukeStrike; }
    int32_t GetMissionKind() const override;
    bool IsNukePlan() const override { return true; }
    /** 0 on a province another nuke plan holds. */
    float ValueTarget(const CForceSummary& attacker, CForceSummary& defender, CProvince* province) override;
    void IssueMission(CAirUnit* unit, int32_t provinceId) override;
    /** Commits a bomb and reserves the province when it is free. */
    void Commit(uint32_t provinceId) override;

    uint32_t reserved_province = 0;
    uint8_t committed = 0;
};

/** Loads paratroopers at its base, stages at the base nearest to the drop and drops at the wished hour. */
class CAIAirborneAssaultPlan : public CAIAirPlan {
public:
    using CAIAirPlan::CAIAirPlan;
    ~CAIAirborneAssaultPlan() override;
    int32_t GetPlanType() const override { return kAirPlanAirborneAssault; }
    void Start() override;
    void Stop() override;
    void OnTimer(uint32_t param) override;
    float GetValue() override;
    /** Its value draws nothing and keeps nothing. */
    bool SkipValue() override { return true; }
    void Describe(char* out, int32_t size) override;
    AirdropRequest* GetAirdropRequest() const override { return request; }
    void ForgetAirdropRequest() override { request = nullptr; }

    /** Not owned; null until Start. */
    AirdropRequest* request = nullptr;
    int32_t drop_state = 0;

private:
    void Step(CAirUnit* unit);
};

using CAIAirInterdictionPlan =
    CAIAirStrikeKind<kAirPlanInterdiction, 11, &CCountry::ScoreInterdiction>;
using CAIAirGroundAttackPlan = CAIAirStrikeKind<kAirPlanGroundAttack, 10, &CCountry::ScoreGroundAttack>;
using CAIAirLogisticalStrikePlan =
    CAIAirStrikeKind<kAirPlanLogisticalStrike, 13, &CCountry::ScoreLogisticalStrike>;
using CAIAirRunwayCrateringPlan =
    CAIAirStrikeKind<kAirPlanRunwayCratering, 14, &CCountry::ScoreRunwayCratering>;
using CAIAirStrategicStrikePlan =
    CAIAirStrikeKind<kAirPlanStrategicStrike, 12, &CCountry::ScoreStrategicStrike>;
using CAIAirInstallationStrikePlan =
    CAIAirStrikeKind<kAirPlanInstallationStrike, 15, &CCountry::ScoreInstallationStrike>;
using CAIAirNavalStrikePlan = CAIAirStrikeKind<kAirPlanNavalStrike, 16, &CCountry::ScoreNavalStrike>;
using CAIAirPortStrikePlan = CAIAirStrikeKind<kAirPlanPortStrike, 17, &CCountry::ScorePortStrike>;
using CAIAirBombConvoysPlan = CAIAirStrikeKind<kAirPlanBombConvoys, 18, &CCountry::ScoreBombConvoys>;
using CAIAirSupplyPlan = CAIAirStrikeKind<kAirPlanAirSupply, 19, &CCountry::ScoreAirSupply>;

/** The first air unit of the country whose divisions all belong to the task force; null when none. */
CAirUnit* FindPureGroup(CCountry* country, const class CAIPlannedTaskForce* taskForce);
/** A land unit whose divisions are all paratroopers. */
bool IsParatrooperArmy(const CUnit* unit);
/** The first division carrying a bomb; null when none. */
class CDivision* FirstNukeCarrier(const CAirUnit* unit);
/** The unit's divisions summed as one force block. */
CForceSummary AirGroupForce(const CAirUnit* unit);
