/*
 * Checks how colours become 16-bit pixels and how palettes are loaded, looked up and rebuilt.
 * Palette files are written into the test's folder and fetched through GetPalette, and the tables
 * are compared with what RgbToPixel16 gives. That function reads the global CScreen::pixelFormat,
 * so expected values have to be worked out under the same format as the tables.
 */
#include "graphics/Palette.h"

#include <array>

#include "graphics/GraphicsFixture.h"
#include "platform/MessageBox.h"

namespace {

using qvtest::ScreenTest;

// Builds the 768 bytes of a colour table, three for each of 256 entries in the order red, green,
// blue; the green of entry 7 is byte 22. Entries not given stay black, and more than 256 would
// write past the end.
std::string ColourTable(const std::vector<std::array<uint8_t, 3>>& entries)
{
    std::string bytes(768, '\0');
    for (size_t i = 0; i < entries.size(); ++i)
        for (int c = 0; c < 3; ++c)
            bytes[i * 3 + size_t(c)] = static_cast<char>(entries[i][size_t(c)]);
    return bytes;
}

TEST_F(ScreenTest, ColoursFollowThePixelFormatAndClampAt255)
{
    struct Case {
        int format;
        int r, g, b;
        uint16_t pixel;
    } cases[] = {
        {0, 300, 128, 0, 0xFC00}, {0, 255, 128, 0, 0xFC00}, {0, 255, 255, 255, 0xFFFF}, {0, 0, 255, 0, 0x07E0},
        {1, 255, 0, 0, 0x7C00},   {1, 0, 255, 0, 0x03E0},   {1, 8, 8, 8, 0x0421},       {1, 300, 300, 300, 0x7FFF},
        {2, 255, 255, 255, 0},
    };
    // Format 0 packs 5, 6 and 5 bits: 300 clamps to 255 and gives 0xF800, 128 gives 32 << 5 =
    // 0x0400, together 0xFC00. Format 1 packs 5 bits each, so 8, 8, 8 is one step in every
    // channel: 0x0400 + 0x0020 + 1 = 0x0421.
    for (const Case& c : cases) {
        CScreen::pixelFormat = c.format;
        EXPECT_EQ(RgbToPixel16(c.r, c.g, c.b), c.pixel) << c.format << " " << c.r << "," << c.g << "," << c.b;
    }
}

class NoModeTest : public ScreenTest {
protected:
    // Set in the constructor because gtest runs SetUp only after it.
    NoModeTest() { setMode_ = false; }
};

TEST_F(NoModeTest, BeforeAnyModeEveryColourIsBlack)
{
    EXPECT_EQ(CScreen::pixelFormat, 2);
    EXPECT_EQ(RgbToPixel16(255, 128, 0), 0);
}

TEST_F(ScreenTest, PalettesAreFoundIgnoringCaseAndNamedColoursAvoidEntryZero)
{
    std::vector<std::array<uint8_t, 3>> entries(256, {10, 20, 30});
    entries[0] = {255, 255, 255};  // white only at entry 0
    entries[7] = {0, 0, 0};
    entries[9] = {0, 0, 0};
    entries[12] = {200, 100, 40};
    entries[20] = {250, 240, 240};
    qvtest::WriteFile("gfx/palette/casetest.act", ColourTable(entries));
    CPalette* first = GetPalette("casetest.act");
    EXPECT_EQ(GetPalette("CaseTest.ACT"), first);
    EXPECT_STREQ(first->name, "casetest.act");
    EXPECT_EQ(first->named_colours[0], 0);
    EXPECT_EQ(first->named_colours[1], 7);   // black at 7 and 9: the lower index
    EXPECT_EQ(first->named_colours[2], 20);  // nearest white among 1 to 255
    // (200, 100, 40): dark (100, 50, 20), bright (255 clamped, 150, 60).
    EXPECT_EQ(first->normal[12], uint32_t(RgbToPixel16(200, 100, 40)) * 0x10001u);
    // The factor 0x10001 puts the same pixel into both halves of a 32-bit entry: 0x1234 becomes
    // 0x12341234.
    EXPECT_EQ(first->dark[12], uint32_t(RgbToPixel16(100, 50, 20)) * 0x10001u);
    EXPECT_EQ(first->bright[12], uint32_t(RgbToPixel16(255, 150, 60)) * 0x10001u);

    // A new pixel format rewrites every table of every loaded palette; the colours stay.
    const uint32_t before = first->normal[12];
    CScreen::pixelFormat = 1;
    // The tables hold finished pixels, so changing the format alone leaves them as they were until
    // this call.
    RebuildPaletteTables();
    EXPECT_NE(first->normal[12], before);
    EXPECT_EQ(first->normal[12], uint32_t(RgbToPixel16(200, 100, 40)) * 0x10001u);
    EXPECT_EQ(first->colours[12][0], 200);
    // The default palette too, whichever folder an earlier test read it from.
    const uint8_t* zero = CScreen::defaultPalette->colours[0];
    EXPECT_EQ(CScreen::defaultPalette->normal[0], uint32_t(RgbToPixel16(zero[0], zero[1], zero[2])) * 0x10001u);
}

TEST_F(ScreenTest, PaletteFilesByExtension)
{
    std::vector<uint32_t> table(256, 0x102030);
    table[5] = 0xFF0000;  // red in {b, g, r} order after the swap
    qvtest::WriteFile("gfx/palette/bitmaptest.bmp", qvtest::MakeBmp8(2, {{0, 1}}, table));
    qvtest::WriteFile("gfx/palette/plainname.bmp", qvtest::MakeBmp8(2, {{0, 1}}, table));
    CPalette* bitmap = GetPalette("bitmaptest.bmp");
    EXPECT_EQ(bitmap->colours[5][0], 255);
    EXPECT_EQ(bitmap->colours[5][2], 0);
    EXPECT_EQ(bitmap->named_colours[3], 5);
    // Another ending reads NAME.bmp; ".PAL" reads nothing and shows nothing.
    EXPECT_EQ(GetPalette("plainname")->colours[5][0], 255);
    // Takes away boxes shown earlier, so the check below is about this load alone.
    plat::TakeShownMessageBoxes();
    CPalette* pal = GetPalette("nothing.PAL");
    EXPECT_EQ(pal->colours[5][0], 0);
    EXPECT_TRUE(plat::TakeShownMessageBoxes().empty());
    // A missing bitmap palette is reported and still answered, black.
    detail::ResetLogState();
    CPalette* missing = GetPalette("missing_palette.bmp");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->colours[200][1], 0);
    auto boxes = plat::TakeShownMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].text.find("Palette 'gfx\\palette\\missing_palette.bmp' not found!"), std::string::npos);
}

}  // namespace
