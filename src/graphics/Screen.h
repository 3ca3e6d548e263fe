// The screen: the display mode, the 16-bit back buffer every visual, window and text is drawn
// into, the front image over the visible surface, presenting a finished frame with the mouse
// cursor, the program-wide pixel format and the cursor table. The class itself is empty: it is
// the common base of everything drawn, and all screen state is program-wide.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Window.h"

class CDirectDraw;
class CImage;
class CPalette;

class CScreen {
public:
    /** The base of images, fonts, visuals and windows. */
    CScreen() = default;
    /** Start-up's one screen object: empties the cursor table, creates and initialises the
     *  display wrapper (unless noDirectDraw) and takes "palette.act" as the default palette. */
    explicit CScreen(bool noDirectDraw);
    virtual ~CScreen();

    /** Sets the display mode and creates the back buffer and the front image. */
    bool SetVideoMode(int32_t width, int32_t height, int32_t bits, bool windowed);
    /** As SetVideoMode, keeping the back buffer: only the front image is replaced. */
    bool ChangeVideoMode(int32_t width, int32_t height, int32_t bits, bool windowed);
    /** The mode again at the back buffer's size, then the cursors reloaded. */
    void ResetVideoMode();
    /** After the application is active again in full screen. */
    void RestoreVideoMode();
    /** Shut-down: the cursor images, the wrapper's display objects and the wrapper. */
    void Release();
    void SetScreenRect(const plat::Rect& rect);
    void SetDefaultPalette(const char* name);
    /** The back buffer as a 24-bit bitmap under the first free "%sScreenSave%d.bmp" (the mod
     *  folder's when a mod is active); the name written, or empty when none was. */
    static std::string SaveScreenshot();
    /** Free names are searched this far. */
    static constexpr int32_t kScreenshotLimit = 10000;

    static constexpr int32_t kCursorSlots = 17;

    static CDirectDraw* wrapper;
    static uint8_t wrapperReady;
    /** Every full mode set makes a new one; earlier ones stay alive for whoever still draws there. */
    static CImage* backBuffer;
    /** The earlier back buffers, kept until the screen is released. */
    static std::vector<CImage*> retiredBackBuffers;
    static CImage* frontImage;
    static plat::Rect screenRect;
    /** 0 = 5-6-5, 1 = 5-5-5, 2 = unknown (until the first mode is set). */
    static int32_t pixelFormat;
    /** Pure green of the current format: the transparent colour of 16-bit images. */
    static uint32_t colorKey;
    static CPalette* defaultPalette;
    /** Entry 0 keeps what lies under the drawn cursor; 1 to 16 are cursor images. */
    static CImage* cursorTable[kCursorSlots];
    static int32_t cursorCount;
    static int32_t currentCursor;
    /** Whether the last full mode set was windowed. */
    static bool windowed;
};

/** The one screen object; null before start-up creates it and after shut-down. */
extern CScreen* Screen;
/** 1 while the application is the active one (the program's window sets it); presenting and mode
 *  changes need it. */
extern int32_t AppActive;

/** Shows the finished back buffer; nothing while the application is inactive. */
void PresentFrame();
/** Shows one rectangle of the back buffer (back-buffer coordinates). */
void PresentRect(const plat::Rect& rect);
int32_t GetScreenWidth();
int32_t GetScreenHeight();
int32_t GetScreenPitch();
/** The colour in the current 16-bit format; components above 255 count as 255; 0 in format 2. */
uint16_t RgbToPixel16(int32_t red, int32_t green, int32_t blue);

/** Index of the new cursor image; 0 when the table is full or the image cannot be made. */
int32_t LoadCursorImage(const char* path);
void SetCurrentCursor(int32_t index);
void FreeCursorImages();
