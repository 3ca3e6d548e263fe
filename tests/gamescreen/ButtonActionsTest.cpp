// What the game screen does for each interface button: the page it opens, the map mode with the
// buttons laid out again, the pause request for every player, and nothing for ids without an action.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/WorldMap.h"
#include "ui/UiFixture.h"
#include "ui/WindowManager.h"

namespace {

class ButtonActionsTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "config", "config",
                              std::filesystem::copy_options::recursive);
        savedMode_ = CurrentMapMode;
        savedViewer_ = MapViewerId;
        manager_ = new CWindowManager();
        WindowManager = manager_;
        human_ = std::make_unique<CHumanCountry>(1u);
        set_ = human_->interface_buttons;
        ASSERT_NE(set_, nullptr);
    }
    void TearDown() override
    {
        human_.reset();
        delete manager_;
        WindowManager = nullptr;
        Scheduler.DeleteAll();
        CurrentMapMode = savedMode_;
        MapViewerId = savedViewer_;
        detail::ResetLogState();
        UiTest::TearDown();
    }

    CWindowManager* manager_ = nullptr;
    CInterfaceButtonSet* set_ = nullptr;
    std::unique_ptr<CHumanCountry> human_;
    int32_t savedMode_ = 0;
    uint32_t savedViewer_ = 0;
};

TEST_F(ButtonActionsTest, PagesMapModesPauseAndIdsWithoutAction)
{
    struct PageCase {
        int32_t id;
        uint32_t page;
    };
    // The province page's buttons open page 4, which, with no land province in this world to show,
    // goes on to the sea zone page.
    for (const PageCase& c : std::vector<PageCase>{{BUTTON_VIEW_TECH, 16},       {BUTTON_VIEW_PROD, 15},
                                                   {BUTTON_VIEW_STATISTICS, 20}, {BUTTON_VIEW_PROVINCES, 9},
                                                   {BUTTON_VP, 9},               {BUTTON_VIEW_DECISIONS, 10},
                                                   {BUTTON_VIEW_ARMY, 12},       {BUTTON_VIEW_NAVY, 13},
                                                   {BUTTON_VIEW_AIR, 14},        {BUTTON_VIEW_COMBAT, 11},
                                                   {BUTTON_VIEW_FORCEPOOL, 18},  {BUTTON_VIEW_PROVINCE, 1},
                                                   {BUTTON_ENTER_PROVINCE, 1},   {BUTTON_VIEW_PORT, 1},
                                                   {BUTTON_VIEW_COUNTRY, 22},    {BUTTON_VIEW_INT, 23},
                                                   {BUTTON_VIEW_DIP, 22}}) {
        human_->ShowSidebarWindow(0);
        human_->OnButtonPressed(c.id);
        EXPECT_EQ(human_->sidebar_page, c.page) << "button " << c.id;
    }
    // The top bar stands on every page; the map-mode row only beside the map.
    EXPECT_EQ(set_->GetButton(BUTTON_VIEW_TECH)->x, 380);
    EXPECT_EQ(set_->GetButton(BUTTON_MAPMODE_D)->x, -100);

    // A map mode on a full-screen page recolours but leaves the row off the screen.
    human_->OnButtonPressed(BUTTON_MAPMODE_D);
    EXPECT_EQ(CurrentMapMode, 6);
    EXPECT_EQ(MapViewerId, human_->GetIndex());
    EXPECT_EQ(human_->viewed_country, human_.get());
    EXPECT_EQ(set_->GetButton(BUTTON_MAPMODE_D)->x, -100);
    EXPECT_EQ(human_->refresh_requested, 1);
    human_->ShowSidebarWindow(0);
    human_->OnButtonPressed(BUTTON_MAPMODE_J);
    EXPECT_EQ(CurrentMapMode, 10);
    EXPECT_EQ(set_->GetButton(BUTTON_MAPMODE_J)->x, 224);
    EXPECT_EQ(set_->GetButton(BUTTON_MAPMODE_J)->y, 740);
    human_->OnButtonPressed(BUTTON_MAPMODE_POLITICAL);
    EXPECT_EQ(CurrentMapMode, 0);

    // Select all with no candidates: nothing selected, page 0.
    human_->ShowSidebarWindow(9);
    human_->OnButtonPressed(BUTTON_SELECT_ALL);
    EXPECT_TRUE(human_->selection.IsEmpty());
    EXPECT_EQ(human_->sidebar_page, 0u);

    // Nothing for ids without an action, outside the table, or a cancel without a site.
    Scheduler.DeleteAll();
    for (int32_t id : {-1, 7, 24, 43, 46, 66, 1000})
        human_->OnButtonPressed(id);
    EXPECT_EQ(human_->sidebar_page, 0u);
    EXPECT_EQ(CurrentMapMode, 0);
    EXPECT_TRUE(Scheduler.IsAllEmpty());

    // Pause goes to every player, from the system receiver's side.
    human_->OnButtonPressed(BUTTON_PAUSE);
    CKVEvent* pause = Scheduler.Peek();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetType(), _CKVEVT_PAUSE_);
    EXPECT_EQ(pause->network, 1);
    EXPECT_EQ(pause->local, 1);
    EXPECT_EQ(pause->GetReceiver(), kSystemReceiverId);

    // The arrow switch turns on and off.
    human_->OnButtonPressed(BUTTON_SHOW_ARROWS);
    EXPECT_EQ(human_->show_arrows, 1);
    human_->OnButtonPressed(BUTTON_SHOW_ARROWS);
    EXPECT_EQ(human_->show_arrows, 0);
}

}  // namespace
