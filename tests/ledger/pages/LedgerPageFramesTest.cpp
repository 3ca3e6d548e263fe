// The pages of the world drawn over the started sample: a page per kind as a PNG against its
// golden in tests/ledger/golden/, and what each frame must show: the header band darkened, the
// total row's band with its text where the page has one.
#include <gtest/gtest.h>

#include <string>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/Screen.h"
#include "ledger/LedgerWindow.h"
#include "ledger/table/LedgerTablePage.h"
#include "platform/Display.h"
#include "support/FrameGolden.h"
#include "ui/ListBox.h"
#include "windows/production/ConvoyWindows.h"
#include "windows/production/ProductionWindow.h"
#include "windows/WindowsFixture.h"

namespace {

constexpr uint16_t kPaper = 0xC618;  // light grey under the page

uint16_t PixelAt(int32_t x, int32_t y)
{
    plat::Surface& back = *CScreen::backBuffer->surface;
    const uint8_t* pixels = back.Lock();
    const uint16_t p = reinterpret_cast<const uint16_t*>(pixels + size_t(y) * size_t(back.Pitch()))[x];
    back.Unlock();
    return p;
}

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
    int32_t ink = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            if (PixelAt(x, y) == 0)
                ++ink;
    return ink;
}

class LedgerPageFramesTest : public qvtest::WindowsFixture {};

TEST_F(LedgerPageFramesTest, PagesOfTheWorldDrawTheirHeadersRowsAndTotalBand)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(1);
    auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
    ASSERT_NE(book, nullptr);
    if (!book->pagesBuilt)
        book->BuildPages();
    struct Shot {
        int32_t page;
        const char* name;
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
        FillBack(kPaper);
        page->Draw(0);
        const int32_t left = page->GetLeft(), top = page->GetTop();
        const int32_t right = left + page->ColumnX(page->ColumnCount());
        // The header band is darkened over the paper and carries the headers' texts.
        EXPECT_NE(PixelAt(left + 6, top + 3), kPaper);
        if (s.total) {
            ASSERT_NE(page->totalRow, nullptr);
            const int32_t bottom = top + 24 + page->listHeight + page->totalRow->GetHeight();
            EXPECT_GT(InkIn(left + 4, bottom - page->totalRow->GetHeight(), left + page->ColumnX(1), bottom), 0)
                << "the total row's text in its band";
        } else {
            EXPECT_EQ(page->totalRow, nullptr);
        }
        if (page->list->GetCount() > 0) {
            EXPECT_GT(InkIn(left + 4, top + 24, right, top + 24 + 20), 0) << "the first row's cells";
        }
        const std::string taken = s.name;
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, taken.c_str()));
        qvtest::ExpectFrameGoldenIn("ledger", taken, s.name);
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
    ASSERT_GT(page->list->GetCount(), 0) << "the sample's U00 runs a convoy";
    auto* row = static_cast<CLedgerRow*>(page->list->head->value);
    const CObjectId convoy = row->key;
    page->OnRowClicked(row);
    Turns(1);
    EXPECT_EQ(human->sidebar_page, 15u);
    auto* production = dynamic_cast<CProductionWindow*>(human->GetSidebarWindow(15));
    ASSERT_NE(production, nullptr);
    ASSERT_NE(production->convoys_window, nullptr);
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
    auto fill = [&](int32_t index) {
        auto* page = dynamic_cast<CLedgerTablePage*>(book->GetPage(index));
        EXPECT_NE(page, nullptr) << index;
        if (page)
            page->Fill();
        return page;
    };
    CLedgerTablePage* strikes = fill(37);
    ASSERT_NE(strikes, nullptr);
    strikes->SortByColumn(3);
    ASSERT_EQ(strikes->list->GetCount(), 2) << "two strikes on one province in one day";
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
    EXPECT_EQ(GetCountry(GetCountryIdByTag("U06")), nullptr) << "U06 has no country here";
    EXPECT_STREQ(lost->cells.Get(3)->Body(), "4") << "artillery lost by a country that is gone";
    taken->Clear();
    CLedgerTablePage* air = fill(33);
    ASSERT_NE(air, nullptr);
    EXPECT_EQ(air->list->GetCount(), 1);
    air->Clear();
    CLedgerTablePage* inflicted = fill(30);
    ASSERT_NE(inflicted, nullptr);
    EXPECT_EQ(inflicted->list->GetCount(), 1);
    inflicted->Clear();
}

}  // namespace
