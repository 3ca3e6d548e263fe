// Draws the game's eight font strips from the DejaVu fonts of Debian's fonts-dejavu-core through
// FreeType: characters 33 to 255 of CP-1252, one cell of the line height each, top to bottom, in an
// 8-bit BMP (255 background, 0 the cell's advance, 15 ink). Writes them with the licence and a note.
// Usage: fontstrips DATA_FOLDER [FONT_FOLDER]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../worldgen/BmpWriter.h"

namespace {

struct Strip {
    const char* file;
    const char* face;
    int lineHeight;
};

// The names the game asks for; the faces drawn into them.
constexpr Strip kStrips[] = {
    {"eurostilecond14.bmp", "DejaVuSansCondensed.ttf", 14},
    {"eurostilecond14bold.bmp", "DejaVuSansCondensed-Bold.ttf", 14},
    {"eurostilecond24bold.bmp", "DejaVuSansCondensed-Bold.ttf", 24},
    {"eurostilecond10.bmp", "DejaVuSansCondensed.ttf", 10},
    {"eurostilecond20bold.bmp", "DejaVuSansCondensed-Bold.ttf", 20},
    {"eurostilecond18bold.bmp", "DejaVuSansCondensed-Bold.ttf", 18},
    {"eurostilecond14FixNum.bmp", "DejaVuSansMono.ttf", 14},
    {"arial8.bmp", "DejaVuSansCondensed.ttf", 8},
};

/** CP-1252 to Unicode; 0 for the five unused bytes. */
uint32_t Unicode(int c)
{
    static const uint16_t k80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : uint32_t(c);
}

struct Cell {
    int advance = 0;
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> ink;  // 1 where the glyph's pixel is set
};

bool DrawStrip(FT_Library library, const std::string& fontFolder, const Strip& strip, const std::string& out)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, (fontFolder + "/" + strip.face).c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "fontstrips: cannot open %s/%s\n", fontFolder.c_str(), strip.face);
        return false;
    }
    const int h = strip.lineHeight;
    // The largest size whose ascent and descent fit the cell.
    int size = h;
    for (; size > 4; --size) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        if ((face->size->metrics.ascender - face->size->metrics.descender) / 64 <= h)
            break;
    }
    const int baseline = int(face->size->metrics.ascender / 64);
    std::vector<Cell> cells(223);
    int width = 1;
    for (int c = 33; c <= 255; ++c) {
        Cell& cell = cells[size_t(c - 33)];
        const uint32_t code = Unicode(c);
        if (code == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        cell.advance = int(g->advance.x / 64);
        cell.left = std::max(0, int(g->bitmap_left));
        cell.top = baseline - int(g->bitmap_top);
        cell.width = int(g->bitmap.width);
        cell.rows = int(g->bitmap.rows);
        cell.ink.assign(size_t(cell.width) * size_t(cell.rows), 0);
        for (int y = 0; y < cell.rows; ++y)
            for (int x = 0; x < cell.width; ++x) {
                const uint8_t byte = g->bitmap.buffer[y * g->bitmap.pitch + x / 8];
                cell.ink[size_t(y * cell.width + x)] = (byte >> (7 - x % 8)) & 1;
            }
        width = std::max({width, cell.advance, cell.left + cell.width});
    }
    // The game takes a sixth of the strip's width as the space: wide enough for the face's own space.
    if (FT_Load_Char(face, 0x20, FT_LOAD_DEFAULT) == 0)
        width = std::max(width, 6 * int(face->glyph->advance.x / 64));
    std::vector<uint8_t> pixels(size_t(width) * size_t(h) * 223, 255);
    for (int i = 0; i < 223; ++i) {
        const Cell& cell = cells[size_t(i)];
        uint8_t* top = &pixels[size_t(i) * size_t(h) * size_t(width)];
        // The advance as background 0, which the game measures but does not draw.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < cell.advance && x < width; ++x)
                top[y * width + x] = 0;
        for (int y = 0; y < cell.rows; ++y)
            for (int x = 0; x < cell.width; ++x) {
                const int py = cell.top + y, px = cell.left + x;
                if (cell.ink[size_t(y * cell.width + x)] && py >= 0 && py < h && px < width)
                    top[py * width + px] = 15;
            }
    }
    FT_Done_Face(face);
    std::vector<bmpwriter::Rgb> table(256, bmpwriter::Rgb{0, 0, 0});
    for (int i = 1; i < 16; ++i)
        table[size_t(i)] = bmpwriter::Rgb{uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17)};
    table[255] = bmpwriter::Rgb{255, 255, 255};
    return bmpwriter::Save(out + "/" + strip.file, bmpwriter::Bmp(width, h * 223, 8, pixels, table));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fontstrips DATA_FOLDER [FONT_FOLDER]\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/gfx/fonts";
    const std::string fonts = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu";
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 1;
    bool ok = true;
    for (const Strip& strip : kStrips)
        ok = DrawStrip(library, fonts, strip, out) && ok;
    FT_Done_FreeType(library);
    const std::string licence = ReadAll("/usr/share/doc/fonts-dejavu-core/copyright");
    ok = !licence.empty() && bmpwriter::Save(out + "/LICENSE", std::vector<uint8_t>(licence.begin(), licence.end())) && ok;
    const std::string note =
        "The font strips of this folder are drawn by tools/fontstrips with FreeType from the DejaVu fonts\n"
        "(DejaVu Sans Condensed, regular and bold, and DejaVu Sans Mono for the fixed-digit strip) of the\n"
        "Debian package fonts-dejavu-core. Their licence (Bitstream Vera; DejaVu's changes are in the public\n"
        "domain) is copied from the package's copyright file into LICENSE.\n";
    ok = bmpwriter::Save(out + "/README", std::vector<uint8_t>(note.begin(), note.end())) && ok;
    return ok ? 0 : 1;
}
