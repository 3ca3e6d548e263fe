// The main menu: five big buttons to the tutorial, single player, multiplayer, the credits, and
// out of the program.
#pragma once
#include <cstdint>

#include "frontend/FrontEndScreen.h"

class CMainMenuScreen : public CFrontEndScreen {
public:
    explicit CMainMenuScreen(const char* background);
    ~CMainMenuScreen() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 0; }
    int32_t GetNextScreen() override { return nextScreen; }

    static constexpr int32_t kButtonCount = 5;
    enum { kTutorial, kSinglePlayer, kMultiplayer, kCredits, kExit };
    /** Label key, shortcut key code and the page each button opens (-1: the program ends). */
    struct ButtonRow {
        const char* key;
        int32_t shortcut;
        int32_t next;
    };
    static const ButtonRow kButtons[kButtonCount];

    CButton* buttons[kButtonCount] = {};
    int32_t nextScreen = -1;
};
