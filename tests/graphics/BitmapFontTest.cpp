// Bitmap fonts against pixels: colour codes, escapes, line breaks, clipping, measuring and wrapping,
// and strips that are short or missing.
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/BitmapFont.h"
#include "graphics/GraphicsFixture.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"

namespace {

constexpr uint16_t kBack = 0x0841;

/** Every cell 2 rows high: column 0 inked in both rows, column 1 the advance; 6 wide, so space 1. */
std::string TinyStrip(int cells)
{
    std::vector<std::vector<uint8_t>> rows;
    for (int i = 0; i < cells * 2; ++i)
        rows.push_back({15, 0, 255, 255, 255, 255});
    return qvtest::MakeBmp8(6, rows);
}

class BitmapFontTest : public qvtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        FontRegistry = new CFontRegistry();
        qvtest::WriteFile("gfx/fonts/tiny.bmp", TinyStrip(223));
        ASSERT_TRUE(font.Load("tiny.bmp", 2));
        target = std::make_unique<CImage>(40, 8, 16, CImageBase::kSystem);
        plat::TakeShownMessageBoxes();
    }
    void TearDown() override
    {
        delete FontRegistry;
        FontRegistry = nullptr;
        ScreenTest::TearDown();
    }
    /** The row of pixel colours at y: the letter of the colour, '.' for the background. */
    std::string Row(int32_t y, const std::vector<std::pair<char, uint16_t>>& colours)
    {
        std::string row;
        for (int32_t x = 0; x < 12; ++x) {
            const uint16_t p = At(*target, x, y);
            char c = p == kBack ? '.' : '?';
            for (const auto& [letter, colour] : colours)
                if (p == colour)
                    c = letter;
            row += c;
        }
        return row;
    }
    CBitmapFont font;
    std::unique_ptr<CImage> target;
};

TEST_F(BitmapFontTest, TextsDrawTheirColoursCodesAndBreaks)
{
    const uint16_t white = RgbToPixel16(255, 255, 255), red = RgbToPixel16(240, 0, 0), green = RgbToPixel16(0, 224, 0);
    ASSERT_EQ(red, 0xF000);  // 5-6-5
    const std::vector<std::pair<char, uint16_t>> colours{{'w', white}, {'r', red}, {'g', green}};
    struct Case {
        const char* text;
        const char* row0;
        const char* row2;
        int32_t pen;
    } cases[] = {
        {"\xA7Rred\xA7\xA7 plain", "r.r.r..w.w.w", "............", 17},
        {"%070X", "g...........", "............", 2},
        {"% 5", "w..w........", "............", 5},  // "%", the space, "5"
        {"\\\xA7" "a", "w.w.........", "............", 4},  // a backslash prints the code letter
        {"a\\nb", "w...........", "w...........", 2},
        {"a\nb", "w...........", "w...........", 2},
        {"a\r\nb", "w...........", "w...........", 2},  // one break
        {"ab%07", "w.w.........", "............", 4},   // a cut code ends the text
        {"a\xA7", "w...........", "............", 2},
        {"%0x0Z", "w...........", "............", 2},   // a non-digit counts as 0: black
        {"a\x01" "b", "w.w.........", "............", 4},  // no glyph below 32
    };
    for (const Case& c : cases) {
        target->Fill(kBack);
        const int32_t pen = font.DrawText(c.text, 0, 0, target.get(), white);
        EXPECT_EQ(pen, c.pen) << c.text;
        if (std::string(c.text) == "%0x0Z") {
            EXPECT_EQ(At(*target, 0, 0), RgbToPixel16(0, 0, 0));
            continue;
        }
        EXPECT_EQ(Row(0, colours), c.row0) << c.text;
        EXPECT_EQ(Row(1, colours), c.row0) << c.text;
        EXPECT_EQ(Row(2, colours), c.row2) << c.text;
    }
    // A glyph crossing the clip is left out; the pen still advances.
    target->Fill(kBack);
    const plat::Rect clip{0, 0, 3, 8};
    EXPECT_EQ(font.DrawText("abc", 0, 0, target.get(), white, &clip), 6);
    EXPECT_EQ(Row(0, colours), "w...........");
    // The shadow variant blackens one right and one down.
    target->Fill(kBack);
    font.DrawTextAlt("a", 0, 0, target.get(), white);
    EXPECT_EQ(At(*target, 1, 2), 0);
    EXPECT_EQ(At(*target, 0, 1), white);
}

TEST_F(BitmapFontTest, MeasuringAndWrapping)
{
    EXPECT_EQ(font.glyphs[32]->width, 1);  // the strip's width / 6
    EXPECT_EQ(font.GetTextWidth("a\\nb"), 4);
    EXPECT_EQ(font.GetTextWidth("a\nb"), 4);
    EXPECT_EQ(font.GetTextWidth("\xA7Rab\xA7\xA7 %123c"), 7);
    EXPECT_EQ(font.GetTextWidth("ab%1"), 4);
    EXPECT_EQ(font.GetTextWidth(nullptr), 0);
    EXPECT_EQ(font.CountWrappedLines("abc ", 100), 0);
    EXPECT_EQ(font.CountWrappedLines("abc", 100), 1);
    EXPECT_EQ(font.CountWrappedLines("a\nb", 100), 2);
    EXPECT_EQ(font.CountWrappedLines("ab cd", 6), 2);   // the word moves to a new line
    EXPECT_EQ(font.CountWrappedLines("abcdef", 6), 2);  // a word without space is cut
    EXPECT_EQ(CFontRegistry::GetFont("TINY.BMP"), &font);
    EXPECT_EQ(CFontRegistry::GetFont("other.bmp"), nullptr);
}

TEST_F(BitmapFontTest, ShortAndMissingStripsNeverReadOrDrawPastTheirEnd)
{
    qvtest::WriteFile("gfx/fonts/short.bmp", TinyStrip(3));  // "!", '"', "#" only
    CBitmapFont shortFont;
    ASSERT_TRUE(shortFont.Load("short.bmp", 2));
    EXPECT_EQ(shortFont.glyphs[uint8_t('#')]->width, 2);
    EXPECT_EQ(shortFont.glyphs[uint8_t('z')]->width, 1);  // missing rows read as background
    EXPECT_EQ(shortFont.glyphs[uint8_t('z')]->data, nullptr);
    target->Fill(kBack);
    EXPECT_EQ(shortFont.DrawText("#z#", 36, 6, target.get(), 0xFFFF), 41);
    EXPECT_EQ(At(*target, 36, 6), 0xFFFF);
    EXPECT_EQ(At(*target, 36, 7), 0xFFFF);
    EXPECT_EQ(At(*target, 39, 7), kBack);  // the last one crosses the edge

    CBitmapFont missing;
    EXPECT_FALSE(missing.Load("nowhere.bmp", 14));
    const auto boxes = plat::TakeShownMessageBoxes();
    ASSERT_FALSE(boxes.empty());  // the dialog, then its offer to suppress the next ones
    EXPECT_NE(boxes[0].text.find("didnt find FONT : nowhere.bmp"), std::string::npos) << boxes[0].text;
    target->Fill(kBack);
    EXPECT_EQ(missing.DrawText("abc", 0, 0, target.get(), 0xFFFF), 0);
    EXPECT_EQ(missing.GetTextWidth("abc"), 0);
    EXPECT_EQ(At(*target, 0, 0), kBack);
}

// The sample's strips give the space a width a reader sees between words: at least two pixels and
// two fifths of an "n", in every face and size (a strip as narrow as its widest glyph made it one pixel).
TEST_F(BitmapFontTest, TheSampleStripsSpaceTheirWords)
{
    const char* const strips[] = {"arial8.bmp",          "eurostilecond10.bmp",     "eurostilecond14.bmp",
                                  "eurostilecond14bold.bmp", "eurostilecond14FixNum.bmp", "eurostilecond18bold.bmp",
                                  "eurostilecond20bold.bmp", "eurostilecond24bold.bmp"};
    const int32_t heights[] = {8, 10, 14, 14, 14, 18, 20, 24};
    std::filesystem::create_directories("gfx/fonts");
    for (size_t i = 0; i < std::size(strips); ++i) {
        std::filesystem::copy_file(std::string(QV_DATA_DIR) + "/gfx/fonts/" + strips[i],
                                   std::string("gfx/fonts/") + strips[i]);
        CBitmapFont sample;
        ASSERT_TRUE(sample.Load(strips[i], heights[i])) << strips[i];
        const int32_t space = sample.GetTextWidth(" ");
        EXPECT_GE(space, 2) << strips[i];
        EXPECT_GE(5 * space, 2 * sample.GetTextWidth("n")) << strips[i];
        EXPECT_EQ(sample.GetTextWidth("Owned by"), sample.GetTextWidth("Owned") + space + sample.GetTextWidth("by"))
            << strips[i];
    }
}

}  // namespace
