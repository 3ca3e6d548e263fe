// The world map's drawing state that the rest of the game marks.
#pragma once
#include <cstdint>

/** Set when the map must be drawn again. */
extern bool MapDirty;
/** Counts the changes that need a redraw. */
extern uint32_t MapGeneration;

void InvalidateMap();
