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
/** A ping from the player of that slot: its lag starts again from 0; a slot past the session's
 *  players changes nothing. */
void NetResetLag(uint32_t slot);
