// The front end: the screens outside a game; it hears the system broadcasts while no game runs.
#pragma once
#include <cstdint>
#include <string>

class CKVEvent;

class CFrontEnd {
public:
    virtual ~CFrontEnd() = default;
    /** Offers the event to the current screen. */
    virtual int32_t HandleEvent(CKVEvent* event);

    /** Activates the front end on a screen: 0 main menu, 1 tutorial chapters, 8 victory, 9 defeat. No screen objects
     *  exist yet, so only the number is kept. */
    void SwitchScreen(int32_t screen);
    /** Draws the current screen; nothing when there is none. */
    void DrawCurrentScreen(int32_t argument);
    /** Inactive, without a screen. */
    void Close();
    bool HasScreen() const { return currentScreen >= 0; }

    uint8_t active = 0;
    int32_t currentScreen = -1;  // the screen's number, -1 for none
    char chosenFile[256] = {};   // the game file the player chose, without extension
    uint32_t startValue = 0;
    std::string gameEndText;      // shown by the victory and defeat screens
    uint32_t gameEndCountry = 0;  // the player's country at the end of the game
};

extern CFrontEnd* FrontEnd;
