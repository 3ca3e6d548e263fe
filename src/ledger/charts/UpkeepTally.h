// What the player's divisions cost to keep, added up per slice of the upkeep charts: the whole
// forces by branch, or one branch by base type.
#pragma once
#include <cstdint>
#include <vector>

class CCountry;
class CDivision;

/** One slice's count and sums, all from zero on every fill. */
struct UpkeepTally {
    int32_t count = 0;
    float supply = 0.0f;
    float fuel = 0.0f;
    float manpower = 0.0f;
};

/** kBranches: army, navy, air force; the others one slice per base type of their range. */
enum class UpkeepSplit : int32_t { kBranches, kArmy, kNavy, kAir };

/** The first base type of the split's range and the number of its slices (3 for the branches). */
int32_t UpkeepFirstType(UpkeepSplit split);
int32_t UpkeepSliceCount(UpkeepSplit split);

/** The slice a division adds to, or -1 when the split leaves it out. */
int32_t UpkeepSlice(const CDivision& division, UpkeepSplit split);

/** The divisions of the country's map units (dormant or not), then its pool's that are neither dormant
 *  nor stand-alone brigades, each added to at most one slice. Null gives all slices zero. */
std::vector<UpkeepTally> TallyUpkeep(const CCountry* country, UpkeepSplit split);
