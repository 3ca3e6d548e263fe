// The session layer under a network game: players of one session exchanging messages. Peers are
// always this build. The loopback fabric keeps hosts and joiners of one process in queues with a
// fixed order, so what a test sees is deterministic.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

inline constexpr uint32_t kNetAllPlayers = 0;         // the addressee "every other player"
inline constexpr uint32_t kNetSystemSender = 0;       // the sender of system messages
inline constexpr uint32_t kNetMaxMessage = 1u << 20;  // larger sends are refused
inline constexpr uint32_t kNetProviderTcp = 1u << 1;  // the only provider

inline constexpr uint32_t kSessionNewPlayersDisabled = 0x01;
inline constexpr uint32_t kSessionJoinDisabled = 0x20;
inline constexpr uint32_t kSessionKeepAlive = 0x40;

using NetGuid = std::array<uint8_t, 16>;

struct NetSessionDesc {
    uint32_t flags = 0;
    NetGuid instance{};     // set by the layer when the session is created
    NetGuid application{};
    uint32_t maxPlayers = 0;
    uint32_t currentPlayers = 0;
    std::string name;
    uint32_t user1 = 0;
    uint32_t user2 = 0;
};

enum class NetSystem : uint8_t { None, CreatePlayer, DestroyPlayer, CreateGroup, DestroyGroup, SessionLost };

/** A received message: data {from, to, bytes}, or a system message (from 0) about a player or group. */
struct NetMessage {
    uint32_t from = 0;
    uint32_t to = 0;
    std::vector<uint8_t> bytes;
    NetSystem system = NetSystem::None;
    uint32_t playerId = 0;  // the player or group a system message is about
    std::string name;       // its short name
};

struct NetPlayerInfo {
    uint32_t id = 0;
    std::string name;
    bool local = false;
};

enum class NetJoinResult : uint8_t { Joined, NoSuchSession, Closed, Full, NotConnected, Refused };

/** The secret of a session with a password: a key the host and a joiner derive from it; empty for none.
 *  It never travels: a joiner answers the host's nonce with NetJoinAuthenticator under it. */
using NetJoinKey = std::vector<uint8_t>;
using NetJoinNonce = std::array<uint8_t, 16>;
using NetJoinMac = std::array<uint8_t, 32>;
/** HMAC-SHA256 under `key` of the session's instance followed by the host's nonce. */
NetJoinMac NetJoinAuthenticator(const NetJoinKey& key, const NetGuid& instance, const NetJoinNonce& nonce);
/** A fresh random nonce (all zero only when the system has no randomness). */
NetJoinNonce NewNetJoinNonce();
/** Constant-time equality of two authenticators. */
bool NetJoinMacsEqual(const NetJoinMac& a, const NetJoinMac& b);

/** One machine's end of a session. */
class NetPeer {
public:
    virtual ~NetPeer() = default;
    /** The providers this build offers (bits). */
    virtual uint32_t Providers() const { return kNetProviderTcp; }
    /** Sets the address to look for sessions at; empty searches the local network. */
    virtual bool InitializeConnection(const std::string& address) = 0;
    /** Non-blocking: the sessions known so far, closed ones included. */
    virtual std::vector<NetSessionDesc> EnumerateSessions(const NetGuid& application) = 0;
    virtual bool Host(const NetSessionDesc& desc) = 0;
    /** Joins; a session with a key refuses a joiner whose key differs, before it has any player. */
    virtual NetJoinResult Join(const NetGuid& instance, const NetJoinKey& key = {}) = 0;
    /** The key joins must prove, for the session this peer hosts next or hosts now; empty: none. */
    virtual void SetJoinKey(const NetJoinKey& key) = 0;
    /** A player of this machine; its id comes from the host. */
    virtual bool CreatePlayer(const std::string& name, uint32_t& id) = 0;
    /** The host may destroy any player (a kick); others only their own. */
    virtual bool DestroyPlayer(uint32_t id) = 0;
    /** The session's players, this machine's first when both kinds are asked for. */
    virtual std::vector<NetPlayerInfo> EnumeratePlayers(bool local, bool remote) = 0;
    /** Reliable, ordered per sender, never echoed; to = kNetAllPlayers or a player id. */
    virtual bool Send(uint32_t from, uint32_t to, const uint8_t* data, uint32_t size) = 0;
    /** The next message, false when none waits. */
    virtual bool Receive(NetMessage& message) = 0;
    /** Blocks until a message waits or `timeoutMs` passed; true when one waits. A layer without a
     *  signal of its own sleeps a millisecond and lets the caller look. */
    virtual bool WaitForMessage(uint32_t timeoutMs);
    virtual bool GetSessionDesc(NetSessionDesc& desc) = 0;
    virtual bool SetSessionDesc(const NetSessionDesc& desc) = 0;
    virtual bool CreateGroup(const std::string& name, uint32_t& id) = 0;
    virtual bool AddPlayerToGroup(uint32_t group, uint32_t player) = 0;
    virtual bool RemovePlayerFromGroup(uint32_t group, uint32_t player) = 0;
    virtual bool DestroyGroup(uint32_t group) = 0;
    virtual void Close() = 0;
    /** The port a TCP host listens on once hosting, 0 for other layers. */
    virtual uint16_t BoundPort() const { return 0; }
};

class LoopbackFabric;

/** The fabric every peer of this process joins unless a test gives its own. */
LoopbackFabric& DefaultLoopbackFabric();
/** A peer on a fabric. */
std::unique_ptr<NetPeer> CreateLoopbackPeer(LoopbackFabric& fabric);
/** A new fabric, for a test. */
std::shared_ptr<LoopbackFabric> CreateLoopbackFabric();
inline constexpr uint16_t kNetDefaultPort = 47811;  // TCP for the session, UDP for discovery

/** The TCP provider: a star in which the host listens, relays and decides every id. */
struct TcpOptions {
    uint16_t port = kNetDefaultPort;  // hosting: 0 takes any free port; joining: where to ask
    uint32_t heartbeatMs = 1000;      // the host's heartbeat
    uint32_t hostSilenceMs = 10000;   // a client loses the session after this long without one
    uint32_t waitMs = 5000;           // bound of every wait on the host's answer
    uint32_t joinMs = 10000;          // the host closes a connection that has not joined by then, and
                                      // one that leaves a frame half sent this long
    uint32_t unjoinedPerAddress = 4;  // the host keeps no more unjoined connections from one address
};
std::unique_ptr<NetPeer> CreateTcpPeer(const TcpOptions& options = {});

/** Refuses every address outside 127.0.0.0/8; on in tests and CI. Off only when the environment has
    QV_NET_LAN=1 and no CI. */
void SetNetLoopbackOnly(bool on);
bool NetLoopbackOnly();
/** Whether a peer at this IPv4 address (host byte order) may be reached or heard under that rule. */
bool NetAddressAllowed(uint32_t ipv4);

/** The port the game's sessions host on and ask at (0 when hosting takes any free port). */
void SetNetGamePort(uint16_t port);
uint16_t NetGamePort();
/** The peer a game session uses: TCP on the game's port. Tests give their sessions fabric peers. */
std::unique_ptr<NetPeer> CreateNetPeer();

}  // namespace plat
