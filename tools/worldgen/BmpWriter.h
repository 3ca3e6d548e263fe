// The world generator's BMP writer: small files with a 40-byte information header, 24-bit pixels
// or 8-bit indexes with a full 256-entry colour table. Shared with the font-strip tool.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bmpwriter {

inline void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

/** Writes the bytes, making the folders on the way. */
inline bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

/** A text file of the game's: its lines end with CR LF. */
inline bool SaveLines(const std::string& path, const std::string& lines)
{
    std::vector<uint8_t> bytes;
    for (char c : lines) {
        if (c == '\n')
            bytes.push_back('\r');
        bytes.push_back(uint8_t(c));
    }
    return Save(path, bytes);
}

struct Rgb {
    uint8_t r, g, b;
};

/** A BMP file: 24-bit pixels, or 8-bit indexes with a 256-entry table. Rows given top first. */
inline std::vector<uint8_t> Bmp(int32_t width, int32_t height, int bits, const std::vector<uint8_t>& pixels,
                         const std::vector<Rgb>& table)
{
    const uint32_t rowBytes = ((uint32_t(width) * uint32_t(bits) + 31) / 32) * 4;
    const uint32_t tableBytes = bits == 8 ? 1024 : 0;
    const uint32_t offset = 54 + tableBytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put(out, offset + rowBytes * uint32_t(height), 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    Put(out, 40, 4);
    Put(out, uint32_t(width), 4);
    Put(out, uint32_t(height), 4);
    Put(out, 1, 2);
    Put(out, uint32_t(bits), 2);
    Put(out, 0, 4);
    Put(out, rowBytes * uint32_t(height), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, bits == 8 ? 256 : 0, 4);
    Put(out, 0, 4);
    for (uint32_t i = 0; i < tableBytes / 4; ++i) {
        const Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    const int bytesPerPixel = bits / 8;
    for (int32_t y = height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * size_t(bytesPerPixel);
            if (bits == 24) {
                out.push_back(pixels[at + 2]);  // stored blue, green, red
                out.push_back(pixels[at + 1]);
                out.push_back(pixels[at]);
            } else {
                out.push_back(pixels[at]);
            }
        }
        while (out.size() - start < rowBytes)
            out.push_back(0);
    }
    return out;
}

/** A 24-bit picture drawn in memory, rows top first; writes clipped to the picture. */
struct Canvas {
    int32_t w, h;
    std::vector<uint8_t> px;
    Canvas(int32_t width, int32_t height, Rgb fill) : w(width), h(height), px(size_t(width * height) * 3)
    {
        Rect(0, 0, width, height, fill);
    }
    void Set(int32_t x, int32_t y, Rgb c)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &px[size_t(y * w + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb c)
    {
        for (int32_t y = y0 < 0 ? 0 : y0; y < (y1 < h ? y1 : h); ++y)
            for (int32_t x = x0 < 0 ? 0 : x0; x < (x1 < w ? x1 : w); ++x)
                Set(x, y, c);
    }
    void Outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb c)
    {
        Rect(x0, y0, x1, y0 + 1, c);
        Rect(x0, y1 - 1, x1, y1, c);
        Rect(x0, y0, x0 + 1, y1, c);
        Rect(x1 - 1, y0, x1, y1, c);
    }
    bool SaveAs(const std::string& path) const { return Save(path, Bmp(w, h, 24, px, {})); }
};

}  // namespace bmpwriter
