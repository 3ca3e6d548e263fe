// The game screen's mouse on the sample world, as raw input drives it: the wheel zooms the map both
// ways, the screen edge scrolls it, and a tooltip goes once the mouse leaves what it describes, on
// the map and on a page that covers the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gamescreen/InterfaceButtonSet.h"
#include "support/GameStartFixture.h"

namespace {

class HumanScreenInputTest : public qvtest::GameStartFixture {
protected:
    static bool TooltipDrawn(const CHumanCountry& human) { return human.tooltip_drawn[2] > 0 && human.tooltip_drawn[3] > 0; }
    /** The pixels of the rectangle (x, y, width, height) that differ from the map's view image. */
    static int32_t OffTheViewIn(const int32_t* r)
    {
        const plat::Surface& back = *CScreen::backBuffer->surface;
        const CImage& view = *MapViewImage;
        int32_t off = 0;
        for (int32_t y = r[1]; y < r[1] + r[3]; ++y)
            for (int32_t x = r[0]; x < r[0] + r[2]; ++x)
                off += back.PixelAt(x, y) !=
                               view.surface->PixelAt((x + view.origin_x) % view.width, (y + view.origin_y) % view.height)
                           ? 1
                           : 0;
        return off;
    }
};

TEST_F(HumanScreenInputTest, TheWheelZoomsBothWaysOverTheMapAndTheEdgeScrolls)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    Turns(1);
    const int32_t start = MapZoom;
    ASSERT_LT(start, 2);
    // Each line: where the mouse is, the notches, the zoom after it (towards the user is out).
    struct Turn {
        int32_t x, y, notches, zoom;
    };
    const Turn turns[] = {{600, 400, -1, start + 1}, {600, 400, -1, start + 2}, {600, 400, 1, start + 1},
                          {120, 400, -1, start + 1},  // over the sidebar the wheel leaves the map
                          {600, 400, 1, start}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y) + " " + std::to_string(t.notches));
        PlayInput("0 move " + std::to_string(t.x) + " " + std::to_string(t.y) + "\n1 wheel " +
                      std::to_string(t.notches) + "\n",
                  3);
        EXPECT_EQ(MapZoom, t.zoom);
    }

    // The mouse on the right edge moves the view east each frame, one step of the zoom; off the
    // edge it stays.
    MoveMouseTo(600, 400);
    const int32_t still = MapCenterX;
    Turns(2);
    EXPECT_EQ(MapCenterX, still);
    MoveMouseTo(1023, 400);
    const int32_t before = MapCenterX;
    Turns(3);
    EXPECT_GE(MapCenterX - before, 3 * (32 << MapZoom));
    MoveMouseTo(600, 400);
    const int32_t after = MapCenterX;
    Turns(2);
    EXPECT_EQ(MapCenterX, after);
}

TEST_F(HumanScreenInputTest, ATooltipGoesWhenTheMouseLeavesWhatItDescribes)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    Turns(1);
    // A province of the open map has its title at once.
    MoveMouseTo(600, 400);
    Turns(1);
    ASSERT_TRUE(TooltipDrawn(*human)) << "the province's tooltip";
    const int32_t onMap[4] = {human->tooltip_drawn[0], human->tooltip_drawn[1], human->tooltip_drawn[2],
                              human->tooltip_drawn[3]};
    ASSERT_GT(OffTheViewIn(onMap), onMap[2] * onMap[3] / 2) << "the tooltip covers the map there";
    // The sidebar's empty lower part describes nothing: the tooltip is gone from the frame, and
    // the map where it stood is the map again (but for a symbol or two).
    MoveMouseTo(100, 600);
    Turns(1);
    EXPECT_FALSE(TooltipDrawn(*human));
    EXPECT_LT(OffTheViewIn(onMap), onMap[2] * onMap[3] / 20) << "no stale tooltip over the map";

    // A page that covers the screen: the button's tooltip while the mouse is on it, and none once
    // the mouse rests on the page, whose background covers where the tooltip stood.
    const InterfaceButton* tech = human->interface_buttons->GetButton(BUTTON_VIEW_TECH);
    ASSERT_NE(tech, nullptr);
    ClickAt(tech->x + tech->GetWidth() / 2, tech->y + tech->GetHeight() / 2, true);
    ASSERT_EQ(human->sidebar_page, 16u);
    Turns(1);
    ASSERT_TRUE(TooltipDrawn(*human)) << "the button's tooltip";
    const int32_t tip[4] = {human->tooltip_drawn[0], human->tooltip_drawn[1], human->tooltip_drawn[2],
                            human->tooltip_drawn[3]};
    MoveMouseTo(500, 500);
    Turns(1);
    EXPECT_FALSE(TooltipDrawn(*human));
    // The research page's own background, where the mouse rests, stands where the tooltip stood.
    const plat::Surface& back = *CScreen::backBuffer->surface;
    const uint16_t background = back.PixelAt(500, 500);
    EXPECT_EQ(background, RgbToPixel16(44, 50, 58)) << "the research page's background";
    int32_t stale = 0;
    for (int32_t y = std::max(tip[1], 110); y < tip[1] + tip[3]; ++y)
        for (int32_t x = tip[0]; x < tip[0] + tip[2]; ++x)
            stale += back.PixelAt(x, y) != background ? 1 : 0;
    EXPECT_EQ(stale, 0) << "the page's background where the tooltip stood";
}

}  // namespace
