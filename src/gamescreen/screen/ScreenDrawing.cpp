// The game screen's draw passes: the selection's drag box, the sidebar page with its title and
// navigation, and the top bar's save banner, date and indicators.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <typeinfo>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/TextDB.h"
#include "country/ResourceIndex.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "gamescreen/chat/ChatDisplay.h"
#include "gamescreen/chat/ChatEntry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/menus/ConfirmationDialog.h"
#include "gamescreen/menus/StatusTexts.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "map/WorldMap.h"
#include "core/Rounding.h"
#include "scenario/GameSession.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/SidebarWindow.h"

namespace {

constexpr uint16_t kScreenWhite = 0xFFFF;

uint16_t ScreenGreen() { return RgbToPixel16(100, 255, 100); }
uint16_t ScreenRed() { return RgbToPixel16(255, 100, 100); }

// A stock truncated toward zero, in thousands from 100,000 on.
void ThousandsText(char* out, size_t size, float stock)
{
    FormatText(out, size, "%s", FormatThousands(TruncateToInt(stock)));
}

}  // namespace

int32_t CHumanCountry::DrawInterface(int32_t pass)
{
    CImage* back = CScreen::backBuffer;
    if (!back)
        return 0;
    switch (pass) {
    case 1:
        // The drag box, while the left button is held over the map.
        if (MapModeShowsUnitsForDrawing() && drag_pending && LeftButtonDown && IsBoxSelecting()) {
            const CPoint mouse = ui::MouseNow();
            back->pen_color = kScreenWhite;
            back->DrawLine(drag_start_x, drag_start_y, mouse.x, drag_start_y);
            back->DrawLine(mouse.x, drag_start_y, mouse.x, mouse.y);
            back->DrawLine(mouse.x, mouse.y, drag_start_x, mouse.y);
            back->DrawLine(drag_start_x, mouse.y, drag_start_x, drag_start_y);
        }
        break;
    case 0: {
        if (popup_visual)
            popup_visual->Draw(0);
        CSidebarWindow* page = GetSidebarWindow(int32_t(sidebar_page));
        // A page that covers the screen and has no window of its own yet: its background and title
        // in place of the sidebar's panel.
        if (!IsStandardSidebarPage() && (!page || typeid(*page) == typeid(CSidebarWindow))) {
            DrawFullScreenPageBackground();
        } else if (page) {
            page->Draw(0);
            DrawPageTitles();
            if (page->HasNavigation())
                page->DrawNavigationButtons(back, 640);
        }
        if (confirmation_box)
            confirmation_box->Draw(0);
        if (chat_display)
            chat_display->Draw();
        if (chat_box)
            chat_box->Draw(0);
        break;
    }
    case 2:
        DrawTopBar();
        break;
    case 3:
        // The lowest pass: under a page that hides the map, last frame's tooltip goes before anything
        // draws again, or its picture would stay in the page's margins.
        RestoreUnderTooltip();
        DrawSelectionMarkers();
        break;
    case 4:
        if (pause_display)
            pause_display->Draw(4);
        break;
    case 5:
        DrawTooltip();
        break;
    default:
        break;
    }
    return 0;
}

bool CHumanCountry::MapModeShowsUnitsForDrawing() { return (MapDisplayFlags & 1u) != 0; }

void CHumanCountry::DrawPageTitles()
{
    // A page that has no class of its own yet shows its header where the lists show theirs; the
    // battle sub-page shows the titles its activation set.
    CSidebarWindow* page = GetSidebarWindow(int32_t(sidebar_page));
    if (!page || (typeid(*page) != typeid(CSidebarWindow) && sidebar_page != 2))
        return;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    if (!font)
        return;
    const char* title = page_titles[0];
    if (!title[0]) {
        const char* key = PageHeaderKey(int32_t(sidebar_page));
        if (!key)
            return;
        title = TextDB.GetText(key);
    }
    const int32_t x = (sidebar_page == 9 || sidebar_page == 11) ? 16 : 8;
    // The battle sub-page's panel starts right below the header: both titles share one line above it.
    const bool oneLine = sidebar_page == 2;
    const int32_t y = oneLine ? 98 : 104;
    font->DrawText(title, x, y, CScreen::backBuffer, kScreenWhite);
    if (!page_titles[1][0])
        return;
    if (oneLine)
        font->DrawText(page_titles[1], x + font->GetTextWidth(title) + 8, y, CScreen::backBuffer, kScreenWhite);
    else
        font->DrawText(page_titles[1], x, y + font->line_height, CScreen::backBuffer, kScreenWhite);
}

void CHumanCountry::DrawFullScreenPageBackground()
{
    CImage* back = CScreen::backBuffer;
    if (!back || back->bytes_per_pixel != 2)
        return;
    // The page covers the 1024 x 768 screen below the top bar, as its window will.
    const int32_t top = 68, right = std::min(back->width, 1024), bottom = std::min(back->height, 768);
    const uint16_t fill = RgbToPixel16(26, 32, 44), rule = RgbToPixel16(196, 170, 96);
    if (uint8_t* pixels = back->Lock()) {
        for (int32_t y = top; y < bottom; ++y) {
            uint16_t* row = reinterpret_cast<uint16_t*>(pixels + static_cast<ptrdiff_t>(y) * back->pitch);
            const uint16_t colour = y >= top + 40 && y < top + 42 ? rule : fill;
            std::fill(row, row + right, colour);
        }
        back->Unlock();
    }
    const char* key = FullScreenPageTitleKey(int32_t(sidebar_page));
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond24bold.bmp"); font && key)
        font->DrawTextCentered(TextDB.GetText(key), right / 2, top + 8, back, kScreenWhite);
}

void CHumanCountry::DrawTopBar()
{
    CImage* back = CScreen::backBuffer;
    char text[1024];
    // The waiting proposals' icons stack from y 78 down the right edge.
    proposal_icon_x = back ? back->width - 48 : 0;
    proposal_icon_y = 52;
    children.Draw(2);
    // The save banner shows in the frame in which the save is asked for.
    if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond24bold.bmp")) {
        const char* banner = nullptr;
        if (autosave_banner)
            banner = TextDB.GetText("AUTOSAVE");
        else if (GameSession && GameSession->saveRequested)
            banner = TextDB.GetText("NORMALSAVE");
        if (banner)
            big->DrawTextCentered(banner, (back->width - 256) / 2 + 256, 76, back, kScreenWhite);
    }
    autosave_banner = 0;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    if (GameTimer && font) {
        FormatGameDateShort(text, sizeof text, GameTimer->date);
        if (interface_buttons)
            if (CButton* pause = interface_buttons->GetButton(CInterfaceButtonSet::kPauseButton)) {
                pause->SetPosition(784, 48);
                pause->Draw(0);
            }
        const uint16_t colour = GameTimer->running && !IsPaused() ? 0 : RgbToPixel16(128, 128, 128);
        font->DrawTextCentered(text, 864, 51, back, colour);
    }
    if (!font)
        return;
    // The indicators: icon, then its figure in green or red.
    auto indicator = [&](int32_t icon, int32_t iconX, const char* figure, int32_t textX, uint16_t colour) {
        CVisual* picture = icon < 0 ? nuke_icon : resource_icons[0][icon];
        if (picture) {
            picture->SetPosition(iconX, 4);
            picture->Draw(0);
        }
        font->DrawText(figure, textX, 8, back, colour);
    };
    auto resourceColour = [&](int32_t good) {
        return GetDailyIncome(good) >= GetDailyExpense(good) ? ScreenGreen() : ScreenRed();
    };
    ThousandsText(text, sizeof text, GetStockpile(kResourceEnergy));
    indicator(5, 186, text, 208, resourceColour(kResourceEnergy));
    ThousandsText(text, sizeof text, GetStockpile(kResourceMetal));
    indicator(1, 258, text, 280, resourceColour(kResourceMetal));
    ThousandsText(text, sizeof text, GetStockpile(kResourceRareMaterials));
    indicator(2, 330, text, 352, resourceColour(kResourceRareMaterials));
    ThousandsText(text, sizeof text, GetStockpile(kResourceOil));
    indicator(0, 402, text, 424, resourceColour(kResourceOil));
    ThousandsText(text, sizeof text, GetStockpile(kResourceSupplies));
    indicator(7, 474, text, 496, resourceColour(kResourceSupplies));
    FormatText(text, sizeof text, "%.1f", double(GetStockpile(kResourceMoney)));
    indicator(3, 546, text, 568, resourceColour(kResourceMoney));
    FormatText(text, sizeof text, "%.1f", double(manpower));
    indicator(4, 632, text, 654, manpower < previous_stocks[6] ? ScreenRed() : ScreenGreen());
    FormatText(text, sizeof text, "%d", int32_t(nuke));
    indicator(-1, 704, text, 728, kScreenWhite);
    // The backslash keeps the font from reading the percent sign as a colour code.
    FormatText(text, sizeof text, "%.2f\\%%", double(dissent));
    indicator(8, 752, text, 774, ScreenGreen());
    FormatText(text, sizeof text, "%d/%d", transport_load, transport_capacity);
    indicator(9, 824, text, 846, transport_load > transport_capacity ? ScreenRed() : ScreenGreen());
    const int32_t available = GetAvailableIC();
    FormatText(text, sizeof text, "%d", available);
    indicator(6, 908, text, 930, available > 0 ? ScreenRed() : ScreenGreen());
    const int32_t after = 930 + font->GetTextWidth(text);
    FormatText(text, sizeof text, "/%d/%d", GetIC(), int32_t(base_ic));
    font->DrawText(text, after, 8, back, int32_t(base_ic) > GetIC() ? ScreenRed() : ScreenGreen());
    // The stripe beside a standard page, and the minimap's frame: a full-screen page covers the
    // map and its minimap, so the frame goes with them.
    if (IsStandardSidebarPage()) {
        if (black_stripe)
            black_stripe->DrawAt(248, 68);
        if (black_stripe2)
            black_stripe2->SetPosition(-100, -100);
        if (minimap_overlay)
            minimap_overlay->DrawAt(8, 660);
    }
}
