// What the map draws over its picture: movement arrows across the seam, their growth and their
// repairs; terrain decorations placed through the view; map sprites' wide-picture box and fading.
#include <cmath>
#include <memory>
#include <string>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "graphics/ArrowPath.h"
#include "graphics/DrawList.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/LandscapeSprite.h"
#include "graphics/MapSprite.h"
#include "map/WorldMap.h"
#include "support/TempDir.h"

namespace {

class Tick {
public:
    explicit Tick(uint32_t ticks) : event_(block_, sizeof block_)
    {
        event_.SetType(_CKVEVT_TICK_ANIMATIONS_);
        event_.SetU32(14, ticks);
    }
    CKVEvent* get() { return &event_; }

private:
    uint8_t block_[18] = {};
    CKVEvent event_;
};

class MapGraphicsTest : public qvtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        DrawList = new CDrawList();
        SetMapViewRect(0, 16, 1024, 752);
        MapZoom = 0;
        CenterMapView(512, 400);
    }
    void TearDown() override
    {
        delete DrawList;
        DrawList = nullptr;
        MapZoom = 0;
        MapDisplayFlags = 0;
        SetMapViewRect(0, 0, 0, 0);
        CenterMapView(0, 0);
        ScreenTest::TearDown();
    }
};

TEST_F(MapGraphicsTest, ArrowsCrossTheSeamGrowAndShorten)
{
    CArrowPath seam(nullptr);
    seam.AddPoint(CPoint{29900, 300}, 1);
    seam.AddPoint(CPoint{50, 300}, 1);
    seam.Build();
    ASSERT_EQ(seam.total_steps, 12);
    EXPECT_EQ(seam.steps[0].sx, 29910);            // t = 0.1 of +102, the short way
    EXPECT_EQ(seam.steps[11].sx, 29900 + 103);     // t = 1.0167
    EXPECT_EQ(seam.steps[5].ay - seam.steps[5].by, 24);  // 12 either side, square to the move

    CArrowPath path(nullptr);
    for (int32_t x : {100, 220, 340, 460})
        path.AddPoint(CPoint{x, 300}, 1);
    path.Build();
    ASSERT_EQ(path.total_steps, 36);
    path.Show(1);
    EXPECT_EQ(path.revealed_steps, 1);
    ASSERT_EQ(DrawList->entries.size(), 1u);
    EXPECT_EQ(DrawList->entries[0].depth, 350);
    EXPECT_EQ(path.Draw(0), 0);  // one step revealed: nothing yet
    for (int i = 0; i < 40; ++i)
        DrawList->HandleEvent(Tick(1).get());
    EXPECT_EQ(path.revealed_steps, 36);
    path.revealed_steps = 5;
    path.RemoveFirstPoint();
    EXPECT_EQ(path.revealed_steps, 1);
    EXPECT_EQ(path.total_steps, 24);
    path.Hide();
    EXPECT_TRUE(DrawList->entries.empty());
    path.Clear();
    path.RemoveFirstPoint();  // empty: nothing
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(MapGraphicsTest, ArrowsDrawWithShadowAndSurviveRepeatedPoints)
{
    LoadArrowRamps();
    for (int i = 0; i < 256; ++i)
        ArrowDarkRamps[0][i] = 0xF81F;  // magenta: easy to tell
    CScreen::backBuffer->Fill(0xFFFF);
    CArrowPath path(nullptr);
    path.AddPoint(CPoint{612, 400}, 1);  // screen (612, 384)
    path.AddPoint(CPoint{812, 400}, 1);
    path.Build();
    path.Show(0);
    path.Draw(0);
    EXPECT_EQ(At(*CScreen::backBuffer, 712, 384), 0xF81F);  // on the arrow
    EXPECT_EQ(At(*CScreen::backBuffer, 712, 400), 0x7BEF);  // its shadow below, white halved
    EXPECT_EQ(At(*CScreen::backBuffer, 712, 430), 0xFFFF);

    // Equal waypoints: the samples meet, the normal is kept, no NaN reaches an int.
    CArrowPath still(nullptr);
    still.AddPoint(CPoint{700, 300}, 1);
    still.AddPoint(CPoint{700, 300}, 1);
    still.AddPoint(CPoint{700, 300}, 1);
    still.Build();
    still.Show(0);
    EXPECT_EQ(still.Draw(0), 0);
    for (int32_t i = 0; i < still.total_steps; ++i)
        EXPECT_EQ(still.steps[i].sx, 700);
    still.UpdateProgress(3);
    EXPECT_EQ(still.progress, 0);  // no unit, no span
}

TEST_F(MapGraphicsTest, DecorationsWrapRoundTheMapAndTakeTheirTerrain)
{
    std::vector<std::vector<uint8_t>> rows(4, std::vector<uint8_t>(4, 9));
    qvtest::WriteFile("gfx/map/landscape/Plains0.bmp", qvtest::MakeBmp8(4, rows));
    qvtest::WriteFile("gfx/map/landscape/Mountain0.bmp", qvtest::MakeBmp8(4, rows));
    qvtest::WriteFile("gfx/palette/decoration test.bmp", qvtest::MakeBmp8(1, {{0}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF0000}));

    CLandscapeSprite mountain;
    mountain.SetTerrain(2, 0);
    EXPECT_STREQ(mountain.image->key, "gfx\\map\\landscape\\Mountain0.bmp");
    EXPECT_STREQ(mountain.GetPalette()->name, "mountain_palette.bmp");
    CLandscapeSprite urban;
    urban.SetTerrain(7, 0);
    EXPECT_STREQ(urban.image->key, "gfx\\dummy.bmp");

    CenterMapView(28992 + 512, 400);
    ASSERT_EQ(MapOriginX, 28992);
    CLandscapeSprite field;
    field.SetTerrain(0, 0);
    field.SetPalette(GetPalette("decoration test.bmp"));  // the terrain's own may be loaded already
    field.SetOrigin(0, 0);
    field.SetPosition(2, 300);
    field.SetClipRect(0, 0, 1024, 768);
    CScreen::backBuffer->Fill(0);
    field.DrawOnMap(0);
    CPoint at;
    MapToViewPosition(2, 300, &at);
    EXPECT_EQ(at.x, 962);  // more than half a map left of the view: one map width right
    EXPECT_EQ(At(*CScreen::backBuffer, 962, 16 + at.y), 0xF800);
    EXPECT_EQ(At(*CScreen::backBuffer, 961, 16 + at.y), 0);
    MapZoom = 5;
    field.DrawOnMap(0);
    EXPECT_EQ(field.image->zoom, 4);
}

TEST_F(MapGraphicsTest, WideMapSpritesUseTheFiftyPixelBoxAndFadingPicturesGo)
{
    qvtest::WriteFile("gfx/wide.bmp", qvtest::MakeBmp24(64, 20, 0x808080));
    qvtest::WriteFile("gfx/narrow.bmp", qvtest::MakeBmp24(40, 20, 0x808080));
    UnitSpriteFilesEnabled = false;
    {
        CMapSprite wide("gfx\\wide.bmp");
        wide.sprite->SetOrigin(32, 10);
        wide.SetPosition(612, 400);  // screen (612, 384)
        // a = 32 * 5000 / 64 / 100 = 25, b = 10: the box starts at screen (587, 374).
        EXPECT_TRUE(wide.HitTest(587, 380));
        EXPECT_TRUE(wide.HitTest(636, 393));
        EXPECT_FALSE(wide.HitTest(637, 380));  // inside the picture, outside the box
        EXPECT_FALSE(wide.HitTest(586, 380));
        CMapSprite narrow("gfx\\narrow.bmp");
        narrow.sprite->SetOrigin(16, 24);
        narrow.SetPosition(612, 400);
        EXPECT_TRUE(narrow.HitTest(612 - 16, 384 - 24));  // origin (16, 24) sits on the position
        EXPECT_FALSE(narrow.HitTest(612 - 17, 384 - 24));

        CFadingUnitPicture fading(narrow, 0);
        fading.duration = 180;
        EXPECT_EQ(fading.HandleEvent(Tick(90).get()), 0);
        EXPECT_EQ(fading.sprite->alpha, 16);
        EXPECT_EQ(fading.HandleEvent(Tick(89).get()), 0);
        EXPECT_EQ(fading.HandleEvent(Tick(1).get()), 1);  // the tick that reaches 180
        EXPECT_EQ(fading.sprite->alpha, 0);
    }
    FreeSpriteCache();
    UnitSpriteFilesEnabled = true;
}

}  // namespace
