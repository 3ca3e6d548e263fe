// A country's computer-opponent preferences.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CAIPrefs {
public:
    /** Sea areas its fleets avoid: their naval steps cost three times as much. */
    CLinkedList<int32_t> marked_sea_areas;
    /** Weights of a graph node when choosing who leads a component. */
    int32_t capital_node_weight = 0;
    int32_t other_node_weight = 0;
};
