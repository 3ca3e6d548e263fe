// The goods of the economy, in the order every per-resource table uses.
#pragma once
#include <cstdint>

enum ResourceIndex : int32_t {
    kResourceOil = 0,
    kResourceEnergy = 1,
    kResourceMetal = 2,
    kResourceRareMaterials = 3,
    kResourceMoney = 4,
    kResourceSupplies = 5,
};
inline constexpr int32_t kResourceCount = 6;
