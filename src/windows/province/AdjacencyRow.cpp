/*
 * Draws one neighbour in an adjacency list, answers a click on it and words its tooltip. The row
 * keeps a province id instead of a pointer and looks the province up on each draw and click, so an
 * id that finds nothing leaves the row blank. The open sidebar page decides the layout: width,
 * name length and icon offset follow OnSeaZonePage at the moment they are asked for.
 */
#include "windows/province/AdjacencyRow.h"

#include <cstring>

#include "core/Format.h"
#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"

namespace {

bool AdjIsSea(int32_t terrain) { return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER; }

const char* AdjNameOf(int32_t id)
{
    const CProvince* p = ProvinceAt(id);
    return p ? p->GetName() : "";
}

}  // namespace

CAdjacencyRow::CAdjacencyRow(int32_t provinceId, int32_t connectionKind)
    : province_id(provinceId), connection_kind(connectionKind)
{
    connection_icon = new CVisual("gfx\\interface\\icon_adjacency.bmp");
    connection_icon->SetFrameCount(5);
    // The strip has five frames, so a kind outside 0 to 4 falls back to the first: kind 7 shows
    // frame 0.
    connection_icon->SetFrame(connectionKind >= 0 && connectionKind < 5 ? connectionKind : 0);
    combat_icon = new CVisual("gfx\\interface\\icon_combat.bmp");
}

CAdjacencyRow::~CAdjacencyRow()
{
    delete connection_icon;
    delete combat_icon;
}

bool CAdjacencyRow::OnSeaZonePage() { return HumanCountry && HumanCountry->sidebar_page == 1; }

int32_t CAdjacencyRow::GetWidth() const { return OnSeaZonePage() ? 196 : 76; }

int32_t CAdjacencyRow::NameLength() { return OnSeaZonePage() ? 26 : 6; }

int32_t CAdjacencyRow::HandleEvent(CKVEvent* event)
{
    if (ui::EventType(event) != _CKVEVT_MOUSELBUP_ || !ContainsPoint(ui::EventX(event), ui::EventY(event)))
        return 0;
    CProvince* neighbour = ProvinceAt(province_id);
    // A click on a row without a province still answers 3, as a handled click does, though nothing
    // gets selected.
    if (!neighbour)
        return 3;
    SetSelectedProvince(province_id);
    CenterMapView(neighbour->center_position[0], neighbour->center_position[1]);
    InvalidateMap();
    // Page 1 is the one OnSeaZonePage tests for, so ocean and river neighbours open there and the
    // rest on page 4.
    if (HumanCountry)
        HumanCountry->ShowSidebarWindow(AdjIsSea(neighbour->terrain) ? 1 : 4);
    return 3;
}

int32_t CAdjacencyRow::Draw(int32_t argument)
{
    (void)argument;
    const CProvince* neighbour = ProvinceAt(province_id);
    if (!neighbour)
        return 0;
    const int32_t offset = OnSeaZonePage() ? 120 : 0;
    // strncpy writes no terminator when the name fills the limit; the zeroed buffer supplies it.
    // At most 26 of the 32 bytes are copied, and a limit of 32 or more would lose the closing
    // zero.
    char name[32] = {};
    std::strncpy(name, neighbour->GetName(), size_t(NameLength()));
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp"))
        font->DrawText(name, x, y, CScreen::backBuffer,
                       selected ? RgbToPixel16(208, 232, 248) : RgbToPixel16(255, 255, 255));
    connection_icon->SetTarget(CScreen::backBuffer);
    connection_icon->DrawAt(x + offset + 40, y);
    if (neighbour->HasCombat()) {
        combat_icon->SetTarget(CScreen::backBuffer);
        combat_icon->DrawAt(x + offset + 48, y + 2);
    }
    return 0;
}

const char* CAdjacencyRow::GetTooltipText1(int32_t px, int32_t py)
{
    (void)px, (void)py;
    // The buffer is shared by the rows, so the returned text holds only until the next call.
    static char text[512];
    const int32_t shown = MapSelectedProvince;
    const CProvince* s = ProvinceAt(shown);
    // The crossing's province comes from the last record for this neighbour.
    int32_t through = 0;
    if (s)
        for (const CNeighbourRecord& r : s->neighbours)
            if (r.id == province_id)
                through = r.through;
    const char* n = AdjNameOf(province_id);
    const char* sName = AdjNameOf(shown);
    const char* t = AdjNameOf(through);
    // The argument order differs by kind: the neighbour comes first for normal and impassable
    // crossings, the shown province first for the rest. The placeholders of each text must follow
    // it.
    switch (connection_kind) {
    case kConnectionNormal: FormatText(text, sizeof text, TextDB.GetText("ADJ_NORMAL"), n); break;
    case kConnectionRiver: FormatText(text, sizeof text, TextDB.GetText("ADJ_RIVER"), sName, n); break;
    case kConnectionSea: FormatText(text, sizeof text, TextDB.GetText("ADJ_SEA"), sName, n, t); break;
    case kConnectionCanal: FormatText(text, sizeof text, TextDB.GetText("ADJ_CANAL"), sName, n, t); break;
    case kConnectionImpassable: FormatText(text, sizeof text, TextDB.GetText("ADJ_IMPASS"), n, sName); break;
    default: return nullptr;
    }
    return text;
}
