// The eleven terrain kinds and their movement costs.
#pragma once
#include <cstdint>

enum TerrainKind : int32_t {
    TERRAIN_PLAINS = 0,
    TERRAIN_FOREST = 1,
    TERRAIN_MOUNTAIN = 2,
    TERRAIN_DESERT = 3,
    TERRAIN_MARSH = 4,
    TERRAIN_HILLS = 5,
    TERRAIN_JUNGLE = 6,
    TERRAIN_URBAN = 7,
    TERRAIN_OCEAN = 8,
    TERRAIN_RIVER = 9,
    TERRAIN_NONE = 10,
};
constexpr int32_t kTerrainKindCount = 11;

/** From the terrain table, one per kind. */
extern double TerrainMovementCost[kTerrainKindCount];

/** 0 for a kind outside the table. */
inline double GetTerrainMovementCost(int32_t kind)
{
    return kind >= 0 && kind < kTerrainKindCount ? TerrainMovementCost[kind] : 0.0;
}
