// The player's statistics ledger: a book of 41 pages in a fixed order, and the saved game's eyr block.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "country/LocalPlayer.h"
#include "ledger/LedgerPage.h"

class CButton;
class CDropDown;
class CKVEvent;
class CVisual;
class CStatementReader;
class CScriptNode;

/** A page of yearly figures; older saves carry its air, land and naval blocks, read and dropped. */
class CLedgerYearPage : public CLedgerPage {
public:
    using CLedgerPage::CLedgerPage;
    int32_t LoadFromScript(CStatementReader& reader) override;
};

/** Whether the current page holds filled contents: 1 after a page's Fill, 0 after its Clear. While it
 *  is 0 the book neither draws nor handles events. */
extern uint8_t ledgerReady;

class CLedgerWindow : public CPlayerLedger {
public:
    static constexpr int32_t kPageCount = 41;
    static constexpr int32_t kHistoryPage = 40;
    static constexpr int32_t kBackKey = 3;
    static constexpr int32_t kForwardKey = 4;

    CLedgerWindow();
    CLedgerWindow(const CLedgerWindow&) = delete;
    CLedgerWindow& operator=(const CLedgerWindow&) = delete;
    ~CLedgerWindow() override;

    /** A new page for a place in the book; its title from the book's table of keys. */
    static CLedgerPage* MakePage(int32_t index);
    /** Creates the 41 pages and their chooser entries; the callers check `pagesBuilt`. */
    void BuildPages() override;
    bool PagesBuilt() const override { return pagesBuilt != 0; }
    /** Null outside the pages built. */
    CLedgerPage* GetPage(int32_t index) const;
    /** Clears the current page, then clears and fills that one; a place outside the book is ignored. */
    void SwitchToPage(int32_t index);
    /** A line of the history page, in a running game with the pages built. */
    void AddHistoryLine(const char* text) override;
    /** `history` = the history page (the pages are built first). */
    CScriptNode* WriteEyrBlock() override;
    /** `history` rows join the history page; older saves' `air`, `land` and `naval` graphs are read and
     *  dropped; any other page is "unknown EYR page" and -2. */
    int32_t ReadEyrBlock(CStatementReader& reader) override;
    /** The interface button that names a page: refilled first when nothing is shown. */
    void OpenPage(int32_t index) override;
    /** A click of the game screen while the ledger is shown and ready: the current page's answer. */
    int32_t OnClick(int32_t x, int32_t y) override;
    bool IsReady() const override { return ledgerReady != 0; }

    // What the ledger's sidebar page hands on.
    /** The page is shown: the current ledger page is filled. */
    virtual void RefillCurrentPage();
    /** The page is left: the current ledger page is cleared. */
    virtual void ClearCurrentPage();
    virtual int32_t HandleEvent(CKVEvent* event);
    virtual int32_t Draw(int32_t target);
    /** Null while the chooser's list is open. */
    virtual const char* GetTooltipText(int32_t x, int32_t y);
    virtual const char* GetTooltipText2(int32_t x, int32_t y);

    /** The pages in book order, owned. */
    CLinkedList<CLedgerPage*> pages;
    int32_t current = 0;
    CDropDown* chooser = nullptr;
    CVisual* background = nullptr;
    CButton* backButton = nullptr;
    CButton* forwardButton = nullptr;
    uint8_t pagesBuilt = 0;

private:
    CLedgerPage* Current() const { return GetPage(current); }
};

/** Registers the ledger's maker for the player's screen; done wherever the ledger is linked in, and
 *  by the program and the tests that start games. */
void RegisterLedger();
