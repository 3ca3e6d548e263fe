// The unit page, its plates and the leader page: the plates' rules as a table, then the sample
// world reached from the army list: the division order, navigation, the rename on leaving, the
// reorganise button on the host and on a client, the leader page's sort, promotion and toggles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/MapSprite.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "support/Heard.h"
#include "support/NetworkIntake.h"
#include "support/SentMessages.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/InputState.h"
#include "ui/input/DropDown.h"
#include "ui/input/EditBox.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/LeaderWindow.h"
#include "windows/units/PopupMenu.h"
#include "windows/units/ReorganisationWindow.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitInfoWindow.h"
#include "windows/units/UnitListWindows.h"
#include "windows/units/UnitPlates.h"
#include "windows/units/UnitRow.h"

namespace {

using qvtest::CHeard;

// The route observer and the scheduler's walk are given plain functions, which cannot capture
// anything, so what they collect is kept at file level. SentBy clears both vectors before each
// use.
std::vector<CHeard> Routed;
// Holds the scheduler's own event pointers. They are compared by address, and the new ones are
// read straight after the second walk, before anything else can run.
std::vector<const CKVEvent*> Queued;

// Events for the system receiver are dropped here, and SentBy drops them from the queue as well,
// so the tests see only what is addressed to game objects.
void KeepRouted(const CKVEvent& event)
{
    if (event.GetReceiver() != kSystemReceiverId)
        Routed.push_back(qvtest::HeardOf("routed", event));
}
void KeepQueued(CKVEvent* event) { Queued.push_back(event); }

/** What the player's machine sends while `act` runs: routed at once or queued. */
template <typename Act>
std::vector<CHeard> SentBy(Act act, bool asClient)
{
    qvtest::CSentMessagesSession client;
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    if (asClient)
        DirectPlaySession = &client;
    Queued.clear();
    Scheduler.ForEach(KeepQueued);
    // The queue may already hold events, so its contents are noted before the action. Afterwards
    // an event counts as sent only if its pointer is not among these.
    const std::vector<const CKVEvent*> before = Queued;
    Routed.clear();
    RouteObserver = KeepRouted;
    act();
    RouteObserver = nullptr;
    DirectPlaySession = saved;
    // The result lists the routed events first and the newly queued ones after them, whatever
    // order they were sent in. Tests should therefore pick events by type and not rely on the
    // order between the two groups.
    std::vector<CHeard> sent = Routed;
    Queued.clear();
    Scheduler.ForEach(KeepQueued);
    for (const CKVEvent* e : Queued)
        if (std::find(before.begin(), before.end(), e) == before.end() && e->GetReceiver() != kSystemReceiverId)
            sent.push_back(qvtest::HeardOf("queued", *e));
    return sent;
}

// Keeps the order of the input and returns copies, so the result stays valid after the next SentBy
// call clears the shared vectors.
std::vector<CHeard> OfType(const std::vector<CHeard>& all, uint16_t type)
{
    std::vector<CHeard> out;
    for (const CHeard& h : all)
        if (h.Type() == type)
            out.push_back(h);
    return out;
}

TEST(UnitPlatesTest, BarsStarsStrengthAndTheBattlePlatesRules)
{
    // value x 0.26 in single precision, truncated, within 0..25.
    const std::pair<double, int32_t> bars[] = {{100.0, 25}, {90.0, 23}, {3.9, 1}, {0.0, 0}, {-5.0, 0}};
    // For example 90 x 0.26 is 23.4 and gives frame 23, while 100 gives 26 and is held at 25.
    // Values below zero stay at frame 0.
    for (const auto& [value, frame] : bars)
        EXPECT_EQ(UnitBarFrame(value), frame) << value;
    // trunc(trunc(experience x 0.1f) x 0.5)
    const std::pair<float, int32_t> stars[] = {{19.0f, 0}, {20.0f, 1}, {70.0f, 3}, {99.9f, 4}, {100.0f, 5}, {0.0f, 0}};
    // The two truncations matter: 99.9 becomes 9 and then 4.5, so 4 stars, and 19 becomes 1 and
    // then 0.5, so none. A star takes 20 points of experience.
    for (const auto& [experience, n] : stars)
        EXPECT_EQ(PlateExperienceStars(experience), n) << experience;

    const std::string strength = TextDB.GetText("UIW_STRENGTH");
    char text[256];
    FormatPlateStrength(87.0f, 90.0f, text, sizeof text);
    EXPECT_EQ(std::string(text), strength + " : 87/90");
    FormatPlateStrength(64.0f, 100.0f, text, sizeof text);
    EXPECT_EQ(std::string(text), strength + " : 64") << "no maximum for a full establishment of 100";

    char expected[256];
    // The balance is the attacker's share. At 0.5 the attacker's text shows 50; at 0.25 the
    // defender's text shows the rest, (1 - 0.25) x 100 = 75.
    FormatBattleProgress(0.5, text, sizeof text);
    FormatText(expected, sizeof expected, TextDB.GetText("BATTLE_APROGRESS"), 50.0);
    EXPECT_STREQ(text, expected) << "a balance of one half is the attacker's";
    FormatBattleProgress(0.25, text, sizeof text);
    FormatText(expected, sizeof expected, TextDB.GetText("BATTLE_DPROGRESS"), 75.0);
    EXPECT_STREQ(text, expected);

    // The frame is compared only when an icon is expected, so the 0 in the rows without one is
    // just a filler.
    struct Mission {
        int32_t battleKind, missionKind;
        bool icon;
        int32_t frame;
    };
    // The battle kind decides first: kinds 1 to 3 show no icon even for mission 12, which gives
    // frame 2 under kind 4. Within kind 4 the mission -1 still shows frame 0, but mission 25 shows
    // nothing.
    const Mission missions[] = {
        {4, 12, true, 2}, {5, 10, true, 0}, {6, 21, true, 11}, {4, 25, false, 0}, {4, -1, true, 0},
        {7, 0, true, 7},  {8, 0, true, 4},  {1, 12, false, 0}, {2, 12, false, 0}, {3, 12, false, 0},
    };
    for (const Mission& m : missions) {
        // Starts outside the expected frames, so a call that reports an icon without writing its
        // frame fails the comparison.
        int32_t frame = -9;
        EXPECT_EQ(BattleMissionFrame(m.battleKind, m.missionKind, frame), m.icon) << m.battleKind << "/" << m.missionKind;
        if (m.icon) {
            EXPECT_EQ(frame, m.frame) << m.battleKind << "/" << m.missionKind;
        }
    }
    // No battle behind a plate: nothing drawn, no tooltip, kind 4712 all the same.
    CBattlePlate gone(nullptr);
    EXPECT_EQ(gone.GetKind(), 4712);
    EXPECT_NE(gone.GetKind(), CUnitRow::kKind);
    EXPECT_EQ(gone.GetBattle(), nullptr);
    EXPECT_EQ(gone.GetTooltipText1(gone.x + 110, gone.y + 40), nullptr);
    EXPECT_EQ(gone.Draw(0), 0);
}

// The five leaders are chosen for their ties: two of rank 1, two of rank 2 and three of skill 3.
// Each sort starts again from the creation order, so the order among equals shows whether the sort
// is stable.
TEST(LeaderSortTest, RankSkillAndNameKeysAreStrictAndStable)
{
    // The leaders are created on the heap and belong to the test, which deletes them through the
    // first vector. The sorted vectors only hold copies of the pointers.
    auto make = [](const char* name, int32_t rank, int32_t skill) {
        auto* l = new CLeader();
        l->name = name;
        l->rank = rank;
        l->skill = skill;
        return l;
    };
    std::vector<CLeader*> owned = {make("bertram", 2, 3), make("Adler", 1, 3), make("carsten", 2, 5),
                                   make("Brandt", 1, 3),  make("anders", 3, 1)};
    auto names = [](const std::vector<CLeader*>& v) {
        std::string s;
        for (const CLeader* l : v)
            s += l->name + " ";
        return s;
    };
    std::vector<CLeader*> v = owned;
    SortLeaders(v, 0);
    // Adler and Brandt share rank 1 and bertram and carsten rank 2; each pair must keep its
    // creation order.
    EXPECT_EQ(names(v), "Adler Brandt bertram carsten anders ") << "rank up, list order among equals";
    v = owned;
    SortLeaders(v, 1);
    // Only the two ends are checked. carsten has the highest skill, 5, and anders the lowest, 1;
    // the three in between are equal at 3.
    EXPECT_EQ(names(v).substr(0, 8), "carsten ") << "skill down";
    EXPECT_EQ(names(v).back(), ' ');
    EXPECT_EQ(v.back()->name, "anders");
    v = owned;
    SortLeaders(v, 2);
    // With upper and lower case compared as they stand, Adler and Brandt would both come before
    // anders. The expected order mixes them.
    EXPECT_EQ(names(v), "Adler anders bertram Brandt carsten ") << "letters folded";
    // The categories are converted, not copied: the page's 1 is air, a leader's 1 is navy.
    const std::pair<int32_t, int32_t> categories[] = {{0, 0}, {1, 2}, {2, 1}};
    // Both directions are checked for every category, so the two conversions must stay each
    // other's inverse: leader 1 becomes page 2, and page 2 becomes leader 1 again.
    for (const auto& [leader, page] : categories) {
        EXPECT_EQ(LeaderPageCategoryOf(leader), page);
        EXPECT_EQ(LeaderCategoryOfPage(page), leader);
    }
    for (CLeader* l : owned)
        delete l;
}

class UnitPageTest : public qvtest::WindowsFixture {
protected:
    /** The army list's first own army clicked: page 5 shows it. */
    CUnitInfoWindow* OpenFirstArmy(CHumanCountry* human)
    {
        // Goes the player's way: list button, first unit row, unit page. Rows without a unit or
        // owned by another country are passed over, since the list can also hold units under the
        // player's military control. The result is null when the list or the unit page is not what
        // is shown, so callers assert on it.
        ClickInterfaceButton(human, BUTTON_VIEW_ARMY);
        MoveMouseTo(100, 700);
        Turns(1);
        auto* list = dynamic_cast<CUnitListWindow*>(ShownPage(human));
        if (!list)
            return nullptr;
        for (auto* n = list->list->head; n; n = n->next)
            if (auto* row = dynamic_cast<CUnitRow*>(n->value); row && row->GetUnit() && row->GetUnit()->GetOwner() == human) {
                ClickAt(row->x + 120, row->y + 8, true);
                break;
            }
        MoveMouseTo(600, 700);
        Turns(1);
        return dynamic_cast<CUnitInfoWindow*>(ShownPage(human));
    }
    /** The sample's 1st Army shown on page 5 as U00 (human: the player); its first plate. */
    CUnitPlate* FirstArmysFirstPlate(CHumanCountry*& human)
    {
        // Finds the army by its object id and selects it directly, without going through the list.
        // The human country is handed back through the reference, while a missing army, page or
        // plate gives null.
        human = StartSampleAs("U00");
        auto* army = human ? dynamic_cast<CUnit*>(FindDynamicObject(CObjectId{4712, 1001})) : nullptr;
        if (!army)
            return nullptr;
        // The page takes its unit from the selection, so the old selection is cleared and the army
        // selected before page 5 is opened.
        human->DeselectAll();
        human->SelectUnit(army);
        human->ShowSidebarWindow(5);
        MoveMouseTo(600, 700);
        Turns(1);
        auto* page = dynamic_cast<CUnitInfoWindow*>(ShownPage(human));
        return page && page->plates->head ? dynamic_cast<CUnitPlate*>(page->plates->head->value) : nullptr;
    }
    static std::vector<CDivision*> PlateDivisions(const CUnitInfoWindow& page)
    {
        std::vector<CDivision*> out;
        for (auto* n = page.plates->head; n; n = n->next)
            if (auto* plate = dynamic_cast<CUnitPlate*>(n->value))
                out.push_back(plate->GetDivision());
        return out;
    }
    // Clicks the middle of the button from its current position and size, so a button that moves
    // needs no change in the tests.
    void ClickButton(CButton* b) { ClickAt(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, true); }
    /** The drawn frame's pixel against a colour of the generated pictures. */
    static void ExpectPixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, const char* what)
    {
        // The back buffer holds 16-bit pixels. The expected colour goes through the same
        // reduction, so the comparison does not fail on bits the format cannot hold.
        EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(x, y), RgbToPixel16(r, g, b)) << what << " at " << x << "," << y;
    }
};

TEST_F(UnitPageTest, PlatesInTypeOrderNavigationWrapsAndTheNameIsSentOnLeaving)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitInfoWindow* page = OpenFirstArmy(human);
    ASSERT_NE(page, nullptr) << "one selected army shows page 5";
    CUnit* unit = page->GetUnit();
    ASSERT_NE(unit, nullptr);
    ASSERT_GE(unit->divisions.GetCount(), 1);
    ExpectWindowFrame("windows-unit-page.png");
    // The first division's plate at (16, 280), its face beside the name; the page's ground above.
    ExpectPixel(16 + 150, 280 + 8, 196, 186, 140, "division plate");
    ExpectPixel(200, 116, 214, 204, 170, "unit background");

    // The plates follow the interface order of types, higher models first, stable among equals.
    std::vector<CDivision*> original;
    for (auto* n = unit->divisions.head; n; n = n->next)
        original.push_back(n->value);
    // Two made-up divisions are hung behind the real ones, one with a higher model and one equal
    // to the first. The higher model has to move ahead of the first division although it was added
    // later, and the equal one has to stay behind it.
    CDivision* first = original.front();
    auto* twin = new CLandDivision();
    twin->type = first->type;
    twin->base_type = first->base_type;
    twin->model = uint8_t(first->model + 1);
    twin->name = "Twin";
    auto* same = new CLandDivision();
    same->type = first->type;
    same->base_type = first->base_type;
    same->model = first->model;
    same->name = "Same";
    unit->divisions.AddTail(twin);
    unit->divisions.AddTail(same);
    const std::vector<CDivision*> ordered = OrderDivisionsForPlates(*unit);
    ASSERT_EQ(ordered.size(), original.size() + 2);
    // Gives the position in the ordered result. A division missing from it would get the vector's
    // size as its position.
    auto at = [&](CDivision* d) { return std::find(ordered.begin(), ordered.end(), d) - ordered.begin(); };
    EXPECT_LT(at(twin), at(first)) << "the higher model first";
    EXPECT_LT(at(first), at(same)) << "equal models keep the unit's order";
    // The rank of a type is its place in the interface's sorted table. A type that is not in the
    // table gets 999 and so counts as coming after those that are.
    auto rankOf = [](int32_t type) {
        for (int32_t i = 0; i < DivisionTypeCount; ++i)
            if (UiSortedDivisionTypes[i] == type)
                return i;
        return 999;
    };
    for (size_t i = 1; i < ordered.size(); ++i)
        EXPECT_LE(rankOf(ordered[i - 1]->type), rankOf(ordered[i]->type));
    // The extra divisions must leave the unit before they are deleted, or its list would keep
    // pointers to freed objects.
    unit->divisions.Remove(twin);
    unit->divisions.Remove(same);
    delete twin;
    delete same;

    // Forward from the last unit wraps to the first; back from the first wraps to the last.
    CUnit* firstOwn = human->units.head->value;
    CUnit* lastOwn = human->units.tail->value;
    // With a single unit the wrap-around checks below would hold whatever the page did, so the
    // test demands at least two.
    ASSERT_NE(firstOwn, lastOwn);
    human->DeselectAll();
    human->SelectUnit(lastOwn);
    human->ShowSidebarWindow(5);
    page->OnForward();
    EXPECT_EQ(page->GetUnit(), firstOwn);
    page->OnBack();
    EXPECT_EQ(page->GetUnit(), lastOwn);
    // Not while the name is being edited.
    page->name_box->focused = 1;
    EXPECT_TRUE(page->IsNavigationLocked());
    // The locked page reports the event as not handled and keeps its unit. The focus is set by
    // hand here and must be cleared again before the rename steps below use the name box.
    EXPECT_EQ(page->HandleNavigation(nullptr), 0);
    EXPECT_EQ(page->GetUnit(), lastOwn);
    page->name_box->focused = 0;

    // A changed name is queued for the owner when the page is left; an unchanged one is not.
    const std::string name = lastOwn->GetName();
    // Leaving for page 12 is what makes the page compare the name box with the unit's name. The
    // first time nothing was typed, so no event may appear.
    std::vector<CHeard> sent = SentBy([&] { human->ShowSidebarWindow(12); }, false);
    EXPECT_TRUE(OfType(sent, _CKVEVT_RENAME_OBJECT_).empty()) << "same name, no rename";
    human->SelectUnit(lastOwn);
    human->ShowSidebarWindow(5);
    page->name_box->SetText("Northern Guard");
    sent = SentBy([&] { human->ShowSidebarWindow(12); }, false);
    const std::vector<CHeard> renames = OfType(sent, _CKVEVT_RENAME_OBJECT_);
    ASSERT_EQ(renames.size(), 1u);
    const CHeard& r = renames.front();
    // The event is laid out as the unit's id at bytes 14 and 16 and the name from byte 20 to the
    // end. That leaves 64 bytes for the text, and the last one, byte 83, has to be the terminator.
    EXPECT_EQ(r.data.size(), 84u);
    EXPECT_EQ(r.Receiver(), human->GetId()) << "to the owner";
    EXPECT_EQ(CObjectId(r.U16(14), r.U32(16)), lastOwn->GetId());
    EXPECT_STREQ(reinterpret_cast<const char*>(&r.data[20]), "Northern Guard");
    EXPECT_EQ(r.data[83], 0);
    // The rename is carried out when the queued event is delivered, not when the page is left, so
    // a few turns run before the unit's name is read.
    Turns(3);
    EXPECT_STREQ(lastOwn->GetName(), "Northern Guard") << "the owner renamed it";
    EXPECT_NE(name, lastOwn->GetName());
}

TEST_F(UnitPageTest, ReorganiseOnTheHostOpensTheTwoUnitsAndOnAClientWaits)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitInfoWindow* page = OpenFirstArmy(human);
    ASSERT_NE(page, nullptr);
    // An own army of two or more divisions standing in a province.
    CUnit* unit = nullptr;
    // The loop ends at the first match. Two divisions are the least that lets one be moved out
    // while the old unit keeps one.
    for (auto* n = human->units.head; n && !unit; n = n->next)
        if (n->value->IsLandUnit() && n->value->divisions.GetCount() >= 2 && n->value->province != 0)
            unit = n->value;
    ASSERT_NE(unit, nullptr) << "the sample has an army to split";
    human->DeselectAll();
    human->SelectUnit(unit);
    human->ShowSidebarWindow(5);
    MoveMouseTo(600, 700);
    ASSERT_EQ(page->GetUnit(), unit);
    ASSERT_FALSE(page->reorganise_button->disabled);

    // A client sends the create event and stays on page 5 with the old unit.
    std::vector<CHeard> sent = SentBy([&] { ClickButton(page->reorganise_button); }, true);
    // The session swapped in by SentBy is not the host, so the create event is sent but no unit
    // appears here. The page therefore has to stay as it was.
    std::vector<CHeard> creates = OfType(sent, _CKVEVT_CREATE_ARMY_);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(human->sidebar_page, 5u);
    EXPECT_EQ(page->GetUnit(), unit);
    // The event carries the province at byte 14, an empty id at 18, the new unit's id at 24,
    // another empty id at 30 and the name from 36. The sender chooses the new id, and the steps
    // below use it to find the unit.
    const CHeard& c = creates.front();
    EXPECT_EQ(c.data.size(), 100u);
    EXPECT_EQ(c.Receiver(), unit->GetOwner()->GetId());
    EXPECT_EQ(c.U32(14), unit->province);
    EXPECT_TRUE(CObjectId(c.U16(18), c.U32(20)).IsNull());
    EXPECT_FALSE(CObjectId(c.U16(24), c.U32(26)).IsNull()) << "a fresh dynamic id";
    EXPECT_TRUE(CObjectId(c.U16(30), c.U32(32)).IsNull());
    EXPECT_EQ(c.data[36], 0) << "an empty name";

    // The host runs it inside the send: page 7 with the unit and the new empty one, at once.
    const CButton* reorg = page->reorganise_button;
    // The click is written as an input script with the move, the press and the release as steps 0,
    // 1 and 2. Three steps are then played inside SentBy, so whatever the click sets off is heard.
    const std::string click = "0 move " + std::to_string(reorg->x + reorg->GetWidth() / 2) + " " +
                              std::to_string(reorg->y + reorg->GetHeight() / 2) + "\n1 down left\n2 up left\n";
    // Selects the old unit, opens page 5 and clicks the button as the host. It returns the new
    // unit's id, read from the create event, or an empty id unless exactly one such event was
    // heard.
    const auto reorganise = [&] {
        human->DeselectAll();
        human->SelectUnit(unit);
        human->ShowSidebarWindow(5);
        MoveMouseTo(600, 700);
        const std::vector<CHeard> made = OfType(SentBy([&] { PlayInput(click, 3); }, false), _CKVEVT_CREATE_ARMY_);
        return made.size() == 1u ? CObjectId(made.front().U16(24), made.front().U32(26)) : CObjectId();
    };
    // Looks the unit up again by id instead of trusting an old pointer. A unit already marked for
    // deletion can still be found in the registry, so the mark is checked too and counts as gone.
    const auto live = [](const CObjectId& id) {
        auto* u = dynamic_cast<CUnit*>(FindDynamicObject(id));
        return u && !u->deleting ? u : nullptr;
    };
    const CObjectId made = reorganise();
    ASSERT_FALSE(made.IsNull());
    // The new empty unit stands in the stack of its kind and lives while page 7 is open.
    ASSERT_EQ(human->sidebar_page, 7u);
    // The order of the pair matters: the first selected unit fills the page's first list and the
    // second one fills the other.
    ASSERT_EQ(human->selection.GetCount(), 2);
    EXPECT_EQ(human->selection.head->value, unit);
    CUnit* fresh = live(made);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(human->selection.head->next->value, fresh);
    Turns(2);
    ASSERT_EQ(live(made), fresh) << "not disbanded by the stacking rule";
    auto* pair = dynamic_cast<CReorganisationWindow*>(ShownPage(human));
    ASSERT_NE(pair, nullptr);
    ASSERT_GE(pair->first_list->GetCount(), 2);
    // Noted so that the moves can be checked as a transfer: after the first click the new unit has
    // 1 division and the old one has one fewer, and after the second click the old count is back.
    const int32_t had = unit->GetDivisionCount();
    // A row's button moves its division into the other unit of the pair.
    ClickButton(static_cast<CReorganisationRow*>(pair->first_list->head->value)->button);
    Turns(2);
    EXPECT_EQ(fresh->GetDivisionCount(), 1);
    EXPECT_EQ(unit->GetDivisionCount(), had - 1);
    // Left with a division, both units live.
    human->ShowSidebarWindow(0);
    // Leaving page 7 is the moment an empty new unit is removed. This one now holds a division, so
    // after the turns both units must still be there.
    Turns(2);
    EXPECT_EQ(live(made), fresh);
    EXPECT_EQ(live(unit->GetId()), unit);
    // Put back (a new pair, the old unit first) and left empty: the new unit is removed.
    human->DeselectAll();
    // Selected in this order so that the old unit is on the first list again and the new one, with
    // its single division, is on the second.
    human->SelectUnit(unit);
    human->SelectUnit(fresh);
    human->ShowSidebarWindow(7);
    MoveMouseTo(600, 700);
    pair = dynamic_cast<CReorganisationWindow*>(ShownPage(human));
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->second_list->GetCount(), 1);
    ClickButton(static_cast<CReorganisationRow*>(pair->second_list->head->value)->button);
    Turns(1);
    EXPECT_EQ(fresh->GetDivisionCount(), 0);
    EXPECT_EQ(unit->GetDivisionCount(), had);
    // The new unit is empty when the page closes this time, so the same step that spared it before
    // has to remove it.
    human->ShowSidebarWindow(0);
    Turns(2);
    EXPECT_EQ(live(made), nullptr) << "left empty";
    // The shortest way through: a second new unit is made and the page is closed without moving
    // anything. It must go as well, and the old unit must keep all its divisions.
    const CObjectId again = reorganise();
    ASSERT_FALSE(again.IsNull());
    ASSERT_NE(live(again), nullptr);
    human->ShowSidebarWindow(0);
    Turns(2);
    EXPECT_EQ(live(again), nullptr) << "left at once";
    EXPECT_EQ(unit->GetDivisionCount(), had);

    // One division or a battle disables it.
    human->DeselectAll();
    human->SelectUnit(unit);
    human->ShowSidebarWindow(5);
    CDivision* kept = unit->divisions.head->value;
    std::vector<CDivision*> moved;
    for (auto* n = unit->divisions.head->next; n; n = n->next)
        moved.push_back(n->value);
    // The divisions were gathered first, because removing them while walking the list would pull
    // the nodes from under the loop. They are only unhooked, not deleted, and adding them back at
    // the tail restores the old order behind the first one.
    for (CDivision* d : moved)
        unit->divisions.Remove(d);
    MoveMouseTo(600, 700);
    EXPECT_TRUE(page->reorganise_button->disabled) << "one division";
    for (CDivision* d : moved)
        unit->divisions.AddTail(d);
    (void)kept;
    // The battle is created on its own and hung on the unit by hand. The test therefore owns it
    // and has to take it out of the unit's list and delete it at the end.
    Combat* battle = CreateBattle(kCombatLand, unit->GetProvince(), NewDynamicId());
    ASSERT_NE(battle, nullptr);
    unit->combats.AddTail(battle);
    MoveMouseTo(600, 701);
    EXPECT_TRUE(page->reorganise_button->disabled) << "in battle";
    // One battle keeps the plates at 280; a second moves them 48 px down.
    ASSERT_EQ(page->battles->GetCount(), 1);
    EXPECT_EQ(page->plate_list_y, 280);
    Combat* second = CreateBattle(kCombatLand, unit->GetProvince(), NewDynamicId());
    unit->combats.AddTail(second);
    MoveMouseTo(600, 702);
    EXPECT_EQ(page->battles->GetCount(), 2);
    // A single battle fits above the plates without moving them; the second pushes the list from
    // 280 to 280 + 48 = 328.
    EXPECT_EQ(page->plate_list_y, 328);
    ExpectWindowFrame("windows-battle-plate.png");
    // The land battle's plate at (16, 208) and the plates 48 px lower.
    ExpectPixel(16 + 140, 208 + 28, 190, 160, 120, "battle plate");
    ExpectPixel(16 + 150, 328 + 8, 196, 186, 140, "division plate moved down");
    unit->combats.Remove(battle);
    unit->combats.Remove(second);
    // The battles have left the unit but still exist. This event lets the page rebuild its battle
    // plates without them, so that none refers to a battle once they are deleted.
    MoveMouseTo(600, 703);
    delete battle;
    delete second;
}

TEST_F(UnitPageTest, OffensiveNeedsCostPlusAHundredAndTheTooltipNamesTheFirstFault)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitInfoWindow* page = OpenFirstArmy(human);
    ASSERT_NE(page, nullptr);
    CUnit* unit = page->GetUnit();
    ASSERT_NE(unit, nullptr);
    // The costs are worked out for the current selection, which at this point is the single army
    // that OpenFirstArmy clicked.
    const float supplyCost = human->GetOffensiveSuppliesNeed(&human->selection);
    const float oilCost = human->GetOffensiveOilNeed(&human->selection);
    const float savedSupplies = human->GetStockpile(kResourceSupplies);
    const float savedOil = human->GetStockpile(kResourceOil);
    // Brings both stocks to given levels by adding the difference: from 40 to 130 it adds 90, from
    // 130 to 40 it adds -90. The mouse move afterwards gives the page an event in which it sets
    // the button anew.
    auto stocks = [&](float supplies, float oil) {
        human->AddToStockpile(kResourceSupplies, supplies - human->GetStockpile(kResourceSupplies));
        human->AddToStockpile(kResourceOil, oil - human->GetStockpile(kResourceOil));
        MoveMouseTo(600, 700);
    };
    stocks(supplyCost + 100.0f, oilCost + 100.0f);
    if (unit->IsInSupply()) {
        EXPECT_FALSE(page->offensive_button->disabled) << "cost + 100 of each is enough";
    }
    ASSERT_TRUE(unit->IsInSupply()) << "the sample's first army";
    // Enough of both: the details name the sample's quarter more supply efficiency, the length
    // and the two costs.
    EXPECT_FLOAT_EQ(GameConstants.combat.value[161], 0.25f) << "the sample's offensive bonus";
    // The expected text is built from the same constants the game reads. The bonus of 0.25 is
    // shown in per cent as 25, and the duration is taken from the constants as a whole number.
    char ready[512];
    FormatText(ready, sizeof ready, TextDB.GetText("UIW_OFFENSIVE_DELAYED_NEW"), 25.0, GameConstants.combat.integer[162],
               double(supplyCost), double(oilCost));
    EXPECT_STREQ(page->OffensiveAnalysis(), ready);
    EXPECT_NE(std::string(ready).find("25"), std::string::npos) << ready;
    // Supplies are one below the limit while oil just reaches it, so a single shortage has to be
    // enough to disable the button.
    stocks(supplyCost + 99.0f, oilCost + 100.0f);
    EXPECT_TRUE(page->offensive_button->disabled) << "below cost + 100";
    // Both short: the fuel text replaces the supplies text.
    stocks(supplyCost - 10.0f, oilCost - 20.0f);
    char expected[256];
    // The text names what is missing from the cost itself, here 20, without the extra hundred the
    // button asks for. The odd subtraction repeats the float arithmetic on the stock, so that
    // rounding cannot make the two texts differ.
    FormatText(expected, sizeof expected, TextDB.GetText("UIW_OFFENSIVE_NO_FUEL"), double(oilCost - (oilCost - 20.0f)));
    if (unit->IsInSupply() && oilCost > 0.0f) {
        EXPECT_STREQ(page->OffensiveAnalysis(), expected);
    }
    // A fleet in the selection is named before any shortfall.
    CUnit* fleet = nullptr;
    for (auto* n = human->units.head; n && !fleet; n = n->next)
        if (n->value->IsNavalUnit())
            fleet = n->value;
    ASSERT_NE(fleet, nullptr);
    // The fleet goes straight into the selection list, and the stocks are still short from the
    // step above. The text about land units must therefore win over the missing fuel. The fleet is
    // taken out again before the menu is tested.
    human->selection.AddHead(fleet);
    EXPECT_STREQ(page->OffensiveAnalysis(), TextDB.GetText("UIW_OFFENSIVE_NOT_LAND"));
    human->selection.Remove(fleet);
    stocks(savedSupplies, savedOil);

    // The map order's hook opens the army's menu on page 5 with the clicked province as target.
    const int32_t target = int32_t(unit->province);
    // The menu is chosen by the kind of the unit shown: for an army only the army menu may exist,
    // with the given province as its target.
    human->OpenUnitMissionMenu(target);
    ASSERT_NE(page->army_menu, nullptr);
    EXPECT_EQ(page->army_menu->target, target);
    EXPECT_EQ(page->navy_menu, nullptr);
    EXPECT_EQ(page->air_menu, nullptr);
    human->ShowSidebarWindow(12);
    EXPECT_EQ(page->army_menu, nullptr) << "leaving the page closes it";
}

TEST_F(UnitPageTest, UnloadPutsTroopsAshoreInAPortSelectsThemAtSeaAndIsOffInOpenSea)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitInfoWindow* page = OpenFirstArmy(human);
    ASSERT_NE(page, nullptr);
    CNavalUnit* fleet = nullptr;
    CUnit* army = page->GetUnit();
    for (auto* n = human->units.head; n && !fleet; n = n->next)
        fleet = n->value->AsNavalUnit();
    ASSERT_NE(fleet, nullptr);
    ASSERT_NE(army, nullptr);
    const uint32_t home = fleet->province;
    // The troops aboard as the page reads them; nothing is carried out on this machine (a client).
    fleet->carriedLand.AddTail(army);
    // Finds the first sea province that does or does not touch land, as asked. Water no larger
    // than kLakeArea is passed over, so a lake is not taken for the open sea. It returns 0 when
    // the map has none, and the caller then leaves that case out.
    auto findSea = [](bool coastal) -> int32_t {
        for (int32_t id = 1; id < GetProvinceCount(); ++id) {
            const CProvince* p = GetProvince(uint32_t(id));
            if (!p->IsWater() || p->area <= kLakeArea)
                continue;
            bool land = false;
            for (int32_t i = 0; i < p->GetNeighbourCount(); ++i) {
                // A neighbour record can hold an id that is no valid province, so the id is
                // checked before the province is looked up.
                const int32_t n = p->GetNeighbourRecord(i).id;
                land = land || (IsValidProvinceId(n) && !GetProvince(uint32_t(n))->IsWater());
            }
            if (land == coastal)
                return id;
        }
        return 0;
    };
    struct Case {
        const char* what;
        uint32_t province;
        bool enabled;
        size_t puts;
    };
    // The last number is how many set-in-province events the click must send. In port there is
    // one; off a coast there is none, because the troops are then only selected and wait for the
    // player's order.
    std::vector<Case> cases = {{"a port", home, true, 1}};
    if (const int32_t coast = findSea(true))
        cases.push_back({"a coastal sea zone", uint32_t(coast), true, 0});
    if (const int32_t open = findSea(false))
        cases.push_back({"open sea", uint32_t(open), false, 0});
    ASSERT_FALSE(GetProvince(home)->IsWater()) << "the sample's fleet lies in port";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fleet is put in the province by writing the field, without a voyage. Selecting it
        // and opening page 5 again makes the page judge the new place, and the home port is
        // written back at the end.
        fleet->province = c.province;
        human->DeselectAll();
        human->SelectUnit(fleet);
        human->ShowSidebarWindow(5);
        MoveMouseTo(600, 700);
        ASSERT_EQ(page->GetUnit(), fleet);
        EXPECT_EQ(page->unload_button->disabled != 0, !c.enabled);
        if (!c.enabled)
            continue;
        const CButton* b = page->unload_button;
        const std::string click = "0 move " + std::to_string(b->x + b->GetWidth() / 2) + " " +
                                  std::to_string(b->y + b->GetHeight() / 2) + "\n1 down left\n2 up left\n";
        // The click is played as a client, so the event is heard but not carried out. The army
        // stays aboard and can serve the next case too.
        const std::vector<CHeard> puts = OfType(SentBy([&] { PlayInput(click, 3); }, true), _CKVEVT_SET_IN_PROVINCE_);
        ASSERT_EQ(puts.size(), c.puts);
        if (c.puts) {
            // The event is 20 bytes long, with the province at byte 14 and a zero at byte 18. The
            // next test builds the same event by hand.
            EXPECT_EQ(puts[0].data.size(), 20u);
            EXPECT_EQ(puts[0].Receiver(), fleet->GetId()) << "to the fleet";
            EXPECT_EQ(puts[0].U32(14), c.province);
            EXPECT_EQ(puts[0].U8(18), 0);
        }
        // Every land unit aboard is selected, the fleet no more.
        EXPECT_EQ(human->selection.GetCount(), fleet->carriedLand.GetCount());
        for (auto* n = human->selection.head; n; n = n->next)
            EXPECT_TRUE(fleet->carriedLand.Contains(n->value)) << n->value->GetName();
        EXPECT_TRUE(human->selection.Contains(army));
        // The troops' counter stands on the fleet's, 16 right and 6 up.
        ASSERT_NE(fleet->mapSprite, nullptr);
        ASSERT_NE(army->mapSprite, nullptr);
        EXPECT_EQ(army->mapSprite->sprite->map_x, fleet->mapSprite->sprite->map_x + 16);
        EXPECT_EQ(army->mapSprite->sprite->map_y, fleet->mapSprite->sprite->map_y - 6);
    }
    // The army was only hung on the fleet's list for this test, so it is unhooked again and the
    // fleet goes back to its port.
    fleet->carriedLand.Remove(army);
    fleet->province = home;
}

TEST_F(UnitPageTest, UnloadOrderIsAnAddressedOrderOfTheFleetsPlayer)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* fleet = nullptr;
    for (auto* n = human->units.head; n && !fleet; n = n->next)
        if (n->value->IsNavalUnit())
            fleet = n->value;
    ASSERT_NE(fleet, nullptr);
    // This is the order the unload button sends. Here it is offered directly to the intake as if
    // it came from different players, to see whom the intake accepts.
    CKVEvent20 put(_CKVEVT_SET_IN_PROVINCE_, fleet->GetId());
    put.SetU32(14, fleet->province);
    put.SetU8(18, 0);
    EXPECT_TRUE(qvtest::IntakeTakes(put, int32_t(human->GetIndex()))) << "the owner's player";
    const int32_t other = int32_t(GetCountryIdByTag("U01"));
    // The country is not the fleet's owner, so the intake must refuse. The same event with the
    // same country passes once the last argument marks it as sent by the host itself.
    EXPECT_FALSE(qvtest::IntakeTakes(put, other)) << "a player who may not order the fleet";
    EXPECT_TRUE(qvtest::IntakeTakes(put, other, true)) << "the host's own senders stay";
}

TEST_F(UnitPageTest, LeaderPageFromThePortraitPromotionRulesBackAndTheToggles)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitInfoWindow* page = OpenFirstArmy(human);
    ASSERT_NE(page, nullptr);
    CUnit* unit = page->GetUnit();
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(page->portrait, nullptr);
    // The page change happens within the click, so the leader page can be asked for at once
    // without running further turns.
    ClickButton(page->portrait);
    ASSERT_EQ(human->sidebar_page, 8u) << "the portrait opens the leader page";
    auto* leaders = dynamic_cast<CLeaderWindow*>(ShownPage(human));
    ASSERT_NE(leaders, nullptr);
    CLeader* leader = leaders->GetReferenceLeader();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader, unit->GetLeader());
    MoveMouseTo(120, 520);
    ExpectWindowFrame("windows-leader-page.png");
    // The separators over the list and over the settings; the first listed leader's band.
    ExpectPixel(100, 208, 150, 130, 80, "upper separator");
    ExpectPixel(100, 576, 150, 130, 80, "lower separator");

    // Rank 0 disables promotion with its own reason.
    const int32_t rank = leader->rank;
    // The rank is written straight into the leader, and the mouse move gives the page an event to
    // see it. The true rank is put back below, before the other steps.
    leader->rank = 0;
    MoveMouseTo(600, 701);
    EXPECT_TRUE(leaders->promote_button->disabled);
    const CButton* promote = leaders->promote_button;
    EXPECT_STREQ(leaders->GetTooltipText1(promote->x + promote->GetWidth() / 2, promote->y + promote->GetHeight() / 2),
                 TextDB.GetText("LEADER_PROMOTE_IRO2"));
    leader->rank = rank;

    // The toggles write 1 or 0 into the settings at every event.
    ASSERT_NE(GameSettings, nullptr);
    // The settings are read first, so the test works from either starting value. The first click
    // must turn the value over and the second must bring the old one back, which also leaves the
    // settings as they were found.
    const int32_t assign = GameSettings->GetWord(kUserConfigLeaderAssignOffset);
    const int32_t promoteSetting = GameSettings->GetWord(kUserConfigPromotionOffset);
    ClickButton(leaders->auto_assignment);
    EXPECT_EQ(GameSettings->GetWord(kUserConfigLeaderAssignOffset), assign ? 0 : 1);
    ClickButton(leaders->auto_promotion);
    EXPECT_EQ(GameSettings->GetWord(kUserConfigPromotionOffset), promoteSetting ? 0 : 1);
    ClickButton(leaders->auto_assignment);
    ClickButton(leaders->auto_promotion);
    EXPECT_EQ(GameSettings->GetWord(kUserConfigLeaderAssignOffset), assign);
    EXPECT_EQ(GameSettings->GetWord(kUserConfigPromotionOffset), promoteSetting);

    // The history panel covers the list: no tooltips there while it is open; a second click closes it.
    ClickButton(leaders->history_button);
    ASSERT_TRUE(leaders->history_open);
    ASSERT_NE(leaders->history, nullptr);
    // This point lies over the leader list, which is covered while the panel is open. Closing the
    // panel also has to release it, so the pointer is checked for null and not just the flag.
    EXPECT_EQ(leaders->GetTooltipText1(120, 300), nullptr);
    ClickButton(leaders->history_button);
    EXPECT_FALSE(leaders->history_open);
    EXPECT_EQ(leaders->history, nullptr);

    // Escape acts as BACK: the unit's page again.
    PressKey(27);
    EXPECT_EQ(human->sidebar_page, 5u);
    ASSERT_EQ(human->selection.GetCount(), 1);
    EXPECT_EQ(human->selection.head->value, unit);
    // Again to the leader page from the portrait.
    ClickButton(page->portrait);
    ASSERT_EQ(human->sidebar_page, 8u);
    // Promotion (a rank to climb and skill to spend) and removal, as a client sends them.
    const int32_t skill = leader->skill;
    // Rank 2 and skill 3 are values that allow a promotion. Both old values were saved and are
    // written back after the click.
    leader->rank = 2;
    leader->skill = 3;
    MoveMouseTo(120, 521);
    ASSERT_FALSE(leaders->promote_button->disabled);
    const CButton* promoteButton = leaders->promote_button;
    const std::string promoteClick = "0 move " + std::to_string(promoteButton->x + promoteButton->GetWidth() / 2) + " " +
                                     std::to_string(promoteButton->y + promoteButton->GetHeight() / 2) +
                                     "\n1 down left\n2 up left\n";
    // Played as a client, so the event is only sent and the leader does not really change.
    // Restoring rank and skill by hand is therefore enough.
    const std::vector<CHeard> promotions =
        OfType(SentBy([&] { PlayInput(promoteClick, 3); }, true), _CKVEVT_PROMOTE_LEADER_);
    ASSERT_EQ(promotions.size(), 1u);
    // The type is compared with its number as well as its name, so a shift in the event constants
    // shows up here.
    EXPECT_EQ(promotions[0].Type(), 321);
    EXPECT_EQ(CObjectId(promotions[0].U16(14), promotions[0].U32(16)), leader->GetId());
    EXPECT_EQ(promotions[0].U8(20), 0) << "the promotion costs a point of skill";
    leader->rank = rank;
    leader->skill = skill;
    MoveMouseTo(120, 522);
    const CButton* removeButton = leaders->remove_button;
    const std::string removeClick = "0 move " + std::to_string(removeButton->x + removeButton->GetWidth() / 2) + " " +
                                    std::to_string(removeButton->y + removeButton->GetHeight() / 2) +
                                    "\n1 down left\n2 up left\n";
    const std::vector<CHeard> removals =
        OfType(SentBy([&] { PlayInput(removeClick, 3); }, true), _CKVEVT_REPLACE_LEADER_);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].Type(), 267);
    // The event names the unit at bytes 14 and 16 and the new commander at 20 and 22. An empty id
    // there means the post is left without one.
    EXPECT_EQ(CObjectId(removals[0].U16(14), removals[0].U32(16)), unit->GetId());
    EXPECT_TRUE(CObjectId(removals[0].U16(20), removals[0].U32(22)).IsNull()) << "no new commander";
    // The return to the unit page does not wait for the removal to be carried out: it happens here
    // although the client only sent the event.
    EXPECT_EQ(human->sidebar_page, 5u) << "back to the unit's page";
}

TEST_F(UnitPageTest, AUnitWithoutACommanderShowsItsBuiltInLeaderOnTheLeaderPage)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitInfoWindow* page = OpenFirstArmy(human);
    ASSERT_NE(page, nullptr);
    CUnit* unit = page->GetUnit();
    ASSERT_NE(unit, nullptr);
    // The rest of the test depends on this: with a commander of its own, the unit would not fall
    // back on the built-in leader.
    ASSERT_EQ(unit->leader, nullptr) << "the sample's first army has no commander of its own";
    ASSERT_NE(page->portrait, nullptr);
    ClickButton(page->portrait);
    ASSERT_EQ(human->sidebar_page, 8u);
    auto* leaders = dynamic_cast<CLeaderWindow*>(ShownPage(human));
    ASSERT_NE(leaders, nullptr);
    // The built-in leader is a member of the unit itself, so the expected pointer is the address
    // of that member. The page also has to remember the unit by its id.
    EXPECT_EQ(leaders->GetReferenceLeader(), &unit->defaultLeader);
    EXPECT_EQ(leaders->reference_unit, unit->GetId());
    MoveMouseTo(120, 520);
    EXPECT_EQ(human->sidebar_page, 8u) << "the built-in leader keeps the page";
    EXPECT_FALSE(leaders->shown.empty()) << "the country's available army leaders are listed";
    // A leader is offered only if he holds no command and may command this kind of unit. The list
    // is checked for being non-empty first, so the loop cannot pass on nothing.
    for (CLeader* l : leaders->shown) {
        EXPECT_EQ(l->unit, nullptr);
        EXPECT_TRUE(l->CanCommand(unit));
    }
}

TEST_F(UnitPageTest, APlateShowsItsModelsPictureAndDescribesItsTypeAndBrigades)
{
    CHumanCountry* human = nullptr;
    CUnitPlate* plate = FirstArmysFirstPlate(human);
    ASSERT_NE(plate, nullptr) << "the 1st Army's first plate on page 5";
    CDivision* d = plate->GetDivision();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->name, "1st Infantry Division");
    // The controller's picture of the type and model, the country's own before the plain one.
    CCountry* controller = d->GetController();
    ASSERT_NE(controller, nullptr);
    // The pictures of all types lie in one vector, and the table gives the place of each type's
    // first model. If a type started at 40, its model 2 would be entry 42. The bound is checked
    // before the entry is read.
    const size_t entry = size_t(DivisionFirstModels[d->type] + d->model);
    ASSERT_LT(entry, controller->model_pictures.size());
    CSprite* model = controller->model_pictures[entry];
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(plate->PictureImage(), model->GetImageName());
    EXPECT_NE(std::string(plate->PictureImage()).find("MODEL_0_0"), std::string::npos) << plate->PictureImage();
    // Another picture for the model shows at the next draw.
    auto* other = new CSprite("gfx\\interface\\icon_details.bmp", nullptr, 1);
    controller->model_pictures[entry] = other;
    // The plate looks the picture up in the controller's vector when it is drawn, so a turn has to
    // run before the new one can show.
    Turns(1);
    EXPECT_STREQ(plate->PictureImage(), other->GetImageName());
    // The old picture goes back before the temporary one is deleted and before the next draw, so
    // no draw finds a freed sprite in the vector.
    controller->model_pictures[entry] = model;
    delete other;
    Turns(1);
    EXPECT_STREQ(plate->PictureImage(), model->GetImageName());

    // The detail texts: the picture tells the division type, a brigade icon its brigade type.
    ASSERT_GE(d->brigade_count, 1) << "its artillery";
    UnitTypeRecord* division = DivisionTypeRecords[d->type];
    ASSERT_NE(division, nullptr);
    const char* divisionDesc = GetDivisionTypeDesc(d->type);
    const char* brigadeDesc = GetBrigadeTypeDesc(d->brigade_types[0]);
    ASSERT_NE(divisionDesc, nullptr);
    ASSERT_NE(brigadeDesc, nullptr);
    ASSERT_STRNE(divisionDesc, brigadeDesc);
    // Searches a rectangle of the plate for the first point with a detail text instead of relying
    // on one exact pixel. It returns an empty string if there is none, which then fails against
    // the expected text.
    auto firstTextIn = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) -> std::string {
        for (int32_t py = top; py < bottom; ++py)
            for (int32_t px = left; px < right; ++px)
                if (const char* t = plate->GetTooltipText2(px, py))
                    return t;
        return "";
    };
    EXPECT_EQ(firstTextIn(plate->x + 2, plate->y + 2, plate->x + 50, plate->y + 30), divisionDesc);
    EXPECT_EQ(firstTextIn(plate->x + 205, plate->y + 2, plate->x + 220, plate->y + 18), brigadeDesc);
    // The picture's text: the type's short description, the model on the next line.
    auto pictureText = [&]() -> std::string {
        for (int32_t dx = 2; dx < 40; ++dx)
            if (const char* t = plate->GetTooltipText1(plate->x + dx, plate->y + 8))
                return t;
        return "";
    };
    ASSERT_NE(GetDivisionTypeShortDesc(d->type), nullptr);
    std::string tip = pictureText();
    // Searching backwards from position 0 can only match at the start, so this tests how the text
    // begins and leaves open what follows.
    EXPECT_EQ(tip.rfind(std::string(GetDivisionTypeShortDesc(d->type)) + "\n" +
                            controller->GetDivisionModelName(uint32_t(d->type), int16_t(d->model)),
                        0),
              0u)
        << tip;
    // A type without a short description starts the picture's text with an empty line, never "(null)".
    char* const keptShort = division->short_desc;
    division->short_desc = nullptr;
    tip = pictureText();
    // The record is shared by all divisions of the type, so its text is put back right after the
    // one reading. The tip is a copy and stays valid for the checks below.
    division->short_desc = keptShort;
    ASSERT_FALSE(tip.empty());
    EXPECT_EQ(tip[0], '\n') << tip;
    EXPECT_EQ(tip.find("(null)"), std::string::npos) << tip;
}

TEST_F(UnitPageTest, ThePicturesTooltipNamesTheTypeAndExplainsItOnceTheMouseRests)
{
    CHumanCountry* human = nullptr;
    CUnitPlate* plate = FirstArmysFirstPlate(human);
    ASSERT_NE(plate, nullptr) << "the 1st Army's first plate on page 5";
    const CDivision* d = plate->GetDivision();
    ASSERT_NE(d, nullptr);
    ASSERT_GE(d->brigade_count, 1) << "its artillery";
    // The division's picture and its first brigade's icon, each with a frame.
    struct Case {
        // The offsets are counted from the plate's top left corner: the first case points at the
        // division's picture, the second at the icon of its first brigade.
        int32_t dx, dy;
        const char* shortDesc;
        const char* desc;
        const char* frame;
    };
    const Case cases[] = {
        {20, 12, GetDivisionTypeShortDesc(d->type), GetDivisionTypeDesc(d->type), "unit-picture-tooltip.png"},
        {212, 10, GetBrigadeTypeShortDesc(d->brigade_types[0]), GetBrigadeTypeDesc(d->brigade_types[0]),
         "unit-brigade-tooltip.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        ASSERT_NE(c.shortDesc, nullptr);
        ASSERT_NE(c.desc, nullptr);
        const int32_t px = plate->x + c.dx, py = plate->y + c.dy;
        ASSERT_NE(plate->GetTooltipText1(px, py), nullptr);
        MoveMouseTo(px, py);
        // Pretends that the mouse has rested for 100 ticks, so the delayed description is due at
        // once and the test need not wait. It has to follow the mouse move, which would otherwise
        // count as the latest movement.
        LastMouseMoveTicks = ui::RawTicksNow() - 100;
        Turns(1);
        // The title: the short description, the model on the next line; the description joins below.
        const std::string title = human->tooltip_text;
        EXPECT_EQ(title.rfind(std::string(c.shortDesc) + "\n", 0), 0u) << title;
        EXPECT_STREQ(human->tooltip_delayed_text, c.desc);
        CoverSymbolsWithTheView();
        // Set back once more, so that the direct call to DrawTooltip also finds the mouse at rest
        // and draws the description along with the title.
        LastMouseMoveTicks = ui::RawTicksNow() - 100;
        human->DrawTooltip();
        EXPECT_LE(human->tooltip_drawn[2], 292) << "the description wraps inside the box";
        // The tooltip has just been drawn into the back buffer by hand. The picture is saved from
        // there, before another turn can draw over it, and then compared with the stored frame.
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, c.frame));
        qvtest::ExpectFrameGoldenIn("windows", c.frame, c.frame);
    }
}

TEST_F(UnitPageTest, TheBattlesSamplesFreeGeneralsOfEveryRankReplaceACommander)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    // The Mountain Corps stands in no battle; its commander is its built-in leader.
    auto* corps = dynamic_cast<CUnit*>(FindDynamicObject(CObjectId{4712, 1920}));
    ASSERT_NE(corps, nullptr);
    ASSERT_EQ(corps->GetOwner(), human);
    ASSERT_TRUE(corps->combats.IsEmpty());
    const char* const names[4] = {"U00 Arden", "U00 Brask", "U00 Corvin", "U00 Dorn"};
    std::vector<CLeader*> generals;
    // The generals' ids follow their ranks, 5004 for rank 0 up to 5007 for rank 3, so one loop
    // checks them all. They are collected in that order, and generals[rank] is used that way
    // below.
    for (int32_t rank = 0; rank < 4; ++rank) {
        CLeader* g = FindLeaderById(CObjectId(kKindLeader, uint32_t(5004 + rank)));
        ASSERT_NE(g, nullptr) << names[rank];
        EXPECT_EQ(g->name, names[rank]);
        EXPECT_EQ(g->rank, rank) << g->name;
        EXPECT_EQ(g->category, 0) << g->name;
        EXPECT_NE(g->traits, 0u) << g->name;
        EXPECT_EQ(g->unit, nullptr) << g->name;
        EXPECT_EQ(g->GetCountry(), human) << g->name;
        EXPECT_TRUE(human->leaders.Contains(g)) << g->name;
        generals.push_back(g);
    }
    EXPECT_NE(generals[0]->traits & (1u << 9), 0u) << "Arden is of the old guard";
    // The traits are single bits. For Arden only bit 9 is asked for and others may be set too,
    // while Corvin must have bit 5 and nothing else.
    EXPECT_EQ(generals[2]->traits, 1u << 5) << "Corvin is an engineer";

    human->DeselectAll();
    human->SelectUnit(corps);
    human->ShowSidebarWindow(8);
    MoveMouseTo(600, 700);
    Turns(1);
    auto* leaders = dynamic_cast<CLeaderWindow*>(ShownPage(human));
    ASSERT_NE(leaders, nullptr);
    ASSERT_EQ(leaders->GetReferenceLeader(), &corps->defaultLeader);
    // By rank: the four generals among the listed, rank 0 first, in the rows' order.
    auto listed = [&] {
        // Reads the leaders from the rows the list really holds, in their order, and not from the
        // page's own vector. The order shown to the player is thus what is tested.
        std::vector<CLeader*> out;
        for (auto* n = leaders->list->head; n; n = n->next)
            if (auto* row = dynamic_cast<CLeaderRow*>(n->value))
                out.push_back(row->GetLeader());
        return out;
    };
    std::vector<CLeader*> rows = listed();
    for (CLeader* g : generals)
        EXPECT_NE(std::find(rows.begin(), rows.end(), g), rows.end()) << g->name << " is offered";
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1]->rank, rows[i]->rank) << "rank " << i;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), generals[0]) << "the one general of rank 0 heads the list";
    ExpectWindowFrame("windows-leader-page-replacements.png");
    // The filter's first entry counts the offered by rank: every rank has its general.
    int32_t ranks[4] = {};
    // The rank is limited to 0..3 because it serves as an index into the four counters.
    for (CLeader* l : rows)
        ++ranks[std::clamp(l->rank, 0, 3)];
    for (int32_t rank = 0; rank < 4; ++rank)
        EXPECT_GE(ranks[rank], 1) << rank;
    const int32_t offered = int32_t(rows.size());
    // Builds the text expected in the filter. Only the first number changes between calls; the
    // total and the four rank counts are those taken before a rank was hidden. The result is put
    // in capitals to match the text of the drop-down list.
    auto allEntry = [&](int32_t enabled) {
        char text[256];
        FormatText(text, sizeof text, TextDB.GetText("LEADER_DROP_DOWN_LIST_ENTRY"), TextDB.GetText("CIWFILTER_ALL"),
                   enabled, offered, ranks[0], ranks[1], ranks[2], ranks[3]);
        std::string upper = text;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    };
    ASSERT_NE(leaders->filter, nullptr);
    EXPECT_EQ(std::string(leaders->filter->GetSelectedText()), allEntry(offered));

    // The rank 0 toggle up: Arden leaves the list, the others stay.
    ClickButton(leaders->rank_toggles[0]);
    MoveMouseTo(600, 701);
    rows = listed();
    EXPECT_EQ(std::find(rows.begin(), rows.end(), generals[0]), rows.end());
    // With 10 leaders offered and one of them of rank 0, the first number would fall to 9 while
    // the total stayed at 10.
    EXPECT_EQ(std::string(leaders->filter->GetSelectedText()), allEntry(offered - ranks[0]))
        << "the totals still count the hidden rank";
    for (int32_t rank = 1; rank < 4; ++rank)
        EXPECT_NE(std::find(rows.begin(), rows.end(), generals[size_t(rank)]), rows.end()) << rank;
    // Off the first click's point, which would make a double click.
    const CButton* rank0 = leaders->rank_toggles[0];
    ClickAt(rank0->x + 3, rank0->y + 3, true);
    MoveMouseTo(600, 702);
    ASSERT_EQ(listed().front(), generals[0]);

    // Arden's portrait gives him the corps; the page goes back to the corps.
    auto* first = dynamic_cast<CLeaderRow*>(leaders->list->head->value);
    ASSERT_NE(first, nullptr);
    // The first row is Arden again, since the toggle was switched back on. No client session is in
    // place here, so the appointment is really carried out on this machine.
    ClickButton(first->portrait);
    MoveMouseTo(600, 703);
    Turns(1);
    // Both ends of the link are checked: the unit must name its commander and the commander his
    // unit.
    EXPECT_EQ(corps->leader, generals[0]);
    EXPECT_EQ(generals[0]->unit, corps);
    EXPECT_EQ(human->sidebar_page, 5u) << "the unit's page again";
}

}  // namespace

TEST_F(UnitPageTest, SupplyLineArrivalFleetScreeningAndThePlatesEquipment)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitInfoWindow* page = OpenFirstArmy(human);
    ASSERT_NE(page, nullptr);
    CUnit* army = page->GetUnit();
    ASSERT_NE(army, nullptr);
    CNavalUnit* fleet = nullptr;
    CAirUnit* air = nullptr;
    // The loop runs through all units but keeps the first fleet and the first wing it meets,
    // because a pointer already set is not replaced.
    for (auto* n = human->units.head; n; n = n->next) {
        fleet = fleet ? fleet : n->value->AsNavalUnit();
        air = air ? air : n->value->AsAirUnit();
    }
    ASSERT_NE(fleet, nullptr);
    ASSERT_NE(air, nullptr);

    // The supply line: where a land unit's supply enters, a base and its range for the others; a
    // unit standing nowhere and a fleet whose base has no naval base are out of supply.
    char line[256];
    const std::string out = TextDB.GetText("SUPPLY_OUT");
    CUnitInfoWindow::SupplyLine(*army, line, sizeof line);
    EXPECT_STREQ(line, "Supplied from Bavaria") << "the sample's Brandenburg is supplied through the capital";
    // The real province is kept aside while the army is made to stand nowhere, and it is written
    // back straight after. The fleet's base is handled in the same way further down.
    const uint32_t at = army->province;
    army->province = 0;
    CUnitInfoWindow::SupplyLine(*army, line, sizeof line);
    EXPECT_EQ(line, out);
    army->province = at;
    CUnitInfoWindow::SupplyLine(*fleet, line, sizeof line);
    char range[64];
    // The fleet's range is kept in hundreds, so the text multiplies it by 100: a stored 12 would
    // read as 1200.
    FormatText(range, sizeof range, TextDB.GetText("UNITRANGE"), double(fleet->GetRange(1)) * 100.0);
    EXPECT_EQ(std::string(line), std::string("Based in Hannover-Magdeburg ") + range);
    const uint32_t base = fleet->base;
    fleet->base = 1;  // Bavaria: no naval base
    CUnitInfoWindow::SupplyLine(*fleet, line, sizeof line);
    EXPECT_EQ(line, out);
    fleet->base = base;
    CUnitInfoWindow::SupplyLine(*air, line, sizeof line);
    EXPECT_EQ(std::string(line).rfind("Based in Brandenburg (range ", 0), 0u) << line;

    // The arrival: the running step's date, then each later step's travel time.
    const CProvince* here = army->GetProvince();
    ASSERT_NE(here, nullptr);
    std::vector<uint32_t> land;
    // One land neighbour is enough for the path, so the loop stops at the first. Sea provinces and
    // invalid ids are passed over because the army has to march there.
    for (int32_t i = 0; i < here->GetNeighbourCount() && land.size() < 1; ++i) {
        const int32_t id = here->GetNeighbourRecord(i).id;
        if (IsValidProvinceId(id) && !GetProvince(uint32_t(id))->IsWater())
            land.push_back(uint32_t(id));
    }
    ASSERT_EQ(land.size(), 1u);
    CGameDate step = Today();
    step.AddHours(5);
    // The date of the running step is set by hand to five hours from now. With a single step in
    // the path, the arrival must be exactly this date, with no travel time added.
    army->nextStepDate = step;
    army->movePath.AddTail(land[0]);
    CGameDate arrival;
    army->GetArrivalDate(arrival);
    EXPECT_EQ(arrival.TotalHours(), step.TotalHours()) << "one step: its own date";
    army->movePath.AddTail(army->province);
    army->GetArrivalDate(arrival);
    EXPECT_GT(arrival.TotalHours(), step.TotalHours()) << "the way back adds its travel time";
    // The path is emptied node by node, so that the army stands still again for the checks below.
    while (army->movePath.head)
        army->movePath.RemoveNode(army->movePath.head);

    // The plates' strength tooltip carries the division's equipment only while the detail level shows it.
    auto* plate = dynamic_cast<CUnitPlate*>(page->plates->head->value);
    ASSERT_NE(plate, nullptr);
    CDivision* d = plate->GetDivision();
    ASSERT_NE(d, nullptr);
    char strength[256];
    FormatPlateStrength(d->strength, d->max_strength, strength, sizeof strength);
    // The detail level is shared by the whole program, so it is saved here. It is switched between
    // 0, without equipment, and 1, with it, and restored after use.
    const uint8_t level = GameConstants.mod.on2[7];
    GameConstants.mod.on2[7] = 0;
    const char* tip = plate->GetTooltipText1(plate->x + 58, plate->y + 24);
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, strength);
    EXPECT_STREQ(d->GetEquipmentListText(), "");
    GameConstants.mod.on2[7] = 1;
    // Copied into a string at once, as the tooltip is asked for next and the comparison needs the
    // text as it was.
    const std::string equipment = d->GetEquipmentListText();
    EXPECT_FALSE(equipment.empty()) << "the sample lists its divisions' equipment";
    tip = plate->GetTooltipText1(plate->x + 58, plate->y + 24);
    ASSERT_NE(tip, nullptr);
    // The equipment is joined directly to the strength line, so any separator must already be part
    // of the equipment text.
    EXPECT_EQ(std::string(tip), strength + equipment);
    GameConstants.mod.on2[7] = level;
    // The details icon, shown with the attribute texts, gives the controller's details of the division.
    ASSERT_NE(GameSettings, nullptr);
    const int32_t details = GameSettings->GetWord(kUserConfigAttributeTextOffset);
    // The details icon depends on this setting, so it is turned on and a turn is run before the
    // tooltip is asked for. The old value is written back below.
    GameSettings->SetWord(kUserConfigAttributeTextOffset, 1);
    Turns(1);
    tip = plate->GetTooltipText1(plate->x + 73, plate->y + 36);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(std::string(tip), d->GetController()->GetDivisionTooltip(d, 2));
    EXPECT_NE(std::string(tip), "");
    GameSettings->SetWord(kUserConfigAttributeTextOffset, details);

    // The fleet's screening on page 5: a fleet without capital ships is fully screened.
    human->DeselectAll();
    human->SelectUnit(fleet);
    human->ShowSidebarWindow(5);
    MoveMouseTo(600, 700);
    Turns(1);
    ASSERT_EQ(page->GetUnit(), fleet);
    char screened[256];
    FormatText(screened, sizeof screened, TextDB.GetText("FLEET_COMPOSITION_IRO"), 100.0);
    const char* composition = page->GetTooltipText1(40, 200);
    ASSERT_NE(composition, nullptr);
    EXPECT_STREQ(composition, screened);

    // A ship's and a wing's picture add the speed and the range; a wing's is the shorter of its
    // own and its brigades'.
    GameConstants.mod.on2[7] = 0;
    // Rebuilds the two lines the picture's text must end with, speed and then range. The format
    // prints both without decimals, so 412.6 would appear as 413.
    auto speedAndRange = [](const CDivision& division, float reach) {
        char lines[256];
        std::snprintf(lines, sizeof lines, "\n%s : %.f\n%s : %.f", TextDB.GetText("BINFO_MS"),
                      double(division.GetMaxSpeed()), TextDB.GetText("BINFO_RANGE"), double(reach));
        return std::string(lines);
    };
    // Shows the given unit on page 5 and returns its first plate's division with the text over the
    // picture. The text is copied, since the next call changes the page. A missing plate gives a
    // null division and an empty string.
    auto pictureTip = [&](CUnit* unit) {
        human->DeselectAll();
        human->SelectUnit(unit);
        human->ShowSidebarWindow(5);
        MoveMouseTo(600, 700);
        Turns(1);
        auto* first = dynamic_cast<CUnitPlate*>(page->plates->head->value);
        const char* text = first ? first->GetTooltipText1(first->x + 6, first->y + 6) : nullptr;
        return std::pair<CDivision*, std::string>(first ? first->GetDivision() : nullptr, text ? text : "");
    };
    auto [ship, shipTip] = pictureTip(fleet);
    ASSERT_NE(dynamic_cast<CNavalDivision*>(ship), nullptr);
    const std::string shipLines = speedAndRange(*ship, static_cast<CNavalDivision*>(ship)->range[0]);
    // The length is asserted first because the next line subtracts the two sizes; a shorter text
    // would make the unsigned result wrap round.
    ASSERT_GT(shipTip.size(), shipLines.size());
    EXPECT_EQ(shipTip.substr(shipTip.size() - shipLines.size()), shipLines);
    auto* wing = dynamic_cast<CAirDivision*>(air->divisions.head->value);
    ASSERT_NE(wing, nullptr);
    const float ownRange = wing->range[0];
    // The limit from the brigades is set 100 below the wing's own range, so that it has to be the
    // one shown: with an own range of 1000 the text must say 900.
    wing->air_limit = ownRange - 100.0f;
    auto [shown, wingTip] = pictureTip(air);
    ASSERT_NE(dynamic_cast<CAirDivision*>(shown), nullptr);
    const std::string wingLines = speedAndRange(*shown, std::min(static_cast<CAirDivision*>(shown)->range[0],
                                                                 static_cast<CAirDivision*>(shown)->air_limit));
    ASSERT_GT(wingTip.size(), wingLines.size());
    EXPECT_EQ(wingTip.substr(wingTip.size() - wingLines.size()), wingLines);
    EXPECT_NE(wingTip.find(std::to_string(int32_t(ownRange - 100.0f))), std::string::npos) << "the brigades' range";
    // This is the largest float, so it can never be shorter than the wing's own range and the
    // limit has no effect any more.
    wing->air_limit = 3.4028235e38f;
    auto [soldier, landTip] = pictureTip(army);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(landTip.find(TextDB.GetText("BINFO_RANGE")), std::string::npos) << "a land division has no range line";
    GameConstants.mod.on2[7] = level;

    // On the deploy page a plate of a division in a unit tells where the unit stands.
    CDivision* located = army->divisions.head->value;
    // This plate belongs to no page. It lives on the stack and is given its position by hand, and
    // only its tooltip is asked for.
    CUnitPlate deployPlate(located);
    deployPlate.SetPosition(16, 280);
    EXPECT_EQ(deployPlate.GetTooltipText1(16 + 230, 280 + 40), nullptr) << "page 5: nothing there";
    const uint32_t shownPage = human->sidebar_page;
    // Only the page number is changed; no deploy window is opened. The same point that gave
    // nothing on page 5 must now give the text, and the number is put back at the end.
    human->sidebar_page = 19;
    const char* where = deployPlate.GetTooltipText1(16 + 230, 280 + 40);
    char expected[256];
    FormatText(expected, sizeof expected, TextDB.GetText("LOCATED_IN"), located->name.c_str(), army->name.c_str(),
               army->GetProvince()->GetName());
    ASSERT_NE(where, nullptr);
    EXPECT_STREQ(where, expected);
    EXPECT_NE(std::string(where).find(army->name), std::string::npos);
    human->sidebar_page = shownPage;
}

TEST_F(UnitPageTest, TheProvinceRowFollowsTheUnitAndLeadsToItsProvince)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitInfoWindow* page = OpenFirstArmy(human);
    ASSERT_NE(page, nullptr);
    CUnit* unit = page->GetUnit();
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->combats.IsEmpty());
    ASSERT_NE(page->province_row, nullptr);
    EXPECT_EQ(page->province_row->province, int32_t(unit->province));
    EXPECT_EQ(page->province_row->GetHeight(), 24) << "the full form of the row";
    // Drawn at (24, 232), the place of the province's name.
    EXPECT_TRUE(page->province_row->ContainsPoint(24 + 60, 232 + 10));

    // The unit stands elsewhere: the next event rebuilds the row for its new province.
    const uint32_t before = unit->province;
    // Province 1 is taken unless the unit already stands there, in which case it is province 2, so
    // the new place always differs from the old one.
    const uint32_t elsewhere = before == 1 ? 2 : 1;
    unit->province = elsewhere;
    Turns(1);
    ASSERT_NE(page->province_row, nullptr);
    EXPECT_EQ(page->province_row->province, int32_t(elsewhere));
    // The unit goes home before the click is tested, so the row must follow it a second time. The
    // click below is then expected to lead to the original province.
    unit->province = before;
    Turns(1);
    EXPECT_EQ(page->province_row->province, int32_t(before));

    // A click on the row's plate selects the province and shows its page.
    ClickAt(24 + 60, 232 + 10, true);
    MoveMouseTo(600, 700);
    Turns(1);
    // Both results of the click are checked: the map's selected province and the sidebar's page. A
    // row left over from the other province would select the wrong one.
    EXPECT_EQ(MapSelectedProvince, int32_t(before));
    EXPECT_EQ(human->sidebar_page, 4u) << "the row leads to its province's page";
}
