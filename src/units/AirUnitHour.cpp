// An air group's hour while it stands idle at its base: only what its plain hour would do for it.
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/SpeedSupplyAnswers.h"
#include "units/Unit.h"

namespace {

// The organisation step's scratch record for these hours: fresh for each group, as the plain hour's
// is for any unit that is no army, and apart from the record the armies' hours carry from one to the
// next, which a group's draws leave standing as another army's do.
thread_local CUnitHourShared IdleGroupShared;

thread_local uint64_t IdleGroupHours = 0;

float IdleClampedOrganisation(float o, float most)
{
    if (o < 0.0f)
        o = 0.0f;
    if (o > most)
        o = most;
    if (o < 0.0f)
        o = 0.0f;
    return o;
}

}  // namespace

bool CAirUnit::StandsIdleAtBase() const
{
    // At its base, out of battle, not moving, retreating or being deleted.
    if (deleting || province == 0 || province != base || !combats.IsEmpty() || currentCombat || retreating ||
        !movePath.IsEmpty())
        return false;
    // No mission and no task: the mission's hour would only send it to its base, where it is.
    if (mission.type != MISSION_NONE || mission.task != 0)
        return false;
    const CCountry* own = owner;
    if (!own || (GameConstants.mod.integer[7] >= 2 && lossReportPending))
        return false;
    // Its own country's ground, led by that country: the base is not lost, the ground not forbidden.
    const CProvince* here = ProvinceAt(static_cast<int32_t>(province));
    if (!here || here->IsWater() || here->controller != own || GetController() != own)
        return false;
    // No battle where it stands to join.
    if (here->combats && here->combats->head)
        return false;
    if (const CAirBase* airBase = GetBaseAirBase())
        if (airBase->location != static_cast<int32_t>(province))
            return false;
    return !own->IsHumanControlled() && !own->GetPlayerMilitaryControl();
}

bool CAirUnit::QuietAirHour()
{
    ++IdleGroupHours;
    // The mission's hour, empty here, is still a step of the hour on every machine.
    HourStepPoint();
    HourStepPoint();
    CUnitHourShared& shared = IdleGroupShared;
    shared.BeginUnit(*this, false);
    for (CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next) {
        CDivision* division = d->value;
        if (!division)
            continue;
        shared.atFullOrganisation = division->organisation == division->GetMaxOrganisation();
        float o = division->organisation + division->GetOrganisationChange(true, &shared);
        if (o < 0.0f)
            o = 0.0f;
        division->organisation = IdleClampedOrganisation(o, division->GetMaxOrganisation());
    }
    shared.EndUnit(false);
    ForgetSpeedSupplyAnswers();
    const CGameDate now = Today();
    if (now.hour == 1)
        return HourAfterOrganisation(now, true, false, false, true);
    // Outside the daily step's hour only its home is worked out: its engagement check finds no battle
    // to join and opens none without a mission, and its ground is neither an enemy's nor forbidden.
    ComputeHome();
    return true;
}

uint64_t CAirUnit::IdleHoursAtBase() { return IdleGroupHours; }
