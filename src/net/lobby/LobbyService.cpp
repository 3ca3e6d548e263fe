/*
 * Runs the lobby: a name server that tells clients where a channel listens, and for each channel a
 * listener with its own provider, registry and connections. A connection has a reader thread,
 * which turns frames into ServiceUser calls, and a writer thread, which sends what was queued.
 * Handlers change the provider under its mutex, queue the news to the clients concerned and then
 * queue the reply to the asker. Locks nest in one order: the provider's mutex, connectionsMutex,
 * then a connection's queueMutex. Start opens the listeners before it starts a thread, and Stop
 * joins the threads before it frees the channels.
 */
#include "net/lobby/LobbyService.h"

#include <deque>

#include "net/lobby/GameProvider.h"
#include "net/lobby/LobbyFraming.h"
#include "net/lobby/LobbyMessages.h"

namespace lobby {

namespace {
constexpr uint32_t kNameServerWaitMs = 2000;  // a name-server peer that stalls longer is dropped
constexpr uint32_t kNameServerGameUnknown = 4;
constexpr uint32_t kNameServerChannelUnknown = 5;

std::vector<uint8_t> ToClient(MessageBuilder& m) { return m.Finish(); }
// Calls to a client name kConnectionId as caller and target alike; the queue they are posted to
// decides which client gets them.
MessageBuilder Note(uint32_t id) { return MessageBuilder(kConnectionId, kConnectionId, id); }
}  // namespace

struct Connection;

/** One connected client's user object: the requests of Part of the protocol applied to the channel. */
class ServiceUser final : public CLobbyServiceCalls {
public:
    ServiceUser(LobbyService::Channel& channel, Connection& connection);
    ~ServiceUser() override;
    void Greet();
    void HostGame(const char* name, const char* info, uint32_t maxPlayers, const char* extraInfo) override;
    void JoinGame(uint32_t gameId) override;
    void LeaveGame() override;
    void CloseGame() override;
    void LaunchGame() override;
    void Login(const char* name) override;
    void Chat(const char* line) override;
    void Leave();

private:
    void SendLists();
    void ToAll(std::vector<uint8_t> message);
    void ToPlayers(uint32_t gameId, std::vector<uint8_t> message);
    void ToSelf(std::vector<uint8_t> message);

    LobbyService::Channel& channel;
    Connection& connection;
    CLobbyUser* user = nullptr;  // in the channel's provider, after a login
};

// The reader thread runs Serve and the handlers, while any connection's reader may post to the
// queue here. The object is freed by Channel::Sweep after the reader has been joined, and Serve
// joins the writer before it ends.
struct Connection {
    std::unique_ptr<plat::StreamSocket> socket;
    std::unique_ptr<ServiceUser> user;
    plat::Mutex queueMutex;
    std::deque<std::vector<uint8_t>> outgoing;  // an empty record ends the writer
    plat::Semaphore queued;
    plat::Thread reader;
    plat::Thread writer;
    bool gone = false;  // under the channel's connection mutex
    // Set last by Serve, or by AcceptLoop when the reader did not start; tells Sweep that the
    // connection can be joined and freed.
    std::atomic<bool> finished{false};
    // The same pointer as the ServiceUser's own, kept here so that ToPlayers can match a game's
    // players to connections.
    CLobbyUser* loggedIn = nullptr;  // under the provider's mutex

    void Post(std::vector<uint8_t> message)
    {
        {
            plat::MutexLock lock(queueMutex);
            outgoing.push_back(std::move(message));
        }
        // Posted after the record is in the queue, once per record, so a woken writer finds one.
        queued.Post();
    }
    void WriteLoop()
    {
        for (;;) {
            queued.Wait();
            std::vector<uint8_t> record;
            {
                plat::MutexLock lock(queueMutex);
                if (outgoing.empty())
                    continue;
                // The record is taken out under the lock but sent after it is released, so a slow
                // peer does not block the threads that post.
                record = std::move(outgoing.front());
                outgoing.pop_front();
            }
            // The end record is queued like the others, so messages ahead of it are sent first. A
            // failed send ends the writer too, and what is still queued is dropped.
            if (record.empty() || SendFrame(*socket, record.data(), int(record.size())) < 0)
                return;
        }
    }
};

// The connections are declared last and so destroyed first, while the registry and the provider
// that their users refer to still exist.
struct LobbyService::Channel {
    std::string name;
    const LobbyServiceOptions* options = nullptr;
    plat::StreamSocket listener;
    plat::Thread acceptThread;
    CGameProvider provider;
    CKNRegistry registry;
    plat::Mutex connectionsMutex;
    std::list<std::unique_ptr<Connection>> connections;

    explicit Channel(uint32_t maxGames) : provider(maxGames) {}

    void AcceptLoop()
    {
        for (;;) {
            // Accept returns null once Stop has shut the listener down, which ends this thread.
            std::unique_ptr<plat::StreamSocket> socket = listener.Accept();
            if (!socket)
                return;
            // Ended connections are freed here, when the next client arrives, and before the count
            // below, so that they do not use up places under maxConnections.
            Sweep(false);
            auto connection = std::make_unique<Connection>();
            connection->socket = std::move(socket);
            // The plain pointer stays good after the move into the list: entries are removed by
            // Sweep alone, which runs on this thread or in Stop after this thread was joined.
            Connection* c = connection.get();
            {
                plat::MutexLock lock(connectionsMutex);
                if (connections.size() >= options->maxConnections)
                    continue;  // closed as it goes
                connections.push_back(std::move(connection));
            }
            if (!c->reader.Start([this, c] { Serve(*c); }))
                c->finished = true;
        }
    }

    /** Joins and frees the connections that ended (all of them, shut down first, when `all`). */
    void Sweep(bool all)
    {
        // Connections are moved out under the lock and joined after it. An ending Serve takes
        // connectionsMutex itself, in Leave's broadcasts and to set gone, so joining with the lock
        // held would deadlock.
        std::list<std::unique_ptr<Connection>> done;
        {
            plat::MutexLock lock(connectionsMutex);
            for (auto it = connections.begin(); it != connections.end();) {
                // The shutdown makes the reader's ReceiveFrame fail, so that the join below can
                // return.
                if (all)
                    (*it)->socket->Shutdown();
                if (all || (*it)->finished.load()) {
                    done.push_back(std::move(*it));
                    it = connections.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& c : done)
            c->reader.Join();
    }

    // The life of one connection, on its reader thread: create the user object, start the writer,
    // greet, handle frames until one cannot be received, then take everything down in a fixed
    // order.
    void Serve(Connection& c)
    {
        c.user = std::make_unique<ServiceUser>(*this, c);
        if (!c.writer.Start([&c] { c.WriteLoop(); })) {
            c.finished = true;
            return;
        }
        c.user->Greet();
        KNId own = c.user->Id();
        uint32_t received = 0;
        for (;;) {
            std::vector<uint8_t> frame;
            if (ReceiveFrame(*c.socket, frame, kMaxMessageLength) < 0)
                break;  // closed, broken, or a frame over the limit
            // A frame shorter than a header, one for another target and one DispatchTo refuses are
            // all dropped without an answer, and the connection stays open.
            KNId target;
            uint32_t id = 0;
            // A call may only name this connection's own user object.
            if (ReadHeader(frame.data(), frame.size(), target, id) && target == own)
                DispatchTo(c.user.get(), frame.data(), frame.size());
            // Zero means no limit. With 3, the third frame is still handled and then the loop
            // ends; dropped frames count as well.
            if (options->closeAfterMessages && ++received >= options->closeAfterMessages)
                break;
        }
        // Leave comes first, so the others hear of it while the user still exists. Setting gone
        // under connectionsMutex then stops further broadcasts to this queue, which makes the
        // empty record below the last one.
        c.user->Leave();
        {
            plat::MutexLock lock(connectionsMutex);
            c.gone = true;
        }
        c.Post({});
        c.writer.Join();
        // Shut down after the writer has ended, so that queued messages had their chance to go
        // out.
        c.socket->Shutdown();
        c.user.reset();
        // Set last, so that a Sweep which sees it joins a thread with nothing left to do and does
        // not hold up AcceptLoop.
        c.finished = true;
    }
};

ServiceUser::ServiceUser(LobbyService::Channel& ch, Connection& conn)
    : CLobbyServiceCalls(ch.registry), channel(ch), connection(conn)
{
    // Start sets the registry's counter to {kUserSite, 0}, so a channel's first user object
    // becomes {3334, 1}.
    AssignNewId();
}

// Leaves the registry while the object is still a whole ServiceUser. The base destructor calls
// Unregister again, which then finds a null id and does nothing.
ServiceUser::~ServiceUser() { Unregister(); }

// Queues the client's serial first, if the options ask for it, since calls naming another target
// are dropped, and then the present users and games.
void ServiceUser::Greet()
{
    if (channel.options->sendIdentity) {
        auto m = Note(kMsgAssignIdentity);
        ToSelf(ToClient(m.Word(Id().serial)));
    }
    // Held over the whole list: logins, games and departures are broadcast under this mutex too,
    // so a change falls either before the list or after it.
    plat::MutexLock lock(channel.provider.mutex);
    SendLists();
}

// The caller must hold the provider's mutex. Users go before games, and a game before its players,
// so that a client knows the ids a later message refers to.
void ServiceUser::SendLists()
{
    for (const auto& [id, u] : channel.provider.Users()) {
        auto m = Note(kMsgUserJoined);
        ToSelf(ToClient(m.Text(u->address).Text(u->name).Word(u->userId)));
    }
    for (const auto& [id, g] : channel.provider.Games()) {
        auto m = Note(kMsgGameAnnounced);
        ToSelf(ToClient(m.Word(g.host.userId)
                            .Word(g.gameId)
                            .Text(g.host.address)
                            .Text(g.name)
                            .Text(g.info)
                            .Word(g.maxPlayers)
                            .Text(g.extraInfo)));
        for (const CLobbyUser* p : g.players) {
            auto j = Note(kMsgPlayerJoined);
            ToSelf(ToClient(j.Word(g.gameId).Word(p->userId)));
        }
    }
}

void ServiceUser::ToSelf(std::vector<uint8_t> message) { connection.Post(std::move(message)); }

// Reaches each connection not yet gone, including the sender's and those without a login. Posting
// only queues a copy, so no network wait happens under the lock.
void ServiceUser::ToAll(std::vector<uint8_t> message)
{
    plat::MutexLock lock(channel.connectionsMutex);
    for (auto& c : channel.connections)
        if (!c->gone)
            c->Post(message);
}

// The caller must hold the provider's mutex, which guards both the game's player list and
// loggedIn. An unknown game sends nothing.
void ServiceUser::ToPlayers(uint32_t gameId, std::vector<uint8_t> message)
{
    CLobbyGame* game = channel.provider.FindGame(gameId);
    if (!game)
        return;
    plat::MutexLock lock(channel.connectionsMutex);
    for (auto& c : channel.connections) {
        if (c->gone || !c->loggedIn)
            continue;
        for (const CLobbyUser* p : game->players)
            if (p == c->loggedIn)
                c->Post(message);
    }
}

// The pattern of the requests below: change the provider and broadcast under its mutex, so clients
// hear of changes in the order they were made, then reply. The asker is in the broadcast, so it
// gets the announcement before its reply.
void ServiceUser::HostGame(const char* name, const char* info, uint32_t maxPlayers, const char* extraInfo)
{
    uint32_t result;
    {
        plat::MutexLock lock(channel.provider.mutex);
        result = channel.provider.CreateGame(user, name, info, maxPlayers, extraInfo);
        if (result == kOk) {
            // Relies on CreateGame having stored the new game's id in the user when it returns
            // kOk.
            const CLobbyGame& g = *channel.provider.FindGame(user->gameId);
            auto m = Note(kMsgGameAnnounced);
            ToAll(ToClient(m.Word(user->userId)
                               .Word(g.gameId)
                               .Text(user->address)
                               .Text(g.name)
                               .Text(g.info)
                               .Word(g.maxPlayers)
                               .Text(g.extraInfo)));
        }
    }
    auto r = Note(kMsgHostGameReply);
    ToSelf(ToClient(r.Word(result)));
}

void ServiceUser::JoinGame(uint32_t gameId)
{
    uint32_t result;
    {
        plat::MutexLock lock(channel.provider.mutex);
        result = channel.provider.JoinGame(gameId, user);
        if (result == kOk) {
            auto m = Note(kMsgPlayerJoined);
            ToAll(ToClient(m.Word(gameId).Word(user->userId)));
        }
    }
    auto r = Note(kMsgJoinGameReply);
    ToSelf(ToClient(r.Word(result)));
}

void ServiceUser::LeaveGame()
{
    uint32_t result;
    {
        plat::MutexLock lock(channel.provider.mutex);
        // Read before the provider is called, because the id is needed afterwards for the event.
        // Without a login there is no user to read it from, so 0 stands in.
        uint32_t gameId = user ? user->gameId : 0;
        result = channel.provider.LeaveGame(user);
        if (result == kOk) {
            auto m = Note(kMsgPlayerLeft);
            ToAll(ToClient(m.Word(user->userId)));
        } else if (result == kUserHostsGame) {
            auto e = Note(kMsgGameEvent);
            // A host leaving ends the game. The players are told first, because ToPlayers needs
            // the game and its player list, and the game is closed after that. For game 7 they get
            // the event {11, 7}. The host's reply still carries kUserHostsGame.
            ToPlayers(gameId, ToClient(e.Word(kGameHostLeft).Word(gameId)));
            if (channel.provider.CloseGame(user) == kOk) {
                auto m = Note(kMsgGameClosed);
                ToAll(ToClient(m.Word(user->userId)));
            }
        }
    }
    auto r = Note(kMsgLeaveGameReply);
    ToSelf(ToClient(r.Word(result)));
}

void ServiceUser::CloseGame()
{
    uint32_t result;
    {
        plat::MutexLock lock(channel.provider.mutex);
        result = channel.provider.CloseGame(user);
        if (result == kOk) {
            auto m = Note(kMsgGameClosed);
            ToAll(ToClient(m.Word(user->userId)));
        }
    }
    auto r = Note(kMsgCloseGameReply);
    ToSelf(ToClient(r.Word(result)));
}

// Launching also takes the game off the list: the players get the event {kGameLaunched, gameId},
// then everybody gets GameClosed. The event must go out before CloseGame, while the player list
// can still be looked up. The reply carries CheckLaunch's result.
void ServiceUser::LaunchGame()
{
    uint32_t result;
    {
        plat::MutexLock lock(channel.provider.mutex);
        result = channel.provider.CheckLaunch(user);
        if (result == kOk) {
            uint32_t gameId = user->gameId;
            auto e = Note(kMsgGameEvent);
            ToPlayers(gameId, ToClient(e.Word(kGameLaunched).Word(gameId)));
            if (channel.provider.CloseGame(user) == kOk) {
                auto m = Note(kMsgGameClosed);
                ToAll(ToClient(m.Word(user->userId)));
            }
        }
    }
    auto r = Note(kMsgLaunchGameReply);
    ToSelf(ToClient(r.Word(result)));
}

void ServiceUser::Login(const char* name)
{
    // The answer to a second login, which skips the block below.
    uint32_t result = kUserNameExists;
    {
        plat::MutexLock lock(channel.provider.mutex);
        // One name per connection: a second login keeps the first.
        if (!user) {
            auto added = channel.provider.AddUser(name, connection.socket->PeerAddress());
            result = added.code;
            if (result == kOk) {
                user = added.user;
                // Set under the provider's mutex together with user, so ToPlayers can reach this
                // connection from now on.
                connection.loggedIn = user;
                auto m = Note(kMsgUserJoined);
                ToAll(ToClient(m.Text(user->address).Text(user->name).Word(user->userId)));
                // The client gets the full lists again, after those from Greet, and ahead of the
                // login reply.
                SendLists();
            }
        }
    }
    auto r = Note(kMsgLoginReply);
    ToSelf(ToClient(r.Word(result)));
}

void ServiceUser::Chat(const char* line)
{
    std::string name;
    {
        plat::MutexLock lock(channel.provider.mutex);
        if (!user)
            return;  // only a logged-in user speaks
        // Copied so that the text can be built and sent after the mutex is released.
        name = user->name;
    }
    // The line names its speaker: whatever name the sender put in front, the service puts the real one.
    std::string text = line;
    if (!text.empty() && text[0] == '<') {
        size_t end = text.find(">: ");
        if (end != std::string::npos)
            text.erase(0, end + 3);
    }
    // Example: Ann sends "<Bob>: hi"; ">: " is found at 4, the first 7 characters go, and the
    // channel sees "<Ann>: hi". A line such as "<3 you" has no ">: " and stays whole.
    auto m = Note(kMsgChatLine);
    ToAll(ToClient(m.Text("<" + name + ">: " + text)));
}

// Undoes a login; a connection that never logged in has nothing to undo. Called by Serve before
// the connection is marked gone.
void ServiceUser::Leave()
{
    plat::MutexLock lock(channel.provider.mutex);
    if (!user)
        return;
    // GameClosed goes out just when CloseGame succeeds; otherwise UserLeft alone tells the others.
    if (user->gameId != 0 && channel.provider.CloseGame(user) == kOk) {
        auto m = Note(kMsgGameClosed);
        ToAll(ToClient(m.Word(user->userId)));
    }
    auto m = Note(kMsgUserLeft);
    ToAll(ToClient(m.Word(user->userId)));
    // Cleared before the provider drops the user, so that no connection keeps a pointer to a
    // removed one. The messages above had to read userId first.
    connection.loggedIn = nullptr;
    channel.provider.RemoveUser(user);
    user = nullptr;
}

LobbyService::LobbyService(LobbyServiceOptions o) : options(std::move(o)) {}

// The threads use this object and its channels, so they must have ended before the members go.
LobbyService::~LobbyService() { Stop(); }

bool LobbyService::Start(std::string& error)
{
    if (started)
        return true;
    for (const std::string& name : options.channels) {
        auto channel = std::make_unique<Channel>(options.maxGames);
        channel->name = name;
        channel->options = &options;
        channel->registry.Init({kUserSite, 0});
        // Port 0 lets the system choose a free port; clients learn it from the name server through
        // ChannelPort.
        if (!channel->listener.Listen(options.bindAddress, 0)) {
            error = "cannot listen for channel " + name + " at " + options.bindAddress;
            return false;
        }
        channels.push_back(std::move(channel));
    }
    if (!nameServer.Listen(options.bindAddress, options.nameServerPort)) {
        error = "cannot listen at " + options.bindAddress + ":" + std::to_string(options.nameServerPort);
        channels.clear();
        return false;
    }
    // Asked of the socket, since a configured port of 0 would leave the choice to the system.
    nameServerPort = nameServer.LocalPort();
    // From here until Stop the channel list does not change, so the name server's thread reads it
    // without a lock.
    for (auto& c : channels) {
        Channel* ch = c.get();
        ch->acceptThread.Start([ch] { ch->AcceptLoop(); });
    }
    nameServerThread.Start([this] { NameServerLoop(); });
    started = true;
    return true;
}

void LobbyService::Stop()
{
    if (!started)
        return;
    started = false;
    // The name server ends first because its thread reads the channel list that is cleared below.
    nameServer.Shutdown();
    nameServerThread.Join();
    nameServer.Close();
    for (auto& c : channels) {
        c->listener.Shutdown();
        // With the accept thread joined, no connection can be added behind Sweep's back.
        c->acceptThread.Join();
        c->Sweep(true);
        c->listener.Close();
    }
    channels.clear();
}

// Returns 0 for a name no channel has, which AnswerNameServer turns into its channel-unknown
// status.
uint16_t LobbyService::ChannelPort(const std::string& channel) const
{
    for (const auto& c : channels)
        if (c->name == channel)
            return c->listener.LocalPort();
    return 0;
}

void LobbyService::NameServerLoop()
{
    for (;;) {
        std::unique_ptr<plat::StreamSocket> socket = nameServer.Accept();
        if (!socket)
            return;
        // Askers are served one at a time on this thread, so one that sends nothing would
        // otherwise hold up the rest.
        socket->SetReceiveTimeout(kNameServerWaitMs);
        AnswerNameServer(*socket);
        socket->Close();
    }
}

// A request is a code word and the game's name, and for code 1 the channel's name as well. An
// incomplete request or another code gets no answer, and the caller closes the socket.
void LobbyService::AnswerNameServer(plat::StreamSocket& socket)
{
    uint32_t code = 0;
    std::string game;
    if (!ReceiveWord(socket, code) || ReceiveString(socket, game, kNameServerMaxString) < 0)
        return;
    bool known = game == options.game;
    if (code == 3) {
        SendWord(socket, known ? 0 : kNameServerGameUnknown);
        // The count is sent even for an unknown game, as 0, so the answer has the same start
        // either way.
        SendWord(socket, known ? uint32_t(channels.size()) : 0);
        if (known)
            for (const auto& c : channels)
                SendString(socket, c->name);
    } else if (code == 1) {
        std::string channel;
        if (ReceiveString(socket, channel, kNameServerMaxString) < 0)
            return;
        uint32_t status = known ? 0 : kNameServerGameUnknown;
        uint16_t port = known ? ChannelPort(channel) : 0;
        if (known && port == 0)
            status = kNameServerChannelUnknown;
        // A configured status of 0 or more replaces the computed one; a negative value leaves it
        // alone.
        if (options.channelServerStatus >= 0)
            status = uint32_t(options.channelServerStatus);
        // The three parts go out whatever the status. A known game with an unknown channel gives
        // status 5, an empty address and port 0.
        SendWord(socket, status);
        // The address the asker reached this machine at: right for a service bound to every address.
        SendString(socket, status == 0 ? socket.LocalAddress() : std::string());
        SendWord(socket, status == 0 ? port : 0);
    }
}

}  // namespace lobby
