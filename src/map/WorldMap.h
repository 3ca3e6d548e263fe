// The world map: offers broadcast events to every province record; its drawing state that the rest
// of the game marks.
#pragma once
#include <cstdint>

class CKVEvent;

class CWorldMap {
public:
    virtual ~CWorldMap() = default;
    /** Every province in index order; stops at the first that answers 3. */
    virtual int32_t HandleEvent(CKVEvent* event);
};

extern CWorldMap* WorldMap;

/** Set when the map must be drawn again. */
extern bool MapDirty;
/** Counts the changes that need a redraw. */
extern uint32_t MapGeneration;

void InvalidateMap();
