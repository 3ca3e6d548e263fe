// The game timer and game clock: the one object that holds the clock's current date.
#pragma once
#include "engine/GameDate.h"

class CGameTimer {
public:
    CGameDate date;  // the clock's current date
};

/** The one timer; null while no timer exists. */
extern CGameTimer* GameTimer;

/** The clock's current date, or null while no timer exists. */
CGameDate* GetCurrentGameDate();
