/*
 * Turns the run-length rows of the province-id raster into two lookup tables and writes them to
 * the map folder. One lists, for each cell of a coarse grid, the provinces near that cell; the
 * other holds a pixel box per province. Each Build function hands the raster and ProvinceCount to
 * a Make function and passes the result to WriteWords, so ProvinceCount must be set beforehand.
 * LoadIdGrid and LoadBoundingBoxes read the same layouts back, so a layout has to change on both
 * sides at once.
 */
#include "map/MapTableBuilders.h"

#include <algorithm>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/StartupSettings.h"
#include "map/MapTileDecoder.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"

// An empty MapFolder gives the bare name, since a separator in front of it would point at the root
// of the drive.
std::string MapFolderPath(const char* name)
{
    std::string path = MapFolder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + name;
}

bool WriteWords(const char* path, const uint32_t* words, size_t n)
{
    std::vector<uint8_t> bytes(n * 4);
    // Splitting by shifts fixes the byte order whatever the host: 0x01020304 is written as 04 03
    // 02 01.
    for (size_t i = 0; i < n; ++i) {
        bytes[i * 4] = static_cast<uint8_t>(words[i]);
        bytes[i * 4 + 1] = static_cast<uint8_t>(words[i] >> 8);
        bytes[i * 4 + 2] = static_cast<uint8_t>(words[i] >> 16);
        bytes[i * 4 + 3] = static_cast<uint8_t>(words[i] >> 24);
    }
    CBinaryFile file(path, "wb");
    if (file.TakeError())
        return false;
    return file.Write(bytes.data(), bytes.size()) && !file.TakeError();
}

std::vector<uint32_t> MakeIdGrid(const CProvinceIdRaster& raster, int32_t count)
{
    std::vector<uint32_t> grid(static_cast<size_t>(kIdGridCells) * kIdGridEntries, 0);
    std::vector<uint8_t> seen(static_cast<size_t>(std::max(count, 1)), 0);
    // Each cell collects ids from a square 256 pixels larger on every side, so a position near a
    // cell's edge still finds the provinces just beyond it.
    constexpr int32_t kSide = kIdGridCellSize + 512;
    for (int32_t cx = 0; cx * kIdGridCellSize < kMapPixelWidth; ++cx) {
        for (int32_t cy = 0; cy * kIdGridCellSize < kMapPixelHeight; ++cy) {
            std::fill(seen.begin(), seen.end(), 0);
            const int32_t x0 = cx * kIdGridCellSize - 256;
            const int32_t y0 = cy * kIdGridCellSize - 256;
            // Rows outside the map read as the edge rows, as the row reader clamps them.
            const int32_t rowFirst = std::max(y0, 0);
            const int32_t rowLast = std::min(y0 + kSide - 1, kMapPixelHeight - 1);
            for (int32_t y = rowFirst; y <= rowLast; ++y) {
                uint32_t first = 0;
                uint32_t last = 0;
                raster.GetRowRuns(y, &first, &last);
                // The square's columns, wrapped: one or two spans of the row.
                int32_t spans[2][2];
                int32_t spanCount = 0;
                int32_t a = x0 % kMapPixelWidth;
                // The remainder is negative for the first column: x0 = -256 becomes kMapPixelWidth
                // - 256, and the square splits into the map's last 256 columns and its first
                // kIdGridCellSize + 256.
                if (a < 0)
                    a += kMapPixelWidth;
                const int32_t b = a + kSide;
                if (b <= kMapPixelWidth) {
                    spans[spanCount][0] = a;
                    spans[spanCount++][1] = b;
                } else {
                    spans[spanCount][0] = a;
                    spans[spanCount++][1] = kMapPixelWidth;
                    spans[spanCount][0] = 0;
                    spans[spanCount++][1] = b - kMapPixelWidth;
                }
                for (uint32_t r = first; r < last; ++r) {
                    const int32_t s = RunStart(raster.runs[r]);
                    // A run stores no end of its own; the next run's start ends it, so an entry
                    // must follow the row's last run.
                    const int32_t e = std::min(RunStart(raster.runs[r + 1]), kMapPixelWidth);
                    const int32_t id = RunId(raster.runs[r]);
                    if (id < 1 || id >= count)
                        continue;
                    for (int32_t k = 0; k < spanCount; ++k)
                        if (s < spans[k][1] && e > spans[k][0])
                            seen[static_cast<size_t>(id)] = 1;
                }
            }
            uint32_t* cell = grid.data() + static_cast<size_t>(cx * kIdGridRows + cy) * kIdGridEntries;
            // Entry 0 stays 0 and means no province. Ids follow in ascending order, and those that
            // do not fit into kIdGridEntries - 1 places are dropped.
            int32_t at = 1;
            for (int32_t id = 1; id < count && at < kIdGridEntries; ++id)
                if (seen[static_cast<size_t>(id)])
                    cell[at++] = static_cast<uint32_t>(id);
        }
    }
    return grid;
}

std::vector<int32_t> MakeBoundingBoxes(const CProvinceIdRaster& raster, int32_t count)
{
    std::vector<int32_t> box(static_cast<size_t>(std::max(count, 0)) * 4);
    // The inverted start box lets the first run set all four sides. Id 0 and ids without pixels
    // keep it.
    for (int32_t i = 0; i < count; ++i) {
        box[static_cast<size_t>(i) * 4] = kMapPixelWidth;
        box[static_cast<size_t>(i) * 4 + 1] = kMapPixelHeight;
        box[static_cast<size_t>(i) * 4 + 2] = 0;
        box[static_cast<size_t>(i) * 4 + 3] = 0;
    }
    for (int32_t y = 0; y < kMapPixelHeight; ++y) {
        uint32_t first = 0;
        uint32_t last = 0;
        raster.GetRowRuns(y, &first, &last);
        for (uint32_t r = first; r < last; ++r) {
            const int32_t id = RunId(raster.runs[r]);
            if (id <= 0 || id >= count)
                continue;
            int32_t* b = box.data() + static_cast<size_t>(id) * 4;
            const int32_t s = RunStart(raster.runs[r]);
            const int32_t e = RunStart(raster.runs[r + 1]);
            if (s < kMapPixelWidth / 2) {
                b[0] = std::min(b[0], s);
                b[2] = std::max(b[2], e);
            } else {
                b[0] = std::min(b[0], s);
                // A province already touching the left edge extends left across it.
                if (e > b[2] && b[0] < 2) {
                    // x0 goes negative instead of the box growing over the whole map. With columns
                    // 0 to 10 known, a run from kMapPixelWidth - 5 to the right edge makes x0 =
                    // -5; the last loop shifts the box to kMapPixelWidth - 5 .. kMapPixelWidth +
                    // 10.
                    if (s - kMapPixelWidth < b[0])
                        b[0] = s - kMapPixelWidth;
                } else {
                    b[2] = std::max(b[2], e);
                }
            }
            // Unlike x1, which is the column after the last one, y1 is the last row itself.
            b[1] = std::min(b[1], y);
            b[3] = std::max(b[3], y);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t* b = box.data() + static_cast<size_t>(i) * 4;
        if (b[0] < 0) {
            b[0] += kMapPixelWidth;
            b[2] += kMapPixelWidth;
        }
    }
    return box;
}

bool BuildIdGridTable()
{
    CProvinceIdRaster raster("map\\id.tbl");
    const std::vector<uint32_t> grid = MakeIdGrid(raster, ProvinceCount);
    return WriteWords(MapFolderPath("idgrid.tbl").c_str(), grid.data(), grid.size());
}

bool BuildBoundBoxTable()
{
    CProvinceIdRaster raster(MapFolderPath("id.tbl").c_str());
    const std::vector<int32_t> boxes = MakeBoundingBoxes(raster, ProvinceCount);
    std::vector<uint32_t> words(boxes.begin(), boxes.end());
    return WriteWords(MapFolderPath("boundbox.tbl").c_str(), words.data(), words.size());
}
