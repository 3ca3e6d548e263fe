// Planned task forces and air units seen as task forces: their values, limits and types.
#include "ai/air/AirTaskForce.h"

#include <algorithm>
#include <typeinfo>

#include "ai/AIAgent.h"
#include "ai/AIKing.h"
#include "country/prefs/AIPrefsSections.h"
#include "ai/air/AirCommander.h"
#include "ai/air/TaskForcePlanner.h"
#include "core/ObjectRegistry.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Null for a division of another kind, so callers test the result before using it.
CAirDivision* AsAirDivision(CDivision* division) { return dynamic_cast<CAirDivision*>(division); }

/** The smallest effective range and maximum speed of the unit's wings. */
void UnitLimits(const CAirUnit& unit, float& range, float& speed)
{
    // These start values remain when the unit holds no air division, so such a unit reads as
    // practically unlimited.
    range = 999999.875f;
    speed = 999999.875f;
    for (const CLinkedListNode<CDivision*>* n = unit.divisions.head; n; n = n->next)
        if (const CAirDivision* d = AsAirDivision(n->value)) {
            range = std::min(range, GetEffectiveRange(*d));
            speed = std::min(speed, d->GetMaxSpeed());
        }
}

}  // namespace

CAirDivision* FindAirDivision(const CObjectId& id)
{
    return dynamic_cast<CAirDivision*>(FindDynamicObject(id));
}

bool SameDate(const CGameDate& a, const CGameDate& b)
{
    return a.hour == b.hour && a.day == b.day && a.month == b.month && a.year == b.year;
}

// The lower of the two figures binds: a range of 900 under a limit of 600 counts as 600.
float GetEffectiveRange(const CAirDivision& division) { return std::min(division.range[0], division.air_limit); }

CAIPlannedTaskForce::CAIPlannedTaskForce(const CAIPlannedTaskForce& other)
    : CAIAirTaskForce(), type(other.type), speed(other.speed), range(other.range)
{
    for (const CLinkedListNode<CObjectId>* n = other.divisions.head; n; n = n->next)
        divisions.AddTail(n->value);
}

CAIPlannedTaskForce& CAIPlannedTaskForce::operator=(const CAIPlannedTaskForce& other)
{
    // Without this test, assigning a group to itself would empty its own list before the copy loop
    // reads it.
    if (this == &other)
        return *this;
    type = other.type;
    speed = other.speed;
    range = other.range;
    divisions.RemoveAll();
    for (const CLinkedListNode<CObjectId>* n = other.divisions.head; n; n = n->next)
        divisions.AddTail(n->value);
    return *this;
}

void CAIPlannedTaskForce::Clear(CAIMissionTypePrefs* missionType)
{
    type = missionType;
    divisions.RemoveAll();
    // Add only ever lowers the limits, so they must start at the no-limit value for the first
    // division to set them.
    speed = kTaskForceNoLimit;
    range = kTaskForceNoLimit;
}

float CAIPlannedTaskForce::GetTotalValue()
{
    if (divisions.IsEmpty() || !type)
        return kTaskForceEmptyValue;
    float total = 0.0f;
    // Ids are looked up anew each time; a division that no longer exists adds nothing, though it
    // stays in the list and in the count GetAverageValue divides by.
    for (const CLinkedListNode<CObjectId>* n = divisions.head; n; n = n->next)
        if (CAirDivision* d = FindAirDivision(n->value))
            total += type->Score(*d, range, speed);
    return total;
}

float CAIPlannedTaskForce::GetAverageValue()
{
    if (divisions.IsEmpty())
        return 0.0f;
    return GetTotalValue() / static_cast<float>(divisions.GetCount());
}

// Values the whole group as if the division had joined, without changing it. Every member is
// scored again under the narrowed limits: if a group of range 800 is offered a division of range
// 500, all are scored at 500, so a newcomer can lower what the others are worth. The type must be
// set.
float CAIPlannedTaskForce::GetValueWith(CAirDivision* division)
{
    // A group at its size limit gets the full value before anything is scored.
    if (divisions.GetCount() >= GameConstants.combat.integer[57])
        return kTaskForceFullValue;
    const float r = std::min(range, GetEffectiveRange(*division));
    const float s = std::min(speed, division->GetMaxSpeed());
    float total = type->Score(*division, r, s);
    for (const CLinkedListNode<CObjectId>* n = divisions.head; n; n = n->next)
        if (CAirDivision* d = FindAirDivision(n->value))
            total += type->Score(*d, r, s);
    return total;
}

bool CAIPlannedTaskForce::MatchesUnit(CAIUnitTaskForce& unitForce)
{
    const CAirUnit* unit = unitForce.GetUnit();
    // With equal counts and no id listed twice, finding each of the unit's divisions in the plan
    // proves both sets equal; order does not matter.
    if (!unit || unit->divisions.GetCount() != divisions.GetCount())
        return false;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (!divisions.Contains(n->value->GetId()))
            return false;
    return true;
}

// Checks neither the size limit nor whether the division is already listed; GetValueWith is where
// the size limit is tested.
void CAIPlannedTaskForce::Add(CAirDivision* division)
{
    range = std::min(range, GetEffectiveRange(*division));
    speed = std::min(speed, division->GetMaxSpeed());
    divisions.AddTail(division->GetId());
}

CAIUnitTaskForce::CAIUnitTaskForce(const CAirUnit* airUnit)
{
    if (airUnit)
        unit = airUnit->GetId();
}

// Looks the unit up by id on every call, so a unit that has gone yields null instead of a stale
// pointer.
CAirUnit* CAIUnitTaskForce::GetUnit() const
{
    CDynamicReceiver* found = FindDynamicObject(unit);
    // The usual find, an air unit, is told by its type without the cast's search of the bases.
    if (found && typeid(*found) == typeid(CAirUnit))
        return static_cast<CAirUnit*>(found);
    CUnit* u = dynamic_cast<CUnit*>(found);
    return u ? u->AsAirUnit() : nullptr;
}

void CAIUnitTaskForce::Reset()
{
    // Drops the type and the limits, so the next getter works them out again from the unit's
    // present divisions.
    type = nullptr;
    stamp = CGameDate(0, 0, 0, 0);
    limits_known = false;
}

// Keeps the first type it finds until Reset. A planned group that the unit matches exactly decides
// first, otherwise the air commander picks. A null result is not kept, so the next call tries
// again.
CAIMissionTypePrefs* CAIUnitTaskForce::GetMissionType()
{
    if (type)
        return type;
    CAirUnit* u = GetUnit();
    if (!u)
        return nullptr;
    // Asking the first division is enough, because a full match requires every division to be in
    // that same group.
    if (const CAirDivision* first = u->divisions.head ? AsAirDivision(u->divisions.head->value) : nullptr)
        if (CAIPlannedTaskForce* planned = first->GetTaskForce(); planned && planned->MatchesUnit(*this))
            return type = planned->type;
    CAIAgent* agent = GetCommandingAgent(u);
    CAIAgent* king = agent ? agent->GetOwner() : nullptr;
    // IsKing must be tested before the static cast, which checks nothing itself.
    CAIAirCommander* commander = king && king->IsKing() ? static_cast<CAIKing*>(king)->GetAirCommander() : nullptr;
    if (!commander)
        return nullptr;
    return type = commander->PickMissionType(u);
}

float CAIUnitTaskForce::GetRange()
{
    const CGameDate now = Today();
    // Limits are worked out at most once per game hour. Divisions that join or leave within the
    // hour show only after Reset.
    if (!limits_known || !SameDate(stamp, now)) {
        if (const CAirUnit* u = GetUnit())
            UnitLimits(*u, range, speed);
        else
            range = speed = 999999.875f;
        stamp = now;
        limits_known = true;
    }
    return range;
}

float CAIUnitTaskForce::GetSpeed()
{
    // Called for its side effect: it refreshes both limits when they are out of date.
    GetRange();
    return speed;
}

float CAIUnitTaskForce::GetTotalValue()
{
    CAirUnit* u = GetUnit();
    if (!u)
        return 0.0f;
    float r = 0.0f;
    float s = 0.0f;
    // Reads the limits directly from the divisions, so the total does not depend on the hourly
    // copy that GetRange keeps.
    UnitLimits(*u, r, s);
    CAIMissionTypePrefs* t = GetMissionType();
    if (!t)
        return 0.0f;
    const int32_t held = u->divisions.GetCount();
    float total = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next) {
        CAirDivision* d = AsAirDivision(n->value);
        const CAIPlannedTaskForce* planned = d ? d->GetTaskForce() : nullptr;
        // A division without a planned group scores nothing, yet it still counts in held.
        if (!planned)
            continue;
        float factor = 1.0f;
        // An understrength unit is marked down in proportion: 3 divisions held of 4 planned gives
        // a factor of 0.75. A unit at or above the planned count keeps 1.
        if (held < planned->GetDivisionCount())
            factor = static_cast<float>(held) / static_cast<float>(planned->GetDivisionCount());
        total += t->Score(*d, r, s) * factor;
    }
    return total;
}

float CAIUnitTaskForce::GetAverageValue()
{
    const CAirUnit* u = GetUnit();
    if (!u || u->divisions.IsEmpty())
        return 0.0f;
    return GetTotalValue() / static_cast<float>(u->divisions.GetCount());
}

// Scores each division by the type and limits of its own planned group, not by the unit's, and
// without the strength factor of GetTotalValue. The sum therefore shows what the divisions would
// be worth where they are planned to be.
float CAIUnitTaskForce::GetPlannedValue()
{
    const CAirUnit* u = GetUnit();
    if (!u)
        return 0.0f;
    float total = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next) {
        CAirDivision* d = AsAirDivision(n->value);
        const CAIPlannedTaskForce* g = d ? d->GetTaskForce() : nullptr;
        if (!g || !g->type)
            continue;
        // The group's range was taken when its divisions were added; the minimum catches a
        // division whose own range has fallen since.
        const float r = std::min(g->range, GetEffectiveRange(*d));
        const float s = std::min(g->speed, d->GetMaxSpeed());
        total += g->type->Score(*d, r, s);
    }
    return total;
}

// Also true when no division has a group at all, since null then equals null throughout. An empty
// or vanished unit gives false.
bool CAIUnitTaskForce::IsInOneTaskForce()
{
    const CAirUnit* u = GetUnit();
    if (!u || u->divisions.IsEmpty())
        return false;
    const CAirDivision* first = AsAirDivision(u->divisions.head->value);
    const CAIPlannedTaskForce* planned = first ? first->GetTaskForce() : nullptr;
    for (const CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next) {
        const CAirDivision* d = AsAirDivision(n->value);
        if ((d ? d->GetTaskForce() : nullptr) != planned)
            return false;
    }
    return true;
}

// Stricter than IsInOneTaskForce: the unit must hold the complete group. Three divisions of a
// planned four pass there but fail here.
bool CAIUnitTaskForce::MatchesTaskForce()
{
    const CAirUnit* u = GetUnit();
    if (!u || u->divisions.IsEmpty())
        return false;
    const CAirDivision* first = AsAirDivision(u->divisions.head->value);
    CAIPlannedTaskForce* planned = first ? first->GetTaskForce() : nullptr;
    return planned && planned->MatchesUnit(*this);
}
