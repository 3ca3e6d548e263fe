/*
 * Shows the sea zone that MapSelectedProvince names, reading the selection afresh on every call
 * rather than keeping a province pointer. Activate does the costly work for a new selection: it
 * refills both lists, loads the picture and, for a strait, the shield of the guard's controller.
 * Draw then places and paints these parts, and the positions it sets are the ones the tooltip
 * methods test against. HandleEvent offers input to the unit list, then the neighbour list, then
 * the base page, and rebuilds the unit rows when one has lost its unit.
 */
#include "windows/province/SeaZoneWindow.h"

#include <cstdio>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/StartupSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/ListBox.h"
#include "ui/SidebarPageMakers.h"
#include "units/Unit.h"
#include "windows/province/AdjacencyRow.h"
#include "windows/units/UnitRow.h"

namespace {

constexpr int32_t kMaxSeaNeighbours = 9;

// Gives null when the selection is not a valid province id, so callers test the result before
// using it. It does not check that the province is water.
const CProvince* SelectedSeaZone()
{
    return IsValidProvinceId(MapSelectedProvince) ? GetProvince(uint32_t(MapSelectedProvince)) : nullptr;
}

}  // namespace

// The movement rules' table, not a copy.
int32_t CSeaZoneWindow::GetStraitGuardProvince(int32_t seaZone) { return CProvince::GetStraitGuardProvince(seaZone); }

CSeaZoneWindow::CSeaZoneWindow(CHumanCountry* owner) : CSidebarWindow(owner)
{
    picture = new CVisual("gfx\\interface\\ill_prov_sea.bmp");
    overlay = new CVisual("gfx\\interface\\ill_sea_overlay.bmp");
    units = new CListBox(230, 370, 0, 0);
    units->SetTarget(CScreen::backBuffer);
    strait_indicator = new CVisual("gfx\\interface\\straits_indicator.bmp");
    strait_indicator->SetFrameCount(2);
    strait_indicator->solid = 1;
    // Parked off screen so that the tooltip hit test cannot find it before Draw has placed it.
    strait_indicator->SetPosition(-1000, -1000);
    guard_shield = new CVisual();
    neighbours = new CListBox(224, 504, 0, 0);
    neighbours->SetTarget(CScreen::backBuffer);
}

CSeaZoneWindow::~CSeaZoneWindow()
{
    delete guard_shield;
    delete strait_indicator;
    DeleteRows(units);
    delete units;
    delete picture;
    DeleteRows(neighbours);
    delete neighbours;
    delete overlay;
}

void CSeaZoneWindow::DeleteRows(CListBox* list)
{
    list->DeleteRows();
}

// The old rows go first, so with no valid selection the list simply ends up empty. Units of other
// countries in the zone get no row.
void CSeaZoneWindow::RefillUnits()
{
    DeleteRows(units);
    if (const CProvince* sea = SelectedSeaZone())
        for (auto* n = sea->units.head; n; n = n->next)
            if (n->value && owner && n->value->GetOwner() == owner)
                units->AddTail(new CUnitRow(n->value, units));
    units->ScrollToTop();
}

// The result is the caller's own buffer and lives only as long as that does. Zone 397 without a
// custom map gives gfx\interface\ill_prov_397.bmp; if that file is missing, the general sea
// picture overwrites the name in the same buffer, for custom maps too.
const char* CSeaZoneWindow::ChoosePicture(int32_t seaZone, char* out, size_t size)
{
    // FileExists looks in the mod folder first.
    if (CustomMapLoaded)
        std::snprintf(out, size, "%s\\gfx\\ill_prov_%d.bmp", MapFolder, seaZone);
    else
        std::snprintf(out, size, "gfx\\interface\\ill_prov_%d.bmp", seaZone);
    if (!FileExists(out))
        std::snprintf(out, size, "%s", "gfx\\interface\\ill_prov_sea.bmp");
    return out;
}

void CSeaZoneWindow::Activate()
{
    const CProvince* sea = SelectedSeaZone();
    if (owner)
        owner->saved_selected_province = MapSelectedProvince;
    RefillUnits();
    DeleteRows(neighbours);
    if (sea) {
        int32_t listed = 0;
        // Bounded by both the stated count and the real size of the vector, so a count larger than
        // the vector cannot read past its end.
        for (int32_t k = 0; k < sea->neighbour_count && k < int32_t(sea->neighbours.size()); ++k) {
            const CNeighbourRecord& record = sea->neighbours[size_t(k)];
            if (!IsValidProvinceId(record.id))
                continue;
            const CProvince* next = GetProvince(uint32_t(record.id));
            if (!next->IsWater() || next->ignored)
                continue;
            // The page's neighbour rows are 196 wide with names of 26 characters.
            neighbours->AddTail(new CAdjacencyRow(record.id, record.kind));
            // Counted after the filters, so land, ignored and invalid neighbours do not use up
            // places: with 4 land and 10 sea neighbours, the first 9 sea zones are listed.
            if (++listed == kMaxSeaNeighbours)
                break;
        }
        char path[512];
        delete picture;
        picture = new CVisual(ChoosePicture(int32_t(sea->identifier), path, sizeof path));
        const int32_t guard = GetStraitGuardProvince(int32_t(sea->identifier));
        if (IsValidProvinceId(guard))
            if (const CCountry* holder = GetProvince(uint32_t(guard))->controller) {
                // The shield is replaced only when the guard has a controller; otherwise the
                // previous visual stays.
                delete guard_shield;
                guard_shield = new CVisual(GetCountryShieldFile(holder->GetIndex()));
                guard_shield->SetFrameCount(4);
            }
    }
    neighbours->ScrollToTop();
}

int32_t CSeaZoneWindow::HandleEvent(CKVEvent* event)
{
    // Runs before any row sees the event, so rows whose unit is gone are replaced first.
    // RefillUnits deletes the very rows this loop walks, so the loop must stop right after it; one
    // refill renews the whole list anyway.
    for (auto* n = units->head; n; n = n->next)
        if (n->value->GetKind() == CUnitRow::kKind && !static_cast<CUnitRow*>(n->value)->GetUnit()) {
            RefillUnits();
            break;
        }
    // A nonzero answer means the list took the event, and nothing after it is asked.
    if (int32_t answer = units->HandleEvent(event))
        return answer;
    if (int32_t answer = neighbours->HandleEvent(event))
        return answer;
    return CSidebarWindow::HandleEvent(event);
}

int32_t CSeaZoneWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    const CProvince* sea = SelectedSeaZone();
    picture->SetPosition(0, 104);
    picture->Draw(0);
    overlay->SetPosition(0, 104);
    overlay->Draw(0);
    if (sea)
        if (CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp"))
            bold->DrawText(sea->GetName(), 8, 112, CScreen::backBuffer, RgbToPixel16(0, 0, 0));
    neighbours->SetPosition(76, 126);
    neighbours->Draw(0);
    // Moved away on every draw and brought back only for a strait. Without this the indicator
    // would keep its place from an earlier strait, and its tooltip area would stay active over an
    // open sea zone.
    strait_indicator->SetPosition(-1000, -1000);
    if (sea && GetStraitGuardProvince(int32_t(sea->identifier))) {
        guard_shield->SetPosition(160, 568);
        guard_shield->Draw(0);
        // Frame 1 shows the strait closed to the page's owner, frame 0 open.
        strait_indicator->SetFrame(sea->IsStraitClosedTo(owner) ? 1 : 0);
        strait_indicator->SetPosition(56, 568);
        strait_indicator->Draw(0);
    }
    units->SetPosition(8, 278);
    units->Draw(0);
    return 0;
}

// The text sits in one static buffer that the next call overwrites, so a caller that needs it
// longer must copy it. The guard's name and its controller are looked up at call time, and a guard
// without a controller gives an empty holder name.
const char* CSeaZoneWindow::StraitText(int32_t seaZone, const CCountry* viewer)
{
    static char text[512];
    text[0] = 0;
    const int32_t guard = GetStraitGuardProvince(seaZone);
    if (!IsValidProvinceId(guard) || !IsValidProvinceId(seaZone))
        return text;
    const CProvince* sea = GetProvince(uint32_t(seaZone));
    const CProvince* held = GetProvince(uint32_t(guard));
    const char* holder = held->controller ? held->controller->GetName() : "";
    char part[256];
    FormatText(part, sizeof part, TextDB.GetText(sea->IsStraitClosedTo(viewer) ? "STRAIT_BLOCKED" : "STRAIT_NOT_BLOCKED"),
               holder);
    std::snprintf(text, sizeof text, "%s", part);
    FormatText(part, sizeof part, TextDB.GetText("STRAIT_CONTROLLER"), held->GetName());
    // The first sentence is already copied into text, which frees part for reuse. The limit is the
    // space left minus one for the terminator, so long translations are cut off instead of
    // overrunning the buffer.
    std::strncat(text, part, sizeof text - std::strlen(text) - 1);
    if (sea->identifier == 397)
        std::strncat(text, TextDB.GetText("STRAIT_BOS"), sizeof text - std::strlen(text) - 1);
    return text;
}

const char* CSeaZoneWindow::GetTooltipText1(int32_t px, int32_t py)
{
    if (const char* text = units->GetTooltipText1(px, py))
        return text;
    // Reached also when the pointer is over the unit list but that list has no text. A neighbour
    // row under the pointer ends the search, even if its own answer is null.
    for (auto* n = neighbours->head; n; n = n->next)
        if (n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText1(px, py);
    if (strait_indicator->HitTestPixel(px, py) && MapSelectedProvince > 0)
        return StraitText(MapSelectedProvince, owner);
    return nullptr;
}

const char* CSeaZoneWindow::GetTooltipText2(int32_t px, int32_t py)
{
    // Unlike the first tooltip, the unit list's answer is final anywhere inside its area, null
    // included.
    if (units->ContainsPoint(px, py))
        return units->GetTooltipText2(px, py);
    for (auto* n = neighbours->head; n; n = n->next)
        if (n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText2(px, py);
    return nullptr;
}

void RegisterSeaZonePage()
{
    RegisterSidebarPageMaker(1, [](CHumanCountry* o) -> CSidebarWindow* { return new CSeaZoneWindow(o); });
}
