// The set-up pages' common steps driven by input events through a page that calls them in the
// single-player order: the countdown, the choice of a file, the preselection from a nation text,
// the start gate and the reported options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/UserConfig.h"
#include "frontend/setup/OptionsBox.h"
#include "frontend/setup/ScenarioInfoPanel.h"
#include "frontend/setup/ScenarioPlate.h"
#include "frontend/setup/SetupScreen.h"
#include "scenario/ScenarioInfo.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

/** The single-player order of the common steps. */
class CTestSetupScreen : public CSetupScreen {
public:
    // The list is read from the scenarios folder here, so a test must write its files before it
    // creates the screen.
    CTestSetupScreen() : CSetupScreen(nullptr, 475)
    {
        auto* list = new CListBox(200, 350, 2, 0);
        list->SetTarget(CScreen::backBuffer);
        FillScenarioList(list, "scenarios", "kvg", 1);
        list->click_clears_selection = 0;
        // The countdown test clicks at 45, 85, just inside this corner.
        list->SetPosition(40, 80);
        scenarioLists.push_back(list);
        nationTextColour = RgbToPixel16(255, 255, 224);
    }
    int32_t GetScreenNumber() override { return 2; }
    void OnFileChosen() override { optionsButton->SetUp(); }
    // Offers the event to each part in turn, and the first non-zero answer ends the pass. The base
    // class comes first, since it swallows the opening events. The buttons come last, after every
    // check that may disable the start.
    int32_t HandleEvent(CKVEvent* event) override
    {
        if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
            return ignored;
        // The start button's state is worked out afresh on each event: enabled here, then disabled
        // again by whichever condition below still holds it back.
        if (!optionsOpen) {
            EnableButton(optionsButton);
            EnableButton(startButton);
        } else {
            DisableButton(startButton);
        }
        if (const int32_t answer = messageList->HandleEvent(event))
            return answer;
        for (CListBox* list : scenarioLists) {
            const ListOutcome outcome = OfferToScenarioList(list, event);
            if (outcome == ListOutcome::NoRow)
                return 3;
            // A new file ends the pass with the start disabled. The next event enables it again if
            // a nation is selected by then.
            if (outcome == ListOutcome::Chosen) {
                DisableButton(startButton);
                return 3;
            }
        }
        if (optionsOpen) {
            DisableButton(startButton);
            const int32_t answer = OfferToOptionsBox(event);
            // The box's 1 means that it was left. It is turned into 3, because a 1 from this page
            // is the answer of a successful start.
            if (answer == 1) {
                EnableButton(startButton);
                return 3;
            }
            // A zero answer falls through, so the panels and buttons still see the event while the
            // box is open.
            if (answer)
                return answer;
        }
        // This has to stand before HandleButtons, or a click on the start button would get through
        // without a nation.
        if (selectedNation == -1)
            DisableButton(startButton);
        if (const int32_t answer = OfferToPanels(event))
            return answer;
        return HandleButtons(event, true);
    }
    int32_t started = 0;
    // Counts the starts that pass the gate, so tests can tell a refused click from an accepted
    // one.
    int32_t OnStart() override
    {
        ++started;
        return FinishStart();
    }
};

// Drives a whole page through its HandleEvent, with a config and a few texts of its own. A test
// writes its scenarios, calls Open to use up the countdown, and then clicks rows and buttons at
// the places they report.
class SetupScreenTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        qvtest::UiTest::SetUp();
        config_ = std::make_unique<CUserConfig>();
        UserConfig = config_.get();
        // The preselection looks for this name in the scenario's nation texts.
        UserConfig->SetPlayerName("Tester");
        // The two HOSTSET parts are joined into one message: "%s set" and " to %s" give
        // "Difficulty set to Easiest".
        std::ofstream("texts.csv") << "U00;Avalon;;;;;;;;;\nU01;Borduria;;;;;;;;;\n"
                                   << "FECLI_HOSTSET1;%s set;;;;;;;;;\nFECLI_HOSTSET2; to %s;;;;;;;;;\n"
                                   << "FEOPT_DIFFICULTY;Difficulty;;;;;;;;;\nFE_DIFFI5;Easiest;;;;;;;;;\n#EOF\n";
        TextDB.LoadTextFile("texts.csv", 0);
    }
    void TearDown() override
    {
        // The screen goes first, while the config, the texts and the scenario still exist.
        screen_.reset();
        delete GlobalData.scenario;
        GlobalData.scenario = nullptr;
        TextDB.Clear();
        UserConfig = nullptr;
        config_.reset();
        qvtest::UiTest::TearDown();
    }
    static void Scenario(const std::string& name, const std::string& header)
    {
        fs::create_directories("scenarios");
        std::ofstream("scenarios/" + name + ".kvg") << "name = \"" << name << "\"\nheader = {\n" << header << "\n}\n";
    }
    // Each of the five ticks must be answered with 3, which uses up the countdown; from then on
    // events reach the page's parts.
    void Open()
    {
        screen_ = std::make_unique<CTestSetupScreen>();
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(screen_->HandleEvent(Tick().get()), 3);
    }
    // Answers what the release gave; the answer to the press is dropped.
    int32_t Click(int32_t x, int32_t y)
    {
        screen_->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, x, y).get());
        return screen_->HandleEvent(Input(_CKVEVT_MOUSELBUP_, x, y).get());
    }
    int32_t ClickButton(CButton* b) { return Click(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2); }
    /** A click on the list's row of that index (the list places its rows first). */
    int32_t ClickRow(int index)
    {
        screen_->HandleEvent(Tick().get());
        // The list must have at least one row. Index 0 takes the head, and an index past the end
        // stops at the last row.
        CListItem* row = screen_->scenarioLists[0]->head->value;
        for (auto* n = screen_->scenarioLists[0]->head; n && index-- > 0; n = n->next)
            row = n->next ? n->next->value : row;
        return Click(row->x + 10, row->y + 4);
    }
    // Gives the newest line of the message list, or an empty string when there is none.
    std::string LastMessage() const
    {
        auto* tail = screen_->messageList->tail;
        return tail ? static_cast<CTextListItem*>(tail->value)->full_text : "";
    }
    std::unique_ptr<CUserConfig> config_;
    std::unique_ptr<CTestSetupScreen> screen_;
};

// The colon splits the text, and one character on each side of it is dropped unseen. "Avalon:
// Tester" thus loses the n and gives "Avalo", and "Avalon :Tester" gives "ester". A text without a
// colon, or with nothing before it, is refused.
TEST_F(SetupScreenTest, NationTextsParseAsCountryColonPlayer)
{
    const std::string longName(70, 'x');
    struct Case {
        std::string text;
        bool parsed;
        const char* country;
        const char* player;
    } cases[] = {{"Avalon : Tester", true, "Avalon", "Tester"},
                 {"Avalon: Tester", true, "Avalo", "Tester"},
                 {"A: Tester", true, "", "Tester"},
                 {"Avalon :Tester", true, "Avalon", "ester"},
                 {"Avalon", false, "", ""},
                 {":Avalon", false, "", ""},
                 {"Avalon :", true, "Avalon", ""},
                 {longName + " : " + longName, true, "", ""}};
    for (const Case& c : cases) {
        // The arrays start out uninitialised, so the refused cases also prove that both are set to
        // empty strings.
        char country[64], player[64];
        EXPECT_EQ(CSetupScreen::ParseNationText(c.text.c_str(), country, player), c.parsed) << c.text;
        // Only the long text, 143 characters, comes here. Each half of 70 is cut to 63, which
        // leaves room for the terminator in 64 bytes.
        if (c.text.size() > 100) {
            EXPECT_EQ(std::string(country), std::string(63, 'x'));
            EXPECT_EQ(std::string(player), std::string(63, 'x'));
            continue;
        }
        EXPECT_STREQ(country, c.country) << c.text;
        EXPECT_STREQ(player, c.player) << c.text;
    }
}

TEST_F(SetupScreenTest, ChoosingAFilePreselectsTheLocalPlayersNationWithoutAPanel)
{
    // The names differ in case from the text table and the player name, so the match must ignore
    // case.
    Scenario("alpha", "U00 = { playername = \"avalon : TESTER\" }\nU01 = { playername = \"Borduria : Someone\" }\n"
                      "U02 = { }");
    Open();
    EXPECT_EQ(ClickRow(0), 3);
    EXPECT_STREQ(screen_->GetGameFile(), "scenarios\\alpha");
    ASSERT_NE(screen_->infoPanel, nullptr);
    const int32_t u00 = screen_->infoPanel->CountryAt(0);
    EXPECT_EQ(screen_->SelectedCountry(), u00);
    // A preselected nation opens no country panel, whereas a click on a shield does, as the next
    // test shows.
    EXPECT_EQ(screen_->countryPanel, nullptr);
    EXPECT_EQ(screen_->infoPanel->shields[0]->locked, 0);
    EXPECT_TRUE(screen_->infoPanel->shields[0]->IsDown());
    EXPECT_EQ(screen_->infoPanel->shields[1]->locked, 1);
    // The third nation has no player text, yet it is locked like one that belongs to somebody
    // else.
    EXPECT_EQ(screen_->infoPanel->shields[2]->locked, 1);
    // Both texts are listed.
    EXPECT_EQ(screen_->messageList->GetCount(), 2);
    EXPECT_EQ(LastMessage(), "Borduria : Someone");
}

TEST_F(SetupScreenTest, CountdownThenStartOnlyWithANationAndTheBoxClosed)
{
    Scenario("alpha", "U00 = { }\nU01 = { bottom = yes }");
    // The screen is built without Open, so its countdown is still running.
    screen_ = std::make_unique<CTestSetupScreen>();
    // The first five events are swallowed: this click chooses nothing.
    screen_->HandleEvent(Tick().get());
    CListItem* row = screen_->scenarioLists[0]->head->value;
    // These four releases and the tick before them make up the five swallowed events. The answer 3
    // alone proves nothing, so the panel and the row's mark are checked too.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screen_->HandleEvent(Input(_CKVEVT_MOUSELBUP_, 45, 85).get()), 3);
    EXPECT_EQ(screen_->infoPanel, nullptr);
    EXPECT_FALSE(row->IsMarked());

    // 1 is the answer of a start that went through, so any other value means the click was held
    // back.
    EXPECT_NE(ClickButton(screen_->startButton), 1);  // nothing chosen
    ClickRow(0);
    ASSERT_NE(screen_->infoPanel, nullptr);
    EXPECT_NE(ClickButton(screen_->startButton), 1);  // no nation yet
    EXPECT_EQ(screen_->started, 0);
    CCountrySelectButton* shield = screen_->infoPanel->shields[1];
    ClickButton(shield);
    EXPECT_EQ(screen_->selectedNation, 1);
    ASSERT_NE(screen_->countryPanel, nullptr);

    // The box open holds the start back.
    EXPECT_EQ(ClickButton(screen_->optionsButton), 3);
    ASSERT_EQ(screen_->optionsOpen, 1);
    EXPECT_NE(ClickButton(screen_->startButton), 1);
    EXPECT_EQ(screen_->started, 0);
    // Closing the box puts the options button up again and lets the same start click succeed.
    ClickButton(screen_->boxBackButton);
    ASSERT_EQ(screen_->optionsOpen, 0);
    EXPECT_TRUE(screen_->optionsButton->IsUp());
    EXPECT_EQ(ClickButton(screen_->startButton), 1);
    EXPECT_EQ(screen_->started, 1);
    EXPECT_EQ(screen_->goForward, 1);
}

TEST_F(SetupScreenTest, LeavingTheBoxReportsOnlyChangedOptions)
{
    Scenario("alpha", "U00 = { }");
    Open();
    ClickRow(0);
    // Difficulty starts at 1, so picking 0 later is a real change.
    UserConfig->SetWord(kUserConfigDifficultyOffset, 1);
    // Counting from here keeps any messages from the choice of the file out of the result.
    const int32_t before = screen_->messageList->GetCount();
    ClickButton(screen_->optionsButton);
    ASSERT_EQ(screen_->optionsOpen, 1);
    // Accepting an untouched box must report nothing.
    ClickButton(screen_->acceptButton);
    ASSERT_EQ(screen_->optionsOpen, 0);
    EXPECT_EQ(screen_->messageList->GetCount(), before);

    ClickButton(screen_->optionsButton);
    COptionsBox* box = screen_->optionsBox;
    // The list gives its rows their places on this tick; the click below relies on the row's x and
    // y.
    screen_->HandleEvent(Tick().get());
    COptionRow* difficulty = box->RowAt(0);
    Click(difficulty->x + 5, difficulty->y + 2);
    ASSERT_TRUE(difficulty->IsMarked());
    ClickButton(difficulty->radios[0]);
    ASSERT_EQ(difficulty->GetValue(), 0);
    ClickButton(screen_->acceptButton);
    EXPECT_EQ(UserConfig->GetWord(kUserConfigDifficultyOffset), 0);
    // One changed row gives one line, even though accepting covers the whole box.
    EXPECT_EQ(screen_->messageList->GetCount(), before + 1);
    EXPECT_EQ(LastMessage(), "Difficulty set to Easiest");
}

}  // namespace
