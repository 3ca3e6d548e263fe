// A box drawn into its own image: an outline (optionally broken by a caption at the top left) and a
// flood-filled inside; the outside stays transparent.
#pragma once
#include <cstdint>

#include "graphics/Visual.h"

class CFramedBox : public CVisual {
public:
    /** Colours are screen pixels; -1 gives the outline (116, 101, 94) and the fill (208, 200, 160). */
    CFramedBox(int32_t width, int32_t height, const char* caption, int32_t outline, int32_t fill);
    ~CFramedBox() override = default;

    static uint16_t DefaultOutline();
    static uint16_t DefaultFill();
};
