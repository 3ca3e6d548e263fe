/*
 * Paints a box once, in the constructor, into the 16-bit image the base class made; after that it
 * is drawn like any other visual.
 */
#include "ui/input/FramedBox.h"

#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"

uint16_t CFramedBox::DefaultOutline() { return RgbToPixel16(116, 101, 94); }
uint16_t CFramedBox::DefaultFill() { return RgbToPixel16(208, 200, 160); }

CFramedBox::CFramedBox(int32_t w, int32_t h, const char* caption, int32_t outline, int32_t fill) : CVisual(w, h, 16)
{
    // Without an image there is nothing to paint on, so the box stays empty.
    if (!image)
        return;
    const uint16_t line = outline < 0 ? DefaultOutline() : static_cast<uint16_t>(outline);
    const uint16_t inside = fill < 0 ? DefaultFill() : static_cast<uint16_t>(fill);
    image->pen_color = line;
    if (caption) {
        CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
        image->DrawLine(w - 1, 6, w - 1, h - 1);
        image->DrawLine(0, h - 1, w - 1, h - 1);
        image->DrawLine(0, 6, 0, h - 1);
        int32_t captionWidth = 0;
        if (font) {
            font->DrawText(caption, 5, 0, image, line);
            captionWidth = font->GetTextWidth(caption);
        }
        // The top edge leaves room for the caption: a text 40 pixels wide gets pieces from 0 to 4
        // and from 45 to w - 1.
        image->DrawLine(0, 6, 4, 6);
        image->DrawLine(captionWidth + 5, 6, w - 1, 6);
    } else {
        image->DrawLine(w - 1, 0, w - 1, h - 1);
        image->DrawLine(0, h - 1, w - 1, h - 1);
        image->DrawLine(0, 0, 0, h - 1);
        image->DrawLine(0, 0, w - 1, 0);
    }
    // The outline has to be drawn before this, because it bounds the flood.
    image->FloodFill(w / 2, h / 2, inside);
    image->has_key = 1;
}
