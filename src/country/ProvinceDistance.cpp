/*
 * Measures how far apart two provinces are, from the air distance table when it covers both
 * identifiers and otherwise as a straight line between map positions. Steps to neighbours are read
 * from a per-thread copy of these results, which GetNeighbourStepDistance rebuilds once the
 * province array, its count, the sea geography epoch or the table's generation has changed. The
 * prefetch functions only give hints and leave a stale copy as it is.
 */
#include "country/ProvinceDistance.h"

#include <cmath>
#include <vector>

#include "database/GlobalData.h"
#include "map/Province.h"
#include "map/SeaGeographyEpoch.h"

double GetProvinceDistance(uint32_t a, uint32_t b)
{
    if (GlobalData.HasAirDistances()) {
        if (a == 0 || b == 0)
            return 0.0f;
        // Identifiers beyond the table's size are not looked up in it; they fall through to the
        // straight line.
        const uint32_t n = static_cast<uint32_t>(GlobalData.airDistanceProvinces);
        if (a <= n && b <= n)
            return GlobalData.GetAirDistance(a, b);
    }
    if (a == b || !IsProvinceIdInMap(static_cast<int32_t>(a)) || !IsProvinceIdInMap(static_cast<int32_t>(b)))
        return 0.0;
    const CProvince* p = GetProvince(a);
    const CProvince* q = GetProvince(b);
    // Columns 100 and 29900 are 29800 apart directly, more than half of 29952, so the way across
    // the edge, 152, is used. Rows do not wrap.
    double dx = std::fabs(static_cast<double>(p->center_position[0]) - q->center_position[0]);
    // Across the map's edge when that is shorter.
    if (dx > kMapWidth / 2)
        dx = kMapWidth - dx;
    double dy = static_cast<double>(p->center_position[1]) - q->center_position[1];
    // Offsets of 300 and 400 give 500 pixels, which scale to 3.3.
    return std::sqrt(dx * dx + dy * dy) * 0.01 * 0.66;
}

void PrefetchProvinceDistance(uint32_t a, uint32_t b)
{
    if (GlobalData.HasAirDistances())
        GlobalData.PrefetchAirDistance(a, b);
}

namespace {

// Each province's leading neighbour steps, in record order; valid while what it was made from stands.
struct StepDistances {
    uint32_t epoch = 0;
    const CProvince* provinces = nullptr;
    int32_t count = 0;
    uint32_t generation = 0;
    // Row p of km runs from first[p] up to, not including, first[p + 1]: neighbour counts of 2, 0
    // and 3 give 0, 2, 2, 5.
    std::vector<uint32_t> first;  // count + 1 entries
    std::vector<float> km;

    bool Fresh() const
    {
        return provinces && provinces == ProvinceArray && count == ProvinceCount && epoch == SeaGeographyEpoch &&
               generation == GlobalData.airDistanceGeneration;
    }
    void Build()
    {
        epoch = SeaGeographyEpoch;
        provinces = ProvinceArray;
        count = ProvinceCount;
        generation = GlobalData.airDistanceGeneration;
        first.assign(size_t(count) + 1, 0);
        km.clear();
        for (int32_t p = 0; p < count; ++p) {
            first[size_t(p)] = uint32_t(km.size());
            const CProvince& from = ProvinceArray[p];
            // A record with an id outside the array still adds a 0, so that the k-th entry of a
            // row belongs to the k-th record.
            for (const CNeighbourRecord& record : from.neighbours)
                km.push_back(record.id >= 0 && record.id < count
                                 ? static_cast<float>(GetProvinceDistance(from.identifier,
                                                                          ProvinceArray[record.id].identifier))
                                 : 0.0f);
        }
        first[size_t(count)] = uint32_t(km.size());
    }
};

// One table per thread, made by the first lookup that finds it stale.
StepDistances& ThreadSteps()
{
    thread_local StepDistances steps;
    return steps;
}

}  // namespace

float GetNeighbourStepDistance(const CProvince* from, const CProvince* to, const CNeighbourRecord& record)
{
    if (GlobalData.HasAirDistances() && ProvinceArray && from && to) {
        StepDistances& steps = ThreadSteps();
        if (!steps.Fresh())
            steps.Build();
        // Both indices come from addresses, so `from` must be an element of ProvinceArray and
        // `record` one of its own neighbour records, not a copy.
        const ptrdiff_t p = from - ProvinceArray;
        const ptrdiff_t k = &record - from->neighbours.data();
        // If the row's length differs from the neighbour list's, or `to` is not the province the
        // record names, the distance is computed directly.
        if (p >= 0 && p < steps.count && k >= 0 && size_t(k) < from->neighbours.size() &&
            steps.first[size_t(p) + 1] - steps.first[size_t(p)] == from->neighbours.size() && record.id >= 0 &&
            record.id < steps.count && to == &ProvinceArray[record.id])
            return steps.km[steps.first[size_t(p)] + size_t(k)];
    }
    return static_cast<float>(GetProvinceDistance(from->identifier, to->identifier));
}

void PrefetchNeighbourStepDistances(const CProvince* from, bool row)
{
    if (!ProvinceArray || !from)
        return;
    const StepDistances& steps = ThreadSteps();
    if (!steps.Fresh())
        return;  // the lookup makes the table; a hint does not
    const ptrdiff_t p = from - ProvinceArray;
    if (p < 0 || p >= steps.count)
        return;
    if (!row) {
        __builtin_prefetch(&steps.first[size_t(p)]);
        return;
    }
    // The first and last entries are enough for a row spanning at most two cache lines; an empty
    // row has no last entry and is skipped.
    const uint32_t a = steps.first[size_t(p)], b = steps.first[size_t(p) + 1];
    if (a < b && b <= steps.km.size()) {
        __builtin_prefetch(&steps.km[a]);
        __builtin_prefetch(&steps.km[b - 1]);
    }
}
