/*
 * Draws small images of one colour or index onto 16-bit targets and reads the pixels back, to pin
 * clipping, occlusion, the green key, palette indices, zoom and run-length drawing. The fixture
 * makes the palette that gives the 8-bit images their colours. A target is filled again before it
 * is reused, so a count over the whole of it also catches pixels written outside the expected
 * area. Encode checks the row format on its own, and the sprites of the last two tests are drawn
 * after CompressToRunLength.
 */
#include "graphics/Image.h"

#include <cstring>
#include <memory>

#include "graphics/GraphicsFixture.h"

namespace {

using qvtest::ScreenTest;

class BlitTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // 256 entries of three bytes, red first. Entries 0 and 1 stay zero: the palette blits
        // below treat those indices as transparent and shadow.
        std::string table(768, '\0');
        auto put = [&](int i, int r, int g, int b) {
            table[size_t(i) * 3] = char(r);
            table[size_t(i) * 3 + 1] = char(g);
            table[size_t(i) * 3 + 2] = char(b);
        };
        for (int i = 2; i < 256; ++i)
            put(i, 255, 255, 255);
        put(5, 255, 0, 0);
        put(6, 0, 0, 255);
        qvtest::WriteFile("gfx/palette/blit.act", table);
        palette_ = GetPalette("blit.act");
    }

    /** An 8-bit image whose pixels are all index. */
    std::unique_ptr<CImage> Indexed(int32_t w, int32_t h, uint8_t index)
    {
        auto image = std::make_unique<CImage>(w, h, 8, CImageBase::kSystem);
        image->Fill8(index);
        image->palette = palette_;
        return image;
    }
    std::unique_ptr<CImage> Screen16(int32_t w, int32_t h, uint16_t colour)
    {
        auto image = std::make_unique<CImage>(w, h, 16, CImageBase::kSystem);
        image->Fill(colour);
        return image;
    }
    int Count(CImage& image, uint16_t colour)
    {
        int n = 0;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                n += At(image, x, y) == colour;
        return n;
    }

    CPalette* palette_ = nullptr;
};

TEST_F(BlitTest, ClippingOcclusionAndEvenPositions)
{
    auto src = Screen16(16, 4, 0x1234);
    auto dst = Screen16(64, 8, 0);
    const plat::Rect clip{16, 0, 48, 8};
    struct Case {
        const char* what;
        int32_t x;
        const plat::Rect* occluder;
        bool result;
        int drawn;
    };
    const plat::Rect cover{0, 0, 64, 8}, crossed{21, 0, 64, 8};
    // With the clip at 16 to 48, a source 16 wide at x 0 ends just outside it, and at x 32 just
    // inside. Occlusion is all or nothing: one uncovered column, x 20, has all 16 x 4 = 64 pixels
    // drawn.
    const Case cases[] = {
        {"left of the clip", 0, nullptr, false, 0},
        {"touching the right edge: whole", 32, nullptr, true, 64},
        {"inside the occluder", 20, &cover, false, 0},
        {"crossing the occluder by one pixel", 20, &crossed, true, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dst->Fill(0);
        EXPECT_EQ(src->Blit(c.x, 2, plat::Rect{0, 0, 16, 4}, &clip, dst.get(), c.occluder), c.result);
        EXPECT_EQ(Count(*dst, 0x1234), c.drawn);
    }
    // An odd x lands one pixel left.
    dst->Fill(0);
    src->BlitAt(21, 0, dst.get());
    EXPECT_EQ(At(*dst, 20, 0), 0x1234);
    EXPECT_EQ(At(*dst, 36, 0), 0);

    // Zoom 1, x ten pixels left of the clip: the source moves twenty pixels.
    src->zoom = 1;
    int32_t x = 6, y = 0;
    plat::Rect source{0, 0, 64, 8};
    EXPECT_TRUE(src->ClipBlit(x, y, source, clip));
    EXPECT_EQ(source.left, 20);
    EXPECT_EQ(x, 16);

    // Mode 3 without run-length data draws nothing and answers true.
    src->zoom = 0;
    src->mode = CImageBase::kLighten;
    dst->Fill(0);
    EXPECT_TRUE(src->Blit(16, 0, plat::Rect{0, 0, 16, 4}, nullptr, dst.get(), nullptr));
    EXPECT_EQ(Count(*dst, 0x1234), 0);
}

TEST_F(BlitTest, PureGreenIsCopiedOnlyByAKeylessSourceAtZoomZero)
{
    auto src = Screen16(4, 2, 0x07E0);
    auto dst = Screen16(8, 4, 0x1111);
    src->BlitAt(0, 0, dst.get());
    EXPECT_EQ(At(*dst, 1, 1), 0x07E0);
    dst->Fill(0x1111);
    src->has_key = 1;
    src->BlitAt(0, 0, dst.get());
    EXPECT_EQ(At(*dst, 1, 1), 0x1111);
    dst->Fill(0x1111);
    // Clearing the key flag does not bring the green back at zoom 1: it is left out there
    // regardless.
    src->has_key = 0;
    src->zoom = 1;
    src->BlitAt(0, 0, dst.get());
    EXPECT_EQ(At(*dst, 0, 0), 0x1111);
}

TEST_F(BlitTest, AKeyedRowLeavesEveryKeyPixelOutWhateverItsLength)
{
    // 21 columns: two blocks of eight and a tail, the key scattered over all three.
    auto src = Screen16(22, 2, 0x4321);
    // p stays on row 0, so only that row gets key pixels; row 1 remains solid and is checked at y
    // 2. Columns 7 and 8 lie on either side of a block boundary, and 20 lies in the tail.
    uint8_t* p = src->Lock();
    for (int32_t x = 0; x < 22; ++x)
        if (x % 3 == 0 || x == 7 || x == 8 || x == 20) {
            const uint16_t key = 0x07E0;
            std::memcpy(p + x * 2, &key, 2);
        }
    src->Unlock();
    src->has_key = 1;
    auto dst = Screen16(40, 4, 0x1111);
    src->BlitAt(4, 1, dst.get());
    for (int32_t x = 0; x < 40; ++x) {
        const int32_t sx = x - 4;
        const bool covered = sx >= 0 && sx < 22;
        const bool key = covered && (sx % 3 == 0 || sx == 7 || sx == 8 || sx == 20);
        EXPECT_EQ(At(*dst, x, 1), covered && !key ? 0x4321 : 0x1111) << x;
        EXPECT_EQ(At(*dst, x, 2), covered ? 0x4321 : 0x1111) << x;
    }
}

TEST_F(BlitTest, PaletteBlitKeepsShadowsAndZoomsByPairs)
{
    auto dst = Screen16(1024, 8, 0xFFFF);
    auto src = Indexed(8, 2, 5);
    Set8(*src, 0, 0, 0);
    Set8(*src, 1, 0, 1);
    src->BlitAt(0, 0, dst.get());
    EXPECT_EQ(At(*dst, 0, 0), 0xFFFF);  // index 0 keeps the pixel
    // White halves per channel, 31, 63, 31 to 15, 31, 15, which packs to 0x7BEF.
    EXPECT_EQ(At(*dst, 1, 0), 0x7BEF);  // index 1 halves it
    EXPECT_EQ(At(*dst, 2, 0), RgbToPixel16(255, 0, 0));
    EXPECT_EQ(At(*dst, 8, 0), 0xFFFF);

    struct Case {
        int32_t width, x;
        int zoom;
        int drawn;  // 6 pixels in each of 2 rows at zoom 2; nothing of 6 px; 16 in each of 8 rows
    } cases[] = {{30, 0, 2, 12}, {6, 0, 2, 0}, {16, 1016, 0, 128}};
    // At zoom 2 a width is divided by 4 and rounded down to an even number: 30 gives 7, then 6; 6
    // gives 1, then 0. The 8 rows become 2, so 6 x 2 = 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        dst->Fill(0);
        auto wide = Indexed(c.width, 8, 6);
        wide->zoom = c.zoom;
        const plat::Rect clip{0, 0, 2048, 8};
        wide->Blit(c.x, 0, plat::Rect{0, 0, c.width, 8}, &clip, dst.get(), nullptr);
        EXPECT_EQ(Count(*dst, RgbToPixel16(0, 0, 255)), c.drawn);
    }
    // The 8 pixels past the 1024-pixel edge land at x 0 to 7 of the same rows.
    EXPECT_EQ(At(*dst, 0, 3), RgbToPixel16(0, 0, 255));
    // These checks read what the last case left on the target, so that case has to stay last.
    EXPECT_EQ(At(*dst, 7, 3), RgbToPixel16(0, 0, 255));
    EXPECT_EQ(At(*dst, 8, 3), 0);
    EXPECT_EQ(At(*dst, 1023, 3), RgbToPixel16(0, 0, 255));
}

std::string Encode(const std::vector<uint8_t>& row)
{
    std::vector<uint8_t> out(row.size() * 2 + 4);
    uint32_t codes = 0;
    uint32_t n = EncodeRunLengthRow(row.data(), int32_t(row.size()), out.data(), &codes);
    // With null outputs the encoder only measures; both calls must agree on the length, so a
    // caller can size its buffer first.
    EXPECT_EQ(n, EncodeRunLengthRow(row.data(), int32_t(row.size()), nullptr, nullptr));
    return std::string(reinterpret_cast<char*>(out.data()), n);
}

TEST_F(BlitTest, RunLengthRowsAndBlends)
{
    // The top two bits of a code name its kind and the low six its count, 63 at most: 0x00 skips,
    // 0x40 is shadow, 0x80 repeats the next byte, 0xC0 copies that many bytes. So 100 zeros become
    // 63 + 37, and the last pixel of 9, 4 is a repeat of one.
    EXPECT_EQ(Encode(std::vector<uint8_t>(100, 0)), "\x3F\x25");
    EXPECT_EQ(Encode({5, 6, 7, 8, 8, 8, 0, 0}), std::string("\xC3\x05\x06\x07\x83\x08\x02"));
    EXPECT_EQ(Encode({9, 4}), std::string("\xC1\x09\x81\x04"));
    EXPECT_EQ(Encode({1, 1, 1}), std::string("\x43"));

    // 0x7BCF unpacks to 15, 30, 15 and 0xFFDF to 31, 62, 31: in these blended results green's
    // lowest bit is 0, while the opaque shadow's 0x7BEF has 31 in green.
    struct Case {
        const char* what;
        int32_t mode, alpha;
        uint8_t index;
        uint16_t under, result;
    } cases[] = {
        {"translucent alpha 16: 0 toward 31 gives 15", 4, 16, 2, 0x0000, 0x7BCF},
        {"darken index 128 halves", 5, 31, 128, 0xFFFF, 0x7BCF},
        {"darken index 255 keeps", 5, 31, 255, 0xFFFF, 0xFFFF},
        {"darken shadow is black", 5, 31, 1, 0xFFFF, 0x0000},
        {"lighten index 255 gives 31", 3, 31, 255, 0x0000, 0xFFDF},
        {"opaque colour", 1, 31, 5, 0x0000, 0xF800},
        {"opaque shadow halves", 1, 31, 1, 0xFFFF, 0x7BEF},
        {"opaque transparent keeps", 1, 31, 0, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sprite = Indexed(4, 2, c.index);
        ASSERT_TRUE(sprite->CompressToRunLength(1));
        EXPECT_FALSE(sprite->CompressToRunLength(1));
        // False even for the case filled with index 0, so this answer cannot be used to find the
        // holes of a compressed image.
        EXPECT_FALSE(sprite->IsTransparentAt(0, 0));
        sprite->mode = c.mode;
        sprite->alpha = c.alpha;
        auto dst = Screen16(8, 4, c.under);
        // Run-length images keep the caller's odd x.
        EXPECT_TRUE(sprite->Blit(3, 1, plat::Rect{0, 0, 4, 2}, nullptr, dst.get(), nullptr));
        // The sprite covers x 3 to 6 and y 1 to 2, so these are its first and last pixel, then the
        // neighbours on both sides.
        EXPECT_EQ(At(*dst, 3, 1), c.result);
        EXPECT_EQ(At(*dst, 6, 2), c.result);
        EXPECT_EQ(At(*dst, 2, 1), c.under);
        EXPECT_EQ(At(*dst, 7, 1), c.under);
    }
}

TEST_F(BlitTest, RunLengthFramesZoomAndClipInsideTheDestination)
{
    // Two frames of 4 columns; frame 1 is index 6.
    auto sprite = Indexed(8, 8, 5);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 4; x < 8; ++x)
            Set8(*sprite, x, y, 6);
    ASSERT_TRUE(sprite->CompressToRunLength(2));
    auto dst = Screen16(16, 16, 0);
    // A source rectangle from column 4 to 8 picks frame 1 whole, 4 x 8 = 32 blue pixels.
    sprite->Blit(0, 0, plat::Rect{4, 0, 8, 8}, nullptr, dst.get(), nullptr);
    EXPECT_EQ(At(*dst, 0, 0), RgbToPixel16(0, 0, 255));
    EXPECT_EQ(Count(*dst, RgbToPixel16(0, 0, 255)), 32);
    // Zoom 1: every second column and row.
    dst->Fill(0);
    sprite->zoom = 1;
    sprite->Blit(0, 0, plat::Rect{0, 0, 4, 8}, nullptr, dst.get(), nullptr);
    EXPECT_EQ(Count(*dst, RgbToPixel16(255, 0, 0)), 8);
    // Partly off the destination: only what lies inside is written.
    dst->Fill(0);
    sprite->zoom = 0;
    // The clip reaches past the 16 x 16 target on every side, so the target's own size has to do
    // the cutting: from 14, 13 there is room for 2 columns and 3 rows.
    const plat::Rect wide{-8, -8, 64, 64};
    sprite->Blit(14, 13, plat::Rect{0, 0, 4, 8}, &wide, dst.get(), nullptr);
    EXPECT_EQ(Count(*dst, RgbToPixel16(255, 0, 0)), 2 * 3);
}

}  // namespace
