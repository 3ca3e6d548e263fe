// The force pages as the player sees them in the sample: a value table, the army statistics, the
// army leaders and the army list, each opened from the chooser's place and drawn in the book.
#include <gtest/gtest.h>

#include <string>

#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/Screen.h"
#include "ledger/LedgerWindow.h"
#include "ledger/forces/LedgerLeaderPages.h"
#include "ledger/forces/LedgerUnitListPages.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/forces/LedgerValuePages.h"
#include "ledger/table/LedgerTablePage.h"
#include "ui/ListBox.h"
#include "windows/WindowsFixture.h"

namespace {

// One test walks a table of pages through the open ledger. For each it checks the page number, the
// class and that there are rows, and only then compares the picture, so a wrong or empty page is
// reported as such and not just as a differing image.
class LedgerForcesFramesTest : public qvtest::WindowsFixture {
protected:
    static void ExpectLedgerFrame(const std::string& name)
    {
        // A failed save returns from this helper before the comparison. It ends only the helper,
        // so the calling loop still goes on to the next page.
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        qvtest::ExpectFrameGoldenIn("ledger", name, name);
    }
    /** The rows the shown page holds. */
    static int32_t Rows(CLedgerPage* page)
    {
        // The result -1 means no table page or no list, while 0 means an empty table. Both fail
        // the caller's check for more than zero rows.
        auto* table = dynamic_cast<CLedgerTablePage*>(page);
        return table && table->list ? table->list->GetCount() : -1;
    }
};

TEST_F(LedgerForcesFramesTest, TheForcePagesDrawTheSamplesPlayerForces)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
    ASSERT_NE(book, nullptr);
    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(1);
    ASSERT_EQ(human->sidebar_page, 20u);

    struct Shot {
        int32_t page;
        const char* golden;
        // Lambdas without captures convert to this plain function pointer, which lets each entry
        // test for its own class inside one shared loop.
        bool (*isKind)(CLedgerPage*);
    };
    const Shot shots[] = {
        {5, "ledger_land_values.png", [](CLedgerPage* p) { return dynamic_cast<CLedgerLandValuePage*>(p) != nullptr; }},
        {11, "ledger_army_statistics.png",
         [](CLedgerPage* p) { return dynamic_cast<CLedgerArmyStatsPage*>(p) != nullptr; }},
        {14, "ledger_army_leaders.png",
         [](CLedgerPage* p) { return dynamic_cast<CLedgerArmyLeadersPage*>(p) != nullptr; }},
        {17, "ledger_army_list.png", [](CLedgerPage* p) { return dynamic_cast<CLedgerArmyListPage*>(p) != nullptr; }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.golden);
        book->SwitchToPage(shot.page);
        ASSERT_EQ(book->current, shot.page);
        CLedgerPage* page = book->GetPage(shot.page);
        ASSERT_TRUE(shot.isKind(page));
        EXPECT_GT(Rows(page), 0) << "the sample's player has rows on this page";
        // A turn has to pass between the switch and the save, so that the back buffer holds the
        // new page and not the one before.
        Turns(1);
        ExpectLedgerFrame(shot.golden);
    }
}

}  // namespace
