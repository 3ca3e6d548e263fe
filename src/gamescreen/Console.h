// The game's console window: once a game has started it sees every input event first.
#pragma once
#include <cstdint>

class CKVEvent;

class CConsole {
public:
    virtual ~CConsole() = default;
    /** 0 when it does not take the event. */
    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }
};

/** Null until a game has created it. */
extern CConsole* Console;
/** The console's "handsoff" mode: no pop-up pauses the game while it is on. */
extern uint8_t ConsoleHandsOff;
