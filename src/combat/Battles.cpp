#include "combat/Battles.h"

#include "map/Province.h"

ProvinceBattle::ProvinceBattle(int32_t battleKind, CProvince* where, const uint8_t* startData) : province(where)
{
    kind = battleKind;
    if (startData)
        std::memcpy(start_data, startData, kStartDataSize);
}

ProvinceBattle::~ProvinceBattle()
{
    if (province && province->combats)
        province->combats->Remove(this);
}

Combat* CreateBattle(int32_t battleKind, CProvince* where, const uint8_t* startData)
{
    switch (battleKind) {
    case kCombatLand:
        return new Landcombat(where, startData);
    case kCombatNaval:
        return new Navalcombat(where, startData);
    case kCombatAir:
        return new Aircombat(where, startData);
    case kCombatBombardLand:
    case kCombatBombardNaval:
    case kCombatBombardNavalB:
        return new Bombardment(battleKind, where, startData);
    case kCombatStrategic:
    case kCombatBombardNavalC:
        return new StratBombardment(battleKind, where, startData);
    default:
        return nullptr;
    }
}
