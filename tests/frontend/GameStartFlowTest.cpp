// The program's front end driven by raw input through the main loop, as a player's mouse drives
// it, into a running game: a tutorial chapter, and the first game frame, which is the world map's
// view image.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "frontend/UserConfig.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "support/GameStartFixture.h"
#include "support/TempDir.h"

namespace {

class GameStartFlowTest : public qvtest::GameStartFixture {};

TEST_F(GameStartFlowTest, ChapterSixStartsWithCountryEleven)
{
    FrontEnd->SwitchScreen(1);
    // The page's first drawing puts chapter 6 at (536, 512); the first five events are ignored.
    const int turns = PlayUntilTheGameRuns("8 move 600 520\n9 down left\n10 up left\n", 30);
    ASSERT_NE(GameSession, nullptr) << "no game after " << turns << " turns; page " << FrontEnd->CurrentScreenNumber()
                                    << " pending " << int(FrontEnd->startPending) << " file " << FrontEnd->chosenFile
                                    << (OpenMessageBox ? OpenMessageBox->text : std::string());
    EXPECT_STREQ(GameSession->fileName, "Tutorial\\Chapter6.kvg");
    EXPECT_TRUE(GameSession->startError.empty()) << GameSession->startError;
    EXPECT_EQ(OpenMessageBox, nullptr) << OpenMessageBox->text;
    EXPECT_EQ(CountryControllerKind[11], 1);
    EXPECT_EQ(CountryControllerKind[3], 0);
    ASSERT_NE(GetCountry(11), nullptr);
    ASSERT_NE(GetCountry(3), nullptr) << "the chapters hold both tutorial nations";
    EXPECT_NE(dynamic_cast<CHumanCountry*>(GetCountry(11)), nullptr) << "the player's country";
    EXPECT_EQ(dynamic_cast<CHumanCountry*>(GetCountry(3)), nullptr);
    EXPECT_TRUE(IsTutorialGame());
    for (int i = 0; i < 5 && !GameSession->gameStarted; ++i)
        ASSERT_TRUE(RunMainLoopTurn());
    ASSERT_TRUE(RunMainLoopTurn());
    // The chapter's first step darkens the screen around its hot spot; under it the map is drawn.
    auto* tutorial = dynamic_cast<CTutorialCountry*>(GetCountry(11));
    ASSERT_NE(tutorial, nullptr) << "a tutorial game's player is led by the tutorial";
    if (tutorial->m_darkScreenOn) {
        EXPECT_GT(PixelsOffTheViewImage(), 1024 * 768 / 200);
        tutorial->m_darkScreenOn = 0;
        ASSERT_TRUE(RunMainLoopTurn());
    }
    EXPECT_LT(PixelsOffTheViewImage(), 1024 * 768 / 200);
}

// A chapter's game file that is a link to a device is refused at once: the page's start ends in
// the main menu with its reason, and the refusal is in the log (a read of it would never end).
TEST_F(GameStartFlowTest, AChapterThatIsALinkToADeviceIsRefusedAtOnce)
{
    if (!std::filesystem::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero here";
    std::filesystem::remove("Tutorial/Chapter1.kvg");
    std::filesystem::create_symlink("/dev/zero", "Tutorial/Chapter1.kvg");
    FrontEnd->SwitchScreen(1);
    // Chapter 1 is the page's first row, at (536, 72).
    const auto started = std::chrono::steady_clock::now();
    PlayUntilTheGameRuns("8 move 600 80\n9 down left\n10 up left\n", 30);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    EXPECT_EQ(GameSession, nullptr);
    EXPECT_FALSE(GameFrameStarted);
    EXPECT_EQ(FrontEnd->CurrentScreenNumber(), 0) << "back to the main menu";
    ASSERT_NE(OpenMessageBox, nullptr) << "the reason is shown";
    EXPECT_NE(OpenMessageBox->text.find("Chapter1"), std::string::npos) << OpenMessageBox->text;
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("Refused to read 'Tutorial\\Chapter1.kvg' (not a regular file)"), std::string::npos)
        << log.substr(0, 4000);
}

TEST_F(GameStartFlowTest, SinglePlayerSampleNationOptionsAndStart)
{
    FrontEnd->SwitchScreen(2);
    const uint32_t seed = FrontEnd->startValue;
    auto* page = dynamic_cast<CSinglePlayerSetupScreen*>(FrontEnd->currentScreen);
    ASSERT_NE(page, nullptr);
    Turns(6);  // the countdown
    ASSERT_NE(page->scenarioList->head, nullptr) << "the sample is listed";
    auto* sample = static_cast<CScenarioPlate*>(page->scenarioList->head->value);
    EXPECT_STREQ(sample->GetFileName(), "sample");
    ASSERT_NE(page->savedGameList->head, nullptr) << "the saved game is listed";
    ClickAt(sample->x + 20, sample->y + sample->GetHeight() / 2);
    ASSERT_NE(page->infoPanel, nullptr);
    EXPECT_STREQ(page->gameFile, "scenarios\\sample");
    EXPECT_EQ(page->selectedNation, -1);

    // Start before a nation does nothing.
    ClickOn(page->startButton);
    EXPECT_EQ(FrontEnd->CurrentScreenNumber(), 2);
    EXPECT_EQ(FrontEnd->startPending, 0);

    const uint32_t u00 = GetCountryIdByTag("U00");
    CButton* shield = nullptr;
    for (CCountrySelectButton* b : page->infoPanel->shields)
        if (b && b->country == int32_t(u00))
            shield = b;
    ASSERT_NE(shield, nullptr);
    ClickOn(shield);
    EXPECT_EQ(page->SelectedCountry(), int32_t(u00));
    EXPECT_NE(page->countryPanel, nullptr);

    // The options box opens and is left by its accept button; the start waits while it shows.
    ClickOn(page->optionsButton);
    EXPECT_EQ(page->optionsOpen, 1);
    EXPECT_EQ(page->startButton->disabled, 1);
    ClickOn(page->acceptButton);
    EXPECT_EQ(page->optionsOpen, 0);

    ClickOn(page->startButton);
    for (int i = 0; i < 3 && !GameFrameStarted; ++i)
        Turns(1);
    ASSERT_NE(GameSession, nullptr);
    EXPECT_STREQ(GameSession->fileName, "scenarios\\sample.kvg");
    EXPECT_EQ(GameSession->creationWord, seed);
    EXPECT_TRUE(GameSession->startError.empty()) << GameSession->startError;
    EXPECT_EQ(CountryControllerKind[u00], 1);
    EXPECT_NE(dynamic_cast<CHumanCountry*>(GetCountry(u00)), nullptr);
    for (int i = 0; i < 5 && !GameSession->gameStarted; ++i)
        Turns(1);
    Turns(1);
    // The game opens with its information box; its button closes it.
    CScenarioInfoBox* box = OpenInformationBox();
    ASSERT_NE(box, nullptr);
    ClickAt(box->button->x + box->button->GetWidth() / 2, box->button->y + box->button->GetHeight() / 2, true);
    EXPECT_EQ(OpenInformationBox(), nullptr);
    // The map shows the nation's capital in the middle.
    const CProvince* capital = GetProvince(uint32_t(GetCountry(u00)->GetEffectiveCapitalId()));
    CPoint middle;
    ASSERT_TRUE(MapToViewPosition(capital->center_position[0], capital->center_position[1], &middle));
    EXPECT_NEAR(middle.x, 512, 32);
    EXPECT_NEAR(middle.y, 384, 32);
    EXPECT_LT(PixelsOffTheViewImage(), 1024 * 768 / 200);
    // The symbols blink and wave with the wall clock: the golden holds the view under them.
    CoverSymbolsWithTheView();
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "first-game-frame.png"));
    qvtest::ExpectFrameGolden("first-game-frame.png", "first-game-frame.png");
}

// The clock at every speed a player can save: config.kv holds it, the sample starts from the
// front end with a nation, the information box's button starts the clock, and game time runs on
// the real timer, every frame of the way. The set-up page's reading of the scenario sets the date
// (and the tick count) anew after the front end's frames counted theirs: no step after it may add
// a wrapped count, which at speed 7 held the clock in its first hour for good.
class SpeedFromSettingsTest : public GameStartFlowTest, public ::testing::WithParamInterface<int32_t> {
protected:
    // A frame of the main loop after a little of the timer's time.
    static void TimedTurns(int n)
    {
        for (int i = 0; i < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_TRUE(RunMainLoopTurn());
        }
    }
};

TEST_P(SpeedFromSettingsTest, TheSampleGamesDateMoves)
{
    const int32_t speed = GetParam();
    {
        CUserConfig saved;
        saved.SetDefaults();
        saved.SetWord(kUserConfigGameSpeedOffset, speed);
        ASSERT_TRUE(saved.Save()) << saved.lastError;
    }
    config_.Load();
    ASSERT_EQ(config_.GameSpeed(), speed);
    delete GameTimer;
    GameTimer = nullptr;
    ASSERT_TRUE(CreateGameTimer(15));
    TimedTurns(5);
    // The set-up page and the start, with the timer's ticks between the frames.
    FrontEnd->SwitchScreen(2);
    auto* page = dynamic_cast<CSinglePlayerSetupScreen*>(FrontEnd->currentScreen);
    ASSERT_NE(page, nullptr);
    TimedTurns(6);
    ASSERT_NE(page->scenarioList->head, nullptr);
    auto* sample = static_cast<CScenarioPlate*>(page->scenarioList->head->value);
    ClickAt(sample->x + 20, sample->y + sample->GetHeight() / 2);
    TimedTurns(3);
    for (CCountrySelectButton* b : page->infoPanel->shields)
        if (b && b->country == int32_t(GetCountryIdByTag("U00")))
            ClickOn(b);
    TimedTurns(3);
    ClickOn(page->startButton);
    for (int i = 0; i < 8 && !(GameSession && GameSession->gameStarted); ++i)
        TimedTurns(1);
    ASSERT_NE(GameSession, nullptr);
    ASSERT_EQ(GameSession->gameStarted, 1);
    TimedTurns(1);
    // The game opens with its information box and the clock standing; frames go by meanwhile.
    const int32_t startHours = GlobalData.startDate.TotalHours();
    CScenarioInfoBox* box = OpenInformationBox();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(GameTimer->running);
    for (int i = 0; i < 10; ++i) {
        TimedTurns(1);
        ASSERT_EQ(GameTimer->date.TotalHours(), startHours) << "an hour passed while the clock stood";
        ASSERT_LT(GameTimer->hourFraction, 1.0f) << "frame " << i;
    }
    ClickAt(box->button->x + box->button->GetWidth() / 2, box->button->y + box->button->GetHeight() / 2, true);
    ASSERT_TRUE(GameTimer->running) << "the box's button starts the clock";
    // An hour at this speed takes its ticks of 15 ms; the bound leaves room for a busy machine.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(15 * kTicksPerHourBySpeed[speed] * 4 + 2000);
    int32_t frames = 0;
    while (GameTimer->date.TotalHours() < startHours + 1 && std::chrono::steady_clock::now() < deadline) {
        TimedTurns(1);
        ++frames;
        // Less than an hour is left over after each step: nothing wrapped was added.
        ASSERT_GE(GameTimer->hourFraction, 0.0f) << "frame " << frames;
        ASSERT_LT(GameTimer->hourFraction, 1.0f) << "frame " << frames;
    }
    EXPECT_GE(GameTimer->date.TotalHours(), startHours + 1) << "the date stood still for " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedFromSettingsTest, ::testing::Range(1, 8));

}  // namespace
