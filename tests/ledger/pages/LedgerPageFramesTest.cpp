// The pages of the world drawn over the sample at its 60th day: a page per kind as a PNG against its
// golden in tests/ledger/golden/, and what each frame must show: the header band darkened, the
// total row's band with its text where the page has one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "app/MainLoop.h"
#include "engine/GameTimer.h"
#include "scenario/GameSession.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/Screen.h"
#include "ledger/LedgerWindow.h"
#include "ledger/table/LedgerTablePage.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/Display.h"
#include "support/FrameGolden.h"
#include "ui/ListBox.h"
#include "windows/production/ConvoyWindows.h"
#include "windows/production/ProductionWindow.h"
#include "windows/WindowsFixture.h"

namespace {

// Draws ledger pages of a running sample world onto a plain back buffer and checks them in two
// ways: by probing pixels and by comparing the saved frame with a golden image. The other tests
// fill pages and read the cell texts, or follow a click into the production window. The pages come
// from the player's ledger, which may not have built them yet, so each test builds them on demand.
// For a frame the order is Fill, paint the paper, Draw, save. The paper colour is the reference
// for the pixel checks.
constexpr uint16_t kPaper = 0xC618;  // light grey under the page

// The pitch counts bytes, so the row offset is added before the cast to 16-bit pixels and x after
// it. With a pitch of 2048, pixel (3, 2) lies at byte 2 x 2048 + 3 x 2 = 4102. The surface is
// locked for each read and must be unlocked again before returning.
uint16_t PixelAt(int32_t x, int32_t y)
{
    plat::Surface& back = *CScreen::backBuffer->surface;
    const uint8_t* pixels = back.Lock();
    const uint16_t p = reinterpret_cast<const uint16_t*>(pixels + size_t(y) * size_t(back.Pitch()))[x];
    back.Unlock();
    return p;
}

// Wipes what earlier drawing left, so that whatever differs from the paper afterwards was drawn by
// the page. The buffer must be at least 1024 x 768, since the loops don't ask for its size.
void FillBack(uint16_t colour)
{
    plat::Surface& back = *CScreen::backBuffer->surface;
    uint8_t* pixels = back.Lock();
    for (int32_t y = 0; y < 768; ++y)
        for (int32_t x = 0; x < 1024; ++x)
            reinterpret_cast<uint16_t*>(pixels + size_t(y) * size_t(back.Pitch()))[x] = colour;
    back.Unlock();
}

/** Pixels of the rectangle that are neither the paper nor lighter than it. */
int32_t InkIn(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Counts pixels whose value is exactly 0, the black of the text, so a band that is merely
    // darkened adds nothing. The right and bottom edges are excluded.
    int32_t ink = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            if (PixelAt(x, y) == 0)
                ++ink;
    return ink;
}

class LedgerPageFramesTest : public qvtest::WindowsFixture {
protected:
    /** Game frames until the game's 60th day, bounded: before each, the ticks of an hour, as the
     *  clock's tick thread counts them. */
    static void RunToDaySixty()
    {
        ASSERT_NE(GameTimer, nullptr);
        // The fixture's timer has no tick thread to start: the clock runs as the start's would.
        GameTimer->running = true;
        GameSession->holdClock = 0;
        // Sixty days are 1440 hours after the start date.
        const int32_t target = GlobalData.startDate.TotalHours() + 60 * 24;
        // The bound is 60 x 24 x 4 + 16 = 5776 turns, about four for each game hour, so a clock
        // that stands still ends the loop instead of hanging the test.
        for (int frames = 0; GameTimer->date.TotalHours() < target && frames < 60 * 24 * 4 + 16; ++frames) {
            GameTimer->rawTicks.fetch_add(1);
            // Game ticks advance by an hour per turn, and just while the clock runs. During a
            // pause the date stays put, and the assertion after the loop reports it.
            if (GameTimer->running.load())
                GameTimer->gameTicks.fetch_add(uint32_t(GameTimer->ticksPerHour));
            // A turn that returns false means the main loop wants to end, so running on would be
            // pointless.
            ASSERT_TRUE(RunMainLoopTurn());
        }
        ASSERT_GE(GameTimer->date.TotalHours(), target) << "a pause held the clock";
    }
};

TEST_F(LedgerPageFramesTest, PagesOfTheWorldDrawTheirHeadersRowsAndTotalBand)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    RunToDaySixty();
    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(1);
    auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
    ASSERT_NE(book, nullptr);
    // The pages are built once per ledger; the flag keeps a ledger that already has them from
    // building them again.
    if (!book->pagesBuilt)
        book->BuildPages();
    struct Shot {
        int32_t page;
        const char* name;
        // Tells whether the page must have a total row. The others must have none, so a band that
        // appears by mistake fails too.
        bool total;
    } shots[] = {
        {0, "ledger-victory-countries.png", true}, {2, "ledger-provinces.png", true},
        {4, "ledger-convoys.png", true},           {24, "ledger-armies-compared.png", false},
        {29, "ledger-naval-equipment.png", false}, {36, "ledger-sunk-ships.png", false},
        {37, "ledger-nuclear-strikes.png", false},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        auto* page = dynamic_cast<CLedgerTablePage*>(book->GetPage(s.page));
        ASSERT_NE(page, nullptr);
        page->Fill();
        // The paper goes on after Fill and before Draw: painted later it would cover the page, and
        // left out the pixels of the previous shot would remain.
        FillBack(kPaper);
        page->Draw(0);
        const int32_t left = page->GetLeft(), top = page->GetTop();
        // Asking for the position one past the last column gives the right edge of the table.
        const int32_t right = left + page->ColumnX(page->ColumnCount());
        // The header band is darkened over the paper and carries the headers' texts.
        EXPECT_NE(PixelAt(left + 6, top + 3), kPaper);
        if (s.total) {
            ASSERT_NE(page->totalRow, nullptr);
            // Stacked from the top: a header band of 24, the list, then the total row. With a top
            // of 128, a list height of 500 and a total row of 20, the band would run from 652 to
            // 672.
            const int32_t bottom = top + 24 + page->listHeight + page->totalRow->GetHeight();
            // Looks no further than the first column, where the total row carries its label.
            EXPECT_GT(InkIn(left + 4, bottom - page->totalRow->GetHeight(), left + page->ColumnX(1), bottom), 0)
                << "the total row's text in its band";
        } else {
            EXPECT_EQ(page->totalRow, nullptr);
        }
        // Some pages may have nothing to list in this sample, so the first row is checked just
        // where there is one.
        if (page->list->GetCount() > 0) {
            EXPECT_GT(InkIn(left + 4, top + 24, right, top + 24 + 20), 0) << "the first row's cells";
        }
        const std::string taken = s.name;
        // The frame is saved under the golden's own name in the working directory, and the
        // comparison then reads it from there.
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, taken.c_str()));
        qvtest::ExpectFrameGoldenIn("ledger", taken, s.name);
        // Drops the rows before the next shot, so that one page's rows aren't kept while others
        // are filled.
        page->Clear();
    }
}

TEST_F(LedgerPageFramesTest, AConvoyRowOpensTheProductionPageOnItsEditWindow)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(1);
    auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
    ASSERT_NE(book, nullptr);
    if (!book->pagesBuilt)
        book->BuildPages();
    auto* page = dynamic_cast<CLedgerTablePage*>(book->GetPage(4));
    ASSERT_NE(page, nullptr);
    page->Fill();
    // The head of the list is used right after this, so an empty page has to stop the test here.
    ASSERT_GT(page->list->GetCount(), 0) << "the sample's U00 runs a convoy";
    auto* row = static_cast<CLedgerRow*>(page->list->head->value);
    // Copied before the click, which opens another window, because the message at the end still
    // needs the id.
    const CObjectId convoy = row->key;
    page->OnRowClicked(row);
    // The click is followed by one turn of the main loop before the windows are looked at.
    Turns(1);
    EXPECT_EQ(human->sidebar_page, 15u);
    auto* production = dynamic_cast<CProductionWindow*>(human->GetSidebarWindow(15));
    ASSERT_NE(production, nullptr);
    ASSERT_NE(production->convoys_window, nullptr);
    // An open production page isn't enough: the edit window must be there as well, which shows
    // that the click went through to the convoy.
    EXPECT_NE(production->convoys_window->edit_window, nullptr) << "the edit window of " << convoy.id;
    page->Clear();
}

TEST_F(LedgerPageFramesTest, TheBattlesSamplesStrikesAndLossesOfACountryGone)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
    ASSERT_NE(book, nullptr);
    if (!book->pagesBuilt)
        book->BuildPages();
    // Uses a non-fatal check because a fatal one can't be used in a function that returns a value.
    // A missing page comes back as null, and each caller asserts against it.
    auto fill = [&](int32_t index) {
        auto* page = dynamic_cast<CLedgerTablePage*>(book->GetPage(index));
        EXPECT_NE(page, nullptr) << index;
        if (page)
            page->Fill();
        return page;
    };
    CLedgerTablePage* strikes = fill(37);
    ASSERT_NE(strikes, nullptr);
    // Both strikes fall on the same day, so the sort finds them equal and must leave them in the
    // order in which they were filled.
    strikes->SortByColumn(3);
    ASSERT_EQ(strikes->list->GetCount(), 2) << "two strikes on one province in one day";
    // Steps through the list without checking for its end; the count asserted just before covers
    // the rows asked for.
    auto target = [&](int32_t row) {
        auto* n = strikes->list->head;
        for (int32_t i = 0; i < row; ++i)
            n = n->next;
        return std::string(static_cast<CLedgerRow*>(n->value)->cells.Get(1)->Body());
    };
    EXPECT_EQ(target(0), GetCountry(GetCountryIdByTag("U00"))->GetName()) << "a day's strikes keep their order";
    strikes->Clear();

    CLedgerTablePage* taken = fill(31);
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(taken->list->GetCount(), 1);
    auto* lost = static_cast<CLedgerRow*>(taken->list->head->value);
    // The loss names a tag for which no country exists, so the lookup gives null. The page must
    // still make the row and count the losses.
    EXPECT_EQ(GetCountry(GetCountryIdByTag("U06")), nullptr) << "U06 has no country here";
    EXPECT_STREQ(lost->cells.Get(3)->Body(), "4") << "artillery lost by a country that is gone";
    taken->Clear();
    CLedgerTablePage* air = fill(33);
    ASSERT_NE(air, nullptr);
    EXPECT_EQ(air->list->GetCount(), 1);
    air->Clear();
    // The losses inflicted are a page of their own and must have their row from the same battles.
    CLedgerTablePage* inflicted = fill(30);
    ASSERT_NE(inflicted, nullptr);
    EXPECT_EQ(inflicted->list->GetCount(), 1);
    inflicted->Clear();
}

/** The row's cell bodies of a filled page, by the text of its first cell. */
std::vector<std::string> RowOf(const CLedgerTablePage& page, const std::string& first)
{
    // Returns copies of the texts, so the result stays usable after the page is cleared. The first
    // matching row wins, and an empty vector means there is none.
    for (auto* n = page.list->head; n; n = n->next) {
        auto* row = static_cast<CLedgerRow*>(n->value);
        if (first == row->cells.Get(0)->Body()) {
            std::vector<std::string> out;
            // Reads as many cells as the page has columns, so every row has to be filled to its
            // full width.
            for (int32_t c = 0; c < page.ColumnCount(); ++c)
                out.emplace_back(row->cells.Get(c)->Body());
            return out;
        }
    }
    return {};
}

TEST_F(LedgerPageFramesTest, TheBattlesSamplesFactionsSinkersBuildingsAndMilitaryControl)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
    ASSERT_NE(book, nullptr);
    if (!book->pagesBuilt)
        book->BuildPages();
    // Just fetches the page, null if it is of another kind. Filling is left to the caller, unlike
    // the helper in the previous test.
    auto page = [&](int32_t index) { return dynamic_cast<CLedgerTablePage*>(book->GetPage(index)); };
    // Names are looked up by tag, so the expectations don't depend on how the sample spells them.
    // The country must exist, as its name is read directly.
    auto name = [](const char* tag) { return std::string(GetCountry(GetCountryIdByTag(tag))->GetName()); };

    // Points in each faction's column and the neutral's: axis, allies, comintern, neutral.
    CLedgerTablePage* points = page(1);
    ASSERT_NE(points, nullptr);
    points->Fill();
    ASSERT_NE(points->totalRow, nullptr);
    EXPECT_GT(points->list->GetCount(), 4);
    // Columns 3 to 6 are the three factions and the neutral. Each must have a sum above zero, so
    // no column can go unfilled unnoticed.
    for (int32_t column = 3; column <= 6; ++column)
        EXPECT_GT(points->totalRow->cells.Get(column)->GetValue(), 0.0f) << column;
    // U00 is the Allies' only member: its province 3 counts in their column alone.
    const std::vector<std::string> held = RowOf(*points, GetProvince(3)->GetName());
    // Read from left to right: the province, its 5 points, the holder, then axis 0, allies 5,
    // comintern 0 and neutral 0.
    EXPECT_EQ(held, (std::vector<std::string>{GetProvince(3)->GetName(), "5", name("U00"), "0", "5", "0", "0"}));
    FillBack(kPaper);
    points->Draw(0);
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "ledger-victory-provinces.png"));
    qvtest::ExpectFrameGoldenIn("ledger", "ledger-victory-provinces.png", "ledger-victory-provinces.png");
    points->Clear();

    // One ship sunk by a division, one by a country's bombers.
    CLedgerTablePage* sunk = page(36);
    ASSERT_NE(sunk, nullptr);
    sunk->Fill();
    // Exactly two rows make the head and the tail two different ships, which the checks below rely
    // on.
    ASSERT_EQ(sunk->list->GetCount(), 2);
    auto* second = static_cast<CLedgerRow*>(sunk->list->tail->value);
    EXPECT_STREQ(second->cells.Get(1)->Body(), "Grey Escort");
    EXPECT_EQ(std::string(second->cells.Get(0)->Body()), name("U02"));
    // With no division to name, cell 3 holds a general text and cell 4 stays empty; the country
    // that sent the bombers is in cell 5.
    EXPECT_STREQ(second->cells.Get(3)->Body(), TextDB.GetText("EYRBOMBERSFROM"));
    EXPECT_STREQ(second->cells.Get(4)->Body(), "");
    EXPECT_EQ(std::string(second->cells.Get(5)->Body()), name("U00"));
    auto* first = static_cast<CLedgerRow*>(sunk->list->head->value);
    EXPECT_EQ(std::string(first->cells.Get(0)->Body()), name("U02"));
    EXPECT_STREQ(first->cells.Get(3)->Body(), "1st Destroyer Flotilla") << "the division that sank it";
    EXPECT_EQ(std::string(first->cells.Get(5)->Body()), name("U00"));
    // Guards against the bomber text being given to a ship whose sinker is known.
    EXPECT_STRNE(first->cells.Get(3)->Body(), TextDB.GetText("EYRBOMBERSFROM"));
    // This page leaves its list unscrolled; the list's first event starts the view at the top.
    sunk->list->SetFirstVisibleItem(sunk->list->head);
    FillBack(kPaper);
    sunk->Draw(0);
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "ledger-sunk-ships-battles.png"));
    qvtest::ExpectFrameGoldenIn("ledger", "ledger-sunk-ships-battles.png", "ledger-sunk-ships-battles.png");
    sunk->Clear();

    // Every building type in province 6: AA, forts (whole), radar, rocket site, a reactor at 0.
    CLedgerTablePage* provinces = page(2);
    ASSERT_NE(provinces, nullptr);
    provinces->Fill();
    const std::vector<std::string> buildings = RowOf(*provinces, GetProvince(6)->GetName());
    // A province that isn't found gives an empty vector, so the size is asserted before the cells
    // up to 15 are read.
    ASSERT_EQ(buildings.size(), 16u);
    EXPECT_EQ(buildings[7], "2") << "air base";
    EXPECT_EQ(buildings[8], "1") << "naval base";
    EXPECT_EQ(buildings[9], "2") << "anti-air";
    EXPECT_EQ(buildings[10], "2") << "land fort";
    EXPECT_EQ(buildings[11], "1") << "coastal fort";
    EXPECT_EQ(buildings[13], "1") << "radar";
    EXPECT_EQ(buildings[14], "1") << "rocket test site";
    // A reactor of size 0 must still show as a number, not as an empty cell.
    EXPECT_EQ(buildings[15], "0") << "reactor";
    provinces->Clear();

    // U01 is neither allied nor a puppet here: it shows by the military control it gave.
    CLedgerTablePage* armies = page(24);
    ASSERT_NE(armies, nullptr);
    armies->Fill();
    // An empty result from RowOf means the country isn't listed. Checking a shown and a hidden
    // country together rules out a page that lists everyone or no one.
    EXPECT_FALSE(RowOf(*armies, name("U01")).empty());
    EXPECT_TRUE(RowOf(*armies, name("U02")).empty()) << "the enemy stays hidden";
    armies->Clear();
}

}  // namespace
