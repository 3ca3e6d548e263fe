// Buttons driven as the mouse and the keyboard would: press, click, spring-back, repeat pulses,
// hover token, shortcut, disabled and parked buttons, and the click sound.
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/StartupSettings.h"
#include "graphics/DirectSound.h"
#include "platform/Audio.h"
#include "platform/Timer.h"
#include "support/SoundFiles.h"
#include "ui/UiFixture.h"
#include "ui/WindowManager.h"

namespace {

// Counts the two callbacks, so a test can tell one call from several, which the button's flags
// cannot show.
class CCountingButton : public CButton {
public:
    using CButton::CButton;
    void OnPressed() override { ++pressed; }
    void OnReleased() override { ++released; }
    int pressed = 0, released = 0;
};

// Gives each test a real sound object with two effects loaded and timers that do not follow the
// real clock, so sounds and pulses can be checked exactly.
class ButtonTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The strip is 80 pixels wide and gives frames 20 wide; the hit points in the tests rest
        // on that width.
        qvtest::WriteFile("gfx/interface/testbutton.bmp", qvtest::MakeBmp24(80, 10, 0x8080C0));
        qvtest::WriteFile("sfx/click.wav", qvtest::MakeWave({}));
        qvtest::WriteFile("sfx/own.wav", qvtest::MakeWave({}));
        plat::UseVirtualTimers(true);
        plat::audio::SetHeadlessOutputFile("");
        // The switch is a global that outlives the test, so its value is kept here and put back in
        // TearDown.
        savedSwitch_ = SoundEffectsEnabled;
        SoundEffectsEnabled = 1;
        sound_ = std::make_unique<CDirectSound>();
        ASSERT_TRUE(sound_->LoadSound(CButton::kClickEffect, "sfx\\click.wav", false));
        ASSERT_TRUE(sound_->LoadSound(1, "sfx\\own.wav", false));
        DirectSound = sound_.get();
    }
    void TearDown() override
    {
        // The global pointer is cleared before its object is destroyed, so it never points at a
        // freed one.
        DirectSound = nullptr;
        sound_.reset();
        SoundEffectsEnabled = savedSwitch_;
        plat::UseVirtualTimers(false);
        UiTest::TearDown();
    }
    /** The effect ids played since the last call. */
    std::vector<int32_t> Played()
    {
        std::vector<int32_t> ids;
        // A slot other than the click's is reported as 1, which is enough because SetUp loads just
        // these two effects.
        for (const auto& r : sound_->device->GetMixer().PlayLog())
            ids.push_back(r.slot == sound_->SlotOfId(CButton::kClickEffect) ? CButton::kClickEffect : 1);
        // Emptying the log makes each call report only what is new, so a test that checks sounds
        // twice must call this in between.
        sound_->device->GetMixer().ClearPlayLog();
        return ids;
    }
    std::unique_ptr<CCountingButton> Make(int32_t x, int32_t y)
    {
        auto b = std::make_unique<CCountingButton>("gfx\\interface\\testbutton.bmp", 7, -1);
        b->SetPosition(x, y);
        return b;
    }

    uint8_t savedSwitch_ = 1;
    std::unique_ptr<CDirectSound> sound_;
};

TEST_F(ButtonTest, PressClickSpringBackAndReleaseOutside)
{
    auto b = Make(100, 100);
    ASSERT_EQ(b->frame_width, 20);
    Now(50);
    Mouse(105, 105, true);
    EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, 105, 105).get()), 3);
    EXPECT_TRUE(b->IsDown());
    EXPECT_EQ(b->current_frame, 2);
    EXPECT_TRUE(b->press_pulse);
    EXPECT_EQ(Played(), std::vector<int32_t>{CButton::kClickEffect});

    // The release over it: one click and one OnPressed; the next tick brings it up.
    Mouse(105, 105, false);
    EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_MOUSELBUP_, 105, 105).get()), 3);
    EXPECT_TRUE(b->clicked);
    EXPECT_EQ(b->pressed, 1);
    EXPECT_EQ(b->released, 0);
    // The click flag lasts only until the next tick, so a reader has to look at it between the
    // release and that tick.
    EXPECT_EQ(b->HandleEvent(Tick().get()), 0);
    EXPECT_FALSE(b->clicked);
    EXPECT_TRUE(b->IsUp());
    EXPECT_EQ(b->released, 1);
    EXPECT_NE(b->current_frame, 2);

    // Pressed, then released beside it: nothing is set, yet the next tick still brings it up.
    Mouse(105, 105, true);
    b->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, 105, 105).get());
    Mouse(300, 300, false);
    EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_MOUSELBUP_, 300, 300).get()), 0);
    EXPECT_FALSE(b->clicked);
    EXPECT_EQ(b->pressed, 1);
    b->HandleEvent(Tick().get());
    EXPECT_TRUE(b->IsUp());
    EXPECT_EQ(b->current_frame, 0);
    // OnReleased has run for both presses, while OnPressed ran only for the one released over the
    // button.
    EXPECT_EQ(b->released, 2);
    EXPECT_FALSE(b->clicked);
}

TEST_F(ButtonTest, HeldPulsesAfterEightThenFourTwoTwo)
{
    auto b = Make(100, 100);
    Now(100);
    Mouse(105, 105, true);
    b->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, 105, 105).get());
    std::vector<uint32_t> pulses;
    // Pressed at 100, the button is due at 108 and pulses at 109. Each wait counts from the pulse
    // itself: 109 + 4 = 113 gives 114, 114 + 2 = 116 gives 117, and 117 + 2 = 119 gives 120.
    for (uint32_t t = 101; t <= 120; ++t) {
        Now(t);
        b->HandleEvent(Tick().get());
        if (b->press_pulse)
            pulses.push_back(t);
    }
    // The first tick after now + 8, then after intervals of 4, 2, 2 (strictly later each time).
    EXPECT_EQ(pulses, (std::vector<uint32_t>{109, 114, 117, 120}));
    EXPECT_TRUE(b->IsDown());
}

TEST_F(ButtonTest, InactiveButtonsSwallowPressesOverThemOnly)
{
    // The parked button starts at -5 and is 20 wide, so it still covers x from 0 to 14 on the
    // screen.
    struct Case {
        const char* what;
        int32_t x;
        bool disabled;
    } cases[] = {{"disabled", 100, true}, {"parked left of the screen", -5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = Make(c.x, 100);
        if (c.disabled)
            b->Disable();
        const int32_t frame = b->current_frame;
        Mouse(c.x + 10, 105, true);
        // The points tried are 110 and 5, both over their button, so the press is swallowed with 3
        // although nothing changes. The next press, at 140 or 35, lies beyond the width and passes
        // through with 0.
        EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, c.x + 10, 105).get()), c.x + 10 >= 0 ? 3 : 0);
        EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, c.x + 40, 105).get()), 0);
        EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_MOUSEMOVE_, c.x + 10, 105).get()), 0);
        EXPECT_TRUE(b->IsUp());
        EXPECT_EQ(b->current_frame, frame);
        EXPECT_TRUE(Played().empty());
    }
    auto b = Make(100, 100);
    b->Disable();
    b->Enable();
    EXPECT_EQ(b->current_frame, 0);
}

TEST_F(ButtonTest, ToggleWithOwnSoundAndShortcutOnKeyRelease)
{
    auto b = Make(100, 100);
    // Without the spring-back the button is a toggle: one click leaves it down and the next brings
    // it up.
    b->springs_back = 0;
    // This is the id of the second effect loaded in SetUp, played after the common click sound.
    b->own_sound = 1;
    b->shortcut = 46;
    Mouse(105, 105, true);
    b->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, 105, 105).get());
    EXPECT_EQ(Played(), (std::vector<int32_t>{CButton::kClickEffect, 1}));
    Mouse(105, 105, false);
    b->HandleEvent(Input(_CKVEVT_MOUSELBUP_, 105, 105).get());
    b->HandleEvent(Tick().get());
    EXPECT_TRUE(b->IsDown());  // a toggle stays down
    Mouse(105, 105, true);
    b->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, 105, 105).get());
    EXPECT_EQ(Played(), (std::vector<int32_t>{CButton::kClickEffect, 1}));
    // The second press already shows the raised frame, before the mouse button is let go.
    EXPECT_EQ(b->current_frame, 0);
    EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_MOUSELBUP_, 105, 105).get()), 3);
    EXPECT_TRUE(b->clicked);
    EXPECT_EQ(b->released, 1);

    // The shortcut acts on the key release wherever the mouse is; no own sound for it.
    Mouse(500, 500, false);
    // A key other than the shortcut is not consumed.
    EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 45).get()), 0);
    EXPECT_EQ(b->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 46).get()), 3);
    EXPECT_TRUE(b->clicked);
    EXPECT_TRUE(b->IsDown());
    // The two are the first click and the shortcut, which both put the toggle down; the click that
    // raised it counted in `released` instead.
    EXPECT_EQ(b->pressed, 2);
    EXPECT_EQ(Played(), std::vector<int32_t>{CButton::kClickEffect});
}

TEST_F(ButtonTest, OverlappingButtonsLightOnePerFrame)
{
    CWindowManager manager;
    WindowManager = &manager;
    // The buttons cover x from 100 to 119 and from 110 to 129, so the mouse at 115 is over both.
    auto a = Make(100, 100);
    auto b = Make(110, 100);
    Mouse(115, 105, false);
    // The button ticked first takes the token and leaves 0, so the second stays unlit. The second
    // round shows that a lit button takes the token again and the light does not pass to its
    // neighbour.
    for (int frame = 0; frame < 2; ++frame) {
        manager.hover_token = 1;  // as the routed tick-loop event sets it
        a->HandleEvent(Tick().get());
        b->HandleEvent(Tick().get());
        EXPECT_EQ(a->current_frame, 1);
        EXPECT_EQ(b->current_frame, 0);
        EXPECT_EQ(manager.hover_token, 0);
    }
    // The manager is a local object, so the global must let go of it before the test returns.
    WindowManager = nullptr;
}

}  // namespace
