/*
 * Draws lines, triangles, rectangle effects and flood fills straight into an image's pixels. Each
 * drawing method first tests the pixel size it is written for (one byte for palette indices, two
 * for packed colour), then takes the pixel pointer from Lock, writes at the image's pitch and ends
 * with Unlock; a failed test or a null pointer makes it return without drawing. Coordinates are
 * clamped or clipped before pixels are touched, because the small read and write helpers check
 * nothing. Where channels are mixed, CScreen::pixelFormat decides between 5-6-5 and 5-5-5 layouts.
 * ShadeTriangle also works through two edge tables that all images share.
 */
#include "graphics/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/RunLength.h"
#include "graphics/Screen.h"

CImage::CImage(const char* path, int32_t placement, bool compressedFlag) : CImageBase(path, placement, compressedFlag)
{
}

CImage::CImage(int32_t newWidth, int32_t newHeight, int32_t bits, int32_t placement)
    : CImageBase(newWidth, newHeight, bits, placement)
{
}

CImage::~CImage() = default;

namespace {

// The pitch counts bytes and x counts pixels, hence the times 2. The offset is computed in
// ptrdiff_t so that large images do not overflow 32 bits, and memcpy avoids alignment and aliasing
// trouble. The caller must have checked x and y.
inline uint16_t Get16(const uint8_t* base, int32_t pitch, int32_t x, int32_t y)
{
    uint16_t v;
    std::memcpy(&v, base + ptrdiff_t(y) * pitch + ptrdiff_t(x) * 2, 2);
    return v;
}
inline void Put16(uint8_t* base, int32_t pitch, int32_t x, int32_t y, uint16_t v)
{
    std::memcpy(base + ptrdiff_t(y) * pitch + ptrdiff_t(x) * 2, &v, 2);
}
inline int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }
inline uint16_t Half(uint16_t p)
{
    // The shift halves all channels at once, but drops each channel's lowest bit into the top of
    // the one below; the mask clears those bits. White in 5-6-5: 0xFFFF >> 1 is 0x7FFF, masked
    // 0x7BEF, which is 15, 31, 15.
    return static_cast<uint16_t>((p >> 1) & (CScreen::pixelFormat != 0 ? 0x3DEF : 0x7BEF));
}

/** The walk shared by the thin and soft lines: calls plot for every pixel written, and soften
 *  where the soft line softens the neighbours of a pixel that is not itself written. */
template <class Plot, class Soften>
void WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot plot, Soften soften, bool soft)
{
    const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int32_t sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    int32_t x = x1, y = y1;
    // A level line runs left to right whichever end comes first and leaves out the right-hand
    // column: from x 5 to x 2 it plots 2, 3 and 4. Two equal points also land here, with dx 0, and
    // plot nothing.
    if (dy == 0) {
        for (int32_t i = 0, px = std::min(x1, x2); i < dx; ++i, ++px) {
            plot(px, y);
            if (soft)
                soften(px, y);
        }
        return;
    }
    // An upright line starts on y1 and stops short of y2, so direction matters: 2 to 5 plots rows
    // 2, 3, 4, while 5 to 2 plots 5, 4, 3.
    if (dx == 0) {
        for (int32_t i = 0; i < dy; ++i) {
            plot(x, y);
            y += sy;
            if (soft)
                soften(x, y);
        }
        return;
    }
    if (dx >= dy) {
        // Mostly horizontal: x moves every step, and y moves too when the error e falls below
        // zero. The move comes before the plot and there are dx - 1 steps, so neither end point is
        // written. From (0,0) to (4,2), e starts at 2 and the pixels are (1,0), (2,1) and (3,1).
        int32_t e = dx - dy;
        for (int32_t i = 0; i < dx - 1; ++i) {
            e -= dy;
            if (e >= 0) {
                x += sx;
            } else {
                e += dx;
                x += sx;
                y += sy;
            }
            if (soft)
                soften(x, y);
            plot(x, y);
        }
        if (soft) {
            // One step further: its neighbours are softened, the pixel itself is not drawn.
            e -= dy;
            if (e >= 0) {
                x += sx;
            } else {
                x += sx;
                y += sy;
            }
            soften(x, y);
        }
        return;
    }
    // Mostly vertical: y moves every step, and the walk ends with the dx-th sideways move, which
    // falls exactly on the end point. From (0,0) to (2,4) it plots (0,1), (1,2), (1,3) and (2,4);
    // the start is not written, the end is.
    int32_t e = dy - dx, diagonals = 0;
    while (diagonals < dx) {
        e -= dx;
        if (e >= 0) {
            y += sy;
        } else {
            e += dy;
            x += sx;
            y += sy;
            ++diagonals;
        }
        if (soft)
            soften(x, y);
        plot(x, y);
    }
}

}  // namespace

void CImage::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (bytes_per_pixel != 2 || width <= 0 || height <= 0)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    // The ends are clamped one by one, not clipped along the line: a line that leaves the image
    // changes its slope, and one wholly outside is drawn along the border. In return the walk
    // stays inside the box of its ends, so the plot needs no bounds test.
    x1 = Clamp(x1, 0, width - 1);
    x2 = Clamp(x2, 0, width - 1);
    y1 = Clamp(y1, 0, height - 1);
    y2 = Clamp(y2, 0, height - 1);
    const uint16_t pen = pen_color;
    WalkLine(
        x1, y1, x2, y2, [&](int32_t x, int32_t y) { Put16(p, pitch, x, y, pen); }, [](int32_t, int32_t) {}, false);
    Unlock();
}

void CImage::DrawLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t index)
{
    if (bytes_per_pixel != 1 || width <= 0 || height <= 0)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    x1 = Clamp(x1, 0, width - 1);
    x2 = Clamp(x2, 0, width - 1);
    y1 = Clamp(y1, 0, height - 1);
    y2 = Clamp(y2, 0, height - 1);
    WalkLine(
        x1, y1, x2, y2, [&](int32_t x, int32_t y) { p[ptrdiff_t(y) * pitch + x] = index; }, [](int32_t, int32_t) {},
        false);
    Unlock();
}

void CImage::DrawSoftLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (bytes_per_pixel != 2 || width < 3 || height < 3)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    // One pixel is kept free on every side so that the four neighbours of an end point exist. This
    // is why images under 3 pixels wide or high are refused: at width 3 the range is just column
    // 1.
    x1 = Clamp(x1, 1, width - 2);
    x2 = Clamp(x2, 1, width - 2);
    y1 = Clamp(y1, 1, height - 2);
    y2 = Clamp(y2, 1, height - 2);
    const uint16_t pen = pen_color;
    const bool f555 = CScreen::pixelFormat != 0;
    // Moves a pixel halfway to the pen colour, channel by channel so that no carry crosses into
    // the next channel. A channel of 10 with a pen of 31 becomes 10 + (21 >> 1) = 20. A pixel that
    // already has the pen colour stays as it is, so softening beside written pixels does not fade
    // the line.
    auto mix = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint16_t d = Get16(p, pitch, x, y);
        auto toward = [](int c, int t) { return c + ((t - c) >> 1); };
        uint16_t out;
        if (f555) {
            out = static_cast<uint16_t>((d & 0x8000) | toward((d >> 10) & 31, (pen >> 10) & 31) << 10 |
                                        toward((d >> 5) & 31, (pen >> 5) & 31) << 5 | toward(d & 31, pen & 31));
        } else {
            out = static_cast<uint16_t>(toward((d >> 11) & 31, (pen >> 11) & 31) << 11 |
                                        toward((d >> 5) & 63, (pen >> 5) & 63) << 5 | toward(d & 31, pen & 31));
        }
        Put16(p, pitch, x, y, out);
    };
    auto soften = [&](int32_t x, int32_t y) {
        mix(x - 1, y);
        mix(x + 1, y);
        mix(x, y - 1);
        mix(x, y + 1);
    };
    WalkLine(
        x1, y1, x2, y2,
        [&](int32_t x, int32_t y) {
            if (x >= 0 && y >= 0 && x < width && y < height)
                Put16(p, pitch, x, y, pen);
        },
        soften, true);
    Unlock();
}

namespace {

/** Rows of a flat triangle between two running 16.16 edges; plot(row, first, count). */
template <class Span>
void FillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t width,
                  int32_t height, Span span)
{
    struct V {
        int32_t x, y;
    } a{x1, y1}, b{x2, y2}, c{x3, y3};
    // Three swaps order the corners by row, so a is the top, c the bottom, and the long edge ac
    // spans both halves that are filled below.
    if (a.y > b.y)
        std::swap(a, b);
    if (a.y > c.y)
        std::swap(a, c);
    if (b.y > c.y)
        std::swap(b, c);
    auto slope = [](int32_t dx, int32_t dy) -> int64_t {
        const int64_t shifted = int64_t(dx) * 65536;
        // An edge with no height has no rows to step through, so the undivided value only avoids a
        // division by zero.
        return dy != 0 ? shifted / dy : shifted;
    };
    const int64_t ab = slope(b.x - a.x, b.y - a.y), bc = slope(c.x - b.x, c.y - b.y), ac = slope(c.x - a.x, c.y - a.y);
    // Clips one row. The width is taken from the distance between the edges, not from their two
    // rounded columns: edges at 2.75 and 5.25 give first 2 and last 2 + 2 = 4, three pixels. Rows
    // outside the image are skipped here while the callers' loops go on stepping the edges, so
    // those stay right for the visible rows.
    auto fill = [&](int32_t y, int64_t p, int64_t q) {
        if (y < 0 || y >= height)
            return;
        const int64_t lo = std::min(p, q), hi = std::max(p, q);
        int64_t first = lo >> 16;
        int64_t last = first + ((hi - lo) >> 16);
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, width - 1);
        if (first <= last)
            span(y, int32_t(first), int32_t(last - first + 1));
    };
    int64_t xab = int64_t(a.x) * 65536, xac = int64_t(a.x) * 65536;
    for (int32_t y = a.y; y < b.y; ++y) {
        fill(y, xab, xac);
        xab += ab;
        xac += ac;
    }
    if (a.y == b.y)
        xac += ac;
    int64_t xbc = int64_t(b.x) * 65536;
    // Row c.y itself is not filled, so a triangle whose corners share one row draws nothing.
    for (int32_t y = b.y; y < c.y; ++y) {
        fill(y, xbc, xac);
        xbc += bc;
        xac += ac;
    }
}

}  // namespace

void CImage::FillTriangle8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t index)
{
    if (bytes_per_pixel != 1)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    // Rows at the pitch: a fixed row length overruns images of other widths.
    FillTriangle(x1, y1, x2, y2, x3, y3, width, height, [&](int32_t y, int32_t first, int32_t count) {
        std::memset(p + ptrdiff_t(y) * pitch + first, index, size_t(count));
    });
    Unlock();
}

void CImage::FillTriangle16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint16_t colour)
{
    if (bytes_per_pixel != 2)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    FillTriangle(x1, y1, x2, y2, x3, y3, width, height, [&](int32_t y, int32_t first, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            Put16(p, pitch, first + i, y, colour);
    });
    Unlock();
}

namespace {
constexpr int32_t kEdgeRows = 3200;
// One row of a triangle's side: column is a whole pixel, position a 16.16 index into the colour
// ramp.
struct EdgeEntry {
    int32_t column;
    int32_t position;
};
// Scratch space for a single ShadeTriangle call, overwritten by the next and guarded by no lock,
// so two calls must not overlap, even on different images.
EdgeEntry LeftEdges[kEdgeRows];
EdgeEntry RightEdges[kEdgeRows];

struct ShadePoint {
    int32_t x, y, position;
};

void FillEdge(EdgeEntry* table, ShadePoint from, ShadePoint to, int32_t width, int32_t height)
{
    // Stepping from the upper point down, whichever way the edge was given, makes two triangles
    // with a common edge compute the same columns for it.
    ShadePoint upper = from, lower = to;
    if (to.y < from.y)
        std::swap(upper, lower);
    if ((upper.x < 0 && lower.x < 0) || (upper.x > width && lower.x > width) || lower.y < 0 || upper.y >= height)
        return;
    const int32_t dy = lower.y - upper.y;
    if (dy == 0) {
        if (lower.y >= 0 && lower.y < kEdgeRows)
            table[lower.y] = EdgeEntry{lower.x, lower.position};
        return;
    }
    const int64_t columnStep = (int64_t(lower.x - upper.x) * 65536) / dy;
    const int64_t positionStep = (int64_t(lower.position) - upper.position) / dy;
    int64_t column = int64_t(upper.x) * 65536, position = upper.position;
    for (int32_t y = upper.y; y < lower.y; ++y) {
        if (y >= 0 && y < kEdgeRows)
            table[y] = EdgeEntry{int32_t(column >> 16), int32_t(position)};
        column += columnStep;
        position += positionStep;
    }
    // The last row takes the end point itself, because the truncated steps can fall short: from
    // column 0 to 1 over 3 rows the step is 21845, and three of them make 65535, still column 0.
    if (lower.y >= 0 && lower.y < kEdgeRows)
        table[lower.y] = EdgeEntry{lower.x, lower.position};
}

}  // namespace

void CImage::ShadeTriangle(CPoint p1, CPoint p2, CPoint p3, int32_t position1, int32_t position2, int32_t position3,
                           const uint16_t* ramp, int32_t offsetX, int32_t offsetY)
{
    if (height > kEdgeRows || bytes_per_pixel != 2 || width <= 0 || height <= 0)
        return;
    // Any offset turns the call into a shadow: the pixels under the moved triangle are halved, and
    // ramp and positions are not used, so ramp may then be null.
    const bool shadow = offsetX != 0 || offsetY != 0;
    if (!shadow && !ramp)
        return;
    ShadePoint v[3] = {{p1.x, p1.y, position1}, {p2.x, p2.y, position2}, {p3.x, p3.y, position3}};
    for (ShadePoint& point : v) {
        point.x = Clamp(point.x + offsetX, 0, width - 1);
        point.y = Clamp(point.y + offsetY, 0, height - 1);
    }
    // A triangle beyond the top or left border has been clamped flat onto row 0 or column 0;
    // without this test it could leave a streak along row 0.
    if ((v[0].y == 0 && v[1].y == 0 && v[2].y == 0) || (v[0].x == 0 && v[1].x == 0 && v[2].x == 0))
        return;
    int top = 0;
    for (int i = 1; i < 3; ++i)
        if (v[i].y < v[top].y || (v[i].y == v[top].y && v[i].x < v[top].x))
            top = i;
    const ShadePoint& t = v[top];
    const ShadePoint& next = v[(top + 1) % 3];
    const ShadePoint& prev = v[(top + 2) % 3];
    // The side from the top corner to the next is taken as left, the one to the previous as right.
    // Corners must therefore run counterclockwise on screen, such as (5,0), (0,10), (10,10); the
    // other way round, right is not beyond left and nothing is drawn.
    FillEdge(LeftEdges, t, next, width, height);
    FillEdge(RightEdges, prev, t, width, height);
    // The third edge completes the table whose side ended higher, so both tables have an entry for
    // each row from top to bottom; they are never cleared, and a gap would show an earlier
    // triangle. It must come last: with a level top edge it replaces the corner row that the right
    // side has just written.
    FillEdge(next.y >= prev.y ? RightEdges : LeftEdges, next, prev, width, height);
    uint8_t* p = Lock();
    if (!p)
        return;
    const int32_t bottom = std::max(next.y, prev.y);
    for (int32_t y = t.y; y <= bottom; ++y) {
        const EdgeEntry& l = LeftEdges[y];
        const EdgeEntry& r = RightEdges[y];
        if (r.column <= l.column)
            continue;
        // The right column is exclusive, so triangles side by side do not both write the column
        // they share, which in a shadow would darken it twice.
        const int32_t first = std::max(l.column, 0), end = std::min(r.column, width);
        const int64_t span = r.column - l.column;
        for (int32_t x = first; x < end; ++x) {
            if (shadow) {
                Put16(p, pitch, x, y, Half(Get16(p, pitch, x, y)));
            } else {
                // Interpolates between the two sides: with columns 10 and 14 and positions 0 and 4
                // << 16, x = 12 gives 2 << 16 and so ramp[2]. The ramp must cover every index
                // between the lowest and highest corner position.
                const int64_t position = l.position + (int64_t(r.position) - l.position) * (x - l.column) / span;
                Put16(p, pitch, x, y, ramp[position >> 16]);
            }
        }
    }
    Unlock();
}

namespace {
/** The effects clamp to the screen's size and, here, also to the image's. */
int32_t EffectWidth(const CImageBase& image) { return std::min(GetScreenWidth() ? GetScreenWidth() : image.width, image.width); }
int32_t EffectHeight(const CImageBase& image)
{
    // A screen height of 0 counts as not set and leaves the image's own. Otherwise the smaller
    // wins: screen 600 with image 800 gives 600, with image 480 gives 480.
    return std::min(GetScreenHeight() ? GetScreenHeight() : image.height, image.height);
}
}  // namespace

void CImage::TintRect(const plat::Rect& rect, float red, float green, float blue)
{
    if (bytes_per_pixel != 2)
        return;
    const int32_t w = EffectWidth(*this), h = EffectHeight(*this);
    if (w < 2 || h < 2)
        return;
    const int32_t top = Clamp(rect.top, 0, h - 2), bottom = Clamp(rect.bottom, 1, h - 1);
    const int32_t left = Clamp(rect.left, 0, w - 2), right = Clamp(rect.right, 1, w - 1);
    uint8_t* p = Lock();
    if (!p)
        return;
    const bool f555 = CScreen::pixelFormat != 0;
    // Truncates and then limits to the channel's range, so that a factor above 1 cannot spill into
    // the neighbouring channel: 25 * 1.5 is 37 and becomes 31.
    auto scale = [](int c, float f, int limit) {
        int v = int(float(c) * f);
        return v > limit ? limit : v < 0 ? 0 : v;
    };
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            uint16_t d = Get16(p, pitch, x, y);
            uint16_t out;
            if (f555)
                out = static_cast<uint16_t>((d & 0x8000) | scale((d >> 10) & 31, red, 31) << 10 |
                                            scale((d >> 5) & 31, green, 31) << 5 | scale(d & 31, blue, 31));
            else
                out = static_cast<uint16_t>(scale((d >> 11) & 31, red, 31) << 11 | scale((d >> 5) & 63, green, 63) << 5 |
                                            scale(d & 31, blue, 31));
            Put16(p, pitch, x, y, out);
        }
    }
    Unlock();
}

void CImage::DarkenRect(const plat::Rect& rect)
{
    if (bytes_per_pixel != 2)
        return;
    const int32_t w = EffectWidth(*this), h = EffectHeight(*this);
    if (w < 1 || h < 1)
        return;
    const int32_t top = Clamp(rect.top, 0, h - 1), bottom = Clamp(rect.bottom, 1, h);
    // Both ends are rounded down to even columns because pixels are handled in pairs of four
    // bytes: 3 to 9 becomes 2 to 8, covering columns 2 to 7.
    const int32_t left = Clamp(rect.left, 0, w - 1) & ~1, right = Clamp(rect.right, 1, w) & ~1;
    if (top >= bottom || left >= right)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    // The mask of Half twice over; it also clears the bit that the shift carries from one pixel of
    // the pair into the other.
    const uint32_t mask = CScreen::pixelFormat == 0 ? 0x7BEF7BEFu : 0x3DEF3DEFu;
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t* row = p + ptrdiff_t(y) * pitch;
        for (int32_t x = left; x < right; x += 2) {
            uint32_t pair;
            std::memcpy(&pair, row + ptrdiff_t(x) * 2, 4);
            pair = (pair >> 1) & mask;
            std::memcpy(row + ptrdiff_t(x) * 2, &pair, 4);
        }
    }
    Unlock();
}

void CImage::LightenRect(const plat::Rect& rect, int32_t amount)
{
    if (bytes_per_pixel != 2)
        return;
    // Amount is the second index into LightenTable, so it has to stay within 0 to 31.
    amount = Clamp(amount, 0, 31);
    const int32_t w = EffectWidth(*this), h = EffectHeight(*this);
    if (w < 1 || h < 1)
        return;
    const int32_t top = Clamp(rect.top, 0, h - 1), bottom = Clamp(rect.bottom, 1, h);
    const int32_t left = Clamp(rect.left, 0, w - 1) & ~1, right = Clamp(rect.right, 1, w) & ~1;
    if (top >= bottom || left >= right)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    const bool f555 = CScreen::pixelFormat == 1;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const uint16_t d = Get16(p, pitch, x, y);
            uint16_t out;
            if (f555)
                out = static_cast<uint16_t>((d & 0x8000) | LightenTable[(d >> 10) & 31][amount] << 10 |
                                            LightenTable[(d >> 5) & 31][amount] << 5 | LightenTable[d & 31][amount]);
            else
                out = static_cast<uint16_t>(LightenTable[(d >> 11) & 31][amount] << 11 |
                                            LightenTable[(d >> 6) & 31][amount] << 6 | LightenTable[d & 31][amount]);
            Put16(p, pitch, x, y, out);
        }
    }
    Unlock();
}

void CImage::FloodFill(int32_t x, int32_t y, uint16_t colour)
{
    if (bytes_per_pixel != 2 || width <= 0 || height <= 0)
        return;
    const uint16_t key = static_cast<uint16_t>(CScreen::colorKey);
    // Only pixels in the colour key are filled. With the key itself as the fill colour, written
    // pixels would still match and the loop would never end.
    if (colour == key)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    x = Clamp(x, 0, width - 1);
    y = Clamp(y, 0, height - 1);
    // An explicit stack: a large region would overflow the call stack.
    std::vector<std::pair<int32_t, int32_t>> stack;
    stack.emplace_back(x, y);
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        // Neighbours are pushed unchecked and sorted out here, including those filled since they
        // were pushed. Only the four direct neighbours are tried, so the fill does not slip
        // diagonally between two border pixels.
        if (cx < 0 || cy < 0 || cx >= width || cy >= height || Get16(p, pitch, cx, cy) != key)
            continue;
        Put16(p, pitch, cx, cy, colour);
        stack.emplace_back(cx, cy + 1);
        stack.emplace_back(cx + 1, cy);
        stack.emplace_back(cx, cy - 1);
        stack.emplace_back(cx - 1, cy);
    }
    Unlock();
}

void CImage::FloodFill8(int32_t x, int32_t y, uint8_t index)
{
    if (bytes_per_pixel != 1 || index == 1 || width <= 0 || height <= 0)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    x = Clamp(x, 0, width - 1);
    y = Clamp(y, 0, height - 1);
    // Only the column spreads up and down; each of its pixels then takes its row's runs.
    auto fillRow = [&](int32_t row) {
        uint8_t* line = p + ptrdiff_t(row) * pitch;
        line[x] = index;
        for (int32_t i = x - 1; i > 0 && line[i] == 1; --i)
            line[i] = index;
        for (int32_t i = x + 1; i < width && line[i] == 1; ++i)
            line[i] = index;
    };
    if (p[ptrdiff_t(y) * pitch + x] == 1) {
        // Pixels of index 1 are the ones to fill. Both ends of the column are found before
        // anything is written, since fillRow overwrites the 1s that these scans look for.
        int32_t up = y;
        while (up - 1 >= 0 && p[ptrdiff_t(up - 1) * pitch + x] == 1)
            --up;
        int32_t down = y;
        while (down + 1 < height && p[ptrdiff_t(down + 1) * pitch + x] == 1)
            ++down;
        for (int32_t row = up; row <= down; ++row)
            fillRow(row);
    }
    Unlock();
}
