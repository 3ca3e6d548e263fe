#include "ui/WindowFrameImage.h"

#include <algorithm>

#include "graphics/Image.h"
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
    ComposeFrame();
}

CWindowFrameImage::~CWindowFrameImage()
{
    frames = nullptr;
    FreeFrameSet(pieces_);
}

void CWindowFrameImage::BlitTo(CImage* target, int32_t px, int32_t py)
{
    if (background && target)
        background->BlitAt(px, py, target);
}
