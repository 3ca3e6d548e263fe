// The pages for several selected units and for reorganising two of them, and the mission settings
// window of map orders, on the sample world as the player reaches them: the requests each order
// sends, the refusals, the clean-up of emptied units, and the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "core/Format.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "support/Heard.h"
#include "support/SentMessages.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"
#include "ui/input/Slider.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/MissionSettingsWindow.h"
#include "windows/units/MultipleUnitsWindow.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/ReorganisationWindow.h"
#include "windows/units/UnitRow.h"

namespace {

using qvtest::CHeard;

// Routed requests in routing order. KeepGroupRouted fills this list, and Sent empties it before
// every act, so nothing carries over from one call to the next.
std::vector<CHeard> GroupRouted;
// Borrowed pointers to the events in the scheduler, refilled by each ForEach walk. They serve as
// identities to compare, so the snapshot taken before an act must not be dereferenced after it:
// the act may have run and released those events.
std::vector<const CKVEvent*> GroupQueued;

void KeepGroupRouted(const CKVEvent& event)
{
    // Events for the system receiver are dropped here, before the filter by type, so a request of
    // a wanted type sent to that receiver would not show up in Sent.
    if (event.GetReceiver() != kSystemReceiverId)
        GroupRouted.push_back(qvtest::HeardOf("routed", event));
}
void KeepGroupQueued(CKVEvent* event) { GroupQueued.push_back(event); }

/** The requests routed or queued while `act` runs, of the given types; as the host by default. */
template <typename Act>
std::vector<CHeard> Sent(Act act, std::vector<uint16_t> types, bool asClient = false)
{
    // This session lives on the stack and is installed only for a client run. DirectPlaySession
    // therefore has to be put back before the function returns, or it would point at a dead
    // object.
    qvtest::CSentMessagesSession client;
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    if (asClient)
        DirectPlaySession = &client;
    // What was queued before the act is remembered by address. After the act, only events whose
    // address is not in this snapshot count as sent, so requests left waiting by the setup are not
    // reported.
    GroupQueued.clear();
    Scheduler.ForEach(KeepGroupQueued);
    const std::vector<const CKVEvent*> before = GroupQueued;
    GroupRouted.clear();
    RouteObserver = KeepGroupRouted;
    act();
    RouteObserver = nullptr;
    DirectPlaySession = saved;
    // The result lists routed requests first and queued ones after them, the latter in the
    // scheduler's order. It is not one timeline: a request queued before another was routed still
    // comes behind it.
    std::vector<CHeard> all = GroupRouted;
    GroupQueued.clear();
    Scheduler.ForEach(KeepGroupQueued);
    for (const CKVEvent* e : GroupQueued)
        if (std::find(before.begin(), before.end(), e) == before.end())
            all.push_back(qvtest::HeardOf("queued", *e));
    // The filter by type keeps order and duplicates, so a test can check how often a request was
    // sent as well as which ones were.
    std::vector<CHeard> out;
    for (const CHeard& h : all)
        if (std::find(types.begin(), types.end(), h.Type()) != types.end())
            out.push_back(h);
    return out;
}

/** The bytes of a block: its type, a zero stamp, the receiver, then the payload. */
std::vector<uint8_t> Block(uint16_t type, const CObjectId& to, std::vector<uint8_t> payload)
{
    // Numbers are written low byte first. Two bytes of type, six zero bytes and six of receiver
    // make 14, so the payload starts at byte 14. That is why the tests read the first id of a
    // payload with Id(14) and the next one with Id(20).
    std::vector<uint8_t> b{uint8_t(type), uint8_t(type >> 8), 0, 0, 0, 0, 0, 0};
    for (uint8_t v : {uint8_t(to.kind), uint8_t(to.kind >> 8), uint8_t(to.id), uint8_t(to.id >> 8),
                      uint8_t(to.id >> 16), uint8_t(to.id >> 24)})
        b.push_back(v);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}
std::vector<uint8_t> IdBytes(const CObjectId& id)
{
    // Six bytes, kind then number, in the same layout as the receiver in Block, so ids can be
    // chained in a payload at steps of six.
    return {uint8_t(id.kind), uint8_t(id.kind >> 8), uint8_t(id.id), uint8_t(id.id >> 8), uint8_t(id.id >> 16),
            uint8_t(id.id >> 24)};
}
std::vector<uint8_t> DateBytes(const CGameDate& d)
{
    // Also six bytes: hour, day, month, a zero, then the year low byte first. The year 1914 is
    // 0x077A and becomes 0x7A, 0x07.
    return {uint8_t(d.hour), uint8_t(d.day), uint8_t(d.month), 0, uint8_t(d.year), uint8_t(uint16_t(d.year) >> 8)};
}

// Shared base for the group pages and, through MissionSettingsTest, for the mission window. It
// finds sample units by name, drives the pages through real clicks and keys, and reads the lists
// back as plain vectors that can be compared.
class UnitGroupPagesTest : public qvtest::WindowsFixture {
protected:
    static CUnit* Named(CCountry* c, const char* name)
    {
        // Nodes marked removed, or holding no unit, are skipped, so a unit that has been merged
        // away yields nullptr. The tests use that result as proof that the unit is gone. If a name
        // occurs twice, the first match wins.
        for (auto* n = c->units.head; n; n = n->next)
            if (n->value && !n->removed && std::string(n->value->GetName()) == name)
                return n->value;
        return nullptr;
    }
    /** The units selected in this order, then the page for the selection, drawn once. */
    static void Select(CHumanCountry* human, std::vector<CUnit*> units)
    {
        // Without this the new units would join the previous selection, and a page for two units
        // could turn into one for three or four.
        human->DeselectAll();
        for (CUnit* u : units)
            human->SelectUnit(u);
        human->ShowSelectionPage();
        MoveMouseTo(100, 700);
    }
    static std::vector<CUnit*> ListedUnits(const CMultipleUnitsWindow& page)
    {
        // The list mixes unit rows with province headings and spacers. The dynamic_cast picks out
        // the unit rows and keeps their order.
        std::vector<CUnit*> out;
        for (auto* n = page.list->head; n; n = n->next)
            if (auto* row = dynamic_cast<CUnitRow*>(n->value))
                out.push_back(row->GetUnit());
        return out;
    }
    static std::vector<std::string> Divisions(const CListBox* list)
    {
        // The static_cast relies on the reorganisation lists holding CReorganisationRow objects
        // and nothing else. Rows without a division add no name.
        std::vector<std::string> out;
        for (auto* n = list->head; n; n = n->next)
            if (const CDivision* d = static_cast<CReorganisationRow*>(n->value)->GetDivision())
                out.push_back(d->name);
        return out;
    }
    /** A click in the running game on the button's centre. */
    void Click(const CButton* b) { ClickAt(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, true); }
    /** A typed character, as the keyboard's character message brings it. */
    static void Type(char c) { PlayInput(std::string("0 char ") + c + "\n", 3); }
    // The three pointers are null until StartAsU00 has run, which is why each test calls it first.
    // The units belong to the country, and a merge can end the life of paras during a test.
    CHumanCountry* human = nullptr;
    CUnit* army = nullptr;
    CUnit* paras = nullptr;
    void StartAsU00()
    {
        human = StartSampleAs("U00");
        ASSERT_NE(human, nullptr);
        army = Named(human, "1st Army");
        paras = Named(human, "Parachute Corps");
        ASSERT_NE(army, nullptr);
        ASSERT_NE(paras, nullptr);
        // Merging and reorganising both need the units to share a province, so a change to the
        // sample world is caught here and not as a puzzling disabled button later.
        ASSERT_EQ(army->province, paras->province) << "both in Brandenburg";
    }
};

TEST_F(UnitGroupPagesTest, TwoArmiesOfOneProvinceReorganiseAndTheEmptiedOneMerges)
{
    StartAsU00();
    Select(human, {army, paras});
    ASSERT_EQ(human->sidebar_page, 6u) << "several units show page 6";
    auto* page = dynamic_cast<CMultipleUnitsWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    // The rows follow the province's stack.
    std::vector<CUnit*> stacked;
    // The expected order is taken from the province itself, not from the order of selection, so
    // the check holds whichever of the two units lies first in the stack.
    for (auto* n = GetProvince(army->province)->units.head; n; n = n->next)
        if (n->value == army || n->value == paras)
            stacked.push_back(n->value);
    EXPECT_EQ(ListedUnits(*page), stacked);
    EXPECT_NE(dynamic_cast<CProvinceGroupRow*>(page->list->head->value), nullptr);
    EXPECT_FALSE(page->reorganise_button->disabled);
    EXPECT_FALSE(page->merge_button->disabled);
    // An x of -1000 puts the button far off the screen, which is how the page hides it. The check
    // is on the position because the button still exists.
    EXPECT_EQ(page->convoy_button->x, -1000) << "no port in Brandenburg";
    ExpectWindowFrame("windows-multiple-units.png");
    // The separator's rule runs above the order buttons.
    EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(128, 586), RgbToPixel16(150, 130, 80));
    EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(128, 587), RgbToPixel16(70, 60, 36));

    Click(page->reorganise_button);
    ASSERT_EQ(human->sidebar_page, 7u);
    auto* reorg = dynamic_cast<CReorganisationWindow*>(ShownPage(human));
    ASSERT_NE(reorg, nullptr);
    EXPECT_EQ(reorg->first_id, army->GetId());
    EXPECT_EQ(reorg->second_id, paras->GetId());
    MoveMouseTo(100, 700);
    ASSERT_EQ(reorg->first_list->GetCount(), 2);
    ASSERT_EQ(reorg->second_list->GetCount(), 1);
    ExpectWindowFrame("windows-reorganisation.png");
    // Each row is a division plate, as on the unit page, with its button over the plate.
    EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(16 + 150, 160 + 8), RgbToPixel16(196, 186, 140));
    EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(16 + 150, 432 + 8), RgbToPixel16(196, 186, 140));

    // A plus click sends the division at once; the host moves it inside the send, and both lists
    // are rebuilt once the row's handler has returned.
    auto* row = static_cast<CReorganisationRow*>(reorg->first_list->head->value);
    CDivision* moved = row->GetDivision();
    ASSERT_NE(moved, nullptr);
    // The division and its id are read before the click. The click rebuilds both lists, so the row
    // it came from must not be used afterwards, while the division itself survives the move.
    const CObjectId movedId = moved->GetId();
    const std::vector<CHeard> sent = Sent([&] { Click(row->button); }, {_CKVEVT_ADD_DIVISION_});
    ASSERT_EQ(sent.size(), 1u);
    // The payload is the receiving unit, the division and six fixed bytes, 18 in all. With the 14
    // bytes that Block puts in front, the whole request is compared as 32 bytes.
    std::vector<uint8_t> payload = IdBytes(paras->GetId());
    for (uint8_t v : IdBytes(movedId))
        payload.push_back(v);
    for (uint8_t v : {0, 0, 0xFF, 0xFF, 0xFF, 0xFF})
        payload.push_back(v);
    EXPECT_EQ(sent[0].data, Block(_CKVEVT_ADD_DIVISION_, human->GetId(), payload));
    EXPECT_EQ(moved->unit, paras);
    EXPECT_EQ(reorg->first_list->GetCount(), 1);
    EXPECT_EQ(reorg->second_list->GetCount(), 2);
    EXPECT_EQ(human->sidebar_page, 7u);

    // The corps' own division goes back too: the corps is empty and merges into the army when
    // the page is left, the fullest land unit of its stack.
    std::vector<std::string> back = Divisions(reorg->second_list);
    // The second list now holds the moved division and the corps' own one. The id tells them
    // apart, and the break is needed because the click rebuilds the list being walked, which
    // leaves n without a usable successor.
    for (auto* n = reorg->second_list->head; n; n = n->next) {
        auto* r = static_cast<CReorganisationRow*>(n->value);
        if (r->GetDivision() && r->GetDivision()->GetId() != movedId) {
            Click(r->button);
            break;
        }
    }
    EXPECT_EQ(paras->GetDivisionCount(), 1);
    // The walk starts again from the new head and clicks a single row. The counts of army and
    // corps go from 2 and 1 to 1 and 2, then 2 and 1, and end at 3 and 0.
    for (auto* n = reorg->second_list->head; n; n = n->next) {
        auto* r = static_cast<CReorganisationRow*>(n->value);
        Click(r->button);
        break;
    }
    ASSERT_EQ(paras->GetDivisionCount(), 0);
    EXPECT_TRUE(reorg->second_list->IsEmpty());
    // The id is copied while the corps still exists, since leaving the page merges it away and the
    // pointer can no longer be relied on.
    const CObjectId parasId = paras->GetId();
    // Both request types are listened for, so a disband sent in place of the merge, or along with
    // it, would fail the checks on count and type.
    const std::vector<CHeard> merge = Sent([&] { human->ShowSidebarWindow(0); }, {_CKVEVT_REQUEST_MERGE_,
                                                                             _CKVEVT_REQUEST_DISBAND_UNIT_});
    ASSERT_EQ(merge.size(), 1u);
    EXPECT_EQ(merge[0].Type(), _CKVEVT_REQUEST_MERGE_);
    // The surviving unit comes first in the payload and the absorbed one second. Swapping them
    // would dissolve the army into the empty corps.
    EXPECT_EQ(merge[0].Id(14), army->GetId());
    EXPECT_EQ(merge[0].Id(20), parasId);
    Turns(2);
    EXPECT_EQ(Named(human, "Parachute Corps"), nullptr);
    EXPECT_EQ(army->GetDivisionCount(), 3);
}

TEST_F(UnitGroupPagesTest, MergeReselectsTheSurvivorAndRefusalsFollowTheSelection)
{
    StartAsU00();
    CUnit* guard = Named(human, "Prussian Guard");
    ASSERT_NE(guard, nullptr);
    // The second case below is about units in different provinces, so it would prove nothing if
    // the guard stood with the army.
    ASSERT_NE(guard->province, army->province);
    // One selection with the state expected of its page: whether each button is enabled, and how
    // many province headings the list shows.
    struct Case {
        const char* what;
        std::vector<CUnit*> units;
        bool merge, reorganise;
        int32_t groups;
    };
    const Case cases[] = {
        {"two in one province", {army, paras}, true, true, 1},
        {"across provinces", {army, guard}, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(human, c.units);
        auto* page = dynamic_cast<CMultipleUnitsWindow*>(ShownPage(human));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(!page->merge_button->disabled, c.merge);
        EXPECT_EQ(!page->reorganise_button->disabled, c.reorganise);
        int32_t groups = 0, spacers = 0;
        for (auto* n = page->list->head; n; n = n->next) {
            groups += dynamic_cast<CProvinceGroupRow*>(n->value) ? 1 : 0;
            if (auto* s = dynamic_cast<CSpacerRow*>(n->value)) {
                ++spacers;
                EXPECT_EQ(s->GetHeight(), 10);
            }
        }
        EXPECT_EQ(groups, c.groups);
        // Spacers stand between groups, not after each one: one province gives one heading and no
        // spacer, two give two headings and one spacer.
        EXPECT_EQ(spacers, c.groups - 1);
        // The tooltip names the reason of a disabled button.
        const char* tip = page->GetTooltipText1(page->reorganise_button->x + 16, page->reorganise_button->y + 16);
        ASSERT_NE(tip, nullptr);
        EXPECT_STREQ(tip, TextDB.GetText(c.reorganise ? "UIW_REORG_IRO" : "UIW_REORG_DIS_IRO"));
        // A refused merge, even by its key, sends nothing and keeps the page.
        if (!c.merge) {
            EXPECT_TRUE(Sent([&] { Type('g'); }, {_CKVEVT_REQUEST_MERGE_}).empty());
            EXPECT_EQ(human->sidebar_page, 6u);
        }
    }

    // The merge key merges the corps into the army; the survivor alone is selected, on page 5.
    Select(human, {army, paras});
    // The loop left army and guard selected, so the pair is selected anew above. The id is saved
    // because the corps is gone once the key has been handled.
    const CObjectId parasId = paras->GetId();
    const std::vector<CHeard> sent = Sent([&] { Type('g'); }, {_CKVEVT_REQUEST_MERGE_});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Id(14), army->GetId());
    EXPECT_EQ(sent[0].Id(20), parasId);
    EXPECT_EQ(Named(human, "Parachute Corps"), nullptr) << "the host merged at once";
    ASSERT_EQ(human->selection.GetCount(), 1);
    EXPECT_EQ(human->selection.head->value, army);
    EXPECT_EQ(human->sidebar_page, 5u);

    // Three units: no reorganisation.
    CUnit* air = Named(human, "1st Air Fleet");
    CUnit* bombers = Named(human, "1st Bomber Wing");
    ASSERT_NE(air, nullptr);
    ASSERT_NE(bombers, nullptr);
    CUnit* transport = Named(human, "1st Air Transport Wing");
    ASSERT_NE(transport, nullptr);
    Select(human, {air, bombers, transport});
    auto* page = dynamic_cast<CMultipleUnitsWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->reorganise_button->disabled);
}

TEST_F(UnitGroupPagesTest, ConvoyBoardsEveryArmyOnThePortsFleetThenSelectsIt)
{
    StartAsU00();
    CUnit* garrison = Named(human, "Albanian Garrison");
    CUnit* guard = Named(human, "Prussian Guard");
    CUnit* fleet = Named(human, "Adriatic Transport Group");
    ASSERT_NE(garrison, nullptr);
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(fleet, nullptr);
    // The guard is moved into the garrison's province so that two armies stand at the same port,
    // which the sample world does not offer by itself.
    guard->SetLocation(garrison->province);
    Select(human, {garrison, guard});
    auto* page = dynamic_cast<CMultipleUnitsWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->ShowsConvoy());
    EXPECT_EQ(page->FindConvoyFleet(), fleet);
    EXPECT_FALSE(page->convoy_button->disabled);
    EXPECT_STREQ(page->GetTooltipText1(page->convoy_button->x + 16, page->convoy_button->y + 16),
                 TextDB.GetText("SHIPOKLOAD"));
    std::vector<CHeard> sent = Sent([&] { Click(page->convoy_button); }, {_CKVEVT_LOAD_ON_SHIP_});
    // The unit server passes each request on to the army: the requests are those to the server.
    std::erase_if(sent, [](const CHeard& h) { return h.Receiver().kind != kKindGameServer; });
    ASSERT_EQ(sent.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Each army gets its own request, garrison first and guard second as they were selected,
        // and both name the same fleet.
        EXPECT_EQ(sent[i].Id(14), (i == 0 ? garrison : guard)->GetId());
        EXPECT_EQ(sent[i].Id(20), fleet->GetId());
    }
    ASSERT_EQ(human->selection.GetCount(), 1);
    EXPECT_EQ(human->selection.head->value, fleet);
    EXPECT_EQ(human->sidebar_page, 5u);
}

TEST_F(UnitGroupPagesTest, AnAirUnitAtItsCapTakesNoDivision)
{
    StartAsU00();
    CUnit* fighters = Named(human, "1st Air Fleet");
    CUnit* bombers = Named(human, "1st Bomber Wing");
    CUnit* transports = Named(human, "1st Air Transport Wing");
    ASSERT_NE(fighters, nullptr);
    ASSERT_NE(bombers, nullptr);
    ASSERT_NE(transports, nullptr);
    // The constants are shared by the whole program, so the old cap is kept to be put back below.
    // The new cap equals the bombers' present count, which makes them exactly full: one more
    // division would exceed it.
    const int32_t cap = GameConstants.combat.integer[57];
    GameConstants.combat.integer[57] = bombers->GetDivisionCount();
    Select(human, {fighters, bombers});
    human->ShowSidebarWindow(7);
    MoveMouseTo(600, 400);
    auto* reorg = dynamic_cast<CReorganisationWindow*>(ShownPage(human));
    ASSERT_NE(reorg, nullptr);
    ASSERT_FALSE(reorg->first_list->IsEmpty());
    auto* row = static_cast<CReorganisationRow*>(reorg->first_list->head->value);
    EXPECT_TRUE(row->button->disabled) << "the bombers are at the cap";
    char expected[256];
    // The expected text is built while the lowered cap is in force, because the tooltip prints the
    // number of the moment.
    FormatText(expected, sizeof expected, TextDB.GetText("REORG_AIR_CAP_SIZE"), GameConstants.combat.integer[57]);
    const char* tip = reorg->GetTooltipText1(row->button->x + 4, row->button->y + 8);
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, expected);
    EXPECT_TRUE(Sent([&] { Click(row->button); }, {_CKVEVT_ADD_DIVISION_}).empty());
    // The other way the fighters have room: the minus sends.
    auto* back = static_cast<CReorganisationRow*>(reorg->second_list->head->value);
    // With the old cap back, the mouse move lets the page work out its buttons again. The row is
    // still the one fetched before, so this step must not rebuild the lists.
    GameConstants.combat.integer[57] = cap;
    MoveMouseTo(600, 400);
    EXPECT_FALSE(back->button->disabled);
    EXPECT_EQ(Sent([&] { Click(back->button); }, {_CKVEVT_ADD_DIVISION_}).size(), 1u);

    // A third unit selected: the page keeps the two of its last activation.
    human->SelectUnit(transports);
    // Activation takes over a pair only from a selection of two. With three selected, the ids
    // stored earlier stay as they were.
    reorg->Activate();
    EXPECT_EQ(reorg->first_id, fighters->GetId());
    EXPECT_EQ(reorg->second_id, bombers->GetId());
}

TEST_F(UnitGroupPagesTest, TheOffensiveCostsSuppliesAndOilThenStartsEachArmy)
{
    StartAsU00();
    Select(human, {army, paras});
    auto* page = dynamic_cast<CMultipleUnitsWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->offensive_button->disabled);
    const std::vector<CHeard> sent = Sent([&] { Click(page->offensive_button); },
                                          {_CKVEVT_SUPPLIES_, _CKVEVT_OIL_, _CKVEVT_START_OFFENSIVE_});
    std::vector<uint16_t> types;
    for (const CHeard& h : sent)
        types.push_back(h.Type());
    // Supplies and oil are paid once for the whole group and come first, then one start follows
    // for each of the two armies, four requests in all.
    EXPECT_EQ(types, (std::vector<uint16_t>{_CKVEVT_SUPPLIES_, _CKVEVT_OIL_, _CKVEVT_START_OFFENSIVE_,
                                            _CKVEVT_START_OFFENSIVE_}));
    MoveMouseTo(600, 400);
    EXPECT_TRUE(page->offensive_button->disabled) << "the divisions are on the offensive now";
}

// Adds what the mission tests share: opening the window on a target, asking which mission kinds it
// offers, and finding a province to attack. Units and selection come from the base fixture.
class MissionSettingsTest : public UnitGroupPagesTest {
protected:
    CMissionSettingsWindow* Open(int32_t target)
    {
        // The window opens under the mouse, as over the map's clicked target.
        MoveMouseTo(600, 400);
        // The window is stored in mission_window by hand, as its owner would hold it, so that OK
        // and Cancel can be checked by that pointer becoming null a turn later.
        human->mission_window = human->OpenMissionSettings(target);
        auto* w = dynamic_cast<CMissionSettingsWindow*>(human->mission_window);
        MoveMouseTo(600, 200);
        return w;
    }
    static bool Offers(const CMissionSettingsWindow& w, int32_t kind)
    {
        // A button's id is the number of the mission kind it stands for, so the offer can be read
        // from the group without clicking anything.
        for (auto* b = w.kind_group->buttons.children.head; b; b = b->next)
            if (static_cast<CButton*>(b->value)->id == kind)
                return true;
        return false;
    }
    /** A neighbour of both units' province that the army may attack. */
    int32_t AttackTarget() const
    {
        const CProvince* here = GetProvince(army->province);
        // Province numbers are tried from 1 upwards and the lowest match is returned, which leaves
        // 0 free to mean that no target was found. Callers must check for it. Only the army is
        // tested, with mission kind 1, the attack.
        for (int32_t id = 1; id < GetProvinceCount(); ++id)
            if (here->HasNeighbour(id) && CheckMissionOrder(army, 1, id))
                return id;
        return 0;
    }
};

TEST_F(MissionSettingsTest, ACtrlRightClickOnTheMapAsksForTheMission)
{
    StartAsU00();
    Select(human, {army, paras});
    const CProvince* here = GetProvince(army->province);
    // The screen position of the target depends on the view, so the map is centred and given two
    // turns to settle before the position is asked for.
    CenterMapView(here->center_position[0], here->center_position[1]);
    InvalidateMap();
    Turns(2);
    const CProvince* target = GetProvince(6);
    ASSERT_TRUE(here->HasNeighbour(6));
    CPoint at{};
    ASSERT_TRUE(MapToScreenPosition(target->center_position[0], target->center_position[1], &at));
    // The script carries mouse events only, so the Ctrl state is set directly. It has to be
    // cleared again afterwards, or later input would count as Ctrl clicks.
    CtrlDown = 1;
    PlayInput("0 move " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n1 down right\n2 up right\n", 5);
    CtrlDown = 0;
    auto* w = dynamic_cast<CMissionSettingsWindow*>(human->mission_window);
    ASSERT_NE(w, nullptr) << "the map order opened the settings window";
    EXPECT_EQ(w->target, 6);
    EXPECT_GT(w->kind_group->GetButtonCount(), 0);
}

TEST_F(MissionSettingsTest, TheDateNeverFallsBelowTodayAndTheRunKeepsIt)
{
    StartAsU00();
    Select(human, {army, paras});
    const int32_t target = AttackTarget();
    ASSERT_NE(target, 0);
    CMissionSettingsWindow* w = Open(target);
    ASSERT_NE(w, nullptr);
    const CGameDate today = Today();
    // This is a reference to the date shared by all mission windows, so clicks show up in it
    // directly. It is set to today because an earlier window may have left another date behind.
    CGameDate& chosen = CMissionSettingsWindow::ChosenDate();
    chosen = today;
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each of the four steps back would fall below today, so the date does not move, and all
        // four buttons stay disabled and not just the one clicked.
        Click(w->minus[i]);
        EXPECT_EQ(chosen.TotalHours(), today.TotalHours()) << "held at the floor";
        for (CButton* m : w->minus)
            EXPECT_TRUE(m->disabled);
    }
    Click(w->plus[1]);
    CGameDate tomorrow = today;
    tomorrow.AddDays(1);
    EXPECT_EQ(chosen.TotalHours(), tomorrow.TotalHours());
    // Index 0 steps hours and index 1 days. From one day ahead, an hour more gives 25 hours, and a
    // day less leaves 1 hour after today, still above the floor.
    Click(w->plus[0]);
    Click(w->minus[1]);
    CGameDate later = today;
    later.AddHours(1);
    EXPECT_EQ(chosen.TotalHours(), later.TotalHours());
    ExpectWindowFrame("windows-mission-settings.png", qvtest::Kept{w->x, w->y, w->width + 1, w->height + 1});
    // The backdrop lies in the window's frame: the kind list's light band at its top left.
    EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(w->x + 100, w->y + 60), RgbToPixel16(196, 186, 152));
    Click(w->cancel_button);
    Turns(1);
    EXPECT_EQ(human->mission_window, nullptr) << "Cancel closes the window";
    // The next window starts from the date chosen before.
    CMissionSettingsWindow* again = Open(target);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CMissionSettingsWindow::ChosenDate().TotalHours(), later.TotalHours());
}

TEST_F(MissionSettingsTest, SynchronisedAttackSendsEveryUnitItsArrivalDate)
{
    StartAsU00();
    Select(human, {army, paras});
    const int32_t target = AttackTarget();
    ASSERT_NE(target, 0);
    CMissionSettingsWindow* w = Open(target);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Offers(*w, 1));
    w->kind_group->Select(1);
    MoveMouseTo(600, 400);
    ASSERT_TRUE(w->ShowsSyncBox()) << "two adjacent units attacking";
    EXPECT_FALSE(Offers(*w, 0)) << "no unit on the target has a mission";
    Click(w->sync_box);
    ASSERT_TRUE(w->sync_box->IsDown());
    for (CButton* b : w->plus)
        EXPECT_TRUE(b->disabled) << "the date is held while synchronising";
    // A copy, not a reference, so the expected dates stay fixed whatever the OK click does to the
    // shared one.
    const CGameDate chosen = CMissionSettingsWindow::ChosenDate();
    CGameDate sync = chosen;
    // The common arrival lies behind the chosen date by the slowest unit's travel time multiplied
    // by a game constant and rounded to whole hours. A product of 2.5 rounds half to even and adds
    // 2 hours.
    sync.AddHours(RoundHalfEven(double(float(w->GetLongestTravelTime()) * GameConstants.combat.value[202])));
    const std::vector<CHeard> sent = Sent([&] { Click(w->ok_button); }, {_CKVEVT_UNITMOVEDATE_, _CKVEVT_SET_MISSION_});
    // The missions' own steps bring the unit server's dates first; the window's come after them.
    std::vector<CHeard> dates, missions;
    for (const CHeard& h : sent)
        (h.Type() == _CKVEVT_UNITMOVEDATE_ ? dates : missions).push_back(h);
    ASSERT_EQ(missions.size(), 2u);
    ASSERT_GE(dates.size(), 2u);
    // Only the last two dates are the window's own. With five recorded, the first three are
    // dropped. The size check above must come first, since end() - 2 needs at least two elements.
    dates.erase(dates.begin(), dates.end() - 2);
    for (size_t i = 0; i < 2; ++i) {
        CUnit* unit = i == 0 ? army : paras;
        // Twelve bytes follow the header: the chosen date, then the common arrival date. Both
        // units get the same pair, and only the receiver differs.
        std::vector<uint8_t> payload = DateBytes(chosen);
        for (uint8_t v : DateBytes(sync))
            payload.push_back(v);
        EXPECT_EQ(dates[i].data, Block(_CKVEVT_UNITMOVEDATE_, unit->GetId(), payload));
        // In a mission request the kind is at byte 14, the target province at 16 and the unit's id
        // at 18. The threshold is at 24 and the flag at 54.
        EXPECT_EQ(missions[i].Id(18), unit->GetId());
        EXPECT_EQ(missions[i].U16(14), 1);
        EXPECT_EQ(missions[i].U8(54), 0) << "the last flag of a synchronised order";
    }
    Turns(1);
    EXPECT_EQ(human->mission_window, nullptr) << "OK closes the window";
}

TEST_F(MissionSettingsTest, PlannedDefenceKeepsItsThresholdAboveTheFloorForTheRun)
{
    StartAsU00();
    Select(human, {army, paras});
    // Saved before the window opens, so that a location left cleared by the path search would be
    // noticed.
    const uint32_t here = army->province;
    const int32_t target = AttackTarget();
    ASSERT_NE(target, 0);
    CMissionSettingsWindow* w = Open(target);
    ASSERT_NE(w, nullptr);
    // The path search cleared each unit's location for a moment; it is back.
    EXPECT_EQ(army->province, here);
    EXPECT_EQ(paras->province, here);
    ASSERT_TRUE(Offers(*w, 8));
    w->kind_group->Select(8);
    // The value is written straight into the slider, below what the window accepts. The following
    // mouse move makes the window correct it, from 0.01 to 0.05, before OK reads it.
    w->threshold_slider->value = 0.01f;
    MoveMouseTo(600, 210);
    EXPECT_FLOAT_EQ(w->threshold_slider->value, 0.05f) << "raised to the floor";
    const std::vector<CHeard> sent = Sent([&] { Click(w->ok_button); }, {_CKVEVT_SET_MISSION_});
    ASSERT_EQ(sent.size(), 2u);
    for (const CHeard& h : sent) {
        EXPECT_EQ(h.U16(14), 8);
        EXPECT_FLOAT_EQ(h.F32(24), 0.05f);
        // The same byte is 0 in a synchronised attack; an order without synchronising carries 1.
        EXPECT_EQ(h.U8(54), 1);
    }
    EXPECT_FLOAT_EQ(CMissionSettingsWindow::Threshold(), 0.05f);
    Turns(1);
    CMissionSettingsWindow* again = Open(target);
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->threshold_slider->value, 0.05f) << "the next window starts from it";
}

TEST_F(MissionSettingsTest, NoMissionIsOfferedOnlyWhereASelectedUnitHasOne)
{
    StartAsU00();
    Select(human, {army, paras});
    const int32_t here = int32_t(army->province);
    CMissionSettingsWindow* w = Open(here);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Offers(*w, 0));
    Click(w->cancel_button);
    Turns(1);
    // The mission is set directly on one unit of the two, which is enough for kind 0 to be
    // offered. The window is opened afresh after the change.
    paras->mission.type = 1;
    w = Open(here);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Offers(*w, 0));
    // With nothing else offered, OK orders an attack on each unit's own ground.
    w->kind_group->Select(0);
    MoveMouseTo(600, 400);
    const std::vector<CHeard> sent = Sent([&] { Click(w->ok_button); }, {_CKVEVT_SET_MISSION_});
    // The number of requests is left open here, but an empty list would let the loop below pass
    // without checking anything.
    ASSERT_FALSE(sent.empty());
    for (const CHeard& h : sent) {
        EXPECT_EQ(h.U16(14), 1);
        EXPECT_EQ(h.U16(16), here);
    }
}

}  // namespace
