// A row of a ledger table: one cell per column, drawn at the page's column offsets, with the object it
// stands for.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ledger/table/LedgerCells.h"
#include "ui/ListBox.h"

class CBitmapFont;
class CLedgerTablePage;

/** Flips at every row drawn, so every second row is shaded; the table page resets it before its rows. */
extern uint8_t LedgerRowShade;

class CLedgerRow : public CListItem {
public:
    static constexpr int32_t kHeight = 20;

    CLedgerRow() = default;
    /** Room for that many cells, the page's font, the page as owner. */
    CLedgerRow(int32_t capacity, CBitmapFont* rowFont, CLedgerTablePage* owner);

    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return kHeight; }
    /** The width of the columns its cells fill. */
    int32_t GetWidth() const override;
    // Ledger rows are never shown as chosen.
    void Highlight(int32_t listWidth) override { (void)listWidth; }
    void Unhighlight() override {}

    void SetKey(uint32_t id) { key = CObjectId(0, id); }
    void SetKey(const CObjectId& newKey) { key = newKey; }
    /** The first cell's text, prefix included; null when the row has no cells. */
    const char* FirstText() const;

    CLedgerCellArray cells;
    CBitmapFont* font = nullptr;
    CLedgerTablePage* page = nullptr;
    /** Free for the page (a province id, say). */
    uint32_t pageData = 0;
    /** The object the row stands for; (0, 0) when none. */
    CObjectId key;
};
