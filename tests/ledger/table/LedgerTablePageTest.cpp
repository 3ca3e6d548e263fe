// The table machinery of the ledger: cells, their order, sorting both ways, total rows, columns and
// the row a page keeps on top across refills.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "ledger/table/LedgerCells.h"
#include "ledger/table/LedgerRow.h"
#include "ledger/table/LedgerTablePage.h"
#include "ui/ListBox.h"

namespace {

/** Cells that count themselves, so a test sees every one deleted. */
int LiveCells = 0;
class CCountedCell : public CLedgerValueCell {
public:
    explicit CCountedCell(float v) : CLedgerValueCell(v) { ++LiveCells; }
    // The override compiles only because the base destructor is virtual, so a cell deleted through
    // a base pointer still lowers the count.
    ~CCountedCell() override { --LiveCells; }
};

/** A page of three columns: a name, a value and a share; rows as the test gives them. */
class CFixturePage : public CLedgerTablePage {
public:
    struct Line {
        // Only the pointer is kept, so the characters must outlive every Fill that reads this
        // line.
        const char* name;
        float value;
        float share;
        // Identifies the row beyond its text: two rows may show the same name and still be told
        // apart.
        uint32_t key;
    };
    // Columns are added in the order in which Fill appends its cells, since a column and its cell
    // share an index.
    CFixturePage() : CLedgerTablePage("fixture", 520)
    {
        AddColumn("Name", false, 200, "names");
        AddColumn("Value", true, 0, nullptr);
        AddColumn("Share", true, 80, nullptr);
    }
    void Fill() override
    {
        for (const Line& line : lines) {
            CLedgerRow* row = NewRow();
            row->SetKey(line.key);
            row->cells.Append(new CLedgerTextCell(line.name));
            row->cells.Append(new CLedgerValueCell(line.value));
            row->cells.Append(new CLedgerPercentCell(line.share));
            AddRow(row);
        }
        // The base Fill runs last, when the rows are already in place; the tests look at the
        // sorted order, the total row and the restored top row only after it.
        CLedgerTablePage::Fill();
    }
    bool HasTotalRow() override { return total; }

    // Walks the list in its current order and takes each first cell's Body, the text without its
    // four-character prefix. The total row is held apart from the list, so it does not appear
    // among the names even when there is one.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (auto* n = list->head; n; n = n->next)
            names.emplace_back(static_cast<CLedgerRow*>(n->value)->cells.Get(0)->Body());
        return names;
    }
    std::string TopName() const
    {
        // Without a first visible row the result is an empty string, so a test can compare it
        // without a null check.
        return list->first_visible ? static_cast<CLedgerRow*>(list->first_visible->value)->cells.Get(0)->Body() : "";
    }

    std::vector<Line> lines;
    bool total = true;
};

TEST(LedgerCellTest, TextOrderIsBytewiseWithOnlyAsciiLettersFolded)
{
    // The colour prefixes group a country column: own, allies, enemies, the rest, by their bytes.
    const char* ordered[] = {"%024Zeta", "\xA7G\xA7G" "Alpha", "\xA7R\xA7R" "Alpha", "\xA7Z\xA7Z" "Alpha"};
    // Each neighbouring pair is compared both ways round, so the sign has to flip with the
    // arguments. '%' is 0x25 and lies below 0xA7, which puts Zeta ahead of every Alpha: the prefix
    // decides before the name is reached.
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(CompareLedgerText(ordered[i], ordered[i + 1]), 0) << i;
        EXPECT_GT(CompareLedgerText(ordered[i + 1], ordered[i]), 0) << i;
    }
    EXPECT_EQ(CompareLedgerText("%000abc", "%000ABC"), 0);
    // Bytes above 127 compare by value, never folded and never negative: \xC4 sorts after 'z'.
    EXPECT_LT(CompareLedgerText("%000zebra", "%000\xC4land"), 0);
    // The two bytes differ by 0x20, just as 'a' and 'A' do, so a fold that did not stop at ASCII
    // letters would make them equal.
    EXPECT_NE(CompareLedgerText("%000\xE4", "%000\xC4"), 0);
    // Once folded, "Ab" is the beginning of "abc", and the shorter text comes first.
    EXPECT_LT(CompareLedgerText("%000Ab", "%000abc"), 0);

    CLedgerTextCell a("apple"), b("Banana"), same("APPLE");
    EXPECT_TRUE(a.IsBefore(b));
    EXPECT_FALSE(b.IsBefore(a));
    EXPECT_FALSE(a.IsBefore(same)) << "equal is never before";
    CLedgerValueCell big(2.5f), small(1.0f), twin(2.5f);
    EXPECT_TRUE(big.IsBefore(small)) << "numbers largest first";
    // The order is strict: of two equal cells neither is before the other, which is what lets a
    // sort recognise ties.
    EXPECT_FALSE(big.IsBefore(twin));
}

TEST(LedgerCellTest, TextsKeepPrefixAndStayWithinTheBuffer)
{
    CLedgerTextCell none(nullptr);
    EXPECT_STREQ(none.text, "%000");
    const std::string wide(400, 'x');
    CLedgerTextCell cut(wide.c_str());
    // This and the next check together fix kTextLength at 251: the 4 prefix characters plus 251 of
    // the 400 make 255.
    EXPECT_EQ(std::strlen(cut.text), size_t(4 + CLedgerCell::kTextLength));
    EXPECT_EQ(std::strlen(cut.text), size_t(255));
    // A number cell rounds to a whole number, so 2.6 shows as 3. A value cell keeps one decimal:
    // 2.25 is exact in binary, and the tie goes to the even digit, giving 2.2.
    EXPECT_STREQ(CLedgerNumberCell(2.6f).text, "%0003");
    EXPECT_STREQ(CLedgerValueCell(2.25f).text, "%0002.2");
    EXPECT_STREQ(CLedgerPercentCell(12.5f).text, "%00012.5\\%");
    EXPECT_STREQ(CLedgerMoneyCell(3.5f).text, "%0003.50 $");
    EXPECT_TRUE(CLedgerMoneyCell(1).IsMoney());
    EXPECT_TRUE(CLedgerPercentCell(1).IsPercentage());
    EXPECT_FALSE(CLedgerTextCell("a").IsNumeric());
}

TEST(LedgerCellTest, AnAppendBeyondCapacityLeavesTheCellToTheCaller)
{
    // The counter is shared by the whole file, so it starts from zero here; the inner braces end
    // the array's life before the last check.
    LiveCells = 0;
    {
        CLedgerCellArray cells;
        cells.Init(2);
        EXPECT_EQ(cells.Append(new CCountedCell(1)), 0);
        EXPECT_EQ(cells.Append(new CCountedCell(2)), 0);
        auto* extra = new CCountedCell(3);
        EXPECT_EQ(cells.Append(extra), -1);
        delete extra;  // refused, so the caller's
        EXPECT_EQ(cells.Count(), 2);
        EXPECT_EQ(cells.Get(7), cells.Get(0)) << "an index outside falls back to the first";
        cells.Init(1);  // again: the old cells go
        // Zero needs both halves: the refused cell was deleted by hand above, and Init deleted the
        // two the array had accepted.
        EXPECT_EQ(LiveCells, 0);
        EXPECT_EQ(cells.Append(new CCountedCell(4)), 0);
    }
    EXPECT_EQ(LiveCells, 0) << "the array deletes its cells";
}

TEST(LedgerTablePageTest, SortsStablyAndReversesExactlyEqualRowsIncluded)
{
    CFixturePage page;
    // b and c share the value 2, so they show what a sort does with ties; the names are out of
    // order to make the first sort visible.
    page.lines = {{"b", 2, 50, 1}, {"a", 1, 100, 2}, {"c", 2, 10, 3}, {"d", 3, 20, 4}};
    page.Fill();
    EXPECT_EQ(page.Names(), (std::vector<std::string>{"a", "b", "c", "d"})) << "column 0, ascending";
    page.SetSortColumn(1);
    page.SortByColumn(1);
    EXPECT_EQ(page.Names(), (std::vector<std::string>{"d", "b", "c", "a"})) << "largest first, b before c kept";
    page.sortNormal = 0;
    page.SortByColumn(1);
    EXPECT_EQ(page.Names(), (std::vector<std::string>{"a", "c", "b", "d"}))
        << "the exact reverse, the equal b and c swapped too";
    page.sortNormal = 1;
    page.SortByColumn(1);
    // The sort starts from a, c, b, d. d moves to the front and a to the end, while c stays ahead
    // of b because it was ahead before.
    EXPECT_EQ(page.Names(), (std::vector<std::string>{"d", "c", "b", "a"}))
        << "each sort keeps the order it starts from among equals";
}

TEST(LedgerTablePageTest, TotalsAveragePercentagesAndSumTheRest)
{
    CFixturePage page;
    page.lines = {{"x", 1.0f, 50, 1}, {"y", 2.5f, 100, 2}};
    page.Fill();
    ASSERT_NE(page.totalRow, nullptr);
    ASSERT_EQ(page.totalRow->cells.Count(), 3);
    // The values add up, 1.0 + 2.5 = 3.5, while the shares below are averaged, (50 + 100) / 2 =
    // 75.0.
    EXPECT_STREQ(page.totalRow->cells.Get(1)->text, "%0003.5");
    EXPECT_STREQ(page.totalRow->cells.Get(2)->text, "%00075.0\\%");
    EXPECT_TRUE(page.totalRow->cells.Get(2)->IsPercentage());
    EXPECT_FALSE(page.totalRow->cells.Get(0)->IsNumeric());

    page.Clear();
    EXPECT_EQ(page.totalRow, nullptr) << "Clear drops the total row";
    page.lines.clear();
    page.Fill();
    ASSERT_NE(page.totalRow, nullptr) << "no rows still give a total row";
    // The total row takes its cells from the first row's kinds, so without rows it exists but has
    // none.
    EXPECT_EQ(page.totalRow->cells.Count(), 0);
    page.total = false;
    page.Clear();
    page.Fill();
    EXPECT_EQ(page.totalRow, nullptr);
}

TEST(LedgerTablePageTest, TotalsFollowTheFirstRowsCellKinds)
{
    // A number first: totalled with one decimal like the others; a text column after it stays empty.
    class CNumbersFirst : public CLedgerTablePage {
    public:
        CNumbersFirst() : CLedgerTablePage("numbers", 520)
        {
            AddColumn("Count", true, 0, nullptr);
            AddColumn("Name", false, 100, nullptr);
        }
        void Fill() override
        {
            for (float count : {2.0f, 5.0f}) {
                CLedgerRow* row = NewRow();
                row->cells.Append(new CLedgerNumberCell(count));
                row->cells.Append(new CLedgerTextCell("x"));
                AddRow(row);
            }
            CLedgerTablePage::Fill();
        }
        bool HasTotalRow() override { return true; }
    } page;
    page.Fill();
    ASSERT_NE(page.totalRow, nullptr);
    ASSERT_EQ(page.totalRow->cells.Count(), 2);
    // 2 + 5 is shown as 7.0, although a number cell itself prints no decimals.
    EXPECT_STREQ(page.totalRow->cells.Get(0)->text, "%0007.0");
    EXPECT_STREQ(page.totalRow->cells.Get(1)->text, "%000");
    // EXPECT_EQ takes its arguments by reference, and a packed member may not be aligned for one.
    const uint32_t totalKey = page.totalRow->key.id;  // copied: the key is packed
    EXPECT_EQ(totalKey, 0u);
}

TEST(LedgerTablePageTest, PageKeysLeaveAShortListAsItIs)
{
    CFixturePage page;
    page.lines = {{"a", 1, 1, 1}, {"b", 2, 2, 2}, {"c", 3, 3, 3}};
    page.Fill();
    for (int32_t code : {261, 260, 260}) {
        CInputEvent key(_CKVEVT_KEYUP_, kNullId);
        key.Fill(code, 0, 0, 0);
        // The answer is 3 even though the top row does not move, so it does not tell whether the
        // list scrolled.
        EXPECT_EQ(page.HandleEvent(&key), 3) << code;
        EXPECT_EQ(page.TopName(), "a") << code;
    }
}

TEST(LedgerTablePageTest, ColumnsWidenToTheirTextAndHeadersFrameByFours)
{
    CFixturePage page;
    ASSERT_EQ(page.ColumnCount(), 3);
    EXPECT_EQ(page.ColumnX(0), 0);
    EXPECT_EQ(page.ColumnX(1), 200);
    const int32_t valueWidth = page.ColumnX(2) - page.ColumnX(1);
    EXPECT_GE(valueWidth, 12) << "width 0 becomes the text's width + 12";
    // ColumnX gives a column's left edge; the index one past the last column gives the table's
    // right edge, hence its width.
    EXPECT_EQ(page.tableWidth, page.ColumnX(3));
    // The table is centred on x = 512: a width of 400, for example, would start at 312.
    EXPECT_EQ(page.GetLeft(), 512 - page.tableWidth / 2);
    for (auto* n = page.headerButtons.head; n; n = n->next) {
        CLedgerHeaderButton* b = n->value;
        const int32_t width = page.ColumnX(b->id + 1) - page.ColumnX(b->id);
        // The width is rounded down to a multiple of 4 before 6 is added: 200 gives 206, and 83
        // would give 80 + 6 = 86.
        EXPECT_EQ(b->frame_width, (width / 4) * 4 + 6) << b->id;
    }
    EXPECT_EQ(page.headerButtons.head->value->id, 2) << "newest first";
    // Three columns exist already, so the last five of these calls find the table full and must
    // leave the count at kMaxColumns.
    for (int32_t i = 3; i < CLedgerTablePage::kMaxColumns + 5; ++i)
        page.AddColumn("c", false, 1, nullptr);
    EXPECT_EQ(page.ColumnCount(), CLedgerTablePage::kMaxColumns);
}

TEST(LedgerTablePageTest, TheTopRowComesBackAfterARefillOrTheFirstWhenGone)
{
    CFixturePage page;
    for (uint32_t i = 0; i < 60; ++i) {
        // Static because the lines keep only pointers: the names must still be there at the later
        // refills. The two-digit numbers make the text order match the numeric one.
        static char names[60][8];
        std::snprintf(names[i], sizeof names[i], "r%02u", i);
        page.lines.push_back({names[i], float(i), 0, i});
    }
    page.Fill();
    page.list->SetFirstVisibleItem(page.list->head->next->next->next->next);
    ASSERT_EQ(page.TopName(), "r04");
    page.Clear();
    // Clear notes the top row's text, prefix included, and its key before it empties the list; the
    // next Fill looks for a row that matches both.
    EXPECT_STREQ(page.rememberedText, "%000r04");
    EXPECT_EQ(page.rememberedKey, 4u);
    EXPECT_TRUE(page.list->IsEmpty());
    page.Fill();
    EXPECT_EQ(page.TopName(), "r04");
    EXPECT_STREQ(page.rememberedText, "") << "used once";

    // Same text but another key: not the row; the list starts at its first row.
    page.Clear();
    page.lines[4].key = 99;
    page.Fill();
    EXPECT_EQ(page.TopName(), "r00");
}

TEST(LedgerTablePageTest, TooltipsHitCellsButNotTheGapBeforeAColumnsEdge)
{
    class CTipPage : public CFixturePage {
    public:
        const char* GetCellTooltip(CLedgerRow* row, int32_t column) override
        {
            (void)row;
            static const char* const kTips[] = {"name", "value", "share"};
            // The column is used directly as an index, so it must lie between 0 and 2.
            return kTips[column];
        }
    } page;
    page.lines = {{"a", 1, 1, 1}};
    page.Fill();
    CLedgerRow* row = static_cast<CLedgerRow*>(page.list->head->value);
    // The row is placed by hand, 24 below the page's top, because the hit test below depends on
    // the row's own position.
    row->SetPosition(page.GetLeft(), page.GetTop() + 24);
    // Column edges count from the row's x. With the first column 200 wide, offset 197 still hits
    // the name, 198 and 199 hit nothing, and 201 hits the value.
    const int32_t y = row->y + 10, edge = row->x + page.ColumnX(1);
    EXPECT_STREQ(page.GetTooltipText(row->x + 10, y), "name");
    EXPECT_STREQ(page.GetTooltipText(edge - 3, y), "name");
    EXPECT_EQ(page.GetTooltipText(edge - 2, y), nullptr) << "the 3-pixel gap";
    EXPECT_EQ(page.GetTooltipText(edge - 1, y), nullptr);
    EXPECT_STREQ(page.GetTooltipText(edge + 1, y), "value");
    EXPECT_EQ(page.GetTooltipText(row->x + 10, page.GetTop() + 24 + 520), nullptr) << "below the list";
}

}  // namespace
