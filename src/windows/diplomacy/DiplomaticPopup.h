// The base of the answer dialogs of diplomatic proposals: a picture beside the top bar that joins
// the game screen's child visuals while it lives.
#pragma once
#include <cstdint>

#include "gamescreen/tooltips/PopupTooltip.h"
#include "graphics/Visual.h"

class CDiplomaticPopup : public CVisual, public CPopupTooltip {
public:
    /** Joins the human player's child visuals. */
    explicit CDiplomaticPopup(const char* picture);
    /** Leaves them. */
    ~CDiplomaticPopup() override;
    CDiplomaticPopup(const CDiplomaticPopup&) = delete;
    CDiplomaticPopup& operator=(const CDiplomaticPopup&) = delete;

    /** Shown and the picture's pixel under the point. */
    bool ContainsPoint(int32_t px, int32_t py) { return shown && HitTestPixel(px, py); }
    /** Each kind of proposal has its own; the base has none. */
    virtual const char* GetTooltip() { return nullptr; }
    bool PopupContainsPoint(int32_t px, int32_t py) override { return ContainsPoint(px, py); }
    const char* GetPopupTooltip() override { return GetTooltip(); }

    uint8_t shown = 1;
};
