// The client end of the lobby: asks the name server for channels and a channel's server, keeps one
// connection to that server with a reader thread (which runs every handler, in arrival order) and a
// writer thread (which sends the queued requests), and keeps a copy of the channel's users and
// games. The screen polls the replies and the last chat line; the client never calls it.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "net/lobby/GameProvider.h"
#include "net/lobby/LobbyFraming.h"
#include "net/lobby/LobbyMessages.h"
#include "platform/StreamSocket.h"
#include "platform/Thread.h"

namespace lobby {

class ClientLobby final : public CLobbyClientCalls {
public:
    static constexpr uint32_t kIdentityWaitMs = 10000;
    static constexpr uint32_t kDrainMs = 2000;  // the destructor's wait for the queued requests
    explicit ClientLobby(int maxMessageLength = kMaxMessageLength, CKNRegistry& registry = CKNRegistry::Process());
    ~ClientLobby() override;

    /** 0 success, 1 failure. */
    int GetChannelList(const std::string& host, uint16_t port, const std::string& game);
    std::vector<std::string> GetChannelNames();
    /** 0 joined; 1 no name server; 3 the exchange or the connection failed; else the name server's
     *  status. */
    int JoinChannel(const std::string& host, uint16_t port, const std::string& game, const std::string& channel);
    bool StartThreads();
    /** Waits for the service's identity; false after `timeoutMs`. */
    bool WaitForIdentity(uint32_t timeoutMs = kIdentityWaitMs);

    // Requests: each is sent only once the service gave the identity.
    void Login(const std::string& name);
    void SendChat(const std::string& text);
    void HostGame(const std::string& name, const std::string& info, uint32_t maxPlayers, const std::string& extra);
    void JoinGame(uint32_t gameId);
    void LeaveGame();
    void CloseGame();
    void LaunchGame();

    /** The oldest {code, value}; {-1, -1} when none waits. */
    std::pair<int32_t, int32_t> PopReply();
    /** The last chat line when one arrived since the last call. */
    bool TakeChatLine(std::string& line);
    std::string LaunchAddress();
    std::string UserName();
    bool ChannelJoined() const { return channelJoined.load(); }
    bool HasIdentity() { return !userIdentity.Id().IsNull(); }
    /** False once the connection broke (the reader ended). */
    bool Running() const { return running.load(); }
    bool WriterRunning() const { return writerRunning.load(); }
    /** The copy of users and games; hold `Lobby().mutex` around every use. */
    CGameProvider& Lobby() { return lobby; }

    // Handlers, on the reader thread.
    void OnStatus(uint32_t id, uint32_t status) override;
    void OnAssignIdentity(uint32_t serial) override;
    void OnGameAnnounced(uint32_t hostId, uint32_t gameId, const char* hostAddress, const char* name, const char* info,
                         uint32_t maxPlayers, const char* extraInfo) override;
    void OnGameClosed(uint32_t hostId) override;
    void OnPlayerJoined(uint32_t gameId, uint32_t userId) override;
    void OnPlayerLeft(uint32_t userId) override;
    void OnUserLeft(uint32_t userId) override;
    void OnUserJoined(const char* address, const char* name, uint32_t userId) override;
    void OnGameEvent(uint32_t kind, uint32_t value) override;
    void OnChatLine(const char* line) override;

private:
    void Post(std::vector<uint8_t> message);
    void Send(uint32_t id, MessageBuilder& builder);
    MessageBuilder Request(uint32_t id);
    void Reply(uint32_t code, uint32_t value);
    void ReadLoop();
    void WriteLoop();

    int maxMessageLength;
    plat::StreamSocket socket;
    CKNIdentity userIdentity;
    plat::Semaphore identityArrived;

    plat::Mutex replyMutex;  // the replies, the chat line, the user name, the launch address
    std::deque<std::pair<int32_t, int32_t>> replies;
    std::string lastChatLine;
    bool chatLineWaiting = false;
    std::string userName;
    std::string launchAddress;

    plat::Mutex queueMutex;
    std::deque<std::vector<uint8_t>> outgoing;  // an empty record ends the writer
    plat::Semaphore queued;
    std::atomic<bool> running{false};
    std::atomic<bool> writerRunning{false};
    plat::Thread reader;
    plat::Thread writer;

    CGameProvider lobby{0};
    std::vector<std::string> channelNames;
    std::atomic<bool> channelJoined{false};
    ChannelInfo channelInfo;
};

}  // namespace lobby
