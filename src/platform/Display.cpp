/*
 * Implements 16-bit surfaces, clipped blits between them, and the path from the primary surface to
 * the screen and to image files. SetDisplayMode asks the back end for a mode and then makes the
 * primary surface; PresentPrimary copies that surface into lastFrame, counts it and passes it to
 * the back end. Screenshots are written from lastFrame, which outlives ReleaseDisplay. Pixels are
 * converted to 8-bit RGB by the display's current format, not by one stored in the surface.
 */
#include "platform/Display.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/Backend.h"

namespace plat {

// Negative sizes become 0. The pitch is computed from the clamped width_, which works because
// width_ is declared before pitch_. A width of 5 needs 10 bytes and gets a pitch of 16.
Surface::Surface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pitch_(SurfacePitch(width_))
{
}

uint8_t* Surface::Bytes() const
{
    const size_t bytes = static_cast<size_t>(pitch_) * static_cast<size_t>(height_);
    if (bytes == 0)
        return nullptr;
    // call_once lets several threads make the first access through const methods and still share
    // one buffer. If the allocation throws, the flag stays unset and the next access tries again.
    std::call_once(made_, [&] {
        // Zeroed by the C library, which leaves fresh pages to the system until drawn on.
        pixels_.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
        if (!pixels_)
            throw std::bad_alloc();
    });
    return pixels_.get();
}

uint8_t* Surface::Lock(LockStatus* status)
{
    std::thread::id self = std::this_thread::get_id();
    LockStatus dummy;
    LockStatus& result = status ? *status : dummy;
    // Loss is checked before ownership, so even the thread that holds a lock gets Lost. A surface
    // of zero area reports Ok yet returns null.
    if (lost_) {
        result = LockStatus::Lost;
        return nullptr;
    }
    if (lockCount_ > 0 && locker_ != self) {
        result = LockStatus::Busy;
        return nullptr;
    }
    result = LockStatus::Ok;
    locker_ = self;
    ++lockCount_;
    return Bytes();
}

bool Surface::Unlock()
{
    if (lockCount_ == 0 || locker_ != std::this_thread::get_id())
        return false;
    // The owner is cleared with the outermost Unlock only; until then other threads keep getting
    // Busy.
    if (--lockCount_ == 0)
        locker_ = std::thread::id();
    return true;
}

bool Surface::Restore()
{
    if (lostForever_)
        return false;
    lost_ = false;
    return true;
}

// Points outside read as 0, which also keeps empty surfaces, whose buffer is null, from being
// read.
uint16_t Surface::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    uint16_t p;
    std::memcpy(&p, Bytes() + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * 2, 2);
    return p;
}

void Surface::Fill(uint16_t colour)
{
    uint8_t* bytes = Bytes();
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = bytes + static_cast<size_t>(y) * pitch_;
        for (int x = 0; x < width_; ++x)
            std::memcpy(row + x * 2, &colour, 2);
    }
}

bool BlitFast(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect, bool useColorKey)
{
    Rect r = srcRect;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, src.Width());
    r.bottom = std::min(r.bottom, src.Height());
    // Clip against the destination, moving the source rectangle with it.
    if (x < 0) { r.left -= x; x = 0; }
    if (y < 0) { r.top -= y; y = 0; }
    // A target position beyond the right or bottom edge makes the rectangle empty or inverted,
    // which the next test turns into false.
    r.right = std::min(r.right, r.left + (dst.Width() - x));
    r.bottom = std::min(r.bottom, r.top + (dst.Height() - y));
    if (r.right <= r.left || r.bottom <= r.top)
        return false;
    // A surface cannot be copied onto itself: memcpy does not allow overlapping rows.
    if (&dst == &src)
        return false;
    // Null here means the target is lost or locked by another thread. The source is read without a
    // lock.
    uint8_t* out = dst.Lock();
    if (!out)
        return false;
    const uint8_t* in = src.Pixels();
    bool keyed = useColorKey && src.HasColorKey();
    uint16_t key = src.ColorKey();
    int w = r.right - r.left;
    for (int row = r.top; row < r.bottom; ++row) {
        const uint8_t* s = in + static_cast<size_t>(row) * src.Pitch() + static_cast<size_t>(r.left) * 2;
        uint8_t* d = out + static_cast<size_t>(y + row - r.top) * dst.Pitch() + static_cast<size_t>(x) * 2;
        // Without a key whole rows are copied at once; rows are addressed separately because the
        // two pitches may differ.
        if (!keyed) {
            std::memcpy(d, s, static_cast<size_t>(w) * 2);
            continue;
        }
        for (int i = 0; i < w; ++i) {
            uint16_t p;
            std::memcpy(&p, s + i * 2, 2);
            if (p != key)
                std::memcpy(d + i * 2, &p, 2);
        }
    }
    dst.Unlock();
    return true;
}

namespace {
std::unique_ptr<Surface> primary;
std::unique_ptr<Surface> lastFrame;
uint64_t presented = 0;

// Widens each channel by repeating its top bits in the low ones, so full intensity reaches 255: 31
// gives 248 | 7, and a 6-bit 63 gives 252 | 3. The green mask alone tells 5-5-5 from 5-6-5; other
// formats are read as 5-6-5.
void ToRgb(uint16_t p, uint8_t* rgb)
{
    if (DisplayFormat().greenMask == kGreenMask555) {
        uint8_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
        rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
        rgb[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
        rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
        return;
    }
    uint8_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// Writes the low n bytes of v, least significant first, whatever the processor's byte order: 54 in
// 4 bytes is 36 00 00 00.
void PutLe(uint8_t* p, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

bool SetDisplayMode(int width, int height, int bits, bool fullScreen)
{
    if (bits != 16 || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return false;
    // The back end is asked first, so a refused mode leaves the earlier primary surface in place.
    // On success that surface is destroyed, and pointers taken from PrimarySurface must be fetched
    // again.
    if (!Backend().SetDisplayMode(width, height, fullScreen))
        return false;
    primary = std::make_unique<Surface>(width, height);
    return true;
}

Surface* PrimarySurface() { return primary.get(); }

PixelFormat DisplayFormat() { return Backend().DisplayFormat(); }

bool PresentPrimary()
{
    if (!primary)
        return false;
    // Equal width and height imply an equal pitch, so the whole buffer can be copied in one block,
    // padding included.
    if (!lastFrame || lastFrame->Width() != primary->Width() || lastFrame->Height() != primary->Height())
        lastFrame = std::make_unique<Surface>(primary->Width(), primary->Height());
    std::memcpy(const_cast<uint8_t*>(lastFrame->Pixels()), primary->Pixels(),
                static_cast<size_t>(primary->Pitch()) * primary->Height());
    // The frame is kept and counted before the back end shows it, so both happen even if Present
    // returns false.
    ++presented;
    return Backend().Present(*primary);
}

void ReleaseDisplay()
{
    // Returning early makes repeated calls harmless and avoids creating a fallback back end just
    // to release it.
    if (!primary)
        return;
    Backend().ReleaseDisplay();
    primary.reset();
}

const Surface* LastPresentedFrame() { return lastFrame.get(); }

uint64_t PresentedFrameCount() { return presented; }

bool SaveLastFrame(const char* path)
{
    if (!lastFrame || !path)
        return false;
    std::string p = path;
    // The length test keeps size() - 4 from wrapping on short paths. Just the two spellings ".png"
    // and ".PNG" match; ".Png" is written as BMP.
    bool png = p.size() >= 4 && (p.compare(p.size() - 4, 4, ".png") == 0 || p.compare(p.size() - 4, 4, ".PNG") == 0);
    return png ? SaveSurfacePng(*lastFrame, path) : SaveSurfaceBmp(*lastFrame, path);
}

bool SaveSurfaceBmp(const Surface& s, const char* path)
{
    int w = s.Width(), h = s.Height();
    if (w <= 0 || h <= 0)
        return false;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
    uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    uint32_t dataSize = rowBytes * static_cast<uint32_t>(h);
    // The 14-byte file header and the 40-byte info header make up the 54 bytes before the pixels;
    // fields not set below stay zero.
    uint8_t header[54] = {'B', 'M'};
    PutLe(header + 2, 54 + dataSize, 4);
    PutLe(header + 10, 54, 4);
    PutLe(header + 14, 40, 4);
    PutLe(header + 18, static_cast<uint32_t>(w), 4);
    PutLe(header + 22, static_cast<uint32_t>(h), 4);
    PutLe(header + 26, 1, 2);
    PutLe(header + 28, 24, 2);
    PutLe(header + 34, dataSize, 4);
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(header, 1, 54, f) == 54;
    std::vector<uint8_t> row(rowBytes, 0);
    // A positive height in the header means the bottom row is stored first, hence the downward
    // loop.
    for (int y = h - 1; ok && y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            uint8_t rgb[3];
            ToRgb(s.PixelAt(x, y), rgb);
            // BMP stores blue, green, red. The padding bytes at the row's end keep their initial
            // zeros.
            row[x * 3] = rgb[2];
            row[x * 3 + 1] = rgb[1];
            row[x * 3 + 2] = rgb[0];
        }
        ok = std::fwrite(row.data(), 1, rowBytes, f) == rowBytes;
    }
    // fclose stands first so that the file is closed even after a failed write; its result also
    // catches errors that appear when buffered data is flushed.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool SaveSurfacePng(const Surface& s, const char* path)
{
    int w = s.Width(), h = s.Height();
    if (w <= 0 || h <= 0)
        return false;
    png_image image;
    // libpng's simplified interface expects a zeroed structure with the version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ToRgb(s.PixelAt(x, y), &rgb[(static_cast<size_t>(y) * w + x) * 3]);
    // A row stride of 0 tells libpng that the rows are tightly packed, as the w * 3 layout above
    // is; the rows run from top to bottom.
    bool ok = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace plat
