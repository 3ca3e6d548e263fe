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

/** The shade (0..63) of a map pixel, for building light maps without the source bitmap. */
using LightMapShadeFunction = int32_t (*)(int32_t x, int32_t y, void* context);

/** One light-map table (zoom shift `level`) from the raster, the provinces' neighbour records
 * and the shades, in the tile decoder's format. Identical tiles share one record. */
std::vector<uint8_t> MakeLightMapTable(const CProvinceIdRaster& raster, int32_t count, int32_t level,
                                       LightMapShadeFunction shade, void* context);
/** Writes one light-map table from "map\id.tbl": the shades come from "..\..\build files\bordermap.bmp"
 * when it exists, else from the shade function. */
bool BuildLightMapTable(int32_t level, const char* outputPath, LightMapShadeFunction shade = nullptr,
                        void* context = nullptr);
