#include "combat/Battle.h"

#include "units/Unit.h"

void CBattle::AddUnit(CUnit* unit)
{
    if (!unit || units.Contains(unit))
        return;
    units.AddTail(unit);
    unit->battles.AddTail(this);
    if (unit->leader && !leaders.Contains(unit->leader))
        leaders.AddTail(unit->leader);
}

void CBattle::RemoveUnit(CUnit* unit)
{
    units.Remove(unit);
    if (unit)
        unit->battles.Remove(this);
}

void CBattle::OnLeaderGone(CUnit*, CLeader* leader)
{
    leaders.Remove(leader);
}

void TakeUnitOutOfBattles(CUnit* unit)
{
    if (!unit)
        return;
    while (unit->battles.head)
        unit->battles.head->value->RemoveUnit(unit);
}
