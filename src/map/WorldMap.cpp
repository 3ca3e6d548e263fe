#include "map/WorldMap.h"

#include <algorithm>
#include <cstdlib>

#include "core/BinaryFile.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "core/StartupSettings.h"
#include "country/LocalPlayer.h"
#include "graphics/Image.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "map/Building.h"
#include "map/Construction.h"
#include "map/LandscapeDecorations.h"
#include "map/MapDefinition.h"
#include "map/MapRenderer.h"
#include "map/MapTableBuilders.h"
#include "map/MapTables.h"
#include "map/MapTileDecoder.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "map/ProvinceEventReach.h"
#include "map/ProvinceIdRaster.h"
#include "map/ProvinceLoader.h"
#include "scenario/GameSession.h"

bool MapDirty = false;
uint32_t MapGeneration = 0;
CWorldMap* WorldMap = nullptr;

int32_t MapZoom = 0;
int32_t MapCenterX = 0, MapCenterY = 0;
int32_t MapOriginX = 0, MapOriginY = 0;
int32_t MapLastOriginX = -1, MapLastOriginY = -1;
CMapRect MapViewRect;
CMapViewSettings MapViewSettings;
CMapRect MapClipRect;
CMapRect MapAllowedRect{0, 0, kMapPixelWidth - 1, kMapPixelHeight - 1};
int32_t MapSelectedProvince = 0;
int32_t MapDrawnSelection = 0;
int32_t MapPushX = 0, MapPushY = 0;

namespace {

constexpr int32_t kHalfMapWidth = kMapPixelWidth / 2;

// The view image's size: the screen's, each raised to a multiple of 32, fixed at first use.
int32_t ViewImageWidth = 0;
int32_t ViewImageHeight = 0;

int32_t ScreenW() { return CScreen::backBuffer ? GetScreenWidth() : ScreenWidth; }
int32_t ScreenH() { return CScreen::backBuffer ? GetScreenHeight() : ScreenHeight; }
int32_t ViewWidth() { return MapViewRect.x1 - MapViewRect.x0; }
int32_t ViewHeight() { return MapViewRect.y1 - MapViewRect.y0; }

void RefreshOrigin() { CenterMapView(MapCenterX, MapCenterY); }

bool ShowsStandardPage() { return MapViewSettings.standard_page != 0; }

void FreeViewImage()
{
    delete MapViewImage;
    MapViewImage = nullptr;
    MapTileFlags.clear();
    MapTileColumns = MapTileRows = 0;
}

void EdgeScroll()
{
    if (MapViewSettings.scroll_lock || MapViewSettings.arrow_scroll_lock)
        return;
    const bool large = ScreenW() > 1024 || ScreenH() > 768;
    if (!ShowsStandardPage() && !large)
        return;
    const int32_t step = 32 << MapZoom;
    if (InputState && InputState->locked_cursor) {
        if (InputState->axis_x == -100)
            MapPushX = -step;
        else if (InputState->axis_x == 100)
            MapPushX = step;
        if (InputState->axis_y == -100)
            MapPushY = -step;
        else if (InputState->axis_y == 100)
            MapPushY = step;
        if (MapPushX != 0 || MapPushY != 0) {
            ScrollMapBy(MapPushX, MapPushY);
            MapPushX = MapPushY = 0;
        }
        return;
    }
    const CPoint mouse = InputState ? InputState->GetMousePosition() : MousePosition;
    const int32_t x = mouse.x + MapPushX;
    const int32_t y = mouse.y + MapPushY;
    const int32_t dx = x <= 0 ? -step : (x >= ScreenW() - 1 ? step : 0);
    const int32_t dy = y <= 0 ? -step : (y >= ScreenH() - 1 ? step : 0);
    ScrollMapBy(dx, dy);
    if (LocalPlayerCountry() && IsTutorialGame())
        ++MapViewSettings.tutorial_scroll_count;
    MapPushX = MapPushY = 0;
}

}  // namespace

uint32_t InvalidateMap()
{
    MapDirty = true;
    return ++MapGeneration;
}

CWorldMap::CWorldMap() : CDrawable("WorldMap") { CreateMapViewImage(); }

CWorldMap::~CWorldMap()
{
    delete minimap;
    delete dayOverlay;
}

int32_t CWorldMap::LoadFromScript(CStatementReader&) { return -2; }

namespace {

/** For the walk of the hour, a few provinces ahead: each owned province's hour reads its owner,
 *  controller and building slots, then its infrastructure's size and its air base's type, each line
 *  cold and waited on in turn (the records lie far apart, and the buildings apart from them). The
 *  requests read only what they fetch and change nothing. */
[[gnu::always_inline]] inline void PrefetchProvinceHour(int32_t i)
{
    if (i + 24 < ProvinceCount) {
        const CProvince& far = ProvinceArray[i + 24];
        __builtin_prefetch(&far.owner);
        __builtin_prefetch(&far.buildings[kBuildingInfrastructure]);
        __builtin_prefetch(&far.buildings[kBuildingAirBase]);
    }
    if (i + 10 < ProvinceCount) {
        const CProvince& near = ProvinceArray[i + 10];
        if (!near.owner)
            return;
        if (const CBuilding* infrastructure = near.buildings[kBuildingInfrastructure])
            __builtin_prefetch(&infrastructure->size);
        if (const CBuilding* base = near.buildings[kBuildingAirBase]) {
            __builtin_prefetch(&base->size);
            __builtin_prefetch(&base->type);
        }
    }
}

/** For the walk of the day, a few provinces ahead: each land province's day reads the type and
 *  sizes of every building slot, each its own object far from the province and from the others,
 *  and would wait on them one by one. The requests read only what they fetch and change nothing. */
[[gnu::always_inline]] inline void PrefetchProvinceDay(int32_t i)
{
    if (i + 16 < ProvinceCount) {
        const CProvince& far = ProvinceArray[i + 16];
        __builtin_prefetch(&far.buildings[1]);
        __builtin_prefetch(&far.buildings[kBuildingSlotCount - 1]);
    }
    if (i + 6 < ProvinceCount) {
        const CProvince& near = ProvinceArray[i + 6];
        for (int32_t type = 1; type < kBuildingSlotCount; ++type)
            if (const CBuilding* b = near.buildings[type]) {
                __builtin_prefetch(&b->size);
                __builtin_prefetch(&b->type);
            }
    }
}

}  // namespace

int32_t CWorldMap::HandleEvent(CKVEvent* event)
{
    if (ProvinceArray) {
        // Only the provinces that act on the type, still in id order; whether one acts is read
        // when its turn comes, as an earlier province's handling may change it.
        const uint16_t type = event->GetType();
        ProvinceEventReach reach = GetProvinceEventReach(type);
        // The world's tick clamps the control dates that lie after the clock; a frame's tick runs
        // the orders' bars. While no control date written since the last full walk lies after the
        // clock (each write notes its date), the clamp has nothing to do.
        const bool worldTick = IsWorldTick(event);
        const CGameDate* now = worldTick ? GetCurrentGameDate() : nullptr;
        const bool clampsNothing = worldTick && (!now || !LatestControlDate.IsAfter(*now));
        if (type == _CKVEVT_TIMER_TICK_LOOP_)
            reach = worldTick ? (clampsNothing ? ProvinceEventReach::kNone : ProvinceEventReach::kAll)
                              : ProvinceEventReach::kBuilding;
        // Those provinces act only on their orders: with no order in the world, none acts.
        if (reach == ProvinceEventReach::kBuilding && CConstruction::GetLiveCount() == 0)
            reach = ProvinceEventReach::kNone;
        const uint64_t notesBefore = ControlDateNotes;
        const bool hour = type == _CKVEVT_TIMER_HOUR_;
        const bool day = type == _CKVEVT_TIMER_DAY_;
        if (reach != ProvinceEventReach::kNone)
            for (int32_t i = 0; i < ProvinceCount; ++i) {
                if (hour)
                    PrefetchProvinceHour(i);
                else if (day)
                    PrefetchProvinceDay(i);
                CProvince& p = ProvinceArray[i];
                if ((reach == ProvinceEventReach::kOwned && !p.owner) ||
                    (reach == ProvinceEventReach::kBuilding && p.constructions.IsEmpty()))
                    continue;
                if (p.HandleEventOfType(event, type) == 3)
                    return 3;
            }
        // A full walk brought every control date to the clock at the latest; with no date written
        // meanwhile, the clock's date is the latest one.
        if (worldTick && !clampsNothing && now && ControlDateNotes == notesBefore)
            LatestControlDate = *now;
        if (worldTick)
            return 0;
    }
    switch (event->GetType()) {
    case _CKVEVT_TIMER_HOUR_:
        if (CurrentMapMode == 9) {
            RecolorMap(MapViewerId, 9);
            InvalidateMap();
        }
        break;
    case _CKVEVT_TIMER_MONTH_:
        RecolorMap(MapViewerId, CurrentMapMode);
        InvalidateMap();
        break;
    case _CKVEVT_REFRESHMAP_:
        RecolorMap(MapViewerId, CurrentMapMode);
        break;
    case _CKVEVT_GAME_STARTED_:
        delete dayOverlay;
        dayOverlay = new CVisual("gfx\\interface\\minimap_day.bmp");
        break;
    case _CKVEVT_TIMER_TICK_LOOP_:
        if (!IsWorldTick(event))
            EdgeScroll();
        break;
    default:
        break;
    }
    return 0;
}

int32_t CWorldMap::OnKeyUp(CKVEvent* event)
{
    if (!event || event->GetType() != _CKVEVT_KEYUP_)
        return 0;
    const uint32_t code = event->GetU32(14);
    if (code >= 1 && code <= 4) {
        if (!MapViewSettings.arrow_scroll_lock) {
            if (code == 1)
                MapPushY = -10000;
            else if (code == 2)
                MapPushY = 10000;
            else if (code == 3)
                MapPushX = -10000;
            else
                MapPushX = 10000;
        }
        if (LocalPlayerCountry() && IsTutorialGame())
            ++MapViewSettings.tutorial_scroll_count;
    } else if (code == 82) {
        if (MapViewImage)
            MapViewImage->ClearToColorKey();
        LoadColorScales(MapFolderPath("colorscales.csv").c_str(), MapColorScales);
        BuildMapColorTable();
    }
    return 0;
}

int32_t CWorldMap::OnMouseButton(CKVEvent* event)
{
    return minimap && event ? minimap->HandleEvent(event) : 0;
}

namespace {
// Set when a page that hides the map opens: the map draws one more frame, so the page's margins show
// it as it is and not the page that was open before.
bool MapDrawsOnceMore = false;
}  // namespace

void DrawMapOnceBehindPage() { MapDrawsOnceMore = true; }

bool MapDrawnThisFrame()
{
    // Behind pages at every screen size: this game's pages leave margins (and the top bar's date)
    // over the map, which would keep stale pixels if it stood still.
    return MapBehindPagesEnabled || MapViewSettings.standard_page || MapDrawsOnceMore;
}

int32_t CWorldMap::Draw(int32_t pass)
{
    if (!MapDrawnThisFrame())
        return 0;
    if (pass == 0) {
        RefreshOrigin();
        int32_t dx = MapOriginX - MapLastOriginX;
        if (dx > kHalfMapWidth)
            dx -= kMapPixelWidth;
        else if (dx < -kHalfMapWidth)
            dx += kMapPixelWidth;
        const int32_t dy = MapOriginY - MapLastOriginY;
        const int32_t sx = dx >> MapZoom, sy = dy >> MapZoom;
        MapClipRect = MapViewRect;
        if (MapDirty) {
            FlagAllMapTiles();
            RenderMapTiles(MapOriginX, MapOriginY);
            MapClipRect = CMapRect{MapViewRect.x0, MapViewRect.y0, MapViewRect.x0, MapViewRect.y0};
        } else if (std::abs(sx) < 128 && std::abs(sy) < 128) {
            if (dx != 0 || dy != 0) {
                ScrollMapImage(sx, sy);
                // What kept its pixels: the view less the uncovered side.
                if (sx > 0)
                    MapClipRect.x1 -= std::max(sx, 32);
                else if (sx < 0)
                    MapClipRect.x0 += std::max(-sx, 32);
                if (sy > 0)
                    MapClipRect.y1 -= std::max(sy, 32);
                else if (sy < 0)
                    MapClipRect.y0 += std::max(-sy, 32);
            }
        } else {
            RenderMapTiles(MapOriginX, MapOriginY);
        }
    } else if (pass == 2) {
        if (MapViewImage && CScreen::backBuffer)
            MapViewImage->CopyUnrolled(MapViewRect.x0, MapViewRect.y0, MapViewImage->origin_x, MapViewImage->origin_y,
                                       CScreen::backBuffer);
        for (size_t i = 0; i < ProvinceDrawOrder.size(); ++i) {
            const int32_t id = ProvinceDrawOrder[i];
            if (id >= 0 && id < ProvinceCount && IsProvinceOnScreen(id))
                ProvinceArray[id].DrawMapSymbols();
        }
    } else if (pass == 4) {
        for (size_t i = 0; i < ProvinceDrawOrder.size(); ++i) {
            const int32_t id = ProvinceDrawOrder[i];
            if (id >= 0 && id < ProvinceCount && IsProvinceOnScreen(id)) {
                DrawLandscapeDecorations(id);
                ProvinceArray[id].Draw();
            }
        }
    } else if (pass == 3) {
        MapLastOriginX = MapOriginX;
        MapLastOriginY = MapOriginY;
        MapDirty = false;
        MapDrawnSelection = MapSelectedProvince;
        if (ShowsStandardPage() && minimap)
            DrawMinimapWithView();
        MapDrawsOnceMore = false;
    }
    return 0;
}

void SetMapViewRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    MapViewRect = CMapRect{x0 & ~15, y0 & ~15, x1 & ~15, y1 & ~15};
    MapClipRect = MapViewRect;
}

void CreateMapViewImage()
{
    if (ViewImageWidth == 0) {
        // Held within what a screen can be, whatever size it was given.
        ViewImageWidth = (std::clamp(ScreenW(), 32, 8192) + 31) & ~31;
        ViewImageHeight = (std::clamp(ScreenH(), 32, 8192) + 31) & ~31;
    }
    SetMapViewRect(0, 0, ViewImageWidth, ViewImageHeight);
    FreeViewImage();
    MapViewImage = new CImage(ViewImageWidth, ViewImageHeight, 16, CImageBase::kSystem);
    MapTileColumns = ViewImageWidth / 32;
    MapTileRows = ViewImageHeight / 32;
    MapTileFlags.assign(static_cast<size_t>(MapTileColumns) * static_cast<size_t>(MapTileRows), 0);
}

void RecreateMapViewImage()
{
    FreeViewImage();
    CreateMapViewImage();
    InvalidateMap();
}

void SetMapZoom(int32_t zoom) { MapZoom = std::clamp(zoom, 0, 3); }

bool ZoomMapIn()
{
    if (MapZoom <= 0)
        return false;
    --MapZoom;
    InvalidateMap();
    ScrollMapBy(0, 0);
    return true;
}

bool ZoomMapOut()
{
    if (MapZoom >= 3 || ((kMapPixelWidth - 1) >> (MapZoom + 1)) <= ViewWidth())
        return false;
    ++MapZoom;
    InvalidateMap();
    ScrollMapBy(0, 0);
    return true;
}

bool CenterMapView(int32_t x, int32_t y)
{
    if (MapDefinition.IsSet()) {
        const int32_t x0 = MapDefinition.top.x, y0 = MapDefinition.top.y;
        const int32_t x1 = MapDefinition.bottom.x, y1 = MapDefinition.bottom.y;
        if (x0 <= x1) {
            x = std::clamp(x, x0, x1);
        } else {
            // A window across the date line: the gap snaps to the nearer edge.
            x = WrapMapX(x);
            if (x > x1 && x < x0 - 1000)
                x = x1;
            if (x > x1 + 1000 && x < x0)
                x = x0;
        }
        y = y < y0 ? y0 : (y > y1 ? y1 : y);
    } else {
        x = WrapMapX(x);
        y = y < MapAllowedRect.y0 ? MapAllowedRect.y0 : (y > MapAllowedRect.y1 ? MapAllowedRect.y1 : y);
    }
    MapCenterX = x;
    MapCenterY = y;
    const int32_t mask = ~((32 << MapZoom) - 1);
    MapOriginX = WrapMapX(x - ((ViewWidth() >> 1) << MapZoom)) & mask;
    MapOriginY = (y - ((ViewHeight() >> 1) << MapZoom)) & mask;
    return true;
}

bool ScrollMapBy(int32_t dx, int32_t dy) { return CenterMapView(MapCenterX + dx, MapCenterY + dy); }

void ScreenToMapPosition(CPoint* out, int32_t sx, int32_t sy)
{
    RefreshOrigin();
    int32_t x = ((sx - MapViewRect.x0) << MapZoom) + MapOriginX;
    int32_t y = ((sy - MapViewRect.y0) << MapZoom) + MapOriginY;
    x = WrapMapX(x);
    if (y < 0)
        y = 0;
    if (y >= kMapPixelHeight)
        y = kMapPixelHeight;
    out->x = x;
    out->y = y;
}

namespace {

CPoint ScreenPositionOf(int32_t x, int32_t y)
{
    RefreshOrigin();
    int32_t d = (x < 0 ? x + kMapPixelWidth : x) - MapOriginX;
    if (d < -kHalfMapWidth)
        d += kMapPixelWidth;
    return CPoint{(d >> MapZoom) + MapViewRect.x0, MapViewRect.y0 + ((y - MapOriginY) >> MapZoom)};
}

}  // namespace

bool MapToScreenPosition(int32_t x, int32_t y, CPoint* out)
{
    *out = ScreenPositionOf(x, y);
    return out->x >= 0 && out->y >= 0 && out->x < ScreenW() && out->y < ScreenH();
}

void MapToScreenClamped(int32_t x, int32_t y, CPoint* out)
{
    *out = ScreenPositionOf(x, y);
    out->x = std::max(out->x, 0);
    out->y = std::max(out->y, 0);
}

bool MapToViewPosition(int32_t x, int32_t y, CPoint* out)
{
    const CPoint p = ScreenPositionOf(x, y);
    out->x = p.x - MapViewRect.x0;
    out->y = p.y - MapViewRect.y0;
    return out->x >= 0 && out->x < ViewWidth() && out->y >= 0 && out->y < ViewHeight();
}

void GetViewOrigin(CPoint* out) { *out = CPoint{MapOriginX, MapOriginY}; }

bool IsProvinceOnScreen(int32_t id)
{
    if (!ProvinceArray || id < 0 || id >= ProvinceCount)
        return false;
    const int32_t* box = ProvinceArray[id].bounding_box;
    const CPoint tl = ScreenPositionOf(box[0], box[1]);
    if (tl.x > ScreenW() || tl.y > ScreenH())
        return false;
    const CPoint br = ScreenPositionOf(box[2], box[3]);
    if (br.x < 256 && br.y < 768)
        return false;
    return br.y >= 0;
}

void GetProvinceCenter(CPoint* out, int32_t id)
{
    if (id == -1)
        id = 1;
    if (!ProvinceArray || id < 0 || id >= ProvinceCount) {
        *out = CPoint{};
        return;
    }
    const int32_t* b = ProvinceArray[id].bounding_box;
    *out = CPoint{(b[2] - b[0]) / 2 + b[0], (b[3] - b[1]) / 2 + b[1]};
}

int32_t GetProvinceIdAt(int32_t x, int32_t y)
{
    if (x < 0 || x > kMapPixelWidth - 1 || y < 0 || y > kMapPixelHeight - 1)
        return 0;
    const int32_t id = MapTileDecoder.GetIdAt(x, y, MapZoom);
    if (ProvinceArray && id >= 0 && id < ProvinceRecordCount && ProvinceArray[id].ignored)
        return 0;
    return id;
}

bool SelectProvinceAtScreen(int32_t sx, int32_t sy)
{
    CPoint p;
    ScreenToMapPosition(&p, sx, sy);
    return SetSelectedProvince(GetProvinceIdAt(p.x, p.y));
}

bool SetSelectedProvince(int32_t id)
{
    // Border pseudo-provinces and ids past the table are refused like 0.
    if (id < 1 || id >= ProvinceCount || id == MapSelectedProvince || !ProvinceArray ||
        ProvinceArray[id].terrain == TERRAIN_NONE)
        return false;
    MapSelectedProvince = id;
    RecolorMap(MapViewerId, CurrentMapMode);
    InvalidateMap();
    return true;
}

void ClearSelectedProvince()
{
    if (MapSelectedProvince == 0)
        return;
    InvalidateMap();
    MapSelectedProvince = 0;
    RecolorMap(MapViewerId, CurrentMapMode);
}

void ResetAllowedMapRect() { MapAllowedRect = CMapRect{0, 0, kMapPixelWidth - 1, kMapPixelHeight - 1}; }

void MarkAllProvincesForSymbols()
{
    if (ProvinceArray)
        for (int32_t i = 0; i < ProvinceCount; ++i)
            ProvinceArray[i].show_symbols = 1;
}

namespace {

void FreeTileSheet()
{
    delete MapTileSheet;
    MapTileSheet = nullptr;
    MapTilePalette = nullptr;
    MapTilePlacement.clear();
}

void LoadTileSheet()
{
    FreeTileSheet();
    const std::string sheet = MapFolderPath("tiles.bmp");
    if (!FileExists(sheet.c_str()))
        return;
    MapTileSheet = new CBitmap();
    if (!MapTileSheet->Load(sheet.c_str()) || MapTileSheet->bits_per_pixel != 8 || !MapTileSheet->pixels) {
        LogDebug("\tERROR : %s is not an 8-bit bitmap; the map is drawn without it.\n", sheet.c_str());
        ++ExternalErrorCount;
        FreeTileSheet();
        return;
    }
    MapTilePalette = GetPalette("tile.bmp");
    // A missing or short table leaves the rest of the placements at cell (0, 0).
    MapTilePlacement.assign(kMapTilePlacementEntries, 0);
    const std::string index = MapFolderPath("index.tbl");
    CBinaryFile file(index.c_str(), "rb");
    if (file.TakeError())
        return;
    std::vector<uint8_t> bytes(kMapTilePlacementEntries * 4, 0);
    file.Read(bytes.data(), bytes.size());
    file.TakeError();
    for (size_t i = 0; i < kMapTilePlacementEntries; ++i)
        MapTilePlacement[i] = static_cast<uint32_t>(bytes[i * 4]) | (static_cast<uint32_t>(bytes[i * 4 + 1]) << 8) |
                              (static_cast<uint32_t>(bytes[i * 4 + 2]) << 16) |
                              (static_cast<uint32_t>(bytes[i * 4 + 3]) << 24);
}

}  // namespace

bool LoadWorldMap()
{
    // The definition table has a header line, then one row per province from id 0 on.
    int32_t rows = 0;
    {
        CExcelFile table(ProvinceFile);
        rows = table.CountLines();
    }
    if (rows < 2) {
        LogDebug("\tERROR : %s holds no provinces!\n", ProvinceFile);
        ++ExternalErrorCount;
    }
    CreateProvinceArray(rows - 1);
    if (!MapViewImage)
        CreateMapViewImage();
    // Bounding boxes, adjacency, the id grid.
    LoadWorldMapTables();
    MapTileDecoder.LoadLightMaps();
    LoadColorScales(MapFolderPath("colorscales.csv").c_str(), MapColorScales);
    // The provinces draw into the screen's back buffer once the screen offers it as an image.
    if (WorldMap) {
        delete WorldMap->minimap;
        WorldMap->minimap = new CMinimap();
        delete WorldMap->dayOverlay;
        WorldMap->dayOverlay = nullptr;
    }
    RecolorMap(0, 1);
    BuildMapColorTable();
    LoadTileSheet();
    return true;
}

void DestroyWorldMap()
{
    FreeTileSheet();
    MapTileDecoder.FreeLightMaps();
    FreeLandscapeDecorations();
    DestroyProvinceArray();
    FreeNavalDistances();
    // The selection names a province of the map that goes: the next game starts with none.
    MapSelectedProvince = 0;
    MapDrawnSelection = 0;
    if (WorldMap) {
        delete WorldMap->minimap;
        WorldMap->minimap = nullptr;
        delete WorldMap->dayOverlay;
        WorldMap->dayOverlay = nullptr;
    }
    FreeViewImage();
    // The next game's map starts unselected in mode 0, as the program's start has it.
    MapSelectedProvince = 0;
    MapDrawnSelection = 0;
    MapPushX = MapPushY = 0;
    ResetMapModes();
}
