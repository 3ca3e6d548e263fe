#include "map/MapTileDecoder.h"

#include <algorithm>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"

CMapTileDecoder MapTileDecoder;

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
    uint8_t bytes[sizeof idGrid];
    if (!file.Read(bytes, sizeof bytes) || file.TakeError())
        return false;
    for (size_t i = 0; i < kIdGridCells * kIdGridEntries; ++i)
        idGrid[i] = static_cast<uint32_t>(bytes[i * 4]) | (static_cast<uint32_t>(bytes[i * 4 + 1]) << 8) |
                    (static_cast<uint32_t>(bytes[i * 4 + 2]) << 16) | (static_cast<uint32_t>(bytes[i * 4 + 3]) << 24);
    return true;
}

int32_t CMapTileDecoder::CellOf(int32_t x, int32_t y)
{
    x %= kMapPixelWidth;
    if (x < 0)
        x += kMapPixelWidth;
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
