// The menus and boxes on the sample world's game screen, reached with the mouse and the keys as a
// player reaches them from the start: the right-click menu of a province and of the pause button,
// the confirmation box and the go-to box, each frame written as PNG and compared with its golden
// in tests/gamescreen/menus/golden/ (QV_GOLDEN_UPDATE=1 takes them again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/UserConfig.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/menus/ConfirmationDialog.h"
#include "gamescreen/menus/GotoBox.h"
#include "gamescreen/menus/PopupMenu.h"
#include "support/GameStartFixture.h"
#include "ui/InputState.h"
#include "ui/TextButton.h"
#include "ui/WindowBase.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

class MenuFramesTest : public qvtest::GameStartFixture {
protected:
    // The frames of the menus' and boxes' windows, as the window tests load them.
    void SetUp() override
    {
        GameStartFixture::SetUp();
        LoadWindowFrames(16);
        LoadWindowFrames(8);
    }
    void TearDown() override
    {
        FreeWindowFrames();
        GameStartFixture::TearDown();
    }
    /** Raw input lines over the turns they name, then two more turns. */
    void Play(const std::string& script)
    {
        std::vector<plat::ScriptedInput> lines;
        std::string error;
        ASSERT_TRUE(plat::ParseInputScript(script, &lines, &error)) << error;
        plat::InputScript input;
        input.Load(lines);
        uint64_t last = 0;
        for (const plat::ScriptedInput& line : lines)
            last = std::max(last, line.frame);
        for (uint64_t turn = 0; turn <= last + 2; ++turn) {
            input.FeedFrame(turn);
            ASSERT_TRUE(RunMainLoopTurn());
        }
    }
    void RightClickAt(int32_t x, int32_t y)
    {
        Play("0 move " + std::to_string(x) + " " + std::to_string(y) + "\n1 down right\n2 up right\n");
    }

    /** The open map's blinking symbols become the view image, but for the rectangle of the box or
     *  menu, which stands over them; then the frame against its golden. */
    void ExpectFrameWith(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const std::string& name)
    {
        plat::Surface& back = *CScreen::backBuffer->surface;
        std::vector<uint16_t> kept;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                kept.push_back(back.PixelAt(x, y));
        CoverSymbolsWithTheView();
        uint8_t* pixels = back.Lock();
        ASSERT_NE(pixels, nullptr);
        size_t i = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                reinterpret_cast<uint16_t*>(pixels + size_t(y) * size_t(back.Pitch()))[x] = kept[i++];
        back.Unlock();
        ASSERT_TRUE(plat::SaveSurfacePng(back, name.c_str()));
        qvtest::ExpectFrameGoldenIn("gamescreen/menus", name, name);
    }

    /** A screen point over the province, on the open map. */
    static bool ScreenPointOf(int32_t province, CPoint* out)
    {
        const CProvince* p = GetProvince(uint32_t(province));
        return MapToScreenPosition(p->center_position[0], p->center_position[1], out) && OnTheOpenMap(out->x, out->y) &&
               GetProvinceIdAt(p->center_position[0], p->center_position[1]) == province;
    }
};

TEST_F(MenuFramesTest, RightClicksOpenTheMenusWhoseRowsGiveTheOrders)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const int32_t capital = human->GetEffectiveCapitalId();
    CPoint at;
    ASSERT_TRUE(ScreenPointOf(capital, &at)) << "the start centres the map on the capital";
    human->ShowSidebarWindow(0);
    ASSERT_TRUE(MapDisplayFlags & 1u) << "a new game shows its units";
    // A point of the capital beside its army's picture: the hit test finds units first.
    bool found = human->HitTestMap(at.x, at.y) == 6;
    for (int32_t dy = -24; dy <= 24 && !found; dy += 2)
        for (int32_t dx = -24; dx <= 24 && !found; dx += 2)
            if (human->HitTestMap(at.x + dx, at.y + dy) == 6 && human->clicked_province == capital) {
                at.x += dx, at.y += dy;
                found = true;
            }
    ASSERT_TRUE(found) << "some point of the capital shows no unit";

    // The capital's menu: enter it, and the buildings the scenario's production rule offers.
    RightClickAt(at.x, at.y);
    CPopupMenuList* menu = human->context_menu;
    ASSERT_NE(menu, nullptr) << "a right click on the player's province opens its menu";
    ASSERT_NE(menu->frame, nullptr);
    EXPECT_TRUE(menu->frame->ContainsPoint(at.x, at.y));
    auto* enter = dynamic_cast<CPopupMenuItem*>(menu->head->value);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->command, 9);
    ExpectFrameWith(menu->frame->x, menu->frame->y, menu->frame->x + menu->frame->width,
                    menu->frame->y + menu->frame->height, "context-menu-province.png");

    // Its first row, clicked: the province's page.
    ClickAt(menu->frame->x + 10 + 20, menu->frame->y + 12 + 6, true);
    EXPECT_EQ(human->sidebar_page, 4u);
    EXPECT_EQ(MapSelectedProvince, capital);
    Turns(1);
    EXPECT_EQ(human->context_menu, nullptr) << "the chosen menu is gone once the pointer is off it";

    // The pause button's menu: the host's speeds; the sixth row sets speed 5.
    const uint16_t speedBefore = uint16_t(UserConfig->GetWord(kUserConfigGameSpeedOffset));
    CButton* pause = human->interface_buttons->GetButton(CInterfaceButtonSet::kPauseButton);
    ASSERT_NE(pause, nullptr);
    RightClickAt(pause->x + pause->GetWidth() / 2, pause->y + pause->GetHeight() / 2);
    menu = human->context_menu;
    ASSERT_NE(menu, nullptr) << "a right click on the pause button opens the speed menu";
    // The pointer still rests on the button: its tooltip would lie over the menu's rows.
    ASSERT_TRUE(pause->HitTestPixel(ui::MouseNow().x, ui::MouseNow().y));
    EXPECT_EQ(human->tooltip_drawn[2] * human->tooltip_drawn[3], 0) << "no tooltip while the menu is open";
    ExpectFrameWith(menu->frame->x, menu->frame->y, menu->frame->x + menu->frame->width,
                    menu->frame->y + menu->frame->height, "context-menu-speed.png");
    ClickAt(menu->frame->x + 10 + 20, menu->frame->y + 12 + 5 * 12 + 6, true);
    EXPECT_EQ(UserConfig->GetWord(kUserConfigGameSpeedOffset), 5);
    EXPECT_EQ(GameTimer->ticksPerHour, kTicksPerHourBySpeed[5]);
    // The speed is the player's setting, kept in the user configuration: the next test's game starts
    // at the speed this one found.
    UserConfig->SetWord(kUserConfigGameSpeedOffset, speedBefore);
}

TEST_F(MenuFramesTest, ConfirmationAndGotoBoxes)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* army = nullptr;
    for (auto* n = human->units.head; n && !army; n = n->next)
        if (n->value && n->value->IsLandUnit() && !n->value->divisions.IsEmpty())
            army = n->value;
    ASSERT_NE(army, nullptr) << "U00 has an army in the sample";

    // The disband question, over the map; CANCEL with the mouse closes it and sends nothing.
    human->SetSecondSelectedId(army->divisions.head->value->GetId());
    human->AskConfirmation(0);
    CConfirmationDialog* box = human->confirmation_box;
    ASSERT_NE(box, nullptr);
    Turns(1);
    ExpectFrameWith(box->x, box->y, box->x + box->frame->width, box->y + box->frame->height,
                    "confirmation-disband.png");
    const int32_t divisions = army->divisions.GetCount();
    ClickAt(box->cancel->x + box->cancel->GetWidth() / 2, box->cancel->y + box->cancel->GetHeight() / 2, true);
    EXPECT_EQ(human->confirmation_box, nullptr);
    EXPECT_EQ(army->divisions.GetCount(), divisions);

    // The go-to box opens on '\', pauses the game and shows its question.
    CGotoBox* go = WindowManager->go_to_box;
    ASSERT_NE(go, nullptr);
    Play("0 key 220\n");
    ASSERT_EQ(go->open, 1);
    EXPECT_TRUE(human->IsPaused());
    ExpectFrameWith(1024 / 2 - 300, 768 / 2 - 32, 1024 / 2 + 300, 768 / 2 + 32, "goto-box.png");
    Play("0 key 27\n");
    EXPECT_EQ(go->open, 0);
    EXPECT_FALSE(human->IsPaused());
}

}  // namespace
