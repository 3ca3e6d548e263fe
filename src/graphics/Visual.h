// Something drawn from a bitmap: its picture, frames, palette and position.
#pragma once
#include <cstdint>

class CImageBase;
class CPalette;

class CVisual {
public:
    /** Starts with the dummy picture. */
    CVisual();
    virtual ~CVisual() = default;
    CVisual(const CVisual&) = delete;
    CVisual& operator=(const CVisual&) = delete;

    void SetImageByName(const char* file);
    void SetFrameCount(int32_t frames) { frame_count = frames > 0 ? frames : 1; }
    void SetPalette(CPalette* newPalette) { palette = newPalette; }

    CImageBase* image = nullptr;
    CPalette* palette = nullptr;
    int32_t frame_count = 1;
    int32_t x = 0;
    int32_t y = 0;
};
