// A 16-bit image over a platform surface, usable as a ring buffer: its origin moves modulo its
// size, and copying it out starts at that origin.
#pragma once
#include <cstdint>

#include "platform/Display.h"

class CImage {
public:
    CImage(int32_t width, int32_t height);
    virtual ~CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    int32_t Width() const { return surface.Width(); }
    int32_t Height() const { return surface.Height(); }
    /** The first pixel and the row pitch in pixels; null when locked elsewhere. */
    uint16_t* Lock(int32_t* pitch);
    void Unlock();
    /** Every pixel to the colour key. */
    void ClearToColorKey();
    /** The ring origin, taken modulo the size. */
    void SetRingOrigin(int32_t x, int32_t y);
    void ScrollRingOrigin(int32_t dx, int32_t dy);
    int32_t RingX() const { return ringX; }
    int32_t RingY() const { return ringY; }
    /** Copies the image, starting at its ring origin, to (x, y) of the target, clipped to it. */
    bool CopyUnrolled(plat::Surface& target, int32_t x, int32_t y) const;

    plat::Surface surface;

private:
    int32_t ringX = 0;
    int32_t ringY = 0;
};
