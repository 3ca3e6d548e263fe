/*
 * Turns key messages and a polled cursor into events passed to PostInputEvent. Key messages first
 * update the shared Shift and Ctrl flags, which pick a key's code and filter characters, so
 * key-down and key-up must both arrive for the flags to stay right. Keys and characters share one
 * event type and one range of codes. The mouse is polled instead, by comparing its position with
 * the one the previous poll stored.
 */
#include "app/InputTranslation.h"

#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "gamescreen/console/Console.h"
#include "graphics/Screen.h"
#include "platform/Input.h"

namespace {
void ToggleConsole()
{
    // Built, offered to the console when one exists, and deleted: never routed or queued.
    CKVEvent14 toggle(_CKVEVT_TOGGLE_CONSOLE_, kSystemReceiverId);
    if (g_console)
        g_console->HandleEvent(&toggle);
}

// Codes of the keys 9 to 220: {without Shift, with Shift}; 0 posts nothing.
constexpr int32_t kConsoleToggle = 0x7FFFFFFF;

// On false both outputs stay unset, so the caller must not read them.
bool KeyCodes(uint32_t vk, int32_t* plain, int32_t* shifted)
{
    switch (vk) {
    case 9: *plain = 267; *shifted = kConsoleToggle; return true;
    case 19: *plain = *shifted = 19; return true;
    case 27: *plain = *shifted = 14; return true;
    case 33: *plain = *shifted = 260; return true;
    case 34: *plain = *shifted = 261; return true;
    case 35: *plain = *shifted = 17; return true;
    case 36: *plain = *shifted = 16; return true;
    case 37: *plain = *shifted = 3; return true;
    case 38: *plain = *shifted = 1; return true;
    case 39: *plain = *shifted = 4; return true;
    case 40: *plain = *shifted = 2; return true;
    case 46: *plain = *shifted = 7; return true;
    case 122: *plain = *shifted = 266; return true;
    case 123: *plain = kConsoleToggle; *shifted = 267; return true;
    case 220: *plain = *shifted = -89; return true;
    default: break;
    }
    if (vk >= 112 && vk <= 121) {  // F1 to F10
        // F3 (114) gives n = 2, so 353 plain and 258 with Shift; F1 alone breaks the descending
        // run with 255.
        int32_t n = static_cast<int32_t>(vk - 112);
        *plain = n == 0 ? 255 : 355 - n;
        *shifted = 256 + n;
        return true;
    }
    return false;
}
}  // namespace

void TranslateKeyMessage(uint32_t vk, uint32_t lParam)
{
    if (vk < 9 || vk > 220)
        return;
    // Shift and Ctrl have no row in KeyCodes; they only set state that lasts until
    // TranslateKeyUpMessage clears it.
    if (vk == 16) {
        ShiftDown = 1;
        return;
    }
    if (vk == 17) {
        CtrlDown = 1;
        return;
    }
    int32_t plain, shifted;
    if (!KeyCodes(vk, &plain, &shifted))
        return;
    int32_t code = ShiftDown ? shifted : plain;
    if (code == kConsoleToggle) {
        ToggleConsole();
        return;
    }
    PostInputEvent(_CKVEVT_KEYUP_, code, static_cast<int32_t>(lParam), 0, 0);
}

void TranslateCharMessage(uint32_t code, uint32_t lParam)
{
    // 16 and 17 are also the codes KeyCodes gives Home and End, so a character posted with either
    // number looks like that key.
    if (code == 17 || (code == 16 && CtrlDown && ShiftDown))
        return;
    PostInputEvent(_CKVEVT_KEYUP_, static_cast<int32_t>(code), static_cast<int32_t>(lParam), 0, 0);
}

void TranslateKeyUpMessage(uint32_t vk, uint32_t)
{
    if (vk == 16)
        ShiftDown = 0;
    else if (vk == 17)
        CtrlDown = 0;
}

void PollMouse()
{
    int sx = 0, sy = 0;
    plat::GetCursorPos(&sx, &sy);
    int32_t x = sx - CScreen::screenRect.left, y = sy - CScreen::screenRect.top;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // The position is compared after clamping at 0 only, so movement beyond the left or top edge
    // posts nothing, while movement beyond the right or bottom still does.
    if (x != LastRawMousePosition.x || y != LastRawMousePosition.y) {
        MouseDelta = CPoint{x - LastRawMousePosition.x, y - LastRawMousePosition.y};
        PostInputEvent(_CKVEVT_MOUSEMOVE_, 0, 0, x, y);
        if (GameTimer)
            LastMouseMoveTicks = static_cast<int32_t>(GameTimer->rawTicks.load());
    }
    LastRawMousePosition = CPoint{x, y};
    int32_t w = GetScreenWidth(), h = GetScreenHeight();
    // With a width of 1024, x = 1100 is posted as 1100 in the move event but stored here as 1023.
    MousePosition = CPoint{x > w - 1 ? w - 1 : x, y > h - 1 ? h - 1 : y};
    // A zero width or height would otherwise leave -1.
    if (MousePosition.x < 0) MousePosition.x = 0;
    if (MousePosition.y < 0) MousePosition.y = 0;
    // Repeats on every poll while the button is down, moved or not.
    if (LeftButtonDown)
        PostInputEvent(_CKVEVT_MOUSELBHELD_, 0, 0, MousePosition.x, MousePosition.y);
}
