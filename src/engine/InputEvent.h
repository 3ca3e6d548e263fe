// Keyboard and mouse input as engine events: the program turns the window messages and the per-frame
// mouse poll into input events that the frames hand straight to the window manager.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/Point.h"
#include "engine/EventClasses.h"

class CInputEvent : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 30;
    static constexpr int kCodeOffset = 14;
    static constexpr int kWordOffset = 18;
    static constexpr int kXOffset = 22;
    static constexpr int kYOffset = 26;

    CInputEvent(uint16_t type, const CObjectId& receiver) : CKVEventBlock(kSize, type, receiver) {}
    uint16_t GetDataSize() const override { return kSize; }
    /** Input goes to the input handler, not through the general routing. */
    int32_t Route() override;

    void Fill(int32_t code, int32_t word, int32_t x, int32_t y)
    {
        SetI32(kCodeOffset, code);
        SetI32(kWordOffset, word);
        SetI32(kXOffset, x);
        SetI32(kYOffset, y);
    }
    int32_t Code() const { return GetI32(kCodeOffset); }
    int32_t Word() const { return GetI32(kWordOffset); }
    int32_t X() const { return GetI32(kXOffset); }
    int32_t Y() const { return GetI32(kYOffset); }
};

/** Input state, kept by the translation and the mouse poll. */
extern CPoint MousePosition;     // clamped to the screen
extern CPoint MouseDelta;        // the last movement
extern CPoint LastRawMousePosition;
extern int32_t LastMouseMoveTicks;
extern uint8_t LeftButtonDown, RightButtonDown, ShiftDown, CtrlDown;

/** The input object: answers questions about the mouse from the state above. */
class CInputState {
public:
    CInputState() = default;
    virtual ~CInputState();
    CPoint GetMousePosition() const { return MousePosition; }
    bool IsLeftButtonDown() const { return LeftButtonDown != 0; }
    /** Adds cursor movement to the locked-cursor axes, each held in -100..100. */
    void AddAxisMovement(int32_t dx, int32_t dy)
    {
        axis_x = std::clamp(axis_x + dx, -100, 100);
        axis_y = std::clamp(axis_y + dy, -100, 100);
    }

    uint8_t locked_cursor = 0;
    int32_t axis_x = 0;
    int32_t axis_y = 0;
};

extern CInputState* InputState;

/** The window manager's input handler, filled by it at start-up; while empty, input goes unhandled. */
extern int32_t (*InputEventHandler)(CKVEvent* event);

/** Queues an input event of the type with its four fields (a CInputEvent to the system receiver). */
void PostInputEvent(uint16_t type, int32_t code, int32_t word, int32_t x, int32_t y);

/** Clears the input state (tests, and a new window). */
void ResetInputState();
