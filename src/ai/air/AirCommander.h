// The air commander of a computer-led country: keeps the country's air divisions sorted into
// planned task forces, answers which mission type suits an air unit, and keeps the per-province
// weights that reweigh the country's air mission scores.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIAgent.h"

class CAIMissionTypePrefs;
class CAITaskForcePlanner;

/** Score = base × multiplier + addend. */
struct CAIScoreWeight {
    float multiplier = 1.0f;
    float addend = 0.0f;
};

class CAIAirCommander : public CAIPeon {
public:
    /** The weight tables take one entry per province of the map once one is set. */
    explicit CAIAirCommander(CAIAgent* king);
    CAIAirCommander(const CAIAirCommander&) = delete;
    CAIAirCommander& operator=(const CAIAirCommander&) = delete;
    ~CAIAirCommander() override;

    /** Sorts the divisions once, then wakes every game hour. */
    void Start() override;
    /** Drops the planner. */
    void Stop() override;
    /** Keeps the sorting in step with the air divisions and the task force types; a country under
     *  a human player's military control is not planned. */
    void OnTimer(uint32_t param) override;
    const char* GetTypeName() const override { return "AirCommander"; }
    void OnChildFinished(CAIAgent*) override {}
    void OnChildCancelled(CAIAgent*) override {}
    CUnitList* GetAirList() override { return &air_forces; }
    /** Takes command of an air unit that is not being destroyed while active. */
    bool AssignAirUnit(CAirUnit* air) override;
    void ReleaseAirUnit(CAirUnit* air) override;

    /** Creates the planner when there is none and updates it; also after the country's AI
     *  preferences were read or replaced. */
    int32_t RefreshPlanner();
    /** The planner's best type for a unit that is not one of its task forces; null without one. */
    CAIMissionTypePrefs* PickMissionType(CAirUnit* unit);
    CAITaskForcePlanner* GetPlanner() const { return planner; }

    /** Every entry back to {1.0, 0.0} and every flag to 0, sized anew from the province count. */
    void ResetProvinceTables();
    /** An id outside the tables gives the untouched weight. */
    CAIScoreWeight GetNavalStrikeModifier(int32_t provinceId) const;
    CAIScoreWeight GetAirSuperiorityModifier(int32_t provinceId) const;
    /** 0 for an id outside the table. */
    uint32_t IsSupportTarget(int32_t provinceId) const;
    /** False for an id outside the tables: nothing changes. */
    bool SetNavalStrikeModifier(int32_t provinceId, CAIScoreWeight weight);
    bool SetAirSuperiorityModifier(int32_t provinceId, CAIScoreWeight weight);
    bool SetSupportTarget(int32_t provinceId, uint32_t flag);

    CUnitList air_forces;
    std::vector<CAIScoreWeight> naval_strike_modifiers;
    std::vector<CAIScoreWeight> air_superiority_modifiers;
    std::vector<uint32_t> support_targets;
    /** Owned; null before the start and after the stop. */
    CAITaskForcePlanner* planner = nullptr;
};
