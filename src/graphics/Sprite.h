// A picture cut into frames, drawn at a map point.
#pragma once
#include <cstdint>

class CImageBase;
class CPalette;

class CSprite {
public:
    CSprite() = default;
    /** Frames above 1 start at a random frame. A null palette keeps the file's own colours. */
    CSprite(const char* file, const char* paletteName, int32_t frames);
    virtual ~CSprite() = default;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    void Load(const char* file, const char* paletteName, int32_t frames);

    CImageBase* image = nullptr;
    CPalette* palette = nullptr;
    int32_t frame_count = 1;
    int32_t current_frame = 0;
    int32_t frame_time = 0;
    uint8_t one_shot = 0;
    /** 0 normal, 1 dark, 2 bright. */
    uint8_t brightness = 0;
    int32_t x = 0;
    int32_t y = 0;
};

/** A flag's or shield's two pictures. */
struct CSpritePair {
    CSprite first;
    CSprite second;
};
