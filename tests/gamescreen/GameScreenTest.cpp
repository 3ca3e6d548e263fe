// The game screen object: the monthly autosave and its options, the dated name, the counted pause,
// the sidebar's pages and the draw passes' depths.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/BinaryFile.h"
#include "country/LocalPlayer.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/DrawList.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "support/TempDir.h"
#include "ui/SidebarWindow.h"

namespace {

namespace fs = std::filesystem;

// Each test gets one live game screen and a config of its own. The globals are pointed at them in
// SetUp and cleared in TearDown, because some tests also aim them at locals that die with the test
// body.
class GameScreenTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        UserConfig = &config_;
        GameSession = new CGameSession();
        // Made last, once the config and session are in place. The constructor also publishes the
        // object as HumanCountry, which the local player lookups follow.
        human_ = std::make_unique<CHumanCountry>(7);
    }
    void TearDown() override
    {
        // The screen goes first, while the session and config globals are still set.
        human_.reset();
        delete GameSession;
        GameSession = nullptr;
        UserConfig = nullptr;
        DirectPlaySession = nullptr;
        GlobalData.scenario = nullptr;
        GameConstants.datedAutosaves = 0;
        TempDirTest::TearDown();
    }
    // Takes effect on a screen that already exists: the autosave code reads the option later, not
    // when the screen is made.
    void SetAutosaveOption(int32_t option) { config_.SetWord(kUserConfigAutosaveOffset, option); }
    /** Months of tick loops and month events; the months (from 1) that asked for a save. */
    std::vector<int32_t> SaveMonths(int32_t months)
    {
        std::vector<int32_t> saves;
        for (int32_t m = 1; m <= months; ++m) {
            // The sync comes first so that a changed option adjusts the countdown before this
            // month is judged.
            human_->SyncAutosaveCountdown();
            human_->RunMonthlyAutosave();
            if (GameSession->saveRequested) {
                saves.push_back(m);
                // Cleared by hand, otherwise one request would make all later months count as
                // saves too.
                GameSession->saveRequested = 0;
            }
        }
        return saves;
    }
    size_t SavesIn(int32_t months) { return SaveMonths(months).size(); }
    CUserConfig config_;
    std::unique_ptr<CHumanCountry> human_;
};

TEST_F(GameScreenTest, AutosaveFollowsTheOption)
{
    struct Case {
        int32_t option;
        std::vector<int32_t> months;
    };
    // Option 1 saves from the first month. The others wait out a full interval first: option 2
    // steps by three from month 4, and option 4 waits ten months, so only month 11 falls within
    // the twelve.
    const Case cases[] = {{1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {2, {4, 7, 10}}, {0, {}}, {4, {11}}};
    for (const Case& c : cases) {
        SetAutosaveOption(c.option);
        // A fresh screen, so no countdown carries over from the previous option.
        human_ = std::make_unique<CHumanCountry>(7);
        EXPECT_EQ(SaveMonths(12), c.months) << "option " << c.option;
    }
    // From every tenth month to every third while nine months remain: the next save four months on.
    SetAutosaveOption(4);
    human_ = std::make_unique<CHumanCountry>(7);
    human_->autosave_countdown = 9;
    SetAutosaveOption(2);
    EXPECT_EQ(SaveMonths(4), (std::vector<int32_t>{4}));
}

TEST_F(GameScreenTest, NoAutosaveOnAClientNorInATutorial)
{
    SetAutosaveOption(1);
    CDirectPlaySession session;
    session.isOpen = 1;
    session.isHost = 0;
    DirectPlaySession = &session;
    EXPECT_EQ(SavesIn(3), 0);
    DirectPlaySession = nullptr;
    ScenarioInfo tutorial;
    tutorial.tutorial = 1;
    GlobalData.scenario = &tutorial;
    EXPECT_EQ(SavesIn(3), 0);
    GlobalData.scenario = nullptr;
    // The control: with both blocks lifted the same screen saves at once, so the zeros above came
    // from the session and the tutorial.
    EXPECT_EQ(SavesIn(1), 1);
}

TEST_F(GameScreenTest, AutosaveKeepsTheOldFileAndMakesTheFolder)
{
    SetAutosaveOption(1);
    human_->SyncAutosaveCountdown();
    human_->RunMonthlyAutosave();
    EXPECT_TRUE(fs::is_directory("scenarios/save games")) << "the missing folder is made";
    EXPECT_STREQ(GameSession->fileName, "scenarios\\save games\\autosave.kvg");
    EXPECT_EQ(human_->autosave_banner, 1);
    // The length is explicit because the text holds a zero byte, which would otherwise end the
    // string after "a". The line end, 0x1a and 0xff would expose a copy made in text mode.
    const std::string bytes("a\0b\r\n\x1a\xff", 7);
    qvtest::WriteFile("scenarios/save games/autosave.kvg", bytes);
    // The first run only asked for a save, so the file was written by hand; this run must move it
    // aside before the name is used again.
    human_->RunMonthlyAutosave();
    EXPECT_EQ(qvtest::ReadFile("scenarios/save games/oldautosave.kvg"), bytes);
}

TEST_F(GameScreenTest, DatedAutosaveNameHoldsNoSeparator)
{
    SetAutosaveOption(1);
    GameConstants.datedAutosaves = 1;
    human_->SetName("Bosnia/Herzegovina: North");
    CGameTimer* previous = GameTimer;
    CGameTimer timer;
    timer.date = CGameDate(0, 4, 2, 1938);
    GameTimer = &timer;
    human_->SyncAutosaveCountdown();
    human_->RunMonthlyAutosave();
    GameTimer = previous;
    const std::string name = GameSession->fileName;
    // rfind from position 0 matches only at the start. The slash and the colon each become an
    // underscore, while the space stays.
    EXPECT_EQ(name.rfind("scenarios\\save games\\AutoSave_Bosnia_Herzegovina_ North_1938_", 0), 0u) << name;
    // The last number is one more than the 4 given to the date. The underscore in the six
    // characters rules out a longer number such as 15.
    EXPECT_EQ(name.substr(name.size() - 6), "_5.kvg") << name;
    EXPECT_EQ(name.find('/'), std::string::npos);
}

TEST_F(GameScreenTest, PauseIsCounted)
{
    CHumanCountry& h = *human_;
    // If this went to -1, the next request would only reach 0 and the game would not pause.
    h.RequestPause(false);
    EXPECT_EQ(h.pauseCount.load(), 0) << "a release at 0 keeps 0";
    EXPECT_FALSE(h.IsPaused());
    EXPECT_EQ(h.RequestPause(true), 1);
    EXPECT_EQ(h.RequestPause(true), 2);
    h.RequestPause(false);
    EXPECT_TRUE(h.IsPaused()) << "two requests need two releases";
    h.RequestPause(false);
    EXPECT_FALSE(h.IsPaused());
    EXPECT_EQ(h.pauseCount.load(), 0);
}

TEST_F(GameScreenTest, PagesOutsideTheSidebarDoNothing)
{
    CHumanCountry& h = *human_;
    for (int32_t page = 0; page < CHumanCountry::kSidebarPageCount; ++page)
        EXPECT_NE(h.GetSidebarWindow(page), nullptr) << page;
    h.ShowSidebarWindow(12);
    // Set after the page is shown, since a page change clears the titles. Their survival below
    // proves that a bad page number is turned away before anything changes.
    h.SetPageTitles("first", "second");
    // -1 and 24 are the nearest numbers outside the valid range.
    for (int32_t page : {-1, 24, 1000}) {
        h.ShowSidebarWindow(page);
        EXPECT_EQ(h.sidebar_page, 12u) << page;
        EXPECT_STREQ(h.page_titles[0], "first");
    }
    EXPECT_EQ(h.GetSidebarWindow(-1), nullptr);
    EXPECT_EQ(h.GetSidebarWindow(24), nullptr);
    h.ShowSidebarWindow(20);
    EXPECT_EQ(h.sidebar_page, 20u) << "the ledger";
    EXPECT_EQ(h.previous_page, 12);
    EXPECT_FALSE(h.IsStandardSidebarPage());
    EXPECT_STREQ(h.page_titles[0], "") << "a page change clears the titles";
    h.ShowSidebarWindow(20);
    EXPECT_EQ(h.previous_page, 20) << "the same page again is still a change";
    // Page 18 empties the selection list.
    h.UpdateSelectionIds(CObjectId(12, 5), 1);
    h.UpdateSelectionIds(CObjectId(12, 6), 3);
    // Two entries first, so the empty list below is the work of page 18.
    EXPECT_EQ(h.GetSelectionList()->count, 2);
    h.ShowSidebarWindow(18);
    EXPECT_TRUE(h.GetSelectionList()->IsEmpty());
}

TEST_F(GameScreenTest, TheWorldKnowsTheLocalPlayerAndItsMapViewFromTheScreen)
{
    CHumanCountry& h = *human_;
    EXPECT_EQ(LocalPlayerCountry(), &h) << "set when the player's country is made";
    EXPECT_EQ(LocalPlayerView(), &h);
    h.ShowSidebarWindow(20);
    EXPECT_EQ(MapViewSettings.standard_page, 0) << "a full-screen page hides the map";
    EXPECT_EQ(LocalPlayerView()->ShownSidebarPage(), 20u);
    h.ShowSidebarWindow(12);
    EXPECT_EQ(MapViewSettings.standard_page, 1);
    // A mark left for the second screen, whose constructor must reset it.
    MapViewSettings.arrow_scroll_lock = 1;

    // Whoever the screen's handle names, the world names too; a second screen starts with a fresh view.
    HumanCountry = nullptr;
    // The lookup follows the handle at the time of the call, although the screen itself still
    // exists.
    EXPECT_EQ(LocalPlayerCountry(), nullptr);
    EXPECT_EQ(LocalPlayerView(), nullptr);
    {
        CHumanCountry other(9);
        EXPECT_EQ(LocalPlayerCountry(), &other);
        EXPECT_EQ(MapViewSettings.arrow_scroll_lock, 0);
        MapViewSettings.scroll_lock = 1;
    }
    EXPECT_EQ(LocalPlayerCountry(), nullptr) << "gone with its screen";
    EXPECT_EQ(MapViewSettings.scroll_lock, 0);
    // The second screen's end leaves the handle null rather than giving it back, so the first
    // screen is put back by hand.
    HumanCountry = &h;
    EXPECT_EQ(LocalPlayerCountry(), &h);
    EXPECT_EQ(LocalPlayerView(), &h);
}

TEST_F(GameScreenTest, PassesJoinTheDrawListAtTheirDepths)
{
    CDrawList list;
    // Set before the screen is made, because the constructor registers the passes. The fixture's
    // own screen is older than this list and has no entries in it.
    DrawList = &list;
    {
        CHumanCountry screen(9);
        EXPECT_EQ(HumanCountry, &screen);
        std::vector<int32_t> passes;
        for (const CDrawList::Entry& e : list.entries)
            if (e.drawable == &screen)
                passes.push_back(e.argument);
        // The arguments appear in list order, which is the order of depth and not of pass number.
        EXPECT_EQ(passes, (std::vector<int32_t>{3, 1, 0, 2, 4, 5}));
    }
    // The destructor must take its entries out, or the list would keep pointers to a dead screen.
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(HumanCountry, nullptr);
    DrawList = nullptr;
}

}  // namespace
