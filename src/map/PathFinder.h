// The one A* search over the provinces and sea zones. The finder is itself the list that receives
// the path; its hooks decide what may be entered, what a step costs and how far the goal seems.
#pragma once
#include <cstdint>

#include "core/BinaryHeap.h"
#include "core/LinkedList.h"

class CProvince;
class CUnit;
struct CNeighbourRecord;

/** The search's shared open list: the smallest estimated total on top, the earlier entry on ties. */
class CPathOpenList : public CBinaryHeap<CProvince*> {
public:
    static constexpr int32_t kCapacity = 10000;
    CPathOpenList() : CBinaryHeap<CProvince*>(kCapacity) {}
    bool Before(CProvince* a, CProvince* b) const override;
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

    /** True with the path from the start's successor to the goal in this list; false and empty otherwise. */
    bool FindPath(CUnit* mover, CProvince* start, CProvince* goal);

    /** Game hours of one step between neighbours. */
    int32_t GetStepTime(CUnit* unit, CProvince* from, CProvince* to, const CNeighbourRecord& record);
    /** Game hours from one province to another: one step when adjacent, else the sum over a found path. */
    int32_t GetTravelTime(CUnit* unit, CProvince* from, CProvince* to);

    /** Clears the search fields of every province the last search touched, from the start. */
    static void ResetSearch(CProvince* start);

protected:
    /** True when StepCost never returns a negative cost (NaN aside); the search then skips the
        neighbours that cannot improve. Override together with StepCost. */
    virtual bool StepCostsNeverNegative() const { return false; }

    /** The record of from that makes to one step for the unit, or null. */
    static const CNeighbourRecord* FindStepRecord(CUnit* unit, CProvince* from, CProvince* to);
};

/** The unit finder: the common rules without changes. */
class CUnitPathFinder : public CPathFinder {
public:
    CUnitPathFinder() = default;

protected:
    bool StepCostsNeverNegative() const override { return true; }
};
