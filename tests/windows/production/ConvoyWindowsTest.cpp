// The convoy pop-ups of the production page as the player reaches them: the ship counts of the
// keys, the buttons the pools and the upkeep setting disable, the edit window's cargo and delete
// requests, the port choice that orders a convoy, and the edit window that waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "support/Heard.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "windows/WindowsFixture.h"
#include "windows/production/ConvoyWindows.h"
#include "windows/production/ProductionWindow.h"
#include "windows/units/ProvinceGroupRows.h"

namespace {

// Shared between KeepConvoyRouted and the tests: the observer appends here while RouteObserver
// points at it. Click empties it before its click and copies it out afterwards, so the contents
// hold for one click.
std::vector<qvtest::CHeard> ConvoyHeard;
// The visitor handed to Scheduler.ForEach captures nothing, so the events it meets gather here.
// The pointers are borrowed from the scheduler's queue and serve to tell one event from another.
std::vector<const CKVEvent*> ConvoyQueued;

// Picks events by the numeric order of their types: the four ship moves lie from ADD_ESCORTS to
// REM_TRANSPORTS, the edit window's requests from TOGGLE_OIL to CANCEL. A type numbered inside
// either range is recorded too, so renumbering the events changes what the tests hear.
void KeepConvoyRouted(const CKVEvent& event)
{
    const uint16_t t = event.GetType();
    // The requests, not the host's passing-on to the convoy.
    const bool request = event.GetReceiver().kind == 2;
    if (((t >= _CKVEVT_ADD_ESCORTS_ && t <= _CKVEVT_REM_TRANSPORTS_) ||
         (t >= _CKVEVT_CONVOY_TOGGLE_OIL_ && t <= _CKVEVT_CONVOY_CANCEL_)) &&
        request)
        ConvoyHeard.push_back(qvtest::HeardOf("routed", event));
}
void KeepConvoyQueued(CKVEvent* event) { ConvoyQueued.push_back(event); }

// Fixture for the convoy pop-ups. Open has to run before a test uses page, and Click gathers the
// requests of a single button press from two places: events routed at once and events left waiting
// in the scheduler.
class ConvoyWindowsTest : public qvtest::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // The order of this list is the order of saved, and TearDown walks the same three offsets
        // by index. An offset added to one list has to be added to the other at the same place.
        for (int offset : {kUserConfigResourceConvoysOffset, kUserConfigSupplyConvoysOffset,
                           kUserConfigConvoyUpkeepOffset})
            saved.push_back(GameSettings ? GameSettings->GetWord(offset) : 0);
    }
    // Puts the three settings words back, because GameSettings outlives a single test and the
    // tests write to it.
    void TearDown() override
    {
        int k = 0;
        for (int offset : {kUserConfigResourceConvoysOffset, kUserConfigSupplyConvoysOffset,
                           kUserConfigConvoyUpkeepOffset})
            if (GameSettings)
                GameSettings->SetWord(offset, saved[k++]);
        // The hand-over is global. A pending id left by one test would make the next test's
        // windows wait for a convoy that belongs to an earlier game.
        ConvoyHandOver = CConvoyHandOver();
        WindowsFixture::TearDown();
    }
    // Reaches the pop-up by mouse, through the interface button and then the page's convoys
    // button. It sets page on the way and returns null when the shown page is no production page.
    CConvoysWindow* Open(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_PROD);
        // The pointer is parked away from the clicked button before the turn runs, so a frame
        // compared later does not depend on where the last click fell.
        MoveMouseTo(10, 740);
        Turns(1);
        page = dynamic_cast<CProductionWindow*>(ShownPage(human));
        if (!page)
            return nullptr;
        ClickAt(page->convoys_button->x + 40, page->convoys_button->y + 10, true);
        MoveMouseTo(10, 740);
        Turns(1);
        return page->convoys_window;
    }
    /** The requests a click sends (on the host they are carried out too). */
    std::vector<qvtest::CHeard> Click(const CButton* b, bool shift = false, bool ctrl = false)
    {
        // Leaves whatever the pointer hovered over and lets one turn pass before listening begins,
        // so events of that turn are not taken for the click's.
        MoveMouseTo(10, 740);
        Turns(1);
        ConvoyHeard.clear();
        RouteObserver = KeepConvoyRouted;
        ConvoyQueued.clear();
        Scheduler.ForEach(KeepConvoyQueued);
        // A copy of the queue as it stood before the click. Without it, events already waiting
        // would be counted as sent by this button.
        const std::vector<const CKVEvent*> before = ConvoyQueued;
        ClickWith(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, shift, ctrl);
        // Listening stops before the results are gathered. The observer is global and would go on
        // filling ConvoyHeard in later turns.
        RouteObserver = nullptr;
        std::vector<qvtest::CHeard> heard = ConvoyHeard;
        ConvoyQueued.clear();
        Scheduler.ForEach(KeepConvoyQueued);
        // Adds what the click left in the queue, known by its pointer not being in the earlier
        // copy. Just the cancel, path and create types count here, and they follow the routed
        // events in the result, marked "queued".
        for (const CKVEvent* e : ConvoyQueued)
            if (std::find(before.begin(), before.end(), e) == before.end())
                if (e->GetType() == _CKVEVT_CONVOY_CANCEL_ || e->GetType() == _CKVEVT_CONVOY_REQ_PATH_ ||
                    e->GetType() == _CKVEVT_CREATE_CONVOY_)
                    heard.push_back(qvtest::HeardOf("queued", *e));
        return heard;
    }
    // Null for a null window as well as for an empty list, so a test can assert on the row alone.
    // The cast relies on convoy_list holding CConvoyRow items.
    static CConvoyRow* FirstRow(CConvoysWindow* w)
    {
        return w && w->convoy_list->head ? static_cast<CConvoyRow*>(w->convoy_list->head->value) : nullptr;
    }
    // Borrowed from the game screen and null until Open has found the page.
    CProductionWindow* page = nullptr;
    // The settings words as SetUp met them, in the order of its offset list.
    std::vector<int32_t> saved;
};

}  // namespace

// The keys set a wish of 1, 5 or 10 ships and the pool caps it in whole ships. With 12 in the pool
// Ctrl gets its 10, with 3 it gets 3, and with 0.9 Shift gets 0 because part of a ship cannot be
// moved.
TEST(ConvoyShipRules, KeysAndPoolsGiveTheCount)
{
    struct Case {
        float have;
        bool shift, ctrl;
        int32_t n;
    } cases[] = {
        {12.0f, true, true, 5},  // both held count as Shift
        {12.0f, false, true, 10}, {12.0f, false, false, 1}, {3.0f, false, true, 3},
        {3.9f, true, false, 3},   // truncated toward zero
        {0.9f, true, false, 0},   {40.0f, true, false, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvoyShipCount(c.have, c.shift, c.ctrl), c.n) << c.have << " " << c.shift << c.ctrl;
}

TEST_F(ConvoyWindowsTest, TheConvoysButtonListsTheConvoysAndTheShipButtonsOrder)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // The upkeep setting disables the ship buttons, as the end of this test shows, so it has to be
    // off before the window opens.
    if (GameSettings)
        GameSettings->SetWord(kUserConfigConvoyUpkeepOffset, 0);
    // The two pools are chosen to fall on either side of Ctrl's 10: twelve transports allow the
    // full step, three escorts cut it down.
    human->transport_pool = 12.0f;
    human->escort_pool = 3.0f;
    CConvoysWindow* window = Open(human);
    ASSERT_NE(window, nullptr) << "the convoys button opens the window";
    ASSERT_EQ(window->convoy_list->GetCount(), human->convoys.GetCount());
    CConvoyRow* row = FirstRow(window);
    ASSERT_NE(row, nullptr) << "the sample gives U00 a supply convoy";
    CConvoy* convoy = row->GetConvoy();
    ASSERT_NE(convoy, nullptr);
    ExpectWindowFrame("windows-production-convoys.png");

    const int32_t transports = convoy->transports;
    // The pools line's summary: all transports, those in convoys, those being built.
    int32_t inConvoys = 0;
    // Summed before the first ship click, since that click moves ten transports into a convoy and
    // would change the expected "in convoys" figure.
    for (auto* n = human->convoys.head; n; n = n->next)
        inConvoys += n->value->transports;
    const char* summary = window->GetTooltipText(750, 140);
    ASSERT_NE(summary, nullptr);
    int32_t ships = -1, held = -1, built = -1;
    // All three numbers must parse, so a changed wording of the summary fails here and not in the
    // comparisons below. The text itself is printed on failure.
    ASSERT_EQ(std::sscanf(summary, "%d ships, %d in convoys, %d", &ships, &held, &built), 3) << summary;
    // The total counts ships wherever they are: the 12 set in the pool plus those already sailing
    // in convoys.
    EXPECT_EQ(ships, 12 + inConvoys);
    EXPECT_EQ(held, inConvoys);
    EXPECT_GE(built, 0);
    auto heard = Click(row->ships.add_transports, false, true);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_ADD_TRANSPORTS_);
    // The request is 24 bytes long and its last four, from offset 20, carry the number of ships.
    EXPECT_EQ(heard[0].data.size(), 24u);
    EXPECT_EQ(heard[0].U32(20), 10u) << "Ctrl moves at most 10";
    // As host the request is applied during the click, so the convoy can be read without a further
    // turn.
    EXPECT_EQ(convoy->transports, transports + 10) << "the host carries it out";
    heard = Click(row->ships.add_escorts, false, true);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].U32(20), 3u) << "the pool bounds Ctrl";

    // A pool below one disables its button; the upkeep setting disables all four.
    human->transport_pool = 0.9f;
    // The pool was written directly, so a turn has to pass before the button's disabled state is
    // read.
    MoveMouseTo(10, 740);
    Turns(1);
    EXPECT_TRUE(row->ships.add_transports->disabled);
    EXPECT_TRUE(Click(row->ships.add_transports).empty());
    // With the pool refilled, the transports button found disabled below owes it to the upkeep
    // setting and not to a lack of ships.
    human->transport_pool = 5.0f;
    GameSettings->SetWord(kUserConfigConvoyUpkeepOffset, 1);
    // The settings word was written without a click, so the box is put down by hand to agree with
    // it.
    window->auto_maintain_box->SetDown();
    Turns(1);
    for (CButton* b : {row->ships.add_escorts, row->ships.remove_escorts, row->ships.add_transports,
                       row->ships.remove_transports})
        EXPECT_TRUE(b->disabled);
}

// Follows one convoy through the edit window: a cargo click must leave both windows open, while
// delete closes the edit window in the same click.
TEST_F(ConvoyWindowsTest, TheEditWindowSwitchesCargoAndDeletesAtOnce)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CConvoysWindow* window = Open(human);
    ASSERT_NE(window, nullptr);
    CConvoyRow* row = FirstRow(window);
    ASSERT_NE(row, nullptr);
    // The id is copied out of the row, because it is used after the list and its window may have
    // been replaced.
    const CObjectId id = row->convoy;
    CConvoy* convoy = row->GetConvoy();

    // A convoy gone before opening is refused.
    EXPECT_FALSE(page->OpenConvoyForEditing(CObjectId(id.kind, id.id + 100000)));
    ASSERT_TRUE(page->OpenConvoyForEditing(id));
    // Read again from the page, so that the checks below use the window that now holds the edit
    // window and not the pointer from Open.
    window = page->convoys_window;
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->edit_window, nullptr) << "the edit window opens on the convoy";
    EXPECT_EQ(window->edit_window->convoy, id);
    MoveMouseTo(10, 740);
    Turns(1);
    ExpectWindowFrame("windows-production-convoy-edit.png");

    // Oil is the first box.
    const bool oil = convoy->carry_oil != 0;
    // The request carries the wanted state, not a bare toggle: a convoy that carried oil sends 0,
    // another sends 1. That is why the old state is read before the click, which the host applies
    // at once.
    auto heard = Click(window->edit_window->cargo_boxes[0]);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_CONVOY_TOGGLE_OIL_);
    EXPECT_EQ(heard[0].U32(20), oil ? 0u : 1u);
    ASSERT_EQ(page->convoys_window, window);
    ASSERT_NE(FindDynamicObject(id), nullptr);
    ASSERT_NE(window->edit_window, nullptr) << "a cargo click keeps the window";

    // The cargo columns' tooltips are fixed screen places, 44 further right in the large layout.
    const float savedLayout = GameConstants.mod.value[42];
    // Two points tried in both layouts. In the small one x 645 is the oil column and 690 is not.
    // In the large one oil moves to 645 + 44 = 689, so 690 hits it and 645 falls outside.
    struct Tip {
        float large;
        int32_t x;
        bool oil;
    } tips[] = {{0.0f, 645, true}, {0.0f, 690, false}, {1.0f, 690, true}, {1.0f, 645, false}};
    for (const Tip& t : tips) {
        GameConstants.mod.value[42] = t.large;
        const char* text = window->edit_window->GetTooltipText(t.x, 170);
        // No tooltip counts as an empty text, so a point outside the columns passes as "not oil"
        // whether it answers null or with other words.
        const std::string shown = text ? text : "";
        EXPECT_EQ(shown.find(TextDB.GetText("RESOURCE_OIL")) != std::string::npos, t.oil) << t.large << " " << t.x;
    }
    // The constants are shared by the later tests. The loop above has no ASSERT that could leave
    // the test before this line.
    GameConstants.mod.value[42] = savedLayout;

    heard = Click(window->edit_window->delete_button);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_CONVOY_CANCEL_);
    EXPECT_EQ(heard[0].U32(20), 0u);
    EXPECT_EQ(window->edit_window, nullptr) << "the window closes before the convoy is gone";
}

// Drives the dialog by its fields and not by clicks on ports, because the create button is rightly
// disabled in this sample. What is tested is the turn that sends the order and the hand-over to
// the edit window.
TEST_F(ConvoyWindowsTest, ThePortChoiceOrdersAConvoyAndItsEditWindowWaitsForIt)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    if (GameSettings)
        GameSettings->SetWord(kUserConfigSupplyConvoysOffset, 0);
    CConvoysWindow* window = Open(human);
    ASSERT_NE(window, nullptr);
    // The sample's one land apart from home already has its supply convoy: no second one by the button.
    EXPECT_TRUE(window->create_supply_button->disabled);
    Click(window->create_supply_button);
    EXPECT_EQ(window->endpoint_dialog, nullptr);
    // Put in place by hand since the button refuses. The window takes the dialog over and closes
    // it after the order, so the test does not delete it.
    window->endpoint_dialog = new CConvoyEndpointDialog(0);
    CConvoyEndpointDialog* dialog = window->endpoint_dialog;
    MoveMouseTo(10, 740);
    Turns(1);
    ExpectWindowFrame("windows-production-convoy-ports.png");
    ASSERT_GT(dialog->port_list.GetCount(), 0) << "the home land has ports";
    for (auto* n = dialog->port_list.head; n; n = n->next) {
        const CProvince* p = GetProvince(static_cast<CPortRow*>(n->value)->port);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->port_units, nullptr);
        EXPECT_EQ(p->graph_node, human->GetCapitalGraphNode()) << "a supply convoy starts at home";
        const CPortRow* port = static_cast<CPortRow*>(n->value);
        ASSERT_NE(port->row, nullptr);
        EXPECT_EQ(port->row->province, int32_t(port->port));
        EXPECT_EQ(port->row->compact, 0) << "a port is shown by the full province row";
    }
    // Order by hand what the two choices give, as a client would: its id is only proposed.
    dialog->stage = 2;
    // Copied now, because the dialog and its list are gone after the turn that sends the order.
    const uint32_t from = static_cast<CPortRow*>(dialog->port_list.head->value)->port;
    dialog->start_province = from;
    // Taken before the order, while the list holds just the sample's convoys. Its end is a
    // destination the sample is known to serve.
    const CConvoy* existing = human->convoys.head->value;
    dialog->end_province = uint32_t(existing->end_province);
    MoveMouseTo(10, 740);
    ConvoyHeard.clear();
    RouteObserver = KeepConvoyRouted;
    // In this one turn the dialog at stage 2 sends its order, the host makes the convoy and the
    // edit window opens on it.
    Turns(1);
    RouteObserver = nullptr;
    EXPECT_EQ(window->endpoint_dialog, nullptr) << "the ordered dialog closes";
    // On the host the convoy exists at once and its edit window opens at the same event.
    ASSERT_NE(window->edit_window, nullptr) << "the new convoy's edit window opens";
    CConvoy* made = window->edit_window->GetConvoy();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->start_province, int32_t(from));
    EXPECT_EQ(made->end_province, existing->end_province);
    // The wait is over once the convoy has been handed to its window. A hand-over still pending
    // would open it a second time.
    EXPECT_FALSE(ConvoyHandOver.HasPending());
    // The two ends stand as full province rows where the names stood.
    ASSERT_NE(window->edit_window->start_row, nullptr);
    ASSERT_NE(window->edit_window->end_row, nullptr);
    EXPECT_EQ(window->edit_window->start_row->province, int32_t(from));
    EXPECT_EQ(window->edit_window->end_row->province, existing->end_province);
    EXPECT_EQ(window->edit_window->start_row->compact, 0);
    // The rows get their places relative to the edit window while a turn runs, so the positions
    // are read after one.
    Turns(1);
    EXPECT_EQ(window->edit_window->start_row->x, window->edit_window->x + 24);
    EXPECT_EQ(window->edit_window->end_row->y, window->edit_window->y + 128);
}

// FindPendingConvoy falls back on the two ends when the proposed id does not turn up. The test
// calls it directly on a hand-over filled by hand, and TearDown clears that again.
TEST_F(ConvoyWindowsTest, AConvoyOfTheHostsIdIsFoundByItsEnds)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(human->convoys.head, nullptr);
    CConvoy* existing = human->convoys.head->value;
    // Proposed id that never comes; the ends already served once.
    ConvoyHandOver.pending = NewDynamicId();
    ConvoyHandOver.pending_from = existing->start_province;
    ConvoyHandOver.pending_to = existing->end_province;
    // The number of convoys that already joined these ends when the order went out. With 1 the
    // sample's single match is the old convoy and nothing is found; with 0 the same convoy counts
    // as the new one.
    ConvoyHandOver.pending_seen = 1;
    EXPECT_EQ(FindPendingConvoy(human), nullptr) << "the convoy that was there before is not the new one";
    ConvoyHandOver.pending_seen = 0;
    EXPECT_EQ(FindPendingConvoy(human), existing) << "a convoy of the player with those ends";
}
