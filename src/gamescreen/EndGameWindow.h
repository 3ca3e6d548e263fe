// The end-of-game window: the good or the bad ending for the local player, and its one button.
#pragma once
#include <cstdint>
#include <string>

class CEndGameWindow {
public:
    CEndGameWindow(uint32_t localCountryId, uint32_t winnerCountryId);

    /** "END_GOOD" when both countries share an alliance, else "END_BAD", and the three texts of that key. */
    void SetTexts();
    /** Adds the "END_BUTTON" button and lays the window out. */
    void BuildButton();

    uint32_t localCountry;
    uint32_t winnerCountry;
    std::string ending;  // the key the texts were taken from
    std::string header;
    std::string text1;
    std::string text2;
    std::string buttonText;
    bool hasButton = false;
};

/** The open end-of-game window; null when none is open. */
extern CEndGameWindow* EndGameWindow;
