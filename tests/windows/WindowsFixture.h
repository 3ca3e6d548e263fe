// The windows as a player reaches them: the sample started from the front end, then raw clicks
// from the game screen (Shift and Ctrl held by the input state, as the input script holds no
// key); frames checked against tests/windows/golden/ with the open map's blinking symbols covered.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/Screen.h"
#include "platform/Display.h"
#include "support/FrameGolden.h"
#include "support/GameStartFixture.h"
#include "ui/SidebarWindow.h"

namespace qvtest {

/** A screen rectangle a frame keeps as drawn: a menu or panel over the open map. */
struct Kept {
    int32_t x, y, width, height;
    bool Contains(int32_t px, int32_t py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class WindowsFixture : public GameStartFixture {
protected:
    void TearDown() override
    {
        ShiftDown = 0;
        CtrlDown = 0;
        GameStartFixture::TearDown();
    }

    /** The interface button's centre, clicked as raw input in the game. */
    void ClickInterfaceButton(CHumanCountry* human, int32_t id)
    {
        const InterfaceButton* button = human->interface_buttons->GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        ClickAt(button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2, true);
    }
    /** A click in the game with Shift (or Ctrl) held. */
    void ClickWith(int32_t x, int32_t y, bool shift, bool ctrl)
    {
        ShiftDown = shift ? 1 : 0;
        CtrlDown = ctrl ? 1 : 0;
        ClickAt(x, y, true);
        ShiftDown = 0;
        CtrlDown = 0;
    }
    /** The visible page, drawn by one more turn with the mouse where nothing answers. */
    static CSidebarWindow* ShownPage(CHumanCountry* human)
    {
        return human->GetSidebarWindow(int32_t(human->sidebar_page));
    }
    /** The back buffer as PNG against its golden in tests/windows/golden/; the open map's pixels
     *  outside the kept rectangle become the view image under its blinking symbols. */
    static void ExpectWindowFrame(const std::string& name, Kept kept = Kept{0, 0, 0, 0})
    {
        if (HumanCountry && HumanCountry->IsStandardSidebarPage() && MapViewImage) {
            plat::Surface& back = *CScreen::backBuffer->surface;
            const CImage& view = *MapViewImage;
            const CMinimap* minimap = WorldMap ? WorldMap->minimap : nullptr;
            uint8_t* pixels = back.Lock();
            ASSERT_NE(pixels, nullptr);
            for (int32_t y = 0; y < 768; ++y)
                for (int32_t x = 0; x < 1024; ++x)
                    if (OnTheOpenMap(x, y) && !(minimap && minimap->Contains(x, y)) && !kept.Contains(x, y))
                        reinterpret_cast<uint16_t*>(pixels + size_t(y) * size_t(back.Pitch()))[x] =
                            view.surface->PixelAt((x + view.origin_x) % view.width, (y + view.origin_y) % view.height);
            back.Unlock();
        }
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        ExpectFrameGoldenIn("windows", name, name);
    }
};

}  // namespace qvtest
