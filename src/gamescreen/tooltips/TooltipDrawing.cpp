// Pass 5 of the game screen: the active map tool, then the tooltip in a style-7 frame beside the
// mouse, kept 8 pixels inside the screen; the delayed text joins once the mouse has rested.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "gamescreen/HumanCountry.h"
#include "gamescreen/tooltips/SpacerListItem.h"
#include "engine/InputEvent.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/WindowFrameImage.h"

namespace {
constexpr int32_t kMaxTooltipWidth = 292;
// Added to the text's width to get the tooltip's, and taken off again for the list box: 292 - 23
// leaves 269 for wrapped text.
constexpr int32_t kTextInset = 23;
constexpr int32_t kRestTicks = 50;

// The items are deleted before their nodes go, since the list does not do it here. The three
// pointers into the list are then cleared because they would point at freed entries.
void EmptyBox(CListBox& box)
{
    for (auto* n = box.head; n; n = n->next)
        delete n->value;
    box.RemoveAll();
    box.first_visible = nullptr;
    box.active = nullptr;
    box.selected = nullptr;
}
}  // namespace

void CHumanCountry::DrawTooltip()
{
    CImage* back = CScreen::backBuffer;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14FixNum.bmp");
    if (!back || !font)
        return;
    const CPoint mouse = ui::MouseNow();
    int32_t w = std::min(font->GetTextWidth(tooltip_text) + kTextInset, kMaxTooltipWidth);
    int32_t x = mouse.x + 32, y = mouse.y + 32;
    if (!tooltip_box)
        tooltip_box = new CListBox(kMaxTooltipWidth - kTextInset, GetScreenHeight(), 5, 0);
    CListBox& box = *tooltip_box;
    EmptyBox(box);
    // Cleared before the early return, so a frame without a tooltip leaves an empty rectangle and
    // not the last one.
    std::fill(std::begin(tooltip_drawn), std::end(tooltip_drawn), 0);
    // More than 50 ticks must have passed since the mouse moved; exactly 50 is still too early.
    const bool rested = ui::RawTicksNow() - LastMouseMoveTicks > kRestTicks;
    const bool hasTitle = tooltip_text[0] != '\0';
    const bool showDelayed = tooltip_delayed_text[0] != '\0' && rested;
    if (!hasTitle && !showDelayed)
        return;
    box.text_colour = 0;
    if (hasTitle)
        box.AddWrappedText(tooltip_text);
    if (showDelayed) {
        w = std::min(std::max(w, font->GetTextWidth(tooltip_delayed_text) + kTextInset), kMaxTooltipWidth);
        if (hasTitle) {
            // The box takes the spacer over: EmptyBox deletes it with the other rows.
            auto* spacer = new CSpacerListItem(4, w - kTextInset);
            spacer->colour = 0;
            box.AddTail(spacer);
        }
        box.AddWrappedText(tooltip_delayed_text);
    }
    const int32_t sw = GetScreenWidth(), sh = GetScreenHeight();
    // The 14 is the frame's share of the height and comes off again before the box draws. The cap
    // leaves 8 pixels above and below.
    const int32_t h = std::min(box.GetContentHeight() + 14, sh - 16);
    // Pushed left just enough to fit: on a screen 1024 wide with w = 292, x = 900 becomes 724.
    if (x + w > sw - 8)
        x = sw - 8 - w;
    if (y + h > sh - 8)
        y = sh - 8 - h;
    x &= ~1;
    // Rounded down to a multiple of 8, plus 1: a width of 292 gives a frame of 289. The frame
    // image is rebuilt only when this size changes.
    const int32_t frameW = (w & ~7) + 1, frameH = (h & ~7) + 1;
    if (!tooltip_frame || tooltip_frame->width != frameW || tooltip_frame->height != frameH) {
        delete tooltip_frame;
        tooltip_frame = new CWindowFrameImage(frameW, frameH, 7);
    }
    // Must come before the frame is drawn, or the saved pixels would already contain the tooltip.
    KeepUnderTooltip(back, x, y, frameW, frameH);
    tooltip_frame->BlitTo(back, x, y);
    tooltip_drawn[0] = x;
    tooltip_drawn[1] = y;
    tooltip_drawn[2] = frameW;
    tooltip_drawn[3] = frameH;
    box.height = h - 14;
    box.SetTarget(back);
    box.SetPosition(x + 10, y + 5);
    box.first_visible = box.head;
    box.Draw(0);
}

// Saves the pixels the tooltip will cover, clipped to the back buffer. An empty tooltip_under
// means nothing was saved, so the rectangle is valid only while it holds data.
void CHumanCountry::KeepUnderTooltip(CImage* back, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Kept even while the map draws: the next frame may show a page that hides it.
    tooltip_under.clear();
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = std::min(x + w, back->width), y1 = std::min(y + h, back->height);
    if (x1 <= x0 || y1 <= y0)
        return;
    const uint8_t* pixels = back->Lock();
    if (!pixels)
        return;
    const size_t bpp = size_t(back->bytes_per_pixel), row = size_t(x1 - x0) * bpp;
    tooltip_under.resize(row * size_t(y1 - y0));
    // Rows are packed without the buffer's pitch, so RestoreUnderTooltip must use the same row
    // length.
    for (int32_t r = y0; r < y1; ++r)
        std::memcpy(&tooltip_under[size_t(r - y0) * row],
                    pixels + ptrdiff_t(r) * back->pitch + ptrdiff_t(x0) * ptrdiff_t(bpp), row);
    back->Unlock();
    tooltip_under_rect[0] = x0;
    tooltip_under_rect[1] = y0;
    tooltip_under_rect[2] = x1 - x0;
    tooltip_under_rect[3] = y1 - y0;
}

void CHumanCountry::RestoreUnderTooltip()
{
    CImage* back = CScreen::backBuffer;
    // Where the map draws, it covers the last tooltip itself.
    if (tooltip_under.empty() || !back || MapDrawnThisFrame()) {
        tooltip_under.clear();
        return;
    }
    const int32_t x0 = tooltip_under_rect[0], y0 = tooltip_under_rect[1];
    const int32_t w = tooltip_under_rect[2], h = tooltip_under_rect[3];
    const size_t bpp = size_t(back->bytes_per_pixel), row = size_t(w) * bpp;
    // If the screen's size or pixel format has changed since the save, the rectangle or the byte
    // count no longer fits and the pixels are dropped.
    if (x0 + w <= back->width && y0 + h <= back->height && tooltip_under.size() == row * size_t(h))
        if (uint8_t* pixels = back->Lock()) {
            for (int32_t r = 0; r < h; ++r)
                std::memcpy(pixels + ptrdiff_t(y0 + r) * back->pitch + ptrdiff_t(x0) * ptrdiff_t(bpp),
                            &tooltip_under[size_t(r) * row], row);
            back->Unlock();
        }
    tooltip_under.clear();
}

// The pointers are set to null so that the next DrawTooltip makes both objects again.
void CHumanCountry::FreeTooltip()
{
    delete tooltip_box;
    delete tooltip_frame;
    tooltip_box = nullptr;
    tooltip_frame = nullptr;
}
