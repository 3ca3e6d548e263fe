// What a widget that takes input from the window manager's listener list answers.
#pragma once
#include <cstdint>

class CKVEvent;

class CInputListener {
public:
    virtual ~CInputListener() = default;
    /** 0 not handled, 3 consumed. */
    virtual int32_t HandleInput(CKVEvent* event)
    {
        (void)event;
        return 0;
    }
};
