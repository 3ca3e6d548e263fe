// The game session: carries one game from its file into the running world and out again.
#pragma once
#include <cstdint>

class CGameSession {
public:
    uint8_t gameStarted = 0;  // set when the game-started event reaches the session
};

/** The one session; null while no game has been set up. */
extern CGameSession* GameSession;

/** True without a network session or when it is not joined; else the session's host flag. */
bool IsHost();
