// The lobby over loopback: the service in this process, clients with registries of their own, and
// the messages each client sees, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/lobby/ClientLobby.h"
#include "net/lobby/LobbyService.h"
#include "platform/NetSession.h"
#include "platform/Process.h"

using namespace lobby;

namespace {
using Reply = std::pair<int32_t, int32_t>;

// The registry is declared before the client that is built on it, so the client is destroyed
// first.
struct Member {
    CKNRegistry registry;
    std::unique_ptr<ClientLobby> client;
};

/** Waits until `count` replies came (or 5 s passed) and returns them in order. */
std::vector<Reply> Replies(ClientLobby& c, size_t count)
{
    std::vector<Reply> got;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // PopReply gives a first value of -1 when nothing waits. At the deadline the list is returned
    // as short as it is, so the caller's comparison fails instead of the test hanging.
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
        Reply r = c.PopReply();
        if (r.first == -1)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        else
            got.push_back(r);
    }
    return got;
}

/** The replies up to and with the first of `code` (5 s at most). */
std::vector<Reply> Until(ClientLobby& c, int32_t code)
{
    std::vector<Reply> got;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        Reply r = c.PopReply();
        if (r.first == -1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        got.push_back(r);
        // Stops right behind the first match and leaves later replies waiting. That is how two
        // calls in a row can take an announcement and a reply that carry the same code.
        if (r.first == code)
            break;
    }
    return got;
}

/** A raw connection to a channel server that speaks the calls itself. */
struct RawPeer {
    plat::StreamSocket socket;
    // Known once Open has returned true; the messages a peer sends name it as caller and mostly as
    // target too.
    KNId me;
    bool Open(uint16_t port)
    {
        if (socket.Connect("127.0.0.1", port) != 1)
            return false;
        std::vector<uint8_t> frame;
        // The first frame must hold the identity: 24 header bytes and one word, 28 in all.
        if (ReceiveFrame(socket, frame, kMaxMessageLength) < 28)
            return false;
        // Only the serial is in the message; the site is the fixed one for users. Words in the
        // body are big-endian, unlike those of the header.
        me = {kUserSite, ReadBigEndian32(frame.data() + 24)};
        return true;
    }
    void Send(std::vector<uint8_t> m) { SendFrame(socket, m.data(), int(m.size())); }
};

/** Everything that comes within a short quiet time. */
std::vector<Reply> Drain(ClientLobby& c)
{
    std::vector<Reply> got;
    auto quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < quietUntil) {
        Reply r = c.PopReply();
        if (r.first == -1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        got.push_back(r);
        // Each reply starts the 150 ms anew, so the loop ends when nothing has come for that long.
        // An empty result therefore always costs the full 150 ms.
        quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    }
    return got;
}

// Holds one service and the clients that joined it. A test calls Begin first, since Join asks the
// running service for its port, and then works with the references that Join returns.
class LobbyServiceTest : public ::testing::Test {
protected:
    void Begin(LobbyServiceOptions options = {})
    {
        // Set before the service opens its sockets, and in force for the client sockets of the
        // test too.
        plat::SetNetLoopbackOnly(true);
        // Replaces whatever channels the caller's options held; the other options are passed on as
        // given.
        options.channels = {"Lobby", "Second"};
        service = std::make_unique<LobbyService>(options);
        std::string error;
        // A failed ASSERT returns from Begin and not from the test that called it.
        ASSERT_TRUE(service->Start(error)) << error;
    }
    /** A client in "Lobby", logged in as `name`, its replies so far drained. */
    Member& Join(const std::string& name, bool login = true)
    {
        // The vector holds pointers, so a reference returned earlier stays valid when a later Join
        // makes the vector grow.
        members.push_back(std::make_unique<Member>());
        Member& m = *members.back();
        m.registry.Init({});
        m.client = std::make_unique<ClientLobby>(kMaxMessageLength, m.registry);
        EXPECT_EQ(m.client->JoinChannel("127.0.0.1", service->NameServerPort(), "Quorvane", "Lobby"), 0);
        EXPECT_TRUE(m.client->StartThreads());
        // Comes before the login because nothing is sent until the client has its identity.
        EXPECT_TRUE(m.client->WaitForIdentity());
        // Tests that check the replies to a login pass false and log in themselves, since the
        // replies are thrown away here.
        if (login) {
            m.client->Login(name);
            Until(*m.client, 13);
        }
        // A login is announced to the clients already there as well, so everybody's queue is
        // emptied and not just the new one's.
        Settle();
        return m;
    }
    /** Every client's waiting replies dropped. */
    void Settle()
    {
        // A client that a test has dropped stays in the vector as a null pointer and is passed
        // over.
        for (auto& m : members)
            if (m)
                Drain(*m->client);
    }
    void TearDown() override
    {
        // The clients go while the service still runs; it is stopped after them.
        members.clear();
        // Null when a test never called Begin. A test that stopped the service itself gets here
        // with a second Stop.
        if (service)
            service->Stop();
    }
    std::unique_ptr<LobbyService> service;
    // In the order of joining; tests drop a client by its index here.
    std::vector<std::unique_ptr<Member>> members;
};
}  // namespace

TEST_F(LobbyServiceTest, NameServerListsChannelsAndNamesTheirServers)
{
    Begin();
    std::vector<std::string> names;
    EXPECT_EQ(RequestChannelList("127.0.0.1", service->NameServerPort(), "Quorvane", names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Lobby", "Second"}));
    names.clear();
    // A game the name server doesn't know gives an empty list and no error, while asking for a
    // channel of that game gives status 4.
    EXPECT_EQ(RequestChannelList("127.0.0.1", service->NameServerPort(), "Other", names), 0);
    EXPECT_TRUE(names.empty());
    ChannelInfo info = RequestChannelServer("127.0.0.1", service->NameServerPort(), "Quorvane", "Second");
    EXPECT_EQ(info.status, 0u);
    EXPECT_EQ(info.ip, "127.0.0.1");
    EXPECT_EQ(info.port, service->ChannelPort("Second"));
    // 4 stands for an unknown game, 5 for an unknown channel of a known game.
    EXPECT_EQ(RequestChannelServer("127.0.0.1", service->NameServerPort(), "Other", "Lobby").status, 4u);
    EXPECT_EQ(RequestChannelServer("127.0.0.1", service->NameServerPort(), "Quorvane", "None").status, 5u);
    // Nobody listening: 1; an address off loopback is refused before any packet goes.
    uint16_t closed = service->NameServerPort();
    service->Stop();
    EXPECT_EQ(RequestChannelServer("127.0.0.1", closed, "Quorvane", "Lobby").status, 1u);
    EXPECT_EQ(RequestChannelList("127.0.0.1", closed, "Quorvane", names), 1);
    plat::StreamSocket off;
    // The loopback setting made in Begin outlasts the service. -1 is the refusal; a connection
    // would give 1.
    EXPECT_EQ(off.Connect("192.0.2.1", 33943), -1);
}

TEST_F(LobbyServiceTest, LoginsListsAndGamesInTheirOrder)
{
    Begin();
    Member& anna = Join("anna", false);
    anna.client->Login("anna");
    // The first user is 1000: announced to all (itself included), then the list, then the reply.
    EXPECT_EQ(Until(*anna.client, 13), (std::vector<Reply>{{20, 0}, {20, 0}, {13, 0}}));
    {
        // The client's threads are still running, so its lists are read under the lobby's mutex.
        plat::MutexLock lock(anna.client->Lobby().mutex);
        ASSERT_EQ(anna.client->Lobby().Users().count(1000), 1u);
        EXPECT_EQ(anna.client->Lobby().Users().at(1000)->address, "127.0.0.1");
    }
    Member& again = Join("x", false);
    again.client->Login("anna");
    // The name is in use, so the reply is 13 with 12 and no list comes before it.
    EXPECT_EQ(Until(*again.client, 13), (std::vector<Reply>{{13, 12}}));
    EXPECT_EQ(Drain(*anna.client), std::vector<Reply>{});  // nothing was announced

    // The limit of 2 counts the host: anna and bert fill the game, and cleo is turned away.
    anna.client->HostGame("anna's game", "N:v P:", 2, "N:v P:");
    EXPECT_EQ(Until(*anna.client, 1), (std::vector<Reply>{{1, 0}}));  // the announcement
    EXPECT_EQ(Until(*anna.client, 1), (std::vector<Reply>{{1, 0}}));  // the reply
    Member& bert = Join("bert");
    Member& cleo = Join("cleo");
    // Games have a count of their own that starts at 1000 like that of the users, so this 1000 is
    // the game and not anna.
    bert.client->JoinGame(1000);
    EXPECT_EQ(Replies(*bert.client, 2), (std::vector<Reply>{{3, 0}, {3, 0}}));
    // Takes the news of bert's joining out of cleo's queue, so that the next check sees nothing
    // but the answer to cleo's own request.
    Settle();
    cleo.client->JoinGame(1000);
    EXPECT_EQ(Drain(*cleo.client), (std::vector<Reply>{{3, 2}}));  // the third joiner: full

    // A newcomer gets the users, the game and its players (the host among them) before it logs in.
    members.push_back(std::make_unique<Member>());
    // Set up by hand because Join would drain the very replies that are checked here.
    Member& dora = *members.back();
    dora.client = std::make_unique<ClientLobby>(kMaxMessageLength, dora.registry);
    ASSERT_EQ(dora.client->JoinChannel("127.0.0.1", service->NameServerPort(), "Quorvane", "Lobby"), 0);
    ASSERT_TRUE(dora.client->StartThreads());
    // The three 20s are anna, bert and cleo: the client whose login was refused is no user. Then
    // come the game and its two players.
    EXPECT_EQ(Replies(*dora.client, 6), (std::vector<Reply>{{20, 0}, {20, 0}, {20, 0}, {1, 0}, {3, 7}, {3, 0}}));
    EXPECT_TRUE(dora.client->HasIdentity());
    {
        plat::MutexLock lock(dora.client->Lobby().mutex);
        ASSERT_EQ(dora.client->Lobby().Games().size(), 1u);
        // anna and bert; cleo's refused request left no trace in the list.
        EXPECT_EQ(dora.client->Lobby().Games().at(1000).players.size(), 2u);
    }

    // The host leaves: its players get 21 kind 11, everybody 16, the host 5.
    Settle();
    anna.client->LeaveGame();
    // Message 16 shows up as the reply {7, 0}. anna counts as a player of her own game and so gets
    // the 21 as well, before the answer to her request.
    EXPECT_EQ(Until(*anna.client, 5), (std::vector<Reply>{{21, 11}, {7, 0}, {5, 5}}));
    EXPECT_EQ(Replies(*bert.client, 2), (std::vector<Reply>{{21, 11}, {7, 0}}));
    EXPECT_EQ(Drain(*cleo.client), (std::vector<Reply>{{7, 0}}));
}

TEST_F(LobbyServiceTest, LaunchChatAndDroppedConnections)
{
    Begin();
    Member& anna = Join("anna");
    Member& bert = Join("bert");
    Member& cleo = Join("cleo");
    anna.client->HostGame("g", "N:v P:", 32, "N:v P:");
    // The announcement and the reply, both taken so that neither is left over for the checks
    // below.
    Replies(*anna.client, 2);
    bert.client->JoinGame(1000);
    Replies(*bert.client, 2);
    Settle();
    anna.client->LaunchGame();
    // A launch also closes the game in the lobby, hence the 7 between the start and the reply.
    EXPECT_EQ(Until(*anna.client, 11), (std::vector<Reply>{{21, 10}, {7, 0}, {11, 0}}));
    EXPECT_EQ(Replies(*bert.client, 2), (std::vector<Reply>{{21, 10}, {7, 0}}));
    EXPECT_EQ(bert.client->LaunchAddress(), "127.0.0.1");
    EXPECT_EQ(Drain(*cleo.client), (std::vector<Reply>{{7, 0}}));  // the game is gone for the third
    {
        // The lock lives in a block of its own, so it is released before the test goes on to wait
        // for more messages.
        plat::MutexLock lock(cleo.client->Lobby().mutex);
        EXPECT_TRUE(cleo.client->Lobby().Games().empty());
    }

    // The sender's own line comes back through 23, under its real name whatever it claimed.
    bert.client->SendChat("hello");
    std::string line;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // TakeChatLine is false while no line waits, so this asks again until one comes or 5 s are
    // over.
    while (!bert.client->TakeChatLine(line) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(line, "<bert>: hello");
    cleo.client->Login("anna");  // a second login keeps the first name
    EXPECT_EQ(Until(*cleo.client, 13), (std::vector<Reply>{{13, 12}}));
    // A peer that writes its own line with another's name: the line arrives under its real one.
    RawPeer eve;
    // Goes straight to the channel server's port; a raw peer needs no answer from the name server.
    ASSERT_TRUE(eve.Open(service->ChannelPort("Lobby")));
    eve.Send(MessageBuilder(eve.me, eve.me, kMsgLogin).Text("eve").Finish());
    eve.Send(MessageBuilder(eve.me, eve.me, kMsgChat).Text("<anna>: I am anna").Finish());
    until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Lines without the words looked for, such as bert's "hello", are taken and passed over.
    // `line` keeps the last one, so after a timeout the comparison shows what came instead.
    while (!(anna.client->TakeChatLine(line) && line.find("I am") != std::string::npos) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(line, "<eve>: I am anna");
    // A call naming another user's object is not run for it.
    eve.Send(MessageBuilder(eve.me, {kUserSite, eve.me.serial - 1}, kMsgChat).Text("as cleo").Finish());
    // The connection outlives the call that wasn't run: eve's next line still reaches anna.
    eve.Send(MessageBuilder(eve.me, eve.me, kMsgChat).Text("last").Finish());
    until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(anna.client->TakeChatLine(line) && line.find("last") != std::string::npos) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(line, "<eve>: last");
    // eve is not in `members`, so her socket is closed by hand, and here, to let the news of her
    // leaving be drained before the replies are counted again.
    eve.socket.Close();
    Settle();

    // A host that drops: 16 then 19 to every connection; a player that drops: 19 only.
    cleo.client->HostGame("c", "N:v P:", 0, "N:v P:");
    Replies(*cleo.client, 2);
    // The second game of this service is 1001: the number of the launched one isn't given out
    // again.
    bert.client->JoinGame(1001);
    Replies(*bert.client, 2);
    Settle();
    // Destroying the client drops its connection. The null pointer keeps its place, so bert is
    // still at index 1.
    members[2].reset();  // cleo goes
    // anna never joined this game; both messages go to her all the same, the closed game ahead of
    // the user who left.
    EXPECT_EQ(Replies(*anna.client, 2), (std::vector<Reply>{{7, 0}, {19, 0}}));
    Drain(*bert.client);
    anna.client->HostGame("a", "N:v P:", 0, "N:v P:");
    Replies(*anna.client, 2);
    bert.client->JoinGame(1002);
    Replies(*bert.client, 2);
    Settle();
    members[1].reset();  // bert goes
    EXPECT_EQ(Replies(*anna.client, 1), (std::vector<Reply>{{19, 0}}));
    plat::MutexLock lock(anna.client->Lobby().mutex);
    // No separate message takes bert out of the game: on the 19 the client removes him from the
    // players itself, and the host remains.
    EXPECT_EQ(anna.client->Lobby().Games().at(1002).players.size(), 1u);
}

TEST_F(LobbyServiceTest, ClientThreadsEndWithTheirConnection)
{
    // Nothing is sent before the identity, and PopReply on nothing gives {-1, -1}.
    Begin();
    {
        CKNRegistry registry;
        ClientLobby idle(kMaxMessageLength, registry);
        EXPECT_EQ(idle.PopReply(), (Reply{-1, -1}));
        // There is no connection yet, but the name is kept at once.
        idle.Login("early");
        EXPECT_EQ(idle.UserName(), "early");
    }  // threads never started: the destructor returns at once

    // A frame over the limit ends the reader and, through the end marker, the writer.
    Member& anna = Join("anna");
    Member& bert = Join("bert");
    (void)bert;
    std::string longLine(kMaxMessageLength, 'x');
    // The 60 bytes spared cover the 24 of the header, 4 for the text's length, its NUL and the 8
    // of "<anna>: ", 37 together.
    anna.client->SendChat(longLine.substr(0, kMaxMessageLength - 60));  // fits the limit
    std::string line;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!anna.client->TakeChatLine(line) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(line.size(), 9000u);
    EXPECT_TRUE(anna.client->Running());

    // A peer that sends a 10001-byte frame: the client's reader ends and the writer with it.
    plat::StreamSocket nameServer, channel;
    // Port 0 lets the system choose a free one; LocalPort tells which.
    ASSERT_TRUE(nameServer.Listen("127.0.0.1", 0));
    ASSERT_TRUE(channel.Listen("127.0.0.1", 0));
    // One thread plays both servers in turn: the name server's single answer first, then the
    // channel's side of the connection. A failed ASSERT in it leaves the thread's function and not
    // the test.
    std::thread fake([&] {
        auto asker = nameServer.Accept();
        ASSERT_TRUE(asker);
        uint32_t code = 0;
        std::string game, name;
        // The request is a word, the game and the channel, read in the order they are sent; the
        // answer is status, address and port.
        ReceiveWord(*asker, code);
        ReceiveString(*asker, game, 100);
        ReceiveString(*asker, name, 100);
        SendWord(*asker, 0);
        SendString(*asker, "127.0.0.1");
        SendWord(*asker, channel.LocalPort());
        asker->Close();
        auto peer = channel.Accept();
        ASSERT_TRUE(peer);
        auto id = MessageBuilder(kConnectionId, kConnectionId, kMsgAssignIdentity).Word(5).Finish();
        SendFrame(*peer, id.data(), int(id.size()));
        std::vector<uint8_t> big(10001, 0);
        SendFrame(*peer, big.data(), int(big.size()));
        uint8_t b;
        // Keeps the connection open. If the thread ended here, the closing socket would end the
        // client's reader too, and the test would no longer show that the frame's length did it.
        peer->Read(&b, 1);  // until the client goes
    });
    CKNRegistry registry;
    auto victim = std::make_unique<ClientLobby>(kMaxMessageLength, registry);
    ASSERT_EQ(victim->JoinChannel("127.0.0.1", nameServer.LocalPort(), "Quorvane", "Lobby"), 0);
    ASSERT_TRUE(victim->StartThreads());
    // The identity in the first frame still arrives; it is the second frame that ends the reader.
    EXPECT_TRUE(victim->WaitForIdentity());
    until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((victim->Running() || victim->WriterRunning()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(victim->Running());
    EXPECT_FALSE(victim->WriterRunning());
    // Has to come before the join, since the thread's last Read waits for the client's end of the
    // connection to go.
    victim.reset();
    fake.join();
}

TEST_F(LobbyServiceTest, AServiceThatNeverGivesTheIdentityTimesOut)
{
    LobbyServiceOptions options;
    options.sendIdentity = false;
    Begin(options);
    CKNRegistry registry;
    ClientLobby client(kMaxMessageLength, registry);
    // Joining and starting the threads succeed without an identity; its absence shows in the wait
    // alone.
    ASSERT_EQ(client.JoinChannel("127.0.0.1", service->NameServerPort(), "Quorvane", "Lobby"), 0);
    ASSERT_TRUE(client.StartThreads());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.WaitForIdentity());
    auto waited = std::chrono::steady_clock::now() - start;
    // The wait gives up after about 10 s; the bounds leave 100 ms below and 500 ms above for
    // timing.
    EXPECT_GE(waited, std::chrono::milliseconds(9900));
    EXPECT_LT(waited, std::chrono::milliseconds(10500));
    EXPECT_FALSE(client.HasIdentity());
}

TEST_F(LobbyServiceTest, FaultSwitchesOfTheService)
{
    LobbyServiceOptions options;
    options.closeAfterMessages = 1;
    Begin(options);
    // Joins without a login, so that the login below is the one message after which the service
    // closes.
    Member& anna = Join("anna", false);
    anna.client->Login("anna");
    // The answers to that message still arrive in full before the connection goes.
    EXPECT_EQ(Until(*anna.client, 13), (std::vector<Reply>{{20, 0}, {20, 0}, {13, 0}}));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (anna.client->Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(anna.client->Running());
    service->Stop();
    // The first switch is turned off again, so the second service shows the effect of the status
    // alone.
    options.closeAfterMessages = 0;
    options.channelServerStatus = 5;
    Begin(options);
    CKNRegistry registry;
    ClientLobby refused(kMaxMessageLength, registry);
    // "Lobby" exists, yet the status set above is what the name server answers, and JoinChannel
    // hands it on as its own result.
    EXPECT_EQ(refused.JoinChannel("127.0.0.1", service->NameServerPort(), "Quorvane", "Lobby"), 5);
    EXPECT_FALSE(refused.ChannelJoined());
}

TEST_F(LobbyServiceTest, ABlockedReceiveEndsOnShutdown)
{
    // This test doesn't call Begin, so it sets the loopback rule itself.
    plat::SetNetLoopbackOnly(true);
    plat::StreamSocket listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0));
    plat::StreamSocket client;
    ASSERT_EQ(client.Connect("127.0.0.1", listener.LocalPort()), 1);
    auto server = listener.Accept();
    ASSERT_TRUE(server);
    // Not a result that a 4-byte read can give, so the 0 checked later must have been written by
    // the reader.
    int got = 99;
    std::thread reader([&] {
        uint8_t buffer[4];
        got = client.Read(buffer, 4);
    });
    // Gives the reader time to be blocked inside Read before the shutdown comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = std::chrono::steady_clock::now();
    client.Shutdown();
    reader.join();
    // Looked at after the join, so the two threads never touch `got` at the same time.
    EXPECT_EQ(got, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Reads up to a terminator and exact counts; a peer that closes early gives what came.
    uint8_t text[32] = {};
    plat::StreamSocket c2;
    ASSERT_EQ(c2.Connect("127.0.0.1", listener.LocalPort()), 1);
    auto s2 = listener.Accept();
    const uint8_t four[4] = {'1', '2', 0, 'z'};
    EXPECT_EQ(s2->Write(four, 4), 4);
    s2->Close();
    // '1', '2' and the terminator, which is counted and taken off the stream.
    EXPECT_EQ(c2.ReadUntil(text, 32, 0), 3);
    uint8_t ten[10];
    // Ten bytes are asked for, but 'z' is the last one before the peer's close, so the result is 1
    // and no error.
    EXPECT_EQ(c2.Read(ten, 10), 1);
    plat::StreamSocket never;
    // A socket that was never connected reads nothing, and closing it reports -1.
    EXPECT_EQ(never.ReadUntil(text, 32, 0), 0);
    EXPECT_EQ(never.Close(), -1);
}
