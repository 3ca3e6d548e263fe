// The map picture of a made world: the four light maps over a smooth shade field, and the 32
// colour scales of "colorscales.csv".
#include "MapPicture.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "map/MapTableBuilders.h"
#include "map/ProvinceIdRaster.h"

namespace {

// Gentle hills: two waves across and one down, precomputed per column and row.
struct ShadeField {
    std::vector<int32_t> across;
    std::vector<int32_t> down;
    ShadeField() : across(kMapPixelWidth), down(kMapPixelHeight)
    {
        const double pi = 3.14159265358979323846;
        for (int32_t x = 0; x < kMapPixelWidth; ++x)
            across[static_cast<size_t>(x)] = static_cast<int32_t>(
                std::lround(7.0 * std::sin(2.0 * pi * x / 1872.0) + 3.0 * std::sin(2.0 * pi * x / 416.0)));
        for (int32_t y = 0; y < kMapPixelHeight; ++y)
            down[static_cast<size_t>(y)] = static_cast<int32_t>(std::lround(6.0 * std::cos(2.0 * pi * y / 1440.0)));
    }
};

int32_t FieldShade(int32_t x, int32_t y, void* context)
{
    const ShadeField* field = static_cast<const ShadeField*>(context);
    return 32 + field->across[static_cast<size_t>(x)] + field->down[static_cast<size_t>(y)];
}

struct Colour {
    int32_t r, g, b;
};

// The colour of each scale index, as db\country.csv names them; 23 is the sea, 24 and 25 the
// border lines, 0 the land without a province.
const Colour kScaleColours[32] = {
    {60, 60, 60},    {80, 160, 60},   {230, 150, 50},  {120, 180, 230}, {190, 190, 190}, {200, 170, 120},
    {170, 160, 40},  {230, 220, 70},  {100, 100, 100}, {240, 240, 160}, {150, 150, 150}, {40, 110, 40},
    {60, 90, 200},   {240, 130, 130}, {245, 245, 245}, {90, 60, 30},    {200, 40, 40},   {150, 220, 130},
    {250, 190, 120}, {150, 100, 50},  {30, 40, 130},   {130, 20, 20},   {200, 100, 20},  {70, 120, 190},
    {20, 20, 20},    {0, 0, 0},       {200, 80, 200},  {80, 200, 200},  {200, 200, 80},  {120, 80, 200},
    {80, 200, 120},  {200, 120, 80},
};

int32_t Mix(int32_t a, int32_t b, double t) { return static_cast<int32_t>(std::lround(a + (b - a) * t)); }

}  // namespace

bool WriteLightMaps()
{
    static const ShadeField field;
    for (int32_t d = 1; d <= 4; ++d) {
        const std::string path = "map\\lightmap" + std::to_string(d) + ".tbl";
        if (!BuildLightMapTable(d - 1, path.c_str(), FieldShade, const_cast<ShadeField*>(&field)))
            return false;
    }
    return true;
}

std::string ColorScalesText()
{
    std::string text;
    for (int32_t s = 0; s < 32; ++s) {
        const Colour c = kScaleColours[s];
        text += "Scale " + std::to_string(s) + ";;;;\n";
        text += "Red;Green;Blue;Level\n";
        // Light, the colour itself around the neutral shade, then darker.
        const Colour stops[4] = {{Mix(c.r, 255, 0.45), Mix(c.g, 255, 0.45), Mix(c.b, 255, 0.45)},
                                 c,
                                 {Mix(c.r, 0, 0.25), Mix(c.g, 0, 0.25), Mix(c.b, 0, 0.25)},
                                 {Mix(c.r, 0, 0.6), Mix(c.g, 0, 0.6), Mix(c.b, 0, 0.6)}};
        const int32_t levels[4] = {0, 30, 50, 64};
        for (int32_t k = 0; k < 4; ++k)
            text += std::to_string(stops[k].r) + ";" + std::to_string(stops[k].g) + ";" + std::to_string(stops[k].b) +
                    ";" + std::to_string(levels[k]) + "\n";
    }
    return text;
}

void ScaleColour(int32_t index, uint8_t* rgb)
{
    const Colour c = kScaleColours[index >= 0 && index < 32 ? index : 0];
    rgb[0] = static_cast<uint8_t>(c.r), rgb[1] = static_cast<uint8_t>(c.g), rgb[2] = static_cast<uint8_t>(c.b);
}
