// The selection on the map: a left click on a unit, a province, a port or an air base, the drag
// box, units joining and leaving the selection, the sidebar page that fits it, the saved map
// display states and the selection markers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/KVEvent.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/DirectSound.h"
#include "graphics/MapSprite.h"
#include "graphics/Sprite.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "units/Unit.h"
#include "units/UnitMarks.h"

namespace {

using UnitNode = CLinkedListNode<CUnit*>;

// Ids run from 1 to one below the province count. Id 0, a larger id or a missing ProvinceArray
// gives nullptr, and a negative id cast to uint32_t turns into a huge number that fails the upper
// bound too.
CProvince* ProvinceOfUnitId(uint32_t id)
{
    return ProvinceArray && id > 0 && id < uint32_t(GetProvinceCount()) ? GetProvince(id) : nullptr;
}

bool CounterViewShown()
{
    constexpr int kCounterViewOffset = 902;
    return UserConfig && UserConfig->block[kCounterViewOffset] != 0;
}

// The selection sound of a unit's kind.
void PlaySelectionEffect(const CUnit& u) { PlayEffect(u.IsLandUnit() ? 29 : u.IsAirUnit() ? 27 : 31); }

// A unit without a map sprite can never be caught this way; the null tests have to come before the
// rectangle test.
bool PictureInBox(CUnit& u, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return u.mapSprite && u.mapSprite->sprite && u.mapSprite->IntersectsRect(x0, y0, x1, y1);
}

bool StrictlyInside(const int32_t (&mapPoint)[2], int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // The box is in screen coordinates, so the map point is converted first. A point on the edge
    // is outside: with x0 = 100, x = 100 fails and 101 passes.
    CPoint s;
    MapToScreenPosition(mapPoint[0], mapPoint[1], &s);
    return s.x > x0 && s.x < x1 && s.y > y0 && s.y < y1;
}

}  // namespace

void CHumanCountry::SelectUnit(CUnit* unit)
{
    if (!unit)
        return;
    // An open mission window does not survive a new selection. It leaves the window manager before
    // it is deleted, so the manager is not left holding a freed window.
    if (mission_window) {
        if (WindowManager)
            WindowManager->RemoveWindow(mission_window);
        delete mission_window;
        mission_window = nullptr;
    }
    // Taking the unit out first keeps a unit that is selected again from being listed twice.
    selection.Remove(unit);
    selection.SelectUnit(unit);
    // HandleKey compares this with the digit pressed, so any selection made in between turns the
    // next press of that digit into a plain recall instead of a centring.
    last_group_key = -1;
    // The markers are shared by the whole selection, so their animation restarts from frame 0 for
    // each unit that joins.
    for (CSprite* marker : select_markers) {
        if (!marker)
            continue;
        marker->SetFrame(0);
        marker->play_once = 1;
        marker->tick_counter = 0;
        marker->ticks_per_frame = 4;
        marker->wrapped = 0;
    }
}

void CHumanCountry::OnUnitDeselected(CUnit* unit)
{
    if (!unit)
        return;
    // Membership is read before the unit is taken out, because afterwards it could no longer be
    // told. The sidebar changes only if the unit really was selected.
    const bool wasSelected = selection.Contains(unit);
    selection.DeselectUnit(unit);
    if (wasSelected)
        ShowSelectionPage();
    if (selection_candidates)
        selection_candidates->Remove(unit);
    // The last hit test must not keep a unit that is gone.
    if (clicked_unit == unit)
        clicked_unit = nullptr;
}

void CHumanCountry::ShowSelectionPage()
{
    const int32_t count = selection.GetCount();
    // An empty selection shows page 0, a single unit page 5 and a group page 6.
    ShowSidebarWindow(count == 0 ? 0 : count == 1 ? 5 : 6);
}

bool CHumanCountry::IsBoxSelecting() const
{
    if (drag_box)
        return true;
    if (!drag_pending)
        return false;
    const CPoint mouse = ui::MouseNow();
    // The distance is the sum of both axes: 10 across and 7 down make 17 and count as a box, while
    // 8 and 8 make 16 and remain a click.
    return std::abs(mouse.x - drag_start_x) + std::abs(mouse.y - drag_start_y) >= 17;
}

void CHumanCountry::RefreshHover()
{
    const CPoint mouse = ui::MouseNow();
    // The returned hit code is not needed here; the call is made for what the hit test records.
    HitTestMap(mouse.x, mouse.y);
    if (WindowManager)
        WindowManager->SetCursor(0);
}

void CHumanCountry::PushMapMode()
{
    // New records go to the head and PopMapMode takes from the head, so the state saved last comes
    // back first. The stack owns the record until then.
    map_mode_stack.AddHead(new MapModeRecord{CurrentMapMode, MapDisplayFlags, MapViewerId});
}

void CHumanCountry::PopMapMode()
{
    if (map_mode_stack.IsEmpty())
        return;
    MapModeRecord* record = map_mode_stack.head->value;
    map_mode_stack.RemoveNode(map_mode_stack.head);
    // The globals are restored before the redraw calls because UpdateVisibility reads
    // CurrentMapMode. The record is deleted last, since its mode is still needed for the
    // recolouring.
    CurrentMapMode = record->mode;
    MapDisplayFlags = record->flags;
    MapViewerId = record->viewer;
    RecolorMap(GetIndex(), record->mode);
    InvalidateMap();
    UpdateVisibility();
    delete record;
}

void CHumanCountry::FreeMapModeStack()
{
    while (!map_mode_stack.IsEmpty()) {
        // The saved states are dropped without being restored. The value is freed while its node
        // is still linked, as it is reached through that node.
        delete map_mode_stack.head->value;
        map_mode_stack.RemoveNode(map_mode_stack.head);
    }
}

void CHumanCountry::DrawSelectionMarkers()
{
    if (selection.IsEmpty())
        return;
    const bool counters = CounterViewShown();
    for (UnitNode* n = selection.head; n; n = n->next) {
        // Removed nodes can still be linked in the list, so they are treated like empty ones.
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u || !u->mapSprite || !u->mapSprite->sprite)
            continue;
        const CSprite& picture = *u->mapSprite->sprite;
        // In the counter view one sprite is moved to each unit's counter strip and drawn there in
        // turn; the markers below are skipped even for a unit without marks.
        if (counters) {
            if (select_counter && u->marks) {
                select_counter->SetPosition(u->marks->counterStrip.map_x, u->marks->counterStrip.map_y);
                select_counter->Draw(3);
            }
            continue;
        }
        const CProvince* here = ProvinceOfUnitId(u->province);
        CSprite* marker = nullptr;
        int32_t x = picture.map_x, y = picture.map_y;
        // Land and air units use marker 1 at their picture. A naval unit uses marker 0 on ocean or
        // river and marker 2 at the port position in other terrain; without a valid province it
        // gets none.
        if (!u->IsNavalUnit()) {
            marker = select_markers[1];
        } else if (here && (here->terrain == TERRAIN_OCEAN || here->terrain == TERRAIN_RIVER)) {
            marker = select_markers[0];
        } else if (here) {
            marker = select_markers[2];
            x = here->port_position[0];
            y = here->port_position[1];
        }
        if (marker) {
            marker->SetPosition(x, y);
            marker->Draw(3);
        }
    }
}

void CHumanCountry::ProvinceClick(int32_t sx, int32_t sy)
{
    PlayEffect(25);
    SelectProvinceAtScreen(sx, sy);
    ShowSidebarWindow(4);
}

int32_t CHumanCountry::SelectByBox(int32_t sx, int32_t sy)
{
    // Without Shift the box replaces the selection; with Shift it adds to it.
    if (!ui::ShiftHeld())
        DeselectAll();
    // The corners are put in ascending order, as the tests below expect. A drag from (300, 200) to
    // (100, 250) becomes x 100 to 300 and y 200 to 250.
    int32_t x0 = drag_start_x, y0 = drag_start_y, x1 = sx, y1 = sy;
    if (x0 > x1) {
        std::swap(x0, x1);
        drag_box = 1;
    }
    if (y0 > y1) {
        std::swap(y0, y1);
        drag_box = 1;
    }
    int32_t added = 0;
    // CanJoinSelection judges against the selection as it stands, so units offered earlier decide
    // what may follow. The selected flag keeps later passes from taking a unit twice.
    const auto add = [&](CUnit* u) {
        if (u && !u->selected && selection.CanJoinSelection(u)) {
            SelectUnit(u);
            ++added;
        }
    };
    const auto each = [](CCountry& c, auto&& f) {
        for (UnitNode* n = c.units.head; n; n = n->next)
            if (!n->removed && n->value)
                f(*n->value);
    };
    each(*this, [&](CUnit& u) {
        if (u.IsLandUnit() && PictureInBox(u, x0, y0, x1, y1))
            add(&u);
    });
    // The player's own aircraft are caught by their province's army or center point, not by their
    // picture.
    each(*this, [&](CUnit& u) {
        const CProvince* at = u.IsAirUnit() ? ProvinceOfUnitId(u.province) : nullptr;
        if (at && (StrictlyInside(at->army_position, x0, y0, x1, y1) || StrictlyInside(at->center_position, x0, y0, x1, y1)))
            add(&u);
    });
    each(*this, [&](CUnit& u) {
        if (u.IsNavalUnit() && PictureInBox(u, x0, y0, x1, y1))
            add(&u);
    });
    // The player's own units have had first choice; now every country in the table offers its
    // land, air and naval units in that order, all by picture.
    for (int32_t c = 0; c < kCountryTableSize; ++c) {
        CCountry* country = CountryTable[c];
        if (!country)
            continue;
        for (int32_t kind = 0; kind < 3; ++kind)
            each(*country, [&](CUnit& u) {
                const bool ofKind = kind == 0 ? u.IsLandUnit() : kind == 1 ? u.IsAirUnit() : u.IsNavalUnit();
                if (ofKind && PictureInBox(u, x0, y0, x1, y1))
                    add(&u);
            });
    }
    // Both drag flags are cleared so that the next click is not taken for the end of this box.
    drag_box = 0;
    drag_pending = 0;
    if (added > 0 && selection.head && selection.head->value)
        PlaySelectionEffect(*selection.head->value);
    ShowSelectionPage();
    return 3;
}

int32_t CHumanCountry::UnitClick()
{
    CUnit* unit = clicked_unit;
    if (!unit)
        return 3;
    const bool shift = ui::ShiftHeld();
    if (shift && selection.Contains(unit)) {
        OnUnitDeselected(unit);
        ShowSelectionPage();
        return 3;
    }
    // With exactly one unit selected in another province, the clicked unit itself is taken.
    // Otherwise the stack is walked from its tail, and the clicked unit stays the choice if
    // nothing there is selectable.
    if (!shift) {
        // A click on a stack steps to its last unit the player may select.
        const int32_t count = selection.GetCount();
        const CUnit* only = count == 1 ? selection.head->value : nullptr;
        if (count != 1 || (only && only->province == unit->province)) {
            CProvince* here = ProvinceOfUnitId(unit->province);
            CUnitList* stack = here ? &here->units : nullptr;
            // A naval unit outside ocean and river lies in the port's own list, not in the
            // province's.
            if (here && unit->IsNavalUnit() && !(here->terrain == TERRAIN_OCEAN || here->terrain == TERRAIN_RIVER) &&
                here->port_units)
                stack = &here->port_units->units;
            if (stack)
                for (UnitNode* n = stack->tail; n; n = n->prev)
                    if (!n->removed && n->value && IsUnitSelectable(n->value)) {
                        unit = n->value;
                        break;
                    }
        }
        // The choice above reads the old selection, so clearing has to wait until here.
        DeselectAll();
    }
    // A unit that is in combat is selected without its sound.
    if (unit->combats.IsEmpty())
        PlaySelectionEffect(*unit);
    if (!shift || selection.CanJoinSelection(unit)) {
        SelectUnit(unit);
        ShowSelectionPage();
    }
    drag_pending = 0;
    return 3;
}

int32_t CHumanCountry::AirBaseClick(int32_t sx, int32_t sy)
{
    clicked_unit = nullptr;
    const int32_t id = clicked_province;
    CProvince* here = ProvinceOfUnitId(uint32_t(id));
    CUnit* found = nullptr;
    if (here) {
        const auto basedHere = [&](const CUnit* u) { return u->IsAirUnit() && u->base == uint32_t(id) && IsUnitSelectable(u); };
        // With one unit selected the search runs from the tail, otherwise from the head. For
        // aircraft A and B, in that order, a click with nothing selected takes A and the next
        // click takes B.
        const bool last = selection.GetCount() == 1;
        for (UnitNode* n = last ? here->units.tail : here->units.head; n; n = last ? n->prev : n->next)
            if (!n->removed && n->value && basedHere(n->value)) {
                found = n->value;
                break;
            }
    }
    if (found) {
        clicked_unit = found;
        DeselectAll();
        PlayEffect(27);
        SelectUnit(found);
        ShowSelectionPage();
    } else if (id != MapSelectedProvince) {
        ProvinceClick(sx, sy);
    }
    return 0;
}

int32_t CHumanCountry::HandleMapLeftClick(CKVEvent* event)
{
    const int32_t sx = ui::EventX(event), sy = ui::EventY(event);
    if (IsPointOverInterface(sx, sy))
        return 3;
    // In map mode 3 a click also switches the viewed country to the province's owner; a province
    // without an owner keeps the previous one. Other modes return the view to the player's
    // country.
    if (CurrentMapMode == 3) {
        CPoint at;
        ScreenToMapPosition(&at, sx, sy);
        const int32_t id = GetProvinceIdAt(at.x, at.y);
        const CProvince* p = ProvinceOfUnitId(uint32_t(id > 0 ? id : 0));
        if (p && p->owner) {
            viewed_country = p->owner;
            MapViewerId = p->owner->GetIndex();
        }
    } else {
        MapViewerId = GetIndex();
    }
    // This comes before the hit test, so releasing a drag over a unit or province does not also
    // count as a click on it.
    if (IsBoxSelecting())
        return SelectByBox(sx, sy);
    switch (HitTestMap(sx, sy)) {
    case 1:
    case 3:
        return UnitClick();
    case 2:
    case 4:
        // These hits can carry a unit the player does not control; the click then goes to the
        // province.
        if (clicked_unit && clicked_unit->GetController() == this)
            return UnitClick();
        ProvinceClick(sx, sy);
        break;
    case 6:
    case 7:
        if (clicked_province != MapSelectedProvince)
            ProvinceClick(sx, sy);
        break;
    case 8:
        ProvinceClick(sx, sy);
        break;
    case 9: {
        const CProvince* port = ProvinceOfUnitId(uint32_t(clicked_province > 0 ? clicked_province : 0));
        CUnit* fleet = port && port->port_units && port->port_units->units.head ? port->port_units->units.head->value : nullptr;
        // Both the port and the first unit in it must belong to the player, otherwise the click
        // does nothing.
        if (port && port->owner == this && fleet && fleet->GetOwner() == this) {
            DeselectAll();
            SelectUnit(fleet);
            ShowSelectionPage();
        }
        break;
    }
    case 10:
        return AirBaseClick(sx, sy);
    case 11:
        PlayEffect(25);
        SelectProvinceAtScreen(sx, sy);
        ShowSidebarWindow(1);
        break;
    case 13: {
        // The carrier is read before the selection is cleared and selected before the unload
        // button is pressed, so the button finds it as the selection.
        CUnit* carrier = clicked_unit ? clicked_unit->carrier : nullptr;
        DeselectAll();
        if (carrier)
            SelectUnit(carrier);
        ShowSelectionPage();
        OnButtonPressed(BUTTON_UNLOAD_ARMY);
        drag_pending = 0;
        return 3;
    }
    default:
        break;
    }
    return 0;
}
