/*
 * Builds a scrolling list of plates from the owner's division pool and production queue, and turns
 * held Shift or Ctrl into a multiple selection. Plates carry identifiers only, so event handling
 * checks that their objects still exist and rebuilds the list before the list sees the event. A
 * rebuild can also be asked for through PoolFlags or update_pending, or follow from a change of
 * the keys. Releasing the keys with something selected leads to page 19; with nothing selected the
 * list returns to its full contents.
 */
#include "windows/units/ForcePoolWindow.h"

#include <cstdio>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/SidebarPageMakers.h"
#include "units/Development.h"
#include "units/Division.h"
#include "windows/units/DivisionPlates.h"

namespace {

// The row's class is found by cast; a null row or one of another class gives kNullId, which
// callers treat as having no object.
CObjectId FpRowObject(const CListItem* row)
{
    if (const auto* pool = dynamic_cast<const CPoolDivisionPlate*>(row))
        return pool->division_id;
    if (const auto* order = dynamic_cast<const CDevelopmentPlate*>(row))
        return order->order_id;
    return kNullId;
}

bool FpKeysHeld() { return ui::ShiftHeld() || ui::CtrlHeld(); }

}  // namespace

CForcePoolWindow::CForcePoolWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    list = new CListBox(224, 480, 0, 0);
    list->SetTarget(CScreen::backBuffer);
}

CForcePoolWindow::~CForcePoolWindow()
{
    DeleteRows();
    delete list;
}

void CForcePoolWindow::DeleteRows()
{
    list->DeleteRows();
}

void CForcePoolWindow::Activate()
{
    ClearSelectedProvince();
    Rebuild();
}

// Saves the scroll position, empties the list and fills it again for the current key state.
// Without an owner the list stays empty.
void CForcePoolWindow::Rebuild()
{
    PoolFlags.rebuild_requested = 0;
    CObjectId first = kNullId;
    // The plate at the top of the view is remembered by identifier, because the row itself is
    // about to be deleted.
    if (const auto* node = list->first_visible ? list->first_visible : list->head) {
        const CObjectId id = FpRowObject(node->value);
        if (!id.IsNull() && FindDynamicObject(id))
            first = id;
    }
    // Read before the rows go, since the ratio describes the old contents.
    const float ratio = list->GetScrollRatio();
    DeleteRows();
    if (!owner)
        return;
    const bool keys = FpKeysHeld();
    const CDivision* firstSelected = nullptr;
    // The first selected entry that still resolves to a division sets the arm. With none, arm is
    // -1 and the arm test below lets everything through.
    for (auto* n = owner->GetSelectionList()->head; n && !firstSelected; n = n->next)
        if (!n->removed)
            firstSelected = dynamic_cast<const CDivision*>(FindDynamicObject(n->value));
    const int32_t arm = DivisionArm(firstSelected);
    for (auto* n = owner->division_pool.head; n; n = n->next) {
        CDivision* d = n->value;
        if (n->removed || !d || d->flags[kFlagDormant])
            continue;
        // While a selection is being built, only divisions of one arm are offered: with a land
        // division selected first (arm 0), a naval one (arm 1) is skipped.
        if (keys && (d->IsStandAloneBrigade() || d->redeploy_target != 0 || (arm >= 0 && DivisionArm(d) != arm)))
            continue;
        // Due entries go to the front and later ones to the back, so a pool of A (due), B
        // (tomorrow), C (due) is listed as C, A, B.
        if (!d->date.IsAfter(Today()))
            list->AddHead(new CPoolDivisionPlate(d));
        else
            list->AddTail(new CPoolDivisionPlate(d));
    }
    // Orders are added last and at the front, so they stand above the divisions. They take no part
    // in a multiple selection and are left out while a key is held.
    if (!keys)
        for (auto* n = owner->GetProductionQueue()->head; n; n = n->next) {
            CDevelopment* order = n->value;
            if (n->removed || !order || order->location != 0 || order->IsConvoyDevelopment())
                continue;
            if (!(order->IsDivisionDevelopment() || order->IsBrigadeDevelopment()))
                continue;
            if (order->IsFinished() || order->state != 0)
                list->AddHead(new CDevelopmentPlate(order));
        }
    list->ScrollToTop();
    // The ratio is the fallback. If the remembered plate is still listed, it then becomes the
    // first visible one, which keeps the view steady when rows above it come or go.
    list->ScrollToRatio(ratio);
    if (!first.IsNull())
        for (auto* n = list->head; n; n = n->next)
            if (FpRowObject(n->value) == first) {
                list->SetFirstVisibleItem(n);
                break;
            }
}

bool CForcePoolWindow::AnyRowGone() const
{
    for (auto* n = list->head; n; n = n->next) {
        const CObjectId id = FpRowObject(n->value);
        if (id.IsNull() || !FindDynamicObject(id))
            return true;
    }
    return false;
}

int32_t CForcePoolWindow::HandleEvent(CKVEvent* event)
{
    bool rebuild = PoolFlags.rebuild_requested != 0;
    if (update_pending) {
        update_pending = 0;
        rebuild = true;
    }
    const bool keys = FpKeysHeld();
    // The flag holds the key state seen earlier, so these branches run only when that state
    // changes, not at every event while a key is held.
    if (!PoolFlags.multiple_selection && keys) {
        PoolFlags.multiple_selection = 1;
        rebuild = true;
    } else if (PoolFlags.multiple_selection && !keys) {
        PoolFlags.multiple_selection = 0;
        rebuild = true;
        if (owner && owner->GetFirstOfSelectionList()) {
            // Both single identifiers are cleared before page 19 opens, leaving the selection list
            // as the choice. The return keeps this event from the plates.
            owner->SetSelectedId(kNullId);
            owner->SetSecondSelectedId(kNullId);
            owner->ShowSidebarWindow(19);
            return 3;
        }
    }
    if (rebuild || AnyRowGone())
        Rebuild();
    const int32_t r = list->HandleEvent(event);
    // A 1 from the list rebuilds at once and goes up as 3; only a 0 is offered to the base class.
    if (r == 1) {
        Rebuild();
        return 3;
    }
    if (r == 0)
        return CSidebarWindow::HandleEvent(event);
    return r;
}

void CForcePoolWindow::FormatBottomLine(char* out, size_t size) const
{
    out[0] = '\0';
    if (!owner)
        return;
    int32_t count = 0;
    // Counts every entry not marked removed, even one whose object can no longer be found.
    for (auto* n = owner->GetSelectionList()->head; n; n = n->next)
        if (!n->removed)
            ++count;
    if (count == 0)
        return;
    // A first object that has gone names no arm: the air word stands for it.
    const auto* first = dynamic_cast<const CDivision*>(owner->GetFirstOfSelectionList());
    const char* arm = first && first->IsLandDivision() ? "EYRARMIES" : first && first->IsNavalDivision() ? "EYRFLEETS" : "EYRAIR";
    FormatText(out, size, TextDB.GetText("DEPLOY_MULTIPLE_BOTTOM"), count, TextDB.GetText(arm));
}

int32_t CForcePoolWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    CImage* back = CScreen::backBuffer;
    if (list_header) {
        list_header->SetPosition(0, 96);
        list_header->Draw(argument);
    }
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp"))
        font->DrawText(TextDB.GetText("FORCEPOOL_TITLE"), 8, 104, back, RgbToPixel16(255, 255, 255));
    list->SetPosition(8, 128);
    list->Draw(argument);
    char line[512];
    FormatBottomLine(line, sizeof line);
    if (line[0])
        if (CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond18bold.bmp"))
            bold->DrawTextCentered(line, 125, 620, back, RgbToPixel16(255, 189, 0));
    return 0;
}

const char* CForcePoolWindow::GetTooltipText1(int32_t px, int32_t py)
{
    for (auto* n = list->head; n; n = n->next)
        if (n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText1(px, py);
    return nullptr;
}

const char* CForcePoolWindow::GetTooltipText2(int32_t px, int32_t py)
{
    for (auto* n = list->head; n; n = n->next)
        if (n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText2(px, py);
    return nullptr;
}

void RegisterForcePoolPage()
{
    RegisterSidebarPageMaker(18, [](CHumanCountry* o) -> CSidebarWindow* { return new CForcePoolWindow(o); });
}
