// What the trade route factors search with: the land route through one alliance, and the sea
// route a country keeps toward each partner.
#pragma once
#include <cstdint>
#include <map>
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

/** The sea search between two ports that a country's trade route takes. */
class CCountryPath : public CNavalPathFinder {
protected:
    /** The naval search with its hooks called directly: the route adds none of its own. */
    bool Search(CUnit* mover, CProvince* start, CProvince* goal) override;
};

/**
 * A country's sea routes, one for each partner reached only by sea, kept between days while their
 * ends stay: a route is made when its partner is first reached that way, so a country keeps
 * records only for the few partners it trades with over the sea.
 */
class CSeaRouteTable {
public:
    /** The route's provinces toward a partner slot, home port first; empty (and made) when none. */
    std::vector<CProvince*>& To(uint32_t partner) { return routes_[partner]; }
    /** The route toward a partner, null when none was made. */
    const std::vector<CProvince*>* Find(uint32_t partner) const
    {
        const auto it = routes_.find(partner);
        return it == routes_.end() ? nullptr : &it->second;
    }
    size_t Partners() const { return routes_.size(); }

private:
    // A node a route: a country's later routes leave the earlier ones where they are.
    std::map<uint32_t, std::vector<CProvince*>> routes_;
};
