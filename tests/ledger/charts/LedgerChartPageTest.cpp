// The chart page's layout and memory: pies on the two-column grid, legend swatches in the slice
// colour, nothing drawn outside a pie's box, and a fill that starts from no charts.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "ledger/charts/LedgerChartPage.h"
#include "ui/PieChart.h"
#include "ui/UiFixture.h"

namespace {

class LedgerChartPageTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // After the video mode: the pixel format decides the values.
        white = RgbToPixel16(255, 255, 255);
        red = RgbToPixel16(200, 100, 100);
        blue = RgbToPixel16(100, 100, 200);
        // The 16-bit format drops low bits, so different colours could become the same value. If
        // they did, the pixel checks below would pass without proving anything.
        ASSERT_NE(red, blue);
        ASSERT_NE(red, white);
    }
    uint16_t white = 0, red = 0, blue = 0;

    void DrawOnWhite(CLedgerChartPage& page)
    {
        // White goes on first, so any other value found later was painted by the page.
        CScreen::backBuffer->Fill(white);
        page.Draw(0);
    }
    uint16_t Back(int32_t x, int32_t y) { return At(*CScreen::backBuffer, x, y); }
};

TEST_F(LedgerChartPageTest, ChartsStandOnTheGridWithSwatchesInTheirColours)
{
    CLedgerChartPage page("Upkeep");
    for (int32_t i = 0; i < 4; ++i) {
        // Indexes are handed out from 0 in the order of the calls, and AddSlice uses them to find
        // its chart.
        EXPECT_EQ(page.AddChart("chart"), i);
        page.AddSlice(i, "red", 1.0f, red);
        page.AddSlice(i, "blue", 1.0f, blue);
    }
    page.AddSlice(4, "none", 1.0f, red);  // no such chart: nothing happens
    page.AddSlice(-1, "none", 1.0f, red);
    page.Fill();
    DrawOnWhite(page);

    // Columns are 400 pixels apart and rows 280, filled left to right and then down: chart 3
    // stands at 200 + 400, 120 + 280.
    const std::pair<int32_t, int32_t> corners[4] = {{200, 120}, {600, 120}, {200, 400}, {600, 400}};
    for (int32_t i = 0; i < 4; ++i) {
        const auto [x, y] = corners[i];
        EXPECT_EQ(CLedgerChartPage::ChartX(i), x);
        EXPECT_EQ(CLedgerChartPage::ChartY(i), y);
        ASSERT_EQ(page.charts[size_t(i)]->legend.size(), 2u) << i;
        // The pie's box starts 25 pixels under the chart's corner and is 200 wide, so its centre
        // is at x + 100, top + 100. Two equal slices split it into a right half, tested at x +
        // 150, and a left half, tested at x + 50.
        const int32_t top = y + 25;
        EXPECT_EQ(Back(x + 150, top + 100), red) << "the first slice, clockwise from the top: chart " << i;
        EXPECT_EQ(Back(x + 50, top + 100), blue) << i;
        // The swatches: 16 x 16 discs on the legend lines, 20 apart.
        EXPECT_EQ(Back(x + 218, top + 8), red) << i;
        EXPECT_EQ(Back(x + 218, top + 28), blue) << i;
        EXPECT_EQ(page.charts[size_t(i)]->legend[1]->colour, blue);
        // Nothing of the pie outside its 200 x 200 box: the gap before the swatches and the row below.
        for (int32_t py = top; py < top + 200; ++py)
            for (int32_t px = x + 200; px < x + 210; ++px)
                ASSERT_EQ(Back(px, py), white) << px << "," << py;
        for (int32_t px = x; px < x + 200; ++px)
            ASSERT_EQ(Back(px, top + 200), white) << px;
        for (int32_t px = x - 10; px < x; ++px)
            ASSERT_EQ(Back(px, top + 100), white) << px;
    }
}

TEST_F(LedgerChartPageTest, AllZeroSlicesDrawAnEmptyPieWithItsLegend)
{
    CLedgerChartPage page("Upkeep");
    const int32_t c = page.AddChart("nothing");
    page.AddSlice(c, "army 0", 0.0f, red);
    page.AddSlice(c, "navy 0", 0.0f, blue);
    page.Fill();
    DrawOnWhite(page);
    int32_t painted = 0;
    // This is the pie's box of chart 0: x from 200 to 399, y from 120 + 25 = 145 to 344. With a
    // total of 0 no slice has a share to draw, so not one pixel may change.
    for (int32_t py = 145; py < 345; ++py)
        for (int32_t px = 200; px < 400; ++px)
            painted += Back(px, py) != white;
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(Back(418, 153), red) << "the legend still lists the slice";
    EXPECT_EQ(Back(418, 173), blue);
}

TEST_F(LedgerChartPageTest, ClearDropsEveryChartSoTheNextFillShowsOnlyItsOwn)
{
    CLedgerChartPage page("Upkeep");
    for (int32_t i = 0; i < 3; ++i)
        page.AddSlice(page.AddChart("old"), "red", 1.0f, red);
    page.Fill();
    page.Clear();
    EXPECT_TRUE(page.charts.empty());
    page.AddSlice(page.AddChart("new"), "blue", 1.0f, blue);
    EXPECT_EQ(page.AddChart("second"), 1) << "indexes start again from 0";
    page.Fill();
    DrawOnWhite(page);
    // The middle of chart 0's pie, 200 + 100 and 145 + 100; a single slice fills the whole circle.
    EXPECT_EQ(Back(300, 245), blue);
    int32_t redLeft = 0;
    // The area covers all three grid places used by the first fill, pies and swatches alike, so a
    // chart left over at place 1 or 2 would be found too.
    for (int32_t py = 100; py < 700; ++py)
        for (int32_t px = 150; px < 1000; ++px)
            redLeft += Back(px, py) == red;
    EXPECT_EQ(redLeft, 0) << "no chart of the first fill survives";
    // A null event must be answered without being read.
    EXPECT_EQ(page.HandleEvent(nullptr), 0);
    EXPECT_EQ(page.OnClick(300, 245), 0) << "the page takes no clicks";
}

}  // namespace
