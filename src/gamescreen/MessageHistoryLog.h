// The game screen's log of game messages, newest line at the bottom.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Drawable.h"

class CMessageHistoryLog : public CDrawable {
public:
    CMessageHistoryLog() : CDrawable("log") {}
    int32_t HandleEvent(CKVEvent* event) override
    {
        (void)event;
        return 0;
    }
    int32_t Draw(int32_t argument) override
    {
        (void)argument;
        return 0;
    }
    void AddLine(const char* text) { lines.emplace_back(text ? text : ""); }

    std::vector<std::string> lines;
    /** The chat box keeps the first flag in the second while it is open. */
    uint8_t shown = 1;
    uint8_t suspended_shown = 1;
};

/** Null outside a game. */
extern CMessageHistoryLog* MessageHistoryLog;
