// Sessions over TCP on 127.0.0.1: every wait is bounded, every host takes a free port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "net/DirectPlaySession.h"
#include "platform/NetSession.h"

namespace {
// Port 0 asks the system for a free port, so many hosts can run side by side. The 50 ms heartbeat
// has to stay well under the silence a client tolerates: even at the shortest limit used here, 300
// ms, six beats fit into it.
plat::TcpOptions Options(uint32_t silenceMs = 10000)
{
    plat::TcpOptions o;
    o.port = 0;
    o.heartbeatMs = 50;
    o.hostSilenceMs = silenceMs;
    o.waitMs = 3000;
    return o;
}

// Asks until it holds, at most a few seconds.
bool Until(const std::function<bool()>& done, int ms = 3000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is asked before the clock, so it runs at least once, and whatever it does
    // (receiving, clearing lists) happens again on each pass. The limit is looked at only between
    // passes and cannot cut short a call that blocks inside the condition. Some callers ignore the
    // result and use this only to drain queues.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string At(uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

// A session over a real TCP peer that keeps the events handed to it instead of acting on them, so
// a test can count and read them. It owns these events until Clear.
class CTcpMachine : public CDirectPlaySession {
public:
    explicit CTcpMachine(uint32_t silenceMs = 10000) : CDirectPlaySession(plat::CreateTcpPeer(Options(silenceMs)))
    {
        EnumerateConnections();
    }
    ~CTcpMachine() override { Clear(); }
    // Takes ownership: the pointer is stored here and deleted in Clear, so a pointer read from
    // received must not be used after that.
    void Deliver(CKVEvent* event) override { received.push_back(event); }
    void Clear()
    {
        for (CKVEvent* e : received)
            delete e;
        received.clear();
        texts.clear();
    }
    // The port actually taken, which others need for joining because the options ask for port 0; 0
    // when there is no peer.
    uint16_t Port() { return directPlay ? directPlay->BoundPort() : 0; }
    // Finds the sessions at one address, as the join screen's refresh does, until n are stored.
    bool Find(uint16_t port, int n)
    {
        if (!InitializeConnection(1, 0x10001, At(port).c_str()))
            return false;
        // Answers come over the network, so one enumeration may find nothing yet. Each pass counts
        // from zero, and a pass that finds too few puts the earlier count back, so a failed search
        // leaves sessionsFound as it was. With n = 0 the first pass already succeeds.
        return Until([&] {
            int before = sessionsFound;
            sessionsFound = 0;
            EnumerateSessions();
            if (sessionsFound < n) {
                sessionsFound = before;
                return false;
            }
            return true;
        });
    }
    bool JoinAt(uint16_t port, const char* name)
    {
        sessionsFound = 0;
        // The steps depend on each other from left to right: a session must be stored before entry
        // 0 can be joined, and isOpen is worth asking only after JoinSession has returned 0, its
        // value for success.
        return Find(port, 1) && JoinSession(name, 0) == 0 && isOpen;
    }
    std::vector<uint16_t> Types() const
    {
        std::vector<uint16_t> t;
        for (CKVEvent* e : received)
            t.push_back(e->GetType());
        return t;
    }
    std::vector<CKVEvent*> received;
};

// Writes the low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02 01.
// ReadKind puts numbers together the same way.
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Builds a 13-byte header (length 4, kind 1, from 4, to 4) followed by the payload. The length is
// a parameter of its own and is not taken from the payload, so a caller can announce more bytes
// than it sends.
std::vector<uint8_t> Frame(uint8_t kind, uint32_t from, uint32_t to, const std::vector<uint8_t>& payload,
                           uint32_t length)
{
    std::vector<uint8_t> b;
    Put32(b, length);
    b.push_back(kind);
    Put32(b, from);
    Put32(b, to);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// A machine written by hand: it speaks the wire directly and may lie in it.
struct RawClient {
    int fd = -1;
    ~RawClient()
    {
        if (fd >= 0)
            close(fd);
    }
    bool Connect(uint16_t port)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Bounds each single recv to two seconds, so a silent host makes ReadAll fail instead of
        // hanging the test.
        timeval tv{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        return connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // MSG_NOSIGNAL turns a send on a closed connection into an error instead of a SIGPIPE that
    // would end the process. A failed ASSERT leaves only this function; the calling test is marked
    // as failed but runs on.
    void Write(const std::vector<uint8_t>& b) { ASSERT_EQ(send(fd, b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size())); }
    // The next frame of that kind; false on a timeout or a close.
    bool ReadKind(uint8_t kind, uint32_t& to)
    {
        for (;;) {
            uint8_t h[13];
            if (!ReadAll(h, 13))
                return false;
            // The top byte is made unsigned before the shift, since a value of 0x80 or more moved
            // up by 24 bits would not fit a signed int.
            uint32_t len = h[0] | h[1] << 8 | h[2] << 16 | static_cast<uint32_t>(h[3]) << 24;
            // The body is read even when the kind is not the wanted one; otherwise the next header
            // would be taken from the middle of this frame.
            std::vector<uint8_t> body(len);
            if (len && !ReadAll(body.data(), len))
                return false;
            if (h[4] == kind) {
                // The target field sits in bytes 9 to 12 of the header. In the answer of kind 5 it
                // carries the id of the new player, which is why callers get it back.
                to = h[9] | h[10] << 8 | h[11] << 16 | static_cast<uint32_t>(h[12]) << 24;
                return true;
            }
        }
    }
    bool ReadAll(uint8_t* p, size_t n)
    {
        // TCP keeps no message borders, so one recv may bring only part of what was asked for.
        // Zero means the other side closed, a negative value an error or the timeout; both end the
        // read.
        while (n) {
            ssize_t r = recv(fd, p, n, 0);
            if (r <= 0)
                return false;
            p += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    // True only for an orderly end of the stream, where recv gives 0. Frames still queued are read
    // away first, since the end shows only behind them; a timeout or a reset counts as not closed,
    // and the loop limit stops a host that keeps sending.
    bool Closed()
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) != 1)
            return false;
        uint8_t b[256];
        for (int i = 0; i < 1000; ++i) {
            ssize_t r = recv(fd, b, sizeof b, 0);
            if (r == 0)
                return true;
            if (r < 0)
                return false;
        }
        return false;
    }
};

class TcpSessionTest : public ::testing::Test {
protected:
    // Set before each test; the enumeration test relies on it when it expects an address outside
    // loopback to be refused.
    void SetUp() override { plat::SetNetLoopbackOnly(true); }
};

TEST_F(TcpSessionTest, MessagesTravelWholeInOrderUnderTheSendersOwnId)
{
    CTcpMachine host;
    ASSERT_TRUE(host.HostSession("Host"));
    ASSERT_NE(host.Port(), 0) << "port 0 takes a free port, read back";
    CTcpMachine client, third;
    ASSERT_TRUE(client.JoinAt(host.Port(), "Guest"));
    ASSERT_TRUE(third.JoinAt(host.Port(), "Third"));
    EXPECT_EQ(client.hostPlayerId, host.localPlayerId);
    // Neither 0 nor 0xFFFFFFFF may be a player's id; 0 is also what a refused ask for a player
    // gets back.
    for (uint32_t id : {host.localPlayerId, client.localPlayerId, third.localPlayerId})
        EXPECT_TRUE(id != 0 && id != 0xFFFFFFFFu);
    EXPECT_NE(client.localPlayerId, third.localPlayerId);

    // Padding to four and a message larger than the first receive buffer arrive whole.
    plat::NetPeer& ear = *third.directPlay;
    plat::NetMessage m;
    // Waits for the next message sent by a player and drops system messages on the way. The
    // message lands in the shared m, so it has to be checked before the next call.
    auto next = [&](plat::NetPeer& p) {
        return Until([&] { return p.Receive(m) && m.system == plat::NetSystem::None; });
    };
    // Empties the three queues of what the joins left behind. The condition holds once none of the
    // peers has a message; the result is ignored, as 200 ms is enough either way.
    Until([&] { return !ear.Receive(m) && !client.directPlay->Receive(m) && !host.directPlay->Receive(m); }, 200);
    struct Case {
        uint16_t length;
        size_t travels;
    };
    // SendToAll rounds the length up to a multiple of four: 10 travels as 12 and 3 as 4, while 12
    // and 3000 stay as they are. The added bytes must be zero.
    for (Case c : {Case{10, 12}, Case{12, 12}, Case{3, 4}, Case{3000, 3000}}) {
        std::vector<uint8_t> data(c.length, 0x5A);
        ASSERT_TRUE(host.SendToAll(c.length, data.data()));
        ASSERT_TRUE(next(ear)) << c.length;
        ASSERT_EQ(m.bytes.size(), c.travels) << c.length;
        EXPECT_EQ(m.from, host.localPlayerId);
        for (size_t i = c.length; i < m.bytes.size(); ++i)
            EXPECT_EQ(m.bytes[i], 0);
        // The client gets its copy too; it is taken out here so that the later check for an echo
        // finds an empty queue.
        ASSERT_TRUE(next(*client.directPlay));
    }

    // One sender's order holds under load through the relay; the sender hears no echo.
    for (uint32_t i = 0; i < 400; ++i) {
        uint8_t b[8] = {};
        std::memcpy(b, &i, 4);
        ASSERT_TRUE(client.directPlay->Send(client.localPlayerId, plat::kNetAllPlayers, b, sizeof b));
    }
    // The host and the third machine must each see 0 to 399 without a gap or a swap, the third one
    // by way of the host.
    for (plat::NetPeer* p : {host.directPlay.get(), &ear})
        for (uint32_t i = 0; i < 400; ++i) {
            ASSERT_TRUE(next(*p)) << i;
            uint32_t v;
            std::memcpy(&v, m.bytes.data(), 4);
            ASSERT_EQ(v, i);
            ASSERT_EQ(m.from, client.localPlayerId);
        }
    EXPECT_FALSE(Until([&] { return client.directPlay->Receive(m); }, 100)) << "no echo";

    // A frame that names another player's id arrives with the sender's own.
    RawClient raw;
    ASSERT_TRUE(raw.Connect(host.Port()));
    // The handmade client takes the same two steps as a real one: kind 1 with the 16 instance
    // bytes is answered by kind 2, then kind 4 with the name is answered by kind 5 with the new
    // id.
    raw.Write(Frame(1, 0, 0, std::vector<uint8_t>(host.sessionDesc.instance.begin(), host.sessionDesc.instance.end()), 16));
    uint32_t to = 0;
    ASSERT_TRUE(raw.ReadKind(2, to));
    raw.Write(Frame(4, 0, 0, {0, 3, 'R', 'a', 'w'}, 5));
    uint32_t rawId = 0;
    ASSERT_TRUE(raw.ReadKind(5, rawId));
    ASSERT_NE(rawId, 0u);
    raw.Write(Frame(9, host.localPlayerId, plat::kNetAllPlayers, {1, 2, 3, 4}, 4));
    for (plat::NetPeer* p : {&ear, client.directPlay.get(), host.directPlay.get()}) {
        ASSERT_TRUE(next(*p));
        EXPECT_EQ(m.from, rawId);
    }
    // The same holds for a message to a single player: it names the third machine as sender, and
    // the client still sees the raw one's id.
    raw.Write(Frame(9, third.localPlayerId, client.localPlayerId, {5, 6, 7, 8}, 4));
    ASSERT_TRUE(next(*client.directPlay));
    EXPECT_EQ(m.from, rawId);
    EXPECT_EQ(m.bytes, (std::vector<uint8_t>{5, 6, 7, 8}));

    // A length past the limit drops the connection before anything is kept; the host goes on.
    raw.Write(Frame(9, 0, 0, {}, plat::kNetMaxMessage + 65));
    // No payload follows the header, so the host has to decide on the announced length alone.
    EXPECT_TRUE(raw.Closed());
    uint8_t b[4] = {9, 9, 9, 9};
    ASSERT_TRUE(host.directPlay->Send(host.localPlayerId, client.localPlayerId, b, 4));
    ASSERT_TRUE(next(*client.directPlay));
    // The sending side keeps the limit as well, and one byte over is enough. The buffer holds only
    // four bytes, so the length must be turned down before the data is read.
    EXPECT_FALSE(host.directPlay->Send(host.localPlayerId, 0, b, plat::kNetMaxMessage + 1));
}

TEST_F(TcpSessionTest, TheIntakeDropsForgeriesThatCameOverTheWire)
{
    CTcpMachine host, client;
    ASSERT_TRUE(host.HostSession("Host"));
    host.ResetPlayers();
    ASSERT_TRUE(client.JoinAt(host.Port(), "Guest"));
    client.ResetPlayers();
    ASSERT_TRUE(Until([&] {
        host.ReceiveMessages();
        return host.directPlay->EnumeratePlayers(true, true).size() == 2;
    }));
    ASSERT_TRUE(host.RefreshPlayers());
    // Deliver only stores events, so the player data is applied by hand until the client knows
    // both players.
    ASSERT_TRUE(Until([&] {
        client.ReceiveMessages();
        for (CKVEvent* e : client.received)
            if (e->GetType() == _CKVEVT_PLAYER_DATA_)
                client.ApplyPlayerData(*e);
        client.Clear();
        return client.playerCount == 2;
    }));
    host.Clear();
    // What field14 means depends on the type. A country choice carries a player id there and must
    // name its sender, so the host's id coming from the client is dropped. A player start passes
    // with 1 and not with 0, and player data from a client is dropped.
    struct Case {
        uint16_t type, size;
        uint32_t field14;
        bool arrives;
    };
    const Case cases[] = {
        {APPMSG_COUNTRY, 24, client.localPlayerId, true}, {APPMSG_COUNTRY, 24, host.localPlayerId, false},
        {_CKVEVT_PLAYER_START_, 22, 1, true},             {_CKVEVT_PLAYER_START_, 22, 0, false},
        {_CKVEVT_PLAYER_DATA_, 102, 1, false},
    };
    for (const Case& c : cases) {
        CKVEventBlock event(c.size, c.type, kSystemReceiver);
        event.SetU32(14, c.field14);
        std::vector<uint8_t> form(c.size + 2, 0);
        // Two bytes go in front of the event, the first holding the whole length: 24 + 2 = 26, and
        // at most 102 + 2 = 104, which still fits one byte.
        form[0] = static_cast<uint8_t>(c.size + 2);
        std::memcpy(form.data() + 2, event.data, c.size);
        ASSERT_TRUE(client.SendToAll(static_cast<uint16_t>(form.size()), form.data()));
        // A marker after it: once the marker is through, the case's message was handled.
        CKVEventBlock mark(24, APPMSG_COUNTRY, kSystemReceiver);
        mark.SetU32(14, client.localPlayerId);
        std::vector<uint8_t> markForm(26, 0);
        markForm[0] = 26;
        std::memcpy(markForm.data() + 2, mark.data, 24);
        ASSERT_TRUE(client.SendToAll(26, markForm.data()));
        // The size is part of the wait because in the first case the message and its marker look
        // alike: without it the wait could end on the message itself, before the marker came. A
        // dropped message leaves the marker alone, so the count is 1.
        ASSERT_TRUE(Until([&] {
            host.ReceiveMessages();
            return !host.received.empty() && host.received.back()->GetType() == APPMSG_COUNTRY &&
                   host.received.back()->GetU32(14) == client.localPlayerId &&
                   host.received.size() >= (c.arrives ? 2u : 1u);
        }));
        EXPECT_EQ(host.received.size(), c.arrives ? 2u : 1u) << c.type << " " << c.field14;
        host.Clear();
    }
}

TEST_F(TcpSessionTest, EnumerationJoinsRefusalsAndLosses)
{
    // Nine hosts give eight stored; another version word or check sum gives a grey entry; no name gives
    // "ORV2"; a closed session answers but is never listed.
    std::vector<std::unique_ptr<CTcpMachine>> hosts;
    for (int i = 0; i < 10; ++i) {
        hosts.push_back(std::make_unique<CTcpMachine>());
        hosts.back()->databaseCheckSum = i == 1 ? 99 : 7;
        ASSERT_TRUE(hosts.back()->HostSession(i == 0 ? "" : "Name"));
    }
    hosts[9]->CloseSessionToNewPlayers();
    {
        // The version word travels in the description: one host announces another.
        plat::NetSessionDesc d;
        // The description is read, changed in one field and written back, so the rest of it stays
        // as the host announced it.
        ASSERT_TRUE(hosts[2]->directPlay->GetSessionDesc(d));
        d.user2 = kCheckVersionWord + 1;
        ASSERT_TRUE(hosts[2]->directPlay->SetSessionDesc(d));
    }
    CTcpMachine client;
    client.databaseCheckSum = 7;
    client.sessionsFound = 0;
    ASSERT_TRUE(client.Find(hosts[9]->Port(), 0));
    for (int i = 0; i < 9; ++i) {
        int before = client.sessionsFound;
        ASSERT_TRUE(client.InitializeConnection(1, 0x10001, At(hosts[i]->Port()).c_str()));
        // Each pass goes back to the old count, so a repeated answer overwrites its entry instead
        // of filling a second one, and sessions[i] belongs to hosts[i]. When the store is full the
        // count cannot grow, so the ninth host is let through after one pass.
        ASSERT_TRUE(Until([&] {
            client.sessionsFound = before;
            client.EnumerateSessions();
            return client.sessionsFound > before || before == kStoredSessions;
        })) << i;
    }
    ASSERT_EQ(client.sessionsFound, kStoredSessions);
    EXPECT_EQ(client.sessions[0].desc.name, "ORV2");
    EXPECT_TRUE(client.sessions[0].selectable);
    EXPECT_FALSE(client.sessions[1].selectable) << "another check sum";
    EXPECT_FALSE(client.sessions[2].selectable) << "another version word";
    EXPECT_TRUE(client.sessions[3].selectable);
    // The closed one answers the query, and the session object drops it.
    {
        // A bare peer is used because it shows the answers before the session object filters them.
        auto peer = plat::CreateTcpPeer(Options());
        ASSERT_TRUE(peer->InitializeConnection(At(hosts[9]->Port())));
        std::vector<plat::NetSessionDesc> seen;
        ASSERT_TRUE(Until([&] { return !(seen = peer->EnumerateSessions(kApplicationGuid)).empty(); }));
        EXPECT_EQ(seen[0].flags, kSessionClosedFlags);
        EXPECT_EQ(peer->Join(seen[0].instance), plat::NetJoinResult::Closed);
    }
    // Other addresses are refused while only loopback is allowed.
    EXPECT_FALSE(client.InitializeConnection(1, 0x10001, "10.1.2.3:4000"));
    EXPECT_FALSE(client.InitializeConnection(1, 0x10001, ""));
    // A port has 16 bits, so 99999 lies above the highest one, 65535.
    EXPECT_FALSE(client.InitializeConnection(1, 0x10001, "127.0.0.1:99999"));

    // A wrong instance is refused by the host itself.
    {
        RawClient raw;
        ASSERT_TRUE(raw.Connect(hosts[3]->Port()));
        // The size is right and only the content is wrong. The host still answers with kind 2
        // before it closes.
        raw.Write(Frame(1, 0, 0, std::vector<uint8_t>(16, 0xEE), 16));
        uint32_t to = 0;
        ASSERT_TRUE(raw.ReadKind(2, to));
        EXPECT_TRUE(raw.Closed());
    }

    // The 33rd player is refused.
    CTcpMachine& target = *hosts[3];
    std::vector<std::unique_ptr<CTcpMachine>> guests;
    // The host's own player takes one of the 32 places, so guests 0 to 30 get in and guest 31
    // would be the 33rd player.
    for (int i = 0; i < 32; ++i) {
        guests.push_back(std::make_unique<CTcpMachine>());
        EXPECT_EQ(guests.back()->JoinAt(target.Port(), "G"), i < 31) << i;
    }
    // A kicked machine hears of its own player, then loses the session.
    auto& kicked = *guests[0];
    plat::NetMessage m;
    // Arrivals of other guests are cleared first, since the list below must hold exactly two
    // messages.
    Until([&] { return !kicked.directPlay->Receive(m); }, 100);
    ASSERT_TRUE(target.DestroyPlayer(kicked.localPlayerId));
    std::vector<plat::NetSystem> heard;
    std::vector<uint32_t> about;
    ASSERT_TRUE(Until([&] {
        while (kicked.directPlay->Receive(m)) {
            heard.push_back(m.system);
            about.push_back(m.playerId);
        }
        return !heard.empty() && heard.back() == plat::NetSystem::SessionLost;
    }));
    EXPECT_EQ(heard, (std::vector<plat::NetSystem>{plat::NetSystem::DestroyPlayer, plat::NetSystem::SessionLost}));
    EXPECT_EQ(about[0], kicked.localPlayerId);
    // The ids of a session never come back.
    auto& late = *guests[31];
    // The kick freed one place, so the guest refused above can now join. The new id is compared
    // with those of all other guests, the kicked one among them.
    ASSERT_TRUE(Until([&] { return late.JoinAt(target.Port(), "H"); }));
    for (auto& g : guests) {
        if (g.get() != &late) {
            EXPECT_NE(g->localPlayerId, late.localPlayerId);
        }
    }

    // The host leaving gives every client the host's destruction, then the loss.
    auto& stays = *guests[1];
    // The late guest's arrival reaches the others first; on a loaded machine it can come after a short drain.
    bool heardLate = false;
    // Reading up to this arrival also clears the older messages, so what is heard next comes from
    // the host's leaving.
    ASSERT_TRUE(Until([&] {
        while (stays.directPlay->Receive(m))
            heardLate = heardLate || (m.system == plat::NetSystem::CreatePlayer && m.playerId == late.localPlayerId);
        return heardLate;
    }));
    uint32_t hostId = target.localPlayerId;
    target.directPlay->Close();
    heard.clear();
    about.clear();
    ASSERT_TRUE(Until([&] {
        while (stays.directPlay->Receive(m)) {
            heard.push_back(m.system);
            about.push_back(m.playerId);
        }
        return !heard.empty() && heard.back() == plat::NetSystem::SessionLost;
    }));
    ASSERT_EQ(heard, (std::vector<plat::NetSystem>{plat::NetSystem::DestroyPlayer, plat::NetSystem::SessionLost}));
    EXPECT_EQ(about[0], hostId);
}

TEST_F(TcpSessionTest, AHostWithoutHeartbeatIsLostAndABeatingOneIsNot)
{
    plat::TcpOptions silent = Options();
    // One beat a minute never comes within the 300 ms that the client waits, so this host counts
    // as silent although its connection stays open.
    silent.heartbeatMs = 60000;
    CDirectPlaySession quiet(plat::CreateTcpPeer(silent)), beating(plat::CreateTcpPeer(Options()));
    ASSERT_TRUE(quiet.HostSession("Quiet"));
    ASSERT_TRUE(beating.HostSession("Beat"));
    CTcpMachine lost(300), kept(300);
    ASSERT_TRUE(lost.JoinAt(quiet.directPlay->BoundPort(), "A"));
    ASSERT_TRUE(kept.JoinAt(beating.directPlay->BoundPort(), "B"));
    std::vector<plat::NetSystem> heard;
    std::vector<uint32_t> about;
    plat::NetMessage m;
    ASSERT_TRUE(Until([&] {
        while (lost.directPlay->Receive(m)) {
            heard.push_back(m.system);
            about.push_back(m.playerId);
        }
        return !heard.empty() && heard.back() == plat::NetSystem::SessionLost;
    }));
    ASSERT_EQ(heard, (std::vector<plat::NetSystem>{plat::NetSystem::DestroyPlayer, plat::NetSystem::SessionLost}));
    EXPECT_EQ(about[0], quiet.localPlayerId);
    bool keptLost = false;
    // Watches for 600 ms, twice the client's silence limit, so a client that ignored the beats
    // would have given up by then.
    Until([&] {
        while (kept.directPlay->Receive(m))
            keptLost = keptLost || m.system == plat::NetSystem::SessionLost;
        return keptLost;
    }, 600);
    EXPECT_FALSE(keptLost) << "a beating host stays";
}

TEST_F(TcpSessionTest, ConnectionsThatNeverJoinAreClosedAndLockNobodyOut)
{
    plat::TcpOptions o = Options();
    // The time a connection may stay open without joining; it is short so that the test can wait
    // for it to run out.
    o.joinMs = 400;
    CDirectPlaySession host(plat::CreateTcpPeer(o));
    ASSERT_TRUE(host.HostSession("Host"));
    const uint16_t port = host.directPlay->BoundPort();
    // 64 connections from one address: a few wait for their join, the rest are closed at once; one
    // of the waiting sends half a frame header and then nothing.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(idle.back()->Connect(port)) << i;
    }
    // Five of the 13 header bytes: a connection that has begun to send is closed like the ones
    // that sent nothing.
    idle[0]->Write(std::vector<uint8_t>{16, 0, 0, 0, 1});
    int refused = 0;
    // The first four connections hold the places for waiting, so counting starts at index 4 and 64
    // - 4 = 60 must be closed. Connect succeeds for these too, since the system completes the
    // handshake before the host closes them.
    for (size_t i = 4; i < idle.size(); ++i)
        refused += idle[i]->Closed() ? 1 : 0;
    EXPECT_EQ(refused, 60);
    // No join while the address holds its few; after the join time every idle one is gone.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(idle[i]->Closed()) << i;
    CTcpMachine player;
    EXPECT_TRUE(player.JoinAt(port, "P"));
}

TEST_F(TcpSessionTest, OneConnectionAddsOnePlayer)
{
    CTcpMachine host;
    ASSERT_TRUE(host.HostSession("Host"));
    host.ResetPlayers();
    RawClient raw;
    ASSERT_TRUE(raw.Connect(host.Port()));
    raw.Write(Frame(1, 0, 0, std::vector<uint8_t>(host.sessionDesc.instance.begin(), host.sessionDesc.instance.end()), 16));
    uint32_t answer = 0;
    ASSERT_TRUE(raw.ReadKind(2, answer));
    // The first ask is its player; every further one, the thirty that would fill the session among
    // them, is refused with id 0.
    for (int i = 0; i < 30; ++i) {
        raw.Write(Frame(4, 0, 0, {0, 3, 'R', 'a', 'w'}, 5));
        uint32_t id = 0;
        ASSERT_TRUE(raw.ReadKind(5, id)) << i;
        // Refused asks are answered as well, so each pass reads exactly one reply; only the first
        // carries an id other than 0.
        EXPECT_EQ(id != 0, i == 0) << i;
    }
    ASSERT_TRUE(Until([&] {
        host.ReceiveMessages();
        return host.directPlay->EnumeratePlayers(true, true).size() == 2;
    }));
    // First the two expected players are awaited, then 200 ms are given for a third that must not
    // appear; a single look could come too early to see it.
    EXPECT_FALSE(Until([&] {
        host.ReceiveMessages();
        return host.directPlay->EnumeratePlayers(true, true).size() > 2;
    }, 200));
    // Another machine still finds room.
    CTcpMachine guest;
    EXPECT_TRUE(guest.JoinAt(host.Port(), "Guest"));
}

TEST_F(TcpSessionTest, ACountryChoiceNamingNoCountryIsRefusedWithItsReason)
{
    CTcpMachine host, client;
    ASSERT_TRUE(host.HostSession("Host"));
    host.ResetPlayers();
    ASSERT_TRUE(client.JoinAt(host.Port(), "Guest"));
    client.ResetPlayers();
    ASSERT_TRUE(Until([&] {
        host.ReceiveMessages();
        return host.directPlay->EnumeratePlayers(true, true).size() == 2;
    }));
    ASSERT_TRUE(host.RefreshPlayers());
    client.Clear();
    host.Clear();
    struct Case {
        int32_t country;
        bool arrives;
    };
    // One number too high, one below zero and one that exists; the field is signed, so -5 arrives
    // as -5.
    for (const Case& c : {Case{9999, false}, Case{-5, false}, Case{1, true}}) {
        SCOPED_TRACE(c.country);
        CKVEventBlock choice(24, APPMSG_COUNTRY, kSystemReceiver);
        choice.SetU32(14, client.localPlayerId);
        choice.SetI32(18, c.country);
        std::vector<uint8_t> form(26, 0);
        form[0] = 26;
        std::memcpy(form.data() + 2, choice.data, 24);
        ASSERT_TRUE(client.SendToAll(26, form.data()));
        if (c.arrives) {
            ASSERT_TRUE(Until([&] {
                host.ReceiveMessages();
                return !host.received.empty();
            }));
            EXPECT_EQ(host.received.back()->GetI32(18), c.country);
            host.Clear();
            continue;
        }
        // The joiner hears why, in a line to it alone; the host takes nothing.
        std::string reason;
        ASSERT_TRUE(Until([&] {
            host.ReceiveMessages();
            client.ReceiveMessages();
            // The refusal is a chat event with the joiner's id at offset 18, the text length at 26
            // and the text from 28 on. It is copied into a string before Clear deletes the event.
            for (CKVEvent* e : client.received)
                if (e->GetType() == APPMSG_CHATSTRING && e->GetU32(18) == client.localPlayerId)
                    reason = e->GetText(28, e->GetU16(26));
            client.Clear();
            return !reason.empty();
        }));
        EXPECT_EQ(reason, "no such country");
        // Checked only after the reason has come back, which shows that the host has already
        // handled the choice.
        EXPECT_TRUE(host.received.empty());
    }
}

}  // namespace

TEST_F(TcpSessionTest, ASessionWithAJoinKeyRefusesAnyOtherKeyBeforeItHasAPlayer)
{
    const plat::NetJoinKey key(32, 0xA7);
    CTcpMachine host;
    ASSERT_TRUE(host.HostSession("Host", key));
    struct Case {
        plat::NetJoinKey key;
        plat::NetJoinResult result;
    };
    // Differs from the key in one bit of the last byte, 0xA6 instead of 0xA7, so a comparison that
    // stops early would let it in.
    plat::NetJoinKey nearly = key;
    nearly.back() ^= 1;
    // No key, a key with one wrong bit and a key one byte short come before the right one, so the
    // host's count must stay at 1 until the last case raises it to 2.
    for (const Case& c : {Case{{}, plat::NetJoinResult::Refused}, Case{nearly, plat::NetJoinResult::Refused},
                          Case{plat::NetJoinKey(31, 0xA7), plat::NetJoinResult::Refused},
                          Case{key, plat::NetJoinResult::Joined}}) {
        CTcpMachine joiner;
        ASSERT_TRUE(joiner.Find(host.Port(), 1));
        EXPECT_EQ(joiner.JoinSession("Guest", 0, c.key), c.result == plat::NetJoinResult::Joined ? 0 : kJoinFailed);
        EXPECT_EQ(joiner.lastJoin, c.result) << c.key.size();
        // A refused joiner never became a player: the host sees only its own and the one that proved.
        const size_t expected = c.result == plat::NetJoinResult::Joined ? 2 : 1;
        EXPECT_TRUE(Until([&] { return host.directPlay->EnumeratePlayers(true, true).size() == expected; }))
            << c.key.size();
        EXPECT_EQ(host.directPlay->EnumeratePlayers(true, true).size(), expected);
    }
    // A host without a key lets any key join, as before.
    CTcpMachine open;
    ASSERT_TRUE(open.HostSession("Open"));
    CTcpMachine guest;
    ASSERT_TRUE(guest.Find(open.Port(), 1));
    EXPECT_EQ(guest.JoinSession("Guest", 0, key), 0);
}

TEST_F(TcpSessionTest, AProofWithoutTheHostsNonceClosesTheConnection)
{
    CTcpMachine host;
    ASSERT_TRUE(host.HostSession("Host", plat::NetJoinKey(32, 1)));
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(host.Port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A proof (kind 14) sent straight away, with no join asked: the host hangs up, nothing joins.
    std::vector<uint8_t> proof = Frame(14, 0, 0, std::vector<uint8_t>(32, 0), 32);
    ASSERT_EQ(send(fd, proof.data(), proof.size(), MSG_NOSIGNAL), ssize_t(proof.size()));
    pollfd p{fd, POLLIN, 0};
    // This socket has no receive timeout, so poll bounds the wait. The recv after it must give 0
    // at once: the host closes without sending a single byte first.
    ASSERT_EQ(poll(&p, 1, 3000), 1);
    uint8_t b[64];
    EXPECT_EQ(recv(fd, b, sizeof b, 0), 0);
    close(fd);
    EXPECT_EQ(host.directPlay->EnumeratePlayers(true, true).size(), 1u);
}
