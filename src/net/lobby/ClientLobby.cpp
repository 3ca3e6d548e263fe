/*
 * Runs a client's connection to a lobby channel on two threads. Requests are built on the caller's
 * thread, queued as finished records and sent by the writer; the reader receives frames and
 * dispatches them to the On handlers, which update the copy of users and games and queue replies
 * for the screen to poll. The order is JoinChannel, StartThreads, WaitForIdentity, then requests.
 * Replies, outgoing records and the lobby copy each have their own mutex, and no method here holds
 * two of them at once, so the threads can't deadlock on them.
 */
#include "net/lobby/ClientLobby.h"

namespace lobby {

ClientLobby::ClientLobby(int maxLength, CKNRegistry& registry)
    : CLobbyClientCalls(registry), maxMessageLength(maxLength), userIdentity(registry)
{
}

ClientLobby::~ClientLobby()
{
    // What is queued goes first (a launch, a farewell line), for a while at most; then the reader's
    // receive fails and it ends.
    {
        plat::MutexLock lock(queueMutex);
        outgoing.emplace_back();
    }
    queued.Post();
    writer.JoinFor(kDrainMs);
    socket.Shutdown();
    // Both threads use the socket, so they are joined before it is closed.
    reader.Join();
    writer.Join();
    socket.Close();
    // Unregistered only after the reader has ended, since it dispatches through the registry until
    // then.
    userIdentity.Unregister();
    Unregister();
}

int ClientLobby::GetChannelList(const std::string& host, uint16_t port, const std::string& game)
{
    std::vector<std::string> names;
    // The exchange fills a local list, so replyMutex is not held while the network is slow. A
    // failed request still replaces the stored names, with whatever arrived before the failure.
    int result = RequestChannelList(host, port, game, names);
    plat::MutexLock lock(replyMutex);
    channelNames = std::move(names);
    return result;
}

std::vector<std::string> ClientLobby::GetChannelNames()
{
    plat::MutexLock lock(replyMutex);
    return channelNames;
}

int ClientLobby::JoinChannel(const std::string& host, uint16_t port, const std::string& game, const std::string& channel)
{
    ChannelInfo info = RequestChannelServer(host, port, game, channel);
    if (info.status != 0)
        return int(info.status);
    Register(kConnectionId.site, kConnectionId.serial);
    // The port arrives as a 32-bit word and is checked before the cast to 16 bits: 65616 would
    // otherwise turn into port 80.
    if (info.port == 0 || info.port > 65535 || socket.Connect(info.ip, uint16_t(info.port)) != 1)
        return 3;
    channelInfo = info;
    channelJoined = true;
    return 0;
}

bool ClientLobby::StartThreads()
{
    if (!socket.IsOpen())
        return false;
    // Set before the reader starts, because ReadLoop tests it first and would end at once.
    running = true;
    if (!reader.Start([this] { ReadLoop(); }))
        return false;
    // Set before the start as well: a writer that ends quickly clears the flag, and setting it
    // afterwards would hide that.
    writerRunning = true;
    if (!writer.Start([this] {
            WriteLoop();
            writerRunning = false;
        })) {
        writerRunning = false;
        return false;
    }
    return true;
}

// A successful wait uses up the one post made by OnAssignIdentity, so a second call waits for
// another one. HasIdentity can be asked repeatedly.
bool ClientLobby::WaitForIdentity(uint32_t timeoutMs) { return identityArrived.Wait(int32_t(timeoutMs)); }

MessageBuilder ClientLobby::Request(uint32_t id)
{
    KNId me = userIdentity.Id();
    return MessageBuilder(me, me, id);
}

// A request dropped for want of an identity is not kept for later, and the caller isn't told.
void ClientLobby::Send(uint32_t, MessageBuilder& builder)
{
    // Nothing goes before the service gave the identity: the request would name nobody.
    if (userIdentity.Id().IsNull())
        return;
    Post(builder.Finish());
}

void ClientLobby::Login(const std::string& name)
{
    {
        // The name is stored even if the request is then dropped; SendChat reads it for its
        // prefix.
        plat::MutexLock lock(replyMutex);
        userName = name;
    }
    auto m = Request(kMsgLogin);
    Send(kMsgLogin, m.Text(name));
}

void ClientLobby::SendChat(const std::string& text)
{
    auto m = Request(kMsgChat);
    // The sender composes the whole line: user Ann with the text hi sends "<Ann>: hi".
    Send(kMsgChat, m.Text("<" + UserName() + ">: " + text));
}

void ClientLobby::HostGame(const std::string& name, const std::string& info, uint32_t maxPlayers,
                           const std::string& extra)
{
    auto m = Request(kMsgHostGame);
    Send(kMsgHostGame, m.Text(name).Text(info).Word(maxPlayers).Text(extra));
}

void ClientLobby::JoinGame(uint32_t gameId)
{
    auto m = Request(kMsgJoinGame);
    Send(kMsgJoinGame, m.Word(gameId));
}

void ClientLobby::LeaveGame()
{
    auto m = Request(kMsgLeaveGame);
    Send(kMsgLeaveGame, m);
}

void ClientLobby::CloseGame()
{
    auto m = Request(kMsgCloseGame);
    Send(kMsgCloseGame, m);
}

void ClientLobby::LaunchGame()
{
    auto m = Request(kMsgLaunchGame);
    Send(kMsgLaunchGame, m);
}

std::pair<int32_t, int32_t> ClientLobby::PopReply()
{
    plat::MutexLock lock(replyMutex);
    if (replies.empty())
        return {-1, -1};
    auto r = replies.front();
    replies.pop_front();
    return r;
}

// Only one line is held, so a new one replaces a line not yet taken.
bool ClientLobby::TakeChatLine(std::string& line)
{
    plat::MutexLock lock(replyMutex);
    if (!chatLineWaiting)
        return false;
    chatLineWaiting = false;
    line = lastChatLine;
    return true;
}

std::string ClientLobby::LaunchAddress()
{
    plat::MutexLock lock(replyMutex);
    return launchAddress;
}

std::string ClientLobby::UserName()
{
    plat::MutexLock lock(replyMutex);
    return userName;
}

// The record is in the queue before the post, so the writer finds it when it wakes.
void ClientLobby::Post(std::vector<uint8_t> message)
{
    {
        plat::MutexLock lock(queueMutex);
        outgoing.push_back(std::move(message));
    }
    queued.Post();
}

// The code tells the screen what happened: 1 game announced, 3 player joined, 7 game closed, 19
// user left, 20 user joined, 21 game event. OnStatus passes on the id it received.
void ClientLobby::Reply(uint32_t code, uint32_t value)
{
    plat::MutexLock lock(replyMutex);
    replies.emplace_back(int32_t(code), int32_t(value));
}

void ClientLobby::ReadLoop()
{
    while (running.load()) {
        std::vector<uint8_t> frame;
        // This failure is also how the destructor ends the loop, by shutting the socket down.
        if (ReceiveFrame(socket, frame, maxMessageLength) < 0)
            break;
        DispatchMessage(Registry(), frame.data(), frame.size());
    }
    running = false;
    {
        plat::MutexLock lock(queueMutex);
        // The writer may be blocked on the semaphore and tests running only between records;
        // without this empty record it would sleep on after the connection broke.
        outgoing.emplace_back();
    }
    queued.Post();
}

void ClientLobby::WriteLoop()
{
    while (running.load()) {
        queued.Wait();
        std::vector<uint8_t> record;
        {
            plat::MutexLock lock(queueMutex);
            if (outgoing.empty())
                continue;
            // Moved out under the lock and sent after it, so Post never waits for the network.
            record = std::move(outgoing.front());
            outgoing.pop_front();
        }
        if (record.empty())
            return;
        if (SendFrame(socket, record.data(), int(record.size())) < 0)
            return;  // later requests stay queued
    }
}

void ClientLobby::OnStatus(uint32_t id, uint32_t status) { Reply(id, status); }

void ClientLobby::OnAssignIdentity(uint32_t serial)
{
    // Registered before the post, so a thread released from WaitForIdentity finds the identity in
    // place.
    userIdentity.Register(kUserSite, serial);
    identityArrived.Post();
}

void ClientLobby::OnGameAnnounced(uint32_t hostId, uint32_t gameId, const char* hostAddress, const char* name,
                                  const char* info, uint32_t maxPlayers, const char* extraInfo)
{
    uint32_t result;
    {
        plat::MutexLock lock(lobby.mutex);
        (void)hostAddress;  // the host's record, from its UserJoined, has it already
        // An unknown host gives a null user and the code kNoUser, which the screen sees as {1,
        // 14}.
        result = lobby.CreateGameWithId(lobby.FindUser(hostId), name, info, maxPlayers, gameId, extraInfo);
    }
    Reply(1, result);
}

void ClientLobby::OnGameClosed(uint32_t hostId)
{
    uint32_t result;
    {
        plat::MutexLock lock(lobby.mutex);
        result = lobby.CloseGame(lobby.FindUser(hostId));
    }
    Reply(7, result);
}

void ClientLobby::OnPlayerJoined(uint32_t gameId, uint32_t userId)
{
    uint32_t result;
    {
        plat::MutexLock lock(lobby.mutex);
        result = lobby.JoinGame(gameId, lobby.FindUser(userId));
    }
    Reply(3, result);
}

void ClientLobby::OnPlayerLeft(uint32_t userId)
{
    plat::MutexLock lock(lobby.mutex);
    CLobbyUser* user = lobby.FindUser(userId);
    // LeaveGame refuses a host and changes nothing, so a host who leaves closes the game for all
    // its players. An unknown user falls through both without effect.
    if (lobby.LeaveGame(user) == kUserHostsGame)
        lobby.CloseGame(user);
}

void ClientLobby::OnUserLeft(uint32_t userId)
{
    {
        plat::MutexLock lock(lobby.mutex);
        lobby.RemoveUser(lobby.FindUser(userId));
    }
    Reply(19, 0);
}

void ClientLobby::OnUserJoined(const char* address, const char* name, uint32_t userId)
{
    {
        plat::MutexLock lock(lobby.mutex);
        lobby.AddUserWithId(name, address, userId);
    }
    Reply(20, 0);
}

void ClientLobby::OnGameEvent(uint32_t kind, uint32_t value)
{
    if (kind == kGameLaunched) {
        std::string address;
        {
            plat::MutexLock lock(lobby.mutex);
            // The address is copied while the lock is held. For an id not in the copy, GameById
            // adds a game whose host address is "Invalid ip".
            address = lobby.GameById(value).host.address;
        }
        plat::MutexLock lock(replyMutex);
        launchAddress = address;
    }
    // Queued after the address is stored, so a screen that sees a launch can read LaunchAddress at
    // once.
    Reply(21, kind);
}

void ClientLobby::OnChatLine(const char* line)
{
    plat::MutexLock lock(replyMutex);
    lastChatLine = line;
    chatLineWaiting = true;
}

}  // namespace lobby
