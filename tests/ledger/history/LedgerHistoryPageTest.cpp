// The history page: wrapped rows, black and left-aligned, kept across fills; the saved form as
// `name` rows that read back into the same rows; page keys move 30 rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StatementReader.h"
#include "ledger/history/LedgerHistoryLogPage.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"
#include "ui/ListBox.h"
#include "ui/UiFixture.h"

namespace {

// Feeds lines to the history page and checks the rows its list box makes of them, then sends them
// through the saved form and back. Rows reads the page's list, Written prints the block that
// WriteScript returns, and ReadInto loads such a block into a fresh page. The sample texts have to
// be loaded before a page is made, as its title comes from them.
class LedgerHistoryPageTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        qvtest::StartValidatedLogs();
        LoadSampleTexts();
    }
    void TearDown() override
    {
        // The text database is global, so it is emptied before the base fixture shuts down.
        TextDB.Clear();
        UiTest::TearDown();
    }
    static std::vector<std::string> Rows(const CLedgerHistoryPage& page)
    {
        std::vector<std::string> rows;
        for (auto* n = page.lines->head; n; n = n->next)
            rows.emplace_back(static_cast<CTextListItem*>(n->value)->full_text);
        return rows;
    }
    // Takes the page by non-const reference because writing changes it: double quotes in its rows
    // become single ones.
    static std::string Written(CLedgerHistoryPage& page) { return qvtest::PrintedPair("history", page.WriteScript()); }
    /** The written block read into a new page: after `history = {`. */
    static void ReadInto(CLedgerHistoryPage& page, const std::string& written)
    {
        // The reader is handed the text after the opening brace, since LoadFromScript reads the
        // block's contents and not its name.
        qvtest::WriteFile("history.txt", written.substr(written.find('{') + 1));
        CStatementReader reader("history.txt", "r");
        // Fatal assertions need a function returning void, so the result comes back through the
        // page argument.
        ASSERT_EQ(page.LoadFromScript(reader), 0);
    }
};

TEST_F(LedgerHistoryPageTest, RowsAreBlackLeftAlignedAndSurviveFillsAndClears)
{
    CLedgerHistoryLogPage page;
    EXPECT_EQ(page.pageIndex, 40);
    EXPECT_STREQ(page.title, TextDB.GetText("EYRHISTORY"));
    ASSERT_NE(page.lines, nullptr);
    EXPECT_EQ(page.lines->GetWidth(), 944);
    EXPECT_EQ(page.lines->height, 540);
    page.AddLine("The war begins");
    page.AddLine("Peace in the east");
    const auto* row = static_cast<CTextListItem*>(page.lines->head->value);
    EXPECT_EQ(row->colour, RgbToPixel16(0, 0, 0));
    EXPECT_EQ(row->centred, 0) << "list boxes centre their rows unless told otherwise";
    // Unlike the table pages, this one doesn't rebuild its rows from the world: Clear must not
    // lose them and Fill must not add them twice, however often the pair runs.
    for (int i = 0; i < 3; ++i) {
        page.Clear();
        page.Fill();
    }
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"The war begins", "Peace in the east"}));
    EXPECT_EQ(page.GetLeft(), 40);
    EXPECT_EQ(page.GetTop(), 128);
}

TEST_F(LedgerHistoryPageTest, AWideLineWrapsIntoRowsThatSaveAsNamesAndReadBackTheSame)
{
    CLedgerHistoryLogPage page;
    std::string wide;
    // Forty words make 430 characters (10 x 10 + 30 x 11), far more than fits in one row of the
    // 944 pixel list.
    for (int i = 0; i < 40; ++i)
        wide += "province" + std::to_string(i) + " ";
    page.AddLine(wide.c_str());
    page.AddLine("He said \"no\"");
    const std::vector<std::string> rows = Rows(page);
    // At least two rows for the wide line and one for the short line after it.
    ASSERT_GE(rows.size(), 3u) << "the wide line takes several rows";
    EXPECT_EQ(rows.back(), "He said \"no\"");

    const std::string first = Written(page);
    size_t names = 0;
    for (size_t at = first.find("name = "); at != std::string::npos; at = first.find("name = ", at + 1))
        ++names;
    // The saved form keeps the wrapped rows, not the original lines, so wrapping isn't repeated on
    // loading.
    EXPECT_EQ(names, rows.size()) << "one name a row";
    // Names are written between double quotes, so a double quote inside one would end it early.
    EXPECT_NE(first.find("\"He said 'no'\""), std::string::npos);
    EXPECT_EQ(Rows(page).back(), "He said 'no'") << "the page shows what the file holds";

    CLedgerHistoryLogPage again;
    ReadInto(again, first);
    // Compared after writing, when the page already shows single quotes. The copy in `rows` still
    // has the double ones and would differ.
    EXPECT_EQ(Rows(again), Rows(page));
    EXPECT_EQ(Written(again), first) << "write, read, write: the same block";
}

TEST_F(LedgerHistoryPageTest, PageKeysScrollThirtyRowsAndABaseWithoutListTakesNothing)
{
    CLedgerHistoryLogPage page;
    for (int i = 0; i < 100; ++i)
        page.AddLine(("line " + std::to_string(i)).c_str());
    page.lines->SetFirstVisibleItem(nullptr);
    auto released = [&](int32_t key) { return Input(_CKVEVT_KEYUP_, 0, 0, key); };
    auto firstShown = [&] { return std::string(static_cast<CTextListItem*>(page.lines->first_visible->value)->full_text); };
    // Key 261 moves 30 rows down and 260 moves 30 up. The result 3 marks a key the page used; the
    // page without a list returns 0.
    EXPECT_EQ(page.HandleEvent(released(261).get()), 3);
    EXPECT_EQ(firstShown(), "line 30");
    EXPECT_EQ(page.HandleEvent(released(260).get()), 3);
    EXPECT_EQ(firstShown(), "line 0");

    // The base class has no list box here. Adding a line, sending a key and writing must each cope
    // with that and leave no name behind.
    CLedgerHistoryPage bare("bare");
    bare.AddLine("dropped");
    EXPECT_EQ(bare.HandleEvent(released(261).get()), 0);
    EXPECT_EQ(qvtest::PrintedPair("history", bare.WriteScript()).find("name"), std::string::npos);
}

}  // namespace
