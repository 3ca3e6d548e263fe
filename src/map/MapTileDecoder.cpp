#include "map/MapTileDecoder.h"

#include <algorithm>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "map/MapTableBuilders.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"

CMapTileDecoder MapTileDecoder;
uint16_t MapColorTable[128][64] = {};

namespace {

// The structure bits of an invalid tile: one 0 bit, a single leaf.
const uint8_t kInvalidTileBits[1] = {0};

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The record a slot names; ids past the records (a bad table) fall back to province 0.
const CProvince* SlotProvince(uint32_t id)
{
    static const CProvince* fallback = nullptr;
    if (ProvinceArray && static_cast<int64_t>(id) < ProvinceRecordCount)
        return &ProvinceArray[id];
    if (ProvinceArray)
        return &ProvinceArray[0];
    if (!fallback)
        fallback = new CProvince();
    return fallback;
}

}  // namespace

CMapTileDecoder::CMapTileDecoder()
{
    for (int32_t i = 0; i < 512; ++i)
        levelTable[i] = static_cast<uint8_t>(i < 132 ? 4 : (i < 256 ? i - 128 : 127));
}

bool CMapTileDecoder::LoadIdGrid(const char* path)
{
    std::memset(idGrid, 0, sizeof idGrid);
    CBinaryFile file(path);
    if (file.TakeError())
        return false;
    if (file.size != static_cast<int32_t>(sizeof idGrid)) {
        LogDebug("\tERROR : %s has %d bytes instead of %d; it is not used!\n", path, file.size,
                 static_cast<int32_t>(sizeof idGrid));
        ++ExternalErrorCount;
        return false;
    }
    std::vector<uint8_t> bytes(sizeof idGrid);
    if (!file.Read(bytes.data(), bytes.size()) || file.TakeError())
        return false;
    for (size_t i = 0; i < kIdGridCells * kIdGridEntries; ++i)
        idGrid[i] = ReadU32(bytes.data() + i * 4);
    return true;
}

int32_t CMapTileDecoder::CellOf(int32_t x, int32_t y)
{
    x = WrapMapX(x);
    y = std::clamp(y, 0, kMapPixelHeight - 1);
    return (x / kIdGridCellSize) * kIdGridRows + y / kIdGridCellSize;
}

int32_t CMapTileDecoder::FindInIdGridCell(int32_t x, int32_t y, int32_t id) const
{
    if (id < 0 || id >= ProvinceCount)
        id = 0;
    const uint32_t* cell = idGrid + CellOf(x, y) * kIdGridEntries;
    for (int32_t i = 0; i < kIdGridEntries; ++i)
        if (cell[i] == static_cast<uint32_t>(id))
            return i;
    return 0;
}

int32_t CMapTileDecoder::GetIdGridEntry(int32_t x, int32_t y, int32_t index) const
{
    if (index < 0 || index >= kIdGridEntries)
        return 0;
    return static_cast<int32_t>(idGrid[CellOf(x, y) * kIdGridEntries + index]);
}

bool CMapTileDecoder::LoadLightMap(int32_t zoom, const char* path)
{
    CLightMapLevel& level = levels[zoom];
    level = CLightMapLevel{};
    CBinaryFile file(path);
    if (file.TakeError())
        return false;
    const int64_t n = static_cast<int64_t>(TileColumns(zoom)) * TileRows(zoom);
    std::vector<uint8_t> head(static_cast<size_t>(n) * 4 + 4);
    int64_t dataSize = -1;
    if (file.size >= static_cast<int32_t>(head.size()) && file.Read(head.data(), head.size()) && !file.TakeError())
        dataSize = ReadU32(head.data() + n * 4);
    if (dataSize < 0 || static_cast<int64_t>(file.size) != 4 * n + 4 + dataSize) {
        LogDebug("\tERROR : %s has %d bytes, which do not match its tile table; the level is not used!\n", path,
                 file.size);
        ++ExternalErrorCount;
        return false;
    }
    level.offsets.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        level.offsets[static_cast<size_t>(i)] = ReadU32(head.data() + i * 4);
    level.data.resize(static_cast<size_t>(dataSize));
    if (dataSize > 0 && (!file.Read(level.data.data(), level.data.size()) || file.TakeError())) {
        level = CLightMapLevel{};
        return false;
    }
    level.loaded = true;
    return true;
}

void CMapTileDecoder::LoadLightMaps()
{
    invalidTiles = 0;
    cache_invalid = 1;
    for (int32_t d = 1; d <= kMapZoomLevels; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "lightmap%d.tbl", d);
        LoadLightMap(d - 1, MapFolderPath(name).c_str());
    }
}

void CMapTileDecoder::FreeLightMaps()
{
    for (CLightMapLevel& level : levels)
        level = CLightMapLevel{};
    cache_invalid = 1;
}

int32_t CMapTileDecoder::ReadBit()
{
    if (bitBytes + bitIndex >= bitEnd) {
        bitOverrun = true;
        return 0;
    }
    const int32_t bit = (bitBytes[bitIndex] & bitMask) != 0;
    bitMask = static_cast<uint8_t>(bitMask << 1);
    if (bitMask == 0) {
        bitMask = 1;
        ++bitIndex;
    }
    return bit;
}

void CMapTileDecoder::MakeInvalidTile()
{
    slotCount = 1;
    slots[0] = 0;
    leafCount = 1;
    leafSlots[0] = 0;
    leafShades[0] = 0;
    bitBytes = kInvalidTileBits;
    bitEnd = kInvalidTileBits + 1;
    bitIndex = 0;
    bitMask = 1;
    bitOverrun = false;
    slotCursor = 0;
    shadeCursor = 0;
}

bool CMapTileDecoder::OpenTile(int32_t x, int32_t y, int32_t zoom)
{
    x = WrapMapX(x);
    const CLightMapLevel* level = zoom >= 0 && zoom < kMapZoomLevels ? &levels[zoom] : nullptr;
    if (!level || !level->loaded || y < 0 || y >= kMapPixelHeight) {
        MakeInvalidTile();
        return false;
    }
    auto invalid = [this]() {
        if (invalidTiles++ == 0) {
            LogDebug("\tERROR : A light-map tile runs past its table; it is drawn as no province.\n");
            ++ExternalErrorCount;
        }
        MakeInvalidTile();
        return false;
    };
    const size_t tile = static_cast<size_t>(TileNumber(x, y, zoom));
    if (tile >= level->offsets.size() || level->offsets[tile] >= level->data.size())
        return invalid();
    const uint8_t* p = level->data.data() + level->offsets[tile];
    const uint8_t* end = level->data.data() + level->data.size();

    // 1. The slot list, its last entry marked by bit 15.
    slotCount = 0;
    for (;;) {
        if (end - p < 2 || slotCount == kTileSlots)
            return invalid();
        const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
        p += 2;
        slots[slotCount++] = v & 0x7FFFu;
        if (v & 0x8000u)
            break;
    }

    // 2. Border codes, in slot order: each names an earlier slot as its base.
    const uint32_t count = static_cast<uint32_t>(ProvinceCount > 0 ? ProvinceCount : 0);
    for (int32_t i = 0; i < slotCount; ++i) {
        const uint32_t c = slots[i];
        if (c <= count)
            continue;
        const uint32_t flag = c & 1u;
        int32_t k = static_cast<int32_t>((c >> 1) & 15u);
        const int32_t j = static_cast<int32_t>((c >> 8) & 63u) - 4;
        uint32_t base = j >= 0 && j < i ? slots[j] : 0;
        if (base > count)
            base = 0;
        uint32_t resolved = base;
        if (base >= 1 && ProvinceArray && static_cast<int64_t>(base) < ProvinceRecordCount) {
            const CProvince* b0 = &ProvinceArray[base];
            const int32_t m = b0->GetNeighbourCount();
            if (k >= m)
                k = m - 1;
            if (k >= 0) {
                const int32_t other = b0->neighbours[static_cast<size_t>(k)].id;
                if ((MapDisplayFlags & 0x4000u) && other >= 0 && other < ProvinceRecordCount) {
                    const CProvince* b1 = &ProvinceArray[other];
                    if (b0->controller != b1->controller && !b0->ignored && !b1->ignored)
                        resolved = b0->map_lit ? count + 1 - flag : count + 3 - flag;
                }
            }
        }
        slots[i] = resolved;
    }

    // 3. The structure bits, counted.
    bitBytes = p;
    bitEnd = end;
    bitIndex = 0;
    bitMask = 1;
    bitOverrun = false;
    leafCount = 0;
    CountLeaves(5);
    if (bitOverrun)
        return invalid();
    const uint8_t* q = p + bitIndex + (bitMask != 1 ? 1 : 0);

    // 4. The leaves' slot numbers, packed by the slot count.
    const int32_t width = slotCount == 1 ? 0 : slotCount == 2 ? 1 : slotCount <= 4 ? 2 : slotCount <= 16 ? 4 : 8;
    const int64_t slotBytes = (static_cast<int64_t>(leafCount) * width + 7) / 8;
    const int64_t shadeBytes = (static_cast<int64_t>(leafCount) + 3) / 4 * 3;
    if (end - q < slotBytes + shadeBytes)
        return invalid();
    for (int32_t i = 0; i < leafCount; ++i) {
        uint32_t s = 0;
        if (width > 0) {
            const int32_t bit = i * width;
            s = (static_cast<uint32_t>(q[bit >> 3]) >> (bit & 7)) & ((1u << width) - 1u);
        }
        if (s >= static_cast<uint32_t>(slotCount))
            return invalid();
        leafSlots[i] = static_cast<uint8_t>(s);
    }
    q += slotBytes;

    // 5. The 6-bit shades, four in each group of three bytes (the last group read whole).
    for (int32_t g = 0; g * 4 < leafCount; ++g) {
        const uint8_t b0 = q[g * 3], b1 = q[g * 3 + 1], b2 = q[g * 3 + 2];
        leafShades[g * 4] = b0 & 63;
        leafShades[g * 4 + 1] = static_cast<uint8_t>((b0 >> 6) | ((b1 & 15) << 2));
        leafShades[g * 4 + 2] = static_cast<uint8_t>((b1 >> 4) | ((b2 & 3) << 4));
        leafShades[g * 4 + 3] = static_cast<uint8_t>(b2 >> 2);
    }

    // 6. Rewound for the passes.
    bitIndex = 0;
    bitMask = 1;
    slotCursor = 0;
    shadeCursor = 0;
    return true;
}

// Both walk the subtree's structure bits without recursion: blocks still to read per level.
void CMapTileDecoder::CountLeaves(int32_t level)
{
    int32_t pending[7] = {};
    int32_t at = level;
    pending[at] = 1;
    while (at <= level) {
        if (pending[at] == 0) {
            ++at;
            continue;
        }
        --pending[at];
        if (!ReadBit()) {
            ++leafCount;
        } else if (at >= 2) {
            --at;
            pending[at] = 4;
        } else {
            leafCount += 4;
        }
    }
}

void CMapTileDecoder::SkipLeaves(int32_t level)
{
    int32_t pending[7] = {};
    int32_t at = level;
    pending[at] = 1;
    int32_t leaves = 0;
    while (at <= level) {
        if (pending[at] == 0) {
            ++at;
            continue;
        }
        --pending[at];
        if (!ReadBit()) {
            ++leaves;
        } else if (at >= 2) {
            --at;
            pending[at] = 4;
        } else {
            leaves += 4;
        }
    }
    slotCursor += leaves;
    shadeCursor += leaves;
}

void CMapTileDecoder::FillTileIndexes(int32_t x, int32_t y, int32_t level) { SlotPass(x, y, level); }

void CMapTileDecoder::SlotPass(int32_t x, int32_t y, int32_t level)
{
    if (ReadBit()) {
        if (level >= 2) {
            const int32_t h = 1 << (level - 1);
            SlotPass(x + h, y + h, level - 1);
            SlotPass(x, y + h, level - 1);
            SlotPass(x + h, y, level - 1);
            SlotPass(x, y, level - 1);
        } else {
            slotBuffer[y + 1][x + 1] = leafSlots[slotCursor++];
            slotBuffer[y + 1][x] = leafSlots[slotCursor++];
            slotBuffer[y][x + 1] = leafSlots[slotCursor++];
            slotBuffer[y][x] = leafSlots[slotCursor++];
        }
        return;
    }
    const int32_t s = 1 << level;
    const uint8_t slot = leafSlots[slotCursor++];
    ++shadeCursor;
    for (int32_t r = 0; r < s; ++r)
        std::memset(&slotBuffer[y + r][x], slot, static_cast<size_t>(s));
}

int32_t CMapTileDecoder::GetIdAt(int32_t x, int32_t y, int32_t zoom)
{
    if (zoom < 0 || zoom >= kMapZoomLevels)
        return 0;
    // Rows 0 and past the map answer 0 even inside the cached tile, which stays as it was.
    if (y < 1 || y > kMapPixelHeight - 1)
        return 0;
    const int32_t mask = (32 << zoom) - 1;
    if (!cache_invalid && cachedZoom == zoom && (x & ~mask) == cachedX && (y & ~mask) == cachedY)
        return static_cast<int32_t>(slots[slotBuffer[(y & mask) >> zoom][(x & mask) >> zoom]]);
    x = WrapMapX(x);
    OpenTile(x, y, zoom);
    FillTileIndexes(0, 0, 5);
    cachedX = x & ~mask;
    cachedY = y & ~mask;
    cachedZoom = zoom;
    cache_invalid = 0;
    return static_cast<int32_t>(slots[slotBuffer[(y & mask) >> zoom][(x & mask) >> zoom]]);
}

void CMapTileDecoder::ReadCornerSample()
{
    // The last leaf covers the tile's top-left pixel.
    shadeBuffer[32][32] = leafShades[leafCount > 0 ? leafCount - 1 : 0];
}

void CMapTileDecoder::ReadLeftColumn()
{
    bitIndex = 0;
    bitMask = 1;
    slotCursor = 0;
    shadeCursor = 0;
    LeftColumnPass(0, 5);
}

void CMapTileDecoder::LeftColumnPass(int32_t y, int32_t level)
{
    if (ReadBit()) {
        if (level >= 2) {
            const int32_t h = 1 << (level - 1);
            SkipLeaves(level - 1);
            LeftColumnPass(y + h, level - 1);
            SkipLeaves(level - 1);
            LeftColumnPass(y, level - 1);
        } else {
            shadeBuffer[y + 1][32] = leafShades[shadeCursor + 1];
            shadeBuffer[y][32] = leafShades[shadeCursor + 3];
            shadeCursor += 4;
            slotCursor += 4;
        }
        return;
    }
    const int32_t s = 1 << level;
    const int32_t v = leafShades[shadeCursor++];
    ++slotCursor;
    const int32_t step = ((static_cast<int32_t>(shadeBuffer[y + s][32]) << 24) - (v << 24)) >> level;
    for (int32_t i = 0; i < s; ++i)
        shadeBuffer[y + i][32] = static_cast<uint8_t>(((v << 24) + i * step) >> 24);
}

void CMapTileDecoder::ReadTopRow()
{
    bitIndex = 0;
    bitMask = 1;
    slotCursor = 0;
    shadeCursor = 0;
    TopRowPass(0, 5);
}

void CMapTileDecoder::TopRowPass(int32_t x, int32_t level)
{
    if (ReadBit()) {
        if (level >= 2) {
            const int32_t h = 1 << (level - 1);
            SkipLeaves(level - 1);
            SkipLeaves(level - 1);
            TopRowPass(x + h, level - 1);
            TopRowPass(x, level - 1);
        } else {
            shadeBuffer[32][x + 1] = leafShades[shadeCursor + 2];
            shadeBuffer[32][x] = leafShades[shadeCursor + 3];
            shadeCursor += 4;
            slotCursor += 4;
        }
        return;
    }
    const int32_t s = 1 << level;
    const int32_t v = leafShades[shadeCursor++];
    ++slotCursor;
    const int32_t step = ((static_cast<int32_t>(shadeBuffer[32][x + s]) << 24) - (v << 24)) >> level;
    for (int32_t i = 0; i < s; ++i)
        shadeBuffer[32][x + i] = static_cast<uint8_t>(((v << 24) + i * step) >> 24);
}

void CMapTileDecoder::RasterizeTile()
{
    bitIndex = 0;
    bitMask = 1;
    slotCursor = 0;
    shadeCursor = 0;
    RasterPass(0, 0, 5);
}

void CMapTileDecoder::RasterPass(int32_t x, int32_t y, int32_t level)
{
    if (!ReadBit()) {
        DrawLeaf(x, y, level);
        return;
    }
    if (level >= 2) {
        const int32_t h = 1 << (level - 1);
        RasterPass(x + h, y + h, level - 1);
        RasterPass(x, y + h, level - 1);
        RasterPass(x + h, y, level - 1);
        RasterPass(x, y, level - 1);
        return;
    }
    DrawPixelLeaf(x + 1, y + 1);
    DrawPixelLeaf(x, y + 1);
    DrawPixelLeaf(x + 1, y);
    DrawPixelLeaf(x, y);
}

void CMapTileDecoder::DrawPixelLeaf(int32_t x, int32_t y)
{
    const CProvince* p = SlotProvince(slots[leafSlots[slotCursor++]]);
    const int32_t v = leafShades[shadeCursor++];
    const int32_t color = p->map_color & 63;
    shadeBuffer[y][x] = static_cast<uint8_t>(v);
    litBuffer[y][x] = static_cast<uint8_t>((p->map_color & 32) + p->map_shade);
    pixels[y * pitch + x] = MapColorTable[levelTable[175 + v - p->map_shade]][color];
}

void CMapTileDecoder::DrawLeaf(int32_t x, int32_t y, int32_t level)
{
    const CProvince* p = SlotProvince(slots[leafSlots[slotCursor++]]);
    const int32_t v = leafShades[shadeCursor++];
    const int32_t color = p->map_color & 63;
    const uint8_t lit = static_cast<uint8_t>((p->map_color & 32) + p->map_shade);
    const uint8_t* levels = levelTable + 175 - p->map_shade;
    const int32_t s = 1 << level;
    const int32_t V = v << 16;
    const int32_t a = static_cast<int32_t>(shadeBuffer[y][x + s]) << 16;
    const int32_t b = static_cast<int32_t>(shadeBuffer[y + s][x]) << 16;
    const int32_t c = static_cast<int32_t>(shadeBuffer[y + s][x + s]) << 16;
    const int32_t topStep = (a - V) >> level;
    for (int32_t i = 0; i < s; ++i) {
        shadeBuffer[y][x + i] = static_cast<uint8_t>((V + 32768 + i * topStep) >> 16);
        litBuffer[y][x + i] = lit;
    }
    const int32_t leftStep = (b - V) >> level;
    const int32_t rightStep = (c - a) >> level;
    for (int32_t r = 0; r < s; ++r) {
        const int32_t left = V + r * leftStep;
        const int32_t right = a + r * rightStep;
        shadeBuffer[y + r][x] = static_cast<uint8_t>((left + 32768) >> 16);
        const int32_t across = (left - right) >> level;
        uint16_t* row = pixels + (y + r) * pitch + x;
        uint8_t* litRow = &litBuffer[y + r][x];
        for (int32_t i = s - 1; i >= 0; --i) {
            const int32_t u = (right + 32768 + (s - 1 - i) * across) >> 16;
            row[i] = MapColorTable[levels[u]][color];
            litRow[i] = lit;
        }
    }
}
