// The general blit: clipping, occlusion, the ring origin of the destination, and the software
// copies by placement and depth.
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/DirectDraw.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "platform/Display.h"

namespace {
// Clears the lowest bit, so odd values go down to the even one below, negative ones too: 5 becomes
// 4 and -3 becomes -4.
inline int32_t Even(int32_t v) { return v & ~1; }

/** One row of 16-bit pixels, the colour key left out. */
void CopyRowKeyed(const uint8_t* in, uint8_t* out, int32_t w, uint16_t key)
{
    // The index is shared by both loops: the vector loop takes eight pixels at a time and the
    // plain loop finishes the rest. A row of 19 pixels takes two vector steps and three single
    // ones.
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    for (; i + 8 <= w; i += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 2 * i));
        // The mask is all ones where the source pixel equals the key. There the old destination
        // pixel is written back, elsewhere the source pixel, so the eight are stored at once
        // without a branch.
        const __m128i keep = _mm_cmpeq_epi16(s, keys);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                         _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s)));
    }
#endif
    // memcpy moves the pixels because the byte pointers need not be aligned for 16-bit access.
    for (; i < w; ++i) {
        uint16_t p;
        std::memcpy(&p, in + 2 * i, 2);
        if (p != key)
            std::memcpy(out + 2 * i, &p, 2);
    }
}
}  // namespace

// Draws the whole image with no clip but the destination's bounds and no occluder; the result of
// Blit is dropped.
void CImageBase::BlitAt(int32_t x, int32_t y, CImageBase* destination)
{
    Blit(x, y, plat::Rect{0, 0, width, height}, nullptr, destination, nullptr);
}

// Trims the source rectangle and moves the position so that the drawn area lies inside the clip.
// Position and clip are in destination pixels, the source in image pixels, and one destination
// pixel stands for 1 << zoom image pixels. Answers false when nothing is left; the arguments may
// have been changed by then.
bool CImageBase::ClipBlit(int32_t& x, int32_t& y, plat::Rect& source, const plat::Rect& clip) const
{
    const int32_t z = zoom;
    const int32_t w = (source.right - source.left) >> z;
    const int32_t h = (source.bottom - source.top) >> z;
    // The right and bottom tests need the position before the left and top trims, because w and h
    // were measured from the untrimmed source. With zoom 1, x -10, source 0 to 100 and a clip of 0
    // to 30, w is 50: left grows by 20, then -10 + 50 passes 30 by 10, so right drops by 20. The
    // source 20 to 80 fills exactly 30 pixels.
    const int32_t x0 = x, y0 = y;
    if (x < clip.left) {
        source.left += (clip.left - x) << z;
        x = clip.left;
    }
    if (y < clip.top) {
        source.top += (clip.top - y) << z;
        y = clip.top;
    }
    if (x0 + w > clip.right)
        source.right -= (x0 + w - clip.right) << z;
    if (y0 + h > clip.bottom)
        source.bottom -= (y0 + h - clip.bottom) << z;
    return source.left < source.right && source.top < source.bottom;
}

// Clips, then hands over to the copy that fits the storage of both images. False means a null
// destination, a zoom out of range, or a picture wholly clipped away or hidden. True does not
// promise that pixels changed: combinations without a copy and failed locks answer true as well.
bool CImageBase::Blit(int32_t x, int32_t y, plat::Rect source, const plat::Rect* clip, CImageBase* destination,
                      const plat::Rect* occluder)
{
    // The zoom is used as a shift count from here on, so it is bounded before the first shift.
    if (!destination || zoom < 0 || zoom > 8)
        return false;
    // Run-length images are drawn from the position the caller gave, so it is kept before rounding
    // and clipping change x and y.
    const int32_t callerX = x, callerY = y;
    x = Even(x);
    source.left = Even(source.left);
    source.right = Even(source.right);
    plat::Rect clipRect{0, 0, destination->width, destination->height};
    // A caller's clip replaces the destination's bounds and is not intersected with them. Copy16
    // and Copy8Keyed therefore limit their size to the destination again.
    if (clip) {
        clipRect = *clip;
        clipRect.left = Even(clipRect.left);
        clipRect.right = Even(clipRect.right);
    }
    if (!ClipBlit(x, y, source, clipRect))
        return false;
    // The blit is skipped when the clipped picture lies completely inside the occluder. A partly
    // covered picture is drawn in full.
    if (occluder) {
        const int32_t right = x + ((source.right - source.left) >> zoom);
        const int32_t bottom = y + ((source.bottom - source.top) >> zoom);
        if (x >= occluder->left && y >= occluder->top && right <= occluder->right && bottom <= occluder->bottom)
            return false;
    }
    // Frames of a run-length image lie side by side, so the left edge of the source selects the
    // frame and the rectangle is then made relative to it. With a frame width of 64, a source of
    // 130 to 190 selects frame 2 and becomes 2 to 62.
    if (rle) {
        const int32_t fw = rle->frame_width;
        if (fw <= 0 || source.left < 0)
            return true;
        const int32_t frame = source.left / fw;
        if (frame >= rle->frame_count)
            return true;
        // The chosen frame is stored in the image's own run-length data before DrawRunLength runs,
        // so it stays set after the call.
        rle->current_frame = static_cast<int16_t>(frame);
        source.left -= frame * fw;
        source.right -= frame * fw;
        DrawRunLength(destination, callerX, callerY, source);
        return true;
    }
    // What the source does not hold is not read.
    source.left = std::max(source.left, 0);
    source.top = std::max(source.top, 0);
    source.right = std::min(source.right, width);
    source.bottom = std::min(source.bottom, height);
    if (source.left >= source.right || source.top >= source.bottom)
        return true;
    // The destination may be a ring buffer whose logical corner lies at its origin. The origin is
    // added only after clipping, because the clip is in logical coordinates. With a width of 800
    // and an origin of 700, x 150 gives 850 and wraps to 50. One subtraction is enough only while
    // the sum stays below twice the size.
    x += destination->origin_x;
    y += destination->origin_y;
    if (x >= destination->width)
        x -= destination->width;
    if (y >= destination->height)
        y -= destination->height;
    if (x < 0)
        x += destination->width;
    if (y < 0)
        y += destination->height;
    // The mode of this image picks the branch; within kSystem the destination's mode and both
    // depths pick the copy. A 16-bit source on an 8-bit destination matches no copy and draws
    // nothing.
    switch (mode) {
    case kLighten:
        return true;
    case kSystem:
        if (destination->mode == kSystem) {
            if (bits_per_pixel == 8 && destination->bits_per_pixel == 8) {
                Copy8Keyed(x, y, source, destination);
            } else if (bits_per_pixel == 16 && destination->bits_per_pixel == 16) {
                // Copy16 expects pixels that are already locked and locks only the destination
                // itself, so the source is locked and released around the call.
                if (uint8_t* p = Lock()) {
                    Copy16(p, x, y, source, destination);
                    Unlock();
                }
            } else if (bits_per_pixel == 8 && destination->bits_per_pixel == 16) {
                // PaletteBlit is used up to zoom 4 only; a larger zoom draws nothing here.
                if (zoom <= 4)
                    PaletteBlit(x, y, source, destination);
            }
        } else if (destination->mode == kAttached) {
            RowCopy(source, clip, destination);
        }
        return true;
    case kVideo:
        if ((destination->mode == kVideo || destination->mode == kSystem || destination->mode == kAttached) &&
            surface && destination->surface)
            plat::BlitFast(*destination->surface, x, y, *surface, source, true);
        return true;
    case kVideoSoftware:
        if (surface) {
            // The copy works on the address the wrapper's lock gave: no second lock of the surface.
            if (uint8_t* p = LockThroughWrapper())
                Copy16(p, x, y, source, destination);
            UnlockThroughWrapper();
        }
        return true;
    default:
        return true;
    }
}

// Copies 16-bit pixels one to one or thinned by the zoom. The source address comes from the
// caller, who holds the lock, because the two callers lock in different ways. What passes the
// destination's right or bottom edge is cut off, not wrapped round.
void CImageBase::Copy16(const uint8_t* sourcePixels, int32_t x, int32_t y, plat::Rect source,
                        CImageBase* destination)
{
    const int32_t z = zoom;
    source.left = Even(source.left);
    x = Even(x);
    source.right = Even(source.right);
    int32_t w = (source.right - source.left) >> z;
    int32_t h = (source.bottom - source.top) >> z;
    if (w <= 0 || h <= 0 || x < 0 || y < 0)
        return;
    if (x + w > destination->width)
        w = destination->width - x;
    if (y + h > destination->height)
        h = destination->height - y;
    if (w <= 0 || h <= 0)
        return;
    // The size and position checks come before this lock, so none of their early returns can leave
    // the destination locked.
    uint8_t* dst = destination->Lock();
    if (!dst)
        return;
    // Zooming out skips pixels without averaging: at zoom 2 every fourth pixel of every fourth row
    // is read. The pitch counts bytes, while pixelStep counts pixels and is doubled where it is
    // used.
    const ptrdiff_t rowStep = ptrdiff_t(pitch) << z;
    const int32_t pixelStep = 1 << z;
    const uint8_t* in = sourcePixels + ptrdiff_t(source.top) * pitch + ptrdiff_t(source.left) * 2;
    uint8_t* out = dst + ptrdiff_t(y) * destination->pitch + ptrdiff_t(x) * 2;
    // Rows can be copied as plain bytes only when no key has to be left out and no pixel is
    // skipped.
    if (!has_key && z == 0) {
        const size_t bytes = size_t(w) * 2;
        for (int32_t row = 0; row < h; ++row, in += rowStep, out += destination->pitch) {
            // Short rows (the many small pictures) in words, without a library call each.
            if (bytes <= 128) {
                // The byte count is twice the pixel count, so the steps of two end exactly on it.
                // Six pixels are 12 bytes: one step of eight and two of two.
                size_t i = 0;
                for (; i + 8 <= bytes; i += 8)
                    std::memcpy(out + i, in + i, 8);
                for (; i < bytes; i += 2)
                    std::memcpy(out + i, in + i, 2);
            } else {
                std::memcpy(out, in, bytes);
            }
        }
    } else if (z == 0) {
        const uint16_t key = static_cast<uint16_t>(CScreen::colorKey);
        for (int32_t row = 0; row < h; ++row, in += rowStep, out += destination->pitch)
            CopyRowKeyed(in, out, w, key);
    } else {
        const uint16_t key = static_cast<uint16_t>(CScreen::colorKey);
        for (int32_t row = 0; row < h; ++row, in += rowStep, out += destination->pitch) {
            for (int32_t i = 0; i < w; ++i) {
                uint16_t p;
                std::memcpy(&p, in + ptrdiff_t(i) * pixelStep * 2, 2);
                if (p != key)
                    std::memcpy(out + ptrdiff_t(i) * 2, &p, 2);
            }
        }
    }
    destination->Unlock();
}

// Copies palette indices one to one between 8-bit images. Index 0 is transparent and leaves the
// destination byte as it was.
void CImageBase::Copy8Keyed(int32_t x, int32_t y, plat::Rect source, CImageBase* destination)
{
    source.left = Even(source.left);
    source.right = Even(source.right);
    x = Even(x);
    int32_t w = source.right - source.left, h = source.bottom - source.top;
    // The clip keeps the copy inside the destination; its size bounds it too.
    w = std::min(w, destination->width - x);
    h = std::min(h, destination->height - y);
    if (w <= 0 || h <= 0 || x < 0 || y < 0)
        return;
    uint8_t* src = Lock();
    // The destination is locked only when the source lock worked, and each pointer is tested again
    // before its unlock, so locks and unlocks stay paired when either fails.
    uint8_t* dst = src ? destination->Lock() : nullptr;
    if (src && dst) {
        for (int32_t row = 0; row < h; ++row) {
            const uint8_t* in = src + ptrdiff_t(source.top + row) * pitch + source.left;
            uint8_t* out = dst + ptrdiff_t(y + row) * destination->pitch + x;
            for (int32_t i = 0; i < w; ++i)
                if (in[i])
                    out[i] = in[i];
        }
    }
    if (dst)
        destination->Unlock();
    if (src)
        Unlock();
}

// Turns 8-bit indices into 16-bit pixels through a palette table, two destination pixels at a
// time, wrapping at both edges of the destination. Index 0 keeps the pixel below and index 1
// halves its brightness, which gives shadows.
void CImageBase::PaletteBlit(int32_t x, int32_t y, plat::Rect source, CImageBase* destination)
{
    CPalette* pal = palette ? palette : CScreen::defaultPalette;
    if (!pal)
        return;
    const int32_t z = zoom;
    source.left = Even(source.left);
    source.right = Even(source.right);
    x = Even(x);
    // This many source pixels make one pair of destination pixels, and the width is cut down to
    // whole groups. At zoom 1 a group is 4, so a width of 10 is cut to 8 and gives 4 pixels.
    const int32_t group = 2 << z;
    const int32_t w = (source.right - source.left) / group * group;
    const int32_t h = source.bottom - source.top;
    if (w < group || h < group)
        return;
    const int32_t dw = destination->width, dh = destination->height;
    if (dw <= 0 || dh <= 0)
        return;
    uint8_t* src = Lock();
    uint8_t* dst = src ? destination->Lock() : nullptr;
    if (src && dst) {
        // The table is not const because its first two entries are rewritten for each pair. Two
        // threads must therefore not draw with the same palette at once.
        uint32_t* table = shade == 1 ? pal->dark : shade == 2 ? pal->bright : pal->normal;
        // Clears the lowest bit of each colour channel in both packed pixels, so that the shift
        // right cannot push a bit into the channel or pixel beside it. The first mask fits 5-5-5
        // pixels, the second 5-6-5: there 0xFFFF becomes 0xF7DE and then 0x7BEF.
        const uint32_t halfMask = CScreen::pixelFormat == 1 ? 0x7BDE7BDEu : 0xF7DEF7DEu;
        const int32_t outW = w >> z, outH = h >> z;
        const int32_t step = 1 << z;
        const int32_t dpitch = destination->pitch;
        for (int32_t row = 0; row < outH; ++row) {
            // Rows below the bottom edge continue at the top: the map's ring buffer relies on it.
            const int32_t dy = (y + row) % dh;
            const uint8_t* in = src + ptrdiff_t(source.top + (row << z)) * pitch + source.left;
            uint8_t* outRow = dst + ptrdiff_t(dy) * dpitch;
            int32_t dx = x % dw;
            for (int32_t i = 0, o = 0; o < outW; i += 2 * step, o += 2) {
                uint8_t* out = outRow + ptrdiff_t(dx) * 2;
                // With an odd width the last column has no right neighbour. Only two bytes are
                // then read and written, since four would run past the row's end.
                const bool pair = dx + 1 < dw;
                uint32_t current = 0;
                std::memcpy(&current, out, pair ? 4 : 2);
                // Entries 0 and 1 are scratch: the pixel kept, and the pixel halved.
                table[0] = current;
                table[1] = (current & halfMask) >> 1;
                // The low half comes from the first index and the high half from the second, so
                // each colour entry has to hold its colour in both halves. For the indices 0 and 1
                // the first pixel stays and the second is darkened.
                const uint32_t value = (table[in[i]] & 0xFFFFu) | (table[in[i + step]] & 0xFFFF0000u);
                std::memcpy(out, &value, pair ? 4 : 2);
                dx += 2;
                // The row goes on at its left edge: with a width of 800, a pair drawn at 798 is
                // followed by one at 0.
                if (dx >= dw)
                    dx -= dw;
            }
        }
    }
    if (dst)
        destination->Unlock();
    if (src)
        Unlock();
}

// Copies plain rows to an attached surface, without colour key or zoom. The rectangle lands at the
// clip's top left corner, or at 0, 0 without a clip.
void CImageBase::RowCopy(plat::Rect source, const plat::Rect* clip, CImageBase* destination)
{
    if (!destination->surface)
        return;
    // The wrapper's lock retries a lost or busy surface; without a wrapper the surface is locked
    // directly. The unlock at the end makes the same choice and also runs when the source could
    // not be locked.
    uint8_t* dst = CScreen::wrapper ? CScreen::wrapper->LockSurface(destination->surface)
                                    : destination->surface->Lock();
    if (!dst)
        return;
    uint8_t* src = Lock();
    if (src) {
        const int32_t left = clip ? clip->left : 0, top = clip ? clip->top : 0;
        // One pixel size serves both sides, so the source has to have the destination's depth.
        const int32_t bpp = destination->bytes_per_pixel > 0 ? destination->bytes_per_pixel : 2;
        const plat::Surface& ds = *destination->surface;
        const int32_t rows = std::min(source.bottom - source.top, ds.Height() - top);
        const int32_t columns = std::min(source.right - source.left, ds.Width() - left);
        // A negative column count would turn into a huge size_t in the memcpy, so it is ruled out
        // here. A negative row count merely ends the loop at once.
        if (left >= 0 && top >= 0 && columns > 0) {
            for (int32_t row = 0; row < rows; ++row) {
                const uint8_t* in = src + ptrdiff_t(source.top + row) * pitch + ptrdiff_t(source.left) * bpp;
                uint8_t* out = dst + ptrdiff_t(top + row) * ds.Pitch() + ptrdiff_t(left) * bpp;
                std::memcpy(out, in, size_t(columns) * size_t(bpp));
            }
        }
        Unlock();
    }
    if (CScreen::wrapper)
        CScreen::wrapper->UnlockSurface(destination->surface);
    else
        destination->surface->Unlock();
}
