// What the trade route factors search with: the land route through one alliance, and the sea
// route a country keeps toward each partner.
#pragma once
#include <cstdint>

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

protected:
    /** The naval search with its hooks called directly: the route adds none of its own. */
    bool Search(CUnit* mover, CProvince* start, CProvince* goal) override;
};
