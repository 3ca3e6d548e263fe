// The visual of things on the world map: a position in map pixels drawn through the map view at the
// map's zoom, centred on its origin, or, when static, straight into the map's buffer. A sprite file
// (`sprite` section) names its bitmap, origin, frames, speed, palette and blending.
#pragma once
#include <cstdint>

#include "graphics/Visual.h"

class CStatementReader;

class CSprite : public CVisual {
public:
    /** The dummy picture. */
    CSprite();
    explicit CSprite(const char* imageName);
    CSprite(int32_t newWidth, int32_t newHeight, int32_t bits);
    /** The picture with that palette (null keeps the image's) cut into frames. */
    CSprite(const char* imageName, const char* paletteName, int32_t frames);
    ~CSprite() override;

    /** One `sprite` section: its bitmap under gfx\map\units\bmp\ (the mod folder's first), origin,
     *  frames, speed, palette, blending and static flag; 0 always. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** Argument 6 draws at the map position taken as a screen point into the current target; any
     *  other through the map view into the back buffer. */
    int32_t Draw(int32_t argument) override;
    int32_t DrawAt(int32_t newX, int32_t newY) override;
    /** The map position. */
    void SetPosition(int32_t newX, int32_t newY) override;
    int32_t MoveBy(int32_t dx, int32_t dy) override;
    bool HitTestPixel(int32_t px, int32_t py) override;
    /** The map position. */
    CPoint* GetScreenPosition(CPoint* out) override;
    /** Keeps the origin: the frame count sets it to the centre. */
    bool SetImageByName(const char* imageName) override;
    /** A start frame from the presentation generator, the origin at the centre. */
    void SetFrameCount(int32_t n) override;
    virtual bool IntersectsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    virtual int32_t GetSpeed() const { return speed; }
    virtual int32_t SetSpeed(int32_t newSpeed) { return speed = newSpeed; }

    /** Screen coordinates into the map's buffer. */
    void MakeStatic();
    /** Through the map view into the back buffer. */
    void MakeMapDrawn();
    /** At the centre of the province's bounding box. */
    void PlaceAtProvince(int32_t provinceId);

    /** Added to the map's zoom shift. */
    int32_t zoom_offset = 0;
    int32_t map_x = 0;
    int32_t map_y = 0;
    /** Ticks per frame a sprite file named (25 when it names none); 0 until one is read. */
    int32_t speed = 0;
    uint8_t is_static = 0;

private:
    void InitSprite();
};

/** A flag's or shield's two pictures. */
struct CSpritePair {
    CSprite first;
    CSprite second;
};
