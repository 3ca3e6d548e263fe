// Frames of the game messages on the sample world's pictures and fonts: a pop-up of each window
// kind, the setup box, and the history log open and folded, written as PNG and compared with their
// goldens in tests/gamescreen/golden/ (QV_GOLDEN_UPDATE=1 takes them again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "gamescreen/messages/MessagePopups.h"
#include "gamescreen/messages/MessageSetupBox.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "platform/Display.h"
#include "scenario/GameSession.h"
#include "support/FrameGolden.h"
#include "support/ScreenPng.h"
#include "ui/TextButton.h"
#include "ui/UiFixture.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"

namespace {

class MessageFramesTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LoadSampleWindowParts();  // the message keys are the sample world's own
        CascadePosition = CPoint{300, 100};  // pop-ups open where the cascade stands
        CGameMessageDisplay::ResetToDefaults();
        WindowManager = new CWindowManager();
        human = std::make_unique<CHumanCountry>(5);
        HumanCountry = human.get();
        HistoryLog = new CHistoryLog();
    }
    void TearDown() override
    {
        delete WindowManager;
        WindowManager = nullptr;
        delete HistoryLog;
        HistoryLog = nullptr;
        HumanCountry = nullptr;
        human.reset();
        CGameMessageDisplay::ResetToDefaults();
        TextDB.Clear();
        CascadePosition = CPoint{300, 100};
        FreeButtonSkins();
        UiTest::TearDown();
    }
    /** Draws twice (the buttons land on the content after the first), presents and compares. */
    void ExpectFrame(CWindowBase* window, const char* name)
    {
        CImage* back = CScreen::backBuffer;
        for (int i = 0; i < 2; ++i) {
            back->Fill(RgbToPixel16(24, 40, 56));
            ResetCoveredSpans();
            if (window)
                window->Draw(0);
            else
                HistoryLog->Draw(0);
        }
        PresentFrame();
        ASSERT_TRUE(plat::SaveLastFrame(name));
        std::filesystem::copy_file(name, std::string(QV_BINARY_DIR) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
        qvtest::ExpectFrameGoldenIn("gamescreen", name, name);
    }
    std::unique_ptr<CHumanCountry> human;
};

TEST_F(MessageFramesTest, APopupOfEachWindowKind)
{
    // Posted as the game posts them: each type's pop-up is the newest window.
    const auto newest = [] { return static_cast<CWindowBase*>(WindowManager->windows.children.head->value); };
    // The tutorial's step: its name and its description in two parts.
    CGameMessageDisplay::GetType(0)->SetMode(kModeBox);
    CGameMessages::PostSplit3(0, human.get(), "", "Moving Armies", "Select an army, then right-click a province.");
    ASSERT_NE(dynamic_cast<CMessageOkPopup*>(newest()), nullptr);
    ExpectFrame(newest(), "message-popup-kind0.png");
    delete newest();
    // Kind 1 in the war category's red; "%t" reads the first form below 100 points.
    CGameMessages::PostSplit2WithIdTarget(18, human.get(), "Those villains!", "Germany", CObjectId(kKindProvince, 3));
    ASSERT_NE(dynamic_cast<CMessageGotoPopup*>(newest()), nullptr);
    ExpectFrame(newest(), "message-popup-kind1.png");
    delete newest();
    CGameMessages::PostSplit3WithTarget(102, 5, "", "1st Air Wing", "patrol", CObjectId(4712, 1001));
    ASSERT_NE(dynamic_cast<CMessageObjectPopup*>(newest()), nullptr);
    ExpectFrame(newest(), "message-popup-kind2.png");
    delete newest();
    EXPECT_EQ(HistoryLog->GetCount(), 3) << "each pop-up came after its line";
}

TEST_F(MessageFramesTest, SetupBox)
{
    auto* box = new CMessageSetupBox(8, CPoint{362, 300});
    ExpectFrame(box, "message-setup-box.png");
    delete box;
}

TEST_F(MessageFramesTest, HistoryLogOpenAndFolded)
{
    const char* lines[] = {"0:00 January 2, 1936 : Germany declared war on us.",
                           "5:00 January 3, 1936 : The 1st Research Team finished researching Rifles.",
                           "12:00 January 9, 1936 : The 1st Air Wing finished its patrol mission."};
    for (const char* line : lines)
        HistoryLog->AddEntry(new CHistoryLogEntry(line), 8);
    ExpectFrame(nullptr, "history-log-open.png");
    // The band is darkened from x 256 and its top edge is the grey line.
    const int32_t top = HistoryLog->GetTop();
    HistoryLog->open = 0;
    ExpectFrame(nullptr, "history-log-folded.png");
    std::vector<uint8_t> open, folded;
    ASSERT_TRUE(qvtest::ReadScreenPng("history-log-open.png", open));
    ASSERT_TRUE(qvtest::ReadScreenPng("history-log-folded.png", folded));
    const auto at = [](const std::vector<uint8_t>& rgb, int32_t x, int32_t y) {
        const size_t i = (size_t(y) * 1024 + size_t(x)) * 3;
        return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    const std::vector<int> grey = at(open, 600, top);
    EXPECT_TRUE(grey[0] == grey[2] && grey[0] >= 124 && grey[0] <= 136 && grey[1] >= 124 && grey[1] <= 136);
    EXPECT_EQ(at(open, 255, top), at(folded, 255, top)) << "the lower left corner stays free";
    EXPECT_NE(at(open, 900, top + 2), at(folded, 900, top + 2)) << "the open band is darkened";
}

}  // namespace
