/*
 * Builds small BMP files from layouts and checks what CBitmap::Load and ReadBmpPalette make of
 * them. The first test varies a few base layouts, writes each as a file and compares size, depth,
 * pitch and leading row bytes with a table of expected values. BMP rows are stored bottom up, so
 * the first row of the data is expected as the last one in memory. The palette test uses a header
 * longer than usual, then cuts the same file short.
 */
#include "graphics/Bitmap.h"

#include "core/BinaryFile.h"
#include "graphics/GraphicsFixture.h"

namespace {

using qvtest::BmpLayout;
using qvtest::ScreenTest;

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

TEST_F(ScreenTest, BitmapFilesAreReadExactlyAndUntrustedOnesStayInBounds)
{
    struct Case {
        const char* what;
        BmpLayout layout;
        bool ok;
        int32_t width, height, bits, pitch;
        std::vector<std::pair<int32_t, std::string>> rows;  // row, expected leading bytes
    };
    BmpLayout b24;
    b24.width = 5;
    b24.height = 2;
    // Bottom row: blue pixels then padding; top row: red. 16 bytes a row; offset field ignored.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x)
            b24.data += y == 0 ? Bytes({255, 0, 0}) : Bytes({0, 0, 255});
        // Five pixels take 15 bytes, so one pad byte fills the row to a multiple of four. A reader
        // that ignored it would start the top row one byte early.
        b24.data += Bytes({0x77});
    }
    b24.offset = 0;

    BmpLayout b1;
    b1.width = 8;
    b1.height = 2;
    b1.bits = 1;
    b1.table = std::string(8, '\0');
    b1.data = Bytes({0xA5, 1, 2, 3, 0x5A, 4, 5, 6});

    // In RLE8 a pair is a count and a value, while a leading 0 starts an absolute run, ends the
    // line (0, 0) or ends the image (0, 1). Row 1 thus gets 11, 12, 13, then 9 twice, and its rest
    // stays 0.
    BmpLayout rle;
    rle.width = 8;
    rle.height = 2;
    rle.bits = 8;
    rle.compression = 1;
    rle.table = std::string(1024, '\0');
    // Bottom row: absolute run of 3 (one pad byte) and a run of 2 x 9; top row: absolute run of 4.
    rle.data = Bytes({0, 3, 11, 12, 13, 0, 2, 9, 0, 0, 0, 4, 21, 22, 23, 24, 0, 1});

    BmpLayout rleWild = rle;
    // Runs past the right edge, a delta far above the image, literal bytes beyond the end.
    rleWild.data = Bytes({200, 7, 0, 2, 255, 255, 100, 8, 0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 0, 1});

    BmpLayout rle2 = rle;
    rle2.compression = 2;

    BmpLayout used0 = b1;
    used0.bits = 8;
    used0.table = std::string(1024, '\0');
    used0.data = std::string(16, '\x05');

    BmpLayout negative = used0;
    negative.height = -2;

    BmpLayout huge = used0;
    huge.width = 100000;
    huge.height = 100000;

    BmpLayout vast = used0;  // its row size times its height overflows 64 bits
    // 65000 bits x 2^24 pixels are about 1.4e11 bytes a row, and 2^31 - 1 rows make 2.9e20, over
    // the 1.8e19 that 64 bits hold.
    vast.bits = 65000;
    vast.width = 1 << 24;
    vast.height = 0x7FFFFFFF;

    BmpLayout zero = used0;
    zero.width = 0;

    std::vector<Case> cases = {
        {"24-bit, 5 px wide: 16-byte rows", b24, true, 5, 2, 16, 16, {{0, Bytes({0x00, 0xF8})}, {1, Bytes({0x1F, 0x00})}}},
        {"1-bit, 8 px wide: one byte kept of 4", b1, true, 8, 2, 1, 1, {{0, Bytes({0x5A})}, {1, Bytes({char(0xA5)})}}},
        {"RLE8 absolute runs of 3 and 4", rle, true, 8, 2, 8, 8,
         {{0, Bytes({21, 22, 23, 24, 0})}, {1, Bytes({11, 12, 13, 9, 9, 0})}}},
        {"RLE8 stream pointing past the image", rleWild, true, 8, 2, 8, 8, {{1, Bytes({7, 7, 7, 7, 7, 7, 7, 7})}}},
        {"compression 2 refused", rle2, false, 8, 2, 8, 8, {}},
        {"colours used 0", used0, true, 8, 2, 8, 8, {{0, Bytes({5, 5, 5, 5, 5, 5, 5, 5})}}},
        {"negative height reads no rows", negative, true, 8, -2, 8, 8, {}},
        {"100000 x 100000 refused", huge, false, 0, 0, 8, 0, {}},
        {"65000 bits, 2^24 x 2^31 - 1 refused", vast, false, 0, 0, 8, 0, {}},
        {"width 0 allocates nothing", zero, false, 0, 0, 8, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = qvtest::MakeBmp(c.layout);
        if (c.layout.bits == 24)
            file[10] = char(200);  // 24-bit pixels follow the headers whatever the offset says
        qvtest::WriteFile("case.bmp", file);
        CBitmap bitmap;
        EXPECT_EQ(bitmap.Load("case.bmp"), c.ok);
        // The sizes listed for refused files are never compared.
        if (!c.ok)
            continue;
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, c.height);
        EXPECT_EQ(bitmap.bits_per_pixel, c.bits);
        EXPECT_EQ(bitmap.pitch, c.pitch);
        EXPECT_EQ(bitmap.colour_count, 0);
        // Only the leading bytes given are compared; a case without rows does not require pixels
        // at all.
        for (const auto& [row, bytes] : c.rows) {
            ASSERT_NE(bitmap.pixels, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(bitmap.pixels) + row * bitmap.pitch, bytes.size()), bytes)
                << "row " << row;
        }
    }
    // The 24-bit rows are 16 bytes: the second row was read from the right place.
    EXPECT_EQ(cases[0].layout.data.size(), 32u);
}

TEST_F(ScreenTest, PaletteReaderSkipsALongerHeaderAndFailsShort)
{
    BmpLayout s;
    s.width = 1;
    s.height = 1;
    s.bits = 8;
    // 12 bytes more than the usual 40, so the table starts at 14 + 52 = 66 and its second entry at
    // 70.
    s.infoSize = 52;
    s.table = std::string(1024, '\0');
    s.table[4] = 9;
    s.data = std::string(4, '\0');
    qvtest::WriteFile("long.bmp", qvtest::MakeBmp(s));
    uint8_t table[1024];
    EXPECT_EQ(ReadBmpPalette("long.bmp", table), 256);
    EXPECT_EQ(table[4], 9);
    // Cut at 70, the file keeps a single palette entry of four bytes; the answer is 0, not a
    // partial count.
    qvtest::WriteFile("short.bmp", qvtest::MakeBmp(s).substr(0, 70));
    EXPECT_EQ(ReadBmpPalette("short.bmp", table), 0);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(ReadBmpPalette("nowhere.bmp", table), 0);
}

}  // namespace
