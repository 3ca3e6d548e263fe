/*
 * Shows one division and the ships it sank. Activate takes the second selected object, keeps its
 * id and builds its plate, then RebuildRows picks the matching entries from GlobalData.sunk_ships.
 * The rows are built on activation and not refreshed by HandleEvent or Draw.
 */
#include "windows/units/ShipsSunkWindow.h"

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "ui/ListBox.h"
#include "ui/SidebarPageMakers.h"
#include "units/Division.h"
#include "windows/units/UnitPlates.h"

CShipsSunkWindow::CShipsSunkWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    separator = new CVisual("gfx\\interface\\hr.bmp");
    list = new CListBox(224, 282, 0, 0);
    list->SetTarget(CScreen::backBuffer);
}

CShipsSunkWindow::~CShipsSunkWindow()
{
    delete plate;
    delete separator;
    // The plates are deleted first, while the nodes that lead to them still exist; RemoveAll then
    // empties the list.
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->RemoveAll();
    delete list;
}

void CShipsSunkWindow::Activate()
{
    CDynamicReceiver* second = owner ? owner->GetSecondSelectedObject() : nullptr;
    auto* division = dynamic_cast<CDivision*>(second);
    shown_division = division ? division->GetId() : kNullId;
    delete plate;
    plate = division ? new CUnitPlate(division) : nullptr;
    RebuildRows();
}

void CShipsSunkWindow::RebuildRows()
{
    list->DeleteRows();
    // With A shown, and X sunk by A and Y by B, only X gets a row. The order is that of
    // sunk_ships.
    const CDynamicReceiver* shown = shown_division.IsNull() ? nullptr : FindDynamicObject(shown_division);
    for (auto* n = GlobalData.sunk_ships.head; n; n = n->next) {
        CDivision* ship = n->value;
        if (n->removed || !ship)
            continue;
        // The sinker by its id while it exists: a gone sinker matches a gone shown division.
        const CDynamicReceiver* by =
            ship->sunk_by.IsNull() ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(ship->sunk_by));
        if (by == shown)
            list->AddTail(new CUnitPlate(ship));
    }
    list->ScrollToTop();
}

int32_t CShipsSunkWindow::HandleEvent(CKVEvent* event)
{
    // The base window answers first here; the list, and after it the plate, see the event only
    // while the answer is 0.
    int32_t r = CSidebarWindow::HandleEvent(event);
    if (r == 0)
        r = list->HandleEvent(event);
    if (r == 0 && plate)
        r = plate->HandleEvent(event);
    return r;
}

int32_t CShipsSunkWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    CImage* back = CScreen::backBuffer;
    if (plate) {
        plate->SetPosition(8, 128);
        plate->Draw(argument);
    }
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp"))
        font->DrawText(TextDB.GetText("SHIPS_SUNK_BY"), 8, 192, back, RgbToPixel16(255, 255, 255));
    // One separator serves two places: it is drawn above the list, then moved and drawn again
    // below it.
    separator->SetPosition(0, 208);
    separator->Draw(argument);
    list->SetPosition(8, 216);
    list->Draw(argument);
    separator->SetPosition(0, 552);
    separator->Draw(argument);
    return 0;
}

void RegisterShipsSunkPage()
{
    RegisterSidebarPageMaker(17, [](CHumanCountry* o) -> CSidebarWindow* { return new CShipsSunkWindow(o); });
}
