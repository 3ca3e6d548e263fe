/*
 * Runs a modal text prompt on top of one edit field. Each event goes to the field first, and the
 * box then turns what is left into an answer for its owner. The owner reads the text with GetText
 * before deleting the box, since the field owns the buffer.
 */
#include "ui/input/PasswordBox.h"

#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "ui/InputState.h"
#include "ui/input/EditBox.h"

namespace {
constexpr const char* kPasswordFont = "eurostilecond14bold.bmp";
}

CPasswordBox::CPasswordBox()
{
    panel = new CVisual("gfx\\interface\\searchpanel.bmp");
    field = new CEditBox(0, 0, 550, kMaxLength, CFontRegistry::GetFont(kPasswordFont), CScreen::backBuffer, "");
    field->SetColorCode("%777");
    field->entered = 0;
    field->Clear();
    field->mask = kMask;
    title = TextDB.GetText("PASSWORDBOX");
}

CPasswordBox::~CPasswordBox()
{
    delete panel;
    delete field;
}

const char* CPasswordBox::GetText() const { return field->GetText(); }

int32_t CPasswordBox::HandleEvent(CKVEvent* event)
{
    field->HandleEvent(event);
    if (field->entered)
        return 1;
    switch (ui::EventType(event)) {
    case _CKVEVT_MOUSELBUP_:
    case _CKVEVT_MOUSELBDOWN_:
        return 3;  // clicks never reach the page under the box
    case _CKVEVT_KEYUP_:
        switch (ui::EventCode(event)) {
        case 14:  // Escape: an empty password
            field->Clear();
            return 1;
        // Return and Escape both answer 1, so only the empty text tells a cancelled entry from a
        // finished one.
        case 10:
        case 13:
            return 1;
        default:
            return 3;
        }
    default:
        return 0;
    }
}

int32_t CPasswordBox::Draw(int32_t)
{
    // The layout follows the current screen size on each draw: at 800 by 600 the panel goes to
    // (100, 268) and the field to (150, 300).
    const int32_t cx = GetScreenWidth() / 2, cy = GetScreenHeight() / 2;
    panel->DrawAt(cx - 300, cy - 32);
    field->SetPosition(cx - 250, cy);
    field->Draw(0);
    if (title)
        if (CBitmapFont* font = CFontRegistry::GetFont(kPasswordFont))
            font->DrawTextAlt(title, cx - 290, cy - 21, CScreen::backBuffer, RgbToPixel16(208, 232, 248));
    return 0;
}
