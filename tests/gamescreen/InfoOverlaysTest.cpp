// The info overlays: the countdown's units of 70 ticks, the arrow's placement beside a point, a
// button or a far province, its end when its button goes down, and the manager that deletes
// finished elements without consuming events.
#include <gtest/gtest.h>

#include <memory>

#include "engine/EventClasses.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/overlays/InfoArrow.h"
#include "gamescreen/overlays/InfoCountdown.h"
#include "gamescreen/overlays/InfoOverlayManager.h"
#include "map/WorldMap.h"
#include "ui/UiFixture.h"

namespace {

class InfoOverlaysTest : public qvtest::UiTest {
protected:
    std::unique_ptr<CKVEvent14> Event(uint16_t type) { return std::make_unique<CKVEvent14>(type, kSystemReceiverId); }
};

TEST_F(InfoOverlaysTest, CountdownCountsUnitsOfSeventyTicks)
{
    Now(1000);
    CInfoCountdown countdown(30, "shown");
    EXPECT_STREQ(countdown.text, "shown");
    EXPECT_EQ(countdown.GetRemaining(), 30);
    Now(1001);
    EXPECT_EQ(countdown.GetRemaining(), 29);
    EXPECT_EQ(countdown.HasExpired(), 0);
    Now(1000 + 2099);
    EXPECT_EQ(countdown.HasExpired(), 0);
    Now(1000 + 2100);
    EXPECT_EQ(countdown.HasExpired(), 1);
    EXPECT_EQ(countdown.GetRemaining(), 0);
    Now(1000 + 2100 + 140);
    EXPECT_EQ(countdown.GetRemaining(), -2);
    CInfoCountdown silent(1, nullptr);
    EXPECT_EQ(silent.text, nullptr);
}

TEST_F(InfoOverlaysTest, ArrowBesideAPointAndItsEnd)
{
    // In the top-right corner the arrow goes left of and below the point.
    CInfoArrow corner(1020, 4, nullptr);
    EXPECT_EQ(corner.HandleEvent(Tick().get()), 0);
    EXPECT_EQ(corner.arrow_x, 1020 - 32);
    EXPECT_EQ(corner.arrow_y, 4 + 32);
    EXPECT_EQ(corner.angle, ArrowAngle(988, 36, 1020, 4));
    // Elsewhere right of and above it, pointing down to the left.
    CInfoArrow middle(500, 400, "Here");
    ASSERT_NE(middle.text_box, nullptr);
    middle.HandleEvent(Tick().get());
    EXPECT_EQ(middle.arrow_x, 532);
    EXPECT_EQ(middle.arrow_y, 368);
    EXPECT_EQ(middle.text_box->x, 564);
    EXPECT_EQ(middle.text_box->y, 336);
    EXPECT_EQ(middle.angle, 225);
    // The removal of the player's info ends it.
    EXPECT_EQ(middle.HandleEvent(Event(_CKVEVT_REMOVE_PLAYER_INFO_).get()), 1);

    // Directions: 0 up, clockwise.
    EXPECT_EQ(ArrowAngle(0, 0, 0, -10), 0);
    EXPECT_EQ(ArrowAngle(0, 0, 10, 0), 90);
    EXPECT_EQ(ArrowAngle(0, 0, 0, 10), 180);
    EXPECT_EQ(ArrowAngle(0, 0, -10, 0), 270);

    // The arrow's picture: the body in colour 5, its shadow shifted by (5, 5) in colour 1.
    CInfoArrow up(500, 400, nullptr);
    up.angle = 0;
    up.Draw(0);
    ASSERT_NE(up.arrow->image, nullptr);
    uint8_t* pixels = up.arrow->image->Lock();
    ASSERT_NE(pixels, nullptr);
    const int32_t pitch = up.arrow->image->pitch;
    EXPECT_EQ(pixels[20 * pitch + 32], 5);
    EXPECT_EQ(pixels[15 * pitch + 37], 1);
    EXPECT_EQ(pixels[2 * pitch + 2], 0);
    up.arrow->image->Unlock();
}

TEST_F(InfoOverlaysTest, ArrowAtAnInterfaceButtonEndsWhenItIsPressed)
{
    qvtest::WriteFile("config/buttons.txt", "press = { id = BUTTON_VIEW_TECH }\n");
    CHumanCountry* savedHuman = HumanCountry;
    CHumanCountry player(1);
    ASSERT_NE(player.interface_buttons, nullptr);
    InterfaceButton* button = player.interface_buttons->GetButton(BUTTON_VIEW_TECH);
    ASSERT_NE(button, nullptr);
    button->SetPosition(380, 4);
    HumanCountry = &player;

    CInfoArrow arrow(-1, -1, nullptr);
    arrow.SetTargetButton(BUTTON_VIEW_TECH);
    const int32_t h = button->GetHeight(), w = button->GetWidth();
    EXPECT_EQ(arrow.HandleEvent(Tick().get()), 0);
    // No room above: one height below, one width right of it.
    ASSERT_GT(h, 4);
    EXPECT_EQ(arrow.arrow_y, 4 + h);
    EXPECT_EQ(arrow.arrow_x, 380 + w);
    button->SetDown();
    EXPECT_EQ(arrow.HandleEvent(Tick().get()), 1);
    HumanCountry = savedHuman;
}

TEST_F(InfoOverlaysTest, FarProvinceArrowIsClampedToTheView)
{
    const CMapRect savedRect = MapViewRect;
    const int32_t savedZoom = MapZoom, savedX = MapOriginX, savedY = MapOriginY;
    MapViewRect = CMapRect{0, 0, 1024, 768};
    MapZoom = 0;
    MapOriginX = 0;
    MapOriginY = 0;
    CInfoArrow arrow(-5, 7);
    EXPECT_EQ(arrow.value, 7);
    arrow.target_centre_x = 100000;
    arrow.target_centre_y = 384;
    EXPECT_EQ(arrow.HandleEvent(Tick().get()), 0);
    EXPECT_EQ(arrow.angle, 90);
    // Clamped to the view's right edge, then kept out of the sidebar's strip on the right.
    EXPECT_EQ(arrow.arrow_x, 1024 - 256);
    EXPECT_EQ(arrow.arrow_y, 384);
    // Near the centre it stands 32 from the target, on the side it comes from.
    arrow.target_centre_x = 612;
    arrow.target_centre_y = 384;
    arrow.HandleEvent(Tick().get());
    EXPECT_EQ(arrow.arrow_x, 612 - 32);
    EXPECT_EQ(arrow.arrow_y, 384);
    MapViewRect = savedRect;
    MapZoom = savedZoom;
    MapOriginX = savedX;
    MapOriginY = savedY;
}

class CFinishingElement : public CInfoElement {
public:
    explicit CFinishingElement(int32_t* deletions) : CInfoElement("test"), deleted(deletions) {}
    ~CFinishingElement() override { ++*deleted; }
    int32_t HandleEvent(CKVEvent* event) override
    {
        (void)event;
        ++events;
        return finish ? 1 : 0;
    }
    int32_t Draw(int32_t) override { ++draws; return 0; }
    int32_t* deleted;
    int32_t events = 0, draws = 0;
    bool finish = false;
};

TEST_F(InfoOverlaysTest, ManagerDeletesFinishedElementsAndNeverConsumes)
{
    int32_t deletions = 0;
    CreateInfoOverlayManager();
    ASSERT_NE(InfoOverlayManager, nullptr);
    auto* staying = new CFinishingElement(&deletions);
    auto* leaving = new CFinishingElement(&deletions);
    leaving->finish = true;
    InfoOverlayManager->Add(staying);
    InfoOverlayManager->Add(leaving);
    EXPECT_EQ(InfoOverlayManager->HandleEvent(Tick().get()), 0);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(InfoOverlayManager->elements.count, 1);
    InfoOverlayManager->Draw(0);
    EXPECT_EQ(staying->draws, 1);
    EXPECT_EQ(staying->events, 1);
    DestroyInfoOverlayManager();
    EXPECT_EQ(InfoOverlayManager, nullptr);
    EXPECT_EQ(deletions, 2);

    // A timed element ends at its tick.
    CInfoArrow timed(10, 10, nullptr);
    timed.SetLifetime(0);
    EXPECT_EQ(timed.HandleEvent(Tick().get()), 1);
}

}  // namespace
