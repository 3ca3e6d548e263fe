// The sample world's pictures: the dummy bitmap, the two mouse cursors and every palette that
// start-up and a sample game ask for, written as small BMP files (40-byte information header,
// full 256-entry colour tables) and one 256 x 3-byte colour table.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

bool WriteMapSymbols(int32_t divisionTypes, int32_t capitalDefinedId);
bool WriteLoadingPicture();

namespace {

using bmpwriter::Bmp;
using bmpwriter::Rgb;
using bmpwriter::Save;

/** Index 0 pure green (transparent), 1 black (shadow), then a ramp through the hues with the
 *  base colour's tint, and white at 255. */
std::vector<Rgb> PaletteColours(Rgb tint)
{
    std::vector<Rgb> table(256);
    table[0] = {0, 255, 0};
    table[1] = {0, 0, 0};
    for (int i = 2; i < 255; ++i) {
        const int band = (i - 2) / 32, step = (i - 2) % 32;
        const int level = 40 + step * 6;
        static const Rgb kBands[8] = {{255, 255, 255}, {255, 64, 64}, {64, 200, 64}, {64, 96, 255},
                                      {255, 220, 64},  {200, 120, 60}, {160, 80, 200}, {96, 200, 220}};
        const Rgb base = kBands[band];
        auto mix = [&](int component, int tinted) { return uint8_t((component * level / 255 + tinted) / 2); };
        table[size_t(i)] = Rgb{mix(base.r, tint.r), mix(base.g, tint.g), mix(base.b, tint.b)};
    }
    table[255] = {255, 255, 255};
    return table;
}

bool WritePaletteBitmap(const std::string& name, Rgb tint)
{
    // A 16 x 16 picture of the palette itself, one pixel per entry.
    std::vector<uint8_t> pixels(256);
    for (int i = 0; i < 256; ++i)
        pixels[size_t(i)] = uint8_t(i);
    return Save("gfx/palette/" + name, Bmp(16, 16, 8, pixels, PaletteColours(tint)));
}

bool WriteColourTable(const std::string& name, Rgb tint)
{
    std::vector<uint8_t> bytes;
    for (const Rgb& c : PaletteColours(tint)) {
        bytes.push_back(c.r);
        bytes.push_back(c.g);
        bytes.push_back(c.b);
    }
    return Save("gfx/palette/" + name, bytes);
}

/** A 16 x 16 arrow on pure green: white with a black edge, or grey when inactive. */
bool WriteCursor(const std::string& path, bool active)
{
    std::vector<uint8_t> pixels(16 * 16 * 3);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &pixels[size_t(y * 16 + x) * 3];
            const bool inside = x <= y && x + y / 2 < 12;
            const bool edge = inside && (x == 0 || x == y || x + y / 2 == 11 || y == 15);
            Rgb c{0, 255, 0};
            if (edge)
                c = {0, 0, 0};
            else if (inside)
                c = active ? Rgb{255, 255, 255} : Rgb{160, 160, 160};
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return Save(path, Bmp(16, 16, 24, pixels, {}));
}

/** The picture shown for any that cannot be read: a 16 x 16 magenta and black checker. */
bool WriteDummy()
{
    std::vector<uint8_t> pixels(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &pixels[size_t(y * 16 + x) * 3];
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = on ? 255 : 0;
            p[1] = 0;
            p[2] = on ? 255 : 0;
        }
    return Save("gfx/dummy.bmp", Bmp(16, 16, 24, pixels, {}));
}

/** The map's unit pictures: one strip of four 16 x 16 frames on pure green, and a sprite file for
 *  the standing picture of every named unit sprite type. */
bool WriteUnitSprites()
{
    std::vector<uint8_t> pixels(64 * 16 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &pixels[size_t(y * 64 + x) * 3];
            const int frame = x / 16, fx = x % 16;
            const bool body = fx >= 3 && fx <= 12 && y >= 4 + (frame % 2) && y <= 13;
            // Light on the map's dark colours; the blue tells the frame.
            const Rgb c = body ? Rgb{235, 225, uint8_t(60 + 40 * frame)} : Rgb{0, 255, 0};
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    bool ok = Save("gfx/map/units/bmp/unit.bmp", Bmp(64, 16, 24, pixels, {}));
    static const char* const kNames[] = {
        "infantry", "cavalry", "motorized", "mechanized", "l_panzer", "panzer", "paratrooper", "marine",
        "bergsjaeger", "fighter", "interceptor", "bomber", "tactical", "cas", "naval", "transportplane",
        "battleship", "battlecruiser", "heavy_cruiser", "light_cruiser", "destroyer", "carrier", "submarine",
        "transport", "militia", "garrison", "hq", "rocket", "nuclear_submarine", "escort_carrier", "flying_bomb",
        "light_carrier", "rocket_interceptor"};
    const std::string text = "sprite = {\n\tbitmap = \"unit.bmp\"\n\tframes = 4\n\tspeed = 25\n"
                             "\torigin = { x = 8 y = 14 }\n}\n";
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    // The sample's country table borrows GER's army pictures for every country; a country whose
    // table names no set of its own falls back to the set of no country (MIN).
    static const char* const kSets[] = {"GER", "MIN"};
    static const char* const kUsed[] = {"infantry", "cavalry", "motorized", "panzer", "marine", "hq", "interceptor", "destroyer"};
    static const char* const kWays[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};
    for (const char* set : kSets) {
        const std::string prefix = std::string("gfx/map/units/c-") + set + " t-";
        for (const char* name : kNames)
            ok = Save(prefix + name + " a-stand.spr", bytes) && ok;
        // The sample's units also march (each way) and fight.
        for (const char* name : kUsed) {
            for (const char* way : kWays)
                ok = Save(prefix + name + " a-walk d-" + way + ".spr", bytes) && ok;
            ok = Save(prefix + name + " a-fire.spr", bytes) && ok;
        }
    }
    return ok;
}

/** Small unit model pictures: the plain one of the first infantry model and U00's own of it. */
bool WriteModelPictures()
{
    bool ok = true;
    for (int national = 0; national < 2; ++national) {
        std::vector<uint8_t> pixels(32 * 16 * 3);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t* p = &pixels[size_t(y * 32 + x) * 3];
                const bool body = x >= 4 && x <= 27 && y >= 5 && y <= 12;
                const Rgb c = body ? (national ? Rgb{40, 60, 200} : Rgb{90, 90, 90}) : Rgb{200, 200, 180};
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        ok = Save(std::string("gfx/interface/models/") + (national ? "U00_" : "") + "MODEL_0_0.bmp",
                  Bmp(32, 16, 24, pixels, {})) &&
             ok;
    }
    return ok;
}

/** A palette bitmap whose entries run from black through the colour to white: arrow ramps. */
bool WriteRamp(const std::string& name, Rgb colour, int light)
{
    std::vector<Rgb> table(256);
    for (int i = 0; i < 256; ++i) {
        auto c = [&](int v) {
            const int dark = v * (96 + i * 3 / 4) / 255;                  // 37% to 100% of the colour
            return uint8_t(std::min(255, dark + light * (255 - dark) / 100));  // lifted toward white
        };
        table[size_t(i)] = Rgb{c(colour.r), c(colour.g), c(colour.b)};
    }
    std::vector<uint8_t> pixels(256);
    for (int i = 0; i < 256; ++i)
        pixels[size_t(i)] = uint8_t(i);
    return Save("gfx/palette/" + name, Bmp(16, 16, 8, pixels, table));
}

/** An 8-bit strip of frames on index 0 (transparent), each frame a disc of the frame's size. */
bool WriteEffect(const std::string& path, int size, int frames)
{
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * size_t(frames), 0);
    for (int f = 0; f < frames; ++f) {
        const int r = 2 + (size / 2 - 2) * (f + 1) / frames;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int dx = x - size / 2, dy = y - size / 2;
                if (dx * dx + dy * dy <= r * r)
                    pixels[size_t(y) * size_t(size * frames) + size_t(f * size + x)] = uint8_t(130 + (dx + dy + 64) % 32);
            }
    }
    return Save(path, Bmp(size * frames, size, 8, pixels, PaletteColours({255, 160, 60})));
}

/** One small 8-bit picture per terrain (index 0 transparent): furrows, trees, peaks, dunes, reeds,
 *  humps, palms. */
bool WriteLandscape()
{
    static const char* const kBitmaps[7] = {"Plains0", "trees0", "Mountain0", "Desert0", "Marsh0", "hills0", "djungle0"};
    static const char* const kPalettes[7] = {"landscape_palette.bmp", "trees_palette.bmp", "mountain_palette.bmp",
                                             "desert_palette.bmp", "marsh_palette.bmp", "hills_palette.bmp",
                                             "djungle_palette.bmp"};
    static const Rgb kTints[7] = {{200, 190, 90}, {30, 120, 40}, {130, 110, 100}, {230, 200, 120},
                                  {80, 130, 110}, {150, 130, 70}, {20, 150, 60}};
    bool ok = true;
    for (int t = 0; t < 7; ++t) {
        constexpr int w = 16, h = 12;
        std::vector<uint8_t> pixels(w * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool on = false;
                switch (t) {
                    case 0: on = y % 4 == 1 && x > 1 && x < 14; break;
                    case 1: on = (x % 6 >= 1 && x % 6 <= 3 && y >= 2 + std::abs(x % 6 - 2) * 2) || (x % 6 == 2 && y > 8); break;
                    case 2: on = y >= 2 + std::abs(x - 8) && y < 11; break;
                    case 3: on = y == 8 - (x % 8 < 4 ? x % 8 : 8 - x % 8) / 2; break;
                    case 4: on = x % 3 == 1 && y >= 4 + x % 4; break;
                    case 5: on = y >= 6 + std::abs(x % 8 - 4) / 2 && y < 10; break;
                    default: on = (x % 8 == 3 && y > 3) || (y == 3 && x % 8 >= 1 && x % 8 <= 5); break;
                }
                if (on)
                    pixels[size_t(y * w + x)] = uint8_t(2 + 32 * 5 + 31);
            }
        ok = Save(std::string("gfx/map/landscape/") + kBitmaps[t] + ".bmp", Bmp(w, h, 8, pixels, PaletteColours(kTints[t]))) && ok;
        ok = WritePaletteBitmap(kPalettes[t], kTints[t]) && ok;
    }
    return ok;
}

/** The index of a country colour's band in the palettes above (2 + 32 * band + level). */
int ColourBand(const std::string& colour)
{
    static const struct {
        const char* word;
        int band;
    } kBands[] = {{"Red", 1}, {"Green", 2}, {"Blue", 3}, {"Yellow", 4}, {"Orange", 5}, {"Brown", 5}, {"Purple", 6}};
    for (const auto& b : kBands)
        if (colour.find(b.word) != std::string::npos)
            return b.band;
    return 0;
}

}  // namespace

/** Each country's shield (4 frames of 24 x 24) and its waving flag (25 frames of 16 x 12), 8-bit on
 *  index 0 (transparent), in the country's colour over white; and its still flag icon (14 x 12). */
bool WriteCountryPictures(const std::vector<std::pair<std::string, std::string>>& tagsAndColours)
{
    bool ok = true;
    for (const auto& [tag, colour] : tagsAndColours) {
        const int band = ColourBand(colour);
        const uint8_t strong = uint8_t(2 + 32 * band + (band == 0 ? 6 : 26)), pale = uint8_t(2 + 31);
        constexpr int sw = 24, sh = 24, shieldFrames = 4;
        std::vector<uint8_t> shield(size_t(sw * shieldFrames * sh), 0);
        for (int f = 0; f < shieldFrames; ++f)
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) {
                    // A pointed shield, halved upright; the frames brighten toward the last.
                    const int dx = x < sw / 2 ? sw / 2 - 1 - x : x - sw / 2;
                    const bool inside = y >= 2 && dx < 10 && (y < 14 || dx < 10 - (y - 14));
                    if (!inside)
                        continue;
                    const bool edge = y == 2 || dx == 9 || (y >= 14 && dx == 9 - (y - 14));
                    shield[size_t(y * sw * shieldFrames + f * sw + x)] =
                        edge ? uint8_t(1) : x < sw / 2 ? uint8_t(strong + f) : pale;
                }
        ok = bmpwriter::Save("gfx/map/shields/shield_" + tag + ".bmp",
                             Bmp(sw * shieldFrames, sh, 8, shield, PaletteColours({176, 128, 104}))) && ok;
        constexpr int fw = 16, fh = 12, flagFrames = 25;
        std::vector<uint8_t> flag(size_t(fw * flagFrames * fh), 0);
        for (int f = 0; f < flagFrames; ++f)
            for (int x = 0; x < fw; ++x) {
                // A wave travelling along the cloth: a triangle of period 10 columns, 0 to 2 rows.
                const int phase = (x + 10 * f / flagFrames) % 10;
                const int lift = x == 0 ? 0 : (phase < 5 ? phase : 10 - phase) * 2 / 5;
                for (int y = 1 + lift; y < 10 + lift && y < fh; ++y)
                    flag[size_t(y * fw * flagFrames + f * fw + x)] = y - lift < 5 ? strong : pale;
            }
        ok = bmpwriter::Save("gfx/map/flags/flag_" + tag + ".bmp",
                             Bmp(fw * flagFrames, fh, 8, flag, PaletteColours({160, 128, 112}))) && ok;
        // The still flag of a unit row that another country owns: 14 x 12, edged, beside the name;
        // in true colour like the row's other icons, the country's colour over white.
        static const Rgb kCloth[8] = {{200, 200, 200}, {220, 40, 40}, {40, 170, 40}, {50, 80, 230},
                                      {240, 210, 40},  {200, 120, 60}, {150, 70, 190}, {90, 190, 210}};
        bmpwriter::Canvas icon(14, 12, {0, 255, 0});
        icon.Rect(0, 1, 14, 11, {30, 30, 30});
        icon.Rect(1, 2, 13, 6, kCloth[band]);
        icon.Rect(1, 6, 13, 10, {235, 235, 235});
        ok = icon.SaveAs("gfx/map/flags/icon_" + tag + ".bmp") && ok;
    }
    return ok;
}

bool WriteEventPicture()
{
    // The events' default picture: a plain parchment square.
    std::vector<uint8_t> pixels(32 * 32 * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = 210;
        pixels[i + 1] = 200;
        pixels[i + 2] = 170;
    }
    return Save("gfx/events_pics/events_empty.bmp", Bmp(32, 32, 24, pixels, {}));
}

bool WriteWidgetPictures();
bool WriteInputPictures();
bool WriteGameScreenPictures();
bool WriteMessagePictures();
bool WriteMapOrderPictures();
bool WriteMenuPictures();
bool WriteInGameMenuPictures();
bool WriteUnitListPictures();
bool WriteUnitPagePictures();
bool WriteBattlePagePictures();
bool WriteDiplomacyPictures();
bool WriteDealPictures();
bool WritePoliticsPictures();
bool WriteEventWindowPictures();
bool WriteUnitGroupPictures();
bool WriteIntelligencePictures();
bool WriteProductionPictures();
bool WriteResearchPagePictures();
bool WriteForcePoolPictures();
bool WriteDeployPagePictures();
bool WriteProvinceWindowPictures();
bool WriteLedgerBookPictures();

bool WritePictures()
{
    bool ok = WriteDummy();
    ok = WriteWidgetPictures() && ok;
    ok = WriteInputPictures() && ok;
    ok = WriteGameScreenPictures() && ok;
    ok = WriteMessagePictures() && ok;
    ok = WriteMapOrderPictures() && ok;
    ok = WriteMenuPictures() && ok;
    ok = WriteInGameMenuPictures() && ok;
    ok = WriteUnitListPictures() && ok;
    ok = WriteUnitPagePictures() && ok;
    ok = WriteBattlePagePictures() && ok;
    ok = WriteDiplomacyPictures() && ok;
    ok = WriteDealPictures() && ok;
    ok = WritePoliticsPictures() && ok;
    ok = WriteEventWindowPictures() && ok;
    ok = WriteUnitGroupPictures() && ok;
    ok = WriteIntelligencePictures() && ok;
    ok = WriteProductionPictures() && ok;
    ok = WriteResearchPagePictures() && ok;
    ok = WriteForcePoolPictures() && ok;
    ok = WriteDeployPagePictures() && ok;
    ok = WriteProvinceWindowPictures() && ok;
    ok = WriteLedgerBookPictures() && ok;
    ok = WriteUnitSprites() && ok;
    ok = WriteLoadingPicture() && ok;
    ok = WriteCursor("gfx/interface/cursor_active.bmp", true) && ok;
    ok = WriteCursor("gfx/interface/cursor_inactive.bmp", false) && ok;
    ok = WriteColourTable("palette.act", {128, 128, 128}) && ok;
    ok = WriteColourTable("dialogue.act", {160, 140, 100}) && ok;
    static const char* const kBitmapPalettes[] = {
        "counter.bmp",           "flag palette.bmp",       "buildings_palette.bmp", "weather_terrain_palette.bmp",
        "map_circle_palette.bmp", "beach_palette.bmp",     "production_palette.bmp", "shield palette.bmp",
        "tb.bmp",                "tb2.bmp",                "resources_small_pallete.bmp", "select_new.bmp",
        "bg_technology.bmp",     "auxiliary_palette.bmp",
    };
    uint8_t shift = 0;
    for (const char* name : kBitmapPalettes) {
        ok = WritePaletteBitmap(name, Rgb{uint8_t(96 + shift), 128, uint8_t(160 - shift)}) && ok;
        shift = uint8_t(shift + 8);
    }
    // Unit model pictures
    ok = WriteModelPictures() && ok;
    // The arrows' eight ramps (dark, and light for the steps behind the unit) and their palette.
    ok = WriteColourTable("arrows.act", {200, 200, 200}) && ok;
    static const struct {
        const char* kind;
        Rgb colour;
    } kArrows[] = {{"move", {60, 200, 60}}, {"attack", {230, 50, 40}}, {"retreat", {240, 200, 40}}, {"support", {60, 120, 240}}};
    for (const auto& a : kArrows) {
        ok = WriteRamp(std::string(a.kind) + "_dark.bmp", a.colour, 0) && ok;
        ok = WriteRamp(std::string(a.kind) + "_light.bmp", a.colour, 45) && ok;
    }
    // The map's one-shot effects and the terrain decorations.
    ok = WriteEffect("gfx/map/flak.bmp", 16, 20) && ok;
    ok = WriteEffect("gfx/map/nuke_blast.bmp", 24, 116) && ok;
    ok = WritePaletteBitmap("flak_palette.bmp", {255, 160, 60}) && ok;
    ok = WritePaletteBitmap("nuke_blast_palette.bmp", {255, 220, 120}) && ok;
    ok = WriteLandscape() && ok;
    // The bars' palette, then the map's symbols, counters and minimap (the sample's first capital's town).
    ok = WriteColourTable("statusbar.act", {120, 200, 120}) && ok;
    ok = WriteMapSymbols(32, 2) && ok;
    return ok;
}
