// The player's statistics ledger: a book of 41 pages in a fixed order, and the saved game's eyr block.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "country/LocalPlayer.h"
#include "ledger/LedgerPage.h"

class CKVEvent;
class CStatementReader;
class CScriptNode;

/** A page of yearly figures; older saves carry its air, land and naval blocks, read and dropped. */
class CLedgerYearPage : public CLedgerPage {
public:
    using CLedgerPage::CLedgerPage;
    int32_t LoadFromScript(CStatementReader& reader) override;
};

class CLedgerWindow : public CPlayerLedger {
public:
    static constexpr int32_t kPageCount = 41;
    static constexpr int32_t kHistoryPage = 40;

    CLedgerWindow() = default;
    CLedgerWindow(const CLedgerWindow&) = delete;
    CLedgerWindow& operator=(const CLedgerWindow&) = delete;
    ~CLedgerWindow() override;

    /** A new page for a place in the book; its title from the book's table of keys. */
    static CLedgerPage* MakePage(int32_t index);
    /** Creates the 41 pages; the callers check `pagesBuilt`. */
    void BuildPages();
    /** Null outside the pages built. */
    CLedgerPage* GetPage(int32_t index) const;
    /** A line of the history page; nothing before the pages are set up. */
    void AddHistoryLine(const char* text) override;
    /** `history` = the history page (the pages are built first). */
    CScriptNode* WriteEyrBlock() override;
    /** `history` rows join the history page; older saves' `air`, `land` and `naval` graphs are read and
     *  dropped; any other page is "unknown EYR page" and -2. */
    int32_t ReadEyrBlock(CStatementReader& reader) override;

    // What the ledger's sidebar page hands on: the book draws and answers for itself.
    /** The page is shown: the current ledger page comes back. */
    virtual void RefillCurrentPage() { shown = true; }
    /** The page is left. */
    virtual void ClearCurrentPage() { shown = false; }
    virtual int32_t HandleEvent(CKVEvent* event) { return (void)event, 0; }
    virtual int32_t Draw(int32_t target) { return (void)target, 0; }
    virtual const char* GetTooltipText(int32_t x, int32_t y) { return (void)x, (void)y, nullptr; }
    virtual const char* GetTooltipText2(int32_t x, int32_t y) { return (void)x, (void)y, nullptr; }

    /** The pages in book order, owned. */
    CLinkedList<CLedgerPage*> pages;
    uint8_t pagesBuilt = 0;
    /** Set while the ledger's page is the visible one. */
    bool shown = false;
    int32_t current = 0;
};

/** Registers the ledger's maker for the player's screen; done wherever the ledger is linked in, and
 *  by the program and the tests that start games. */
void RegisterLedger();
