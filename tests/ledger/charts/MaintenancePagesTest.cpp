// The four upkeep pages over the sample's U00 and the history page of a started game, as frames of
// the pages themselves (tests/ledger/golden/), with the pixel facts a player would check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/setup/ScenarioPlate.h"
#include "frontend/setup/SinglePlayerSetupScreen.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "ledger/LedgerWindow.h"
#include "ledger/charts/MaintenancePages.h"
#include "ledger/history/LedgerHistoryLogPage.h"
#include "platform/Display.h"
#include "support/FrameGolden.h"
#include "ui/ListBox.h"
#include "windows/WindowsFixture.h"

namespace {

class MaintenancePagesTest : public qvtest::WindowsFixture {
protected:
    /** The ledger shown by its button, its pages built as the game start builds them. */
    CLedgerWindow* OpenLedger(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
        Turns(1);
        auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
        if (book && !book->pagesBuilt)
            book->BuildPages();
        return book;
    }
    /** The page alone on paper, cleared and filled as the book shows it. */
    static void TakePage(CLedgerPage& page, const std::string& name)
    {
        page.Clear();
        page.Fill();
        CScreen::backBuffer->Fill(RgbToPixel16(236, 228, 206));
        page.Draw(0);
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        qvtest::ExpectFrameGoldenIn("ledger", name, name);
    }
    /** The single-player page's first saved game (the sample's), started as the tag. */
    CHumanCountry* StartSavedAs(const char* tag)
    {
        FrontEnd->SwitchScreen(2);
        auto* page = dynamic_cast<CSinglePlayerSetupScreen*>(FrontEnd->currentScreen);
        if (!page)
            return nullptr;
        Turns(6);
        if (!page->savedGameList || !page->savedGameList->head)
            return nullptr;
        auto* saved = static_cast<CScenarioPlate*>(page->savedGameList->head->value);
        ClickAt(saved->x + 20, saved->y + saved->GetHeight() / 2);
        const uint32_t country = GetCountryIdByTag(tag);
        for (CCountrySelectButton* b : page->infoPanel->shields)
            if (b && b->country == int32_t(country))
                ClickOn(b);
        ClickOn(page->startButton);
        for (int i = 0; i < 8 && !(GameSession && GameSession->gameStarted); ++i)
            Turns(1);
        Turns(1);
        if (CScenarioInfoBox* box = OpenInformationBox())
            ClickAt(box->button->x + box->button->GetWidth() / 2, box->button->y + box->button->GetHeight() / 2, true);
        return HumanCountry;
    }
    /** The labels of a chart of the page, filled anew. */
    static std::vector<std::string> Legend(CLedgerWindow& book, int32_t index, size_t chart)
    {
        auto* page = dynamic_cast<CLedgerChartPage*>(book.GetPage(index));
        std::vector<std::string> labels;
        if (!page)
            return labels;
        page->Clear();
        page->Fill();
        for (const auto& e : page->charts.at(chart)->legend)
            labels.emplace_back(e->label);
        return labels;
    }
    static uint16_t Back(int32_t x, int32_t y)
    {
        uint16_t v = 0;
        uint8_t* p = CScreen::backBuffer->Lock();
        if (p)
            v = *reinterpret_cast<const uint16_t*>(p + ptrdiff_t(y) * CScreen::backBuffer->pitch + ptrdiff_t(x) * 2);
        CScreen::backBuffer->Unlock();
        return v;
    }
};

TEST_F(MaintenancePagesTest, TheUpkeepPagesChartU00sForces)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CLedgerWindow* book = OpenLedger(human);
    ASSERT_NE(book, nullptr);
    const char* names[4] = {"ledger-upkeep-20.png", "ledger-upkeep-21.png", "ledger-upkeep-22.png",
                            "ledger-upkeep-23.png"};
    for (int32_t index = 20; index <= 23; ++index) {
        auto* page = dynamic_cast<CLedgerChartPage*>(book->GetPage(index));
        ASSERT_NE(page, nullptr) << index;
        TakePage(*page, names[index - 20]);
        ASSERT_EQ(page->charts.size(), 4u) << index;
    }
    // The first page: every branch in every chart; the army's slice first, clockwise from the top.
    auto* forces = dynamic_cast<CLedgerChartPage*>(book->GetPage(20));
    forces->Clear();
    forces->Fill();
    for (const auto& chart : forces->charts)
        EXPECT_EQ(chart->legend.size(), 3u);
    // The army page: infantry is most of U00's army, so the first pie's first slice, just right of
    // its top, is infantry's colour.
    auto* army = dynamic_cast<CLedgerChartPage*>(book->GetPage(21));
    army->Clear();
    army->Fill();
    CScreen::backBuffer->Fill(RgbToPixel16(236, 228, 206));
    army->Draw(0);
    EXPECT_EQ(Back(300 + 40, 245 - 40), UpkeepSliceColour(UpkeepSplit::kArmy, 0));
    EXPECT_EQ(std::string(army->charts[0]->legend[0]->label).rfind(TextDB.GetText("EYR_INF"), 0), 0u);
    EXPECT_EQ(Back(418, 153), UpkeepSliceColour(UpkeepSplit::kArmy, 0)) << "its swatch";
}

TEST_F(MaintenancePagesTest, TheHistoryPageKeepsTheGamesLinesAcrossPageSwitches)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CLedgerWindow* book = OpenLedger(human);
    ASSERT_NE(book, nullptr);
    auto* history = dynamic_cast<CLedgerHistoryLogPage*>(book->GetPage(CLedgerWindow::kHistoryPage));
    ASSERT_NE(history, nullptr);
    const int32_t before = history->lines->GetCount();
    book->AddHistoryLine("1936-01-02: The government of Valdmark asks \"peace in our time\".");
    book->AddHistoryLine("1936-02-01: A long line of the history log that names every province the army marched "
                         "through on its way to the coast, Brandenburg, Pomerania, Prussia and Memel, and "
                         "then back again through Memel, Prussia, Pomerania and Brandenburg, so that it "
                         "wraps on the page.");
    EXPECT_GE(history->lines->GetCount(), before + 3) << "the wide line takes two rows";
    for (int32_t index : {20, 40, 3, 40}) {
        CLedgerPage* page = book->GetPage(index);
        page->Clear();
        page->Fill();
    }
    EXPECT_GE(history->lines->GetCount(), before + 3) << "a refill keeps the lines";
    TakePage(*history, "ledger-history.png");
}

TEST_F(MaintenancePagesTest, TheSavedSampleBringsItsHistoryAndItsPool)
{
    CHumanCountry* human = StartSavedAs("U00");
    ASSERT_NE(human, nullptr);
    auto* book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->pagesBuilt) << "the eyr block's reader built the pages";
    auto* history = dynamic_cast<CLedgerHistoryLogPage*>(book->GetPage(CLedgerWindow::kHistoryPage));
    ASSERT_NE(history, nullptr);
    ASSERT_GE(history->lines->GetCount(), 2);
    EXPECT_STREQ(static_cast<CTextListItem*>(history->lines->head->next->value)->full_text,
                 "1936-01-01: The king says 'not one step back'.");
    // Beside the sample's forces: the pool's air wing counts, its dormant division and its lone
    // brigade do not, and the light carrier sails with the navy.
    EXPECT_EQ(Legend(*book, 20, 0), (std::vector<std::string>{std::string(TextDB.GetText("EYR_ARMY")) + " 9",
                                                              std::string(TextDB.GetText("EYR_NAVY")) + " 19",
                                                              std::string(TextDB.GetText("EYR_AIRFORCE")) + " 6"}));
    // The sample's light carrier is of the carrier base type.
    const std::vector<std::string> navy = Legend(*book, 22, 0);
    EXPECT_NE(std::find(navy.begin(), navy.end(), std::string(TextDB.GetText("EYR_CAR")) + " 1"), navy.end());
    const std::vector<std::string> oil = Legend(*book, 23, 2);
    ASSERT_FALSE(oil.empty());
    EXPECT_EQ(Legend(*book, 23, 0).front(), std::string(TextDB.GetText("EYR_INT")) + " 3") << "two wings and the pool's";
}

}  // namespace
