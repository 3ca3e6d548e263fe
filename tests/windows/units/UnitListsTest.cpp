// The army, navy and air lists of the sidebar on the sample world, reached from the game screen's
// buttons, and the unit rows' composition rules, bars and base sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/Building.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitListWindows.h"
#include "windows/units/UnitRow.h"

namespace {

// Base division types by their unit-file names.
enum : int32_t {
    kMotorized = 2, kLightArmor = 4, kArmor = 5, kGarrison = 9, kHq = 10, kMultiRole = 12, kInterceptor = 13,
    kTransportPlane = 18, kFlyingBomb = 19, kBattleship = 21, kLightCruiser = 22, kDestroyer = 25, kCarrier = 26,
    kEscortCarrier = 27, kTransport = 30
};

// Builds a composition from pairs of division type and number. Each pair is added both to its
// type's count and to the total, so {{kArmor, 2}, {kHq, 1}} gives count[5] = 2, count[10] = 1 and
// divisions = 3. A type named twice is summed. The headquarters and engineer flags are not touched
// here; the tests set them afterwards.
UnitComposition Make(UnitComposition::Arm arm, std::vector<std::pair<int32_t, int32_t>> types)
{
    UnitComposition c;
    c.arm = arm;
    for (const auto& [type, n] : types) {
        // The type is used directly as an array index, so a constant added to the enum above must
        // lie inside the count array.
        c.count[size_t(type)] += n;
        c.divisions += n;
    }
    return c;
}

// Runs each composition of the table through ChooseUnitRowPictures and compares the plate, both
// icons and their codes. The mixed rows pin the precedence: one garrison beside one armour takes
// the garrison plate, although armour with a headquarters takes the mobile hard one.
TEST(UnitRowPicturesTest, CompositionRulesInOrderTheFirstMatchWinning)
{
    using A = UnitComposition::Arm;
    struct Case {
        const char* what;
        UnitComposition c;
        bool hqActive;
        const char* plate;
        const char* main;
        // The code belongs to the icon in its role, not to the bitmap alone: icon_unit_air_ftr.bmp
        // is expected with 18 as the main icon and with 7 as the second one.
        int32_t mainCode;
        const char* second;
        int32_t secondCode;
    };
    const Case cases[] = {
        {"2 armour + 1 HQ, active", Make(A::Land, {{kArmor, 2}, {kHq, 1}}), true, "plate_unit_land_mobile_hard.bmp",
         "icon_unit_land_tank.bmp", 0, "icon_unit_HQ_active.bmp", 2},
        {"2 armour + 1 HQ, inactive", Make(A::Land, {{kArmor, 1}, {kLightArmor, 1}, {kHq, 1}}), false,
         "plate_unit_land_mobile_hard.bmp", "icon_unit_land_tank.bmp", 0, "icon_unit_HQ_inactive.bmp", 1},
        {"all HQ", Make(A::Land, {{kHq, 2}}), true, "plate_unit_land_mobile_hard.bmp", "icon_unit_HQ_active.bmp", 2,
         "icon_unit_none.bmp", 0},
        {"garrison first", Make(A::Land, {{kGarrison, 1}, {kArmor, 1}}), false, "plate_unit_land_gar.bmp",
         "icon_unit_land_combined.bmp", 0, "icon_unit_none.bmp", 0},
        {"motorised alone", Make(A::Land, {{kMotorized, 1}}), false, "plate_unit_land_mobile_soft.bmp",
         "icon_unit_land_mot.bmp", 0, "icon_unit_none.bmp", 0},
        {"2 transports + 1 destroyer", Make(A::Naval, {{kTransport, 2}, {kDestroyer, 1}}), false,
         "plate_unit_sea_mixed.bmp", "icon_unit_sea_screen.bmp", 32, "icon_unit_sea_tra_e.bmp", 3},
        {"screens only", Make(A::Naval, {{kDestroyer, 2}, {kLightCruiser, 1}}), false, "plate_unit_sea_screen.bmp",
         "icon_unit_sea_screen.bmp", 32, "icon_unit_none.bmp", 0},
        {"escort carriers only", Make(A::Naval, {{kEscortCarrier, 2}}), false, "plate_unit_sea_sag.bmp",
         "icon_unit_sea_cvl.bmp", 30, "icon_unit_none.bmp", 0},
        {"carrier with transports", Make(A::Naval, {{kCarrier, 1}, {kBattleship, 1}, {kTransport, 1}}), false,
         "plate_unit_sea_ctf_tp.bmp", "icon_unit_sea_cv.bmp", 29, "icon_unit_sea_tra_e.bmp", 3},
        {"multi-role + interceptor", Make(A::Air, {{kMultiRole, 1}, {kInterceptor, 1}}), false,
         "plate_unit_air_int.bmp", "icon_unit_air_int.bmp", 19, "icon_unit_air_ftr.bmp", 7},
        {"transport planes with a fighter", Make(A::Air, {{kTransportPlane, 1}, {kMultiRole, 1}}), false,
         "plate_unit_air_mixed.bmp", "icon_unit_air_ftr.bmp", 18, "icon_unit_air_tra_e.bmp", 5},
        {"flying bombs", Make(A::Air, {{kFlyingBomb, 3}}), false, "plate_unit_air_rocket.bmp",
         "icon_unit_air_flying_bomb.bmp", 24, "icon_unit_none.bmp", 0},
        {"no divisions", Make(A::Air, {}), false, "plate_unit.bmp", "icon_unit_none.bmp", 0, "icon_unit_none.bmp", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is const and Make leaves the headquarters flag alone, so each case is copied
        // and given its own flag before the pictures are chosen.
        UnitComposition composition = c.c;
        composition.hqActive = c.hqActive;
        const UnitRowPictures p = ChooseUnitRowPictures(composition);
        EXPECT_EQ(p.plate, c.plate);
        EXPECT_EQ(p.mainIcon, c.main);
        EXPECT_EQ(p.mainCode, c.mainCode);
        EXPECT_EQ(p.secondIcon, c.second);
        EXPECT_EQ(p.secondCode, c.secondCode);
        // No case of the table sets the engineer flag, so all of them must give the same engineer
        // icon. The flag's other value is checked once after the loop.
        EXPECT_EQ(p.engineerIcon, "icon_unit_no_engineer.bmp");
    }
    UnitComposition engineers = Make(A::Land, {{kArmor, 1}});
    engineers.engineers = true;
    EXPECT_EQ(ChooseUnitRowPictures(engineers).engineerIcon, "icon_unit_engineer.bmp");
}

TEST(UnitRowPicturesTest, BarFramesAndBaseSizes)
{
    // value x 0.26 in single precision, truncated: 50 gives 12.99.. and so frame 12.
    const std::pair<double, int32_t> frames[] = {{0.0, 0}, {-3.0, 0}, {3.9, 1}, {50.0, 12}, {96.2, 25}, {100.0, 25}, {250.0, 25}};
    // The product is limited to 0..25: 96.2 x 0.26 is just over 25 and gives 25, 100 gives 26 and
    // is held at 25, and 250 gives 65 and is held there too. Negative values give 0.
    for (const auto& [value, frame] : frames)
        EXPECT_EQ(UnitBarFrame(value), frame) << value;
    char text[48];
    CProvinceGroupRow::FormatBaseSize(7.0f, 10.0f, text, sizeof text);
    EXPECT_STREQ(text, "7/10");
    // The size is rounded to a whole number, unlike the bar frames, which are truncated: 6.6
    // prints as 7.
    CProvinceGroupRow::FormatBaseSize(6.6f, 10.0f, text, sizeof text);
    EXPECT_STREQ(text, "7/10");
}

class UnitListsTest : public qvtest::WindowsFixture {
protected:
    // Copies the row pointers out of the list's nodes in display order. The rows still belong to
    // the page, and Refill can change which ones it holds, so the tests take a new copy after
    // every refill.
    static std::vector<CListItem*> Rows(const CUnitListWindow& page)
    {
        std::vector<CListItem*> rows;
        for (auto* n = page.list->head; n; n = n->next)
            rows.push_back(n->value);
        return rows;
    }
    /** Spacer before each group but the first; every group a heading and then its units. */
    static void ExpectGroups(const CUnitListWindow& page)
    {
        const std::vector<CListItem*> rows = Rows(page);
        // A fatal assertion in a void helper leaves only the helper. The calling test runs on,
        // with the failure recorded.
        ASSERT_FALSE(rows.empty());
        EXPECT_NE(dynamic_cast<CProvinceGroupRow*>(rows.front()), nullptr) << "no spacer before the first group";
        // Only spacers are looked at. Each must be followed by a heading, which rules out two
        // spacers in a row and a spacer at the end; the bounds assertion comes first because the
        // next row is then read by index.
        for (size_t i = 0; i < rows.size(); ++i)
            if (auto* spacer = dynamic_cast<CSpacerRow*>(rows[i])) {
                EXPECT_EQ(spacer->GetHeight(), 10);
                ASSERT_LT(i + 1, rows.size());
                EXPECT_NE(dynamic_cast<CProvinceGroupRow*>(rows[i + 1]), nullptr);
            }
    }
    CUnitListWindow* OpenList(CHumanCountry* human, int32_t button, int32_t page)
    {
        // The pointer is moved off the button and one turn is run before the page is read. A wrong
        // page number is recorded without stopping; a page of another class comes back as null,
        // which the callers assert on.
        ClickInterfaceButton(human, button);
        MoveMouseTo(100, 700);
        Turns(1);
        EXPECT_EQ(human->sidebar_page, uint32_t(page));
        return dynamic_cast<CUnitListWindow*>(ShownPage(human));
    }
};

TEST_F(UnitListsTest, ArmyListGroupsByProvinceAndAClickSelectsTheArmy)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitListWindow* page = OpenList(human, BUTTON_VIEW_ARMY, 12);
    ASSERT_NE(page, nullptr) << "page 12 is the army list";
    ExpectGroups(*page);
    // Every land unit of the player, and of U03 which gives the player military control, that
    // stands in a province is listed once, under its province; the player's own come first.
    CCountry* ally = GetCountry(GetCountryIdByTag("U03"));
    ASSERT_NE(ally, nullptr);
    ASSERT_TRUE(ally->GetPlayerMilitaryControl());
    // Walks the rows while remembering the province of the last heading, and requires each unit to
    // stand in that province. It reads the page anew on every call, so the same lambda serves
    // before and after the refill, and it returns the units in the order shown.
    auto listedUnits = [&] {
        std::vector<CUnit*> units;
        int32_t group = 0;
        for (CListItem* row : Rows(*page)) {
            if (auto* heading = dynamic_cast<CProvinceGroupRow*>(row))
                group = heading->province;
            if (auto* unitRow = dynamic_cast<CUnitRow*>(row)) {
                CUnit* unit = unitRow->GetUnit();
                EXPECT_NE(unit, nullptr);
                // The null row has already been recorded as a failure; it is skipped because the
                // checks below dereference the unit.
                if (!unit)
                    continue;
                EXPECT_TRUE(unit->IsLandUnit());
                EXPECT_EQ(int32_t(unit->province), group) << unit->GetName();
                units.push_back(unit);
            }
        }
        return units;
    };
    // Counts from the country's own unit list what the page should show, independently of its
    // rows. A unit counts only if its province also holds it, and the test for province 0 comes
    // first so that GetProvince is not asked about it.
    auto standing = [](const CCountry* c) {
        int32_t n = 0;
        for (auto* u = c->units.head; u; u = u->next)
            if (u->value->IsLandUnit() && u->value->province != 0 && GetProvince(u->value->province)->units.Contains(u->value))
                ++n;
        return n;
    };
    std::vector<CUnit*> order = listedUnits();
    const int32_t own = standing(human);
    EXPECT_GE(own, 2);
    ASSERT_EQ(int32_t(order.size()), own + standing(ally));
    for (CUnit* unit : order)
        EXPECT_TRUE(unit->GetOwner() == human || unit->GetOwner() == ally) << unit->GetName();
    EXPECT_EQ(order.front()->GetOwner(), human);
    EXPECT_EQ(order.back()->GetOwner(), ally) << "U03's groups follow the player's own";
    ExpectWindowFrame("windows-army-list.png");

    // Without military control only the player's own armies are listed.
    ally->military_control[human->GetIndex()] = 0;
    // The control flag is written directly into the country, so the page is refilled by hand to
    // take it into account. The flag is set back below before the click is tested.
    page->Refill();
    ExpectGroups(*page);
    order = listedUnits();
    ASSERT_EQ(int32_t(order.size()), own);
    for (CUnit* unit : order)
        EXPECT_EQ(unit->GetOwner(), human) << unit->GetName();
    ally->military_control[human->GetIndex()] = 1;
    page->Refill();
    Turns(1);  // the rows take their places as they are drawn

    // The first army's plate: selected alone, the map on it, the unit page shown.
    CUnitRow* first = nullptr;
    // The assignment inside the condition ends the loop at the first unit row. If there is none,
    // the last failed cast leaves the pointer null for the assertion.
    for (CListItem* row : Rows(*page))
        if ((first = dynamic_cast<CUnitRow*>(row)))
            break;
    ASSERT_NE(first, nullptr);
    // The unit is remembered before the click, because the click replaces the list with the unit
    // page.
    CUnit* unit = first->GetUnit();
    ASSERT_NE(first->plate, nullptr);
    // The plate's left part, clear of the portrait and the bars.
    ClickAt(first->x + 120, first->y + 8, true);
    EXPECT_EQ(human->sidebar_page, 5u);
    ASSERT_EQ(human->selection.GetCount(), 1);
    EXPECT_EQ(human->selection.head->value, unit);
}

TEST_F(UnitListsTest, NavyAndAirListsHeadEachBaseAndLeaveUnbasedUnitsOut)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnitListWindow* navy = OpenList(human, BUTTON_VIEW_NAVY, 13);
    ASSERT_NE(navy, nullptr);
    ExpectGroups(*navy);
    // Each fleet under its base, after the base's row; the player's naval bases all have a row.
    std::vector<int32_t> bases;
    for (CListItem* row : Rows(*navy))
        if (auto* heading = dynamic_cast<CNavalBaseRow*>(row))
            bases.push_back(heading->province);
    // Ids run from 1, as province 0 stands for no province. The check goes one way: each naval
    // base the player controls must have a row, while further rows are not judged.
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        if (GetProvince(uint32_t(id))->controller == human && GetProvince(uint32_t(id))->GetNavalBase()) {
            EXPECT_NE(std::find(bases.begin(), bases.end(), id), bases.end()) << id;
        }
    }
    // The loop does not stop at the first match, so this ends up as the last fleet listed. That
    // matters below: once this fleet loses its base and drops out, the last row left must be a
    // base row.
    CUnit* fleet = nullptr;
    for (CListItem* row : Rows(*navy))
        if (auto* unitRow = dynamic_cast<CUnitRow*>(row))
            fleet = unitRow->GetUnit();
    ASSERT_NE(fleet, nullptr) << "the sample's fleet is listed";
    ExpectWindowFrame("windows-navy-list.png");
    // A fleet without a base is not listed; its base stays as a row of its own.
    const uint32_t base = fleet->base;
    fleet->base = 0;
    navy->Refill();
    for (CListItem* row : Rows(*navy)) {
        if (auto* unitRow = dynamic_cast<CUnitRow*>(row)) {
            EXPECT_NE(unitRow->GetUnit(), fleet);
        }
    }
    EXPECT_NE(dynamic_cast<CNavalBaseRow*>(Rows(*navy).back()), nullptr);
    // Given back before the next list is opened, so the fleet is based again for the rest of the
    // test.
    fleet->base = base;

    CUnitListWindow* air = OpenList(human, BUTTON_VIEW_AIR, 14);
    ASSERT_NE(air, nullptr);
    ExpectGroups(*air);
    // Counted so that an empty air list cannot pass by giving the loop nothing to check.
    int32_t airRows = 0;
    for (CListItem* row : Rows(*air)) {
        if (auto* unitRow = dynamic_cast<CUnitRow*>(row)) {
            ASSERT_NE(unitRow->GetUnit(), nullptr);
            EXPECT_TRUE(unitRow->GetUnit()->IsAirUnit());
            ++airRows;
        }
    }
    EXPECT_GE(airRows, 1);
    ExpectWindowFrame("windows-air-list.png");
}

}  // namespace
