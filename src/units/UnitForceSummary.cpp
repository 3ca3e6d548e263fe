// A unit's force summary and the division counts of a province's units, as the computer opponent
// weighs air targets.
#include "ai/ForceSummary.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "units/UnitList.h"

const CForceSummary& CUnit::GetForceSummary()
{
    const CGameDate now = Today();
    if (force_summary_built && force_summary.date.TotalHours() == now.TotalHours())
        return force_summary;
    CForceSummary sum;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value)
            sum.Add(GetDivisionForceRecord(*n->value));
    sum.province_id = province;
    sum.country_id = owner ? owner->GetIndex() : ownerId;
    sum.date = now;
    force_summary = sum;
    force_summary_built = 1;
    return force_summary;
}

