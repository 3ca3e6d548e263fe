/*
 * Gives an image its pixels and manages access to them. The constructors either read a BMP or
 * create an empty surface of a given size. When a BMP can't be loaded, the picture at kDummyPath
 * stands in and its path becomes the image's name, which is how IsDummy recognises it. Filling,
 * copying and probing lock the surface first and unlock it afterwards, with lock_count and pixels
 * holding the state between the two. The mode decides whether the surface belongs to the image and
 * is deleted with it.
 */
#include "graphics/ImageBase.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "graphics/DirectDraw.h"
#include "graphics/Image.h"
#include "graphics/RunLength.h"
#include "platform/Display.h"
#include "platform/Files.h"

namespace {

constexpr const char* kDummyPath = "gfx\\dummy.bmp";

/**
 * The stand-in picture's bytes, read again only when its file is another one or changed: a world
 * short of its pictures stands it in hundreds of times at the start. Empty when it could not be read.
 */
struct DummyBytes {
    std::string native;
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    off_t size = -1;
    std::string bytes;
    std::string modFolder;
    uint64_t batch = 0;  // the lookup batch it was last checked in
};

// Returns a reference to the one kept copy, so it holds only until a later call replaces the
// bytes. Within one non-zero lookup batch and an unchanged mod folder the answer comes back
// without touching the disk; batch 0 means the file is checked each time.
const std::string& ReadDummyBytes()
{
    static DummyBytes kept;
    const uint64_t batch = plat::LookupBatchNumber();
    if (batch != 0 && kept.batch == batch && kept.modFolder == ModFolder)
        return kept.bytes;
    // The file a read would open: the mod folder's first.
    std::string native;
    if (ModFolder[0])
        native = plat::ResolvePath((std::string(ModFolder) + "\\" + kDummyPath).c_str(), false);
    if (native.empty())
        native = plat::ResolvePath(kDummyPath, false);
    struct stat st {};
    // A missing file is remembered as well: the empty result carries the batch and mod folder, so
    // further calls in the same batch don't search again.
    if (native.empty() || ::stat(native.c_str(), &st) != 0) {
        kept = DummyBytes{};
        kept.modFolder = ModFolder;
        kept.batch = batch;
        return kept.bytes;
    }
    // Path, device, inode, size and modification time must all match before the old bytes are
    // reused. Only the batch and mod folder are then renewed, which lets the next call take the
    // short way out above.
    if (native == kept.native && st.st_dev == kept.dev && st.st_ino == kept.ino && st.st_size == kept.size &&
        st.st_mtim.tv_sec == kept.mtime.tv_sec && st.st_mtim.tv_nsec == kept.mtime.tv_nsec) {
        kept.modFolder = ModFolder;
        kept.batch = batch;
        return kept.bytes;
    }
    kept = DummyBytes{};
    kept.modFolder = ModFolder;
    kept.batch = batch;
    CBinaryFile file(kDummyPath);
    if (!file.error && file.size > 0 && file.size <= kMaxBitmapBytes) {
        kept.bytes.resize(size_t(file.size));
        if (!file.Read(kept.bytes.data(), kept.bytes.size()))
            kept.bytes.clear();
    }
    // The file's identity is stored even when the read failed and bytes is empty, so an unreadable
    // file isn't read again until it changes.
    kept.native = native;
    kept.dev = st.st_dev;
    kept.ino = st.st_ino;
    kept.mtime = st.st_mtim;
    kept.size = st.st_size;
    return kept.bytes;
}

/** The debug trace: texts of failures nobody reads. */
void Trace(const char*) {}

// Folds ASCII letters only, 'A' (65) to 'a' (97). Other characters go through unsigned char, so
// bytes above 127 compare as positive values whatever the sign of char.
int FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : static_cast<unsigned char>(c); }

}  // namespace

bool ImageNamesEqual(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (FoldCase(*a) != FoldCase(*b))
            return false;
        // Both characters are equal here, so a zero in one is the end of both names.
        if (!*a)
            return true;
    }
}

uint32_t HashImageName(const char* name, uint32_t buckets)
{
    if (!name || !*name || buckets == 0)
        return 0;
    int32_t sum = 0;
    for (const char* p = name; *p; ++p)
        sum += static_cast<signed char>(*p);
    // The sum may be negative, since bytes above 127 count as negative; the cast to unsigned comes
    // before the modulo so that the result stays below buckets. For "ab" and 100 buckets, 97 + 98
    // = 195 gives 95.
    return static_cast<uint32_t>(sum) % buckets;
}

void CopyImageName(char* buffer, size_t size, const char* name)
{
    if (!buffer || size == 0)
        return;
    const char* from = name ? name : "";
    // Looks at no more than size - 1 characters, which leaves room for the terminator: a buffer of
    // 4 receives "abc" from "abcdef". A null name is copied as an empty one.
    const size_t length = strnlen(from, size - 1);
    std::memcpy(buffer, from, length);
    buffer[length] = 0;
}

CImageBase::CImageBase() = default;

CImageBase::CImageBase(const char* path, int32_t placement, bool compressedFlag)
{
    alpha = 31;
    SetName(path);
    origin_x = origin_y = 0;
    shade = 0;
    palette = CScreen::defaultPalette;
    compressed = compressedFlag ? 1 : 0;
    bool loaded = false;
    // The stand-in asked for by its name (an empty visual's picture) comes from its kept bytes too.
    const bool dummy = path && std::strcmp(path, kDummyPath) == 0;
    if (dummy && (placement == kVideo || placement == kSystem)) {
        loaded = LoadDummy(placement == kVideo);
    } else if (placement == kVideo) {
        // Video memory is only a preference: when it fails, the file is opened afresh and loaded
        // into system memory.
        loaded = LoadVideo(path) || LoadSystem(path);
        if (!loaded)
            Trace("VideoImage could not be allocated!!!");
    } else if (placement == kSystem) {
        loaded = LoadSystem(path);
    } else {
        // Other placements load nothing and leave surface null. Only kAttached is recorded in
        // mode, which keeps the destructor from deleting a surface attached later.
        if (placement == kAttached)
            mode = kAttached;
        return;
    }
    if (loaded)
        return;
    if (!LoadDummy(placement == kVideo) && placement == kVideo)
        Trace("VideoImage could not be allocated!!!");
    char text[600];
    // The text must be built before SetName, which overwrites the path that failed.
    FormatText(text, sizeof text, " \nCImageBase FAILED to created surface %s \n", name);
    Trace(text);
    SetName(kDummyPath);
}

CImageBase::CImageBase(int32_t newWidth, int32_t newHeight, int32_t bits, int32_t placement)
{
    alpha = 31;
    SetName("sized image");
    palette = CScreen::defaultPalette;
    width = newWidth;
    height = newHeight;
    bits_per_pixel = bits;
    bytes_per_pixel = bits / 8;
    // 8 bits give 256 colours and 16 bits give 65536. Depths from 31 up would shift into or past
    // the sign bit of an int, so they count as 0.
    colour_count = (bits >= 0 && bits < 31) ? (1 << bits) : 0;
    if (placement == kAttached) {
        mode = kAttached;
        return;
    }
    if (placement != kVideo && placement != kSystem && placement != kVideoSoftware)
        return;
    SurfaceDesc desc;
    desc.height = newHeight;
    desc.width = newWidth;
    desc.caps = kCapsOffscreenPlain;
    if (placement == kSystem) {
        desc.caps |= kCapsSystemMemory;
        if (bits == 8)
            desc.width = (newWidth + 1) / 2;  // rounded up: rounding down overruns odd widths
    }
    // A row is taken as two bytes per surface pixel, rounded up to a multiple of 8: width 5 gives
    // (10 + 7) & ~7 = 16 bytes. The product is worked out in 64 bits so that huge sizes can't wrap
    // round and pass the limit.
    const bool sane =
        newWidth > 0 && newHeight > 0 && int64_t(newHeight) * ((int64_t(desc.width) * 2 + 7) & ~7) <= kMaxBitmapBytes;
    if (sane && CScreen::wrapper)
        surface = CScreen::wrapper->CreateOffscreenSurface(desc);
    else if (sane && placement == kSystem)
        surface = new plat::Surface(desc.width, desc.height);  // no display (headless, tests): memory is memory
    if (surface) {
        // A new surface is black already; left unwritten, it costs no memory until drawn on.
        pitch = surface->Pitch();
        mode = placement;
        return;
    }
    if (placement == kVideo) {
        LoadDummy(false);
        Trace(" \nCImageBase FAILED to created sized surface \n");
        SetName(kDummyPath);
    } else if (placement == kVideoSoftware) {
        mode = kVideoSoftware;
    }
}

CImageBase::~CImageBase()
{
    if (rle) {
        FreeRunLength(rle);
        // A lock still held is released before the surface goes. An attached surface is neither
        // unlocked nor deleted here, because the image doesn't own it.
        rle = nullptr;
    } else if (mode != kAttached) {
        if (lock_count && surface)
            surface->Unlock();
        delete surface;
    }
    surface = nullptr;
}

void CImageBase::SetName(const char* text) { CopyImageName(name, sizeof name, text); }

bool CImageBase::IsDummy() const { return std::strcmp(name, kDummyPath) == 0; }

// Returns the locked pixels, or null after a bounded number of tries. A lost surface is restored
// and tried again, an invalid object, invalid parameters or lack of memory ends the loop at once,
// and any other code is simply retried. It leaves lock_count and pixels alone; Lock keeps those.
uint8_t* CImageBase::LockSurfaceLoop(bool writeOnly)
{
    (void)writeOnly;
    if (!surface)
        return nullptr;
    for (int attempt = 0; attempt < kDisplayAttempts; ++attempt) {
        plat::LockStatus status;
        if (uint8_t* p = surface->Lock(&status))
            return p;
        uint32_t code = ReportDirectXError("imagebase", __LINE__, LockStatusCode(status));
        if (code == DDERR_SURFACELOST) {
            if (surface->Restore())
                Trace(" Image Restored\n");
        } else if (code == DDERR_INVALIDOBJECT || code == DDERR_INVALIDPARAMS || code == DDERR_OUTOFMEMORY) {
            Trace(" Surface lock failed! ");
            return nullptr;
        }
    }
    Trace(" Surface lock failed! ");
    return nullptr;
}

bool CImageBase::LoadVideo(const char* path)
{
    CBinaryFile file(path);
    return LoadVideoFrom(file);
}

bool CImageBase::LoadSystem(const char* path)
{
    CBinaryFile file(path);
    return LoadSystemFrom(file, path);
}

bool CImageBase::LoadDummy(bool video)
{
    const std::string& bytes = ReadDummyBytes();
    if (bytes.empty())
        return false;
    CBinaryFile file(nullptr);
    if (video) {
        file.OpenBytes(bytes.data(), bytes.size(), kDummyPath);
        if (LoadVideoFrom(file))
            return true;
    }
    // The bytes are opened a second time because a failed LoadVideoFrom may already have read past
    // the headers.
    file.OpenBytes(bytes.data(), bytes.size(), kDummyPath);
    return LoadSystemFrom(file, kDummyPath);
}

bool CImageBase::LoadVideoFrom(CBinaryFile& file)
{
    BmpInfoHeader info;
    if (!ReadBmpHeaders(file, &info))
        return false;
    int32_t w = info.width, h = info.height;
    if (w <= 0 || h <= 0 || int64_t(h) * ((int64_t(w) * 2 + 7) & ~7) > kMaxBitmapBytes || !CScreen::wrapper)
        return false;
    SurfaceDesc desc;
    desc.width = w;
    desc.height = h;
    desc.caps = kCapsOffscreenPlain;
    plat::Surface* created = CScreen::wrapper->CreateOffscreenSurface(desc);
    if (!created)
        return false;
    // The old surface is given up only once the new one exists, so a failure before this point
    // leaves it in place.
    delete surface;
    surface = created;
    uint8_t* p = LockSurfaceLoop(true);
    if (!p) {
        delete surface;
        surface = nullptr;
        return false;
    }
    width = w;
    height = h;
    pitch = surface->Pitch();
    ReadBmpPixels(this, file, p, surface->Pitch(), size_t(surface->Pitch()) * size_t(surface->Height()));
    surface->Unlock();
    // The image is 16-bit from here on, whatever the depth of the file.
    bits_per_pixel = 16;
    bytes_per_pixel = 2;
    mode = kVideo;
    return true;
}

bool CImageBase::LoadSystemFrom(CBinaryFile& file, const char* path)
{
    // Cleared first, so that a load that fails leaves an image of no size rather than the measures
    // of an earlier picture.
    width = height = pitch = 0;
    BmpInfoHeader info;
    if (!ReadBmpHeaders(file, &info))
        return false;
    const int32_t w = info.width, h = info.height;
    const int bitCount = info.bit_count;
    // An odd depth is only logged and counted, and only while ValidationSwitch is on; loading
    // carries on.
    if (ValidationSwitch && bitCount != 1 && bitCount != 8 && bitCount != 16 && bitCount != 24) {
        LogDebug("ERROR : Unsupported image bit count (%d) for [%s]!\n", bitCount, path);
        ++ExternalErrorCount;
    }
    SurfaceDesc desc;
    desc.caps = kCapsOffscreenPlain | kCapsSystemMemory;
    desc.height = h;
    if (bitCount == 24 || bitCount == 16) {
        desc.width = w;
        bits_per_pixel = 16;
        bytes_per_pixel = 2;
    } else {
        bits_per_pixel = bitCount;
        bytes_per_pixel = bitCount < 8 ? 1 : bitCount / 8;
        // Bytes in a 16-bit surface half as wide, rounded up so that odd widths fit.
        desc.width = int32_t((int64_t(w) * bytes_per_pixel + 1) / 2);
    }
    if (w <= 0 || h <= 0 || w > (1 << 24) ||
        int64_t(h) * ((int64_t(desc.width) * 2 + 7) & ~7) > kMaxBitmapBytes || !CScreen::wrapper)
        return false;
    plat::Surface* created = CScreen::wrapper->CreateOffscreenSurface(desc);
    if (!created)
        return false;
    // The lock belongs to the old surface, so it must end before that surface is deleted and
    // replaced. An attached surface is let go without being deleted.
    if (lock_count)
        Unlock();
    if (mode != kAttached)
        delete surface;
    surface = created;
    width = w;
    height = h;
    if (uint8_t* p = Lock()) {
        ReadBmpPixels(this, file, p, surface->Pitch(), size_t(surface->Pitch()) * size_t(surface->Height()));
        pitch = surface->Pitch();
        Unlock();
    }
    pitch = surface->Pitch();
    mode = kSystem;
    has_key = 0;
    if (bytes_per_pixel == 2) {
        // The key is the green field with all its bits set: five bits (0x03E0) when pixelFormat is
        // 1, six bits (0x07E0) otherwise. One match anywhere sets has_key; the scan runs over the
        // full pitch, including bytes beyond the width. One-byte images keep has_key at 0.
        const uint16_t key = CScreen::pixelFormat == 1 ? 0x03E0 : 0x07E0;
        if (uint8_t* p = Lock()) {
            size_t count = size_t(pitch) * size_t(height) / 2;
            for (size_t i = 0; i < count; ++i) {
                uint16_t v;
                std::memcpy(&v, p + i * 2, 2);
                if (v == key) {
                    has_key = 1;
                    break;
                }
            }
            Unlock();
        }
    }
    return true;
}

// Locks don't nest. While one is held, a second call returns the same pointer without counting, so
// lock_count is 0 or 1 and a single Unlock ends the lock for everyone, including a caller further
// out. Returns null for an image without a surface or in run-length form.
uint8_t* CImageBase::Lock()
{
    if (lock_count != 0)
        return pixels;
    if (!surface || rle)
        return nullptr;
    uint8_t* p = LockSurfaceLoop(false);
    if (!p)
        return nullptr;
    lock_count = 1;
    pixels = p;
    return p;
}

void CImageBase::Unlock()
{
    if (lock_count == 0)
        return;
    if (surface && !surface->Unlock())
        Trace(" Surface unlock failed! ");
    pixels = nullptr;
    --lock_count;
}

// Leaves the image locked, and the caller must call Unlock when done with the address. The
// coordinates aren't checked against the image's size.
uint8_t* CImageBase::GetPixelAddress(int32_t x, int32_t y)
{
    uint8_t* base = Lock();
    return base ? base + ptrdiff_t(x) * bytes_per_pixel + ptrdiff_t(y) * pitch : nullptr;
}

// Takes over only the surface and its pitch; width, height and depth stay as they were. The image
// must have been made with kAttached, or the destructor will delete a surface that isn't its own.
void CImageBase::AttachSurface(plat::Surface* newSurface, const SurfaceDesc& desc)
{
    surface = newSurface;
    pitch = desc.pitch;
}

// Separate from Lock: it changes neither lock_count nor pixels, so it has to be paired with
// UnlockThroughWrapper and not with Unlock.
uint8_t* CImageBase::LockThroughWrapper()
{
    wrapper_lock = 1;
    return CScreen::wrapper ? CScreen::wrapper->LockSurface(surface) : nullptr;
}

void CImageBase::UnlockThroughWrapper()
{
    wrapper_lock = 0;
    if (CScreen::wrapper)
        CScreen::wrapper->UnlockSurface(surface);
}

// Points outside the image, run-length images and failed locks all count as not transparent. In
// 8-bit images the shadow index 1 is transparent along with 0. The closing Unlock also ends a lock
// the caller held before.
bool CImageBase::IsTransparentAt(int32_t x, int32_t y)
{
    if (rle || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    uint8_t* p = Lock();
    if (!p)
        return false;
    bool transparent;
    if (bytes_per_pixel == 1) {
        uint8_t v = p[ptrdiff_t(y) * pitch + x];
        transparent = v == 0 || v == 1;
    } else {
        uint16_t v;
        std::memcpy(&v, p + ptrdiff_t(y) * pitch + ptrdiff_t(x) * 2, 2);
        transparent = v == CScreen::colorKey;
    }
    Unlock();
    return transparent;
}

// Wraps by one image size at most, so a step must be no longer than the image. With a width of
// 100, -30 becomes 70 and 130 becomes 30, but 250 becomes 150, an origin that CopyUnrolled
// refuses.
void CImageBase::SetRingOrigin(int32_t x, int32_t y)
{
    if (x < 0)
        x += width;
    else if (x >= width)
        x -= width;
    if (y < 0)
        y += height;
    else if (y >= height)
        y -= height;
    origin_x = x;
    origin_y = y;
}

void CImageBase::ScrollRingOrigin(int32_t dx, int32_t dy) { SetRingOrigin(origin_x + dx, origin_y + dy); }

void CImageBase::CopyUnrolled(int32_t x, int32_t y, int32_t originX, int32_t originY, CImageBase* destination)
{
    if (!destination || destination == this || bytes_per_pixel != 2 || destination->bytes_per_pixel != 2)
        return;
    if (originX < 0 || originX >= width || originY < 0 || originY >= height || x < 0 || y < 0)
        return;
    uint8_t* src = Lock();
    uint8_t* dst = destination->Lock();
    if (src && dst) {
        // Cut to the destination: the copy never leaves its rows.
        const int32_t columns = std::min(width, destination->width - x);
        const int32_t rows = std::min(height, destination->height - y);
        for (int32_t i = 0; i < rows; ++i) {
            const int32_t sy = (originY + i) % height;
            const uint8_t* in = src + ptrdiff_t(sy) * pitch;
            uint8_t* out = dst + ptrdiff_t(y + i) * destination->pitch + ptrdiff_t(x) * 2;
            // A row is copied in up to two pieces, since the ring's seam may cut it. With width
            // 100 and originX 70, the first 30 pixels come from columns 70 to 99 and the rest from
            // column 0 onwards.
            const int32_t first = std::min(width - originX, columns);
            std::memcpy(out, in + ptrdiff_t(originX) * 2, size_t(first) * 2);
            if (columns > first)
                std::memcpy(out + ptrdiff_t(first) * 2, in, size_t(columns - first) * 2);
        }
    }
    if (dst)
        destination->Unlock();
    if (src)
        Unlock();
}

void CImageBase::ClearToColorKey()
{
    if (bytes_per_pixel == 1)
        Fill8(0);
    else
        Fill(static_cast<uint16_t>(CScreen::colorKey));
}

void CImageBase::Fill(uint16_t colour)
{
    if (bytes_per_pixel != 2)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = p + ptrdiff_t(y) * pitch;
        // Writes only the visible width and leaves the bytes between width and pitch alone. The
        // memcpy stores two bytes without requiring the row pointer to be aligned.
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(row + ptrdiff_t(x) * 2, &colour, 2);
    }
    Unlock();
}

void CImageBase::Fill8(uint8_t value)
{
    if (bytes_per_pixel != 1)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    for (int32_t y = 0; y < height; ++y)
        std::memset(p + ptrdiff_t(y) * pitch, value, size_t(width));
    Unlock();
}
