/*
 * Keeps per-province tables, indexed by province id, that the air commander uses to reweigh air
 * mission scores. The constructor sizes the tables through the reset, and from then on getters and
 * setters go through one shared bounds check. A read with a bad id falls back to a neutral value,
 * and a write with one is refused, so callers may pass an id such as -1 without testing it first.
 */
#include "ai/AIAirCommander.h"

#include "map/Province.h"

namespace {

// With a size of 100, ids 0 to 99 pass while -1 and 100 fail. The sign is tested before the cast,
// so a negative id is never compared as a huge unsigned number.
bool InTable(size_t size, int32_t provinceId) { return provinceId >= 0 && size_t(provinceId) < size; }

}  // namespace

CAIAirCommander::CAIAirCommander(CAIAgent* commanderOwner) : CAIPeon(commanderOwner) { ResetProvinceTables(); }

void CAIAirCommander::ResetProvinceTables()
{
    // A count of zero or less leaves the tables empty, and every lookup then gives its neutral
    // answer.
    const size_t count = GetProvinceCount() > 0 ? size_t(GetProvinceCount()) : 0;
    naval_strike_modifiers.assign(count, CAIScoreWeight{});
    air_superiority_modifiers.assign(count, CAIScoreWeight{});
    support_targets.assign(count, 0);
}

CAIScoreWeight CAIAirCommander::GetNavalStrikeModifier(int32_t provinceId) const
{
    return InTable(naval_strike_modifiers.size(), provinceId) ? naval_strike_modifiers[size_t(provinceId)]
                                                              : CAIScoreWeight{};
}

CAIScoreWeight CAIAirCommander::GetAirSuperiorityModifier(int32_t provinceId) const
{
    return InTable(air_superiority_modifiers.size(), provinceId) ? air_superiority_modifiers[size_t(provinceId)]
                                                                 : CAIScoreWeight{};
}

uint32_t CAIAirCommander::IsSupportTarget(int32_t provinceId) const
{
    return InTable(support_targets.size(), provinceId) ? support_targets[size_t(provinceId)] : 0;
}

bool CAIAirCommander::SetNavalStrikeModifier(int32_t provinceId, CAIScoreWeight weight)
{
    if (!InTable(naval_strike_modifiers.size(), provinceId))
        return false;
    naval_strike_modifiers[size_t(provinceId)] = weight;
    return true;
}

bool CAIAirCommander::SetAirSuperiorityModifier(int32_t provinceId, CAIScoreWeight weight)
{
    if (!InTable(air_superiority_modifiers.size(), provinceId))
        return false;
    air_superiority_modifiers[size_t(provinceId)] = weight;
    return true;
}

bool CAIAirCommander::SetSupportTarget(int32_t provinceId, uint32_t flag)
{
    if (!InTable(support_targets.size(), provinceId))
        return false;
    // Any nonzero flag is stored as 1, so a flag of 5 reads back as 1.
    support_targets[size_t(provinceId)] = flag != 0 ? 1 : 0;
    return true;
}

void CAIAirCommander::RefreshPlanner()
{
    // The task forces come with the commander's air planning; until then there is nothing to rebuild.
}
