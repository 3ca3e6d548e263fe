// A pop-up over the game screen that gives its own tooltip: the screen asks each of its child
// visuals that is one, in their order, without knowing the windows that make them.
#pragma once
#include <cstdint>

class CPopupTooltip {
public:
    virtual ~CPopupTooltip() = default;
    /** Shown and the point is over the pop-up. */
    virtual bool PopupContainsPoint(int32_t x, int32_t y) = 0;
    /** Null: none. */
    virtual const char* GetPopupTooltip() = 0;
};
