// A game frame drawn headless: the draw list composes the back buffer, which is presented and
// written as PNG.
#include <png.h>

#include <filesystem>
#include <memory>

#include "app/headless/HeadlessRun.h"
#include "graphics/DrawList.h"
#include "graphics/Drawable.h"
#include "graphics/GraphicsFixture.h"
#include "platform/MessageBox.h"

namespace {

using qvtest::ScreenTest;

/** A picture over the world map and one of each kind of drawing over it. */
class CFrameContents : public CDrawable {
public:
    CFrameContents() : CDrawable("frame contents") {}

    // The list holds this object twice, and the argument given at insertion tells the two calls
    // apart: 0 paints the map picture, any other value paints the things above it. Only the second
    // kind counts a frame.
    int32_t Draw(int32_t argument) override
    {
        CImage* back = CScreen::backBuffer;
        if (argument == 0) {
            view->Blit(viewRect.left, viewRect.top, plat::Rect{0, 0, view->width, view->height}, &viewRect, back,
                       nullptr);
            return 0;
        }
        sprite->BlitAt(100, 100, back);
        // The odd x matters: the test checks that this blit does not move to an even column.
        translucent->BlitAt(301, 200, back);
        back->pen_color = 0xFFFF;
        back->DrawLine(400, 50, 500, 50);
        back->DarkenRect(plat::Rect{600, 400, 700, 500});
        ++frames;
        return 0;
    }

    std::unique_ptr<CImage> view, sprite, translucent;
    // Rows 16 to 751, 736 in all, the height of the picture made for the view.
    plat::Rect viewRect{0, 16, 1024, 752};
    int frames = 0;
};

class FrameTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The headless run reads its data relative to the current folder, so the copy must follow
        // the base SetUp and precede the run.
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        // Empties the record of shown boxes, so the check at the end of the test sees only its
        // own.
        plat::TakeShownMessageBoxes();
    }
    void TearDown() override
    {
        // Deleting is harmless when the test stopped before creating the list, because the pointer
        // is then null.
        delete DrawList;
        DrawList = nullptr;
        ScreenTest::TearDown();
    }
};

// A pattern that depends on the position, so a shifted picture shows up. The OR keeps a bit set in
// each of the three components: no pixel is black or equal to the 565 colour key 0x07E0. For (0,
// 16) it gives 0xD0 | 0x0842 = 0x08D2.
uint16_t MapPixel(int32_t x, int32_t y) { return static_cast<uint16_t>(((x * 7) ^ (y * 13)) & 0xFFFF) | 0x0842; }

TEST_F(FrameTest, AGameFrameDrawsTheListPresentsItAndWritesItAsPng)
{
    CFrameContents contents;
    contents.view = std::make_unique<CImage>(1024, 736, 16, CImageBase::kSystem);
    for (int32_t y = 0; y < 736; ++y)
        for (int32_t x = 0; x < 1024; ++x)
            Set(*contents.view, x, y, MapPixel(x, y + 16));
    // 256 entries of three bytes in red, green, blue order; entry n starts at byte n * 3.
    std::string table(768, '\0');
    table[5 * 3] = char(255);      // 5 red
    table[6 * 3 + 2] = char(255);  // 6 blue
    qvtest::WriteFile("gfx/palette/frame.act", table);
    CPalette* palette = GetPalette("frame.act");
    contents.sprite = std::make_unique<CImage>(8, 2, 8, CImageBase::kSystem);
    contents.sprite->palette = palette;
    const uint8_t indexes[8] = {0, 1, 5, 6, 0, 1, 5, 6};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 8; ++x)
            Set8(*contents.sprite, x, y, indexes[x]);
    contents.translucent = std::make_unique<CImage>(4, 4, 8, CImageBase::kSystem);
    contents.translucent->palette = palette;
    contents.translucent->Fill8(6);
    ASSERT_TRUE(contents.translucent->CompressToRunLength(1));
    contents.translucent->mode = CImageBase::kTranslucent;
    contents.translucent->alpha = 16;

    DrawList = new CDrawList();
    // Above the world map's picture (depth 250), which the game start enters too.
    DrawList->Insert(&contents, 260, 0);
    // The greater depth is drawn later, so the sprites, the line and the dark rectangle end up
    // over the map.
    DrawList->Insert(&contents, 510, 4);

    HeadlessOptions options;
    options.days = 1;
    const HeadlessSummary run = RunHeadless(options);
    ASSERT_TRUE(run.started);
    // Without this, a run that never reached the list would fail only in the pixel checks, with a
    // less clear cause.
    EXPECT_GT(contents.frames, 0);
    const plat::Surface* frame = plat::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);
    CImage& back = *CScreen::backBuffer;

    // The map where nothing else was drawn.
    for (auto [x, y] : {std::pair{0, 16}, {1023, 751}, {512, 300}, {90, 110}})
        EXPECT_EQ(frame->PixelAt(x, y), MapPixel(x, y)) << x << "," << y;
    // Index 0 keeps the map pixel, 1 halves it, others give their palette colour.
    EXPECT_EQ(frame->PixelAt(100, 100), MapPixel(100, 100));
    // Masking with 0xF7DE clears the lowest bit of each component, so the shift carries nothing
    // into its neighbour. Here 0x0FD7 becomes 0x07D6 and then 0x03EB.
    EXPECT_EQ(frame->PixelAt(101, 100), (MapPixel(101, 100) & 0xF7DE) >> 1);
    EXPECT_EQ(frame->PixelAt(102, 100), 0xF800);
    EXPECT_EQ(frame->PixelAt(103, 101), 0x001F);
    // The translucent sprite keeps its odd x and moves each component half way to blue.
    const uint16_t under = MapPixel(301, 200);
    const int blue = under & 31;
    // The map's blue is 19 here, so 12 are left to full blue, and the table entry for 12 and alpha
    // 16 is the share added.
    EXPECT_EQ(frame->PixelAt(301, 200) & 31, blue + ProductTable[31 - blue][16]);
    EXPECT_EQ(frame->PixelAt(300, 200), MapPixel(300, 200));
    EXPECT_EQ(frame->PixelAt(450, 50), 0xFFFF);
    EXPECT_EQ(frame->PixelAt(650, 450), (MapPixel(650, 450) >> 1) & 0x7BEF);

    // The frame as PNG in the build folder, read back: it equals the back buffer.
    const std::string path = std::string(QV_BINARY_DIR) + "/graphics-frame.png";
    ASSERT_TRUE(plat::SaveLastFrame(path.c_str()));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    // libpng needs the format before the size is computed: PNG_IMAGE_SIZE depends on it, giving
    // three bytes a pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    // The loop below indexes with fixed sizes, so a wrong size must stop the test first.
    ASSERT_EQ(image.width, 1024u);
    ASSERT_EQ(image.height, 768u);
    int mismatches = 0;
    for (int32_t y = 0; y < 768; ++y) {
        for (int32_t x = 0; x < 1024; ++x) {
            const uint16_t p = At(back, x, y);
            const uint8_t* q = &rgb[(size_t(y) * 1024 + size_t(x)) * 3];
            const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            // Widens 5 or 6 bits to 8 by repeating the top bits below, so that full stays full: 31
            // gives 248 | 7 = 255. Counting the misses keeps a bad frame to one failure message.
            mismatches += q[0] != ((r << 3) | (r >> 2)) || q[1] != ((g << 2) | (g >> 4)) || q[2] != ((b << 3) | (b >> 2));
        }
    }
    EXPECT_EQ(mismatches, 0);
    for (const auto& box : plat::TakeShownMessageBoxes())
        EXPECT_EQ(box.text.find("Palette"), std::string::npos) << box.text;
}

}  // namespace
