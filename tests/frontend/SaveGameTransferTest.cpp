/*
 * Runs saved-game transfers between a host and clients that live in one process, joined by a
 * loopback fabric, with a separate folder for each machine. Events that a machine takes in pile up
 * in its received list until the test passes them to the sender or receiver objects and then
 * clears the list. A transfer starts with a client's request, goes on with an announcement and
 * chunks that the client acknowledges, and ends with the file unpacked in the client's folder.
 * File names are relative and the working folder belongs to the whole process, so a machine's
 * folder must be entered before its events are handled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Bzip2Library.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
#include "frontend/SaveGameTransfer.h"
#include "net/DirectPlaySession.h"
#include "platform/NetSession.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// The same saved game in three forms: the name the transfer classes take, with backslashes and no
// extension, and the two paths the test looks up on disk. They must be changed together.
const char* kName = "scenarios\\save games\\war";
const char* kPlain = "scenarios/save games/war.kvg";
const char* kPacked = "scenarios/save games/war.bz2";

// One machine on the loopback fabric, working in its own folder: what the intake builds for it
// is kept until the test hands it on.
class CMachine : public CDirectPlaySession {
public:
    CMachine(plat::LoopbackFabric& fabric, fs::path folder)
        : CDirectPlaySession(plat::CreateLoopbackPeer(fabric)), home(std::move(folder))
    {
        // The folder has to exist before a transfer, since both the plain file and its bz2 copy
        // are written into it.
        fs::create_directories(home / "scenarios" / "save games");
        EnumerateConnections();
        InitializeConnection(1, 0x10001, "127.0.0.1");
    }
    ~CMachine() override { Clear(); }
    // Keeps the pointer, so the event belongs to this list until Clear deletes it; code that loops
    // over the list must not delete or hold on to an event.
    void Deliver(CKVEvent* event) override { received.push_back(event); }
    void Clear()
    {
        for (CKVEvent* e : received)
            delete e;
        received.clear();
    }
    // Changes the folder of the whole process, so the last machine entered decides where every
    // relative name leads.
    void Enter() const { fs::current_path(home); }
    std::vector<CKVEvent*> received;
    fs::path home;
};

// The host's side as its set-up screen drives the transfer: a sender per asking player number.
struct CHostSide {
    CHostSide(plat::LoopbackFabric& fabric, fs::path folder) : machine(fabric, std::move(folder)) {}
    CMachine machine;
    // Indexed by player number; an empty entry means that no transfer runs for that player.
    // Declared after machine so that the senders, which hold a pointer to it, are destroyed first.
    std::unique_ptr<CSaveGameSender> senders[kSessionPlayerSlots];
    uint8_t compress = 1;
    int finished = 0;
    // Running senders see the event before it can start a new one. An answer of 1 means the sender
    // is done: it is freed and counted, and the caller gets 3. Any other nonzero answer is passed
    // back as it is, and 0 means nobody wanted the event.
    int32_t Offer(CKVEvent* e)
    {
        for (auto& s : senders) {
            if (!s)
                continue;
            const int32_t answer = s->HandleEvent(e);
            if (answer == 1) {
                s.reset();
                ++finished;
                return 3;
            }
            if (answer)
                return answer;
        }
        if (e->GetType() == _CKVEVT_I_WANT_SCENARIO_) {
            const uint32_t p = e->GetU32(14);
            // The number comes out of the message, so its range is checked before it is used as an
            // index. An occupied entry is left alone, which is why a second request cannot restart
            // a running transfer.
            if (p < uint32_t(kSessionPlayerSlots) && !senders[p])
                senders[p] = std::make_unique<CSaveGameSender>(kName, p, compress, &machine);
            return 3;
        }
        return 0;
    }
};

struct CClientSide {
    CClientSide(plat::LoopbackFabric& fabric, fs::path folder) : machine(fabric, std::move(folder)) {}
    CMachine machine;
    uint32_t chunks = 0;
    // Takes the address of machine, which must therefore stay declared above it.
    CSaveGameReceiver receiver{&machine};
    // The receiver works on this buffer through pendingName and empties it when the transfer ends,
    // so Ask has to fill it again for each request.
    char pending[320] = {};
    uint32_t Number() const { return static_cast<uint32_t>(machine.FindSlot(machine.localPlayerId)); }
    // The receiver is given its name and player number before the request leaves, because the
    // announcement that comes back is judged against them. The number also goes into the request
    // at offset 14, where Offer reads it.
    void Ask()
    {
        std::snprintf(pending, sizeof pending, "%s.kvg", kName);
        receiver.pendingName = pending;
        receiver.player = Number();
        auto* ask = new CKVEvent18(_CKVEVT_I_WANT_SCENARIO_, kSystemReceiver);
        ask->SetU32(14, Number());
        machine.Send(ask);
    }
};

class TransferTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        // Remembered once the base class has finished its set-up, because Enter later moves the
        // process away from this folder.
        root = fs::current_path();
        host = std::make_unique<CHostSide>(*fabric, root / "host");
    }
    void TearDown() override
    {
        // Leaves the machines' folders before the base class cleans up; the last Enter may have
        // left the process inside one of them.
        fs::current_path(root);
        clients.clear();
        host.reset();
        qvtest::TempDirTest::TearDown();
    }
    // Opens a session on the host and lets count clients join it, then passes messages around
    // until every machine knows its players.
    void Open(int count)
    {
        ASSERT_TRUE(host->machine.HostSession("Host"));
        host->machine.ResetPlayers();
        for (int i = 0; i < count; ++i) {
            auto c = std::make_unique<CClientSide>(*fabric, root / ("client" + std::to_string(i)));
            c->machine.sessionsFound = 0;
            c->machine.EnumerateSessions();
            ASSERT_EQ(c->machine.JoinSession(("C" + std::to_string(i)).c_str(), 0), 0);
            c->machine.ResetPlayers();
            clients.push_back(std::move(c));
        }
        // Player data travels as messages, so several rounds are needed. Deliver only collects,
        // which is why the clients have to apply the data themselves here.
        for (int round = 0; round < 5; ++round) {
            host->machine.ReceiveMessages();
            host->machine.RefreshPlayers();
            host->machine.Clear();
            for (auto& c : clients) {
                c->machine.ReceiveMessages();
                for (CKVEvent* e : c->machine.received)
                    if (e->GetType() == _CKVEVT_PLAYER_DATA_)
                        c->machine.ApplyPlayerData(*e);
                c->machine.Clear();
            }
        }
        // A client needs a slot of its own above 0, since its slot is the player number it asks
        // with.
        for (auto& c : clients)
            ASSERT_GT(c->machine.FindSlot(c->machine.localPlayerId), 0);
    }
    // Hands every message on until the line is quiet.
    void Run()
    {
        // A round without a single message means that nothing is under way, because replies are
        // only sent while handling one. The upper limit turns an endless exchange into a failing
        // test instead of a hang.
        for (int round = 0; round < 100000; ++round) {
            bool any = false;
            host->machine.Enter();
            host->machine.ReceiveMessages();
            for (CKVEvent* e : host->machine.received) {
                host->Offer(e);
                any = true;
            }
            host->machine.Clear();
            for (auto& c : clients) {
                c->machine.Enter();
                c->machine.ReceiveMessages();
                for (CKVEvent* e : c->machine.received) {
                    // Counted as the chunks arrive, whether or not the receiver accepts them.
                    c->chunks += e->GetType() == _CKVEVT_PACKET_ ? 1 : 0;
                    c->receiver.HandleEvent(e);
                    any = true;
                }
                c->machine.Clear();
            }
            if (!any)
                break;
        }
        fs::current_path(root);
    }
    void HostFile(const std::string& bytes) { qvtest::WriteFile((root / "host" / kPlain).string(), bytes); }
    std::string ClientFile(int i, const char* path = kPlain)
    {
        return qvtest::ReadFile((root / ("client" + std::to_string(i)) / path).string());
    }
    bool ClientHas(int i, const char* path) { return fs::exists(root / ("client" + std::to_string(i)) / path); }

    std::shared_ptr<plat::LoopbackFabric> fabric = plat::CreateLoopbackFabric();
    fs::path root;
    std::unique_ptr<CHostSide> host;
    std::vector<std::unique_ptr<CClientSide>> clients;
};

// Repeatable noise from a generator that wraps at 32 bits, taking the top byte of each step. The
// first step gives 3554416254, whose top byte is 211, so the text does not start with the B of a
// bzip2 stream.
std::string Bytes(size_t n)
{
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

TEST_F(TransferTest, ChunksFollowTheSizeAndEveryAcknowledgementEndsOrSendsOne)
{
    // Sent as it stands, so the sizes on the line are the file's.
    struct Case { size_t bytes; uint32_t chunks; } cases[] = {{2048, 1}, {3 * 2048, 3}, {2049, 2}, {1, 1}, {0, 0}};
    // A chunk carries up to 2048 bytes, so the count is the size divided by 2048 and rounded up:
    // 2049 bytes take a full chunk and one of a single byte. An empty file sends no chunk, yet its
    // transfer must still end on both sides.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        clients.clear();
        host = std::make_unique<CHostSide>(*fabric, root / "host");
        // Has to be set before the request is handled, because Offer passes it on when it creates
        // the sender.
        host->compress = 0;
        Open(1);
        HostFile(Bytes(c.bytes));
        clients[0]->machine.Enter();
        clients[0]->Ask();
        // The request is handed over by hand instead of through Run, so that the sender can be
        // looked at while it still exists.
        host->machine.Enter();
        host->machine.ReceiveMessages();
        ASSERT_EQ(host->machine.received.size(), 1u);
        host->Offer(host->machine.received[0]);
        host->machine.Clear();
        const uint32_t p = clients[0]->Number();
        ASSERT_TRUE(host->senders[p]);
        EXPECT_EQ(host->senders[p]->fileSize, c.bytes);
        Run();
        // The acknowledgement after the last chunk ended the sender.
        EXPECT_FALSE(host->senders[p]);
        EXPECT_EQ(host->finished, 1);
        EXPECT_EQ(clients[0]->chunks, c.chunks);
        EXPECT_EQ(clients[0]->receiver.bytesReceived, c.bytes);
        EXPECT_EQ(clients[0]->receiver.expectedSize, c.bytes);
        // Data that is no bzip2 stream is never taken for the saved game.
        EXPECT_FALSE(ClientHas(0, kPlain));
        // The receiver has emptied the name through its pointer, so no file is awaited any more.
        EXPECT_EQ(clients[0]->pending[0], 0);
    }
}

TEST_F(TransferTest, TwoClientsAtOnceGetTheHostsFileAndTheirBz2IsGone)
{
    Open(2);
    // The 9000 noise bytes hardly shrink, so even the packed file needs several chunks, while the
    // run of x packs to almost nothing.
    const std::string game = Bytes(9000) + std::string(20000, 'x');
    HostFile(game);
    for (auto& c : clients) {
        c->machine.Enter();
        c->Ask();
    }
    // A repeated request while the transfer runs is ignored.
    clients[1]->machine.Enter();
    clients[1]->Ask();
    Run();
    // Three requests were sent but two transfers ended, so the repeated one did not start a third.
    EXPECT_EQ(host->finished, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ClientFile(i), game);
        EXPECT_FALSE(ClientHas(i, kPacked));
        EXPECT_FALSE(clients[i]->receiver.failed);
        EXPECT_EQ(clients[i]->receiver.Percent(), 100u);
    }
    // The host keeps its compressed copy for the next transfer.
    EXPECT_TRUE(fs::exists(root / "host" / kPacked));
    // After the end a new request starts a new transfer.
    fs::remove(root / "client0" / kPlain);
    clients[0]->machine.Enter();
    clients[0]->Ask();
    Run();
    EXPECT_EQ(host->finished, 3);
    EXPECT_EQ(ClientFile(0), game);
}
}  // namespace

namespace {
// A block as a peer sent it, through the one intake.
CKVEvent* Intake(CKVEvent& event, bool fromHost, int32_t slot)
{
    // The event is turned into message bytes and read back, so the intake sees what would arrive
    // over the line. The result is null when the message is refused; otherwise the caller deletes
    // it.
    CNetworkEvent out(event);
    CNetworkEvent in(out.GetMessage(), out.GetMessageSize());
    CNetworkSender sender;
    sender.fromHost = fromHost;
    // A client in slot 1 gets the id 201, the number that the country cases write at offset 14.
    sender.playerId = fromHost ? 100 : 200 + uint32_t(slot);
    sender.slot = slot;
    return CreateEventFromNetwork(in, sender);
}

TEST_F(TransferTest, HostilePeersAreIgnoredOrFailTheirTransferCleanly)
{
    struct Case {
        const char* what;
        uint16_t type;
        bool fromHost;
        std::function<void(CKVEvent&)> fill;
        bool taken;
    };
    // Builds a filler for the 128-byte name field at offset 18. The field is zeroed first so that
    // a shorter name has its end; the case without an end fills all 128 bytes itself.
    auto name = [](const char* text) {
        return [text](CKVEvent& e) {
            std::memset(e.data + 18, 0, 128);
            std::memcpy(e.data + 18, text, std::min<size_t>(std::strlen(text), 128));
        };
    };
    auto none = [](CKVEvent&) {};
    // Clients send from slot 1, so a request or acknowledgement that names player 2 is refused,
    // while a request naming player 1 passes. Country 900 is refused from host and client alike,
    // but -1 stands for no country and is taken.
    const Case cases[] = {
        {"a client's load", APPMSG_LOADGAME, false, none, false},
        {"a client's announcement", APPMSG_SCENARIO, false, name("scenarios\\save games\\war"), false},
        {"a client's ban", _CKVEVT_KICKOUT_PLAYER_, false, none, false},
        {"a client's scenario options", _CKVEVT_SET_OPTIONS_, false, none, false},
        {"a client's options", APPSET_OPTIONS, false, none, false},
        {"a client's nation change", _CKVEVT_FRONTEND_COUNTRY_CHANGE_, false, none, false},
        {"a client's chunk", _CKVEVT_PACKET_, false, none, false},
        {"a client's transfer announcement", _CKVEVT_INIT_PACKET_, false, none, false},
        {"a request naming another player", _CKVEVT_I_WANT_SCENARIO_, false, [](CKVEvent& e) { e.SetU32(14, 2); }, false},
        {"an acknowledgement naming another player", _CKVEVT_PACKET_RECIVED_, false, [](CKVEvent& e) { e.SetU32(14, 2); }, false},
        {"the client's own request", _CKVEVT_I_WANT_SCENARIO_, false, [](CKVEvent& e) { e.SetU32(14, 1); }, true},
        {"a name out of the folder", APPMSG_SCENARIO, true, name("..\\x"), false},
        {"a name climbing out", APPMSG_SCENARIO, true, name("scenarios\\..\\x"), false},
        {"a name with a drive", APPMSG_SCENARIO, true, name("scenarios\\c:x"), false},
        {"a name without its end", APPMSG_SCENARIO, true, [](CKVEvent& e) { std::memset(e.data + 18, 'a', 128); }, false},
        {"a saved game's name", APPMSG_SCENARIO, true, name("scenarios\\save games\\war"), true},
        {"country 900", APPMSG_COUNTRY, true, [](CKVEvent& e) { e.SetI32(18, 900); }, false},
        {"a client's country 900", APPMSG_COUNTRY, false, [](CKVEvent& e) { e.SetU32(14, 201); e.SetI32(18, 900); }, false},
        {"no country", APPMSG_COUNTRY, false, [](CKVEvent& e) { e.SetU32(14, 201); e.SetI32(18, -1); }, true},
        {"a nation change to 900", _CKVEVT_FRONTEND_COUNTRY_CHANGE_, true, [](CKVEvent& e) { e.SetU32(14, 900); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCatalogueEvent event(c.type, kSystemReceiver);
        c.fill(event);
        CKVEvent* got = Intake(event, c.fromHost, c.fromHost ? 0 : 1);
        EXPECT_EQ(got != nullptr, c.taken);
        // Deleting null does nothing, so refused messages need no case of their own.
        delete got;
    }
    // The host flag of a client's country is the host's to set.
    CCatalogueEvent claim(APPMSG_COUNTRY, kSystemReceiver);
    claim.SetU32(14, 201);
    claim.SetI32(18, 3);
    // Byte 22 is the flag in question. The message itself is taken, but the flag must come out as
    // 0.
    claim.SetU8(22, 1);
    CKVEvent* got = Intake(claim, false, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->GetU8(22), 0);
    delete got;
}

TEST_F(TransferTest, BadChunksAndNamesFailTheTransferAndWriteNothingOutsideScenarios)
{
    // The receiver has no session here; events are given to it directly, so each field can be set
    // to a wrong value.
    CSaveGameReceiver receiver(nullptr);
    receiver.player = 1;
    char pending[320];
    // Starts a transfer for player 1. The name is written anew each time because a failed transfer
    // empties the buffer, and size counts the bytes on the line, not the unpacked ones. The answer
    // is 3 even when the name is refused.
    auto announce = [&](const char* name, uint32_t size) {
        std::snprintf(pending, sizeof pending, "%s", name);
        receiver.pendingName = pending;
        CCatalogueEvent init(_CKVEVT_INIT_PACKET_, kSystemReceiver);
        init.SetU32(14, 1);
        init.SetU32(18, size);
        EXPECT_EQ(receiver.HandleEvent(&init), 3);
    };
    // The payload takes 2048 bytes from offset 14, which puts the player at 2062 and the length at
    // 2066. The length is passed apart from the bytes so that it can contradict them.
    auto chunk = [&](uint32_t player, uint32_t length, const std::string& bytes) {
        CCatalogueEvent e(_CKVEVT_PACKET_, kSystemReceiver);
        std::memcpy(e.data + 14, bytes.data(), std::min<size_t>(bytes.size(), 2048));
        e.SetU32(2062, player);
        e.SetU32(2066, length);
        EXPECT_EQ(receiver.HandleEvent(&e), 3);
    };
    fs::create_directories("scenarios/save games");
    // Names that are no saved game of ours open nothing.
    for (const char* bad : {"..\\x.kvg", "scenarios\\save games\\..\\..\\x.kvg", ".kvg", "kvg", "", "scenarios\\other\\x.kvg"}) {
        SCOPED_TRACE(bad);
        announce(bad, 10);
        EXPECT_TRUE(receiver.failed);
        EXPECT_FALSE(receiver.Receiving());
        EXPECT_TRUE(receiver.box);
    }
    // If followed, the first bad name would end up one folder above the working one, and the
    // second would climb back to x.bz2 in the working folder itself.
    EXPECT_FALSE(fs::exists("x.bz2"));
    EXPECT_FALSE(fs::exists("../x.bz2"));
    // A chunk longer than a chunk, or past the size, ends the transfer and its broken copy.
    for (uint32_t length : {5000u, 0u, 11u}) {
        SCOPED_TRACE(length);
        // Against 10 announced bytes, a length of 11 fits into a chunk but goes one past the end,
        // and 0 brings nothing; both are treated like the oversized 5000.
        announce("scenarios\\save games\\war.kvg", 10);
        EXPECT_TRUE(receiver.Receiving());
        chunk(1, length, "BZh");
        EXPECT_TRUE(receiver.failed);
        EXPECT_FALSE(receiver.Receiving());
        EXPECT_FALSE(fs::exists(kPacked));
    }
    // Another client's chunk is consumed without effect.
    announce("scenarios\\save games\\war.kvg", 3);
    chunk(2, 3, "abc");
    EXPECT_EQ(receiver.bytesReceived, 0u);
    // A payload that is no bzip2 stream fails cleanly: no saved game, no copy.
    chunk(1, 3, "abc");
    EXPECT_TRUE(receiver.failed);
    EXPECT_FALSE(fs::exists(kPlain));
    EXPECT_FALSE(fs::exists(kPacked));
    // A stream that unpacks past the announced size fails too.
    CBzip2Library packer;
    ASSERT_TRUE(packer.Load());
    qvtest::WriteFile(kPlain, std::string(5000, 'y'));
    ASSERT_TRUE(packer.CompressFile(kName, false));
    const std::string packed = qvtest::ReadFile(kPacked);
    // Both files are removed so that whatever exists later was written by the receiver.
    fs::remove(kPlain);
    fs::remove(kPacked);
    // The limit for the unpacked file, separate from the packed size in the announcement. The
    // stream unpacks to 5000 bytes, so 4999 must fail by a single byte and 5000 must pass.
    receiver.plainSize = 4999;
    announce("scenarios\\save games\\war.kvg", uint32_t(packed.size()));
    // 5000 equal letters pack to far less than 2048 bytes, so one chunk holds the whole stream.
    chunk(1, uint32_t(packed.size()), packed);
    EXPECT_TRUE(receiver.failed);
    EXPECT_FALSE(fs::exists(kPlain));
    receiver.plainSize = 5000;
    announce("scenarios\\save games\\war.kvg", uint32_t(packed.size()));
    chunk(1, uint32_t(packed.size()), packed);
    // The earlier failure does not stick: a new announcement clears it.
    EXPECT_FALSE(receiver.failed);
    EXPECT_TRUE(receiver.completed);
    EXPECT_EQ(qvtest::ReadFile(kPlain), std::string(5000, 'y'));
    EXPECT_FALSE(fs::exists(kPacked));
}
}  // namespace
