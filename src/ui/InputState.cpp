/*
 * Answers the widgets' questions about mouse, keys and clock from the engine's globals, and hands
 * out the window manager's hover token.
 */
#include "ui/InputState.h"

#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "ui/WindowManager.h"

namespace ui {
CPoint MouseNow() { return MousePosition; }
bool LeftHeld() { return LeftButtonDown != 0; }
bool CtrlHeld() { return CtrlDown != 0; }
bool ShiftHeld() { return ShiftDown != 0; }
int32_t RawTicksNow() { return GameTimer ? static_cast<int32_t>(GameTimer->rawTicks.load()) : 0; }
bool TakeHoverToken()
{
    if (!WindowManager)
        return true;
    if (!WindowManager->hover_token)
        return false;
    // Taking clears the token, so later callers get false until it is set again.
    WindowManager->hover_token = 0;
    return true;
}
}  // namespace ui
