// The adjacency table ("map\adjacent.tbl"): built from the province-id raster, read into the
// province records, then changed by the overrides of "map\adj-defs.csv".
#pragma once
#include <cstdint>

class CProvince;
class CProvinceIdRaster;

/** The builder's room for records; a map that needs more is cut there (reported). */
inline constexpr int32_t kMaxAdjacencyRecords = 100000;
/** Contacts across border pixels that make two provinces neighbours. */
inline constexpr int32_t kAdjacencyContacts = 9;

/** Scans "map\id.tbl" and writes the table to AdjacencyTableFile; false without a raster or on a
 * failed write. */
bool BuildAdjacencyTable(CProvince* provinces, int32_t count);
/** The same from a raster already read, to a given path. */
bool BuildAdjacencyTable(const CProvinceIdRaster& raster, CProvince* provinces, int32_t count, const char* path);

/** Reads the table into every province record. A missing, truncated or inconsistent table is
 * refused (reported when present) and leaves the records as they were: false. */
bool ReadAdjacencyTable(const char* path);

/** Applies the overrides of AdjacencyDefinitionsFile (or the path given). */
void LoadAdjacencyOverrides(const char* path = nullptr);

/** The loader's order: rebuild a missing or unusable table from the raster, then read it. */
bool LoadOrRebuildAdjacencyTable();
