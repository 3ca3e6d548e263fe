// What the trade route factors search with: the land route through one alliance, and the sea
// route a country keeps toward each partner.
#pragma once
#include <cstdint>
#include <vector>

#include "map/GraphSearch.h"
#include "map/PathFinders.h"

/** Passable land is held by a controller of the searching country's alliance (or of none, as it is). */
class AllianceRouteCost : public CGraphCostFunctor {
public:
    using CGraphCostFunctor::CGraphCostFunctor;
    float Cost(CGraphNode* node) override;
    virtual int32_t GetTypeNumber() const { return 26; }
};

/** A sea route from a home port to a partner's port, kept between days while its ends stay. */
class CCountryPath : public CNavalPathFinder {
public:
    /** The country whose route it is. */
    uint32_t owner_id = 0;

    /** The route's provinces in its order, read from the list again whenever the list changed. */
    const std::vector<CProvince*>& Provinces();
    /** Whether the route runs from `from` to `to`; false when empty. */
    bool Joins(const CProvince* from, const CProvince* to);

protected:
    /** The naval search with its hooks called directly: the route adds none of its own. */
    bool Search(CUnit* mover, CProvince* start, CProvince* goal) override;

private:
    // Every change to the list either counts a removal or adds a node, so the same removals and
    // count mean the same nodes as when they were read.
    std::vector<CProvince*> provinces_;
    uint32_t provinces_removals_ = 0;
    int32_t provinces_count_ = 0;
};
