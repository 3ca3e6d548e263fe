// The tutorial's note windows: opened by their step beside the others, laid out 384 wide with the
// title over the body, and gone with the step that removes them or the window that closes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/TextDB.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "gamescreen/tutorial/TutorialMessageWindow.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "platform/Display.h"
#include "support/FrameGolden.h"
#include "graphics/BitmapFont.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/UiFixture.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"

namespace {

class TutorialNoteTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LoadSampleWindowParts();
        CascadePosition = CPoint{300, 100};
        WindowManager = new CWindowManager();
        tutorial_ = new CTutorialCountry(5u);
    }
    void TearDown() override
    {
        delete tutorial_;
        delete WindowManager;
        WindowManager = nullptr;
        Scheduler.DeleteAll();
        TextDB.Clear();
        CascadePosition = CPoint{300, 100};
        FreeButtonSkins();
        UiTest::TearDown();
    }
    void Add(int32_t kind, const char* key = nullptr)
    {
        auto* step = new CTutorialStep;
        step->m_kind = kind;
        if (key) {
            step->m_keys.AddTail(std::string(key) + "_NAME");
            step->m_keys.AddTail(std::string(key) + "_DESC");
        }
        tutorial_->m_pendingSteps.AddTail(step);
    }
    void Frame()
    {
        CKVEvent14 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
        tutorial_->FilterEvent(&tick);
    }
    static bool Held(const CWindowBase* w)
    {
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (n->value == w)
                return true;
        return false;
    }
    CTutorialCountry* tutorial_ = nullptr;
};

TEST_F(TutorialNoteTest, ANoteOpensLaidOutAndGoesWithRemoveMessage)
{
    Add(39, "TUTORIAL_STEP_START");
    Add(39, "TUTORIAL_STEP_PROVINCE");
    Frame();
    ASSERT_EQ(tutorial_->m_messages.count, 2) << "both open at once: the step does not wait";
    auto* note = dynamic_cast<CTutorialMessageWindow*>(tutorial_->m_messages.head->value);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(Held(note));
    EXPECT_EQ(note->width, 384);
    EXPECT_EQ(note->title, TextDB.GetText("TUTORIAL_STEP_START_NAME"));
    // The body below the title's lines; the height rounded down to 16, plus 16.
    const CListBox* title = note->panes[1];
    const CListBox* body = note->panes[2];
    ASSERT_GT(title->GetCount(), 0);
    ASSERT_GT(body->GetCount(), 0);
    const int32_t bodyY = title->GetCount() * title->font->line_height + 52;
    EXPECT_EQ(body->y, bodyY);
    EXPECT_EQ(title->y, 32);
    EXPECT_EQ(note->height, (body->GetCount() * body->font->line_height + bodyY + 36) / 16 * 16 + 16);

    // The frame: the title's white letters in its band, nothing white below the body's last line.
    CImage* back = CScreen::backBuffer;
    CWindowBase* second = tutorial_->m_messages.tail->value;
    second->x = 600;  // side by side for the picture
    for (int i = 0; i < 2; ++i) {
        back->Fill(RgbToPixel16(24, 40, 56));
        ResetCoveredSpans();
        second->Draw(0);
        note->Draw(0);
    }
    int32_t white = 0;
    for (int32_t y = note->y + 32; y < note->y + bodyY; ++y)
        for (int32_t x = note->x + 32; x < note->x + 352; ++x)
            white += back->surface->PixelAt(x, y) == 0xFFFF ? 1 : 0;
    EXPECT_GT(white, 40) << "the title is drawn in white";
    PresentFrame();
    ASSERT_TRUE(plat::SaveLastFrame("tutorial-notes.png"));
    std::filesystem::copy_file("tutorial-notes.png", std::string(QV_BINARY_DIR) + "/tutorial-notes.png",
                               std::filesystem::copy_options::overwrite_existing);
    qvtest::ExpectFrameGoldenIn("gamescreen", "tutorial-notes.png", "tutorial-notes.png");

    Add(40);
    Frame();
    EXPECT_TRUE(tutorial_->m_messages.IsEmpty());
    EXPECT_EQ(WindowManager->windows.children.count, 0) << "both notes are deleted";
}

TEST_F(TutorialNoteTest, ANoteTheWindowsClosedLeavesTheList)
{
    Add(39, "TUTORIAL_STEP_START");
    Add(39, "TUTORIAL_STEP_PROVINCE");
    Frame();
    ASSERT_EQ(tutorial_->m_messages.count, 2);
    // The window manager deletes a window whose handler answers 1, as on "close all windows".
    CWindowBase* first = tutorial_->m_messages.head->value;
    CKVEvent14 closeAll(_CKVEVT_CLOSEALLWINDOWS_, kSystemReceiverId);
    ASSERT_EQ(first->HandleEvent(&closeAll), 1);
    delete first;
    EXPECT_EQ(tutorial_->m_messages.count, 1);
    // The tutorial's end deletes the one left, once (the sanitizers see a second delete).
}

}  // namespace
