/*
 * Composes a framed picture once, in the constructor, and copies it onto a target image on
 * request. It uses ComposeFrame and the background of CWindowBase but starts from the plain base
 * constructor, so it has no content and does not become LastCreatedWindow. Its pieces are loaded
 * for it alone, so a tint on the windows' shared pieces does not reach it.
 */
#include "ui/WindowFrameImage.h"

#include <algorithm>
#include <cstddef>

#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"

CWindowFrameImage::CWindowFrameImage(int32_t frameWidth, int32_t frameHeight, int32_t frameStyle) : style(frameStyle)
{
    LoadFrameSet(pieces_, frameStyle);
    frames = pieces_;
    tile = frameStyle == 16 ? 16 : 8;
    width = std::max(frameWidth, 3 * tile);
    height = std::max(frameHeight, 3 * tile);
    background = new CImage(width, height, 16, CImageBase::kSystem);
    background->ClearToColorKey();
    // The pieces tile whole multiples; a size past them (the tooltip's one pixel more) repeats the
    // last column and row, so the border closes.
    const int32_t fullWidth = width, fullHeight = height;
    // ComposeFrame puts the right column at width - tile. With 97 and tile 8 that would be 89,
    // leaving column 88 unpainted, so the size is cut to 96 meanwhile.
    width = fullWidth / tile * tile;
    height = fullHeight / tile * tile;
    ComposeFrame();
    width = fullWidth;
    height = fullHeight;
    const int32_t tiledWidth = fullWidth / tile * tile, tiledHeight = fullHeight / tile * tile;
    if (uint8_t* pixels = background->Lock()) {
        auto row = [&](int32_t y) { return reinterpret_cast<uint16_t*>(pixels + ptrdiff_t(y) * background->pitch); };
        // Columns come before rows: each copied row then carries the widened part too, which fills
        // the bottom-right corner.
        for (int32_t y = 0; y < tiledHeight; ++y)
            for (int32_t x = tiledWidth; x < width; ++x)
                row(y)[x] = row(y)[tiledWidth - 1];
        for (int32_t y = tiledHeight; y < height; ++y)
            std::copy(row(tiledHeight - 1), row(tiledHeight - 1) + width, row(y));
        background->Unlock();
    }
}

CWindowFrameImage::~CWindowFrameImage()
{
    frames = nullptr;
    FreeFrameSet(pieces_);
}

void CWindowFrameImage::BlitTo(CImage* target, int32_t px, int32_t py)
{
    if (!background || !target || target->bits_per_pixel != 16)
        return;
    // The corners' key colour and the row and column past the last whole tile stay see-through.
    const auto key = static_cast<uint16_t>(CScreen::colorKey);
    const uint8_t* from = background->Lock();
    uint8_t* to = target->Lock();
    // A negative px or py starts the loop inside the frame: at px -5, column 5 lands on target
    // column 0.
    if (from && to)
        for (int32_t row = std::max(0, -py); row < height && py + row < target->height; ++row) {
            const auto* in = reinterpret_cast<const uint16_t*>(from + ptrdiff_t(row) * background->pitch);
            auto* out = reinterpret_cast<uint16_t*>(to + ptrdiff_t(py + row) * target->pitch);
            for (int32_t col = std::max(0, -px); col < width && px + col < target->width; ++col)
                if (in[col] != key)
                    out[px + col] = in[col];
        }
    if (to)
        target->Unlock();
    if (from)
        background->Unlock();
}
