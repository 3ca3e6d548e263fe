// The move orders' feedback on the map: the accepted order's green burst (21 frames), the refused
// order's red cross (10 frames), their palette, and the refusals' texts. The colour key is pure green.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

constexpr Rgb kOrderKey{0, 255, 0};
constexpr int32_t kOrderFrame = 32;

/** Rings that widen frame by frame around the target point, green fading toward white. */
bool AcceptedOrderStrip(const std::string& path, int32_t frames)
{
    Canvas p(kOrderFrame * frames, kOrderFrame, kOrderKey);
    const int32_t c = kOrderFrame / 2;
    for (int32_t f = 0; f < frames; ++f) {
        const int32_t radius = 2 + (c - 3) * f / (frames - 1);
        const uint8_t light = uint8_t(40 + 200 * f / (frames - 1));
        for (int32_t y = 0; y < kOrderFrame; ++y)
            for (int32_t x = 0; x < kOrderFrame; ++x) {
                const int32_t d2 = (x - c) * (x - c) + (y - c) * (y - c);
                if (d2 <= radius * radius && d2 >= (radius - 2) * (radius - 2))
                    p.Set(f * kOrderFrame + x, y, Rgb{light, 230, light});
            }
        p.Rect(f * kOrderFrame + c - 1, c - 1, f * kOrderFrame + c + 1, c + 1, Rgb{40, 200, 40});
    }
    return p.SaveAs(path);
}

/** A red cross that grows, then holds. */
bool RefusedOrderStrip(const std::string& path, int32_t frames)
{
    Canvas p(kOrderFrame * frames, kOrderFrame, kOrderKey);
    const int32_t c = kOrderFrame / 2;
    for (int32_t f = 0; f < frames; ++f) {
        const int32_t arm = 3 + (c - 5) * std::min(f, frames / 2) / (frames / 2);
        for (int32_t t = -arm; t <= arm; ++t)
            for (int32_t w = -1; w <= 1; ++w) {
                p.Set(f * kOrderFrame + c + t + w, c + t, Rgb{220, 30, 30});
                p.Set(f * kOrderFrame + c + t + w, c - t, Rgb{220, 30, 30});
            }
    }
    return p.SaveAs(path);
}

/** The orders' palette as a 16 x 16 picture of its entries: the key, black, a green ramp, white. */
bool OrderPalette(const std::string& path)
{
    std::vector<Rgb> table(256);
    std::vector<uint8_t> pixels(256);
    for (int32_t i = 0; i < 256; ++i) {
        pixels[size_t(i)] = uint8_t(i);
        const uint8_t level = uint8_t(i);
        table[size_t(i)] = Rgb{uint8_t(level / 2), level, uint8_t(level / 2)};
    }
    table[0] = kOrderKey;
    table[1] = Rgb{0, 0, 0};
    table[255] = Rgb{255, 255, 255};
    return bmpwriter::Save(path, bmpwriter::Bmp(16, 16, 8, pixels, table));
}

}  // namespace

bool WriteMapOrderPictures()
{
    bool ok = AcceptedOrderStrip("gfx/interface/moveorderanim.bmp", 21);
    ok = RefusedOrderStrip("gfx/interface/illegalmoveorder.bmp", 10) && ok;
    ok = OrderPalette("gfx/palette/armypalette 3.bmp") && ok;
    return ok;
}

std::vector<std::pair<const char*, const char*>> MapOrderTextRows()
{
    return {
        {"OUTOFRANGE", "The target lies out of range."},
        {"AIRCOMBATNOORDERS", "Air units in combat take no new orders."},
        {"BADWEATHER_MSG", "The weather there keeps the planes on the ground."},
        {"TPLOADPARANOREBASE", "Transport planes with paratroopers aboard cannot rebase."},
        {"SINGLEUNIT", "Air units can only be sent to an air base from here."},
        {"NOSTRATREDEP", "Without strategic redeployment these units cannot move there."},
        {"PARANOTSUPPLY", "Paratroopers out of supply cannot board."},
        {"RIKTIGTERRA", "There is no province there."},
        {"MAYNOTATTACK", "These units may not attack again before %s."},
        {"UNITISLOCKED", "A locked division cannot move."},
        {"SINGLEUNITN", "Choose the fleet's mission on its unit page."},
    };
}
