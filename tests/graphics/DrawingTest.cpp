/*
 * Draws lines, triangles, rectangle effects and flood fills into small in-memory images and checks
 * the pixels that come out. The 16-bit cases mostly gather the pixels that differ from a known
 * background into a sorted set, then compare its size, its members or its rows. The 8-bit cases
 * read single palette indexes instead. The screen that the base fixture sets up fixes the 565
 * pixel layout on which the literal colours rest.
 */
#include "graphics/Image.h"

#include <memory>
#include <set>
#include <utility>

#include "graphics/GraphicsFixture.h"

namespace {

using qvtest::ScreenTest;
using Pixels = std::set<std::pair<int32_t, int32_t>>;

class DrawingTest : public ScreenTest {
protected:
    // Reads 16-bit pixels through At, so it does not suit an 8-bit image. A pixel drawn in the
    // background colour itself goes unnoticed, so the background must differ from the colour under
    // test.
    Pixels Changed(CImage& image, uint16_t background)
    {
        Pixels out;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                if (At(image, x, y) != background)
                    out.insert({x, y});
        return out;
    }
    // The set is ordered, so begin() is the topmost touched row and rbegin() the lowest.
    std::set<int32_t> Rows(const Pixels& pixels)
    {
        std::set<int32_t> rows;
        for (const auto& p : pixels)
            rows.insert(p.second);
        return rows;
    }
};

// A horizontal line covers the same pixels in both directions: 10 to 20 and 20 to 10 both give x =
// 10..19. The sloped case loses both ends, the steep one only its start. In the last case -5 and
// 100 become 0 and 39, and leaving out 39 gives 39 pixels.
TEST_F(DrawingTest, LinesLeaveOutTheirEndPoints)
{
    struct Case {
        int32_t x1, y1, x2, y2;
        size_t count;
        Pixels some, none;
    } cases[] = {
        {10, 5, 20, 5, 10, {{10, 5}, {19, 5}}, {{20, 5}}},
        {20, 5, 10, 5, 10, {{10, 5}, {19, 5}}, {{20, 5}}},
        {0, 0, 10, 5, 9, {}, {{0, 0}, {10, 5}}},
        {0, 0, 1, 3, 3, {{0, 1}, {0, 2}, {1, 3}}, {{0, 0}}},
        {3, 2, 3, 6, 4, {{3, 2}, {3, 5}}, {{3, 6}}},
        {-5, 4, 100, 4, 39, {{0, 4}, {38, 4}}, {{39, 4}}},  // moved to the nearest edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        // A fresh image for each case starts at zero, so the pixel count belongs to that line
        // alone.
        CImage image(40, 20, 16, CImageBase::kSystem);
        image.pen_color = 0xFFFF;
        image.DrawLine(c.x1, c.y1, c.x2, c.y2);
        Pixels drawn = Changed(image, 0);
        EXPECT_EQ(drawn.size(), c.count);
        for (const auto& p : c.some)
            EXPECT_TRUE(drawn.count(p)) << p.first << "," << p.second;
        for (const auto& p : c.none)
            EXPECT_FALSE(drawn.count(p)) << p.first << "," << p.second;
    }
    CImage indexed(40, 20, 8, CImageBase::kSystem);
    // The 8-bit variant takes its colour as an argument instead of from pen_color, and follows the
    // same pixels as the steep case above.
    indexed.DrawLine8(0, 0, 1, 3, 9);
    EXPECT_EQ(At8(indexed, 0, 1), 9);
    EXPECT_EQ(At8(indexed, 1, 3), 9);
    EXPECT_EQ(At8(indexed, 0, 0), 0);

    CImage soft(40, 20, 16, CImageBase::kSystem);
    soft.pen_color = 0xFFFF;
    soft.DrawSoftLine(0, 0, 10, 1);
    EXPECT_EQ(At(soft, 1, 1), 0xFFFF);     // starts at (1, 1)
    EXPECT_EQ(At(soft, 1, 0), 0x7BEF);     // a neighbour softened half way
    EXPECT_EQ(At(soft, 0, 0), 0);
}

TEST_F(DrawingTest, TrianglesAndTheirWinding)
{
    CImage image(40, 40, 16, CImageBase::kSystem);
    // The apex is at y = 10 and the base at y = 20. The base row is left out, which gives the ten
    // rows 10..19.
    image.FillTriangle16(10, 10, 20, 20, 0, 20, 0xFFFF);
    std::set<int32_t> rows = Rows(Changed(image, 0));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(*rows.begin(), 10);
    EXPECT_EQ(*rows.rbegin(), 19);
    EXPECT_EQ(rows.size(), 10u);

    CImage flat(40, 40, 16, CImageBase::kSystem);
    // All three corners lie on y = 5, so the triangle has no height and nothing is drawn.
    flat.FillTriangle16(0, 5, 10, 5, 20, 5, 0xFFFF);
    EXPECT_TRUE(Changed(flat, 0).empty());

    // 8-bit rows at the image's pitch, whatever its width.
    CImage wide(100, 30, 8, CImageBase::kSystem);
    wide.FillTriangle8(50, 10, 60, 20, 40, 20, 7);
    EXPECT_EQ(At8(wide, 50, 10), 7);
    EXPECT_EQ(At8(wide, 50, 19), 7);
    EXPECT_EQ(At8(wide, 50, 9), 0);
    EXPECT_EQ(At8(wide, 50, 20), 0);

    uint16_t ramp[4] = {0x1111, 0x2222, 0x3333, 0x4444};
    CImage shaded(40, 40, 16, CImageBase::kSystem);
    // Corners run apex, bottom left, bottom right. Unlike FillTriangle16, the base row 20 is
    // drawn. With the three values after the corners at 0, the base pixel takes ramp[0].
    shaded.ShadeTriangle(CPoint{10, 0}, CPoint{0, 20}, CPoint{20, 20}, 0, 0, 0, ramp, 0, 0);
    rows = Rows(Changed(shaded, 0));
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(*rows.begin(), 1);  // the apex row has no width
    EXPECT_EQ(*rows.rbegin(), 20);
    EXPECT_EQ(At(shaded, 10, 20), 0x1111);
    CImage other(40, 40, 16, CImageBase::kSystem);
    // The same corners with the last two swapped: the opposite winding draws nothing.
    other.ShadeTriangle(CPoint{10, 0}, CPoint{20, 20}, CPoint{0, 20}, 0, 0, 0, ramp, 0, 0);
    EXPECT_TRUE(Changed(other, 0).empty());
    // An offset darkens the moved triangle and takes no ramp.
    CImage shadow(40, 40, 16, CImageBase::kSystem);
    shadow.Fill(0xFFFF);
    // The offset moves the base row to y = 24 and the apex to (14, 4), so (14, 24) is darkened
    // while (14, 2) lies above the shadow. White halved per component is 15, 31, 15, which packs
    // to 0x7BEF.
    shadow.ShadeTriangle(CPoint{10, 0}, CPoint{0, 20}, CPoint{20, 20}, 0, 0, 0, nullptr, 4, 4);
    EXPECT_EQ(At(shadow, 14, 24), 0x7BEF);
    EXPECT_EQ(At(shadow, 14, 2), 0xFFFF);
}

TEST_F(DrawingTest, RectangleEffectsAndFloodFills)
{
    CImage image(16, 4, 16, CImageBase::kSystem);
    image.Fill(0xFFFF);
    // Both horizontal edges drop to an even column: 5..9 becomes 4..8 with the right edge
    // excluded, so pixels 4 to 7 change.
    image.DarkenRect(plat::Rect{5, 0, 9, 1});
    Pixels changed = Changed(image, 0xFFFF);
    EXPECT_EQ(changed, (Pixels{{4, 0}, {5, 0}, {6, 0}, {7, 0}}));
    EXPECT_EQ(At(image, 4, 0), 0x7BEF);

    CImage indexed(16, 4, 8, CImageBase::kSystem);
    indexed.Fill8(3);
    // An 8-bit image is left as it was, since its bytes are palette indexes.
    indexed.DarkenRect(plat::Rect{0, 0, 16, 4});
    EXPECT_EQ(At8(indexed, 0, 0), 3);

    image.Fill(0);
    // Full lightening of black gives 31, 62, 31: the lowest green bit stays clear, hence 0xFFDF
    // and not 0xFFFF.
    image.LightenRect(plat::Rect{0, 0, 16, 4}, 31);
    EXPECT_EQ(At(image, 3, 3), 0xFFDF);
    image.Fill(0x0020);
    image.LightenRect(plat::Rect{0, 0, 16, 4}, 0);
    EXPECT_EQ(At(image, 3, 3), 0);  // only the lowest green bit changes

    image.Fill(RgbToPixel16(200, 200, 200));
    // Red halves to 12 with the fraction cut, doubled green is clamped to its maximum of 63, and
    // blue becomes 0.
    image.TintRect(plat::Rect{0, 0, 16, 4}, 0.5f, 2.0f, 0.0f);
    EXPECT_EQ(At(image, 1, 1), uint16_t((12 << 11) | (63 << 5)));
    EXPECT_EQ(At(image, 15, 1), RgbToPixel16(200, 200, 200));  // right edge clamped to width - 1

    // A ring of non-key pixels: only its inside takes the colour.
    CImage ring(12, 12, 16, CImageBase::kSystem);
    ring.ClearToColorKey();
    // Draws the outline of a 7 by 7 square, 24 pixels, around a 5 by 5 inside.
    for (int32_t i = 2; i <= 8; ++i) {
        Set(ring, i, 2, 0);
        Set(ring, i, 8, 0);
        Set(ring, 2, i, 0);
        Set(ring, 8, i, 0);
    }
    ring.FloodFill(5, 5, 0xF800);
    EXPECT_EQ(At(ring, 5, 5), 0xF800);
    EXPECT_EQ(At(ring, 3, 7), 0xF800);
    EXPECT_EQ(At(ring, 0, 0), 0x07E0);
    EXPECT_EQ(At(ring, 10, 5), 0x07E0);
    // The 24 ring pixels plus the 25 filled ones; a leak through the ring would raise the count.
    EXPECT_EQ(Changed(ring, 0x07E0).size(), 24u + 25u);

    // A large region is filled without deep recursion.
    CImage large(1024, 768, 16, CImageBase::kSystem);
    large.ClearToColorKey();
    large.FloodFill(0, 0, 0x1234);
    EXPECT_EQ(At(large, 1023, 767), 0x1234);

    CImage shadowIndex(8, 4, 8, CImageBase::kSystem);
    shadowIndex.Fill8(1);
    shadowIndex.FloodFill8(4, 1, 9);
    EXPECT_EQ(At8(shadowIndex, 4, 3), 9);
    EXPECT_EQ(At8(shadowIndex, 7, 0), 9);
    EXPECT_EQ(At8(shadowIndex, 0, 2), 1);  // the runs never reach column 0
}

}  // namespace
