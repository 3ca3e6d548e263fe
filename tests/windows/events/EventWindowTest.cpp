// The event window as the player meets it: an offered event of the sample opens it, its layout,
// its buttons, the tooltip of each, the pause it holds in single player and what a click sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/CheatSwitches.h"
#include "core/TextDB.h"
#include "platform/Random.h"
#include "engine/GameTimer.h"
#include "core/GameDate.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "events/EventAction.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "gamescreen/HumanCountry.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/ListBox.h"
#include "ui/PopupWindow.h"
#include "ui/WindowManager.h"
#include "windows/WindowsFixture.h"
#include "windows/events/DecisionFixture.h"
#include "windows/events/EventWindow.h"

namespace {

class EventWindowTest : public qvtest::WindowsFixture {
protected:
    static CEventWindow* OpenWindow()
    {
        if (!WindowManager)
            return nullptr;
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (auto* w = dynamic_cast<CEventWindow*>(n->value))
                return w;
        return nullptr;
    }
    static CScriptedEvent* Event(uint32_t number)
    {
        return GlobalData.eventDatabase ? GlobalData.eventDatabase->FindEvent(number) : nullptr;
    }
    /** The game start's message pop-ups (the new decisions among them) closed, as a player would. */
    static void CloseMessagePopups()
    {
        for (bool found = true; found;) {
            found = false;
            for (auto* n = WindowManager->windows.children.head; n && !found; n = n->next)
                if (auto* popup = dynamic_cast<CMessagePopup*>(n->value)) {
                    delete popup;
                    found = true;
                }
        }
    }
    /** The host offers the event to the player's country, as the console does. */
    CEventWindow* Offer(CHumanCountry* human, uint32_t number)
    {
        GlobalData.eventDatabase->FireEventFromConsole(human->GetIndex(), number);
        MoveMouseTo(600, 700);
        Turns(2);
        return OpenWindow();
    }
    static std::vector<CButton*> Buttons(CEventWindow& w)
    {
        std::vector<CButton*> out;
        for (auto* n = w.popup_buttons.children.head; n; n = n->next)
            if (auto* b = dynamic_cast<CButton*>(n->value))
                out.push_back(b);
        return out;
    }
    void ClickButton(CEventWindow& w, const CButton& b)
    {
        ClickAt(w.x + b.x + b.GetWidth() / 2, w.y + b.y + b.GetHeight() / 2, true);
    }
};

TEST(EventWindowLayout, PaperHeightsAreThePicturesHeights)
{
    // Needed height -> paper: rounded up to 16, plus 16, then the first picture at least as high.
    const struct {
        int32_t needed, paper;
    } kCases[] = {{0, 64},    {32, 64},   {33, 96},   {80, 96},   {81, 128},  {112, 128}, {150, 176},
                  {180, 208}, {200, 224}, {208, 224}, {209, 240}, {224, 240}, {230, 256}, {260, 288},
                  {300, 320}, {340, 368}, {360, 384}, {400, 432}, {440, 464}, {460, 488}, {470, 528},
                  {500, 528}, {550, 576}, {600, 624}, {650, 672}, {700, 736}, {770, 800}, {840, 864},
                  {900, 928}, {912, 928}, {913, 992}, {2000, 992}};
    for (const auto& c : kCases)
        EXPECT_EQ(CEventWindow::PaperHeight(c.needed), c.paper) << c.needed;
}

TEST(EventWindowLayout, PicturesComeOnlyFromPlainNames)
{
    char file[300];
    const struct {
        const char* name;
        const char* file;
    } kCases[] = {{"532", "gfx\\events_pics\\532.bmp"},
                  {"events_empty", "gfx\\events_pics\\events_empty.bmp"},
                  {"..\\..\\config", ""},
                  {"a/b", ""},
                  {"c:x", ""},
                  {"", ""}};
    for (const auto& c : kCases) {
        CEventWindow::PictureFile(c.name, file, sizeof file);
        EXPECT_STREQ(file, c.file) << c.name;
    }
}

TEST_F(EventWindowTest, AStyleZeroOfferOpensThePaperAndItsFirstButtonAnswersForTheCountry)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    CScriptedEvent* reform = Event(9004);
    ASSERT_NE(reform, nullptr);
    // The player paused the clock: the answer is carried out all the same.
    human->RequestPause(true);
    const int32_t pausesBefore = human->pauseCount.load();
    CEventWindow* w = Offer(human, 9004);
    ASSERT_NE(w, nullptr) << "the offer to the local player opens the window";
    EXPECT_EQ(w->event, reform);
    EXPECT_EQ(w->width, 400);
    EXPECT_EQ(w->height, w->paper_height);
    EXPECT_EQ(human->pauseCount.load(), pausesBefore + 1) << "a single-player game pauses once";
    EXPECT_TRUE(reform->IsPendingFor(human->GetIndex())) << "the offer waits on the player";
    // Style 0: the picture beside the narrow title, the title pane 216 wide.
    EXPECT_EQ(w->picture_x, 216);
    EXPECT_EQ(w->picture_y, 0);
    EXPECT_GT(w->picture_width, 0);
    EXPECT_EQ(w->panes[1]->GetWidth(), 216);
    EXPECT_EQ(w->panes[2]->GetWidth(), 336);
    EXPECT_EQ(w->panes[2]->height, 400);
    EXPECT_EQ(w->panes[1]->y, 32);
    EXPECT_GE(w->panes[2]->y, 116) << "the description starts at 116 at least";
    // Two available actions: the effect line sends the player to the tooltips.
    ASSERT_GT(w->panes[3]->GetCount(), 0);
    const std::vector<CButton*> buttons = Buttons(*w);
    ASSERT_EQ(buttons.size(), 2u);
    // Bottom up, the last action first: the first action is the top button.
    EXPECT_EQ(buttons[0]->id, 1);
    EXPECT_EQ(buttons[1]->id, 0);
    EXPECT_EQ(buttons[0]->y, w->paper_height - 31);
    EXPECT_EQ(buttons[1]->y, buttons[0]->y - buttons[0]->GetHeight() - 4);
    // In the middle of the screen: the window smoke test clicks the first action at (512, 457).
    EXPECT_EQ(w->x, 312);
    EXPECT_EQ(w->y, (768 - w->paper_height) / 2);
    EXPECT_EQ(w->x + buttons[1]->x + buttons[1]->GetWidth() / 2, 512);
    EXPECT_EQ(w->y + buttons[1]->y + buttons[1]->GetHeight() / 2, 457);
    for (const CButton* b : buttons) {
        EXPECT_EQ(b->x + b->GetWidth() / 2, 200) << "centred";
        EXPECT_GE(b->y, w->panes[3]->y) << "below the effect line";
        EXPECT_LE(b->y + b->GetHeight(), w->paper_height) << "on the paper";
        EXPECT_NE(b->shortcut, 13) << "two buttons: neither answers Enter";
    }
    // Each button's tooltip: a line per applicable command.
    const std::string second = w->GetChoiceText(1);
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(second.back(), '\n');
    EXPECT_STREQ(w->GetChoiceText(7), "") << "no such action";
    EXPECT_STREQ(w->GetChoiceText(-1), TextDB.GetText("CANCEL_DECISION_TEXT"));
    ExpectWindowFrame("windows-event-style0.png", qvtest::Kept{w->x, w->y, w->width, w->height});

    ClickButton(*w, *buttons[1]);
    Turns(3);
    EXPECT_EQ(OpenWindow(), nullptr) << "the click closes the window";
    EXPECT_EQ(human->pauseCount.load(), pausesBefore) << "and its pause ends";
    EXPECT_FALSE(reform->IsPendingFor(human->GetIndex())) << "the answer came back";
    EXPECT_TRUE(GlobalData.eventDatabase->HasFired(9004)) << "every machine applied the first action";
    human->RequestPause(false);
}

TEST_F(EventWindowTest, ADecisionsWindowCancelsWithoutAnAnswerAndASingleButtonAnswersEnter)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    CScriptedEvent* reserves = Event(9201);
    ASSERT_NE(reserves, nullptr);
    ASSERT_TRUE(reserves->decision);
    CEventWindow* w = Offer(human, 9201);
    ASSERT_NE(w, nullptr);
    // Style 1, picture "532": the picture on top, the panes 320 high.
    EXPECT_EQ(w->picture_x, 0);
    EXPECT_EQ(w->picture_y, 0);
    EXPECT_EQ(w->panes[2]->height, 320);
    EXPECT_EQ(w->panes[1]->GetWidth(), 336);
    EXPECT_EQ(w->panes[1]->y, w->picture_height + 8);
    const std::vector<CButton*> buttons = Buttons(*w);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->id, -1) << "cancel at the bottom";
    EXPECT_STREQ(static_cast<CTextButton*>(buttons[0])->GetLabel(), TextDB.GetText("CANCEL_DECISION_BTN"));
    EXPECT_EQ(buttons[1]->id, 0);
    // One action, but of five commands: the effect line sends the player to the tooltip.
    ASSERT_EQ(w->panes[3]->GetCount(), 1);
    EXPECT_STREQ(static_cast<CTextListItem*>(w->panes[3]->head->value)->full_text, TextDB.GetText("EVENTBUTTON_INFO"));
    ExpectWindowFrame("windows-event-decision.png", qvtest::Kept{w->x, w->y, w->width, w->height});

    const uint32_t taken = GlobalData.eventDatabase->requestsTaken;
    ClickButton(*w, *buttons[0]);
    Turns(3);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_FALSE(GlobalData.eventDatabase->HasFired(9201)) << "cancel answers nothing";
    EXPECT_EQ(GlobalData.eventDatabase->requestsTaken, taken);
    reserves->currentCountry = human;
    EXPECT_TRUE(reserves->IsDecisionOpen() && reserves->CanTakeDecision()) << "the decision stays open";
    // The offer still waiting after cancel takes nothing from the next one: taken again, it is answered.
    w = Offer(human, 9201);
    ASSERT_NE(w, nullptr);
    ClickButton(*w, *Buttons(*w)[1]);
    Turns(3);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_FALSE(reserves->IsPendingFor(human->GetIndex()));
    EXPECT_TRUE(GlobalData.eventDatabase->HasFired(9201)) << "the second offer's answer is carried out";

    // A window of one button: 9202's single action offered as a plain event, without cancel.
    CScriptedEvent* envoys = Event(9202);
    ASSERT_NE(envoys, nullptr);
    envoys->decision = 0;
    w = Offer(human, 9202);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Buttons(*w).size(), 1u);
    EXPECT_EQ(Buttons(*w)[0]->shortcut, 13) << "the only button answers Enter";
    // One action of one command: the effect line is that command's description.
    ASSERT_EQ(w->panes[3]->GetCount(), 1);
    std::string effect = w->GetChoiceText(0);
    ASSERT_FALSE(effect.empty());
    effect.pop_back();  // its line end
    EXPECT_EQ(static_cast<CTextListItem*>(w->panes[3]->head->value)->full_text, effect);
    CInputEvent enter(_CKVEVT_KEYUP_, kNullId);
    enter.Fill(13, 0, 0, 0);
    EXPECT_EQ(w->HandleEvent(&enter), 1) << "Enter answers: the window goes";
    delete w;
    Turns(2);
    EXPECT_TRUE(GlobalData.eventDatabase->HasFired(9202));
    envoys->decision = 1;
}

TEST_F(EventWindowTest, AStyleOneOfferPutsThePictureOnTopAndItsSecondButtonAtTheBottom)
{
    CHumanCountry* human = StartSampleAs("U01");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    CEventWindow* w = Offer(human, 9005);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->picture_x, 0);
    EXPECT_EQ(w->picture_y, 0);
    EXPECT_EQ(w->panes[1]->y, std::max(w->picture_height + 8, 32)) << "the title under the picture";
    const std::vector<CButton*> buttons = Buttons(*w);
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_EQ(buttons[0]->id, 1);
    // The two-machine test's client answers by this button at (512, 485).
    EXPECT_EQ(w->x + buttons[0]->x + buttons[0]->GetWidth() / 2, 512);
    EXPECT_EQ(w->y + buttons[0]->y + buttons[0]->GetHeight() / 2, 485) << "paper " << w->paper_height;
    ExpectWindowFrame("windows-event-style1.png", qvtest::Kept{w->x, w->y, w->width, w->height});
}

TEST_F(EventWindowTest, TheNewspaperHeadCarriesTheDateLineAndOneActionShowsTheComputersPick)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    // 9205 (style 2) offered as a plain event: the header, the date and capital line, the picture.
    CScriptedEvent* treaty = Event(9205);
    ASSERT_NE(treaty, nullptr);
    treaty->decision = 0;
    CEventWindow* w = Offer(human, 9205);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->panes[0]->GetCount(), 1);
    char date[64] = {};
    FormatGameDate(date, sizeof date, Today());
    const std::string line = static_cast<CTextListItem*>(w->panes[0]->head->value)->full_text;
    EXPECT_EQ(line.rfind(date, 0), 0u) << line;
    EXPECT_EQ(w->panes[0]->x, 20);
    EXPECT_GT(w->panes[0]->y, 0) << "below the header";
    EXPECT_EQ(w->picture_y, w->panes[0]->y + w->panes[0]->font->line_height);
    EXPECT_EQ(w->panes[1]->y, w->picture_y + w->picture_height + 8);
    EXPECT_GE(w->panes[2]->y, 116);
    w->OnChoice(0);
    delete w;
    Turns(2);
    treaty->decision = 1;
    // one_action: a single button, the computer's pick, which leaves the world's generator as it was.
    CScriptedEvent* reform = Event(9004);
    reform->one_action = 1;
    GlobalData.eventDatabase->FireEventFromConsole(human->GetIndex(), 9004);
    MoveMouseTo(600, 700);
    Turns(2);
    w = OpenWindow();
    ASSERT_NE(w, nullptr);
    const uint32_t before = plat::RandomState();
    w->Build();
    EXPECT_EQ(plat::RandomState(), before);
    EXPECT_EQ(Buttons(*w).size(), 1u);
    EXPECT_STREQ(static_cast<CTextListItem*>(w->panes[3]->head->value)->full_text, TextDB.GetText("EVENTBUTTON_INFO"));
    reform->one_action = 0;
}

TEST_F(EventWindowTest, EnterOnTheGameScreenAnswersTheWindowsOnlyButton)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    CScriptedEvent* envoys = Event(9202);
    ASSERT_NE(envoys, nullptr);
    envoys->decision = 0;
    CEventWindow* w = Offer(human, 9202);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Buttons(*w).size(), 1u);
    // The Return key as the player presses it, through the window manager and the game screen.
    PressKey(13);
    Turns(2);
    EXPECT_EQ(OpenWindow(), nullptr) << "Enter reached the window";
    EXPECT_TRUE(GlobalData.eventDatabase->HasFired(9202));
    envoys->decision = 1;
}

TEST_F(EventWindowTest, HandsOffNeverPausesAndClicksBehindTheWindowStopAtIt)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    cheatHandsOff = 1;
    const int32_t pausesBefore = human->pauseCount.load();
    CEventWindow* w = Offer(human, 9004);
    cheatHandsOff = 0;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(human->pauseCount.load(), pausesBefore) << "hands-off: no pause";
    CInputEvent up(_CKVEVT_MOUSELBUP_, kNullId);
    up.Fill(0, 0, 2, 2);
    EXPECT_EQ(w->HandleEvent(&up), 3) << "a click anywhere stops at the window";
    CInputEvent key(_CKVEVT_KEYUP_, kNullId);
    key.Fill('x', 0, 0, 0);
    EXPECT_EQ(w->HandleEvent(&key), 3);
    EXPECT_EQ(OpenWindow(), w);
}

}  // namespace
