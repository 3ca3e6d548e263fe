// The go-to-province search box of the game screen, made by the window manager's skin.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"

class CGoToBox : public CDrawable {
public:
    CGoToBox() : CDrawable("goto") {}
    int32_t HandleEvent(CKVEvent* event) override
    {
        (void)event;
        return 0;
    }
    int32_t Draw(int32_t argument) override
    {
        (void)argument;
        return 0;
    }
};
