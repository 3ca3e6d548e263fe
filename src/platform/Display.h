// The display: 16-bit 5-6-5 memory surfaces, colour-keyed blits, one display mode whose
// primary surface is shown by Present. The headless back end keeps the last presented frame.
#pragma once
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/Window.h"

namespace plat {

inline constexpr uint32_t kRedMask565 = 0xF800;
inline constexpr uint32_t kGreenMask565 = 0x07E0;
inline constexpr uint32_t kBlueMask565 = 0x001F;
/** Pure green: the transparent colour of colour-keyed blits. */
inline constexpr uint16_t kColorKey565 = 0x07E0;

struct PixelFormat {
    int bitCount = 16;
    uint32_t redMask = kRedMask565, greenMask = kGreenMask565, blueMask = kBlueMask565;
};

/** Row length in bytes of a 16-bit surface: width x 2 rounded up to 8. */
constexpr int SurfacePitch(int width) { return (width * 2 + 7) & ~7; }

class Surface {
public:
    Surface(int width, int height);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    PixelFormat Format() const { return {}; }

    /** The pixel address while locked; a nested lock on the same thread returns the same address
     *  and must be matched by its own Unlock; another thread gets null while it is locked. */
    uint8_t* Lock();
    /** False when the surface was not locked by this thread. */
    bool Unlock();
    int LockCount() const { return lockCount_; }

    void SetColorKey(uint16_t key) { colorKey_ = key; hasColorKey_ = true; }
    bool HasColorKey() const { return hasColorKey_; }
    uint16_t ColorKey() const { return colorKey_; }

    /** Read access without a lock (presenting, screenshots, tests). */
    const uint8_t* Pixels() const { return pixels_.data(); }
    uint16_t PixelAt(int x, int y) const;
    void Fill(uint16_t colour);

private:
    int width_, height_, pitch_;
    std::vector<uint8_t> pixels_;
    int lockCount_ = 0;
    std::thread::id locker_;
    uint16_t colorKey_ = kColorKey565;
    bool hasColorKey_ = false;
};

/** Copies srcRect of src to (x, y) of dst, clipped to both; with useColorKey the pixels equal to the
 *  source's colour key are skipped. False when nothing could be copied (empty or locked elsewhere). */
bool BlitFast(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect, bool useColorKey);

/** Sets the display mode: a window's client area (or the full screen, scaled) of width x height,
 *  16 bits per pixel only. The primary surface is recreated at that size. */
bool SetDisplayMode(int width, int height, int bits, bool fullScreen);
/** The surface Present shows; null before a mode is set. */
Surface* PrimarySurface();
PixelFormat DisplayFormat();
/** Shows the primary surface. */
bool PresentPrimary();
/** Releases the primary surface and the back end's display objects. */
void ReleaseDisplay();

/** Headless: the last presented frame (null before the first). */
const Surface* LastPresentedFrame();
/** Writes the last presented frame; ".png" gives PNG, anything else BMP. */
bool SaveLastFrame(const char* path);
bool SaveSurfaceBmp(const Surface& surface, const char* path);
bool SaveSurfacePng(const Surface& surface, const char* path);

/** Frames presented since the process started (the headless frame limit counts them). */
uint64_t PresentedFrameCount();

}  // namespace plat
