// The game screen's window manager: broadcast events and input go to its windows.
#pragma once
#include <cstdint>

class CKVEvent;

class CWindowManager {
public:
    virtual ~CWindowManager() = default;
    /** A non-zero result keeps the broadcast from the countries. */
    virtual int32_t HandleEvent(CKVEvent* event);
    virtual int32_t HandleInputEvent(CKVEvent* event);

    /** Set on every tick-loop event; windows under the mouse pointer clear it. */
    uint8_t pointerFree = 0;
};

extern CWindowManager* WindowManager;
