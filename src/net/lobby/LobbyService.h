// The lobby service: a name server that lists a game's channels and names each channel's server,
// and one channel server per channel holding its users and games. Each connection has a user
// object of site 3334 on a reader thread and its own writer thread; every message to a client
// names the connection object (3333, 666).
#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/StreamSocket.h"
#include "platform/Thread.h"

namespace lobby {

struct LobbyServiceOptions {
    std::string bindAddress = "127.0.0.1";
    uint16_t nameServerPort = 0;  // 0: a free one
    std::string game = "Quorvane";
    std::vector<std::string> channels{"Lobby"};
    uint32_t maxGames = 0;           // per channel, 0: no limit
    uint32_t maxConnections = 64;    // per channel
    // Fault switches for tests.
    bool sendIdentity = true;          // false: message 14 never goes
    uint32_t closeAfterMessages = 0;   // a connection closes after this many received calls
    int64_t channelServerStatus = -1;  // 0 or more: request 1 is answered with this status
};

class LobbyService {
public:
    explicit LobbyService(LobbyServiceOptions options);
    ~LobbyService();
    LobbyService(const LobbyService&) = delete;
    LobbyService& operator=(const LobbyService&) = delete;

    /** Listens and starts the threads; false with the reason. */
    bool Start(std::string& error);
    void Stop();
    uint16_t NameServerPort() const { return nameServerPort; }
    /** A channel server's port, 0 for an unknown channel. */
    uint16_t ChannelPort(const std::string& channel) const;

    struct Channel;

private:
    void NameServerLoop();
    void AnswerNameServer(plat::StreamSocket& socket);

    LobbyServiceOptions options;
    plat::StreamSocket nameServer;
    plat::Thread nameServerThread;
    uint16_t nameServerPort = 0;
    std::vector<std::unique_ptr<Channel>> channels;
    bool started = false;
};

}  // namespace lobby
