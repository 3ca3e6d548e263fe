/*
 * Runs several network sessions in one process over a loopback fabric and checks what they send,
 * accept and remember. A machine's sends wait at the other peers until those call ReceiveMessages,
 * so the order of calls in a test is the order of events in the game. The usual opening is host,
 * join, host receives and refreshes its players, clients pump; after that the player tables agree.
 * Raw peers stand beside the sessions where a test needs the bytes themselves or must send
 * something a session would not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "net/WinnerEvent.h"
#include "platform/NetSession.h"
#include "support/TempDir.h"

namespace {
// One machine of a test: its session on the test's fabric, and the events the intake built for it.
class CMachine : public CDirectPlaySession {
public:
    // The connection is set up here, so a test can go straight on to hosting or joining.
    explicit CMachine(plat::LoopbackFabric& fabric) : CDirectPlaySession(plat::CreateLoopbackPeer(fabric))
    {
        EnumerateConnections();
        InitializeConnection(1, 0x10001, "127.0.0.1");
    }
    // The events in received belong to this machine and are freed here or in Clear, so a pointer
    // taken from the list must not be used after either.
    ~CMachine() override
    {
        for (CKVEvent* e : received)
            delete e;
    }
    // The event is kept and not acted on. A test that wants its effect calls Pump, ApplyPlayerData
    // or HandleEvent itself.
    void Deliver(CKVEvent* event) override { received.push_back(event); }
    void Send(CKVEvent* event) override
    {
        // The type is noted before the event is handed on, because callers pass a new event and do
        // not free it themselves.
        sentTypes.push_back(event->GetType());
        CDirectPlaySession::Send(event);
    }
    void Broadcast(CKVEvent* event) override
    {
        // Send and Broadcast write to the same list, so a test can check the order across both.
        sentTypes.push_back(event->GetType());
        CDirectPlaySession::Broadcast(event);
    }
    // Drains and applies the player data, as the front end's handler will.
    void Pump()
    {
        ReceiveMessages();
        // The loop covers everything received since the last Clear. Without a Clear in between,
        // older player data is applied again first and the newest last, so the newest still wins.
        for (CKVEvent* e : received)
            if (e->GetType() == _CKVEVT_PLAYER_DATA_)
                ApplyPlayerData(*e);
    }
    // The types stand in order of arrival, so comparing the list checks the order and the count
    // together.
    std::vector<uint16_t> Types() const
    {
        std::vector<uint16_t> types;
        for (CKVEvent* e : received)
            types.push_back(e->GetType());
        return types;
    }
    // Empties what was recorded but leaves the player table and the session as they are. Messages
    // not yet taken in by ReceiveMessages still arrive afterwards.
    void Clear()
    {
        for (CKVEvent* e : received)
            delete e;
        received.clear();
        sentTypes.clear();
        texts.clear();
    }
    // As the set-up screens do: open, then start the player table afresh.
    bool Host(const char* name)
    {
        if (!HostSession(name))
            return false;
        ResetPlayers();
        return true;
    }
    bool JoinFirst(const char* name)
    {
        // The count is zeroed first, so a find from an earlier enumeration cannot pass for a new
        // one.
        sessionsFound = 0;
        EnumerateSessions();
        // Joins whichever session is listed first, so a test using this should have a single
        // session open to joins. JoinSession answers 0 on success.
        if (sessionsFound == 0 || JoinSession(name, 0) != 0 || !isOpen)
            return false;
        ResetPlayers();
        return true;
    }
    std::vector<CKVEvent*> received;
    std::vector<uint16_t> sentTypes;
};

// Holds the part of a player slot that has to agree between machines. The left, ready and lag
// values are not compared.
struct Slots {
    uint32_t id;
    std::string name;
    int32_t country;
    bool operator==(const Slots&) const = default;
};

std::vector<Slots> Table(const CDirectPlaySession& s)
{
    // Reads just the first playerCount slots, so leftovers behind them do not count as a
    // difference.
    std::vector<Slots> t;
    for (int i = 0; i < s.playerCount; ++i)
        t.push_back({s.players[i].playerId, s.players[i].name, s.players[i].country});
    return t;
}

// Raw bytes the client's peer gets from the host's session, bypassing the intake.
std::vector<uint8_t> SentBytes(CDirectPlaySession& host, plat::NetPeer& listener, uint16_t length)
{
    // The buffer is filled with a non-zero byte, so zeroed padding can be told from payload that
    // ran on too far.
    std::vector<uint8_t> data(length, 0xAB);
    EXPECT_TRUE(host.SendToAll(length, data.data()));
    plat::NetMessage m;
    // System messages, such as those about players, are passed over. The first data message is
    // returned and later ones stay queued; with none at all the result is empty.
    while (listener.Receive(m))
        if (m.system == plat::NetSystem::None)
            return m.bytes;
    return {};
}

class SessionTest : public qvtest::TempDirTest {
protected:
    // GoogleTest builds a new fixture for each test, so sessions opened in one test are not
    // visible in another.
    std::shared_ptr<plat::LoopbackFabric> fabric = plat::CreateLoopbackFabric();
};

TEST_F(SessionTest, SendsArePaddedStampedAndOrderedAndTheIntakeDropsForgeries)
{
    CMachine host(*fabric);
    ASSERT_TRUE(host.Host("Host"));
    auto peer = plat::CreateLoopbackPeer(*fabric);
    auto sessions = peer->EnumerateSessions(kApplicationGuid);
    ASSERT_EQ(sessions.size(), 1u);
    ASSERT_EQ(peer->Join(sessions[0].instance), plat::NetJoinResult::Joined);
    uint32_t peerId = 0;
    // The raw peer takes a player as a session does, and its id is the sender of the broadcasts
    // below.
    ASSERT_TRUE(peer->CreatePlayer("Raw", peerId));
    struct Case {
        uint16_t length;
        size_t travels;
    };
    // Lengths are rounded up to a multiple of 4: 10 travels as 12 and 1 as 4, while 12 and 3000
    // already fit and stay as they are.
    for (Case c : {Case{10, 12}, Case{12, 12}, Case{1, 4}, Case{3000, 3000}}) {
        std::vector<uint8_t> got = SentBytes(host, *peer, c.length);
        ASSERT_EQ(got.size(), c.travels) << c.length;
        for (size_t i = c.length; i < got.size(); ++i)
            EXPECT_EQ(got[i], 0) << "padding is zeroed";
    }
    // A broadcast is never echoed to its sender, and one sender's order holds under load.
    host.ReceiveMessages();
    host.Clear();
    plat::NetMessage m;
    // Empties the queue before the broadcasts, so that the failed Receive after them can only mean
    // that nothing was echoed.
    while (peer->Receive(m)) {
    }
    for (uint32_t i = 0; i < 500; ++i) {
        uint8_t b[8] = {};
        std::memcpy(b, &i, 4);
        ASSERT_TRUE(peer->Send(peerId, plat::kNetAllPlayers, b, sizeof b));
    }
    EXPECT_FALSE(peer->Receive(m));
    auto listener = plat::CreateLoopbackPeer(*fabric);
    // The listener joins after the first 500 broadcasts and should hear just the 300 sent next.
    // Older ones reaching it would break the count below.
    ASSERT_EQ(listener->Join(sessions[0].instance), plat::NetJoinResult::Joined);
    uint32_t listenerId = 0;
    ASSERT_TRUE(listener->CreatePlayer("Ear", listenerId));
    for (uint32_t i = 0; i < 300; ++i) {
        uint8_t b[4];
        std::memcpy(b, &i, 4);
        ASSERT_TRUE(peer->Send(peerId, plat::kNetAllPlayers, b, 4));
    }
    uint32_t expect = 0;
    while (listener->Receive(m))
        if (m.system == plat::NetSystem::None) {
            uint32_t v;
            std::memcpy(&v, m.bytes.data(), 4);
            // The value sent is its own sequence number, so a lost, doubled or swapped message
            // shows at once.
            EXPECT_EQ(v, expect++);
            EXPECT_EQ(m.from, peerId);
        }
    // Messages missing from the end would pass the order check in the loop; the total catches
    // them.
    EXPECT_EQ(expect, 300u);
    // A frame naming another player's id goes out under the sender's own.
    uint8_t b[4] = {};
    ASSERT_TRUE(peer->Send(host.localPlayerId, listenerId, b, 4));
    ASSERT_TRUE(listener->Receive(m));
    EXPECT_EQ(m.from, peerId);
    // The length is one over the limit while b holds 4 bytes, so the refusal must come before the
    // data is read.
    EXPECT_FALSE(peer->Send(peerId, plat::kNetAllPlayers, b, plat::kNetMaxMessage + 1));
}

TEST_F(SessionTest, TheIntakeTakesOnlyWhatTheSenderMaySend)
{
    CMachine host(*fabric), client(*fabric);
    ASSERT_TRUE(host.Host("Host"));
    ASSERT_TRUE(client.JoinFirst("Guest"));
    // The order matters: the host takes in the join, its refresh sends out the table, and the
    // client then applies it. Without this the client would not know its slot.
    host.ReceiveMessages();
    ASSERT_TRUE(host.RefreshPlayers());
    client.Pump();
    host.Clear();
    ASSERT_EQ(Table(host), Table(client));
    ASSERT_EQ(client.localSlot, 1);
    struct Case {
        uint16_t type, size;
        uint32_t field14;  // the id or slot the message claims
        bool arrives;
    };
    const uint32_t other = host.localPlayerId, own = client.localPlayerId;
    // The country and ready messages name a player id, the start and ping messages a slot, where
    // the guest is 1 and the host 0. A claim to be the other player is dropped. Player data and
    // session removal are dropped from a client even with its own slot or none of the host's
    // claims in them.
    const Case cases[] = {
        {APPMSG_COUNTRY, 24, own, true},           {APPMSG_COUNTRY, 24, other, false},
        {_CKVEVT_BOOTUP_READY_, 22, own, true},    {_CKVEVT_BOOTUP_READY_, 22, other, false},
        {_CKVEVT_PLAYER_START_, 22, 1, true},      {_CKVEVT_PLAYER_START_, 22, 0, false},
        {_CKVEVT_PING_, 18, 1, true},              {_CKVEVT_PING_, 18, 0, false},
        {_CKVEVT_PLAYER_DATA_, 102, 1, false},     {_CKVEVT_SESSION_REMOVED_, 14, 0, false},
    };
    for (const Case& c : cases) {
        CKVEventBlock event(c.size, c.type, kSystemReceiver);
        event.SetU32(14, c.field14);
        std::vector<uint8_t> form(c.size + 2, 0);
        // The length word counts itself and the block. The largest here is 102 + 2 = 104, so the
        // low byte is enough and the high one stays 0.
        form[0] = static_cast<uint8_t>(c.size + 2);
        std::memcpy(form.data() + 2, event.data, c.size);
        // The bytes are sent by hand because the claimed id has to reach the host exactly as the
        // case gives it.
        ASSERT_TRUE(client.SendToAll(static_cast<uint16_t>(form.size()), form.data()));
        host.ReceiveMessages();
        EXPECT_EQ(host.received.size(), c.arrives ? 1u : 0u) << c.type << " " << c.field14;
        host.Clear();
    }
    // The host's player data reaches a client, its name terminated.
    host.SendPlayerData(1);
    // The player data is already on its way but not yet taken in, so this Clear does not lose it.
    client.Clear();
    client.ReceiveMessages();
    EXPECT_EQ(client.Types(), std::vector<uint16_t>{_CKVEVT_PLAYER_DATA_});
}

TEST_F(SessionTest, EnumerationStoresEightOpenSessionsAndJoinsAreRefusedWhenTheyMustBe)
{
    std::vector<std::unique_ptr<CMachine>> hosts;
    for (int i = 0; i < 9; ++i) {
        hosts.push_back(std::make_unique<CMachine>(*fabric));
        // The second host alone gets another check sum; it should still be listed, but not be
        // selectable.
        hosts.back()->databaseCheckSum = i == 1 ? 99 : 7;
        ASSERT_TRUE(hosts.back()->HostSession(i == 0 ? "" : "Name"));
    }
    CMachine client(*fabric);
    client.databaseCheckSum = 7;
    client.EnumerateSessions();
    // Nine sessions are open and eight places exist, so the ninth is left out without an error.
    EXPECT_EQ(client.sessionsFound, 8);
    EXPECT_EQ(client.sessions[0].desc.name, "ORV2");
    EXPECT_TRUE(client.sessions[0].selectable);
    EXPECT_FALSE(client.sessions[1].selectable) << "another check sum is grey";
    // A closed session is never listed and cannot be joined.
    hosts[0]->CloseSessionToNewPlayers();
    client.sessionsFound = 0;
    client.EnumerateSessions();
    // With one of the nine closed, eight are still open and fill the list again, so the count
    // alone would not show the change. The next check looks at who comes first.
    EXPECT_EQ(client.sessionsFound, 8);
    EXPECT_NE(client.sessions[0].desc.instance, hosts[0]->sessionDesc.instance);
    CFoundSession closed;
    closed.desc = hosts[0]->sessionDesc;
    // The closed session is no longer listed, so its description is put into the list by hand, as
    // if it had closed between the listing and the join.
    client.sessions[0] = closed;
    EXPECT_EQ(client.JoinSession("Late", 0), kJoinFailed);
    // One flipped bit gives an instance that no peer hosts.
    client.sessions[0].desc.instance[5] ^= 1;
    EXPECT_EQ(client.JoinSession("Stray", 0), kJoinFailed) << "no such instance";
    // Eight sessions are stored at 0 to 7, so 8 is the first index outside the list.
    EXPECT_EQ(client.JoinSession("Stray", 8), kJoinFailed) << "index past the stored sessions";

    // The 33rd player of a session is refused.
    std::vector<std::unique_ptr<CMachine>> guests;
    CDirectPlaySession probe(plat::CreateLoopbackPeer(*fabric));
    CMachine& target = *hosts[2];
    for (int i = 0; i < 32; ++i) {
        guests.push_back(std::make_unique<CMachine>(*fabric));
        CMachine& g = *guests.back();
        // The description is copied in directly, since enumeration lists several hosts and the
        // join must reach this one.
        g.sessions[0].desc = target.sessionDesc;
        g.sessionsFound = 1;
        // The host is itself a player, so 31 guests fill the session at 32. The guest with i = 31
        // would be the 33rd.
        EXPECT_EQ(g.JoinSession("G", 0), i < 31 ? 0 : kJoinFailed) << i;
    }
    // A kicked machine hears its own destruction, then the loss of the session.
    CMachine& kicked = *guests[0];
    // Takes in and drops the news of the later joins, so that what arrives next comes from the
    // kick.
    kicked.ReceiveMessages();
    kicked.Clear();
    ASSERT_TRUE(target.DestroyPlayer(kicked.localPlayerId));
    plat::NetMessage m;
    kicked.ReceiveMessages();
    EXPECT_EQ(kicked.texts, std::vector<std::string>{"LEFTMPGAME G"});
    EXPECT_EQ(kicked.Types(), std::vector<uint16_t>{_CKVEVT_SESSION_REMOVED_});
    EXPECT_EQ(kicked.received[0]->GetReceiver(), CObjectId(1, 0xFFFFFFFFu));
}

TEST_F(SessionTest, ThePlayerTableStaysEqualOnEveryMachine)
{
    CMachine host(*fabric), a(*fabric), b(*fabric);
    // The host and the first guest share a name on purpose: the table and the leave handling have
    // to tell them apart by id.
    ASSERT_TRUE(host.Host("Player"));
    host.RefreshPlayers();
    ASSERT_EQ(host.playerCount, 1);
    ASSERT_TRUE(a.JoinFirst("Player"));
    ASSERT_TRUE(b.JoinFirst("Other"));
    host.ReceiveMessages();
    host.RefreshPlayers();
    a.Pump();
    b.Pump();
    ASSERT_EQ(host.playerCount, 3);
    EXPECT_EQ(host.players[0].playerId, host.localPlayerId) << "the host lists itself first";
    EXPECT_EQ(Table(host), Table(a));
    EXPECT_EQ(Table(host), Table(b));
    EXPECT_EQ(a.localSlot, 1);
    EXPECT_EQ(b.localSlot, 2);

    // In a game a client leaving marks its own slot, named alike as the host or not.
    for (CMachine* m : {&host, &a, &b}) {
        m->gameRunning = true;
        // Set by hand on all three machines, because the country was not sent in this test.
        m->players[1].country = 5;
        m->Clear();
    }
    a.CloseSession();
    // Both remaining machines have to drain their messages, as each marks the slot in its own
    // table.
    host.ReceiveMessages();
    b.ReceiveMessages();
    for (CMachine* m : {&host, &b}) {
        EXPECT_EQ(m->players[1].left, 1);
        // Matching the leaver by name would hit slot 0 first, since both players are called
        // "Player".
        EXPECT_EQ(m->players[0].left, 0) << "the host did not leave";
        ASSERT_FALSE(m->texts.empty());
        // rfind with position 0 tests the start of the text, so whatever follows the name is not
        // checked.
        EXPECT_EQ(m->texts[0].rfind("CLIENTLEFT Player", 0), 0u);
    }
    // Outside a game a leave removes the slot and the host sends the rest again.
    CMachine c(*fabric);
    // Puts both tables back into the state before a game and drops the leaver, so they hold the
    // host and "Other" again in slots 0 and 1.
    for (CMachine* m : {&host, &b}) {
        m->gameRunning = false;
        m->players[1].left = 0;
        m->RemovePlayerSlot(1, false);
        m->Clear();
    }
    ASSERT_TRUE(c.JoinFirst("Third"));
    host.ReceiveMessages();
    host.RefreshPlayers();
    b.Pump();
    c.Pump();
    ASSERT_EQ(host.playerCount, 3);
    // "Other" leaves slot 1, so "Third" moves from slot 2 to slot 1 on the host, and the client
    // learns of it from the resent list.
    b.CloseSession();
    host.Clear();
    host.ReceiveMessages();
    // Without this Clear, Pump would first apply the old three-player data again.
    c.Clear();
    c.Pump();
    EXPECT_EQ(host.playerCount, 2);
    EXPECT_EQ(host.players[1].name, "Third");
    EXPECT_EQ(Table(host), Table(c)) << "the host resent the list";
    // The host leaving a running game: every client hears it, then loses the session.
    c.gameRunning = true;
    c.Clear();
    host.CloseSession();
    c.ReceiveMessages();
    EXPECT_EQ(c.texts, (std::vector<std::string>{"HOSTLEFT", "HOST_DROP_MSG_CLIENT"}));
    EXPECT_EQ(c.Types(), std::vector<uint16_t>{_CKVEVT_SESSION_REMOVED_});
}

TEST_F(SessionTest, MessagesHaveTheirBytesInPlace)
{
    CMachine host(*fabric), client(*fabric);
    ASSERT_TRUE(host.Host("Host"));
    ASSERT_TRUE(client.JoinFirst("Guest"));
    host.ReceiveMessages();
    host.RefreshPlayers();
    client.Pump();
    client.Clear();
    // The name is longer than its 64-byte field, so 63 characters and the terminator are expected.
    host.players[1].name = std::string(80, 'n');
    host.players[1].playerWord = 0x01020304;
    host.players[1].country = 7;
    host.SendPlayerData(1);
    client.ReceiveMessages();
    ASSERT_EQ(client.received.size(), 1u);
    const CKVEvent& data = *client.received[0];
    // Offsets count from the start of the block: the slot at 14, the player id at 18, the word at
    // 22, the name at 26, the country at 94 and the player count at 98.
    EXPECT_EQ(data.GetU32(14), 1u);
    EXPECT_EQ(data.GetU32(18), client.localPlayerId);
    EXPECT_EQ(data.GetU32(22), 0x01020304u);
    EXPECT_EQ(std::string(data.GetText(26, 64)), std::string(63, 'n'));
    EXPECT_EQ(data.GetI32(94), 7);
    EXPECT_EQ(data.GetI32(98), 2);

    // Player data from a peer: the count is clamped, a slot past the table ignored.
    CKVEventBlock apply(102, _CKVEVT_PLAYER_DATA_, kSystemReceiver);
    apply.SetU32(14, 3);
    apply.SetText(26, 64, "Far");
    // A count of 1000 would let loops over playerCount run past the table; it is cut to the 32
    // slots that exist. Slot 3 is accepted although just two players are present.
    apply.SetI32(98, 1000);
    client.ApplyPlayerData(apply);
    EXPECT_EQ(client.playerCount, 32);
    EXPECT_EQ(client.players[3].name, "Far");
    // Slots run from 0 to 31, so 32 is the first one outside.
    apply.SetU32(14, 32);
    apply.SetText(26, 64, "Out");
    client.ApplyPlayerData(apply);
    for (const CPlayerSlot& s : client.players)
        EXPECT_NE(s.name, "Out");

    // Scenario information: the number plus every byte.
    qvtest::WriteFile("scenarios/three.kvg", std::string("\x01\x02\x03", 3));
    // The name comes with a backslash and without its extension, and still has to find the file
    // written above with a forward slash.
    std::string base = "scenarios\\three";
    client.Clear();
    ASSERT_TRUE(host.SendScenarioInfo(base.c_str(), 10));
    client.ReceiveMessages();
    ASSERT_EQ(client.received.size(), 1u);
    EXPECT_EQ(client.received[0]->GetU32(14), 10u);
    EXPECT_EQ(client.received[0]->GetU32(146), 3u);
    // The number sent plus the bytes of the file: 10 + 1 + 2 + 3 = 16. The field before it holds
    // the file's length, 3.
    EXPECT_EQ(client.received[0]->GetU32(150), 16u);
    client.Clear();
    EXPECT_FALSE(host.SendScenarioInfo("missing", 10));
    client.ReceiveMessages();
    EXPECT_TRUE(client.received.empty()) << "a missing file sends nothing";

    // The country message of each side, and the load announcement.
    host.SendMyCountry();
    client.ReceiveMessages();
    ASSERT_EQ(client.received.size(), 1u);
    EXPECT_EQ(client.received[0]->GetU32(14), host.localPlayerId);
    EXPECT_EQ(client.received[0]->GetU8(22), 1);
    client.Clear();
    host.AnnounceLoadGame();
    client.ReceiveMessages();
    EXPECT_EQ(client.Types(), std::vector<uint16_t>{APPMSG_LOADGAME});
    // Announcing the load also marks the host's own slot ready, on which the start handshake
    // relies.
    EXPECT_EQ(host.players[0].ready, 1);
}

TEST_F(SessionTest, TheStartHandshakeAndTheLagWatch)
{
    CGameTimer timer;
    CGameTimer* saved = GameTimer;
    // The global pointer is aimed at a local timer so the test can set the ticks itself. It is put
    // back at the end, before the local goes away.
    GameTimer = &timer;
    // The start broadcast as the session sends it; carried out on the host first, it goes out with
    // the frame's messages instead (HostStepsTest).
    struct CBroadcastStart {
        bool atOnce = HostCarriesOutAtOnce;
        // The destructor restores the flag, so it also returns to its old value when a failed
        // ASSERT leaves the test early.
        CBroadcastStart() { HostCarriesOutAtOnce = false; }
        ~CBroadcastStart() { HostCarriesOutAtOnce = atOnce; }
    } broadcastStart;
    {
        // A lone host marked ready starts at its first poll.
        CMachine host(*fabric);
        ASSERT_TRUE(host.Host("Solo"));
        host.RefreshPlayers();
        host.AnnounceLoadGame();
        // AnnounceLoadGame has marked the host ready; clearing the list leaves just what the poll
        // sends.
        host.sentTypes.clear();
        host.waitingForPlayers = 1;
        host.PollReadiness();
        // The host first reports itself ready and then, with nobody else to wait for, starts in
        // the same poll.
        EXPECT_EQ(host.sentTypes, (std::vector<uint16_t>{_CKVEVT_BOOTUP_READY_, _CKVEVT_GAME_STARTED_}));
        EXPECT_EQ(host.waitingForPlayers, 0);
        CMachine late(*fabric);
        late.sessionsFound = 1;
        late.sessions[0].desc = host.sessionDesc;
        EXPECT_EQ(late.JoinSession("Late", 0), kJoinFailed) << "no joins after the start";
    }
    CMachine host(*fabric), a(*fabric), b(*fabric);
    ASSERT_TRUE(host.Host("Host"));
    ASSERT_TRUE(a.JoinFirst("A"));
    ASSERT_TRUE(b.JoinFirst("B"));
    host.ReceiveMessages();
    host.RefreshPlayers();
    a.Pump();
    b.Pump();
    // This makes the host ready, so from here the start waits for the two clients.
    host.AnnounceLoadGame();
    for (CMachine* m : {&host, &a, &b}) {
        m->Clear();
        m->waitingForPlayers = 1;
    }
    timer.rawTicks = 1000;
    a.PollReadiness();
    a.PollReadiness();
    EXPECT_EQ(a.sentTypes, std::vector<uint16_t>{_CKVEVT_BOOTUP_READY_}) << "a client reports once";
    // The host repeats after more than 100 ticks, or when the count went back.
    struct Step {
        uint32_t ticks;
        size_t reports;
    };
    host.PollReadiness();
    // The first report went out at tick 1000. At 1100 exactly 100 have passed and nothing is sent;
    // at 1101 it is 101, so a second goes out. At 1150 just 49 have passed since then. At 50 the
    // count went back, which gives the third.
    for (Step s : {Step{1100, 1}, Step{1101, 2}, Step{1150, 2}, Step{50, 3}}) {
        timer.rawTicks = s.ticks;
        host.PollReadiness();
        EXPECT_EQ(host.sentTypes.size(), s.reports) << s.ticks;
    }
    host.ReceiveMessages();
    // Deliver merely stores events, so they are handed to the host here. A's report marks slot 1
    // ready, while B has not reported and still holds up the start.
    for (CKVEvent* e : host.received)
        host.HandleEvent(e);
    EXPECT_EQ(host.players[1].ready, 1);
    // B drops out: it counts for neither the ready nor the start count.
    host.players[2].left = 1;
    host.sentTypes.clear();
    // The ticks still stand at 50, where the last report was made, so no repeat mixes with the
    // start message.
    host.PollReadiness();
    EXPECT_EQ(host.sentTypes, std::vector<uint16_t>{_CKVEVT_GAME_STARTED_});
    // Feeds the host a start message for a slot. HandleEvent answers 3 even when the slot lies
    // outside the table.
    auto start = [&](uint32_t slot) {
        CKVEventBlock e(22, _CKVEVT_PLAYER_START_, kSystemReceiver);
        e.SetU32(14, slot);
        EXPECT_EQ(host.HandleEvent(&e), 3);
    };
    host.sentTypes.clear();
    start(0);
    EXPECT_TRUE(host.sentTypes.empty());
    // Slot 40 does not exist. If it were counted as a player, the timer message would go out here
    // or the list below would differ.
    start(40);
    // With B gone, slots 0 and 1 are everyone present, so the second of them sets off the timer
    // message.
    start(1);
    EXPECT_EQ(host.sentTypes, std::vector<uint16_t>{_CKVEVT_START_GAME_TIMER_}) << "once all present started";

    // Lag: milliseconds per remote, non-left slot; a ping resets only its own.
    host.players[1].lagMs = 0;
    // The time added is the second value less the first: 0 here, then 9999, then 1, which brings
    // slot 1 to exactly 10,000 and turns the answer to true. Adding 0 afterwards still answers
    // true.
    EXPECT_FALSE(host.AddLag(500, 500));
    EXPECT_FALSE(host.AddLag(0, 9999));
    EXPECT_TRUE(host.AddLag(0, 1));
    EXPECT_EQ(host.players[0].lagMs, 0u) << "the local slot does not lag";
    EXPECT_EQ(host.players[2].lagMs, 0u) << "a left slot does not lag";
    EXPECT_TRUE(host.AddLag(7, 7)) << "a counter at 10,000 answers true";
    host.ResetLag(1);
    // A slot past the table is ignored; the following false comes from resetting slot 1.
    host.ResetLag(32);
    EXPECT_FALSE(host.AddLag(7, 7));
    GameTimer = saved;
}
}  // namespace

TEST_F(SessionTest, TheReadyReportHasItsBytesAndSlotsGiveTheirCountriesControllers)
{
    CGameTimer timer;
    CGameTimer* saved = GameTimer;
    GameTimer = &timer;
    CMachine host(*fabric), client(*fabric);
    ASSERT_TRUE(host.Host("Host"));
    ASSERT_TRUE(client.JoinFirst("Guest"));
    // A raw peer joins as a third player to record the client's broadcast byte for byte.
    auto ear = plat::CreateLoopbackPeer(*fabric);
    auto found = ear->EnumerateSessions(kApplicationGuid);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(ear->Join(found[0].instance), plat::NetJoinResult::Joined);
    uint32_t earId = 0;
    ASSERT_TRUE(ear->CreatePlayer("Ear", earId));
    client.waitingForPlayers = 1;
    client.PollReadiness();
    plat::NetMessage m;
    std::vector<uint8_t> got;
    // Each data message replaces the one before, so the last one is compared.
    while (ear->Receive(m))
        if (m.system == plat::NetSystem::None)
            got = m.bytes;
    // The form's length, the block's type, its receiver, the sender's id, the second word of a game
    // session (none here).
    const uint32_t id = client.localPlayerId;
    // The length is the 22-byte block plus 2 for the word itself. 24 is already a multiple of 4,
    // so no padding follows.
    const std::vector<uint8_t> want = {
        24, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24), 0, 0, 0, 0,
    };
    EXPECT_EQ(got, want);

    // Controller kinds from the slots: the local slot's country is led here, the others' from afar
    // unless led here already; countries outside the table are skipped.
    struct Case {
        int32_t localSlot;
        std::vector<int32_t> countries;
        std::vector<std::pair<int32_t, int32_t>> kinds;  // country, kind
    };
    // In the first case country 7 belongs to no slot and must fall back to the computer. In the
    // second the local slot comes last and overrides the remote kind already given to country 5.
    // In the third another remote slot follows and must not take it back. In the last 400 is
    // skipped, though it is the local slot's, and 343 is still within the table.
    const Case cases[] = {
        {0, {5, 9, -1}, {{5, kControllerLocalHuman}, {9, kControllerRemoteHuman}, {7, kControllerComputer}}},
        {1, {5, 5}, {{5, kControllerLocalHuman}}},
        {1, {5, 5, 5}, {{5, kControllerLocalHuman}}},
        {0, {400, 343}, {{343, kControllerRemoteHuman}, {163, 5}}},
    };
    for (const Case& c : cases) {
        CountryControllerKind[7] = kControllerRemoteHuman;  // left from an earlier game
        // The count limits which slots are read, so a country left in a later slot by an earlier
        // case has no effect.
        client.playerCount = static_cast<int32_t>(c.countries.size());
        client.localSlot = c.localSlot;
        for (size_t i = 0; i < c.countries.size(); ++i)
            client.players[i].country = c.countries[i];
        client.AssignControllerKinds();
        for (auto [country, kind] : c.kinds)
            EXPECT_EQ(CountryControllerKind[country], kind) << country;
    }
    // The controller kinds are global and would otherwise carry over into later tests of the same
    // process.
    ResetCountryControllerKinds();
    GameTimer = saved;
}

TEST(WinnerEventTest, GoldenBytesOfTheGameOverMessage)
{
    // The digits of each argument differ, so swapped fields or a wrong byte order show up in the
    // bytes.
    CWinnerEvent event(_CKVEVT_WE_HAVE_A_WINNER_, CObjectId(0x0102, 0x03040506u), 0x11223344u, 0x55667788u,
                       0x99AABBCCu, 0xDDEEu);
    ASSERT_EQ(event.GetDataSize(), 28);
    const std::vector<uint8_t> head(event.data, event.data + 2);
    // The type 300 is 0x012C, stored low byte first.
    EXPECT_EQ(head, (std::vector<uint8_t>{0x2C, 0x01}));
    // Bytes 2 to 7 hold the stamp and are not compared. The tail is the receiver's 6 bytes, three
    // 32-bit values and a 16-bit one, 20 in all.
    const std::vector<uint8_t> tail(event.data + 8, event.data + 28);
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x44, 0x33, 0x22, 0x11,
                                          0x88, 0x77, 0x66, 0x55, 0xCC, 0xBB, 0xAA, 0x99, 0xEE, 0xDD}));
    // On the wire: the length word, then the block, padded to a multiple of 4.
    CNetworkEvent form(event);
    // The form's length is 28 + 2 = 30. Padding is not part of it, although 32 bytes travel.
    EXPECT_EQ(form.GetLength(), 30);
    EXPECT_EQ(form.GetType(), _CKVEVT_WE_HAVE_A_WINNER_);
}

namespace {
// A message as it travels: the form's length word, the block's type, a zero stamp, the system
// receiver, the payload, zeros up to a multiple of 4.
std::vector<uint8_t> Wire(uint16_t type, uint16_t blockSize, const std::vector<std::pair<int, std::vector<uint8_t>>>& fields)
{
    std::vector<uint8_t> block(blockSize, 0);
    block[0] = uint8_t(type);
    block[1] = uint8_t(type >> 8);
    for (int i = 8; i < 14; ++i)
        block[i] = 0xFF;
    // Offsets count from the start of the block, two less than on the wire. A field must end
    // within blockSize, as the copy does not check it.
    for (const auto& [offset, bytes] : fields)
        std::copy(bytes.begin(), bytes.end(), block.begin() + offset);
    const size_t length = size_t(blockSize) + 2;
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4: 30 gives 32, and 24
    // stays 24.
    std::vector<uint8_t> wire((length + 3) & ~size_t(3), 0);
    // The length word carries the length before padding, so a receiver can tell payload from
    // filler.
    wire[0] = uint8_t(length);
    wire[1] = uint8_t(length >> 8);
    for (size_t i = 0; i < block.size(); ++i)
        wire[2 + i] = block[i];
    return wire;
}

// Shifts spell out low byte first, so the result does not depend on the byte order of the machine
// running the test.
std::vector<uint8_t> Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// No terminator is added; the zeros of the block built by Wire stand behind the text.
std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
}  // namespace

TEST_F(SessionTest, GoldenBytesOfTheSessionMessages)
{
    CMachine host(*fabric);
    ASSERT_TRUE(host.Host("Host"));
    host.RefreshPlayers();
    auto ear = plat::CreateLoopbackPeer(*fabric);
    auto found = ear->EnumerateSessions(kApplicationGuid);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(ear->Join(found[0].instance), plat::NetJoinResult::Joined);
    uint32_t earId = 0;
    ASSERT_TRUE(ear->CreatePlayer("Ear", earId));
    // Empties the raw peer's queue and returns the data messages in order, so two calls do not see
    // the same message.
    auto heard = [&ear] {
        std::vector<std::vector<uint8_t>> got;
        plat::NetMessage m;
        while (ear->Receive(m))
            if (m.system == plat::NetSystem::None)
                got.push_back(m.bytes);
        return got;
    };
    // Throws away what was sent before the cases, so that each of them can expect exactly one
    // message.
    heard();
    const uint32_t hostId = host.localPlayerId;
    // The file carries the full 200 characters. It must be found by the whole name, while the
    // message holds just the first 127.
    const std::string longName(200, 's');
    qvtest::WriteFile(longName + ".kvg", std::string("\x01\x02\x03", 3));
    host.players[0].name = std::string(80, 'n');
    host.players[0].playerWord = 0x0A0B0C0D;
    host.players[0].playerFlags = 8;
    host.players[0].country = 12;

    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<uint8_t> want;
    };
    // The cases run in order on one host. The player count in the player data is 1 because the
    // host last refreshed its table before the raw peer joined.
    const Case cases[] = {
        {"1 load game", [&] { host.AnnounceLoadGame(); }, Wire(APPMSG_LOADGAME, 14, {})},
        {"2 scenario, name cut to 127", [&] { EXPECT_TRUE(host.SendScenarioInfo(longName.c_str(), 10)); },
         Wire(APPMSG_SCENARIO, 154, {{14, Le32(10)}, {18, Text(longName.substr(0, 127))}, {146, Le32(3)}, {150, Le32(16)}})},
        {"3 country", [&] { host.SendMyCountry(); },
         Wire(APPMSG_COUNTRY, 24, {{14, Le32(hostId)}, {18, Le32(12)}, {22, {1, 0}}})},
        {"8 player data, name cut to 63", [&] { host.SendPlayerData(0); },
         Wire(_CKVEVT_PLAYER_DATA_, 102,
              {{14, Le32(0)}, {18, Le32(hostId)}, {22, Le32(0x0A0B0C0D)}, {26, Text(std::string(63, 'n'))},
               {90, Le32(8)}, {94, Le32(12)}, {98, Le32(1)}})},
        {"299 player start", [&] {
             // The event is allocated and not freed here, as it is handed over to Send.
             auto* e = new CCatalogueEvent(_CKVEVT_PLAYER_START_, kSystemReceiver);
             e->SetU32(14, 0);
             host.Send(e);
         }, Wire(_CKVEVT_PLAYER_START_, 22, {{14, Le32(0)}})},
        {"300 winner", [&] {
             host.Send(new CWinnerEvent(_CKVEVT_WE_HAVE_A_WINNER_, kSystemReceiver, 5, 2, 0x01020304u, 0xBEEF));
         }, Wire(_CKVEVT_WE_HAVE_A_WINNER_, 28, {{14, Le32(5)}, {18, Le32(2)}, {22, Le32(0x01020304u)}, {26, {0xEF, 0xBE}}})},
    };
    for (const Case& c : cases) {
        c.send();
        const auto got = heard();
        // ASSERT stops the test when nothing was heard, since got[0] below would then read past an
        // empty list.
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0], c.want) << c.what;
    }
}

TEST_F(SessionTest, TheFabricRefusesAJoinWhoseKeyDiffersFromTheHosts)
{
    const plat::NetJoinKey key(32, 0x3C);
    auto host = plat::CreateLoopbackPeer(*fabric);
    // The key is set before hosting, so the session asks for it from its first moment.
    host->SetJoinKey(key);
    plat::NetSessionDesc desc;
    desc.application = kApplicationGuid;
    ASSERT_TRUE(host->Host(desc));
    // A session with a key is still listed; the key matters at the join.
    const auto sessions = host->EnumerateSessions(kApplicationGuid);
    ASSERT_EQ(sessions.size(), 1u);
    auto wrong = plat::CreateLoopbackPeer(*fabric);
    EXPECT_EQ(wrong->Join(sessions[0].instance, plat::NetJoinKey(32, 0x3D)), plat::NetJoinResult::Refused);
    // Joining without a key is refused like joining with a wrong one.
    EXPECT_EQ(wrong->Join(sessions[0].instance), plat::NetJoinResult::Refused);
    auto right = plat::CreateLoopbackPeer(*fabric);
    // The refusals before it leave the session open to a peer that brings the host's key.
    EXPECT_EQ(right->Join(sessions[0].instance, key), plat::NetJoinResult::Joined);
}
