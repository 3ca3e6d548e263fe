/*
 * Draws all its texts once, in the constructor, into the background image of its own frame; Draw
 * then just copies that image to the screen and puts the live buttons on top. HandleEvent offers
 * each event to OK first and to CANCEL only if OK left it alone. The box does not close itself:
 * its answer of 1 tells the holder to do so.
 */
#include "gamescreen/menus/ConfirmationDialog.h"

#include "core/TextDB.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/WindowBase.h"

CConfirmationDialog::CConfirmationDialog(const char* question, int32_t boxValue, CHumanCountry* boxOwner)
    : CDrawable("confirmation"), value(boxValue), owner(boxOwner)
{
    x = GetScreenWidth() / 2 - kWidth / 2;
    // The question wrapped in white: its rows make the box taller.
    CListBox text(kTextWidth, 1, 4, 0);
    // The question is wrapped before the frame exists, because the frame's height depends on the
    // rows it takes.
    text.AddWrappedTextColored(question ? question : "", 0xFFFF);
    const int32_t content = text.GetContentHeight();
    CPoint at{x, 0};
    frame = new CWindowBase();
    // The 120 added to the content leaves room for the title above the question and for the two
    // lines and the buttons below it.
    frame->CreateFrame(&at, kWidth, content + 120, 16, 255, 0);
    const int32_t height = frame->height;
    // The frame is created at y 0 and moved here, since its final height is known only after
    // CreateFrame.
    y = GetScreenHeight() / 2 - height / 2;
    frame->x = x;
    frame->y = y;
    text.height = content;
    // The list draws into the frame's image, so the positions that follow are relative to the
    // frame and not to the screen.
    text.SetTarget(frame->background);
    text.SetPosition(16, 50);
    text.Draw(0);
    if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond24bold.bmp"))
        big->DrawTextCentered(TextDB.GetText("DWMLORD"), kWidth / 2, 18, frame->background, 0xFFFF);
    if (CBitmapFont* small = CFontRegistry::GetFont("eurostilecond14bold.bmp")) {
        small->DrawTextCentered(TextDB.GetText("DWAREYOUSURE1"), kWidth / 2, content + 70, frame->background, 0xFFFF);
        small->DrawTextCentered(TextDB.GetText("DWAREYOUSURE2"), kWidth / 2, content + 84, frame->background, 0xFFFF);
    }
    ok = new CTextButton(TextDB.GetText("OK"), 0, -(x + 240), y + height - 30, 64, CScreen::backBuffer);
    ok->shortcut = 13;
    cancel = new CTextButton(TextDB.GetText("CANCEL"), 0, -(x + 80), y + height - 30, 64, CScreen::backBuffer);
    cancel->shortcut = 14;
}

CConfirmationDialog::~CConfirmationDialog()
{
    delete ok;
    delete cancel;
    delete frame;
}

int32_t CConfirmationDialog::HandleEvent(CKVEvent* event)
{
    int32_t answer = ok->HandleEvent(event);
    if (ok->clicked) {
        ok->clicked = 0;
        // The owner is told before the 1 goes back, while the box and its value still exist.
        // Without an owner the click just closes the box.
        if (owner)
            owner->OnConfirmed(value);
        return 1;
    }
    if (answer == 0) {
        answer = cancel->HandleEvent(event);
        if (cancel->clicked) {
            cancel->clicked = 0;
            return 1;
        }
    }
    return answer;
}

int32_t CConfirmationDialog::Draw(int32_t)
{
    CImage* back = CScreen::backBuffer;
    if (!back || !frame || !frame->background)
        return 0;
    frame->background->BlitAt(x, y, back);
    for (CTextButton* button : {ok, cancel}) {
        button->SetTarget(back);
        button->Draw(0);
    }
    return 0;
}
