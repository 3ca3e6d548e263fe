// The multiplayer session: the players of a network game and the sending of event messages.
#pragma once
#include <cstdint>
#include <string>

class CKVEvent;
class CNetworkEvent;

inline constexpr int kSessionPlayerSlots = 32;

/** One player of the session's table. */
struct CPlayerSlot {
    uint32_t playerId = 0;
    uint32_t playerWord = 0;  // carried in the player data; 0 for slots the host's enumeration added
    std::string name;         // the player's short name
    uint32_t playerFlags = 0;
    int32_t country = -1;     // the country the player leads, -1 none
    uint8_t left = 0;         // left during a running game
    uint8_t ready = 0;
    uint32_t readyValue = 0;
    uint8_t started = 0;
    uint8_t valid = 0;
    uint32_t lagMs = 0;       // milliseconds since the player's last ping
};

class CDirectPlaySession {
public:
    virtual ~CDirectPlaySession() = default;

    /** Hears the system broadcasts while a game runs; 3 ends the broadcast. */
    virtual int32_t HandleEvent(CKVEvent* event);

    /** Sends the first P bytes (the length rounded up to 4) to all players, guaranteed. */
    virtual bool SendToAll(uint16_t length, const uint8_t* message);
    /** The same to one player. */
    virtual bool SendToPlayer(uint16_t length, const uint8_t* message, uint32_t player);

    /** Sends a network form to all players and counts it; may write traffic.csv once. */
    void SendEventToNetwork(CNetworkEvent* event);
    /** Sends a network form to one player and counts it; never writes traffic.csv. */
    void SendEventToNetworkTo(CNetworkEvent* event, uint32_t player);

    uint8_t isOpen = 0;            // a session was created or joined
    uint8_t isHost = 0;
    uint32_t localPlayerId = 0;    // the sender of every message
    int32_t localSlot = 0;         // gives the dynamic kind 4712 + slot
    CPlayerSlot players[kSessionPlayerSlots];
    int32_t playerCount = 0;
};

/** Created at start-up, also in single-player games; null while none exists. */
extern CDirectPlaySession* DirectPlaySession;
