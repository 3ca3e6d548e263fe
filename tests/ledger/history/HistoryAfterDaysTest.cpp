// The history page after sixty days of the sample played by U01 on its own screen: every line the
// history log wrote is on the page, in order, and the page's frame against its golden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/HeadlessRun.h"
#include "engine/GameTimer.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "ledger/LedgerWindow.h"
#include "ledger/history/LedgerHistoryLogPage.h"
#include "platform/Display.h"
#include "platform/HeadlessInput.h"
#include "support/FrameGolden.h"
#include "support/SampleWorldRun.h"
#include "ui/ListBox.h"

namespace {

class HistoryAfterDaysTest : public qvtest::SampleWorldTest {};

constexpr int32_t kPolicyReminder = 237;

CLedgerWindow* Book() { return HumanCountry ? dynamic_cast<CLedgerWindow*>(HumanCountry->GetHumanLedger()) : nullptr; }

TEST_F(HistoryAfterDaysTest, SixtyDaysOfTheLogStandOnThePageInOrder)
{
    // The run's frames are bounded by its days: it asks for more and the page is taken on the
    // sixtieth day's first frame.
    HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 120, "");
    options.net.countryTag = "U01";
    options.inputDay = 0;
    // Every message to the log alone: a box that pauses would hold the clock. (An event's window
    // stops U00's game in February and U02's and U03's in January; U01's runs on.)
    options.messageMode = 2;
    // The player's hand: the Statistics button, then the mouse off the buttons.
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript("0 move 874 34\n1 down left\n2 up left\n8 move 600 700\n", &options.input, &error))
        << error;
    // The pages as the game start makes them, before the first line.
    int32_t start = -1, hoursAtShot = 0;
    options.beforeDays = [&](const HeadlessSummary&) {
        if (GameTimer)
            start = GameTimer->date.TotalHours();
        if (CLedgerWindow* book = Book(); book && !book->pagesBuilt)
            book->BuildPages();
        // The hourly reminder of the domestic policy would fill the page.
        CGameMessageDisplay::GetType(kPolicyReminder)->SetMode(1);
    };
    std::vector<std::string> logged, rows;
    bool drawn = false;
    options.afterFrame = [&] {
        if (drawn || start < 0 || !GameTimer)
            return;
        if (GameTimer->date.TotalHours() - start < 60 * 24)
            return;
        hoursAtShot = GameTimer->date.TotalHours() - start;
        ASSERT_NE(HistoryLog, nullptr);
        for (auto* n = HistoryLog->head; n; n = n->next)
            logged.emplace_back(n->value->text);
        CLedgerWindow* book = Book();
        ASSERT_NE(book, nullptr);
        auto* page = dynamic_cast<CLedgerHistoryLogPage*>(book->GetPage(CLedgerWindow::kHistoryPage));
        ASSERT_NE(page, nullptr);
        for (auto* n = page->lines->head; n; n = n->next)
            rows.emplace_back(static_cast<CTextListItem*>(n->value)->full_text);
        page->Clear();
        page->Fill();
        ASSERT_NE(CScreen::backBuffer, nullptr);
        CScreen::backBuffer->Fill(RgbToPixel16(236, 228, 206));
        page->Draw(0);
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "ledger-history-60-days.png"));
        drawn = true;
    };
    const HeadlessSummary s = RunHeadless(options);
    ASSERT_TRUE(s.started) << s.startError;
    ASSERT_TRUE(drawn) << s.frames << " frames, " << s.dateReached.TotalHours() - start << " hours";
    EXPECT_EQ(hoursAtShot, 60 * 24);
    ASSERT_FALSE(logged.empty()) << "sixty days of the sample write history";
    ASSERT_LT(logged.size(), size_t(CHistoryLog::kEntryLimit)) << "the log has dropped none";
    EXPECT_GE(rows.size(), logged.size());
    // Each line the log still holds starts a row, after the rows of the line before it (a wide line
    // takes more).
    size_t at = 0;
    for (const std::string& line : logged) {
        while (at < rows.size() && (rows[at].empty() || line.rfind(rows[at], 0) != 0))
            ++at;
        ASSERT_LT(at, rows.size()) << "not on the page in order: " << line;
        ++at;
    }
    qvtest::ExpectFrameGoldenIn("ledger", "ledger-history-60-days.png", "ledger-history-60-days.png");
}

}  // namespace
