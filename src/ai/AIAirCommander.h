// The air commander of a computer-led country: for now the per-province weights that reweigh the
// country's air mission scores.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIAgent.h"

/** Score = base × multiplier + addend. */
struct CAIScoreWeight {
    float multiplier = 1.0f;
    float addend = 0.0f;
};

class CAIAirCommander : public CAIPeon {
public:
    /** The tables take one entry per province of the map, untouched. */
    explicit CAIAirCommander(CAIAgent* commanderOwner);

    const char* GetTypeName() const override { return "AirCommander"; }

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
    /** Rebuilds the task-force planning after the country's divisions changed. */
    void RefreshPlanner();

    std::vector<CAIScoreWeight> naval_strike_modifiers;
    std::vector<CAIScoreWeight> air_superiority_modifiers;
    std::vector<uint32_t> support_targets;
};
