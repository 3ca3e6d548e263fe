/*
 * Builds a framed box whose text is painted once into the background image, while the OK button is
 * painted again on each Draw. The constructors all end in AddButtonAndTimeOut, which hands the box
 * to the window manager and records it in OpenMessageBox. HandleEvent then answers 1 once the
 * button is clicked or the countdown has expired, and the destructor undoes both registrations.
 */
#include "ui/MessageBox.h"

#include "core/TextDB.h"
#include "engine/PlayerNotice.h"
#include "gamescreen/overlays/InfoCountdown.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Visual.h"
#include "ui/TextButton.h"
#include "ui/TextView.h"
#include "ui/WindowManager.h"

int32_t MessageBoxesOpened = 0;
CMessageBox* OpenMessageBox = nullptr;

namespace {
CBitmapFont* BoxFont() { return CFontRegistry::GetFont("eurostilecond14.bmp"); }
}  // namespace

CMessageBox::CMessageBox(const char* boxText, int32_t boxTimeout) : text(boxText ? boxText : ""), timeout(boxTimeout)
{
    CBitmapFont* font = BoxFont();
    line_count = font ? font->CountWrappedLines(text.c_str(), 300) : 0;
    Build("", text.c_str(), line_count > 0);
}

CMessageBox::CMessageBox(const char* caption, const char* boxText, int32_t boxTimeout)
    : text(boxText ? boxText : ""), timeout(boxTimeout)
{
    CBitmapFont* font = BoxFont();
    line_count = font ? font->CountWrappedLines(text.c_str(), 300) : 0;
    Build(caption ? caption : "", text.c_str(), true);
}

CMessageBox::CMessageBox(int32_t boxWidth, int32_t boxHeight, CPoint* position)
    : CWindowBase(position, boxWidth, boxHeight, 8), timeout(666)
{
    ++MessageBoxesOpened;
    AddButtonAndTimeOut();
}

// The constructors set line_count before this call, because the frame height and the text view's
// row count are computed from it.
void CMessageBox::Build(const char* caption, const char* shown, bool multiLine)
{
    ++MessageBoxesOpened;
    CBitmapFont* font = BoxFont();
    if (!multiLine) {
        // The frame is 64 wider than the text, so a text 100 wide gives a frame of 164 with its
        // centre at 82.
        CreateFrame(nullptr, (font ? font->GetTextWidth(shown) : 0) + 64, 64, 16, 255, 0);
        if (font)
            font->DrawTextCenteredAlt(shown, width / 2, 16, background, 0xFFFF);
    } else {
        const int32_t lineHeight = font ? font->line_height : 0;
        // With a line height of 14 and 3 wrapped lines the frame is 14 * 4 + 80 = 136 high.
        CreateFrame(nullptr, 364, lineHeight * (line_count + 1) + 80, 16, 255, 0);
        CTextView view(16, 0, 300, line_count + 2, caption, font, font, nullptr, nullptr, true);
        view.SetText(shown, "%777", false);
        view.centre_in_target = 1;
        view.SetTarget(background);
        // The view is a local that paints straight into the background, so the text stays there
        // after the view is gone.
        view.Draw(0);
    }
    AddButtonAndTimeOut();
}

void CMessageBox::AddButtonAndTimeOut()
{
    ok_button = new CTextButton(TextDB.GetText("OK"), CFontRegistry::GetFont("eurostilecond14bold.bmp"), 64);
    ok_button->shortcut = 13;
    ok_button->SetTarget(background);
    time_out = new CInfoCountdown(timeout, nullptr);
    if (WindowManager)
        WindowManager->AddWindowFront(this);
    OpenMessageBox = this;
}

CMessageBox::~CMessageBox()
{
    delete time_out;
    delete ok_button;
    if (WindowManager)
        WindowManager->RemoveWindow(this);
    // A newer box may have taken over the pointer, so it is cleared only while it still names this
    // one.
    if (OpenMessageBox == this)
        OpenMessageBox = nullptr;
}

int32_t CMessageBox::HandleEvent(CKVEvent* event)
{
    if (ok_button) {
        ok_button->HandleEvent(event);
        if (ok_button->clicked)
            return 1;
    }
    if (time_out && time_out->HasExpired(event) == 1)
        return 1;
    return CWindowBase::HandleEvent(event);
}

int32_t CMessageBox::Draw(int32_t argument)
{
    if (ok_button) {
        // Centred along the bottom edge: in a box 364 wide, a button 64 wide starts at 182 - 32 =
        // 150.
        const int32_t bx = width / 2 - ok_button->GetWidth() / 2, by = height - ok_button->GetHeight() - 8;
        ok_button->SetTarget(background);
        ok_button->DrawAt(bx, by);
        // Painting uses coordinates inside the background, but afterwards the button is left at
        // its place plus the window's x and y, ready for the next HandleEvent.
        ok_button->SetPosition(bx + x, by + y);
    }
    return CWindowBase::Draw(argument);
}

namespace {
// The engine's notices for the player open here wherever the widgets are linked in.
const bool kNoticesHooked = (RegisterPlayerNoticeShower(ShowMessageBoxText), true);
}  // namespace

void ShowMessageBoxText(const char* key)
{
    const char* shown = TextDB.GetText(key);
    if (!WindowManager)
        delete OpenMessageBox;  // no one holds boxes: the last one is kept here
    // The constructor stores the new box in OpenMessageBox, so the pointer is not lost here. A key
    // without a text is shown as it stands.
    new CMessageBox(shown ? shown : key, 666);
}
