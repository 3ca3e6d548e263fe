// The air commander of a computer-led country: keeps the country's air divisions sorted into
// planned task forces and answers which mission type suits an air unit.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"

class CAIMissionTypePrefs;
class CAITaskForcePlanner;

class CAIAirCommander : public CAIPeon {
public:
    explicit CAIAirCommander(CAIAgent* king) : CAIPeon(king) {}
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

    /** Creates the planner when there is none and updates it; also after the country's AI
     *  preferences were read or replaced. */
    int32_t RefreshPlanner();
    /** The planner's best type for a unit that is not one of its task forces; null without one. */
    CAIMissionTypePrefs* PickMissionType(CAirUnit* unit);
    CAITaskForcePlanner* GetPlanner() const { return planner; }

    /** Owned; null before the start and after the stop. */
    CAITaskForcePlanner* planner = nullptr;
};
