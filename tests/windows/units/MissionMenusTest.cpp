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
#include "units/Mission.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/MissionRows.h"
#include "windows/units/PopupMenu.h"
#include "windows/units/UnitListWindows.h"
#include "windows/units/UnitRow.h"

namespace {

TEST(MissionMenuNamesTest, FoldOnlyTheAsciiLetters)
{
    EXPECT_EQ(CompareFoldedNames("berlin", "Berlin"), 0);
    EXPECT_LT(CompareFoldedNames("Aachen", "berlin"), 0);
    EXPECT_GT(CompareFoldedNames("Zwickau", "aachen"), 0);
    // Bytes above 127 are not folded: the CP-1252 capital A with grave stays above every ASCII letter.
    EXPECT_GT(CompareFoldedNames("\xC0rhus", "zeeland"), 0);
    EXPECT_LT(CompareFoldedNames("Oslo", "Oslofjord"), 0);
}

class MissionMenusTest : public qvtest::WindowsFixture {
protected:
    CUnitRow* RowOf(CUnitListWindow& page, const char* name)
    {
        for (auto* n = page.list->head; n; n = n->next)
            if (auto* row = dynamic_cast<CUnitRow*>(n->value); row && row->GetUnit() &&
                                                                std::string(row->GetUnit()->GetName()) == name)
                return row;
        return nullptr;
    }
    static void ClickRow(const CListItem* row, bool inGame = true)
    {
        ClickAtStatic(row->x + row->GetWidth() / 2, row->y + row->GetHeight() / 2, inGame);
    }
    static void ClickAtStatic(int32_t x, int32_t y, bool) { PlayInput(Script(x, y), 5); }
    static qvtest::Kept MenuArea(const CPopupMenu& m)
    {
        return {m.list->x - 16, m.list->y - 16, m.top->GetWidth() + 1, m.list->height + 48};
    }
    static std::string Script(int32_t x, int32_t y)
    {
        return "0 move " + std::to_string(x) + " " + std::to_string(y) + "\n1 down left\n2 up left\n";
    }
};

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
    EXPECT_EQ(menu.mode, 1);
    std::vector<int32_t> kinds;
    for (auto* n = menu.list->head; n; n = n->next)
        kinds.push_back(static_cast<CMissionRow*>(n->value)->kind);
    ASSERT_FALSE(kinds.empty());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_NE(kinds[i], MISSION_STRAT_REDEPLOY) << "never offered to an army";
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
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LE(CompareFoldedNames(names[i - 1].c_str(), names[i].c_str()), 0);
    MoveMouseTo(100, 700);
    Turns(1);
    ExpectWindowFrame("windows-army-targets.png", MenuArea(*row->menu));

    auto* first = static_cast<CMissionTargetRow*>(row->menu->list->head->value);
    const int32_t target = first->GetTargetProvince();
    ClickRow(first);
    ASSERT_NE(row->menu, nullptr);
    EXPECT_EQ(row->menu->mode, 3);
    CMissionDetailPanel& panel = row->menu->panel;
    EXPECT_EQ(panel.target, target);
    MoveMouseTo(100, 700);
    Turns(1);
    ExpectWindowFrame("windows-army-details.png", {panel.x, panel.y, panel.GetWidth(), panel.GetHeight()});
    ClickAtStatic(panel.ok_button->x + 20, panel.ok_button->y + 8, true);
    EXPECT_EQ(row->menu, nullptr) << "OK closes the menu";
    Turns(3);
    EXPECT_EQ(army->mission.type, MISSION_SUPPORT_DEFENSE);
    EXPECT_EQ(army->mission.target, target);
}

}  // namespace
