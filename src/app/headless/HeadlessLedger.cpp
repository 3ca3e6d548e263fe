/*
 * Writes the player's ledger as tab-separated text, filling each table page in turn, writing its
 * rows and total, then clearing it; false, with nothing written, when there is no ledger window or
 * output file.
 */
#include <cstdio>
#include <cstring>

#include "app/headless/HeadlessRun.h"
#include "country/LocalPlayer.h"
#include "ledger/LedgerWindow.h"
#include "ledger/table/LedgerTablePage.h"
#include "ui/ListBox.h"

namespace {

/** A cell's text as the player reads it: its colour prefix left out (a losses cell has none). */
const char* ShownText(const CLedgerCell& cell)
{
    // The cast to unsigned keeps the 0xA7 test true where char is signed. The length test keeps
    // Body from being asked of a text shorter than the prefix.
    const char* t = cell.text;
    const bool percentCode = t[0] == '%' && t[1] >= '0' && t[1] <= '9';
    const bool letterCode = static_cast<unsigned char>(t[0]) == 0xA7;
    return (percentCode || letterCode) && std::strlen(t) >= size_t(CLedgerCell::kPrefixLength) ? cell.Body() : t;
}

void WriteRow(std::FILE* out, int32_t page, const char* kind, const CLedgerRow& row)
{
    std::fprintf(out, "%d %s", page, kind);
    for (int32_t c = 0; c < row.cells.Count(); ++c)
        std::fprintf(out, "\t%s", ShownText(*row.cells.Get(c)));
    std::fputc('\n', out);
}

}  // namespace

bool WriteLedgerPages(std::FILE* out)
{
    CPlayerView* view = LocalPlayerView();
    auto* book = view ? dynamic_cast<CLedgerWindow*>(view->GetHumanLedger()) : nullptr;
    if (!book || !out)
        return false;
    if (!book->pagesBuilt)
        book->BuildPages();
    for (int32_t i = 0; i < CLedgerWindow::kPageCount; ++i) {
        // Pages of another kind are skipped, so page numbers in the output can have gaps.
        auto* page = dynamic_cast<CLedgerTablePage*>(book->GetPage(i));
        if (!page)
            continue;
        // The count and the rows are read only after Fill, and Clear waits until the total is
        // written.
        page->Fill();
        std::fprintf(out, "%d page\t%s\t%d rows\n", i, page->title, page->list->GetCount());
        for (auto* n = page->list->head; n; n = n->next)
            if (const auto* row = static_cast<const CLedgerRow*>(n->value))
                WriteRow(out, i, "row", *row);
        if (page->totalRow)
            WriteRow(out, i, "total", *page->totalRow);
        page->Clear();
    }
    return true;
}
