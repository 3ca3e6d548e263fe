// Sidebar page 10 as the player reaches it from the game screen: U00's decisions of the sample
// listed and sorted, the icon that follows availability, the tooltips, and the request a click
// on a decision that can be taken sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "events/EventAction.h"
#include "events/EventCommand.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "ui/Button.h"
#include "ui/PopupWindow.h"
#include "ui/WindowManager.h"
#include "windows/WindowsFixture.h"
#include "windows/events/DecisionFixture.h"
#include "windows/events/DecisionsWindow.h"
#include "windows/events/EventWindow.h"

namespace {

using Numbers = std::vector<uint32_t>;

class DecisionsWindowTest : public qvtest::WindowsFixture {
protected:
    CDecisionsWindow* OpenPage(CHumanCountry* human)
    {
        // The decisions button of the sidebar.
        ClickAt(56, 71, true);
        MoveMouseTo(600, 700);
        Turns(1);
        auto* page = dynamic_cast<CDecisionsWindow*>(ShownPage(human));
        // An animation tick: each row's icon shows whether it can be taken.
        CInputEvent tick(_CKVEVT_TICK_ANIMATIONS_, kNullId);
        if (page)
            page->HandleEvent(&tick);
        Turns(1);
        return page;
    }
    static Numbers Listed(const CDecisionsWindow& page)
    {
        Numbers out;
        for (auto* n = page.list->head; n; n = n->next)
            out.push_back(static_cast<CDecisionRow*>(n->value)->decision->GetNumber());
        return out;
    }
    static Numbers Held(CHumanCountry* human)
    {
        Numbers out;
        for (auto* n = human->decisions.head; n; n = n->next)
            if (!n->removed && n->value)
                out.push_back(n->value->GetNumber());
        return out;
    }
    static CDecisionRow* Row(const CDecisionsWindow& page, uint32_t number)
    {
        for (auto* n = page.list->head; n; n = n->next)
            if (static_cast<CDecisionRow*>(n->value)->decision->GetNumber() == number)
                return static_cast<CDecisionRow*>(n->value);
        return nullptr;
    }
    static bool Has(const Numbers& numbers, uint32_t number)
    {
        for (uint32_t n : numbers)
            if (n == number)
                return true;
        return false;
    }
    static CEventWindow* OpenWindow()
    {
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (auto* w = dynamic_cast<CEventWindow*>(n->value))
                return w;
        return nullptr;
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
    /** A completed click on the row's plate, straight to the row. */
    static void ClickRow(CDecisionRow& row)
    {
        for (uint16_t type : {uint16_t(_CKVEVT_MOUSELBDOWN_), uint16_t(_CKVEVT_MOUSELBUP_)}) {
            CInputEvent e(type, kNullId);
            e.Fill(0, 0, row.x + 100, row.y + 26);
            row.HandleEvent(&e);
        }
    }
};

TEST_F(DecisionsWindowTest, AStartedGameListsItsPlayersOpenDecisionsInEachSort)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    EXPECT_FALSE(Has(Held(human), 9003u)) << "U01's decision is not handed to U00";
    CDecisionsWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr) << "the decisions button shows page 10";
    EXPECT_EQ(human->sidebar_page, 10u);
    // Listed: the open ones; a future start stays held, a passed deathdate leaves for good.
    EXPECT_EQ(page->sort_mode, 0);
    EXPECT_EQ(Listed(*page), (Numbers{9201, 9202, 9205})) << "by name";
    EXPECT_TRUE(Has(Held(human), 9203u)) << "a future start is kept";
    EXPECT_FALSE(Has(Held(human), 9204u)) << "a passed deathdate is dropped";
    ASSERT_NE(Row(*page, 9205), nullptr);
    EXPECT_EQ(Row(*page, 9205)->available, 0) << "its decision_trigger fails: listed, disabled";
    EXPECT_EQ(Row(*page, 9201)->available, 1);
    EXPECT_EQ(Row(*page, 9202)->available, 1) << "no conditions at all: available";
    ASSERT_NE(Row(*page, 9201)->picture, nullptr);
    EXPECT_EQ(Row(*page, 9201)->picture->GetWidth(), 224);
    ASSERT_NE(Row(*page, 9202)->picture, nullptr) << "a missing picture shows the dummy picture";
    EXPECT_NE(Row(*page, 9202)->picture->GetWidth(), 224);
    ExpectWindowFrame("windows-decisions-name.png");

    // The sort buttons: by date (day + 30 x (month + 12 x year)), then by status (the takeable
    // first, in reverse list order, then the rest in list order).
    const struct {
        int32_t x;
        int32_t mode;
        Numbers order;
        const char* frame;
    } kSorts[] = {{212, 1, {9205, 9201, 9202}, "windows-decisions-date.png"},
                  {236, 2, {9202, 9201, 9205}, "windows-decisions-status.png"},
                  {188, 0, {9201, 9202, 9205}, nullptr}};
    for (const auto& s : kSorts) {
        ClickAt(s.x, 108, true);
        EXPECT_EQ(page->sort_mode, s.mode);
        EXPECT_EQ(Listed(*page), s.order) << s.mode;
        if (s.frame) {
            MoveMouseTo(600, 700);
            Turns(1);
            ExpectWindowFrame(s.frame);
        }
    }
    ClickAt(212, 108, true);
    human->ShowSidebarWindow(0);
    human->ShowSidebarWindow(10);
    EXPECT_EQ(page->sort_mode, 1) << "the mode lives on while the page comes and goes";
}

TEST_F(DecisionsWindowTest, AClickOnAnAvailableDecisionSendsOneRequestAndItsWindowOpens)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    CDecisionsWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CEventDatabase& store = *GlobalData.eventDatabase;
    // Neither the disabled one nor a click while the production page is current send anything.
    uint32_t taken = store.requestsTaken;
    CDecisionRow* disabled = Row(*page, 9205);
    ASSERT_NE(disabled, nullptr);
    ClickRow(*disabled);
    Turns(2);
    EXPECT_EQ(store.requestsTaken, taken) << "not available: no request";
    CDecisionRow* reserves = Row(*page, 9201);
    ASSERT_NE(reserves, nullptr);
    human->sidebar_page = 15;
    ClickRow(*reserves);
    human->sidebar_page = 10;
    Turns(2);
    EXPECT_EQ(store.requestsTaken, taken) << "page 15 current: no request";
    EXPECT_EQ(OpenWindow(), nullptr);

    ClickAt(reserves->x + 100, reserves->y + 26, true);
    Turns(2);
    EXPECT_EQ(store.requestsTaken, taken + 1) << "one request per completed click";
    EXPECT_EQ(store.lastEvent, 9201u);
    EXPECT_EQ(store.lastCountry, human->GetIndex());
    CEventWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr) << "the host offers it back: the window opens";
    EXPECT_EQ(w->event->GetNumber(), 9201u);
    // Its action button answers -1 - index: every machine applies it and it leaves the list.
    CButton* action = nullptr;
    for (auto* n = w->popup_buttons.children.head; n; n = n->next)
        if (auto* b = dynamic_cast<CButton*>(n->value); b && b->id == 0)
            action = b;
    ASSERT_NE(action, nullptr);
    ClickAt(w->x + action->x + 20, w->y + action->y + action->GetHeight() / 2, true);
    Turns(4);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_TRUE(store.HasFired(9201));
    human->ShowSidebarWindow(10);
    EXPECT_FALSE(Has(Listed(*page), 9201u)) << "a taken decision leaves the list";
}

TEST_F(DecisionsWindowTest, TheIconFollowsAvailabilityAtTheNextTickAndAClosedDecisionAsksForARefill)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    CDecisionsWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CDecisionRow* row = Row(*page, 9205);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->available, 0);
    CScriptedEvent* treaty = row->decision;
    // The decision_trigger gives way: the next tick shows frame 0 without a refill.
    treaty->hasDecisionTrigger = 0;
    CInputEvent tick(_CKVEVT_TICK_ANIMATIONS_, kNullId);
    row->HandleEvent(&tick);
    EXPECT_EQ(Row(*page, 9205), row) << "no refill";
    EXPECT_EQ(row->available, 1);
    EXPECT_EQ(row->icon->current_frame, 0);
    treaty->hasDecisionTrigger = 1;
    row->HandleEvent(&tick);
    EXPECT_EQ(row->icon->current_frame, 1);
    // Once it may not be listed the row asks, and the page refills at its next free event.
    treaty->done = 1;
    row->HandleEvent(&tick);
    EXPECT_EQ(DecisionsRefreshRequested, 1);
    CInputEvent move(_CKVEVT_MOUSEMOVE_, kNullId);
    move.Fill(0, 0, 600, 700);
    page->HandleEvent(&move);
    EXPECT_EQ(DecisionsRefreshRequested, 0);
    EXPECT_FALSE(Has(Listed(*page), 9205u));
    EXPECT_FALSE(Has(Held(human), 9205u)) << "done: gone from the player's list";
    treaty->done = 0;
}

TEST_F(DecisionsWindowTest, TooltipsNameTheDecisionItsConditionsAndAreCutAtTheirBuffer)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CloseMessagePopups();
    qvtest::AddFixtureDecisions(*GlobalData.eventDatabase, *human);
    CDecisionsWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CDecisionRow* row = Row(*page, 9201);
    ASSERT_NE(row, nullptr);
    const int32_t px = row->x + 100, py = row->y + 26;
    const std::string first = page->GetTooltipText1(px, py);
    EXPECT_EQ(first.rfind("\xA7G" + std::string(row->decision->name) + "\xA7\xA7\n", 0), 0u) << first;
    EXPECT_NE(first.find(TextDB.GetText("EVT_9201_DECISION")), std::string::npos) << "decision_desc before desc";
    const std::string second = page->GetTooltipText2(px, py);
    EXPECT_EQ(second.rfind("\n\xA7" "B" + std::string(row->decision->GetActionName(0)) + "\xA7\xA7\n", 0), 0u)
        << second;
    // The icon: availability, then the conditions that decide it.
    EXPECT_STREQ(page->GetTooltipText1(row->x + 204, row->y + 28), TextDB.GetText("DECISION_ACTIVE_IRO"));
    EXPECT_NE(page->GetTooltipText2(row->x + 204, row->y + 28), nullptr);
    EXPECT_STREQ(page->GetTooltipText1(190, 108), TextDB.GetText("PRLI_NAME_IRO"));
    EXPECT_EQ(page->GetTooltipText1(row->x + 1, row->y + 1), nullptr) << "a see-through corner of the plate";

    // Many long commands: the text is cut at the end of its buffer.
    CEventAction* action = row->decision->GetAction(0);
    ASSERT_NE(action, nullptr);
    const int32_t before = action->commands.GetCount();
    for (int i = 0; i < 4000; ++i)
        action->commands.AddTail(new CEventCommand(97, 0, 1.0f));  // money
    const char* cut = page->GetTooltipText2(px, py);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::strlen(cut), CDecisionsWindow::kTooltipSize - 1);
    while (action->commands.GetCount() > before) {
        delete action->commands.tail->value;
        action->commands.RemoveNode(action->commands.tail);
    }
}

}  // namespace
