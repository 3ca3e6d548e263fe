/*
 * Loads and saves the ledger's block of a saved game and keeps the pages it belongs to. Loading
 * goes from ReadEyrBlock to the history page's LoadFromScript, where a `name` row becomes one
 * AddLine; saving goes from WriteEyrBlock to WriteScript, which turns the lines back into `name`
 * pairs. The readers share one convention, 0 at the end of the block and -2 for failure, and
 * callers hand the failure straight up. Both directions create the pages first if there are none.
 */
#include <algorithm>

#include "core/TextDB.h"
#include "country/CountryTags.h"
#include "ledger/Ledger.h"
#include "scenario/ScriptHelpers.h"

namespace {

/** The file ended inside a ledger block: the load must fail, not go on with half a game. */
int32_t LedgerBlockCut(CStatementReader& reader)
{
    // The flag lives on the reader, so a second call for the same input still answers -2 but adds
    // no second report.
    if (!reader.cut) {
        reader.cut = 1;
        reader.ReportError("End of file inside a block");
    }
    return -2;
}

}  // namespace

int32_t CLedgerPage::LoadFromScript(CStatementReader& reader)
{
    return SkipScriptBlock(reader) ? 0 : LedgerBlockCut(reader);
}

int32_t CLedgerYearPage::LoadFromScript(CStatementReader& reader)
{
    // Older saves: a block of numbers per country tag; nothing of it is kept.
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return LedgerBlockCut(reader);
        // An unknown tag is reported without failing the load; its value is still skipped below,
        // so the reader stays in step with the braces.
        if (GetCountryIdByTag(reader.lhs.text) == 0)
            reader.ReportError("unknown country tag");
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return LedgerBlockCut(reader);
    }
}

int32_t CLedgerHistoryPage::LoadFromScript(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return LedgerBlockCut(reader);
        // Stricter than the year page: a key other than `name` fails the load.
        if (reader.lhs.kind != QV_KW("name")) {
            reader.ReportError("unknown lhs in eyr history");
            return -2;
        }
        // A `name` followed by a block is passed over whole and adds no line.
        if (ValueIsBlock(reader)) {
            if (!SkipScriptBlock(reader))
                return LedgerBlockCut(reader);
            continue;
        }
        AddLine(reader.rhs.text);
    }
}

CScriptNode* CLedgerHistoryPage::WriteScript()
{
    auto* block = new CBlockNode();
    // Taken by reference, so the stored line changes too: `the "Iron" pact` becomes `the 'Iron'
    // pact`.
    for (std::string& line : lines) {
        // A quoted text cannot hold a double quote; the page shows the same text as the file.
        std::replace(line.begin(), line.end(), '"', '\'');
        AddStringPair(block, QV_KW("name"), line.c_str());
    }
    return block;
}

void CLedgerWindow::CreateLedgerPages()
{
    // A repeated call must not get past this point, or the history lines already loaded would be
    // lost with the old pages.
    if (hasPages)
        return;
    pages.clear();
    // The table and chart pages fill themselves from the world when shown; only the history saves.
    for (int32_t i = 0; i < kHistoryPage; ++i)
        pages.push_back(std::make_unique<CLedgerPage>());
    // The loop filled places 0 to 39, so this page lands at index 40, which is kHistoryPage.
    pages.push_back(std::make_unique<CLedgerHistoryPage>(TextDB.GetText("EYRHISTORY")));
    hasPages = true;
}

CLedgerPage* CLedgerWindow::GetLedgerPage(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(pages.size()))
        return nullptr;
    return pages[static_cast<size_t>(index)].get();
}

void CLedgerWindow::AddHistoryLine(const char* text)
{
    // Lines that arrive before the pages exist are dropped, not kept for later.
    if (!hasPages)
        return;
    if (auto* page = dynamic_cast<CLedgerHistoryPage*>(GetLedgerPage(kHistoryPage)))
        page->AddLine(text);
}

CScriptNode* CLedgerWindow::WriteEyrBlock()
{
    auto* block = new CBlockNode();
    CreateLedgerPages();
    CScriptNode* history = nullptr;
    if (CLedgerPage* page = GetLedgerPage(kHistoryPage))
        history = page->WriteScript();
    AddNodePair(block, QV_KW("history"), history ? history : new CBlockNode());
    return block;
}

int32_t CLedgerWindow::ReadEyrBlock(CStatementReader& reader)
{
    CreateLedgerPages();
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return LedgerBlockCut(reader);
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("history")) {
            if (!ValueIsBlock(reader))
                continue;
            if (GetLedgerPage(kHistoryPage)->LoadFromScript(reader) != 0)
                return -2;
        } else if (key == QV_KW("air") || key == QV_KW("land") || key == QV_KW("naval")) {
            if (!ValueIsBlock(reader))
                continue;
            // Graphs of an older ledger: read and dropped.
            CLedgerYearPage discard("");
            if (discard.LoadFromScript(reader) != 0)
                return -2;
        } else {
            reader.ReportError("unknown EYR page");
            return -2;
        }
    }
}

void RegisterLedger()
{
    RegisterPlayerLedgerMaker([]() -> std::unique_ptr<CPlayerLedger> { return std::make_unique<CLedgerWindow>(); });
}

namespace {
// The comma expression runs the registration while static objects are initialised; `true` merely
// gives the constant a value.
const bool kLedgerHooked = (RegisterLedger(), true);
}  // namespace
