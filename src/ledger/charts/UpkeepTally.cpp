/*
 * Sorts a country's divisions into numbered slices and sums their count, supply, fuel and
 * manpower. TallyUpkeep walks the map units and then the pool, and passes each accepted division
 * to Add, which asks UpkeepSlice for its place. The first type and slice count of a split define
 * both the filter and the size of the result, so they must change together.
 */
#include "ledger/charts/UpkeepTally.h"

#include "country/Country.h"
#include "units/Division.h"
#include "units/Unit.h"

// The ranges adjoin: army 0 to 11, air 12 to 20, navy 21 to 30. The branch split does not use its
// 0.
int32_t UpkeepFirstType(UpkeepSplit split)
{
    switch (split) {
    case UpkeepSplit::kNavy: return 21;
    case UpkeepSplit::kAir: return 12;
    default: return 0;
    }
}

int32_t UpkeepSliceCount(UpkeepSplit split)
{
    switch (split) {
    case UpkeepSplit::kArmy: return 12;
    case UpkeepSplit::kNavy: return 10;
    case UpkeepSplit::kAir: return 9;
    default: return 3;
    }
}

// For a type split, both the branch flag and the range must fit. A naval division of base type 23
// gives 23 - 21 = 2, while type 31 gives 10, which is past the last slice, and so -1.
int32_t UpkeepSlice(const CDivision& division, UpkeepSplit split)
{
    if (split == UpkeepSplit::kBranches) {
        // Air first, then navy; a division with no class byte counts as army.
        if (division.flags[kFlagAir])
            return 2;
        return division.flags[kFlagNaval] ? 1 : 0;
    }
    const int32_t branchFlag = split == UpkeepSplit::kArmy ? kFlagLand : split == UpkeepSplit::kNavy ? kFlagNaval : kFlagAir;
    if (!division.flags[branchFlag])
        return -1;
    // Light carriers and the later naval types stand outside the navy page's range.
    const int32_t slice = int32_t(division.base_type) - UpkeepFirstType(split);
    return slice >= 0 && slice < UpkeepSliceCount(split) ? slice : -1;
}

namespace {

void Add(std::vector<UpkeepTally>& tallies, const CDivision& d, UpkeepSplit split)
{
    const int32_t slice = UpkeepSlice(d, split);
    if (slice < 0)
        return;
    UpkeepTally& t = tallies[size_t(slice)];
    ++t.count;
    t.supply += d.GetSupplyUse(true);
    t.fuel += d.GetFuelUse(true);
    t.manpower += d.GetManpowerValue();
}

}  // namespace

std::vector<UpkeepTally> TallyUpkeep(const CCountry* country, UpkeepSplit split)
{
    // Sized before the null test, so callers can index every slice of the split even without a
    // country.
    std::vector<UpkeepTally> tallies(size_t(UpkeepSliceCount(split)));
    if (!country)
        return tallies;
    for (auto* u = country->units.head; u; u = u->next) {
        // List nodes can be marked removed or hold no value while still linked, so both are tested
        // before use, here and in the pool.
        if (u->removed || !u->value)
            continue;
        for (auto* d = u->value->divisions.head; d; d = d->next)
            if (!d->removed && d->value)
                Add(tallies, *d->value, split);
    }
    for (auto* d = country->division_pool.head; d; d = d->next) {
        if (d->removed || !d->value)
            continue;
        if (d->value->flags[kFlagDormant] || d->value->IsStandAloneBrigade())
            continue;
        Add(tallies, *d->value, split);
    }
    return tallies;
}
