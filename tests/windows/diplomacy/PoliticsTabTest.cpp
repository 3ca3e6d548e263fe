// The own country's politics on the diplomacy page as a player reaches it by clicks: the policy
// steps, the automatic moves and the reminder in the settings block, and the minister choice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/GameSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/DomesticPolicy.h"
#include "database/Minister.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "support/Heard.h"
#include "ui/Button.h"
#include "ui/input/Slider.h"
#include "windows/WindowsFixture.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/MinisterDialog.h"
#include "windows/diplomacy/PoliticsTab.h"

namespace {

/** The policy steps and appointments routed while a test watches. */
std::vector<qvtest::CHeard> Routed;

// A click also routes other events, such as its own input. Keeping just these two types lets the
// tests compare exact counts.
void RecordOrders(const CKVEvent& event)
{
    const uint16_t type = event.GetType();
    if (type == _CKVEVT_REQ_CHANGE_POLICY_ || type == _CKVEVT_CHANGE_MINISTER_)
        Routed.push_back(qvtest::HeardOf("route", event));
}

// Drives the page by real mouse input and reads the outcome from three places: the country, the
// settings block and the requests routed while Watch is on.
class PoliticsTabTest : public qvtest::WindowsFixture {
protected:
    // Null if the page shown is not the diplomacy page. The mouse is left at 600, 300, away from
    // the button that opened it.
    CDiplomacyWindow* OpenOwnPage(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_DIP);
        MoveMouseTo(600, 300);
        Turns(1);
        return dynamic_cast<CDiplomacyWindow*>(ShownPage(human));
    }
    // Clicks the middle of the button: one at x 100 and 20 wide is hit at 110. The button must be
    // laid out already, since its position is read here.
    void ClickButton(const CButton* b) { ClickAt(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, true); }
    /** A click on an empty part of the page: the next click on a button is not a double click. */
    void ClickAside() { ClickAt(700, 380, true); }
    /** Slider moves allowed from today on (the sample's date may lie ahead). */
    static void AllowMovesNow(CCountry* c) { c->policy->nextChange = *GetCurrentGameDate(); }
    static int32_t Word(int offset) { return GameSettings->GetWord(offset); }
    // Called just before the step under test, so whatever was routed while the page opened is not
    // counted. Later checks count on from here, as nothing else empties the list.
    void Watch()
    {
        Routed.clear();
        RouteObserver = RecordOrders;
    }
    // Runs even when a failed ASSERT has left the test early. Otherwise the observer would stay
    // installed and go on recording during later tests.
    void TearDown() override
    {
        RouteObserver = nullptr;
        qvtest::WindowsFixture::TearDown();
    }
};

TEST_F(PoliticsTabTest, AutomaticMovesAndTheReminderAreWrittenToTheSettings)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenOwnPage(human);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(GameSettings, nullptr);
    ASSERT_TRUE(PolicySliderRule[2].window && PolicySliderRule[5].window);
    CPoliticsTab& tab = *page->politics;
    // Starts from no choice, so the first click sets one. A choice already stored for that button
    // would be cleared instead.
    GameSettings->SetWord(kUserConfigPolicyTargetOffset, 0);

    ClickButton(tab.auto_left[2]);
    // One word holds the choice for all the sliders together: 0 is none, 1 the left end of slider
    // 0, 3 the left end of slider 2 and 13 the right end of slider 5. A new choice therefore
    // replaces the old one.
    EXPECT_EQ(Word(kUserConfigPolicyTargetOffset), 3) << "slider 2 toward its left end";
    EXPECT_TRUE(tab.auto_left[2]->IsDown());
    ClickButton(tab.auto_right[5]);
    EXPECT_EQ(Word(kUserConfigPolicyTargetOffset), 13) << "slider 5 toward its right end";
    // Slider 2 was chosen first, so this also proves that its button came up again when slider 5
    // took over.
    for (int32_t i = 0; i < kPoliticsSliders; ++i) {
        EXPECT_EQ(tab.auto_left[i]->IsDown(), false) << i;
        EXPECT_EQ(tab.auto_right[i]->IsDown(), i == 5) << i;
    }
    ClickAside();
    ClickButton(tab.auto_right[5]);
    EXPECT_EQ(Word(kUserConfigPolicyTargetOffset), 0) << "a second click clears the choice";

    // Written elsewhere, shown here at the next event.
    GameSettings->SetWord(kUserConfigPolicyTargetOffset, 1);
    MoveMouseTo(600, 300);
    EXPECT_TRUE(tab.auto_left[0]->IsDown());
    GameSettings->SetWord(kUserConfigPolicyTargetOffset, 0);

    // Set to 1 first, so the two clicks must give 0 and then 1, whatever the settings held before.
    GameSettings->SetWord(kUserConfigPolicyReminderOffset, 1);
    ClickButton(tab.reminder);
    EXPECT_EQ(Word(kUserConfigPolicyReminderOffset), 0) << "the reminder switched off";
    ClickAside();
    ClickButton(tab.reminder);
    EXPECT_EQ(Word(kUserConfigPolicyReminderOffset), 1);
    MoveMouseTo(tab.reminder->x + 4, tab.reminder->y + 4);
    EXPECT_STREQ(page->GetTooltipText1(tab.reminder->x + 4, tab.reminder->y + 4),
                 TextDB.GetText("POLICY_SLIDER_REMINDER_TOOLTIP"));
}

TEST_F(PoliticsTabTest, StepsAskTheHostAndWaitForTheSliderDate)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenOwnPage(human);
    ASSERT_NE(page, nullptr);
    CPoliticsTab& tab = *page->politics;
    // Without this the slider date could lie ahead, and no step would be open to test.
    AllowMovesNow(human);
    // A slider both steps may move.
    int32_t s = -1;
    // Takes the first slider with room on both sides, because the test moves it up once and then
    // down again. The search ends as soon as `s` is no longer negative.
    for (int32_t i = 0; i < kPoliticsSliders && s < 0; ++i) {
        const int32_t v = int32_t(human->GetPolicySlider(uint32_t(i)));
        if (PolicySliderRule[i].window && human->CanSetPolicySlider(i, v + 1) && human->CanSetPolicySlider(i, v - 1))
            s = i;
    }
    ASSERT_GE(s, 0);
    const int32_t v = int32_t(human->GetPolicySlider(uint32_t(s)));
    MoveMouseTo(600, 300);
    // The slider runs against the value: at v = 4 it stands at 5, and after the left step has
    // raised v to 5 it stands at 4. That is why 8 - v, with the old v, is expected further down.
    EXPECT_EQ(tab.sliders[s]->value, float(9 - v)) << "the slider shows 9 - v";
    ExpectWindowFrame("windows-diplomacy-politics.png");

    Watch();
    ClickButton(tab.left_buttons[s]);
    Turns(2);
    EXPECT_EQ(int32_t(human->GetPolicySlider(uint32_t(s))), v + 1) << "the left step raises the value";
    ASSERT_EQ(Routed.size(), 1u) << "one request for one step";
    EXPECT_EQ(Routed[0].Receiver(), kCountryServerId);
    EXPECT_EQ(Routed[0].U32(14), uint32_t(s));
    EXPECT_EQ(Routed[0].U32(18), uint32_t(v + 1));
    EXPECT_EQ(Routed[0].U32(22), human->GetIndex());
    EXPECT_EQ(Routed[0].U8(26), 0);
    MoveMouseTo(600, 300);
    EXPECT_EQ(tab.sliders[s]->value, float(8 - v));

    // Set again before the second step, because a step already taken may have moved the date on,
    // and that would close the buttons.
    AllowMovesNow(human);
    ClickButton(tab.right_buttons[s]);
    Turns(2);
    EXPECT_EQ(int32_t(human->GetPolicySlider(uint32_t(s))), v) << "the right step lowers it";
    // The list has not been emptied since Watch, so 2 means one request for each of the two steps.
    ASSERT_EQ(Routed.size(), 2u);
    EXPECT_EQ(Routed[1].U32(14), uint32_t(s));
    EXPECT_EQ(Routed[1].U32(18), uint32_t(v));

    // Before the slider date both steps are closed and say until when.
    CGameDate later = *GetCurrentGameDate();
    later.year = int16_t(later.year + 1);
    // A single date governs all the sliders, so the loop below expects every step button to be
    // closed and not only those of slider `s`.
    human->policy->nextChange = later;
    MoveMouseTo(600, 300);
    for (int32_t i = 0; i < kPoliticsSliders; ++i) {
        EXPECT_TRUE(tab.left_buttons[i]->disabled) << i;
        EXPECT_TRUE(tab.right_buttons[i]->disabled) << i;
    }
    const int32_t px = tab.left_buttons[s]->x + 3, py = tab.left_buttons[s]->y + 3;
    char date[64];
    FormatGameDateAlt(date, human->policy->nextChange);
    char expected[256];
    // Built from the game's own text and date format, so the check follows the wording in the text
    // database.
    FormatText(expected, sizeof expected, TextDB.GetText("DOMW_DELAY"), date);
    ASSERT_NE(page->GetTooltipText1(px, py), nullptr);
    EXPECT_STREQ(page->GetTooltipText1(px, py), expected);
    const char* second = page->GetTooltipText2(px, py);
    ASSERT_NE(second, nullptr) << "the second text still tells what the step would do";
    char head[256];
    FormatText(head, sizeof head, TextDB.GetText("DOMW_MODIFY"), GetPolicySliderLeftName(s));
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with `head`. What follows it is left open.
    EXPECT_EQ(std::string(second).rfind(head, 0), 0u) << second;
    ClickButton(tab.left_buttons[s]);
    Turns(2);
    EXPECT_EQ(int32_t(human->GetPolicySlider(uint32_t(s))), v) << "a closed step asks nothing";
    // Still 2: the click on the closed button added no request.
    EXPECT_EQ(Routed.size(), 2u);
}

TEST_F(PoliticsTabTest, TheHeadRuleAndTheCandidatesDecideWhichPortraitsOpen)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const float saved = GameConstants.diplomacy.value[12];
    // What the rule allows for posts 0 and 1: 1 opens only the second, 2 only the first, 3 both.
    // Neither 0 nor 4 opens any.
    const struct {
        float rule;
        bool head, government;
    } rules[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}, {4, false, false}};
    for (const auto& r : rules) {
        GameConstants.diplomacy.value[12] = r.rule;
        EXPECT_EQ(human->CanReplaceMinister(0), r.head) << r.rule;
        EXPECT_EQ(human->CanReplaceMinister(1), r.government) << r.rule;
    }
    // Put back before the other posts are looked at, and because the constants are shared by the
    // whole game.
    GameConstants.diplomacy.value[12] = saved;
    // The candidate for any post is offered wherever it may serve, its own post or not.
    bool anyPostSeen = false;
    // Posts 2 to 9 do not follow the rule above: each is open exactly when it has a candidate, and
    // the present holder is never one of its own replacements.
    for (uint32_t p = 2; p < 10; ++p) {
        const std::vector<CMinister*> candidates = human->ReplacementCandidates(p);
        EXPECT_EQ(human->CanReplaceMinister(p), !candidates.empty()) << p;
        for (const CMinister* m : candidates) {
            EXPECT_NE(m, human->GetMinisterRecord(p));
            // Seeing this candidate at a post other than 6 is what proves that it is offered
            // beyond a single post.
            if (std::strstr(m->GetName(), "Replacement 4") && p != 6)
                anyPostSeen = true;
        }
    }
    EXPECT_TRUE(anyPostSeen) << "the sample's candidate of value 10";
    EXPECT_FALSE(human->CanReplaceMinister(10));
}

// Opens the choice twice: first to leave it without a decision, then to appoint the first
// candidate. The first pass shows that closing alone changes nothing.
TEST_F(PoliticsTabTest, ACandidateClickAppointsItAndAReleaseOutsideCloses)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenOwnPage(human);
    ASSERT_NE(page, nullptr);
    CGovernmentPlates& gov = *page->government;
    constexpr uint32_t kPost = 3;
    ASSERT_TRUE(human->CanReplaceMinister(kPost));
    const CMinister* before = human->GetMinisterRecord(kPost);
    ASSERT_NE(before, nullptr);
    CButton* portrait = gov.portraits[kPost];
    ClickButton(portrait);
    ASSERT_NE(gov.dialog, nullptr) << "the portrait opens the choice";
    EXPECT_EQ(gov.dialog->x, 376);
    EXPECT_EQ(gov.dialog->y, 408);
    ASSERT_GT(gov.dialog->CandidateCount(), 0);
    // Remembered from the first opening. The second click takes the first row again, so the list
    // must come up with the same candidate on top.
    const CMinister* chosen = static_cast<CMinisterPlate*>(gov.dialog->candidate_list->head->value)->Minister();
    ASSERT_NE(chosen, nullptr);
    MoveMouseTo(700, 300);
    ExpectWindowFrame("windows-diplomacy-minister.png");

    // A release outside closes it and appoints nobody.
    Watch();
    // Only a move and a release are played, with no press before them, so it is the release that
    // closes the dialog.
    PlayInput("0 move 200 700\n1 up left\n", 3);
    EXPECT_EQ(gov.dialog, nullptr);
    EXPECT_EQ(human->GetMinisterRecord(kPost), before);
    EXPECT_TRUE(Routed.empty()) << "nothing sent";

    ClickButton(gov.portraits[kPost]);
    ASSERT_NE(gov.dialog, nullptr);
    MoveMouseTo(700, 300);
    // The row is fetched anew, because the rows of the first dialog went with it when it closed.
    auto* row = static_cast<CMinisterPlate*>(gov.dialog->candidate_list->head->value);
    ClickAt(row->x + 10, row->y + 10, true);
    EXPECT_EQ(gov.dialog, nullptr) << "the appointment closes the dialog";
    Turns(2);
    EXPECT_EQ(human->GetMinisterRecord(kPost), chosen) << "the candidate holds the post";
    ASSERT_EQ(Routed.size(), 1u) << "one appointment";
    // The appointment goes to the country object itself, while a policy step goes to
    // kCountryServerId. The post is at 14 and the minister's id at 18.
    EXPECT_EQ(Routed[0].Receiver(), human->GetId());
    EXPECT_EQ(Routed[0].U32(14), kPost);
    EXPECT_EQ(Routed[0].Id(18), chosen->GetId());
    EXPECT_EQ(Routed[0].U8(24), 1) << "the player's own choice";
    // The former holder is looked up by id, so the check asks for that very minister and not just
    // for a pool that has grown.
    EXPECT_NE(human->FindPoolRecord(before->GetId()), nullptr) << "the former holder is back in the pool";
}

}  // namespace
