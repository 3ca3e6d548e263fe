/*
 * Puts the platform's display behind calls in the style of DirectDraw. Init or SetMode comes
 * first: both pass through SetCooperation to CreateScreenSurfaces, which sets the draw surface,
 * its description and the pixel format that later drawing relies on. The screen surfaces belong to
 * the platform and are only pointed to, while off-screen ones belong to whoever asked for them.
 * DrawCursor and Flip share a flag that limits the cursor to one drawing per full-screen frame.
 * After ReleaseAll, mode changes and new surfaces are refused until Init runs again.
 */
#include "graphics/DirectDraw.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Log.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "platform/Input.h"

CDirectXBase::~CDirectXBase() = default;

CDirectDraw::~CDirectDraw() = default;

uint32_t LockStatusCode(plat::LockStatus status)
{
    switch (status) {
    case plat::LockStatus::Ok:
        return DD_OK;
    case plat::LockStatus::Lost:
        return DDERR_SURFACELOST;
    case plat::LockStatus::Busy:
        return DDERR_SURFACEBUSY;
    // Leaves the switch for the final return, so a value outside the enumeration also gets the
    // code for an invalid object.
    case plat::LockStatus::Invalid:
        break;
    }
    return DDERR_INVALIDOBJECT;
}

// Hands the code back unchanged, so a caller can report a failure and test its code in one
// expression, as LockSurface does.
uint32_t ReportDirectXError(const char* sourceFile, int32_t line, uint32_t code)
{
    // The text goes to the debug trace, which shows nothing.
    char text[160];
    FormatText(text, sizeof text, "\nError Reported in %s (%d) ", sourceFile ? sourceFile : "", line);
    (void)text;
    return code;
}

bool CDirectDraw::Init()
{
    full_screen = 0;
    // The cursor counts as drawn from the start, so DrawCursor does nothing until a full-screen
    // Flip clears the flag.
    cursor_drawn = 1;
    draw_surface = nullptr;
    // The platform's display always exists; nothing can fail in creating it.
    created = true;
    if (!SetCooperation(false)) {
        LogDebug("Failed to set cooperative level! \n");
        return false;
    }
    CreateScreenSurfaces();
    LogDebug("DirectDraw object created \n");
    return true;
}

// Records the level without touching the display. It has to run before CreateScreenSurfaces, which
// reads full_screen to decide whether there is a primary surface.
bool CDirectDraw::SetCooperation(bool fullScreenLevel)
{
    if (!created)
        return false;
    full_screen = fullScreenLevel ? 1 : 0;
    return true;
}

bool CDirectDraw::SetMode(int32_t newWidth, int32_t newHeight, int32_t newBits, bool fullScreenMode)
{
    if (!SetCooperation(fullScreenMode))
        return false;
    // The platform owns the screen surfaces; a new mode replaces them.
    primary_surface = nullptr;
    draw_surface = nullptr;
    int attempt = 0;
    while (!plat::SetDisplayMode(newWidth, newHeight, newBits, fullScreenMode)) {
        // A full-screen mode is tried up to 20 times, a windowed one once. After a failure
        // draw_surface stays null, which DrawCursor tests for.
        if (++attempt >= 20 || !fullScreenMode) {
            ReportDirectXError("DirectDraw", __LINE__, DDERR_INVALIDPARAMS);
            return false;
        }
    }
    if (!CreateScreenSurfaces())
        return false;
    // The size is taken from the surface that was actually measured, not from the one requested;
    // DrawCursor clips against it.
    height = surface_desc.height;
    width = surface_desc.width;
    bits = newBits;
    return true;
}

// Fetches the platform's surface and locks it once just to learn its size and pitch. It is
// unlocked straight away, as no pixels are touched.
bool CDirectDraw::CreateScreenSurfaces()
{
    surface_desc = SurfaceDesc{};
    plat::Surface* surface = plat::PrimarySurface();
    if (!surface) {
        ReportDirectXError("DirectDraw", __LINE__, DDERR_INVALIDOBJECT);
        return false;
    }
    if (full_screen) {
        chain_desc = SurfaceDesc{};
        chain_desc.caps = kCapsPrimarySurface;
        primary_surface = surface;
    } else {
        primary_surface = nullptr;
    }
    draw_surface = surface;
    pixel_format = plat::DisplayFormat();
    for (int attempt = 0; attempt < kDisplayAttempts; ++attempt) {
        plat::LockStatus status;
        if (surface->Lock(&status)) {
            surface_desc.width = surface->Width();
            surface_desc.height = surface->Height();
            surface_desc.pitch = surface->Pitch();
            surface_desc.format = pixel_format;
            if (!surface->Unlock())
                ReportDirectXError("DirectDraw", __LINE__, DDERR_INVALIDOBJECT);
            return true;
        }
        uint32_t code = ReportDirectXError("DirectDraw", __LINE__, LockStatusCode(status));
        // A lost surface is restored and tried again, a busy one is simply tried again, and other
        // failures end the loop because repeating would not help.
        if (code == DDERR_SURFACELOST)
            surface->Restore();
        else if (code != DDERR_SURFACEBUSY)
            break;
    }
    return false;
}

plat::Surface* CDirectDraw::CreateOffscreenSurface(SurfaceDesc& desc)
{
    if (!created || desc.width < 0 || desc.height < 0) {
        ReportDirectXError("DirectDraw", __LINE__, DDERR_INVALIDPARAMS);
        return nullptr;
    }
    // Memory is memory here: the video-memory try always succeeds when the size is sane.
    if ((desc.caps & kCapsOffscreenPlain) && !(desc.caps & kCapsSystemMemory))
        desc.caps |= kCapsVideoMemory;
    auto* surface = new plat::Surface(desc.width, desc.height);
    // Pitch and format are written back into the caller's description, so it then describes the
    // real surface.
    desc.pitch = surface->Pitch();
    desc.format = plat::DisplayFormat();
    return surface;
}

// Needs CScreen::pixelFormat to be set already. Pure green is 0x07E0 with six green bits (5-6-5)
// and 0x03E0 with five (5-5-5).
bool CDirectDraw::ApplyColorKey(plat::Surface* surface)
{
    uint16_t key;
    if (CScreen::pixelFormat == 0) {
        key = 0x07E0;
    } else if (CScreen::pixelFormat == 1) {
        key = 0x03E0;
    } else {
        CriticalError("Grafix mode is NOT supported");
        return false;
    }
    if (!surface)
        return false;
    surface->SetColorKey(key);
    return true;
}

void CDirectDraw::DrawCursor(CImage* cursor, CImage* scratch)
{
    if (cursor_drawn || !cursor || !scratch || !draw_surface || !cursor->surface || !scratch->surface)
        return;
    int mx = 0, my = 0;
    plat::GetCursorPos(&mx, &my);
    mx = std::max(mx, 0);
    my = std::max(my, 0);
    plat::Rect rect{0, 0, cursor->width, cursor->height};
    // Cuts the cursor at the right and bottom screen edges: at x 790 on a screen 800 wide, 10
    // columns remain.
    rect.right = std::min(rect.right, width - mx);
    rect.bottom = std::min(rect.bottom, height - my);
    cursor_drawn = 1;
    if (rect.right <= 0 || rect.bottom <= 0)
        return;
    // The background has to be saved before the cursor is drawn; the other way round, scratch
    // would hold the cursor's own pixels.
    plat::BlitFast(*scratch->surface, 0, 0, *draw_surface, plat::Rect{mx, my, mx + rect.right, my + rect.bottom},
                   false);
    plat::BlitFast(*draw_surface, mx, my, *cursor->surface, rect, true);
}

uint32_t CDirectDraw::Flip()
{
    // The platform shows its surface only when asked, windowed as well.
    bool shown = plat::PresentPrimary();
    // Each full-screen flip starts a new frame for the cursor, even when presenting failed.
    if (full_screen)
        cursor_drawn = 0;
    return shown ? DD_OK : DDERR_SURFACELOST;
}

// Answers null for a null surface, for a failure that cannot be retried, and when the tries run
// out. Each non-null result needs a matching UnlockSurface.
uint8_t* CDirectDraw::LockSurface(plat::Surface* surface)
{
    if (!surface)
        return nullptr;
    for (int attempt = 0; attempt < kDisplayAttempts; ++attempt) {
        plat::LockStatus status;
        if (uint8_t* pixels = surface->Lock(&status))
            return pixels;
        uint32_t code = ReportDirectXError("DirectDraw", __LINE__, LockStatusCode(status));
        if (code == DDERR_SURFACELOST)
            surface->Restore();
        else if (code != DDERR_SURFACEBUSY)
            return nullptr;
    }
    return nullptr;
}

bool CDirectDraw::UnlockSurface(plat::Surface* surface) { return surface && surface->Unlock(); }

void CDirectDraw::ReleaseAll()
{
    plat::ReleaseDisplay();
    primary_surface = nullptr;
    draw_surface = nullptr;
    created = false;
}
