/*
 * Lays out, sorts, totals and draws a table whose columns all come from one array of left offsets,
 * columnX, used by headers, rows, frame lines and tooltips alike. Columns have to be added before
 * rows are made, because a row gets its cell capacity from the column count. Fill sorts the rows,
 * builds the total row and scrolls back to the row that the last Clear noted. Header clicks change
 * the sort column or direction and reorder the same row objects. The page owns the rows, the total
 * row, the list and the frame pieces.
 */
#include "ledger/table/LedgerTablePage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"

namespace {

constexpr int32_t kPageUpKey = 260;
constexpr int32_t kPageDownKey = 261;
constexpr int32_t kHeaderHeight = 24;

// The caller owns the piece; the page deletes its eleven in the destructor.
CVisual* TabletPiece(const char* file)
{
    char path[96];
    std::snprintf(path, sizeof path, "gfx\\interface\\eyr\\%s", file);
    return new CVisual(path);
}

void DrawPiece(CVisual* piece, int32_t x, int32_t y)
{
    piece->SetTarget(CScreen::backBuffer);
    piece->DrawAt(x, y);
}

bool SameTextIgnoringAsciiCase(const char* a, const char* b) { return CompareLedgerText(a, b) == 0; }

// Null for a list item of another kind, so each walk over the list tests the result before using
// it.
CLedgerRow* RowOf(CListItem* item) { return dynamic_cast<CLedgerRow*>(item); }

}  // namespace

// The list is made at (0, 0) and gets its real place from PlaceList, which needs the table width
// that AddColumn builds up.
CLedgerTablePage::CLedgerTablePage(const char* title, int32_t height) : CLedgerPage(title), listHeight(height)
{
    headerGroup.font = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    headerGroup.target = CScreen::backBuffer;
    list = new CListBox(944, listHeight, 0, 0);
    upperLeft = TabletPiece("eyr_tablet_uleft.bmp");
    upperCentre = TabletPiece("eyr_tablet_ucent.bmp");
    upperRight = TabletPiece("eyr_tablet_uright.bmp");
    lowerLeft = TabletPiece("eyr_tablet_lleft.bmp");
    lowerCentre = TabletPiece("eyr_tablet_lcenter.bmp");
    lowerRight = TabletPiece("eyr_tablet_lright.bmp");
    middleLeft = TabletPiece("eyr_tablet_mleft.bmp");
    middleRight = TabletPiece("eyr_tablet_mright.bmp");
    lineV = TabletPiece("eyr_tablet_linev.bmp");
    lineH = TabletPiece("eyr_tablet_lineh.bmp");
    centre = TabletPiece("eyr_tablet_center.bmp");
}

// The rows go first, while the list that links them still exists. The total row is never in that
// list and needs its own delete. For headerButtons only the links are dropped, as the buttons
// belong to the group.
CLedgerTablePage::~CLedgerTablePage()
{
    DeleteRows();
    delete list;
    delete totalRow;
    for (CVisual* piece : {upperLeft, upperCentre, upperRight, lowerLeft, lowerCentre, lowerRight, middleLeft,
                           middleRight, lineV, lineH, centre})
        delete piece;
    headerButtons.RemoveAll();
}

// RemoveAll comes after the loop because the loop needs the links to reach each row. Selection and
// active item are reset as well, or the list would keep pointers to deleted rows.
void CLedgerTablePage::DeleteRows()
{
    if (!list)
        return;
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->ForgetSelection();
    list->active = nullptr;
    list->RemoveAll();
    list->ScrollToTop();
}

// The header text is drawn into the button's image at once, but the tooltip is kept as a pointer
// and must outlive the button. The button's id is the column's index, which sorting and placing
// rely on.
void CLedgerTablePage::AddColumn(const char* headerText, bool centred, int32_t width, const char* tooltipText)
{
    if (columnCount >= kMaxColumns)
        return;
    const char* text = headerText ? headerText : "";
    CBitmapFont* font = headerGroup.font;
    const int32_t textWidth = font ? font->GetTextWidth(text) : 0;
    if (width <= 0 || width < textWidth + 12)
        width = textWidth + 12;
    // Rounded down to a multiple of 4, plus 6: a text 50 wide needs a column of at least 62, which
    // gives a frame of 66. A frame is thus 3 to 6 pixels wider than its column and overlaps its
    // neighbours a little.
    const int32_t frameWidth = (width & ~3) + 6;
    const int32_t fontHeight = font ? font->line_height : 0;
    const int32_t frameHeight = fontHeight + 8;

    auto* button = new CLedgerHeaderButton(frameWidth * 4, frameHeight, 16);
    button->id = columnCount;
    button->tooltip = tooltipText;
    button->solid = 1;  // the whole header answers, not only its letters
    if (font && button->image) {
        const int32_t textX = centred ? std::max(0, frameWidth / 2 - textWidth / 2 - 5) : 2;
        const int32_t textY = std::max(0, (frameHeight - fontHeight) / 2);
        // One colour prefix per button frame; the doubled percent sign leaves a single one, so
        // "%%067%s" yields the four bytes "%067" and then the text.
        static const char* const kFrameColours[4] = {"%%000%s", "%%067%s", "%%067%s", "%%555%s"};
        for (int32_t frame = 0; frame < 4; ++frame) {
            char shown[CLedgerCell::kTextSize];
            std::snprintf(shown, sizeof shown, kFrameColours[frame], text);
            // The four frames lie side by side in one image, so each text is clipped to its own
            // frame and cannot run into the next.
            const plat::Rect clip{frame * frameWidth, 0, frame * frameWidth + frameWidth, frameHeight};
            font->DrawText(shown, frame * frameWidth + textX + 9, textY, button->image, RgbToPixel16(0, 0, 0), &clip);
        }
        button->image->has_key = 1;  // the band's shading shows around the text
    }
    button->SetTarget(headerGroup.target);
    headerGroup.buttons.AddTail(button);
    headerButtons.AddHead(button);

    ++columnCount;
    // columnX holds one entry more than there are columns, the last being the table's width.
    // Widths 100 and 60 give 0, 100, 160. The width has to be updated before GetLeft is called
    // below.
    columnX[columnCount] = columnX[columnCount - 1] + width;
    tableWidth = columnX[columnCount];

    // The table stays centred on centreX, so its left edge moves as it grows.
    const int32_t left = GetLeft(), top = GetTop();
    // All buttons are placed again, not only the new one: a column 100 wide moves the left edge 50
    // to the left, and every earlier header with it.
    for (auto* n = headerGroup.buttons.children.head; n; n = n->next) {
        auto* b = static_cast<CLedgerHeaderButton*>(n->value);
        const int32_t i = b->id;
        CButtonGroup::SetBase(b, left + (columnX[i] + columnX[i + 1]) / 2 - b->frame_width / 2, top + 2);
    }
    headerGroup.SetOffset(0, 0);
    headerGroup.band = plat::Rect{left + 1 + columnX[0], top + 1, left + tableWidth, top + 23};
}

// Rows are appended unsorted; the order comes from the SortByColumn call in Fill.
void CLedgerTablePage::AddRow(CLedgerRow* row)
{
    if (!row)
        return;
    row->target = list->target;
    list->AddTail(row);
}

// Does not reorder the rows by itself; the next SortByColumn with this column does. Column 0 is
// accepted even before the first column exists.
void CLedgerTablePage::SetSortColumn(int32_t column)
{
    if (column < 0 || column >= std::max(columnCount, 1))
        return;
    headerGroup.sortColumn = column;
    headerGroup.Select(column);
}

// Runs before each event and each draw, so that hit tests and drawing use the same place. The
// scroll bar is moved by a distance, wanted x minus present x: with left 100, width 600 and a
// button 16 wide the wanted x is 732.
void CLedgerTablePage::PlaceList()
{
    const int32_t left = GetLeft();
    list->SetPosition(left, GetTop() + kHeaderHeight);
    // The bar stands outside the frame, right of the table rather than of the list's full width.
    list->ShiftScrollBar(left + tableWidth + 16 + list->up_button->frame_width - list->scroll_bar_x);
}

// An insertion sort into a separate list, so its cost grows with the square of the row count. Each
// row goes before the first one it is strictly before, which leaves equal rows in their former
// order: number cells 5, 9, 5 become 9, 5, 5. A row whose cell is null goes to the end.
void CLedgerTablePage::SortByColumn(int32_t column)
{
    CLinkedList<CLedgerRow*> ordered;
    for (auto* n = list->head; n; n = n->next) {
        CLedgerRow* row = RowOf(n->value);
        if (!row)
            continue;
        const CLedgerCell* cell = row->cells.Get(column);
        CLinkedListNode<CLedgerRow*>* before = nullptr;
        for (auto* e = ordered.head; e && cell; e = e->next) {
            const CLedgerCell* other = e->value->cells.Get(column);
            if (other && cell->IsBefore(*other)) {
                before = e;
                break;
            }
        }
        if (before)
            ordered.InsertBefore(row, before);
        else
            ordered.AddTail(row);
    }
    // Rows that are not ledger rows keep their place after the table's own.
    CLinkedList<CListItem*> others;
    // Has to be gathered before RemoveAll, which drops the only other links to these items.
    for (auto* n = list->head; n; n = n->next)
        if (!RowOf(n->value))
            others.AddTail(n->value);
    list->RemoveAll();
    if (sortNormal) {
        for (auto* e = ordered.head; e; e = e->next)
            list->AddTail(e->value);
    } else {
        // Walking from the tail reverses equal rows too, not only the differing ones.
        for (auto* e = ordered.tail; e; e = e->prev)
            list->AddTail(e->value);
    }
    for (auto* n = others.head; n; n = n->next)
        list->AddTail(n->value);
    list->ScrollToTop();
    list->SetFirstVisibleItem(list->head);
}

// With no rows or no columns the total row still exists, but without cells. Sums are kept as
// double and narrowed to float only when the cells are made.
void CLedgerTablePage::BuildTotalRow()
{
    delete totalRow;
    totalRow = new CLedgerRow(columnCount, headerGroup.font, this);
    totalRow->target = list->target;
    const int32_t rows = list->GetCount();
    if (rows <= 0 || columnCount <= 0)
        return;
    double totals[kMaxColumns] = {};
    for (auto* n = list->head; n; n = n->next) {
        const CLedgerRow* row = RowOf(n->value);
        if (!row)
            continue;
        for (int32_t i = 0; i < row->cells.Count() && i < columnCount; ++i) {
            const CLedgerCell* cell = row->cells.Get(i);
            if (!cell)
                continue;
            // Each share adds its part of the average: 40, 60 and 80 in three rows add up to 60.
            if (cell->IsPercentage())
                totals[i] += double(cell->GetValue()) / double(rows);
            else
                totals[i] += double(cell->GetValue());
        }
    }
    const CLedgerRow* first = RowOf(list->head->value);
    if (!first)
        return;
    for (int32_t i = 0; i < columnCount; ++i) {
        // The first row's cells decide what kind of total each column gets; a column that is not
        // numeric there gets a text cell, with the label in column 0 and empty text elsewhere.
        const CLedgerCell* model = i < first->cells.Count() ? first->cells.Get(i) : nullptr;
        CLedgerCell* cell = nullptr;
        const float total = static_cast<float>(totals[i]);
        if (!model || !model->IsNumeric())
            cell = new CLedgerTextCell(i == 0 ? TextDB.GetText("EYRTOTAL") : "");
        else if (model->IsMoney())
            cell = new CLedgerMoneyCell(total);
        else if (model->IsPercentage())
            cell = new CLedgerPercentCell(total);
        else
            cell = new CLedgerValueCell(total);
        // A cell that was refused still belongs to this method.
        if (totalRow->cells.Append(cell) != 0)
            delete cell;
    }
}

// Sorting comes before the search for the remembered row, since it moves the list back to the top
// and rebuilds its links. The remembered row is used once and then forgotten, found or not.
void CLedgerTablePage::Fill()
{
    SortByColumn(headerGroup.sortColumn);
    if (HasTotalRow())
        BuildTotalRow();
    if (rememberedText[0]) {
        for (auto* n = list->head; n; n = n->next) {
            const CLedgerRow* row = RowOf(n->value);
            const char* text = row ? row->FirstText() : nullptr;
            // Both text and key id must match, so rows that share a first text are told apart by
            // their objects. The colour prefix is part of the comparison.
            if (text && SameTextIgnoringAsciiCase(text, rememberedText) && row->key.id == rememberedKey) {
                list->SetFirstVisibleItem(n);
                break;
            }
        }
    }
    rememberedText[0] = 0;
    rememberedKey = 0;
}

void CLedgerTablePage::Clear()
{
    // The book clears a page again right before filling it; an empty page keeps the row it remembers.
    if (list->IsEmpty() && !totalRow)
        return;
    rememberedText[0] = 0;
    rememberedKey = 0;
    if (list->first_visible) {
        const CLedgerRow* row = RowOf(list->first_visible->value);
        // The text is copied because the row that holds it is deleted just below.
        if (const char* text = row ? row->FirstText() : nullptr) {
            std::snprintf(rememberedText, sizeof rememberedText, "%s", text);
            rememberedKey = row->key.id;
        }
    }
    DeleteRows();
    delete totalRow;
    totalRow = nullptr;
}

// The headers see the event first, then the page keys, and the list gets what is left.
int32_t CLedgerTablePage::HandleEvent(CKVEvent* event)
{
    PlaceList();
    const uint16_t type = ui::EventType(event);
    const int32_t result = headerGroup.HandleEvent(event);
    if (result == 3 && type == _CKVEVT_MOUSELBUP_) {
        // A second click on the sorted column's header reverses the order.
        if (headerGroup.selected_id == headerGroup.sortColumn)
            sortNormal ^= 1;
        else
            headerGroup.sortColumn = headerGroup.selected_id;
        // Picking another column keeps the present direction; only a repeated click flips it.
        SortByColumn(headerGroup.sortColumn);
        return 3;
    }
    if (type == _CKVEVT_MOUSELBUP_ && headerGroup.selected_id != headerGroup.sortColumn)
        headerGroup.Select(headerGroup.sortColumn);  // a press let go off its header
    if (result != 0)
        return result;
    if (type == _CKVEVT_KEYUP_) {
        const int32_t code = ui::EventCode(event);
        if (code == kPageUpKey || code == kPageDownKey) {
            for (int32_t i = 0; i < kPageRows; ++i)
                if (code == kPageUpKey)
                    list->ScrollUp();
                else
                    list->ScrollDown();
            return 3;
        }
    }
    return list->HandleEvent(event);
}

// Rows and headers are drawn first and the frame over them. B is the bottom edge: top 100, list
// height 400 and a total row of 20 give 544, with the line above the total row at 524.
int32_t CLedgerTablePage::Draw(int32_t target)
{
    CImage* back = CScreen::backBuffer;
    PlaceList();
    CLedgerPage::Draw(target);
    if (!back)
        return 0;
    const int32_t L = GetLeft(), T = GetTop(), n = columnCount;
    // At least 1, or the loops below that step by these sizes would never end for a piece of size
    // 0.
    const int32_t vH = std::max(1, lineV->GetHeight()), hW = std::max(1, lineH->GetWidth());
    const int32_t tH = totalRow ? totalRow->GetHeight() : 0;
    const int32_t B = T + kHeaderHeight + listHeight + tH;
    const int32_t right = L + columnX[n];

    // Makes the first row drawn an unshaded one on each draw; the total row carries on the
    // alternation after the list.
    LedgerRowShade = 0;
    list->SetTarget(back);
    list->Draw(0);
    // Darkened before the headers are drawn, so their letters keep their full colour.
    back->DarkenRect(plat::Rect{headerGroup.band.left + 2, headerGroup.band.top + 1, headerGroup.band.right,
                                headerGroup.band.bottom});
    headerGroup.Draw(back);

    if (totalRow) {
        for (int32_t y = B - tH + vH; y < B; y += vH) {
            DrawPiece(lineV, L, y);
            DrawPiece(lineV, right, y);
        }
        totalRow->target = back;
        totalRow->SetPosition(L, B - tH + 1);
        totalRow->Draw(0);
    }
    // The side lines leave out step 5, where the line under the headers meets them and the middle
    // pieces go.
    for (int32_t y = T + vH; y < T + 5 * vH; y += vH) {
        DrawPiece(lineV, L, y);
        DrawPiece(lineV, right, y);
    }
    for (int32_t y = T + 6 * vH; y < B - tH; y += vH) {
        DrawPiece(lineV, L, y);
        DrawPiece(lineV, right, y);
    }
    DrawPiece(upperLeft, L, T);
    DrawPiece(upperRight, right, T);
    DrawPiece(lowerLeft, L, B);
    DrawPiece(lowerRight, right, B);
    for (int32_t i = 0; i < n; ++i) {
        // Starts one piece past the column's edge, leaving that spot to the corner or crossing
        // piece drawn separately.
        for (int32_t x = L + columnX[i] + hW; x < L + columnX[i + 1]; x += hW) {
            DrawPiece(lineH, x, T);
            DrawPiece(lineH, x, T + 5 * vH);
            DrawPiece(lineH, x, B);
            if (totalRow)
                DrawPiece(lineH, x, B - tH);
        }
        // Column 0's left edge is the table's own side, drawn above; the others get an inner line,
        // then the crossings over it.
        if (i == 0)
            continue;
        const int32_t x = L + columnX[i];
        for (int32_t y = T + vH; y < B; y += vH)
            DrawPiece(lineV, x, y);
        DrawPiece(upperCentre, x, T);
        DrawPiece(lowerCentre, x, B);
        DrawPiece(centre, x, T + 5 * vH);
        if (totalRow)
            DrawPiece(centre, x, B - tH);
    }
    DrawPiece(middleLeft, L, T + 5 * vH);
    DrawPiece(middleRight, right, T + 5 * vH);
    if (totalRow) {
        DrawPiece(middleLeft, L, B - tH);
        DrawPiece(middleRight, right, B - tH);
    }
    return 0;
}

// The page's answer for the first row hit is passed on; 0 means that no row was hit.
int32_t CLedgerTablePage::OnClick(int32_t x, int32_t y)
{
    if (!list->ContainsPoint(x, y))
        return 0;
    for (auto* n = list->head; n; n = n->next)
        if (CLedgerRow* row = RowOf(n->value); row && row->ContainsPoint(x, y))
            return OnRowClicked(row);
    return 0;
}

// The result is 0 whatever the row hook does.
int32_t CLedgerTablePage::OnClick2(int32_t x, int32_t y)
{
    if (!list->ContainsPoint(x, y))
        return 0;
    for (auto* n = list->head; n; n = n->next)
        if (CLedgerRow* row = RowOf(n->value); row && row->ContainsPoint(x, y))
            OnRowClicked2(row);
    return 0;
}

// Gives nothing from the bottom of the list downwards, so the total row has no tooltips. A cell
// that is hit settles the answer, even a null one, and the headers are then not asked.
const char* CLedgerTablePage::GetTooltipText(int32_t x, int32_t y)
{
    if (y >= GetTop() + kHeaderHeight + listHeight)
        return nullptr;
    for (auto* n = list->head; n; n = n->next) {
        CLedgerRow* row = RowOf(n->value);
        if (!row || !row->ContainsPoint(x, y))
            continue;
        // A cell ends 3 pixels before the next column: for offsets 0 and 100, x from 0 to 97
        // counts as column 0, while 98 and 99 belong to no cell.
        for (int32_t i = 0; i < row->cells.Count() && i < columnCount; ++i)
            if (row->x + columnX[i] <= x && x <= row->x + columnX[i + 1] - 3 && row->y <= y &&
                y <= row->y + row->GetHeight() + 4)
                return GetCellTooltip(row, i);
    }
    for (auto* n = headerButtons.head; n; n = n->next)
        if (n->value->HitTestPixel(x, y) && n->value->tooltip)
            return n->value->tooltip;
    return nullptr;
}
