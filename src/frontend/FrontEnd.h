// The front end: the screens outside a game; it hears the system broadcasts while no game runs.
#pragma once
#include <cstdint>

class CKVEvent;

class CFrontEnd {
public:
    virtual ~CFrontEnd() = default;
    /** Offers the event to the current screen. */
    virtual int32_t HandleEvent(CKVEvent* event);

    uint8_t active = 0;
};

extern CFrontEnd* FrontEnd;
