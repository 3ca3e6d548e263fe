#include "graphics/Image.h"

#include <algorithm>
#include <cstring>

CImage::CImage(int32_t width, int32_t height) : surface(std::max(width, 1), std::max(height, 1)) {}

uint16_t* CImage::Lock(int32_t* pitch)
{
    uint8_t* p = surface.Lock();
    if (pitch)
        *pitch = surface.Pitch() / 2;
    return reinterpret_cast<uint16_t*>(p);
}

void CImage::Unlock() { surface.Unlock(); }

void CImage::ClearToColorKey() { surface.Fill(plat::kColorKey565); }

void CImage::SetRingOrigin(int32_t x, int32_t y)
{
    const int32_t w = Width(), h = Height();
    ringX = ((x % w) + w) % w;
    ringY = ((y % h) + h) % h;
}

void CImage::ScrollRingOrigin(int32_t dx, int32_t dy) { SetRingOrigin(ringX + dx, ringY + dy); }

bool CImage::CopyUnrolled(plat::Surface& target, int32_t x, int32_t y) const
{
    const int32_t w = Width(), h = Height();
    uint8_t* out = target.Lock();
    if (!out)
        return false;
    const int32_t outPitch = target.Pitch();
    const int32_t inPitch = surface.Pitch();
    const uint8_t* in = surface.Pixels();
    for (int32_t r = 0; r < h; ++r) {
        const int32_t ty = y + r;
        if (ty < 0 || ty >= target.Height())
            continue;
        const uint8_t* src = in + static_cast<size_t>((r + ringY) % h) * static_cast<size_t>(inPitch);
        uint8_t* dst = out + static_cast<size_t>(ty) * static_cast<size_t>(outPitch);
        // Two spans: from the ring origin to the right edge, then from column 0.
        const int32_t spans[2][2] = {{ringX, w}, {0, ringX}};
        int32_t tx = x;
        for (const auto& span : spans) {
            int32_t from = span[0], to = span[1];
            int32_t at = tx;
            tx += to - from;
            if (at < 0) {
                from -= at;
                at = 0;
            }
            to = std::min(to, from + (target.Width() - at));
            if (to > from)
                std::memcpy(dst + static_cast<size_t>(at) * 2, src + static_cast<size_t>(from) * 2,
                            static_cast<size_t>(to - from) * 2);
        }
    }
    target.Unlock();
    return true;
}
