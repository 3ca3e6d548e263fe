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
    /** A naval combat over a convoy: ships fire their convoy attack at defending targets. */
    uint8_t convoy = 0;

    // --- Where it is fought and its current combat event, as the divisions' fire reads them ---
    /** A combat event of the round: its kind and, by whether the target does not defend (index
     *  1) or defends (0), its strength-loss and organisation-loss factors. */
    struct CombatEvent {
        int32_t kind = 0;
        float strength_factor[2] = {1.0f, 1.0f};
        float organisation_factor[2] = {1.0f, 1.0f};
    };
    uint32_t province_id = 0;
    /** Null while the round has no combat event. */
    const CombatEvent* current_event = nullptr;
    /** The countries of its first side, which the engagement rules read. */
    CLinkedList<uint32_t> first_side_countries;

    // --- The chosen tactic and the second side, as a leader's trait choice reads them ---
    /** 0..6; -1 while none is chosen. */
    int32_t tactic = -1;
    /** The units of its second side; not owned. */
    CLinkedList<CUnit*> second_side_units;
    // Ships sunk in it, as the division events record them
    CLinkedList<CObjectId> sunk_ships;
};

/** Removes the unit from every battle it takes part in. */
void TakeUnitOutOfBattles(CUnit* unit);
