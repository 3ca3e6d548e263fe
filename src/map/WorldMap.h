// The world map: the map view (zoom, centre, origin), conversions between screen and map
// positions, the selected province, scrolling, the broadcast of events to the provinces, and the
// four draw passes. Its state is module state shared with the renderer and the map modes.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Point.h"
#include "graphics/Drawable.h"
#include "map/Minimap.h"

class CKVEvent;
class CVisual;

struct CMapRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/** Set when the map must be drawn again. */
extern bool MapDirty;
/** Counts the marks. */
extern uint32_t MapGeneration;
/** Marks the map for redrawing; answers the new generation. */
uint32_t InvalidateMap();

/** The view: zoom shift 0..3, centre and origin in map pixels, the origin drawn last. */
extern int32_t MapZoom;
extern int32_t MapCenterX, MapCenterY;
extern int32_t MapOriginX, MapOriginY;
extern int32_t MapLastOriginX, MapLastOriginY;
/** On the screen, multiples of 16; its copy clips the draw passes. */
extern CMapRect MapViewRect;
/** What the local player's screen shows of the map: the screen sets it, the map's scrolling and
 *  drawing read it. Back to these values whenever a player's screen is made or goes. */
struct CMapViewSettings {
    /** Map layers shown. Bit 0x10: construction orders. */
    uint32_t layer_mask = 0;
    /** The sidebar shows one of its standard pages (the map is drawn behind it). */
    uint8_t standard_page = 1;
    /** The two map-scroll locks; the second also blocks the arrow keys. */
    uint8_t scroll_lock = 0;
    uint8_t arrow_scroll_lock = 0;
    /** Scroll steps the tutorial counts. */
    int32_t tutorial_scroll_count = 0;
};
extern CMapViewSettings MapViewSettings;
extern CMapRect MapClipRect;
extern CMapRect MapAllowedRect;
extern int32_t MapSelectedProvince;
extern int32_t MapDrawnSelection;
/** The pending scroll push of the arrow keys. */
extern int32_t MapPushX, MapPushY;

/** The map mode (0..18), its display flags and the viewing country. */
extern int32_t CurrentMapMode;
extern uint32_t MapDisplayFlags;
extern uint32_t MapViewerId;
/** Per province: the human player's convoys whose routes pass it. */
extern std::vector<int32_t> MapConvoyCounts;
/** Colours of the custom mode by province, filled by the window that asks for it. */
extern std::vector<int32_t> MapCustomColors;
/** Areas and regions marked for the mission window that asked (modes 13 and 15), by index. */
extern std::vector<uint8_t> MapMarkedAreas;
extern std::vector<uint8_t> MapMarkedRegions;
/** Recolourings so far. */
extern int32_t MapRecolorings;
/** Colours every province for the mode as the viewer sees it (the human player's country when
 * the id names no country). */
void RecolorMap(uint32_t viewerId, int32_t mapMode);
/** Mode 5's question, set at start-up by the deploy page: whether the human player's object to
 *  deploy may go to the province without a unit. Null: no province offers a place. */
extern bool (*MapDeployTargetTest)(int32_t province);
/** Back to the start's mode 0 without flags, viewer or marks: a game's map leaves nothing for the next. */
void ResetMapModes();


/** Whether the map draws itself: not behind a page that hides it, whose margins then keep their pixels. */
bool MapDrawnThisFrame();
/** The map draws in the next frame although the page hides it. */
void DrawMapOnceBehindPage();

class CWorldMap : public CDrawable {
public:
    CWorldMap();
    ~CWorldMap() override;
    /** Every province in index order, stopping at the first that answers 3; then the map's own
     * handling by type. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** Pass 0 renders, 2 blits and draws symbols, 4 the provinces' overlays, 3 ends the frame. */
    int32_t Draw(int32_t pass) override;
    /** Arrow keys set the push; "R" reloads the colours. Answers 0. */
    virtual int32_t OnKeyUp(CKVEvent* event);
    /** Mouse buttons no window took: the minimap's. */
    int32_t OnMouseButton(CKVEvent* event);

    CMinimap* minimap = nullptr;
    /** The day band, "gfx\interface\minimap_day.bmp", made at every game start. */
    CVisual* dayOverlay = nullptr;
};

extern CWorldMap* WorldMap;

/** Start-up's map, in the loader's order; never fails. */
bool LoadWorldMap();
/** Frees what LoadWorldMap made, and the view image. */
void DestroyWorldMap();
void CreateMapViewImage();
void RecreateMapViewImage();
void SetMapViewRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

void SetMapZoom(int32_t zoom);
bool ZoomMapIn();
bool ZoomMapOut();
bool CenterMapView(int32_t x, int32_t y);
bool ScrollMapBy(int32_t dx, int32_t dy);
void ScreenToMapPosition(CPoint* out, int32_t sx, int32_t sy);
bool MapToScreenPosition(int32_t x, int32_t y, CPoint* out);
void MapToScreenClamped(int32_t x, int32_t y, CPoint* out);
bool MapToViewPosition(int32_t x, int32_t y, CPoint* out);
void GetViewOrigin(CPoint* out);
bool IsProvinceOnScreen(int32_t id);
void GetProvinceCenter(CPoint* out, int32_t id);
int32_t GetProvinceIdAt(int32_t x, int32_t y);
bool SelectProvinceAtScreen(int32_t sx, int32_t sy);
bool SetSelectedProvince(int32_t id);
void ClearSelectedProvince();
void ResetAllowedMapRect();
void MarkAllProvincesForSymbols();
