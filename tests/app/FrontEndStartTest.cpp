// The main loop starting the game a front-end page chose: a page that answers 14 with the sample
// world's scenario goes inactive, and the next turns of the loop start that game and run it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/Scheduler.h"
#include "app/Application.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "core/StartupSettings.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndScreen.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "map/WorldMap.h"
#include "platform/Display.h"
#include "platform/HeadlessBackend.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "scenario/ScenarioFixture.h"
#include "ui/MessageBox.h"
#include "support/SampleStartPage.h"

namespace {

namespace fs = std::filesystem;


class FrontEndStartTest : public qvtest::ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        fs::copy(QV_DATA_DIR, ".", fs::copy_options::recursive);
        // What start-up has done when the front end first shows: the screen, the texts, the fonts,
        // the game constants, the map and the unit types.
        plat::Headless() = plat::HeadlessSettings{};
        plat::ClearMessageQueue();
        AppActive = 1;
        BuildBlendTables();
        Screen = new CScreen(false);
        ASSERT_TRUE(Screen->SetVideoMode(1024, 768, 16, true));
        SetStartupDefaults();
        ScreenWidth = 1024;
        ScreenHeight = 768;
        WindowedMode = 1;
        ReadMapChoice();
        TextDB.LoadAll(0);
        LoadStartupFonts();
        GlobalData.LoadMiscConstants();
        WorldMap = new CWorldMap();
        LoadWorldMap();
        GlobalData.LoadUnitDatabase();
        ExternalErrorCount = 0;
        UserConfig = &config_;
        GameTimer = new CGameTimer();
        FrontEndSleepMs = 0;
        FrontEnd = new CFrontEnd();
        FrontEnd->clock = [] { return FrontEndTime{2026, 12, 4, 17, 9, 30, 15, 250}; };
        FrontEnd->saveSettings = [this] { ++saves_; };
    }
    void TearDown() override
    {
        delete FrontEnd;
        FrontEnd = nullptr;
        FrontEndSleepMs = 15;
        UserConfig = nullptr;
        HumanCountry = nullptr;
        delete GameSession;
        GameSession = nullptr;
        GameFrameStarted = 0;
        Scheduler.DeleteAll();
        delete GameTimer;
        GameTimer = nullptr;
        GlobalData.FreeUnitDatabase();
        GameConstants = CGameConstants();
        GlobalData.misc = CMiscBlocks();
        DestroyWorldMap();
        delete WorldMap;
        WorldMap = nullptr;
        FreeStartupFonts();
        FreeCursorImages();
        CFrontEndScreen::ReleaseShadows();
        CloseHeadlessScreen();
        plat::ClearMessageQueue();
        plat::Headless() = plat::HeadlessSettings{};
        ScenarioFixture::TearDown();
    }
    int saves_ = 0;
};

TEST_F(FrontEndStartTest, APageAnswering14WithTheSampleStartsTheSampleGame)
{
    FrontEnd->SwitchScreen(2);  // the set-up page's seed comes from the clock as it opens
    const uint32_t seed = FrontEnd->startValue;
    ASSERT_NE(seed, 0u);
    FrontEnd->CloseScreen();
    FrontEnd->currentScreen = new qvtest::CSampleStartPage();
    FrontEnd->active = 1;

    // Front-end frames: the page swallows its first five events, then answers 14 and goes.
    int turns = 0;
    while (FrontEnd->active && turns < 20) {
        ASSERT_TRUE(RunMainLoopTurn());
        ++turns;
    }
    ASSERT_FALSE(FrontEnd->active) << "the page never answered";
    EXPECT_GE(turns, 5);
    EXPECT_EQ(FrontEnd->startPending, 1);
    EXPECT_STREQ(FrontEnd->chosenFile, "scenarios\\sample");
    EXPECT_EQ(GameSession, nullptr) << "no game before the loop's next turn";
    EXPECT_EQ(saves_, 1) << "a start saves the settings once";

    // The next turn creates the session for the chosen file with ".kvg" and the page's seed, and
    // runs the game's first frame.
    ASSERT_TRUE(RunMainLoopTurn());
    ASSERT_NE(GameSession, nullptr);
    EXPECT_STREQ(GameSession->fileName, "scenarios\\sample.kvg");
    EXPECT_EQ(GameSession->creationWord, seed);
    EXPECT_TRUE(GameSession->startError.empty()) << GameSession->startError;
    EXPECT_EQ(GameSetUp, 1);
    EXPECT_EQ(FrontEnd->startPending, 0);
    EXPECT_EQ(FrontEnd->currentScreen, nullptr);
    EXPECT_EQ(GameFrameStarted, 1);
    EXPECT_EQ(OpenMessageBox, nullptr) << OpenMessageBox->text;
    EXPECT_EQ(ExternalErrorCount, 0) << qvtest::ReadFile("savedebug.txt");
    // The sample's countries and provinces are there.
    EXPECT_GT(ProvinceCount, 0);
    EXPECT_NE(GetCountry(GetCountryIdByTag("U00")), nullptr);

    // The game's own frames follow: its start event comes through and the front end stays away.
    for (int i = 0; i < 5 && !GameSession->gameStarted; ++i)
        ASSERT_TRUE(RunMainLoopTurn());
    EXPECT_EQ(GameSession->gameStarted, 1);
    EXPECT_FALSE(FrontEnd->active);
    EXPECT_EQ(FrontEnd->currentScreen, nullptr);
}

}  // namespace
