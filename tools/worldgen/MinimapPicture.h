// The minimap picture of a made world.
#pragma once
#include <cstdint>
#include <vector>

#include "BmpWriter.h"

/** What the minimap shows of one province: its colour, or the open map's when it is not shown. */
struct MinimapProvince {
    bool shown = false;
    bmpwriter::Rgb colour{0, 0, 0};
};

/** gfx\interface\minimap.bmp from the province raster and the provinces by id. */
bool WriteMinimapPicture(const char* rasterPath, const std::vector<MinimapProvince>& provinces, int32_t width = 224,
                         int32_t height = 86);
