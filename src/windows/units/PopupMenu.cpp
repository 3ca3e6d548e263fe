/*
 * Runs a unit's mission menu as a small state machine over the mode field, with the land unit's
 * three steps at the end. The first Draw or HandleEvent calls FillForMode to fill the starting
 * mode; after that HandleEvent moves on, from a chosen kind to FillTargetList or ExecuteChoice,
 * and from a chosen target to ExecuteChoice. An answer of 1 means the menu is finished, 3 that it
 * took the event and stays open. Draw places the list or panel anew each time, and the hit tests
 * rely on the positions it left behind.
 */
#include "windows/units/PopupMenu.h"

#include <algorithm>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "graphics/Screen.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "windows/units/MissionRows.h"

namespace {
constexpr int32_t kListWidth = 174;
constexpr int32_t kListHeight = 500;
constexpr int32_t kNoTargetsParameter = 666;

bool LogCovers(int32_t px, int32_t py) { return HistoryLog && HistoryLog->HitTest(px, py); }
}  // namespace

// Bytes compare as unsigned, so those above 127 sort after the ASCII letters. The closing zero
// takes part in the comparison, so a prefix comes first: "Ab" against "abc" matches twice, then 0
// against 'c' gives -1. Neither pointer may be null.
int32_t CompareFoldedNames(const char* a, const char* b)
{
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    for (;; ++a, ++b) {
        const unsigned char ca = fold(static_cast<unsigned char>(*a)), cb = fold(static_cast<unsigned char>(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

CPopupMenu::CPopupMenu(CUnit* unit, int32_t startMode, int32_t targetProvince) : target(targetProvince), mode(startMode)
{
    if (unit)
        unit_id = unit->GetId();
    list = new CListBox(kListWidth, kListHeight, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    list->click_clears_selection = 0;
    // Both mark tables are shared globals; assign gives them their full size and clears them, so
    // nothing marked before this menu opened stays marked.
    MapMarkedAreas.assign(size_t(kAreaCount), 0);
    MapMarkedRegions.assign(size_t(kRegionCount), 0);
    top = new CVisual("gfx\\interface\\bg_mission_top.bmp");
    middle = new CVisual("gfx\\interface\\bg_mission_middle.bmp");
    bottom = new CVisual("gfx\\interface\\bg_mission_bottom.bmp");
}

CPopupMenu::~CPopupMenu()
{
    // The rows have to go while the list that holds them still exists, as ClearRows works through
    // the list pointer.
    ClearRows();
    delete list;
    delete top;
    delete middle;
    delete bottom;
}

// The menu keeps the unit's id, not a pointer, and looks the unit up at each call. The answer is
// null for a null id or an object that is not a CUnit, so callers must test it before use.
CUnit* CPopupMenu::GetUnit() const
{
    return unit_id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(unit_id));
}

void CPopupMenu::ClearRows()
{
    list->DeleteRows();
}

void CPopupMenu::FitList()
{
    // The first row's height stands for all of them: 7 rows of 20 give 140, while 30 rows would
    // give 600 and are held to 500, leaving the rest to scrolling. An empty list keeps the height
    // it had.
    if (list->head)
        list->height = std::min(kListHeight, list->head->value->GetHeight() * list->GetCount());
    list->ScrollToTop();
    list->ForgetSelection();
}

void CPopupMenu::FillForMode()
{
    if (filled)
        return;
    // Set before the fill, so the fill is tried once only, even if the unit is gone. An opener
    // that starts in mode 2 or 3 must therefore set chosen_kind before the first Draw or event, or
    // kind 0 is used.
    filled = 1;
    if (mode == 1)
        FillMissionList();
    else if (mode == 2)
        FillTargetList();
    else if (mode == 3)
        ExecuteChoice();
}

// Walks to the first row whose name is strictly greater and inserts before it: "bonn" added to
// Aachen, Bonn, Essen lands between Bonn and Essen. The static cast requires that the list hold
// target rows only, so mission rows must be cleared before the first call.
void CPopupMenu::AddTargetRowSorted(CMissionTargetRow* row)
{
    const char* key = row->SortName();
    for (auto* n = list->head; n; n = n->next) {
        auto* other = static_cast<CMissionTargetRow*>(n->value);
        if (CompareFoldedNames(other->SortName(), key) > 0) {
            list->InsertBefore(row, n);
            return;
        }
    }
    list->AddTail(row);
}

void CPopupMenu::PlaceList()
{
    CPoint at;
    GetScreenPosition(&at);
    const int32_t h = list->GetContentHeight(), w = list->GetWidth();
    // The list sits right of the unit's screen position and roughly centred on it: at (600, 500)
    // with 200 pixels of content, lx is 664 and ly is 500 - 100 + 14 = 414.
    int32_t lx = at.x + 64, ly = at.y - h / 2 + 14;
    ly = std::max(ly, 16);
    lx = std::max(lx, 16);
    if (ly > GetScreenHeight() - 24 - h)
        ly = GetScreenHeight() - 24 - h;
    // Moves the list up in steps of 8 while the point 16 pixels below its lower left corner lies
    // on the history log. The guard ends the loop after 200 steps, 1600 pixels at most.
    for (int32_t guard = 0; LogCovers(lx, ly + h + 16) && guard < 200; ++guard)
        ly -= 8;
    if (lx > GetScreenWidth() - 16 - w)
        lx = GetScreenWidth() - 16 - w;
    // These two lower bounds come last and so win over the screen fit and the log: at lx 664 a ly
    // of 40 becomes 90 even if the list then reaches the log again.
    if (ly < 90 && lx <= 1024)
        ly = 90;
    if (lx < 264 && ly <= 768)
        lx = 264;
    list->SetPosition(lx, ly);
}

void CPopupMenu::DrawBackground()
{
    const int32_t x0 = list->x - 16;
    int32_t py = list->y - 16;
    top->DrawAt(x0, py);
    py += top->GetHeight();
    int32_t shown = 0;
    // Adds up row heights from the first visible row until the list's height is reached; the sum
    // may overshoot by part of a row, which the min below cuts off. Rows of 30 in a list 100 high
    // add up to 120 and count as 100.
    for (auto* n = list->first_visible ? list->first_visible : list->head; n && shown < list->height; n = n->next)
        shown += n->value->GetHeight();
    const int32_t end = py + std::min(shown, list->height);
    // Whole middle pieces are laid until the rows are covered, so the last may reach past end: 100
    // pixels of rows with pieces of 32 take four, and the bottom piece starts at 128. The height
    // test prevents an endless loop on a middle bitmap without height.
    while (py < end && middle->GetHeight() > 0) {
        middle->DrawAt(x0, py);
        py += middle->GetHeight();
    }
    bottom->DrawAt(x0, py);
    // OverMenu takes its lower edge from here, so that edge is as of the last Draw.
    bottom_y_ = py;
}

void CPopupMenu::PlacePanel()
{
    CPoint at;
    GetScreenPosition(&at);
    const int32_t h = panel.GetHeight(), w = panel.GetWidth();
    // The same steps as in PlaceList, with margins of 1 as the panel has no separate frame. A
    // panel 300 high at y 120 starts at -30, is raised to 1, and ends at 76 if px is at most 1024.
    int32_t px = at.x + 64, py = at.y - h / 2;
    py = std::max(py, 1);
    px = std::max(px, 1);
    if (py > GetScreenHeight() - h - 1)
        py = GetScreenHeight() - h - 1;
    for (int32_t guard = 0; LogCovers(px, py + h) && guard < 200; ++guard)
        py -= 8;
    if (px > GetScreenWidth() - w - 1)
        px = GetScreenWidth() - w - 1;
    if (py < 76 && px <= 1024)
        py = 76;
    if (px < 264 && py <= 768)
        px = 264;
    panel.SetPosition(px, py);
}

int32_t CPopupMenu::Draw(int32_t)
{
    FillForMode();
    if (mode == 1 || mode == 2) {
        // The list must be placed before the background, which takes its position from the list.
        PlaceList();
        DrawBackground();
        list->Draw(0);
    } else if (mode == 3) {
        PlacePanel();
        panel.Draw(0);
    }
    return 0;
}

bool CPopupMenu::OverMenu(int32_t px, int32_t py) const
{
    const int32_t x0 = list->x - 16, y0 = list->y - 16;
    return px >= x0 && px <= x0 + top->GetWidth() && py >= y0 && py <= bottom_y_ + bottom->GetHeight();
}

bool CPopupMenu::HitTest(int32_t px, int32_t py)
{
    // Only the list itself counts here, not the 16 pixel frame around it that OverMenu includes.
    if (mode == 1 || mode == 2)
        return list->ContainsPoint(px, py);
    return mode == 3 && panel.HitTestPixel(px, py);
}

int32_t CPopupMenu::HandleEvent(CKVEvent* event)
{
    FillForMode();
    int32_t result = 0;
    // Without the unit no choice can be made; only the mouse handling further down still applies,
    // so a click outside can close the menu.
    if (GetUnit()) {
        if (mode == 1) {
            result = list->HandleEvent(event);
            if (auto* row = dynamic_cast<CMissionRow*>(list->selected)) {
                // The kind is copied out first because FillTargetList deletes the rows, this one
                // included. A target of 0 means no province was given, so the target step follows;
                // otherwise the choice is carried out at once.
                chosen_kind = row->kind;
                list->ForgetSelection();
                return target == 0 ? FillTargetList() : ExecuteChoice();
            }
        } else if (mode == 2) {
            result = list->HandleEvent(event);
            if (auto* row = dynamic_cast<CMissionTargetRow*>(list->selected)) {
                target = row->GetTargetProvince();
                list->ForgetSelection();
                return ExecuteChoice();
            }
            // No target was found for the kind: the first event to arrive in mode 2, whatever its
            // type, brings up the message by the mouse and ends the menu.
            if (!list->head) {
                auto* box = new CMessageBox(TextDB.GetText("NOTARGETSRANGE"), kNoTargetsParameter);
                const CPoint mouse = ui::MouseNow();
                box->x = mouse.x - 128;
                box->y = mouse.y - 32;
                box->ClampToScreen();
                return 1;
            }
        } else {
            result = panel.HandleEvent(event);
        }
        if (result != 0)
            return result;
    }
    const uint16_t type = event ? event->GetType() : 0;
    const CPoint mouse = ui::MouseNow();
    const bool over = mode == 3 ? panel.HitTestPixel(mouse.x, mouse.y) : OverMenu(mouse.x, mouse.y);
    // Mouse events over the menu are taken even if the list or panel answered 0, so a click on the
    // frame does not count as one outside.
    if ((type == _CKVEVT_MOUSEWHEEL_ || type == _CKVEVT_MOUSEMOVE_ || type == _CKVEVT_MOUSELBUP_ ||
         type == _CKVEVT_MOUSELBDOWN_ || type == _CKVEVT_MOUSELBDOUBLECLICK_) &&
        over)
        return 3;
    if (type == _CKVEVT_MOUSELBUP_) {
        const int32_t ex = ui::EventX(event), ey = ui::EventY(event);
        // In mode 2 a click on the map works like a click on a row, provided a listed row matches
        // the province there. The target is then the clicked province itself, not the row's
        // GetTargetProvince.
        if (mode == 2 && HumanCountry && !HumanCountry->IsPointOverInterface(ex, ey)) {
            CPoint at;
            ScreenToMapPosition(&at, ex, ey);
            const int32_t clicked = GetProvinceIdAt(at.x, at.y);
            for (auto* n = list->head; n; n = n->next)
                if (static_cast<CMissionTargetRow*>(n->value)->MatchesProvince(clicked)) {
                    target = clicked;
                    return ExecuteChoice();
                }
        }
        if (mode == 3 ? !panel.HitTestPixel(ex, ey) : !OverMenu(ex, ey))
            return 1;
    }
    return result;
}

const char* CPopupMenu::GetTooltipText1(int32_t px, int32_t py)
{
    if (mode == 1 || mode == 2) {
        if (!list->ContainsPoint(px, py))
            return nullptr;
        const char* t = list->GetTooltipText1(px, py);
        // An empty text means the point is over the menu but has no tooltip; null means it is not
        // over the menu at all.
        return t ? t : "";
    }
    if (mode == 3) {
        if (!panel.HitTestPixel(px, py))
            return nullptr;
        const char* t = panel.GetTooltipText1(px, py);
        return t ? t : "";
    }
    return nullptr;
}

const char* CPopupMenu::GetTooltipText2(int32_t px, int32_t py)
{
    if ((mode == 1 || mode == 2) && list->ContainsPoint(px, py))
        return list->GetTooltipText2(px, py);
    return nullptr;
}

void CLandUnitPopupMenu::OrderAtOnce(CUnit* unit, int32_t kind, int32_t province)
{
    CMission::Order(unit, kind, province, 1.0f, 1, 1, CGameDate(), CGameDate(), 1, -1, 0, 1, 0, -1.0f, 1);
}

void CLandUnitPopupMenu::FillMissionList()
{
    CUnit* unit = GetUnit();
    if (!unit)
        return;
    ClearRows();
    // An army's kinds end with planned defence: the checks let a fleet's combat patrol through
    // for any unit, and the menu never offers it to an army.
    for (int32_t kind = 0; kind <= MISSION_PLANNED_DEFENSE; ++kind) {
        // A kind must pass for the menu's own target and for at least one province that is not
        // ignored. The scan starts at province 1 and stops at the first that passes.
        if (kind == MISSION_STRAT_REDEPLOY || !CheckMissionOrder(unit, kind, target))
            continue;
        bool somewhere = false;
        for (int32_t p = 1; p < GetProvinceCount() && !somewhere; ++p)
            somewhere = !GetProvince(uint32_t(p))->ignored && CheckMissionOrder(unit, kind, p);
        if (somewhere)
            list->AddTail(new CMissionRow(kind, unit->IsNavalUnit()));
    }
    FitList();
    mode = 1;
}

int32_t CLandUnitPopupMenu::FillTargetList()
{
    CUnit* unit = GetUnit();
    if (!unit)
        return 3;
    ClearRows();
    const int32_t location = int32_t(unit->province);
    // These kinds need no target: they are ordered for the unit's own province, and 1 closes the
    // menu without a second step.
    if (chosen_kind == MISSION_NONE || chosen_kind == MISSION_RESERVES || chosen_kind == MISSION_ANTI_PARTISAN_DUTY) {
        OrderAtOnce(unit, chosen_kind, location);
        return 1;
    }
    const CCountry* owner = unit->GetOwner();
    // Only direct neighbours are candidates. An invalid location or a missing owner leaves the
    // list empty, which HandleEvent reports at the next event.
    if (IsValidProvinceId(location) && owner) {
        const uint32_t ownerId = owner->GetIndex();
        for (const CNeighbourRecord& link : GetProvince(uint32_t(location))->neighbours) {
            if (!IsValidProvinceId(link.id))
                continue;
            const CProvince* p = GetProvince(uint32_t(link.id));
            if (p->IsWater() || p->ignored || !p->controller)
                continue;
            bool offered = false;
            // The province's controller decides, not its owner: attacks need a war with the
            // controller, defence a passable link and a controller that is friendly or grants
            // military access.
            if (chosen_kind == MISSION_ATTACK || chosen_kind == MISSION_SUPPORT_ATTACK)
                offered = p->controller->IsAtWarWith(ownerId);
            else if (chosen_kind == MISSION_SUPPORT_DEFENSE || chosen_kind == MISSION_PLANNED_DEFENSE)
                offered = link.kind != kConnectionImpassable &&
                          (p->controller->IsFriendly(ownerId) ||
                           (owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(p->controller->GetIndex())));
            if (offered)
                AddTargetRowSorted(new CMissionTargetRow(CMissionTargetRow::Scope::Province, link.id));
        }
    }
    FitList();
    mode = 2;
    return 3;
}

int32_t CLandUnitPopupMenu::ExecuteChoice()
{
    CUnit* unit = GetUnit();
    if (!unit)
        return 1;
    // Rebasing skips the panel and is ordered at once; other kinds go to the panel, and the 3
    // keeps the menu open for it.
    if (chosen_kind == MISSION_REBASE) {
        OrderAtOnce(unit, chosen_kind, target);
        return 1;
    }
    panel.Setup(unit, chosen_kind, target);
    mode = 3;
    return 3;
}
