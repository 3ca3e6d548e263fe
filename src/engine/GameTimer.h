// The game timer and game clock: the one object that holds the clock's current date.
#pragma once
#include <cstdint>

#include "engine/GameDate.h"

class CGameTimer {
public:
    CGameDate date;            // the clock's current date
    int32_t ticksPerHour = 66;  // timer ticks per game hour at the current speed
};

/** The one timer; null while no timer exists. */
extern CGameTimer* GameTimer;

/** The clock's current date, or null while no timer exists. */
CGameDate* GetCurrentGameDate();
