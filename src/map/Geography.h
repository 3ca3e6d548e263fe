// Areas, regions, continents and climates: the fixed name tables, the provinces of each, which
// areas and regions touch, and the colours that keep touching ones apart on the map.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CProvince;

inline constexpr int32_t kAreaCount = 606;
inline constexpr int32_t kRegionCount = 152;
inline constexpr int32_t kContinentCount = 7;
inline constexpr int32_t kClimateCount = 9;
/** Area and region of the lakes; the entries above them are seas. */
inline constexpr int32_t kLakeAreaIndex = 453;
inline constexpr int32_t kLakeRegionIndex = 98;

struct CGeographyEntry {
    const char* name;
    const char* key;  // text key of the localised name
};

extern const CGeographyEntry kAreaTable[kAreaCount];
extern const CGeographyEntry kRegionTable[kRegionCount];
extern const CGeographyEntry kContinentTable[kContinentCount];
extern const CGeographyEntry kClimateTable[kClimateCount];

/** The first entry whose name equals the text, letter case ignored; 0 ("-") when none does. */
int32_t GetAreaIndex(const char* name);
int32_t GetRegionIndex(const char* name);
int32_t GetContinentIndex(const char* name);
int32_t GetClimateIndex(const char* name);

/** Localised names; the index must lie inside its table. */
const char* GetAreaName(int32_t index);
const char* GetRegionName(int32_t index);
const char* GetContinentName(int32_t index);
const char* GetClimateName(int32_t index);
/** The table's own name, not localised. */
const char* GetAreaRawName(int32_t index);

extern CLinkedList<CProvince*> AreaProvinces[kAreaCount];
extern CLinkedList<CProvince*> RegionProvinces[kRegionCount];
extern CLinkedList<CProvince*> ContinentProvinces[kContinentCount];
extern CLinkedList<int32_t> AreaNeighbours[kAreaCount];
extern CLinkedList<int32_t> RegionNeighbours[kRegionCount];
extern uint32_t AreaColours[kAreaCount];
extern uint32_t RegionColours[kRegionCount];

/** Before the province definitions are read. */
void ClearGeographyLists();
/** After all provinces are read: which areas and regions touch, from the neighbour records. */
void BuildNeighbourLists();
/** Greedy in index order: the lowest colour from 3 up that no lower-indexed neighbour has. */
void ColourAreasAndRegions();
bool AreAreasAdjacent(int32_t a, int32_t b);
