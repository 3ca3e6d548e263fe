// The one A* search over the provinces and sea zones. The finder is itself the list that receives
// the path; its hooks decide what may be entered, what a step costs and how far the goal seems.
#pragma once
#include <cstdint>
#include <vector>

#include "core/BinaryHeap.h"
#include "core/LinkedList.h"
#include "map/Province.h"

class CUnit;

/** The search's shared open list: the smallest estimated total on top, the earlier entry on ties. */
class CPathOpenList final : public CBinaryHeap<CProvince*> {
public:
    static constexpr int32_t kCapacity = 10000;
    CPathOpenList() : CBinaryHeap<CProvince*>(kCapacity) {}
    bool Before(CProvince* a, CProvince* b) const override { return Earlier(a, b); }
    // The heap's own steps with the order inlined.
    void Push(CProvince* entry) { PushWith(entry, Earlier); }
    CProvince* Pop() { return PopWith(Earlier); }

private:
    static bool Earlier(CProvince* a, CProvince* b) { return a->path_estimate < b->path_estimate; }
};

extern CPathOpenList PathOpenList;

class CPathFinder : public CLinkedList<CProvince*> {
public:
    /** Hours of a move the mover cannot make at all (a speed of 0). */
    static constexpr int32_t kNoSpeedHours = 100000;

    CPathFinder() = default;

    // Hooks, in this order; the bodies here are the common unit rules.
    virtual bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                            const CNeighbourRecord& record);
    virtual bool IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal);
    virtual bool IsGoal(CUnit* mover, CProvince* goal, CProvince* node);
    virtual float StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record);
    virtual float EstimateCost(CUnit* mover, CProvince* node, CProvince* goal);
    virtual void OnNodeReached(CProvince* node);
    /** True when StepCost never returns a negative cost (NaN aside); the search then skips the
        neighbours that cannot improve. Override together with StepCost. */
    virtual bool StepCostsNeverNegative() const { return false; }
    /** True when the step into nb surely costs no less than 0 while StepCostsNeverNegative cannot
        say so for every step: the loop, run for exactly this finder, then skips that neighbour too
        when it cannot improve. Hidden, not overridden, by a finder that can tell (it has no side
        effects and reads no search field). */
    bool StepIntoNeverNegative(CUnit*, CProvince*) { return false; }
    /** True when the search loop, run for exactly this finder, hands a search that found no path
        to the finder's KeepFailure(mover, start, goal, reached) before it clears its fields. */
    static constexpr bool kKeepsFailures = false;

    /** True with the path from the start's successor to the goal in this list; false and empty otherwise. */
    bool FindPath(CUnit* mover, CProvince* start, CProvince* goal);

    /** Game hours of one step between neighbours. */
    int32_t GetStepTime(CUnit* unit, CProvince* from, CProvince* to, const CNeighbourRecord& record);
    /** Game hours from one province to another: one step when adjacent, else the sum over a found path. */
    int32_t GetTravelTime(CUnit* unit, CProvince* from, CProvince* to);

    /** Clears the search fields of every province the last search touched, from the start. */
    static void ResetSearch(CProvince* start);

protected:
    /** The search after an accepted request; a finder of a known type runs SearchAs itself. */
    virtual bool Search(CUnit* mover, CProvince* start, CProvince* goal);
    /** The search loop (map/PathFinderRules.h); kExact when this finder is exactly a Finder. */
    template <class Finder, bool kExact>
    bool SearchAs(CUnit* mover, CProvince* start, CProvince* goal);

    /** The record of from that makes to one step for the unit, or null. */
    static const CNeighbourRecord* FindStepRecord(CUnit* unit, CProvince* from, CProvince* to);
    /** False while an earlier search may have left search fields behind. */
    static bool SearchFieldsClear();

private:
    static void Touch(CProvince* p);
    /** Resets the search fields of the touched provinces and empties the open list. */
    static void EndSearch(CProvince* start);
    /** The provinces whose search fields the running search wrote, the start first. */
    static std::vector<CProvince*> touched_;
};

/** The unit finder: the common rules without changes. */
class CUnitPathFinder : public CPathFinder {
public:
    CUnitPathFinder() = default;
    bool StepCostsNeverNegative() const override { return true; }
};
