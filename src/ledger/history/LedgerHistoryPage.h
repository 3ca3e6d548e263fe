// The history page: the running history of the game in a scrolling list, one wrapped row per line,
// kept in the saved game's eyr block.
#pragma once
#include <cstdint>

#include "ledger/LedgerPage.h"

class CListBox;

class CLedgerHistoryPage : public CLedgerPage {
public:
    /** Rows a page key scrolls. */
    static constexpr int32_t kPageRows = 30;

    explicit CLedgerHistoryPage(const char* title = "");
    ~CLedgerHistoryPage() override;
    CLedgerHistoryPage(const CLedgerHistoryPage&) = delete;
    CLedgerHistoryPage& operator=(const CLedgerHistoryPage&) = delete;

    /** Wrapped to the list's width, so a long line may take several rows; nothing without a list. */
    void AddLine(const char* text);
    /** Page up and page down (released) scroll 30 rows; the rest goes to the list. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** `name` rows append their texts; any other key is "unknown lhs in eyr history" and -2. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    int32_t Draw(int32_t target) override;
    /** The lines are the game's, not the fill's: nothing to drop. */
    void Clear() override {}
    /** One `name` per row; double quotes become single quotes, in the rows as well. */
    CScriptNode* WriteScript() override;

    /** Owned; null until the page that shows it makes it. */
    CListBox* lines = nullptr;
};
