// The distance between two provinces.
#pragma once
#include <cstdint>

/** The map is this many pixels wide and wraps around east to west. */
constexpr int32_t kMapWidth = 29952;

/** From the air distance table while it is in use (identifier 0 gives 0); otherwise the straight
 *  line between the map positions, 0 for the same province or an identifier outside the map. */
double GetProvinceDistance(uint32_t a, uint32_t b);

/** Asks the processor for what GetProvinceDistance(a, b) will read from the air distance table;
 *  a hint only, it changes nothing. */
void PrefetchProvinceDistance(uint32_t a, uint32_t b);

class CProvince;
struct CNeighbourRecord;

/** GetProvinceDistance(from, to) as a float, for a step along one of from's leading neighbour records
 *  (to the province the record names): while the map and the air distance table stand, read from a
 *  table of every such step made once, as a lookup in the large table misses the cache. */
float GetNeighbourStepDistance(const CProvince* from, const CProvince* to, const CNeighbourRecord& record);

/** Asks the processor for what GetNeighbourStepDistance from `from` will read: with `row` false the
 *  province's entry of the table's index, with `row` true (best once that entry is in) its row of
 *  steps. A hint only, it changes nothing and makes no table. */
void PrefetchNeighbourStepDistances(const CProvince* from, bool row);
