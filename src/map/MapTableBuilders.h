// Maintenance builders of the map's tables from the province-id raster; the game never runs them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CProvinceIdRaster;

/** "%s\idgrid.tbl" of the map folder from "map\id.tbl", for the province count. */
bool BuildIdGridTable();
/** "%s\boundbox.tbl" from "%s\id.tbl" of the map folder, for the province count. */
bool BuildBoundBoxTable();

/** The 46080 entries of the id grid from a raster. */
std::vector<uint32_t> MakeIdGrid(const CProvinceIdRaster& raster, int32_t count);
/** x0, y0, x1, y1 of every province id 0 .. count - 1 from a raster. */
std::vector<int32_t> MakeBoundingBoxes(const CProvinceIdRaster& raster, int32_t count);
/** Writes u32 (or i32) words little-endian with mode "wb"; false when a write failed. */
bool WriteWords(const char* path, const uint32_t* words, size_t n);

/** "%s\<name>" of the map folder. */
std::string MapFolderPath(const char* name);
