// A unit stood in a battle's side by hand, without the join events: fixtures that need a unit
// "in combat" and nothing of the battle's own work.
#pragma once

#include "combat/Battles.h"
#include "units/Unit.h"

inline void PutInBattle(Combat& battle, CUnit* unit, bool attacker = true)
{
    CCombatSide* side = attacker ? battle.attacker : battle.defender;
    side->GetUnits()->AddTail(unit);
    unit->combats.AddTail(&battle);
    if (unit->leader && !side->commander)
        side->commander = unit->leader;
}

inline void TakeOutOfBattle(Combat& battle, CUnit* unit)
{
    for (CCombatSide* side : {battle.attacker, battle.defender})
        side->GetUnits()->Remove(unit);
    unit->combats.Remove(&battle);
}
