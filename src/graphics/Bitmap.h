// Windows BMP files: a plain in-memory bitmap that loads itself, and the readers that also fill
// the locked surfaces of images and give palettes their colour tables. 24-bit pixels become the
// screen's 16-bit format while they are read; 1-, 8- and 16-bit rows are kept as stored.
#pragma once
#include <cstddef>
#include <cstdint>

class CBinaryFile;

/** The 40-byte information header as read. */
struct BmpInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bit_count = 0;
    uint32_t compression = 0;
    uint32_t image_size = 0;
    int32_t x_resolution = 0;
    int32_t y_resolution = 0;
    uint32_t colours_used = 0;
    uint32_t colours_important = 0;
};

/** Pixel memory that a file may ask for at most: height x pitch above it is refused. */
inline constexpr int64_t kMaxBitmapBytes = int64_t(64) << 20;

class CBitmap {
public:
    CBitmap() = default;
    explicit CBitmap(const char* path);
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    virtual uint8_t* GetPixelAddress(int32_t x, int32_t y);
    virtual uint8_t* Lock();
    virtual void Unlock();

    bool Load(const char* path);

    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_pixel = 0;
    int32_t bits_per_pixel = 0;
    int32_t colour_count = 0;
    int32_t pitch = 0;
    uint8_t* storage = nullptr;
    uint8_t* pixels = nullptr;  // storage rounded up to 8; row 0 is the top row
    int32_t file_row_size = 0;
};

/** Reads and checks both headers, then rewinds the file. */
bool ReadBmpHeaders(CBinaryFile& file, BmpInfoHeader* info);
/** Reads the rows into destination (destinationBytes long; writes never leave it) at pitch, or at
 *  the bitmap's own pitch for -1. */
bool ReadBmpPixels(CBitmap* bitmap, CBinaryFile& file, uint8_t* destination, int32_t destinationPitch,
                   size_t destinationBytes);
/** The 256-entry {blue, green, red, x} colour table of a file: 256, or 0 when it cannot be read.
 *  Entries the file does not hold are black. */
int32_t ReadBmpPalette(const char* path, uint8_t* destination1024);
