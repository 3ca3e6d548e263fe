// The game session: carries one game from its file into the running world and out again.
#pragma once
#include <string>
#include <cstdint>

#include "core/GameDate.h"

class CKVEvent;
class CVisual;

class CGameSession {
public:
    /** Not started; the fields cleared. */
    CGameSession() = default;
    /** Stores the name and starts the game at once. */
    CGameSession(const char* file, uint32_t creation);
    virtual ~CGameSession();
    CGameSession(const CGameSession&) = delete;
    CGameSession& operator=(const CGameSession&) = delete;

    /** Drops '+', '?' and '*'; 0 for an empty name. Names longer than the field are cut. */
    uint8_t SetGameFileName(const char* name);
    /** A plain name under scenarios\: no separators and no "..". */
    void RequestScenarioSwitch(const char* name, int32_t newHumanCountry, uint8_t keepUnits);
    bool SaveGame(const char* name);
    /** Writes the saved game to a path the safe way; a failure is logged and shown. */
    bool WriteGameFile(const char* path);
    /** False when the game file could not be read whole (startError says why): no game runs. */
    bool StartScenario();
    bool LoadDatabaseFiles(const char* file);
    bool EndGame();
    /** The game frame's last step: a pending save, then a pending load. False when a requested
     *  save failed (the earlier file kept, the player told) or a requested load started no game. */
    bool RunPendingFileRequest();

    /** Marks the game started (77) and ended (78); answers 0. */
    virtual int32_t HandleEvent(CKVEvent* event);

    uint8_t gameStarted = 0;  // set when the game-started event reaches the session
    uint32_t endOfGameRequest = 0;  // the game screen stores the human country's id to end the game
    uint8_t drawingSuppressed = 0;
    uint8_t gameEnded = 0;
    uint8_t holdClock = 0;    // while set the clock cannot be resumed
    /** The game set-up's flag for human players: their alliances do not mark spied members. */
    uint8_t humanPlayersFlag = 0;
    /** The set-up names a tutorial script; empty for "db\tutorial.csv". */
    uint8_t tutorialGame = 0;
    char tutorialScript[256] = {};

    uint32_t readyToken = 0;
    uint32_t creationWord = 0;
    char fileName[256] = {};
    uint8_t switchCountry = 0;
    int32_t newHumanCountry = 0;
    uint8_t keepUnits = 0;
    uint8_t startFlag = 0;
    uint8_t loadRequested = 0;
    uint8_t saveRequested = 0;
    uint8_t endConfirmed = 0;
    /** Why the last start read no game file (empty when it did). */
    std::string startError;
    /** Made by every start, drawn by the closing frame, deleted when the game ends. */
    CVisual* closingPicture = nullptr;
};

/** The one session; null while no game has been set up. */
extern CGameSession* GameSession;

/** The session module's game flag: set when a scenario starts, cleared when the game ends. */
extern uint8_t GameSetUp;

/** Tells of a save that failed: a debug-log error and a message box. */
void ReportSaveFailure(const char* path, const std::string& reason);

/** No network session, none joined, a session of one player, or this machine hosts it. */
bool IsHost();
/** The scenario header's tutorial flag. */
bool IsTutorialGame();
bool IsFrontEndActive();
/** A game is set up and the front end is not active. */
bool IsInGame();
/** The local player's number in the network session: the offset of this machine's dynamic kind. */
uint32_t LocalPlayerIndex();
/** A network interface exists and the session holds more than one player. */
bool IsMultiplayerGame();

/** The end date a new scenario takes from its start and end dates and the game-length option. */
CGameDate ComputeEndDate(const CGameDate& start, const CGameDate& end, int32_t option);
const CGameDate& GetStartDate();
const CGameDate& GetEndDate();
