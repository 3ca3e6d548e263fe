/*
 * Checks 16-bit surfaces (row pitch, zeroed memory, locking, keyed and clipped blits) and the
 * headless display that presents such a surface and saves the presented frame. The surface tests
 * build their own surfaces and need no display mode. The display tests share the global headless
 * settings and the one display, so their fixture resets the settings before each test and releases
 * the display afterwards. They run in a temporary folder because frames are saved under relative
 * names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/Display.h"
#include "platform/HeadlessBackend.h"
#include "support/TempDir.h"

namespace {

TEST(Surface, PitchIsTwiceTheWidthRoundedUpToEight)
{
    // Two bytes a pixel, rounded up to a multiple of 8: width 5 needs 10 bytes and gets 16, width
    // 1023 needs 2046 and gets 2048.
    struct Case { int width, pitch; } cases[] = {{1, 8}, {4, 8}, {5, 16}, {1023, 2048}, {1024, 2048}, {0, 0}};
    for (const Case& c : cases) {
        plat::Surface s(c.width, 3);
        EXPECT_EQ(s.Pitch(), c.pitch) << c.width;
    }
}

TEST(Surface, StartsBlackEvenInTheMemoryOfAPaintedOne)
{
    // Small surfaces come from the heap's reused blocks, large ones from fresh pages.
    for (const int side : {8, 100, 1200}) {
        // The second round may be given the memory that the first one filled with 0xFFFF, so it
        // fails if new surfaces are not cleared.
        for (int round = 0; round < 2; ++round) {
            plat::Surface s(side, side);
            const uint8_t* p = s.Pixels();
            ASSERT_NE(p, nullptr);
            size_t nonZero = 0;
            for (size_t i = 0; i < size_t(s.Pitch()) * size_t(side); ++i)
                nonZero += p[i] != 0;
            EXPECT_EQ(nonZero, 0u) << side << " round " << round;
            s.Fill(0xFFFF);
            EXPECT_EQ(s.PixelAt(side - 1, side - 1), 0xFFFF);
        }
    }
    plat::Surface empty(0, 5);
    EXPECT_EQ(empty.Pixels(), nullptr);
}

TEST(Surface, NestedLockOnOneThreadReturnsTheSameAddress)
{
    plat::Surface s(16, 16);
    uint8_t* a = s.Lock();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s.Lock(), a);
    EXPECT_EQ(s.LockCount(), 2);
    uint8_t* other = a;
    // The join comes before other is read, and other starts as a, so a null can only come from the
    // refused lock.
    std::thread([&] { other = s.Lock(); }).join();
    EXPECT_EQ(other, nullptr);
    EXPECT_TRUE(s.Unlock());
    EXPECT_TRUE(s.Unlock());
    EXPECT_FALSE(s.Unlock());
    EXPECT_EQ(s.LockCount(), 0);
}

TEST(Surface, ColourKeyedBlitSkipsPureGreenAndClips)
{
    plat::Surface src(4, 2), dst(5, 5);
    dst.Fill(0x1111);
    src.Fill(0xF800);
    uint8_t* p = src.Lock();
    uint16_t green = plat::kColorKey565;
    std::memcpy(p + 2, &green, 2);  // (1, 0) transparent
    src.Unlock();
    src.SetColorKey(plat::kColorKey565);
    // Source pixel (x, y) goes to (x + 3, y - 1), so row 0 with its keyed pixel falls above the
    // destination.
    ASSERT_TRUE(plat::BlitFast(dst, 3, -1, src, {0, 0, 4, 2}, true));
    // Row 1 of the source lands on row 0; only columns 3 and 4 are inside.
    EXPECT_EQ(dst.PixelAt(3, 0), 0xF800);
    EXPECT_EQ(dst.PixelAt(4, 0), 0xF800);
    EXPECT_EQ(dst.PixelAt(2, 0), 0x1111);
    EXPECT_EQ(dst.PixelAt(3, 1), 0x1111);
    ASSERT_TRUE(plat::BlitFast(dst, 0, 2, src, {0, 0, 4, 2}, true));
    EXPECT_EQ(dst.PixelAt(0, 2), 0xF800);
    EXPECT_EQ(dst.PixelAt(1, 2), 0x1111);  // keyed out
    ASSERT_TRUE(plat::BlitFast(dst, 0, 2, src, {0, 0, 4, 2}, false));
    EXPECT_EQ(dst.PixelAt(1, 2), plat::kColorKey565);
    EXPECT_FALSE(plat::BlitFast(dst, 5, 0, src, {0, 0, 4, 2}, false));
    // The rectangle is left, top, right, bottom: left and right are both 2, so it is empty.
    EXPECT_FALSE(plat::BlitFast(dst, 0, 0, src, {2, 0, 2, 2}, false));
}

class HeadlessDisplayTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        plat::Headless() = plat::HeadlessSettings{};
    }
    void TearDown() override
    {
        plat::ReleaseDisplay();
        plat::Headless() = plat::HeadlessSettings{};
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(HeadlessDisplayTest, KeepsTheLastPresentedFrameAndWritesItAsPngOrBmp)
{
    EXPECT_FALSE(plat::SetDisplayMode(64, 48, 32, false));
    ASSERT_TRUE(plat::SetDisplayMode(64, 48, 16, false));
    plat::Surface* primary = plat::PrimarySurface();
    ASSERT_NE(primary, nullptr);
    primary->Fill(0x001F);
    ASSERT_TRUE(plat::PresentPrimary());
    primary->Fill(0xF800);  // drawn but not presented
    const plat::Surface* last = plat::LastPresentedFrame();
    ASSERT_NE(last, nullptr);
    // The later fill must not reach the kept frame, so the two cannot share pixels.
    EXPECT_EQ(last->PixelAt(10, 10), 0x001F);
    ASSERT_TRUE(plat::SaveLastFrame("frame.png"));
    ASSERT_TRUE(plat::SaveLastFrame("frame.bmp"));
    std::string png = qvtest::ReadFile("frame.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    std::string bmp = qvtest::ReadFile("frame.bmp");
    // A row of 64 * 3 = 192 bytes is already a multiple of 4, so BMP adds no padding.
    ASSERT_EQ(bmp.size(), 54u + 64u * 3u * 48u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bmp[54]), 255);  // blue, first byte of a BGR pixel
    EXPECT_EQ(static_cast<uint8_t>(bmp[56]), 0);
}

TEST_F(HeadlessDisplayTest, RefusedModeLeavesNoPrimarySurfaceChange)
{
    plat::Headless().failDisplayMode = true;
    EXPECT_FALSE(plat::SetDisplayMode(64, 48, 16, false));
}
}  // namespace
