/*
 * Draws dots over provinces of the open map, in one of two ways. In mode 0 Draw searches all
 * provinces on every call while the country is at war, and the list is not used. In the other
 * modes it draws the stored entries, which SetMode collects from the country's units and
 * AddProvince extends. SetMode empties the list first, so extra provinces have to be added after
 * it. The entries are a snapshot: a unit that moves keeps its old dot until SetMode runs again.
 */
#include "gamescreen/menus/UnitMarkers.h"

#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "units/Unit.h"

CUnitMarkers::CUnitMarkers(CCountry* owner)
    : CDrawable("unitmarkers"),
      country(owner),
      red_dot(new CVisual("gfx\\interface\\dot_red.bmp")),
      pink_dot(new CVisual("gfx\\interface\\dot_pink.bmp"))
{
}

CUnitMarkers::~CUnitMarkers()
{
    delete red_dot;
    delete pink_dot;
    marked.RemoveAll();
}

void CUnitMarkers::SetMode(int32_t newMode)
{
    mode = newMode;
    marked.RemoveAll();
    if (!country)
        return;
    for (auto* n = country->units.head; n; n = n->next) {
        CUnit* unit = n->value;
        if (n->removed || !unit)
            continue;
        bool take = false;
        if (newMode == 1) {
            CNavalUnit* fleet = unit->AsNavalUnit();
            take = unit->IsLandUnit() || (fleet && fleet->HasLandUnitsAboard());
        } else if (newMode == 2) {
            take = unit->IsNavalUnit();
        } else if (newMode == 3) {
            take = unit->IsAirUnit();
        }
        // The mask leaves the high half at 0, which selects the red dot. Two units in one province
        // make two entries.
        if (take)
            marked.AddTail(int32_t(unit->province & 0xFFFFu));
    }
}

// Entry 65836 is 65536 + 300: a pink dot on province 300.
void CUnitMarkers::AddProvince(int32_t entry) { marked.AddTail(entry); }

void CUnitMarkers::DrawDot(int32_t mapX, int32_t mapY, int32_t kind)
{
    CVisual* dot = kind == 1 ? pink_dot : red_dot;
    CPoint at;
    if (!dot || !MapToScreenPosition(mapX, mapY, &at))
        return;
    dot->SetTarget(CScreen::backBuffer);
    // The dot's middle goes on the point: one 9 pixels wide at x 100 starts at 96.
    dot->DrawAt(at.x - dot->GetWidth() / 2, at.y - dot->GetHeight() / 2);
}

void CUnitMarkers::ScheduleClear()
{
    if (!country || !GameTimer)
        return;
    // A copy, so adding the days does not move the game's own date.
    CGameDate when = GameTimer->date;
    when.AddDays(10);
    ScheduleEventLocal(new CKVEvent14(_CKVEVT_CANCEL_SHOWDOT_, country->GetId()), when);
}

int32_t CUnitMarkers::Draw(int32_t)
{
    // Only over the open map.
    if (!visible || !country || !CScreen::backBuffer || !ProvinceArray ||
        (HumanCountry && !HumanCountry->IsStandardSidebarPage()))
        return 0;
    int32_t centre[2];
    if (mode == 0) {
        if (!country->IsAtWar())
            return 0;
        for (int32_t id = 1; id < GetProvinceCount(); ++id) {
            const CProvince* p = GetProvince(uint32_t(id));
            // The country has to be one side of the split, as owner or as controller, and the
            // province must carry its mark too.
            if ((p->owner == country || p->controller == country) && p->owner != p->controller && p->unit_mark) {
                p->GetCenter(centre);
                DrawDot(centre[0], centre[1], 0);
            }
        }
        return 0;
    }
    for (auto* n = marked.head; n; n = n->next) {
        if (n->removed)
            continue;
        const CProvince* p = ProvinceAt(n->value & 0xFFFF);
        if (!p)
            continue;
        p->GetCenter(centre);
        DrawDot(centre[0], centre[1], (n->value >> 16) & 0xFFFF);
    }
    return 0;
}
