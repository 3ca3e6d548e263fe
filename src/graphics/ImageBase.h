// The image of the whole system: pixels in an off-screen surface (or in run-length form, or a
// surface the screen attaches), loaded from a BMP file or made empty by size, with the drawing
// state the blits read. 16-bit pixels are in the screen's format; 8-bit images keep palette
// indexes (0 transparent, 1 shadow) in a 16-bit surface half as wide.
#pragma once
#include <cstdint>

#include "graphics/Bitmap.h"
#include "graphics/Screen.h"
#include "platform/Window.h"

namespace plat {
class Surface;
}
class CBinaryFile;
class CPalette;
struct CRunLengthHeader;
struct SurfaceDesc;

class CImageBase : public CBitmap, public CScreen {
public:
    /** Placements: 0 video memory preferred, 1 system memory, 2 an attached surface, 6 a video
     *  surface drawn by the software copy. Run-length images use 1, 3, 4 and 5 as blend modes. */
    enum : int32_t { kVideo = 0, kSystem = 1, kAttached = 2, kLighten = 3, kTranslucent = 4, kDarken = 5,
                     kVideoSoftware = 6 };

    CImageBase();
    /** Never fails: an unreadable file leaves the image holding "gfx\dummy.bmp". */
    CImageBase(const char* path, int32_t placement, bool compressedFlag);
    CImageBase(int32_t newWidth, int32_t newHeight, int32_t bits, int32_t placement);
    ~CImageBase() override;

    uint8_t* GetPixelAddress(int32_t x, int32_t y) override;
    uint8_t* Lock() override;
    void Unlock() override;

    void AttachSurface(plat::Surface* newSurface, const SurfaceDesc& desc);
    uint8_t* LockThroughWrapper();
    void UnlockThroughWrapper();
    bool IsTransparentAt(int32_t x, int32_t y);
    void SetRingOrigin(int32_t x, int32_t y);
    void ScrollRingOrigin(int32_t dx, int32_t dy);
    void CopyUnrolled(int32_t x, int32_t y, int32_t originX, int32_t originY, CImageBase* destination);
    void ClearToColorKey();
    void Fill(uint16_t colour);
    void Fill8(uint8_t value);

    bool Blit(int32_t x, int32_t y, plat::Rect source, const plat::Rect* clip, CImageBase* destination,
              const plat::Rect* occluder);
    void BlitAt(int32_t x, int32_t y, CImageBase* destination);
    bool ClipBlit(int32_t& x, int32_t& y, plat::Rect& source, const plat::Rect& clip) const;

    bool CompressToRunLength(int32_t frameCount);
    void DrawRunLength(CImageBase* destination, int32_t x, int32_t y, const plat::Rect& source);

    /** Whether the image holds the dummy bitmap after a failed load. */
    bool IsDummy() const;

    plat::Surface* surface = nullptr;
    int32_t alpha = 32;
    CRunLengthHeader* rle = nullptr;
    char name[512] = {};
    int32_t mode = 0;
    uint8_t wrapper_lock = 0;
    int32_t zoom = 0;
    CPalette* palette = nullptr;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t shade = 0;
    uint8_t has_key = 0;
    uint8_t compressed = 0;
    int32_t lock_count = 0;

protected:
    bool LoadVideo(const char* path);
    bool LoadSystem(const char* path);
    void SetName(const char* text);

private:
    bool LoadVideoFrom(CBinaryFile& file);
    bool LoadSystemFrom(CBinaryFile& file, const char* path);
    /** Loads the stand-in picture, in video memory first when asked. */
    bool LoadDummy(bool video);

private:
    /** Restores and retries a lost surface, a bounded number of times. */
    uint8_t* LockSurfaceLoop(bool writeOnly);
    void Copy16(const uint8_t* sourcePixels, int32_t x, int32_t y, plat::Rect source, CImageBase* destination);
    void Copy8Keyed(int32_t x, int32_t y, plat::Rect source, CImageBase* destination);
    void PaletteBlit(int32_t x, int32_t y, plat::Rect source, CImageBase* destination);
    void RowCopy(plat::Rect source, const plat::Rect* clip, CImageBase* destination);
};

/** Case-insensitive equality of two image names. */
bool ImageNamesEqual(const char* a, const char* b);
/** The sum of the name's characters as signed bytes modulo the bucket count (0 for an empty name). */
uint32_t HashImageName(const char* name, uint32_t buckets);
/** Copies a name into a buffer of the given size, always terminated. */
void CopyImageName(char* buffer, size_t size, const char* name);
