// 256-colour palettes read from "gfx\palette" (mod folder first), with ready-made colour tables
// in the screen's 16-bit format that the 8-bit blits index. GetPalette loads each name once; the
// registry ignores letter case and lives until exit.
#pragma once
#include <cstdint>

class CPalette {
public:
    CPalette() = default;
    virtual ~CPalette();
    CPalette(const CPalette&) = delete;
    CPalette& operator=(const CPalette&) = delete;

    /** Reads the colours by the name's extension (".bmp", ".act", ".pal" reads nothing, any other
     *  name NAME.bmp), then builds the tables and the named colours. */
    bool Load(const char* newName);
    /** The three tables from the colours in the current pixel format. */
    void BuildColourTables();
    /** Over entries 1 to 255, the nearest colour; the lowest index among equals. */
    uint8_t FindNearestColour(int32_t red, int32_t green, int32_t blue) const;

    char name[256] = {};
    /** {red, green, blue, unused}; entries a file does not give stay black. */
    uint8_t colours[256][4] = {};
    /** Each entry holds its pixel in both 16-bit halves, so two equal pixels are one store. */
    uint32_t normal[256] = {};
    uint32_t dark[256] = {};    // half brightness
    uint32_t bright[256] = {};  // 1.5 times, each component clamped at 255
    /** Slot 0 is the transparent index 0; 1 to 5 the entries nearest to black, white, red, green
     *  and blue. */
    uint8_t named_colours[6] = {};
};

/** The palette of that name, loaded and registered on first use; never null. */
CPalette* GetPalette(const char* name);
/** Rebuilds the tables of every loaded palette (after the pixel format changed). */
void RebuildPaletteTables();
/** Every loaded palette, alphabetical ignoring case. */
void ForEachPalette(void (*function)(CPalette*, void*), void* context);
