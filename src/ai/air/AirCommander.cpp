// The air commander's planner upkeep and its mission type query.
#include "ai/air/AirCommander.h"

#include "ai/air/TaskForcePlanner.h"
#include "country/Country.h"

CAIAirCommander::~CAIAirCommander() { delete planner; }

void CAIAirCommander::Start()
{
    delete planner;
    planner = new CAITaskForcePlanner(country);
    planner->Rebuild(country);
    CAIPeon::Start();
    PostAITickHours(1, 0);
}

void CAIAirCommander::Stop()
{
    delete planner;
    planner = nullptr;
    CAIPeon::Stop();
}

void CAIAirCommander::OnTimer(uint32_t)
{
    PostAITickHours(1, 0);
    if (!country || country->IsMilitarilyControlledByHuman())
        return;
    RefreshPlanner();
}

int32_t CAIAirCommander::RefreshPlanner()
{
    if (!planner)
        planner = new CAITaskForcePlanner(country);
    planner->Update(country);
    return 0;
}

CAIMissionTypePrefs* CAIAirCommander::PickMissionType(CAirUnit* unit)
{
    return planner ? planner->BestTypeFor(unit) : nullptr;
}
