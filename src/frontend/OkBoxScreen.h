// The pages that end a game: a text above an OK button that leads to the main menu. Page 8 follows
// a won game, page 9 any other.
#pragma once
#include <cstdint>

#include "frontend/FrontEndScreen.h"

class CEndGameView;

class COkBoxScreen : public CFrontEndScreen {
public:
    explicit COkBoxScreen(const char* background);
    ~COkBoxScreen() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 8; }
    int32_t GetNextScreen() override { return 0; }

    /** The caller keeps the text alive while the page lives. */
    void SetText(const char* newText) { text = newText; }
    /** Counts the ending once, while the ended game's world is still there. */
    void CreateEndGameView(int32_t argument);

    CButton* okButton = nullptr;
    const char* text = nullptr;
    /** Owned; without one the page shows its background. */
    CEndGameView* endGameView = nullptr;
};

class COkBoxScreen2 : public COkBoxScreen {
public:
    using COkBoxScreen::COkBoxScreen;
    int32_t GetScreenNumber() override { return 9; }
};
