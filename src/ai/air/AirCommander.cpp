// The air commander's planner upkeep and its mission type query.
#include "ai/air/AirCommander.h"

#include "ai/air/TaskForcePlanner.h"
#include "country/Country.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

bool InProvinceTable(size_t size, int32_t provinceId) { return provinceId >= 0 && size_t(provinceId) < size; }

}  // namespace

CAIAirCommander::CAIAirCommander(CAIAgent* king) : CAIPeon(king) { ResetProvinceTables(); }

void CAIAirCommander::ResetProvinceTables()
{
    const size_t count = GetProvinceCount() > 0 ? size_t(GetProvinceCount()) : 0;
    naval_strike_modifiers.assign(count, CAIScoreWeight{});
    air_superiority_modifiers.assign(count, CAIScoreWeight{});
    support_targets.assign(count, 0);
}

CAIScoreWeight CAIAirCommander::GetNavalStrikeModifier(int32_t provinceId) const
{
    return InProvinceTable(naval_strike_modifiers.size(), provinceId) ? naval_strike_modifiers[size_t(provinceId)]
                                                              : CAIScoreWeight{};
}

CAIScoreWeight CAIAirCommander::GetAirSuperiorityModifier(int32_t provinceId) const
{
    return InProvinceTable(air_superiority_modifiers.size(), provinceId) ? air_superiority_modifiers[size_t(provinceId)]
                                                                 : CAIScoreWeight{};
}

uint32_t CAIAirCommander::IsSupportTarget(int32_t provinceId) const
{
    return InProvinceTable(support_targets.size(), provinceId) ? support_targets[size_t(provinceId)] : 0;
}

bool CAIAirCommander::SetNavalStrikeModifier(int32_t provinceId, CAIScoreWeight weight)
{
    if (!InProvinceTable(naval_strike_modifiers.size(), provinceId))
        return false;
    naval_strike_modifiers[size_t(provinceId)] = weight;
    return true;
}

bool CAIAirCommander::SetAirSuperiorityModifier(int32_t provinceId, CAIScoreWeight weight)
{
    if (!InProvinceTable(air_superiority_modifiers.size(), provinceId))
        return false;
    air_superiority_modifiers[size_t(provinceId)] = weight;
    return true;
}

bool CAIAirCommander::SetSupportTarget(int32_t provinceId, uint32_t flag)
{
    if (!InProvinceTable(support_targets.size(), provinceId))
        return false;
    support_targets[size_t(provinceId)] = flag != 0 ? 1 : 0;
    return true;
}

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

bool CAIAirCommander::AssignAirUnit(CAirUnit* air)
{
    if (!air || air->deleting || !IsActive())
        return false;
    AssignUnit(air);
    return true;
}

void CAIAirCommander::ReleaseAirUnit(CAirUnit* air) { air_forces.Remove(air); }
