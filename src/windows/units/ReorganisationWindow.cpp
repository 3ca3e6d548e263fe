/*
 * Shows two selected units one above the other and moves divisions between them. Activate stores
 * the units' ids and RebuildLists turns their divisions into rows; a click on a row's button sends
 * the transfer and comes back as answer 2, on which the window rebuilds both lists. Units are kept
 * by id and looked up again at each use, so one that has gone yields null instead of a stale
 * pointer. HandleEvent also compares the rows with the divisions' present units, because a
 * transfer may be carried out later than it was sent.
 */
#include "windows/units/ReorganisationWindow.h"

#include <vector>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/SidebarPageMakers.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "windows/units/UnitRow.h"

namespace {
// Shared by the tooltips of the rows: a returned text holds only until the next tip is formatted.
char ReorgRowTip[256];

// Gives null for a null id, for an object that is no unit and for a unit already marked for
// deletion, so callers need a single null test.
CUnit* ReorgUnitById(const CObjectId& id)
{
    auto* unit = id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(id));
    return unit && !unit->deleting ? unit : nullptr;
}

// A division whose type has no record gets INT32_MIN, which sorts it to the end of the list.
int32_t ReorgUiPriority(const CDivision* d)
{
    const int32_t type = d ? d->type : 140;
    const UnitTypeRecord* r = type >= 0 && type < kUnitTypeSlots ? DivisionTypeRecords[type] : nullptr;
    return r ? r->ui_priority : INT32_MIN;
}

void ReorgDeleteRows(CListBox* list)
{
    list->DeleteRows();
}

// Reads the division out of the row, since the rows are about to be deleted. Falls back to the
// list's head when no first visible row is set, and gives null when the list is empty.
CDivision* ReorgFirstVisible(const CListBox* list)
{
    const auto* node = list->first_visible ? list->first_visible : list->head;
    return node ? static_cast<CReorganisationRow*>(node->value)->GetDivision() : nullptr;
}

/** Highest priority first; equal ones keep their order in the unit. */
void ReorgFill(CListBox* list, CUnit* from, const CObjectId& target, bool plus)
{
    std::vector<CDivision*> sorted;
    for (auto* n = from->divisions.head; n; n = n->next) {
        if (!n->value || n->removed)
            continue;
        // Goes in after the entries of equal or higher priority: 5, 9, 5 come out as 9, 5, 5 with
        // the first 5 still ahead of the second. A plain > would reverse equal ones.
        auto at = sorted.begin();
        while (at != sorted.end() && ReorgUiPriority(*at) >= ReorgUiPriority(n->value))
            ++at;
        sorted.insert(at, n->value);
    }
    for (CDivision* d : sorted)
        list->AddTail(new CReorganisationRow(d, target, plus));
}

// The pointer is only compared, never followed, so it may belong to a division that no longer
// exists. If no row matches, the list stays where ScrollToTop put it.
void ReorgKeepFirstVisible(CListBox* list, const CDivision* shown)
{
    if (!shown)
        return;
    for (auto* n = list->head; n; n = n->next)
        if (static_cast<CReorganisationRow*>(n->value)->GetDivision() == shown) {
            list->SetFirstVisibleItem(n);
            return;
        }
}
}  // namespace

// --- A division's row ---

CReorganisationRow::CReorganisationRow(CDivision* division, const CObjectId& targetUnit, bool plusRow)
    : CUnitPlate(division), target_id(targetUnit), plus(plusRow ? 1 : 0)
{
    button = new CButton(plus ? "gfx\\interface\\button area\\btn_plus.bmp" : "gfx\\interface\\button area\\btn_minus.bmp",
                         0, -1);
    button->SetTarget(CScreen::backBuffer);
}

CReorganisationRow::~CReorganisationRow() { delete button; }

CUnit* CReorganisationRow::GetTarget() const { return ReorgUnitById(target_id); }

int32_t CReorganisationRow::HandleEvent(CKVEvent* event)
{
    // Enabled afresh at each event, so that the button recovers once an air unit has room again;
    // the check below disables it when there is none.
    button->Enable();
    CUnit* target = GetTarget();
    CDivision* division = GetDivision();
    if (!target || !division)
        return 0;
    // Rows move as the list scrolls, so the button is placed before it handles the event, at the
    // same offset that Draw uses.
    button->SetPosition(x + 40, y + 16);
    if (HumanCountry && !HumanCountry->CanAddToAirUnit(target)) {
        // An air unit at its cap takes no more: the button shows why and ignores the event.
        if (button->IsDown())
            button->SetUp();
        button->Disable();
    }
    const int32_t answer = button->HandleEvent(event);
    if (button->clicked && !button->disabled) {
        if (CCountry* by = division->owner)
            by->SendAddDivisionById(division, target);
        return 2;
    }
    return answer;
}

int32_t CReorganisationRow::Draw(int32_t argument)
{
    CUnitPlate::Draw(argument);
    if (!GetDivision())
        return 0;
    button->SetPosition(x + 40, y + 16);
    button->Draw(0);
    return 0;
}

const char* CReorganisationRow::GetTooltipText1(int32_t px, int32_t py)
{
    const CUnit* target = GetTarget();
    if (!target || !GetDivision())
        return nullptr;
    if (!button->HitTestPixel(px, py))
        return CUnitPlate::GetTooltipText1(px, py);
    // HandleEvent disables the button for the air unit cap alone, so the disabled state is enough
    // to choose the text.
    if (button->disabled)
        FormatText(ReorgRowTip, sizeof ReorgRowTip, TextDB.GetText("REORG_AIR_CAP_SIZE"), GameConstants.combat.integer[57]);
    else
        FormatText(ReorgRowTip, sizeof ReorgRowTip, TextDB.GetText("REORG_TO"), target->GetName());
    return ReorgRowTip;
}

// --- The page ---

CReorganisationWindow::CReorganisationWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    first_list = new CListBox(224, 191, 0, 0);
    second_list = new CListBox(224, 191, 0, 0);
    first_list->SetTarget(CScreen::backBuffer);
    second_list->SetTarget(CScreen::backBuffer);
    separator = new CVisual("gfx\\interface\\hr.bmp");
    separator->SetTarget(CScreen::backBuffer);
}

CReorganisationWindow::~CReorganisationWindow()
{
    ReorgDeleteRows(first_list);
    delete first_list;
    ReorgDeleteRows(second_list);
    delete second_list;
    delete first_row;
    delete second_row;
    delete separator;
}

void CReorganisationWindow::Activate()
{
    // Exactly two units are needed, as the lines below read the first two nodes of the selection.
    // Otherwise the ids and rows keep their former values.
    if (!owner || owner->selection.GetCount() != 2)
        return;
    ClearSelectedProvince();
    CUnit* first = owner->selection.head->value;
    CUnit* second = owner->selection.head->next->value;
    first_id = first ? first->GetId() : CObjectId();
    second_id = second ? second->GetId() : CObjectId();
    delete first_row;
    delete second_row;
    first_row = new CUnitRow(ReorgUnitById(first_id), nullptr);
    second_row = new CUnitRow(ReorgUnitById(second_id), nullptr);
    RebuildLists();
}

void CReorganisationWindow::RebuildLists()
{
    // Noted before the rows are deleted, and still usable afterwards because these are the
    // divisions, not the rows.
    CDivision* shownFirst = ReorgFirstVisible(first_list);
    CDivision* shownSecond = ReorgFirstVisible(second_list);
    ReorgDeleteRows(first_list);
    ReorgDeleteRows(second_list);
    CUnit* first = ReorgUnitById(first_id);
    CUnit* second = ReorgUnitById(second_id);
    if (first && second) {
        ReorgFill(first_list, first, second_id, true);
        ReorgFill(second_list, second, first_id, false);
    }
    // Top first, then back to the remembered division: a list A, B, C that showed B first returns
    // to B, but if B was just transferred it starts at A.
    first_list->ScrollToTop();
    second_list->ScrollToTop();
    ReorgKeepFirstVisible(first_list, shownFirst);
    ReorgKeepFirstVisible(second_list, shownSecond);
}

// Hands the first unit's province to RemoveEmptyUnitsAt, so that units emptied by transfers do not
// stay behind.
void CReorganisationWindow::Refill()
{
    if (!owner || owner->selection.IsEmpty())
        return;
    const CUnit* first = owner->selection.head->value;
    if (first && first->GetOwner())
        RemoveEmptyUnitsAt(first->GetOwner(), int32_t(first->province));
}

int32_t CReorganisationWindow::HandleEvent(CKVEvent* event)
{
    if (!owner)
        return 0;
    const CUnit* lead = owner->selection.head ? owner->selection.head->value : nullptr;
    if (owner->selection.GetCount() < 2 || !lead || lead->IsInBattle()) {
        owner->ShowSelectionPage();
        return 0;
    }
    // A division gone, or moved by a transfer carried out since (a network game's host and
    // clients carry it out when it comes round), makes the lists stale.
    bool stale = false;
    for (CListBox* list : {first_list, second_list}) {
        // A unit that is gone gives null here, which a division standing in some unit does not
        // match, so its rows count as stale too.
        const CUnit* own = ReorgUnitById(list == first_list ? first_id : second_id);
        for (auto* n = list->head; n && !stale; n = n->next) {
            const CDivision* d = static_cast<CReorganisationRow*>(n->value)->GetDivision();
            stale = !d || d->unit != own;
        }
    }
    if (stale)
        RebuildLists();
    if (const int32_t answer = owner->IssueMapOrder(event))
        return answer;
    // The second list gets the event only if the first left it unanswered with 0.
    int32_t answer = first_list->HandleEvent(event);
    if (answer == 0)
        answer = second_list->HandleEvent(event);
    if (answer == 2) {
        // The host has moved the division already; the rows go only now, after their handler returned.
        RebuildLists();
        return 2;
    }
    if (answer)
        return answer;
    if (first_row && (answer = first_row->HandleEvent(event)))
        return answer;
    if (second_row && (answer = second_row->HandleEvent(event)))
        return answer;
    return CSidebarWindow::HandleEvent(event);
}

int32_t CReorganisationWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    if (first_row) {
        first_row->SetPosition(16, 128);
        first_row->Draw(argument);
    }
    if (second_row) {
        second_row->SetPosition(16, 400);
        second_row->Draw(argument);
    }
    first_list->SetPosition(16, 160);
    second_list->SetPosition(16, 432);
    first_list->Draw(argument);
    second_list->Draw(argument);
    separator->DrawAt(0, 376);
    return 0;
}

bool CReorganisationWindow::TakesClickAt(int32_t px, int32_t py)
{
    return first_list->ContainsPoint(px, py) || second_list->ContainsPoint(px, py);
}

const char* CReorganisationWindow::GetTooltipText1(int32_t px, int32_t py)
{
    if (first_list->ContainsPoint(px, py))
        return first_list->GetTooltipText1(px, py);
    if (second_list->ContainsPoint(px, py))
        return second_list->GetTooltipText1(px, py);
    return nullptr;
}

const char* CReorganisationWindow::GetTooltipText2(int32_t px, int32_t py)
{
    if (first_list->ContainsPoint(px, py))
        return first_list->GetTooltipText2(px, py);
    if (second_list->ContainsPoint(px, py))
        return second_list->GetTooltipText2(px, py);
    return nullptr;
}

void RegisterReorganisationPage()
{
    RegisterSidebarPageMaker(7, [](CHumanCountry* o) -> CSidebarWindow* { return new CReorganisationWindow(o); });
}
