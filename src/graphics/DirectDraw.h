// The one wrapper around the display: the screen surfaces of a mode (the window's client area
// when windowed), off-screen surfaces for images, the cursor's colour key and drawing, flipping,
// and locks that restore a lost surface. DirectX-style failures go to ReportDirectXError.
#pragma once
#include <cstdint>

#include "platform/Display.h"

class CImage;

/** Result codes the wrapper and the images tell apart. */
inline constexpr uint32_t DD_OK = 0;
inline constexpr uint32_t DDERR_SURFACELOST = 0x887601C2;
inline constexpr uint32_t DDERR_INVALIDOBJECT = 0x88760082;
inline constexpr uint32_t DDERR_INVALIDPARAMS = 0x80070057;
inline constexpr uint32_t DDERR_OUTOFMEMORY = 0x8007000E;
inline constexpr uint32_t DDERR_SURFACEBUSY = 0x887601AE;

/** The code of a failed platform lock. */
uint32_t LockStatusCode(plat::LockStatus status);

/** Capabilities of a surface description. */
enum : uint32_t {
    kCapsOffscreenPlain = 1,
    kCapsSystemMemory = 2,
    kCapsVideoMemory = 4,
    kCapsPrimarySurface = 8,
};

/** What a surface is, or is to be made as: size in 16-bit pixels, pitch, format, capabilities. */
struct SurfaceDesc {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    uint32_t caps = 0;
    plat::PixelFormat format{};
};

class CDirectXBase {
public:
    virtual ~CDirectXBase();
};

class CDirectDraw : public CDirectXBase {
public:
    CDirectDraw() = default;
    ~CDirectDraw() override;
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;

    bool Init();
    bool SetCooperation(bool fullScreenLevel);
    bool SetMode(int32_t newWidth, int32_t newHeight, int32_t newBits, bool fullScreenMode);
    bool CreateScreenSurfaces();
    /** A new surface (owned by the caller) or null; video memory falls back to system memory. */
    plat::Surface* CreateOffscreenSurface(SurfaceDesc& desc);
    /** Pure green of the screen's format becomes the surface's source key. */
    bool ApplyColorKey(plat::Surface* surface);
    /** Once a frame, full screen only: the cursor at the mouse, what lies under it kept in scratch. */
    void DrawCursor(CImage* cursor, CImage* scratch);
    uint32_t Flip();
    uint8_t* LockSurface(plat::Surface* surface);
    bool UnlockSurface(plat::Surface* surface);
    void ReleaseAll();

    int32_t height = 0;
    int32_t width = 0;
    int32_t bits = 0;
    uint8_t full_screen = 0;
    bool created = false;  // the display object exists
    plat::Surface* draw_surface = nullptr;
    plat::Surface* primary_surface = nullptr;  // full screen only
    SurfaceDesc surface_desc;
    SurfaceDesc chain_desc;
    plat::PixelFormat pixel_format{};
    uint8_t cursor_drawn = 1;
};

/** Tries of every retry loop over the display: a failure that never ends gives up after them. */
inline constexpr int kDisplayAttempts = 26;

/** The hook every failed display or sound call is reported through; it writes nothing. */
uint32_t ReportDirectXError(const char* sourceFile, int32_t line, uint32_t code);
