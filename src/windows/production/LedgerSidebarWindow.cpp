/*
 * Hands each sidebar callback on to the human player's ledger, which Book looks up afresh on every
 * call, so no pointer to it is kept here. Without an owner or a ledger, events count as not
 * handled, drawing paints nothing and tooltips are null.
 */
#include "windows/production/LedgerSidebarWindow.h"

#include "gamescreen/HumanCountry.h"
#include "ledger/Ledger.h"
#include "ui/SidebarPageMakers.h"

CLedgerWindow* CLedgerSidebarWindow::Book() const
{
    return owner ? dynamic_cast<CLedgerWindow*>(owner->GetHumanLedger()) : nullptr;
}

int32_t CLedgerSidebarWindow::HandleEvent(CKVEvent* event)
{
    CLedgerWindow* book = Book();
    return book ? book->HandleEvent(event) : 0;
}

int32_t CLedgerSidebarWindow::Draw(int32_t argument)
{
    if (CLedgerWindow* book = Book())
        book->Draw(argument);
    return 0;
}

void CLedgerSidebarWindow::Activate()
{
    if (CLedgerWindow* book = Book())
        book->RefillCurrentPage();
}

// Only clears the book's current page; Activate is the call that has it filled again.
void CLedgerSidebarWindow::Refill()
{
    if (CLedgerWindow* book = Book())
        book->ClearCurrentPage();
}

const char* CLedgerSidebarWindow::GetTooltipText1(int32_t px, int32_t py)
{
    CLedgerWindow* book = Book();
    return book ? book->GetTooltipText(px, py) : nullptr;
}

const char* CLedgerSidebarWindow::GetTooltipText2(int32_t px, int32_t py)
{
    CLedgerWindow* book = Book();
    return book ? book->GetTooltipText2(px, py) : nullptr;
}

void RegisterLedgerPage()
{
    RegisterSidebarPageMaker(20, [](CHumanCountry* o) -> CSidebarWindow* { return new CLedgerSidebarWindow(o); });
}
