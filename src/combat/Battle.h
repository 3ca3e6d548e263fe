// A battle: the units that fight in it and the leaders in command.
#pragma once

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"

class CLeader;
class CUnit;

class CBattle : public CDynamicReceiver {
public:
    void AddUnit(CUnit* unit);
    void RemoveUnit(CUnit* unit);
    /** The unit's leader no longer commands in this battle. */
    void OnLeaderGone(CUnit* unit, CLeader* leader);

    CLinkedList<CUnit*> units;
    CLinkedList<CLeader*> leaders;
};

/** Removes the unit from every battle it takes part in. */
void TakeUnitOutOfBattles(CUnit* unit);
