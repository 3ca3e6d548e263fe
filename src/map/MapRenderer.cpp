/*
 * Prepares the map's 16-bit colour table from colour scales and paints the view image in tiles of
 * 32 by 32 pixels. LoadColorScales reads the stops and BuildMapColorTable blends them, so a reload
 * has to be followed by a rebuild. RenderMapTiles draws just the tiles whose flag is set;
 * FlagAllMapTiles asks for all of them, and ScrollMapImage for the edges a move uncovers. The
 * image is a ring whose origin moves with a scroll, which lets the tiles still in view stay where
 * they are in memory.
 */
#include "map/MapRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "graphics/Image.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "map/MapTileDecoder.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"

MapColorScale MapColorScales[kMapColorScales];
CImage* MapViewImage = nullptr;
// One byte per screen tile at row * MapTileColumns + col, nonzero when it must be drawn. It needs
// at least MapTileRows * MapTileColumns entries.
std::vector<uint8_t> MapTileFlags;
int32_t MapTileColumns = 0;
int32_t MapTileRows = 0;
CBitmap* MapTileSheet = nullptr;
CPalette* MapTilePalette = nullptr;
// Stored column by column, 360 rows to a column. The low byte of an entry is the sheet's cell
// column, the bits above it the cell row.
std::vector<uint32_t> MapTilePlacement;

namespace {

struct Rgb {
    double r, g, b;
};

// Cuts off the fraction and clamps, so 254.9 gives 254 and -3 gives 0. The clamp comes before the
// cast, which could not hold a value outside the byte's range.
uint8_t Component(double v)
{
    const double t = std::trunc(v);
    return static_cast<uint8_t>(t < 0.0 ? 0.0 : (t > 255.0 ? 255.0 : t));
}

uint16_t ToPixel(const Rgb& c) { return RgbToPixel16(Component(c.r), Component(c.g), Component(c.b)); }
Rgb Half(const Rgb& c) { return Rgb{c.r * 0.5, c.g * 0.5, c.b * 0.5}; }
Rgb StopColor(const MapColorStop& s) { return Rgb{s.red, s.green, s.blue}; }

}  // namespace

// Bends the component along a curve that darkens the middle most: 0 stays 0, 128 becomes about 92
// and 255 about 252.
double StoredColorComponent(double c) { return std::min(255.0, 0.9 * c * (0.00234375 * c + 0.5)); }

// Returns true on every path, so the result does not tell whether anything was read. When the file
// is missing or ends early, the scales not yet reached keep their values.
bool LoadColorScales(const char* path, MapColorScale* scales)
{
    if (!FileExists(path))
        return true;
    CExcelFile file(path);
    for (int32_t s = 0; s < kMapColorScales; ++s) {
        if (!file.SkipLines(2))
            return true;
        // The stops go into a copy that is stored only after all four are read, so a short file
        // cannot leave a scale half changed.
        MapColorScale scale = scales[s];
        for (int32_t k = 0; k < 4; ++k) {
            MapColorStop& stop = scale.stops[k];
            double r = 0.0, g = 0.0, b = 0.0;
            int32_t level = 0;
            if (!file.ReadDouble(&r) || !file.ReadDouble(&g) || !file.ReadDouble(&b) || !file.ReadInt(&level))
                return true;
            // Drops whatever follows the level, so that the next stop starts on its own line.
            if (!file.FieldEndedLine())
                file.SkipLines(1);
            stop.red = StoredColorComponent(r);
            stop.green = StoredColorComponent(g);
            stop.blue = StoredColorComponent(b);
            if (level < 0 || level > 64) {
                LogDebug("\tERROR : %s: colour scale %d, stop %d has level %d; it is taken as %d.\n", path, s, k,
                         level, std::clamp(level, 0, 64));
                ++ExternalErrorCount;
                level = std::clamp(level, 0, 64);
            }
            stop.level = level;
            // The stop is kept as read; BuildMapColorTable skips the pair because its levels do
            // not rise.
            if (k > 0 && level < scale.stops[k - 1].level) {
                LogDebug("\tERROR : %s: colour scale %d, stop %d lies below the stop before it; its levels are "
                         "left out.\n",
                         path, s, k);
                ++ExternalErrorCount;
            }
        }
        scales[s] = scale;
    }
    return true;
}

// Each scale fills two columns, s in full colour and 32 + s at half brightness, so there can be no
// more than 32 scales. Down a column, levels 0 to 3 are fixed tints, 4 to 31 run from paper to the
// first stop, 32 to 95 follow the stops and 96 to 127 fade towards dark grey.
void BuildMapColorTable()
{
    const Rgb paper{255.0, 245.0, 220.0};
    for (int32_t s = 0; s < kMapColorScales; ++s) {
        const MapColorStop* stops = MapColorScales[s].stops;
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t from = stops[k].level, to = stops[k + 1].level;
            // Also keeps n above zero for the division below.
            if (to <= from)
                continue;
            Rgb c = StopColor(stops[k]);
            const Rgb e = StopColor(stops[k + 1]);
            const double n = to - from;
            const Rgb inc{(e.r - c.r) / n, (e.g - c.g) / n, (e.b - c.b) / n};
            for (int32_t level = 32 + from; level < 32 + to; ++level) {
                // Steps before storing, so a run ends on its next stop: with stops at 0 and 16,
                // level 47 holds the second one. The paper and dark runs below store first and
                // step afterwards.
                c = Rgb{c.r + inc.r, c.g + inc.g, c.b + inc.b};
                MapColorTable[level][s] = ToPixel(c);
                MapColorTable[level][32 + s] = ToPixel(Half(c));
            }
        }
        for (int32_t level = 0; level < 4; ++level) {
            const Rgb c{226.0 + level * 7.25, 220.0 + level * 6.25, 180.0 + level * 10.0};
            MapColorTable[level][s] = ToPixel(c);
            MapColorTable[level][32 + s] = ToPixel(c);
        }
        const Rgb first = StopColor(stops[0]);
        const Rgb firstHalf = Half(first);
        Rgb full = paper, half = paper;
        // Both runs leave from the same paper colour, so the full and half columns agree at level
        // 4 and part from there. Level 31 lies one step short of the first stop.
        const Rgb fullInc{(first.r - paper.r) / 28.0, (first.g - paper.g) / 28.0, (first.b - paper.b) / 28.0};
        const Rgb halfInc{(firstHalf.r - paper.r) / 28.0, (firstHalf.g - paper.g) / 28.0,
                          (firstHalf.b - paper.b) / 28.0};
        for (int32_t level = 4; level < 32; ++level) {
            MapColorTable[level][s] = ToPixel(full);
            MapColorTable[level][32 + s] = ToPixel(half);
            full = Rgb{full.r + fullInc.r, full.g + fullInc.g, full.b + fullInc.b};
            half = Rgb{half.r + halfInc.r, half.g + halfInc.g, half.b + halfInc.b};
        }
        Rgb dark = StopColor(stops[3]);
        const Rgb darkInc{(50.0 - dark.r) / 32.0, (50.0 - dark.g) / 32.0, (50.0 - dark.b) / 32.0};
        for (int32_t level = 96; level < 128; ++level) {
            MapColorTable[level][s] = ToPixel(dark);
            MapColorTable[level][32 + s] = ToPixel(Half(dark));
            dark = Rgb{dark.r + darkInc.r, dark.g + darkInc.g, dark.b + darkInc.b};
        }
    }
    InvalidateMap();
}

void FlagAllMapTiles() { std::fill(MapTileFlags.begin(), MapTileFlags.end(), uint8_t{1}); }

namespace {

bool IsReservedColor(uint16_t pixel)
{
    // Held as 16-bit pixels because they are compared with what is already drawn; LayTileSheet
    // leaves pixels of these colours alone.
    static const uint16_t reserved[5] = {RgbToPixel16(248, 244, 216), RgbToPixel16(200, 0, 0), RgbToPixel16(96, 0, 0),
                                         RgbToPixel16(8, 0, 0), RgbToPixel16(16, 4, 0)};
    for (uint16_t r : reserved)
        if (pixel == r)
            return true;
    return false;
}

// The symbol sheet over one rendered screen tile at map origin (x, y).
void LayTileSheet(int32_t x, int32_t y, int32_t zoom, uint16_t* pixels, int32_t pitch)
{
    const CBitmap* sheet = MapTileSheet;
    if (!sheet || sheet->bits_per_pixel != 8 || !sheet->pixels || MapTilePlacement.size() < kMapTilePlacementEntries || !MapTilePalette)
        return;
    // Cells per side of the screen tile, each side pixels wide: one of 32 at zoom 0, two of 16 at
    // zoom 1.
    const int32_t cells = 1 << zoom;
    const int32_t side = 32 >> zoom;
    const size_t sheetPitch = static_cast<size_t>(sheet->pitch);
    for (int32_t j = 0; j < cells; ++j) {
        // Columns wrap round the world, and one subtraction is enough while x / 32 is below 936.
        // Rows do not wrap and stop at 359.
        int32_t c = x / 32 + j;
        if (c >= 936)
            c -= 936;
        for (int32_t m = 0; m < cells; ++m) {
            const int32_t r = std::min(y / 32 + m, 359);
            const uint32_t e = MapTilePlacement[static_cast<size_t>(c) * 360 + static_cast<size_t>(r)];
            // An entry of 0x0203 means cell column 3 and row 2, so the cell starts at sheet pixel
            // (96, 64). The 64-bit type keeps a large entry from overflowing before the bounds
            // test.
            const int64_t cellX = static_cast<int64_t>(e & 255u) * 32;
            const int64_t cellY = static_cast<int64_t>(e >> 8) * 32;
            // A cell outside the sheet lays nothing.
            if (cellX + 32 > sheet->width || cellY + 32 > sheet->height)
                continue;
            for (int32_t py = 0; py < side; ++py) {
                const int32_t sy = m * side + py;
                // Shrinks by skipping: at zoom 1 every second row and pixel is read, so px 3 takes
                // sheet pixel 6.
                const uint8_t* src = sheet->pixels + static_cast<size_t>(cellY + (py << zoom)) * sheetPitch +
                                     static_cast<size_t>(cellX);
                for (int32_t px = 0; px < side; ++px) {
                    const int32_t sx = j * side + px;
                    const uint8_t v = src[px << zoom];
                    uint16_t& out = pixels[sy * pitch + sx];
                    if (v == 0 || IsReservedColor(out))
                        continue;
                    // Reads the light values of the tile just rasterized, so this must run after
                    // RasterizeTile and before another tile is decoded.
                    out = MapTileDecoder.litBuffer[sy][sx] <= 31 ? static_cast<uint16_t>(MapTilePalette->normal[v])
                                                                : static_cast<uint16_t>(MapTilePalette->dark[v]);
                }
            }
        }
    }
}

}  // namespace

void RenderMapTiles(int32_t originX, int32_t originY)
{
    if (!MapViewImage || MapTileColumns <= 0 || MapTileRows <= 0)
        return;
    uint8_t* locked = MapViewImage->Lock();
    if (!locked)
        return;
    uint16_t* base = reinterpret_cast<uint16_t*>(locked);
    // The image's pitch is in bytes; the rows here are stepped in 16-bit pixels.
    const int32_t pitch = MapViewImage->pitch / 2;
    CMapTileDecoder& d = MapTileDecoder;
    const int32_t zoom = MapZoom;
    const int32_t step = 32 << zoom;
    const int32_t w = MapViewImage->width, h = MapViewImage->height;
    d.BeginTileCache();
    for (int32_t row = 0; row < MapTileRows; ++row) {
        for (int32_t col = 0; col < MapTileColumns; ++col) {
            uint8_t& flag = MapTileFlags[static_cast<size_t>(row * MapTileColumns + col)];
            if (!flag)
                continue;
            // Cleared as the tile is taken up. The early returns above leave the flags set, so
            // those tiles are still due at the next call.
            flag = 0;
            // Finds the tile's place in the ring: with width 320 and origin 96, column 8 lands at
            // 352 % 320 = 32. Origin and size must be multiples of 32, or a tile would run over
            // the edge.
            const int32_t ix = (col * 32 + MapViewImage->origin_x) % w;
            const int32_t iy = (row * 32 + MapViewImage->origin_y) % h;
            uint16_t* dest = base + static_cast<ptrdiff_t>(iy) * pitch + ix;
            // The remainder of a negative number is negative, so a view west of column 0 needs the
            // width added.
            int32_t x = (originX + col * step) % kMapPixelWidth;
            if (x < 0)
                x += kMapPixelWidth;
            const int32_t y = originY + row * step;
            if (y < 0 || y > kMapPixelHeight - 1) {
                const uint16_t off = MapColorTable[4][0];
                for (int32_t r = 0; r < 32; ++r)
                    std::fill(dest + r * pitch, dest + r * pitch + 32, off);
                continue;
            }
            if (y + step < kMapPixelHeight) {
                // One decoder serves all tiles and each OpenTile replaces the last, so every read
                // must directly follow its own open. The neighbours' edge samples are gathered
                // first, and the tile itself is opened last for RasterizeTile.
                d.OpenTile(x + step, y + step, zoom);
                d.ReadCornerSample();
                d.OpenTile(x, y + step, zoom);
                d.ReadTopRow();
            } else {
                // There is no tile below at the map's bottom edge, so fixed values replace the
                // samples left by the tile drawn before.
                std::memset(d.shadeBuffer, 6, sizeof d.shadeBuffer);
                std::memset(d.slotBuffer, 0, sizeof d.slotBuffer);
            }
            d.OpenTile((x + step) % kMapPixelWidth, y, zoom);
            d.ReadLeftColumn();
            d.OpenTile(x, y, zoom);
            d.pixels = dest;
            d.pitch = pitch;
            d.RasterizeTile();
            if (MapTileSheet)
                LayTileSheet(x, y, zoom, dest, pitch);
            d.cache_invalid = 1;
        }
    }
    d.EndTileCache();
    d.cache_invalid = 1;
    MapViewImage->Unlock();
}

void ScrollMapImage(int32_t dx, int32_t dy)
{
    // Flags still pending are dropped, so this call draws just the uncovered edges.
    std::fill(MapTileFlags.begin(), MapTileFlags.end(), uint8_t{0});
    if (!MapViewImage)
        return;
    // Every tile of the move: the ring shifts by all of them and each uncovered column and row renders.
    const int32_t tx = dx == 0 ? 0 : (dx > 0 ? std::max(dx / 32, 1) : std::min(dx / 32, -1));
    // Moves by whole tiles, rounding towards zero but never to none: 70 gives 2 and -10 gives -1.
    const int32_t ty = dy == 0 ? 0 : (dy > 0 ? std::max(dy / 32, 1) : std::min(dy / 32, -1));
    // Must come before rendering, which places each tile by the ring's origin.
    MapViewImage->ScrollRingOrigin(tx * 32, ty * 32);
    for (int32_t row = 0; row < MapTileRows; ++row)
        for (int32_t col = 0; col < MapTileColumns; ++col) {
            // With 20 columns and tx 2, columns 18 and 19 are uncovered; with tx -1, column 0. A
            // tx of 0 matches none.
            const bool column = tx > 0 ? col >= MapTileColumns - tx : col < -tx;
            const bool line = ty > 0 ? row >= MapTileRows - ty : row < -ty;
            if (column || line)
                MapTileFlags[static_cast<size_t>(row * MapTileColumns + col)] = 1;
        }
    // The map origin is read but not moved here, so it must already hold the position after the
    // scroll.
    RenderMapTiles(MapOriginX, MapOriginY);
}
