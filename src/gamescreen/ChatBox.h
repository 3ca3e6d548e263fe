// The chat box the player types a chat line into; the window manager sends the line and deletes it.
#pragma once
#include <cstdint>
#include <string>

class CKVEvent;

class CChatBox {
public:
    virtual ~CChatBox() = default;
    /** 0 not taken, 1 cancelled, another value taken. */
    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }
    uint8_t sent = 0;
    std::string text;
};

/** Who hears the next chat line (0 to 4), set by the chat window's buttons. */
extern int32_t ChatAudience;
