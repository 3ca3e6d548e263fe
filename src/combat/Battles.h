// The battle kinds a province starts; their rounds come with the battles themselves.
#pragma once
#include <cstdint>
#include <cstring>

#include "combat/Combat.h"

class CProvince;

/** A battle fought in one province, made from the six bytes of start data its creation carries. */
class ProvinceBattle : public Combat {
public:
    static constexpr int kStartDataSize = 6;
    ProvinceBattle(int32_t battleKind, CProvince* where, const uint8_t* startData);
    /** Leaves its province's list: a kill event may delete a battle that the province still lists. */
    ~ProvinceBattle() override;

    CProvince* province = nullptr;
    uint8_t start_data[kStartDataSize] = {};
};

class Landcombat : public ProvinceBattle {
public:
    Landcombat(CProvince* where, const uint8_t* startData) : ProvinceBattle(kCombatLand, where, startData) {}
};

class Navalcombat : public ProvinceBattle {
public:
    Navalcombat(CProvince* where, const uint8_t* startData) : ProvinceBattle(kCombatNaval, where, startData) {}
};

class Aircombat : public ProvinceBattle {
public:
    Aircombat(CProvince* where, const uint8_t* startData) : ProvinceBattle(kCombatAir, where, startData) {}
};

/** Kinds 4, 5 and 7. */
class Bombardment : public ProvinceBattle {
public:
    Bombardment(int32_t battleKind, CProvince* where, const uint8_t* startData)
        : ProvinceBattle(battleKind, where, startData)
    {
    }
};

/** Kinds 6 and 8. */
class StratBombardment : public ProvinceBattle {
public:
    StratBombardment(int32_t battleKind, CProvince* where, const uint8_t* startData)
        : ProvinceBattle(battleKind, where, startData)
    {
    }
};

/** The battle of that kind (1..8) in the province; null for any other kind. */
Combat* CreateBattle(int32_t battleKind, CProvince* where, const uint8_t* startData);
