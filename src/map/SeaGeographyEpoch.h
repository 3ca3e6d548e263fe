// A count that moves whenever what a search with no mover reads of the map may have changed (the
// province array, a port, an ignored province, the graph): answers kept from such searches hold
// while it stands.
#pragma once
#include <cstdint>

extern uint32_t SeaGeographyEpoch;
