// The global game data: what the scenario and the databases set for the whole game.
#pragma once
#include <cstdint>

#include "engine/GameDate.h"

class CKVEvent;

class CGlobalData {
public:
    /** Broadcast events once the game has started; the result is not used. */
    int32_t HandleEvent(CKVEvent* event);

    CGameDate startDate;  // the scenario's start date; the clock's ticks count from it
};

/** Built by a static initialiser; lives for the whole process. */
extern CGlobalData GlobalData;
