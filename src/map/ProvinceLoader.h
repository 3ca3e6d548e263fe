// Filling the provinces for a game from their definitions, their neighbours and the naval
// distances, and the map reports of the debug log.
#pragma once
#include <cstdint>
#include <vector>

class CProvince;

/** The province ids sorted by the y of their centre; the draw passes walk it from index 1. */
extern std::vector<int32_t> ProvinceDrawOrder;

/** Centre y of a minus centre y of b. */
int32_t CompareProvinceDrawOrder(const CProvince* a, const CProvince* b);

/** Fills every province for a new game from the definition table (ProvinceFile), then as
 * FinishProvinceLoading; true. */
bool LoadProvinces();

/**
 * What follows the reading of the definition rows: the geography lists and colours, the draw
 * order, province 0 and the border pseudo-provinces, the adjacency and its overrides, the naval
 * distances, the check of connections to province 0 and, with the report switch, the reports.
 */
void FinishProvinceLoading();
/** The four reports (adjacency, continents, regions, areas) into the debug log. */
void WriteMapReports();
