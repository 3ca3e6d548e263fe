/*
 * Keeps rows of text in a list and carries them through the saved game. AddLine takes in loaded
 * rows as well as new text, and WriteScript turns the rows back into the entries that
 * LoadFromScript reads. Without a list, lines are dropped, events are ignored and only the base
 * page is drawn.
 */
#include "ledger/history/LedgerHistoryPage.h"

#include <algorithm>
#include <cstring>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "graphics/Screen.h"
#include "scenario/ScriptHelpers.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"

namespace {

constexpr int32_t kKeyPageUp = 260;
constexpr int32_t kKeyPageDown = 261;

}  // namespace

CLedgerHistoryPage::CLedgerHistoryPage(const char* title) : CLedgerPage(title) {}

CLedgerHistoryPage::~CLedgerHistoryPage() { delete lines; }

void CLedgerHistoryPage::AddLine(const char* text)
{
    if (lines)
        lines->AddWrappedText(text ? text : "");
}

int32_t CLedgerHistoryPage::HandleEvent(CKVEvent* event)
{
    if (!lines || !event)
        return 0;
    // Returns 3 without passing the key on, so the list does not act on the same release.
    if (event->GetType() == _CKVEVT_KEYUP_) {
        const int32_t key = ui::EventCode(event);
        if (key == kKeyPageUp || key == kKeyPageDown) {
            for (int32_t i = 0; i < kPageRows; ++i)
                key == kKeyPageUp ? lines->ScrollUp() : lines->ScrollDown();
            return 3;
        }
    }
    return lines->HandleEvent(event);
}

int32_t CLedgerHistoryPage::LoadFromScript(CStatementReader& reader)
{
    for (;;) {
        // 1 means a statement was read and 0 the end of the block; any other result is handled as
        // a block cut short.
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return LedgerBlockCut(reader);
        if (reader.lhs.kind != QV_KW("name")) {
            reader.ReportError("unknown lhs in eyr history");
            return -2;
        }
        // A block in place of a text is skipped whole, and loading goes on with the next entry.
        if (ValueIsBlock(reader)) {
            if (!SkipScriptBlock(reader))
                return LedgerBlockCut(reader);
            continue;
        }
        AddLine(reader.rhs.text);
    }
}

int32_t CLedgerHistoryPage::Draw(int32_t target)
{
    CLedgerPage::Draw(target);
    if (!lines)
        return 0;
    // The list goes to the back buffer whatever target was passed; target reaches only the base
    // page.
    lines->SetTarget(CScreen::backBuffer);
    lines->SetPosition(GetLeft(), GetTop());
    lines->Draw(0);
    return 0;
}

CScriptNode* CLedgerHistoryPage::WriteScript()
{
    auto* block = new CBlockNode();
    // Without a list the caller still gets a block, just an empty one.
    if (!lines)
        return block;
    for (auto* n = lines->head; n; n = n->next) {
        auto* row = dynamic_cast<CTextListItem*>(n->value);
        if (n->removed || !row)
            continue;
        // A quoted text cannot hold a double quote; the page shows the same text as the file.
        std::replace(std::begin(row->full_text), std::end(row->full_text), '"', '\'');
        std::replace(std::begin(row->shown_text), std::end(row->shown_text), '"', '\'');
        AddStringPair(block, QV_KW("name"), row->full_text);
    }
    return block;
}
