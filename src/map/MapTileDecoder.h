// The light-map tiles of the four zoom levels, their decoder, and the id grid: which province ids
// occur in each 2048 by 2048 cell of the map. One global decoder with one shared decoding state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class MappedFile;
}

inline constexpr int32_t kIdGridCellSize = 2048;
inline constexpr int32_t kIdGridColumns = 15;
inline constexpr int32_t kIdGridRows = 6;
inline constexpr int32_t kIdGridCells = kIdGridColumns * kIdGridRows;
inline constexpr int32_t kIdGridEntries = 512;

inline constexpr int32_t kMapZoomLevels = 4;
inline constexpr int32_t kTileSlots = 256;
inline constexpr int32_t kTileLeaves = 1024;

/** Tiles per row and tile rows at a zoom shift. */
inline constexpr int32_t TileColumns(int32_t zoom) { return 936 >> zoom; }
inline constexpr int32_t TileRows(int32_t zoom) { return 360 >> zoom; }

/** One zoom level's table: the tile offsets and the data block, read in place from the mapped
 *  file (or from a copy where it cannot be mapped), so a program that never draws the map keeps
 *  none of it in memory. */
struct CLightMapLevel {
    CLightMapLevel();
    ~CLightMapLevel();
    CLightMapLevel(CLightMapLevel&&) noexcept;
    CLightMapLevel& operator=(CLightMapLevel&&) noexcept;

    size_t TileCount() const { return tiles; }
    uint32_t Offset(size_t tile) const;
    const uint8_t* Data() const { return data; }
    size_t DataSize() const { return dataSize; }

    std::unique_ptr<plat::MappedFile> mapped;
    std::vector<uint8_t> copy;
    const uint8_t* table = nullptr;
    size_t tiles = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    bool loaded = false;
};

class CMapTileDecoder {
public:
    virtual ~CMapTileDecoder() = default;

    /** Reads "%s\lightmap%d.tbl" of the map folder for d = 1 to 4 (zoom shift d - 1). A table
     * whose size does not match its offsets is refused for its level (reported). */
    void LoadLightMaps();
    /** One level from a file; false when missing or refused. */
    bool LoadLightMap(int32_t zoom, const char* path);
    void FreeLightMaps();

    /** Between these two, a tile opened again is restored, not decoded again: only while the
     * provinces and display flags stay as they are (one render). */
    void BeginTileCache();
    void EndTileCache();

    /** Reads "%s\idgrid.tbl" of the map folder; a missing or short file leaves the grid at zero. */
    bool LoadIdGrid(const char* path);
    /** The entry index (0..511) of the id in the cell of (x, y); an id not below the province count
     * is searched as 0; 0 when absent. */
    int32_t FindInIdGridCell(int32_t x, int32_t y, int32_t id) const;
    /** The entry at that index of the cell of (x, y), x wrapped into the map. */
    int32_t GetIdGridEntry(int32_t x, int32_t y, int32_t index) const;

    /** Makes the tile holding map pixel (x, y) at the zoom shift the current one. An invalid tile
     * (bad offset, data running past the block) becomes one leaf of province 0, shade 0: false. */
    bool OpenTile(int32_t x, int32_t y, int32_t zoom);
    /** The slot pass: the slot number of every pixel of the opened tile into the slot buffer. */
    void FillTileIndexes(int32_t x, int32_t y, int32_t level);
    /** Adds the leaves of one subtree to the leaf count. */
    void CountLeaves(int32_t level);
    /** Moves both drawing cursors over the leaves of one subtree. */
    void SkipLeaves(int32_t level);
    /** The province (or pseudo-province) id of a map pixel at a zoom shift; 0 for y outside
     * 1..11519. The tile of the last lookup is kept. */
    int32_t GetIdAt(int32_t x, int32_t y, int32_t zoom);

    /** The renderer's passes over the opened tile. */
    void ReadCornerSample();
    void ReadTopRow();
    void ReadLeftColumn();
    /** Draws the opened tile's leaves into 32 by 32 pixels at `pixels` (row pitch in pixels). */
    void RasterizeTile();

    /** Set by the renderer after it used the decoding state. */
    uint8_t cache_invalid = 1;
    uint32_t idGrid[kIdGridCells * kIdGridEntries] = {};
    /** The level clamp: 4 below 132, i - 128 up to 255, 127 from 256. */
    uint8_t levelTable[512] = {};
    CLightMapLevel levels[kMapZoomLevels];

    // The decoding state.
    const uint8_t* bitBytes = nullptr;
    const uint8_t* bitEnd = nullptr;
    int32_t bitIndex = 0;
    uint8_t bitMask = 1;
    bool bitOverrun = false;
    uint32_t slots[kTileSlots] = {};
    int32_t slotCount = 0;
    int32_t leafCount = 0;
    uint8_t leafSlots[kTileLeaves] = {};
    uint8_t leafShades[kTileLeaves + 4] = {};
    int32_t slotCursor = 0;
    int32_t shadeCursor = 0;
    /** The opened tile's leaves in reading order: x | y << 5 | level << 10 (level 0: one pixel of a
     * split 2 by 2 block). The leaves on the top row and in the left column, in the same order. */
    uint16_t leafPlaces[kTileLeaves] = {};
    uint16_t topLeaves[32] = {};
    uint16_t leftLeaves[32] = {};
    int32_t topLeafCount = 0;
    int32_t leftLeafCount = 0;
    /** The structure bits the opened tile uses. */
    int32_t structureBits = 0;

    uint8_t slotBuffer[32][64] = {};
    uint8_t shadeBuffer[64][64] = {};
    uint8_t litBuffer[64][64] = {};
    /** The screen tile being drawn, and its row pitch in pixels. */
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;

    /** The tile of the last pixel lookup: its corner and zoom. */
    int32_t cachedX = -1;
    int32_t cachedY = -1;
    int32_t cachedZoom = -1;
    /** Invalid tiles met since the light maps were loaded; logged once. */
    int32_t invalidTiles = 0;

    CMapTileDecoder();

private:
    /** A decoded tile as OpenTile leaves it. */
    struct CachedTile {
        int32_t zoom = -1;
        size_t tile = 0;
        bool valid = false;
        int32_t slotCount = 0, leafCount = 0, topLeafCount = 0, leftLeafCount = 0, structureBits = 0;
        const uint8_t* bitBytes = nullptr;
        const uint8_t* bitEnd = nullptr;
        uint32_t slots[kTileSlots];
        uint8_t leafSlots[kTileLeaves];
        uint8_t leafShades[kTileLeaves + 4];
        uint16_t leafPlaces[kTileLeaves];
        uint16_t topLeaves[32];
        uint16_t leftLeaves[32];
    };
    std::vector<CachedTile> tileCache;
    bool tileCacheOn = false;

    /** The pixels of every shade for one colour index and province shade (0..31), filled the
     * first time a render meets the pair: a province's colour is looked up once, not per pixel. */
    static constexpr int32_t kColorRowKeys = 64 * 32;
    struct ColorRowTables {
        uint16_t colorRows[kColorRowKeys][64] = {};
        uint32_t colorRowStamps[kColorRowKeys] = {};
        /** Rows for a province shade outside 0..31, which no pair holds; one per slot. */
        uint16_t slotColorRows[kTileSlots][64] = {};
    };
    // Made at the first render, as is the tile cache: a program that never draws keeps neither.
    std::unique_ptr<ColorRowTables> colorTables;
    uint32_t colorGeneration = 0;
    void NextColorGeneration();
    const uint16_t* ColorRow(int32_t color, int32_t shade, int32_t slot);

    bool DecodeTile(const CLightMapLevel& level, size_t tile);
    void KeepTile(CachedTile& c, int32_t zoom, size_t tile, bool valid) const;
    void RestoreTile(const CachedTile& c);
    static int32_t CellOf(int32_t x, int32_t y);
    int32_t ReadBit();
    int32_t WalkLeaves(int32_t level);
    void EndPass();
    void MakeInvalidTile();
    void SlotPass(int32_t x, int32_t y, int32_t level);
    template <int32_t kPositionShift, int32_t kStride>
    void SlideEdgeShades(const uint16_t* edgeLeaves, int32_t edgeCount, uint8_t* line);
    void DrawPixelLeaf(int32_t x, int32_t y, int32_t v, const uint16_t* colors, uint8_t lit);
    template <int32_t kLevel>
    void DrawLeafOf(int32_t x, int32_t y, int32_t v, const uint16_t* colors, uint8_t lit);
};

extern CMapTileDecoder MapTileDecoder;

/** The 16-bit colour table of the map: 128 levels by 64 colour indexes. */
extern uint16_t MapColorTable[128][64];
/** The tile number of a map pixel (x in 0..29951) at a zoom shift. */
inline int32_t TileNumber(int32_t x, int32_t y, int32_t zoom)
{
    return ((y >> zoom) >> 5) * ((29952 >> zoom) >> 5) + ((x >> zoom) >> 5);
}
