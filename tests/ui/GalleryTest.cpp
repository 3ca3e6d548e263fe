// The widget gallery: every widget in two states, two framed windows over each other, a message
// box and a pop-up with panes, driven by a scripted raw input as a person's mouse would and
// written as widgets-*.png, compared with the goldens and checked by pixels.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "country/CountryTags.h"
#include "engine/Scheduler.h"
#include "app/InputTranslation.h"
#include "app/MainWindow.h"
#include "frontend/FrontEnd.h"
#include "platform/Display.h"
#include "platform/HeadlessInput.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "ui/ButtonGroup.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/PopupWindow.h"
#include "ui/TextButton.h"
#include "ui/TextView.h"
#include "ui/UiFixture.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "support/ScreenPng.h"

namespace {

// Drives one long scripted session and then inspects what it left behind. The fixture installs the
// global front end, window manager and a borrowed country tag, and takes them down again. The test
// body builds the widgets, then runs 24 frames, in each of which script lines become messages and
// input events, a tick goes out, and everything is redrawn and presented. The script itself saves
// the two pictures that are later compared with each other and with the goldens. Groups and views
// hear input through small listener adapters registered with the window manager, while buttons and
// lists are registered directly.
struct CGroupListener : CInputListener {
    CButtonGroup* group = nullptr;
    int32_t HandleInput(CKVEvent* event) override { return group->HandleEvent(event); }
};
// Holds a borrowed pointer and does not check it, so view must be set before the listener is
// registered.
struct CViewListener : CInputListener {
    CTextView* view = nullptr;
    int32_t HandleInput(CKVEvent* event) override { return view->HandleEvent(event); }
};

// Where the widgets stand.
constexpr plat::Rect kPushButton{20, 20, 36, 36};
// The script clicks at (65, 25), five pixels inside this corner. Moving a widget here means
// changing the coordinates in kScript too.
constexpr CPoint kToggle{60, 20};
constexpr CPoint kGroups[2] = {{20, 110}, {20, 140}};
constexpr CPoint kLists[2] = {{20, 180}, {260, 180}};
constexpr CPoint kViews[2] = {{20, 320}, {260, 320}};
// Its left and top become CascadePosition just before the message box is built.
constexpr plat::Rect kBoxArea{560, 460, 1024, 768};

// The leading number is the frame in which a line is fed. Press and release stand in separate
// frames, so each goes through a full round of polling and dispatch. The pointer goes back to
// (600, 20), clear of all widgets and windows, before the idle shot, so nothing is hovered in it.
// The pressed shot at frame 22 falls between the press at 18 and the release at 23.
const char kScript[] =
    "1 move 600 20\n"
    "# the toggle goes down and stays\n"
    "2 move 65 25\n3 down left\n4 up left\n"
    "# the second group's third button\n"
    "5 move 65 145\n6 down left\n7 up left\n"
    "# the second list two rows down, the second view one row\n"
    "8 move 300 220\n9 wheel -1\n10 wheel -1\n11 move 300 380\n12 wheel -1\n"
    "13 move 600 20\n16 shot widgets-idle.png\n"
    "# the push button held down\n"
    "17 move 25 25\n18 down left\n22 shot widgets-pressed.png\n23 up left\n";

class GalleryTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LoadSampleWindowParts();
        // The registry is global, so the old tag is saved before it is overwritten and TearDown
        // can put it back.
        std::memcpy(savedTag_, CountryTagRegistry[kShieldCountry].Tag, sizeof savedTag_);
        std::snprintf(CountryTagRegistry[kShieldCountry].Tag, sizeof savedTag_, "U00");
        // Messages or button states left by an earlier test would otherwise enter the first frame.
        plat::ClearMessageQueue();
        plat::Input().Reset();
        FrontEnd = new CFrontEnd();
        FrontEnd->active = 1;
        WindowManager = new CWindowManager();
    }
    // Also runs when an ASSERT has left the test body early and skipped the cleanup at its end, so
    // it relies on none of that having happened.
    void TearDown() override
    {
        WindowManager->listeners.RemoveAll();  // the test's widgets are gone
        // Runs after the listeners are dropped, so pending events cannot reach destroyed widgets,
        // and before the manager is deleted.
        Scheduler.RunInputEvents();
        plat::ClearMessageQueue();
        plat::Input().Reset();
        delete WindowManager;
        WindowManager = nullptr;
        delete FrontEnd;
        FrontEnd = nullptr;
        FreeButtonSkins();
        FreeWindowFrames();
        FreeCoveredSpans();
        // The test moves this global for its message box, so a fixed value is put back for
        // whatever runs next.
        CascadePosition = CPoint{300, 100};
        std::memcpy(CountryTagRegistry[kShieldCountry].Tag, savedTag_, sizeof savedTag_);
        TextDB.Clear();
        UiTest::TearDown();
    }
    // The pop-up shows the shield of a country with the sample's tag U00.
    static constexpr uint32_t kShieldCountry = 1;
    // Sized from the record's own field, so both copies move the whole tag.
    char savedTag_[sizeof CountryTagRecord::Tag] = {};
};

TEST_F(GalleryTest, WidgetsInTwoStatesAfterScriptedInput)
{
    CBitmapFont* font = Font();
    CBitmapFont* bold = Font("eurostilecond14bold.bmp");
    ASSERT_TRUE(font && bold);

    // Buttons: a push button, a toggle, a disabled one; text buttons plain and disabled.
    std::vector<std::unique_ptr<CButton>> buttons;
    // Takes ownership of the raw pointer and hands it back for further settings. The order of the
    // calls fixes the indices: the toggle is buttons[1] in the checks below.
    auto addButton = [&](CButton* b, int32_t x, int32_t y) {
        b->SetPosition(x, y);
        buttons.emplace_back(b);
        WindowManager->AddThirdWindow(b);
        return b;
    };
    addButton(new CButton("gfx\\interface\\btn_pil_up.bmp", 1, -1), kPushButton.left, kPushButton.top);
    // With springs_back at 0 the button stays down after the release, which is what the IsDown
    // check relies on.
    addButton(new CButton("gfx\\interface\\btn_pil_down.bmp", 2, -1), kToggle.x, kToggle.y)->springs_back = 0;
    addButton(new CButton("gfx\\interface\\btn_slider.bmp", 3, -1), 100, 20)->Disable();
    addButton(new CButton("gfx\\interface\\btn_slider.bmp", 4, -1), 140, 20);
    addButton(new CTextButton("Continue", bold, 0), 20, 60);
    addButton(new CTextButton("Cancel", bold, 0), 160, 60)->Disable();

    // Two radio groups: the first keeps its first button, the second is clicked to its third.
    CButtonGroup groups[2];
    CGroupListener groupListeners[2];
    for (int g = 0; g < 2; ++g) {
        for (int32_t id = 1; id <= 3; ++id) {
            CButton* b = groups[g].AddButton("gfx\\interface\\settings\\btn_radio.bmp", id, false);
            b->solid = 1;
            // Buttons stand 20 pixels apart: the third of the second group is at x = 20 + 20 * 2 =
            // 60, y = 140, so the script's click at (65, 145) hits it.
            CButtonGroup::SetBase(b, kGroups[g].x + 20 * (id - 1), kGroups[g].y);
        }
        groups[g].SetOffset(0, 0);
        // Both groups start at id 1, so a 3 in the second group can only come from the click.
        groups[g].SelectFirst();
        groupListeners[g].group = &groups[g];
        WindowManager->AddThirdWindow(&groupListeners[g]);
    }

    // Two list boxes, the second scrolled by the wheel; two text views, the second scrolled.
    std::unique_ptr<CListBox> lists[2];
    for (int l = 0; l < 2; ++l) {
        lists[l] = std::make_unique<CListBox>(200, 112, 0, 0);
        lists[l]->SetPosition(kLists[l].x, kLists[l].y);
        for (int i = 1; i <= 12; ++i)
            lists[l]->AddWrappedTextColored(("Division " + std::to_string(i) + " at the front").c_str(),
                                            RgbToPixel16(230, 230, 200));
        WindowManager->AddThirdWindow(lists[l].get());
    }
    std::unique_ptr<CTextView> views[2];
    CViewListener viewListeners[2];
    for (int v = 0; v < 2; ++v) {
        views[v] = std::make_unique<CTextView>(kViews[v].x, kViews[v].y, 200, 4, "Report", bold, font,
                                               "gfx\\interface\\btn_pil_down.bmp", "gfx\\interface\\btn_pil_up.bmp", false);
        views[v]->SetText("The %070front holds%777 along the river. Supplies arrive by rail each morning and the "
                          "reserves stand ready behind the second line. The engineers have finished the bridge at "
                          "the ford, and the %007enemy%777 has withdrawn its guns.",
                          "%777", false);
        viewListeners[v].view = views[v].get();
        WindowManager->AddThirdWindow(&viewListeners[v]);
    }

    // Windows: B over A, a message box and a pop-up below them.
    CPoint pa{600, 40}, pb{680, 120};
    // A covers x 600 to 856 and y 40 to 200, and B starts at (680, 120), so they overlap in an
    // area of 176 by 80 pixels.
    auto* windowA = new CWindowBase(&pa, 256, 160, 16);
    auto* windowB = new CWindowBase(&pb, 256, 160, 8);
    windowB->drop_shadow = 1;
    WindowManager->AddWindow(windowA);
    WindowManager->AddWindow(windowB);
    CascadePosition = CPoint{kBoxArea.left, kBoxArea.top};
    auto* box = new CMessageBox("The division reached its objective.", 666);
    auto* popup = new CPopupWindow(kShieldCountry, false);
    popup->SetTexts("Report;BREAKTHROUGH;The front moved;second line;at dawn;Headquarters;"
                    "The armoured division broke through at dawn and the enemy withdraws to the river.");
    popup->Layout(0);
    popup->x = 300;
    popup->y = 440;

    std::vector<plat::ScriptedInput> lines;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript(kScript, &lines, &error)) << error;
    plat::InputScript script;
    script.Load(lines);
    const uint16_t background = RgbToPixel16(28, 32, 40);
    // One frame more than the last script line, so the release at frame 23 is followed by a
    // complete further frame.
    for (uint64_t frame = 1; frame <= 24; ++frame) {
        script.FeedFrame(frame);
        plat::Message m;
        // The queue is emptied before the mouse is polled and the events run, so this frame's
        // input takes effect before its tick and drawing.
        while (plat::PeekMessage(&m, plat::kPeekRemove))
            MainWindowProc(m.id, m.wParam, m.lParam);
        PollMouse();
        Scheduler.RunInputEvents();
        // The time comes from the frame number and not from a real clock, which keeps the pictures
        // repeatable.
        Now(uint32_t(frame));
        WindowManager->hover_token = 1;
        CKVEvent14 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
        for (auto& b : buttons)
            b->HandleEvent(&tick);
        for (auto& g : groups)
            g.HandleEvent(&tick);
        for (auto& l : lists)
            l->HandleEvent(&tick);
        WindowManager->HandleEvent(&tick);
        // The whole buffer is repainted each frame, so no pixels of an earlier state survive. The
        // widgets are drawn next and the windows last, on top.
        CScreen::backBuffer->Fill(background);
        for (auto& b : buttons)
            b->Draw(0);
        for (auto& g : groups)
            g.Draw(CScreen::backBuffer);
        for (auto& l : lists)
            l->Draw(0);
        for (auto& v : views)
            v->Draw(0);
        WindowManager->Draw(2);
        PresentFrame();
    }
    ASSERT_TRUE(std::filesystem::exists("widgets-idle.png"));
    ASSERT_TRUE(std::filesystem::exists("widgets-pressed.png"));

    // What the input did.
    EXPECT_TRUE(buttons[1]->IsDown());
    EXPECT_EQ(groups[0].selected_id, 1);
    EXPECT_EQ(groups[1].selected_id, 3);
    EXPECT_NE(lists[1]->first_visible, lists[1]->head);
    EXPECT_EQ(views[1]->first_visible, 1);
    // Only A and B were added by hand; the message box and the pop-up make up the other two.
    EXPECT_EQ(WindowManager->windows.children.GetCount(), 4);

    std::vector<uint8_t> shots[2];
    const char* const names[2] = {"widgets-idle.png", "widgets-pressed.png"};
    for (int i = 0; i < 2; ++i) {
        const std::string golden = std::string(QV_SOURCE_DIR) + "/tests/ui/golden/" + names[i];
        const std::string kept = std::string(QV_BINARY_DIR) + "/" + names[i];
        // Copied before the comparison, so the picture is still there to look at when the test
        // fails.
        std::filesystem::copy_file(names[i], kept, std::filesystem::copy_options::overwrite_existing);
        // Only the variable's presence counts, not its value. The golden is replaced first, so the
        // comparison below then reads back the same picture.
        if (std::getenv("QV_GOLDEN_UPDATE")) {
            std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
            std::filesystem::copy_file(names[i], golden, std::filesystem::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(qvtest::ReadScreenPng(names[i], shots[i]));
        std::vector<uint8_t> wanted;
        ASSERT_TRUE(qvtest::ReadScreenPng(golden, wanted)) << golden;
        EXPECT_TRUE(shots[i] == wanted) << names[i] << " differs from " << golden;
    }

    // The pressed button's pixels differ from its released ones, and only inside its box.
    int32_t inside = 0, outside = 0;
    for (int32_t y = 0; y < 768; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
            // Three bytes per pixel, row by row: pixel (20, 20) starts at (20 * 1024 + 20) * 3 =
            // 61500.
            const size_t at = (size_t(y) * 1024 + size_t(x)) * 3;
            if (std::equal(&shots[0][at], &shots[0][at] + 3, &shots[1][at]))
                continue;
            const bool in = x >= kPushButton.left && x < kPushButton.right && y >= kPushButton.top &&
                            y < kPushButton.bottom;
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 0);
    // Nothing else may change between frames 16 and 22, so an animated or still hovered widget
    // would fail here.
    EXPECT_EQ(outside, 0);

    // A box's text lies inside its frame: drawn alone, its text's pixels (the rows' "%777") are all
    // within it, and so is everything else it draws.
    WindowManager->RemoveWindow(box);
    // On a zeroed buffer every non-zero pixel was drawn by the box.
    CScreen::backBuffer->Fill(0);
    ResetCoveredSpans();
    box->Draw(0);
    // Each digit of a colour code counts 32, so "%777" gives 7 * 32 = 224 in each channel.
    const uint16_t textColour = RgbToPixel16(224, 224, 224);
    int32_t text = 0, strays = 0;
    for (int32_t y = 0; y < 768; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
            const uint16_t p = At(*CScreen::backBuffer, x, y);
            // Each comparison adds 0 or 1. Text outside the frame is not counted here but as a
            // stray below, since its colour is not 0.
            text += p == textColour && box->ContainsPoint(x, y);
            strays += p != 0 && !box->ContainsPoint(x, y);
        }
    EXPECT_GT(text, 20);
    EXPECT_EQ(strays, 0);
    delete box;

    // The manager holds plain pointers, and these widgets die with the test body, before TearDown
    // runs.
    for (auto& b : buttons)
        WindowManager->RemoveThirdWindow(b.get());
    for (auto& l : lists)
        WindowManager->RemoveThirdWindow(l.get());
    // Drops the adapters for the groups and views as well, which are locals of this function.
    WindowManager->listeners.RemoveAll();
    delete popup;
}

}  // namespace
