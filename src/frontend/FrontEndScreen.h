// The base of every front-end page: its background, the version banners, the ignore countdown that
// keeps the click which closed the last page from reaching the new one, and the shared shadows.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"

class CBitmapFont;
class CButton;
class CImage;
class CPalette;
class CVisual;

class CFrontEndScreen : public CDrawable {
public:
    /** Loads the shared shadows when missing and the background when a name is given. */
    explicit CFrontEndScreen(const char* background);
    ~CFrontEndScreen() override;
    CFrontEndScreen(const CFrontEndScreen&) = delete;
    CFrontEndScreen& operator=(const CFrontEndScreen&) = delete;

    /** The ignore countdown: 3 while it runs, then 0. 1 means the page is finished. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** Black, the background at the page origin, the version banners. */
    int32_t Draw(int32_t argument) override;
    virtual int32_t GetScreenNumber() { return -1; }
    /** The page to open going forward, or 14 to start a game. */
    virtual int32_t GetNextScreen() { return -1; }
    /** The game to start, without extension (asked only after 14). */
    virtual const char* GetGameFile();

    /** The page's top-left corner: the 1024 x 768 page is centred on the back buffer. */
    static int32_t OriginX();
    static int32_t OriginY();

    enum Shadow { kSmallButtonShadow, kBigButtonShadow, kDoubleBoxShadow, kTripleBoxShadow, kShadowCount };
    /** After a display-mode change the images are lost with the surfaces. */
    static void ReloadShadows();
    static void ReleaseShadows();
    /** The shadow 8 pixels left of (x, y). */
    static void DrawShadow(Shadow which, int32_t x, int32_t y);
    static CVisual* shadows[kShadowCount];

    CImage* background = nullptr;
    /** The background's own colours (8-bit pictures carry their table). */
    CPalette* backgroundPalette = nullptr;
    uint8_t goForward = 1;
    int32_t ignoreCount = 5;
};

/** The label key's text in each of the button's four frames (black, grey, grey, white), centred;
 *  the button is given an image of its own first. */
void DrawButtonLabel(const char* key, CButton* button, CBitmapFont* font);
/** A front-end button from the big-button picture with its label and shortcut. */
CButton* MakeFrontEndButton(const char* key, int32_t shortcut);
