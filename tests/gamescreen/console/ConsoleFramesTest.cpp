// The console, the chat, the lag dialog and a tutorial step on the screen of a game started from
// the front end, each reached by its key or its click, written as PNG and held against its golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "core/StatementReader.h"
#include "app/headless/HeadlessRun.h"
#include "events/Trigger.h"
#include "map/Province.h"
#include "units/Unit.h"
#include "frontend/TutorialChaptersScreen.h"
#include "gamescreen/chat/ChatDisplay.h"
#include "gamescreen/console/Console.h"
#include "gamescreen/lag/PlayerLagDialog.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "support/FrameGolden.h"
#include "support/GameStartFixture.h"
#include "support/TempDir.h"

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

TEST_F(ConsoleFramesTest, ATriggersReasonGoesToTheConsoleWhileItsDebugOutputIsOn)
{
    ASSERT_NE(StartSampleAs("U00"), nullptr);
    ASSERT_NE(g_console, nullptr);
    qvtest::WriteFile("trigger.txt", "trigger = {\nevent = { id = 987654 }\n}\n");
    CStatementReader reader("trigger.txt", "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    CTriggerAnd root;
    root.Read(&reader);
    const int32_t before = g_console->m_lineCount;
    EXPECT_FALSE(root.Evaluate(nullptr));
    EXPECT_EQ(g_console->m_lineCount, before) << "the debug output is off";
    g_console->m_debugOutput = 1;
    EXPECT_FALSE(root.Evaluate(nullptr));
    EXPECT_STREQ(g_console->GetLine(0), "Event 987654 has not occurred.");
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

// The cheats that move and raise units, in the started sample: teleport places the selected army at
// once by the placement event, wherever asked; revolt raises the rebels' partisans in a province.
TEST_F(ConsoleFramesTest, TeleportPlacesTheSelectedArmyAndRevoltRaisesPartisans)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(g_console, nullptr);
    auto type = [](const char* line) {
        g_console->SetInput(line);
        g_console->m_open = 1;
        CKVEvent18 enter(_CKVEVT_KEYUP_, kSystemReceiverId);
        enter.SetU32(14, 13);
        g_console->HandleEvent(&enter);
        return std::string(g_console->GetLine(1));
    };
    CUnit* army = FindUnitByIdOrName("Reserve Army");
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->GetOwner(), human);
    const uint32_t home = army->province;
    // Province 15 is no neighbour of the capital: a placement, not a march.
    ASSERT_NE(home, 15u);
    human->DeselectAll();
    human->SelectUnit(army);
    ASSERT_EQ(human->selection.GetCount(), 1);
    std::vector<uint16_t> sent;
    static std::vector<uint16_t>* heard = nullptr;
    heard = &sent;
    RouteObserver = [](const CKVEvent& e) { heard->push_back(e.GetType()); };
    EXPECT_EQ(type("teleport 15"), "\n%777Ok\n");
    RouteObserver = nullptr;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), uint16_t(_CKVEVT_SET_IN_PROVINCE_)), 1);
    EXPECT_EQ(army->province, 15u) << "placed at once";
    EXPECT_EQ(army->GetNextProvince(), 0u) << "nothing left to march";
    EXPECT_TRUE(GetProvince(15)->units.Contains(army));
    EXPECT_FALSE(GetProvince(home)->units.Contains(army));

    // The sample's island country is slot 163 already: they are already here.
    ASSERT_NE(GetCountry(kSpecialCountryId), nullptr);
    EXPECT_EQ(type("alienattack 10"), "\n%007But they are already here!\n");

    // revolt: partisans of the rebels rise in the province.
    auto rebelUnitsIn = [](uint32_t province) {
        int32_t n = 0;
        for (auto* u = GetProvince(province)->units.head; u; u = u->next)
            n += u->value && u->value->GetOwner() && u->value->GetOwner()->GetIndex() == kRebelCountryId ? 1 : 0;
        return n;
    };
    ASSERT_NE(GetCountry(kRebelCountryId), nullptr);
    const int32_t before = rebelUnitsIn(3);
    type("revolt 3");
    EXPECT_STREQ(g_console->GetLine(0), "\n") << "an empty line alone";
    Turns(2);
    EXPECT_EQ(rebelUnitsIn(3), before + 1);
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
    auto* tutorial = dynamic_cast<CTutorialCountry*>(HumanCountry.get());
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
