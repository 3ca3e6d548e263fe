// The game's side of the network session. While no session exists it has nothing to send and
// nobody lags.
#pragma once
#include <cstdint>

class CNetworkEvent;

class CNetworkInterface {
public:
    explicit CNetworkInterface(int32_t mode);
    virtual ~CNetworkInterface();
    CNetworkInterface(const CNetworkInterface&) = delete;
    CNetworkInterface& operator=(const CNetworkInterface&) = delete;

    /** Deletes the session object. */
    void DestroySession();
    /** Hands a network form to the session's send to all players; the caller checked the session. */
    void SendEvent(CNetworkEvent* event);
    /** Hands a network form to the session's send to one player. */
    void SendToPlayer(CNetworkEvent* event, uint32_t player);
    /** A client whose game has started: the periodic check no longer reports ready nor sends the start. */
    void StopWaitingForStart();
};

/** The one network interface; null before start-up creates it and after shut-down. */
extern CNetworkInterface* NetworkInterface;

/** The scenario start waits for every player's ready report; the end stops waiting early. */
void NetBeginWaitingForPlayers();
void NetEndWaitingForPlayers();
/** One step of the start handshake while the players of a session get ready. */
bool NetPollReadiness();
/** Adds the milliseconds between the two times to every other player's lag; true when one lags. */
bool NetAddLag(uint32_t previousMs, uint32_t currentMs);
/** A ping to the session's first player: this machine's player slot, to the time server. */
void NetSendPing();
/** A ping from the player of that slot: its lag starts again from 0; a slot past the session's
 *  players changes nothing. */
void NetResetLag(uint32_t slot);

/** Creates the session object when none exists; always true. */
bool CreateNetworkSession();
void DeleteNetworkSession();
bool NetIsHost();
bool NetEnumerateConnections();
bool NetInitializeConnection(int32_t provider, uint32_t command, const char* address);
void NetSetSessionsFound(int32_t count);
int32_t NetGetSessionsFound();
int32_t NetEnumerateSessions();
bool NetHostSession(const char* playerName);
int32_t NetJoinSession(const char* playerName, int32_t index);
void NetResetPlayers();
bool NetRefreshPlayers();
bool NetDestroyPlayer(uint32_t playerId);
void NetSendCountryOfPlayer(uint32_t playerId);
void NetAnnounceLoadGame();
bool NetSendScenarioInfo(const char* name, uint32_t number);
void NetCloseSessionToNewPlayers();
void NetAssignControllerKinds();
