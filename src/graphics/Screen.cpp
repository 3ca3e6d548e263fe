/*
 * Owns the screen's shared state: the display wrapper, the back buffer that the game draws into,
 * the front image over the wrapper's surface, the pixel format and the cursor images. The
 * constructor creates the wrapper, a mode set then creates the images and reads the format, and
 * presenting copies the back buffer to the front image and flips. Release takes it all down again.
 * Colour conversion and the palette tables depend on the format that the last mode set found.
 */
#include "graphics/Screen.h"

#include <cstring>

#include "core/Format.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "graphics/DirectDraw.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "platform/Window.h"

CScreen* Screen = nullptr;
int32_t AppActive = 1;
CDirectDraw* CScreen::wrapper = nullptr;
uint8_t CScreen::wrapperReady = 0;
CImage* CScreen::backBuffer = nullptr;
std::vector<CImage*> CScreen::retiredBackBuffers;
CImage* CScreen::frontImage = nullptr;
plat::Rect CScreen::screenRect;
// 0 is 5-6-5, 1 is 5-5-5, and 2 means no usable format, for which RgbToPixel16 returns 0.
int32_t CScreen::pixelFormat = 2;
uint32_t CScreen::colorKey = 0;
CPalette* CScreen::defaultPalette = nullptr;
CImage* CScreen::cursorTable[CScreen::kCursorSlots] = {};
int32_t CScreen::cursorCount = 0;
int32_t CScreen::currentCursor = 0;
bool CScreen::windowed = true;

CScreen::CScreen(bool noDirectDraw)
{
    cursorCount = 0;
    if (!noDirectDraw) {
        wrapper = new CDirectDraw();
        wrapperReady = wrapper->Init() ? 1 : 0;
    }
    // The pixel format is not known yet; the mode set rebuilds this palette's tables once it is.
    defaultPalette = GetPalette("palette.act");
}

// Frees nothing, as the state is static; Release does that.
CScreen::~CScreen() = default;

namespace {

/** The front image over the wrapper's draw surface; false without one. */
bool MakeFrontImage(int32_t width, int32_t height, int32_t bits, bool windowed)
{
    CDirectDraw& dd = *CScreen::wrapper;
    if (!dd.draw_surface)
        return false;
    if (windowed)
        CScreen::frontImage = new CImage(dd.surface_desc.width, dd.surface_desc.height, bits, CImageBase::kAttached);
    else
        CScreen::frontImage = new CImage(width, height, bits, CImageBase::kAttached);
    CScreen::frontImage->AttachSurface(dd.draw_surface, dd.surface_desc);
    return true;
}

/** The format from the wrapper's green mask; false for one the game cannot draw in. */
bool TakePixelFormat(bool log)
{
    const plat::PixelFormat& format = CScreen::wrapper->pixel_format;
    // The green mask alone tells the formats apart: six bits of green are 5-6-5, five bits are
    // 5-5-5.
    if (format.greenMask == 0x07E0 || format.greenMask == 0x03E0) {
        CScreen::pixelFormat = format.greenMask == 0x07E0 ? 0 : 1;
        // The colour key is pure full green in the current format.
        CScreen::colorKey = format.greenMask;
        // Must follow the assignment of pixelFormat, since the tables store finished pixels in
        // that format.
        RebuildPaletteTables();
        return true;
    }
    CScreen::pixelFormat = 2;
    if (log)
        LogDebug("Unknown RGBFormat = %d ,r=%d g=%d b=%d \n", format.bitCount, int(format.redMask),
                 int(format.greenMask), int(format.blueMask));
    return false;
}

// Putting the count back to 0 makes the next load fill slots 0 and 1 again, and LoadCursorImage
// deletes the image that each of them held.
void ReloadCursors()
{
    // The window manager reloads its own cursors here once it exists.
    CScreen::cursorCount = 0;
    SetCurrentCursor(LoadCursorImage("gfx\\interface\\cursor_active.bmp"));
}

}  // namespace

// Sets a mode with a fresh back buffer, so the old picture does not carry over. False can also
// come after the images were made, when the pixel format is not one of the two known ones.
bool CScreen::SetVideoMode(int32_t width, int32_t height, int32_t bits, bool windowedMode)
{
    if (!wrapperReady || !wrapper) {
        LogDebug("DD Is not initialized properly.\n");
        return false;
    }
    LogDebug("Setting Mode.\n");
    // A refused mode leaves no surface to attach the front image to: the mode set fails.
    if (!wrapper->SetMode(width, height, bits, !windowedMode))
        return false;
    windowed = windowedMode;
    if (backBuffer)
        retiredBackBuffers.push_back(backBuffer);
    backBuffer = new CImage(width, height, bits, CImageBase::kSystem);
    // Nothing keeps the front image but the screen: the old one goes.
    delete frontImage;
    frontImage = nullptr;
    if (!MakeFrontImage(width, height, bits, windowedMode))
        return false;
    screenRect = plat::Rect{0, 0, wrapper->surface_desc.width, wrapper->surface_desc.height};
    LogDebug("Mode Set.\n");
    return TakePixelFormat(true);
}

// Unlike SetVideoMode, keeps the back buffer and its picture and replaces only the front image.
// That goes first, so after a refused mode there is none and presenting does nothing.
bool CScreen::ChangeVideoMode(int32_t width, int32_t height, int32_t bits, bool windowedMode)
{
    if (!wrapperReady || !wrapper)
        return false;
    delete frontImage;
    frontImage = nullptr;
    if (!wrapper->SetMode(width, height, bits, !windowedMode))
        return false;
    windowed = windowedMode;
    if (!MakeFrontImage(width, height, bits, windowedMode))
        return false;
    screenRect = plat::Rect{0, 0, wrapper->surface_desc.width, wrapper->surface_desc.height};
    return TakePixelFormat(false);
}

// Sets the current size again at 16 bits, which replaces the back buffer; RestoreVideoMode does
// the same but keeps it.
void CScreen::ResetVideoMode()
{
    // The front end's shared shadow visuals are released here once the front end has them.
    if (backBuffer)
        SetVideoMode(backBuffer->width, backBuffer->height, 16, windowed);
    ReloadCursors();
}

void CScreen::RestoreVideoMode()
{
    if (backBuffer)
        ChangeVideoMode(backBuffer->width, backBuffer->height, 16, windowed);
    ReloadCursors();
}

// Every pointer is cleared as it is freed, so a second call finds nothing to do.
void CScreen::Release()
{
    for (int32_t i = 0; i < cursorCount && i < kCursorSlots; ++i) {
        delete cursorTable[i];
        cursorTable[i] = nullptr;
    }
    cursorCount = 0;
    if (wrapper) {
        wrapper->ReleaseAll();
        delete wrapper;
        wrapper = nullptr;
    }
    wrapperReady = 0;
    delete frontImage;  // wraps the platform's surface, which ReleaseAll gave back
    frontImage = nullptr;
    // Earlier back buffers stay alive for whoever kept them; the last one goes with the screen.
    delete backBuffer;
    backBuffer = nullptr;
    for (CImage* earlier : retiredBackBuffers)
        delete earlier;
    retiredBackBuffers.clear();
}

void CScreen::SetScreenRect(const plat::Rect& rect) { screenRect = rect; }

void CScreen::SetDefaultPalette(const char* name) { defaultPalette = GetPalette(name); }

uint16_t RgbToPixel16(int32_t red, int32_t green, int32_t blue)
{
    // Values above 255 count as 255. The low bits of each component are dropped: (255, 128, 0)
    // gives 0xFC00 in 5-6-5 and 0x7E00 in 5-5-5.
    const uint32_t r = red > 255 ? 255 : uint32_t(red) & 0xFF, g = green > 255 ? 255 : uint32_t(green) & 0xFF,
                   b = blue > 255 ? 255 : uint32_t(blue) & 0xFF;
    switch (CScreen::pixelFormat) {
    case 0:
        return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
    case 1:
        return static_cast<uint16_t>((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
    default:
        return 0;
    }
}

namespace {

/** Steps 1 and 2 of presenting: false while inactive; else the screen rectangle is stored. */
bool TakeScreenRect()
{
    if (!AppActive || !CScreen::backBuffer || !CScreen::frontImage)
        return false;
    const int32_t w = CScreen::backBuffer->width, h = CScreen::backBuffer->height;
    plat::Rect window;
    if (CScreen::windowed && plat::GetWindowRect(&window)) {
        // Recomputed for each present because the window may have moved. A window at (100, 50)
        // with a caption of 20 and a frame height of 3 puts the picture's corner at (104, 73).
        const int32_t left = window.left + 4, top = window.top + plat::CaptionHeight() + plat::FixedFrameHeight();
        CScreen::screenRect = plat::Rect{left, top, left + w, top + h};
    } else {
        CScreen::screenRect = plat::Rect{0, 0, w, h};
    }
    return true;
}

/** Where the back buffer lands on the front image: the client area's origin when windowed. */
plat::Rect TargetRect()
{
    if (!CScreen::windowed)
        return CScreen::screenRect;
    // Only the size of the screen rectangle matters here: {104, 73, 904, 673} becomes {0, 0, 800,
    // 600}.
    return plat::Rect{0, 0, CScreen::screenRect.right - CScreen::screenRect.left,
                      CScreen::screenRect.bottom - CScreen::screenRect.top};
}

}  // namespace

void PresentFrame()
{
    if (!TakeScreenRect())
        return;
    CImage* back = CScreen::backBuffer;
    const plat::Rect target = TargetRect();
    back->Blit(target.left, target.top, plat::Rect{0, 0, back->width, back->height}, &target, CScreen::frontImage,
               nullptr);
    // Cursor 0 means none, and an index outside the loaded ones draws nothing, so SetCurrentCursor
    // can store its argument unchecked.
    if (CScreen::currentCursor >= 1 && CScreen::currentCursor < CScreen::cursorCount && CScreen::wrapper)
        CScreen::wrapper->DrawCursor(CScreen::cursorTable[CScreen::currentCursor], CScreen::cursorTable[0]);
    if (CScreen::wrapper)
        CScreen::wrapper->Flip();
}

// Presents one part of the back buffer, given in back buffer pixels, at the same place on the
// front image. The cursor is not drawn here.
void PresentRect(const plat::Rect& rect)
{
    if (!TakeScreenRect())
        return;
    const plat::Rect target = TargetRect();
    plat::Rect clip{target.left + rect.left, target.top + rect.top, target.left + rect.right,
                    target.top + rect.bottom};
    CScreen::backBuffer->Blit(clip.left, clip.top, rect, &clip, CScreen::frontImage, nullptr);
    if (CScreen::wrapper)
        CScreen::wrapper->Flip();
}

// These three return 0 until a mode set has made a back buffer, and again after Release.
int32_t GetScreenWidth() { return CScreen::backBuffer ? CScreen::backBuffer->width : 0; }
int32_t GetScreenHeight() { return CScreen::backBuffer ? CScreen::backBuffer->height : 0; }
int32_t GetScreenPitch() { return CScreen::backBuffer ? CScreen::backBuffer->pitch : 0; }

int32_t LoadCursorImage(const char* path)
{
    if (CScreen::cursorCount >= CScreen::kCursorSlots)
        return 0;  // the table is full
    // The first load fills two slots from the same file: slot 0, which PresentFrame passes along
    // with whichever cursor is current, and slot 1, whose index is returned. A result of 0
    // therefore never names a usable cursor.
    if (CScreen::cursorCount == 0) {
        delete CScreen::cursorTable[0];
        CScreen::cursorTable[0] = new CImage(path, CImageBase::kSystem, false);
        CScreen::cursorCount = 1;
    }
    const int32_t index = CScreen::cursorCount;
    delete CScreen::cursorTable[index];
    CScreen::cursorTable[index] = new CImage(path, CImageBase::kSystem, false);
    if (CScreen::wrapper)
        CScreen::wrapper->ApplyColorKey(CScreen::cursorTable[index]->surface);
    ++CScreen::cursorCount;
    return index;
}

void SetCurrentCursor(int32_t index) { CScreen::currentCursor = index; }

void FreeCursorImages()
{
    // Goes through all slots and not just the counted ones. The loop variable is a reference, so
    // the table's own entries become null.
    for (CImage*& image : CScreen::cursorTable) {
        delete image;
        image = nullptr;
    }
    CScreen::cursorCount = 0;
}

// Saves the back buffer under the first free number: with 0 and 1 taken it writes ScreenSave2.bmp.
// Returns the name with the mod folder in front, not the resolved path. The result is empty
// without a back buffer, when every number is taken, or when the write fails; a failed write does
// not try the next number.
std::string CScreen::SaveScreenshot()
{
    if (!backBuffer || !backBuffer->surface)
        return {};
    const std::string prefix = ModFolder[0] ? std::string(ModFolder) + "\\" : std::string();
    for (int32_t n = 0; n < kScreenshotLimit; ++n) {
        char name[1024];
        FormatText(name, sizeof name, "%sScreenSave%d.bmp", prefix.c_str(), n);
        // A file that opens for reading counts as taken, so earlier screenshots are not
        // overwritten.
        if (FILE* taken = plat::OpenFile(name, "rb")) {
            std::fclose(taken);
            continue;
        }
        const std::string path = plat::ResolvePath(name, true);
        return plat::SaveSurfaceBmp(*backBuffer->surface, path.c_str()) ? std::string(name) : std::string();
    }
    return {};
}
