// The air commander's planner upkeep and its mission type query.
#include "ai/air/AirCommander.h"

#include "ai/air/TaskForcePlanner.h"
#include "country/Country.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

bool InProvinceTable(size_t size, int32_t provinceId) { return provinceId >= 0 && size_t(provinceId) < size; }

// A table is made the first time one of its entries is set: most Kings never set one, and a
// large map's tables for every King would cost megabytes.
template <typename T>
bool SetInProvinceTable(std::vector<T>& table, int32_t provinceId, T value)
{
    const size_t count = GetProvinceCount() > 0 ? size_t(GetProvinceCount()) : 0;
    if (!InProvinceTable(table.empty() ? count : table.size(), provinceId))
        return false;
    if (table.empty())
        table.assign(count, T{});
    table[size_t(provinceId)] = value;
    return true;
}

}  // namespace

CAIAirCommander::CAIAirCommander(CAIAgent* king) : CAIPeon(king) { ResetProvinceTables(); }

void CAIAirCommander::ResetProvinceTables()
{
    std::vector<CAIScoreWeight>().swap(naval_strike_modifiers);
    std::vector<CAIScoreWeight>().swap(air_superiority_modifiers);
    std::vector<uint32_t>().swap(support_targets);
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
    return SetInProvinceTable(naval_strike_modifiers, provinceId, weight);
}

bool CAIAirCommander::SetAirSuperiorityModifier(int32_t provinceId, CAIScoreWeight weight)
{
    return SetInProvinceTable(air_superiority_modifiers, provinceId, weight);
}

bool CAIAirCommander::SetSupportTarget(int32_t provinceId, uint32_t flag)
{
    return SetInProvinceTable(support_targets, provinceId, flag != 0 ? 1u : 0u);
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
