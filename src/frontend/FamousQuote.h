// The loading box: a quote with its author, a red progress bar and a status line in the lower band
// of the screen, drawn and shown at once between the steps of start-up and of loading a game.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "graphics/Drawable.h"

class CProgressBar;

class CFamousQuote : public CDrawable {
public:
    /** Picks the quote. */
    explicit CFamousQuote(uint32_t argument);
    ~CFamousQuote() override;
    CFamousQuote(const CFamousQuote&) = delete;
    CFamousQuote& operator=(const CFamousQuote&) = delete;

    /** Saves the band under the box and makes the bar; once, before the first drawing. */
    void CaptureBackground();
    void RestoreBackground();
    void SetStatusText(const char* text);
    /** Draws the box and shows its band on the screen. */
    int32_t Draw(int32_t argument) override;

    /** The pick among n quote lines, 0 to n - 1; a presentation draw, never the game's. Tests fix it. */
    static std::function<uint32_t(uint32_t n)> pick;

    uint16_t* band = nullptr;
    size_t bandPixels = 0;
    int32_t bandWidth = 0;
    char* statusText = nullptr;
    uint32_t argument = 0;
    int32_t progress = 0;
    int32_t bandTop = 0;
    int32_t bandRows = 0;
    uint8_t showStatus = 1;
    CDrawable* extra = nullptr;
    CProgressBar* bar = nullptr;
    char* quote = nullptr;
    char* author = nullptr;
};
