// A set-up page that has chosen the sample scenario: once its countdown is over it starts the game.
#pragma once
#include <cstdint>

#include "frontend/FrontEndScreen.h"

namespace qvtest {

struct CSampleStartPage : CFrontEndScreen {
    CSampleStartPage() : CFrontEndScreen(nullptr) {}
    int32_t HandleEvent(CKVEvent* event) override
    {
        if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
            return ignored;
        return 1;
    }
    int32_t GetScreenNumber() override { return 2; }
    int32_t GetNextScreen() override { return 14; }
    const char* GetGameFile() override { return "scenarios\\sample"; }
};

}  // namespace qvtest
