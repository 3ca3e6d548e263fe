// 256-colour palettes ("gfx\palette\NAME", mod folder first), loaded once per name.
#pragma once
#include <cstdint>
#include <string>

class CPalette {
public:
    std::string name;
    /** 16-bit pixels at full, half and 1.5 times brightness. */
    uint16_t full[256] = {};
    uint16_t half[256] = {};
    uint16_t bright[256] = {};
    /** False when the file could not be read: a grey ramp stands in. */
    bool loaded = false;
};

/** Never null. */
CPalette* GetPalette(const char* name);

/** The 16-bit (5-6-5) pixel of a colour. */
uint16_t RgbToPixel16(uint8_t r, uint8_t g, uint8_t b);
