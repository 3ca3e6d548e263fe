#include "map/NavalDistances.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "country/ProvinceDistance.h"
#include "map/MapTableBuilders.h"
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

uint32_t GetLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

float FloatAt(const std::vector<float>& table, int64_t i)
{
    return i >= 0 && static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : 0.0f;
}

}  // namespace

void RecalculateNavalDistances(const char* path)
{
    const int32_t n = NavalIndexCounter > 0 ? NavalIndexCounter : 0;
    LogDebug("\nRecalculating %s (%d Naval connections of %d Provinces)\nPreparing sturctures...", path, n, ProvinceCount);
    NavalDistanceTable.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
    NavalDistanceSize = n;
    CNavalDistancePathFinder finder;
    finder.KeepFixedAnswers(n);
    LogDebug("Done!\n");
    if (ReportSwitch)
        LogDebug("Calculating distances for Province(Naval Index):");
    auto cell = [n](int32_t r, int32_t c) -> float& {
        return NavalDistanceTable[static_cast<size_t>(r) * static_cast<size_t>(n) + static_cast<size_t>(c)];
    };
    auto index = [n](const CProvince* p) { return p->naval_index >= 0 && p->naval_index < n ? p->naval_index : -1; };
    for (int32_t i = 0; i < ProvinceCount; ++i) {
        CProvince* from = GetProvince(static_cast<uint32_t>(i));
        const int32_t a = index(from);
        if (a < 0)
            continue;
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
                finder.FindPath(nullptr, from, to);
                float d = 0.0f;
                const CProvince* before = from;
                for (CLinkedListNode<CProvince*>* s = finder.head; s; s = s->next) {
                    d += GetProvinceDistance(before->identifier, s->value->identifier);
                    before = s->value;
                    const int32_t k = index(s->value);
                    if (k >= 0) {
                        cell(a, k) = d;
                        cell(k, a) = d;
                    }
                }
                cell(a, b) = d;
                cell(b, a) = d;
                finder.RemoveAll();
            }
            if (ReportSwitch)
                LogDebug(" %.0fkm |", static_cast<double>(cell(a, b)) * 100.0);
        }
    }
    LogDebug("\nRecalculation complete. Writing %s...", path);
    CBinaryFile file(path, "wb");
    if (!file.TakeError()) {
        std::vector<uint8_t> bytes(4 + NavalDistanceTable.size() * 4);
        PutLE32(bytes.data(), static_cast<uint32_t>(n));
        for (size_t i = 0; i < NavalDistanceTable.size(); ++i) {
            uint32_t bits = 0;
            std::memcpy(&bits, &NavalDistanceTable[i], 4);
            PutLE32(bytes.data() + 4 + i * 4, bits);
        }
        file.Write(bytes.data(), bytes.size());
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
                    std::vector<uint8_t> bytes(static_cast<size_t>(c * c) * 4);
                    if (bytes.empty() || file.Read(bytes.data(), bytes.size())) {
                        NavalDistanceTable.assign(static_cast<size_t>(c * c), 0.0f);
                        for (size_t i = 0; i < NavalDistanceTable.size(); ++i) {
                            const uint32_t bits = GetLE32(bytes.data() + i * 4);
                            std::memcpy(&NavalDistanceTable[i], &bits, 4);
                        }
                        NavalDistanceSize = static_cast<int32_t>(c);
                        NavalDistancesLoaded = true;
                        LogDebug("Done! (%d naval provinces, Read distances = %d)\n\n", static_cast<int32_t>(c),
                                 static_cast<int32_t>(c * c));
                        if (ReportSwitch)
                            LogDebug("Index 1 = %.10f\nIndex 1000 = %.10f\nIndex %d = %.10f\n\n",
                                     static_cast<double>(FloatAt(NavalDistanceTable, 1)),
                                     static_cast<double>(FloatAt(NavalDistanceTable, 1000)),
                                     static_cast<int32_t>(c * c - 1),
                                     static_cast<double>(FloatAt(NavalDistanceTable, c * c - 1)));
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
