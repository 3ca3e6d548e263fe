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

/** The goods' keywords in script files, by resource index. */
extern const char* const kResourceKeys[kResourceCount];
/** The resource index of a good's keyword id, -1 for any other. */
int32_t ResourceOfKeyword(int32_t keyword);
