// A floating information message of the game screen's overlays; its deadline closes it.
#pragma once
#include <cstdint>
#include <string>

class CKVEvent;

class CFloatingMessage {
public:
    /** The deadline is 70 raw ticks per unit of duration from now. */
    CFloatingMessage(int32_t duration, const char* text);
    virtual ~CFloatingMessage() = default;
    /** 1 once the raw tick count has reached the deadline. */
    virtual int32_t HandleEvent(CKVEvent* event);

    int64_t deadline = 0;
    std::string text;
};
