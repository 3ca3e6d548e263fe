// The human player's country: its pause stops the counting of game ticks.
#pragma once
#include <atomic>
#include <cstdint>

#include "country/Country.h"

class CHumanCountry : public CCountry {
public:
    using CCountry::CCountry;

    /** Read by the timer thread, so an atomic. */
    bool IsPaused() const { return pauseCount.load(std::memory_order_relaxed) > 0; }

    std::atomic<int32_t> pauseCount{0};  // a counted pause
    uint8_t pauseDialogShowing = 0;      // while set, CGameTimer::Resume does nothing
    /** Map layers shown; saved with the player's map settings. Bit 0x10: construction orders. */
    uint32_t map_layer_mask = 0;
};

/** Null when there is no human player. */
extern CHumanCountry* HumanCountry;
