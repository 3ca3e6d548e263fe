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

    /** The boot-up step while the players of a session get ready. */
    void StepBootup(int32_t mode);
    /** Adds the ticks since the last clock step to every other player's lag; true when one lags. */
    bool UpdateLag(int32_t lastRawTicks, int32_t rawTicks);
    /** Deletes the session object. */
    void DestroySession();
    /** Hands a network form to the session's send to all players; the caller checked the session. */
    void SendEvent(CNetworkEvent* event);
    /** Hands a network form to the session's send to one player. */
    void SendToPlayer(CNetworkEvent* event, uint32_t player);
    /** A ping from the player of that index: its lag starts again from 0; an index past the
     *  session's players changes nothing. */
    void PingReceived(uint32_t playerIndex);
};

/** The one network interface; null before start-up creates it and after shut-down. */
extern CNetworkInterface* NetworkInterface;
