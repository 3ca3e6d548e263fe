// The sample game started from the front end with the interface buttons of config\buttons.txt:
// the frame shows them where the layout puts them, and a person's clicks on them through the main
// loop open the technology page and change the map mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "support/GameStartFixture.h"
#include "ui/SidebarWindow.h"

namespace {

class ButtonClicksInGameTest : public qvtest::GameStartFixture {
protected:
    uint16_t BackPixel(int32_t x, int32_t y) { return CScreen::backBuffer->surface->PixelAt(x, y); }
};

TEST_F(ButtonClicksInGameTest, ClicksOnTheTopBarAndTheMapModeRow)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(human->interface_buttons, nullptr) << "the game screen reads config\\buttons.txt";
    CInterfaceButtonSet& set = *human->interface_buttons;
    ASSERT_NE(set.GetButton(BUTTON_VIEW_TECH), nullptr);
    human->ShowSidebarWindow(0);
    Turns(2);
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "game-screen-buttons.png"));
    std::filesystem::copy_file("game-screen-buttons.png", std::string(QV_BINARY_DIR) + "/game-screen-buttons.png",
                               std::filesystem::copy_options::overwrite_existing);
    // The technology button's plate where the layout puts it, the map-mode row at the bottom left.
    EXPECT_EQ(BackPixel(380 + 3, 24 + 3), RgbToPixel16(196, 182, 140));
    EXPECT_EQ(set.GetButton(BUTTON_MAPMODE_D)->y, 740);

    // A person's click on the technology button opens its page.
    ClickAt(380 + 75, 24 + 10, true);
    Turns(1);
    EXPECT_EQ(human->sidebar_page, 16u);
    // Back on a standard page, the diplomatic map mode from the row; the button stays down.
    human->ShowSidebarWindow(0);
    Turns(1);
    ClickAt(8 + 24 * 3 + 11, 740 + 11, true);
    Turns(1);
    EXPECT_EQ(CurrentMapMode, 6);
    EXPECT_TRUE(set.GetButton(BUTTON_MAPMODE_D)->IsDown());
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "game-screen-mapmode.png"));
    std::filesystem::copy_file("game-screen-mapmode.png", std::string(QV_BINARY_DIR) + "/game-screen-mapmode.png",
                               std::filesystem::copy_options::overwrite_existing);
}

// A page that counts the left presses and releases it is handed; a quick second press comes as a
// double click.
class CCountingPage : public CSidebarWindow {
public:
    using CSidebarWindow::CSidebarWindow;
    int32_t HandleEvent(CKVEvent* event) override
    {
        if (event && (event->GetType() == _CKVEVT_MOUSELBDOWN_ || event->GetType() == _CKVEVT_MOUSELBDOUBLECLICK_))
            ++presses;
        if (event && event->GetType() == _CKVEVT_MOUSELBUP_)
            ++releases;
        return CSidebarWindow::HandleEvent(event);
    }
    int presses = 0, releases = 0;
};

TEST_F(ButtonClicksInGameTest, EverySidebarPageIsHandedAClickOnce)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // A page that takes nothing is the worst case: the press goes on down the screen's input.
    for (int32_t slot : {4, 16, 22, 23}) {
        CCountingPage probe(human);
        CSidebarWindow* kept = human->sidebar_pages[slot];
        human->sidebar_pages[slot] = &probe;
        human->ShowSidebarWindow(slot);
        Turns(1);
        ClickAt(762, 228, true);
        human->ShowSidebarWindow(0);
        human->sidebar_pages[slot] = kept;
        EXPECT_EQ(probe.presses, 1) << "page " << slot;
        EXPECT_EQ(probe.releases, 1) << "page " << slot;
    }
}

}  // namespace
