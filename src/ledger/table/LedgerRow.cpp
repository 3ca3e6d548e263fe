/*
 * Draws a table row cell by cell, asking the owning page for each column's edges, so rows keep no
 * widths of their own and follow the page's layout. Without a page a row has no width and draws
 * nothing. The shade flag is shared by all rows and flips with each one drawn, so a row's shading
 * depends on the order of drawing.
 */
#include "ledger/table/LedgerRow.h"

#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "ledger/table/LedgerTablePage.h"
#include "platform/Window.h"

uint8_t LedgerRowShade = 0;

CLedgerRow::CLedgerRow(int32_t capacity, CBitmapFont* rowFont, CLedgerTablePage* owner) : font(rowFont), page(owner)
{
    cells.Init(capacity);
}

int32_t CLedgerRow::GetWidth() const { return page ? page->ColumnX(cells.Count()) : 0; }

const char* CLedgerRow::FirstText() const
{
    const CLedgerCell* cell = cells.Count() > 0 ? cells.Get(0) : nullptr;
    return cell ? cell->text : nullptr;
}

int32_t CLedgerRow::Draw(int32_t argument)
{
    (void)argument;
    CImage* image = target ? target : CScreen::backBuffer;
    if (!image || !page)
        return 0;
    const int32_t n = cells.Count();
    if (LedgerRowShade)
        image->DarkenRect(plat::Rect{x + 4, y + 2, x + 1 + page->ColumnX(n), y + kHeight + 2});
    LedgerRowShade ^= 1;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    for (int32_t i = 0; i < n; ++i) {
        CLedgerCell* cell = cells.Get(i);
        if (!cell)
            continue;
        // Has to precede the reads of picture and text below, since a cell may rebuild its text
        // here.
        cell->Refresh();
        const int32_t left = page->ColumnX(i), right = page->ColumnX(i + 1);
        int32_t p = 0;
        if (CVisual* picture = cell->GetPicture()) {
            picture->SetTarget(image);
            picture->DrawAt(x + left + 4, y + 2);
            p = picture->GetWidth();
        }
        if (!font)
            continue;
        // Numbers are centred between the column's edges (100 and 160 give x + 130) unless a
        // picture takes the left side.
        if (cell->IsNumeric()) {
            if (p > 0)
                font->DrawText(cell->text, x + left + p + 3, y + 5, image, black);
            else
                font->DrawTextCentered(cell->text, x + (left + right) / 2, y + 5, image, black);
        } else {
            // A long text stops 3 pixels short of the column's right edge.
            const plat::Rect clip{x, y, x + right - 3, y + kHeight + 8};
            font->DrawText(cell->text, x + left + p + 5, y + 6, image, black, &clip);
        }
    }
    return 0;
}
