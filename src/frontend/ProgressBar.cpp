#include "frontend/ProgressBar.h"

#include <algorithm>

#include "graphics/Image.h"
#include "graphics/Screen.h"

CProgressBar::CProgressBar(int32_t newScale, int32_t newWidth, uint16_t newColour, int32_t newHeight)
    : CDrawable("progressbar"), scale(newScale), width(newWidth), height(newHeight), colour(newColour)
{
}

int32_t CProgressBar::FilledWidth() const
{
    if (scale <= 0)
        return 0;
    const int64_t filled = int64_t(std::clamp(value, 0, scale)) * width / scale;
    return static_cast<int32_t>(filled);
}

int32_t CProgressBar::Draw(int32_t)
{
    CImageBase* image = target ? target : static_cast<CImageBase*>(CScreen::backBuffer);
    if (!image)
        return 0;
    const int32_t filled = FilledWidth();
    uint8_t* pixels = image->Lock();
    if (!pixels)
        return 0;
    for (int32_t row = std::max(0, y); row < std::min(image->height, y + height); ++row) {
        auto* line = reinterpret_cast<uint16_t*>(pixels + size_t(row) * size_t(image->pitch));
        for (int32_t col = std::max(0, x); col < std::min(image->width, x + filled); ++col)
            line[col] = colour;
    }
    image->Unlock();
    return 0;
}
