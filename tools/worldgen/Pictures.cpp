// The sample world's pictures: the dummy bitmap, the two mouse cursors and every palette that
// start-up and a sample game ask for, written as small BMP files (40-byte information header,
// full 256-entry colour tables) and one 256 x 3-byte colour table.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

struct Rgb {
    uint8_t r, g, b;
};

/** A BMP file: 24-bit pixels, or 8-bit indexes with a 256-entry table. Rows given top first. */
std::vector<uint8_t> Bmp(int32_t width, int32_t height, int bits, const std::vector<uint8_t>& pixels,
                         const std::vector<Rgb>& table)
{
    const uint32_t rowBytes = ((uint32_t(width) * uint32_t(bits) + 31) / 32) * 4;
    const uint32_t tableBytes = bits == 8 ? 1024 : 0;
    const uint32_t offset = 54 + tableBytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put(out, offset + rowBytes * uint32_t(height), 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    Put(out, 40, 4);
    Put(out, uint32_t(width), 4);
    Put(out, uint32_t(height), 4);
    Put(out, 1, 2);
    Put(out, uint32_t(bits), 2);
    Put(out, 0, 4);
    Put(out, rowBytes * uint32_t(height), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, bits == 8 ? 256 : 0, 4);
    Put(out, 0, 4);
    for (uint32_t i = 0; i < tableBytes / 4; ++i) {
        const Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    const int bytesPerPixel = bits / 8;
    for (int32_t y = height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * size_t(bytesPerPixel);
            if (bits == 24) {
                out.push_back(pixels[at + 2]);  // stored blue, green, red
                out.push_back(pixels[at + 1]);
                out.push_back(pixels[at]);
            } else {
                out.push_back(pixels[at]);
            }
        }
        while (out.size() - start < rowBytes)
            out.push_back(0);
    }
    return out;
}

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
            const Rgb c = body ? Rgb{uint8_t(80 + 40 * frame), 60, 40} : Rgb{0, 255, 0};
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
    for (const char* name : kNames)
        ok = Save(std::string("gfx/map/units/t-") + name + " a-stand.spr", std::vector<uint8_t>(text.begin(), text.end())) &&
             ok;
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

}  // namespace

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

bool WritePictures()
{
    bool ok = WriteDummy();
    ok = WriteUnitSprites() && ok;
    ok = WriteCursor("gfx/interface/cursor_active.bmp", true) && ok;
    ok = WriteCursor("gfx/interface/cursor_inactive.bmp", false) && ok;
    ok = WriteColourTable("palette.act", {128, 128, 128}) && ok;
    ok = WriteColourTable("dialogue.act", {160, 140, 100}) && ok;
    static const char* const kBitmapPalettes[] = {
        "counter.bmp",           "flag palette.bmp",       "buildings_palette.bmp", "weather_terrain_palette.bmp",
        "map_circle_palette.bmp", "beach_palette.bmp",     "production_palette.bmp", "shield palette.bmp",
    };
    uint8_t shift = 0;
    for (const char* name : kBitmapPalettes) {
        ok = WritePaletteBitmap(name, Rgb{uint8_t(96 + shift), 128, uint8_t(160 - shift)}) && ok;
        shift = uint8_t(shift + 8);
    }
    // Unit model pictures
    ok = WriteModelPictures() && ok;
    return ok;
}
