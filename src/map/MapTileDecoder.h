// The tile decoder's id grid: which province ids occur in each 2048 by 2048 cell of the map.
#pragma once
#include <cstdint>

inline constexpr int32_t kIdGridCellSize = 2048;
inline constexpr int32_t kIdGridColumns = 15;
inline constexpr int32_t kIdGridRows = 6;
inline constexpr int32_t kIdGridCells = kIdGridColumns * kIdGridRows;
inline constexpr int32_t kIdGridEntries = 512;

class CMapTileDecoder {
public:
    /** Reads "%s\idgrid.tbl" of the map folder; a missing or short file leaves the grid at zero. */
    bool LoadIdGrid(const char* path);
    /** The entry index (0..511) of the id in the cell of (x, y); an id not below the province count
     * is searched as 0; 0 when absent. */
    int32_t FindInIdGridCell(int32_t x, int32_t y, int32_t id) const;
    /** The entry at that index of the cell of (x, y), x wrapped into the map. */
    int32_t GetIdGridEntry(int32_t x, int32_t y, int32_t index) const;

    uint32_t idGrid[kIdGridCells * kIdGridEntries] = {};

private:
    static int32_t CellOf(int32_t x, int32_t y);
};

extern CMapTileDecoder MapTileDecoder;
