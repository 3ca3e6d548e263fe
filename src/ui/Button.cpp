/*
 * Runs an image button as a small state machine: state 0 is up, 1 is down, and the Show methods
 * pick the matching frame. HandleEvent drives it: mouse, key and timer events change the state,
 * call OnPressed or OnReleased, and leave clicked and press_pulse for the owner to read before it
 * passes the next event. Timer events are needed too, since they spring a push button back, repeat
 * its pulse and undo the highlight. A map location that owns its sprite is kept here as well.
 */
#include "ui/Button.h"

#include <algorithm>

#include "engine/EventTypes.h"
#include "graphics/BitmapFont.h"
#include "graphics/DirectSound.h"
#include "graphics/MapSprite.h"
#include "graphics/Screen.h"
#include "ui/InputState.h"

CButton::CButton() : CVisual() { InitButton(), shortcut = 0; }

CButton::CButton(const char* imageName, int32_t newId, int32_t newShortcut) : CVisual(imageName)
{
    InitButton();
    id = newId;
    shortcut = static_cast<int8_t>(newShortcut);
}

CButton::CButton(const char* imageName, const char* text, CBitmapFont* font, int32_t newId, int32_t newShortcut,
                 uint16_t textColour)
    : CVisual(imageName)
{
    // The caption is drawn into the image's pixels, so the copy has to exist before RenderCaption
    // runs.
    MakeImagePrivate();
    InitButton();
    id = newId;
    shortcut = static_cast<int8_t>(newShortcut);
    RenderCaption(text, font, textColour);
}

CButton::CButton(int32_t width, int32_t height, int32_t bits) : CVisual(width, height, bits) { InitButton(); }

void CButton::InitButton()
{
    SetFrameCount(4);
    disabled = 0;
    state = 0;
    ShowNormal();
    clicked = press_pulse = own_sound_played = hovered = 0;
    own_sound = -1;
    next_repeat = 0;
    repeat_interval = 16;
    springs_back = 1;
}

void CButton::RenderCaption(const char* text, CBitmapFont* font, uint16_t colour)
{
    if (!font || !image || !text)
        return;
    // Centres within one frame: 60 pixels of text in a frame of 100 start at 20, and text wider
    // than the frame starts at 0.
    const int32_t x = std::max(0, (frame_width - font->GetTextWidth(text)) / 2);
    const int32_t y = std::max(0, (image->height - font->line_height) / 2);
    font->DrawText(text, x, y, image, colour);
    font->DrawText(text, x + frame_width, y, image, 0xFFFF);
    font->DrawText(text, x + 2 * frame_width, y, image, 0xFFFF);
    font->DrawText(text, x + 3 * frame_width, y, image, RgbToPixel16(128, 128, 128));
}

void CButton::Enable()
{
    // A button that is already enabled keeps the frame it shows, so a pressed one does not look
    // released.
    if (disabled)
        ShowNormal();
    disabled = 0;
}

void CButton::SetUp()
{
    state = 0;
    ShowNormal();
    own_sound_played = 0;
}

void CButton::SetDown()
{
    state = 1;
    ShowPressed();
}

int32_t CButton::HandleEvent(CKVEvent* event)
{
    clicked = 0;
    press_pulse = 0;
    const uint16_t type = ui::EventType(event);
    const int32_t ex = ui::EventX(event), ey = ui::EventY(event);
    const bool mouseClick =
        type == _CKVEVT_MOUSELBUP_ || type == _CKVEVT_MOUSELBDOWN_ || type == _CKVEVT_MOUSELBDOUBLECLICK_;
    CPoint at;
    GetScreenPosition(&at);
    // A button in this state still swallows a click over it with 3, but leaves clicked at 0.
    if (disabled || at.x < 0 || at.y < 0)  // off-screen buttons are parked, not live
        return mouseClick && Over(ex, ey) ? 3 : 0;
    const int32_t now = ui::RawTicksNow();
    switch (type) {
    case _CKVEVT_MOUSEMOVE_:
        if (Over(ex, ey)) {
            if (state == 0 && ui::TakeHoverToken())
                ShowHighlighted();
            hovered = 1;
        } else {
            hovered = 0;
        }
        return 0;
    case _CKVEVT_MOUSELBUP_:
        if (!Over(ex, ey))
            return 0;
        // The press has already flipped the state, so the release reads the new one: 1 means
        // pressed, 0 means toggled up.
        if (state == 0)
            OnReleased();
        else
            OnPressed();
        clicked = 1;
        return 3;
    case _CKVEVT_MOUSELBDOWN_:
        if (!Over(ex, ey))
            return 0;
        PlayEffect(kClickEffect);
        if (state == 0) {
            if (own_sound >= 0 && !own_sound_played)
                PlayEffect(own_sound);
            own_sound_played = 1;
            state = 1;
            ShowPressed();
            press_pulse = 1;
            // Pressed at tick 100, the button can pulse again from tick 109, then from 114 and
            // 117: the wait shrinks from 8 to 4 to 2, and the comparison with next_repeat is
            // strict.
            repeat_interval = 4;
            next_repeat = now + 8;
        } else {
            if (own_sound >= 0 && own_sound_played)
                PlayEffect(own_sound);
            own_sound_played = 0;
            state = 0;
            ShowNormal();
        }
        return 3;
    case _CKVEVT_MOUSELBDOUBLECLICK_:
        return Over(ex, ey) ? 3 : 0;
    case _CKVEVT_KEYUP_:
        if (ui::EventCode(event) != shortcut)
            return 0;
        PlayEffect(kClickEffect);
        // The key does the press and the click in one event; a push button springs back at the
        // next tick unless the left mouse button is held.
        if (state == 0) {
            state = 1;
            ShowPressed();
            OnPressed();
            clicked = 1;
            press_pulse = 1;
        } else {
            state = 0;
            ShowNormal();
            own_sound_played = 0;
            OnReleased();
            clicked = 1;
        }
        return 3;
    case _CKVEVT_TIMER_TICK_LOOP_: {
        if (state == 1) {
            // A toggle button skips this branch and goes on pulsing for as long as it is down.
            if (springs_back && !ui::LeftHeld()) {
                state = 0;
                ShowNormal();
                own_sound_played = 0;
                OnReleased();
            } else if (now > next_repeat) {
                press_pulse = 1;
                next_repeat = now + repeat_interval;
                repeat_interval = std::max(2, repeat_interval - 2);
            }
        }
        const CPoint mouse = ui::MouseNow();
        if (Over(mouse.x, mouse.y)) {
            if (state == 0 && ui::TakeHoverToken())
                ShowHighlighted();
        } else if (state == 0) {
            ShowNormal();
            own_sound_played = 0;
        } else {
            ShowPressed();
        }
        return 0;
    }
    default:
        return 0;
    }
}

CMapLocation::CMapLocation() : sprite(new CMapSprite()) {}

CMapLocation::~CMapLocation() { delete sprite; }
