// The console, the chat, the lag dialog and a tutorial step on the screen of a game started from
// the front end, each reached by its key or its click, written as PNG and held against its golden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventClasses.h"
#include "frontend/TutorialChaptersScreen.h"
#include "gamescreen/chat/ChatDisplay.h"
#include "gamescreen/console/Console.h"
#include "gamescreen/lag/PlayerLagDialog.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "support/FrameGolden.h"
#include "support/GameStartFixture.h"

namespace {

class ConsoleFramesTest : public qvtest::GameStartFixture {
protected:
    void TearDown() override
    {
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
        GameStartFixture::TearDown();
    }
    void ExpectFrame(const std::string& name, const CWindowBase* kept = nullptr)
    {
        CoverSymbolsWithTheView(kept);
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        qvtest::ExpectFrameGoldenIn("gamescreen", name, name);
    }
    static int32_t PixelsOf(uint16_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        int32_t n = 0;
        const plat::Surface& back = *CScreen::backBuffer->surface;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                n += back.PixelAt(x, y) == colour ? 1 : 0;
        return n;
    }
};

TEST_F(ConsoleFramesTest, F12OpensTheConsoleAndItsCommandsPrint)
{
    ASSERT_NE(StartSampleAs("U00"), nullptr);
    ASSERT_NE(g_console, nullptr) << "every game start makes its console";
    // F12, "help", Enter, and a line the console refuses.
    PlayInput("0 key 123\n1 char h\n1 char e\n1 char l\n1 char p\n2 key 13\n3 char x\n3 char y\n4 key 13\n", 6);
    ASSERT_TRUE(g_console->m_open);
    EXPECT_STREQ(g_console->GetLine(0), "\n");
    EXPECT_STREQ(g_console->GetLine(1), "%007?unknown %006command %005error\n");
    EXPECT_STREQ(g_console->GetLine(15), "%070     Help\n");
    // The darkened half: no pixel of the map's own brightness above the console's input line's top.
    ExpectFrame("console-help.png");
    // F12 again closes it; the next event hides it.
    PlayInput("0 key 123\n1 move 500 500\n", 3);
    EXPECT_FALSE(g_console->m_open);
    EXPECT_EQ(g_console->m_height, 0);
}

TEST_F(ConsoleFramesTest, TheLagDialogAndTheChatLinesOverTheGame)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // A host of two whose other player has been silent for 20 s.
    CDirectPlaySession session;
    session.isOpen = 1;
    session.isHost = 1;
    session.playerCount = 2;
    session.localSlot = 0;
    session.players[0].name = "Host";
    session.players[0].country = int32_t(GetCountryIdByTag("U00"));
    session.players[1].name = "Bert";
    session.players[1].playerId = 9;
    session.players[1].lagMs = 20000;
    DirectPlaySession = &session;
    // The host's frames count the lag through the network interface.
    CNetworkInterface net(0);
    NetworkInterface = &net;
    human->chat_display = new CChatDisplay();
    CKVTextEvent line("Hold the line in the east.", 0, 0, 0);
    human->chat_display->HandleEvent(&line);
    WatchPlayerLag(true, 15);
    CPlayerLagDialog* dialog = g_playerLagDialog;
    ASSERT_NE(dialog, nullptr);
    PlayInput("0 move 900 700\n", 2);
    ExpectFrame("lag-dialog-and-chat.png", dialog);
    // The wait button closes it.
    const CTextButton* wait = dialog->m_waitButton;
    ClickAt(wait->x + wait->GetWidth() / 2, wait->y + wait->GetHeight() / 2, true);
    EXPECT_EQ(g_playerLagDialog, nullptr);
    EXPECT_EQ(session.players[1].lagMs < 1000, true);
    delete human->chat_display;
    human->chat_display = nullptr;
    DirectPlaySession = nullptr;
    NetworkInterface = nullptr;
}

TEST_F(ConsoleFramesTest, TheFirstTutorialChapterDarkensTheScreenUntilEnter)
{
    FrontEnd->SwitchScreen(1);
    auto* page = dynamic_cast<CTutorialChaptersScreen*>(FrontEnd->currentScreen);
    ASSERT_NE(page, nullptr);
    Turns(40);  // the page's countdown swallows the first clicks
    ClickOn(page->buttons[0]);
    for (int i = 0; i < 12 && !(GameSession && GameSession->gameStarted); ++i)
        Turns(1);
    Turns(4);
    auto* tutorial = dynamic_cast<CTutorialCountry*>(HumanCountry);
    ASSERT_NE(tutorial, nullptr) << "the chapter's game screen is the tutorial's";
    ASSERT_NE(tutorial->m_currentStep, nullptr);
    EXPECT_EQ(tutorial->m_currentStep->m_kind, 51) << "waiting for Enter";
    EXPECT_TRUE(tutorial->m_darkScreenOn);
    EXPECT_EQ(tutorial->m_arrows.count, 1);
    // Before the golden covers the open map: the Enter button's white edge at (900, banner + 52) and
    // the hole's yellow frame along the top bar's lower edge.
    const int32_t banner = GetScreenHeight() - 200;
    EXPECT_GT(PixelsOf(0xFFFF, 900, banner + 52, 996, banner + 84), 100) << "the Enter button";
    EXPECT_GT(PixelsOf(RgbToPixel16(255, 189, 0), 256, 68, 1024, 69), 700) << "the hole's frame";
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "tutorial-dark-screen-whole.png"));
    ExpectFrame("tutorial-dark-screen.png");
    // Clicks outside no hot spot pass; Enter goes on to the message.
    PlayInput("0 key 13\n", 3);
    EXPECT_FALSE(tutorial->m_darkScreenOn);
}

}  // namespace
