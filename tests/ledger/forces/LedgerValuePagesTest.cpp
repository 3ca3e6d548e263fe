// The value pages: the layout by the column limit, the rows of each branch, the percent cells and
// the build order a refill restores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/Country.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/forces/LedgerValuePages.h"
#include "ledger/table/LedgerCells.h"
#include "ui/ListBox.h"
#include "windows/WindowsFixture.h"

namespace {

// Switches the value pages between their two layouts by changing one global limit and checks the
// rows that Fill builds. With at most as many types as the limit, the types are columns and the
// modifiers rows; with more, each type gets several rows, one per action. The limit has to be set
// before a page is constructed, because the column count is fixed there. ValueRows then reads the
// filled list, and TearDown puts the limit back.
class LedgerValuePagesTest : public qvtest::WindowsFixture {
protected:
    // The limit is global and outlives the test, so it is restored here, which also runs after a
    // failed assertion.
    void TearDown() override
    {
        GameConstants.mod.integer[46] = savedLimit;
        qvtest::WindowsFixture::TearDown();
    }
    // Read when the fixture object is created, before the test body can change the limit.
    int32_t savedLimit = GameConstants.mod.integer[46];
};

// Copies the pointers in list order, not the rows. They still belong to the page's list and
// mustn't be used after the page is cleared or refilled.
std::vector<CLedgerRow*> ValueRows(const CLedgerTablePage& page)
{
    std::vector<CLedgerRow*> rows;
    for (auto* n = page.list->head; n; n = n->next)
        rows.push_back(static_cast<CLedgerRow*>(n->value));
    return rows;
}

TEST_F(LedgerValuePagesTest, TheColumnLimitChoosesTheLayoutAndEachBranchItsRows)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const int32_t land = ValidLandDivisionTypes;
    ASSERT_GE(land, 2) << "the sample has land division types";

    GameConstants.mod.integer[46] = land;  // T = L: types as columns
    CLedgerLandValuePage columns;
    EXPECT_EQ(columns.ColumnCount(), land + 1);
    const int32_t first = SortedLandDivisionTypes[0];
    // Each modifier holds its own index, so row i shows i in the first type's column and a
    // misplaced row gives itself away. Entries 19 and 20 are then overwritten to cover a negative
    // and a zero value.
    for (int16_t i = 0; i < 51; ++i)
        human->division_upgrade_templates[size_t(first)][i] = i;
    human->division_upgrade_templates[size_t(first)][19] = -25;
    human->division_upgrade_templates[size_t(first)][20] = 0;
    columns.Fill();
    auto rows = ValueRows(columns);
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_STREQ(rows[19]->cells.Get(1)->Body(), "-25.0\\%");
    EXPECT_FLOAT_EQ(rows[19]->cells.Get(1)->GetValue(), -25.0f);
    EXPECT_TRUE(rows[19]->cells.Get(1)->IsPercentage());
    EXPECT_FLOAT_EQ(rows[20]->cells.Get(1)->GetValue(), 0.0f);
    EXPECT_EQ(rows[0]->cells.Count(), land + 1);

    // Sorted by a column, a refill is back in build order (modifier order).
    columns.SetSortColumn(1);
    // The largest value left is 50, from modifier 50, and the smallest is the -25 of modifier 19,
    // so they must be the first and last rows.
    columns.SortByColumn(1);
    EXPECT_FLOAT_EQ(ValueRows(columns).front()->cells.Get(1)->GetValue(), 50.0f) << "sorted, largest first";
    EXPECT_STREQ(ValueRows(columns).back()->cells.Get(1)->Body(), "-25.0\\%");
    // Kept as a string of its own, because the Clear that follows empties the list that `rows`
    // points into.
    const std::string firstLabel = rows[0]->cells.Get(0)->Body();
    columns.Clear();
    columns.Fill();
    EXPECT_EQ(ValueRows(columns)[0]->cells.Get(0)->Body(), firstLabel);
    EXPECT_STREQ(ValueRows(columns)[19]->cells.Get(1)->Body(), "-25.0\\%");

    // One below the number of types is the nearest value that tips the layout over; the equal
    // limit above still gave columns.
    GameConstants.mod.integer[46] = land - 1;  // T = L + 1: a row per type and action
    CLedgerLandValuePage typeRows;
    EXPECT_EQ(typeRows.ColumnCount(), 18);
    typeRows.Fill();
    rows = ValueRows(typeRows);
    // Six action rows per type: rows 0 to 5 belong to the first type and row 6 starts the second.
    ASSERT_EQ(rows.size(), size_t(land) * 6);
    EXPECT_STREQ(rows[0]->cells.Get(0)->Body(), GetDivisionTypeShortName(first));
    EXPECT_STREQ(rows[5]->cells.Get(0)->Body(), GetDivisionTypeShortName(first));
    EXPECT_STREQ(rows[6]->cells.Get(0)->Body(), GetDivisionTypeShortName(SortedLandDivisionTypes[1]));
    // Modifier 19, set to -25 above, is the first value of row 1. Values start at cell 2, after
    // two label cells.
    EXPECT_STREQ(rows[1]->cells.Get(2)->Body(), "-25.0\\%") << "the defence row starts with clear";
    EXPECT_TRUE(rows[3]->cells.Get(2)->IsPercentage()) << "river attack: one value";
    EXPECT_FALSE(rows[3]->cells.Get(3)->IsPercentage()) << "then empty cells";
    EXPECT_EQ(rows[3]->cells.Count(), 18);

    // The other branches as columns: 14 naval rows, 25 air rows, brigades the same.
    GameConstants.mod.integer[46] = 1000;
    // A limit far above the type counts puts the types in columns, so the row count depends on the
    // branch alone.
    CLedgerNavyValuePage navy;
    CLedgerAirValuePage air;
    CLedgerAirBrigadeValuePage airBrigades;
    // The casts give the three pages one common pointer type, which the braced list needs to
    // deduce its element type.
    for (auto* page : {static_cast<CLedgerValuePageBase*>(&navy), static_cast<CLedgerValuePageBase*>(&air),
                       static_cast<CLedgerValuePageBase*>(&airBrigades)})
        page->Fill();
    EXPECT_EQ(ValueRows(navy).size(), 14u);
    EXPECT_EQ(ValueRows(air).size(), 25u);
    EXPECT_EQ(ValueRows(airBrigades).size(), 25u);
    EXPECT_EQ(navy.ColumnCount(), ValidNavalDivisionTypes + 1);

    // A branch without types: the rows carry their labels only.
    const int32_t airBrigadeTypes = ValidAirBrigadeTypes;
    // The count is zero while the page is both built and filled, and it returns before the
    // assertions, so a failing one can't leave the table empty for other tests.
    ValidAirBrigadeTypes = 0;
    CLedgerAirBrigadeValuePage empty;
    empty.Fill();
    ValidAirBrigadeTypes = airBrigadeTypes;
    EXPECT_EQ(empty.ColumnCount(), 1);
    ASSERT_EQ(ValueRows(empty).size(), 25u);
    for (const CLedgerRow* row : ValueRows(empty))
        EXPECT_EQ(row->cells.Count(), 1);
    EXPECT_STRNE(ValueRows(empty)[0]->cells.Get(0)->Body(), "");

    // Naval as type rows: seven condition columns, two actions per type.
    GameConstants.mod.integer[46] = -1;
    // With a limit of -1 any type count is too large, so type rows are certain. Nine columns are
    // two labels and seven conditions.
    CLedgerNavyValuePage navyRows;
    EXPECT_EQ(navyRows.ColumnCount(), 9);
    navyRows.Fill();
    EXPECT_EQ(ValueRows(navyRows).size(), size_t(ValidNavalDivisionTypes) * 2);
}

}  // namespace
