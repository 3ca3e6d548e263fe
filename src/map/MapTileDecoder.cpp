/*
 * Decodes light-map tiles, squares of 32 by 32 samples stored as quadtrees, to paint them into a
 * 16-bit pixel buffer or to tell which province lies at a point. LoadLightMap opens one file per
 * zoom level; OpenTile unpacks a tile into shared member arrays of slots, leaves and shades, which
 * the later passes read. To draw a tile, the one diagonally below right gives the corner sample,
 * the right one its left column and the one below its top row, and then the tile itself is opened
 * and rasterized. A tile that cannot be decoded becomes one leaf of province 0.
 */
#include "map/MapTileDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "platform/Files.h"
#include "map/MapTableBuilders.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"

CMapTileDecoder MapTileDecoder;
// The first index is a brightness level from levelTable, the second the province colour.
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
    // Records from ProvinceCount up to ProvinceRecordCount are valid here too: resolved border
    // codes point at them.
    if (ProvinceArray && static_cast<int64_t>(id) < ProvinceRecordCount)
        return &ProvinceArray[id];
    if (ProvinceArray)
        return &ProvinceArray[0];
    if (!fallback)
        fallback = new CProvince();
    return fallback;
}

// The structure walk in reading order: a 1 bit splits a block into its quadrants (bottom right,
// bottom left, top right, top left); a split 2 by 2 block is four pixel leaves in that order.
// The leaves' slot numbers at a fixed width; false when one names no slot.
template <int32_t kWidth>
bool UnpackLeafSlots(const uint8_t* q, int32_t leafCount, int32_t slotCount, uint8_t* out)
{
    // Byte by byte; the last byte's spare numbers land past the leaves, inside the buffer.
    constexpr int32_t kPerByte = 8 / kWidth;
    constexpr uint32_t kMask = (1u << kWidth) - 1u;
    // Low bits come first: at width 2 the byte 0xE4 yields 0, 1, 2, 3. Five leaves take (10 + 7) /
    // 8 = 2 bytes and write eight numbers.
    const int32_t bytes = (leafCount * kWidth + 7) / 8;
    for (int32_t b = 0; b < bytes; ++b) {
        const uint32_t v = q[b];
        for (int32_t k = 0; k < kPerByte; ++k)
            out[b * kPerByte + k] = static_cast<uint8_t>((v >> (k * kWidth)) & kMask);
    }
    // When every number of this width names a slot, no check is needed, as with four slots at
    // width 2. With three slots, a 3 would index past the list.
    if (slotCount > static_cast<int32_t>(kMask))
        return true;
    uint8_t highest = 0;
    for (int32_t i = 0; i < leafCount; ++i)
        highest = std::max(highest, out[i]);
    return highest < slotCount;
}

// Records each leaf in the decoder's arrays during one pass. `bit` counts the bits consumed, which
// DecodeTile compares with the bits the data had.
struct LeafWalk {
    const uint8_t* bits;
    int32_t bit;
    CMapTileDecoder* d;

    // Whether a leaf lies on the top row or in the left column is known from its path.
    template <bool kTop, bool kLeft>
    void Leaf(int32_t x, int32_t y, int32_t level)
    {
        const int32_t i = d->leafCount++;
        // Bits 0-4 hold x, 5-9 y, and 10 up the level: x 16, y 8, level 3 gives 16 + 256 + 3072 =
        // 3344.
        d->leafPlaces[i] = static_cast<uint16_t>(x | (y << 5) | (level << 10));
        // Quadrants are visited right before left and bottom before top, so the top row is listed
        // from right to left and the left column from bottom to top. SlideEdgeShades depends on
        // that order.
        if (kTop)
            d->topLeaves[d->topLeafCount++] = static_cast<uint16_t>(i);
        if (kLeft)
            d->leftLeaves[d->leftLeafCount++] = static_cast<uint16_t>(i);
    }

    template <int32_t kLevel, bool kTop, bool kLeft>
    void Walk(int32_t x, int32_t y)
    {
        const bool split = ((bits[bit >> 3] >> (bit & 7)) & 1) != 0;
        ++bit;
        if (!split) {
            Leaf<kTop, kLeft>(x, y, kLevel);
        } else if constexpr (kLevel >= 2) {
            constexpr int32_t h = 1 << (kLevel - 1);
            // Only the upper quadrants can touch the top row and only the left ones the left
            // column, so the flags narrow on the way down.
            Walk<kLevel - 1, false, false>(x + h, y + h);
            Walk<kLevel - 1, false, kLeft>(x, y + h);
            Walk<kLevel - 1, kTop, false>(x + h, y);
            Walk<kLevel - 1, kTop, kLeft>(x, y);
        } else {
            Leaf<false, false>(x + 1, y + 1, 0);
            Leaf<false, kLeft>(x, y + 1, 0);
            Leaf<kTop, false>(x + 1, y, 0);
            Leaf<kTop, kLeft>(x, y, 0);
        }
    }
};

}  // namespace

CMapTileDecoder::CMapTileDecoder()
{
    // Levels stay in 4..127, inside MapColorTable: index 100 gives 4, 175 gives 47, 300 gives 127.
    for (int32_t i = 0; i < 512; ++i)
        levelTable[i] = static_cast<uint8_t>(i < 132 ? 4 : (i < 256 ? i - 128 : 127));
}

bool CMapTileDecoder::LoadIdGrid(const char* path)
{
    // Cleared first, so that after a failed load every lookup answers 0.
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
    // Columns wrap around the map, rows stop at its edges. Cells are numbered down each column
    // first, as MakeIdGrid stores them.
    x = WrapMapX(x);
    y = std::clamp(y, 0, kMapPixelHeight - 1);
    return (x / kIdGridCellSize) * kIdGridRows + y / kIdGridCellSize;
}

int32_t CMapTileDecoder::FindInIdGridCell(int32_t x, int32_t y, int32_t id) const
{
    // The result 0 stands for not found as well as for id 0, and an id out of range is searched as
    // 0.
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

// Defaulted here because destroying `mapped` needs the complete MappedFile type. Moving a level
// keeps `table` and `data` valid, as a moved vector hands over its buffer.
CLightMapLevel::CLightMapLevel() = default;
CLightMapLevel::~CLightMapLevel() = default;
CLightMapLevel::CLightMapLevel(CLightMapLevel&&) noexcept = default;
CLightMapLevel& CLightMapLevel::operator=(CLightMapLevel&&) noexcept = default;

uint32_t CLightMapLevel::Offset(size_t tile) const { return tile < tiles ? ReadU32(table + tile * 4) : 0; }

bool CMapTileDecoder::LoadLightMap(int32_t zoom, const char* path)
{
    CLightMapLevel& level = levels[zoom];
    level = CLightMapLevel{};
    CBinaryFile file(path);
    if (file.TakeError())
        return false;
    // The file is one 32-bit offset per tile, then the 32-bit data size, then the data. Offsets
    // count from the start of the data.
    const int64_t n = static_cast<int64_t>(TileColumns(zoom)) * TileRows(zoom);
    const int64_t headSize = n * 4 + 4;
    const uint8_t* bytes = nullptr;
    if (file.size >= headSize) {
        level.mapped = std::make_unique<plat::MappedFile>();
        if (level.mapped->Open(file.path, static_cast<uint64_t>(file.size))) {
            bytes = level.mapped->Data();
        } else {
            level.mapped.reset();
            level.copy.resize(static_cast<size_t>(file.size));
            if (file.Read(level.copy.data(), level.copy.size()) && !file.TakeError())
                bytes = level.copy.data();
        }
    }
    const int64_t dataSize = bytes ? static_cast<int64_t>(ReadU32(bytes + n * 4)) : -1;
    // The size must match to the byte; a file too short or unreadable counts as -1 and fails here
    // too. The 64-bit sum keeps a huge size field from wrapping.
    if (dataSize < 0 || static_cast<int64_t>(file.size) != headSize + dataSize) {
        level = CLightMapLevel{};
        LogDebug("\tERROR : %s has %d bytes, which do not match its tile table; the level is not used!\n", path,
                 file.size);
        ++ExternalErrorCount;
        return false;
    }
    // These pointers lead into the mapping or the copy, both owned by the level. An opened or kept
    // tile points into the same data, so its bits may not be read after the level is freed.
    level.table = bytes;
    level.tiles = static_cast<size_t>(n);
    level.data = bytes + headSize;
    level.dataSize = static_cast<size_t>(dataSize);
    level.loaded = true;
    return true;
}

void CMapTileDecoder::LoadLightMaps()
{
    // With the count back at 0, the first bad tile is logged again; cache_invalid stops GetIdAt
    // from answering out of the previous maps.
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
    // Past the end it returns 0, which reads as a leaf, so a walk over cut-off data still ends.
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
    // Level 5 at (0, 0): one leaf over the entire tile, so the passes need no special case.
    leafPlaces[0] = 5 << 10;
    topLeaves[0] = 0;
    leftLeaves[0] = 0;
    topLeafCount = 1;
    leftLeafCount = 1;
    structureBits = 1;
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
    // x wraps, but a row outside the map gives the invalid tile, without being counted in
    // invalidTiles.
    x = WrapMapX(x);
    const CLightMapLevel* level = zoom >= 0 && zoom < kMapZoomLevels ? &levels[zoom] : nullptr;
    if (!level || !level->loaded || y < 0 || y >= kMapPixelHeight) {
        MakeInvalidTile();
        return false;
    }
    const size_t tile = static_cast<size_t>(TileNumber(x, y, zoom));
    if (!tileCacheOn)
        return DecodeTile(*level, tile);
    // Neighbouring screen tiles open the same tiles: two tile rows of 64 columns are kept.
    CachedTile& cached = tileCache[static_cast<size_t>((((x >> zoom) >> 5) & 63) | ((((y >> zoom) >> 5) & 1) << 6))];
    // Different tiles share an entry, so zoom and tile must both match. At zoom 0, (100, 40) is
    // column 3 of row 1 and goes to entry 3 + 64 = 67, as does column 67 of that row.
    if (cached.zoom == zoom && cached.tile == tile) {
        RestoreTile(cached);
        if (!cached.valid)
            ++invalidTiles;
        return cached.valid;
    }
    const bool valid = DecodeTile(*level, tile);
    KeepTile(cached, zoom, tile, valid);
    return valid;
}

void CMapTileDecoder::BeginTileCache()
{
    if (tileCache.empty())
        tileCache.resize(128);
    // Zoom -1 matches no request. Nothing may carry over from an earlier render, because kept
    // slots hold border codes resolved against the controllers and display flags of that moment.
    for (CachedTile& c : tileCache)
        c.zoom = -1;
    tileCacheOn = true;
    NextColorGeneration();
}

void CMapTileDecoder::EndTileCache() { tileCacheOn = false; }

void CMapTileDecoder::KeepTile(CachedTile& c, int32_t zoom, size_t tile, bool valid) const
{
    c.zoom = zoom;
    c.tile = tile;
    c.valid = valid;
    c.slotCount = slotCount;
    c.leafCount = leafCount;
    c.topLeafCount = topLeafCount;
    c.leftLeafCount = leftLeafCount;
    c.structureBits = structureBits;
    c.bitBytes = bitBytes;
    c.bitEnd = bitEnd;
    std::memcpy(c.slots, slots, static_cast<size_t>(slotCount) * sizeof slots[0]);
    std::memcpy(c.leafSlots, leafSlots, static_cast<size_t>(leafCount));
    // Shades are unpacked in fours, so the length rounds up: five leaves copy eight.
    std::memcpy(c.leafShades, leafShades, static_cast<size_t>((leafCount + 3) / 4 * 4));
    std::memcpy(c.leafPlaces, leafPlaces, static_cast<size_t>(leafCount) * sizeof leafPlaces[0]);
    std::memcpy(c.topLeaves, topLeaves, static_cast<size_t>(topLeafCount) * sizeof topLeaves[0]);
    std::memcpy(c.leftLeaves, leftLeaves, static_cast<size_t>(leftLeafCount) * sizeof leftLeaves[0]);
}

void CMapTileDecoder::RestoreTile(const CachedTile& c)
{
    slotCount = c.slotCount;
    leafCount = c.leafCount;
    topLeafCount = c.topLeafCount;
    leftLeafCount = c.leftLeafCount;
    structureBits = c.structureBits;
    bitBytes = c.bitBytes;
    bitEnd = c.bitEnd;
    // Rewound just as DecodeTile leaves it, so the passes treat a kept tile like a fresh one.
    bitIndex = 0;
    bitMask = 1;
    bitOverrun = false;
    slotCursor = 0;
    shadeCursor = 0;
    std::memcpy(slots, c.slots, static_cast<size_t>(slotCount) * sizeof slots[0]);
    std::memcpy(leafSlots, c.leafSlots, static_cast<size_t>(leafCount));
    std::memcpy(leafShades, c.leafShades, static_cast<size_t>((leafCount + 3) / 4 * 4));
    std::memcpy(leafPlaces, c.leafPlaces, static_cast<size_t>(leafCount) * sizeof leafPlaces[0]);
    std::memcpy(topLeaves, c.topLeaves, static_cast<size_t>(topLeafCount) * sizeof topLeaves[0]);
    std::memcpy(leftLeaves, c.leftLeaves, static_cast<size_t>(leftLeafCount) * sizeof leftLeaves[0]);
}

bool CMapTileDecoder::DecodeTile(const CLightMapLevel& levelData, size_t tile)
{
    const CLightMapLevel* level = &levelData;
    auto invalid = [this]() {
        if (invalidTiles++ == 0) {
            LogDebug("\tERROR : A light-map tile runs past its table; it is drawn as no province.\n");
            ++ExternalErrorCount;
        }
        MakeInvalidTile();
        return false;
    };
    if (tile >= level->TileCount() || level->Offset(tile) >= level->DataSize())
        return invalid();
    const uint8_t* p = level->Data() + level->Offset(tile);
    const uint8_t* end = level->Data() + level->DataSize();

    // 1. The slot list, its last entry marked by bit 15.
    slotCount = 0;
    for (;;) {
        // Checked for each entry, so a list without its end mark stops at the end of the data or
        // at kTileSlots.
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
        // Values up to count are plain province ids. Above that, bit 0 is the flag, bits 1-4 the
        // neighbour's index and bits 8-13 the base slot plus 4: 0x0503 gives flag 1, neighbour 1
        // and slot 1.
        if (c <= count)
            continue;
        const uint32_t flag = c & 1u;
        int32_t k = static_cast<int32_t>((c >> 1) & 15u);
        const int32_t j = static_cast<int32_t>((c >> 8) & 63u) - 4;
        // Only earlier slots are accepted, since these are already resolved; a base above count
        // falls back to 0.
        uint32_t base = j >= 0 && j < i ? slots[j] : 0;
        if (base > count)
            base = 0;
        uint32_t resolved = base;
        if (base >= 1 && ProvinceArray && static_cast<int64_t>(base) < ProvinceRecordCount) {
            const CProvince* b0 = &ProvinceArray[base];
            const int32_t m = b0->GetNeighbourCount();
            // An index past the list takes the last neighbour; with no neighbours k is -1 and the
            // base province stays.
            if (k >= m)
                k = m - 1;
            if (k >= 0) {
                const int32_t other = b0->neighbours[static_cast<size_t>(k)].id;
                if ((MapDisplayFlags & 0x4000u) && other >= 0 && other < ProvinceRecordCount) {
                    const CProvince* b1 = &ProvinceArray[other];
                    // A border shows only between different controllers, neither side ignored.
                    // With count 1000, a lit base gives record 1000 or 1001 and an unlit one 1002
                    // or 1003, the lower for flag 1.
                    if (b0->controller != b1->controller && !b0->ignored && !b1->ignored)
                        resolved = b0->map_lit ? count + 1 - flag : count + 3 - flag;
                }
            }
        }
        slots[i] = resolved;
    }

    // 3. The structure bits, walked once into the leaves' places: at most 341 bits (every node down
    // to the 2 by 2 blocks), read from a zero-padded copy so that no read passes the block.
    bitBytes = p;
    bitEnd = end;
    bitIndex = 0;
    bitMask = 1;
    bitOverrun = false;
    uint8_t bits[48] = {};
    const size_t available = std::min<size_t>(static_cast<size_t>(end - p), 43);
    std::memcpy(bits, p, available);
    LeafWalk walk{bits, 0, this};
    leafCount = 0;
    topLeafCount = 0;
    leftLeafCount = 0;
    walk.Walk<5, true, true>(0, 0);
    // The zero padding reads as leaves, so the walk has ended by itself; only now does the bit
    // count show that the data was too short.
    if (walk.bit > static_cast<int32_t>(available) * 8)
        return invalid();
    structureBits = walk.bit;
    const uint8_t* q = p + (walk.bit + 7) / 8;

    // 4. The leaves' slot numbers, packed by the slot count.
    const int32_t width = slotCount == 1 ? 0 : slotCount == 2 ? 1 : slotCount <= 4 ? 2 : slotCount <= 16 ? 4 : 8;
    // Three slots and ten leaves give width 2, (20 + 7) / 8 = 3 slot bytes and 3 * 3 = 9 shade
    // bytes. Checking both sums here covers every read below.
    const int64_t slotBytes = (static_cast<int64_t>(leafCount) * width + 7) / 8;
    const int64_t shadeBytes = (static_cast<int64_t>(leafCount) + 3) / 4 * 3;
    if (end - q < slotBytes + shadeBytes)
        return invalid();
    bool slotsValid = true;
    switch (width) {
    case 0:
        std::memset(leafSlots, 0, static_cast<size_t>(leafCount));
        break;
    case 1:
        slotsValid = UnpackLeafSlots<1>(q, leafCount, slotCount, leafSlots);
        break;
    case 2:
        slotsValid = UnpackLeafSlots<2>(q, leafCount, slotCount, leafSlots);
        break;
    case 4:
        slotsValid = UnpackLeafSlots<4>(q, leafCount, slotCount, leafSlots);
        break;
    default:
        slotsValid = UnpackLeafSlots<8>(q, leafCount, slotCount, leafSlots);
        break;
    }
    // The passes index the slot list with these numbers unchecked.
    if (!slotsValid)
        return invalid();
    q += slotBytes;

    // 5. The 6-bit shades, four in each group of three bytes (the last group read whole).
    for (int32_t g = 0; g * 4 < leafCount; ++g) {
        // The bytes 0x41, 0x10, 0x00 give 0x1041 and the shades 1, 1, 1, 0. Up to three spare
        // shades land past leafCount.
        const uint32_t v = static_cast<uint32_t>(q[g * 3]) | (static_cast<uint32_t>(q[g * 3 + 1]) << 8) |
                           (static_cast<uint32_t>(q[g * 3 + 2]) << 16);
        leafShades[g * 4] = static_cast<uint8_t>(v & 63);
        leafShades[g * 4 + 1] = static_cast<uint8_t>((v >> 6) & 63);
        leafShades[g * 4 + 2] = static_cast<uint8_t>((v >> 12) & 63);
        leafShades[g * 4 + 3] = static_cast<uint8_t>(v >> 18);
    }

    // 6. Rewound for the passes.
    bitIndex = 0;
    bitMask = 1;
    slotCursor = 0;
    shadeCursor = 0;
    return true;
}

// The leaves of one subtree, its structure bits read without recursion: blocks still to read per
// level.
int32_t CMapTileDecoder::WalkLeaves(int32_t level)
{
    // A split adds four blocks one level down, and an emptied level returns to the one above. The
    // bits 1 0 1 0 0 from level 2 give 1 + 4 + 1 + 1 = 7 leaves.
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
    return leaves;
}

void CMapTileDecoder::CountLeaves(int32_t level) { leafCount += WalkLeaves(level); }

void CMapTileDecoder::SkipLeaves(int32_t level)
{
    // Each leaf owns one slot number and one shade, so both cursors move by the same count.
    const int32_t leaves = WalkLeaves(level);
    slotCursor += leaves;
    shadeCursor += leaves;
}

void CMapTileDecoder::FillTileIndexes(int32_t x, int32_t y, int32_t level) { SlotPass(x, y, level); }

// Paints slot numbers into slotBuffer in the leaf order of LeafWalk. Bits and slotCursor must
// stand at the start of the subtree, as they do right after OpenTile.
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
    // A repeated question about one tile is answered without decoding, which relies on `slots` and
    // slotBuffer still belonging to that tile. At zoom 1, (100, 70) lies in the tile at (64, 64),
    // at sample row 3, column 18.
    if (!cache_invalid && cachedZoom == zoom && (x & ~mask) == cachedX && (y & ~mask) == cachedY)
        return static_cast<int32_t>(slots[slotBuffer[(y & mask) >> zoom][(x & mask) >> zoom]]);
    x = WrapMapX(x);
    // The result can be ignored: an invalid tile fills slotBuffer with slot 0, whose id is 0.
    OpenTile(x, y, zoom);
    FillTileIndexes(0, 0, 5);
    cachedX = x & ~mask;
    cachedY = y & ~mask;
    cachedZoom = zoom;
    cache_invalid = 0;
    return static_cast<int32_t>(slots[slotBuffer[(y & mask) >> zoom][(x & mask) >> zoom]]);
}

// Expects the tile diagonally below right of the one to be drawn. Both edge slides start from this
// sample, so it has to be read before ReadLeftColumn and ReadTopRow.
void CMapTileDecoder::ReadCornerSample()
{
    // The last leaf covers the tile's top-left pixel.
    shadeBuffer[32][32] = leafShades[leafCount > 0 ? leafCount - 1 : 0];
}

// The passes take the leaves' places from the opening walk; cursors and bits end where a walk of
// the structure bits would leave them.
void CMapTileDecoder::EndPass()
{
    slotCursor = leafCount;
    shadeCursor = leafCount;
    bitIndex = structureBits >> 3;
    bitMask = static_cast<uint8_t>(1u << (structureBits & 7));
}

// Along one edge of the tile, each edge leaf's shades slide from its own to the sample just past
// it: the top row (positions in x, stride 1) or the left column (positions in y, stride 64).
template <int32_t kPositionShift, int32_t kStride>
void CMapTileDecoder::SlideEdgeShades(const uint16_t* edgeLeaves, int32_t edgeCount, uint8_t* line)
{
    for (int32_t n = 0; n < edgeCount; ++n) {
        const int32_t i = edgeLeaves[n];
        const int32_t place = leafPlaces[i];
        const int32_t level = place >> 10;
        const int32_t at = (place >> kPositionShift) & 31;
        const int32_t s = 1 << level;
        const int32_t v = leafShades[i];
        // Shades take 6 bits, so shifting by 24 fits a signed 32-bit value. From 10 to a next
        // sample of 18 at level 3, the step is 1 and the line reads 10 to 17; the 18 was written
        // before, by the previous edge leaf or the corner sample.
        const int32_t step = ((static_cast<int32_t>(line[(at + s) * kStride]) << 24) - (v << 24)) >> level;
        for (int32_t k = 0; k < s; ++k)
            line[(at + k) * kStride] = static_cast<uint8_t>(((v << 24) + k * step) >> 24);
    }
    EndPass();
}

// Bottom up: each leaf slides from its shade to the sample below it.
void CMapTileDecoder::ReadLeftColumn() { SlideEdgeShades<5, 64>(leftLeaves, leftLeafCount, &shadeBuffer[0][32]); }

void CMapTileDecoder::ReadTopRow() { SlideEdgeShades<0, 1>(topLeaves, topLeafCount, &shadeBuffer[32][0]); }

void CMapTileDecoder::NextColorGeneration()
{
    if (!colorTables)
        colorTables = std::make_unique<ColorRowTables>();
    // Raising the number makes all stored rows stale at once. On wrapping to 0 the stamps are
    // cleared, or rows from long ago would pass as current.
    if (++colorGeneration == 0) {
        std::memset(colorTables->colorRowStamps, 0, sizeof colorTables->colorRowStamps);
        colorGeneration = 1;
    }
}

const uint16_t* CMapTileDecoder::ColorRow(int32_t color, int32_t shade, int32_t slot)
{
    if (!colorTables)
        colorTables = std::make_unique<ColorRowTables>();
    ColorRowTables& t = *colorTables;
    uint16_t* row;
    // Shades 0..31 share rows by colour and shade. Others have no key and get a row per slot,
    // filled on each call, so two slots of one tile do not overwrite each other.
    if (shade >= 0 && shade < 32) {
        const int32_t key = color * 32 + shade;
        row = t.colorRows[key];
        if (t.colorRowStamps[key] == colorGeneration)
            return row;
        t.colorRowStamps[key] = colorGeneration;
    } else {
        row = t.slotColorRows[slot];
    }
    // Entry u is the pixel for leaf shade u. Shade 15 and u = 40 give index 200, which is level
    // 72; the clamp keeps extreme shades inside levelTable.
    for (int32_t u = 0; u < 64; ++u)
        row[u] = MapColorTable[levelTable[std::clamp(175 + u - shade, 0, 511)]][color];
    return row;
}

// Needs column 32 and row 32 of shadeBuffer filled from the neighbouring tiles, and `pixels` and
// `pitch` set.
void CMapTileDecoder::RasterizeTile()
{
    // Colours hold still through a render; a tile drawn on its own looks them up afresh.
    if (!tileCacheOn)
        NextColorGeneration();
    const uint16_t* colors[kTileSlots];
    uint8_t lits[kTileSlots];
    for (int32_t s = 0; s < slotCount; ++s) {
        const CProvince* p = SlotProvince(slots[s]);
        colors[s] = ColorRow(p->map_color & 63, p->map_shade, s);
        lits[s] = static_cast<uint8_t>((p->map_color & 32) + p->map_shade);
    }
    // The leaves run from bottom right to top left, so the samples a leaf reads on its right and
    // below are already written.
    for (int32_t i = 0; i < leafCount; ++i) {
        const int32_t place = leafPlaces[i];
        const int32_t x = place & 31, y = (place >> 5) & 31;
        const int32_t level = place >> 10;
        if (level == 0) {
            // A split 2 by 2 block: its four pixels follow each other, bottom right first.
            DrawPixelLeaf(x, y, leafShades[i], colors[leafSlots[i]], lits[leafSlots[i]]);
            DrawPixelLeaf(x - 1, y, leafShades[i + 1], colors[leafSlots[i + 1]], lits[leafSlots[i + 1]]);
            DrawPixelLeaf(x, y - 1, leafShades[i + 2], colors[leafSlots[i + 2]], lits[leafSlots[i + 2]]);
            DrawPixelLeaf(x - 1, y - 1, leafShades[i + 3], colors[leafSlots[i + 3]], lits[leafSlots[i + 3]]);
            i += 3;
            continue;
        }
        const int32_t v = leafShades[i];
        const uint16_t* c = colors[leafSlots[i]];
        const uint8_t lit = lits[leafSlots[i]];
        switch (level) {
        case 1:
            DrawLeafOf<1>(x, y, v, c, lit);
            break;
        case 2:
            DrawLeafOf<2>(x, y, v, c, lit);
            break;
        case 3:
            DrawLeafOf<3>(x, y, v, c, lit);
            break;
        case 4:
            DrawLeafOf<4>(x, y, v, c, lit);
            break;
        default:
            DrawLeafOf<5>(x, y, v, c, lit);
            break;
        }
    }
    EndPass();
}

void CMapTileDecoder::DrawPixelLeaf(int32_t x, int32_t y, int32_t v, const uint16_t* colors, uint8_t lit)
{
    // The shade is stored as well for the leaves above and to the left, which slide towards it.
    // `pitch` counts 16-bit pixels, not bytes.
    shadeBuffer[y][x] = static_cast<uint8_t>(v);
    litBuffer[y][x] = lit;
    pixels[y * pitch + x] = colors[v];
}

// One leaf's shades slide from its corner to its right and lower neighbours' samples. The size is
// a constant per instance so that the short rows unroll.
template <int32_t kLevel>
void CMapTileDecoder::DrawLeafOf(int32_t x, int32_t y, int32_t v, const uint16_t* colors, uint8_t lit)
{
    constexpr int32_t s = 1 << kLevel;
    const int32_t V = v << 16;
    const int32_t a = static_cast<int32_t>(shadeBuffer[y][x + s]) << 16;
    const int32_t b = static_cast<int32_t>(shadeBuffer[y + s][x]) << 16;
    const int32_t c = static_cast<int32_t>(shadeBuffer[y + s][x + s]) << 16;
    const int32_t topStep = (a - V) >> kLevel;
    // Only the top row and left column go into shadeBuffer: leaves above and to the left read
    // nothing else of this one.
    for (int32_t i = 0; i < s; ++i)
        shadeBuffer[y][x + i] = static_cast<uint8_t>((V + 32768 + i * topStep) >> 16);
    const int32_t leftStep = (b - V) >> kLevel;
    const int32_t rightStep = (c - a) >> kLevel;
#pragma GCC unroll 8
    for (int32_t r = 0; r < s; ++r) {
        const int32_t left = V + r * leftStep;
        const int32_t right = a + r * rightStep;
        shadeBuffer[y + r][x] = static_cast<uint8_t>((left + 32768) >> 16);
        const int32_t across = (left - right) >> kLevel;
        uint16_t* row = pixels + (y + r) * pitch + x;
#pragma GCC unroll 8
        // Filled from the right sample leftwards: with right 4, left 8 and s 4 the row reads 7, 6,
        // 5, 4. Adding 32768, half a shade, rounds to the nearest, and the index stays within the
        // 64 entries.
        for (int32_t i = s - 1; i >= 0; --i)
            row[i] = colors[(right + 32768 + (s - 1 - i) * across) >> 16];
        std::memset(&litBuffer[y + r][x], lit, s);
    }
}
