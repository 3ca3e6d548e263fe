// The army list's rules a player meets: the groups of the countries that gave military control
// after the player's own, the mission plate shut while the army cannot take a mission, the list
// keeping its place when a gone unit's row brings a rebuild, and the mission settings remembered
// from one game of the run to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/MissionDetailPanel.h"
#include "windows/units/MissionRows.h"
#include "windows/units/PopupMenu.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitListWindows.h"
#include "windows/units/UnitRow.h"

namespace {

// Opens the army list through raw input and finds its rows by unit name, and walks a row's menu as
// far as the mission detail panel. The helpers hand back null when a step fails, because a fatal
// assertion can't be used in a function that returns a value; each test therefore has to assert
// the result before using it. Click positions are worked out from the widgets' current coordinates
// at the time of the call.
class ArmyListRulesTest : public qvtest::WindowsFixture {
protected:
    CUnitListWindow* OpenArmyList(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_ARMY);
        MoveMouseTo(100, 700);
        Turns(1);
        // Non-fatal on purpose, since ASSERT_EQ compiles only in void functions. If another kind
        // of page is shown, the cast below yields null and the caller's ASSERT_NE stops the test.
        EXPECT_EQ(human->sidebar_page, 12u);
        return dynamic_cast<CUnitListWindow*>(ShownPage(human));
    }
    static CUnitRow* RowOf(CUnitListWindow& page, const char* name)
    {
        // The list mixes unit rows with spacers and group headers, so the cast filters by type
        // before the unit is asked for its name. The first match wins if two units share a name.
        for (auto* n = page.list->head; n; n = n->next)
            if (auto* row = dynamic_cast<CUnitRow*>(n->value);
                row && row->GetUnit() && std::string(row->GetUnit()->GetName()) == name)
                return row;
        return nullptr;
    }
    static void Click(int32_t x, int32_t y)
    {
        // Builds a three-step script, so Click(100, 700) plays "0 move 100 700", "1 down left", "2
        // up left". The move has to come first so that the button goes down at the target.
        PlayInput("0 move " + std::to_string(x) + " " + std::to_string(y) + "\n1 down left\n2 up left\n", 5);
    }
    // Integer halves give the centre: a row at x 10 with width 201 is clicked at 10 + 100 = 110.
    static void ClickRow(const CListItem* row) { Click(row->x + row->GetWidth() / 2, row->y + row->GetHeight() / 2); }
    static void ClickButton(const CButton* b) { Click(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2); }
    static bool PlateTakesClicksAfterAnEvent(CUnitRow& row)
    {
        // The plate is read only after the row has handled an event, so a change written straight
        // into the army or division has been through the row's handler first.
        CInputEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
        move.Fill(0, 0, 1000, 760);
        row.HandleEvent(&move);
        return row.MissionPlateEnabled();
    }
    /** The 1st Army's planned defence panel, opened by raw clicks from its row's mission plate. */
    CMissionDetailPanel* OpenPlannedDefence(CUnitListWindow& page, CUnitRow*& row)
    {
        // Set before any later step can fail, so the caller may hold a valid row even when the
        // returned panel is null.
        row = RowOf(page, "1st Army");
        if (!row)
            return nullptr;
        ClickButton(row->mission_plate);
        if (!row->menu)
            return nullptr;
        MoveMouseTo(100, 700);
        CListItem* kind = nullptr;
        for (auto* n = row->menu->list->head; n; n = n->next)
            if (static_cast<CMissionRow*>(n->value)->kind == MISSION_PLANNED_DEFENSE)
                kind = n->value;
        if (!kind)
            return nullptr;
        ClickRow(kind);
        // The menu is read again from the row after each click, because a click may close it. Mode
        // 2 with a non-empty list is the second step, whose first entry is taken; mode 3 shows the
        // panel.
        if (!row->menu || row->menu->mode != 2 || !row->menu->list->head)
            return nullptr;
        ClickRow(row->menu->list->head->value);
        if (!row->menu || row->menu->mode != 3)
            return nullptr;
        MoveMouseTo(100, 700);
        // The panel is a member of the menu, so this pointer is good only while the row's menu
        // lives. It must not be used after a click that closes the menu.
        return &row->menu->panel;
    }
};

TEST_F(ArmyListRulesTest, TheGroupsOfCountriesGivingMilitaryControlFollowThePlayersOwn)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const CCountry* u03 = GetCountry(GetCountryIdByTag("U03"));
    ASSERT_NE(u03, nullptr);
    ASSERT_TRUE(u03->GetPlayerMilitaryControl()) << "the sample's U03 hands U00 military control";
    CUnitListWindow* page = OpenArmyList(human);
    ASSERT_NE(page, nullptr);
    // Each group's owners; a group of U03 alone comes after every group holding U00's armies.
    std::vector<std::vector<const CCountry*>> groups;
    bool spacerFirst = false;
    for (auto* n = page->list->head; n; n = n->next) {
        if (dynamic_cast<CSpacerRow*>(n->value))
            spacerFirst = spacerFirst || n == page->list->head;
        // A header starts a new group and the unit rows after it join the last one. A unit row
        // ahead of any header fails the test, as back() on an empty vector is undefined.
        if (dynamic_cast<CProvinceGroupRow*>(n->value))
            groups.emplace_back();
        if (auto* row = dynamic_cast<CUnitRow*>(n->value)) {
            ASSERT_FALSE(groups.empty());
            groups.back().push_back(row->GetUnit()->GetOwner());
        }
    }
    EXPECT_FALSE(spacerFirst);
    // The group count stands for "no allied group found". With owners {U00}, {U00, U03}, {U03},
    // lastOwn becomes 1 and firstAllied 2, which passes; the mixed group counts as the player's
    // own.
    size_t lastOwn = 0, firstAllied = groups.size();
    for (size_t g = 0; g < groups.size(); ++g) {
        bool own = false, allied = false;
        for (const CCountry* c : groups[g]) {
            own = own || c == human;
            allied = allied || c == u03;
            EXPECT_TRUE(c == human || c == u03) << "no army of a country without military control";
        }
        if (own)
            lastOwn = g;
        if (allied && !own && firstAllied == groups.size())
            firstAllied = g;
    }
    // Without this check the next comparison would pass with no allied group at all, since lastOwn
    // is always below the group count.
    ASSERT_LT(firstAllied, groups.size()) << "U03's armies stand in provinces of their own";
    EXPECT_LT(lastOwn, firstAllied);
    // Their rows carry U03's flag, not the stand-in of military control.
    CUnitRow* allied = RowOf(*page, "Balkan Army");
    ASSERT_NE(allied, nullptr);
    ExpectWindowFrame("windows-army-list-allied.png");
}

TEST_F(ArmyListRulesTest, TheMissionPlateIsShutWhileTheArmyCannotTakeAMission)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitListWindow* page = OpenArmyList(human);
    ASSERT_NE(page, nullptr);
    CUnitRow* row = RowOf(*page, "1st Army");
    ASSERT_NE(row, nullptr);
    CUnit* army = row->GetUnit();
    // The plate must start open, or the shut results below would prove nothing about the
    // conditions being set.
    ASSERT_TRUE(PlateTakesClicksAfterAnEvent(*row));
    CDivision* division = army->divisions.head ? army->divisions.head->value : nullptr;
    ASSERT_NE(division, nullptr);
    const CGameDate lastActive = army->lastActiveDate;
    struct Case {
        const char* what;
        std::function<void()> set, clear;
    };
    // Each case sets one condition and its clear undoes it. The null entry merely makes the combat
    // list non-empty.
    const Case cases[] = {
        {"not ready: active this hour", [&] { army->lastActiveDate = Today(); }, [&] { army->lastActiveDate = lastActive; }},
        {"a locked division", [&] { division->flags[kFlagLocked] = 1; },
         [&] { division->flags[kFlagLocked] = 0; }},
        {"in a battle", [&] { army->combats.AddTail(nullptr); }, [&] { army->combats.RemoveAll(); }},
        {"the reorganisation page shown", [&] { human->sidebar_page = 7; }, [&] { human->sidebar_page = 12; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_FALSE(PlateTakesClicksAfterAnEvent(*row));
        // A click on the shut plate opens no menu.
        CInputEvent down(_CKVEVT_MOUSELBDOWN_, kSystemReceiverId), up(_CKVEVT_MOUSELBUP_, kSystemReceiverId);
        // A point 20 right and 8 down from the plate's corner: a plate at (300, 200) is pressed at
        // (320, 208). Both events go straight to the row, not through the input script.
        const int32_t px = row->mission_plate->x + 20, py = row->mission_plate->y + 8;
        down.Fill(0, 0, px, py);
        up.Fill(0, 0, px, py);
        row->HandleEvent(&down);
        row->HandleEvent(&up);
        EXPECT_EQ(row->menu, nullptr);
        c.clear();
        // Shows that the condition alone had shut the plate, and that the next case starts from an
        // open one.
        EXPECT_TRUE(PlateTakesClicksAfterAnEvent(*row));
    }
}

TEST_F(ArmyListRulesTest, AGoneUnitsRebuildKeepsTheListsScrollRatio)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitListWindow* page = OpenArmyList(human);
    ASSERT_NE(page, nullptr);
    // A short list box, so that the sample's armies scroll.
    page->list->height = 120;
    // More than twice the shortened height, so over 120 of content lies outside the box and the
    // scroll steps have room to move.
    ASSERT_GT(page->list->GetContentHeight(), 240);
    page->list->ScrollDown();
    page->list->ScrollDown();
    page->list->ScrollDown();
    const float ratio = page->list->GetScrollRatio();
    // At ratio 0 a rebuild that jumped back to the top would go unnoticed.
    ASSERT_GT(ratio, 0.0f);
    const CListItem* shownFirst = page->list->first_visible->value;
    // The name is copied now because the rebuild replaces the rows; the old row pointer serves
    // later only for comparison. It stays empty when the first visible row is no unit row, and the
    // name check is then skipped.
    const std::string firstName = dynamic_cast<const CUnitRow*>(shownFirst) && static_cast<const CUnitRow*>(shownFirst)->GetUnit()
                                      ? static_cast<const CUnitRow*>(shownFirst)->GetUnit()->GetName()
                                      : "";
    CUnitRow* row = RowOf(*page, "1st Army");
    ASSERT_NE(row, nullptr);
    CUnit* army = row->GetUnit();
    const CObjectId id = army->GetId();
    // Another number under the same kind makes the army count as gone for its row while the object
    // itself stays alive. The real id returns only after the page has handled its event, and
    // before names are read again.
    army->SetId(CObjectId(id.kind, 987654));
    EXPECT_EQ(row->Draw(0), 0) << "a gone unit's row draws nothing";
    CInputEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
    move.Fill(0, 0, 1000, 760);
    page->HandleEvent(&move);
    army->SetId(id);
    EXPECT_NE(page->list->first_visible->value, shownFirst) << "the rows were rebuilt";
    EXPECT_FLOAT_EQ(page->list->GetScrollRatio(), ratio) << "the rebuild keeps the scroll position";
    if (!firstName.empty()) {
        auto* again = dynamic_cast<const CUnitRow*>(page->list->first_visible->value);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(std::string(again->GetUnit() ? again->GetUnit()->GetName() : ""), firstName);
    }
    page->list->height = 500;
}

TEST_F(ArmyListRulesTest, ConfirmedSettingsPresetTheNextPanelAlsoInALaterGameAndResetGivesTheDefaults)
{
    // The table is shared by the whole run, so it is emptied here and again at the end to keep
    // settings from crossing between tests.
    MissionSettingsTable::Run() = MissionSettingsTable{};
    // Declared outside the block because it is needed in the second game, while the block keeps
    // the first game's pointers from being used there.
    CGameDate firstStart;
    {
        CHumanCountry* human = StartSampleAs("U00");
        ASSERT_NE(human, nullptr);
        CUnitListWindow* page = OpenArmyList(human);
        ASSERT_NE(page, nullptr);
        CUnitRow* row = nullptr;
        CMissionDetailPanel* panel = OpenPlannedDefence(*page, row);
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->strength, 0.5f) << "the defaults the first time";
        // The slider moved to 30: the panel shows its strength on the slider at the next frame.
        panel->strength = 0.3f;
        MoveMouseTo(100, 700);
        MoveMouseTo(100, 700);
        EXPECT_FLOAT_EQ(panel->strength, 0.3f);
        EXPECT_FLOAT_EQ(panel->organisation, 0.3f) << "planned defence links the two";
        // Copied before OK is clicked, since the panel goes away with the menu.
        firstStart = panel->start;
        ClickButton(panel->ok_button);
        EXPECT_EQ(row->menu, nullptr);
        Turns(3);
        EXPECT_EQ(row->GetUnit()->mission.type, MISSION_PLANNED_DEFENSE);
        EXPECT_FLOAT_EQ(row->GetUnit()->mission.percentage, 0.3f);
    }
    // A later game of the same run: the table lives on, its start moved up to the new game's now.
    TearDown();
    // Ends one game and begins another inside a single test. The pair stays balanced with the
    // SetUp and TearDown that the test framework itself calls around the body.
    SetUp();
    // Puts the remembered start two years before the first game's, for example 1934 for 1936, so
    // it is surely past when the panel opens.
    MissionSettingsTable::Run().records[MISSION_PLANNED_DEFENSE].confirmed.start.year = int16_t(firstStart.year - 2);
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitListWindow* page = OpenArmyList(human);
    ASSERT_NE(page, nullptr);
    CUnitRow* row = nullptr;
    CMissionDetailPanel* panel = OpenPlannedDefence(*page, row);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->strength, 0.3f) << "preset from the earlier game's OK";
    EXPECT_FLOAT_EQ(panel->strength_slider->value, 30.0f);
    // Written as "not earlier", so a start equal to the present hour passes.
    EXPECT_FALSE(panel->start.TotalHours() < Today().TotalHours()) << "a start in the past moves up to now";
    ClickButton(panel->reset_button);
    // Fatal, because the lines below read the panel inside this menu.
    ASSERT_NE(row->menu, nullptr) << "Reset keeps the panel open";
    EXPECT_FLOAT_EQ(panel->strength, 0.5f);
    EXPECT_FLOAT_EQ(panel->organisation, 0.5f);
    ClickButton(panel->cancel_button);
    EXPECT_EQ(row->menu, nullptr);
    // The panel stood at 0.5 when it was cancelled, yet the stored value is still the 0.3 from the
    // first game.
    EXPECT_FLOAT_EQ(MissionSettingsTable::Run().records[MISSION_PLANNED_DEFENSE].confirmed.strength, 0.3f)
        << "Reset and Cancel keep what OK confirmed";
    MissionSettingsTable::Run() = MissionSettingsTable{};
}

}  // namespace

// A click on the panel's own ground belongs to the panel: it neither closes the menu nor reaches
// anything beneath.
TEST_F(ArmyListRulesTest, AClickOnThePanelsGroundKeepsTheMenuOpen)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitListWindow* page = OpenArmyList(human);
    ASSERT_NE(page, nullptr);
    CUnitRow* row = nullptr;
    CMissionDetailPanel* panel = OpenPlannedDefence(*page, row);
    ASSERT_NE(panel, nullptr);
    // A pixel of the panel away from its controls: its left edge, half-way down.
    int32_t px = -1, py = panel->y + panel->GetHeight() / 2;
    // Tries up to eight columns from the left edge and stops at the first pixel that passes the
    // hit test; px stays -1 if none does, which the assertion below catches.
    for (int32_t x = panel->x; x < panel->x + 8 && px < 0; ++x)
        if (panel->HitTestPixel(x, py))
            px = x;
    ASSERT_GE(px, 0);
    // Remembered before the click, so that a click falling through to the map and selecting
    // another province would show.
    const int32_t selected = MapSelectedProvince;
    ClickAt(px, py, true);
    EXPECT_NE(row->menu, nullptr) << "the menu stays open";
    EXPECT_EQ(MapSelectedProvince, selected);
}
