// The intelligence page as a player reaches it: the button, the country kept with the diplomacy
// page, the mission list with its explanations, the requests a confirmed mission sends, and the
// mission dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/espionage/Espionage.h"
#include "database/MiscConstants.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "platform/Display.h"
#include "platform/Random.h"
#include "platform/RandomSource.h"
#include "support/Heard.h"
#include "support/SentMessages.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "windows/WindowsFixture.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/intelligence/IntelligenceWindow.h"
#include "windows/intelligence/SpyActionDialog.h"
#include "windows/units/PopupMenu.h"

namespace {

using qvtest::CHeard;
using Codes = std::vector<uint32_t>;

// Both buffers are globals because the observers are plain functions with no context argument.
// IntelSentBy clears them before filling them, so one capture cannot run inside another: the inner
// one would drop what the outer had heard.
std::vector<CHeard> IntelRouted;
// Holds addresses only. They serve to tell old events from new ones, and may be dereferenced only
// while the scheduler still holds those events.
std::vector<const CKVEvent*> IntelQueued;

// Events to the system receiver are dropped here, and again in the queued pass, so the message
// counts the tests compare cover only events meant for other receivers.
void KeepIntelRouted(const CKVEvent& event)
{
    if (event.GetReceiver() != kSystemReceiverId)
        IntelRouted.push_back(qvtest::HeardOf("routed", event));
}
void KeepIntelQueued(CKVEvent* event) { IntelQueued.push_back(event); }

/** What the player's machine sends while `act` runs, as a client: nothing is carried out here. */
template <typename Act>
std::vector<CHeard> IntelSentBy(Act act)
{
    // A session open as a client stands in for the global one while the action runs, so requests
    // are recorded and leave the game state as it was. It lives on the stack, so the global
    // pointer must be put back before this function returns.
    qvtest::CSentMessagesSession client;
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    DirectPlaySession = &client;
    IntelQueued.clear();
    Scheduler.ForEach(KeepIntelQueued);
    // A copy, because IntelQueued is refilled after the action. An event counts as new when its
    // address is not among these, so whatever was waiting before the action is not credited to it.
    const std::vector<const CKVEvent*> before = IntelQueued;
    IntelRouted.clear();
    RouteObserver = KeepIntelRouted;
    act();
    RouteObserver = nullptr;
    DirectPlaySession = saved;
    // Routed events come first and newly queued ones after them, so the result is grouped by the
    // way an event travelled and is not strictly in order of time. Tests that index into it rely
    // on this grouping.
    std::vector<CHeard> sent = IntelRouted;
    IntelQueued.clear();
    Scheduler.ForEach(KeepIntelQueued);
    for (const CKVEvent* e : IntelQueued)
        if (std::find(before.begin(), before.end(), e) == before.end() && e->GetReceiver() != kSystemReceiverId)
            sent.push_back(qvtest::HeardOf("queued", *e));
    return sent;
}

/** Every chance 100, and the money for everything; restored at the end of the scope. */
struct CEveryChance {
    // The initialisers save the money and the flag before the body overwrites them, so the
    // destructor has the real values to put back.
    explicit CEveryChance(CCountry* c) : country(c), money(c->stockpile[kResourceMoney]), accept(EspionageAcceptAll)
    {
        EspionageAcceptAll = 1;
        c->stockpile[kResourceMoney] = 100000.0f;
    }
    // Runs also when a failed ASSERT leaves the test early, so the global flag does not leak into
    // the next test. The country must still exist at that moment.
    ~CEveryChance()
    {
        EspionageAcceptAll = accept;
        country->stockpile[kResourceMoney] = money;
    }
    CCountry* country;
    float money;
    uint8_t accept;
};

class IntelligenceWindowTest : public qvtest::WindowsFixture {
protected:
    // Clicks the button, moves the mouse off the rows so that none is hovered, and lets one turn
    // pass. The cast gives null when another page is on show, which is why callers assert the
    // result before using it.
    CIntelligenceWindow* OpenPage(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_INT);
        MoveMouseTo(600, 650);
        Turns(1);
        return dynamic_cast<CIntelligenceWindow*>(ShownPage(human));
    }
    // Searches the list by mission code and returns null when the code has no row. The static_cast
    // relies on the mission list holding nothing but CSpyActionRow items. ClickRow reads its
    // argument unchecked, so pass it only a mission that is offered.
    static CListItem* MissionRow(CIntelligenceWindow& page, uint32_t code)
    {
        for (auto* n = page.mission_list->head; n; n = n->next)
            if (static_cast<CSpyActionRow*>(n->value)->code == code)
                return n->value;
        return nullptr;
    }
    static CListItem* CountryRow(CIntelligenceWindow& page, uint32_t id)
    {
        for (auto* n = page.country_list->head; n; n = n->next)
            if (static_cast<CCountryPlate*>(n->value)->country_id == id)
                return n->value;
        return nullptr;
    }
    // The click point is taken from the row's own position: 60 pixels in from its left edge and
    // halfway down its height. The row must therefore be laid out already, so tests let a turn
    // pass after choosing a country.
    void ClickRow(const CListItem* row) { ClickAt(row->x + 60, row->y + row->GetHeight() / 2, true); }
};

// Follows one choice through both pages: U02 is chosen on the intelligence page, then U01 on the
// diplomacy page. Using two different countries means a value left over from the first step cannot
// satisfy the later checks.
TEST_F(IntelligenceWindowTest, TheButtonOpensPage23AndThePagesKeepOneCountry)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr) << "the intelligence button shows page 23";
    EXPECT_EQ(human->sidebar_page, 23u);
    EXPECT_EQ(page->selected_country, human->GetIndex());
    ASSERT_EQ(page->notice_texts.size(), 1u) << "the own country: the summary only";
    EXPECT_TRUE(page->report_texts.empty());

    const uint32_t u02 = GetCountryIdByTag("U02");
    CListItem* row = CountryRow(*page, u02);
    ASSERT_NE(row, nullptr);
    ClickRow(row);
    EXPECT_EQ(page->selected_country, u02);
    // Page 22 is fetched while page 23 is the one on show, so the test sees the choice arrive
    // there before the diplomacy page is opened.
    auto* diplomacy = dynamic_cast<CDiplomacyWindow*>(human->GetSidebarWindow(22));
    ASSERT_NE(diplomacy, nullptr);
    EXPECT_EQ(diplomacy->selected_country, u02) << "the visible page passes its country on";
    // The diplomacy page opened from here keeps the country; so does the way back.
    ClickInterfaceButton(human, BUTTON_VIEW_DIP);
    Turns(1);
    EXPECT_EQ(human->sidebar_page, 22u);
    EXPECT_EQ(diplomacy->selected_country, u02);
    const uint32_t u01 = GetCountryIdByTag("U01");
    // Page 22 is the visible one now, so the passing on is tested in the other direction. The
    // method is called directly, without a click on a row.
    diplomacy->SelectCountry(CountryTable[u01]);
    EXPECT_EQ(page->selected_country, u01) << "the diplomacy page passes its country on while visible";
    ClickInterfaceButton(human, BUTTON_VIEW_INT);
    Turns(1);
    EXPECT_EQ(page->selected_country, u01);
    EXPECT_EQ(diplomacy->selected_country, u01);
}

// Checks membership on a few tabs first, then compares every tab with its counterpart on the
// diplomacy page, and last checks the order of the full list. The espionage switch is a global
// setting, so it is saved first and put back once the tabs have been compared.
TEST_F(IntelligenceWindowTest, FilterTabsListTheRightCountriesByName)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    auto has = [](const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    const int32_t savedSwitch = GameSettings->GetWord(kUserConfigSpyOffset);
    human->ai_prefs.spyprefs.GetTemplateEntry();
    // Both the own country and U02 get an entry, yet tab 8 must list only U02. Without the own
    // entry the test could not show that the page leaves it out on purpose.
    for (uint32_t id : {self, u02}) {
        auto* entry = new CAISpyPrefsEntry();
        entry->country = id;
        human->ai_prefs.spyprefs.entries.AddTail(entry);
    }
    struct Case {
        int32_t tab;
        int32_t spySwitch;
        bool own, target;
    };
    const Case cases[] = {
        {8, 0, false, false},  // automatic espionage off: nobody
        {8, 1, false, true},   // on: the entries, never the own country
        {9, 0, true, false},   // friends include the own country
        {11, 0, false, true},  // neutrals never do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        GameSettings->SetWord(kUserConfigSpyOffset, c.spySwitch);
        page->SelectFilterTab(c.tab);
        const std::vector<uint32_t> listed = page->ListedCountries();
        EXPECT_EQ(has(listed, self), c.own);
        EXPECT_EQ(has(listed, u02), c.target);
        // The exact size is checked only on tab 8, whose content follows from the entries added
        // above. The other tabs may hold further countries of the sample, so there only the two
        // memberships count.
        if (c.tab == 8) {
            EXPECT_EQ(listed.size(), c.target ? 1u : 0u);
        }
    }
    // The diplomacy page's list is the same filter but for the targets tab, which keeps nobody there.
    auto* diplomacy = dynamic_cast<CDiplomacyWindow*>(human->GetSidebarWindow(22));
    ASSERT_NE(diplomacy, nullptr);
    // The switch has to be on for the comparison, since with it off the targets tab would be empty
    // on both pages and the one intended difference could not show.
    GameSettings->SetWord(kUserConfigSpyOffset, 1);
    for (int32_t tab = 0; tab < kCountryTabCount; ++tab) {
        SCOPED_TRACE(tab);
        page->SelectFilterTab(tab);
        diplomacy->SelectFilterTab(tab);
        if (tab == kCountryTargetsTab) {
            EXPECT_FALSE(page->ListedCountries().empty());
            EXPECT_TRUE(diplomacy->ListedCountries().empty());
        } else {
            // Comparing the vectors checks the order as well as the members.
            EXPECT_EQ(diplomacy->ListedCountries(), page->ListedCountries());
        }
        EXPECT_EQ(diplomacy->filter_tabs[tab]->x, page->filter_tabs[tab]->x);
        EXPECT_EQ(diplomacy->filter_tabs[tab]->y, page->filter_tabs[tab]->y);
    }
    diplomacy->SelectFilterTab(0);
    GameSettings->SetWord(kUserConfigSpyOffset, savedSwitch);
    page->SelectFilterTab(0);
    const std::vector<uint32_t> all = page->ListedCountries();
    for (uint32_t never : {0u, 163u, 343u})
        EXPECT_FALSE(has(all, never)) << never;
    // Each name is compared with the one before it, which is enough to prove the whole list
    // sorted. Equal names are allowed, so the result may be 0.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(CompareFoldedNames(GetCountryName(int32_t(all[i - 1])), GetCountryName(int32_t(all[i]))), 0);
}

// Works in three stages: which missions are offered, how the money limit affects a row and its
// text, and what is said when there is no intelligence on the target. Each stage changes shared
// state, so spies, money and constants are saved at the start.
TEST_F(IntelligenceWindowTest, MissionRowsAndTheirExplanations)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    const uint32_t savedSpies = human->spies[self];
    const float savedMoney = human->stockpile[kResourceMoney];
    const CMiscDerived<16> savedIntelligence = GameConstants.intelligence;
    char roll[1024];
    struct Case {
        const char* what;
        bool foreign;
        uint32_t spiesAtHome;
        Codes offered;
    };
    // At home the spy count decides: 0 gives only code 9, 20 gives only code 10, and 7 gives both.
    // The foreign case keeps 2 spies at home and still expects codes 0 to 8, so the home rule must
    // not reach it.
    const Case cases[] = {
        {"no spy at home: only more funding", false, 0, {9}},
        {"twenty at home: only counter-espionage", false, 20, {10}},
        {"some at home: both", false, 7, {9, 10}},
        {"a foreign country: the nine missions", true, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        human->spies[self] = c.spiesAtHome;
        // A null country selects the player's own.
        page->SelectCountry(c.foreign ? CountryTable[u02] : nullptr);
        EXPECT_EQ(page->OfferedMissions(), c.offered);
    }
    human->spies[self] = savedSpies;

    // Money exactly at the cost: the row is grey, the explanation still the roll text.
    {
        // The inner scope ends the guard before the last stage, which needs the real chances back.
        // Its 100000 is overwritten just below, as this stage sets the money itself.
        CEveryChance chance(human);
        const float cost = human->GetDiplomacy()->GetSpyActionCost(2, 0, u02);
        ASSERT_GT(cost, 0.0f);
        // The row and its text treat the limit differently. With exactly the cost the row is
        // closed but the text is not the money warning; one less brings the warning, and one more
        // opens the row.
        human->stockpile[kResourceMoney] = cost;
        page->SelectCountry(CountryTable[u02]);
        EXPECT_FALSE(page->OpenMissions()[2]);
        FormatText(roll, sizeof roll, "%s\n \n%s: %.f", TextDB.GetText("SPY_SMEAR_CAMPAIGN_ROLL"),
                   TextDB.GetText("RESOURCE_MONEY"), double(cost));
        EXPECT_STREQ(page->GetMissionExplanation(2), roll);
        // The country is not selected again before the next check, so the explanation has to read
        // the money at the moment it is asked for.
        human->stockpile[kResourceMoney] = cost - 1.0f;
        FormatText(roll, sizeof roll, TextDB.GetText("DIPROL_COST"), double(cost));
        EXPECT_STREQ(page->GetMissionExplanation(2), roll) << "below the cost: the money text";
        human->stockpile[kResourceMoney] = cost + 1.0f;
        page->SelectCountry(CountryTable[u02]);
        EXPECT_TRUE(page->OpenMissions()[2]);
        // Code 11 is not a mission of the page, and its explanation is null, so callers must be
        // ready for that.
        EXPECT_EQ(page->GetMissionExplanation(11), nullptr);
    }
    // No intelligence on the target: every foreign explanation says so, whatever the money.
    GameConstants.intelligence.value[4] = 0.001f;
    GameConstants.intelligence.value[5] = 0.0f;
    GameConstants.intelligence.value[6] = 0.0f;
    GameConstants.intelligence.value[7] = 0.0f;
    human->stockpile[kResourceMoney] = 100000.0f;
    // Guards the setup: the nine texts below test the missing intelligence only if these constants
    // really bring this chance down to 0.
    ASSERT_EQ(human->GetEspionageChance(12, int32_t(u02)), 0);
    page->SelectCountry(CountryTable[u02]);
    for (uint32_t code = 0; code <= 8; ++code) {
        FormatText(roll, sizeof roll, TextDB.GetText("DIPROL_NO_SPY"),
                   double(human->GetDiplomacy()->GetSpyActionCost(code, 0, u02)));
        EXPECT_STREQ(page->GetMissionExplanation(code), roll) << code;
        EXPECT_FALSE(page->OpenMissions()[code]) << code;
    }
    // Puts the whole block back from the copy, which covers all four values changed above.
    GameConstants.intelligence = savedIntelligence;
    human->stockpile[kResourceMoney] = savedMoney;
}

// Opens the dialog of one mission and then clicks a grey row. The first dialog must be open
// beforehand, otherwise a null dialog at the end would prove nothing about closing.
TEST_F(IntelligenceWindowTest, AGreyRowClosesTheOpenDialogAndOpensNone)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    CEveryChance chance(human);
    page->SelectCountry(CountryTable[u02]);
    Turns(1);
    ClickRow(MissionRow(*page, 2));
    ASSERT_NE(page->mission_dialog, nullptr) << "an open row opens its dialog";
    EXPECT_EQ(page->mission_dialog->action, 2u);
    // Mission 5 needs a bomb the target does not have.
    const uint32_t bombs = CountryTable[u02]->nuke;
    CountryTable[u02]->nuke = 0;
    auto* grey = static_cast<CSpyActionRow*>(MissionRow(*page, 5));
    // The flag is cleared directly so that the click meets a grey row at once, without depending
    // on the list being rebuilt after the bomb count changed.
    grey->enabled = 0;
    ClickRow(grey);
    EXPECT_EQ(page->mission_dialog, nullptr);
    MoveMouseTo(600, 650);
    // A turn passes after the click to show that no dialog appears later either.
    Turns(1);
    EXPECT_EQ(page->mission_dialog, nullptr);
    CountryTable[u02]->nuke = bombs;
}

// Posts missions straight to the page, without the dialogs, and compares each captured message
// field by field. The client capture keeps a request from being carried out, so one case does not
// change the state the next one starts from.
TEST_F(IntelligenceWindowTest, RequestsOfEveryMissionWithTheirSixDraws)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    CEveryChance chance(human);
    const CMiscDerived<16> savedIntelligence = GameConstants.intelligence;
    GameConstants.intelligence.integer[2] = 100;  // every action is found: flag2 0
    // One expected message. The target lies at byte 14, the sender at 18, success at 22 and flag2
    // at 23. The rest is compared as raw bytes, so a message that is too long or too short fails
    // as well.
    struct Sent {
        uint16_t type;
        uint32_t target;
        uint8_t success, flag2;
        std::vector<uint8_t> tail;  // from +24
    };
    struct Case {
        bool home;
        uint32_t code;
        std::vector<Sent> sent;
    };
    // The two endings most requests share. The other two tails carry arguments of
    // PostMission(code, 7, 5), low byte first: mission 1 ends in the 5 as four bytes, and mission
    // 6 in two zero bytes followed by the 7 as four bytes.
    const std::vector<uint8_t> f0 = {0, 0}, f1 = {1, 0};
    // Mission 10 sends two requests, 455 before 463, and at home the first of them has success 0.
    // Mission 0 at home sends nothing. Codes 9, 10 and 12 are posted abroad as well, although the
    // page does not offer them there.
    const Case cases[] = {
        {true, 10, {{455, self, 0, 0, f0}, {463, self, 1, 0, f1}}},
        {true, 9, {{450, self, 1, 1, f0}}},
        {true, 0, {}},
        {false, 0, {{456, u02, 1, 0, f0}}},
        {false, 1, {{462, u02, 1, 0, {5, 0, 0, 0}}}},
        {false, 2, {{451, u02, 1, 0, f0}}},
        {false, 3, {{461, u02, 1, 0, f0}}},
        {false, 4, {{452, u02, 1, 0, f0}}},
        {false, 5, {{458, u02, 1, 0, f0}}},
        {false, 6, {{453, u02, 1, 0, {0, 0, 7, 0, 0, 0}}}},
        {false, 7, {{454, u02, 1, 0, f0}}},
        {false, 8, {{457, u02, 1, 0, f0}}},
        {false, 9, {{450, u02, 1, 1, f1}}},
        {false, 10, {{455, u02, 1, 0, f1}, {463, u02, 1, 0, f1}}},
        {false, 12, {{450, u02, 1, 0, f0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? "home " : "abroad ") + std::to_string(c.code));
        page->SelectCountry(c.home ? nullptr : CountryTable[u02]);
        plat::SeedPresentationRandom(4321);
        // A second generator with the same seed is moved on by six draws. If the page's generator
        // then has the same state, the mission took six draws, including the case that sends
        // nothing.
        plat::COwnRandomSource expected(4321);
        for (int i = 0; i < 6; ++i)
            expected.Next();
        const uint32_t world = plat::RandomState();
        const std::vector<CHeard> sent = IntelSentBy([&] { page->PostMission(c.code, 7, 5); });
        EXPECT_EQ(plat::PresentationRandom().State(), expected.State()) << "six draws, whatever is sent";
        // The world's generator must stay untouched: the rolls of a mission come from the
        // presentation generator alone.
        EXPECT_EQ(plat::RandomState(), world);
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(sent.size(), c.sent.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            const CHeard& h = sent[i];
            const Sent& s = c.sent[i];
            EXPECT_EQ(h.Type(), s.type);
            EXPECT_EQ(h.Receiver(), CObjectId(2, 10));
            EXPECT_EQ(h.U32(14), s.target);
            EXPECT_EQ(h.U32(18), self);
            EXPECT_EQ(h.U8(22), s.success);
            EXPECT_EQ(h.U8(23), s.flag2);
            EXPECT_EQ(std::vector<uint8_t>(h.data.begin() + 24, h.data.end()), s.tail);
        }
    }
    GameConstants.intelligence = savedIntelligence;
}

// Builds dialogs straight from the factory, with no page open, and then checks the static helpers
// that place the buttons and count the text lines.
TEST_F(IntelligenceWindowTest, TheFactoryAndTheClosingLines)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    struct Case {
        uint32_t index;
        const char* picture;
        int32_t offset;
    };
    // Indexes 11 and -1 lie outside the missions. They share picture, offset and dialog type with
    // index 0, yet the dialog still keeps the index it was given.
    const Case cases[] = {
        {0, "gfx\\interface\\bg_action_negotiations.bmp", 0},
        {1, "gfx/interface/int_minister_assassination.bmp", 172},
        {6, "gfx/interface/int_found_partisans.bmp", 55},
        {10, "gfx/interface/int_espionage.bmp", 0},
        {11, "gfx\\interface\\bg_action_negotiations.bmp", 0},
        {uint32_t(-1), "gfx\\interface\\bg_action_negotiations.bmp", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CSpyActionDialog* dialog = CreateSpyActionDialog(c.index, u02);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->action, c.index) << "the index is kept as given";
        EXPECT_STREQ(SpyDialogPicture(c.index), c.picture);
        EXPECT_EQ(dialog->ClosingOffset(), c.offset);
        EXPECT_EQ(dynamic_cast<CAssassinateMinisterDialog*>(dialog) != nullptr, c.index == 1);
        EXPECT_EQ(dynamic_cast<CFoundPartisansDialog*>(dialog) != nullptr, c.index == 6);
        // The index is unsigned, so -1 becomes 4294967295 and falls under "greater than 10"
        // together with 11.
        EXPECT_EQ(dynamic_cast<CStealTechDialog*>(dialog) != nullptr, c.index == 0 || c.index > 10);
        EXPECT_EQ(dynamic_cast<CCounterEspionageDialog*>(dialog) != nullptr, c.index == 10);
        // The dialog was never handed to a page, so the test has to delete it.
        delete dialog;
    }
    struct Row {
        int32_t height;
        bool wide;
        int32_t okX, rowY;
    };
    // The rows sit on both sides of the limits. With the wide flag, 300 and 350 put OK at 844, but
    // 301 puts it at 660, so the flag alone does not move the button. Without it, the row drops
    // from 354 to 409 between 300 and 301, and is at 523 for 351.
    const Row rows[] = {{300, false, 660, 354}, {300, true, 844, 354}, {301, true, 660, 409},
                        {349, false, 660, 409}, {350, true, 844, 354}, {351, false, 660, 523}};
    for (const Row& r : rows) {
        int32_t okX = 0, cancelX = 0, rowY = 0;
        CIntelligenceWindow::ButtonRowFor(r.height, r.wide, okX, cancelX, rowY);
        EXPECT_EQ(okX, r.okX) << r.height;
        EXPECT_EQ(rowY, r.rowY) << r.height;
        EXPECT_EQ(cancelX, 400) << r.height;
    }
    // The lines stop at the first missing number.
    EXPECT_GT(CountSpyDialogLines("SPY_STEAL_TECH_LINE"), 0);
    EXPECT_EQ(CountSpyDialogLines("SPY_NO_SUCH_DIALOG_LINE"), 0);
}

// Covers the two dialogs that need a further choice. Assassination starts with none and blocks OK
// until one is made, while partisans starts with its first row chosen.
TEST_F(IntelligenceWindowTest, AssassinationChoosesAFilledPositionAndPartisansOneRowPerArea)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    CEveryChance chance(human);
    page->SelectCountry(CountryTable[u02]);
    Turns(1);
    ClickRow(MissionRow(*page, 1));
    auto* assassination = dynamic_cast<CAssassinateMinisterDialog*>(page->mission_dialog);
    ASSERT_NE(assassination, nullptr);
    // Here 10 stands for no choice, so code that uses the position as an index has to test for it
    // first.
    EXPECT_EQ(assassination->GetSelectedPosition(), 10u) << "nothing chosen before a click";
    ASSERT_EQ(assassination->marker, human->target_marker) << "the player's one marker";
    EXPECT_EQ(human->target_marker->x, -1000) << "out of sight until a choice";
    MoveMouseTo(600, 650);
    Turns(1);
    EXPECT_TRUE(page->ok_button->disabled) << "OK waits for a position";
    int32_t px = 0, py = 0;
    // Positions 0 and 1 have no place on the dialog. PositionPoint reports that by returning
    // false, so its coordinates may be used only after a true result.
    EXPECT_FALSE(CAssassinateMinisterDialog::PositionPoint(0, px, py));
    EXPECT_FALSE(CAssassinateMinisterDialog::PositionPoint(1, px, py));
    ASSERT_TRUE(CAssassinateMinisterDialog::PositionPoint(5, px, py));
    ClickAt(px + assassination->portraits[5]->GetWidth() / 2, py + assassination->portraits[5]->GetHeight() / 2, true);
    ASSERT_EQ(page->mission_dialog, assassination);
    EXPECT_EQ(assassination->GetSelectedPosition(), 5u);
    EXPECT_EQ(assassination->marker->x, 556);
    EXPECT_EQ(assassination->marker->y, 279);
    // The sight stands over the chosen portrait's face.
    MoveMouseTo(600, 650);
    Turns(1);
    EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(556 + 17, 279 + 2), RgbToPixel16(230, 40, 30));
    ExpectWindowFrame("windows-intelligence-assassination-chosen.png");
    // The dialog goes, the player's marker stays, moved aside.
    page->SelectCountry(CountryTable[u02]);
    EXPECT_EQ(page->mission_dialog, nullptr);
    // Closing puts the marker at -100 while opening puts it at -1000, so this shows that the
    // closing step itself moved it. The marker belongs to the player's country and outlives the
    // dialog.
    EXPECT_EQ(human->target_marker->x, -100);
    EXPECT_EQ(human->target_marker->y, -100);
    Turns(1);

    // Two provinces of one area: the second of the target's provinces joins the first one's area.
    std::vector<CProvince*> held;
    // Provinces whose controller is another country are skipped. The order of the walk is kept
    // because the rows of the dialog are compared against it.
    for (auto* n = CountryTable[u02]->controlled_provinces.head; n; n = n->next)
        if (CProvince* p = GetProvince(n->value); p->controller == CountryTable[u02])
            held.push_back(p);
    ASSERT_GE(held.size(), 2u);
    const int32_t savedArea = held[1]->area;
    held[1]->area = held[0]->area;
    page->mission_list->ClearSelection();
    ClickRow(MissionRow(*page, 6));
    auto* partisans = dynamic_cast<CFoundPartisansDialog*>(page->mission_dialog);
    // The area is put back as soon as the click has built the dialog and before the next ASSERT,
    // which could otherwise leave the test with the map changed.
    held[1]->area = savedArea;
    ASSERT_NE(partisans, nullptr);
    // The map is restored by now, so held[1] is counted under the area of held[0] by hand. Each
    // area is kept once, where it is first met: 4, 4, 9, 4 would give 4, 9.
    std::vector<int32_t> areas;
    for (const CProvince* p : held)
        if (std::find(areas.begin(), areas.end(), p == held[1] ? held[0]->area : p->area) == areas.end())
            areas.push_back(p == held[1] ? held[0]->area : p->area);
    std::vector<int32_t> rows;
    for (auto* n = partisans->areas->head; n; n = n->next)
        rows.push_back(int32_t(static_cast<CColoredListItem*>(n->value)->id));
    EXPECT_EQ(rows, areas) << "one row per area, in the order the walk meets them";
    ASSERT_FALSE(areas.empty());
    EXPECT_EQ(partisans->GetSelectedArea(), uint32_t(areas.front())) << "the first row is chosen";
}

}  // namespace

namespace {

// The whole path with the game's own session: no client stands in, so the request is really
// carried out. Chances and money are the sample's own as well.
TEST_F(IntelligenceWindowTest, OkSendsTheMissionAndTheListWaitsForTheNextDate)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    ClickRow(CountryRow(*page, u02));
    ASSERT_EQ(page->selected_country, u02);
    // As after the first day's upkeep, which pays the spies.
    human->spies_paid = 1;
    // Selecting the same country again makes the page work out its missions with the spies now
    // paid.
    page->SelectCountry(CountryTable[u02]);
    ASSERT_TRUE(page->OpenMissions()[0]) << "the sample lets U00 steal from U02";
    Turns(1);
    ClickRow(MissionRow(*page, 0));
    ASSERT_NE(page->mission_dialog, nullptr);
    MoveMouseTo(600, 650);
    Turns(1);
    int32_t okX = 0, cancelX = 0, rowY = 0;
    CIntelligenceWindow::ButtonRowFor(page->mission_dialog->GetHeight(), false, okX, cancelX, rowY);
    EXPECT_EQ(page->ok_button->x, okX);
    EXPECT_EQ(page->ok_button->y, rowY);
    ClickAt(okX + 20, rowY + page->ok_button->GetHeight() / 2, true);
    EXPECT_EQ(page->mission_dialog, nullptr) << "OK closes the dialog";
    // The request needs time to arrive and be handled before the date it sets can be read.
    Turns(2);
    EXPECT_TRUE(human->country_dates[u02].IsAfter(Today())) << "the host dated the next mission";
    for (bool open : page->OpenMissions())
        EXPECT_FALSE(open) << "every mission waits for that date";
    const char* tip = page->GetTooltipText1(page->mission_list->x + 20, page->mission_list->y + 10);
    ASSERT_NE(tip, nullptr);
    // Searching backwards from position 0 can match only at the start, so this checks that the tip
    // begins with the text, whatever follows it.
    EXPECT_EQ(std::string(tip).rfind(TextDB.GetText("SPY_NO_INSTANT"), 0), 0u);
}

}  // namespace

namespace {

/** The automatic espionage switches, set for a test and restored after it. */
struct CSpySwitches {
    // The three settings are read into saved before the body changes them. Set is static, so a
    // test may switch them again during the guard's life and the destructor still returns to the
    // first values.
    CSpySwitches(int32_t on, int32_t apply, int32_t edit)
        : saved{GameSettings->GetWord(kUserConfigSpyOffset), GameSettings->GetWord(kUserConfigSpyApplyOffset),
                GameSettings->GetWord(kUserConfigSpyEditOffset)}
    {
        Set(on, apply, edit);
    }
    ~CSpySwitches() { Set(saved[0], saved[1], saved[2]); }
    static void Set(int32_t on, int32_t apply, int32_t edit)
    {
        GameSettings->SetWord(kUserConfigSpyOffset, on);
        GameSettings->SetWord(kUserConfigSpyApplyOffset, apply);
        GameSettings->SetWord(kUserConfigSpyEditOffset, edit);
    }
    int32_t saved[3];
};

// Reuses the country's entry if there is one, so no duplicate is added, and otherwise appends a
// new one to the list. In both cases only the priority is set.
CAISpyPrefsEntry* EntryOf(CCountry& c, uint32_t id, float priority)
{
    CAISpyPrefsEntry* e = c.ai_prefs.spyprefs.GetCountryEntry(id, false);
    if (!e) {
        e = new CAISpyPrefsEntry();
        e->country = id;
        c.ai_prefs.spyprefs.entries.AddTail(e);
    }
    e->country_priorities = priority;
    return e;
}

// Checks the layout twice: as bytes in the captured message, and then through the handler by
// reading the entry it fills. A field moved on only one side would fail in one of the two.
TEST_F(IntelligenceWindowTest, ThePanelsEventsInTheHandlersFieldOrder)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    float values[14];
    // Every slot gets its own value, so two swapped fields show up. Halves are exact in a float,
    // which allows plain equality below.
    for (int i = 0; i < 14; ++i)
        values[i] = float(i) + 0.5f;
    std::vector<CHeard> sent = IntelSentBy([&] { page->SendSpySettings(u02, values, 0.25f, 0.75f); });
    ASSERT_EQ(sent.size(), 1u);
    const CHeard& edit = sent[0];
    // 86 bytes are 22 up to the end of the two country ids, 14 values of 4 bytes, and the two last
    // floats: 22 + 56 + 8. The last floats therefore start at 78 and 82.
    ASSERT_EQ(edit.data.size(), 86u);
    EXPECT_EQ(edit.Type(), 504);
    EXPECT_EQ(edit.Receiver(), CObjectId(kKindCountry, self));
    EXPECT_EQ(edit.U32(14), self);
    EXPECT_EQ(edit.U32(18), u02);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(edit.F32(22 + 4 * i), values[i]) << i;
    EXPECT_EQ(edit.F32(78), 0.25f);
    EXPECT_EQ(edit.F32(82), 0.75f);
    sent = IntelSentBy([&] { page->SendSpyRemoval(344); });
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].data.size(), 22u);
    EXPECT_EQ(sent[0].Type(), 503);
    EXPECT_EQ(sent[0].Receiver(), CObjectId(kKindCountry, self));
    EXPECT_EQ(sent[0].U32(14), self);
    EXPECT_EQ(sent[0].U32(18), 344u);
    // The order of the values is the order the handler reads them in.
    page->SendSpySettings(u02, values, 0.25f, 0.75f);
    const CAISpyPrefsEntry* made = human->ai_prefs.spyprefs.GetCountryEntry(u02, false);
    ASSERT_NE(made, nullptr);
    // Sent once more with the entry already present, so the checks that follow hold for changing
    // an entry and not just for making one.
    page->SendSpySettings(u02, values, 0.25f, 0.75f);
    // Slot i carries i + 0.5, so the value names its slot: 0.5 is slot 0, 3.5 is slot 3 and 13.5
    // is slot 13.
    EXPECT_EQ(made->country_priorities, 0.5f);
    EXPECT_EQ(made->number_of_spies, 1.5f);
    EXPECT_EQ(made->steal_blueprint, 3.5f);
    EXPECT_EQ(made->send_spy, 5.5f);
    EXPECT_EQ(made->counter_espionage, 13.5f);
}

TEST_F(IntelligenceWindowTest, PanelButtonsKeepTheOwnAndDefaultEntries)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CSpySwitches switches(1, 0, 0);
    const uint32_t self = human->GetIndex();
    const uint32_t u01 = GetCountryIdByTag("U01");
    const uint32_t u02 = GetCountryIdByTag("U02");
    CAISpyPrefs& prefs = human->ai_prefs.spyprefs;
    // Default 40, own 7 and target 90 are all different, so each result shows where it came from.
    // After Apply to all they must read 40, 7 and 40.
    prefs.GetTemplateEntry()->country_priorities = 40.0f;
    EntryOf(*human, self, 7.0f);
    EntryOf(*human, u02, 90.0f);
    prefs.percentage_on_spies = 0.3f;
    page->PressPanelButton(CIntelligenceWindow::kApplyToAll);
    EXPECT_EQ(prefs.GetTemplateEntry()->country_priorities, 40.0f);
    EXPECT_EQ(prefs.GetCountryEntry(self, false)->country_priorities, 7.0f) << "the own entry stays";
    EXPECT_EQ(prefs.GetCountryEntry(u02, false)->country_priorities, 40.0f) << "a target takes the default";
    EXPECT_EQ(prefs.percentage_on_spies, 0.3f);

    page->SelectCountry(CountryTable[u01]);
    page->PressPanelButton(CIntelligenceWindow::kAddCountry);
    ASSERT_NE(prefs.GetCountryEntry(u01, false), nullptr);
    EXPECT_EQ(prefs.GetCountryEntry(u01, false)->country_priorities, 40.0f) << "a new target starts as the default";
    EXPECT_EQ(page->chosen_tab, 8);
    EXPECT_FALSE(page->info_mode);
    const std::vector<uint32_t> targets = page->ListedCountries();
    EXPECT_NE(std::find(targets.begin(), targets.end(), u01), targets.end());

    page->PressPanelButton(CIntelligenceWindow::kRemoveAll);
    EXPECT_EQ(prefs.GetCountryEntry(u01, false), nullptr);
    EXPECT_EQ(prefs.GetCountryEntry(u02, false), nullptr);
    ASSERT_NE(prefs.GetCountryEntry(self, false), nullptr) << "remove all keeps the own entry";
    EXPECT_EQ(prefs.GetTemplateEntry()->country_priorities, 40.0f);
    EXPECT_EQ(page->chosen_tab, 0);
}

// The sliders and the dirty flag are set directly, in place of dragging with the mouse. Both
// countries get an entry first, so that there are settings to edit.
TEST_F(IntelligenceWindowTest, SliderValuesAreWholeExceptFundingAndUnsentChangesDrop)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CSpySwitches switches(1, 0, 0);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    EntryOf(*human, self, 5.0f);
    EntryOf(*human, u02, 5.0f);
    // The own country in edit mode: the sliders moved, drawn, then Apply.
    page->SelectCountry(nullptr);
    page->info_mode = false;
    page->settings_dirty = true;
    page->settings_sliders[0]->value = 2.37f;
    page->settings_sliders[2]->value = 12.7f;
    page->settings_sliders[5]->value = 33.9f;
    // Drawing is the step that carries the slider positions into working_entry and funding_value,
    // so it has to come before Apply. Fractions are cut and not rounded: 12.7 becomes 12 and 33.9
    // becomes 33.
    page->Draw(0);
    EXPECT_EQ(page->working_entry.number_of_spies, 12.0f);
    EXPECT_EQ(page->working_entry.steal_blueprint, 33.0f);
    EXPECT_FLOAT_EQ(page->funding_value, 2.37f) << "funding keeps its hundredths";
    std::vector<CHeard> sent = IntelSentBy([&] { page->PressPanelButton(CIntelligenceWindow::kApply); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U32(18), self);
    // The slider index is not the slot in the message: slider 2 goes to slot 1, slider 5 to slot
    // 3, and the funding of slider 0 follows the 14 values at byte 78.
    EXPECT_EQ(sent[0].F32(22 + 4 * 1), 12.0f);
    EXPECT_EQ(sent[0].F32(22 + 4 * 3), 33.0f);
    EXPECT_FLOAT_EQ(sent[0].F32(78), 2.37f);
    EXPECT_FALSE(page->settings_dirty);

    // Unsent changes: the info button sends nothing unless 1010 is set, then sends them first.
    for (int32_t apply : {0, 1}) {
        SCOPED_TRACE(apply);
        CSpySwitches::Set(1, apply, 0);
        page->SelectCountry(CountryTable[u02]);
        page->info_mode = false;
        page->settings_dirty = true;
        // Slider 4 is the country priority, slot 0 of the message, so 61.2 arrives as 61 at byte
        // 22.
        page->settings_sliders[4]->value = 61.2f;
        page->Draw(0);
        sent = IntelSentBy([&] { page->PressPanelButton(CIntelligenceWindow::kInfo); });
        ASSERT_EQ(sent.size(), apply ? 1u : 0u);
        if (apply) {
            EXPECT_EQ(sent[0].U32(18), u02);
            EXPECT_EQ(sent[0].F32(22), 61.0f);
        }
        // The page goes to info mode in both cases; the setting decides only whether the changes
        // are sent on the way.
        EXPECT_TRUE(page->info_mode);
    }
    // A country change drops them without sending.
    page->info_mode = false;
    page->settings_dirty = true;
    sent = IntelSentBy([&] {
        page->SelectCountry(nullptr);
        page->ResetPanel();
    });
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(page->settings_dirty);
}

}  // namespace

namespace {

// Walks through the states of the panel with real clicks: switched off, on without an own entry,
// on with one, and off again. After each change the mouse moves away and a turn passes, so that
// the controls are in their new places before they are read.
TEST_F(IntelligenceWindowTest, TheEnableBoxSwitchesAutomaticEspionageAndItsTargetsTab)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CSpySwitches switches(0, 0, 0);
    MoveMouseTo(600, 650);
    Turns(1);
    CButton* enable = page->check_boxes[0];
    ASSERT_EQ(enable->x, 758) << "off: the box alone, for the own country";
    ASSERT_EQ(enable->y, 224);
    // A control not in use is parked at a negative x, so its position tells whether it is shown.
    EXPECT_LT(page->panel_buttons[CIntelligenceWindow::kAddCountry]->x, 0);
    ClickAt(762, 228, true);
    EXPECT_EQ(GameSettings->GetWord(kUserConfigSpyOffset), 1);
    EXPECT_EQ(page->chosen_tab, 0) << "switching on from off keeps the tab";
    MoveMouseTo(600, 650);
    Turns(1);
    // With the switch on but no own entry, the add button takes the x of the box, and the box is
    // parked until the entry exists.
    CTextButton* add = page->panel_buttons[CIntelligenceWindow::kAddCountry];
    ASSERT_EQ(add->x, 758) << "no own entry: add it";
    EXPECT_LT(page->check_boxes[0]->x, 0) << "and no box until then";
    ClickAt(add->x + 20, add->y + add->GetHeight() / 2, true);
    ASSERT_NE(human->ai_prefs.spyprefs.GetCountryEntry(human->GetIndex(), false), nullptr);
    EXPECT_EQ(page->chosen_tab, 8) << "adding lists the targets";
    MoveMouseTo(600, 650);
    Turns(1);
    ASSERT_EQ(page->check_boxes[0]->x, 758);
    EXPECT_EQ(page->check_boxes[2]->y, 264);
    // The same point as the first click, 4 pixels inside the box, now clears the switch.
    ClickAt(762, 228, true);
    EXPECT_EQ(GameSettings->GetWord(kUserConfigSpyOffset), 0) << "cleared";
    EXPECT_EQ(page->chosen_tab, 0) << "clearing lists all countries";
}

}  // namespace
