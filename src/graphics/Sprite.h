// A picture cut into frames, drawn at a map point.
#pragma once
#include <cstdint>

class CImageBase;
class CPalette;
class CStatementReader;

class CSprite {
public:
    CSprite() = default;
    /** Frames above 1 start at a frame of the presentation generator. A null palette keeps the file's own colours. */
    CSprite(const char* file, const char* paletteName, int32_t frames);
    virtual ~CSprite() = default;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    void Load(const char* file, const char* paletteName, int32_t frames);
    /** One `sprite` section of a sprite file: its bitmap under gfx\map\units\bmp\ (the mod
     *  folder's first), origin, frames, speed, palette, blending and static flag; 0 always. */
    int32_t LoadFromScript(CStatementReader& reader);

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
    /** The frame point placed at the map position. */
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    /** Animation ticks per frame named by the sprite file; 0 until one is read. */
    int32_t speed = 0;
    /** Drawn into the map's buffer in screen coordinates. */
    uint8_t is_static = 0;
};

/** A flag's or shield's two pictures. */
struct CSpritePair {
    CSprite first;
    CSprite second;
};
