/*
 * Decodes Windows BMP files into memory whose first row is the top one. Load reads the headers,
 * allocates the pixel memory and hands the file to ReadBmpPixels, which parses the headers again
 * from the start; that is why ReadBmpHeaders rewinds. ReadBmpPixels can also fill memory the
 * bitmap does not own, bounded by the byte count passed in. Rows are copied, converted from 24 to
 * 16 bits, or unpacked from run-length codes. ReadBmpPalette works apart from these and opens the
 * file itself.
 */
#include "graphics/Bitmap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/BinaryFile.h"
#include "graphics/Screen.h"

namespace {

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

struct BmpFileHeader {
    uint16_t type = 0;
    uint32_t offset = 0;
};

// Goes through a raw array because the file packs its fields: the 32-bit offset sits at byte 10,
// which is not 4-aligned. Fails on a short file or on any type but "BM", whose bytes 42 4D read as
// 0x4D42.
bool ReadFileHeader(CBinaryFile& file, BmpFileHeader* header)
{
    uint8_t raw[14];
    if (!file.Read(raw, sizeof raw))
        return false;
    header->type = Le16(raw);
    header->offset = Le32(raw + 10);
    return header->type == 0x4D42;
}

// Continues where ReadFileHeader stopped, so that must run first on the same file. Only a short
// read fails; the callers judge size, depth and compression.
bool ReadInfoHeader(CBinaryFile& file, BmpInfoHeader* info)
{
    uint8_t raw[40];
    if (!file.Read(raw, sizeof raw))
        return false;
    info->size = Le32(raw);
    info->width = int32_t(Le32(raw + 4));
    info->height = int32_t(Le32(raw + 8));
    info->planes = Le16(raw + 12);
    info->bit_count = Le16(raw + 14);
    info->compression = Le32(raw + 16);
    info->image_size = Le32(raw + 20);
    info->x_resolution = int32_t(Le32(raw + 24));
    info->y_resolution = int32_t(Le32(raw + 28));
    info->colours_used = Le32(raw + 32);
    info->colours_important = Le32(raw + 36);
    return true;
}

/** Bytes of one stored row, padded to 4; 0 for sizes no file can have. */
int64_t FileRowSize(int32_t width, int32_t bitCount)
{
    if (width <= 0)
        return 0;
    // Rounds the bits up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, 8 words, 32
    // bytes.
    return ((int64_t(width) * bitCount + 31) / 32) * 4;
}

}  // namespace

CBitmap::CBitmap(const char* path) { Load(path); }

CBitmap::~CBitmap() { std::free(storage); }

// x and y are not checked against the size. The base comes from the virtual Lock, so a class that
// overrides Lock changes the address here too; Unlock is not called.
uint8_t* CBitmap::GetPixelAddress(int32_t x, int32_t y)
{
    uint8_t* base = Lock();
    return base ? base + ptrdiff_t(x) * bytes_per_pixel + ptrdiff_t(y) * pitch : nullptr;
}

uint8_t* CBitmap::Lock() { return pixels; }

void CBitmap::Unlock() {}

bool CBitmap::Load(const char* path)
{
    width = height = pitch = 0;
    CBinaryFile file(path);
    BmpInfoHeader info;
    if (!ReadBmpHeaders(file, &info))
        return false;
    // ReadBmpPixels shrinks 24-bit pixels to 16 bits, so the pitch below has to be computed from
    // two bytes a pixel, not from the file's three.
    if (info.bit_count == 24) {
        bits_per_pixel = 16;
        bytes_per_pixel = 2;
    } else {
        bits_per_pixel = info.bit_count;
        bytes_per_pixel = info.bit_count < 8 ? 1 : info.bit_count / 8;
    }
    // A size of 0 or below allocates nothing; a huge one is refused.
    if (info.width <= 0 || info.width > (1 << 24))
        return false;
    // Memory rows are rounded to 8 bytes, file rows to 4: ten 8-bit pixels take 16 bytes here and
    // 12 in the file. For 1-bit images the sum counts bits, so ten pixels give 16, then 2 bytes.
    int64_t rowPitch = (int64_t(bytes_per_pixel) * info.width + 7) & ~int64_t(7);
    if (info.bit_count == 1)
        rowPitch /= 8;
    int64_t rows = info.height > 0 ? info.height : 0;
    // Each factor is bounded first so the product cannot overflow.
    if (rowPitch > kMaxBitmapBytes || rows > kMaxBitmapBytes || rows * rowPitch > kMaxBitmapBytes)
        return false;
    width = info.width;
    height = info.height;
    pitch = int32_t(rowPitch);
    std::free(storage);
    storage = nullptr;
    pixels = nullptr;
    size_t bytes = size_t(rows * rowPitch);
    if (bytes > 0) {
        // Seven spare bytes allow the start to be rounded up to a multiple of 8, while storage
        // keeps the address that free needs. The zeroes stay wherever the file writes nothing,
        // such as pixels a run-length move jumps over.
        storage = static_cast<uint8_t*>(std::calloc(bytes + 7, 1));
        if (!storage)
            return false;
        pixels = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(storage) + 7) & ~uintptr_t(7));
    }
    return ReadBmpPixels(this, file, pixels, -1, bytes);
}

bool ReadBmpHeaders(CBinaryFile& file, BmpInfoHeader* info)
{
    bool ok = false;
    if (!file.error) {
        BmpFileHeader header;
        ok = ReadFileHeader(file, &header) && ReadInfoHeader(file, info);
    }
    file.Seek(0);
    return ok;
}

bool ReadBmpPixels(CBitmap* bitmap, CBinaryFile& file, uint8_t* destination, int32_t destinationPitch,
                   size_t destinationBytes)
{
    if (file.error)
        return false;
    BmpFileHeader header;
    BmpInfoHeader info;
    if (!ReadFileHeader(file, &header) || !ReadInfoHeader(file, &info))
        return false;
    // 0 means plain rows, 1 means 8-bit run-length codes.
    if (info.compression != 0 && info.compression != 1)
        return false;
    int32_t bytesPerPixel, bitsPerPixel;
    switch (info.bit_count) {
    case 1:
        bytesPerPixel = 1;
        bitsPerPixel = 1;
        break;
    case 8:
        bytesPerPixel = 1;
        bitsPerPixel = 8;
        break;
    case 16:
    case 24:
        bytesPerPixel = 2;
        bitsPerPixel = 16;
        break;
    default:
        return false;
    }
    (void)bytesPerPixel;
    (void)bitsPerPixel;
    const int32_t width = info.width;
    const int32_t height = info.height;
    const int64_t rowSize = FileRowSize(width, info.bit_count);
    // Keeps the cast to int32_t exact and bounds the row buffer allocated further down.
    if (rowSize > (int64_t(1) << 26))
        return false;
    bitmap->file_row_size = int32_t(rowSize);
    int32_t pitch = destinationPitch;
    if (destinationPitch == -1) {
        if (bitmap->pitch < 1)
            bitmap->pitch = int32_t(rowSize);
        pitch = bitmap->pitch;
    } else {
        bitmap->pitch = destinationPitch;
    }
    bitmap->colour_count = int32_t(info.colours_used);
    if (info.bit_count != 24 && !file.Seek(int32_t(header.offset)))
        return false;
    // Rows stored top-down (a negative height) are not read.
    if (height <= 0 || width <= 0)
        return true;
    if (!destination || pitch <= 0 || int64_t(height) * pitch > kMaxBitmapBytes)
        return false;
    // Null for a row outside the image or starting past the end of the destination. roomAt may
    // only be called after this gave a pointer, or its subtraction would wrap around.
    auto rowAt = [&](int32_t row) -> uint8_t* {
        if (row < 0 || row >= height)
            return nullptr;
        size_t start = size_t(row) * size_t(pitch);
        return start < destinationBytes ? destination + start : nullptr;
    };
    // The last row may be cut short: with 100 bytes and a pitch of 16, row 6 starts at 96 and has
    // room for 4.
    auto roomAt = [&](int32_t row) -> size_t {
        size_t start = size_t(row) * size_t(pitch);
        size_t room = destinationBytes - start;
        return room < size_t(pitch) ? room : size_t(pitch);
    };

    if (info.compression == 0) {
        std::vector<uint8_t> buffer(static_cast<size_t>(rowSize));
        for (int32_t i = 0; i < height; ++i) {
            // The file stores the bottom row first: with a height of 3 the rows land at 2, 1, 0.
            int32_t row = height - 1 - i;
            if (!file.Read(buffer.data(), buffer.size()))
                return false;
            uint8_t* out = rowAt(row);
            if (!out)
                continue;
            size_t room = roomAt(row);
            if (info.bit_count == 24) {
                // room / 2 is the number of whole 16-bit pixels that still fit.
                size_t n = size_t(width) < room / 2 ? size_t(width) : room / 2;
                for (size_t x = 0; x < n; ++x) {
                    const uint8_t* bgr = buffer.data() + x * 3;
                    uint16_t p = RgbToPixel16(bgr[2], bgr[1], bgr[0]);
                    std::memcpy(out + x * 2, &p, 2);
                }
            } else {
                // Drops the padding of 1-bit rows, since the memory pitch may be smaller than the
                // file's row: ten pixels keep 2 of 4 stored bytes.
                size_t keep = info.bit_count == 1 ? size_t(width + 7) / 8 : size_t(rowSize);
                std::memcpy(out, buffer.data(), keep < room ? keep : room);
            }
        }
        return true;
    }

    if (info.bit_count != 8)
        return false;
    // Run-length rows: every write is kept inside the destination's rows and columns.
    int64_t column = 0;
    int64_t row = height - 1;
    // The column moves on even when the pixel is dropped, so a run that is too long is cut at the
    // right edge instead of spilling into the next row.
    auto put = [&](uint8_t value) {
        if (row >= 0 && row < height && column >= 0 && column < width) {
            uint8_t* out = rowAt(int32_t(row));
            if (out && size_t(column) < roomAt(int32_t(row)))
                out[column] = value;
        }
        ++column;
    };
    for (;;) {
        uint8_t code[2];
        if (!file.Read(code, 2))
            return false;
        // A nonzero first byte repeats the second: 05 07 writes five pixels of 7. After a zero, 0
        // ends the row, 1 ends the image, 2 moves the cursor, and 3 or more announces that many
        // literal pixels.
        if (code[0] > 0) {
            for (int i = 0; i < code[0]; ++i)
                put(code[1]);
        } else if (code[1] == 0) {
            column = 0;
            --row;
        } else if (code[1] == 1) {
            return true;
        } else if (code[1] == 2) {
            uint8_t delta[2];
            if (!file.Read(delta, 2))
                return false;
            // The file moves right and up; up means a smaller row number here.
            column += delta[0];
            row -= delta[1];
        } else {
            uint8_t literal[256];
            int n = code[1];
            // Literal runs are padded to an even length: 5 pixels read 6 bytes, and the longest,
            // 255, just fills the array.
            if (!file.Read(literal, size_t(n) + (n & 1)))
                return false;
            for (int i = 0; i < n; ++i)
                put(literal[i]);
        }
    }
}

int32_t ReadBmpPalette(const char* path, uint8_t* destination1024)
{
    std::memset(destination1024, 0, 1024);
    CBinaryFile file(path);
    if (file.error)
        return 0;
    BmpFileHeader header;
    BmpInfoHeader info;
    if (!ReadFileHeader(file, &header) || !ReadInfoHeader(file, &info))
        return 0;
    // Longer headers put more fields before the colour table, so the rest is skipped: a size of
    // 108 moves on by 68 bytes.
    if (info.size != 40 && (info.size < 40 || !file.SeekRelative(int32_t(info.size - 40))))
        return 0;
    // All 1024 bytes must be there. A failed read may have filled part of the table, so it is
    // cleared again.
    if (!file.Read(destination1024, 1024)) {
        std::memset(destination1024, 0, 1024);
        return 0;
    }
    return 256;
}
