// The short sample played from the front end to its end as a player plays it: the information box
// the game opens with, whose button (or Enter) starts the clock; at the end date the end-of-game
// box with the factions' points; its button leaves for the victory or the defeat page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/TimeServer.h"
#include "frontend/OkBoxScreen.h"
#include "gamescreen/end/InfoBoxes.h"
#include "support/GameStartFixture.h"

namespace {

std::vector<uint16_t> EndFramesRouted;

class EndFramesTest : public qvtest::GameStartFixture {
protected:
    void TearDown() override
    {
        RouteObserver = nullptr;
        GameStartFixture::TearDown();
    }
    static CGameEndBox* OpenEndBox()
    {
        for (auto* n = WindowManager ? WindowManager->windows.children.head : nullptr; n; n = n->next)
            if (auto* box = dynamic_cast<CGameEndBox*>(n->value))
                return box;
        return nullptr;
    }
    static void ExpectEndFrame(const std::string& name, const CWindowBase* box)
    {
        // The map's symbols blink with the wall clock: outside the box the frame holds the view under them.
        if (box)
            CoverSymbolsWithTheView(box);
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        qvtest::ExpectFrameGoldenIn("gamescreen/end", name, name);
    }
    static int32_t WhiteInside(const CWindowBase* box)
    {
        int32_t n = 0;
        const plat::Surface& back = *CScreen::backBuffer->surface;
        for (int32_t y = box->y; y < box->y + box->height; ++y)
            for (int32_t x = box->x; x < box->x + box->width; ++x)
                n += back.PixelAt(x, y) == 0xFFFF ? 1 : 0;
        return n;
    }
};

TEST_F(EndFramesTest, TheShortSampleOpensWithItsBoxAndEndsOnTheWinnersPage)
{
    CHumanCountry* human = StartSampleAs("U02", "sample_short", false);
    ASSERT_NE(human, nullptr) << "the front end's start reaches the game screen";
    ASSERT_EQ(GlobalData.endDate.month, 3) << "the short sample ends in April";
    CScenarioInfoBox* box = OpenInformationBox();
    ASSERT_NE(box, nullptr) << "the game opens with its information box";
    EXPECT_EQ(GameSession->holdClock, 1) << "the clock waits for the button";
    EXPECT_FALSE(GameTimer->running);
    EXPECT_EQ(box->height % 16, 0);
    EXPECT_EQ(box->x, (1024 - 256) / 2 - 160);
    Turns(1);
    EXPECT_GT(WhiteInside(box), 200) << "the white panes' texts";
    ExpectEndFrame("scenario-info-box.png", box);

    // Enter clicks the box's button: the clock may start (298 in single player).
    EndFramesRouted.clear();
    RouteObserver = [](const CKVEvent& e) { EndFramesRouted.push_back(e.GetType()); };
    PressKey(13);
    RouteObserver = nullptr;
    EXPECT_EQ(OpenInformationBox(), nullptr) << "the button closes the box";
    EXPECT_NE(std::find(EndFramesRouted.begin(), EndFramesRouted.end(), _CKVEVT_START_GAME_TIMER_),
              EndFramesRouted.end());

    // F1 shows the resume box with the factions' points; a second F1 while it is open makes no other.
    PressKey(112);
    CResumeBox* resume = human->resume_box;
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE(resume->shows_factions);
    EXPECT_EQ(resume->faction_points[1], 20);
    PressKey(112);
    EXPECT_EQ(human->resume_box, resume);
    EXPECT_GT(WhiteInside(resume), 200);
    ClickAt(resume->button->x + resume->button->GetWidth() / 2, resume->button->y + resume->button->GetHeight() / 2, true);
    for (auto* n = WindowManager->windows.children.head; n; n = n->next)
        EXPECT_NE(n->value, resume) << "the resume box closed";

    // The end date: the host scores the factions, and the Allies' Bohemia outweighs the rest.
    GameTimer->date = GlobalData.endDate;
    Turns(2);
    ASSERT_TRUE(TimeServer && TimeServer->HasWinner());
    EXPECT_EQ(TimeServer->GetEndKind(), 5u);
    EXPECT_EQ(TimeServer->GetWinnerCountry(), human->GetIndex());
    CGameEndBox* end = OpenEndBox();
    ASSERT_NE(end, nullptr) << "the end-of-game box";
    EXPECT_STREQ(end->ending, "END_GOOD");
    for (int32_t f = 0; f < 3; ++f)
        EXPECT_TRUE(end->faction_shown[f]) << f;
    EXPECT_EQ(end->faction_points[1], 20);
    EXPECT_EQ(end->faction_points[0], 5);
    EXPECT_EQ(end->faction_points[2], 3);
    Turns(1);
    ExpectEndFrame("game-end-box.png", end);

    // Its button leaves the game for the victory page.
    ClickAt(end->button->x + end->button->GetWidth() / 2, end->button->y + end->button->GetHeight() / 2, true);
    EXPECT_EQ(GameSession, nullptr) << "the game is over";
    ASSERT_NE(FrontEnd->currentScreen, nullptr);
    EXPECT_EQ(FrontEnd->currentScreen->GetScreenNumber(), 8) << "the victory page";
    EXPECT_EQ(FrontEnd->gameEndText, TextDB.GetText("GAME_END_ALLIES_VICTORY"));
    Turns(1);
    ExpectEndFrame("victory-page.png", nullptr);
}

TEST_F(EndFramesTest, TheLosersAndAWorldWithoutFactionsSeeTheDefeatPage)
{
    struct Row {
        const char* scenario;
        const char* tag;
        uint32_t kind;
        const char* text;
        int32_t pictures;
    };
    // The Axis player of the short sample; the sample itself, whose alliances are no factions.
    const Row rows[] = {{"sample_short", "U00", 5u, "GAME_END_ALLIES_VICTORY", 3},
                        {"sample.kvg", "U00", 0u, "GAME_END_QUIT", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scenario);
        CHumanCountry* human = StartSampleAs(r.tag, r.scenario);
        ASSERT_NE(human, nullptr);
        EXPECT_EQ(OpenInformationBox(), nullptr);
        GameTimer->date = GlobalData.endDate;
        Turns(2);
        ASSERT_TRUE(TimeServer && TimeServer->HasWinner());
        EXPECT_EQ(TimeServer->GetEndKind(), r.kind);
        CGameEndBox* end = OpenEndBox();
        ASSERT_NE(end, nullptr);
        EXPECT_STREQ(end->ending, "END_BAD");
        int32_t shown = 0;
        for (bool f : end->faction_shown)
            shown += f ? 1 : 0;
        EXPECT_EQ(shown, r.pictures) << "a faction without members shows no picture";
        ClickAt(end->button->x + end->button->GetWidth() / 2, end->button->y + end->button->GetHeight() / 2, true);
        ASSERT_NE(FrontEnd->currentScreen, nullptr);
        EXPECT_EQ(FrontEnd->currentScreen->GetScreenNumber(), 9) << "the defeat page";
        EXPECT_EQ(FrontEnd->gameEndText, TextDB.GetText(r.text));
        EXPECT_EQ(WindowManager->windows.children.GetCount(), 0) << "the game's windows are closed";
        // The front end keeps one page at a time: the next start's page replaces this one.
        FrontEnd->CloseScreen();
    }
}

}  // namespace
