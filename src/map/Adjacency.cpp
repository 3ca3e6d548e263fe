/*
 * Counts how often two provinces face each other across the border pixels of the id raster, packs
 * the pairs that meet often enough into a table of bytes, and turns such bytes into the neighbour
 * lists of the province records. The table is first made in memory, so a rebuilt one can be used
 * without being written and passes the same checks as one read from disk. The scan looks at each
 * province's terrain, which has to be set before it runs. Overrides edit the finished neighbour
 * lists, so they have to be applied after the table is read.
 */
#include "map/Adjacency.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/BinaryFile.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/StartupSettings.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

// Terrain 9 also has a rule of its own in the scan, which looks past it for a province on the far
// side; terrain 8 is not looked past.
bool IsWaterTerrain(int32_t terrain) { return terrain == 8 || terrain == 9; }

// Puts the value together from bytes, lowest first, so neither the machine's byte order nor the
// alignment of p matters: 2C 01 00 00 gives 300. The casts come before the shifts because a byte
// promoted to int and shifted by 24 could reach the sign bit.
uint32_t Word(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The inverse of Word; both have to keep the same byte order or stored tables stop being readable.
void PutWord(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 24));
}

/** Decoded rows of the raster around the scan line, each decoded once. */
class CRowCache {
public:
    explicit CRowCache(const CProvinceIdRaster& r) : raster_(r), zero_(kMapPixelWidth, 0)
    {
        for (Slot& s : slots_)
            s.ids.assign(kMapPixelWidth, 0);
    }
    // Rows outside the map and empty rows share one row of zeros and take no slot. The pointer
    // stays good until another row with the same y % kSlots is asked for.
    const int32_t* Row(int32_t y)
    {
        if (y < 0 || y >= kMapPixelHeight || raster_.IsRowEmpty(y))
            return zero_.data();
        Slot& s = slots_[static_cast<size_t>(y) % kSlots];
        if (s.y != y) {
            raster_.ReadRow(0, y, s.ids.data(), kMapPixelWidth);
            s.y = y;
        }
        return s.ids.data();
    }

private:
    // The scan of line y touches rows y - 16 to y + 16, a span of 33, so no two rows in use at
    // once share a slot. With 16 slots, row y + 16 would overwrite row y while the scan still
    // reads it.
    static constexpr size_t kSlots = 64;
    struct Slot {
        // -1 marks a slot not yet filled; no row that reaches the slots has that number.
        int32_t y = -1;
        std::vector<int32_t> ids;
    };
    const CProvinceIdRaster& raster_;
    std::vector<int32_t> zero_;
    Slot slots_[kSlots];
};

// The map joins up at its left and right edges: x = -2 becomes kMapPixelWidth - 2. One correction
// is enough because the scan steps at most 16 pixels sideways.
int32_t Wrap(int32_t x)
{
    if (x < 0)
        return x + kMapPixelWidth;
    if (x >= kMapPixelWidth)
        return x - kMapPixelWidth;
    return x;
}

struct Counts {
    uint32_t a = 0;  // contacts
    // Never above a, since a crossing raises both; equal counts mean that no contact was direct.
    uint32_t b = 0;  // of them across a river
};

/** The table's bytes from the raster; false without a raster or provinces. */
bool MakeAdjacencyBytes(const CProvinceIdRaster& raster, CProvince* provinces, int32_t n, const char* path,
                        std::vector<uint8_t>& bytes)
{
    if (!raster.IsValid() || n < 1)
        return false;
    // Sparse counts: a dense n by n pair of matrices does not fit a large map.
    std::unordered_map<uint64_t, Counts> counts;
    // Gives each ordered pair its own key, as b is below n: with n = 1000, the pair 12, 34 is
    // 12034. The product is worked out in 64 bits because n * n may not fit in 32. A pair not met
    // before starts with zero counts.
    auto at = [&counts, n](int32_t a, int32_t b) -> Counts& {
        return counts[static_cast<uint64_t>(a) * static_cast<uint64_t>(n) + static_cast<uint64_t>(b)];
    };
    auto kind = [provinces](int32_t id) { return provinces[id].terrain; };
    auto inMap = [n](int32_t id) { return id >= 0 && id < n; };
    CRowCache rows(raster);
    // Each row holds the x and y steps from a border pixel to a, to b on the opposite side, and to
    // f further out behind b. For the first row and x = 100, a is at 98, b at 102 and f at 116.
    static const int32_t kPairs[4][6] = {
        {-2, 0, 2, 0, 16, 0},
        {0, -2, 0, 2, 0, 16},
        {2, 2, -2, -2, -16, -16},
        {2, -2, -2, 2, -16, 16},
    };
    for (int32_t y = 0; y < kMapPixelHeight; ++y) {
        // A pair whose a side is 0 changes only counts of province 0, which makes no record; rows
        // outside the map read as 0.
        auto empty = [&raster](int32_t r) { return r < 0 || r >= kMapPixelHeight || raster.IsRowEmpty(r); };
        // The rows 16 away need no test: f is looked at only after a proved nonzero, and a lies in
        // one of these three rows.
        if (empty(y) && empty(y - 2) && empty(y + 2))
            continue;
        const int32_t* row = rows.Row(y);
        for (int32_t x = 0; x < kMapPixelWidth; ++x) {
            if (row[x] != 0)
                continue;
            for (const int32_t* p : kPairs) {
                const int32_t a = rows.Row(y + p[1])[Wrap(x + p[0])];
                if (a == 0 || !inMap(a))
                    continue;
                const int32_t b = rows.Row(y + p[3])[Wrap(x + p[2])];
                if (!inMap(b))
                    continue;
                // Here only a's count towards b is raised. If b's terrain is 9, the province
                // behind it is also tried, so that two provinces parted by a narrow strip of it
                // still become neighbours.
                if (kind(b) == 9) {
                    ++at(a, b).a;
                    const int32_t f = rows.Row(y + p[5])[Wrap(x + p[4])];
                    if (inMap(f) && !IsWaterTerrain(kind(f))) {
                        Counts& af = at(a, f);
                        ++af.a;
                        ++af.b;
                        Counts& fa = at(f, a);
                        ++fa.a;
                        ++fa.b;
                    }
                } else {
                    // Each line through a pixel is tried in one direction only, so both orders are
                    // counted here. For a land province L and a terrain 9 province R, this leaves
                    // the full number of contacts in [L][R], while [R][L] misses those where R was
                    // on the b side.
                    ++at(a, b).a;
                    ++at(b, a).a;
                }
            }
        }
    }

    // Per province p: the q with A[q][p] (column) and with A[p][q] (row), in increasing q.
    struct Entry {
        int32_t p;
        int32_t q;
        Counts c;
    };
    std::vector<Entry> byColumn;
    std::vector<Entry> byRow;
    for (const auto& [key, c] : counts) {
        // Pairs that merely touch at a corner or by a few pixels are dropped: 8 contacts are too
        // few, 9 are enough.
        if (c.a < static_cast<uint32_t>(kAdjacencyContacts))
            continue;
        const int32_t from = static_cast<int32_t>(key / static_cast<uint64_t>(n));
        const int32_t to = static_cast<int32_t>(key % static_cast<uint64_t>(n));
        byColumn.push_back({to, from, c});
        byRow.push_back({from, to, c});
    }
    // The hash map hands out its pairs in no fixed order; sorting by p and then q makes the table
    // the same on each run.
    auto order = [](const Entry& l, const Entry& r) { return l.p != r.p ? l.p < r.p : l.q < r.q; };
    std::sort(byColumn.begin(), byColumn.end(), order);
    std::sort(byRow.begin(), byRow.end(), order);

    std::vector<uint32_t> offsets(static_cast<size_t>(n) + 1, 0);
    std::vector<CNeighbourRecord> records;
    size_t ci = 0;
    size_t ri = 0;
    bool full = false;
    // Once the room is used up, further records are dropped but the offsets still follow
    // records.size(), so the table stays consistent and later provinces just get empty lists.
    auto add = [&records, &full](const CNeighbourRecord& r) {
        if (records.size() >= static_cast<size_t>(kMaxAdjacencyRecords)) {
            full = true;
            return;
        }
        records.push_back(r);
    };
    for (int32_t p = 1; p < n; ++p) {
        offsets[static_cast<size_t>(p)] = static_cast<uint32_t>(records.size());
        // Passes over the entries of province 0, which gets no list; the entries of the other
        // provinces are used up by the loop below.
        while (ci < byColumn.size() && byColumn[ci].p < p)
            ++ci;
        for (; ci < byColumn.size() && byColumn[ci].p == p; ++ci) {
            const Entry& e = byColumn[ci];
            // Contacts of a province with itself and with province 0 are discarded here.
            // Neighbours of terrain 9 are left to the row pass, so that both sides of a land and
            // terrain 9 pair are judged by the same cell, [land][terrain 9], and the link appears
            // on both or on neither.
            if (e.q == p || e.q == 0 || kind(e.q) == 9)
                continue;
            // A single direct contact makes the connection normal: 12 crossings out of 12 contacts
            // give a river, 11 out of 12 do not.
            add({e.q, e.c.b == e.c.a ? kConnectionRiver : kConnectionNormal, 0});
        }
        while (ri < byRow.size() && byRow[ri].p < p)
            ++ri;
        for (; ri < byRow.size() && byRow[ri].p == p; ++ri) {
            const Entry& e = byRow[ri];
            if (e.q == p || e.q == 0 || kind(e.q) != 9)
                continue;
            add({e.q, kConnectionNormal, 0});
        }
    }
    offsets[0] = 0;
    // The closing offset ends the last province's list, so the list of p is offsets[p] up to, but
    // not including, offsets[p + 1].
    offsets[static_cast<size_t>(n)] = static_cast<uint32_t>(records.size());
    if (full) {
        LogDebug("\tERROR : %s needs more than %d adjacency records; the rest are left out!\n", path,
                 kMaxAdjacencyRecords);
        ++ExternalErrorCount;
    }

    // The layout is n + 1 offsets of 4 bytes, then records of 12 bytes. With n = 3 the offsets
    // take 16 bytes and record 2 starts at byte 40.
    bytes.clear();
    bytes.reserve(offsets.size() * 4 + records.size() * 12);
    for (uint32_t o : offsets)
        PutWord(bytes, o);
    for (const CNeighbourRecord& r : records) {
        PutWord(bytes, static_cast<uint32_t>(r.id));
        PutWord(bytes, static_cast<uint32_t>(r.kind));
        PutWord(bytes, static_cast<uint32_t>(r.through));
    }

    // Only feeds the printed line; the bytes are already complete. best stays -1 when no counted
    // province has a neighbour.
    int32_t best = -1;
    int32_t bestCount = 0;
    for (int32_t p = 1; p < n; ++p) {
        if (p == 716 || IsWaterTerrain(kind(p)))
            continue;
        const int32_t c = static_cast<int32_t>(offsets[static_cast<size_t>(p) + 1] - offsets[static_cast<size_t>(p)]);
        if (c > bestCount) {
            best = p;
            bestCount = c;
        }
    }
    std::printf("\nMax adjacencies (prov %d): %d\n", best, bestCount);
    return true;
}

/** Reads a table's bytes into every province record; false (reported) when they do not fit the map. */
bool ReadAdjacencyBytes(const std::vector<uint8_t>& bytes, const char* path)
{
    // All checks come before the first change to a province, so a refused table leaves the old
    // neighbours in place.
    const int32_t n = ProvinceCount;
    const int64_t size = static_cast<int64_t>(bytes.size());
    const int64_t offsetBytes = 4 * (static_cast<int64_t>(n) + 1);
    auto refuse = [path](const char* why) {
        LogDebug("\tERROR : %s %s; it is not used!\n", path, why);
        ++ExternalErrorCount;
        return false;
    };
    if (size < offsetBytes)
        return refuse("is shorter than its offsets");
    std::vector<uint32_t> offsets(static_cast<size_t>(n) + 1);
    for (size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = Word(bytes.data() + i * 4);
    const uint32_t total = offsets[static_cast<size_t>(n)];
    // The product is taken in 64 bits, so a huge record count cannot wrap round and pass. Bytes
    // left over after the last record are accepted.
    if (static_cast<int64_t>(total) * 12 > size - offsetBytes)
        return refuse("is truncated");
    // Rising offsets together with the bound on the last one keep every record read below inside
    // the bytes.
    for (int32_t p = 1; p < n; ++p)
        if (offsets[static_cast<size_t>(p)] > offsets[static_cast<size_t>(p) + 1])
            return refuse("has offsets out of order");
    const uint8_t* body = bytes.data() + offsetBytes;

    ProvinceArray[0].ClearNeighbours();
    std::vector<CNeighbourRecord> records;
    int32_t dropped = 0;
    for (int32_t p = 1; p < n; ++p) {
        records.clear();
        for (uint32_t i = offsets[static_cast<size_t>(p)]; i < offsets[static_cast<size_t>(p) + 1]; ++i) {
            const uint8_t* r = body + static_cast<size_t>(i) * 12;
            const CNeighbourRecord record{static_cast<int32_t>(Word(r)), static_cast<int32_t>(Word(r + 4)),
                                          static_cast<int32_t>(Word(r + 8))};
            // One bad id costs only its own record; the rest of the province's list is kept, and
            // the whole table adds a single error to the count.
            if (!IsProvinceIdInMap(record.id)) {
                ++dropped;
                continue;
            }
            records.push_back(record);
        }
        ProvinceArray[p].SetNeighbours(records.data(), static_cast<int32_t>(records.size()));
    }
    if (dropped > 0) {
        LogDebug("\tERROR : %s names %d neighbours outside the map; they are left out!\n", path, dropped);
        ++ExternalErrorCount;
    }
    return true;
}

/** A table's bytes written so that a run stopped half-way leaves the earlier file whole. */
bool WriteAdjacencyBytes(const std::vector<uint8_t>& bytes, const char* path)
{
    std::string error;
    if (SaveFileSafely(
            path, [&bytes](FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); }, &error))
        return true;
    LogDebug("\tERROR : %s could not be written (%s)!\n", path, error.c_str());
    ++ExternalErrorCount;
    return false;
}

}  // namespace

// provinces has to hold at least n records. Their neighbour lists are not changed; the result goes
// only to the file.
bool BuildAdjacencyTable(const CProvinceIdRaster& raster, CProvince* provinces, int32_t n, const char* path)
{
    std::vector<uint8_t> bytes;
    return MakeAdjacencyBytes(raster, provinces, n, path, bytes) && WriteAdjacencyBytes(bytes, path);
}

bool BuildAdjacencyTable(CProvince* provinces, int32_t count)
{
    CProvinceIdRaster raster("map\\id.tbl");
    return BuildAdjacencyTable(raster, provinces, count, AdjacencyTableFile);
}

bool ReadAdjacencyTable(const char* path)
{
    if (!ProvinceArray || ProvinceCount < 1)
        return false;
    CBinaryFile file(path);
    if (file.TakeError())
        return false;
    // An empty file gives an empty vector, which is then refused as shorter than its offsets.
    std::vector<uint8_t> bytes(static_cast<size_t>(file.size > 0 ? file.size : 0));
    if (!bytes.empty() && (!file.Read(bytes.data(), bytes.size()) || file.TakeError())) {
        LogDebug("\tERROR : %s could not be read; it is not used!\n", path);
        ++ExternalErrorCount;
        return false;
    }
    return ReadAdjacencyBytes(bytes, path);
}

void LoadAdjacencyOverrides(const char* path)
{
    if (!path)
        path = AdjacencyDefinitionsFile;
    CExcelFile table(path);
    if (!table.IsOpen())
        return;
    table.SkipLines(1);
    // A province that no area holds (off the map) cannot take an override.
    auto usable = [](int32_t id) { return IsProvinceIdInMap(id) && GetProvince(static_cast<uint32_t>(id))->area != 0; };
    for (;;) {
        int32_t a = 0;
        if (!table.ReadInt(&a) || a < 0)
            return;
        if (a == 0 || !usable(a))
            continue;
        int32_t b = 0;
        if (!table.ReadInt(&b))
            return;
        if (!usable(b)) {
            // The field after it is read as the first id again.
            continue;
        }
        char type[64] = {};
        table.ReadString(type);
        int32_t value = 0;
        table.ReadInt(&value);
        CProvince* pa = GetProvince(static_cast<uint32_t>(a));
        CProvince* pb = GetProvince(static_cast<uint32_t>(b));
        static const char* const kTypes[] = {"normal", "river", "sea", "canal", "impassable"};
        // The position in kTypes is stored as the connection kind ("river" gives 1), so the names
        // have to stay in the order of the kConnection values.
        int32_t kind = -1;
        const bool remove = plat::Cp1252EqualNoCase(type, "remove");
        for (int32_t k = 0; k < 5 && !remove; ++k)
            if (plat::Cp1252EqualNoCase(type, kTypes[k]))
                kind = k;
        // An unknown type falls back to normal whether or not validation is on; the switch only
        // decides if it is reported.
        if (!remove && kind < 0) {
            kind = kConnectionNormal;
            if (ValidationSwitch) {
                LogDebug("\tERROR : Invalid province connection type (%s) defined in '%s' for provinces '%s' [%d] and "
                         "'%s' [%d]! 'Normal' will be used instead.\n",
                         type, path, pa->GetName(), a, pb->GetName(), b);
                ++ExternalErrorCount;
            }
        }
        if (remove) {
            if (pa->HasNeighbour(b)) {
                pa->RemoveNeighbour(b);
                pb->RemoveNeighbour(a);
            }
        } else if (pa->HasNeighbour(b)) {
            // The existing records are changed in place on both sides, so the pair keeps its
            // position in each list and agrees on kind and through.
            for (CNeighbourRecord& r : pa->neighbours)
                if (r.id == b) {
                    r.kind = kind;
                    r.through = value;
                }
            for (CNeighbourRecord& r : pb->neighbours)
                if (r.id == a) {
                    r.kind = kind;
                    r.through = value;
                }
        } else {
            pa->AddNeighbour(CNeighbourRecord{b, kind, value});
            pb->AddNeighbour(CNeighbourRecord{a, kind, value});
        }
        // When the last field read already ended the line, another skip would lose the next row.
        if (!table.FieldEndedLine())
            table.SkipLines(1);
    }
}

bool LoadOrRebuildAdjacencyTable()
{
    const char* path = AdjacencyTableFile;
    if (!ProvinceArray || ProvinceCount < 2)
        return false;
    // A table that is there is never written over: one that does not fit the provinces may as well
    // be the shipped table and a province list gone wrong. It is rebuilt for this run only.
    const bool present = plat::GetFileInfo(path).exists || (ModFolder[0] && FileExists(path));
    if (present && ReadAdjacencyTable(path))
        return true;
    LogDebug(present ? "\n%s does not fit the map! Rebuilding for this run (remove the file to have it rewritten)... "
                     : "\n%s not found! Rebuilding... ",
             path);
    CProvinceIdRaster raster("map\\id.tbl");
    std::vector<uint8_t> bytes;
    if (!MakeAdjacencyBytes(raster, ProvinceArray, ProvinceCount, path, bytes))
        return false;
    // The outcome of the write is not needed: the bytes in memory are used below even if the file
    // could not be saved.
    if (!present)
        WriteAdjacencyBytes(bytes, path);
    LogDebug("Done!\n\n");
    return ReadAdjacencyBytes(bytes, path);
}
