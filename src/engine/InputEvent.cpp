/*
 * Queues input as scheduler events and passes each to the installed handler when it is routed,
 * beside globals that hold the current mouse, button and key state.
 */
#include "engine/InputEvent.h"

#include "engine/EventTypes.h"
#include "engine/Scheduler.h"

CPoint MousePosition, MouseDelta, LastRawMousePosition;
int32_t LastMouseMoveTicks = 0;
uint8_t LeftButtonDown = 0, RightButtonDown = 0, ShiftDown = 0, CtrlDown = 0;
CInputState* InputState = nullptr;
int32_t (*InputEventHandler)(CKVEvent*) = nullptr;

CInputState::~CInputState() = default;

int32_t CInputEvent::Route()
{
    return InputEventHandler ? InputEventHandler(this) : kEventNotHandled;
}

void ResetInputState()
{
    // InputState and InputEventHandler stay as they are, so the locked-cursor axes keep their
    // values through a reset.
    MousePosition = MouseDelta = LastRawMousePosition = CPoint{};
    LastMouseMoveTicks = 0;
    LeftButtonDown = RightButtonDown = ShiftDown = CtrlDown = 0;
}

void PostInputEvent(uint16_t type, int32_t code, int32_t word, int32_t x, int32_t y)
{
    CInputEvent* event = new CInputEvent(type, kSystemReceiverId);
    event->Fill(code, word, x, y);
    Scheduler.AddInputEvent(event);
}
