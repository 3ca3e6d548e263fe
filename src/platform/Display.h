// The display: 16-bit memory surfaces, colour-keyed blits, one display mode whose primary surface
// is shown by Present. The pixel format is the back end's (5-6-5 on the desktop; the headless back
// end can also offer 5-5-5 or an unknown one). The headless back end keeps the last presented frame.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Window.h"

namespace plat {

inline constexpr uint32_t kRedMask565 = 0xF800;
inline constexpr uint32_t kGreenMask565 = 0x07E0;
inline constexpr uint32_t kBlueMask565 = 0x001F;
/** Pure green: the transparent colour of colour-keyed blits. */
inline constexpr uint16_t kColorKey565 = 0x07E0;
inline constexpr uint32_t kRedMask555 = 0x7C00;
inline constexpr uint32_t kGreenMask555 = 0x03E0;
inline constexpr uint32_t kBlueMask555 = 0x001F;

struct PixelFormat {
    int bitCount = 16;
    uint32_t redMask = kRedMask565, greenMask = kGreenMask565, blueMask = kBlueMask565;
};

inline constexpr PixelFormat kFormat565{};
inline constexpr PixelFormat kFormat555{16, kRedMask555, kGreenMask555, kBlueMask555};
/** A format the game does not draw in (a 32-bit desktop). */
inline constexpr PixelFormat kFormatUnknown{32, 0xFF0000, 0x00FF00, 0x0000FF};

/** Why a lock gave no address. */
enum class LockStatus { Ok, Lost, Busy, Invalid };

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
    /** The pixel address while locked; a nested lock on the same thread returns the same address
     *  and must be matched by its own Unlock; another thread gets null (Busy) while it is locked,
     *  and a lost surface gives null (Lost) until it is restored. */
    uint8_t* Lock(LockStatus* status = nullptr);
    /** False when the surface was not locked by this thread. */
    bool Unlock();
    int LockCount() const { return lockCount_; }

    /** As when the display's memory is taken away: locks fail until Restore. With forever set,
     *  Restore fails too (tests of the bounded retry loops). */
    void Lose(bool forever = false) { lost_ = true; lostForever_ = forever; }
    bool IsLost() const { return lost_; }
    /** False while the surface stays lost. */
    bool Restore();

    void SetColorKey(uint16_t key) { colorKey_ = key; hasColorKey_ = true; }
    bool HasColorKey() const { return hasColorKey_; }
    uint16_t ColorKey() const { return colorKey_; }

    /** Read access without a lock (presenting, screenshots, tests). */
    const uint8_t* Pixels() const { return Bytes(); }
    uint16_t PixelAt(int x, int y) const;
    void Fill(uint16_t colour);

private:
    int width_, height_, pitch_;
    struct FreePixels {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    /** The pixels, made (all zero) when first asked for: a picture that is never drawn or read
     *  (the headless program's map view and windows) costs no memory. */
    uint8_t* Bytes() const;
    mutable std::once_flag made_;
    mutable std::unique_ptr<uint8_t[], FreePixels> pixels_;
    int lockCount_ = 0;
    std::thread::id locker_;
    uint16_t colorKey_ = kColorKey565;
    bool hasColorKey_ = false;
    bool lost_ = false;
    bool lostForever_ = false;
};

/** Copies srcRect of src to (x, y) of dst, clipped to both; with useColorKey the pixels equal to the
 *  source's colour key are skipped. False when nothing could be copied (empty or locked elsewhere). */
bool BlitFast(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect, bool useColorKey);

/** Sets the display mode: a window's client area (or the full screen, scaled) of width x height,
 *  16 bits per pixel only. The primary surface is recreated at that size. */
bool SetDisplayMode(int width, int height, int bits, bool fullScreen);
/** The surface Present shows; null before a mode is set. */
Surface* PrimarySurface();
/** The display's pixel format (the back end's; the headless one takes it from its settings). */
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
