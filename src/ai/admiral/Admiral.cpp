// The Admiral's fleet list, repair test and convoy patrol areas.
#include "ai/admiral/Admiral.h"

#include "ai/plans/AIForcePlan.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

int32_t DayCount(const CGameDate& d) { return (d.year * 12 + d.month) * 30 + d.day; }

}  // namespace

bool CAIAdmiral::AssignFleet(CNavalUnit* fleet)
{
    AssignUnit(fleet);
    if (!fleets.Contains(fleet))
        fleets.AddTail(fleet);
    return true;
}

void CAIAdmiral::ReleaseFleet(CNavalUnit* fleet) { fleets.Remove(fleet); }

bool CAIAdmiral::NeedsRepair(CNavalUnit* fleet) const
{
    if (!fleet || !country)
        return false;
    const CAIAdmiralPrefs& prefs = country->ai_prefs.admiral;
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (d->organisation < d->GetMaxOrganisation() * prefs.return_org * 0.01f ||
            d->strength < d->max_strength * prefs.return_dmg * 0.01f)
            return true;
    }
    return false;
}

float CAIAdmiral::GetSeaAreaThreat(int32_t area) const
{
    if (area < 0 || area >= kAreaCount || !country)
        return 0.0f;
    const uint32_t us = country->GetIndex();
    const int32_t today = DayCount(Today());
    float s = 0.0f;
    for (const CLinkedListNode<CProvince*>* p = AreaProvinces[area].head; p; p = p->next) {
        const CProvince* here = p->value;
        for (const CLinkedListNode<uint32_t>* o = here->convoy_owner_ids.head; o; o = o->next) {
            if (o->value == us)
                s += 5.0f;
            else if (country->IsAlliedWith(o->value))
                s += 1.0f;
        }
        if (s > 0.0f)
            for (const CLinkedListNode<CUnit*>* u = here->units.head; u; u = u->next) {
                const CUnit* fleet = u->value;
                if (fleet->IsNavalUnit() && fleet->mission.GetKind() == MISSION_CONVOY_RAIDING && fleet->GetOwner() &&
                    fleet->GetOwner()->IsAtWarWith(us))
                    s += static_cast<float>(fleet->GetDivisionCount());
            }
        // A province whose convoys were never attacked keeps the zero date.
        const int32_t d = DayCount(here->convoy_date) - today + 5;
        if (here->convoy_date.year != 0 && d > 0)
            s += static_cast<float>(4 * d);
    }
    return s;
}

void CAIAdmiral::RetargetASWPatrol(CAIForcePlan* plan)
{
    if (!plan)
        return;
    const CProvince* target = plan->GetTarget();
    const float current = target ? GetSeaAreaThreat(target->area) : 0.0f;
    if (seaAreaCandidates.IsEmpty()) {
        if (current == 0.0f)
            plan->Cancel();
        return;
    }
    const SeaAreaCandidate& best = seaAreaCandidates.head->value;
    if (current < best.score && best.area >= 0 && best.area < kAreaCount && AreaProvinces[best.area].head) {
        plan->target = AreaProvinces[best.area].head->value;
        plan->priority = best.score;
    }
}

void CAIAdmiral::Scramble(int32_t provinceId, bool useBaseFleets) { (void)provinceId, (void)useBaseFleets; }
