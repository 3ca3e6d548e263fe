// The input widgets through typed keys and clicks: the edit box's limits and modes, the drop-down's
// duplicate rule and collapse, the file selector on a fixture tree, the slider's knob, ends and
// lock, the sidebar's navigation keys and services, the pie chart's slices and the password box.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ModFolder.h"
#include "core/TextDB.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "platform/Display.h"
#include "graphics/Palette.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/PieChart.h"
#include "ui/SidebarWindow.h"
#include "ui/UiFixture.h"
#include "ui/input/DropDown.h"
#include "ui/input/EditBox.h"
#include "ui/input/FramedBox.h"
#include "ui/input/FileSelector.h"
#include "ui/input/PasswordBox.h"
#include "ui/input/Slider.h"
#include "support/ScreenPng.h"

namespace {

class InputWidgetsTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LoadSampleTexts();
        // The slider's parts: a 200 x 10 bar, a knob 10 wide and ends 16 wide (four frames each).
        qvtest::WriteFile("gfx/interface/test_bar.bmp", qvtest::MakeBmp24(200, 10, 0x806040));
        qvtest::WriteFile("gfx/interface/test_knob.bmp", qvtest::MakeBmp24(40, 16, 0xE0E0E0));
        qvtest::WriteFile("gfx/interface/test_end.bmp", qvtest::MakeBmp24(64, 16, 0xC0A060));
    }
    void TearDown() override
    {
        ShiftDown = CtrlDown = 0;
        ModFolder[0] = '\0';
        TextDB.Clear();
        UiTest::TearDown();
    }
    int32_t Key(CEditBox& box, int32_t code) { return box.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, code).get()); }
    template <class W>
    int32_t Send(W& widget, uint16_t type, int32_t x = 0, int32_t y = 0, int32_t code = 0)
    {
        return widget.HandleEvent(Input(type, x, y, code).get());
    }
    std::unique_ptr<CSlider> Slider(float minimum, float maximum, float value)
    {
        auto s = std::make_unique<CSlider>(minimum, maximum, value, 1.0f, "gfx\\interface\\test_end.bmp",
                                           "gfx\\interface\\test_end.bmp", "gfx\\interface\\test_knob.bmp",
                                           "gfx\\interface\\test_bar.bmp");
        s->SetPosition(100, 300);
        return s;
    }
    static std::vector<std::string> Rows(const CListBox& list)
    {
        std::vector<std::string> out;
        for (auto* n = list.head; n; n = n->next)
            out.push_back(static_cast<CTextListItem*>(n->value)->full_text);
        return out;
    }
};

TEST_F(InputWidgetsTest, EditBoxTypedKeys)
{
    static const struct {
        const char* name;
        int32_t maxLength;
        bool fileName, digits;
        const char* initial;
        std::vector<int32_t> keys;
        const char* text;
        int32_t caret;
        bool entered;
    } kCases[] = {
        {"a ninth character at maximum 8 is refused", 8, false, false, "", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'},
         "abcdefgh", 8, false},
        {"file-name mode drops the full stop", 20, true, false, "", {'a', '.', 'b'}, "ab", 2, false},
        {"file-name mode drops the separators", 20, true, false, "", {'/', ':', ';', ',', 'x'}, "x", 1, false},
        {"digits only", 20, false, true, "", {'1', 'a', '2'}, "12", 2, false},
        {"Backspace and Return at caret 0 do nothing", 8, false, false, "abc", {8, 13, 10}, "abc", 0, false},
        {"Return past caret 0 sets the flag", 8, false, false, "", {'x', 13}, "x", 1, true},
        {"Left then Backspace takes the character before", 8, false, false, "", {'a', 'b', 'c', 3, 8}, "ac", 1, false},
        {"Home, then typing goes first", 8, false, false, "", {'b', 'c', 16, 'a'}, "abc", 1, false},
        {"Delete takes the character at the caret", 8, false, false, "", {'a', 'b', 'c', 16, 7}, "bc", 0, false},
        {"End after Home puts the caret at the end", 8, false, false, "", {'a', 'b', 16, 17, 'c'}, "abc", 3, false},
        {"ignored codes change nothing", 8, false, false, "", {37, 92, 34, 124, 167, 267, -89, 14, 1, 2, 9}, "", 0,
         false},
        {"a key whose low byte is 0 is not stored", 8, false, false, "", {'a', 256, 'b'}, "ab", 2, false},
        {"the caret cannot pass the maximum", 3, false, false, "", {'a', 'b', 'c', 4, 'd'}, "abc", 3, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CEditBox box(10, 10, 200, c.maxLength, Font(), CScreen::backBuffer, c.initial);
        box.file_name = c.fileName;
        box.digits_only = c.digits;
        for (int32_t k : c.keys)
            EXPECT_EQ(Key(box, k), 3);
        EXPECT_STREQ(box.GetText(), c.text);
        EXPECT_EQ(box.caret, c.caret);
        EXPECT_EQ(box.entered != 0, c.entered);
    }

    // A longer text keeps its first characters; a caret past the new end follows it.
    CEditBox box(10, 10, 200, 8, Font(), CScreen::backBuffer, "abcdefghijkl");
    EXPECT_STREQ(box.GetText(), "abcdefgh");
    Key(box, 17);
    box.SetText("xy");
    EXPECT_EQ(box.caret, 2);
    Key(box, 'z');
    EXPECT_STREQ(box.GetText(), "xyz");

    // A click outside drops the focus, and keys go unheard; a click strictly inside takes it back.
    EXPECT_EQ(Send(box, _CKVEVT_MOUSELBUP_, 500, 500), 0);
    EXPECT_EQ(Key(box, 'q'), 0);
    EXPECT_EQ(Send(box, _CKVEVT_MOUSELBUP_, 10, 15), 0);  // on the left edge: outside
    EXPECT_EQ(Send(box, _CKVEVT_MOUSELBUP_, 11, 15), 3);
    EXPECT_STREQ(box.GetText(), "xyz");

    // The caret shows for 10 animation ticks and hides for 10.
    std::vector<int> shown;
    for (int t = 0; t < 40; ++t) {
        Send(box, _CKVEVT_TICK_ANIMATIONS_);
        shown.push_back(box.caret_shown);
    }
    for (int t = 0; t < 40; ++t)
        EXPECT_EQ(shown[size_t(t)], (t + 1) / 10 % 2 == 0 ? 1 : 0) << t;

    // Colour codes: blue, green, red digits in steps of 32; a code of another length is ignored.
    box.SetColorCode("%700");
    EXPECT_EQ(box.text_colour, RgbToPixel16(0, 0, 224));
    box.SetColorCode("%070");
    EXPECT_EQ(box.text_colour, RgbToPixel16(0, 224, 0));
    box.SetColorCode("%77");
    EXPECT_EQ(box.text_colour, RgbToPixel16(0, 224, 0));
}

TEST_F(InputWidgetsTest, DropDownKeepsTheUpperCaseDuplicateRuleAndCollapses)
{
    CDropDown drop(200, 150, 0);
    drop.SetPosition(100, 100);
    EXPECT_EQ(drop.GetSelectedId(), -1);
    EXPECT_EQ(drop.GetSelectedText(), nullptr);
    drop.AddEntry("ALPHA", 1, true);
    drop.AddEntry("ALPHA", 2, true);  // equal to a shown text: nothing
    drop.AddEntry("Alpha", 3, true);  // mixed case compares unequal: a second "ALPHA"
    drop.AddEntry("Beta", 4, false);
    drop.AddGreyEntry("Gamma");
    drop.AddGreyEntry("GAMMA");
    EXPECT_EQ(Rows(*drop.list), (std::vector<std::string>{"ALPHA", "ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(drop.GetSelectedId(), 1);  // the first entry is the chosen one
    EXPECT_STREQ(drop.GetSelectedText(), "ALPHA");

    // Open by the button; one pixel outside the open box collapses without a choice.
    const int32_t buttonX = 100 + 200 - drop.open_button->GetWidth() / 2;
    EXPECT_EQ(Send(drop, _CKVEVT_MOUSELBUP_, buttonX, 105), 3);
    EXPECT_FALSE(drop.IsCollapsed());
    Send(drop, _CKVEVT_MOUSEMOVE_, 299, 120);
    EXPECT_FALSE(drop.IsCollapsed());
    Send(drop, _CKVEVT_MOUSEMOVE_, 300, 120);
    EXPECT_TRUE(drop.IsCollapsed());
    EXPECT_EQ(drop.GetSelectedId(), 1);

    // A disabled entry leaves the choice and the box open; an enabled one is chosen and collapses.
    Send(drop, _CKVEVT_MOUSELBUP_, buttonX, 105);
    ASSERT_FALSE(drop.IsCollapsed());
    drop.Draw(0);  // lays out the rows
    const int32_t rowY = 100 + 23 + 7;
    EXPECT_EQ(Send(drop, _CKVEVT_MOUSELBUP_, 120, rowY + 2 * 14), 3);
    EXPECT_FALSE(drop.IsCollapsed());
    EXPECT_EQ(drop.GetSelectedId(), 1);
    EXPECT_EQ(Send(drop, _CKVEVT_MOUSELBUP_, 120, rowY + 14), 3);
    EXPECT_TRUE(drop.IsCollapsed());
    EXPECT_EQ(drop.GetSelectedId(), 3);

    // The open box grows to the rows it holds and no further.
    drop.SetOpenHeight(1000);
    EXPECT_EQ(drop.box->GetHeight(), 4 * 14 + drop.field->GetHeight() + 8);

    drop.SelectById(99);
    EXPECT_EQ(drop.GetSelectedId(), -1);
    drop.SelectById(3);
    EXPECT_EQ(drop.GetSelectedId(), 3);
}

TEST_F(InputWidgetsTest, FileSelectorListsAFixtureTree)
{
    namespace fs = std::filesystem;
    const fs::path games = "scenarios/save games";
    fs::create_directories(games / "sub");
    fs::create_directories(games / ".cache");
    fs::create_directories(games / std::string(250, 'f'));
    for (const char* name : {"b.kvg", "A.kvg", "two.parts.kvg", ".hidden.kvg", "notes.txt"})
        qvtest::WriteFile((games / name).string(), "x");

    CVisual owner;
    owner.SetPosition(0, 0);
    CFileSelector panel("Save", &owner, "first", "scenarios\\save games", "kvg");
    EXPECT_EQ(Rows(*panel.list), (std::vector<std::string>{"%070[ . . ]",
                                                            "%373[" + std::string(250, 'f'),  // cut at 255
                                                            "%373[sub]", "%766A", "%766b", "%766two"}));
    EXPECT_EQ(Rows(*panel.list)[1].size(), 255u);
    EXPECT_STREQ(panel.name_field->GetText(), "first");

    // A click on a file fills the name field with its base name; the path carries no extension.
    auto rowAt = [&](int i) { return 64 + 14 * i + 7; };  // the list's rows are 14 high
    panel.list->Draw(0);
    EXPECT_EQ(Send(panel, _CKVEVT_MOUSELBUP_, 60, rowAt(5)), 3);
    EXPECT_STREQ(panel.name_field->GetText(), "two");
    EXPECT_EQ(panel.GetChosenPath(), "scenarios\\save games\\two");
    EXPECT_FALSE(panel.finished);

    // A double click on a sub-folder enters it (no parent's parent rows there but the parent).
    Send(panel, _CKVEVT_MOUSELBUP_, 60, rowAt(2));
    Send(panel, _CKVEVT_MOUSELBDOUBLECLICK_, 60, rowAt(2));
    EXPECT_STREQ(panel.GetFolder(), "scenarios\\save games\\sub");
    EXPECT_EQ(Rows(*panel.list), (std::vector<std::string>{"%070[ . . ]"}));

    // The parent row and OK go up twice; "scenarios" alone has no parent row.
    const int32_t okX = 240, okY = 390;
    for (int up = 0; up < 2; ++up) {
        panel.list->Draw(0);
        Send(panel, _CKVEVT_MOUSELBUP_, 60, rowAt(0));
        Send(panel, _CKVEVT_MOUSELBUP_, okX, okY);
    }
    EXPECT_STREQ(panel.GetFolder(), "scenarios");
    EXPECT_EQ(Rows(*panel.list), (std::vector<std::string>{"%373[save games]"}));
    EXPECT_FALSE(panel.finished);

    // A folder that would pass the buffer is not entered.
    std::string deep = "scenarios\\" + std::string(CFileSelector::kFolderSize - 16, 'd');
    CFileSelector longPanel("Load", &owner, "", deep.c_str(), "kvg");
    longPanel.list->AddColoredEntry("%373[somewhere]", 0, true, CObjectId{});
    longPanel.list->Draw(0);
    Send(longPanel, _CKVEVT_MOUSELBUP_, 60, rowAt(1));
    Send(longPanel, _CKVEVT_MOUSELBUP_, okX, okY);
    EXPECT_EQ(longPanel.GetFolder(), deep);
    EXPECT_FALSE(longPanel.finished);

    // OK without a row confirms; Return in the field confirms only past caret 0; CANCEL does not.
    CFileSelector confirm("Save", &owner, "game", "scenarios", "kvg");
    Send(confirm, _CKVEVT_KEYUP_, 0, 0, 13);
    EXPECT_FALSE(confirm.finished);
    Send(confirm, _CKVEVT_KEYUP_, 0, 0, 17);
    Send(confirm, _CKVEVT_KEYUP_, 0, 0, 13);
    EXPECT_TRUE(confirm.finished && confirm.confirmed);
    CFileSelector cancel("Save", &owner, "game", "scenarios", "kvg");
    Send(cancel, _CKVEVT_MOUSELBUP_, 114, okY);
    EXPECT_TRUE(cancel.finished);
    EXPECT_FALSE(cancel.confirmed);

    // Without a folder, the current one: its entries, and paths relative to it.
    CFileSelector here("Load", &owner, "game", nullptr, "kvg");
    EXPECT_EQ(Rows(*here.list), (std::vector<std::string>{"%373[config]", "%373[gfx]", "%373[scenarios]"}));
    EXPECT_EQ(here.GetChosenPath(), ".\\game");

    // With a mod folder the mod's copy of the folder is listed; the path is formed from the folder.
    fs::create_directories("mymod/scenarios/save games");
    qvtest::WriteFile("mymod/scenarios/save games/modded.kvg", "x");
    std::snprintf(ModFolder, sizeof ModFolder, "mymod");
    CFileSelector modded("Load", &owner, "", "scenarios\\save games", "kvg");
    EXPECT_EQ(Rows(*modded.list), (std::vector<std::string>{"%070[ . . ]", "%766modded"}));
    EXPECT_EQ(modded.GetChosenPath(), "scenarios\\save games\\");
}

TEST_F(InputWidgetsTest, SliderKnobEndsLimitsAndLock)
{
    auto slider = Slider(0, 100, 50);
    EXPECT_EQ(slider->knob->x, 195);  // 100 - 10 / 2 + 200 * 0.5
    EXPECT_EQ(slider->left_end->x, 100 - 16 - 8);
    EXPECT_EQ(slider->right_end->x, 100 + 200 + 8);

    // The right end: one step, ten with Shift, a hundred with Ctrl (stopping at 100).
    slider->accelerated = 1;
    auto pressRight = [&] {
        Mouse(316, 305, true);
        Send(*slider, _CKVEVT_MOUSELBDOWN_, 316, 305);
        Mouse(316, 305, false);
        Send(*slider, _CKVEVT_MOUSELBUP_, 316, 305);
        Send(*slider, _CKVEVT_TIMER_TICK_LOOP_);
    };
    pressRight();
    EXPECT_FLOAT_EQ(slider->value, 51);
    ShiftDown = 1;
    pressRight();
    EXPECT_FLOAT_EQ(slider->value, 61);
    CtrlDown = 1;
    pressRight();
    EXPECT_FLOAT_EQ(slider->value, 100);
    ShiftDown = CtrlDown = 0;

    // Dragging: a press on the knob, then the held button follows the mouse inside the limits.
    slider->value = 50;
    slider->upper_limit = 0.5f;
    slider->SetPosition(100, 300);
    Mouse(200, 305, true);
    EXPECT_EQ(Send(*slider, _CKVEVT_MOUSELBDOWN_, 200, 305), 3);
    Mouse(280, 305, true);
    EXPECT_EQ(Send(*slider, _CKVEVT_MOUSELBHELD_, 280, 305), 3);
    EXPECT_FLOAT_EQ(slider->value, 50);  // held at the upper limit
    EXPECT_TRUE(slider->dragging && slider->changed);
    Mouse(150, 305, true);
    Send(*slider, _CKVEVT_TIMER_TICK_LOOP_);
    EXPECT_FLOAT_EQ(slider->value, 25);
    EXPECT_EQ(Send(*slider, _CKVEVT_MOUSELBUP_, 900, 700), 3);  // a release anywhere
    EXPECT_TRUE(slider->knob->IsUp());
    Mouse(150, 305, false);
    Send(*slider, _CKVEVT_MOUSEMOVE_, 150, 305);
    EXPECT_FALSE(slider->dragging);

    // A double click on the knob locks it: both ends disabled, clicks on them change nothing.
    slider->upper_limit = 1.0f;
    Send(*slider, _CKVEVT_MOUSEMOVE_, 0, 0);
    const int32_t knobX = slider->knob->x + 5;
    EXPECT_EQ(Send(*slider, _CKVEVT_MOUSELBDOUBLECLICK_, knobX, 305), 3);
    EXPECT_TRUE(slider->knob->IsLocked());
    Mouse(316, 305, true);
    EXPECT_EQ(Send(*slider, _CKVEVT_MOUSELBDOWN_, 316, 305), 3);
    EXPECT_FLOAT_EQ(slider->value, 25);
    EXPECT_EQ(slider->left_end->current_frame, 3);
    EXPECT_EQ(slider->right_end->current_frame, 3);
    Mouse(316, 305, false);
    EXPECT_EQ(Send(*slider, _CKVEVT_MOUSELBDOUBLECLICK_, knobX, 305), 3);
    EXPECT_FALSE(slider->knob->IsLocked());

    // On 0..1 the right end is disabled above 0.9; the band hit test spans three bar heights.
    auto unit = Slider(0, 1, 0.95f);
    Send(*unit, _CKVEVT_MOUSEMOVE_, 0, 0);
    EXPECT_TRUE(unit->right_end->disabled);
    EXPECT_FALSE(unit->left_end->disabled);
    EXPECT_TRUE(unit->HitTestPixel(150, 290));   // one bar height above the top
    EXPECT_FALSE(unit->HitTestPixel(150, 320));  // two bar heights below the top
    EXPECT_FALSE(unit->HitTestPixel(300, 305));
}

class CCountingPage : public CSidebarWindow {
public:
    using CSidebarWindow::CSidebarWindow;
    bool HasNavigation() override { return true; }
    void OnForward() override { ++forward; }
    void OnBack() override { ++back; }
    bool IsNavigationLocked() override { return locked; }
    int forward = 0, back = 0;
    bool locked = false;
};

struct CRecordingListener : CButtonListener {
    std::vector<int32_t> ids;
    void OnButtonPressed(int32_t id) override { ids.push_back(id); }
};

TEST_F(InputWidgetsTest, SidebarNavigationKeysAndServices)
{
    CHumanCountry human(1);
    CRecordingListener listener;
    human.button_listener = &listener;
    CCountingPage page(&human);
    page.DrawNavigationButtons(nullptr, 640);
    EXPECT_EQ(page.HandleNavigation(Input(_CKVEVT_KEYUP_, 0, 0, '.').get()), 3);
    EXPECT_EQ(page.forward, 1);
    EXPECT_EQ(page.back, 0);
    EXPECT_EQ(page.HandleNavigation(Input(_CKVEVT_KEYUP_, 0, 0, ',').get()), 3);
    EXPECT_EQ(page.forward, 1);
    EXPECT_EQ(page.back, 1);
    // A press and release on the forward button: both taken, the release alone steps.
    const int32_t fx = 240 + 5, fy = 645;
    EXPECT_EQ(page.HandleNavigation(Input(_CKVEVT_MOUSELBDOWN_, fx, fy).get()), 3);
    EXPECT_EQ(page.HandleNavigation(Input(_CKVEVT_MOUSELBUP_, fx, fy).get()), 3);
    EXPECT_EQ(page.forward, 2);
    EXPECT_EQ(page.back, 1);
    page.locked = true;
    EXPECT_EQ(page.HandleNavigation(Input(_CKVEVT_KEYUP_, 0, 0, '.').get()), 0);
    EXPECT_EQ(page.forward, 2);

    for (int32_t id : {57, 58, 60, 63, 64})
        page.OnButtonPressed(id);
    EXPECT_EQ(listener.ids, (std::vector<int32_t>{57, 64}));

    char key[64];
    const std::vector<std::pair<int32_t, const char*>> bands = {
        {-3, "SPY_CONV_LVL0"}, {4, "SPY_CONV_LVL0"}, {5, "SPY_CONV_LVL1"}, {7, "SPY_CONV_LVL1"},
        {8, "SPY_CONV_LVL2"},  {9, "SPY_CONV_LVL2"}, {10, "SPY_CONV_LVL3"}};
    for (const auto& [level, wanted] : bands)
        EXPECT_STREQ(CSidebarWindow::SpyEstimateKey(SpyEstimate::Convoy, level, key, sizeof key), wanted) << level;
    EXPECT_STREQ(CSidebarWindow::SpyEstimateKey(SpyEstimate::OwnSpies, 10, key, sizeof key), "SPY_OWER_SPY_LVL3");

    // Portraits: a mod-only picture is found, a missing one and none give the placeholder.
    std::filesystem::create_directories("mymod/gfx/interface/pics");
    qvtest::WriteFile("mymod/gfx/interface/pics/general.bmp", qvtest::MakeBmp24(30, 52, 0x405060));
    std::snprintf(ModFolder, sizeof ModFolder, "mymod");
    CButton* slot = nullptr;
    const struct {
        const char* path;
        const char* shown;
        int32_t width;  // the mod's picture is 30 wide, the placeholder 40
    } portraits[] = {{"gfx\\interface\\pics\\general.bmp", "gfx\\interface\\pics\\general.bmp", 30},
                     {"gfx\\interface\\pics\\nobody.bmp", CSidebarWindow::kPlaceholderPortrait, 40},
                     {"", CSidebarWindow::kPlaceholderPortrait, 40}};
    for (const auto& [path, shown, width] : portraits) {
        CSidebarWindow::CreatePortraitButton(slot, path);
        ASSERT_NE(slot, nullptr);
        EXPECT_STREQ(slot->GetImageName(), shown) << path;
        EXPECT_EQ(slot->GetWidth(), width) << path;
        EXPECT_EQ(slot->GetPalette(), GetPalette(CSidebarWindow::kPortraitPalette));
        EXPECT_EQ(slot->frame_count, 1);
    }
    CSidebarWindow::CreatePersonPortrait(slot, static_cast<const CLeader*>(nullptr));
    EXPECT_STREQ(slot->GetImageName(), CSidebarWindow::kPlaceholderPortrait);
    delete slot;
}

TEST_F(InputWidgetsTest, PieChartSlices)
{
    const uint16_t key = static_cast<uint16_t>(CScreen::colorKey);
    const uint16_t red = RgbToPixel16(220, 40, 30), blue = RgbToPixel16(30, 60, 220);
    CPieChart one(200, 200, nullptr);
    one.AddSlice(red, 100);
    one.Render();
    for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{100, 100}, {100, 3}, {196, 100}, {100, 196}, {4, 100},
                                                               {165, 35}, {35, 165}, {35, 35}, {165, 165}})
        EXPECT_EQ(At(*one.image, x, y), red) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {199, 0}, {0, 199}, {199, 199}})
        EXPECT_EQ(At(*one.image, x, y), key) << x << "," << y;
    EXPECT_TRUE(one.image->has_key);
    std::vector<std::pair<int32_t, int32_t>> holes;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) < 97 * 97 && At(*one.image, x, y) != red)
                holes.emplace_back(x, y);
    EXPECT_TRUE(holes.empty()) << holes.size() << " holes, the first at " << holes[0].first << "," << holes[0].second;

    CPieChart halves(200, 200, nullptr);
    halves.AddSlice(red, 1);
    halves.AddSlice(blue, 1);
    halves.Render();
    EXPECT_EQ(At(*halves.image, 150, 100), red);  // 3 o'clock: the first slice
    EXPECT_EQ(At(*halves.image, 50, 100), blue);

    CPieChart none(200, 200, nullptr);
    none.AddSlice(red, 0);
    none.Render();
    int32_t painted = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x)
            painted += At(*none.image, x, y) != key;
    EXPECT_EQ(painted, 0);
}

TEST_F(InputWidgetsTest, PasswordBoxShowsMasksOnly)
{
    CPasswordBox box;
    for (char c : std::string("se cret"))
        EXPECT_EQ(box.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, c).get()), 3);
    EXPECT_STREQ(box.GetText(), "se cret");
    EXPECT_EQ(box.HandleEvent(Input(_CKVEVT_MOUSELBUP_, 5, 5).get()), 3);  // swallowed
    EXPECT_EQ(box.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, 5, 5).get()), 3);
    EXPECT_EQ(box.HandleEvent(Input(_CKVEVT_MOUSEMOVE_, 5, 5).get()), 0);

    // What the field draws is what seven masks draw; the panel stands at (212, 352).
    CScreen::backBuffer->Fill(0);
    box.field->caret_shown = 0;
    box.Draw(0);
    CEditBox masks(262, 384, 550, 100, box.field->font, CScreen::backBuffer, "*******");
    masks.text_colour = box.field->text_colour;
    masks.caret_shown = 0;
    std::vector<uint16_t> drawn, wanted;
    for (int32_t y = 384; y < 384 + 14; ++y)
        for (int32_t x = 262; x < 262 + 200; ++x)
            drawn.push_back(At(*CScreen::backBuffer, x, y));
    EXPECT_NE(At(*CScreen::backBuffer, 212, 352), 0);
    CScreen::backBuffer->Fill(0);
    box.panel->DrawAt(212, 352);
    masks.Draw(0);
    for (int32_t y = 384; y < 384 + 14; ++y)
        for (int32_t x = 262; x < 262 + 200; ++x)
            wanted.push_back(At(*CScreen::backBuffer, x, y));
    EXPECT_TRUE(drawn == wanted);

    // Escape empties and finishes; at most 100 characters; Return finishes with the text.
    EXPECT_EQ(box.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 14).get()), 1);
    EXPECT_STREQ(box.GetText(), "");
    CPasswordBox longer;
    for (int i = 0; i < 120; ++i)
        longer.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 'p').get());
    EXPECT_EQ(std::strlen(longer.GetText()), 100u);
    EXPECT_EQ(longer.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 13).get()), 1);
    EXPECT_EQ(longer.HandleEvent(Input(_CKVEVT_MOUSEMOVE_, 5, 5).get()), 1);  // the flag stays set
}

/** Presents the back buffer, writes it as the named PNG beside the build and compares it with its golden. */
void ExpectGolden(const char* name)
{
    PresentFrame();
    ASSERT_TRUE(plat::SaveLastFrame(name));
    const std::string golden = std::string(QV_SOURCE_DIR) + "/tests/ui/golden/" + name;
    std::filesystem::copy_file(name, std::string(QV_BINARY_DIR) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
    if (std::getenv("QV_GOLDEN_UPDATE"))
        std::filesystem::copy_file(name, golden, std::filesystem::copy_options::overwrite_existing);
    std::vector<uint8_t> shot, wanted;
    ASSERT_TRUE(qvtest::ReadScreenPng(name, shot));
    ASSERT_TRUE(qvtest::ReadScreenPng(golden, wanted)) << golden;
    EXPECT_TRUE(shot == wanted) << name << " differs from " << golden;
}

TEST_F(InputWidgetsTest, WidgetsDrawnOnATestSurface)
{
    CImage* back = CScreen::backBuffer;
    const uint16_t ground = RgbToPixel16(28, 32, 40);
    back->Fill(ground);

    // Drop-downs: a dark one collapsed, a light one open.
    CDropDown dark(200, 150, 1), light(200, 150, 0);
    for (CDropDown* d : {&dark, &light}) {
        d->AddEntry("Infantry", 1, true);
        d->AddEntry("Armour", 2, true);
        d->AddEntry("Cavalry", 3, false);
        d->AddGreyEntry("Reserves");
        d->SelectById(1);
    }
    dark.SetPosition(20, 20);
    light.SetPosition(240, 20);
    Send(light, _CKVEVT_MOUSELBUP_, 240 + 200 - 9, 25);  // opened by its button
    Send(light, _CKVEVT_MOUSEMOVE_, 300, 80);
    ASSERT_FALSE(light.IsCollapsed());
    dark.Draw(0);
    light.Draw(0);

    // An edit box with its caret, a slider with both caps, a pie chart and a one-slice swatch.
    CEditBox edit(20, 250, 200, 32, Font(), back, "Quorvane 1936");
    edit.SetColorCode("%777");
    Key(edit, 17);
    edit.Draw(0);
    auto slider = Slider(0, 100, 30);
    slider->lower_limit = 0.2f;
    slider->upper_limit = 0.8f;
    slider->SetPosition(60, 300);
    slider->Draw(0);
    CPieChart pie(200, 200, nullptr), swatch(16, 16, nullptr);
    pie.AddSlice(RgbToPixel16(200, 60, 40), 50);
    pie.AddSlice(RgbToPixel16(60, 140, 60), 30);
    pie.AddSlice(RgbToPixel16(60, 90, 200), 20);
    pie.Render();
    swatch.AddSlice(RgbToPixel16(200, 60, 40), 1);
    swatch.Render();
    pie.DrawAt(480, 20);
    swatch.DrawAt(700, 20);

    // The password box with a typed secret, and a sidebar page's navigation buttons.
    CPasswordBox password;
    for (char c : std::string("marne"))
        password.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, c).get());
    password.Draw(0);
    CHumanCountry human(1);
    CSidebarWindow page(&human);
    page.DrawNavigationButtons(nullptr, 700);

    // Pixel facts before the comparison with the golden.
    EXPECT_EQ(At(*back, 20, 25), RgbToPixel16(192, 168, 0));      // the dark field's outline
    EXPECT_EQ(At(*back, 190, 30), RgbToPixel16(0, 0, 0));        // and its black fill
    EXPECT_EQ(At(*back, 240 + 100, 20 + 143), CFramedBox::DefaultFill());  // the open light box
    EXPECT_EQ(At(*back, 240, 20 + 60), CFramedBox::DefaultOutline());
    EXPECT_EQ(At(*back, 480 + 150, 20 + 60), RgbToPixel16(200, 60, 40));  // the first slice, past 12 o'clock
    EXPECT_EQ(At(*back, 480 + 40, 20 + 80), RgbToPixel16(60, 90, 200));   // the last, before it
    EXPECT_EQ(At(*back, 481, 21), ground);                                 // outside the disc
    EXPECT_EQ(At(*back, 708, 28), RgbToPixel16(200, 60, 40));
    EXPECT_EQ(At(*back, slider->knob->x + 5, 300 + 5), RgbToPixel16(224, 224, 224));
    EXPECT_EQ(slider->knob->x, 60 - 5 + 60);
    EXPECT_EQ(At(*back, 212, 352), RgbToPixel16(150, 170, 200));  // the password panel's corner
    int32_t text = 0;
    for (int32_t y = 250; y < 264; ++y)
        for (int32_t x = 20; x < 220; ++x)
            text += At(*back, x, y) == RgbToPixel16(224, 224, 224);
    EXPECT_GT(text, 20);
    ExpectGolden("input-widgets.png");

    // The save panel over its owner, on a fixture folder.
    namespace fs = std::filesystem;
    fs::create_directories("scenarios/save games/campaigns");
    for (const char* name : {"autumn 1939.kvg", "winter.kvg", "spring.kvg"})
        qvtest::WriteFile(std::string("scenarios/save games/") + name, "x");
    back->Fill(ground);
    CFramedBox owner(324, 420, "Save game", RgbToPixel16(192, 168, 0), RgbToPixel16(40, 44, 56));
    owner.SetPosition(350, 170);
    owner.Draw(0);
    CFileSelector panel("Save game", &owner, "summer", "scenarios\\save games", "kvg");
    panel.Draw(0);
    EXPECT_EQ(At(*back, 350 + 32, 170 + 58), 0xFFFF);
    EXPECT_EQ(At(*back, 350 + 292, 170 + 340), 0xFFFF);
    EXPECT_EQ(At(*back, 350 + 200, 170 + 320), RgbToPixel16(20, 22, 28));  // the owner darkened to half
    ExpectGolden("file-selector.png");
}

}  // namespace
