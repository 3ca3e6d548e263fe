// The path finders of each kind of movement: what each may enter and what its steps cost.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/PathFinder.h"

class CLandPathFinder : public CUnitPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
    bool IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal) override;
    float StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record) override;
    /** True when a province of the current path has no infrastructure at all. */
    virtual bool PathHasNoInfrastructure(int32_t ignored);

protected:
    bool Search(CUnit* mover, CProvince* start, CProvince* goal) override;
};

class CNavalPathFinder : public CUnitPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
    bool IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal) override;
    float StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record) override;

protected:
    bool Search(CUnit* mover, CProvince* start, CProvince* goal) override;
};

class CAirPathFinder : public CUnitPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
    bool IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal) override;
    float StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record) override;
    float EstimateCost(CUnit* mover, CProvince* node, CProvince* goal) override;
    /** Costs below 0 are possible (a negative building size or infrastructure above 1.4). */
    bool StepCostsNeverNegative() const override { return false; }
    /** No step of the map's records is short of 0, and the step goes into no province at war with
        the owner (that is not friendly to it) whose anti-air level is below 0. */
    bool StepIntoNeverNegative(CUnit* mover, CProvince* nb);

    /** A failed search keeps what proves its answer (see Search). */
    static constexpr bool kKeepsFailures = true;
    void KeepFailure(CUnit* mover, CProvince* start, CProvince* goal, const std::vector<CProvince*>& reached);
    /** Forgets every kept failure and kept path: the next requests all search. */
    static void ForgetFailures();
    /** The requests answered with a kept path (see Search), counted from the start. */
    static uint64_t KeptPathAnswers();
    /** The requests answered with a kept failure (see Search), counted from the start. */
    static uint64_t KeptFailureAnswers();

protected:
    bool Search(CUnit* mover, CProvince* start, CProvince* goal) override;

private:
    // Every record's step distance above 0, as the failure memo found for the search running.
    bool stepsAboveZero_ = false;
};

/** Moves that stay in friendly territory. */
class CFriendlyLandPathFinder : public CUnitPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
    bool IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal) override;
    float StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record) override;
    /** Costs below 0 are possible (a negative building size or infrastructure above 1.4). */
    bool StepCostsNeverNegative() const override { return false; }
};

/** A naval finder that may also head for an enemy port. */
class CNavalAttackPathFinder : public CNavalPathFinder {
public:
    bool IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal) override;
};

/** A country's sea routes; the country stores its identifier before each search. */
class CSeaRoutePathFinder : public CUnitPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
    uint32_t country = 0;
};

/** Sea distances for the naval distance table; never through the lake area. */
class CNavalDistancePathFinder : public CUnitPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
    bool IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal) override;
    float StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record) override;
    float EstimateCost(CUnit* mover, CProvince* node, CProvince* goal) override;

    /**
     * Keeps what the searches without a mover would compute again and again: each neighbour
     * record's step and the estimate between every two naval provinces. Only while the provinces'
     * terrain, records and centres stay as they are (the table's recalculation); the answers are
     * the same as without it.
     */
    void KeepFixedAnswers(int32_t navalCount);

    /** With kept answers and no mover, the search runs on arrays of its own (the same paths);
        false runs the shared loop over the provinces. */
    bool kept_search = true;

    /** A step the kept answers open: to a province, at a cost. */
    struct KeptStepTo {
        int32_t to;
        float cost;
    };
    /** The steps a search without a mover may take from a province, in record order and apart from
        the step back to its parent, while the kept answers hold them and no search runs. */
    bool KeptStepsFrom(int32_t province, const KeptStepTo*& begin, const KeptStepTo*& end) const;

protected:
    bool Search(CUnit* mover, CProvince* start, CProvince* goal) override;

private:
    /** The index of the record among the kept steps, or -1. */
    int64_t KeptStep(CUnit* mover, const CProvince* current, const CNeighbourRecord& record) const;
    int32_t KeptNavalIndex(const CProvince* p) const;
    /** The shared loop's steps on the kept answers: 1 found, 0 not found, -1 when only the
        shared loop can tell (then nothing was written). */
    int KeptSearch(CProvince* start, CProvince* goal);

    // What a search reads of every neighbour, apart from what it reads on a change.
    struct KeptNode {
        float cost;
        float estimate;
    };
    struct KeptLink {
        int32_t parent;
        int32_t place;  // in the open list, from 1; 0 when not in it
    };
    struct KeptOpenEntry {
        float key;
        int32_t id;
    };
    std::vector<uint32_t> keptFirst_;    // per province, its first open step in keptSteps_
    std::vector<KeptStepTo> keptSteps_;  // the open steps, apart from the step back to the parent
    std::vector<int32_t> keptNaval_;  // per province, KeptNavalIndex
    std::vector<KeptNode> keptNodes_;
    std::vector<KeptLink> keptLinks_;
    std::vector<KeptOpenEntry> keptHeap_;  // open list, entries from 1
    std::vector<int32_t> keptTouched_;
    const CProvince* keptArray_ = nullptr;
    bool keptSearchable_ = false;

    std::vector<size_t> firstStep_;  // per province, its first record's kept step
    std::vector<float> stepCost_;
    std::vector<uint8_t> stepOpen_;  // the step test apart from the step back to the parent
    std::vector<float> navalEstimate_;  // row: the goal's naval index; column: the node's
    int32_t navalCount_ = 0;
    bool kept_ = false;
};

/** Convoy routes; country = the convoy's owner. */
class CConvoyPathFinder : public CUnitPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
    float StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record) override;
    uint32_t country = 0;
};

/** The computer opponent's land finder: also keeps clear of enemy units on the way. */
class CAILandPathFinder : public CLandPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
};

class CAINavalPathFinder : public CNavalPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
};

/** Sea transport plans: over land, by sea, and ashore once. */
class CAITransportPathFinder : public CUnitPathFinder {
public:
    bool AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                    const CNeighbourRecord& record) override;
    bool IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal) override;
    float StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record) override;
    float EstimateCost(CUnit* mover, CProvince* node, CProvince* goal) override;
    void OnNodeReached(CProvince* node) override;
};
