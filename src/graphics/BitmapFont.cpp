/*
 * Turns strip bitmaps into run-length glyphs, then measures, wraps and draws text with them. Load
 * cuts a strip of stacked cells into one glyph per character code and adds the font to
 * FontRegistry, where GetFont looks it up by file name. The aligned drawing calls go through
 * Variant, which sets the shadow flag, measures the text and passes it to DrawTextRaw, which walks
 * it and has DrawGlyph write the pixels. Text carries markup: a section sign or "%" can change the
 * colour, and a backslash escapes the next character or, before n, breaks the line.
 */
#include "graphics/BitmapFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Format.h"
#include "core/Log.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageBase.h"
#include "platform/Files.h"

// Created on demand by LoadStartupFonts and deleted by FreeStartupFonts; Load and GetFont both
// allow for it being null.
CFontRegistry* FontRegistry = nullptr;
// Number of the folder Load tries first. A change affects only fonts loaded afterwards.
int32_t FontLanguage = 0;

namespace {

constexpr uint8_t kSection = 0xA7;  // "§" in CP-1252
constexpr uint8_t kHardSpace = 0xA0;
// Cell 0 holds code 33, and 33 + 223 = 256, so the strip reaches code 255. The space has no cell
// of its own.
constexpr int32_t kFirstCell = 33;
constexpr int32_t kCells = 223;

// The test for 0 is needed because strchr also finds the terminator of its string.
bool IsColourLetter(uint8_t c) { return c != 0 && std::strchr("ABCDEFGHIJMNRWYZ", c) != nullptr; }

// Each letter IsColourLetter accepts needs a row here; without one it would come out as 0.
uint16_t ColourOfLetter(uint8_t c)
{
    struct Row {
        char letter;
        uint8_t r, g, b;
    };
    static const Row kRows[] = {{'Y', 208, 232, 248}, {'D', 255, 255, 0},   {'W', 255, 255, 255}, {'E', 255, 0, 255},
                                {'Z', 0, 0, 0},       {'F', 255, 128, 0},   {'G', 0, 100, 0},     {'H', 128, 128, 128},
                                {'R', 240, 0, 0},     {'I', 0, 0, 255},     {'N', 255, 100, 100}, {'J', 0, 192, 0},
                                {'M', 100, 255, 100}, {'A', 0, 64, 0},      {'B', 0, 0, 192},     {'C', 128, 0, 0}};
    for (const Row& row : kRows)
        if (row.letter == char(c))
            return RgbToPixel16(row.r, row.g, row.b);
    return 0;
}

/** A digit of a "%" code; any other byte counts as 0. */
int32_t Digit(uint8_t c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

/** Blue, green, red digits, each times 32. */
uint16_t ColourOfDigits(const uint8_t* d)
{
    // The text gives blue first and RgbToPixel16 takes red first, hence the reversed order: "%007"
    // is red 224 with no green or blue.
    return RgbToPixel16(32 * Digit(d[2]), 32 * Digit(d[1]), 32 * Digit(d[0]));
}

/** Whether the n bytes after p are all there (none is the terminator). */
bool Present(const uint8_t* p, int n)
{
    for (int i = 1; i <= n; ++i)
        if (!p[i])
            return false;
    return true;
}

enum class Code { None, Skipped, Cut };

/** Measuring and line counting pass over a colour or "%" code at p: Skipped leaves p on its last
 *  byte, Cut means the text ends inside it, None that p starts no code. */
Code SkipCode(const uint8_t*& p)
{
    if (*p == kSection) {
        if (!p[1])
            return Code::Cut;
        if (IsColourLetter(p[1]) || p[1] == kSection) {
            ++p;
            return Code::Skipped;
        }
    } else if (*p != '%') {
        return Code::None;
    }
    // Also reached by a section sign that no letter or second sign follows: it takes three digits
    // like "%". In "%070x" p moves from the sign to the last digit, and the caller's ++p then
    // lands on x.
    if (!Present(p, 3))
        return Code::Cut;
    p += 3;
    return Code::Skipped;
}

bool FileOpens(const char* path)
{
    if (FILE* f = plat::OpenFile(path, "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// The caller owns the copy and must release it with delete[].
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

/** Encodes one cell (rows from top) of the strip; missing rows read as background. */
FontGlyph* EncodeCell(const CBitmap& strip, int32_t top, int32_t rows)
{
    const int32_t w = strip.width;
    auto pixel = [&](int32_t x, int32_t y) -> uint8_t {
        const int32_t row = top + y;
        if (row < 0 || row >= strip.height || !strip.pixels)
            return 255;
        return strip.pixels[ptrdiff_t(row) * strip.pitch + x];
    };
    // Finds the rightmost inked column over all rows. Each row is searched from the right only
    // down to the width found so far, so the width can only grow: ink ending at columns 3, 6 and 2
    // gives 4, 7, 7.
    int32_t width = 0;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = w - 1; x >= width; --x)
            if (pixel(x, y) != 255) {
                width = x + 1;
                break;
            }
    auto* glyph = new FontGlyph;
    // A blank cell still gets a glyph, so the pen moves on by one pixel; it has no runs to draw.
    if (width == 0) {
        glyph->width = 1;
        return glyph;
    }
    glyph->width = static_cast<int16_t>(std::min(width, 32767));
    std::vector<uint8_t> runs;
    // A run is one byte, its length less one in the high four bits and its shade in the low four,
    // and it carries on across row ends. Twenty background pixels become 0xF0 for 16 and 0x30 for
    // 4. Shade -1 means that no run is open yet.
    int32_t shade = -1, length = 0;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t p = pixel(x, y);
            // Background becomes shade 0, which DrawGlyph leaves untouched. Index 0 in the strip
            // ends up the same, although it counted as ink for the width.
            if (p == 255)
                p = 0;
            if (shade >= 0 && p == shade) {
                if (length == 16) {
                    runs.push_back(uint8_t(15 << 4 | shade));
                    length = 0;
                }
                ++length;
                continue;
            }
            if (shade >= 0)
                runs.push_back(uint8_t((length - 1) << 4 | shade));
            shade = p & 15;
            length = 1;
        }
    if (shade >= 0)
        runs.push_back(uint8_t((length - 1) << 4 | shade));
    glyph->length = static_cast<uint16_t>(std::min<size_t>(runs.size(), 65535));
    glyph->data = new uint8_t[glyph->length];
    std::memcpy(glyph->data, runs.data(), glyph->length);
    return glyph;
}

}  // namespace

CBitmapFont::CBitmapFont() = default;

CBitmapFont::~CBitmapFont()
{
    for (FontGlyph*& g : glyphs) {
        if (g)
            delete[] g->data;
        delete g;
        g = nullptr;
    }
    delete[] path;
}

// False only for a null name or when neither file opens. A file that opens but is not a readable
// 8-bit bitmap still leaves the font registered, with blank glyphs, and returns true.
bool CBitmapFont::Load(const char* fileName, int32_t lineHeight)
{
    if (!fileName)
        return false;
    char found[300];
    // The language's own folder comes before the shared one: with FontLanguage 2, arial8.bmp is
    // sought in gfx\fonts\2 and then in gfx\fonts.
    FormatText(found, sizeof found, "gfx\\fonts\\%d\\%s", FontLanguage, fileName);
    if (!FileOpens(found)) {
        FormatText(found, sizeof found, "gfx\\fonts\\%s", fileName);
        if (!FileOpens(found)) {
            CriticalError("didnt find FONT : %s\n", fileName);
            return false;
        }
    }
    // Registered under the plain name, not the path found, so whoever asks for the font need not
    // know which folder supplied it.
    if (FontRegistry)
        FontRegistry->Add(fileName, this);
    delete[] path;
    path = CopyText(found);
    CBitmap strip;
    if (!strip.Load(found) || strip.bits_per_pixel != 8) {
        // Read as an empty image: every glyph empty, the space 0 wide.
        LogDebug("bitmap error %s.", fileName);
        strip.width = 0;
        strip.height = 0;
    }
    // The upper bound keeps c * line_height below a million for the last cell, far from overflow;
    // a negative height becomes 0.
    line_height = std::clamp(lineHeight, 0, 4096);
    default_width = strip.width;
    // A repeated Load replaces the earlier glyphs, so these are released first.
    for (FontGlyph*& g : glyphs) {
        if (g)
            delete[] g->data;
        delete g;
        g = nullptr;
    }
    glyphs[32] = new FontGlyph;
    // The space is a sixth of the strip's width: a strip 24 wide gives 4.
    glyphs[32]->width = static_cast<int16_t>(std::min(strip.width / 6, 32767));
    // 'A', code 65, is cell 32, so at a line height of 14 its rows start at 448.
    for (int32_t c = 0; c < kCells; ++c)
        glyphs[kFirstCell + c] = EncodeCell(strip, c * line_height, line_height);
    return true;
}

// A code without a glyph counts as wide as the whole strip.
int32_t CBitmapFont::Advance(uint8_t c) const { return glyphs[c] ? glyphs[c]->width : default_width; }

// Measures the text as a single line: breaks add nothing and do not restart the sum.
int32_t CBitmapFont::GetTextWidth(const char* text) const
{
    if (!text)
        return 0;
    int32_t sum = 0;
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        const Code code = SkipCode(p);
        if (code == Code::Cut)
            break;
        if (code == Code::Skipped)
            continue;
        uint8_t c = *p;
        // A backslash takes the next byte out of the markup, so an escaped "%" is measured as a
        // character. The test of p[1] keeps the step from passing the terminator.
        if (c == '\\') {
            if (!p[1])
                break;
            ++p;
            if (*p == 'n')
                continue;
            c = *p;
        }
        if (c == '\n' || c == '\r')
            continue;
        if (c == ' ' || c == kHardSpace)
            sum += glyphs[32] ? glyphs[32]->width : 0;
        else
            sum += Advance(c);
    }
    return sum;
}

// count holds the closed lines and line the pixel width of the open one. wordWidth and wordLength
// describe the word being read, and spaces tells whether the open line has a place to break.
int32_t CBitmapFont::CountWrappedLines(const char* text, int32_t maximumWidth) const
{
    if (!text)
        return 0;
    int32_t count = 0, line = 0, spaces = 0, wordWidth = 0, wordLength = 0;
    auto hardBreak = [&] {
        ++count;
        line = spaces = wordWidth = wordLength = 0;
    };
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        const Code code = SkipCode(p);
        if (code == Code::Cut)
            break;
        if (code == Code::Skipped)
            continue;
        uint8_t c = *p;
        if (c == '\\') {
            if (!p[1])
                break;
            ++p;
            if (*p == 'n') {
                hardBreak();
                continue;
            }
            c = *p;
        } else if (c == '\r' || c == '\n') {
            // CR LF (or LF CR) is one break, as drawing makes it.
            if ((p[1] == '\r' || p[1] == '\n') && p[1] != c)
                ++p;
            hardBreak();
            continue;
        }
        if (c == ' ') {
            wordWidth = wordLength = 0;
            line += glyphs[32] ? glyphs[32]->width : 0;
            ++spaces;
            continue;
        }
        const int32_t w = Advance(c);
        line += w;
        wordWidth += w;
        ++wordLength;
        // Only a character can trip the limit; spaces widen the line but wait for the next
        // character.
        if (line > maximumWidth) {
            ++count;
            // After a space the whole word moves down; without one the word is split and this
            // character starts the new line. With characters 10 wide, spaces 5 and a maximum of
            // 30, "ab cd" reaches 35 at c, which closes one line and leaves c on the next at 10.
            if (spaces > 0) {
                line = wordWidth;
            } else {
                wordWidth = w;
                wordLength = 1;
                line = w;
            }
            spaces = 0;
        }
    }
    // The open line is added while a word is under way. After a final hard break none is, so
    // "ab\n" gives 1.
    return count + (wordLength > 0 ? 1 : 0);
}

// Clips only against line_height. The caller must make sure that the whole cell lies inside the
// target, with one pixel more to the right and below when the shadow is on.
void CBitmapFont::DrawGlyph(const FontGlyph& glyph, int32_t px, int32_t py, uint8_t* pixels, int32_t pitch,
                            int32_t bytesPerPixel, uint16_t colour) const
{
    if (!glyph.data || glyph.width <= 0)
        return;
    // The cursor walks the runs row by row; a drawn run is written as spans of one row each.
    const int32_t w = glyph.width;
    int32_t column = 0, row = 0;
    uint8_t* rowStart = pixels + ptrdiff_t(py) * pitch + ptrdiff_t(px) * bytesPerPixel;
    for (uint16_t i = 0; i < glyph.length && row < line_height; ++i) {
        int32_t count = (glyph.data[i] >> 4) + 1;
        const uint8_t shade = glyph.data[i] & 15;
        // A transparent run only moves the cursor, perhaps over several rows: with width 5 and
        // column 3, a run of 16 reaches 19, which is three rows down at column 4.
        if (shade == 0) {
            column += count;
            while (column >= w) {
                column -= w;
                ++row;
                rowStart += pitch;
            }
            continue;
        }
        while (count > 0 && row < line_height) {
            // Cuts the run at the row's end: with width 10 and column 7, six pixels become spans
            // of 3 and 3.
            const int32_t n = std::min(count, w - column);
            uint8_t* at = rowStart + ptrdiff_t(column) * bytesPerPixel;
            // With two bytes a pixel the shade only marks ink and colour fills it. With one byte
            // the shade itself is written and colour goes unused. The shadow lies one pixel right
            // and one down.
            if (bytesPerPixel == 2) {
                for (int32_t k = 0; k < n; ++k)
                    std::memcpy(at + 2 * k, &colour, 2);
                // The shadow falls on the next row, which later pixels of the glyph cover.
                if (shadow)
                    std::memset(at + pitch + 2, 0, size_t(n) * 2);
            } else {
                std::memset(at, shade, size_t(n));
                if (shadow)
                    std::memset(at + pitch + 1, 0, size_t(n));
            }
            count -= n;
            column += n;
            if (column >= w) {
                column = 0;
                ++row;
                rowStart += pitch;
            }
        }
    }
}

// Returns the pen's x after the last character, on the last line if there are several; null text
// gives 0, and no target or no pixels gives x back. The shadow flag is whatever the last Variant
// call left.
int32_t CBitmapFont::DrawTextRaw(const char* text, int32_t x, int32_t y, const plat::Rect& clip, CImageBase* target,
                                 uint16_t colour)
{
    if (!text)
        return 0;
    if (!target)
        return x;
    uint8_t* pixels = target->Lock();
    if (!pixels)
        return x;
    const int32_t bpp = target->bytes_per_pixel == 1 ? 1 : 2;
    // Never past the target; one pixel kept free right and below for the shadow.
    const int32_t reserve = shadow ? 1 : 0;
    const plat::Rect box{std::max(clip.left, 0), std::max(clip.top, 0),
                         std::min(clip.right, target->width - reserve), std::min(clip.bottom, target->height - reserve)};
    int32_t penX = x, penY = y;
    uint16_t current = colour;
    auto draw = [&](uint8_t c) {
        if (c == ' ' || c == kHardSpace) {
            penX += glyphs[32] ? glyphs[32]->width : 0;
            return;
        }
        const FontGlyph* g = glyphs[c];
        if (!g)
            return;
        // A glyph is drawn whole or not at all, but the pen moves on either way: with a left edge
        // of 20, a glyph 8 wide at 15 is dropped and the next one, at 23, shows.
        if (penX >= box.left && penX + g->width <= box.right && penY >= box.top && penY + line_height <= box.bottom)
            DrawGlyph(*g, penX, penY, pixels, target->pitch, bpp, current);
        penX += g->width;
    };
    auto newLine = [&] {
        penX = x;
        penY += line_height;
    };
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        const uint8_t c = *p;
        if (c == '\n' || c == '\r') {
            if ((p[1] == '\r' || p[1] == '\n') && p[1] != c)
                ++p;
            newLine();
            continue;
        }
        if (c < 32)
            continue;
        if (c == kSection || c == '%') {
            // Text that ends inside a code leaves the loop by break, not return, so that the
            // target is still unlocked.
            if (!p[1])
                break;
            if (c == kSection && IsColourLetter(p[1])) {
                current = ColourOfLetter(p[1]);
                ++p;
                continue;
            }
            if (c == kSection && p[1] == kSection) {
                // The doubled sign goes back to the caller's colour, not to the one before the
                // last change.
                current = colour;
                ++p;
                continue;
            }
            // Before a space the sign stands for itself, so the one in "5 % more" is drawn.
            if (p[1] == ' ') {
                draw(c);
                continue;
            }
            if (!Present(p, 3))
                break;
            current = ColourOfDigits(p + 1);
            p += 3;
            continue;
        }
        if (c == '\\') {
            if (!p[1])
                break;
            ++p;
            if (*p == 'n')
                newLine();
            else
                draw(*p);
            continue;
        }
        draw(c);
    }
    target->Unlock();
    return penX;
}

// shift says what x means: 0 the left edge, 1 the centre, 2 the right edge. Text 45 wide at x 100
// starts at 100, 78 or 55. The shadow flag lives in the font, where DrawTextRaw and DrawGlyph read
// it, so it is set anew on each call.
int32_t CBitmapFont::Variant(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                             const plat::Rect* clip, int32_t shift, bool withShadow)
{
    shadow = withShadow ? 1 : 0;
    if (!target)
        return 0;
    const plat::Rect whole{0, 0, target->width, target->height};
    const int32_t width = GetTextWidth(text);
    const int32_t handed = shift == 0 ? x : (shift == 1 ? x - width / 2 : x - width);
    return DrawTextRaw(text, handed, y, clip ? *clip : whole, target, colour);
}

int32_t CBitmapFont::DrawText(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                              const plat::Rect* clip)
{
    return Variant(text, x, y, target, colour, clip, 0, false);
}

int32_t CBitmapFont::DrawTextCentered(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                                      const plat::Rect* clip)
{
    return Variant(text, x, y, target, colour, clip, 1, false);
}

int32_t CBitmapFont::DrawTextRight(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                                   const plat::Rect* clip)
{
    return Variant(text, x, y, target, colour, clip, 2, false);
}

// The Alt forms differ in turning the shadow on, which also brings the target's right and bottom
// limits in by one pixel.
int32_t CBitmapFont::DrawTextAlt(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                                 const plat::Rect* clip)
{
    return Variant(text, x, y, target, colour, clip, 0, true);
}

int32_t CBitmapFont::DrawTextCenteredAlt(const char* text, int32_t x, int32_t y, CImageBase* target,
                                         uint16_t colour, const plat::Rect* clip)
{
    return Variant(text, x, y, target, colour, clip, 1, true);
}

int32_t CBitmapFont::DrawTextRightAlt(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                                      const plat::Rect* clip)
{
    return Variant(text, x, y, target, colour, clip, 2, true);
}

// Null while no registry exists or for a null name, so callers have to check the result.
CBitmapFont* CFontRegistry::GetFont(const char* fileName)
{
    return FontRegistry && fileName ? FontRegistry->Find(fileName) : nullptr;
}

namespace {
// lineHeight is both the height of a cell in the strip and the step between drawn lines, so it
// must match the way the bitmap is laid out.
struct StartupFont {
    const char* file;
    int32_t lineHeight;
};
constexpr StartupFont kStartupFonts[] = {
    {"eurostilecond14.bmp", 14},       {"eurostilecond14bold.bmp", 14}, {"eurostilecond24bold.bmp", 24},
    {"eurostilecond10.bmp", 10},       {"eurostilecond20bold.bmp", 20}, {"eurostilecond18bold.bmp", 18},
    {"eurostilecond14FixNum.bmp", 14}, {"arial8.bmp", 8}};
// Owns the fonts, index for index with kStartupFonts.
CBitmapFont* StartupFonts[std::size(kStartupFonts)] = {};
}  // namespace

bool LoadStartupFonts()
{
    // Has to exist before the loop, because Load skips registration when there is no registry.
    if (!FontRegistry)
        FontRegistry = new CFontRegistry();
    bool all = true;
    for (size_t i = 0; i < std::size(kStartupFonts); ++i) {
        delete StartupFonts[i];
        StartupFonts[i] = new CBitmapFont();
        // Load stands to the left of && so that one failure does not keep the remaining fonts from
        // loading.
        all = StartupFonts[i]->Load(kStartupFonts[i].file, kStartupFonts[i].lineHeight) && all;
    }
    LogDebug("Fonts Initialized!\r\n");
    return all;
}

// The registry goes first and its pointer is cleared, so GetFont already answers null when the
// fonts are deleted.
void FreeStartupFonts()
{
    delete FontRegistry;
    FontRegistry = nullptr;
    for (CBitmapFont*& f : StartupFonts) {
        delete f;
        f = nullptr;
    }
}
