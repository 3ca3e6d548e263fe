/*
 * Gives ledger pages their default behaviour: a stored title, a load that skips the whole block,
 * and a page number drawn at the bottom.
 */
#include "ledger/LedgerPage.h"

#include <cstdio>

#include "core/StatementReader.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "scenario/ScriptHelpers.h"

CLedgerPage::CLedgerPage(const char* title) : CNamedObject(title ? title : "")
{
    // The parameter hides the member, hence `this->`; a longer title is cut and still
    // zero-terminated.
    std::snprintf(this->title, sizeof this->title, "%s", title ? title : "");
}

int32_t LedgerBlockCut(CStatementReader& reader)
{
    if (!reader.cut) {
        reader.cut = 1;
        reader.ReportError("End of file inside a block");
    }
    return -2;
}

int32_t CLedgerPage::LoadFromScript(CStatementReader& reader)
{
    return SkipScriptBlock(reader) ? 0 : LedgerBlockCut(reader);
}

int32_t CLedgerPage::Draw(int32_t target)
{
    (void)target;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond20bold.bmp");
    if (!font || !CScreen::backBuffer)
        return 0;
    char number[16];
    // Indexes count from 0, printed numbers from 1: index 40 prints 41.
    std::snprintf(number, sizeof number, "%d", pageIndex + 1);
    font->DrawTextCentered(number, 512, 726, CScreen::backBuffer, RgbToPixel16(0, 0, 0));
    return 0;
}
