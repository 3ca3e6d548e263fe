// The world map: offers broadcast events to every province record, and its drawing state.
#pragma once
#include <cstdint>

/** Set when the map must be drawn again. */
extern bool MapDirty;
/** Counts the changes that need a redraw. */
extern uint32_t MapGeneration;

void InvalidateMap();

class CCountry;
/** The map mode the player looks at and its parameter (a country index for the country modes). */
extern int32_t CurrentMapMode;
extern int32_t CurrentMapModeParameter;
/** Province colours for the map mode as the viewing country sees it (the local player's when null). */
void RecolorMap(CCountry* viewer, int32_t mapMode);
/** Recolourings so far. */
extern int32_t MapRecolorings;

class CKVEvent;

class CWorldMap {
public:
    virtual ~CWorldMap() = default;
    /** Every province in index order; stops at the first that answers 3. */
    virtual int32_t HandleEvent(CKVEvent* event);
};

extern CWorldMap* WorldMap;

/** Start-up's map: the province array, one record per row of the province definition table, and
 *  the tables read from the map folder (bounding boxes, adjacency, id grid). Never fails: what is
 *  missing is logged. */
bool LoadWorldMap();
/** Frees what LoadWorldMap made. */
void DestroyWorldMap();
