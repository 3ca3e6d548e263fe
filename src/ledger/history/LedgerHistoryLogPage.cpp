/*
 * Gives the base page the wrapping list that it fills, draws and finally deletes.
 */
#include "ledger/history/LedgerHistoryLogPage.h"

#include "core/TextDB.h"
#include "graphics/Screen.h"
#include "ui/ListBox.h"

CLedgerHistoryLogPage::CLedgerHistoryLogPage() : CLedgerHistoryPage(TextDB.GetText("EYRHISTORY"))
{
    // The base destructor frees only the current list, so an earlier one goes first.
    delete lines;
    lines = new CListBox(kWidth, kHeight, 0, 0);
    // List boxes centre their rows unless told otherwise.
    lines->text_colour = RgbToPixel16(0, 0, 0);
    lines->centred = 0;
    pageIndex = 40;
}

CLedgerHistoryLogPage::~CLedgerHistoryLogPage() = default;
