// The ledger's sidebar page hands everything to the player's one book, unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "ledger/Ledger.h"
#include "windows/WindowsFixture.h"
#include "windows/production/LedgerSidebarWindow.h"

namespace {

/** A book that notes what reaches it and answers with marks of its own. */
class CNotingBook : public CLedgerWindow {
public:
    // The base still runs, here and in ClearCurrentPage, so the book keeps working as usual and
    // the counter merely notes the call.
    void RefillCurrentPage() override
    {
        CLedgerWindow::RefillCurrentPage();
        ++activations;
    }
    void ClearCurrentPage() override
    {
        CLedgerWindow::ClearCurrentPage();
        ++clears;
    }
    // Does not reach the base. The 7 is a mark the page has to pass on, which shows that the
    // answer came from the book.
    int32_t HandleEvent(CKVEvent* event) override
    {
        // Kept to compare addresses. Events from earlier turns may be gone by then, so the
        // pointers are not to be followed.
        events.push_back(event);
        return 7;
    }
    // Answers 5 so that the page's own fixed 0 can be told from the book's result.
    int32_t Draw(int32_t argument) override
    {
        draws.push_back(argument);
        return 5;
    }
    const char* GetTooltipText(int32_t px, int32_t py) override
    {
        points.push_back({px, py});
        return "short";
    }
    const char* GetTooltipText2(int32_t px, int32_t py) override
    {
        points.push_back({px, py});
        return "long";
    }
    int32_t activations = 0, clears = 0;
    std::vector<CKVEvent*> events;
    std::vector<int32_t> draws;
    // Shared by both tooltip methods, so it also shows the order in which they were asked.
    std::vector<std::pair<int32_t, int32_t>> points;
};

class LedgerSidebarWindowTest : public qvtest::WindowsFixture {};

TEST_F(LedgerSidebarWindowTest, ThePageHandsEverythingToTheOneBook)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    auto* page = dynamic_cast<CLedgerSidebarWindow*>(human->GetSidebarWindow(20));
    ASSERT_NE(page, nullptr) << "page 20 is the ledger's";
    EXPECT_EQ(page->Book(), human->GetHumanLedger()) << "no second book";

    // The player's real book is set aside and has to be given back before the test ends.
    std::unique_ptr<CPlayerLedger> saved = std::move(human->ledger);
    auto noting = std::make_unique<CNotingBook>();
    // Taken before the move below empties the smart pointer. It stays valid until human->ledger is
    // assigned again.
    CNotingBook* book = noting.get();
    human->ledger = std::move(noting);

    ClickInterfaceButton(human, BUTTON_VIEW_STATISTICS);
    Turns(1);
    EXPECT_EQ(human->sidebar_page, 20u);
    EXPECT_EQ(book->activations, 1);
    EXPECT_EQ(ledgerReady, 1);
    CKVEvent24 event(_CKVEVT_TIMER_DAY_, kSystemReceiverId);
    EXPECT_EQ(page->HandleEvent(&event), 7) << "the book's result, unchanged";
    ASSERT_FALSE(book->events.empty());
    EXPECT_EQ(book->events.back(), &event);
    // The turn above has already drawn the page, so its entries are dropped before the one call
    // that is measured.
    book->draws.clear();
    EXPECT_EQ(page->Draw(3), 0) << "drawing always answers 0";
    EXPECT_EQ(book->draws, std::vector<int32_t>{3});
    book->points.clear();
    EXPECT_STREQ(page->GetTooltipText1(11, 22), "short");
    EXPECT_STREQ(page->GetTooltipText2(33, 44), "long");
    EXPECT_EQ(book->points, (std::vector<std::pair<int32_t, int32_t>>{{11, 22}, {33, 44}}));

    human->ShowSidebarWindow(4);
    EXPECT_EQ(book->clears, 1);
    EXPECT_EQ(ledgerReady, 0) << "leaving the page clears the current one";
    human->ShowSidebarWindow(20);
    EXPECT_EQ(ledgerReady, 1);
    // The page is left while the noting book is still in place, so the real book is not asked to
    // close a page it did not open.
    human->ShowSidebarWindow(4);
    // Destroys the noting book, after which the raw pointer must not be used.
    human->ledger = std::move(saved);
}

}  // namespace
