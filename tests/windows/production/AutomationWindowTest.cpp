// The automation window over the production page: the trade policy's events in their order, the
// reset, the threshold slider's bounds and truncation, the message pop-ups of the create box, and
// the automatic budget on closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/GameSettings.h"
#include "country/Country.h"
#include "country/automation/AutomationOptions.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/messages/GameMessageType.h"
#include "support/Heard.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "windows/WindowsFixture.h"
#include "windows/production/AutomationWindow.h"
#include "windows/production/ProductionWindow.h"

namespace {

std::vector<uint16_t> AutoHeard;
uint32_t AutoCountry = 0;

void KeepAutoRouted(const CKVEvent& event)
{
    const uint16_t type = event.GetType();
    if ((type >= 465 && type <= 502 && event.GetReceiver() == CObjectId(3, AutoCountry)) ||
        type == _CKVEVT_REQUEST_INVESTMENT_CHANGE_)
        AutoHeard.push_back(type);
}

class AutomationWindowTest : public qvtest::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        for (int offset = 926; offset <= 990; offset += 4)
            saved.push_back(GameSettings ? GameSettings->GetWord(offset) : 0);
        for (int offset = kAutomationOptionsFirst; offset < kAutomationOptionsEnd; offset += 4)
            savedOptions.push_back(GetAutomationOption(offset));
        // As the program does: the words reach the automation's copy.
        if (GameSettings) {
            savedChange = GameSettings->onChange;
            GameSettings->onChange = SetAutomationOptions;
        }
    }
    void TearDown() override
    {
        int k = 0;
        for (int offset = 926; offset <= 990; offset += 4, ++k)
            if (GameSettings)
                GameSettings->SetWord(offset, saved[k]);
        if (GameSettings)
            GameSettings->onChange = savedChange;
        // The hook copied the game start's words too (the policy report among them): a later test
        // without the hook would meet them.
        k = 0;
        for (int offset = kAutomationOptionsFirst; offset < kAutomationOptionsEnd; offset += 4, ++k)
            SetAutomationOption(offset, savedOptions[k]);
        WindowsFixture::TearDown();
    }
    CAutomationWindow* Open(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_PROD);
        MoveMouseTo(10, 740);
        Turns(1);
        page = dynamic_cast<CProductionWindow*>(ShownPage(human));
        if (!page)
            return nullptr;
        ClickAt(page->auto_button->x + 60, page->auto_button->y + 10, true);
        MoveMouseTo(10, 740);
        Turns(1);
        AutoCountry = human->GetIndex();
        return page->automation_window;
    }
    /** A click elsewhere first, so that two clicks on one box are no double click. */
    std::vector<uint16_t> Click(const CButton* b)
    {
        ClickAt(300, 600, true);
        AutoHeard.clear();
        RouteObserver = KeepAutoRouted;
        ClickAt(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, true);
        RouteObserver = nullptr;
        return AutoHeard;
    }
    CProductionWindow* page = nullptr;
    std::vector<int32_t> saved;
    std::vector<int32_t> savedOptions;
    std::function<void(const uint8_t*, size_t)> savedChange;
};

TEST_F(AutomationWindowTest, PolicyBoxesPostTheirEventsInOrder)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CAutomationWindow* window = Open(human);
    ASSERT_NE(window, nullptr) << "the automation button opens the window";
    ExpectWindowFrame("windows-production-automation.png");
    // Oil is column 3, good 0; metal column 1, good 2.
    struct Case {
        int32_t column;
        int32_t row;  // 0 stockpile, 1 export, 2 import
        uint8_t stockpile, exported, imported;
        std::vector<uint16_t> events;
    };
    const Case cases[] = {
        {3, 0, 0, 1, 0, {465, 489, 477}},  // on: set stockpile, clear export, set import
        {3, 0, 1, 0, 1, {483}},            // off: only its clear
        {3, 1, 0, 0, 1, {471, 483}},       // export on ends stockpiling, even when not stockpiled
        {3, 1, 0, 1, 1, {489}},
        {3, 2, 0, 1, 0, {477}},
        {3, 2, 1, 0, 1, {495, 483}},       // import off ends stockpiling
        {1, 0, 0, 1, 1, {467, 491, 479}},
    };
    for (const Case& c : cases) {
        const int32_t g = CAutomationWindow::kColumnGoods[c.column];
        human->stockpile_flags[g] = c.stockpile;
        human->export_allowed[g] = c.exported;
        human->import_wanted[g] = c.imported;
        CButton* box = c.row == 0   ? window->stockpile_boxes[c.column]
                       : c.row == 1 ? window->export_boxes[c.column]
                                    : window->import_boxes[c.column];
        EXPECT_EQ(Click(box), c.events) << "column " << c.column << " row " << c.row;
        if (c.row == 0 && c.events.size() == 3) {
            EXPECT_TRUE(human->stockpile_flags[g]);
            EXPECT_FALSE(human->export_allowed[g]) << "the country applied the events at once";
            EXPECT_TRUE(window->import_boxes[c.column]->IsDown());
            EXPECT_FALSE(window->export_boxes[c.column]->IsDown());
        }
    }
    EXPECT_EQ(Click(window->reset_button), std::vector<uint16_t>{502}) << "one event";
    for (int32_t g = 0; g < 6; ++g) {
        EXPECT_FALSE(human->stockpile_flags[g]);
        EXPECT_TRUE(human->export_allowed[g] && human->import_wanted[g]);
    }
}

TEST_F(AutomationWindowTest, SettingsWordsTheThresholdAndClosing)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CAutomationWindow* window = Open(human);
    ASSERT_NE(window, nullptr);
    // The create box stores its word and turns the pop-ups of 78 and 81 the other way.
    GameSettings->SetWord(kOptTradeOffer, 0);
    Click(window->create_box);
    EXPECT_EQ(GameSettings->GetWord(kOptTradeOffer), 1);
    EXPECT_EQ(CGameMessageDisplay::GetType(78)->Box(), 0);
    EXPECT_EQ(CGameMessageDisplay::GetType(81)->Box(), 0);
    Click(window->create_box);
    EXPECT_EQ(GameSettings->GetWord(kOptTradeOffer), 0);
    EXPECT_EQ(CGameMessageDisplay::GetType(78)->Box(), 1);
    struct Word {
        CButton* box;
        int offset;
    };
    for (const Word& w : {Word{window->land_brigades_box, kOptLandBrigades}, Word{window->cancel_box, kOptTradeCancel},
                          Word{window->reply_box, kUserConfigTradeAnswerOffset}}) {
        const int32_t before = GameSettings->GetWord(w.offset);
        Click(w.box);
        EXPECT_EQ(GameSettings->GetWord(w.offset), before ? 0 : 1) << w.offset;
    }

    // A stored 130 puts the knob at the end; the word stays until the player moves it.
    GameSettings->SetWord(kUserConfigTradeThresholdOffset, 130);
    Turns(1);
    EXPECT_FLOAT_EQ(window->threshold_slider->value, 100.0f);
    EXPECT_EQ(GameSettings->GetWord(kUserConfigTradeThresholdOffset), 130);
    // A value of 79.9 is stored truncated.
    GameSettings->SetWord(kUserConfigTradeThresholdOffset, 80);
    window->threshold_slider->step = 0.1f;
    Click(window->threshold_slider->left_end);
    EXPECT_EQ(GameSettings->GetWord(kUserConfigTradeThresholdOffset), 79);

    // CLOSE runs the automatic budget once when its word is on.
    GameSettings->SetWord(kOptAutoBudget, 1);
    const std::vector<uint16_t> closing = Click(window->close_button);
    EXPECT_EQ(std::count(closing.begin(), closing.end(), _CKVEVT_REQUEST_INVESTMENT_CHANGE_), 1);
    EXPECT_EQ(page->automation_window, nullptr) << "the page deleted it";
    GameSettings->SetWord(kOptAutoBudget, 0);
    window = nullptr;
    ClickAt(page->auto_button->x + 60, page->auto_button->y + 10, true);
    Turns(1);
    ASSERT_NE(page->automation_window, nullptr);
    const std::vector<uint16_t> quiet = Click(page->automation_window->close_button);
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), _CKVEVT_REQUEST_INVESTMENT_CHANGE_), 0);
    // Leaving the page deletes an open window.
    ClickAt(page->auto_button->x + 60, page->auto_button->y + 10, true);
    Turns(1);
    ASSERT_NE(page->automation_window, nullptr);
    human->ShowSidebarWindow(4);
    EXPECT_EQ(page->automation_window, nullptr);
}

}  // namespace
