// A bar with a filled share of its width: a ramp from black to its colour (or one solid colour),
// a bevelled frame and the number it stands for written on it. The loading box and the
// end-of-game view draw one.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"

class CImage;

class CProgressBar : public CDrawable {
public:
    /** At (0, 0), value 0, 15 high, frame and number on, a ramp; the target is the back buffer. */
    CProgressBar(uint32_t newScale, uint32_t newWidth, uint32_t newRed, uint32_t newGreen, uint32_t newBlue);
    int32_t Draw(int32_t argument) override;
    void SetPosition(int32_t newX, int32_t newY)
    {
        x = newX;
        y = newY;
    }
    /** The columns the fill covers: width x percent / 100 plus one, 0 without a fill. */
    int32_t FilledWidth() const;

    CImage* target = nullptr;
    uint32_t scale = 0;  // no fill while 0
    uint32_t width = 0;
    uint32_t percent = 0;
    int32_t value = 0;  // written on the bar; no fill at 0 or below
    uint32_t red = 0, green = 0, blue = 0;
    int32_t x = 0, y = 0;
    uint32_t height = 15;  // the fill is one row more
    uint8_t frame = 1;
    uint8_t number = 1;
    uint8_t solid = 0;
    uint16_t darkColour = 0;
    uint16_t lightColour = 0;
};
