// The game session: carries one game from its file into the running world and out again.
#pragma once
#include <cstdint>

class CKVEvent;

class CGameSession {
public:
    virtual ~CGameSession() = default;
    /** Marks the game started (77) and ended (78); answers 0. */
    virtual int32_t HandleEvent(CKVEvent* event);

    uint8_t gameStarted = 0;  // set when the game-started event reaches the session
    uint8_t gameEnded = 0;
    uint8_t holdClock = 0;    // while set the clock cannot be resumed
    /** The game set-up's flag for human players: their alliances do not mark spied members. */
    uint8_t humanPlayersFlag = 0;
    /** The set-up names a tutorial script; empty for "db\tutorial.csv". */
    uint8_t tutorialGame = 0;
    char tutorialScript[256] = {};
};

/** The one session; null while no game has been set up. */
extern CGameSession* GameSession;

/** The session module's game flag: set when a scenario starts, cleared when the game ends. */
extern uint8_t GameSetUp;

/** Single player, or the machine that hosts the multiplayer session. */
bool IsHost();
/** A game is set up and the front end is not active. */
bool IsInGame();
/** A network interface exists and the session holds more than one player. */
bool IsMultiplayerGame();
