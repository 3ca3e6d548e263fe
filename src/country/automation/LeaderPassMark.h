// What the computer's last leader pass read, kept to tell whether the next would do the same.
#pragma once
#include <cstdint>
#include <vector>

class CLeader;

/** A listed leader as the pass reads it (the ratings aside). */
struct CLeaderPassEntry {
    const CLeader* leader = nullptr;
    uint32_t traits = 0;
    int32_t rank = 0;
    int32_t category = 0;
    int32_t skill = 0;
    /** Active, dormant, and its rank's year come. */
    uint32_t marks = 0;
    bool operator==(const CLeaderPassEntry&) const = default;
};

/** Set by a pass that sent nothing, weighed no leader against a unit and met no unit that another
 *  country controls: such a pass reads only these marks, the units' commanders, controllers and
 *  divisions, and the commanders' ranks, skills and traits. */
struct CLeaderPassMark {
    bool quiet = false;
    /** The passes passed over since (for the tests). */
    uint32_t passedOver = 0;
    uint64_t inputs = 0;
    uint64_t world = 0;
    uint64_t hqChanges = 0;
    int32_t units = 0;
    uint32_t unitRemovals = 0;
    int32_t year = 0;
    bool computer = false;
    float ratios[9] = {};
    std::vector<CLeaderPassEntry> leaders;
};
