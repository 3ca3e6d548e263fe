/*
 * Paints the bar straight into a 16-bit image: the darkened ground and two rings, then the fill
 * column by column, then the number. Draw and FilledWidth share one column walk, so the reported
 * width matches the painted one except where the image's edge clips it. The length comes from
 * percent, capped at 100; value is the number shown and only switches the fill on.
 */
#include "frontend/ProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"

CProgressBar::CProgressBar(uint32_t newScale, uint32_t newWidth, uint32_t newRed, uint32_t newGreen, uint32_t newBlue)
    : CDrawable("progressbar"),
      target(CScreen::backBuffer),
      scale(newScale),
      width(newWidth),
      red(newRed),
      green(newGreen),
      blue(newBlue),
      darkColour(RgbToPixel16(65, 65, 65)),
      lightColour(RgbToPixel16(172, 172, 172))
{
}

namespace {
// Columns while the 16.16 position, growing by (100 / percent) a column, stays within the width.
template <typename Column>
int32_t WalkColumns(uint32_t width, uint32_t percent, Column column)
{
    // At 50 percent a column advances 2.0, or 131072 in 16.16, so a width of 100 gives the
    // positions 0, 2 to 100 and 51 columns. Percent must not be 0, which both callers check.
    const uint32_t step = static_cast<uint32_t>(100.0f / static_cast<float>(percent) * 65536.0f);
    int32_t columns = 0;
    // In 32 bits t >> 16 could never pass a width of 65535 or more, and the loop would not end.
    uint64_t t = 0;
    while ((t >> 16) <= width) {
        column(columns, static_cast<uint32_t>(t));
        ++columns;
        t += step;
        if (step == 0)
            break;
    }
    return columns;
}
}  // namespace

int32_t CProgressBar::FilledWidth() const
{
    if (value <= 0 || scale == 0 || percent == 0)
        return 0;
    return WalkColumns(width, std::min(percent, 100u), [](int32_t, uint32_t) {});
}

int32_t CProgressBar::Draw(int32_t)
{
    CImage* image = target ? target : CScreen::backBuffer;
    if (!image || image->bytes_per_pixel != 2)
        return 0;
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    if (frame) {
        image->DarkenRect(plat::Rect{x, y, x + w, y + h});
        auto ring = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
            image->pen_color = colour;
            image->DrawLine(left, top, right, top);
            image->DrawLine(left, bottom, right, bottom);
            image->DrawLine(left, top, left, bottom);
            image->DrawLine(right, top, right, bottom);
        };
        // The dark ring lies one pixel right and down of the light one and is drawn second, so it
        // wins where they cross.
        ring(x - 2, y - 2, x + w + 1, y + h + 1, lightColour);
        ring(x - 1, y - 1, x + w + 2, y + h + 2, darkColour);
    }
    if (value > 0 && scale != 0 && percent != 0) {
        if (uint8_t* pixels = image->Lock()) {
            const uint32_t share = std::min(percent, 100u);
            WalkColumns(width, share, [&](int32_t column, uint32_t t) {
                const int32_t px = x + column;
                if (px < 0 || px >= image->width)
                    return;
                uint16_t colour;
                if (solid || width == 0) {
                    colour = RgbToPixel16(uint8_t(red), uint8_t(green), uint8_t(blue));
                } else {
                    // The position runs over the whole width whatever the percent, so a short fill
                    // still ends near the full colour. With red 200 and width 100, position 50.0
                    // gives 200 * 50 / 100 = 100.
                    auto ramp = [&](uint32_t c) { return uint8_t(((uint64_t(c) * t) >> 16) / width); };
                    colour = RgbToPixel16(ramp(red), ramp(green), ramp(blue));
                }
                for (int32_t row = std::max(0, y); row <= y + h && row < image->height; ++row)
                    reinterpret_cast<uint16_t*>(pixels + size_t(row) * size_t(image->pitch))[px] = colour;
            });
            image->Unlock();
        }
    }
    if (number)
        if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp")) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", value);
            font->DrawTextCenteredAlt(text, x + w / 2, y + 1, image, 0xFFFF);
        }
    return 0;
}
