// Each tutorial chapter started from its page plays its own steps: its own lesson in the opening
// banner, every text its steps name found, its nations named, the arrow at a province drawn on the
// map, and a note that goes with the chapter when Escape leaves it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/TextDB.h"
#include "country/Country.h"
#include "frontend/TutorialChaptersScreen.h"
#include "gamescreen/overlays/InfoArrow.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "gamescreen/tutorial/TutorialMessageWindow.h"
#include "support/GameStartFixture.h"

namespace {

class TutorialChapterFramesTest : public qvtest::GameStartFixture {
protected:
    /** The chapter (1 to 6) from its button; the tutorial of its game, or null. */
    CTutorialCountry* StartChapter(int chapter)
    {
        FrontEnd->ReturnToScreen(1);
        auto* page = dynamic_cast<CTutorialChaptersScreen*>(FrontEnd->currentScreen);
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        Turns(40);  // the page's countdown swallows the first clicks
        ClickOn(page->buttons[chapter - 1]);
        for (int i = 0; i < 12 && !(GameSession && GameSession->gameStarted); ++i)
            Turns(1);
        Turns(4);
        return dynamic_cast<CTutorialCountry*>(HumanCountry.get());
    }
    static bool Known(const char* text) { return text && std::strstr(text, "UNKNOWN STRING") == nullptr; }
    static int32_t ArrowPixels()
    {
        // The arrow's face: index 5 of its palette.
        const CPalette* palette = GetPalette("arrows.act");
        if (!palette)
            return -1;
        const uint16_t face = static_cast<uint16_t>(palette->normal[5] & 0xFFFF);
        int32_t n = 0;
        const plat::Surface& back = *CScreen::backBuffer->surface;
        for (int32_t y = 96; y < 768; ++y)
            for (int32_t x = 264; x < 1024; ++x)
                n += back.PixelAt(x, y) == face ? 1 : 0;
        return n;
    }
    /** Closes the message the current step waits on, through the window manager. */
    static void CloseMessage(CTutorialCountry* tutorial)
    {
        CWindowBase* window = tutorial->m_messageWindow;
        if (window && window != reinterpret_cast<CWindowBase*>(tutorial) && WindowManager) {
            WindowManager->RemoveWindow(window);
            delete window;
        }
        Turns(3);
    }
};

TEST_F(TutorialChapterFramesTest, EachChapterOpensOnItsOwnLessonWithEveryTextFound)
{
    const char* const kIntro[6] = {"TUTORIAL_BOX_MAP_NAME",   "TUTORIAL_C2_INTRO_NAME", "TUTORIAL_C3_INTRO_NAME",
                                   "TUTORIAL_C4_INTRO_NAME", "TUTORIAL_C5_INTRO_NAME", "TUTORIAL_C6_INTRO_NAME"};
    std::string titles;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        CTutorialCountry* tutorial = StartChapter(chapter);
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->tutorialFile, "Tutorial\\chapter" + std::to_string(chapter) + ".csv");
        ASSERT_NE(tutorial->m_currentStep, nullptr);
        EXPECT_EQ(tutorial->m_currentStep->m_kind, 51) << "the opening waits for Enter";
        ASSERT_NE(tutorial->m_boxTitle, nullptr);
        EXPECT_STREQ(tutorial->m_boxTitle, TextDB.GetText(kIntro[chapter - 1]));
        EXPECT_EQ(titles.find(tutorial->m_boxTitle), std::string::npos) << "another chapter's lesson";
        titles += tutorial->m_boxTitle;
        // Every text the chapter's steps name, and the nations' names the tooltips show.
        for (auto* n = tutorial->m_pendingSteps.head; n; n = n->next)
            for (auto* k = n->value->m_keys.head; k; k = k->next)
                EXPECT_TRUE(Known(TextDB.GetText(k->value.c_str()))) << k->value;
        EXPECT_TRUE(Known(TextDB.GetText("GER")));
        EXPECT_TRUE(Known(TextDB.GetText("JAP")));
        EXPECT_TRUE(Known(tutorial->GetName())) << "the player's nation";
        const std::string name = "tutorial-chapter-" + std::to_string(chapter) + ".png";
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        std::filesystem::copy_file(name, std::string(QV_BINARY_DIR) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
        // Escape ends the chapter and the page of chapters comes back.
        PlayInput("0 key 27\n", 4);
        EXPECT_EQ(GameSession, nullptr);
        EXPECT_EQ(FrontEnd->CurrentScreenNumber(), 1);
    }
}

TEST_F(TutorialChapterFramesTest, TheArrowAtOneOfYourProvincesIsDrawnAndTheNoteGoesWithTheChapter)
{
    CTutorialCountry* tutorial = StartChapter(1);
    ASSERT_NE(tutorial, nullptr);
    PlayInput("0 key 13\n", 3);
    EXPECT_FALSE(tutorial->m_darkScreenOn);
    // "Your nation", then the arrow at Silesia, the note beside it and the message at the province.
    ASSERT_NE(tutorial->m_currentStep, nullptr);
    EXPECT_EQ(tutorial->m_currentStep->m_kind, 0);
    CloseMessage(tutorial);
    // The message at the province has come and the chapter waits for Silesia to be picked.
    ASSERT_NE(tutorial->m_currentStep, nullptr);
    EXPECT_EQ(tutorial->m_currentStep->m_kind, 35);
    ASSERT_EQ(tutorial->m_arrows.count, 1);
    EXPECT_EQ(tutorial->m_arrows.head->value->province, 5);
    ASSERT_EQ(tutorial->m_messages.count, 1) << "the note";
    CWindowBase* note = tutorial->m_messages.head->value;
    Turns(2);
    EXPECT_GT(ArrowPixels(), 200) << "the arrow's face on the map";
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "tutorial-arrow.png"));
    std::filesystem::copy_file("tutorial-arrow.png", std::string(QV_BINARY_DIR) + "/tutorial-arrow.png",
                               std::filesystem::copy_options::overwrite_existing);
    // Escape while the message waits: the chapter ends and its note with it.
    PlayInput("0 key 27\n", 4);
    EXPECT_EQ(GameSession, nullptr);
    EXPECT_EQ(FrontEnd->CurrentScreenNumber(), 1);
    for (auto* n = WindowManager->windows.children.head; n; n = n->next) {
        EXPECT_NE(n->value, note) << "the note is still open over the chapters";
        EXPECT_EQ(dynamic_cast<CTutorialMessageWindow*>(n->value), nullptr);
    }
}

TEST_F(TutorialChapterFramesTest, AMessageOpenAtEscapeGoesWithTheChapter)
{
    CTutorialCountry* tutorial = StartChapter(1);
    ASSERT_NE(tutorial, nullptr);
    PlayInput("0 key 13\n", 3);
    ASSERT_NE(tutorial->m_currentStep, nullptr);
    ASSERT_EQ(tutorial->m_currentStep->m_kind, 0) << "the message of the chapter's first step";
    const CWindowBase* message = tutorial->m_messageWindow;
    ASSERT_NE(message, nullptr);
    PlayInput("0 key 27\n", 4);
    EXPECT_EQ(FrontEnd->CurrentScreenNumber(), 1);
    for (auto* n = WindowManager->windows.children.head; n; n = n->next)
        EXPECT_NE(n->value, message) << "the message is still open over the chapters";
}

}  // namespace
