// The minimap: its point conversions, its clicks, the day band and the frame of the view.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "map/Minimap.h"
#include "map/WorldMap.h"

namespace {

class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = CScreen::backBuffer;
        back = new CImage(1024, 768, 16, CImageBase::kSystem);
        CScreen::backBuffer = back;
        // Every pixel different, so a restore that misses one shows.
        uint8_t* p = back->Lock();
        for (int32_t y = 0; y < back->height; ++y)
            for (int32_t x = 0; x < back->width; ++x)
                reinterpret_cast<uint16_t*>(p + y * back->pitch)[x] = static_cast<uint16_t>(x * 7 + y * 13);
        back->Unlock();
        before = Pixels();
    }
    void TearDown() override
    {
        CScreen::backBuffer = saved;
        delete back;
    }
    std::vector<uint16_t> Pixels()
    {
        std::vector<uint16_t> out;
        uint8_t* p = back->Lock();
        for (int32_t y = 0; y < back->height; ++y)
            for (int32_t x = 0; x < back->width; ++x)
                out.push_back(reinterpret_cast<uint16_t*>(p + y * back->pitch)[x]);
        back->Unlock();
        return out;
    }
    uint16_t At(const std::vector<uint16_t>& pixels, int32_t x, int32_t y) { return pixels[y * 1024 + x]; }
    static int32_t Click(CMinimap& m, uint16_t type, int32_t x, int32_t y)
    {
        CInputEvent e(type, CObjectId());
        e.Fill(0, 0, x, y);
        return m.HandleEvent(&e);
    }

    CImage* saved = nullptr;
    CImage* back = nullptr;
    std::vector<uint16_t> before;
};

TEST_F(MinimapTest, PointsClicksAndBand)
{
    CMinimap m(224, 86);
    EXPECT_FLOAT_EQ(m.scale_x, 224 * 3.3399017e-5f);
    CPoint p;
    m.GetPosition(&p);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 660);
    const struct {
        int32_t mapX, mapY, miniX, miniY, backX, backY;
    } points[] = {
        {0, 0, 8, 660, 0, 0},
        {29952, 11520, 232, 746, 29952, 11520},
        {133, 133, 8, 660, 0, 0},                // divisions toward zero
        {14976, 5760, 120, 703, 14976, 5760},
    };
    for (const auto& c : points) {
        m.MapToMinimap(&p, c.mapX, c.mapY);
        EXPECT_EQ(p.x, c.miniX) << c.mapX;
        EXPECT_EQ(p.y, c.miniY) << c.mapY;
        m.MinimapToMap(&p, c.miniX, c.miniY);
        EXPECT_EQ(p.x, c.backX) << c.mapX;
        EXPECT_EQ(p.y, c.backY) << c.mapY;
    }
    EXPECT_TRUE(m.Contains(8 + 224, 660 + 86));
    EXPECT_FALSE(m.Contains(7, 700));

    // One pixel right of the edge: a press taken, a release not.
    EXPECT_EQ(Click(m, _CKVEVT_MOUSELBDOWN_, 8 + 224, 700), 3);
    EXPECT_EQ(Click(m, _CKVEVT_MOUSELBHELD_, 8 + 224, 700), 3);
    EXPECT_EQ(Click(m, _CKVEVT_MOUSELBUP_, 8 + 224, 700), 0);
    EXPECT_EQ(Click(m, _CKVEVT_MOUSELBDOWN_, 8 + 225, 700), 0);
    EXPECT_EQ(Click(m, _CKVEVT_MOUSEMOVE_, 100, 700), 0);
    // A release inside centres the map there.
    const uint32_t generation = MapGeneration;
    EXPECT_EQ(Click(m, _CKVEVT_MOUSELBUP_, 8 + 112, 660 + 43), 3);
    EXPECT_GT(MapGeneration, generation);
    m.visible = 0;
    EXPECT_EQ(Click(m, _CKVEVT_MOUSELBUP_, 8 + 112, 660 + 43), 0);

    // The band: x 8 at hour 0, width / 24 further left each hour; 30 higher at midsummer.
    EXPECT_EQ(m.DayOverlayPosition(0, 0).x, 8);
    EXPECT_EQ(m.DayOverlayPosition(5, 0).x, 8 - 9 * 5);
    EXPECT_EQ(m.DayOverlayPosition(0, 0).y, 660 + 20 - 25);
    EXPECT_EQ(m.DayOverlayPosition(0, 11).y, m.DayOverlayPosition(0, 0).y);
    EXPECT_EQ(m.DayOverlayPosition(0, 5).y, m.DayOverlayPosition(0, 0).y - 30);
    EXPECT_EQ(m.DayOverlayPosition(0, 6).y, m.DayOverlayPosition(0, 0).y - 30);
}

TEST_F(MinimapTest, FrameWrapsAndIsPutBack)
{
    CMinimap m(224, 86);
    // A view in the middle: a closed white rectangle, nothing white elsewhere.
    m.DrawViewFrame(14976, 5760, 0, 1024, 736);
    std::vector<uint16_t> now = Pixels();
    const int32_t cx = static_cast<int32_t>(14976 * m.scale_x) + 8;
    const int32_t hw = static_cast<int32_t>(1024 * m.scale_x * 0.5f);
    EXPECT_EQ(At(now, cx - hw, 703), 0xFFFF);
    EXPECT_EQ(At(now, cx + hw, 703), 0xFFFF);
    EXPECT_EQ(At(now, cx, 703), At(before, cx, 703));
    EXPECT_GT(m.saved_bytes, 0);

    // Centred at x 100: the left side is open at the minimap's edge and the rest continues at the right.
    m.DrawViewFrame(100, 5760, 0, 1024, 736);
    now = Pixels();
    const int32_t c = static_cast<int32_t>(100 * m.scale_x) + 8;
    EXPECT_LT(c - hw, 8);
    EXPECT_EQ(At(now, 8, 703), At(before, 8, 703)) << "no side at the wrap";
    EXPECT_EQ(At(now, c + hw, 703), 0xFFFF);
    const int32_t top = m.frame_y0;
    EXPECT_EQ(At(now, 224 + 6, top), 0xFFFF) << "the top continues at the right edge";
    EXPECT_EQ(At(now, 224 + 6 - (8 - (c - hw)), 703), 0xFFFF) << "the far side of the continued part";
    // The first frame is gone: every pixel outside the second frame is the map's again.
    for (int32_t y = 0; y < 768; ++y) {
        for (int32_t x = 0; x < 1024; ++x) {
            if (At(now, x, y) != 0xFFFF) {
                ASSERT_EQ(At(now, x, y), At(before, x, y)) << x << "," << y;
            }
        }
    }
    m.RestoreUnderFrame();
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(m.saved_bytes, -1);

    // A huge view never writes past the saved pixels' room, and nothing is drawn while hidden.
    m.DrawViewFrame(14976, 5760, 3, 30000, 12000);
    EXPECT_LE(m.saved.size(), size_t(224 * 86));
    m.RestoreUnderFrame();
    m.visible = 0;
    m.DrawViewFrame(14976, 5760, 0, 1024, 736);
    EXPECT_EQ(Pixels(), before);
}

}  // namespace
