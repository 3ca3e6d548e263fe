/*
 * Edits the display mode of a single message type through radio buttons whose ids are the mode
 * values. The constructor saves the type's current flags, then builds the widgets on the window's
 * background image and joins the window manager; the destructor leaves it again. HandleEvent
 * writes each choice straight into the type, so OK just ends the box, while CANCEL first copies
 * the saved flags back. Draw paints in the box's own coordinates and then moves the widgets to
 * screen coordinates, where the events need them.
 */
#include "gamescreen/messages/MessageSetupBox.h"

#include "core/Format.h"
#include "core/TextDB.h"
#include "gamescreen/GameMessages.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "ui/ButtonGroup.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"

namespace {
constexpr int32_t kRadioY[4] = {56, 73, 90, 107};
constexpr int32_t kLabelY[4] = {59, 76, 93, 107};

CTextButton* MakeSetupButton(const char* key, CImage* content)
{
    auto* button = new CTextButton(TextDB.GetText(key), CFontRegistry::GetFont("eurostilecond14.bmp"), 64);
    button->SetTarget(content);
    return button;
}

// The base keeps the corner on the screen, changing the point it is given.
CPoint* SetupBoxCorner(const CPoint& point)
{
    // Static, so that the pointer outlives the call and the base can change the point without
    // touching the caller's. The next box built overwrites it.
    static CPoint corner;
    corner = point;
    return &corner;
}

bool IsProposal(const CGameMessageType* type)
{
    return type && type->window_kind == CGameMessageType::kProposalKind;
}
}  // namespace

CMessageSetupBox::CMessageSetupBox(int32_t messageType, const CPoint& point)
    : CWindowBase(SetupBoxCorner(point), 300, 155, 8)
{
    message_type = CGameMessageDisplay::GetType(messageType);
    // An unknown number falls back to type 0, so the rest of the class can use message_type
    // without testing it.
    if (!message_type)
        message_type = CGameMessageDisplay::GetType(0);
    message_type->CopyFlags(CGameMessageType::kCurrent, CGameMessageType::kSaved);
    radio_group = new CButtonGroup();
    radio_group->SetTarget(background);
    for (int32_t id = 1; id <= 4; ++id) {
        // A proposal cannot be switched off. Its radios keep ids 2 to 4 and their usual heights,
        // radios[0] stays null, and Draw skips the label that goes with it.
        if (id == 1 && IsProposal(message_type))
            continue;
        CButton* radio = radio_group->AddButton("gfx\\settings\\btn_radio.bmp", id, false);
        CButtonGroup::SetBase(radio, 16, kRadioY[id - 1]);
        radio->solid = 1;
        radios[id - 1] = radio;
    }
    cancel_button = MakeSetupButton("CANCEL", background);
    ok_button = MakeSetupButton("OK", background);
    default_button = MakeSetupButton("DEFAULT", background);
    ok_button->shortcut = 13;
    cancel_button->shortcut = 14;
    radio_group->Select(message_type->GetMode());
    description = new CListBox(284, 56, 0, 0);
    description->font = CFontRegistry::GetFont("eurostilecond14.bmp");
    description->SetTarget(background);
    char key[128];
    FormatText(key, sizeof key, "%s_SETUP", message_type->key);
    description->AddWrappedTextColored(TextDB.GetText(key), RgbToPixel16(255, 255, 255));
    // The line count is known only after the text has been wrapped. A single line is set 7 lower
    // than a longer text, at 34 instead of 27.
    description->SetPosition(8, description->GetCount() == 1 ? 34 : 27);
    if (WindowManager)
        WindowManager->AddWindow(this);
}

CMessageSetupBox::~CMessageSetupBox()
{
    // Leaves the manager's list before the widgets are deleted, so the manager no longer holds a
    // box whose parts are gone.
    if (WindowManager)
        WindowManager->RemoveWindow(this);
    delete radio_group;
    delete ok_button;
    delete cancel_button;
    delete default_button;
    delete description;
}

void CMessageSetupBox::ApplySelection() { message_type->SetMode(radio_group->selected_id); }

int32_t CMessageSetupBox::HandleEvent(CKVEvent* event)
{
    // Any answer from the group applies the selected radio and ends the handling here, so the
    // three buttons do not see that event.
    if (radio_group->HandleEvent(event)) {
        ApplySelection();
        return 3;
    }
    int32_t answer = default_button->HandleEvent(event);
    if (default_button->clicked) {
        // DEFAULT keeps the box open, so its click has to be cleared or it would act again at the
        // next event. The saved flags stay as they were, and CANCEL can still undo it.
        default_button->clicked = 0;
        message_type->CopyFlags(CGameMessageType::kDefault, CGameMessageType::kCurrent);
        radio_group->Select(message_type->GetMode());
    }
    if (answer == 0) {
        answer = ok_button->HandleEvent(event);
        if (ok_button->clicked)
            return 1;
    }
    if (answer == 0) {
        answer = cancel_button->HandleEvent(event);
        if (cancel_button->clicked) {
            message_type->CopyFlags(CGameMessageType::kSaved, CGameMessageType::kCurrent);
            return 1;
        }
    }
    return answer ? answer : CWindowBase::HandleEvent(event);
}

int32_t CMessageSetupBox::Draw(int32_t argument)
{
    ComposeFrame();
    const auto place = [&](CTextButton* button, int32_t centre) {
        const int32_t bx = centre - button->GetWidth() / 2;
        button->SetTarget(background);
        // Drawn at a place inside the box, then positioned on the screen for HandleEvent. With
        // centre 150, width 60 and the box at (200, 100), it is drawn at (120, 127) and positioned
        // at (320, 227).
        button->DrawAt(bx, 127);
        button->SetPosition(bx + x, 127 + y);
    };
    radio_group->SetOffset(0, 0);
    radio_group->Draw(background);
    place(default_button, 66);
    place(cancel_button, 150);
    place(ok_button, 222);
    const uint16_t light = RgbToPixel16(208, 232, 248);
    if (CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp"))
        bold->DrawTextCentered(TextDB.GetText("MESSAGE_HEADER_PROPERTIES"), 140, 12, background, light);
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp")) {
        const char* labels[4] = {"DO_NOT_DISPLAY", IsProposal(message_type) ? "DISPLAY_TAB" : "DISPLAY_IN_LOG",
                                 "DISPLAY_IN_BOX", "DISPLAY_PAUSE"};
        for (int32_t i = 0; i < 4; ++i)
            if (radios[i])
                font->DrawText(TextDB.GetText(labels[i]), 32, kLabelY[i], background, light);
    }
    description->SetTarget(background);
    description->Draw(0);
    // Drawing needed offset 0 because the background is the target; from here until the next Draw
    // the radios must match the box's place on the screen.
    radio_group->SetOffset(x, y);
    return CWindowBase::Draw(argument);
}
