// A country's computer-opponent preferences.
#pragma once
#include <cstdint>

#include "ai/FlagSet.h"
#include "core/LinkedList.h"

class CAIPrefs {
public:
    /** Sea areas its fleets avoid: their naval steps cost three times as much. */
    CLinkedList<int32_t> marked_sea_areas;
    /** Weights of a graph node when choosing who leads a component. */
    int32_t capital_node_weight = 0;
    int32_t other_node_weight = 0;
    /** The flags of the AI file's `flags` section, the country's own flag set. */
    CFlagSet flags;
    /** The file's `switch` key: the country picks its AI file again every new year. */
    uint8_t switch_flag = 0;
};
