// The table page of the ledger: a framed table of rows under a band of column headers that sort it,
// an optional total row, page-wise scrolling, row clicks and cell tooltips. Each table page derives
// from it: its constructor adds the columns, its Fill adds the rows and then calls this Fill.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "ledger/LedgerPage.h"
#include "ledger/table/LedgerRow.h"
#include "platform/Window.h"
#include "ui/ButtonGroup.h"

class CBitmapFont;
class CListBox;
class CVisual;

/** A column's header: a radio button with its own four frames and the column's tooltip. */
class CLedgerHeaderButton : public CRadioButton {
public:
    using CRadioButton::CRadioButton;
    const char* tooltip = nullptr;
};

/** The header band: the buttons, the column the rows are sorted by and the font of the page. */
class CLedgerHeaderGroup : public CButtonGroup {
public:
    /** The column the rows are ordered by (its header's id); 0 until the player picks another. */
    int32_t sortColumn = 0;
    CBitmapFont* font = nullptr;
    plat::Rect band{};
};

class CLedgerTablePage : public CLedgerPage {
public:
    static constexpr int32_t kMaxColumns = 255;
    /** Rows a page key moves. */
    static constexpr int32_t kPageRows = 20;

    CLedgerTablePage(const char* title, int32_t listHeight);
    ~CLedgerTablePage() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t target) override;
    /** What every page's own Fill ends with: sort, total row, the remembered row back on top. */
    void Fill() override;
    /** Remembers the top row and drops the rows and the total row. */
    void Clear() override;
    /** A page left for good (a click that shows another window) comes back from its first row. */
    void ForgetRememberedRow()
    {
        rememberedText[0] = 0;
        rememberedKey = 0;
    }
    /** The table is centred on centreX. */
    int32_t GetLeft() const override { return centreX - tableWidth / 2; }
    const char* GetTooltipText(int32_t x, int32_t y) override;
    int32_t OnClick(int32_t x, int32_t y) override;
    int32_t OnClick2(int32_t x, int32_t y) override;

    virtual bool HasTotalRow() { return false; }
    virtual void BuildTotalRow();
    virtual int32_t OnRowClicked(CLedgerRow* row) { return (void)row, 0; }
    virtual void OnRowClicked2(CLedgerRow* row) { (void)row; }
    virtual const char* GetCellTooltip(CLedgerRow* row, int32_t column) { return (void)row, (void)column, nullptr; }

    /** A column headed by a text button: width 0 or below the text's width + 12 becomes that width.
     *  Nothing beyond kMaxColumns. */
    void AddColumn(const char* headerText, bool centred, int32_t width, const char* tooltipText);
    /** Orders the rows by that column: stably, then kept or reversed by sortNormal. */
    void SortByColumn(int32_t column);
    /** A row of the page's font and room for every column. */
    CLedgerRow* NewRow() { return new CLedgerRow(columnCount, headerGroup.font, this); }
    /** Appends a row the page built; the page owns it from then on. */
    void AddRow(CLedgerRow* row);
    /** Sorts by that column from now on, in the current direction. */
    void SetSortColumn(int32_t column);

    int32_t ColumnCount() const { return columnCount; }
    /** The left offset of column i within the table; the table's width at the column count. */
    int32_t ColumnX(int32_t i) const { return (i >= 0 && i <= columnCount) ? columnX[i] : tableWidth; }

    CLedgerHeaderGroup headerGroup;
    CLedgerRow* totalRow = nullptr;
    CListBox* list = nullptr;
    int32_t tableWidth = 0;
    int32_t listHeight = 0;
    /** 1 the sorted order, 0 its reverse. */
    uint8_t sortNormal = 1;
    int32_t columnX[kMaxColumns + 1] = {};
    int32_t columnCount = 0;
    /** The first cell's text and the key id of the row at the top when the page was last cleared. */
    char rememberedText[CLedgerCell::kTextSize] = {};
    uint32_t rememberedKey = 0;

    CVisual* upperLeft = nullptr;
    CVisual* upperCentre = nullptr;
    CVisual* upperRight = nullptr;
    CVisual* lowerLeft = nullptr;
    CVisual* lowerCentre = nullptr;
    CVisual* lowerRight = nullptr;
    CVisual* middleLeft = nullptr;
    CVisual* middleRight = nullptr;
    CVisual* lineV = nullptr;
    CVisual* lineH = nullptr;
    CVisual* centre = nullptr;

    /** Newest first; for the tooltips (the group owns the buttons). */
    CLinkedList<CLedgerHeaderButton*> headerButtons;

private:
    void PlaceList();
    void DeleteRows();
};
