#include "graphics/Palette.h"

#include <map>
#include <memory>

#include "graphics/ImageBase.h"

uint16_t RgbToPixel16(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

namespace {

uint8_t Scale(uint8_t v, int num, int den)
{
    int x = v * num / den;
    return static_cast<uint8_t>(x > 255 ? 255 : x);
}

}  // namespace

CPalette* GetPalette(const char* name)
{
    static std::map<std::string, std::unique_ptr<CPalette>> palettes;
    const std::string key = name ? name : "";
    auto it = palettes.find(key);
    if (it != palettes.end())
        return it->second.get();
    auto palette = std::make_unique<CPalette>();
    palette->name = key;
    CImageBase image;
    const std::string path = "gfx\\palette\\" + key;
    palette->loaded = !key.empty() && image.Load(path.c_str()) && image.colours.size() == 1024;
    for (int i = 0; i < 256; ++i) {
        uint8_t r = uint8_t(i), g = uint8_t(i), b = uint8_t(i);
        if (palette->loaded) {
            b = image.colours[size_t(i) * 4];
            g = image.colours[size_t(i) * 4 + 1];
            r = image.colours[size_t(i) * 4 + 2];
        }
        palette->full[i] = RgbToPixel16(r, g, b);
        palette->half[i] = RgbToPixel16(Scale(r, 1, 2), Scale(g, 1, 2), Scale(b, 1, 2));
        palette->bright[i] = RgbToPixel16(Scale(r, 3, 2), Scale(g, 3, 2), Scale(b, 3, 2));
    }
    return palettes.emplace(key, std::move(palette)).first->second.get();
}
