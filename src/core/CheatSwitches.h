// The console's cheat switches: one block that every game start clears, and the two overlay
// switches that outlive a game. Lower layers read them, so they live here.
#pragma once
#include <cstdint>

inline constexpr int kCheatBlockSize = 11;
/** noFog, fullControl, noLimit, (spare), noRevolts, noWar, (saved with the game data), freedom,
 *  viewTech, handsOff, acceptAll: each 0 or 1. */
extern uint8_t CheatSwitches[kCheatBlockSize];

inline uint8_t& cheatNoFog = CheatSwitches[0];
inline uint8_t& cheatFullControl = CheatSwitches[1];
inline uint8_t& cheatNoLimit = CheatSwitches[2];
inline uint8_t& cheatNoRevolts = CheatSwitches[4];
inline uint8_t& cheatNoWar = CheatSwitches[5];
inline uint8_t& cheatFreedom = CheatSwitches[7];
inline uint8_t& cheatViewTech = CheatSwitches[8];
inline uint8_t& cheatHandsOff = CheatSwitches[9];
inline uint8_t& cheatAcceptAll = CheatSwitches[10];

/** Kept across games. */
extern uint8_t cheatShowId;
extern uint8_t cheatShowXY;
/** db\misc.txt's mod number 48 equal to 1.0: the cheat commands work in a network game too. */
extern uint8_t cheatsInMultiplayer;
/** Whether the cheat commands work: always alone, in a network game only with cheatsInMultiplayer. */
bool CheatsAllowed(bool networkGame);

/** The whole block to 0: the database loading and every game start call it. */
void ResetCheatSwitches();
