// A framed image of a given size in one frame style, with pieces of its own, for boxes that are
// drawn like windows without being windows (the map tooltip).
#pragma once
#include <cstdint>

#include "ui/WindowBase.h"

class CWindowFrameImage : public CWindowBase {
public:
    /** Sizes below three tiles are raised to three tiles. */
    CWindowFrameImage(int32_t frameWidth, int32_t frameHeight, int32_t style);
    ~CWindowFrameImage() override;
    CWindowFrameImage(const CWindowFrameImage&) = delete;
    CWindowFrameImage& operator=(const CWindowFrameImage&) = delete;

    /** The frame at (px, py) of the target, its key colour left out; never a window's span. */
    void BlitTo(CImage* target, int32_t px, int32_t py);

    int32_t style = 0;

private:
    CFrameSet pieces_ = {};
};
