// The King's measures on the map: squared distances between provinces and links between land masses.
#pragma once

#include "map/GraphNode.h"
#include "map/Province.h"

/** The squared distance between the two provinces' map positions, in f32. */
inline float SquaredMapDistance(const CProvince* a, const CProvince* b)
{
    const float dx = float(a->center_position[0]) - float(b->center_position[0]);
    const float dy = float(a->center_position[1]) - float(b->center_position[1]);
    return dx * dx + dy * dy;
}

/** The node has an edge to the other; false when either is missing. */
inline bool HasGraphEdgeTo(const CGraphNode* from, const CGraphNode* to)
{
    if (!from || !to)
        return false;
    CGraphEdgeList::Node* found = nullptr;
    from->edges.FindByTarget(found, to);
    return found != nullptr;
}
