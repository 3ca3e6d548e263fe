// The program's front end driven by raw input through the main loop, as a player's mouse drives
// it, into a running game: a tutorial chapter, and the first game frame, which is the world map's
// view image.
#include <gtest/gtest.h>

#include <string>

#include "gamescreen/tutorial/TutorialCountry.h"
#include "support/GameStartFixture.h"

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

}  // namespace
