// The base of the short-lived overlays above the game screen: an element ends at its expiry tick,
// at its deadline date or when its player's info is removed.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "graphics/Drawable.h"
#include "graphics/Screen.h"

class CInfoElement : public CDrawable, public CScreen {
public:
    explicit CInfoElement(const char* name);
    ~CInfoElement() override = default;

    /** 1 when the element is finished; the base never is. */
    int32_t HandleEvent(CKVEvent* event) override { (void)event; return 0; }
    /** The base draws nothing. */
    int32_t Draw(int32_t argument) override { (void)argument; return 0; }

    /** Timed from now: 70 game ticks per unit. */
    void SetLifetime(int32_t units);
    /** Its time, its date or the removal event has come. */
    bool IsFinished(const CKVEvent* event) const;

    int32_t expiry_tick = 0;
    uint8_t untimed = 1;
    /** 20 November 1971, hour 0. */
    CGameDate deadline{0, 19, 10, 1971};
};
