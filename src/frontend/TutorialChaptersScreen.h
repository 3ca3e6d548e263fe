// Front-end page 1: the six tutorial chapters, each a big button with its description beside it,
// and a seventh button back to the main menu. A chapter starts its own game file with a fixed
// nation for the player.
#pragma once
#include <cstdint>

#include "frontend/FrontEndScreen.h"

class CTutorialChaptersScreen : public CFrontEndScreen {
public:
    explicit CTutorialChaptersScreen(const char* background);
    ~CTutorialChaptersScreen() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 1; }
    int32_t GetNextScreen() override { return nextScreen; }
    const char* GetGameFile() override { return gameFile; }

    static constexpr int32_t kButtonCount = 7;
    static constexpr int32_t kBackButton = 6;
    /** One row of the page, in drawing order: button index, where it stands, its description. */
    struct Row {
        int32_t index;
        int32_t x, y;
        const char* description;
        int32_t descriptionX, descriptionY;
    };
    static const Row kRows[kButtonCount];
    /** The player's nation in a chapter: 11 in chapter 6, 3 in every other. */
    static int32_t ChapterCountry(int32_t chapter) { return chapter == 6 ? 11 : 3; }

    CButton* buttons[kButtonCount] = {};
    int32_t nextScreen = -1;
    char gameFile[256] = {};
    /** Ticked, chapters 2 to 4 cannot be chosen. */
    CButton* checkBox = nullptr;
};
