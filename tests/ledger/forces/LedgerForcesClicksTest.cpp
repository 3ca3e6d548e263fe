// Clicks on the force pages: an army aboard a fleet or an air unit centres the map on its carrier,
// and raw clicks on the shown book's rows leave the ledger for the division or leader window while
// the page the click ran on is emptied under it.
#include <gtest/gtest.h>

#include <string>

#include "country/Country.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "ledger/LedgerWindow.h"
#include "ledger/forces/LedgerLeaderPages.h"
#include "ledger/forces/LedgerUnitListPages.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/table/LedgerTablePage.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/ListBox.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/LeaderWindow.h"

namespace {

// Both tests borrow real units from the loaded country, change their carrier or leader, click, and
// read the outcome from the map centre globals and the player's sidebar fields. The unit and row
// finders return null when nothing fits, so a result is asserted before it is used. Each test puts
// the borrowed links back at its end.
class LedgerForcesClicksTest : public qvtest::WindowsFixture {
protected:
    /** The player's first unit of the branch that stands in a province, holds a division and is
     *  away from the others given. */
    static CUnit* FirstUnit(CHumanCountry* human, LedgerBranch branch, const CUnit* away = nullptr,
                            const CUnit* awayToo = nullptr)
    {
        // A missing other unit counts as apart, so the default arguments switch the check off. Two
        // units in the same province are not apart, even when they are different units.
        const auto apart = [](const CUnit* u, const CUnit* other) {
            return !other || u->GetProvince() != other->GetProvince();
        };
        // Units already carried are passed over, so a test may set the carrier and later put it
        // back to null without losing a link the sample had.
        for (auto* n = human->units.head; n; n = n->next)
            if (CUnit* u = n->value; IsLedgerBranchUnit(u, branch) && u->divisions.head && u->GetProvince() &&
                                     !u->carrier && apart(u, away) && apart(u, awayToo))
                return u;
        return nullptr;
    }
    /** Where the map centres for a province: the view's clamp applied. */
    static std::pair<int32_t, int32_t> CentreFor(const CProvince* p)
    {
        // Asking for a centre really moves the map, and the result is read back from the globals
        // because the clamp may shift it from the province's own position. Callers must therefore
        // move the map away again before a click they want to measure.
        CenterMapView(p->center_position[0], p->center_position[1]);
        return {MapCenterX, MapCenterY};
    }
    static CLedgerRow* RowOf(const CLedgerTablePage& page, const CObjectId& key)
    {
        // The page's list must exist before this is called. Look the row up again after every
        // refill, rather than keeping an older pointer.
        for (auto* n = page.list->head; n; n = n->next)
            if (auto* row = static_cast<CLedgerRow*>(n->value); row->key == key)
                return row;
        return nullptr;
    }
};

TEST_F(LedgerForcesClicksTest, AnArmyAboardACarrierCentresOnTheCarrier)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* fleet = FirstUnit(human, LedgerBranch::kNaval);
    CUnit* wing = FirstUnit(human, LedgerBranch::kAir);
    ASSERT_NE(fleet, nullptr) << "the sample's player has a fleet";
    ASSERT_NE(wing, nullptr) << "and an air unit";
    // The fleet and the wing are passed in so that the army stands in neither of their provinces.
    // In a shared province, centring on the army would look the same as centring on its carrier.
    CUnit* army = FirstUnit(human, LedgerBranch::kLand, fleet, wing);
    ASSERT_NE(army, nullptr) << "and an army away from both";
    const CObjectId division = army->divisions.head->value->GetId();
    const auto atArmy = CentreFor(army->GetProvince());
    const auto atFleet = CentreFor(fleet->GetProvince());
    const auto atWing = CentreFor(wing->GetProvince());
    // Different provinces could still end up with one centre once the clamp is applied, so the
    // coordinates themselves are compared too.
    ASSERT_NE(atArmy, atFleet);
    ASSERT_NE(atArmy, atWing);

    CLedgerArmyStatsPage stats;
    CLedgerArmyListPage list;
    // The case without a carrier is the control: it expects the army's own province, while the
    // others expect the carrier's.
    const struct {
        const char* name;
        CLedgerTablePage* page;
        CUnit* carrier;
        std::pair<int32_t, int32_t> centre;
    } cases[] = {
        {"statistics, on its own", &stats, nullptr, atArmy},
        {"statistics, aboard a fleet", &stats, fleet, atFleet},
        {"statistics, carried by air", &stats, wing, atWing},
        {"list, aboard a fleet", &list, fleet, atFleet},
        {"list, carried by air", &list, wing, atWing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the army's side of the link is set, and it is set before the page is refilled and
        // clicked.
        army->carrier = c.carrier;
        c.page->Clear();
        c.page->Fill();
        // With the sidebar closed and the map at its origin, neither the window nor the centre of
        // the previous case can satisfy the checks below.
        human->ShowSidebarWindow(0);
        CenterMapView(0, 0);
        ASSERT_NE(RowOf(*c.page, division), nullptr);
        c.page->OnRowClicked(RowOf(*c.page, division));
        EXPECT_EQ(std::make_pair(MapCenterX, MapCenterY), c.centre);
        EXPECT_EQ(human->sidebar_page, 21u);
        EXPECT_EQ(human->second_selected_id, division);
    }
    // Null is the army's original carrier, because FirstUnit picks only units that have none.
    army->carrier = nullptr;
    stats.Clear();
    list.Clear();
}

TEST_F(LedgerForcesClicksTest, ARawClickOnAShownRowLeavesTheLedgerForItsWindow)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
    ASSERT_NE(book, nullptr);
    CUnit* army = FirstUnit(human, LedgerBranch::kLand);
    ASSERT_NE(army, nullptr);
    // The id is copied now, as the click later empties the page and the checks after it need
    // something other than the row to compare with.
    const CObjectId division = army->divisions.head->value->GetId();
    // The raw clicks below go by screen position, so the ledger must really be open in the
    // sidebar, unlike a direct call to the page's click handler.
    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(1);
    ASSERT_EQ(human->sidebar_page, 20u);

    // The army list: the page is refilled as the ledger is left, while its row's click still runs.
    book->SwitchToPage(17);
    Turns(1);
    auto* list = dynamic_cast<CLedgerArmyListPage*>(book->GetPage(17));
    ASSERT_NE(list, nullptr);
    CLedgerRow* row = RowOf(*list, division);
    ASSERT_NE(row, nullptr);
    // The offsets of 40 and 10 move the point from the row's corner to its inside. The row must
    // not be read after this call, since its page is emptied while the click runs.
    ClickAt(row->x + 40, row->y + 10, true);
    EXPECT_EQ(human->sidebar_page, 21u) << "the division window";
    EXPECT_EQ(human->second_selected_id, division);

    // A leader who commands a unit: the leader window on that leader.
    CLeader* leader = nullptr;
    // Taking a leader without a unit means that setting the unit to null at the end restores the
    // starting state.
    for (auto* n = human->leaders.head; n && !leader; n = n->next)
        if (n->value && n->value->category == 0 && !n->value->unit)
            leader = n->value;
    ASSERT_NE(leader, nullptr) << "the sample's player has an army leader";
    CLeader* before = army->leader;
    // The earlier commander is kept for the restore. Both ends of the link are set, so the unit
    // and the leader agree when the page is filled.
    army->SetLeader(leader);
    leader->unit = army;
    // The first click left the ledger for the division window, so the ledger has to be opened
    // again before a leader row can be clicked.
    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(1);
    ASSERT_EQ(human->sidebar_page, 20u);
    book->SwitchToPage(14);
    Turns(1);
    auto* leaders = dynamic_cast<CLedgerArmyLeadersPage*>(book->GetPage(14));
    ASSERT_NE(leaders, nullptr);
    row = RowOf(*leaders, leader->GetId());
    ASSERT_NE(row, nullptr);
    // The unit's name in this cell shows that the page was filled after the new command was set.
    EXPECT_STREQ(row->cells.Get(4)->Body(), army->GetName());
    ClickAt(row->x + 40, row->y + 10, true);
    EXPECT_EQ(human->sidebar_page, 8u);
    auto* window = dynamic_cast<CLeaderWindow*>(human->GetSidebarWindow(8));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetReferenceLeader(), leader);

    // The leader window is closed before its leader loses the unit, so it is not on show while the
    // links change.
    human->ShowSidebarWindow(0);
    army->SetLeader(before);
    leader->unit = nullptr;
}

}  // namespace
