// Pictures loaded from bitmap files and kept for the whole run, one per file name. A file that
// cannot be read gives the dummy picture ("gfx\dummy.bmp", or an empty one when that is missing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CImageBase {
public:
    /** The picture of a game path (mod folder first); never null. */
    static CImageBase* Get(const char* path);
    static CImageBase* GetDummy();
    /** Forgets every kept picture (tests, and the end of the run). */
    static void FreeAll();

    /** Reads an uncompressed 8, 16 or 24-bit bitmap; false leaves the picture empty. */
    bool Load(const char* path);

    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    /** Rows top first, width * bits / 8 bytes each. */
    std::vector<uint8_t> pixels;
    /** The 256 colours of an 8-bit file as {blue, green, red, 0}. */
    std::vector<uint8_t> colours;
    bool dummy = false;
};
