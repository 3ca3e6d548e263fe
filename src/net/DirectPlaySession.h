// The multiplayer session: the players of a network game and the sending of event messages.
#pragma once
#include <cstdint>

class CKVEvent;
class CNetworkEvent;

inline constexpr int kSessionPlayerSlots = 32;

class CDirectPlaySession {
public:
    virtual ~CDirectPlaySession() = default;

    /** Hears the system broadcasts while a game runs; 3 ends the broadcast. */
    virtual int32_t HandleEvent(CKVEvent* event);

    /** Sends the first P bytes (the length rounded up to 4) to all players, guaranteed. */
    virtual bool SendData(uint16_t length, const uint8_t* message);
    /** The same to one player. */
    virtual bool SendDataTo(uint16_t length, const uint8_t* message, uint32_t player);

    /** Sends a network form to all players and counts it; may write traffic.csv once. */
    void SendEventToNetwork(CNetworkEvent* event);
    /** Sends a network form to one player and counts it; never writes traffic.csv. */
    void SendEventToNetworkTo(CNetworkEvent* event, uint32_t player);

    uint8_t inSession = 0;         // a session was created or joined
    uint8_t isHost = 0;
    int32_t localPlayerIndex = 0;  // gives the dynamic kind 4712 + index
    uint32_t localPlayerId = 0;    // the sender of every message
    int32_t playerCount = 0;
    /** The country each player slot leads; an unused slot holds 0xFFFFFFFF. */
    uint32_t slotCountries[kSessionPlayerSlots] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                   0xFFFFFFFF, 0xFFFFFFFF};
    /** Raw ticks since each player's last ping; the lag check counts them up. */
    uint32_t lagTicks[kSessionPlayerSlots] = {};
};

/** Created at start-up, also in single-player games; null while none exists. */
extern CDirectPlaySession* DirectPlaySession;
