// A countdown in units of 70 timer ticks (about a second): message boxes, the pause display and
// the chat measure with it how long something has been shown. It draws nothing.
#pragma once
#include <cstdint>

#include "gamescreen/overlays/InfoElement.h"

class CInfoCountdown : public CInfoElement {
public:
    /** Expires 70 x units raw ticks from now; the text is copied (null: none). */
    CInfoCountdown(int32_t units, const char* text);
    ~CInfoCountdown() override;

    /** 1 once the raw tick count has reached the expiry; the event is not looked at. */
    int32_t HandleEvent(CKVEvent* event) override { return HasExpired(event); }
    int32_t HasExpired(const CKVEvent* event = nullptr) const;
    /** Whole units left, truncated towards zero: 0 or less once expired. */
    int32_t GetRemaining() const;

    char* text = nullptr;
    /** Raw timer tick. */
    int64_t expiry = 0;
};
