// A headless screen in a fresh folder, and small BMP files built in memory.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "app/MainWindow.h"
#include "graphics/DirectDraw.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "platform/Display.h"
#include "platform/HeadlessBackend.h"
#include "support/TempDir.h"

namespace qvtest {

// The raw ingredients of a BMP file. MakeBmp writes them as they stand and does not check that
// they agree, so a test can also describe an odd or unsupported file.
struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;
    int bits = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    // At least 40, the size of the fields that MakeBmp writes itself; anything above is filled
    // with zeros.
    uint32_t infoSize = 40;
    /** Bytes of the pixel data as stored (bottom row first, padded), or the run-length stream. */
    std::string data;
    /** {b, g, r, 0} entries written after the information header. */
    std::string table;
    /** Pixel-data offset; 0 puts it right after the table. */
    uint32_t offset = 0;
};

// Appends the low n bytes of v, lowest first: PutLe(out, 0x0102, 2) adds 02 and then 01.
inline void PutLe(std::string& out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

inline std::string MakeBmp(const BmpLayout& s)
{
    // The file header takes 14 bytes. With a 40-byte information header and a 1024-byte table the
    // pixels start at 1078.
    const uint32_t offset = s.offset ? s.offset : 14 + s.infoSize + uint32_t(s.table.size());
    std::string out = "BM";
    PutLe(out, offset + uint32_t(s.data.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, s.infoSize, 4);
    PutLe(out, uint32_t(s.width), 4);
    PutLe(out, uint32_t(s.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, uint32_t(s.bits), 2);
    PutLe(out, s.compression, 4);
    PutLe(out, uint32_t(s.data.size()), 4);
    // One 8-byte zero covers the two 4-byte resolution fields.
    PutLe(out, 0, 8);
    PutLe(out, s.coloursUsed, 4);
    PutLe(out, 0, 4);
    out.append(s.infoSize - 40, '\0');
    out += s.table;
    // Fills the gap when the caller asked for a later offset. A smaller offset changes the header
    // field alone, and the data still follows the table.
    if (out.size() < offset)
        out.append(offset - out.size(), '\0');
    out += s.data;
    return out;
}

/** An uncompressed 8-bit file whose rows (top first) hold the given indexes, with a table. */
inline std::string MakeBmp8(int32_t width, const std::vector<std::vector<uint8_t>>& rowsTopFirst,
                            const std::vector<uint32_t>& rgbTable = {})
{
    BmpLayout s;
    s.width = width;
    s.height = int32_t(rowsTopFirst.size());
    s.bits = 8;
    // BMP rows are padded to a multiple of four bytes: width 9 takes 12.
    const size_t rowBytes = (size_t(width) + 3) & ~size_t(3);
    // Walks from the last row to the first because the file stores the bottom row first. The test
    // comes before the decrement, so the unsigned index stops cleanly at 0, also with no rows.
    for (size_t i = rowsTopFirst.size(); i-- > 0;) {
        std::string row(rowBytes, '\0');
        // A short row leaves the rest at index 0; a row must not be longer than rowBytes.
        for (size_t x = 0; x < rowsTopFirst[i].size(); ++x)
            row[x] = static_cast<char>(rowsTopFirst[i][x]);
        s.data += row;
    }
    // Writes all 256 entries whatever the length of rgbTable; those beyond it become black.
    for (int i = 0; i < 256; ++i) {
        uint32_t rgb = size_t(i) < rgbTable.size() ? rgbTable[size_t(i)] : 0;
        s.table.push_back(static_cast<char>(rgb & 0xFF));
        s.table.push_back(static_cast<char>((rgb >> 8) & 0xFF));
        s.table.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        s.table.push_back('\0');
    }
    return MakeBmp(s);
}

/** A 24-bit file of one colour (0xRRGGBB). */
inline std::string MakeBmp24(int32_t width, int32_t height, uint32_t rgb)
{
    BmpLayout s;
    s.width = width;
    s.height = height;
    const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    // All rows are alike, so their order does not matter here.
    for (int32_t y = 0; y < height; ++y) {
        std::string row(rowBytes, '\0');
        for (int32_t x = 0; x < width; ++x) {
            row[size_t(x) * 3] = static_cast<char>(rgb & 0xFF);
            row[size_t(x) * 3 + 1] = static_cast<char>((rgb >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = static_cast<char>((rgb >> 16) & 0xFF);
        }
        s.data += row;
    }
    return MakeBmp(s);
}

// Gives each test its own CScreen, which is also the global Screen. The order matters: the
// headless format must be in place before the mode is set. Much of the state is static or global
// and outlives the object, so TearDown puts it back by hand for the next test.
class ScreenTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        plat::Headless() = plat::HeadlessSettings{};
        plat::Headless().format = format_;
        // PresentFrame shows nothing while this is 0.
        AppActive = 1;
        BuildBlendTables();
        screen_ = new CScreen(false);
        Screen = screen_;
        if (setMode_) {
            // A failure here skips the test body, but TearDown still runs, so screen_ must already
            // be set.
            ASSERT_TRUE(screen_->SetVideoMode(1024, 768, 16, true));
        }
    }
    void TearDown() override
    {
        FreeCursorImages();
        screen_->Release();
        delete screen_;
        Screen = nullptr;
        // These statics survive the delete. The palette tables are rebuilt after the pixel format
        // has been put back.
        CScreen::pixelFormat = 2;
        CScreen::colorKey = 0;
        CScreen::currentCursor = 0;
        RebuildPaletteTables();
        plat::Headless() = plat::HeadlessSettings{};
        ValidationSwitch = false;
        TempDirTest::TearDown();
    }
    // The pitch counts bytes, hence x * 2. A lock that fails reads as 0, which looks the same as
    // black, so tests of lost surfaces check Lock itself.
    uint16_t At(CImageBase& image, int32_t x, int32_t y)
    {
        uint8_t* p = image.Lock();
        uint16_t v = 0;
        if (p)
            std::memcpy(&v, p + ptrdiff_t(y) * image.pitch + ptrdiff_t(x) * 2, 2);
        image.Unlock();
        return v;
    }
    // Needs an image that can be locked; the pointer is used without a test.
    void Set(CImageBase& image, int32_t x, int32_t y, uint16_t v)
    {
        uint8_t* p = image.Lock();
        std::memcpy(p + ptrdiff_t(y) * image.pitch + ptrdiff_t(x) * 2, &v, 2);
        image.Unlock();
    }
    uint8_t At8(CImageBase& image, int32_t x, int32_t y)
    {
        uint8_t* p = image.Lock();
        uint8_t v = p ? p[ptrdiff_t(y) * image.pitch + x] : 0;
        image.Unlock();
        return v;
    }
    void Set8(CImageBase& image, int32_t x, int32_t y, uint8_t v)
    {
        uint8_t* p = image.Lock();
        p[ptrdiff_t(y) * image.pitch + x] = v;
        image.Unlock();
    }

    CScreen* screen_ = nullptr;
    // A derived fixture can change this and setMode_ before SetUp runs, to pick another desktop
    // format or to start without a video mode.
    plat::PixelFormat format_ = plat::kFormat565;
    bool setMode_ = true;
};

}  // namespace qvtest
