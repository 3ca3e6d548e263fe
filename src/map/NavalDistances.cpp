#include "map/NavalDistances.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "platform/Files.h"
#include "country/ProvinceDistance.h"
#include "map/MapTableBuilders.h"
#include "map/PathFinderRules.h"
#include "map/PathFinders.h"
#include "map/Province.h"

int32_t NavalIndexCounter = 0;
uint8_t PrecomputedDistanceOption = 0;
bool NavalDistancesLoaded = false;

namespace {

void PutLE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

[[maybe_unused]] uint32_t GetLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

float FloatAt(int64_t i) { return i >= 0 ? NavalDistanceCell(static_cast<size_t>(i)) : 0.0f; }

/** The file a read table stays mapped in until the world's tables are freed or made anew. */
plat::MappedFile& MappedTable()
{
    static plat::MappedFile file;
    return file;
}

void ForgetMappedTable()
{
    MappedTable().Close();
    NavalDistanceMappedCells = nullptr;
    NavalDistanceMappedCount = 0;
}

// Every search of one source asks the same steps and costs with an estimate far below them, so
// each is nearly a whole single-source search. One such search per source gives the same path to
// every province that has one cheapest path; a province reached by two paths of equal cost (which
// of them a search keeps depends on its goal), or anything beyond it, is left to the search per
// pair, and so is a whole source with a step of about no cost.
class CSourceTree {
public:
    explicit CSourceTree(int32_t count)
        : cost_(static_cast<size_t>(count), 0.0f), parent_(static_cast<size_t>(count), -1),
          reached_(static_cast<size_t>(count), 0), unsure_(static_cast<size_t>(count), 0),
          distance_(static_cast<size_t>(count), 0.0f)
    {
    }

    /** False when no path of the tree can be trusted (a step of about no cost). */
    bool Build(CNavalDistancePathFinder& finder, CProvince* start)
    {
        std::fill(reached_.begin(), reached_.end(), 0);
        std::fill(unsure_.begin(), unsure_.end(), 0);
        heap_.clear();
        order_.clear();
        const int32_t count = static_cast<int32_t>(cost_.size());
        const int32_t s = static_cast<int32_t>(start->identifier);
        if (s < 0 || s >= count)
            return false;
        cost_[static_cast<size_t>(s)] = 0.0f;
        parent_[static_cast<size_t>(s)] = -1;
        reached_[static_cast<size_t>(s)] = 1;
        Push({0.0f, s});
        while (!heap_.empty()) {
            const Entry top = Pop();
            if (top.cost != cost_[static_cast<size_t>(top.id)])
                continue;  // a stale entry
            order_.push_back(top.id);
            // The search takes a total of about 0 as "not reached yet".
            auto relax = [&](int32_t to, float step) {
                if (!(step > static_cast<float>(pathrules::kNoPathKnown)))
                    return false;
                const float g = top.cost + step;
                const size_t k = static_cast<size_t>(to);
                if (reached_[k]) {
                    if (g == cost_[k] && parent_[k] != top.id)
                        unsure_[k] = 1;
                    if (!(g < cost_[k]))
                        return true;
                }
                reached_[k] = 1;
                cost_[k] = g;
                parent_[k] = top.id;
                unsure_[k] = 0;
                Push({g, to});
                return true;
            };
            const CNavalDistancePathFinder::KeptStepTo* step = nullptr;
            const CNavalDistancePathFinder::KeptStepTo* end = nullptr;
            if (finder.KeptStepsFrom(top.id, step, end)) {
                for (; step < end; ++step)
                    if (!relax(step->to, step->cost))
                        return false;
                continue;
            }
            CProvince* current = GetProvince(static_cast<uint32_t>(top.id));
            for (const CNeighbourRecord& record : current->neighbours) {
                if (record.id < 0 || record.id >= count)
                    continue;
                CProvince* nb = GetProvince(static_cast<uint32_t>(record.id));
                if (finder.AcceptStep(nullptr, start, current, nb, record) &&
                    !relax(record.id, finder.StepCost(nullptr, current, nb, record)))
                    return false;
            }
        }
        // Parents come first in the order taken: a province beyond an unsure one is unsure too.
        // The sailing distance along the path is the parent's plus the last step, the same sum
        // in the same order as the table's walk along the path.
        distance_[static_cast<size_t>(s)] = 0.0f;
        for (int32_t id : order_) {
            const int32_t parent = parent_[static_cast<size_t>(id)];
            if (parent < 0)
                continue;
            if (unsure_[static_cast<size_t>(parent)])
                unsure_[static_cast<size_t>(id)] = 1;
            distance_[static_cast<size_t>(id)] =
                distance_[static_cast<size_t>(parent)] +
                static_cast<float>(GetProvinceDistance(static_cast<uint32_t>(parent), static_cast<uint32_t>(id)));
        }
        return true;
    }

    /** The sailing distance from the start to a province of a path PathTo gave. */
    float DistanceTo(const CProvince* p) const { return distance_[p->identifier]; }

    /**
     * The path as CPathFinder::FindPath leaves it, from the start's successor to the goal; false
     * when only the goal's own search can tell it.
     */
    bool PathTo(CNavalDistancePathFinder& finder, CProvince* start, CProvince* goal, std::vector<CProvince*>& path)
    {
        path.clear();
        if (!finder.IsValidRequest(nullptr, start, goal))
            return true;
        const size_t g = goal->identifier;
        if (g >= reached_.size() || !reached_[g])
            return true;
        if (unsure_[g])
            return false;
        int32_t guard = GetProvinceCount();
        for (int32_t p = static_cast<int32_t>(g); p >= 0 && p != static_cast<int32_t>(start->identifier) && guard-- > 0;
             p = parent_[static_cast<size_t>(p)])
            path.push_back(GetProvince(static_cast<uint32_t>(p)));
        std::reverse(path.begin(), path.end());
        return true;
    }

private:
    struct Entry {
        float cost;
        int32_t id;
    };
    static bool Later(const Entry& a, const Entry& b) { return a.cost > b.cost; }
    void Push(Entry e)
    {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }
    Entry Pop()
    {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        const Entry e = heap_.back();
        heap_.pop_back();
        return e;
    }

    std::vector<float> cost_;
    std::vector<int32_t> parent_;
    std::vector<uint8_t> reached_;
    std::vector<uint8_t> unsure_;
    std::vector<float> distance_;
    std::vector<int32_t> order_;
    std::vector<Entry> heap_;
};

}  // namespace

bool NavalTableBySourceSearch = true;
bool NavalTableKeptSearch = true;
int32_t NavalTableSourcesByPair = 0;
int64_t NavalTableSearchesByPair = 0;

void RecalculateNavalDistances(const char* path)
{
    const int32_t n = NavalIndexCounter > 0 ? NavalIndexCounter : 0;
    LogDebug("\nRecalculating %s (%d Naval connections of %d Provinces)\nPreparing sturctures...", path, n, ProvinceCount);
    ForgetMappedTable();
    NavalDistanceTable.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
    NavalDistanceSize = n;
    CNavalDistancePathFinder finder;
    finder.KeepFixedAnswers(n);
    finder.kept_search = NavalTableKeptSearch;
    LogDebug("Done!\n");
    if (ReportSwitch)
        LogDebug("Calculating distances for Province(Naval Index):");
    auto cell = [n](int32_t r, int32_t c) -> float& {
        return NavalDistanceTable[static_cast<size_t>(r) * static_cast<size_t>(n) + static_cast<size_t>(c)];
    };
    auto index = [n](const CProvince* p) { return p->naval_index >= 0 && p->naval_index < n ? p->naval_index : -1; };
    NavalTableSourcesByPair = 0;
    NavalTableSearchesByPair = 0;
    CSourceTree tree(ProvinceCount);
    std::vector<CProvince*> steps;
    // Each write of the table is a pair, cell (a, k) and cell (k, a), and a source's walk reads
    // its own row only; so its column is written once at its end, from the row, in place of a
    // write far apart in memory for every step.
    std::vector<uint8_t> written(static_cast<size_t>(n), 0);
    std::vector<int32_t> writtenList;
    auto write = [&](int32_t a, int32_t k, float d) {
        cell(a, k) = d;
        if (!written[static_cast<size_t>(k)]) {
            written[static_cast<size_t>(k)] = 1;
            writtenList.push_back(k);
        }
    };
    for (int32_t i = 0; i < ProvinceCount; ++i) {
        CProvince* from = GetProvince(static_cast<uint32_t>(i));
        const int32_t a = index(from);
        if (a < 0)
            continue;
        const bool byTree = NavalTableBySourceSearch && tree.Build(finder, from);
        NavalTableSourcesByPair += byTree ? 0 : 1;
        if (ReportSwitch)
            LogDebug("\n%d(%d) dist. to: ", i, a);
        for (int32_t j = 0; j < ProvinceCount; ++j) {
            CProvince* to = GetProvince(static_cast<uint32_t>(j));
            const int32_t b = index(to);
            if (b < 0)
                continue;
            if (ReportSwitch)
                LogDebug(" %d(%d):", j, b);
            if (cell(a, b) == 0.0f) {
                const bool byPair = !byTree || !tree.PathTo(finder, from, to, steps);
                if (byPair) {
                    ++NavalTableSearchesByPair;
                    finder.FindPath(nullptr, from, to);
                    steps.clear();
                    for (CLinkedListNode<CProvince*>* s = finder.head; s; s = s->next)
                        steps.push_back(s->value);
                    finder.RemoveAll();
                }
                float d = 0.0f;
                const CProvince* before = from;
                for (CProvince* step : steps) {
                    if (byPair)
                        d += static_cast<float>(GetProvinceDistance(before->identifier, step->identifier));
                    else
                        d = tree.DistanceTo(step);
                    before = step;
                    const int32_t k = index(step);
                    if (k >= 0)
                        write(a, k, d);
                }
                write(a, b, d);
            }
            if (ReportSwitch)
                LogDebug(" %.0fkm |", static_cast<double>(cell(a, b)) * 100.0);
        }
        for (int32_t k : writtenList) {
            cell(k, a) = cell(a, k);
            written[static_cast<size_t>(k)] = 0;
        }
        writtenList.clear();
    }
    // Only a table of provinces that passed their checks is kept for later runs, and it replaces
    // the earlier file in one rename: a run stopped half-way leaves the shipped table whole.
    if (ProvinceDefinitionsFaulty) {
        LogDebug("\nRecalculation complete. %s is not written: the province definitions have errors.", path);
        return;
    }
    LogDebug("\nRecalculation complete. Writing %s...", path);
    std::vector<uint8_t> bytes(4 + NavalDistanceTable.size() * 4);
    PutLE32(bytes.data(), static_cast<uint32_t>(n));
    for (size_t i = 0; i < NavalDistanceTable.size(); ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &NavalDistanceTable[i], 4);
        PutLE32(bytes.data() + 4 + i * 4, bits);
    }
    std::string error;
    if (!SaveFileSafely(path, [&bytes](FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); },
                        &error)) {
        LogDebug("\tERROR : %s could not be written (%s)!\n", path, error.c_str());
        return;
    }
    LogDebug("Done!\n\n");
}

void LoadNavalDistances()
{
    const std::string name = MapFolderPath(PrecomputedDistanceOption == 1 ? "navaldist2.tbl" : "navaldist.tbl");
    const char* path = name.c_str();
    {
        CBinaryFile file(path);
        if (!file.TakeError()) {
            uint8_t head[4] = {};
            if (file.size >= 4 && file.Read(head, 4)) {
                const uint32_t m = static_cast<uint32_t>(head[0]) | (static_cast<uint32_t>(head[1]) << 8) |
                                   (static_cast<uint32_t>(head[2]) << 16) | (static_cast<uint32_t>(head[3]) << 24);
                if (NavalDistancesLoaded)
                    return;
                const int64_t floats = (static_cast<int64_t>(file.size) - 4) / 4;
                int64_t c = static_cast<int64_t>(m);
                if (PrecomputedDistanceOption != 1) {
                    c = static_cast<int64_t>(std::sqrt(static_cast<double>(floats)));
                    while (c * c > floats)
                        --c;
                    while ((c + 1) * (c + 1) <= floats)
                        ++c;
                    if (c != static_cast<int64_t>(m))
                        LogDebug("\n%s is read in compatibility mode! (Read %d, Valid: %d)\n\n", path,
                                 static_cast<int32_t>(c), static_cast<int32_t>(m));
                }
                // The table is read only as far as the file holds it.
                if (c * c <= floats && c <= 46340) {
                    LogDebug("Reading %s... ", path);
                    // Mapped in place on a little-endian machine, like the file: a large table is
                    // asked for here and there, so only those rows come into memory. A file that
                    // cannot be mapped, or another byte order, is read into the vector.
                    ForgetMappedTable();
                    std::vector<float> table;
                    bool read = c == 0;
                    if constexpr (std::endian::native == std::endian::little)
                        read = read || MappedTable().Open(file.path, static_cast<uint64_t>(file.size));
                    if (!read) {
                        table.resize(static_cast<size_t>(c * c));
                        read = file.Read(table.data(), table.size() * 4);
                        if constexpr (std::endian::native != std::endian::little) {
                            for (float& f : table) {
                                uint8_t raw[4];
                                std::memcpy(raw, &f, 4);
                                const uint32_t bits = GetLE32(raw);
                                std::memcpy(&f, &bits, 4);
                            }
                        }
                    }
                    if (read) {
                        NavalDistanceMappedCells = MappedTable().Data() ? MappedTable().Data() + 4 : nullptr;
                        NavalDistanceMappedCount = MappedTable().Data() ? static_cast<size_t>(c * c) : 0;
                        std::vector<float>(std::move(table)).swap(NavalDistanceTable);
                        NavalDistanceSize = static_cast<int32_t>(c);
                        NavalDistancesLoaded = true;
                        LogDebug("Done! (%d naval provinces, Read distances = %d)\n\n", static_cast<int32_t>(c),
                                 static_cast<int32_t>(c * c));
                        if (ReportSwitch)
                            LogDebug("Index 1 = %.10f\nIndex 1000 = %.10f\nIndex %d = %.10f\n\n",
                                     static_cast<double>(FloatAt(1)),
                                     static_cast<double>(FloatAt(1000)),
                                     static_cast<int32_t>(c * c - 1),
                                     static_cast<double>(FloatAt(c * c - 1)));
                        if (static_cast<int64_t>(m) == NavalIndexCounter)
                            return;
                    }
                } else {
                    LogDebug("\tERROR : %s is shorter than its %u naval provinces need!\n", path, m);
                    ++ExternalErrorCount;
                }
            }
        }
    }
    RecalculateNavalDistances(path);
}

void FreeNavalDistances()
{
    std::vector<float>().swap(NavalDistanceTable);
    ForgetMappedTable();
    NavalDistanceSize = 0;
    NavalIndexCounter = 0;
    NavalDistancesLoaded = false;
}
