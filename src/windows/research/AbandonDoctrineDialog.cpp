/*
 * Asks whether to abandon a doctrine, in a frame sized to the question, with an OK and a cancel
 * button. The constructor builds the window and puts it at the front of the window manager, and
 * the destructor takes it out again. Draw gives the buttons their screen positions, which
 * HandleEvent relies on, so clicks count only after a first draw.
 */
#include "windows/research/AbandonDoctrineDialog.h"

#include "core/Format.h"
#include "core/TextDB.h"
#include "database/Technology.h"
#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "ui/InputState.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"

namespace {
constexpr const char* kDialogFont = "eurostilecond14.bmp";
}  // namespace

CAbandonDoctrineDialog::CAbandonDoctrineDialog(CTechApplication* doctrine) : technology(doctrine)
{
    CBitmapFont* font = CFontRegistry::GetFont(kDialogFont);
    char question[512];
    FormatText(question, sizeof question, TextDB.GetText("ABONDON_DOCTRINE_Q2"), doctrine ? doctrine->GetName() : "");
    // Without a font the text width counts as 0, leaving a frame 64 wide with no question painted.
    CreateFrame(nullptr, (font ? font->GetTextWidth(question) : 0) + 64, 64, 16, 255, 0);
    if (font && background)
        font->DrawTextCenteredAlt(question, width / 2, 16, background, 0xFFFF);
    ok_button = new CTextButton(TextDB.GetText("ABONDON_OK"), font, 0);
    cancel_button = new CTextButton(TextDB.GetText("ABONDON_CANCEL"), font, 0);
    ok_button->SetTarget(background);
    cancel_button->SetTarget(background);
    // Live only once drawn where the window stands.
    ok_button->SetPosition(-1000, -1000);
    cancel_button->SetPosition(-1000, -1000);
    if (WindowManager)
        WindowManager->AddWindowFront(this);
}

CAbandonDoctrineDialog::~CAbandonDoctrineDialog()
{
    delete ok_button;
    delete cancel_button;
    if (WindowManager)
        WindowManager->RemoveWindow(this);
}

int32_t CAbandonDoctrineDialog::HandleEvent(CKVEvent* event)
{
    ok_button->HandleEvent(event);
    // The button handles the event first so that its clicked flag is current. OK without a
    // doctrine still returns 1 but posts nothing.
    if (ok_button->clicked && ui::EventType(event) == _CKVEVT_MOUSELBUP_) {
        if (technology)
            technology->PostRemoveTech(HumanCountry.get());
        return 1;
    }
    cancel_button->HandleEvent(event);
    if (cancel_button->clicked && ui::EventType(event) == _CKVEVT_MOUSELBUP_)
        return 1;
    return CWindowBase::HandleEvent(event);
}

int32_t CAbandonDoctrineDialog::Draw(int32_t argument)
{
    const struct {
        CTextButton* button;
        double share;
    } buttons[] = {{ok_button, 0.25}, {cancel_button, 0.75}};
    for (const auto& b : buttons) {
        // Centres each button on its share of the width: in a window 400 wide, buttons 80 wide
        // start at 60 and 260.
        const int32_t bx = int32_t(width * b.share - b.button->GetWidth() / 2.0);
        const int32_t by = height - b.button->GetHeight() - 8;
        b.button->SetTarget(background);
        b.button->DrawAt(bx, by);
        // Painting uses coordinates inside the background, but mouse input arrives in screen
        // coordinates, so the window's origin is added afterwards. Setting this before DrawAt, or
        // leaving it out, could put the clickable area away from the visible button.
        b.button->SetPosition(x + bx, y + by);
    }
    CWindowBase::Draw(argument);
    return 0;
}
