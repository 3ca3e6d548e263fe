// The movable framed window: its own 16-bit background with a nine-piece frame tiled in once, a
// content container, dragging and a drop shadow. Windows are drawn top one first, each into the
// free spans of the screen rows that no window before it took; the same table answers whether a
// point lies over a window.
#pragma once
#include <cstdint>

#include "core/Point.h"
#include "graphics/Drawable.h"
#include "graphics/Screen.h"

class CImage;
class CVisual;
class CVisualContainer;

/** Pieces 0 bottom, 1 bottom-left, 2 bottom-right, 3 centre, 4 left, 5 right, 6 top, 7 top-left,
 *  8 top-right. */
using CFrameSet = CVisual* [9];

/** Styles 16, 8 and 7 (tooltips); any other does nothing. */
void LoadWindowFrames(int32_t style);
/** The pieces of a style into a set of the caller's (its old pieces deleted); false for another style. */
bool LoadFrameSet(CFrameSet& set, int32_t style);
void FreeFrameSet(CFrameSet& set);
void FreeWindowFrames();
extern CFrameSet WindowFrames16, WindowFrames8, WindowFrames7;
/** Where the next window without a position opens: (300, 100) at start-up. */
extern CPoint CascadePosition;
class CWindowBase;
extern CWindowBase* LastCreatedWindow;

/** The free-span table: one list per screen row of {start, end} byte offsets in a 16-bit row. */
void ResetCoveredSpans();
void FreeCoveredSpans();
bool IsPointOverWindow(int32_t x, int32_t y);
/** The spans of a row (tests). */
struct CSpan {
    int32_t start, end;
};
int32_t CoveredSpanCount(int32_t row);
CSpan CoveredSpan(int32_t row, int32_t index);

class CWindowBase : public CDrawable, public CScreen {
public:
    CWindowBase();
    /** A given position is kept on screen first (and changed in place). */
    CWindowBase(CPoint* position, int32_t width, int32_t height, int32_t style);
    ~CWindowBase() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    virtual void ComposeFrame();
    virtual const char* GetTooltipText1(const CPoint& point) { return (void)point, nullptr; }
    virtual const char* GetTooltipText2(const CPoint& point) { return (void)point, nullptr; }

    /** Sizes cut to tile multiples, at least three tiles; a tint recolours the shared border pieces. */
    void CreateFrame(CPoint* position, int32_t width, int32_t height, int32_t style, uint16_t tint, uint8_t tinted);
    /** Edges included. */
    bool ContainsPoint(int32_t px, int32_t py) const
    {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    void ClampToScreen();

    CVisualContainer* content = nullptr;
    CImage* background = nullptr;
    CVisual** frames = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t drag_armed = 0;
    int32_t tile = 16;
    int32_t grab_x = 0;
    int32_t grab_y = 0;
    uint8_t drop_shadow = 0;
    uint8_t pinned = 0;
};

