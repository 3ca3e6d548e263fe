// The research page as a player reaches it: the tree's buttons by research state, the outline of
// the picked technology's requirements, starting, cancelling and staffing research, the panels,
// the tooltips, the overview and giving up a doctrine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/UnitDatabase.h"
#include "database/Technology.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "net/DirectPlaySession.h"
#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "support/Heard.h"
#include "support/NetworkIntake.h"
#include "support/SentMessages.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "windows/WindowsFixture.h"
#include "windows/research/AbandonDoctrineDialog.h"
#include "windows/research/ResearchRows.h"
#include "windows/research/TechOverview.h"
#include "windows/research/TechPanels.h"
#include "windows/research/TechTree.h"
#include "windows/research/TechnologyWindow.h"

namespace {

using qvtest::CHeard;

// Kept outside SentAsClient because the observer receives the event and nothing else, so it needs
// a fixed place to store what it hears.
std::vector<CHeard> ResearchRouted;
void KeepResearchRouted(const CKVEvent& event)
{
    // Events to the system receiver are dropped, which leaves those addressed to the game's own
    // objects and servers.
    if (event.GetReceiver() != kSystemReceiverId)
        ResearchRouted.push_back(qvtest::HeardOf("routed", event));
}

/** What the machine sends while `act` runs as a client: nothing is carried out here. */
template <typename Act>
std::vector<CHeard> SentAsClient(Act act)
{
    // A session that is open but not the host makes this machine a client for the length of the
    // call.
    qvtest::CSentMessagesSession client;
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    // The global now points at an object on this stack frame, so it must be put back before the
    // function returns.
    DirectPlaySession = &client;
    // Empties what an earlier call recorded; the counts of events in the tests depend on it.
    ResearchRouted.clear();
    RouteObserver = KeepResearchRouted;
    act();
    RouteObserver = nullptr;
    DirectPlaySession = saved;
    // Returns a copy, so a result already taken is not changed by a later call.
    return ResearchRouted;
}

// Filters by event type and keeps the order of sending. Tests check the size of the result to
// prove that a click sent exactly one such event.
std::vector<CHeard> OfType(const std::vector<CHeard>& heard, uint16_t type)
{
    std::vector<CHeard> out;
    for (const CHeard& h : heard)
        if (h.Type() == type)
            out.push_back(h);
    return out;
}

/** Whether the host's intake takes the heard block from a player leading that country. */
bool HostTakes(const CHeard& heard, uint32_t country)
{
    // The event owns its block.
    const uint16_t size = uint16_t(heard.data.size());
    // A new copy for each call leaves the heard block untouched, so the same event can be offered
    // for the right country and then for a wrong one.
    auto* block = new uint8_t[size];
    std::memcpy(block, heard.data.data(), size);
    // The block's size chooses the event class: starting a project has 38 bytes, cancelling one
    // and activating a team have 24, and giving up a technology has 18.
    if (size == 38) {
        CKVEvent38C e(block, size);
        return qvtest::IntakeTakes(e, int32_t(country));
    }
    if (size == 24) {
        CKVEvent24 e(block, size);
        return qvtest::IntakeTakes(e, int32_t(country));
    }
    // Any size other than 38 and 24 ends here as an 18 byte event, so an event of a new size needs
    // a branch of its own.
    CKVEvent18 e(block, size);
    return qvtest::IntakeTakes(e, int32_t(country));
}

// An id is a kind and a number together; technology 101 and team 101 are different objects.
CObjectId Tech(uint32_t id) { return CObjectId(kKindTechnology, id); }

// Null also when the id belongs to an object that is not a technology, because of the dynamic
// cast.
CTechApplication* FindTech(uint32_t id) { return dynamic_cast<CTechApplication*>(FindRegisteredObject(Tech(id))); }

// A technology has one button for each of its positions, so the list can be longer than one. Where
// a test takes at(0), a missing button throws and does not read past the end.
std::vector<CTechButton*> ButtonsOf(CTechTreePage& page, uint32_t tech)
{
    std::vector<CTechButton*> out;
    for (auto* n = page.tech_buttons.head; n; n = n->next)
        if (n->value->technology == Tech(tech))
            out.push_back(n->value);
    return out;
}

// Opens the research page by its interface button and works it with clicks in screen coordinates.
// The helpers cover the different ways places are given: ordinary buttons and rows by their own x
// and y, tree buttons relative to the tree. Tests that must see what is sent, and not carried out,
// wrap the click in SentAsClient.
class TechnologyWindowTest : public qvtest::WindowsFixture {
protected:
    CTechnologyWindow* OpenPage(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_TECH);
        // Moves the mouse off the button just clicked, then lets a turn pass so the page is there
        // before it is read.
        MoveMouseTo(1000, 740);
        Turns(1);
        return dynamic_cast<CTechnologyWindow*>(ShownPage(human));
    }
    void ClickArea(CTechnologyWindow& page, int32_t area) { ClickOnButton(page.area_buttons[area]); }
    void ClickOnButton(const CButton* b) { ClickAt(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, true); }
    /** A tree button sits at page-relative places between draws. */
    void ClickTreeButton(CTechnologyWindow& page, const CTechButton* b, int32_t dx = 0)
    {
        // Adds the tree's screen position to the button's. With the tree at (300, 150), a 60 by 30
        // button at (20, 40) is clicked at (350, 205). The dx moves a second click aside so that
        // the two do not count as a double click.
        CPoint at;
        page.tree_page->GetScreenPosition(&at);
        ClickAt(at.x + b->x + b->GetWidth() / 2 + dx, at.y + b->y + b->GetHeight() / 2, true);
    }
    // The point can fall on a button inside the row, such as the replace button of a slot row.
    // Callers have to be ready for the team choice to open.
    void ClickRow(const CListItem* row) { ClickAt(row->x + 40, row->y + 40, true); }
    // Counts from 0 and returns null when the list has fewer rows. For 1 the loop moves on once, i
    // reaches 0, and the second row is returned.
    static CResearchSlotRow* SlotRow(CTechnologyWindow& page, int32_t i)
    {
        auto* n = page.slot_list->head;
        for (; n && i > 0; n = n->next)
            --i;
        return n ? static_cast<CResearchSlotRow*>(n->value) : nullptr;
    }
    /** Team 101's project on 1020 ends; the team is idle in its slot. */
    static void IdleTeam101(CCountry& u00)
    {
        // The assertions leave this helper alone when they fail, and they need a function that
        // returns nothing.
        CTechTeam* team = FindTechTeam(CObjectId(kKindTechTeam, 101));
        ASSERT_NE(team, nullptr);
        // A team without a project is left as it is, so the helper can be called in any state of
        // the team.
        if (team->project)
            u00.SendCancelProject(team->project->GetId());
        // Cancelling goes through an event, so the project is still there until the turns have
        // run.
        Turns(2);
        ASSERT_EQ(team->project, nullptr);
    }
};

TEST_F(TechnologyWindowTest, TheButtonShowsPage16WithARowPerSlotUpToTheMaximum)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr) << "the research button shows page 16";
    EXPECT_EQ(human->sidebar_page, 16u);
    // With 8 slots and a maximum of 5 there would be five rows; with 3 slots, three.
    EXPECT_EQ(page->slot_list->GetCount(), std::min(human->GetResearchSlotCount(), MaxResearchSlots()));
    ClickArea(*page, 0);
    ASSERT_NE(page->tree_page, nullptr);
    EXPECT_EQ(page->area_index, 0);
    // The area kept by the page and the branch of the tree it built are separate fields and have
    // to match.
    EXPECT_EQ(page->tree_page->branch, 0);
    EXPECT_GT(page->tree_page->tech_buttons.GetCount(), 0);
    // The tree is read through the page again after this click, since the old tree belongs to the
    // other area.
    ClickArea(*page, 5);
    EXPECT_EQ(page->tree_page->branch, 5) << "another area means another page";
}

// Steps technologies through five states and compares the picture's name in each. The cases run on
// one country, one after another.
TEST_F(TechnologyWindowTest, TreeButtonsTakeThePictureOfTheStateTheyWereBuiltIn)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CCountry& u00 = *human;
    // U00 knows 1010 and runs a project on 1020, which requires 1010.
    struct Case {
        const char* what;
        // The changes add up, so the order of the cases matters: the third takes 1010 away, the
        // fourth gives it back and deactivates 1030, and the fifth lifts that again.
        void (*change)(CCountry&);
        uint32_t tech;
        const char* picture;
    } cases[] = {
        {"known", [](CCountry&) {}, 1010, "gfx\\interface\\button_tech_done.bmp"},
        {"running", [](CCountry&) {}, 1020, "gfx\\interface\\button_tech_active.bmp"},
        {"running with a missing requirement", [](CCountry& c) { c.known_technologies.Remove(Tech(1010)); }, 1020,
         "gfx\\interface\\button_tech_bad.bmp"},
        {"deactivated", [](CCountry& c) {
             // Undoes the case before, so the missing requirement does not remain while 1030 is
             // looked at.
             c.known_technologies.AddTail(Tech(1010));
             c.deactivated_technologies.AddTail(Tech(1030));
         }, 1030, "gfx\\interface\\button_tech_disabled.bmp"},
        {"activated again", [](CCountry& c) { c.deactivated_technologies.Remove(Tech(1030)); }, 1030,
         "gfx\\interface\\button_tech_normal.bmp"},
    };
    for (const Case& c : cases) {
        c.change(u00);
        // A button takes its picture when it is built, so every case needs a tree made after its
        // change.
        CTechTreePage page(0);
        const std::vector<CTechButton*> buttons = ButtonsOf(page, c.tech);
        ASSERT_FALSE(buttons.empty()) << c.what;
        EXPECT_STREQ(buttons[0]->picture_name, c.picture) << c.what;
        // Whatever the state, the picture is cut into four frames.
        EXPECT_EQ(buttons[0]->frame_count, 4) << c.what;
    }
}

// Follows a pick from the click to the tree's selection, the info panel and the outlines on the
// required technologies' buttons.
TEST_F(TechnologyWindowTest, ThePickOutlinesItsOwnRequirementsAndTwoPositionsPickTogether)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // 1030 gets a second place: two buttons of one technology.
    CTechApplication* t1030 = FindTech(1030);
    ASSERT_NE(t1030, nullptr);
    t1030->positions.AddTail(CPoint{320, 140});
    ClickArea(*page, 0);
    // The second position is needed just while the tree is built; the buttons keep their places
    // afterwards, and the shared technology data is as it was.
    t1030->positions.Remove(CPoint{320, 140});
    ASSERT_NE(page->tree_page, nullptr);
    const std::vector<CTechButton*> b1030 = ButtonsOf(*page->tree_page, 1030);
    ASSERT_EQ(b1030.size(), 2u);
    CTechButton* b1010 = ButtonsOf(*page->tree_page, 1010).at(0);
    CTechButton* b1020 = ButtonsOf(*page->tree_page, 1020).at(0);

    // 1020 requires 1010; 1030's alternatives name 1010 too but are not 1020's lists.
    ClickTreeButton(*page, b1020);
    EXPECT_EQ(page->tree_page->GetSelectedTechnology(), FindTech(1020));
    ASSERT_NE(page->info_panel, nullptr);
    EXPECT_EQ(page->info_panel->GetTechnology(), FindTech(1020));
    EXPECT_TRUE(b1010->outlined);
    // 1030 needs 1020, not the other way round, so picking 1020 must leave both of its buttons
    // alone.
    EXPECT_FALSE(b1030[0]->outlined);
    EXPECT_FALSE(b1030[1]->outlined);
    EXPECT_FALSE(b1020->outlined) << "the pick itself is not outlined";

    // Either place of 1030 picks it; its alternatives 1010 and 1020 are outlined.
    ClickTreeButton(*page, b1030[1]);
    EXPECT_EQ(page->tree_page->GetSelectedTechnology(), FindTech(1030));
    // Only the clicked button goes down. Its twin stays up, though both stand for the picked
    // technology.
    EXPECT_TRUE(b1030[1]->IsDown());
    EXPECT_FALSE(b1030[0]->IsDown());
    EXPECT_FALSE(b1020->IsDown()) << "a pick puts the others up";
    EXPECT_TRUE(b1010->outlined);
    EXPECT_TRUE(b1020->outlined);
    EXPECT_EQ(page->info_panel->GetTechnology(), FindTech(1030));

    // A second click unpicks (away from the first, not a double click); the info panel stays.
    ClickTreeButton(*page, b1030[1], 40);
    EXPECT_EQ(page->tree_page->GetSelectedTechnology(), nullptr);
    EXPECT_FALSE(b1010->outlined);
    // Unpicking clears the selection and the outlines, but the panel opened by the earlier pick
    // remains.
    EXPECT_NE(page->info_panel, nullptr);
}

// Changes one condition at a time until the start button is enabled. After that the click is tried
// twice, first as a client to look at the event, then as the host to see the project begin.
TEST_F(TechnologyWindowTest, StartNeedsAResearchableTechnologyAnIdleTeamInTheSelectedSlotAndNoChoiceOpen)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // Team 101 begins the sample at work on 1020. Ending that project frees the team and makes
    // 1020 open to research again.
    IdleTeam101(*human);
    ClickArea(*page, 0);
    ASSERT_NE(page->tree_page, nullptr);
    // The slot of team 101.
    CResearchSlotRow* row = nullptr;
    // Looks for the team and not for a fixed slot, so the test does not depend on where the sample
    // seats it.
    for (auto* n = page->slot_list->head; n; n = n->next)
        if (static_cast<CResearchSlotRow*>(n->value)->team_id == CObjectId(kKindTechTeam, 101))
            row = static_cast<CResearchSlotRow*>(n->value);
    ASSERT_NE(row, nullptr) << "team 101 sits in a slot";

    // Known technology picked: disabled.
    ClickTreeButton(*page, ButtonsOf(*page->tree_page, 1010).at(0));
    ClickRow(row);
    if (page->team_choice_open) {
        // The row's replace button was hit: close the choice with the team itself.
        EXPECT_EQ(static_cast<CTeamChoiceRow*>(page->team_choice_list->head->value)->team_id,
                  CObjectId(kKindTechTeam, 101))
            << "the current team comes first";
        page->team_choice_open = 0;
    }
    // Start works with the team of the selected slot, so the rest has no meaning unless this row
    // is selected.
    ASSERT_EQ(page->slot_list->selected, row);
    // The button's state is brought up to date by a turn, not by the click itself, so a turn runs
    // before each look at it.
    Turns(1);
    EXPECT_TRUE(page->start_button->disabled) << "a known technology";

    // Researchable technology, idle team selected, choice open: still disabled.
    ClickTreeButton(*page, ButtonsOf(*page->tree_page, 1020).at(0));
    page->OpenTeamChoice(row->GetTeam(), row->slot_index);
    ASSERT_TRUE(page->team_choice_open);
    Turns(1);
    EXPECT_TRUE(page->start_button->disabled) << "the choice list is open";
    // Closes the choice by its flag, which leaves the slot's team and the selection unchanged.
    page->team_choice_open = 0;
    Turns(1);
    EXPECT_FALSE(page->start_button->disabled);

    // The click sends one 390 (country, technology, a new project id, team) to the country server.
    const std::vector<CHeard> sent = SentAsClient([&] { ClickOnButton(page->start_button); });
    const std::vector<CHeard> starts = OfType(sent, _CKVEVT_START_PROJECT_);
    ASSERT_EQ(starts.size(), 1u);
    const CHeard& start = starts[0];
    // Four ids of 6 bytes follow the first 14 bytes, at 14, 20, 26 and 32: 14 + 4 * 6 = 38.
    EXPECT_EQ(start.data.size(), 38u);
    EXPECT_EQ(start.Receiver(), kCountryServerId);
    EXPECT_EQ(start.Id(14), human->GetId());
    EXPECT_EQ(start.Id(20), Tech(1020));
    // The new project's id is made at the click and cannot be known beforehand, so the test just
    // asks that there is one.
    EXPECT_FALSE(start.Id(26).IsNull());
    EXPECT_EQ(start.Id(32), CObjectId(kKindTechTeam, 101));
    EXPECT_EQ(page->detail_panel, nullptr) << "a client waits for the host's project";
    const uint32_t u01 = GetCountryIdByTag("U01");
    // The same event is offered twice, as coming from the player of U00 and from the player of
    // U01. The host must tell them apart by the country in the event.
    EXPECT_TRUE(HostTakes(start, human->GetIndex()));
    EXPECT_FALSE(HostTakes(start, u01)) << "another country's player may not start our research";

    // On the host the project starts; the panel follows on the next event, found through the team.
    ClickOnButton(page->start_button);
    Turns(2);
    CTechTeam* team = FindTechTeam(CObjectId(kKindTechTeam, 101));
    ASSERT_NE(team->project, nullptr);
    ASSERT_NE(page->detail_panel, nullptr);
    // Compares the pointers: the panel has to show the project the team really runs, not another
    // one of the same technology.
    EXPECT_EQ(page->detail_panel->GetProject(), team->project);
    EXPECT_EQ(page->tree_page, nullptr) << "the detail takes the centre";

    // Cancel: one 391 with the project's id; the panel goes.
    const CObjectId project = team->project->GetId();
    // Sent as a client, so the project stays alive here and its id can be compared and offered to
    // the host.
    const std::vector<CHeard> cancels =
        OfType(SentAsClient([&] { ClickOnButton(page->cancel_button); }), _CKVEVT_CANCEL_PROJECT_);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].Receiver(), kCountryServerId);
    // A cancel carries the project's id alone, so the host has to find the country through the
    // project before it can accept or refuse the sender.
    EXPECT_EQ(cancels[0].Id(14), project);
    EXPECT_EQ(cancels[0].U32(20), 0u);
    EXPECT_TRUE(HostTakes(cancels[0], human->GetIndex()));
    EXPECT_FALSE(HostTakes(cancels[0], u01));
}

// Opens the choice for slot 1, clicks its first row and reads the event sent. The slot in the
// event must be the one the choice was opened for, not the row's place in the list.
TEST_F(TechnologyWindowTest, AChoiceRowPutsItsTeamIntoTheSlotByAnEventToTheOwnCountry)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    IdleTeam101(*human);
    CTechTeam* team = FindTechTeam(CObjectId(kKindTechTeam, 101));
    page->OpenTeamChoice(team, 1);
    ASSERT_TRUE(page->team_choice_open);
    Turns(1);
    // The current team comes first in the choice, so this row stands for team 101.
    CListItem* first = page->team_choice_list->head->value;
    const std::vector<CHeard> sent = SentAsClient([&] { ClickRow(first); });
    const std::vector<CHeard> activations = OfType(sent, _CKVEVT_ACTIVATE_TEAM_);
    ASSERT_EQ(activations.size(), 1u);
    // This goes to the country itself, while starting and cancelling a project go to the country
    // server.
    EXPECT_EQ(activations[0].Receiver(), human->GetId());
    EXPECT_EQ(activations[0].Id(14), CObjectId(kKindTechTeam, 101));
    EXPECT_EQ(activations[0].U32(20), 1u);
    // The choice closes with the click, even on a client where the team has not moved yet.
    EXPECT_FALSE(page->team_choice_open) << "a click closes the choice";
    EXPECT_TRUE(HostTakes(activations[0], human->GetIndex()));
    EXPECT_FALSE(HostTakes(activations[0], GetCountryIdByTag("U01")));
}

// Idle teams' rows ask for a new tree while they are drawn. Fifty of them must cause one rebuild,
// after the list has finished, and none at the next draw.
TEST_F(TechnologyWindowTest, FiftyIdleSlotRowsRebuildTheTreeOnceAfterTheListDrew)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    IdleTeam101(*human);
    ClickArea(*page, 0);
    CTechTeam* team = FindTechTeam(CObjectId(kKindTechTeam, 101));
    // The rows are deleted here and the list's links dropped afterwards, so the list must not be
    // drawn in between.
    for (auto* n = page->slot_list->head; n; n = n->next)
        delete n->value;
    page->slot_list->RemoveAll();
    // Both pointers would still lead to deleted rows; ScrollToTop sets the list up again after the
    // new ones are added.
    page->slot_list->first_visible = nullptr;
    page->slot_list->active = nullptr;
    for (int32_t i = 0; i < 50; ++i)
        page->slot_list->AddTail(new CResearchSlotRow(team, page, i));
    page->slot_list->ScrollToTop();
    // A rebuilt page has no pick.
    auto pick = [&] { page->tree_page->tech_buttons.head->value->OnPressed(); };
    // The pick is used as a marker: it is lost if the tree is built anew and stays if the tree is
    // kept.
    pick();
    page->Draw(0);
    ASSERT_NE(page->tree_page, nullptr);
    EXPECT_EQ(page->tree_page->GetSelectedTechnology(), nullptr) << "rebuilt after the list drew";
    // The request is cleared once served, or the next draw would build the tree again.
    EXPECT_EQ(page->rebuild_pending, 0);
    pick();
    page->Draw(0);
    // The pick made after the first draw survived, so the same fifty rows did not ask a second
    // time.
    EXPECT_NE(page->tree_page->GetSelectedTechnology(), nullptr) << "the rows asked once";
}

TEST_F(TechnologyWindowTest, TheTreesTooltipsNameEventsComponentsAndTheYear)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    ClickArea(*page, 0);
    CTechTreePage& tree = *page->tree_page;
    CPoint at;
    // Tooltips are asked for in screen coordinates, while the buttons' places are relative to the
    // tree, so the tree's position is added to each point.
    tree.GetScreenPosition(&at);
    const CTechButton* b1030 = ButtonsOf(tree, 1030).at(0);
    const int32_t px = at.x + b1030->x + 10, py = at.y + b1030->y + 10;
    const char* longText = tree.GetTooltipDescription(px, py);
    ASSERT_NE(longText, nullptr);
    // 1030's one component: difficulty 5 with double time.
    EXPECT_NE(std::strstr(longText, "10"), nullptr) << longText;
    const CTechApplication* t1030 = FindTech(1030);
    // The expected colour depends on the game's current date and is worked out here, so a new
    // start date for the sample does not break the test.
    const bool later = t1030->year > Today().year;
    // The literal is split after the section sign because C and A are hexadecimal digits and would
    // otherwise be read as part of the escape.
    EXPECT_NE(std::strstr(longText, later ? "\xA7" "C" : "\xA7" "A"), nullptr) << longText;

    // The event marker over a technology button: the trigger as the short text, the technology long.
    CTechEventButton* marker = tree.event_buttons.head->value;
    const CTechButton* under = ButtonsOf(tree, 1010).at(0);
    // Moves the event's marker onto the button of 1010, so that one point lies over both. The draw
    // puts the marker in its new place.
    marker->page_x = under->x;
    marker->page_y = under->y;
    page->Draw(0);
    const char* shortText = tree.GetTooltipText(at.x + under->x + 2, at.y + under->y + 2);
    ASSERT_NE(shortText, nullptr);
    EXPECT_EQ(std::strstr(shortText, FindTech(1010)->GetName()), nullptr) << "the event's text, not the button's";
    // The marker has just the short text; the long text at this point still comes from the
    // technology.
    EXPECT_NE(tree.GetTooltipDescription(at.x + under->x + 2, at.y + under->y + 2), nullptr);

    // A text far longer than the buffer stays inside it.
    std::string huge(20000, 'x');
    CTechApplication* t1010 = FindTech(1010);
    // The description is exchanged by pointer, not copied. It has to go back before huge is
    // destroyed, or the technology would keep a pointer to freed memory.
    char* saved = t1010->desc;
    t1010->desc = huge.data();
    const char* cut = tree.GetTooltipDescription(at.x + under->x + 2, at.y + under->y + 2);
    // Restored before the result is examined, which works because the tooltip has a text of its
    // own by then.
    t1010->desc = saved;
    ASSERT_NE(cut, nullptr);
    // Strictly less, since the closing zero needs a place in the buffer too.
    EXPECT_LT(std::strlen(cut), CTechTreePage::kLongTextSize);
}

TEST_F(TechnologyWindowTest, PanelsShowDoubleTimeBarsBlueprintsAndPictures)
{
    // With double time a component is full at 200, so a progress of 100 gives 100 * 100 / 200 = 50
    // percent. Without it 100 is already full.
    struct Bar {
        int32_t progress;
        bool doubleTime;
        int32_t percent;
    } bars[] = {{100, false, 100}, {100, true, 50}, {200, true, 100}, {0, true, 0}};
    for (const Bar& b : bars)
        EXPECT_EQ(ComponentBarPercent(b.progress, b.doubleTime), b.percent) << b.progress << b.doubleTime;
    EXPECT_STREQ(TechDetailBackground(0), "gfx\\interface\\bg_techdetail_infantry.bmp");
    EXPECT_STREQ(TechDetailBackground(8), "gfx\\interface\\bg_techdetail_air_doctrine.bmp");
    // Areas run from 0 to 8. A number on either side gives a path with an empty name and reads
    // nothing outside the table.
    EXPECT_STREQ(TechDetailBackground(9), "gfx\\interface\\.bmp");
    EXPECT_STREQ(TechDetailBackground(-1), "gfx\\interface\\.bmp");

    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechApplication* t1030 = FindTech(1030);
    ASSERT_NE(t1030, nullptr);
    {
        // Each panel lives in a block of its own and is gone before the technology or the country
        // is changed for the next one.
        CTechInfoPanel info(t1030);
        info.SetPosition(368, 638);
        info.Draw(0);
        EXPECT_EQ(info.shown_components, t1030->componentCount);
        EXPECT_FALSE(info.shown_blueprint);
    }
    // The blueprint is added to the country, not to the technology, and removed after the check.
    human->blueprints.AddTail(Tech(1030));
    {
        CTechInfoPanel info(t1030);
        info.Draw(0);
        EXPECT_TRUE(info.shown_blueprint) << "the country's blueprint";
    }
    human->blueprints.Remove(Tech(1030));
    // The info panel stands at fixed places in the normal layout and follows itself in the large one.
    for (const bool large : {false, true}) {
        const uint8_t saved = GameConstants.research.on[5];
        GameConstants.research.on[5] = large ? 1 : 0;
        CTechInfoPanel info(t1030);
        info.SetPosition(322, 662);
        info.Draw(0);
        // The layout switch is a global, so it goes back right after the draw; the values below
        // have been set by then.
        GameConstants.research.on[5] = saved;
        EXPECT_EQ(info.icons[0]->x, large ? 322 : 376) << large;
        // In the large layout the icons stand 24 below the panel's top: 662 + 24 = 686. In the
        // normal one they are at (376, 644), wherever the panel is.
        EXPECT_EQ(info.icons[0]->y, large ? 686 : 644) << large;
        EXPECT_EQ(info.effects->GetWidth(), large ? 332 : 232) << large;
    }
    // No components: no icons.
    const int32_t count = t1030->componentCount;
    // Lowers just the count; the component data stays and is valid again once the count is
    // restored.
    t1030->componentCount = 0;
    {
        CTechInfoPanel info(t1030);
        info.Draw(0);
        EXPECT_EQ(info.shown_components, 0);
    }
    t1030->componentCount = count;
    // A picture name that is no plain file name never enters a path.
    char saved[kTechPictureSize];
    // Saves the whole fixed array and not just the text in it, so the field comes back byte for
    // byte.
    std::memcpy(saved, t1030->picture, sizeof saved);
    std::strcpy(t1030->picture, "..\\..\\x");
    CTechPicture picture(t1030);
    // The expected name is taken from a visual made with the fallback picture, so both names have
    // passed through the same handling.
    EXPECT_STREQ(picture.GetImageName(), CVisual("gfx\\interface\\tech\\noimage.bmp").GetImageName());
    std::memcpy(t1030->picture, saved, sizeof saved);
}

// Goes through the question three times: cancelled, confirmed as a client, and confirmed as the
// host. The client's round changes nothing here, so the doctrine is still known for the last.
TEST_F(TechnologyWindowTest, AKnownDoctrineIsGivenUpByOneEventAfterTheQuestion)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // The sample's U00 knows the land doctrine 6010, which no known technology requires.
    CTechApplication* doctrine = FindTech(6010);
    ASSERT_NE(doctrine, nullptr);
    ASSERT_TRUE(doctrine->CanAbandon(human));
    EXPECT_FALSE(FindTech(1010)->CanAbandon(human)) << "not a doctrine";

    // Known 6020 requires it: no abandon button in the start button's place.
    human->known_technologies.AddTail(Tech(6020));
    ClickArea(*page, 5);
    ClickTreeButton(*page, ButtonsOf(*page->tree_page, 6010).at(0));
    Turns(1);
    EXPECT_FALSE(doctrine->CanAbandon(human));
    // A button that is not offered is moved to a negative x, off the screen, so its place tells
    // whether it can be used.
    EXPECT_LT(page->abandon_button->x, 0) << "a known technology requires it";
    human->known_technologies.Remove(Tech(6020));
    Turns(1);
    EXPECT_GE(page->abandon_button->x, 0) << "the abandon button takes the start button's place";

    // Walks the window manager's list each time it is called. A closed dialog's pointer must not
    // be used again, so the tests ask anew after each click.
    auto dialogs = [] {
        std::vector<CAbandonDoctrineDialog*> out;
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (auto* d = dynamic_cast<CAbandonDoctrineDialog*>(n->value))
                out.push_back(d);
        return out;
    };
    // Cancel: nothing sent, the dialog gone.
    ClickOnButton(page->abandon_button);
    ASSERT_EQ(dialogs().size(), 1u);
    CAbandonDoctrineDialog* dialog = dialogs()[0];
    // The buttons are centred at a quarter and at three quarters of the width: 100 and 300 in a
    // dialog 400 wide.
    EXPECT_EQ(dialog->ok_button->x + dialog->ok_button->GetWidth() / 2 - dialog->x, dialog->width / 4);
    // One pixel of difference is allowed, since halving the button's width and dividing the
    // dialog's width both drop fractions.
    EXPECT_NEAR(dialog->cancel_button->x + dialog->cancel_button->GetWidth() / 2 - dialog->x, dialog->width * 3 / 4, 1);
    std::vector<CHeard> sent = SentAsClient([&] { ClickOnButton(dialog->cancel_button); });
    EXPECT_TRUE(OfType(sent, _CKVEVT_REMOVE_TECH_).empty());
    EXPECT_TRUE(dialogs().empty());

    // Confirm: one 384 to the own country; the tree is rebuilt once the country forgot it.
    ClickOnButton(page->abandon_button);
    ASSERT_EQ(dialogs().size(), 1u);
    dialog = dialogs()[0];
    // As a client the confirmation sends the event and closes the dialog, while the country here
    // still knows the doctrine.
    sent = SentAsClient([&] { ClickOnButton(dialog->ok_button); });
    Turns(2);
    const std::vector<CHeard> removes = OfType(sent, _CKVEVT_REMOVE_TECH_);
    ASSERT_EQ(removes.size(), 1u);
    // The block is 14 bytes and a number of 4, so it carries the plain 6010 and not a full id of 6
    // bytes.
    EXPECT_EQ(removes[0].data.size(), 18u);
    EXPECT_EQ(removes[0].Receiver(), human->GetId());
    EXPECT_EQ(removes[0].U32(14), 6010u);
    EXPECT_TRUE(HostTakes(removes[0], human->GetIndex()));
    EXPECT_FALSE(HostTakes(removes[0], GetCountryIdByTag("U01")));
    EXPECT_TRUE(dialogs().empty());

    // On this machine (the host) the country forgets it and the tree is rebuilt on the 384.
    Turns(2);
    ClickOnButton(page->abandon_button);
    ASSERT_EQ(dialogs().size(), 1u);
    ClickOnButton(dialogs()[0]->ok_button);
    Turns(2);
    EXPECT_FALSE(human->known_technologies.Contains(Tech(6010)));
    ASSERT_NE(page->tree_page, nullptr);
    EXPECT_EQ(page->tree_page->GetSelectedTechnology(), nullptr) << "the tree was rebuilt on 384";
    // The new button shows the normal picture, so the doctrine is neither known nor barred and can
    // be researched again.
    EXPECT_STREQ(ButtonsOf(*page->tree_page, 6010).at(0)->picture_name, "gfx\\interface\\button_tech_normal.bmp");
}

TEST_F(TechnologyWindowTest, TheOverviewListsEveryMissionAndFormatsItsValues)
{
    EXPECT_EQ(OverviewPositioning(0.5, 1.2), "50 <> 120");
    // With the flag set the value is a fraction: 0.125 becomes 12.5. Without it the value is
    // already in percent, and 37.6 with no decimals becomes 38. The percent sign is written with a
    // backslash before it.
    EXPECT_EQ(OverviewPercent(0.125, true, 1), "12.5\\%");
    EXPECT_EQ(OverviewPercent(37.6, false, 0), "38\\%");

    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // No mission is allowed any more, so each mission's line has to show the NOTECH text and can
    // be counted by it.
    std::fill(std::begin(human->mission_allowed), std::end(human->mission_allowed), uint8_t(0));
    ClickOnButton(page->overview_button);
    ASSERT_NE(page->overview_panel, nullptr);
    EXPECT_EQ(page->tree_page, nullptr);
    page->Draw(0);
    const std::string notech = TextDB.GetText("NOTECH");
    int32_t missions = 0;
    // Counts lines in the column at 368 that are no headers and have the NOTECH value; the same
    // text in another column is left out.
    for (const COverviewLine& l : page->overview_panel->lines)
        if (!l.header && l.value == notech && l.x == 368)
            ++missions;
    EXPECT_EQ(missions, 33) << "kinds 1 to 33, never kind 0";
}

// Fills the global lists of unit types with made-up entries, draws the panel and counts the lines
// by column. Only the number of types matters here, not which they are.
TEST_F(TechnologyWindowTest, TheUnitsOverviewSplitsInThreeListsUpTo49TypesEachElseInColumnsOf50And49)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    struct Saved {
        int32_t* types;
        int32_t* count;
        std::vector<int32_t> copy;
        int32_t n;
    } saved[] = {{SortedLandDivisionTypes, &ValidLandDivisionTypes, {}, 0},
                 {SortedAirDivisionTypes, &ValidAirDivisionTypes, {}, 0},
                 {SortedNavalDivisionTypes, &ValidNavalDivisionTypes, {}, 0},
                 {SortedDivisionTypes, &ValidDivisionTypes, {}, 0}};
    for (Saved& v : saved) {
        // Copies every slot, not just the used part, because the cases may fill more slots than
        // the sample uses.
        v.copy.assign(v.types, v.types + kUnitTypeSlots);
        v.n = *v.count;
    }
    // Draws a new panel from the current lists and counts its lines by x. The three columns begin
    // at 368, 556 and 744; headers are not counted.
    auto columns = [] {
        CUnitsOverviewPanel panel;
        panel.SetPosition(368, 176);
        panel.Draw(0);
        std::vector<int32_t> perColumn(3, 0);
        for (const COverviewLine& l : panel.lines)
            if (!l.header)
                for (int32_t c = 0; c < 3; ++c)
                    if (l.x == 368 + 188 * c)
                        ++perColumn[size_t(c)];
        return perColumn;
    };
    // In the second case 50 land types are too many for one column, so the 50 + 30 + 40 = 120
    // types run on as one list: 50, then 49, then the remaining 21.
    struct Case {
        int32_t land, air, naval;
        std::vector<int32_t> expected;
    } cases[] = {{49, 49, 40, {49, 49, 40}}, {50, 30, 40, {50, 49, 21}}};
    for (const Case& c : cases) {
        const int32_t counts[3] = {c.land, c.air, c.naval};
        int32_t all = 0;
        // The first three entries of saved are land, air and naval, in the order of counts. The
        // joined list is the fourth and is filled alongside them.
        for (int32_t k = 0; k < 3; ++k) {
            *saved[k].count = counts[k];
            for (int32_t i = 0; i < counts[k]; ++i) {
                saved[k].types[i] = k;
                SortedDivisionTypes[all++] = k;
            }
        }
        ValidDivisionTypes = all;
        EXPECT_EQ(columns(), c.expected) << c.land;
    }
    // Puts back the lists and their counts together, since a count that does not fit its list
    // would give wrong types to later tests.
    for (Saved& v : saved) {
        std::copy(v.copy.begin(), v.copy.end(), v.types);
        *v.count = v.n;
    }
}

}  // namespace

namespace {

// Uses the same helpers under a name of its own, so the picture comparisons can be run or left out
// separately.
class TechnologyFramesTest : public TechnologyWindowTest {};

// One long visit to the page, with a picture taken at each stop. Each step starts from the state
// the one before left, so they cannot be reordered freely.
TEST_F(TechnologyFramesTest, TheTreesTheChoiceThePanelsTheOverviewAndTheQuestion)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    human->blueprints.AddTail(Tech(1030));

    ClickArea(*page, 0);
    ClickTreeButton(*page, ButtonsOf(*page->tree_page, 1030).at(0));
    // The mouse is moved away before each picture, so that no hovered button or tooltip gets into
    // it.
    MoveMouseTo(1000, 740);
    ExpectWindowFrame("windows-research-infantry.png");

    ClickArea(*page, 5);
    ClickTreeButton(*page, ButtonsOf(*page->tree_page, 6010).at(0));
    MoveMouseTo(1000, 740);
    ExpectWindowFrame("windows-research-doctrines.png");

    // Where a window without a place opens depends on the windows before it.
    CascadePosition.x = 300;
    CascadePosition.y = 100;
    ClickOnButton(page->abandon_button);
    MoveMouseTo(1000, 740);
    ExpectWindowFrame("windows-research-abandon.png");
    for (auto* n = WindowManager->windows.children.head; n; n = n->next)
        if (auto* d = dynamic_cast<CAbandonDoctrineDialog*>(n->value)) {
            ClickOnButton(d->cancel_button);
            // The click closes the dialog and may take its node out of the list, so the loop must
            // not go on to the next one.
            break;
        }

    // Frees team 101, so that technology 1020 can be started again further down.
    IdleTeam101(*human);
    CResearchSlotRow* row = SlotRow(*page, 0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetTeam(), nullptr);
    ClickOnButton(row->replace_button);
    ASSERT_TRUE(page->team_choice_open);
    MoveMouseTo(1000, 740);
    ExpectWindowFrame("windows-research-choice.png");
    // The start button stays disabled while the choice is open, so it is closed before the project
    // is started.
    page->team_choice_open = 0;

    ClickArea(*page, 0);
    ClickTreeButton(*page, ButtonsOf(*page->tree_page, 1020).at(0));
    // Selects the slot directly. A click on the row could hit its replace button and open the
    // choice again.
    page->slot_list->SetSelected(row);
    Turns(1);
    ClickOnButton(page->start_button);
    // The project begins through an event, and the detail panel follows it, so both need turns
    // before the picture is taken.
    Turns(2);
    ASSERT_NE(page->detail_panel, nullptr);
    MoveMouseTo(1000, 740);
    ExpectWindowFrame("windows-research-project.png");

    ClickOnButton(page->overview_button);
    MoveMouseTo(1000, 740);
    ExpectWindowFrame("windows-research-overview.png");
}

TEST_F(TechnologyFramesTest, MoreThanFiveSlotsTurnTheLargeLayoutOn)
{
    // The sample's db\misc.txt allows 5 slots; 8 turn the large layout on.
    GlobalData.misc.research[7] = 8.0f;
    // The page reads the derived constants, so changing the raw entry is not enough. This comes
    // before the page is opened, because rows and panels take their sizes from the layout.
    DeriveGameConstants(GlobalData.misc, GameConstants);
    ASSERT_TRUE(LargeResearchLayout());
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CTechnologyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // The limit is now 8, so the number of rows is the country's own number of slots or 8,
    // whichever is smaller.
    EXPECT_EQ(page->slot_list->GetCount(), std::min(human->GetResearchSlotCount(), 8));
    ASSERT_NE(SlotRow(*page, 0), nullptr);
    EXPECT_EQ(SlotRow(*page, 0)->GetHeight(), 98);
    human->blueprints.AddTail(Tech(1030));

    ClickArea(*page, 0);
    ClickTreeButton(*page, ButtonsOf(*page->tree_page, 1030).at(0));
    MoveMouseTo(1000, 740);
    ASSERT_NE(page->info_panel, nullptr);
    // 332 is the width of the large layout; the normal one would give 232.
    EXPECT_EQ(page->info_panel->effects->GetWidth(), 332);
    ExpectWindowFrame("windows-research-large.png");

    IdleTeam101(*human);
    ClickTreeButton(*page, ButtonsOf(*page->tree_page, 1020).at(0));
    // Row 0 is looked up again here, after the team's project has ended, in case the rows were
    // replaced.
    page->slot_list->SetSelected(SlotRow(*page, 0));
    Turns(1);
    ClickOnButton(page->start_button);
    Turns(2);
    ASSERT_NE(page->detail_panel, nullptr);
    MoveMouseTo(1000, 740);
    ExpectWindowFrame("windows-research-large-project.png");
}

}  // namespace
