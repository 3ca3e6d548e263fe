/*
 * Holds the province id of each map pixel as run-length rows, reads and writes them as a binary
 * table, and answers pixel, row and nearest-land queries. Load and SetRows both start from Clear,
 * fill the runs and row starts, set valid_ and then cache which rows are empty. Queries go from a
 * row's start index to its runs, which stop at an end record whose start column is the map width.
 * Row scans have no other bound, so that record must be present in every row before valid_ is set.
 */
#include "map/ProvinceIdRaster.h"

#include <algorithm>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "map/Province.h"

namespace {

constexpr int32_t kWindow = 32;
constexpr size_t kScratchInts = (1u << 20) / sizeof(int32_t);
// The run count and one row start per map row, 4 bytes each: 4 + 4 * 11520 = 46084 bytes before
// the first run.
constexpr int32_t kHeaderBytes = 4 + 4 * kMapPixelHeight;

}  // namespace

CProvinceIdRaster::CProvinceIdRaster() : scratch_(kScratchInts, 0)
{
    std::memset(rowStart, 0, sizeof rowStart);
}

CProvinceIdRaster::CProvinceIdRaster(const char* path) : CProvinceIdRaster()
{
    Load(path);
}

CProvinceIdRaster::~CProvinceIdRaster() = default;

void CProvinceIdRaster::Clear()
{
    runCount = 0;
    runs.clear();
    std::memset(rowStart, 0, sizeof rowStart);
    valid_ = false;
    rowEmpty_.clear();
}

// Needs valid_ already set: GetRowRuns gives an empty range while it is false, and every row would
// then be marked empty. A row split into two runs of id 0 does not count as empty.
void CProvinceIdRaster::NoteEmptyRows()
{
    rowEmpty_.assign(kMapPixelHeight, 1);
    for (int32_t y = 0; y < kMapPixelHeight; ++y) {
        uint32_t first = 0;
        uint32_t last = 0;
        GetRowRuns(y, &first, &last);
        rowEmpty_[static_cast<size_t>(y)] = last - first <= 1 && (last == first || RunId(runs[first]) == 0);
    }
}

bool CProvinceIdRaster::Load(const char* path)
{
    Clear();
    CBinaryFile file(path);
    if (file.TakeError())
        return false;
    uint8_t head[4] = {};
    // The count must fit the file before anything is allocated for it.
    if (file.size < kHeaderBytes || !file.Read(head, 4)) {
        LogDebug("\tERROR : %s is truncated (%d bytes) and is not used!\n", path, file.size);
        ++ExternalErrorCount;
        return false;
    }
    // Assembled byte by byte, lowest first, so the result does not depend on the host's byte
    // order: 00 5A 00 00 gives 0x5A00 = 23040.
    const uint32_t count = static_cast<uint32_t>(head[0]) | (static_cast<uint32_t>(head[1]) << 8) |
                           (static_cast<uint32_t>(head[2]) << 16) | (static_cast<uint32_t>(head[3]) << 24);
    const uint32_t room = static_cast<uint32_t>(file.size - kHeaderBytes) / 4u;
    // Each row needs at least one run and its end record, hence the minimum of 2 * 11520 = 23040
    // runs.
    if (count > room || count < 2u * kMapPixelHeight) {
        LogDebug("\tERROR : %s holds %u runs but has room for %u; it is not used!\n", path, count, room);
        ++ExternalErrorCount;
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(kMapPixelHeight) * 4 + static_cast<size_t>(count) * 4);
    if (!file.Read(bytes.data(), bytes.size()) || file.TakeError()) {
        LogDebug("\tERROR : %s could not be read and is not used!\n", path);
        ++ExternalErrorCount;
        return false;
    }
    // Words 0 to 11519 are the row starts; the runs follow from word 11520 on.
    auto word = [&bytes](size_t i) {
        const uint8_t* p = bytes.data() + i * 4;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    };
    for (int32_t y = 0; y < kMapPixelHeight; ++y)
        rowStart[y] = word(static_cast<size_t>(y));
    runs.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        runs[i] = word(static_cast<size_t>(kMapPixelHeight) + i);
    runCount = count;
    // Every row starts at column 0, rises, and ends with its end record inside the runs.
    for (int32_t y = 0; y < kMapPixelHeight; ++y) {
        uint32_t i = rowStart[y];
        bool ok = i < count && RunStart(runs[i]) == 0;
        // Starting at -1 lets the first run at column 0 pass the rising test; a repeated start
        // column fails it.
        int32_t last = -1;
        while (ok && i < count && RunStart(runs[i]) < kMapPixelWidth) {
            ok = RunStart(runs[i]) > last;
            last = RunStart(runs[i]);
            ++i;
        }
        if (!ok || i >= count) {
            LogDebug("\tERROR : %s has a bad row %d; it is not used!\n", path, y);
            ++ExternalErrorCount;
            // Runs and row starts are already filled here, so they are dropped again to leave the
            // raster empty.
            Clear();
            return false;
        }
    }
    valid_ = true;
    NoteEmptyRows();
    return true;
}

// An empty raster is written with count 0, which Load refuses because it is below the minimum.
bool CProvinceIdRaster::Save(const char* path) const
{
    CBinaryFile file(path, "wb");
    if (file.TakeError())
        return false;
    std::vector<uint8_t> bytes(4 + static_cast<size_t>(kMapPixelHeight) * 4 + runs.size() * 4);
    auto put = [&bytes](size_t i, uint32_t v) {
        uint8_t* p = bytes.data() + i * 4;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    };
    put(0, static_cast<uint32_t>(runs.size()));
    for (int32_t y = 0; y < kMapPixelHeight; ++y)
        put(1 + static_cast<size_t>(y), rowStart[y]);
    for (size_t i = 0; i < runs.size(); ++i)
        put(1 + kMapPixelHeight + i, runs[i]);
    return file.Write(bytes.data(), bytes.size()) && !file.TakeError();
}

void CProvinceIdRaster::SetRows(const std::vector<std::vector<uint32_t>>& rows)
{
    Clear();
    for (int32_t y = 0; y < kMapPixelHeight; ++y) {
        rowStart[y] = static_cast<uint32_t>(runs.size());
        const std::vector<uint32_t>* row = static_cast<size_t>(y) < rows.size() ? &rows[static_cast<size_t>(y)] : nullptr;
        // Lookups rely on a run at column 0, so a missing row or a leading gap gets one of id 0. A
        // row holding only (100, id 7) becomes starts 0, 100 and 29952, and the next row start is
        // 3 higher.
        if (!row || row->empty() || RunStart(row->front()) != 0)
            runs.push_back(MakeRun(0, 0));
        if (row)
            for (uint32_t r : *row)
                runs.push_back(r);
        runs.push_back(MakeRun(kMapPixelWidth, 0));
    }
    runCount = static_cast<uint32_t>(runs.size());
    valid_ = true;
    NoteEmptyRows();
}

void CProvinceIdRaster::GetRowRuns(int32_t y, uint32_t* first, uint32_t* last) const
{
    *first = *last = 0;
    if (!valid_ || y < 0 || y >= kMapPixelHeight)
        return;
    uint32_t i = rowStart[y];
    *first = i;
    while (RunStart(runs[i]) < kMapPixelWidth)
        ++i;
    *last = i;
}

bool CProvinceIdRaster::IsRowEmpty(int32_t y) const
{
    if (!valid_ || y < 0 || y >= kMapPixelHeight || rowEmpty_.empty())
        return true;
    return rowEmpty_[static_cast<size_t>(y)] != 0;
}

uint32_t CProvinceIdRaster::FindRun(int32_t x, int32_t y) const
{
    uint32_t first = 0;
    uint32_t last = 0;
    GetRowRuns(y, &first, &last);
    // The last run whose start is not beyond x.
    uint32_t lo = first;
    uint32_t hi = last;
    // runs[lo] starts at or before x and hi is exclusive. With starts 0, 100, 500 and x = 250, mid
    // 1 raises lo to 1, mid 2 lowers hi to 2, and run 1 is returned.
    while (hi - lo > 1) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (RunStart(runs[mid]) <= x)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

int32_t CProvinceIdRaster::GetIdAt(int32_t x, int32_t y) const
{
    // Tested before the lookup, because FindRun returns index 0 for such rows, which would be a
    // run of another row or none at all.
    if (!valid_ || y < 0 || y >= kMapPixelHeight)
        return 0;
    return RunId(runs[FindRun(WrapMapX(x), y)]);
}

void CProvinceIdRaster::ReadRow(int32_t x, int32_t y, int32_t* out, int32_t n) const
{
    if (n <= 0)
        return;
    if (!valid_) {
        std::fill(out, out + n, 0);
        return;
    }
    y = std::clamp(y, 0, kMapPixelHeight - 1);
    x = WrapMapX(x);
    uint32_t first = 0;
    uint32_t last = 0;
    GetRowRuns(y, &first, &last);
    // Only the first column is searched for; since starts strictly rise, each later column moves
    // on by at most one run.
    uint32_t run = FindRun(x, y);
    for (int32_t i = 0; i < n; ++i) {
        out[i] = RunId(runs[run]);
        ++x;
        if (x >= kMapPixelWidth) {
            x = 0;
            run = first;
        } else if (run + 1 < last && RunStart(runs[run + 1]) <= x) {
            ++run;
        }
    }
}

int32_t CProvinceIdRaster::FindNearestLandProvince(int32_t x, int32_t y, int32_t excludedId,
                                                   const CProvince* provinces, int32_t count)
{
    // The window lives in the member buffer, so calls on one raster share it and must not overlap.
    int32_t* window = scratch_.data();
    // Covers columns x - 15 to x + 16 and the same span of rows, which puts the point itself at
    // index 15, 15.
    for (int32_t r = 0; r < kWindow; ++r)
        ReadRow(x - 15, y - 15 + r, window + r * kWindow, kWindow);
    int32_t best = excludedId;
    int32_t bound = 1000000;
    for (int32_t r = 0; r < kWindow; ++r) {
        for (int32_t c = 0; c < kWindow; ++c) {
            int32_t id = window[r * kWindow + c];
            if (id == count)
                id = 0;
            if (id <= 0 || id >= count || id == excludedId)
                continue;
            const int32_t terrain = provinces[id].terrain;
            if (terrain == 8 || terrain == 9)
                continue;
            const int32_t dx = c - 15;
            const int32_t dy = r - 15;
            const int32_t d = dx * dx + dy * dy;
            // The strict test keeps the first of equally near pixels in row order. The largest
            // squared distance is 16 * 16 + 16 * 16 = 512, so the initial bound accepts any
            // candidate.
            if (d < bound) {
                bound = d;
                best = id;
            }
        }
    }
    return best;
}
