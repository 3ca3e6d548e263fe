// The human player's statistics ledger: its pages in their fixed order, and the history page whose
// lines travel in the saved game's eyr block.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "country/LocalPlayer.h"

class CKVEvent;
class CStatementReader;
class CScriptNode;

class CLedgerPage {
public:
    explicit CLedgerPage(const char* title = "") : title(title ? title : "") {}
    virtual ~CLedgerPage() = default;
    /** After the block's opening brace, up to its closing brace: 0, or -2 (also at the end of input). */
    virtual int32_t LoadFromScript(CStatementReader& reader);
    /** A new block node of what the page saves; null for pages that save nothing. */
    virtual CScriptNode* WriteScript() { return nullptr; }

    std::string title;
};

/** A page of yearly figures; older saves carry its air, land and naval blocks, read and dropped. */
class CLedgerYearPage : public CLedgerPage {
public:
    using CLedgerPage::CLedgerPage;
    int32_t LoadFromScript(CStatementReader& reader) override;
};

/** The running history of the game, one text per row. */
class CLedgerHistoryPage : public CLedgerPage {
public:
    using CLedgerPage::CLedgerPage;
    void AddLine(const char* text) { lines.emplace_back(text ? text : ""); }
    /** `name` rows append their texts; any other key is "unknown lhs in eyr history" and -2. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** One `name` row per line; double quotes become single quotes, in the page as well. */
    CScriptNode* WriteScript() override;

    std::vector<std::string> lines;
};

class CLedgerWindow : public CPlayerLedger {
public:
    static constexpr int32_t kPageCount = 41;
    static constexpr int32_t kHistoryPage = 40;

    /** Builds the pages once and marks the ledger as having them. */
    void CreateLedgerPages();
    /** Null outside the pages built. */
    CLedgerPage* GetLedgerPage(int32_t index) const;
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
    virtual int32_t Draw(int32_t argument) { return (void)argument, 0; }
    virtual const char* GetTooltipText1(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }
    virtual const char* GetTooltipText2(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }

    bool hasPages = false;
    std::vector<std::unique_ptr<CLedgerPage>> pages;
    /** Set while the ledger's page is the visible one. */
    bool shown = false;
    int32_t current_page = 0;
};

/** Registers the ledger's maker for the player's screen; done wherever the ledger is linked in, and
 *  by the program and the tests that start games. */
void RegisterLedger();
