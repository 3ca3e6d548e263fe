// Memory requests for a unit's hourly engagement check: an idle unit's check reads its province's
// battles, units and one-owner record, a moving army's look for enemies ahead the next province's
// units and record, each line cold and waited on in turn. Asked for at the start of the hour, they
// arrive while the hour's earlier steps run. The requests read only what they fetch and change
// nothing.
#pragma once
#include "combat/CombatServer.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace engagement_prefetch {

// Inlined always: an outlined function of prefetches alone looks without effect to the optimiser,
// which drops its calls.
[[gnu::always_inline]] inline void ProvinceLines(uint32_t provinceId)
{
    if (provinceId == 0 || !IsProvinceIdInMap(static_cast<int32_t>(provinceId)))
        return;
    const CProvince* p = GetProvince(provinceId);
    __builtin_prefetch(&p->combats);
    __builtin_prefetch(&p->units.head);
    // The list's count and removals, which the one-owner record compares, lie on the next line
    // for some provinces (a province is not a whole number of lines).
    __builtin_prefetch(&p->units.removals);
    if (const void* record = CCombatServer::OwnersRecordAt(provinceId))
        __builtin_prefetch(record);
}

}  // namespace engagement_prefetch

/** For the country's walk, a unit or two ahead, once the unit's own lines are in: its province's lines,
 *  which then arrive well before the check at the hour's end reads them, and the first node of its
 *  path, whose province the requests below ask for (else the hour's start waits on that node). */
[[gnu::always_inline]] inline void PrefetchEngagementPath(const CUnit& u)
{
    engagement_prefetch::ProvinceLines(u.province);
    if (const auto* next = u.movePath.head)
        __builtin_prefetch(next);
}

[[gnu::always_inline]] inline void PrefetchEngagementCheck(const CUnit& u)
{
    engagement_prefetch::ProvinceLines(u.province);
    if (u.IsLandUnit() && u.movePath.head)
        engagement_prefetch::ProvinceLines(u.movePath.head->value);
}
