// A plain progress bar: a solid band whose length follows the value against the scale.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"

class CImageBase;

class CProgressBar : public CDrawable {
public:
    CProgressBar(int32_t newScale, int32_t newWidth, uint16_t newColour, int32_t newHeight);
    int32_t Draw(int32_t argument) override;
    void SetPosition(int32_t newX, int32_t newY)
    {
        x = newX;
        y = newY;
    }
    /** The pixels filled for the value, 0 to the width. */
    int32_t FilledWidth() const;

    int32_t scale = 100;
    int32_t width = 0;
    int32_t height = 14;
    uint16_t colour = 0;
    int32_t value = 0;
    int32_t percent = 0;
    int32_t x = 0, y = 0;
    CImageBase* target = nullptr;
};
