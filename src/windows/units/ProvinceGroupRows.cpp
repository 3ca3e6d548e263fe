/*
 * Draws the province heading rows and handles their clicks and tooltips, in a compact form with an
 * optional base size and a full form with icons and figures. Draw places the plate and icons, and
 * both the click handling and the tooltips depend on where the last Draw put them. Icons that do
 * not apply are moved far off the screen rather than flagged, so the tooltip code can test them
 * without asking what is shown. The full form comes only from MakeFull, which creates the icons
 * that DrawFull and the tooltips use without a null check.
 */
#include "windows/units/ProvinceGroupRows.h"

#include <cstdio>
#include <utility>

#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "map/Building.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"

CProvinceGroupRow::CProvinceGroupRow(int32_t provinceId, Base shownBase) : province(provinceId), base(shownBase)
{
    plate = new CButton("gfx\\interface\\plate_prov.bmp", 0, -1);
}

CProvinceGroupRow* CProvinceGroupRow::MakeFull(int32_t provinceId)
{
    auto* row = new CProvinceGroupRow(provinceId, Base::None);
    // Must change together with the icons below: once compact is 0, Draw and GetTooltipText1 use
    // them unchecked.
    row->compact = 0;
    row->owner_icon = new CVisual("gfx\\interface\\icon_prov.bmp");
    row->owner_icon->SetFrameCount(2);
    row->combat_icon = new CVisual("gfx\\interface\\icon_combat.bmp");
    row->metal_icon = new CVisual("gfx\\interface\\icon_steel.bmp");
    row->oil_icon = new CVisual("gfx\\interface\\icon_oil.bmp");
    row->rare_materials_icon = new CVisual("gfx\\interface\\icon_rubber.bmp");
    row->energy_icon = new CVisual("gfx\\interface\\icon_coal.bmp");
    row->construction_icon = new CVisual("gfx\\interface\\icon_upgrade.bmp");
    // Parked off the screen so that a tooltip asked for before the first Draw finds no icon under
    // the mouse.
    for (CVisual* icon : {row->combat_icon, row->metal_icon, row->oil_icon, row->rare_materials_icon,
                          row->energy_icon, row->construction_icon, row->owner_icon})
        icon->SetPosition(-1000, -1000);
    return row;
}

CProvinceGroupRow::~CProvinceGroupRow()
{
    delete plate;
    // In the compact form these are all null, and deleting null does nothing.
    for (CVisual* icon : {combat_icon, owner_icon, metal_icon, oil_icon, rare_materials_icon, energy_icon,
                          construction_icon})
        delete icon;
}

void CProvinceGroupRow::FormatBaseSize(float current, float size, char* out, size_t outSize)
{
    // Each number is rounded on its own, not cut: 6.6 of 10 reads "7/10". A text too long for the
    // buffer is shortened and still ends in a zero.
    std::snprintf(out, outSize, "%.0f/%.0f", double(current), double(size));
}

namespace {
const CBuilding* ShownBuilding(const CProvince* p, CProvinceGroupRow::Base base)
{
    if (!p)
        return nullptr;
    switch (base) {
    case CProvinceGroupRow::Base::Air: return p->GetAirBase();
    case CProvinceGroupRow::Base::Naval: return p->GetNavalBase();
    default: return nullptr;
    }
}
}  // namespace

int32_t CProvinceGroupRow::Draw(int32_t)
{
    const CProvince* p = IsValidProvinceId(province) ? GetProvince(uint32_t(province)) : nullptr;
    const CBuilding* building = ShownBuilding(p, base);
    // A base row whose province has lost its base stays in the list with its height but draws
    // nothing; a plain heading needs only a valid province.
    if (!p || (base != Base::None && !building))
        return 0;
    if (!compact)
        return DrawFull(*p);
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    const uint16_t black = RgbToPixel16(0, 0, 0);
    plate->SetPosition(x + 6, y);
    plate->Draw(0);
    if (!font)
        return 0;
    font->DrawText(p->GetName(), x + 10, y + 4, CScreen::backBuffer, black);
    if (building) {
        char size[48];
        FormatBaseSize(building->current_size, building->size, size, sizeof size);
        font->DrawTextRight(size, x + 200, y + 4, CScreen::backBuffer, black);
    }
    return 0;
}

int32_t CProvinceGroupRow::HandleEvent(CKVEvent* event)
{
    const int32_t answer = plate->HandleEvent(event);
    // The plate's clicked flag is acted on only at the button's release and cleared at once, so
    // one click selects the province once.
    if (plate->clicked && event && event->GetType() == _CKVEVT_MOUSELBUP_) {
        plate->clicked = 0;
        // The full row stays put on the production page and leads to the province page elsewhere
        // but on the battle page.
        const uint32_t page = HumanCountry ? HumanCountry->sidebar_page : 0;
        if (!compact && page == 15)
            return answer;
        if (IsValidProvinceId(province)) {
            const CProvince* p = GetProvince(uint32_t(province));
            SetSelectedProvince(province);
            CenterMapView(p->center_position[0], p->center_position[1]);
            InvalidateMap();
            // Without a HumanCountry the page counts as 0: the province is still selected and
            // centred, but no window is opened.
            if (!compact && page != 3 && HumanCountry)
                HumanCountry->ShowSidebarWindow(4);
        }
    }
    return answer;
}

int32_t CProvinceGroupRow::DrawFull(const CProvince& p)
{
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    const uint16_t black = RgbToPixel16(0, 0, 0);
    // Frame 1 marks a province controlled by someone other than its owner. GetTooltipText1 reads
    // the frame back to choose its text, so the two must agree.
    owner_icon->SetFrame(p.owner != p.controller ? 1 : 0);
    plate->SetPosition(x, y);
    plate->Draw(0);
    owner_icon->SetPosition(x, y);
    owner_icon->Draw(0);
    if (p.HasCombat()) {
        combat_icon->SetPosition(x + 102, y);
        combat_icon->Draw(0);
    } else {
        // Needed on each Draw without combat: a row that showed the icon earlier would otherwise
        // still answer with the combat tooltip at the old place.
        combat_icon->SetPosition(-1000, -1000);
    }
    if (!p.constructions.IsEmpty()) {
        construction_icon->SetPosition(x + 112, y);
        construction_icon->Draw(0);
    } else {
        construction_icon->SetPosition(-1000, -1000);
    }
    char industry[16];
    std::snprintf(industry, sizeof industry, "%d", int32_t(p.GetIndustrySize()));
    // The resource icons start 4 pixels after the industry figure, which is drawn at x + 128: a
    // figure 12 wide puts the first icon at x + 144. Without a font they start at x + 132.
    int32_t at = x + 132;
    if (font) {
        // Cuts a long name off at x + 100, just before the combat icon at x + 102.
        const plat::Rect clip{x + 16, y + 4, x + 100, y + 100};
        font->DrawText(p.GetName(), x + 16, y + 4, CScreen::backBuffer, black, &clip);
        font->DrawText(industry, x + 128, y + 4, CScreen::backBuffer, black);
        at += font->GetTextWidth(industry);
    }
    // Metal, energy, oil, rare materials: a missing one leaves no gap.
    const std::pair<CVisual*, float> shown[] = {
        {metal_icon, p.base_metal}, {energy_icon, p.base_energy}, {oil_icon, p.base_oil},
        {rare_materials_icon, p.base_rare_materials}};
    // With only metal and oil, icons 10 wide and at equal to x + 144, metal goes to x + 144 and
    // oil to x + 154. The base amounts decide which icons appear, while the tooltip gives the
    // output.
    for (const auto& [icon, amount] : shown) {
        if (amount == 0.0f) {
            icon->SetPosition(-1000, -1000);
            continue;
        }
        icon->SetPosition(at, y);
        icon->Draw(0);
        at += icon->GetWidth();
    }
    if (font) {
        char divisions[16];
        std::snprintf(divisions, sizeof divisions, "%d", p.units.CountLandDivisions(false));
        // Aligned to the right edge at x + 200, so a longer number grows to the left.
        font->DrawTextRight(divisions, x + 200, y + 4, CScreen::backBuffer, black);
    }
    return 0;
}

const char* CProvinceGroupRow::GetTooltipText1(int32_t px, int32_t py)
{
    // The compact test comes first because that form has no icons to test. Past this line the
    // point is known to lie on the plate, so the column tests at the end need only px.
    if (compact || !IsValidProvinceId(province) || !plate->HitTestPixel(px, py))
        return nullptr;
    const CProvince* p = GetProvince(uint32_t(province));
    if (owner_icon->HitTestPixel(px, py))
        return TextDB.GetText(owner_icon->current_frame == 1 ? "PSL_CONTROLLED" : "PSL_OWNED");
    if (combat_icon->HitTestPixel(px, py))
        return TextDB.GetText("PSL_COMBAT");
    // One buffer shared by all rows: the returned text holds only until the next resource tooltip
    // is written, so it must be used or copied before then.
    static char resource[160];
    const std::pair<CVisual*, std::pair<float, const char*>> outputs[] = {
        {oil_icon, {p->GetOilOutput(), "RESOURCE_OIL"}},
        {metal_icon, {p->GetMetalOutput(), "RESOURCE_METAL"}},
        {rare_materials_icon, {p->GetRareMaterialsOutput(), "RESOURCE_RARE_MATERIALS"}},
        {energy_icon, {p->GetEnergyOutput(), "RESOURCE_ENERGY"}}};
    for (const auto& [icon, what] : outputs)
        if (icon->HitTestPixel(px, py)) {
            std::snprintf(resource, sizeof resource, "%.2f %s", double(what.first), TextDB.GetText(what.second));
            return resource;
        }
    // The figures have no visual of their own, so fixed columns stand for them, bounds excluded: x
    // + 181 to x + 199 for divisions, x + 129 to x + 147 for industry. They come after the icons,
    // so a resource icon reaching into a column keeps its own tooltip.
    if (px > x + 180 && px < x + 200)
        return TextDB.GetText("PSL_NODIVS");
    if (px > x + 128 && px < x + 148)
        return TextDB.GetText("PSL_IC");
    return nullptr;
}
