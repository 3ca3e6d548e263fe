// The global game data: what the scenario and the databases set for the whole game.
#pragma once
#include "engine/GameDate.h"

class CGlobalData {
public:
    CGameDate startDate;  // the scenario's start date; the clock's ticks count from it
};

/** Built by a static initialiser; lives for the whole process. */
extern CGlobalData GlobalData;
