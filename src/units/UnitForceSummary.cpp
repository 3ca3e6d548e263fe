// A unit's force summary and the division counts of a province's units, as the computer opponent
// weighs air targets.
#include "units/ForceSummary.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "units/UnitList.h"

// Sums the force records of a unit's divisions and keeps the result in the unit, so later calls in
// the same game hour reuse it without walking the divisions.
const CForceSummary& CUnit::GetForceSummary()
{
    if (const CForceSummary* kept = GetForceSummaryOfThisHour())
        return *kept;
    CForceSummary sum;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value)
            sum.Add(GetDivisionForceRecord(*n->value));
    return KeepForceSummary(sum);
}

const CForceSummary* CUnit::GetForceSummaryOfThisHour() const
{
    // Hours are compared for equality: a summary kept at hour 100 no longer answers at 101.
    return force_summary_built && force_summary.date.TotalHours() == Today().TotalHours() ? &force_summary : nullptr;
}

const CForceSummary& CUnit::KeepForceSummary(const CForceSummary& divisionSums)
{
    const CGameDate now = Today();
    // This overwrites the whole record, so the province, country and date must be set after it.
    force_summary = divisionSums;
    force_summary.province_id = province;
    force_summary.country_id = owner ? owner->GetIndex() : ownerId;
    force_summary.date = now;
    force_summary_built = 1;
    return force_summary;
}
