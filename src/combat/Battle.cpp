/*
 * Keeps the link between a battle and its units two-sided: the battle lists its units, each unit
 * lists its battles, and both lists change together.
 */
#include "combat/Battle.h"

#include "units/Unit.h"

void CBattle::AddUnit(CUnit* unit)
{
    if (!unit || units.Contains(unit))
        return;
    units.AddTail(unit);
    unit->combats.AddTail(this);
    if (unit->leader && !leaders.Contains(unit->leader))
        leaders.AddTail(unit->leader);
}

void CBattle::RemoveUnit(CUnit* unit)
{
    units.Remove(unit);
    if (unit)
        unit->combats.Remove(this);
}

void CBattle::OnLeaderGone(CUnit*, CLeader* leader)
{
    leaders.Remove(leader);
}

void TakeUnitOutOfBattles(CUnit* unit)
{
    if (!unit)
        return;
    // RemoveUnit takes the head off this list, so the loop ends.
    while (unit->combats.head)
        unit->combats.head->value->RemoveUnit(unit);
}
