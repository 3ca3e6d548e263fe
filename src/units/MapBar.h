// A small bar under a map object, filled in a country's colour by a percentage.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/Point.h"

class CImage;

class CMapBar {
public:
    CMapBar(int32_t barWidth, int32_t barHeight, int32_t borderWidth)
        : width(barWidth), height(barHeight), border(borderWidth)
    {
    }

    /** Clamped to 0..100; at least 2 pixels of each inner row are filled. */
    void SetValue(int32_t value, uint32_t colourIndex)
    {
        percent = std::clamp(value, 0, 100);
        colour = colourIndex;
        filled = std::max(2, (width - 4) * percent / 100);
    }
    void SetPosition(int32_t x, int32_t y) { position = {x, y}; }
    void Draw(CImage* target) { (void)target; }
    bool HitTest(int32_t x, int32_t y) const
    {
        return x >= position.x && x < position.x + width && y >= position.y && y < position.y + height;
    }

    int32_t width;
    int32_t height;
    int32_t border;
    int32_t percent = 0;
    uint32_t colour = 0;
    int32_t filled = 0;
    CPoint position;
};
