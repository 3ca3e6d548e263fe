// The fleets' and air units' mission menus as a player opens them from the navy and air lists:
// their kinds, their targets with the map's marks, the detail panel, and OK giving the order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "graphics/Visual.h"
#include "support/Heard.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "core/TextDB.h"
#include "database/MiscConstants.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/MissionRows.h"
#include "windows/units/NavalAirMenus.h"
#include "windows/units/UnitListWindows.h"
#include "windows/units/UnitRow.h"

namespace {

// The mission and redeployment events seen during one test, in the order they were routed. Keep
// fills it, SetUp empties it, and the tests read the orders from it byte by byte.
std::vector<qvtest::CHeard> Routed;
// Called for routed events through RouteObserver. Other event types are dropped, so a size or
// offset check never meets a foreign layout.
void Keep(const CKVEvent& e)
{
    if (e.GetType() == _CKVEVT_SET_MISSION_ || e.GetType() == _CKVEVT_REDEPLOY_UNIT_)
        Routed.push_back(qvtest::HeardOf("routed", e));
}

constexpr int32_t kFlyingBombType = 19;
// Province ids of the sample map, used directly as indices into the map's tables.
constexpr int32_t kEastPrussia = 6, kSouthernBaltic = 17, kNorthernBaltic = 20;

// Adds to the windows fixture a record of the orders sent and helpers that find units, rows and
// map points. Tests either open a menu by clicks through OpenMenu or build one directly and call
// its fill.
class NavalAirMenusTest : public qvtest::WindowsFixture {
protected:
    /** The Northern Baltic joins the Southern Baltic's area: two seas of one area beside East Prussia. */
    static void OneBalticArea()
    {
        CProvince& north = *GetProvince(kNorthernBaltic);
        const int32_t area = GetProvince(kSouthernBaltic)->area;
        // The province's area field and the area's list must agree. The removal uses the old area
        // and so comes before the field is changed.
        AreaProvinces[north.area].Remove(&north);
        north.area = area;
        AreaProvinces[area].AddTail(&north);
    }
    void SetUp() override
    {
        qvtest::WindowsFixture::SetUp();
        Routed.clear();
        // Installed last, after the base fixture is ready and the record is empty, so the record
        // starts with the test itself.
        RouteObserver = Keep;
    }
    void TearDown() override
    {
        // Taken out before the base fixture shuts down, so nothing routed during the shutdown is
        // recorded.
        RouteObserver = nullptr;
        MissionSettingsTable::Run() = MissionSettingsTable{};
        qvtest::WindowsFixture::TearDown();
    }
    // Needs the list page on screen. A row whose unit is gone is passed over, and null means no
    // row has the name.
    static CUnitRow* RowOf(CUnitListWindow& page, const char* name)
    {
        for (auto* n = page.list->head; n; n = n->next)
            if (auto* row = dynamic_cast<CUnitRow*>(n->value);
                row && row->GetUnit() && std::string(row->GetUnit()->GetName()) == name)
                return row;
        return nullptr;
    }
    // Searches the country itself, so it works without an open page. The first unit of that name
    // wins.
    static CUnit* UnitNamed(CHumanCountry* human, const char* name)
    {
        for (auto* n = human->units.head; n; n = n->next)
            if (std::string(n->value->GetName()) == name)
                return n->value;
        return nullptr;
    }
    static void Click(int32_t x, int32_t y)
    {
        PlayInput("0 move " + std::to_string(x) + " " + std::to_string(y) + "\n1 down left\n2 up left\n", 5);
    }
    static void ClickRow(const CListItem* row) { Click(row->x + row->GetWidth() / 2, row->y + row->GetHeight() / 2); }
    // For a menu in mode 1 only: the cast is unchecked and expects rows of kinds.
    static CListItem* KindRow(CPopupMenu& menu, int32_t kind)
    {
        for (auto* n = menu.list->head; n; n = n->next)
            if (static_cast<CMissionRow*>(n->value)->kind == kind)
                return n->value;
        return nullptr;
    }
    // Takes in the frame around the list: 16 pixels left and above, 32 below.
    static qvtest::Kept MenuArea(const CPopupMenu& m)
    {
        return {m.list->x - 16, m.list->y - 16, m.top->GetWidth() + 1, m.list->height + 48};
    }
    // For a menu in mode 2 only. The pointers belong to the menu's list and are good until it is
    // filled again.
    static std::vector<CMissionTargetRow*> Targets(CPopupMenu& menu)
    {
        std::vector<CMissionTargetRow*> rows;
        for (auto* n = menu.list->head; n; n = n->next)
            rows.push_back(static_cast<CMissionTargetRow*>(n->value));
        return rows;
    }
    /** The page's row of the unit, its menu opened by a click on the mission plate and drawn. */
    CPopupMenu* OpenMenu(CHumanCountry* human, int32_t button, const char* name, CUnitRow** rowOut)
    {
        ClickInterfaceButton(human, button);
        MoveMouseTo(100, 700);
        Turns(1);
        auto* page = dynamic_cast<CUnitListWindow*>(ShownPage(human));
        // Failures are returned as null, since an ASSERT cannot be used in a function that returns
        // a value; the caller asserts on the result. The row is handed out only on success.
        if (!page)
            return nullptr;
        CUnitRow* row = RowOf(*page, name);
        if (!row || !row->MissionPlateEnabled())
            return nullptr;
        Click(row->mission_plate->x + 20, row->mission_plate->y + 8);
        if (!row->menu)
            return nullptr;
        MoveMouseTo(row->menu->list->x + 8, 700);
        Turns(1);
        *rowOut = row;
        return row->menu;
    }
    /** A screen point on the open map over the province, clear of the menu and the interface. */
    static bool MapPointOver(CHumanCountry* human, const CPopupMenu& menu, int32_t province, CPoint* out)
    {
        // Searches a grid of 3 pixels from the top left, beginning right of the sidebar and below
        // the top bar. A province narrower than the grid may be missed. The first point found is
        // taken, and out is left alone when there is none.
        for (int32_t y = 100; y < 760; y += 3)
            for (int32_t x = 270; x < 1020; x += 3) {
                // A province may lie under a window, where a click would not reach the map, so
                // covered points are refused before the province is looked up.
                if (human->IsPointOverInterface(x, y) || menu.OverMenu(x, y) || !OnTheOpenMap(x, y))
                    continue;
                CPoint at;
                ScreenToMapPosition(&at, x, y);
                if (GetProvinceIdAt(at.x, at.y) == province) {
                    *out = CPoint{x, y};
                    return true;
                }
            }
        return false;
    }
    /** The order as it left: 56 bytes, the unit, the kind and target, the panel's settings. */
    static void ExpectOrder(const CUnit& unit, int32_t kind, int32_t target, float strength, uint8_t day,
                            uint8_t night)
    {
        const qvtest::CHeard* order = nullptr;
        // Keeps the last mission order if several were routed.
        for (const qvtest::CHeard& h : Routed)
            if (h.Type() == _CKVEVT_SET_MISSION_)
                order = &h;
        // Inside a helper an ASSERT ends the helper and not the test, so the caller runs on after
        // a failure here.
        ASSERT_NE(order, nullptr) << "OK sends the order";
        // The size is settled first, because the checks below read at fixed offsets up to byte 54.
        ASSERT_EQ(order->data.size(), 56u);
        EXPECT_EQ(order->Receiver(), unit.GetId());
        EXPECT_EQ(order->U16(14), kind);
        EXPECT_EQ(order->U16(16), target);
        EXPECT_FLOAT_EQ(order->F32(24), strength);
        EXPECT_EQ(order->U8(28), day);
        EXPECT_EQ(order->U8(29), night);
        EXPECT_EQ(order->I32(42), -1) << "the kind's own scope travels as -1";
        EXPECT_EQ(order->U8(46), 0) << "no convoy attacks";
        EXPECT_EQ(order->U8(47), 1) << "back to base";
        EXPECT_EQ(order->U8(48), 0) << "no disengaging";
        // The panel starts with the two values linked, so one expected number serves both fields.
        EXPECT_FLOAT_EQ(order->F32(50), strength) << "the organisation linked to the strength";
        EXPECT_EQ(order->U8(54), 1);
    }
};

// Goes through all three modes, but picks the target by a click on the map in place of a list row.
// It also follows the map's mode, which has to be the old one again after OK.
TEST_F(NavalAirMenusTest, TheFleetsPlateOpensItsKindsASeaAreaTheDetailsAndOkOrders)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // Depth and mode are noted before the menu opens, as the menu adds an entry to the stack and
    // changes the mode.
    const int32_t depth = human->map_mode_stack.GetCount();
    const int32_t modeBefore = CurrentMapMode;
    // Based in East Prussia, beside two provinces of the Baltic's area.
    CUnit* based = UnitNamed(human, "Baltic Fleet");
    ASSERT_NE(based, nullptr);
    OneBalticArea();
    // The base is moved before the menu opens; the scramble's targets are the seas beside it.
    based->base = kEastPrussia;
    CUnitRow* row = nullptr;
    CPopupMenu* menu = OpenMenu(human, BUTTON_VIEW_NAVY, "Baltic Fleet", &row);
    ASSERT_NE(menu, nullptr) << "the fleet's plate opens its menu";
    CUnit* fleet = row->GetUnit();
    // The class of the menu follows from the kind of unit, though the same row code opens it.
    EXPECT_NE(dynamic_cast<CNavalUnitPopupMenu*>(menu), nullptr);
    EXPECT_EQ(human->map_mode_stack.GetCount(), depth + 1) << "the map's mode kept while the menu is open";
    EXPECT_EQ(menu->mode, 1);
    for (auto* n = menu->list->head; n; n = n->next) {
        auto* kindRow = static_cast<CMissionRow*>(n->value);
        EXPECT_TRUE(CheckMissionOrder(fleet, kindRow->kind, 0)) << kindRow->kind;
        EXPECT_EQ(kindRow->naval, 1);
    }
    ExpectWindowFrame("windows-navy-kinds.png", MenuArea(*menu));

    CListItem* scramble = KindRow(*menu, MISSION_NAVAL_SCRAMBLE);
    ASSERT_NE(scramble, nullptr);
    ClickRow(scramble);
    // The same menu object goes from mode to mode; a different pointer, or null, would mean it was
    // closed.
    ASSERT_EQ(row->menu, menu);
    EXPECT_EQ(menu->mode, 2);
    EXPECT_EQ(CurrentMapMode, 13) << "the listed sea areas shown on the map";
    const std::vector<CMissionTargetRow*> areas = Targets(*menu);
    ASSERT_FALSE(areas.empty());
    for (const CMissionTargetRow* area : areas) {
        // An area row has province 0 and names its target by the area field.
        EXPECT_EQ(area->province, 0) << "an area row";
        EXPECT_EQ(MapMarkedAreas.at(size_t(area->area)), 1);
    }
    MoveMouseTo(100, 700);
    Turns(1);
    ExpectWindowFrame("windows-navy-targets.png", MenuArea(*menu));

    // A click on the map in a listed area picks the clicked province, not the area's first.
    const int32_t first = areas.front()->GetTargetProvince();
    int32_t sea = 0;
    CPoint at{};
    for (auto* n = AreaProvinces[areas.front()->area].head; n && !sea; n = n->next) {
        // A province's id is its index in ProvinceArray, so the distance from the array's start
        // gives it.
        const int32_t id = int32_t(n->value - ProvinceArray);
        if (id == first || n->value->ignored)
            continue;
        // The view is moved to each candidate, and a turn is run before the screen is searched for
        // it.
        CenterMapView(n->value->center_position[0], n->value->center_position[1]);
        Turns(1);
        // When this succeeds, at holds the point and sea ends the loop, so the view stays where
        // the click needs it.
        if (MapPointOver(human, *menu, id, &at))
            sea = id;
    }
    ASSERT_NE(sea, 0) << "another province of the area shows on the map";
    Click(at.x, at.y);
    ASSERT_EQ(row->menu, menu);
    EXPECT_EQ(menu->mode, 3);
    CMissionDetailPanel& panel = menu->panel;
    EXPECT_EQ(panel.target, sea);
    MoveMouseTo(100, 700);
    Turns(1);
    ExpectWindowFrame("windows-navy-details.png", {panel.x, panel.y, panel.GetWidth(), panel.GetHeight()});
    Click(panel.ok_button->x + 20, panel.ok_button->y + 8);
    EXPECT_EQ(row->menu, nullptr) << "OK closes the menu";
    EXPECT_EQ(human->map_mode_stack.GetCount(), depth) << "and gives the map its mode back";
    EXPECT_EQ(CurrentMapMode, modeBefore);
    // The order is already recorded when the click has been played, while the fleet's own mission
    // is checked after further turns.
    ExpectOrder(*fleet, MISSION_NAVAL_SCRAMBLE, sea, 0.5f, 1, 0);
    Turns(3);
    EXPECT_EQ(fleet->mission.type, MISSION_NAVAL_SCRAMBLE);
    EXPECT_EQ(fleet->mission.target, sea);
}

// Here the base is the single target, and the map shows its neighbours as well. Rows, marks and
// the order sent are checked against the unit's own base.
TEST_F(NavalAirMenusTest, TheAirUnitsScrambleMarksItsBaseAndNeighboursAndOkOrders)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const int32_t depth = human->map_mode_stack.GetCount();
    CUnitRow* row = nullptr;
    CPopupMenu* menu = OpenMenu(human, BUTTON_VIEW_AIR, "1st Air Fleet", &row);
    ASSERT_NE(menu, nullptr) << "the air unit's plate opens its menu";
    CUnit* air = row->GetUnit();
    EXPECT_NE(dynamic_cast<CAirUnitPopupMenu*>(menu), nullptr);
    EXPECT_EQ(human->map_mode_stack.GetCount(), depth + 1);
    for (auto* n = menu->list->head; n; n = n->next)
        EXPECT_EQ(static_cast<CMissionRow*>(n->value)->naval, 0) << "an air unit's rows are never naval";
    ExpectWindowFrame("windows-air-kinds.png", MenuArea(*menu));

    CListItem* scramble = KindRow(*menu, MISSION_AIR_SCRAMBLE);
    ASSERT_NE(scramble, nullptr);
    ClickRow(scramble);
    ASSERT_EQ(row->menu, menu);
    EXPECT_EQ(menu->mode, 2);
    EXPECT_EQ(CurrentMapMode, 16);
    const int32_t base = int32_t(air->base);
    const std::vector<CMissionTargetRow*> rows = Targets(*menu);
    ASSERT_EQ(rows.size(), 1u) << "the base alone is the target";
    EXPECT_EQ(rows[0]->province, base);
    // Mark 1 is the target's colour. A neighbour may carry it or 17, but may not be left without a
    // mark.
    EXPECT_EQ(MapCustomColors.at(size_t(base)), 1);
    int32_t neighbours = 0;
    for (const CNeighbourRecord& link : GetProvince(uint32_t(base))->neighbours) {
        // Links to no valid province and provinces the map ignores are left out; they need not be
        // marked.
        if (!IsValidProvinceId(link.id) || GetProvince(uint32_t(link.id))->ignored)
            continue;
        const int32_t mark = MapCustomColors.at(size_t(link.id));
        EXPECT_TRUE(mark == 1 || mark == 17) << link.id << " " << mark;
        ++neighbours;
    }
    // Without this the loop above would also pass for a base with no neighbours at all.
    EXPECT_GT(neighbours, 0);
    MoveMouseTo(100, 700);
    Turns(1);
    ExpectWindowFrame("windows-air-targets.png", MenuArea(*menu));

    ClickRow(rows[0]);
    ASSERT_EQ(row->menu, menu);
    ASSERT_EQ(menu->mode, 3);
    CMissionDetailPanel& panel = menu->panel;
    MoveMouseTo(100, 700);
    Turns(1);
    ExpectWindowFrame("windows-air-details.png", {panel.x, panel.y, panel.GetWidth(), panel.GetHeight()});
    Click(panel.ok_button->x + 20, panel.ok_button->y + 8);
    EXPECT_EQ(row->menu, nullptr);
    EXPECT_EQ(human->map_mode_stack.GetCount(), depth);
    ExpectOrder(*air, MISSION_AIR_SCRAMBLE, base, 0.5f, 1, 0);
    Turns(3);
    EXPECT_EQ(air->mission.type, MISSION_AIR_SCRAMBLE);
}

// Fills the target lists directly, without clicks, and compares them with sets worked out from the
// map. Bases are changed on the way and put back before the next case relies on them.
TEST_F(NavalAirMenusTest, SearchesListEachSeaAreaOnceAndNeverTheLakes)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* fleet = UnitNamed(human, "Baltic Fleet");
    CUnit* air = UnitNamed(human, "1st Air Fleet");
    ASSERT_NE(fleet, nullptr);
    ASSERT_NE(air, nullptr);
    // From East Prussia's port two Baltic provinces of one area lie beside the base.
    const int32_t eastPrussia = kEastPrussia;
    OneBalticArea();
    // The scramble starts from a port, so the province must have a naval base before the fleet is
    // put there.
    ASSERT_NE(GetProvince(eastPrussia)->GetNavalBase(), nullptr);
    fleet->base = eastPrussia;
    std::set<int32_t> expected;
    std::vector<int32_t> seas;
    for (const CNeighbourRecord& link : GetProvince(eastPrussia)->neighbours)
        if (const CProvince* n = NeighbourOf(link); n && n->IsOcean() && !n->ignored) {
            // The set keeps an area once while the vector keeps each sea. Provinces 17 and 20 in
            // one area add two seas but a single area, which is the difference the check below
            // needs.
            expected.insert(n->area);
            seas.push_back(link.id);
        }
    ASSERT_GT(seas.size(), expected.size()) << "the sample puts two seas of one area beside the base";
    {
        CNavalUnitPopupMenu menu(fleet, 1, 0);
        // Marks the list of kinds as done, since the test chooses the kind itself.
        menu.filled = 1;
        menu.chosen_kind = MISSION_NAVAL_SCRAMBLE;
        EXPECT_EQ(menu.FillTargetList(), 3);
        std::set<int32_t> listed;
        // The insertion reports false for an area that is already in the set, which is how a
        // second row for it is caught.
        for (CMissionTargetRow* r : Targets(menu))
            EXPECT_TRUE(listed.insert(r->area).second) << "area " << r->area << " twice";
        EXPECT_EQ(listed, expected);
        // At peace a port strike finds nothing: the map keeps its mode, the examined marks are cleared.
        RecolorMap(human->GetIndex(), 3);
        MapCustomColors.at(size_t(kEastPrussia)) = 5;
        menu.chosen_kind = MISSION_NAVAL_PORT_STRIKE;
        EXPECT_EQ(menu.FillTargetList(), 3);
        EXPECT_EQ(menu.list->head, nullptr);
        EXPECT_EQ(CurrentMapMode, 3);
        EXPECT_EQ(MapCustomColors.at(size_t(kEastPrussia)), 0);
        // Without a base the scramble has no sea beside it.
        fleet->base = 0;
        menu.chosen_kind = MISSION_NAVAL_SCRAMBLE;
        menu.FillTargetList();
        EXPECT_EQ(menu.list->head, nullptr);
        // Put back at once: the kinds that follow are listed for a fleet with a base.
        fleet->base = eastPrussia;
        // The lakes are never a target: not as a sea area, not as a sea region.
        for (int32_t kind : {MISSION_CONVOY_RAIDING, MISSION_ASW, MISSION_NAVAL_INTERDICTION, MISSION_NAVAL_COMBAT_PATROL}) {
            menu.chosen_kind = kind;
            menu.FillTargetList();
            for (CMissionTargetRow* r : Targets(menu)) {
                if (kind == MISSION_NAVAL_COMBAT_PATROL) {
                    // The province field tells the rows apart: a positive id is a province, 0 an
                    // area and -1 a region.
                    EXPECT_EQ(r->province, -1);
                    EXPECT_GT(r->region, kLakeRegionIndex);
                } else {
                    EXPECT_EQ(r->province, 0);
                    // In the area numbering the lakes stand between land and sea: land areas lie
                    // below kLakeAreaIndex and sea areas above it. Greater than therefore rules
                    // out both lakes and land.
                    EXPECT_GT(r->area, kLakeAreaIndex) << kind;
                }
            }
        }
    }
    {
        // The fleet's menu has been destroyed by now, so the two never hold the map's mode at the
        // same time.
        CAirUnitPopupMenu menu(air, 1, 0);
        menu.filled = 1;
        for (int32_t kind : {MISSION_AIR_SUPERIORITY, MISSION_GROUND_ATTACK, MISSION_NAVAL_STRIKE}) {
            menu.chosen_kind = kind;
            menu.FillTargetList();
            for (CMissionTargetRow* r : Targets(menu)) {
                // Air superiority may list land and sea areas alike, so only the lakes are ruled
                // out for all three kinds.
                EXPECT_NE(r->area, kLakeAreaIndex) << kind;
                if (kind == MISSION_GROUND_ATTACK) {
                    EXPECT_LT(r->area, kLakeAreaIndex) << "a land area";
                }
                if (kind == MISSION_NAVAL_STRIKE) {
                    EXPECT_GT(r->area, kLakeAreaIndex) << "a sea area";
                }
            }
        }
        // Without its base air base the scramble lists nothing, every mark cleared, the map unrecoloured.
        const uint32_t home = air->base;
        air->base = 0;
        MapCustomColors.at(size_t(home)) = 5;
        // A count shows even a recolouring to the mode already set, which a look at CurrentMapMode
        // would miss.
        const int32_t recolourings = MapRecolorings;
        menu.chosen_kind = MISSION_AIR_SCRAMBLE;
        EXPECT_EQ(menu.FillTargetList(), 3);
        EXPECT_EQ(menu.list->head, nullptr);
        EXPECT_EQ(MapCustomColors.at(size_t(home)), 0);
        EXPECT_EQ(MapRecolorings, recolourings);
        air->base = home;
    }
}

// Compares the depth of the mode stack around the life of a menu, then tries marks outside the
// tables. It ends with a menu deliberately left open.
TEST_F(NavalAirMenusTest, OnlyTheFleetAndAirMenusKeepTheMapModeAndMarksStayInsideTheirTables)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* fleet = UnitNamed(human, "Baltic Fleet");
    CUnit* army = UnitNamed(human, "1st Army");
    ASSERT_NE(fleet, nullptr);
    ASSERT_NE(army, nullptr);
    const int32_t depth = human->map_mode_stack.GetCount();
    RecolorMap(human->GetIndex(), 3);
    {
        CLandUnitPopupMenu menu(army, 1, 0);
        EXPECT_EQ(human->map_mode_stack.GetCount(), depth) << "the army's menu keeps no mode";
    }
    EXPECT_EQ(human->map_mode_stack.GetCount(), depth);
    {
        CPopupMenu* menu = MakeUnitPopupMenu(fleet, 1, 0);
        EXPECT_EQ(human->map_mode_stack.GetCount(), depth + 1);
        // The mode is changed while the menu lives. Without this, the mode would be 3 after the
        // deletion whether or not it was restored.
        RecolorMap(human->GetIndex(), 13);
        // The menu was made for this test and belongs to no row, so the test deletes it.
        delete menu;
    }
    EXPECT_EQ(human->map_mode_stack.GetCount(), depth);
    EXPECT_EQ(CurrentMapMode, 3) << "deleting the menu gives the mode back";

    ASSERT_EQ(MapMarkedAreas.size(), size_t(kAreaCount));
    ASSERT_EQ(MapMarkedRegions.size(), size_t(kRegionCount));
    // Copies taken before the bad calls: the tables are compared whole, so a stray write to any
    // entry would show.
    const std::vector<uint8_t> areas = MapMarkedAreas, regions = MapMarkedRegions;
    const std::vector<int32_t> provinces = MapCustomColors;
    // The count itself is one past the last index. With -1 it covers both ends of the table.
    MarkArea(kAreaCount);
    MarkArea(-1);
    MarkRegion(kRegionCount);
    MarkProvince(int32_t(MapCustomColors.size()), 1);
    MarkProvince(-1, 1);
    EXPECT_EQ(MapMarkedAreas, areas);
    EXPECT_EQ(MapMarkedRegions, regions);
    EXPECT_EQ(MapCustomColors, provinces);
    MarkArea(kAreaCount - 1);
    EXPECT_EQ(MapMarkedAreas.back(), 1) << "the last entry is inside";
    // A menu still open when the game ends goes with its page.
    CUnitRow* row = nullptr;
    ASSERT_NE(OpenMenu(human, BUTTON_VIEW_NAVY, "Baltic Fleet", &row), nullptr);
    EXPECT_EQ(human->map_mode_stack.GetCount(), depth + 1);
}

// Runs the same unit through the same menu twice, first as it is and then with all its divisions
// turned into flying bombs. The second run sends a redeployment request and not a mission order.
TEST_F(NavalAirMenusTest, FlyingBombsRedeployByTheControllersRequestAndOthersGetNoSearch)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* air = UnitNamed(human, "1st Air Fleet");
    ASSERT_NE(air, nullptr);
    CAirUnitPopupMenu menu(air, 1, 0);
    menu.filled = 1;
    // Fighters: no search at all, the map keeps its mode.
    const int32_t mode = CurrentMapMode;
    menu.chosen_kind = MISSION_STRAT_REDEPLOY;
    EXPECT_EQ(menu.FillTargetList(), 3);
    EXPECT_EQ(menu.list->head, nullptr);
    EXPECT_EQ(CurrentMapMode, mode);
    // Made of flying bombs: the air bases it may redeploy to (Bulgaria's, by access), and the
    // choice sent as a request.
    const CCountry* bulgarian = GetProvince(13)->controller;
    ASSERT_NE(bulgarian, nullptr);
    human->GetDiplomacy()->relations[bulgarian->GetIndex()].military_access = 1;
    // Flag and base type are both set on every division; the assertion below makes sure the unit
    // now counts as made of flying bombs.
    for (auto* n = air->divisions.head; n; n = n->next)
        n->value->flags[kFlagRocket] = 1, n->value->base_type = kFlyingBombType;
    ASSERT_TRUE(air->HasOnlyFlyingBombs());
    // The chosen kind is still the redeployment. What has changed since the empty fill is the
    // divisions and the access.
    menu.FillTargetList();
    const std::vector<CMissionTargetRow*> rows = Targets(menu);
    for (const CMissionTargetRow* r : rows) {
        EXPECT_NE(GetProvince(uint32_t(r->province))->GetAirBase(), nullptr);
        EXPECT_TRUE(CheckMissionOrder(air, MISSION_STRAT_REDEPLOY, r->province));
    }
    // Must hold before the first row is read below.
    ASSERT_FALSE(rows.empty());
    // Stands in for a click on the row: ExecuteChoice works from the kind and the target held by
    // the menu.
    menu.target = rows.front()->province;
    const CObjectId id = air->GetId();
    EXPECT_EQ(menu.ExecuteChoice(), 1) << "the menu closes";
    Turns(2);
    const qvtest::CHeard* request = nullptr;
    for (const qvtest::CHeard& h : Routed)
        if (h.Type() == _CKVEVT_REDEPLOY_UNIT_)
            request = &h;
    ASSERT_NE(request, nullptr);
    // The layout differs from a mission order: the unit's id is in the data at byte 14 and the
    // province at byte 20, where the order names its unit as the receiver.
    EXPECT_EQ(request->Id(14), id);
    EXPECT_EQ(request->U16(20), menu.target);
}

/** Two combat constants set for one test and put back after it. */
struct KeptConstants {
    // The values are copied when the object is made, so it has to be declared before a test
    // changes either constant.
    float scopes = GameConstants.combat.value[197], returns = GameConstants.combat.value[196];
    // Runs on every way out of the test, an early return by a failed ASSERT included, and clears
    // the confirmed settings too.
    ~KeptConstants()
    {
        GameConstants.combat.value[197] = scopes;
        GameConstants.combat.value[196] = returns;
        MissionSettingsTable::Run() = MissionSettingsTable{};
    }
};

/** A left press and release at the button's centre, handed to the panel as the menu hands it events. */
void PressOn(CMissionDetailPanel& panel, const CButton& button)
{
    const int32_t x = button.x + button.GetWidth() / 2, y = button.y + button.GetHeight() / 2;
    // The order matters: press first, then release, both at the same point and each as a new
    // event.
    for (const uint16_t type : {uint16_t(_CKVEVT_MOUSELBDOWN_), uint16_t(_CKVEVT_MOUSELBUP_)}) {
        CInputEvent event(type, kSystemReceiverId);
        event.Fill(0, 0, x, y);
        panel.HandleEvent(&event);
    }
}

// Ids 1, 2 and 3 are the single province, the area and the region. Null means the group has no
// such button; a button that is merely not shown is still returned.
CButton* ScopeButton(CMissionDetailPanel& panel, int32_t id)
{
    for (auto* n = panel.scope_group->buttons.children.head; n; n = n->next)
        if (auto* b = static_cast<CButton*>(n->value); b->id == id)
            return b;
    return nullptr;
}

// Two panels on the same fleet: the first for the places of the boxes, the second for the times.
// Positions are relative to the panel at (300, 100).
TEST_F(NavalAirMenusTest, TheFleetPanelShowsItsOptionsByKindAndTheUnlimitedBoxMovesTheEnd)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* fleet = UnitNamed(human, "Baltic Fleet");
    ASSERT_NE(fleet, nullptr);
    KeptConstants kept;
    MissionSettingsTable::Run() = MissionSettingsTable{};
    GameConstants.combat.value[196] = 0.0f;
    {
        // A landing without the auto-return option: the disengage box takes the upper place.
        CMissionDetailPanel panel;
        panel.Setup(fleet, MISSION_AMPHIBOUS_ASSAULT, 7);
        panel.SetPosition(300, 100);
        panel.Draw(0);
        // A box that is not offered stays in the panel but is placed at a negative x, off the
        // screen.
        EXPECT_LT(panel.return_box->x, 0);
        EXPECT_LT(panel.convoys_box->x, 0);
        EXPECT_EQ(panel.disengage_box->x, 320);
        // The upper place is 86 below the panel's top; convoy raiding, further down, has the box
        // at 202 below it.
        EXPECT_EQ(panel.disengage_box->y, 186);
        EXPECT_FALSE(panel.ShowsScopes()) << "no scope row while the game offers none";
    }
    {
        CMissionDetailPanel panel;
        panel.Setup(fleet, MISSION_CONVOY_RAIDING, 16);
        panel.SetPosition(300, 100);
        panel.Draw(0);
        EXPECT_EQ(panel.disengage_box->y, 302);
        EXPECT_TRUE(panel.disengage_box->IsDown()) << "convoy raiding avoids battle by default";
        const CButton& box = *panel.unlimited_box;
        EXPECT_STREQ(panel.GetTooltipText1(box.x + 2, box.y + 2), TextDB.GetText("INFINITE_MISSION_TIME_TOOLTIP"));
        // Set: the end a hundred years after the start, its row shut.
        PressOn(panel, box);
        EXPECT_EQ(panel.shown.unlimited, 1);
        // A copy, so that adding the years leaves the panel's own start as it is.
        CGameDate far = panel.start;
        far.AddYears(100);
        EXPECT_EQ(panel.end.TotalHours(), far.TotalHours());
        // The second index picks the row, 1 being the end; the first picks the part of the date, 3
        // being the year.
        EXPECT_TRUE(panel.plus[0][1]->disabled);
        EXPECT_TRUE(panel.minus[2][1]->disabled);
        panel.Draw(0);
        // Cleared: the kind's 720 hours after the start, the end's year-minus shut.
        PressOn(panel, box);
        EXPECT_EQ(panel.shown.unlimited, 0);
        // 720 hours are 30 days.
        EXPECT_EQ(panel.end.TotalHours() - panel.start.TotalHours(), 720);
        // With the end 30 days after the start, a year less would put it before the start.
        EXPECT_TRUE(panel.minus[3][1]->disabled);
        EXPECT_FALSE(panel.plus[0][1]->disabled);
    }
}

// Looks at the scope buttons, then at the marks the panel leaves on the map for the target's area.
TEST_F(NavalAirMenusTest, WithScopesOfferedTheFleetPanelMarksTheTargetsArea)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* fleet = UnitNamed(human, "Baltic Fleet");
    ASSERT_NE(fleet, nullptr);
    KeptConstants kept;
    // Set before Setup and after kept has saved the old value; above zero the game offers the
    // scopes.
    GameConstants.combat.value[197] = 1.0f;
    MissionSettingsTable::Run() = MissionSettingsTable{};
    OneBalticArea();
    fleet->base = kEastPrussia;
    CMissionDetailPanel panel;
    panel.Setup(fleet, MISSION_NAVAL_INTERDICTION, kSouthernBaltic);
    EXPECT_EQ(panel.default_scope, 2) << "an area mission";
    ASSERT_TRUE(panel.ShowsScopes());
    panel.SetPosition(300, 100);
    panel.Draw(0);
    // A fleet never covers a single province; the region only where the game allows it.
    EXPECT_LT(ScopeButton(panel, 1)->x, 0);
    EXPECT_EQ(ScopeButton(panel, 2)->x, 316);
    EXPECT_EQ(ScopeButton(panel, 2)->y, 188);
    // Read from the game's constants, so the check holds whether or not regions are allowed.
    const bool regions = GameConstants.combat.value[214] > 0.0f;
    EXPECT_EQ(ScopeButton(panel, 3)->x >= 0, regions);
    CInputEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
    move.Fill(0, 0, 1, 1);
    // The marks come with an event, so a move outside the panel is enough to have them made.
    panel.HandleEvent(&move);
    EXPECT_EQ(CurrentMapMode, 16);
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        const bool inArea = GetProvince(uint32_t(id))->area == GetProvince(kSouthernBaltic)->area;
        // Checks both directions: a province of the area without a mark fails, and so does a mark
        // outside the area.
        EXPECT_EQ(MapCustomColors.at(size_t(id)) != 0, inArea) << id;
    }
    EXPECT_EQ(MapCustomColors.at(kNorthernBaltic), 1);
    // Drawn once per change: the next event leaves the marks alone.
    MapCustomColors.at(kNorthernBaltic) = 5;
    panel.HandleEvent(&move);
    EXPECT_EQ(MapCustomColors.at(kNorthernBaltic), 5);
}

// Needs the sample for its map alone. The rows are made directly and drawn to the back buffer,
// without a menu.
TEST_F(NavalAirMenusTest, EachAreaRowShowsItsOwnColourAndARegionRowAnyOfItsProvinces)
{
    ASSERT_NE(StartSampleAs("U00"), nullptr);
    // Two areas of different map colours, drawn one after the other.
    std::vector<int32_t> areas;
    // The first area that has provinces and is not the lakes is taken as it comes. The second must
    // differ from it in colour, or the pixel check could not tell the rows apart.
    for (int32_t a = 1; a < kAreaCount && areas.size() < 2; ++a)
        if (!AreaProvinces[a].IsEmpty() && a != kLakeAreaIndex &&
            (areas.empty() ||
             CMissionTargetRow(CMissionTargetRow::Scope::Area, a).SwatchColour() !=
                 CMissionTargetRow(CMissionTargetRow::Scope::Area, areas[0]).SwatchColour()))
            areas.push_back(a);
    ASSERT_EQ(areas.size(), 2u);
    CMissionTargetRow first(CMissionTargetRow::Scope::Area, areas[0]), second(CMissionTargetRow::Scope::Area, areas[1]);
    first.SetPosition(300, 200);
    second.SetPosition(300, 230);
    first.Draw(0);
    second.Draw(0);
    const plat::Surface& back = *CScreen::backBuffer->surface;
    // The point is 3 pixels inside the swatch, which begins 4 right and 5 down from the row's
    // corner: (307, 208) here and (307, 238) for the second. Both are read after both rows are
    // drawn, so a colour shared between rows would show.
    EXPECT_EQ(back.PixelAt(300 + 4 + 3, 200 + 5 + 3), first.SwatchColour());
    EXPECT_EQ(back.PixelAt(300 + 4 + 3, 230 + 5 + 3), second.SwatchColour());
    // A region row: its first province is the target, and any of its provinces matches.
    const int32_t region = GetProvince(kSouthernBaltic)->region;
    CMissionTargetRow row(CMissionTargetRow::Scope::Region, region);
    // As for an area, the first province in the list stands for the whole region.
    EXPECT_EQ(row.GetTargetProvince(), int32_t(RegionProvinces[region].head->value - ProvinceArray));
    for (auto* n = RegionProvinces[region].head; n; n = n->next)
        EXPECT_TRUE(row.MatchesProvince(int32_t(n->value - ProvinceArray)));
    // A land province beside the sea is not part of the sea's region.
    EXPECT_FALSE(row.MatchesProvince(kEastPrussia));
}

}  // namespace
