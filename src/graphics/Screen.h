// The screen: the display mode, the 16-bit back buffer everything is drawn into, and presenting
// it. The state is program-wide; start-up creates the one object to set it up.
#pragma once
#include <cstdint>

#include "platform/Display.h"
#include "platform/Window.h"

class CScreen {
public:
    /** With noDisplay true nothing is set up and every mode change fails. */
    explicit CScreen(bool noDisplay);
    virtual ~CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    /** The display mode and a back buffer of that size; false when either cannot be had. */
    bool SetVideoMode(int32_t width, int32_t height, int32_t bits, bool windowed);
    /** Releases the display and the back buffer. */
    void Release();
    /** Where the back buffer lands when presenting; also the origin for wheel positions. */
    void SetWindowRect(const plat::Rect& rect);

    static plat::Rect windowRect;
    static bool displayReady;
    static plat::Surface* backBuffer;  // null until a mode is set
};

/** The one screen object; null before start-up creates it and after shut-down. */
extern CScreen* Screen;

/** Shows the back buffer; nothing while the application is inactive. */
void PresentFrame();
int32_t GetScreenWidth();
int32_t GetScreenHeight();
