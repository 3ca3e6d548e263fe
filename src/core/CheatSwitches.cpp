// The console's cheat switches.
#include "core/CheatSwitches.h"

#include <cstring>

uint8_t CheatSwitches[kCheatBlockSize] = {};
uint8_t cheatShowId = 0;
uint8_t cheatShowXY = 0;
uint8_t cheatsInMultiplayer = 0;

// Only the block is cleared; the three bytes defined outside it keep their values from one game to
// the next.
void ResetCheatSwitches() { std::memset(CheatSwitches, 0, sizeof CheatSwitches); }

bool CheatsAllowed(bool networkGame) { return !networkGame || cheatsInMultiplayer != 0; }
