// The game session: carries one game from its file into the running world and out again.
#pragma once
#include <cstdint>

class CGameSession {
public:
    uint8_t gameStarted = 0;  // set when the game-started event reaches the session
    uint32_t endOfGameRequest = 0;  // the game screen stores the human country's id to end the game
    uint8_t drawingSuppressed = 0;
};

/** The one session; null while no game has been set up. */
extern CGameSession* GameSession;
