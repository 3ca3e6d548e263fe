/*
 * Draws the two kinds of row in the mission menus and answers which province a target row stands
 * for. Both rows own a plate button that takes their events and gives them their size; text is
 * laid over the plate in Draw, so the plate is drawn first. A target row keeps its scope in the
 * sign of province: above 0 a province, 0 an area, below 0 a region. Drawing, matching, sorting
 * and colour all branch on that sign, so the three index fields must stay in step.
 */
#include "windows/units/MissionRows.h"

#include <algorithm>

#include "core/TextDB.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Geography.h"
#include "map/MapRenderer.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "units/Mission.h"
#include "units/MissionTexts.h"

namespace {
constexpr const char* kPlate = "gfx\\interface\\plate_task.bmp";
constexpr const char* kFont = "eurostilecond14.bmp";
constexpr const char* kSwatch = "gfx\\interface\\color.bmp";

// Null for a province row and for an area or region index outside its table, so callers must test
// the result before walking the list.
const CLinkedList<CProvince*>* ProvincesOf(const CMissionTargetRow& row)
{
    if (row.province == 0 && row.area >= 0 && row.area < kAreaCount)
        return &AreaProvinces[row.area];
    if (row.province < 0 && row.region >= 0 && row.region < kRegionCount)
        return &RegionProvinces[row.region];
    return nullptr;
}
}  // namespace

CMissionRow::CMissionRow(int32_t missionKind, bool navalUnit) : naval(navalUnit ? 1 : 0), kind(missionKind)
{
    plate = new CButton(kPlate, 0, -1);
    marked = 1;
}

CMissionRow::~CMissionRow() { delete plate; }

int32_t CMissionRow::HandleEvent(CKVEvent* event)
{
    plate->HandleEvent(event);
    return 0;
}

const char* CMissionRow::Text() const
{
    // The test comes before the key lookup because the kind alone cannot tell a fleet's attack
    // from a land unit's.
    if (naval && kind == MISSION_ATTACK)
        return TextDB.GetText("MISSION_MOVE");
    const char* key = GetMissionKindKey(kind);
    return key ? TextDB.GetText(key) : "";
}

int32_t CMissionRow::Draw(int32_t)
{
    plate->SetPosition(x, y);
    plate->Draw(0);
    if (CBitmapFont* font = CFontRegistry::GetFont(kFont))
        font->DrawText(Text(), x + 4, y + 3, CScreen::backBuffer, RgbToPixel16(0, 0, 0));
    return 0;
}

int32_t CMissionRow::GetHeight() const { return plate->GetHeight(); }
int32_t CMissionRow::GetWidth() const { return plate->GetWidth(); }

const char* CMissionRow::GetTooltipText1(int32_t, int32_t) { return GetMissionDescription(kind, naval != 0); }

// An area row leaves province at its initial 0 and a region row sets it to -1. A Province row
// therefore needs an index above 0: with 0 it would be read as the row of area 0.
CMissionTargetRow::CMissionTargetRow(Scope scope, int32_t index)
{
    switch (scope) {
    case Scope::Province: province = index; break;
    case Scope::Area: area = index; break;
    case Scope::Region:
        province = -1;
        region = index;
        break;
    }
    plate = new CButton(kPlate, 0, -1);
    marked = 1;
    swatch = new CVisual(kSwatch);
    // Draw floods this picture with the row's colour, so the row works on an image of its own.
    swatch->MakeImagePrivate();
    swatch_template = new CVisual(kSwatch);
    // The template draws into the swatch's image and not onto the screen; that is how Draw wipes
    // out the old fill.
    swatch_template->SetTarget(swatch->image);
    if (swatch->image)
        swatch->image->has_key = 1;
    if (swatch_template->image)
        swatch_template->image->has_key = 0;
}

CMissionTargetRow::~CMissionTargetRow()
{
    delete plate;
    delete swatch;
    delete swatch_template;
}

uint16_t CMissionTargetRow::SwatchColour() const
{
    uint32_t index = 0;
    if (province == 0 && area >= 0 && area < kAreaCount)
        index = AreaColours[area];
    else if (province < 0 && region >= 0 && region < kRegionCount)
        index = RegionColours[region];
    // The first stop of the colour scale gives the colour. An index past the scales falls back to
    // scale 0, as does a row without a usable area or region. Channels are cut to whole numbers
    // and held in 0 to 255, so 300.7 becomes 255.
    const MapColorStop& c = MapColorScales[index < uint32_t(kMapColorScales) ? index : 0].stops[0];
    auto channel = [](double v) { return uint8_t(std::clamp(int32_t(v), 0, 255)); };
    return RgbToPixel16(channel(c.red), channel(c.green), channel(c.blue));
}

int32_t CMissionTargetRow::HandleEvent(CKVEvent* event)
{
    plate->HandleEvent(event);
    return 0;
}

int32_t CMissionTargetRow::GetTargetProvince() const
{
    if (province > 0)
        return province;
    const CLinkedList<CProvince*>* list = ProvincesOf(*this);
    if (!list || !list->head || !list->head->value || !ProvinceArray)
        return 0;
    // The distance from the start of ProvinceArray is the province's id, so the list must point
    // into that array.
    return int32_t(list->head->value - ProvinceArray);
}

bool CMissionTargetRow::MatchesProvince(int32_t provinceId) const
{
    if (province > 0)
        return provinceId == province;
    // The id is checked before the lookup; a province row above needs no lookup and compares the
    // bare ids.
    if (!IsValidProvinceId(provinceId))
        return false;
    const CProvince* p = GetProvince(uint32_t(provinceId));
    return province == 0 ? p->area == area : p->region == region;
}

const char* CMissionTargetRow::SortName() const
{
    // An area row sorts under its first province's name, not under the area name Draw shows.
    const int32_t id = GetTargetProvince();
    return IsValidProvinceId(id) ? GetProvince(uint32_t(id))->GetName() : "";
}

int32_t CMissionTargetRow::Draw(int32_t)
{
    plate->SetPosition(x, y);
    plate->Draw(0);
    CBitmapFont* font = CFontRegistry::GetFont(kFont);
    if (!font)
        return 0;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    if (province > 0) {
        if (IsValidProvinceId(province))
            font->DrawText(GetProvince(uint32_t(province))->GetName(), x + 4, y + 3, CScreen::backBuffer, black);
        // A province row ends here, with a bare plate if its id is invalid; the swatch is for
        // areas and regions.
        return 0;
    }
    // The clean picture first, so each row shows its own colour and not the last row's.
    swatch_template->DrawAt(0, 0);
    swatch->SetPosition(x + 4, y + 5);
    if (swatch->image)
        swatch->image->FloodFill(2, 2, SwatchColour());
    swatch->Draw(0);
    const char* name = province == 0 ? (area >= 0 && area < kAreaCount ? GetAreaName(area) : nullptr)
                                     : (region >= 0 && region < kRegionCount ? GetRegionName(region) : nullptr);
    font->DrawText(name ? name : "", x + 14, y + 3, CScreen::backBuffer, black);
    return 0;
}

int32_t CMissionTargetRow::GetHeight() const { return plate->GetHeight(); }
int32_t CMissionTargetRow::GetWidth() const { return plate->GetWidth(); }
