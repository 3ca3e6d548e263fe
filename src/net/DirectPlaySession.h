// The multiplayer session: the players of a network game and the sending of event messages.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/NetSession.h"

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
    uint32_t pings = 0;       // pings heard from the player in this session
    uint8_t chatRecipient = 0;  // the chat window's choice: this player hears the next chat line
};

inline constexpr int kStoredSessions = 8;
inline constexpr int kSessionGroups = 10;
inline constexpr uint32_t kCheckVersionWord = 60405;
inline constexpr int32_t kJoinFailed = 645;
/** The session flags once the game starts: keep-alive, no joining, no new players. */
inline constexpr uint32_t kSessionClosedFlags = 0x61;

/** A session found by the enumeration, as the join screen offers it. */
struct CFoundSession {
    plat::NetSessionDesc desc;
    bool selectable = false;  // same database check sum and version word
};

class CDirectPlaySession {
public:
    /** Opens no session; the peer is the platform's unless one is given. */
    explicit CDirectPlaySession(std::unique_ptr<plat::NetPeer> peer = nullptr);
    virtual ~CDirectPlaySession();
    CDirectPlaySession(const CDirectPlaySession&) = delete;
    CDirectPlaySession& operator=(const CDirectPlaySession&) = delete;

    bool EnumerateConnections();
    bool InitializeConnection(int32_t provider, uint32_t command, const char* address);
    int32_t EnumerateSessions();
    /** `joinKey`: what joiners must prove (a game with a password), empty for none. */
    bool HostSession(const char* playerName, const plat::NetJoinKey& joinKey = {});
    int32_t JoinSession(const char* playerName, int32_t index, const plat::NetJoinKey& joinKey = {});
    void CloseSession();
    bool DestroyPlayer(uint32_t playerId);
    void ResetPlayers();
    void ClearPlayerCountries();
    /** Every country back to its start-up controller; then the local slot's country is led here,
     *  every other slot's country from afar unless it is led here already. */
    void AssignControllerKinds();
    bool RefreshPlayers();
    void PollMessages();
    void ReceiveMessages();
    void RemovePlayerSlot(int32_t slot, bool resend);
    void CloseSessionToNewPlayers();

    void SendPlayerData(int32_t slot);
    /** The payload of a received player data message (the whole data block). */
    void ApplyPlayerData(const CKVEvent& event);
    void SendMyCountry();
    void SendCountryOfPlayer(uint32_t playerId);
    /** The host tells a joiner why its country choice was refused, in a chat line to it alone. */
    void RefuseCountry(const char* why, uint32_t playerId);
    void AnnounceLoadGame();
    bool SendScenarioInfo(const char* name, uint32_t number);
    bool PollReadiness();
    bool AddLag(uint32_t previousMs, uint32_t currentMs);
    /** A ping from the player of that slot: its lag starts again and its ping counts. */
    void ResetLag(uint32_t slot);
    /** The host holds its next game hour: some client that has not left has pinged for fewer
     *  than all but `hoursAhead` of the hours posted. Never while `hoursAhead` is 0. */
    bool NextHourWaitsForClients() const;
    /** The console's player groups 0..9: false outside them or when the peer refuses. */
    bool CreatePlayerGroup(const char* name, int32_t group);
    bool DestroyPlayerGroup(int32_t group);
    bool AddPlayerToGroup(uint32_t player, int32_t group);
    bool RemovePlayerFromGroup(uint32_t player, int32_t group);
    /** A chat line to the group's players, addressed to the sender's own number. */
    bool SendToGroup(const char* text, int32_t group);
    /** The slot holding that player, -1 none. */
    int32_t FindSlot(uint32_t playerId) const;
    /** A received event, built by the one intake; the game queues it. */
    virtual void Deliver(CKVEvent* event);
    /** A session message that goes to the other players only. */
    virtual void Send(CKVEvent* event);
    /** The same sent and executed here. */
    virtual void Broadcast(CKVEvent* event);

    /** Hears the system broadcasts while a game runs; 3 ends the broadcast. */
    virtual int32_t HandleEvent(CKVEvent* event);

    /** Sends the first P bytes (the length rounded up to 4) to all players, guaranteed. */
    virtual bool SendToAll(uint16_t length, const uint8_t* message);
    /** The same to one player. */
    virtual bool SendToPlayer(uint16_t length, const uint8_t* message, uint32_t player);
    /** The host's message with its place in the hour behind it: the padded message, then the mark's
     *  kind and value as two 32-bit words, through SendToAll. Kind 0, or a message too long for the
     *  two words, goes bare. */
    bool SendMarkedToAll(uint16_t length, const uint8_t* message, uint8_t kind, uint32_t mark);

    /** Sends a network form to all players and counts it; may write traffic.csv once. */
    void SendEventToNetwork(CNetworkEvent* event);
    /** Sends a network form to one player and counts it; never writes traffic.csv. */
    void SendEventToNetworkTo(CNetworkEvent* event, uint32_t player);

    int32_t sessionsFound = 0;
    CFoundSession sessions[kStoredSessions];
    uint32_t groups[kSessionGroups] = {};  // 0: no group at that index
    uint8_t waitingForPlayers = 0;
    uint8_t isOpen = 0;            // a session was created or joined
    uint8_t isHost = 0;
    plat::NetJoinResult lastJoin = plat::NetJoinResult::Joined;  // the session's answer to the last join
    uint32_t localPlayerId = 0;    // the sender of every message
    int32_t localSlot = 0;         // gives the dynamic kind 4712 + slot
    CPlayerSlot players[kSessionPlayerSlots];
    int32_t playerCount = 0;
    uint32_t providers = 0;
    int32_t lastResult = 0;
    plat::NetSessionDesc sessionDesc;
    std::unique_ptr<plat::NetPeer> directPlay;
    uint32_t databaseCheckSum = 0;  // dwUser1 of hosted and joined sessions
    uint32_t hostPlayerId = 0;      // known from the join
    bool gameRunning = false;       // leaves mark a slot instead of removing it
    bool readyReported = false;
    uint32_t lastReadyTick = 0;
    /** The host's game hours posted in this session, and how many of them its clients may leave
     *  unanswered; 0 (a windowed game, paced by the timer) holds no hour. */
    uint32_t hoursPosted = 0;
    uint32_t hoursAhead = 0;
    std::vector<std::string> texts;  // leave and join lines for the chat

private:
    void HandleSystemMessage(const plat::NetMessage& message);
    std::vector<uint8_t> padded;
};

/** The application's fixed id: sessions of other programs are never listed. */
extern const plat::NetGuid kApplicationGuid;

/** Created at start-up, also in single-player games; null while none exists. */
extern CDirectPlaySession* DirectPlaySession;

/** A received message's place in the host's hour (the two words behind the padded message, see
 *  SendMarkedToAll) onto its event; a kind or an announced count out of bounds is left out. */
void ReadHostMark(const uint8_t* message, uint32_t bytes, CKVEvent& event);
