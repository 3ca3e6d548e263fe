// The map's symbol pictures, the minimap's day band, the towns, the unit counters and their
// marks, the status and battle bars: small placeholders drawn here, 8-bit on the palettes the game
// gives them (index 0 transparent) or 24-bit where the game reads colours.
#include <cstdint>
#include <string>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Bmp;
using bmpwriter::Rgb;
using bmpwriter::Save;

enum Shape { kDisc, kSquare, kRing, kTriangle, kCross, kDiamond, kBar };

bool Inside(Shape shape, int x, int y, int size)
{
    const int c = size / 2, dx = x - c, dy = y - c, r = size / 2 - 2;
    switch (shape) {
    case kDisc: return dx * dx + dy * dy <= r * r;
    case kSquare: return x >= 3 && y >= 3 && x < size - 3 && y < size - 3;
    case kRing: return dx * dx + dy * dy <= r * r && dx * dx + dy * dy >= (r - 2) * (r - 2);
    case kTriangle: return y >= 3 && y < size - 3 && 2 * (dx < 0 ? -dx : dx) <= y - 2;
    case kCross: return (dx > -2 && dx < 2 && y > 2 && y < size - 2) || (dy > -2 && dy < 2 && x > 2 && x < size - 2);
    case kDiamond: return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= r;
    case kBar: return y >= c - 2 && y <= c + 2 && x >= 2 && x < size - 2;
    }
    return false;
}

/** A strip of frames, each the shape in its own colour band (2 + 32 band + shade) with a black edge. */
bool WriteStrip(const std::string& path, int size, int frames, Shape shape, int band)
{
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * size_t(frames), 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (!Inside(shape, x, y, size))
                    continue;
                const bool edge = !Inside(shape, x - 1, y, size) || !Inside(shape, x + 1, y, size) ||
                                  !Inside(shape, x, y - 1, size) || !Inside(shape, x, y + 1, size);
                const int colour = 2 + ((band + f) % 8) * 32 + 20 + (f * 3) % 10;
                pixels[size_t(y) * size_t(size * frames) + size_t(f * size + x)] = uint8_t(edge ? 1 : colour);
            }
    std::vector<Rgb> table(256);
    table[0] = {0, 255, 0};
    for (int i = 2; i < 255; ++i) {
        static const Rgb kBands[8] = {{255, 255, 255}, {255, 64, 64}, {64, 200, 64}, {64, 96, 255},
                                      {255, 220, 64},  {200, 120, 60}, {160, 80, 200}, {96, 200, 220}};
        const Rgb b = kBands[(i - 2) / 32];
        const int level = 40 + ((i - 2) % 32) * 6;
        table[size_t(i)] = Rgb{uint8_t(b.r * level / 255), uint8_t(b.g * level / 255), uint8_t(b.b * level / 255)};
    }
    table[255] = {255, 255, 255};
    return Save(path, Bmp(size * frames, size, 8, pixels, table));
}

/** A 24-bit picture from a colour function. */
template <class Colour>
bool WriteColour(const std::string& path, int width, int height, Colour colour)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    return Save(path, Bmp(width, height, 24, pixels, {}));
}

}  // namespace

bool WriteMapSymbols(int32_t divisionTypes, int32_t capitalDefinedId)
{
    bool ok = true;
    // Province symbols; the harbour's frames: empty, with fleets, naval base, naval base with fleets.
    ok = WriteStrip("gfx/map/harbour.bmp", 16, 4, kSquare, 3) && ok;
    ok = WriteStrip("gfx/map/airfield.bmp", 16, 2, kCross, 0) && ok;
    ok = WriteStrip("gfx/interface/map_circle.bmp", 16, 2, kRing, 4) && ok;
    ok = WriteStrip("gfx/map/beach.bmp", 8, 48, kBar, 4) && ok;
    ok = WriteStrip("gfx/map/weather_terrain.bmp", 16, 3, kDiamond, 7) && ok;
    static const struct {
        const char* path;
        Shape shape;
        int band;
    } kSingles[] = {{"gfx/map/coastal_fortification.bmp", kTriangle, 5}, {"gfx/map/fortification.bmp", kTriangle, 1},
                    {"gfx/map/victory_point.bmp", kDiamond, 4},          {"gfx/map/antiair.bmp", kCross, 1},
                    {"gfx/map/nuke.bmp", kDisc, 4},                      {"gfx/map/radar.bmp", kRing, 7},
                    {"gfx/map/rocket.bmp", kTriangle, 6},                {"gfx/interface/map_supply.bmp", kSquare, 4},
                    {"gfx/map/defense.bmp", kSquare, 5},                 {"gfx/interface/hq.bmp", kDiamond, 4},
                    {"gfx/interface/selected.bmp", kBar, 0},             {"gfx/map/cargo_land.bmp", kSquare, 2},
                    {"gfx/map/cargo_air.bmp", kSquare, 3}};
    for (const auto& s : kSingles)
        ok = WriteStrip(s.path, 12, 1, s.shape, s.band) && ok;
    ok = WriteStrip("gfx/interface/resource_icons.bmp", 12, 7, kDisc, 1) && ok;
    ok = WriteStrip("gfx/interface/profsmall.bmp", 10, 3, kSquare, 2) && ok;
    // Towns: the common picture and the capital's own.
    ok = WriteStrip("gfx/map/city.bmp", 16, 1, kSquare, 6) && ok;
    ok = WriteStrip("gfx/map/city_" + std::to_string(capitalDefinedId) + ".bmp", 16, 1, kDiamond, 6) && ok;
    // Counters: the strip by division type, the size marks, the arrows and the flags of retreat and exile.
    ok = WriteStrip("gfx/map/orv_counter_strip.bmp", 24, divisionTypes > 0 ? divisionTypes : 1, kSquare, 5) && ok;
    ok = WriteStrip("gfx/map/orv_counter_size.bmp", 8, 4, kBar, 0) && ok;
    ok = WriteStrip("gfx/map/direction_counter.bmp", 16, 8, kTriangle, 2) && ok;
    ok = WriteStrip("gfx/map/direction_counter_battle.bmp", 16, 8, kTriangle, 1) && ok;
    ok = WriteStrip("gfx/map/direction_counter_retreat.bmp", 16, 8, kTriangle, 4) && ok;
    ok = WriteStrip("gfx/map/flags/flag_retreat.bmp", 12, 25, kSquare, 0) && ok;
    ok = WriteStrip("gfx/map/flags/flag_exiled.bmp", 12, 25, kSquare, 6) && ok;
    // The minimap itself is drawn from the world's provinces; the day band darkens half its width.
    ok = WriteColour("gfx/interface/minimap_day.bmp", 448, 136, [](int x, int) {
        return x % 224 < 112 ? Rgb{10, 10, 30} : Rgb{0, 255, 0};
    }) && ok;
    // The battle bar's two halves and its marker.
    ok = WriteColour("gfx/interface/battle_progress A.bmp", 120, 10, [](int, int) { return Rgb{200, 40, 40}; }) && ok;
    ok = WriteColour("gfx/interface/battle_progress B.bmp", 120, 10, [](int, int) { return Rgb{40, 60, 200}; }) && ok;
    ok = WriteColour("gfx/interface/battle_progress marker.bmp", 6, 10, [](int, int) { return Rgb{255, 255, 255}; }) && ok;
    return ok;
}
