// The minimap picture of a made world: each pixel shows the province that a click on it stands
// for (the minimap maps its pixel (x, y) to the map point x * W / width, y * H / height), in its
// colour (the sea's, or its owner's), and outside the provinces the dark of the open map.
#include "MinimapPicture.h"

#include <cstddef>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "map/ProvinceIdRaster.h"

using bmpwriter::Rgb;

bool WriteMinimapPicture(const char* rasterPath, const std::vector<MinimapProvince>& provinces, int32_t width,
                         int32_t height)
{
    const CProvinceIdRaster raster(rasterPath);
    if (!raster.IsValid() || width <= 0 || height <= 0)
        return false;
    // No province (and the border lines between provinces) stays the deep of the open map.
    const Rgb none{14, 18, 40};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t mapX = x * kMapPixelWidth / width, mapY = y * kMapPixelHeight / height;
            const int32_t id = raster.GetIdAt(mapX, mapY);
            Rgb c = none;
            if (id > 0 && static_cast<size_t>(id) < provinces.size() && provinces[static_cast<size_t>(id)].shown)
                c = provinces[static_cast<size_t>(id)].colour;
            uint8_t* out = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            out[0] = c.r, out[1] = c.g, out[2] = c.b;
        }
    return bmpwriter::Save("gfx/interface/minimap.bmp", bmpwriter::Bmp(width, height, 24, pixels, {}));
}
