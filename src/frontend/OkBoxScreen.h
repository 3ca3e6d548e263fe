// The pages that end a game: a text above an OK button that leads to the main menu. Page 8 follows
// a won game, page 9 any other.
#pragma once
#include <cstdint>

#include "frontend/FrontEndScreen.h"

class CDrawable;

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
    /** The end-of-game view comes with its own page; until then the page shows its background. */
    void CreateEndGameView(int32_t argument) { (void)argument; }

    CButton* okButton = nullptr;
    const char* text = nullptr;
    /** Owned; none yet. */
    CDrawable* endGameView = nullptr;
};

class COkBoxScreen2 : public COkBoxScreen {
public:
    using COkBoxScreen::COkBoxScreen;
    int32_t GetScreenNumber() override { return 9; }
};
