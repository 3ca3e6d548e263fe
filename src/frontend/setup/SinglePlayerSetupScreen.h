// Front-end page 2: a scenario or saved game, one of its nations and the options, then a game of
// one player; or back.
#pragma once
#include <cstdint>

#include "frontend/setup/SetupScreen.h"

class CSinglePlayerSetupScreen : public CSetupScreen {
public:
    explicit CSinglePlayerSetupScreen(const char* background);

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 2; }

    void OnFileChosen() override;
    void OnCountryWithdrawn() override;
    int32_t OnStart() override;

    CListBox* scenarioList = nullptr;  // owned through the base's scenario lists
    CListBox* savedGameList = nullptr;
};
