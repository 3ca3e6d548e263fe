// The eleven terrain kinds: their localised names and movement costs, read from the map folder.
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

struct TerrainTypeRow {
    /** Owned by the text database. */
    const char* name = "";
    /** The land speed divides a division's speed by it. */
    double cost = 0.0;
};

/** Indexed by the kind. */
extern TerrainTypeRow TerrainTypesTable[kTerrainKindCount];
extern uint8_t TerrainTypesLoaded;

/** The text key of a kind's name; null outside the table. */
const char* TerrainNameKey(int32_t kind);

/**
 * Reads "terrain types.csv" of the map folder (the mod folder's copy first): a header line, then
 * one line of three fields per kind. A line with another field count is reported and counted and
 * its row keeps its value; a cost of 0 or less is reported and 1 is used.
 */
void LoadTerrainTypes();
void EnsureTerrainTypesLoaded();

/** 0 for a kind outside the table. */
inline double GetTerrainMovementCost(int32_t kind)
{
    return kind >= 0 && kind < kTerrainKindCount ? TerrainTypesTable[kind].cost : 0.0;
}
