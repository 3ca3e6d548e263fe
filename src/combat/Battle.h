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
    /** The combat's kind: 4, 5 and 6 set the air floors of organisation. */
    int32_t kind = 0;
    // Where and for whom it is fought (retreat, attack and engagement tests of units)
    uint32_t province_id = 0;
    /** The countries of its first side. */
    CLinkedList<uint32_t> first_side_countries;
};

/** Removes the unit from every battle it takes part in. */
void TakeUnitOutOfBattles(CUnit* unit);
