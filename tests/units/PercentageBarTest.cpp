// The percentage bar's painted rows and the battle bar's split and marker.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/Image.h"
#include "units/PercentageBar.h"

namespace {

// Coloured pixels and the last painted column of a row.
struct RowCount {
    int32_t coloured = 0;
    int32_t painted = 0;
};

RowCount CountRow(CPercentageBar& bar, int32_t row, uint8_t colour)
{
    RowCount r;
    uint8_t* p = bar.image->Lock();
    for (int32_t x = 0; x < bar.width; ++x) {
        const uint8_t v = p[row * bar.image->pitch + x];
        r.coloured += v == colour;
        if (v == colour || v == bar.background)
            ++r.painted;
    }
    bar.image->Unlock();
    return r;
}

TEST(PercentageBarTest, FillsInsideTheBorderAndNeverPastTheRow)
{
    const struct {
        int32_t width, height, border, value;
        int32_t coloured, painted;
    } cases[] = {
        {44, 7, 2, 0, 2, 40},      // 0 still shows 2 pixels
        {44, 7, 2, 100, 40, 40},   // 100 paints width - 4
        {44, 7, 2, 250, 40, 40},   // clamped to 100
        {44, 7, 2, -5, 2, 40},     // clamped to 0
        {44, 7, 2, 50, 20, 40},
        {44, 9, 3, 100, 38, 38},   // border 3: at most width - 6
        {4, 7, 2, 0, 0, 0},        // no room inside the border
    };
    for (const auto& c : cases) {
        CPercentageBar bar(c.width, c.height, c.border);
        bar.SetValue(c.value, 77);
        const RowCount inner = CountRow(bar, c.border, 77);
        EXPECT_EQ(inner.coloured, c.coloured) << c.width << " " << c.border << " " << c.value;
        EXPECT_EQ(inner.painted, c.painted) << c.width << " " << c.border << " " << c.value;
        EXPECT_EQ(CountRow(bar, c.border - 1, 77).painted, 0) << "the border row stays";
        EXPECT_EQ(CountRow(bar, c.height - c.border, 77).painted, 0) << "the bottom border row stays";
    }
    CPercentageBar flat(44, 4, 2);  // border not below height - border: nothing painted
    flat.SetValue(50, 77);
    EXPECT_EQ(CountRow(flat, 2, 77).painted, 0);
}

TEST(PercentageBarTest, BattleBarKeepsAStripOfBAndTheMarkerInside)
{
    LoadBattleProgressPictures();  // without the files each is the dummy picture
    CBattleProgressBar bar;
    const int32_t w = bar.image->width;
    for (float f : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f}) {
        bar.SetProgress(f);
        EXPECT_GE(bar.split, 0);
        EXPECT_LE(bar.split, w - 1) << f;
        EXPECT_GE(bar.marker_x, 0) << f;
        EXPECT_LT(bar.marker_x, w) << f;
    }
    bar.SetProgress(1.0f);
    EXPECT_EQ(bar.split, std::min(static_cast<int32_t>(static_cast<float>(w) * 0.9999f), w - 1));
    FreeBattleProgressPictures();
}

}  // namespace
