// The dated CSV logs sit below the game clock: the clock installs its date when the program starts.
#pragma once

struct CGameDate;
/** The date that starts each line of the dated CSV logs and of the history log. Null, or a null date: no date. */
extern CGameDate* (*LogClockDate)();
