// A battle in a province.
#pragma once
#include <cstdint>
#include <string>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CUnit;

/** One side of a battle. */
class CCombatSide {
public:
    CLinkedList<uint32_t> countries;
    uint8_t defeated = 0;
    // What the land mission execution reads of a side
    /** The units fighting on this side; not owned. */
    CLinkedList<CUnit*> units;
};

enum CombatKind : int32_t {
    kCombatLand = 1,
    kCombatNaval = 2,
    kCombatAir = 3,
    kCombatBombardLand = 4,
    kCombatBombardNaval = 5,
    kCombatStrategic = 6,
    kCombatBombardNavalB = 7,
    kCombatBombardNavalC = 8,
};

class Combat : public CDynamicReceiver {
public:
    Combat() = default;
    explicit Combat(const CObjectId& combatId) : CDynamicReceiver(combatId) {}
    ~Combat() override = default;

    /** The losses report of the battle; the rounds that fill it come with the battles. */
    virtual std::string BuildLossesReport() const { return std::string(); }

    int32_t kind = kCombatLand;
    uint8_t nuclear = 0;
    /** Divisions destroyed in the battle. */
    CLinkedList<CObjectId> destroyed_divisions;
    CCombatSide sides[2];
    /** Set: no report of this battle. */
    uint8_t report_suppressed = 0;
    /** One entry per result of a strategic bombing. */
    CLinkedList<int32_t> results;
    // What the land mission execution reads of a battle
    /** The first side's share 0..1 of both sides' strength. */
    float balance = 0.5f;
    float GetBalance() const { return balance; }
};

/** The battle registered under the id, or null. */
Combat* FindCombat(const CObjectId& combatId);
