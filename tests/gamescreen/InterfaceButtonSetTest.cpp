// The interface buttons of config\buttons.txt: shortcut names, the slots a section takes or gives
// up, the window manager's list, radio groups, the hold button's repeats and the set's operations.
#include "gamescreen/InterfaceButtonSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextDB.h"
#include "gamescreen/buttons/ButtonLayout.h"
#include "ui/ButtonListener.h"
#include "ui/UiFixture.h"
#include "ui/WindowManager.h"

namespace {

class CButtonCallLog : public CButtonListener {
public:
    void OnButtonPressed(int32_t id) override { ids.push_back(id); }
    std::vector<int32_t> ids;
};

class InterfaceButtonSetTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        manager_ = new CWindowManager();
        WindowManager = manager_;
        qvtest::WriteFile("config/buttontexts.csv", "#TAG;Language 0;\r\nTT_PAUSE;Pause the game;\r\n#EOF;;\r\n");
        TextDB.LoadTextFile("config\\buttontexts.csv", 0);
    }
    void TearDown() override
    {
        set_.reset();
        delete manager_;
        WindowManager = nullptr;
        TextDB.Clear();
        detail::ResetLogState();
        UiTest::TearDown();
    }
    CInterfaceButtonSet& Load(const std::string& text)
    {
        qvtest::WriteFile("config/buttons.txt", text);
        set_ = std::make_unique<CInterfaceButtonSet>("config\\buttons.txt");
        return *set_;
    }
    int32_t ManagedButtons() const { return manager_->buttons.children.count; }

    CWindowManager* manager_ = nullptr;
    std::unique_ptr<CInterfaceButtonSet> set_;
};

TEST_F(InterfaceButtonSetTest, ButtonFileSlotsShortcutsAndHolding)
{
    // Shortcut names, case ignored; any other text gives its first character.
    struct ShortcutCase {
        const char* text;
        int32_t code;
    };
    for (const ShortcutCase& c : std::vector<ShortcutCase>{
             {"x", 120}, {"f1", 255}, {"F1", 255}, {"f10", 346}, {"Esc", 14}, {"pause", 19}, {"space", 32}, {"Q", 81}})
        EXPECT_EQ(ShortcutKeyCode(c.text), c.code) << c.text;

    const int32_t visualsBefore = LiveVisualCount;
    CInterfaceButtonSet& set = Load("press = { id = BUTTON_PAUSE shortcut = x background = btn_pause.bmp upper = \"TT_PAUSE\" }\n"
                                    "press = { id = BUTTON_VIEW_TECH shortcut = \"f1\" upper = TT_PAUSE }\n"
                                    "press = { id = button_view_prod shortcut = F1 upper = \"\" }\n"
                                    "hold = { id = BUTTON_PAUSE background = \"btn_pause.bmp\" }\n"
                                    "press = { id = BUTTON_NO_SUCH_THING shortcut = x }\n"
                                    "press = { shortcut = x }\n");
    // The second pause section took the slot; the unknown id was never stored; no id gives 0.
    InterfaceButton* pause = set.GetButton(BUTTON_PAUSE);
    ASSERT_NE(pause, nullptr);
    EXPECT_NE(dynamic_cast<HoldInterfaceButton*>(pause), nullptr);
    EXPECT_EQ(pause->upper_text[0], '\0');
    EXPECT_EQ(set.GetButton(BUTTON_VIEW_TECH)->shortcut, 255);
    EXPECT_STREQ(set.GetButton(BUTTON_VIEW_TECH)->upper_text, "Pause the game");
    EXPECT_EQ(set.GetButton(BUTTON_VIEW_PROD)->shortcut, 255);
    ASSERT_NE(set.GetButton(0), nullptr);
    EXPECT_EQ(set.GetButton(0)->shortcut, 120);
    // The first pause button and the unknown one left the window manager and were deleted.
    EXPECT_EQ(ManagedButtons(), 4);
    EXPECT_EQ(LiveVisualCount - visualsBefore, 4 * 2);  // each button carries its icon
    EXPECT_EQ(pause->x, -1000);
    EXPECT_EQ(pause->y, -1000);

    // Held 20 frames: no repeat on frames 1-6, one a frame on 7-13, two on 14-20.
    CButtonCallLog log;
    pause->listener = &log;
    pause->SetHomePosition(300, 300);
    set.ShowButton(BUTTON_PAUSE);
    Mouse(305, 305, true);
    ASSERT_EQ(pause->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, 305, 305).get()), 3);
    for (int32_t frame = 1; frame <= 20; ++frame) {
        log.ids.clear();
        pause->HandleEvent(Tick().get());
        const size_t expected = frame <= 6 ? 0 : frame <= 13 ? 1 : 2;
        EXPECT_EQ(log.ids.size(), expected) << "frame " << frame;
    }
    // The release over it is the click: one call more, and the counter starts again.
    log.ids.clear();
    Mouse(305, 305, false);
    pause->HandleEvent(Input(_CKVEVT_MOUSELBUP_, 305, 305).get());
    EXPECT_EQ(log.ids, std::vector<int32_t>{BUTTON_PAUSE});
    pause->HandleEvent(Tick().get());
    EXPECT_EQ(static_cast<HoldInterfaceButton*>(pause)->hold_counter, 0);
}

TEST_F(InterfaceButtonSetTest, ADestructorEmptiesOnlyItsOwnSlot)
{
    CInterfaceButtonSet& set = Load("press = { id = BUTTON_ZOOM_IN }\n");
    InterfaceButton* zoom = set.GetButton(BUTTON_ZOOM_IN);
    // A stray button of the same id does not take the slot with it.
    auto* stray = new PressInterfaceButton(&set);
    stray->id = BUTTON_ZOOM_IN;
    manager_->RemoveSecondWindow(stray);
    delete stray;
    EXPECT_EQ(set.GetButton(BUTTON_ZOOM_IN), zoom);
    manager_->RemoveSecondWindow(zoom);
    delete zoom;
    EXPECT_EQ(set.GetButton(BUTTON_ZOOM_IN), nullptr);
    EXPECT_EQ(ManagedButtons(), 0);
    EXPECT_EQ(set.GetButton(-1), nullptr);
    EXPECT_EQ(set.GetButton(66), nullptr);
}

TEST_F(InterfaceButtonSetTest, RadioGroupLatchesAndALatchedButtonReleasesSilently)
{
    CInterfaceButtonSet& set = Load("press = { id = BUTTON_MAPMODE_D background = btn_map_d.bmp up = { BUTTON_MAPMODE_D, BUTTON_MAPMODE_E, NOT_A_BUTTON } }\n"
                                    "press = { id = BUTTON_MAPMODE_E background = btn_map_e.bmp up = { BUTTON_MAPMODE_D BUTTON_MAPMODE_E } }\n");
    InterfaceButton* d = set.GetButton(BUTTON_MAPMODE_D);
    InterfaceButton* e = set.GetButton(BUTTON_MAPMODE_E);
    ASSERT_TRUE(d && e);
    EXPECT_EQ(d->up_list.count, 2);
    CButtonCallLog log;
    d->listener = e->listener = &log;
    d->SetHomePosition(100, 700);
    e->SetHomePosition(130, 700);
    set.ShowButton(BUTTON_MAPMODE_D);
    set.ShowButton(BUTTON_MAPMODE_E);
    auto click = [&](int32_t x) {
        Mouse(x, 705, true);
        manager_->buttons.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, x, 705).get());
        Mouse(x, 705, false);
        manager_->buttons.HandleEvent(Input(_CKVEVT_MOUSELBUP_, x, 705).get());
    };
    click(105);
    EXPECT_TRUE(d->IsDown());
    click(135);
    EXPECT_TRUE(e->IsDown());
    EXPECT_TRUE(d->IsUp());
    EXPECT_EQ(log.ids, (std::vector<int32_t>{BUTTON_MAPMODE_D, BUTTON_MAPMODE_E}));
    // Clicking the latched one again lets it up and tells no one.
    click(135);
    EXPECT_TRUE(e->IsUp());
    EXPECT_EQ(log.ids.size(), 2u);

    // Hiding parks every button; showing brings it home and enabled; disabling greys it.
    set.DisableButton(BUTTON_MAPMODE_D);
    EXPECT_EQ(d->disabled, 1);
    EXPECT_EQ(d->current_frame, 3);
    set.HideAll();
    EXPECT_EQ(d->x, -1000);
    EXPECT_EQ(e->y, -1000);
    set.ShowButton(BUTTON_MAPMODE_D);
    EXPECT_EQ(d->x, 100);
    EXPECT_EQ(d->disabled, 0);
    set.SetTooltipValue(BUTTON_MAPMODE_E, 42);
    EXPECT_EQ(e->tooltip_value, 42);
    EXPECT_EQ(CInterfaceButtonSet::LookupButtonId("button_show_arrows"), BUTTON_SHOW_ARROWS);
    EXPECT_EQ(CInterfaceButtonSet::LookupButtonId("BUTTON_"), -1);
}

TEST_F(InterfaceButtonSetTest, TheGameScreenConnectsOnlyTheButtonsTheFileHas)
{
    CInterfaceButtonSet& set = Load("press = { id = BUTTON_PAUSE }\npress = { id = BUTTON_VIEW_ARMY }\n"
                                    "press = { id = BUTTON_EDITOR_AA }\n");
    CButtonCallLog log;
    ConnectInterfaceButtons(set, &log);
    EXPECT_EQ(set.GetButton(BUTTON_PAUSE)->listener, &log);
    EXPECT_EQ(set.GetButton(BUTTON_PAUSE)->shortcut, 19);
    EXPECT_EQ(set.GetButton(BUTTON_PAUSE)->solid, 1);
    EXPECT_EQ(set.GetButton(BUTTON_VIEW_ARMY)->springs_back, 1);
    EXPECT_EQ(set.GetButton(BUTTON_EDITOR_AA)->listener, nullptr);
    EXPECT_EQ(set.GetButton(BUTTON_EDITOR_AA)->springs_back, 0);
    // A key from the file stays.
    CInterfaceButtonSet& keyed = Load("press = { id = BUTTON_PAUSE shortcut = space }\n");
    ConnectInterfaceButtons(keyed, &log);
    EXPECT_EQ(keyed.GetButton(BUTTON_PAUSE)->shortcut, 32);
}

TEST_F(InterfaceButtonSetTest, AKeyThatIsNoKindStopsTheFile)
{
    ValidationSwitch = true;
    CInterfaceButtonSet& set = Load("press = { id = BUTTON_ZOOM_IN }\n"
                                    "button = { id = BUTTON_ZOOM_OUT }\n"
                                    "press = { id = BUTTON_PAUSE }\n");
    EXPECT_NE(set.GetButton(BUTTON_ZOOM_IN), nullptr);
    EXPECT_EQ(set.GetButton(BUTTON_ZOOM_OUT), nullptr);
    EXPECT_EQ(set.GetButton(BUTTON_PAUSE), nullptr);
    // A field no section knows ends that section; a section left open ends with the file.
    CInterfaceButtonSet& second = Load("press = { id = BUTTON_ZOOM_IN colour = red }\npress = { id = BUTTON_PAUSE");
    EXPECT_NE(second.GetButton(BUTTON_ZOOM_IN), nullptr);
    EXPECT_NE(second.GetButton(BUTTON_PAUSE), nullptr);
    // No file: an empty set.
    CInterfaceButtonSet missing("config\\none.txt");
    for (int32_t id = 0; id < CInterfaceButtonSet::kButtonCount; ++id)
        EXPECT_EQ(missing.GetButton(id), nullptr);
}

}  // namespace
