// The minimap: the whole world in small at a fixed corner of the game screen, the day-and-night band
// of the hour and season over it, and the white frame of the part of the map in view. A click on it
// centres the map there.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Point.h"
#include "graphics/Drawable.h"
#include "graphics/Screen.h"

class CImage;
class CKVEvent;
class CVisual;

class CMinimap : public CDrawable, public CScreen {
public:
    static constexpr int32_t kLeft = 8;
    static constexpr int32_t kTop = 660;

    /** Reads "gfx\interface\minimap.bmp"; visible and due for a rebuild. */
    CMinimap();
    /** An image of that size (tests, a missing picture keeps the file's size). */
    CMinimap(int32_t imageWidth, int32_t imageHeight);
    ~CMinimap() override;
    CMinimap(const CMinimap&) = delete;
    CMinimap& operator=(const CMinimap&) = delete;

    /** 3 for a left-button release inside that centres the map, and for a press on it; else 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** Rebuilds when due and blits the image to the back buffer at its corner; 0. */
    int32_t Draw(int32_t pass) override;

    void GetPosition(CPoint* out) const;
    /** Inclusive of the far edges. */
    bool Contains(int32_t x, int32_t y) const;
    void MapToMinimap(CPoint* out, int32_t mapX, int32_t mapY) const;
    void MinimapToMap(CPoint* out, int32_t screenX, int32_t screenY) const;
    void MarkDirty() { rebuild = 1; }
    /** The frame of the view centred at (centreX, centreY), painted after the last one is put back. */
    void DrawViewFrame(int32_t centreX, int32_t centreY, int32_t zoom, int32_t viewWidth, int32_t viewHeight);
    /** Puts the back-buffer pixels under the last frame back; nothing when none was painted. */
    void RestoreUnderFrame();
    /** The day band's corner for the hour and the month (0 = first). */
    CPoint DayOverlayPosition(int32_t hour, int32_t month) const;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

    uint8_t visible = 1;
    uint8_t rebuild = 1;
    float scale_x = 0.0f;
    float scale_y = 0.0f;
    /** The picture drawn, and the bitmap it is rebuilt from. */
    CImage* image = nullptr;
    CImage* source = nullptr;
    /** Pixels under the last frame in painting order, and the count of saved bytes (-1 none). */
    std::vector<uint16_t> saved;
    std::vector<int32_t> saved_at;
    int32_t saved_bytes = -1;
    /** The last frame's rectangle as painted (clamped sides). */
    int32_t frame_x0 = 0, frame_y0 = 0, frame_x1 = 0, frame_y1 = 0;

private:
    void Init(int32_t imageWidth, int32_t imageHeight);
    void Rebuild();
    void PaintFrame(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void PaintPixel(CImage* target, uint8_t* pixels, int32_t x, int32_t y);
    int32_t width = 0;
    int32_t height = 0;
};

/** The minimap, its day band and the frame of the view: the world map's last pass on a standard page. */
void DrawMinimapWithView();
