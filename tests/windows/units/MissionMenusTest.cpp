// The army's mission menu as a player opens it from the army list: the kinds it offers, a target
// list by name, the detail panel, and OK giving the army its mission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/messages/HistoryLog.h"
#include "ui/MessageBox.h"
#include "ui/input/Slider.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/MissionRows.h"
#include "windows/units/PopupMenu.h"
#include "windows/units/UnitListWindows.h"
#include "windows/units/UnitRow.h"

namespace {

// The tests look at the sign of the result alone, never at its size.
TEST(MissionMenuNamesTest, FoldOnlyTheAsciiLetters)
{
    EXPECT_EQ(CompareFoldedNames("berlin", "Berlin"), 0);
    EXPECT_LT(CompareFoldedNames("Aachen", "berlin"), 0);
    // The pair that needs folding: a capital Z is 90 and a small a is 97 in ASCII, so a plain byte
    // comparison would put Zwickau first.
    EXPECT_GT(CompareFoldedNames("Zwickau", "aachen"), 0);
    // Bytes above 127 are not folded: the CP-1252 capital A with grave stays above every ASCII letter.
    EXPECT_GT(CompareFoldedNames("\xC0rhus", "zeeland"), 0);
    // A name that is the beginning of a longer one comes before it.
    EXPECT_LT(CompareFoldedNames("Oslo", "Oslofjord"), 0);
}

class MissionMenusTest : public qvtest::WindowsFixture {
protected:
    // Rows whose unit can no longer be found are skipped, as GetUnit gives null for them. The
    // result is null when no row has the name, so callers assert on it first.
    CUnitRow* RowOf(CUnitListWindow& page, const char* name)
    {
        for (auto* n = page.list->head; n; n = n->next)
            if (auto* row = dynamic_cast<CUnitRow*>(n->value); row && row->GetUnit() &&
                                                                std::string(row->GetUnit()->GetName()) == name)
                return row;
        return nullptr;
    }
    // Aims at the middle of the row from its own coordinates, so the row must already have been
    // laid out on screen.
    static void ClickRow(const CListItem* row, bool inGame = true)
    {
        ClickAtStatic(row->x + row->GetWidth() / 2, row->y + row->GetHeight() / 2, inGame);
    }
    static void ClickAtStatic(int32_t x, int32_t y, bool) { PlayInput(Script(x, y), 5); }
    // The list with its frame: 16 pixels to the left and above, and 48 more in height, which
    // leaves 32 below. The width comes from the top piece, not from the list.
    static qvtest::Kept MenuArea(const CPopupMenu& m)
    {
        return {m.list->x - 16, m.list->y - 16, m.top->GetWidth() + 1, m.list->height + 48};
    }
    // The pointer is moved before the button goes down, so press and release both land on the
    // point. Script(120, 708) gives the steps "0 move 120 708", "1 down left" and "2 up left".
    static std::string Script(int32_t x, int32_t y)
    {
        return "0 move " + std::to_string(x) + " " + std::to_string(y) + "\n1 down left\n2 up left\n";
    }
};

// Follows one menu through its three modes by real clicks. Row and menu are read again after a
// click, because a click may close the menu and leave row->menu null.
TEST_F(MissionMenusTest, ThePlateOpensTheKindsATargetTheDetailsAndOkOrders)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ClickInterfaceButton(human, BUTTON_VIEW_ARMY);
    MoveMouseTo(100, 700);
    Turns(1);
    auto* page = dynamic_cast<CUnitListWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    CUnitRow* row = RowOf(*page, "1st Army");
    ASSERT_NE(row, nullptr);
    CUnit* army = row->GetUnit();
    ASSERT_TRUE(row->MissionPlateEnabled()) << "a ready army's plate takes the click";
    ClickAtStatic(row->mission_plate->x + 20, row->mission_plate->y + 8, true);
    ASSERT_NE(row->menu, nullptr) << "the plate opens the army's menu";
    MoveMouseTo(row->menu->list->x + 8, 700);
    Turns(1);
    CPopupMenu& menu = *row->menu;
    // Mode 1 lists the kinds, mode 2 the targets of the chosen kind, and mode 3 shows the detail
    // panel. The casts of the rows below rely on the mode.
    EXPECT_EQ(menu.mode, 1);
    std::vector<int32_t> kinds;
    for (auto* n = menu.list->head; n; n = n->next)
        kinds.push_back(static_cast<CMissionRow*>(n->value)->kind);
    ASSERT_FALSE(kinds.empty());
    // Strictly rising kinds prove two things at once: the rows are in order and no kind is listed
    // twice.
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_NE(kinds[i], MISSION_STRAT_REDEPLOY) << "never offered to an army";
        EXPECT_LE(kinds[i], MISSION_PLANNED_DEFENSE) << "no air or naval kind for an army";
        // Target 0 stands for no province yet: a kind has to pass before a target is picked.
        EXPECT_TRUE(CheckMissionOrder(army, kinds[i], 0)) << kinds[i];
        if (i > 0) {
            EXPECT_LT(kinds[i - 1], kinds[i]);
        }
    }
    // The list beside the sidebar, below the top bar.
    EXPECT_GE(menu.list->x, 264);
    EXPECT_GE(menu.list->y, 90);
    ExpectWindowFrame("windows-army-kinds.png", MenuArea(menu));

    // Support defence: the army's friendly land neighbours by name.
    CListItem* support = nullptr;
    // The loop runs on after a match, which does no harm since the kinds were just shown to be
    // unique.
    for (auto* n = menu.list->head; n; n = n->next)
        if (static_cast<CMissionRow*>(n->value)->kind == MISSION_SUPPORT_DEFENSE)
            support = n->value;
    ASSERT_NE(support, nullptr);
    ClickRow(support);
    ASSERT_NE(row->menu, nullptr);
    EXPECT_EQ(row->menu->mode, 2);
    std::vector<std::string> names;
    for (auto* n = row->menu->list->head; n; n = n->next)
        names.push_back(static_cast<CMissionTargetRow*>(n->value)->SortName());
    ASSERT_FALSE(names.empty());
    // Equal names are allowed next to each other, hence at most 0 and not below it.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LE(CompareFoldedNames(names[i - 1].c_str(), names[i].c_str()), 0);
    // At x 100 the pointer is left of the compared area, which begins at 248 or further right, so
    // no row is under it in the picture.
    MoveMouseTo(100, 700);
    Turns(1);
    ExpectWindowFrame("windows-army-targets.png", MenuArea(*row->menu));

    auto* first = static_cast<CMissionTargetRow*>(row->menu->list->head->value);
    // Read before the click, because the menu leaves its target list when the panel opens.
    const int32_t target = first->GetTargetProvince();
    ClickRow(first);
    ASSERT_NE(row->menu, nullptr);
    EXPECT_EQ(row->menu->mode, 3);
    // The panel is a member of the menu and goes with it, so this reference must not be used after
    // OK.
    CMissionDetailPanel& panel = row->menu->panel;
    EXPECT_EQ(panel.target, target);
    MoveMouseTo(100, 700);
    Turns(1);
    ExpectWindowFrame("windows-army-details.png", {panel.x, panel.y, panel.GetWidth(), panel.GetHeight()});
    ClickAtStatic(panel.ok_button->x + 20, panel.ok_button->y + 8, true);
    EXPECT_EQ(row->menu, nullptr) << "OK closes the menu";
    // The order does not act inside the click: the army's mission is checked after the turns that
    // let it arrive.
    Turns(3);
    EXPECT_EQ(army->mission.type, MISSION_SUPPORT_DEFENSE);
    EXPECT_EQ(army->mission.target, target);
}


/** A left release at the button's centre, handed to the panel as the menu hands it events. */
int32_t ReleaseOn(CMissionDetailPanel& panel, const CButton& button)
{
    const int32_t x = button.x + button.GetWidth() / 2, y = button.y + button.GetHeight() / 2;
    CInputEvent event(_CKVEVT_MOUSELBUP_, kSystemReceiverId);
    event.Fill(0, 0, x, y);
    // The result is the panel's answer to the menu: 1 asks it to close, as OK and Cancel do, and 3
    // keeps it open, as Reset does.
    return panel.HandleEvent(&event);
}

int32_t MoveOver(CMissionDetailPanel& panel)
{
    CInputEvent event(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
    // The point (1, 1) is far from a panel placed at (300, 100): the move hits no control and
    // merely gives the panel an event on which to read its sliders.
    event.Fill(0, 0, 1, 1);
    return panel.HandleEvent(&event);
}

// Works on panels without a menu around them. What links one panel to the next is the shared
// settings table, where OK leaves the confirmed values for the kind.
TEST_F(MissionMenusTest, ThePanelKeepsTheConfirmedSettingsAndResetGivesTheDefaults)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* army = nullptr;
    for (auto* n = human->units.head; n && !army; n = n->next)
        if (std::string(n->value->GetName()) == "1st Army")
            army = n->value;
    ASSERT_NE(army, nullptr);
    const int32_t denmark = 7;
    ASSERT_TRUE(CheckMissionOrder(army, MISSION_PLANNED_DEFENSE, denmark));
    // The table outlives a panel, so it is set to its defaults first; a strength confirmed earlier
    // would otherwise replace the 0.5 expected below.
    MissionSettingsTable::Run() = MissionSettingsTable{};
    {
        CMissionDetailPanel panel;
        panel.Setup(army, MISSION_PLANNED_DEFENSE, denmark);
        EXPECT_TRUE(panel.ShowsSliders()) << "an army's planned defence shows the two sliders";
        EXPECT_FLOAT_EQ(panel.strength, 0.5f);
        EXPECT_TRUE(panel.linked);
        // Placing and drawing come before any release, as ReleaseOn aims by the buttons' own
        // coordinates.
        panel.SetPosition(300, 100);
        panel.Draw(0);
        // Below the floor: planned defence keeps 5 percent of both, the organisation linked.
        panel.strength_slider->value = 2.0f;
        MoveOver(panel);
        EXPECT_FLOAT_EQ(panel.strength, 0.05f);
        EXPECT_FLOAT_EQ(panel.organisation, 0.05f);
        EXPECT_EQ(ReleaseOn(panel, *panel.ok_button), 1) << "OK orders and closes";
    }
    // The panel is already destroyed here, so the order has to reach the army without it.
    Turns(3);
    EXPECT_EQ(army->mission.type, MISSION_PLANNED_DEFENSE);
    EXPECT_EQ(army->mission.target, denmark);
    EXPECT_FLOAT_EQ(army->mission.percentage, 0.05f);
    EXPECT_EQ(army->mission.tz, -1) << "the kind's default scope travels as -1";
    EXPECT_EQ(army->mission.day, 1);
    EXPECT_EQ(army->mission.night, 1) << "an army's mission runs day and night";
    const MissionSettings& confirmed = MissionSettingsTable::Run().records[MISSION_PLANNED_DEFENSE].confirmed;
    EXPECT_FLOAT_EQ(confirmed.strength, 0.05f);
    {
        // The next panel of the kind starts from the confirmed settings; Reset gives the defaults.
        CMissionDetailPanel panel;
        panel.Setup(army, MISSION_PLANNED_DEFENSE, denmark);
        EXPECT_FLOAT_EQ(panel.strength, 0.05f);
        panel.SetPosition(300, 100);
        panel.Draw(0);
        // Reset changes the open panel alone. The confirmed record stays at 0.05, as the check
        // after Cancel shows.
        EXPECT_EQ(ReleaseOn(panel, *panel.reset_button), 3);
        EXPECT_FLOAT_EQ(panel.strength, 0.5f);
        EXPECT_FLOAT_EQ(panel.organisation, 0.5f);
        EXPECT_EQ(ReleaseOn(panel, *panel.cancel_button), 1);
    }
    EXPECT_FLOAT_EQ(MissionSettingsTable::Run().records[MISSION_PLANNED_DEFENSE].confirmed.strength, 0.05f)
        << "Cancel keeps what OK confirmed";
    // Leaves the defaults behind for whatever test runs next.
    MissionSettingsTable::Run() = MissionSettingsTable{};
}

TEST_F(MissionMenusTest, AttackWithoutAnEnemyNeighbourSaysNoTargetAndCloses)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* army = nullptr;
    // Takes the first land unit that stands in a province, 0 meaning none; the reserves order
    // below needs that place as its target.
    for (auto* n = human->units.head; n && !army; n = n->next)
        if (n->value->IsLandUnit() && n->value->province != 0)
            army = n->value;
    ASSERT_NE(army, nullptr);
    CLandUnitPopupMenu menu(army, 1, 0);
    menu.FillForMode();
    EXPECT_EQ(menu.mode, 1);
    // At peace: attack has no target, and the first event after the fill says so and closes.
    menu.chosen_kind = MISSION_ATTACK;
    // The fill itself returns 3 and stays open even with an empty list; closing is left to the
    // next event.
    EXPECT_EQ(menu.FillTargetList(), 3);
    EXPECT_EQ(menu.mode, 2);
    EXPECT_EQ(menu.list->head, nullptr);
    // The counter runs on across tests, so its growth is compared and not its value.
    const int32_t boxes = MessageBoxesOpened;
    CInputEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
    move.Fill(0, 0, 500, 400);
    EXPECT_EQ(menu.HandleEvent(&move), 1);
    EXPECT_EQ(MessageBoxesOpened, boxes + 1);
    ASSERT_NE(OpenMessageBox, nullptr);
    // Reserves need no target: ordered at once at the army's place, the menu closing.
    menu.chosen_kind = MISSION_RESERVES;
    EXPECT_EQ(menu.FillTargetList(), 1);
    Turns(3);
    EXPECT_EQ(army->mission.type, MISSION_RESERVES);
    EXPECT_EQ(army->mission.target, int32_t(army->province));
}


// Checks the placing rules on a menu filled by hand, so the number of rows, and with it the list's
// height, is known.
TEST_F(MissionMenusTest, TheListIsPlacedBesideTheSidebarAndAboveTheLog)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(HistoryLog, nullptr);
    CUnit* army = nullptr;
    for (auto* n = human->units.head; n && !army; n = n->next)
        if (n->value->IsLandUnit() && n->value->province != 0)
            army = n->value;
    ASSERT_NE(army, nullptr);
    CLandUnitPopupMenu menu(army, 1, 0);
    menu.filled = 1;  // the rows below stand in for the kinds
    auto fill = [&](int32_t rows) {
        menu.ClearRows();
        for (int32_t i = 0; i < rows; ++i)
            menu.list->AddTail(new CMissionRow(MISSION_NONE, false));
        // Fitted after the rows are in, because the height follows from their number.
        menu.FitList();
    };
    // The position given to the menu (px, py) and the place expected for the list (x, y).
    struct Case {
        int32_t rows, px, py, x, y;
    };
    // 8 rows of 20: x = px + 64, y = py - 80 + 14, kept right of 264, below 90, inside the screen.
    const Case cases[] = {{8, 8, 148, 264, 90}, {8, 600, 300, 664, 234}, {8, 900, 300, 834, 234}, {1, 300, 40, 364, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        fill(c.rows);
        menu.SetPosition(c.px, c.py);
        menu.Draw(0);
        EXPECT_EQ(menu.list->x, c.x);
        EXPECT_EQ(menu.list->y, c.y);
    }
    // Near the bottom: up in steps of 8 until the list's bottom edge plus 16 clears the log.
    fill(8);
    menu.SetPosition(600, 700);
    menu.Draw(0);
    const int32_t h = menu.list->GetContentHeight();
    EXPECT_FALSE(HistoryLog->HitTest(menu.list->x, menu.list->y + h + 16));
    // One step of 8 lower would touch the log, so the list has moved up no further than needed.
    EXPECT_TRUE(HistoryLog->HitTest(menu.list->x, menu.list->y + 8 + h + 16));
    // The steps start from the lowest place, 768 - 24 - h. With h = 160 that is 584, then 576, 568
    // and so on.
    EXPECT_EQ((768 - 24 - h - menu.list->y) % 8, 0);
    // Thirty rows of 20 make a list of at most 500.
    fill(30);
    // Thirty rows would need 600, so the limit is what counts here.
    EXPECT_EQ(menu.list->height, 500);
}

TEST_F(MissionMenusTest, AGoneUnitsRowIsInertAndTheListRebuildsAtTheNextEvent)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ClickInterfaceButton(human, BUTTON_VIEW_ARMY);
    MoveMouseTo(100, 700);
    Turns(1);
    auto* page = dynamic_cast<CUnitListWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    CUnitRow* row = RowOf(*page, "1st Army");
    ASSERT_NE(row, nullptr);
    CUnit* army = row->GetUnit();
    // A copy, not a reference: the unit's id changes next and this one is needed to put it back.
    const CObjectId id = army->GetId();
    // The unit goes from the registry under its id: the row finds nothing behind it.
    army->SetId(CObjectId(id.kind, 987654));
    EXPECT_EQ(row->GetUnit(), nullptr);
    CInputEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
    move.Fill(0, 0, row->x + 100, row->y + 10);
    EXPECT_EQ(row->HandleEvent(&move), 0);
    EXPECT_EQ(row->Draw(0), 0);
    // Kept to compare addresses; the row behind it must not be used once the list is rebuilt.
    const CListItem* before = page->list->head->value;
    page->HandleEvent(&move);
    EXPECT_NE(page->list->head->value, before) << "the next event rebuilds the rows";
    CUnitRow* again = RowOf(*page, "1st Army");
    ASSERT_NE(again, nullptr);
    // The rebuilt row carries the unit's new id, so it finds the same army again.
    EXPECT_EQ(again->GetUnit(), army);
    // The unit gets its own id back before the game goes on.
    army->SetId(id);
    Turns(1);
}

}  // namespace
