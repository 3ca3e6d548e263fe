// The image the rest of the game instantiates: a surface image with the state of the drawing
// primitives (the ink byte of 8-bit edges, the pen colour of 16-bit lines), and those primitives.
#pragma once
#include <cstdint>

#include "core/Point.h"
#include "graphics/ImageBase.h"

class CImage : public CImageBase {
public:
    CImage() = default;
    CImage(const char* path, int32_t placement, bool compressedFlag);
    CImage(int32_t newWidth, int32_t newHeight, int32_t bits, int32_t placement);
    ~CImage() override;

    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t index);
    void DrawSoftLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    void FillTriangle8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t index);
    void FillTriangle16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint16_t colour);
    /** Positions are 16.16 ramp indexes; a non-zero offset darkens the moved triangle instead. */
    void ShadeTriangle(CPoint p1, CPoint p2, CPoint p3, int32_t position1, int32_t position2,
                       int32_t position3, const uint16_t* ramp, int32_t offsetX, int32_t offsetY);
    void TintRect(const plat::Rect& rect, float red, float green, float blue);
    void DarkenRect(const plat::Rect& rect);
    void LightenRect(const plat::Rect& rect, int32_t amount);
    void FloodFill(int32_t x, int32_t y, uint16_t colour);
    void FloodFill8(int32_t x, int32_t y, uint8_t index);

    uint8_t ink = 0;
    uint16_t pen_color = 0;
};
