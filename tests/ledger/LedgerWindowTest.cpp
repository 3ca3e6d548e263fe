// The ledger's book as the player turns it: buttons, arrow keys and the chooser, the game start that
// builds the pages, the interface button that opens one, and a table page's frame sorted both ways.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "ledger/LedgerWindow.h"
#include "ledger/history/LedgerHistoryPage.h"
#include "ledger/table/LedgerTablePage.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/input/DropDown.h"
#include "windows/WindowsFixture.h"

namespace {

/** A page that counts its fills and clears. */
class CCountingPage : public CLedgerPage {
public:
    using CLedgerPage::CLedgerPage;
    // Neither override calls the base, so the page stays empty and the two counters are the exact
    // number of fills and clears the book asked for.
    void Fill() override { ++fills; }
    void Clear() override { ++clears; }
    int fills = 0, clears = 0;
};

/** A small table: countries by name, a number and a share, with a total row. */
class CFixtureTable : public CLedgerTablePage {
public:
    // The order of these calls fixes the column indexes: 0 for the name, 1 for the divisions, 2
    // for the share. Fill appends its cells in that same order, and the sort test looks for the
    // header with id 1, so a column put in between would shift both.
    CFixtureTable() : CLedgerTablePage("Fixture", 520)
    {
        AddColumn("Name", false, 220, "The name");
        AddColumn("Divisions", true, 0, nullptr);
        AddColumn("Share", true, 90, nullptr);
    }
    void Fill() override
    {
        // The rows are picked for the sort: a lower-case name, a name that starts with a byte
        // above 127, and two counts of 7 that show how ties are handled. The four names start with
        // different bytes, which Order relies on.
        static const struct {
            const char* name;
            float count, share;
        } kRows[] = {{"Zeeland", 3, 25}, {"\xC4lvland", 12, 50}, {"Borduria", 7, 100}, {"arcadia", 7, 5}};
        // Keys follow the array and not the sorted list: Zeeland 1, the \xC4 name 2, Borduria 3,
        // arcadia 4. The click test expects Borduria's 3.
        uint32_t key = 1;
        for (const auto& r : kRows) {
            CLedgerRow* row = NewRow();
            row->SetKey(key++);
            row->cells.Append(new CLedgerTextCell(r.name));
            row->cells.Append(new CLedgerNumberCell(r.count));
            row->cells.Append(new CLedgerPercentCell(r.share));
            AddRow(row);
        }
        // The base fill comes last, so that it works on the complete list of rows.
        CLedgerTablePage::Fill();
    }
    bool HasTotalRow() override { return true; }
    // Gives the first byte of each row's name in list order, one character per row. Sorted by name
    // the table reads "aBZ\xC4", so a single string comparison checks the whole order.
    std::string Order() const
    {
        std::string names;
        for (auto* n = list->head; n; n = n->next)
            names += std::string(static_cast<CLedgerRow*>(n->value)->cells.Get(0)->Body()).substr(0, 1);
        return names;
    }
};

class LedgerWindowTest : public qvtest::WindowsFixture {
protected:
    // The cast gives null when the human's ledger is missing or of another class, so the tests
    // assert the result before they use it.
    static CLedgerWindow* Book(CHumanCountry* human) { return dynamic_cast<CLedgerWindow*>(human->GetHumanLedger()); }
    /** Puts a page of the test's in the book's place, deleting the one there. */
    static void Replace(CLedgerWindow& book, int32_t index, CLedgerPage* page)
    {
        // The walk has no check of its own: the index must be below the page count. The old page
        // is deleted, so a pointer taken from GetPage for that place earlier must not be used
        // afterwards, and the new page must come from new because it takes over a place whose
        // pages are freed with delete.
        auto* n = book.pages.head;
        for (int32_t i = 0; i < index; ++i)
            n = n->next;
        delete n->value;
        n->value = page;
        // The node's place in the list does not tell the page its number, so it is set here to
        // keep the rule that a page's pageIndex equals its place.
        page->pageIndex = index;
    }
    /** The back buffer as PNG against its golden in tests/ledger/golden/. */
    static void ExpectLedgerFrame(const std::string& name)
    {
        // The frame is first written under its own name in the working directory and then
        // compared. A failed save ends only this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        qvtest::ExpectFrameGoldenIn("ledger", name, name);
    }
    static int32_t Key(CLedgerWindow& book, int32_t code)
    {
        // The book is given the key's release directly, without the input queue. The result is the
        // book's answer: 3 when the event stops there, 0 when it passes on.
        CInputEvent key(_CKVEVT_KEYUP_, kNullId);
        key.Fill(code, 0, 0, 0);
        return book.HandleEvent(&key);
    }
};

TEST_F(LedgerWindowTest, TheBookTurnsWithinItsPagesOnly)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CLedgerWindow* book = Book(human);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->pagesBuilt, 1) << "the game start built the pages";
    ASSERT_EQ(book->pages.GetCount(), CLedgerWindow::kPageCount);
    for (int32_t i = 0; i < CLedgerWindow::kPageCount; ++i)
        EXPECT_EQ(book->GetPage(i)->pageIndex, i);
    EXPECT_NE(dynamic_cast<CLedgerHistoryPage*>(book->GetPage(40)), nullptr);
    // Places run from 0 to 40, so 41 is the first one past the end and gives null instead of the
    // last page.
    EXPECT_EQ(book->GetPage(41), nullptr);

    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(1);
    ASSERT_EQ(human->sidebar_page, 20u);
    ASSERT_EQ(ledgerReady, 1);
    EXPECT_EQ(book->current, 0);

    // Page 0: back and the left arrow change nothing; the right arrow turns.
    EXPECT_EQ(Key(*book, CLedgerWindow::kBackKey), 3);
    // The key was answered with 3 although no page turned: at the edge of the book the arrow is
    // still used up, and only the button's state and the current page show that nothing moved.
    EXPECT_TRUE(book->backButton->disabled);
    EXPECT_EQ(book->current, 0);
    Key(*book, CLedgerWindow::kForwardKey);
    EXPECT_EQ(book->current, 1);
    Key(*book, CLedgerWindow::kBackKey);
    EXPECT_EQ(book->current, 0);

    // Page 40: forward and the right arrow change nothing, no wrap to page 0.
    book->SwitchToPage(40);
    Key(*book, CLedgerWindow::kForwardKey);
    EXPECT_TRUE(book->forwardButton->disabled);
    EXPECT_FALSE(book->backButton->disabled);
    EXPECT_EQ(book->current, 40);
    EXPECT_EQ(book->chooser->GetSelectedId(), 40) << "the chooser follows the page";
    book->SwitchToPage(41);
    book->SwitchToPage(-1);
    EXPECT_EQ(book->current, 40) << "a place outside the book is ignored";

    // The chooser's own entry for the current page does not refill it.
    auto* counting = new CCountingPage("counting");
    // The book stands on page 40 here, so the page deleted at place 3 is not the one being shown.
    Replace(*book, 3, counting);
    book->SwitchToPage(3);
    EXPECT_EQ(counting->fills, 1);
    // The mouse move gives the book an event to handle after each selection in the chooser; the
    // page and the fill count are read only after that event.
    CInputEvent move(_CKVEVT_MOUSEMOVE_, kNullId);
    move.Fill(0, 0, 5, 5);
    book->chooser->SelectById(3);
    EXPECT_EQ(book->HandleEvent(&move), 3) << "the mouse over the book stops there";
    EXPECT_EQ(counting->fills, 1);
    book->chooser->SelectById(4);
    book->HandleEvent(&move);
    EXPECT_EQ(book->current, 4) << "another entry turns to its page";
    // The two clears span the turn to page 3 and the turn away from it, against a single fill.
    EXPECT_EQ(counting->clears, 2);

    // Not shown: the mouse passes, the year's event still stops at the book.
    human->ShowSidebarWindow(4);
    // The same mouse move that was answered with 3 while the ledger was shown must now be answered
    // with 0, or the hidden book would swallow the mouse meant for the window in front.
    EXPECT_EQ(ledgerReady, 0);
    EXPECT_EQ(book->HandleEvent(&move), 0);
    CInputEvent year(_CKVEVT_EYR_ADD_ANOTHER_YEAR_, kNullId);
    EXPECT_EQ(book->HandleEvent(&year), 3);
}

TEST_F(LedgerWindowTest, ANewGameKeepsItsFirstHistoryLineAndTheButtonOpensItsPage)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CLedgerWindow* book = Book(human);
    ASSERT_NE(book, nullptr);
    auto* history = dynamic_cast<CLedgerHistoryPage*>(book->GetPage(CLedgerWindow::kHistoryPage));
    ASSERT_NE(history, nullptr);
    ASSERT_NE(history->lines, nullptr);
    // The started game may already have lines in its history, so the count is compared with this
    // one and not with a fixed number.
    const int32_t before = history->lines->GetCount();
    book->AddHistoryLine("The first line of a new game");
    // One more row is right only because the text is short; a line too wide for the page is
    // wrapped and takes several.
    ASSERT_EQ(history->lines->GetCount(), before + 1);
    ASSERT_NE(history->lines->tail, nullptr);
    EXPECT_STREQ(static_cast<CTextListItem*>(history->lines->tail->value)->full_text, "The first line of a new game");

    // The button's tooltip value carries the page number: with 7 stored, the press opens the
    // ledger at page 7 and not at page 0.
    human->interface_buttons->SetTooltipValue(BUTTON_VIEW_EYR_PAGE, 7);
    human->OnButtonPressed(BUTTON_VIEW_EYR_PAGE);
    EXPECT_EQ(human->sidebar_page, 20u);
    EXPECT_EQ(book->current, 7);
    EXPECT_EQ(ledgerReady, 1);
}

TEST_F(LedgerWindowTest, AFixtureTableSortsUpAndDownByItsHeader)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CLedgerWindow* book = Book(human);
    ASSERT_NE(book, nullptr);
    auto* table = new CFixtureTable();
    // The table goes in before the ledger is opened, because opening the book at page 0 is what
    // fills it.
    Replace(*book, 0, table);
    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(2);
    ASSERT_EQ(human->sidebar_page, 20u);
    // Text order: ASCII letters without case, then bytes above 127.
    EXPECT_EQ(table->Order(), "aBZ\xC4");
    ASSERT_NE(table->totalRow, nullptr);
    // The total row adds the counts, 3 + 12 + 7 + 7 = 29, but averages the shares: (25 + 50 + 100
    // + 5) / 4 = 45.
    EXPECT_STREQ(table->totalRow->cells.Get(1)->text, "%00029.0");
    EXPECT_STREQ(table->totalRow->cells.Get(2)->text, "%00045.0\\%");

    // The header of the second column: largest first, then again for the exact reverse.
    CLedgerHeaderButton* header = nullptr;
    for (auto* n = table->headerButtons.head; n; n = n->next)
        if (n->value->id == 1)
            header = n->value;
    ASSERT_NE(header, nullptr);
    // The middle of the header is taken from its position and size on screen, so the click follows
    // the layout if column widths change.
    const int32_t hx = header->x + header->frame_width / 2, hy = header->y + header->GetHeight() / 2;
    ClickAt(hx, hy, true);
    EXPECT_EQ(table->headerGroup.sortColumn, 1);
    // Counts from the largest: 12 for \xC4, 7 for arcadia, 7 for Borduria, 3 for Zeeland. The tie
    // keeps the earlier order by name, where arcadia came first.
    EXPECT_EQ(table->Order(), "\xC4" "aBZ") << "the two 7s keep their order";
    // The golden is taken from the back buffer, so a turn has to run before the new order can be
    // seen there.
    Turns(1);
    ExpectLedgerFrame("ledger_table_sorted_down.png");
    ClickAt(hx, hy, true);
    EXPECT_EQ(table->sortNormal, 0);
    // The whole list is turned round. A fresh stable sort from the smallest would give "ZaB\xC4",
    // with arcadia still before Borduria.
    EXPECT_EQ(table->Order(), "ZBa\xC4") << "the exact reverse, the two 7s swapped";
    Turns(1);
    ExpectLedgerFrame("ledger_table_sorted_up.png");
}

TEST_F(LedgerWindowTest, ATablePageKeepsItsTopRowAcrossAPageSwitchAndScrollsByTwentyRows)
{
    class CLongTable : public CLedgerTablePage {
    public:
        CLongTable() : CLedgerTablePage("long", 520) { AddColumn("Row", false, 120, nullptr); }
        void Fill() override
        {
            for (uint32_t i = 0; i < rows; ++i) {
                char name[16];
                // The two digits with a leading zero make text order equal to number order;
                // without it "row 10" would sort before "row 2". The buffer is local and written
                // again for each row, so a cell has to hold its own copy of the text.
                std::snprintf(name, sizeof name, "row %02u", i);
                CLedgerRow* row = NewRow();
                // Here the keys start at 0, so 0 has to work as a row's key like any other number.
                row->SetKey(i);
                row->cells.Append(new CLedgerTextCell(name));
                AddRow(row);
            }
            CLedgerTablePage::Fill();
        }
        // Names the row at the upper edge of the list, or gives an empty text when nothing is
        // visible, as after a clear.
        std::string Top() const
        {
            return list->first_visible ? static_cast<CLedgerRow*>(list->first_visible->value)->cells.Get(0)->Body() : "";
        }
        // Eighty rows leave room for two steps of twenty. The test lowers the number later, and
        // the change takes effect at the next fill.
        uint32_t rows = 80;
    };
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CLedgerWindow* book = Book(human);
    ASSERT_NE(book, nullptr);
    auto* table = new CLongTable();
    Replace(*book, 2, table);
    human->interface_buttons->SetTooltipValue(BUTTON_VIEW_EYR_PAGE, 2);
    human->OnButtonPressed(BUTTON_VIEW_EYR_PAGE);
    ASSERT_EQ(book->current, 2);
    EXPECT_EQ(table->Top(), "row 00");
    EXPECT_EQ(Key(*book, 261), 3) << "page down";
    EXPECT_EQ(table->Top(), "row 20");
    // The first page up goes from row 20 to row 0; the second has nothing above it and must stay
    // there. The two page downs that follow then reach 0 + 20 + 20 = 40.
    Key(*book, 260);
    Key(*book, 260);
    EXPECT_EQ(table->Top(), "row 00") << "page up stops at the top";
    Key(*book, 261);
    Key(*book, 261);
    ASSERT_EQ(table->Top(), "row 40");

    // Leaving the page drops its rows, so the position cannot survive as a pointer to a row: the
    // page has to find row 40 again among the newly made ones.
    book->SwitchToPage(3);
    EXPECT_TRUE(table->list->IsEmpty()) << "a page left holds no rows";
    book->SwitchToPage(2);
    EXPECT_EQ(table->Top(), "row 40") << "the same row on top again";

    // The row is gone at the next fill: the list starts at its first row.
    book->SwitchToPage(3);
    // With 30 rows the last one is "row 29", so the remembered row 40 no longer exists.
    table->rows = 30;
    book->SwitchToPage(2);
    EXPECT_EQ(table->Top(), "row 00");
}

}  // namespace

TEST_F(LedgerWindowTest, AClickOnTheShownTableReachesTheRowUnderIt)
{
    class CClickTable : public CFixtureTable {
    public:
        int32_t OnRowClicked(CLedgerRow* row) override
        {
            // The braces make a temporary value, since push_back takes a reference and a reference
            // cannot be bound to a packed field.
            clicked.push_back(uint32_t{row->key.id});  // a copy: the key is packed
            return 1;
        }
        std::vector<uint32_t> clicked;
    };
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CLedgerWindow* book = Book(human);
    ASSERT_NE(book, nullptr);
    auto* table = new CClickTable();
    Replace(*book, 0, table);
    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(2);
    ASSERT_EQ(human->sidebar_page, 20u);
    // Set to 0 after the ledger is open, so that the 1 expected below comes from the click on the
    // row and not from the click that opened the book.
    human->ledger_click = 0;

    // The second row (sorted by name: "Borduria", key 3), clicked as raw input.
    auto* second = static_cast<CLedgerRow*>(table->list->head->next->value);
    ClickAt(second->x + 40, second->y + 10, true);
    EXPECT_EQ(table->clicked, (std::vector<uint32_t>{3}));
    EXPECT_EQ(human->ledger_click, 1);

    // Inside the list but under the last row: no row answers.
    const int32_t below = static_cast<CLedgerRow*>(table->list->tail->value)->y + 100;
    // Asked directly, the page answers 0. The raw click at the same point then checks the whole
    // path from the input, and the list of clicked keys must still hold its one entry.
    EXPECT_EQ(table->OnClick(second->x + 40, below), 0);
    ClickAt(second->x + 40, below, true);
    EXPECT_EQ(table->clicked.size(), 1u);
}

TEST_F(LedgerWindowTest, ARowCutsALongTextShortOfItsColumnButLetsANumberSpill)
{
    ASSERT_NE(StartSampleAs("U00"), nullptr);
    // A long name, an empty middle column and a narrow number column whose number is wider than it.
    class CDrawnTable : public CLedgerTablePage {
    public:
        CDrawnTable() : CLedgerTablePage("drawn", 520)
        {
            AddColumn("A", false, 60, nullptr);
            AddColumn("B", false, 100, nullptr);
            AddColumn("N", true, 0, nullptr);
        }
    } page;
    CLedgerRow* row = page.NewRow();
    row->cells.Append(new CLedgerTextCell("WWWWWWWWWWWWWWWWWWWWWWWW"));
    row->cells.Append(new CLedgerTextCell(""));
    // A float cannot hold 123456789 exactly and keeps 123456792. The test depends only on the
    // width of nine digits.
    row->cells.Append(new CLedgerNumberCell(123456789.0f));
    ASSERT_NE(row->font, nullptr);
    // ColumnX(3) is one past the last column and gives its right edge, so the difference is the
    // width of the number column.
    const int32_t narrow = page.ColumnX(3) - page.ColumnX(2);
    ASSERT_LT(narrow, row->font->GetTextWidth("123456789")) << "the number must be wider than its column";

    CImage image(400, 40, 16, CImageBase::kSystem);
    // The image is filled with one known colour, so whatever differs from it afterwards was drawn
    // by the row.
    const uint16_t white = RgbToPixel16(255, 255, 255);
    image.surface->Fill(white);
    // The row draws to its target, here the small image, which keeps the rest of the page out of
    // the pixel counts.
    row->target = &image;
    row->SetPosition(0, 0);
    // The shade is shared by all rows. It is set to 0 before the draw, so that earlier rows have
    // no effect on this one, and again after it, so that later tests do not depend on this one.
    LedgerRowShade = 0;
    row->Draw(0);
    LedgerRowShade = 0;
    // Counts the pixels that are not white over the full height of the image, from the first x up
    // to but not including the second.
    auto inked = [&](int32_t from, int32_t to) {
        int32_t n = 0;
        for (int32_t x = from; x < to; ++x)
            for (int32_t y = 0; y < 40; ++y)
                n += image.surface->PixelAt(x, y) != white;
        return n;
    };
    const int32_t edge = page.ColumnX(1);
    EXPECT_GT(inked(5, edge - 3), 0) << "the name is drawn";
    // The left edge of the centred number is the middle of its column less half the text's width.
    // Because the number is wider than the column, this lies in the empty column B, and the check
    // below has to stop just before it.
    const int32_t numberLeft = (page.ColumnX(2) + page.ColumnX(3)) / 2 - row->font->GetTextWidth("123456789") / 2;
    EXPECT_EQ(inked(edge - 3, numberLeft - 1), 0)
        << "nothing of the name in the last 3 pixels of its column or beyond";
    EXPECT_GT(inked(page.ColumnX(3), 400), 0) << "the centred number runs past its column's right edge";
    // The row was made by NewRow but never given to AddRow, so it is not in the page's list and
    // the test frees it.
    delete row;
}

TEST(LedgerBookTest, AHistoryLineBeforeThePagesOrOutsideAGameIsDropped)
{
    CLedgerWindow book;
    // No page exists yet to take the line, and the call must not build any.
    book.AddHistoryLine("before the pages");
    EXPECT_FALSE(book.PagesBuilt());
    EXPECT_TRUE(book.pages.IsEmpty());
    book.BuildPages();
    ASSERT_TRUE(book.PagesBuilt());
    // Now the history page exists but no game runs, so the line is dropped for the second reason.
    book.AddHistoryLine("no game runs");
    auto* history = dynamic_cast<CLedgerHistoryPage*>(book.GetPage(CLedgerWindow::kHistoryPage));
    ASSERT_NE(history, nullptr);
    // A page that has not made its list yet and a page with an empty list both count as holding no
    // line.
    EXPECT_TRUE(history->lines == nullptr || history->lines->GetCount() == 0);
    EXPECT_EQ(book.GetPage(CLedgerWindow::kPageCount), nullptr);
}
