// The sample world's interface buttons as the game screen lays them out on a standard page and on
// a full-screen one, drawn headless, written as PNG and compared with the golden; every configured
// button is in the file, the map-mode buttons form one radio group, the zoom buttons are held.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextDB.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/buttons/ButtonLayout.h"
#include "platform/Display.h"
#include "support/FrameGolden.h"
#include "ui/UiFixture.h"
#include "ui/WindowManager.h"

namespace {

constexpr int32_t kSampleButtons[] = {0,  1,  2,  3,  4,  5,  6,  23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                                      35, 36, 37, 38, 39, 40, 41, 42, 45, 46, 49, 51, 52, 53, 54, 55, 56, 57,
                                      64, 65};
constexpr uint16_t kBackground = 0x2104;

class ButtonFrameTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LoadSampleTexts();
        manager_ = new CWindowManager();
        WindowManager = manager_;
        set_ = std::make_unique<CInterfaceButtonSet>("config\\buttons.txt");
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
    /** Draws the buttons over a plain back buffer, writes the frame and compares it with its golden. */
    void ExpectButtonsGolden(const char* name)
    {
        CScreen::backBuffer->Fill(kBackground);
        manager_->buttons.Draw(4);
        PresentFrame();
        ASSERT_TRUE(plat::SaveLastFrame(name));
        std::filesystem::copy_file(name, std::string(QV_BINARY_DIR) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
        qvtest::ExpectFrameGoldenIn("gamescreen", name, name);
    }
    uint16_t Pixel(int32_t x, int32_t y) { return At(*CScreen::backBuffer, x, y); }

    CWindowManager* manager_ = nullptr;
    std::unique_ptr<CInterfaceButtonSet> set_;
};

TEST_F(ButtonFrameTest, SampleButtonsOnAStandardAndAFullScreenPage)
{
    for (int32_t id : kSampleButtons)
        EXPECT_NE(set_->GetButton(id), nullptr) << "button " << id;
    EXPECT_EQ(manager_->buttons.children.count, int32_t(std::size(kSampleButtons)));
    EXPECT_NE(dynamic_cast<HoldInterfaceButton*>(set_->GetButton(BUTTON_ZOOM_IN)), nullptr);
    EXPECT_NE(dynamic_cast<GenericInterfaceButton*>(set_->GetButton(BUTTON_VIEW_TECH)), nullptr);
    for (int32_t id = BUTTON_MAPMODE_WEATHER; id <= BUTTON_MAPMODE_J; ++id)
        EXPECT_EQ(set_->GetButton(id)->up_list.count, 10) << "button " << id;
    EXPECT_EQ(set_->GetButton(BUTTON_PAUSE)->shortcut, 19);
    EXPECT_STREQ(set_->GetButton(BUTTON_VIEW_TECH)->upper_text, "Technology");

    // A standard page: the terrain map mode down, the victory-points button greyed.
    set_->HideAll();
    LayOutInterfaceButtons(*set_, true, CButtonLayoutSwitches{});
    set_->GetButton(BUTTON_MAPMODE_NORMAL)->SetDown();
    set_->DisableButton(BUTTON_VP);
    InterfaceButton* tech = set_->GetButton(BUTTON_VIEW_TECH);
    EXPECT_EQ(tech->x, 380);
    EXPECT_EQ(tech->y, 24);
    EXPECT_EQ(set_->GetButton(BUTTON_MAPMODE_J)->x, 224);
    EXPECT_EQ(set_->GetButton(BUTTON_VIEW_FORCEPOOL)->x, 210);
    EXPECT_EQ(set_->GetButton(BUTTON_VIEW_FORCEPOOL)->y, 62);
    ExpectButtonsGolden("gamescreen-buttons-standard.png");
    // Pixel facts: the plate's face inside each shown button, the background beside them; the
    // pressed map mode is darker than its neighbour at the same place of its picture.
    for (int32_t id : {BUTTON_VIEW_TECH, BUTTON_VIEW_PROD, BUTTON_VIEW_DIP, BUTTON_VIEW_STATISTICS, BUTTON_ZOOM_IN,
                       BUTTON_VIEW_ARMY, BUTTON_GAME_SETTING}) {
        const InterfaceButton* b = set_->GetButton(id);
        EXPECT_NE(Pixel(b->x + 2, b->y + 2), kBackground) << "button " << id;
    }
    EXPECT_EQ(Pixel(300, 400), kBackground);
    EXPECT_EQ(Pixel(370, 30), kBackground);
    EXPECT_NE(Pixel(8 + 3, 740 + 3), Pixel(32 + 3, 740 + 3));
    EXPECT_EQ(Pixel(16 + 3, 24 + 3), RgbToPixel16(176, 176, 176));

    // A full-screen page: only the top bar stays.
    set_->HideAll();
    LayOutInterfaceButtons(*set_, false, CButtonLayoutSwitches{false, true});
    EXPECT_EQ(set_->GetButton(BUTTON_ZOOM_IN)->x, -100);
    EXPECT_EQ(set_->GetButton(BUTTON_VIEW_DECISIONS)->x, -100);
    EXPECT_EQ(set_->GetButton(BUTTON_QUICK_SAVE), nullptr);
    ExpectButtonsGolden("gamescreen-buttons-fullscreen.png");
    EXPECT_EQ(Pixel(230 + 3, 668 + 3), kBackground);
    EXPECT_NE(Pixel(860 + 3, 24 + 3), kBackground);

    // Six page buttons at y 50: the decisions button off the page.
    LayOutInterfaceButtons(*set_, true, CButtonLayoutSwitches{false, true});
    EXPECT_EQ(set_->GetButton(BUTTON_VIEW_DECISIONS)->x, -100);
    EXPECT_EQ(set_->GetButton(BUTTON_VIEW_FORCEPOOL)->x, 208);
    EXPECT_EQ(set_->GetButton(BUTTON_VIEW_FORCEPOOL)->y, 50);
}

}  // namespace
