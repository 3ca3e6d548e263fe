// The force pool, the ships sunk page and the division details page on the sample world, with
// pool divisions, orders and sunk ships built into the running game: the pool's rows and its
// Shift/Ctrl selection, the sunk list, the statistics texts, the upgrade path order, the brigade
// buttons, the rename and the navigation, and the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "combat/Combat.h"
#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "country/CountryTags.h"
#include "engine/NetworkEvent.h"
#include "gamescreen/menus/ConfirmationDialog.h"
#include "gamescreen/HumanCountry.h"
#include "map/WorldMap.h"
#include "scenario/ScenarioInfo.h"
#include "support/Heard.h"
#include "support/ScriptBlock.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/ListBox.h"
#include "ui/input/DropDown.h"
#include "ui/input/EditBox.h"
#include "units/Development.h"
#include "units/EquipmentListText.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/DivisionDetailsWindow.h"
#include "windows/units/DivisionPlates.h"
#include "windows/units/ForcePoolWindow.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/ShipsSunkWindow.h"
#include "windows/units/UnitPlates.h"

namespace {

using qvtest::CHeard;

// The observers are plain functions, so what they hear is collected at file scope. PoolRouted
// keeps finished CHeard records, while PoolQueued keeps bare pointers that stay the scheduler's
// and serve only for comparing and reading inside Sent, which clears both lists before use.
std::vector<CHeard> PoolRouted;
std::vector<const CKVEvent*> PoolQueued;

void KeepPoolRouted(const CKVEvent& event)
{
    // Events addressed to the system receiver are dropped; the rest are turned into a record while
    // they pass, so reading the result later does not need the event itself.
    if (event.GetReceiver() != kSystemReceiverId)
        PoolRouted.push_back(qvtest::HeardOf("routed", event));
}
void KeepPoolQueued(CKVEvent* event) { PoolQueued.push_back(event); }

/** The requests of the given types routed or queued while `act` runs, as the host. */
template <typename Act>
std::vector<CHeard> Sent(Act act, std::vector<uint16_t> types)
{
    PoolQueued.clear();
    // Whatever already waits in the scheduler is noted before `act` runs. Without this snapshot,
    // requests left over from earlier steps would be counted as sent by `act`.
    Scheduler.ForEach(KeepPoolQueued);
    const std::vector<const CKVEvent*> before = PoolQueued;
    PoolRouted.clear();
    // The observer is set only around `act`, so events routed by the snapshot loops or by later
    // steps do not reach PoolRouted.
    RouteObserver = KeepPoolRouted;
    act();
    RouteObserver = nullptr;
    std::vector<CHeard> all = PoolRouted;
    PoolQueued.clear();
    Scheduler.ForEach(KeepPoolQueued);
    // New events are told from old ones by address, not content, so a second request with the same
    // data as a waiting one still counts. Nothing is merged: an event that was routed and also
    // waits in the scheduler appears twice.
    for (const CKVEvent* e : PoolQueued)
        if (std::find(before.begin(), before.end(), e) == before.end())
            all.push_back(qvtest::HeardOf("queued", *e));
    // The type filter comes last and keeps the order of `all`: the routed requests first, then the
    // queued ones, each group in its own order. The index of a record therefore gives the sending
    // order only within one group.
    std::vector<CHeard> out;
    for (const CHeard& h : all)
        if (std::find(types.begin(), types.end(), h.Type()) != types.end())
            out.push_back(h);
    return out;
}

/** Whether the host's intake takes the block from a player leading the country. */
bool IntakeTakesBlock(const std::vector<uint8_t>& block, int32_t country)
{
    // The message is a two-byte length, the block, and three zero bytes at the end. The length
    // counts itself and the block but not the tail, low byte first: a block of 300 bytes gives
    // 302, stored as 0x2E, 0x01, in a buffer of 305 bytes.
    std::vector<uint8_t> message(2 + block.size() + 3, 0);
    message[0] = uint8_t(block.size() + 2);
    message[1] = uint8_t((block.size() + 2) >> 8);
    std::memcpy(message.data() + 2, block.data(), block.size());
    CNetworkEvent form(message.data(), uint32_t(message.size()));
    // The same block can be offered under any country, as the sender is given apart from the data.
    // A null result means the intake refused it; a made event is never posted, only deleted here,
    // so asking leaves the running game's orders as they were.
    CKVEvent* made = CreateEventFromNetwork(form, CNetworkSender{false, country});
    const bool taken = made != nullptr;
    delete made;
    return taken;
}

// The fixture plays the sample as one human country and fills its pool and production queue
// directly, without going through orders. StartAsU00 must run before Pool, LoneBrigade or
// FinishedOrder, since they use the country, and FinishedOrder also takes its type from
// `infantry`.
class ForcePoolPagesTest : public qvtest::WindowsFixture {
protected:
    void TearDown() override
    {
        // The button state and the pool's flags are globals that outlive a test, so a press left
        // half done would reach the next one. They are reset before the base class takes its own
        // state down.
        LeftButtonDown = 0;
        PoolFlags = ForcePoolFlags{};
        qvtest::WindowsFixture::TearDown();
    }
    void StartAsU00()
    {
        human = StartSampleAs("U00");
        ASSERT_NE(human, nullptr);
        // The three model divisions are found by name in the country's units. Empty nodes and
        // units are skipped, and if a name occurred twice the later division would be the one
        // kept.
        for (auto* u = human->units.head; u; u = u->next)
            for (auto* n = u->value ? u->value->divisions.head : nullptr; n; n = n->next) {
                CDivision* d = n->value;
                if (d && d->name == "1st Infantry Division")
                    infantry = d;
                if (d && d->name == "1st Panzer Division")
                    armour = d;
                if (d && d->name == "1st Destroyer Flotilla")
                    destroyer = d;
            }
        ASSERT_NE(infantry, nullptr);
        ASSERT_NE(armour, nullptr);
        ASSERT_NE(destroyer, nullptr);
    }
    /** A pool division like the model division, dated `days` from today. */
    CDivision* Pool(const char* name, const CDivision* like, int32_t days = 0, int32_t redeploy = 0)
    {
        // The object's class has to agree with the model division, as type, base type and model
        // are copied from it below: a destroyer as `like` needs a CNavalDivision, the others a
        // CLandDivision.
        CDivision* d = like->IsNavalDivision() ? static_cast<CDivision*>(new CNavalDivision) : new CLandDivision;
        d->AssignNewId();
        d->name = name;
        d->type = like->type;
        d->base_type = like->base_type;
        d->model = like->model;
        d->strength = 100.0f;
        d->max_strength = 100.0f;
        d->owner = human;
        d->country_id = human->GetIndex();
        d->date = Today();
        // The date decides whether the division is available: 0 days means today, while 5 days
        // puts it among those still on their way. A redeploy target other than 0 marks it as
        // redeploying instead.
        d->date.AddDays(days);
        d->redeploy_target = redeploy;
        // Divisions join the pool at its tail, and the page shows the available ones from the tail
        // back, so the division added last is expected nearest the top. The pool holds the bare
        // pointer; a test that deletes a division must take it out of the pool first.
        human->division_pool.AddTail(d);
        return d;
    }
    /** A lone brigade of the type in the pool. */
    CDivision* LoneBrigade(const char* name, int32_t brigadeType)
    {
        auto* d = new CLandDivision;
        d->AssignNewId();
        d->name = name;
        // Three things together make the record a lone brigade: no division type, the stand-alone
        // flag, and a single filled brigade slot.
        d->type = kNoDivisionType;
        d->base_type = 0;
        d->flags[kFlagStandAlone] = 1;
        d->brigade_types[0] = brigadeType;
        d->brigade_count = 1;
        d->owner = human;
        d->date = Today();
        human->division_pool.AddTail(d);
        return d;
    }
    // Puts an order into the production queue that is already done, so the pool page has a ready
    // order to list without any production running.
    CDivisionDevelopment* FinishedOrder(const char* name)
    {
        auto* order = new CDivisionDevelopment(name);
        order->AssignNewId();
        order->division_type = infantry->type;
        order->owner = human;
        order->size = 1;
        order->done = 1;
        human->production_queue.AddTail(order);
        return order;
    }
    static std::vector<std::string> Rows(const CForcePoolWindow& page)
    {
        // Names are given in list order for both kinds of plate. A plate without its object gives
        // "?", so it still shows in a comparison, while a row of another kind is left out.
        std::vector<std::string> out;
        for (auto* n = page.list->head; n; n = n->next) {
            if (const auto* p = dynamic_cast<CPoolDivisionPlate*>(n->value))
                out.push_back(p->GetDivision() ? p->GetDivision()->name : "?");
            else if (const auto* o = dynamic_cast<CDevelopmentPlate*>(n->value))
                out.push_back(o->GetDevelopment() ? o->GetDevelopment()->GetName() : "?");
        }
        return out;
    }
    static CPoolDivisionPlate* PlateOf(const CForcePoolWindow& page, const CDivision* d)
    {
        // Finds the row by the division it stands for and gives null when the page does not list
        // it. The tests ask again after each Rebuild instead of holding on to an earlier plate.
        for (auto* n = page.list->head; n; n = n->next)
            if (auto* p = dynamic_cast<CPoolDivisionPlate*>(n->value); p && p->GetDivision() == d)
                return p;
        return nullptr;
    }
    static std::vector<CObjectId> Selected(CHumanCountry* h)
    {
        // The ids come out in the order of the selection list. That order matters to the page,
        // whose bottom line and filter go by the first selected object.
        std::vector<CObjectId> out;
        for (auto* n = h->GetSelectionList()->head; n; n = n->next)
            out.push_back(n->value);
        return out;
    }
    /** One event to the page with the keys and the left button as given. */
    static int32_t Offer(CSidebarWindow* page, bool shift, bool ctrl, bool left)
    {
        // The tick is given no key state, so the reaction is steered through these globals, which
        // have to be set before the event is handled. They stay as given after the call: a key is
        // released only by a further call that passes false.
        ShiftDown = shift;
        CtrlDown = ctrl;
        LeftButtonDown = left;
        CInputEvent tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
        return page->HandleEvent(&tick);
    }
    CForcePoolWindow* OpenPool()
    {
        ClickInterfaceButton(human, 32);
        // The mouse is parked away from the button after the click. The cast gives null if another
        // page is shown, which is why callers assert the result.
        MoveMouseTo(600, 700);
        return dynamic_cast<CForcePoolWindow*>(ShownPage(human));
    }
    CDivisionDetailsWindow* OpenDetails(CDivision* d)
    {
        // Page 21 takes its division from the second selected id, so the id has to be set before
        // the page is shown.
        human->SetSecondSelectedId(d->GetId());
        human->ShowSidebarWindow(21);
        return dynamic_cast<CDivisionDetailsWindow*>(ShownPage(human));
    }
    static void ExpectPixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, const char* what)
    {
        // The comparison is made on the back buffer in its 16-bit format, so a frame must have
        // been drawn before. Two colours that reduce to the same 16-bit value count as equal.
        EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(x, y), RgbToPixel16(r, g, b)) << what << " at " << x << "," << y;
    }

    // These are borrowed pointers into the running game and are null until a test starts its
    // sample. StartAsU00 fills all four; a test that starts another sample has only what it sets
    // itself.
    CHumanCountry* human = nullptr;
    CDivision* infantry = nullptr;
    CDivision* armour = nullptr;
    CDivision* destroyer = nullptr;
};

TEST_F(ForcePoolPagesTest, PoolRowsByKeysSelectionOncePerPressAndTheDeployPage)
{
    StartAsU00();
    CDivision* a = Pool("A infantry", infantry);
    CDivision* b = Pool("B armour", armour);
    Pool("C on its way", infantry, 5);
    Pool("D redeploying", infantry, 0, 2);
    CDivision* e = LoneBrigade("E brigade", 1);
    Pool("F ship", destroyer);
    CDivision* g = Pool("G dormant", infantry);
    // A dormant division stands in the pool but in none of the expected lists. That is why eight
    // pool divisions and two orders give nine rows, not ten.
    g->flags[kFlagDormant] = 1;
    CDivision* h = Pool("H infantry", infantry);
    FinishedOrder("Order 1");
    FinishedOrder("Order 2");
    CForcePoolWindow* page = OpenPool();
    ASSERT_NE(page, nullptr) << "the force pool button shows page 18";
    EXPECT_EQ(human->sidebar_page, 18u);

    struct Case {
        const char* what;
        bool shift, ctrl;
        const CDivision* first;
        std::vector<std::string> rows;
    };
    // The divisions were added from A to H. Read from the tail without G, and with C held back
    // because its date is five days off, that gives H, F, E, D, B, A and then C, with the orders 2
    // and 1 above them. With `a` selected first, the ship F drops out as well, since it is no land
    // division.
    const std::vector<Case> cases = {
        {"no key: ready orders last first, available last first, then those on their way", false, false, nullptr,
         {"Order 2", "Order 1", "H infantry", "F ship", "E brigade", "D redeploying", "B armour", "A infantry",
          "C on its way"}},
        {"a key held: no orders, lone brigades or redeploying", true, false, nullptr,
         {"H infantry", "F ship", "B armour", "A infantry", "C on its way"}},
        {"a first selected land division lets only its arm through", false, true, a,
         {"H infantry", "B armour", "A infantry", "C on its way"}},
    };
    for (const Case& c : cases) {
        // The first selected object filters the rows, so the selection of the previous case must
        // go before each rebuild.
        human->GetSelectionList()->RemoveAll();
        if (c.first)
            human->UpdateSelectionIds(c.first->GetId(), 1);
        ShiftDown = c.shift;
        CtrlDown = c.ctrl;
        page->Rebuild();
        EXPECT_EQ(Rows(*page), c.rows) << c.what;
    }
    ShiftDown = CtrlDown = 0;
    human->GetSelectionList()->RemoveAll();
    page->Rebuild();

    // The selection: Shift + Ctrl every available land division, Shift the type, Ctrl toggles; a
    // press acts once however many events arrive while it is held.
    struct Press {
        const char* what;
        bool shift, ctrl;
        std::vector<CObjectId> selected;
    };
    // Of the eight divisions only A, B and H are land divisions that can be deployed today: C is
    // not here yet, D is redeploying, E is a lone brigade, F is a ship and G is dormant. Shift
    // alone drops B, whose type differs from that of the pressed row.
    const std::vector<Press> presses = {
        {"Shift + Ctrl: the arm", true, true, {a->GetId(), b->GetId(), h->GetId()}},
        {"Shift: the type", true, false, {a->GetId(), h->GetId()}},
        {"Ctrl: toggles the one", false, true, {a->GetId()}},
    };
    for (const Press& p : presses) {
        human->GetSelectionList()->RemoveAll();
        // The flags are cleared along with the selection; a press_handled left set would make the
        // page take the next press for one already dealt with.
        PoolFlags = ForcePoolFlags{};
        page->Rebuild();
        CPoolDivisionPlate* plate = PlateOf(*page, a);
        ASSERT_NE(plate, nullptr);
        // The tick carries no mouse position, so the pressed row is named by making it the list's
        // selected one.
        page->list->SetSelected(plate);
        // Three ticks with the button held stand for one long press. The first one acts and sets
        // press_handled, and the other two must then change nothing.
        for (int i = 0; i < 3; ++i) {
            ShiftDown = p.shift;
            CtrlDown = p.ctrl;
            LeftButtonDown = 1;
            CInputEvent tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
            plate->HandleEvent(&tick);
        }
        EXPECT_EQ(Selected(human), p.selected) << p.what;
        EXPECT_EQ(PoolFlags.multiple_selection, 1) << p.what;
        LeftButtonDown = 0;
        ShiftDown = CtrlDown = 0;
        CInputEvent up(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
        // A tick with the button up ends the press: it clears press_handled, so that the next
        // press may act again.
        plate->HandleEvent(&up);
        EXPECT_EQ(PoolFlags.press_handled, 0) << "released";
    }

    // A lone brigade's row with Shift does nothing.
    human->GetSelectionList()->RemoveAll();
    PoolFlags = ForcePoolFlags{};
    // The rebuild has to come before Shift is set, because with a key held the page leaves lone
    // brigades out and there would be no plate to press.
    page->Rebuild();
    CPoolDivisionPlate* lone = PlateOf(*page, e);
    ASSERT_NE(lone, nullptr);
    page->list->SetSelected(lone);
    ShiftDown = 1;
    LeftButtonDown = 1;
    CInputEvent held(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
    lone->HandleEvent(&held);
    EXPECT_TRUE(Selected(human).empty());
    EXPECT_EQ(PoolFlags.multiple_selection, 0);
    LeftButtonDown = 0;
    ShiftDown = 0;

    // Three selected land divisions: the bottom line; releasing the keys opens page 19.
    human->GetSelectionList()->RemoveAll();
    // The first id decides the word in the line and the number of ids decides the count. With `a`
    // in front, a land division, the line says 3 and the word for armies.
    for (CDivision* d : {a, b, h})
        human->UpdateSelectionIds(d->GetId(), 1);
    char line[256];
    page->FormatBottomLine(line, sizeof line);
    char expected[256];
    std::snprintf(expected, sizeof expected, TextDB.GetText("DEPLOY_MULTIPLE_BOTTOM"), 3, TextDB.GetText("EYRARMIES"));
    EXPECT_STREQ(line, expected);
    // Opening the deploy page takes two steps: a tick with a key down sets multiple_selection, and
    // the next tick with both keys up acts on it. The second tick alone would not count as a
    // release.
    Offer(page, true, false, false);
    EXPECT_EQ(PoolFlags.multiple_selection, 1);
    Offer(page, false, false, false);
    EXPECT_EQ(human->sidebar_page, 19u) << "releasing both keys with a first object opens the deploy page";

    // Without a first object (Ctrl toggled the only one off) the page stays and rebuilds.
    human->ShowSidebarWindow(18);
    // The deploy page has taken the place of the pool page in between, so the page shown now is
    // asked for again.
    page = dynamic_cast<CForcePoolWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    // The selection is emptied between the tick with Ctrl and the one without. The release then
    // finds no first object, so page 18 stays, and its nine rows are those listed without a key.
    Offer(page, false, true, false);
    human->GetSelectionList()->RemoveAll();
    Offer(page, false, false, false);
    EXPECT_EQ(human->sidebar_page, 18u);
    EXPECT_EQ(Rows(*page).size(), 9u);

    // A first object that has gone: the air word.
    CDivision* gone = Pool("Gone", infantry);
    human->UpdateSelectionIds(gone->GetId(), 1);
    // The division leaves the pool before it is deleted, so the pool keeps no pointer to it. Its
    // id stays in the selection list: the count is still 1, but the id no longer leads to an
    // object.
    human->division_pool.Remove(gone);
    delete gone;
    page->FormatBottomLine(line, sizeof line);
    std::snprintf(expected, sizeof expected, TextDB.GetText("DEPLOY_MULTIPLE_BOTTOM"), 1, TextDB.GetText("EYRAIR"));
    EXPECT_STREQ(line, expected);
    human->GetSelectionList()->RemoveAll();

    // The lone brigade's disband button asks confirmation of kind 0 for it.
    page->Rebuild();
    Turns(1);
    // The plate is looked up after the rebuild and a turn, so the click goes to the disband button
    // of the row that is on the page now.
    lone = PlateOf(*page, e);
    ASSERT_NE(lone, nullptr);
    ClickAt(lone->disband->x + 4, lone->disband->y + 4, true);
    ASSERT_NE(human->confirmation_box, nullptr);
    // The box holds only the kind of question; which brigade is meant travels in the second
    // selected id, so both have to be right before the player answers.
    EXPECT_EQ(human->confirmation_box->value, 0);
    EXPECT_EQ(human->second_selected_id, e->GetId());
}

TEST_F(ForcePoolPagesTest, ARebuildKeepsTheFirstVisibleDivisionElseTheScrollRatio)
{
    StartAsU00();
    for (int32_t i = 0; i < 16; ++i)
        Pool(("Reserve " + std::to_string(i)).c_str(), infantry);
    CForcePoolWindow* page = OpenPool();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->list->GetCount(), 16);
    // The rows run from the newest division down, from Reserve 15 at the head, so five steps on
    // stands Reserve 10.
    auto* sixth = page->list->head;
    for (int32_t i = 0; i < 5; ++i)
        sixth = sixth->next;
    page->list->SetFirstVisibleItem(sixth);
    CDivision* shown = static_cast<CPoolDivisionPlate*>(sixth->value)->GetDivision();
    ASSERT_NE(shown, nullptr);
    // A new division at the head moves the rows down: the same division stays first in sight.
    Pool("Newcomer", infantry);
    // The newcomer takes the head row and pushes Reserve 10 from the sixth to the seventh place. A
    // page that kept the row number instead of the division would now show Reserve 11 first.
    page->Rebuild();
    ASSERT_EQ(page->list->GetCount(), 17);
    ASSERT_NE(page->list->first_visible, nullptr);
    EXPECT_EQ(static_cast<CPoolDivisionPlate*>(page->list->first_visible->value)->GetDivision(), shown);
    EXPECT_NE(page->list->first_visible, page->list->head->next->next->next->next->next) << "not the sixth row again";
    // That division gone: the list stands at the scroll ratio it had.
    const float ratio = page->list->GetScrollRatio();
    human->division_pool.Remove(shown);
    delete shown;
    page->Rebuild();
    ASSERT_EQ(page->list->GetCount(), 16);
    auto* expected = page->list->head;
    // The expected row is worked out apart from the page: the ratio times the hidden height, cut
    // to whole pixels, then the row that covers this offset. With rows of 40, a list 400 high and
    // 16 rows, 240 is hidden; a ratio of 0.5 gives 120, the loop passes three rows and stops at
    // the fourth.
    const int32_t offset = int32_t(float(page->list->GetContentHeight() - page->list->height) * ratio);
    for (int32_t top = 0; expected && top + expected->value->GetHeight() <= offset; expected = expected->next)
        top += expected->value->GetHeight();
    EXPECT_EQ(page->list->first_visible, expected);
    // Makes sure that the list did not simply fall back to the top when the division was gone.
    EXPECT_NE(page->list->first_visible, page->list->head);
}

TEST_F(ForcePoolPagesTest, PoolPageFrame)
{
    StartAsU00();
    // One row of each kind goes into the picture: available, on its way, redeploying, a lone
    // brigade and a finished order.
    Pool("Reserve Infantry", infantry);
    Pool("Late Armour", armour, 6);
    Pool("Moving Infantry", infantry, 0, 2);
    LoneBrigade("Artillery", 1);
    FinishedOrder("Ready Order");
    ASSERT_NE(OpenPool(), nullptr);
    Turns(1);
    ExpectWindowFrame("windows-force-pool.png");
    ExpectPixel(8 + 150, 128 + 40, 196, 186, 140, "the first plate's face");

    // With details shown a pool plate's icon explains its record: the brigade's, or the division's
    // model with its brigades.
    const int32_t keptAttributes = GameSettings->GetWord(kUserConfigAttributeTextOffset);
    // The setting turns the details on. It lies in the game settings shared with other code, so
    // its old value is kept and written back at the end.
    GameSettings->SetWord(kUserConfigAttributeTextOffset, 1);
    auto* page = dynamic_cast<CForcePoolWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    // The icons get their places while the page draws, so it is drawn once more after the setting
    // changed; the positions read below would otherwise date from before it.
    page->Draw(0);
    int32_t explained = 0;
    for (auto* n = page->list->head; n; n = n->next) {
        const CVisual* icon = nullptr;
        std::string expected;
        if (auto* pool = dynamic_cast<CPoolDivisionPlate*>(n->value)) {
            const CDivision* d = pool->GetDivision();
            ASSERT_NE(d, nullptr);
            icon = pool->details;
            uint32_t types[5];
            int32_t models[5];
            for (int32_t i = 0; i < 5; ++i) {
                // Slots without a brigade are passed as 0. The tooltip takes unsigned types, so a
                // plain cast of -1 would turn into 4294967295.
                types[i] = d->brigade_types[i] > 0 ? uint32_t(d->brigade_types[i]) : 0;
                models[i] = d->brigade_models[i];
            }
            // A lone brigade has no division type to describe, so its text comes from slot 0. For
            // any other division all five slots go in beside the type and model.
            expected = d->IsStandAloneBrigade()
                           ? human->GetBrigadeTypeTooltip(types[0], int16_t(models[0]), 2)
                           : human->GetDivisionTemplateTooltip(uint32_t(d->type), int16_t(d->model), types, models, 2);
        } else {
            continue;  // an order's plate answers over its whole face before its icon
        }
        ASSERT_NE(icon, nullptr);
        ASSERT_GT(icon->x, 0) << "the icon is drawn with details shown";
        const char* tip = n->value->GetTooltipText1(icon->x + icon->GetWidth() / 2, icon->y + icon->GetHeight() / 2);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(std::string(tip), expected);
        // Counts the plates whose text was not empty. Comparing two empty strings would pass as
        // well, so at least one plate must have explained something.
        explained += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(explained, 0);
    GameSettings->SetWord(kUserConfigAttributeTextOffset, keptAttributes);
}

TEST_F(ForcePoolPagesTest, ShipsSunkListsTheShownDivisionsOnceInOrder)
{
    StartAsU00();
    CDivision* other = Pool("Other ship", destroyer);
    // A sunk ship goes into the global list, not into the country's pool. The page finds it
    // through sunk_by alone, which holds the id of the sinker and not a pointer, so the sinker may
    // disappear while the record stays.
    auto sink = [&](const char* name, const CObjectId& by) {
        auto* ship = new CNavalDivision;
        ship->AssignNewId();
        ship->name = name;
        ship->type = destroyer->type;
        ship->base_type = destroyer->base_type;
        ship->sunk_by = by;
        GlobalData.sunk_ships.AddTail(ship);
    };
    sink("First", destroyer->GetId());
    sink("By another", other->GetId());
    sink("Second", destroyer->GetId());
    // No object carries this id, so the ship stands for one whose sinker no longer exists.
    sink("By a gone ship", CObjectId(4712, 999999));
    auto listed = [](const CShipsSunkWindow& page) {
        std::vector<std::string> out;
        for (auto* n = page.list->head; n; n = n->next)
            out.push_back(static_cast<CUnitPlate*>(n->value)->GetDivision()->name);
        return out;
    };
    human->SetSecondSelectedId(destroyer->GetId());
    human->ShowSidebarWindow(17);
    auto* page = dynamic_cast<CShipsSunkWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"First", "Second"}));
    // The rows are built twice more, directly and through Activate. Both must empty the list
    // first, or First and Second would be listed again.
    page->RebuildRows();
    page->Activate();
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"First", "Second"})) << "once however often rebuilt";
    ASSERT_NE(page->plate, nullptr);
    Turns(1);
    ExpectWindowFrame("windows-ships-sunk.png");
    ExpectPixel(100, 208, 148, 130, 82, "the separator at y 208");
    ExpectPixel(150, 240, 198, 186, 140, "the first sunk ship's plate from y 216");

    // A ship that sank nothing: empty; a gone division: the ships whose sinker is gone.
    human->SetSecondSelectedId(other->GetId());
    // This ship belongs to the destroyer and is added while the page is about to show the other
    // ship, so it must not turn up there.
    sink("Only ours?", destroyer->GetId());
    human->ShowSidebarWindow(17);
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"By another"}));
    CDivision* quiet = Pool("Quiet ship", destroyer);
    human->SetSecondSelectedId(quiet->GetId());
    human->ShowSidebarWindow(17);
    EXPECT_TRUE(listed(*page).empty());
    // The id differs from the one stored with "By a gone ship", 999998 against 999999, and the
    // ship is listed all the same. What counts is that neither id leads to an object, not that the
    // two are equal.
    human->SetSecondSelectedId(CObjectId(4712, 999998));
    human->ShowSidebarWindow(17);
    EXPECT_EQ(page->plate, nullptr);
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"By a gone ship"}));
}

TEST(DivisionDetailsTexts, NumbersStrengthAndFiringDistance)
{
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // The three helpers wrap the buffer functions, so that the table can compare plain strings.
    auto number = [](float v) {
        char t[64];
        FormatDivisionNumber(v, t, sizeof t);
        return std::string(t);
    };
    auto strength = [](float s, float m) {
        char t[64];
        FormatDivisionStrength(s, m, t, sizeof t);
        return std::string(t);
    };
    auto distance = [](float v) {
        char t[64];
        FormatFiringDistance(v, t, sizeof t);
        return std::string(t);
    };
    // Only a maximum of 100 lets the strength stand alone; 62.4 of 80 shows both numbers. A firing
    // distance is shown times 100, and whether decimals appear is decided before that: 0.25 has a
    // fraction and gives 25.00, while 2 gives 200. The backslash is a real character of the text.
    const Case cases[] = {
        {"strength of 100 keeps the backslash", strength(87.4f, 100.0f), "87\\%"},
        {"strength of another maximum", strength(62.4f, 80.0f), "62/80\\%"},
        {"whole number", number(12.0f), "12"},
        {"fraction", number(12.5f), "12.50"},
        {"negative fraction", number(-0.25f), "-0.25"},
        {"firing distance 0.25", distance(0.25f), "25.00"},
        {"firing distance 2", distance(2.0f), "200"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;
}

TEST_F(ForcePoolPagesTest, UpgradePathCostTimeAndTheOrderItPosts)
{
    StartAsU00();
    CDivisionDetailsWindow* page = OpenDetails(infantry);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDivision(), infantry);

    // Cost and time: the time truncated plus one; divided by n squared only for n above 1.
    const CDivisionModel* record = human->GetDivisionModelRecord(infantry->type, int16_t(infantry->model));
    ASSERT_NE(record, nullptr);
    const CDivisionModel* mods = human->GetDivisionTypeModifiers(infantry->type);
    // The base values are the model's own plus those of the type. A type without modifiers adds
    // nothing.
    const float baseCost = record->cost + (mods ? mods->cost : 0.0f);
    const float baseTime = float(record->build_time) + (mods ? float(mods->build_time) : 0.0f);
    // Cost and time use different policy effects and constants: 19, 9 and 37 for the cost, 18, 10
    // and 38 for the time. The player's own factors are left out, so these products hold only
    // while those factors are 1; the block further down changes them.
    const float kCost = 100.0f * 0.01f * human->GetProductionPolicyEffect(19) *
                        human->GetProductionPolicyEffect(9) * GameConstants.economy.value[37];
    const float kTime = human->GetProductionPolicyEffect(18) * human->GetProductionPolicyEffect(10) *
                        GameConstants.economy.value[38];
    // With models 1 and 2 added the latest is 2, which fixes n for the two divisions below: model
    // 0 is two behind and model 1 is one behind.
    human->AddDivisionModel(infantry->type, 1);
    human->AddDivisionModel(infantry->type, 2);
    ASSERT_EQ(human->GetLatestDivisionModel(infantry->type), 2);
    // The values in order are: present, the target model, the cost factor 1.5, the time factor 2
    // and the boost. The models are stored as floats in the entry and cast back where a number is
    // needed.
    const UpgradePathEntry boosted{1.0f, float(infantry->model), 1.5f, 2.0f, 1.0f};
    CDivision twoBehind;
    twoBehind.model = 0;
    twoBehind.max_strength = 100.0f;
    CDivision oneBehind;
    oneBehind.model = 1;
    oneBehind.max_strength = 100.0f;
    struct CostCase {
        const char* what;
        const CDivision* division;
        UpgradePathEntry entry;
        float timeDivisor;
    };
    const CostCase costs[] = {
        {"n = 2 with the boost: a quarter of the time", &twoBehind, boosted, 4.0f},
        {"n = 1 with the boost: the full time", &oneBehind, boosted, 1.0f},
        {"n = 2 without the boost: the full time", &twoBehind, {1.0f, 0.0f, 1.5f, 2.0f, 0.0f}, 1.0f},
    };
    for (const CostCase& c : costs) {
        float cost = 0.0f;
        int32_t time = 0;
        UpgradePathCostAndTime(*c.division, *human, int32_t(infantry->type), c.entry, cost, time);
        EXPECT_FLOAT_EQ(cost, 1.5f * baseCost * kCost) << c.what;
        // The division by n squared comes before the cut, and one is added after it. If the
        // undivided time were 90, n = 2 with the boost would give 22.5, cut to 22, so 23; the
        // other two cases would give 91. A time that is already whole grows by one too.
        EXPECT_EQ(time, int32_t(2.0f * baseTime * kTime / c.timeDivisor) + 1) << c.what;
    }

    // The player's own factors: the type's cost and time factors and the overall upgrade factor.
    {
        // The first of the type's factors applies to the time and the second to the cost, while
        // the overall factor applies to both. With 3 and 0.5 the time comes to 1.5 times the plain
        // one before it is cut.
        float* typeFactors = human->division_type_factors[infantry->type];
        const float keptTime = typeFactors[0], keptCost = typeFactors[1], keptOverall = human->production_factors[4];
        typeFactors[0] = 3.0f;
        typeFactors[1] = 2.0f;
        human->production_factors[4] = 0.5f;
        const float halfCost = 100.0f * 0.01f * human->GetProductionPolicyEffect(19) * human->GetProductionPolicyEffect(9) *
                               0.5f * GameConstants.economy.value[37];
        const float halfTime = human->GetProductionPolicyEffect(18) * human->GetProductionPolicyEffect(10) * 0.5f *
                               GameConstants.economy.value[38];
        float cost = 0.0f;
        int32_t time = 0;
        UpgradePathCostAndTime(oneBehind, *human, int32_t(infantry->type), boosted, cost, time);
        EXPECT_FLOAT_EQ(cost, 2.0f * 1.5f * baseCost * halfCost);
        EXPECT_EQ(time, int32_t(3.0f * 2.0f * baseTime * halfTime) + 1);
        // The factors belong to the running country, and the prices of the page's entries depend
        // on them, so they are put back before the page is used again.
        typeFactors[0] = keptTime;
        typeFactors[1] = keptCost;
        human->production_factors[4] = keptOverall;
    }

    // The own division's entries: the no-upgrade entry stands at the type count.
    ASSERT_EQ(page->own, 1);
    // The entries are indexed by division type, so the valid types end at count - 1 and the slot
    // at `count` is the extra one for no upgrade.
    const int32_t count = DivisionTypeCount;
    EXPECT_EQ(page->entries[count].present, 1.0f);
    int32_t other = -1;
    // Takes the first type that can be reached and is not the current target. The loop stops at
    // the first hit, and -1 is left if there is none.
    for (int32_t i = 0; i < count && other < 0; ++i)
        if (page->entries[i].present != 0.0f && i != page->current_target_type)
            other = i;
    ASSERT_GE(other, 0) << "the sample gives infantry a reachable type";

    // Choosing another entry posts the path with its factors as floats; the chosen one nothing.
    const UpgradePathEntry chosen = page->entries[other];
    std::vector<CHeard> sent = Sent(
        [&] {
            // The choice and the tick both run inside the recording: the page has to handle an
            // event after the selection changed before it can post the order.
            page->selector->SelectById(uint32_t(other));
            CInputEvent tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
            page->HandleEvent(&tick);
        },
        {_CKVEVT_DIV_UPGRADE_PATH_CHANGE_});
    ASSERT_EQ(sent.size(), 1u);
    const CHeard& order = sent[0];
    // The order is read by its byte offsets: the id at 14 and 16, the type at 20, the model at 24
    // and the two factors at 28 and 32. A change to the event's layout has to be followed here.
    // The factors are compared exactly, since they travel as floats without being converted.
    EXPECT_EQ(CObjectId(order.U16(14), order.U32(16)), infantry->GetId());
    EXPECT_EQ(order.I32(20), other);
    EXPECT_EQ(order.I32(24), int32_t(chosen.target_model));
    EXPECT_EQ(order.F32(28), chosen.cost_factor);
    EXPECT_EQ(order.F32(32), chosen.time_factor);
    // The order is only posted so far; the turns carry it out before the division's own fields are
    // compared.
    Turns(2);
    EXPECT_EQ(infantry->upgrade_target_type, other);
    EXPECT_EQ(infantry->upgrade_cost_factor, chosen.cost_factor);
    EXPECT_EQ(infantry->upgrade_time_factor, chosen.time_factor);
    // The division's block, read back as a saved game reads it, gives the path and its factors back.
    {
        ASSERT_NE(GlobalData.scenario, nullptr);
        const std::string saved = qvtest::PrintedPair("division", infantry->Write());
        qvtest::WriteFile("path.txt", saved);
        const CObjectId id = infantry->GetId();
        // The written block carries the division's id, and the copy takes it on when it reads the
        // block. The original therefore gives the id up first and gets it back only after the copy
        // has let go, so that the two never hold it together.
        infantry->Unregister();
        const auto keptSaved = GlobalData.scenario->saved;
        // The scenario counts as a saved game only while the block is read. No assertion stands
        // between here and the line that puts the value back, so it is restored even when the
        // reading fails.
        GlobalData.scenario->saved = 1;
        CLandDivision copy;
        // The result starts at -1, so a file from which no statement could be read counts as a
        // failure and not as a good read of 0.
        int32_t read = -1;
        {
            CStatementReader reader("path.txt", "r");
            if (reader.ReadStatement() == 1)
                read = copy.Read(reader);
        }
        GlobalData.scenario->saved = keptSaved;
        copy.Unregister();
        infantry->SetId(id);
        // The result is checked only after the flag and the id are back in place, so a failed read
        // does not leave the division without its id.
        ASSERT_EQ(read, 0) << saved;
        EXPECT_EQ(copy.upgrade_target_type, other);
        EXPECT_EQ(copy.upgrade_target_model, int32_t(chosen.target_model));
        EXPECT_EQ(copy.upgrade_cost_factor, chosen.cost_factor);
        EXPECT_EQ(copy.upgrade_time_factor, chosen.time_factor);
    }
    page = dynamic_cast<CDivisionDetailsWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->current_target_type, other);
    sent = Sent(
        [&] {
            page->selector->SelectById(uint32_t(other));
            CInputEvent tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
            page->HandleEvent(&tick);
        },
        {_CKVEVT_DIV_UPGRADE_PATH_CHANGE_});
    EXPECT_TRUE(sent.empty()) << "re-choosing the entry sends nothing";

    // The handler: any type of 140 or more reads as none; a negative cost factor is kept as sent.
    for (int32_t type : {140, 200, -3}) {
        // The type is sent unsigned, so -3 arrives as 4294967293 and falls under the same rule as
        // 140 and 200.
        human->SendDivisionUpgradePath(infantry->GetId(), uint32_t(type), -1, -0.5f, 2.0f, 0);
        Turns(1);
        EXPECT_EQ(infantry->upgrade_target_type, int32_t(kNoDivisionType)) << type;
    }
    // Only the type is turned into none; the factors sent with it are stored unchanged.
    EXPECT_EQ(infantry->upgrade_cost_factor, -0.5f);

    // The order from a player who does not lead the division's country is refused at the intake.
    sent = Sent([&] { human->SendDivisionUpgradePath(infantry->GetId(), uint32_t(other), 0, 1.0f, 1.0f, 0); },
                {_CKVEVT_DIV_UPGRADE_PATH_CHANGE_});
    ASSERT_EQ(sent.size(), 1u);
    // The same bytes are offered twice and only the sender's country differs, so a refusal can
    // come only from the question of who leads the division.
    auto takes = [&](int32_t country) { return IntakeTakesBlock(sent[0].data, country); };
    EXPECT_TRUE(takes(int32_t(human->GetIndex())));
    EXPECT_FALSE(takes(int32_t(GetCountryIdByTag("U01")))) << "a forged path order from another player";
}

TEST_F(ForcePoolPagesTest, AShipGoesToTheConvoyPoolThroughAConfirmationOfItsDetailsPage)
{
    StartAsU00();
    ASSERT_EQ(destroyer->base_type, 25);
    const float kept = GameConstants.economy.value[75];
    // Destroyers that yield no convoy ships have no such button.
    GameConstants.economy.value[75] = 0.0f;
    // The page is opened anew after each change of the constant, so the flag that is read belongs
    // to the value just set.
    CDivisionDetailsWindow* page = OpenDetails(destroyer);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->can_send_to_convoys, 0);
    GameConstants.economy.value[75] = 2.0f;
    page = OpenDetails(destroyer);
    ASSERT_EQ(page->can_send_to_convoys, 1) << "a destroyer in port and in supply";
    MoveMouseTo(600, 700);
    Turns(1);
    const CButton* button = page->convoys_button;
    EXPECT_EQ(button->x, 192);
    EXPECT_EQ(button->y, 592);
    const int32_t cx = button->x + button->GetWidth() / 2, cy = button->y + button->GetHeight() / 2;
    char expected[512];
    // The number in the text is how many convoy ships the destroyer yields, here the 2 set above.
    FormatText(expected, sizeof expected, TextDB.GetText("TO_CONVOY_ESC_IRO"), destroyer->name.c_str(), 2);
    const char* tip = page->GetTooltipText1(cx, cy);
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, expected);
    ClickAt(cx, cy, true);
    ASSERT_NE(human->confirmation_box, nullptr);
    EXPECT_EQ(human->confirmation_box->value, 2);
    EXPECT_EQ(human->second_selected_id, destroyer->GetId());
    // The box is removed without an answer, so the ship stays where it is. The pointer is cleared
    // as well, because the country would otherwise still refer to the deleted box.
    delete human->confirmation_box;
    human->confirmation_box = nullptr;
    GameConstants.economy.value[75] = kept;
}

TEST_F(ForcePoolPagesTest, NukeButtonsAskWhetherTheBombMayGoOnOrOffNow)
{
    StartAsU00();
    auto* wing = dynamic_cast<CDivision*>(FindDynamicObject(CObjectId(4712, 2017)));
    ASSERT_NE(wing, nullptr);
    ASSERT_NE(wing->unit, nullptr);
    // The unit is held by reference, so that wing->unit can be emptied further down and set again
    // from it.
    CUnit& unit = *wing->unit;
    ASSERT_FALSE(unit.IsMoving());
    ASSERT_FALSE(unit.IsInBattle());
    // The sample's tactical bomber wing made a strategic one.
    const auto keptType = wing->type;
    const auto keptBase = wing->base_type;
    // Type and base type are changed together, and both old values are written back at the end.
    // The rule's own cases below vary only the base type.
    wing->type = wing->base_type = 14;
    human->nuke = 1;
    human->strategic_rockets = 0;

    // The rule, step by step; a battle or a bombardment is only looked at, never entered.
    static int marker;
    // Only the presence of a battle matters to the rule, so the address of a plain int stands in
    // for one. It must never be followed, and it has to be out of the unit again before a turn
    // runs.
    Combat* elsewhere = reinterpret_cast<Combat*>(&marker);
    EXPECT_TRUE(human->CanChangeNukeLoad(wing));
    EXPECT_FALSE(human->CanChangeNukeLoad(nullptr));
    unit.combats.AddTail(elsewhere);
    EXPECT_FALSE(human->CanChangeNukeLoad(wing)) << "in battle";
    unit.combats.RemoveNode(unit.combats.head);
    unit.currentCombat = elsewhere;
    EXPECT_FALSE(human->CanChangeNukeLoad(wing)) << "bombarding";
    unit.currentCombat = nullptr;
    // One field is changed at a time, from a state in which the answer was yes. Base type 19
    // depends on the carrier flag, 13 is refused, and 14 is set again before the unit is taken
    // away.
    wing->base_type = 19;
    EXPECT_FALSE(human->CanChangeNukeLoad(wing)) << "a flying bomb without the carrier flag";
    human->strategic_rockets = 1;
    EXPECT_TRUE(human->CanChangeNukeLoad(wing)) << "a flying bomb with it";
    human->strategic_rockets = 0;
    wing->base_type = 13;
    EXPECT_FALSE(human->CanChangeNukeLoad(wing)) << "an interceptor";
    wing->base_type = 14;
    wing->unit = nullptr;
    EXPECT_FALSE(human->CanChangeNukeLoad(wing)) << "no unit";
    wing->unit = &unit;

    // The page's buttons follow it: moving disables both, no bombs in stock the load button.
    CDivisionDetailsWindow* page = OpenDetails(wing);
    ASSERT_NE(page, nullptr);
    // The page sets its buttons anew when it handles an event, so each change to the unit or the
    // country is followed by a tick before the buttons are read.
    auto states = [&] {
        CInputEvent tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
        page->HandleEvent(&tick);
    };
    states();
    EXPECT_EQ(page->load_nuke_button->disabled, 0);
    // A province in the path is enough to make the unit count as moving. No turn runs before it is
    // removed, so the unit does not leave its place.
    unit.movePath.AddTail(3);
    states();
    EXPECT_EQ(page->load_nuke_button->disabled, 1) << "moving";
    // The flag turns the question round: with the bomb on board it is the unload button that has
    // to follow the movement.
    wing->flags[kFlagCarriesNuke] = 1;
    states();
    EXPECT_EQ(page->unload_nuke_button->disabled, 1) << "moving, with the bomb";
    unit.movePath.RemoveNode(unit.movePath.head);
    states();
    EXPECT_EQ(page->unload_nuke_button->disabled, 0);
    wing->flags[kFlagCarriesNuke] = 0;
    human->nuke = 0;
    states();
    EXPECT_EQ(page->load_nuke_button->disabled, 1) << "no bombs in stock";

    // A click on the open load button posts the order; the bomb is on after it.
    human->nuke = 1;
    MoveMouseTo(600, 700);
    Turns(1);
    ASSERT_EQ(page->load_nuke_button->disabled, 0);
    const std::vector<CHeard> sent = Sent(
        [&] { ClickAt(page->load_nuke_button->x + 8, page->load_nuke_button->y + 8, true); }, {_CKVEVT_LOAD_NUKE_});
    ASSERT_EQ(sent.size(), 1u);
    // The order is addressed to the wing itself, not to the country that gives it.
    EXPECT_EQ(sent[0].Receiver(), wing->GetId());
    Turns(1);
    EXPECT_EQ(wing->flags[kFlagCarriesNuke], 1);
    // The bomb moves from the stock to the wing: the stock goes from 1 to 0 while the wing's flag
    // goes from 0 to 1.
    EXPECT_EQ(human->nuke, 0);
    wing->flags[kFlagCarriesNuke] = 0;
    wing->type = keptType;
    wing->base_type = keptBase;
}

TEST_F(ForcePoolPagesTest, BrigadesRenameNavigationAndTheFrames)
{
    StartAsU00();
    // The sample's first infantry division carries one detachable brigade: it is preselected. A map
    // mode that shows no units gives way to mode 1.
    ASSERT_EQ(infantry->CountBrigades(), 1);
    const int32_t keptMode = CurrentMapMode;
    // Mode 6 is chosen because it leaves the lowest display bit, the one for units, clear. The
    // assertion below makes sure of that, as the change to mode 1 would otherwise prove nothing.
    RecolorMap(human->GetIndex(), 6);
    ASSERT_EQ(MapDisplayFlags & 1u, 0u);
    CDivisionDetailsWindow* page = OpenDetails(infantry);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CurrentMapMode, 1);
    RecolorMap(human->GetIndex(), keptMode);
    // The value is the slot of the one detachable brigade, so 0 means the first slot and not
    // "none". With two of them it is -2, and neither is selected.
    EXPECT_EQ(page->single_detachable, 0);
    EXPECT_EQ(page->selection_flags[0], 1);
    // Two detachable brigades: none.
    const int32_t second = infantry->brigade_types[0] == 5 ? 6 : 5;
    // The second brigade gets a type other than the first: 6 if the first is 5, otherwise 5.
    infantry->brigade_types[1] = second;
    infantry->brigade_count = 2;
    // The slots were changed behind the page's back, so it has to be activated again to look at
    // them.
    page->Activate();
    EXPECT_EQ(page->single_detachable, -2);
    EXPECT_EQ(page->selection_flags[0] + page->selection_flags[1], 0);

    // The detach click sends the removals from the highest slot down.
    page->selection_flags[0] = page->selection_flags[1] = 1;
    // The flags and the buttons are set together, so that the page's state and what it shows
    // agree. The turn after them lets the page work out any_selected, on which the detach button
    // depends.
    page->brigade_buttons[0]->SetDown();
    page->brigade_buttons[1]->SetDown();
    MoveMouseTo(600, 700);
    Turns(1);
    ASSERT_EQ(page->any_selected, 1);
    std::vector<CHeard> sent = Sent(
        [&] { ClickAt(page->detach_button->x + 8, page->detach_button->y + 8, true); }, {_CKVEVT_REMOVE_BRIGADE_});
    ASSERT_GE(sent.size(), 2u);
    // The slot stands at offset 26 of the request. Going down from 1 to 0 means that no removal
    // can change the number of a slot that is still to be removed.
    EXPECT_EQ(sent[0].U16(26), 1);
    EXPECT_EQ(sent[1].U16(26), 0);
    EXPECT_TRUE(IntakeTakesBlock(sent[0].data, int32_t(human->GetIndex())));
    EXPECT_FALSE(IntakeTakesBlock(sent[0].data, int32_t(GetCountryIdByTag("U01")))) << "a forged removal";

    // A rename that differs only in case posts nothing; another name does.
    page = OpenDetails(armour);
    ASSERT_NE(page, nullptr);
    std::string upper = armour->name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    page->name_box->SetText(upper.c_str());
    // The name is posted when the page is left, not while it is typed, so leaving for page 0 is
    // the step being recorded.
    EXPECT_TRUE(Sent([&] { human->ShowSidebarWindow(0); }, {_CKVEVT_RENAME_OBJECT_}).empty());
    page = OpenDetails(armour);
    page->name_box->SetText("Iron Division");
    EXPECT_EQ(Sent([&] { human->ShowSidebarWindow(0); }, {_CKVEVT_RENAME_OBJECT_}).size(), 1u);
    Turns(2);
    EXPECT_EQ(armour->name, "Iron Division");

    // Forward on the last division of the unit shows the first; back on the first the last.
    page = OpenDetails(armour);
    CUnit* unit = armour->unit;
    ASSERT_NE(unit, nullptr);
    // Both ends are taken from the unit's own list, whose order the navigation follows. In a unit
    // with a single division both would be the same one.
    CDivision* firstOfUnit = unit->divisions.head->value;
    CDivision* lastOfUnit = unit->divisions.tail->value;
    page = OpenDetails(lastOfUnit);
    page->ShowNextItem();
    EXPECT_EQ(human->second_selected_id, firstOfUnit->GetId());
    // After a step the page is asked for again, since the navigation may have shown it anew for
    // another division.
    page = dynamic_cast<CDivisionDetailsWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    page->ShowPreviousItem();
    EXPECT_EQ(human->second_selected_id, lastOfUnit->GetId());

    // A brigade type outside the strips draws nothing and does no harm.
    page = OpenDetails(destroyer);
    ASSERT_NE(page, nullptr);
    MoveMouseTo(600, 700);
    Turns(1);
    ExpectWindowFrame("windows-division-details-naval.png");
    // The unit's province below its row.
    ASSERT_NE(page->province_row, nullptr);
    EXPECT_EQ(page->province_row->province, destroyer->unit->province);
    EXPECT_EQ(page->province_row->y, 314);

    // The picker open over the page: the pool's lone brigade that fits the division.
    infantry->brigade_types[1] = 0;
    // With the second slot empty again the division has room for a brigade; otherwise the attach
    // button would have no reason to be open.
    infantry->brigade_count = 1;
    // The spare brigade has the type just taken out of the second slot, so it differs from the one
    // the division still carries. It joins the pool before the page is opened, so the page can
    // count it.
    LoneBrigade("Spare", second);
    page = OpenDetails(infantry);
    ASSERT_NE(page, nullptr);
    MoveMouseTo(600, 700);
    Turns(1);
    ASSERT_FALSE(page->attach_button->disabled) << "a pool brigade fits";
    ClickAt(page->attach_button->x + 8, page->attach_button->y + 8, true);
    ASSERT_NE(page->picker, nullptr);
    EXPECT_EQ(page->picker->list.GetCount(), 1);
    MoveMouseTo(600, 700);
    Turns(1);
    ExpectWindowFrame("windows-division-details-picker.png");
    ExpectPixel(30, 400, 206, 195, 165, "the picker's background over the statistics");
    ExpectPixel(100, 611, 198, 182, 140, "the close button at (64, 600)");

    // The picture's and the brigade's texts: a weakened division lists its equipment in the full
    // report style, and the player's own style is back whichever text was asked.
    page = OpenDetails(infantry);
    ASSERT_NE(page, nullptr);
    MoveMouseTo(600, 700);
    Turns(1);
    // This part changes the list style, a setting, a constant and the division's strength. All
    // four old values are kept here or just below and written back once the texts have been
    // compared.
    const int32_t keptStyle = GetEquipmentListStyle();
    const int32_t keptAttributes = GameSettings->GetWord(kUserConfigAttributeTextOffset);
    GameSettings->SetWord(kUserConfigAttributeTextOffset, 1);
    const uint8_t keptEquipment = GameConstants.mod.on2[7];
    GameConstants.mod.on2[7] = 1;
    const float fullStrength = infantry->strength;
    infantry->strength = infantry->max_strength * 0.5f;
    // The expected lists are made in style 2, then the style is set to 0 as the player's own. The
    // page has to switch to the full style for its text and back again, which the check of the
    // style after each text confirms.
    SetEquipmentListStyle(2);
    const EquipmentListBrigade none[5];
    const std::string fullList = GetModelEquipmentListText(int32_t(infantry->type), int32_t(infantry->model),
                                                           infantry->strength, none);
    EquipmentListBrigade brigade[5];
    brigade[0].type = infantry->brigade_types[0];
    brigade[0].model = infantry->brigade_models[0];
    // Type 140 stands for no division, so this list names the brigade's equipment alone. The list
    // before it is the reverse: the division with five empty brigades.
    const std::string brigadeList = GetModelEquipmentListText(140, 0, infantry->strength, brigade);
    SetEquipmentListStyle(0);
    // If both styles gave the same list, finding it in the page's text would not show which style
    // the page had used.
    EXPECT_NE(fullList, GetModelEquipmentListText(int32_t(infantry->type), int32_t(infantry->model), infantry->strength, none))
        << "the full style tells more of a weakened division";
    struct Tip {
        const CVisual* where;
        std::string list, details;
    };
    const Tip tips[] = {
        {page->division_picture, fullList, human->GetDivisionTypeTooltip(uint32_t(infantry->type), int16_t(infantry->model), 2)},
        {page->brigade_pictures[0], brigadeList,
         human->GetBrigadeTypeTooltip(uint32_t(infantry->brigade_types[0]), int16_t(infantry->brigade_models[0]), 2)},
    };
    // An empty string is found in every text, so the search below means something only if there
    // are details to look for.
    EXPECT_FALSE(tips[0].details.empty()) << "the type's modifiers and attributes";
    for (const Tip& t : tips) {
        const char* tip = page->GetTooltipText1(t.where->x + t.where->GetWidth() / 2, t.where->y + t.where->GetHeight() / 2);
        ASSERT_NE(tip, nullptr);
        const std::string text = tip;
        EXPECT_NE(text.find(t.list), std::string::npos) << text;
        EXPECT_NE(text.find(t.details), std::string::npos) << text;
        EXPECT_EQ(GetEquipmentListStyle(), 0) << "the player's style is restored";
    }
    // An upgrade under way: "  (12.50\%)" after the model, its backslash kept.
    infantry->upgrade_progress = 0.125f;
    const CVisual* picture = page->division_picture;
    const char* upgrading = page->GetTooltipText1(picture->x + picture->GetWidth() / 2, picture->y + picture->GetHeight() / 2);
    ASSERT_NE(upgrading, nullptr);
    // The progress 0.125 is shown as a percentage with two decimals. The leading bracket belongs
    // to the text before it, so the search also fixes where the progress stands.
    EXPECT_NE(std::string(upgrading).find(")  (12.50\\%)"), std::string::npos) << upgrading;
    infantry->upgrade_progress = 0.0f;
    infantry->strength = fullStrength;
    SetEquipmentListStyle(keptStyle);
    GameSettings->SetWord(kUserConfigAttributeTextOffset, keptAttributes);
    GameConstants.mod.on2[7] = keptEquipment;

    // A division whose unit dissolved: the base page, then page 0.
    page = OpenDetails(infantry);
    CUnit* home = infantry->unit;
    // Taking the unit away by hand stands for its dissolving. The unit still lists the division,
    // so the pointer is put back afterwards and the two agree again.
    infantry->unit = nullptr;
    CInputEvent tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
    page->HandleEvent(&tick);
    EXPECT_EQ(human->sidebar_page, 0u);
    infantry->unit = home;
}

}  // namespace

namespace {

TEST_F(ForcePoolPagesTest, TheBattlesSampleHasAPoolAnOrderAndASunkShip)
{
    // The other sample is started directly, so `infantry`, `armour` and `destroyer` stay null here
    // and the helpers that need them cannot be used. Everything comes from the loaded scenario
    // instead.
    human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    ClickInterfaceButton(human, 32);
    MoveMouseTo(600, 700);
    auto* page = dynamic_cast<CForcePoolWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Ready Infantry", "Moving Infantry Division", "2nd Reserve Division",
                                                     "1st Reserve Division", "Eastern Panzer Division",
                                                     "Spare Artillery"}));
    auto* spare = dynamic_cast<CDivision*>(FindDynamicObject(CObjectId(4712, 2905)));
    ASSERT_NE(spare, nullptr);
    EXPECT_TRUE(spare->IsStandAloneBrigade()) << "a record without a division type carrying a brigade";
    CPoolDivisionPlate* lone = PlateOf(*page, spare);
    ASSERT_NE(lone, nullptr);
    ClickAt(lone->disband->x + 8, lone->disband->y + 8, true);
    ASSERT_NE(human->confirmation_box, nullptr);
    // This time the question is answered: the click on OK posts the disband, and the turns after
    // it carry it out before the id is looked up.
    ClickAt(human->confirmation_box->ok->x + 32, human->confirmation_box->ok->y + 8, true);
    Turns(2);
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 2905)), nullptr) << "the confirmed disband removes the brigade";
    CDivision* flotilla = dynamic_cast<CDivision*>(FindDynamicObject(CObjectId(4712, 2004)));
    ASSERT_NE(flotilla, nullptr);
    // The division's own count and the number of rows on the page come from different code, so
    // both are compared with the one sunk ship of the sample.
    EXPECT_EQ(flotilla->CountShipsSunk(), 1);
    human->SetSecondSelectedId(flotilla->GetId());
    human->ShowSidebarWindow(17);
    auto* sunk = dynamic_cast<CShipsSunkWindow*>(ShownPage(human));
    ASSERT_NE(sunk, nullptr);
    EXPECT_EQ(sunk->list->GetCount(), 1);

    // The mountain division's model retrains it as the second infantry model by its own factors,
    // at a negative cost: page 21 lists the path with the cost below zero.
    auto* mountain = dynamic_cast<CDivision*>(FindDynamicObject(CObjectId(4712, 2920)));
    ASSERT_NE(mountain, nullptr);
    ASSERT_NE(mountain->unit, nullptr);
    // Both numbers count from zero: type 0 is a real target, not "none", and model 1 is the second
    // model.
    EXPECT_EQ(mountain->upgrade_target_type, 0);
    EXPECT_EQ(mountain->upgrade_target_model, 1);
    EXPECT_EQ(mountain->upgrade_cost_factor, -0.25f);
    EXPECT_EQ(mountain->upgrade_time_factor, 0.5f);
    human->SetSecondSelectedId(mountain->GetId());
    human->ShowSidebarWindow(21);
    auto* details = dynamic_cast<CDivisionDetailsWindow*>(ShownPage(human));
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->own, 1);
    EXPECT_EQ(details->current_target_type, 0);
    const UpgradePathEntry path = details->entries[0];
    EXPECT_EQ(path.present, 1.0f);
    EXPECT_EQ(path.cost_factor, -0.25f);
    float cost = 0.0f;
    int32_t time = 0;
    // The cost keeps the sign of its factor: a base of 8 with a factor of -0.25 would give -2
    // before the country's effects. The time has its own positive factor, so it stays above zero.
    UpgradePathCostAndTime(*mountain, *human, 0, path, cost, time);
    EXPECT_LT(cost, 0.0f);
    EXPECT_GT(time, 0);
    const std::string selected = details->selector->GetSelectedText();
    char costText[32];
    // The expected text is made from the computed cost, so a cost of -2.04 would be looked for as
    // "-2.0 IC".
    std::snprintf(costText, sizeof costText, "%.1f IC", double(cost));
    EXPECT_NE(selected.find(costText), std::string::npos) << selected;
    EXPECT_EQ(costText[0], '-');
    MoveMouseTo(600, 700);
    Turns(1);
    ExpectWindowFrame("windows-division-details-negative-path.png");
}

}  // namespace
