/*
 * Packs 8-bit images into run-length frames and draws those frames onto 16-bit surfaces.
 * CompressToRunLength runs the row encoder twice per frame, first to measure and then to write,
 * and then gives up the image's plain pixels. DrawRunLength walks the current frame's codes from
 * the start, since the stream holds no row offsets, and either writes palette colours or blends
 * through the Blend helper. The blends look up five-bit components in two tables, so
 * BuildBlendTables has to run before the first blended draw.
 */
#include "graphics/RunLength.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "platform/Display.h"

uint8_t LightenTable[32][32];
uint8_t ProductTable[32][32];

void BuildBlendTables()
{
    const double step = 1.0 / 32.0;
    for (int a = 0; a < 32; ++a) {
        for (int c = 0; c < 32; ++c) {
            // The cast cuts the fraction off, and results stay within five bits: amount 16 on
            // component 8 gives 16 + 8 * 16 / 32 = 20, and 31 on 31 gives 31. The product of 16
            // and 8 is 4, but 31 times 31 gives only 30, so the strongest product still darkens a
            // little.
            LightenTable[a][c] = static_cast<uint8_t>(double(a) + double(c) * double(32 - a) * step);
            ProductTable[a][c] = static_cast<uint8_t>(double(a) * double(c) * step);
        }
    }
}

void FreeRunLength(CRunLengthHeader* header)
{
    if (!header)
        return;
    // The auxiliary block is released with free, while the frames and their codes come from new;
    // the two must not be mixed. Null frame entries are passed over.
    std::free(header->auxiliary);
    for (int i = 0; i < header->frame_count; ++i) {
        if (header->frames[i]) {
            delete[] header->frames[i]->codes;
            delete header->frames[i];
        }
    }
    delete[] header->frames;
    delete header;
}

// At each position the row yields either a literal group or a run. The pixels 5 6 7 7 become C2 05
// 06 82 07: five bytes in two codes. The choice depends on the pixels alone, so a measuring call
// and a writing call over the same row agree on the size. The count in codes is added to, not
// reset, so one counter can serve a whole frame.
uint32_t EncodeRunLengthRow(const uint8_t* row, int32_t count, uint8_t* out, uint32_t* codes)
{
    uint32_t bytes = 0;
    auto emit = [&](uint8_t b) {
        if (out)
            out[bytes] = b;
        ++bytes;
    };
    int32_t x = 0;
    while (x < count) {
        const uint8_t p = row[x];
        int32_t literal = 0;
        // A literal group starts only where the next pixel differs. The last pixel of a row has no
        // neighbour to compare with and is coded as a run.
        if (!(x == count - 1 || p == row[x + 1])) {
            int32_t j = x;
            for (;;) {
                // Indexes 0 and 1 mean transparent and shadow only as run codes; inside a literal
                // group they would be drawn as colours, so they end it.
                if (row[j] == 0 || row[j] == 1)
                    break;
                ++literal;
                // The row's last pixel never joins a literal group.
                if (j + 2 >= count)
                    break;
                // 62 keeps the code byte at 0xFE or below. Runs may reach 63, as 0xBF does for a
                // run of one index.
                if (literal == 62)
                    break;
                ++j;
                // Two equal pixels ahead are left for a run. The test above has made sure that j +
                // 1 is still inside the row.
                if (row[j] == row[j + 1])
                    break;
            }
        }
        if (literal > 0) {
            emit(static_cast<uint8_t>(0xC0 + literal));
            for (int32_t i = 0; i < literal; ++i)
                emit(row[x + i]);
            x += literal;
        } else {
            int32_t run = 1;
            while (run < 63 && x + run < count && row[x + run] == p)
                ++run;
            // Transparent and shadow runs need no index byte, so any length up to 63 costs one
            // byte; other runs cost two.
            if (p == 0) {
                emit(static_cast<uint8_t>(run));
            } else if (p == 1) {
                emit(static_cast<uint8_t>(0x40 + run));
            } else {
                emit(static_cast<uint8_t>(0x80 + run));
                emit(p);
            }
            x += run;
        }
        if (codes)
            ++*codes;
    }
    return bytes;
}

// Splits the image into frameCount frames lying side by side. Every refusal comes before anything
// is changed, so after false the image still has its plain pixels. After true the surface, storage
// and pixels are gone and only rle holds the picture.
bool CImageBase::CompressToRunLength(int32_t frameCount)
{
    if (rle || compressed == 2 || bytes_per_pixel != 1 || bits_per_pixel != 8 || frameCount < 1 || !surface)
        return false;
    // The header keeps these numbers in 16 bits, so larger ones are refused rather than cut.
    if (width / frameCount > INT16_MAX || height > INT16_MAX || frameCount > INT16_MAX)
        return false;
    uint8_t* base = Lock();
    if (!base)
        return false;
    auto* header = new CRunLengthHeader;
    header->frame_count = static_cast<int16_t>(frameCount);
    // The division drops a remainder: a width of 100 in 3 frames gives 33 columns each, and the
    // last column is left out.
    header->frame_width = static_cast<int16_t>(width / frameCount);
    header->height = static_cast<int16_t>(height);
    header->frames = new CRunLengthFrame*[size_t(frameCount)];
    const int32_t fw = header->frame_width;
    for (int32_t f = 0; f < frameCount; ++f) {
        auto* frame = new CRunLengthFrame;
        uint32_t bytes = 0, codes = 0;
        // The first pass only measures, so the buffer below is allocated at the exact size that
        // the second pass fills.
        for (int32_t y = 0; y < height && fw > 0; ++y)
            bytes += EncodeRunLengthRow(base + ptrdiff_t(y) * pitch + ptrdiff_t(f) * fw, fw, nullptr, &codes);
        frame->codes = new uint8_t[bytes ? bytes : 1];
        frame->byte_count = bytes;
        frame->code_count = codes;
        uint32_t at = 0;
        for (int32_t y = 0; y < height && fw > 0; ++y)
            at += EncodeRunLengthRow(base + ptrdiff_t(y) * pitch + ptrdiff_t(f) * fw, fw, frame->codes + at, nullptr);
        header->frames[f] = frame;
    }
    // The surface is unlocked while it still exists; base must not be used after this.
    Unlock();
    std::free(storage);
    storage = nullptr;
    pixels = nullptr;
    delete surface;
    surface = nullptr;
    rle = header;
    compressed = 1;
    return true;
}

namespace {

// Colour arithmetic for one draw: the palette table chosen by the shade, the blend mode, the
// strength clamped to 0..31, and whether pixels are 5-5-5 or 5-6-5.
struct Blend {
    const uint32_t* table;
    int32_t mode;
    int32_t alpha;
    bool f555;

    uint16_t Shadow(uint16_t d) const
    {
        // Halves all components with one shift. The mask clears the bits that slid into the
        // component below, so 0xFFFF in 5-6-5 becomes 0x7BEF.
        return f555 ? static_cast<uint16_t>((d >> 1) & 0x3DEF) : static_cast<uint16_t>((d >> 1) & 0x7BEF);
    }

    // Components of five bits; in 5-6-5 green is its upper five bits and low holds its lowest bit.
    void Split(uint16_t d, int& r, int& g, int& b, int& low) const
    {
        if (f555) {
            r = (d >> 10) & 31;
            g = (d >> 5) & 31;
            b = d & 31;
            // In 5-5-5 low is the unused top bit, kept in its place so that Join can simply put it
            // back.
            low = d & 0x8000;
        } else {
            r = (d >> 11) & 31;
            g = (d >> 6) & 31;
            b = d & 31;
            low = (d >> 5) & 1;
        }
    }
    uint16_t Join(int r, int g, int b, int low) const
    {
        if (f555)
            return static_cast<uint16_t>(low | r << 10 | g << 5 | b);
        return static_cast<uint16_t>(r << 11 | g << 6 | low << 5 | b);
    }

    uint16_t Lighten(uint16_t d, int amount) const
    {
        int r, g, b, low;
        Split(d, r, g, b, low);
        // In 5-6-5 the sixth green bit is written as 0, so even amount 0 clears it: 0xFFFF becomes
        // 0xFFDF.
        return Join(LightenTable[amount][r], LightenTable[amount][g], LightenTable[amount][b], f555 ? low : 0);
    }
    uint16_t Product(uint16_t d, int amount) const
    {
        int r, g, b, low;
        Split(d, r, g, b, low);
        return Join(ProductTable[amount][r], ProductTable[amount][g], ProductTable[amount][b], f555 ? low : 0);
    }
    // Moves each component of d towards s by difference * alpha / 32, rounded down. From 10 to 30
    // at alpha 16 that is 10 steps, giving 20. At alpha 31 a differing component still ends one
    // short of its target.
    uint16_t Toward(uint16_t d, uint16_t s) const
    {
        int r, g, b, low, sr, sg, sb, slow;
        Split(d, r, g, b, low);
        Split(s, sr, sg, sb, slow);
        auto move = [&](int c, int t) {
            int diff = t > c ? t - c : c - t;
            // Both indexes must stay below 32: the difference of two five-bit values does, and
            // DrawRunLength clamps alpha.
            int by = ProductTable[diff][alpha];
            return t > c ? c + by : c - by;
        };
        return Join(move(r, sr), move(g, sg), move(b, sb), low);
    }

    uint16_t ShadowPixel(uint16_t d) const
    {
        switch (mode) {
        case 3:
            return Lighten(d, 0);
        case 4:
            return Toward(d, Shadow(d));
        case 5:
            return f555 ? static_cast<uint16_t>(d & 0x8000) : 0;
        default:
            return Shadow(d);
        }
    }
    uint16_t ColourPixel(uint16_t d, uint8_t i) const
    {
        // Modes 3 and 5 read the index as a strength and not as a palette entry; i >> 3 brings
        // 0..255 down to 0..31, so 128 gives 16.
        switch (mode) {
        case 3:
            return Lighten(d, i >> 3);
        case 4:
            return Toward(d, static_cast<uint16_t>(table[i]));
        case 5:
            // 255 leaves the pixel as it is, because the product table would turn a component of
            // 31 into 30.
            return i == 255 ? d : Product(d, i >> 3);
        default:
            return static_cast<uint16_t>(table[i]);
        }
    }
};

}  // namespace

// Draws the current frame with its column 0 and row 0 at x, y. The source rectangle only selects
// what is shown: raising source.left hides columns but does not shift the rest. A missing picture,
// palette or frame, or a destination that is not 16-bit, draws nothing.
void CImageBase::DrawRunLength(CImageBase* destination, int32_t x, int32_t y, const plat::Rect& source)
{
    if (!rle || !destination || destination->bytes_per_pixel != 2)
        return;
    CRunLengthHeader& h = *rle;
    if (h.current_frame < 0 || h.current_frame >= h.frame_count || h.frame_width <= 0)
        return;
    const CRunLengthFrame* frame = h.frames[h.current_frame];
    CPalette* pal = palette ? palette : CScreen::defaultPalette;
    if (!frame || !pal)
        return;
    // From here on both drawing paths must reach an Unlock.
    uint8_t* base = destination->Lock();
    if (!base)
        return;
    Blend blend;
    blend.table = shade == 1 ? pal->dark : shade == 2 ? pal->bright : pal->normal;
    blend.mode = mode;
    blend.alpha = alpha < 0 ? 0 : alpha > 31 ? 31 : alpha;
    blend.f555 = CScreen::pixelFormat != 0;
    const int32_t z = zoom;
    // Zoom z keeps one pixel in 2^z each way. Zoom 2 gives m = 3, so in a frame whose width is a
    // multiple of 4 the columns 0, 4 and 8 land at x, x + 1 and x + 2. Other zoom values outside 1
    // to 5 draw at full size.
    const int32_t m = (z >= 1 && z <= 5) ? (1 << z) - 1 : 0;
    const int32_t shift = m ? z : 0;
    const int32_t fw = h.frame_width;
    const int32_t firstRow = source.top >> shift, endRow = source.bottom >> shift;
    const int32_t dw = destination->width, dh = destination->height, dpitch = destination->pitch;

    int32_t c = 0, outRow = 0, colPhase = 0, rowPhase = 0;
    auto drawable = [&]() {
        return colPhase == 0 && rowPhase == 0 && c >= source.left && c < source.right && outRow >= firstRow &&
               outRow < endRow;
    };
    auto at = [&]() -> uint8_t* {
        int32_t dx = x + (c >> shift), dy = y + outRow;
        if (dx < 0 || dy < 0 || dx >= dw || dy >= dh)
            return nullptr;  // kept inside the destination whatever the clip says
        return base + ptrdiff_t(dy) * dpitch + ptrdiff_t(dx) * 2;
    };
    auto step = [&]() {
        ++c;
        colPhase = (colPhase + 1) & m;
    };
    // Steps even when the pixel is hidden, because column and phase must follow the stream.
    auto apply = [&](bool shadowPixel, uint8_t index) {
        if (drawable()) {
            if (uint8_t* p = at()) {
                uint16_t d;
                std::memcpy(&d, p, 2);
                d = shadowPixel ? blend.ShadowPixel(d) : blend.ColourPixel(d, index);
                std::memcpy(p, &d, 2);
            }
        }
        step();
    };

    const uint8_t* codes = frame->codes;
    const uint32_t total = frame->byte_count;
    uint32_t i = 0;
    if (m == 0) {
        // Unzoomed: each run is clipped once to the columns the source and the destination allow.
        const int32_t cLo = std::max(source.left, -x), cHi = std::min(source.right, dw - x);
        // Modes 3, 4 and 5 blend with what lies under; the others write the palette's colour.
        const bool plain = mode != 3 && mode != 4 && mode != 5;
        auto rowAt = [&](int32_t r) -> uint8_t* {
            const int32_t dy = y + r;
            // A null row means that nothing of it shows; its codes are still read to find where
            // the next row starts.
            return r >= firstRow && dy >= 0 && dy < dh ? base + ptrdiff_t(dy) * dpitch : nullptr;
        };
        uint8_t* row = rowAt(outRow);
        while (i < total && outRow < endRow) {
            const uint8_t code = codes[i++];
            // The low six bits are the length and the top two the kind: 0xC5 is a literal group of
            // 5.
            const int32_t n = code & 0x3F;
            // A gap: most codes of a small picture, passed over without looking at the row.
            if (code < 0x40 && mode != 5) {
                c += n;
                if (c >= fw) {
                    c -= fw;
                    row = rowAt(++outRow);
                }
                continue;
            }
            // A run wholly outside the clip leaves hi at or below lo, and the loops below then do
            // nothing.
            const int32_t lo = std::max(c, cLo), hi = std::min(c + n, cHi);
            auto put = [&](int32_t column, bool shadowPixel, uint8_t index) {
                uint8_t* p = row + ptrdiff_t(x + column) * 2;
                uint16_t d;
                std::memcpy(&d, p, 2);
                d = shadowPixel ? blend.ShadowPixel(d) : blend.ColourPixel(d, index);
                std::memcpy(p, &d, 2);
            };
            switch (code >> 6) {
            case 0:
                // In mode 5 transparent pixels are not skipped: they blacken what lies under them,
                // as shadow pixels do.
                if (mode == 5 && row)
                    for (int32_t k = lo; k < hi; ++k)
                        put(k, true, 0);
                break;
            case 1:
                if (row && plain) {
                    // The common shadow: halve each pixel in place, without the blend's dispatch.
                    const uint16_t keep = blend.f555 ? 0x3DEF : 0x7BEF;
                    uint8_t* out = row + ptrdiff_t(x + lo) * 2;
                    const int32_t count = hi - lo;
                    if (count == 1) {
                        // A picture's outline: one pixel at each side of most rows.
                        uint16_t d;
                        std::memcpy(&d, out, 2);
                        d = static_cast<uint16_t>((d >> 1) & keep);
                        std::memcpy(out, &d, 2);
                        break;
                    }
                    int32_t k = 0;
#if defined(__SSE2__)
                    const __m128i mask = _mm_set1_epi16(static_cast<short>(keep));
                    // Eight pixels at a time, with unaligned access because a run may start at any
                    // column. The loop after it takes the rest: 19 pixels are two rounds of eight
                    // and three single ones.
                    for (; k + 8 <= count; k += 8) {
                        __m128i* q = reinterpret_cast<__m128i*>(out + 2 * k);
                        _mm_storeu_si128(q, _mm_and_si128(_mm_srli_epi16(_mm_loadu_si128(q), 1), mask));
                    }
#endif
                    for (; k < count; ++k) {
                        uint16_t d;
                        std::memcpy(&d, out + 2 * k, 2);
                        d = static_cast<uint16_t>((d >> 1) & keep);
                        std::memcpy(out + 2 * k, &d, 2);
                    }
                } else if (row) {
                    for (int32_t k = lo; k < hi; ++k)
                        put(k, true, 0);
                }
                break;
            case 2: {
                const uint8_t index = i < total ? codes[i] : 0;
                // The index byte is consumed even when the row is hidden, or the next code would
                // be read from the wrong place.
                ++i;
                if (row && plain) {
                    const uint16_t value = static_cast<uint16_t>(blend.table[index]);
                    uint8_t* out = row + ptrdiff_t(x + lo) * 2;
                    const int32_t count = hi - lo;
                    int32_t k = 0;
#if defined(__SSE2__)
                    const __m128i fill = _mm_set1_epi16(static_cast<short>(value));
                    for (; k + 8 <= count; k += 8)
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), fill);
#endif
                    for (; k < count; ++k)
                        std::memcpy(out + 2 * k, &value, 2);
                } else if (row) {
                    for (int32_t k = lo; k < hi; ++k)
                        put(k, false, index);
                }
                break;
            }
            default: {
                // Literal pixels: only the clipped columns are looked at; the codes past the
                // frame's end read as index 0, as a cut frame always did.
                const uint32_t first = i;
                // Moved past the group before any clipping leaves the case, so the stream stays in
                // step.
                i += static_cast<uint32_t>(n);
                if (!row || lo >= hi)
                    break;
                const auto indexAt = [&](int32_t k) -> uint8_t {
                    const uint32_t at = first + static_cast<uint32_t>(k - c);
                    return at < total ? codes[at] : 0;
                };
                if (plain) {
                    uint8_t* out = row + ptrdiff_t(x + lo) * 2;
                    // When the visible part lies wholly inside the stream, one test replaces a
                    // check per pixel. With c = 10, lo = 12 and hi = 16, reading starts two bytes
                    // into the group.
                    if (first + static_cast<uint32_t>(hi - c) <= total) {
                        const uint8_t* in = codes + first + (lo - c);
                        const uint32_t* table = blend.table;
                        const int32_t count = hi - lo;
                        for (int32_t k = 0; k < count; ++k) {
                            const uint16_t value = static_cast<uint16_t>(table[in[k]]);
                            std::memcpy(out + 2 * k, &value, 2);
                        }
                    } else {
                        for (int32_t k = lo; k < hi; ++k, out += 2) {
                            const uint16_t value = static_cast<uint16_t>(blend.table[indexAt(k)]);
                            std::memcpy(out, &value, 2);
                        }
                    }
                } else {
                    for (int32_t k = lo; k < hi; ++k)
                        put(k, false, indexAt(k));
                }
                break;
            }
            }
            c += n;
            // Codes end at the row's edge, so c returns to 0 here and the next row begins.
            if (c >= fw) {
                c -= fw;
                row = rowAt(++outRow);
            }
        }
        destination->Unlock();
        return;
    }
    // The zoomed path goes pixel by pixel, since the phases decide which ones are kept.
    while (i < total && outRow < endRow) {
        const uint8_t code = codes[i++];
        const int32_t n = code & 0x3F;
        switch (code >> 6) {
        case 0:
            if (mode == 5) {
                for (int32_t k = 0; k < n; ++k)
                    apply(true, 0);
            } else {
                c += n;
                // A gap is crossed in one go, with the phase advanced as n single steps would do
                // it.
                colPhase = (colPhase + n) & m;
            }
            break;
        case 1:
            for (int32_t k = 0; k < n; ++k)
                apply(true, 0);
            break;
        case 2: {
            const uint8_t index = i < total ? codes[i] : 0;
            ++i;
            for (int32_t k = 0; k < n; ++k)
                apply(false, index);
            break;
        }
        default:
            for (int32_t k = 0; k < n; ++k) {
                const uint8_t index = i < total ? codes[i] : 0;
                ++i;
                apply(false, index);
            }
            break;
        }
        if (c >= fw) {
            c -= fw;
            rowPhase = (rowPhase + 1) & m;
            // The output row advances once per 2^z picture rows.
            if (rowPhase == 0)
                ++outRow;
        }
    }
    destination->Unlock();
}
