/*
 * Fills the world map's start-up tables: province boxes first, then adjacency, then the id grid.
 * The province array must already exist, because the boxes go straight into its records. The
 * loader goes on whatever the box and grid loads return.
 */
#include "map/MapTables.h"

#include <vector>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "map/Adjacency.h"
#include "map/MapTableBuilders.h"
#include "map/MapTileDecoder.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"

bool LoadBoundingBoxes(const char* path)
{
    if (!ProvinceArray || ProvinceCount < 1)
        return false;
    CBinaryFile file(path);
    if (file.TakeError())
        return false;
    int32_t records = ProvinceCount;
    if (file.size < 16 * ProvinceCount) {
        // Only whole records count: a 40-byte file gives two, and its last 8 bytes are ignored.
        // Those records are still loaded, though the function then returns false. Bytes beyond
        // ProvinceCount records are not read.
        records = file.size / 16;
        LogDebug("\tERROR : %s holds %d of %d bounding boxes!\n", path, records, ProvinceCount);
        ++ExternalErrorCount;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(records) * 16);
    if (records > 0 && !file.Read(bytes.data(), bytes.size()))
        return false;
    // Columns run to twice the map's width (a box crossing the right edge), rows to its height:
    // a box beyond would only overflow the sums of its users.
    constexpr int32_t kLimit[4] = {2 * kMapPixelWidth, kMapPixelHeight, 2 * kMapPixelWidth, kMapPixelHeight};
    for (int32_t i = 0; i < records; ++i) {
        int32_t* box = ProvinceArray[i].bounding_box;
        bool clamped = false;
        for (int32_t k = 0; k < 4; ++k) {
            const uint8_t* p = bytes.data() + static_cast<size_t>(i) * 16 + static_cast<size_t>(k) * 4;
            const auto value =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
            // The box that MakeBoundingBoxes leaves for a province without pixels,
            // (kMapPixelWidth, kMapPixelHeight, 0, 0), lies within these limits and passes
            // unchanged, so x0 may exceed x1.
            box[k] = value < 0 ? 0 : (value > kLimit[k] ? kLimit[k] : value);
            clamped |= box[k] != value;
        }
        if (clamped) {
            LogDebug("\tERROR : %s: the bounding box of province %d lies outside the map; clamped to %d %d %d %d.\n",
                     path, i, box[0], box[1], box[2], box[3]);
            ++ExternalErrorCount;
        }
    }
    return records == ProvinceCount;
}

void LoadWorldMapTables()
{
    LoadBoundingBoxes(MapFolderPath("boundbox.tbl").c_str());
    LoadOrRebuildAdjacencyTable();
    MapTileDecoder.LoadIdGrid(MapFolderPath("idgrid.tbl").c_str());
}
