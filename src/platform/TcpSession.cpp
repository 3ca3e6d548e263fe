// The TCP provider. A star: the host listens, relays every data message and hands out every id, and
// it stamps each relayed message with the id bound to the connection it came on. One I/O thread moves
// bytes between the sockets and the queues; the main thread only touches the queues.
// A frame is {u32 length, u8 kind, u32 from, u32 to, payload of length bytes}, little-endian.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/NetSession.h"
#include "platform/Thread.h"

namespace plat {

namespace {
// -1 until the rule is first asked for or set, then 0 or 1. The environment is read once at most
// in the usual course, since the answer is stored here.
std::atomic<int> loopbackOnly{-1};

bool DefaultLoopbackOnly()
{
    const char* lan = std::getenv("QV_NET_LAN");
    const char* ci = std::getenv("CI");
    // Loopback only, unless QV_NET_LAN is exactly "1" and CI is unset or empty. A value such as
    // "yes" or "01" does not open the network.
    return !(lan && std::strcmp(lan, "1") == 0 && !(ci && *ci));
}
}  // namespace

void SetNetLoopbackOnly(bool on) { loopbackOnly = on ? 1 : 0; }

bool NetAddressAllowed(uint32_t ipv4) { return !NetLoopbackOnly() || (ipv4 >> 24) == 127; }

bool NetLoopbackOnly()
{
    int v = loopbackOnly.load();
    if (v < 0) {
        v = DefaultLoopbackOnly() ? 1 : 0;
        loopbackOnly = v;
    }
    return v == 1;
}

namespace {
// 4 bytes of length, 1 of kind, 4 of sender and 4 of receiver. The length field counts the payload
// without these 13.
constexpr uint32_t kHeader = 13;
// A name travels behind a single length byte, so 255 is the most that byte can tell.
constexpr uint32_t kMaxNameBytes = 255;
constexpr uint32_t kMaxPlayers = 32;
constexpr uint32_t kFirstId = 0x100;
constexpr uint8_t kQuery[4] = {'Q', 'V', 'S', 'Q'};
constexpr uint8_t kAnswer[4] = {'Q', 'V', 'S', 'A'};

// These numbers go over the wire as the kind byte. A new kind belongs at the end, since one put in
// between would renumber those after it and peers would misread each other.
enum Kind : uint8_t {
    kJoinAsk = 1,      // client: instance
    kJoinAnswer,       // host: result, then the description
    kRoster,           // host: a player that was there before the join; to = id, payload {u8 host's, name}
    kCreateAsk,        // client: u8 group, name
    kCreated,          // host to the asker: to = id (0 refused)
    kPlayerAdded,      // host: to = id, payload {u8 host's, u8 group, name}
    kDestroyAsk,       // client: to = id
    kPlayerRemoved,    // host: to = id, payload {u8 group, name}
    kData,             // from, to, bytes
    kHeartbeat,
    kDesc,             // host: the description
    kLost,             // host: the session is over for this machine
    kJoinChallenge,    // host, to a join of a session with a key: its nonce
    kJoinProof,        // client: the authenticator of the instance and that nonce under its key
};

// Taken from the steady clock, so setting the computer's time neither fires nor delays a timeout.
// The values serve for differences on this machine.
uint64_t NowMs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    // Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutName(std::vector<uint8_t>& b, const std::string& name)
{
    // Longer names are cut at 255 bytes, not characters, so the length byte and the bytes after it
    // agree.
    size_t n = std::min<size_t>(name.size(), kMaxNameBytes);
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
}

// A bounded reader of untrusted bytes: every read checks what is left.
struct Reader {
    const uint8_t* p;
    size_t left;
    // Once false it stays false. Failed reads return zeros or an empty name, so a caller may read
    // a whole record and test ok once at the end.
    bool ok = true;
    uint8_t U8()
    {
        if (left < 1) {
            ok = false;
            return 0;
        }
        --left;
        return *p++;
    }
    uint32_t U32()
    {
        if (left < 4) {
            ok = false;
            return 0;
        }
        uint32_t v = Get32(p);
        p += 4;
        left -= 4;
        return v;
    }
    std::string Name()
    {
        size_t n = U8();
        // The length byte is a claim of the peer: one that says 5 with 3 bytes left fails here,
        // before anything is copied.
        if (!ok || left < n) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
    void Bytes(uint8_t* out, size_t n)
    {
        if (left < n) {
            ok = false;
            return;
        }
        std::memcpy(out, p, n);
        p += n;
        left -= n;
    }
};

// The fixed part takes 52 bytes, the name 1 to 256 more, so a description has 308 bytes at most.
// GetDesc must read the fields in this same order. The player count is a parameter because the one
// stored in the description is not kept up to date.
void PutDesc(std::vector<uint8_t>& b, const NetSessionDesc& d, uint32_t players)
{
    Put32(b, d.flags);
    b.insert(b.end(), d.instance.begin(), d.instance.end());
    b.insert(b.end(), d.application.begin(), d.application.end());
    Put32(b, d.maxPlayers);
    Put32(b, players);
    Put32(b, d.user1);
    Put32(b, d.user2);
    PutName(b, d.name);
}

bool GetDesc(Reader& r, NetSessionDesc& d)
{
    d.flags = r.U32();
    r.Bytes(d.instance.data(), 16);
    r.Bytes(d.application.data(), 16);
    d.maxPlayers = r.U32();
    d.currentPlayers = r.U32();
    d.user1 = r.U32();
    d.user2 = r.U32();
    d.name = r.Name();
    return r.ok;
}

bool AddressAllowed(const in_addr& a) { return NetAddressAllowed(ntohl(a.s_addr)); }

void SetNonBlocking(int fd)
{
    int fl = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, fl | O_NONBLOCK);
}

// One TCP connection: each remote machine on the host, the host alone on a client. It is owned by
// the conns vector through a pointer, so its address stays the same while that vector grows, and
// players and hostConn may point at it.
struct Conn {
    int fd = -1;
    // Bytes received but not yet handled; between reads at most the beginning of one unfinished
    // frame.
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    std::vector<uint32_t> ids;  // the players bound to this connection (host side)
    bool joined = false;
    bool challenged = false;  // host side: a nonce went out, the proof is due
    NetJoinNonce nonce{};
    NetGuid asked{};          // the instance the join asked for
    // Set when the last words to this peer are queued. Run turns it into dead when out is empty,
    // so the frame that explains the end still leaves first.
    bool closing = false;  // closes once its output is written
    // No more frames are queued. The descriptor stays open until Run removes the connection,
    // because the I/O thread may be polling it right now.
    bool dead = false;
    // Kept in network byte order, since it is compared for equality and nothing else.
    uint32_t address = 0;     // the peer's IPv4 address (host side)
    uint64_t openedMs = 0;    // when it was accepted
    uint64_t lastReadMs = 0;  // when bytes last arrived
};

// An entry of the shared list, for groups as well as players. The host's list decides; a client's
// copy follows the frames the host sends.
struct Player {
    uint32_t id = 0;
    std::string name;
    bool local = false;
    bool hosts = false;  // a player of the host's machine
    bool group = false;
    Conn* owner = nullptr;  // host side: the connection of a remote player
};

struct Found {
    NetSessionDesc desc;
    // Where to connect: the address the answer came from, with the TCP port the answer named.
    sockaddr_in at{};
};

// A host or client session shared by two threads under one mutex. Public calls change the lists
// and append frames to a connection's output; the I/O thread in Run sends what is left, reads and
// handles frames, and fills the inbox. Connections are freed by Run, or by Close after that thread
// has ended, so pointers held across a poll stay valid.
class TcpPeer final : public NetPeer {
public:
    explicit TcpPeer(const TcpOptions& o) : opt(o) {}
    ~TcpPeer() override { Close(); }

    bool InitializeConnection(const std::string& address) override
    {
        MutexLock lock(mu);
        target = {};
        target.sin_family = AF_INET;
        std::string host = address;
        uint16_t port = opt.port;
        size_t colon = address.rfind(':');
        if (colon != std::string::npos) {
            host = address.substr(0, colon);
            char* end = nullptr;
            unsigned long p = std::strtoul(address.c_str() + colon + 1, &end, 10);
            // Text after the number, a missing number, 0 and anything above 65535 are refused, so
            // the cast below cannot cut the value.
            if (!end || *end || p == 0 || p > 65535)
                return false;
            port = static_cast<uint16_t>(p);
        }
        if (host == "localhost")
            host = "127.0.0.1";
        target.sin_port = htons(port);
        if (host.empty()) {
            // The local network: refused while only loopback is allowed.
            if (NetLoopbackOnly())
                return false;
            target.sin_addr.s_addr = htonl(INADDR_BROADCAST);
            broadcast = true;
        } else {
            if (inet_pton(AF_INET, host.c_str(), &target.sin_addr) != 1 || !AddressAllowed(target.sin_addr))
                return false;
            broadcast = false;
        }
        // Sessions found at the former target must not be joinable under the new one.
        found.clear();
        targetSet = true;
        return true;
    }

    // Sends one query and returns what has arrived so far. An answer to this very query usually
    // comes too late for it and shows in the next call, so callers are expected to ask repeatedly.
    std::vector<NetSessionDesc> EnumerateSessions(const NetGuid& application) override
    {
        std::vector<NetSessionDesc> list;
        MutexLock lock(mu);
        if (!targetSet)
            return list;
        if (queryFd < 0) {
            queryFd = socket(AF_INET, SOCK_DGRAM, 0);
            if (queryFd < 0)
                return list;
            int on = 1;
            if (broadcast)
                setsockopt(queryFd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            SetNonBlocking(queryFd);
        }
        uint8_t ask[4 + 16];
        std::memcpy(ask, kQuery, 4);
        std::memcpy(ask + 4, application.data(), 16);
        sendto(queryFd, ask, sizeof ask, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
        // Answers to earlier queries, never waited for.
        uint8_t buf[512];
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n = recvfrom(queryFd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0)
                break;
            if (n < 6 || std::memcmp(buf, kAnswer, 4) != 0 || !AddressAllowed(from.sin_addr))
                continue;
            // A unicast query hears only the address it asked; late answers of an earlier one are stale.
            if (!broadcast && (from.sin_addr.s_addr != target.sin_addr.s_addr || from.sin_port != target.sin_port))
                continue;
            // The four mark bytes are skipped. What follows is the port and then the description,
            // in the order AnswerQuery writes them.
            Reader r{buf + 4, static_cast<size_t>(n) - 4};
            uint32_t port = r.U32();
            Found f;
            if (!GetDesc(r, f.desc) || port == 0 || port > 65535)
                continue;
            f.at = from;
            // The datagram's own port belongs to discovery; the port inside the answer is the one
            // that accepts joins.
            f.at.sin_port = htons(static_cast<uint16_t>(port));
            // A session is known by its instance, so a repeated answer replaces the older entry
            // and brings fresh player counts instead of a second line in the list.
            auto it = std::find_if(found.begin(), found.end(),
                                   [&](const Found& e) { return e.desc.instance == f.desc.instance; });
            if (it != found.end())
                *it = f;
            else
                found.push_back(f);
        }
        for (const Found& f : found)
            if (f.desc.application == application)
                list.push_back(f.desc);
        return list;
    }

    bool Host(const NetSessionDesc& d) override
    {
        MutexLock lock(mu);
        if (role != Role::None)
            return false;
        in_addr bindAt{};
        // While the loopback rule holds, the listener is bound to loopback itself, so other
        // machines cannot even reach the accept queue.
        bindAt.s_addr = htonl(NetLoopbackOnly() ? INADDR_LOOPBACK : INADDR_ANY);
        listenFd = socket(AF_INET, SOCK_STREAM, 0);
        if (listenFd < 0)
            return false;
        int on = 1;
        setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr = bindAt;
        a.sin_port = htons(opt.port);
        socklen_t len = sizeof a;
        // getsockname writes the port really taken back into the address. With a configured port
        // of 0 the system chooses one, and both boundPort and the discovery socket below need it.
        if (bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listenFd, 16) != 0 ||
            getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            CloseFd(listenFd);
            return false;
        }
        boundPort = ntohs(a.sin_port);
        // Discovery answers on the same port number.
        udpFd = socket(AF_INET, SOCK_DGRAM, 0);
        // Discovery is optional: when its socket cannot be made or bound, the session is hosted
        // all the same but answers no queries.
        if (udpFd >= 0) {
            setsockopt(udpFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            if (bind(udpFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                CloseFd(udpFd);
        }
        // Accept takes connections until none is left, which would block the I/O thread under the
        // mutex on a blocking listener.
        SetNonBlocking(listenFd);
        desc = d;
        static std::atomic<uint32_t> made{0};
        uint32_t n = ++made;
        uint64_t t = NowMs();
        desc.instance = {};
        // The instance is built from a counter, the port, the process id and the clock, four bytes
        // each with the lowest first. Two sessions of one process differ by the counter, two
        // processes on one machine by the process id. Port 0x1234 fills its four places with 34 12
        // 00 00.
        for (int i = 0; i < 4; ++i) {
            desc.instance[i] = static_cast<uint8_t>(n >> (8 * i));
            desc.instance[4 + i] = static_cast<uint8_t>(boundPort >> (8 * i));
            desc.instance[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(getpid()) >> (8 * i));
            desc.instance[12 + i] = static_cast<uint8_t>(t >> (8 * i));
        }
        role = Role::Host;
        return StartIo();
    }

    void SetJoinKey(const NetJoinKey& key) override
    {
        MutexLock lock(mu);
        // Read when a join is judged. While it is empty, a join is answered without a challenge.
        hostKey = key;
    }

    // Connects to a session found earlier and waits for the host's verdict. The connecting and the
    // answer may each take up to waitMs, so with 3000 ms a silent host costs the caller about 6
    // seconds. The mutex is not held over either wait.
    NetJoinResult Join(const NetGuid& instance, const NetJoinKey& key = {}) override
    {
        sockaddr_in at{};
        {
            MutexLock lock(mu);
            if (role != Role::None)
                return NetJoinResult::NotConnected;
            auto it = std::find_if(found.begin(), found.end(),
                                   [&](const Found& f) { return f.desc.instance == instance; });
            if (it == found.end())
                return NetJoinResult::NoSuchSession;
            at = it->at;
        }
        // Asked again, because the loopback rule may have been tightened since the session was
        // found.
        if (!AddressAllowed(at.sin_addr))
            return NetJoinResult::NotConnected;
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return NetJoinResult::NotConnected;
        SetNonBlocking(fd);
        // On a non-blocking socket EINPROGRESS is the normal result; the outcome is collected
        // below.
        if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 && errno != EINPROGRESS) {
            close(fd);
            return NetJoinResult::NotConnected;
        }
        pollfd p{fd, POLLOUT, 0};
        int err = 0;
        socklen_t elen = sizeof err;
        // A socket turns writable after a failed connect too, so SO_ERROR has to be read to tell
        // success from refusal.
        if (poll(&p, 1, static_cast<int>(opt.waitMs)) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &elen) != 0 ||
            err != 0) {
            close(fd);
            return NetJoinResult::NotConnected;
        }
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        {
            MutexLock lock(mu);
            auto c = std::make_unique<Conn>();
            c->fd = fd;
            c->joined = true;
            hostConn = c.get();
            conns.push_back(std::move(c));
            role = Role::Client;
            joinAnswer = -1;
            joinKey = key;
            joinInstance = instance;
            // Must be set before the I/O thread starts: against an old or zero time its first pass
            // would find the host silent for too long and end the session.
            lastHeard = NowMs();
            // Queued before the thread runs, so the ask is the first frame the host reads; it
            // drops a connection that opens with anything else.
            Frame(*hostConn, kJoinAsk, 0, 0, instance.data(), 16);
            if (!StartIo())
                return NetJoinResult::NotConnected;
        }
        int answer = -1;
        WaitFor([&] {
            answer = joinAnswer;
            // The role leaves Client when the host is lost, which ends the wait early instead of
            // at its time limit.
            return answer >= 0 || role != Role::Client;
        });
        if (answer != static_cast<int>(NetJoinResult::Joined)) {
            // A refused join still has its connection and I/O thread; Close ends both and sets the
            // role back, so another Join or Host can follow.
            Close();
            return answer < 0 ? NetJoinResult::NotConnected : static_cast<NetJoinResult>(answer);
        }
        return NetJoinResult::Joined;
    }

    bool CreatePlayer(const std::string& name, uint32_t& id) override { return Create(name, false, id); }

    bool DestroyPlayer(uint32_t id) override
    {
        MutexLock lock(mu);
        Player* p = FindPlayer(id);
        if (!p || p->group)
            return false;
        if (role == Role::Client) {
            if (!p->local)
                return false;
            // A client only asks. Its own entry stays until the host's kPlayerRemoved comes back,
            // so all machines drop the player by the host's word.
            Frame(*hostConn, kDestroyAsk, 0, id, nullptr, 0);
            Wake();
            return true;
        }
        if (role != Role::Host)
            return false;
        // Copied out first, because RemoveOnHost erases the entry p points at.
        Conn* owner = p->owner;
        RemoveOnHost(id, owner);
        if (owner) {
            // A kick: that machine hears its player leave, then loses the session.
            Frame(*owner, kLost, 0, 1, nullptr, 0);
            owner->closing = true;
        }
        Wake();
        return true;
    }

    std::vector<NetPlayerInfo> EnumeratePlayers(bool local, bool remote) override
    {
        MutexLock lock(mu);
        // Local players come first, then remote ones, each part in the order they were added.
        // Groups are left out.
        std::vector<NetPlayerInfo> list;
        for (const Player& p : players)
            if (!p.group && local && p.local)
                list.push_back({p.id, p.name, true});
        for (const Player& p : players)
            if (!p.group && remote && !p.local)
                list.push_back({p.id, p.name, false});
        return list;
    }

    bool Send(uint32_t from, uint32_t to, const uint8_t* data, uint32_t size) override
    {
        if (size > kNetMaxMessage || (size && !data))
            return false;
        MutexLock lock(mu);
        uint32_t stamped = 0;
        // The first local player is the default and an exact match replaces it. With local players
        // 0x101 and 0x105, a from of 0x105 is kept, while an unknown 7 is sent as 0x101. Without a
        // local player nothing can be sent.
        for (const Player& p : players)
            if (p.local && !p.group && (stamped == 0 || p.id == from))
                stamped = p.id;
        if (stamped == 0)
            return false;
        if (role == Role::Client) {
            if (to != kNetAllPlayers && !FindPlayer(to))
                return false;
            Frame(*hostConn, kData, stamped, to, data, size);
        } else if (role == Role::Host) {
            if (to == kNetAllPlayers) {
                // The host is the hub, so it writes one copy for each joined connection. It puts
                // none in its own inbox.
                for (auto& c : conns)
                    if (c->joined && !c->closing)
                        Frame(*c, kData, stamped, to, data, size);
            } else {
                Player* p = FindPlayer(to);
                if (!p || p->group)
                    return false;
                // A player without an owner lives on the host itself: nothing is sent and the call
                // still succeeds.
                if (p->owner)
                    Frame(*p->owner, kData, stamped, to, data, size);
            }
        } else {
            return false;
        }
        SendNowOrWake();
        return true;
    }

    bool WaitForMessage(uint32_t timeoutMs) override
    {
        std::unique_lock<Mutex> lock(mu);
        // The wait gives the mutex up, so the I/O thread can work meanwhile. The condition is
        // tested first, so a message already queued returns at once.
        return arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !inbox.empty(); });
    }

    bool Receive(NetMessage& message) override
    {
        MutexLock lock(mu);
        if (inbox.empty())
            return false;
        message = std::move(inbox.front());
        inbox.pop_front();
        return true;
    }

    bool GetSessionDesc(NetSessionDesc& d) override
    {
        MutexLock lock(mu);
        if (role == Role::None)
            return false;
        d = desc;
        // Counted afresh from the list, groups excluded; the number stored in desc may be old.
        d.currentPlayers = PlayerCount();
        return true;
    }

    bool SetSessionDesc(const NetSessionDesc& d) override
    {
        MutexLock lock(mu);
        if (role != Role::Host)
            return false;
        // The instance is the session's identity, which joins name and discovery lists by, so the
        // caller's description cannot change it.
        NetGuid instance = desc.instance;
        desc = d;
        desc.instance = instance;
        std::vector<uint8_t> b;
        PutDesc(b, desc, PlayerCount());
        for (auto& c : conns)
            if (c->joined)
                Frame(*c, kDesc, 0, 0, b.data(), static_cast<uint32_t>(b.size()));
        Wake();
        return true;
    }

    bool CreateGroup(const std::string& name, uint32_t& id) override { return Create(name, true, id); }

    // Membership is neither stored nor sent: this call and the next only tell whether the group
    // exists, and the player argument is ignored.
    bool AddPlayerToGroup(uint32_t group, uint32_t) override { return HasGroup(group); }
    bool RemovePlayerFromGroup(uint32_t group, uint32_t) override { return HasGroup(group); }

    bool DestroyGroup(uint32_t group) override
    {
        MutexLock lock(mu);
        Player* g = FindPlayer(group);
        if (!g || !g->group)
            return false;
        if (role == Role::Client) {
            Frame(*hostConn, kDestroyAsk, 0, group, nullptr, 0);
            Wake();
            return true;
        }
        // A null owner marks the host's own act. The host gets a message of its own only if a
        // client had made the group.
        RemoveOnHost(group, nullptr);
        Wake();
        return true;
    }

    // Ends the session in two parts: farewells are queued and the I/O thread is told to stop,
    // then, with that thread gone, everything is released. It also runs from the destructor and
    // after a failed join, so it has to cope with a peer that never had a session.
    void Close() override
    {
        {
            MutexLock lock(mu);
            if (role == Role::Host) {
                // Every client hears the host's players leave, then loses the session.
                std::vector<uint32_t> mine;
                // The ids are collected first because RemoveOnHost erases from the list this loop
                // walks.
                for (const Player& p : players)
                    if (p.local && !p.group)
                        mine.push_back(p.id);
                for (uint32_t id : mine)
                    RemoveOnHost(id, nullptr);
                for (auto& c : conns) {
                    Frame(*c, kLost, 0, 0, nullptr, 0);
                    c->closing = true;
                }
            } else if (hostConn) {
                // A client sends no farewell of its own, but frames already queued still get their
                // chance to leave.
                hostConn->closing = true;
            }
            stopping = true;
            Wake();
        }
        // Joined without the mutex: Run needs it to reach its exit, so holding it here would leave
        // both threads waiting for each other.
        io.Join();
        MutexLock lock(mu);
        for (auto& c : conns)
            CloseFd(c->fd);
        conns.clear();
        hostConn = nullptr;
        players.clear();
        CloseFd(listenFd);
        CloseFd(udpFd);
        CloseFd(wakeRead);
        CloseFd(wakeWrite);
        CloseFd(queryFd);
        // The object can host or join again from here. nextId is not set back, so a later session
        // of the same peer continues with higher ids.
        role = Role::None;
        stopping = false;
        stopAt = 0;
        boundPort = 0;
        found.clear();
        targetSet = false;
    }

    uint16_t BoundPort() const override { return boundPort; }

private:
    enum class Role : uint8_t { None, Host, Client };

    static void CloseFd(int& fd)
    {
        if (fd >= 0)
            close(fd);
        // The caller's variable becomes -1, so closing it again does nothing and the tests for an
        // open descriptor hold.
        fd = -1;
    }

    uint32_t PlayerCount() const
    {
        return static_cast<uint32_t>(
            std::count_if(players.begin(), players.end(), [](const Player& p) { return !p.group; }));
    }

    // A description's 0 means no limit of its own: 0 gives 32, 8 gives 8 and 100 gives 32.
    uint32_t MostPlayers() const { return std::min(desc.maxPlayers ? desc.maxPlayers : kMaxPlayers, kMaxPlayers); }

    // The result points into the players vector and holds until that vector next changes. The
    // caller must hold the mutex for as long as it uses it.
    Player* FindPlayer(uint32_t id)
    {
        for (Player& p : players)
            if (p.id == id)
                return &p;
        return nullptr;
    }

    bool HasGroup(uint32_t group)
    {
        MutexLock lock(mu);
        Player* g = FindPlayer(group);
        return g && g->group;
    }

    // Ids are never 0 or 0xFFFFFFFF and never come back in a session.
    uint32_t NextId()
    {
        // 0 is the answer for a refusal, so callers must test for it. The last id given out is
        // 0xFFFFFFFE.
        if (nextId == 0xFFFFFFFFu)
            return 0;
        return nextId++;
    }

    void Frame(Conn& c, uint8_t kind, uint32_t from, uint32_t to, const uint8_t* data, uint32_t size)
    {
        // Only appends to the output, and a dead connection takes nothing more. The caller holds
        // the mutex and sees to it that the bytes leave, by Wake or SendNowOrWake, unless it runs
        // on the I/O thread.
        if (c.dead)
            return;
        Put32(c.out, size);
        c.out.push_back(kind);
        Put32(c.out, from);
        Put32(c.out, to);
        if (size)
            c.out.insert(c.out.end(), data, data + size);
    }

    // The bytes go out from the sending thread while the socket takes them: a game that waits for
    // its peers' answers every hour would otherwise wait for the I/O thread to wake up too. What the
    // socket leaves, or a connection lost meanwhile, is the I/O thread's.
    void SendNowOrWake()
    {
        bool left = false;
        for (auto& c : conns) {
            if (!c->dead && c->fd >= 0 && !c->out.empty())
                Flush(*c);
            // A connection lost in Flush counts as work left, because only the I/O thread may
            // remove it.
            left = left || c->dead || !c->out.empty();
        }
        if (left)
            Wake();
    }

    void Wake()
    {
        if (wakeWrite >= 0) {
            uint8_t b = 1;
            // The result may be ignored: the pipe does not block, and if it is full the I/O thread
            // already has a wake-up waiting.
            [[maybe_unused]] ssize_t n = write(wakeWrite, &b, 1);
        }
    }

    bool StartIo()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        wakeRead = fds[0];
        wakeWrite = fds[1];
        SetNonBlocking(wakeRead);
        SetNonBlocking(wakeWrite);
        // The first heartbeat is due a whole interval after the start, not in the first pass.
        lastBeat = NowMs();
        return io.Start([this] { Run(); });
    }

    // Waits, bounded, for what the I/O thread brings.
    template <typename F>
    void WaitFor(F done)
    {
        uint64_t until = NowMs() + opt.waitMs;
        for (;;) {
            {
                MutexLock lock(mu);
                // The test runs under the mutex and at least once, even with a wait of 0. The lock
                // is given up between tests, as the I/O thread needs it to bring the answer.
                if (done())
                    return;
            }
            if (NowMs() >= until)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Makes a player or a group. The host decides on the spot; a client asks, waits up to waitMs
    // for the host's id and enters the player itself. The limit on players does not apply to
    // groups.
    bool Create(const std::string& name, bool group, uint32_t& id)
    {
        std::string n = name.substr(0, std::min<size_t>(name.size(), kMaxNameBytes));
        {
            MutexLock lock(mu);
            if (role == Role::Host) {
                if (!group && PlayerCount() >= MostPlayers())
                    return false;
                id = NextId();
                if (id == 0)
                    return false;
                players.push_back({id, n, true, true, group, nullptr});
                Announce(players.back(), nullptr);
                Wake();
                return true;
            }
            if (role != Role::Client)
                return false;
            created = 0;
            // Both are reset before the ask is queued, so an answer to an earlier call cannot end
            // this wait.
            createdAnswered = false;
            std::vector<uint8_t> b;
            b.push_back(group ? 1 : 0);
            PutName(b, n);
            Frame(*hostConn, kCreateAsk, 0, 0, b.data(), static_cast<uint32_t>(b.size()));
            Wake();
        }
        bool answered = false;
        WaitFor([&] {
            answered = createdAnswered;
            return answered || role != Role::Client;
        });
        MutexLock lock(mu);
        if (!answered || created == 0)
            return false;
        id = created;
        // Added here because the host announces a new player to every machine but the one that
        // asked.
        players.push_back({id, n, true, false, group, nullptr});
        return true;
    }

    // The host tells every machine but the owner of a new player or group.
    void Announce(const Player& p, Conn* owner)
    {
        // With an owner, the new player belongs to a client, so the host's own game is told
        // through the inbox. For the host's own players the owner is null and no message is
        // queued.
        std::vector<uint8_t> b;
        b.push_back(p.hosts ? 1 : 0);
        b.push_back(p.group ? 1 : 0);
        PutName(b, p.name);
        for (auto& c : conns)
            if (c->joined && c.get() != owner)
                Frame(*c, kPlayerAdded, 0, p.id, b.data(), static_cast<uint32_t>(b.size()));
        if (owner)
            Queue(p.group ? NetSystem::CreateGroup : NetSystem::CreatePlayer, p.id, p.name);
    }

    void Queue(NetSystem kind, uint32_t id, const std::string& name)
    {
        // Queued without waking a waiter; Run notifies when it finds the inbox filled. System
        // messages share the queue with data, so the game hears of a player before that player's
        // data.
        NetMessage m;
        m.system = kind;
        m.playerId = id;
        m.name = name;
        inbox.push_back(std::move(m));
    }

    // Every machine hears of it, the owner included; the host itself only of others' players.
    void RemoveOnHost(uint32_t id, Conn* owner)
    {
        auto it = std::find_if(players.begin(), players.end(), [id](const Player& p) { return p.id == id; });
        if (it == players.end())
            return;
        // A copy, since the name, the owner and the flags are still needed after the entry is
        // erased.
        Player p = *it;
        players.erase(it);
        if (p.owner)
            p.owner->ids.erase(std::remove(p.owner->ids.begin(), p.owner->ids.end(), id), p.owner->ids.end());
        std::vector<uint8_t> b;
        b.push_back(p.group ? 1 : 0);
        PutName(b, p.name);
        for (auto& c : conns)
            if (c->joined && !c->dead)
                Frame(*c, kPlayerRemoved, 0, id, b.data(), static_cast<uint32_t>(b.size()));
        if (owner || p.owner || !p.local)
            Queue(p.group ? NetSystem::DestroyGroup : NetSystem::DestroyPlayer, id, p.name);
    }

    // A client without its host: the host's players leave, then the session is lost. A kicked
    // machine has heard of its own player and hears nothing of the host's.
    void LoseHost(bool kicked = false)
    {
        // Only the host's players are reported one by one. Other players and groups vanish with
        // the list below, covered by the single SessionLost message.
        for (auto it = players.begin(); it != players.end();) {
            if (!kicked && it->hosts && !it->group) {
                Queue(NetSystem::DestroyPlayer, it->id, it->name);
                it = players.erase(it);
            } else {
                ++it;
            }
        }
        players.clear();
        Queue(NetSystem::SessionLost, 0, {});
        if (hostConn)
            hostConn->dead = true;
        // With the role gone, calls waiting in WaitFor stop, sends fail and frames still arriving
        // are ignored.
        role = Role::None;
    }

    // The I/O thread's loop. Under the mutex it handles timeouts, removes dead connections and
    // lists what to poll; it polls without the mutex, then takes it again to handle what is ready.
    void Run()
    {
        std::vector<pollfd> fds;
        std::vector<Conn*> polled;
        for (;;) {
            fds.clear();
            polled.clear();
            {
                MutexLock lock(mu);
                uint64_t now = NowMs();
                if (role == Role::Host && now - lastBeat >= opt.heartbeatMs) {
                    lastBeat = now;
                    for (auto& c : conns)
                        if (c->joined && !c->closing)
                            Frame(*c, kHeartbeat, 0, 0, nullptr, 0);
                }
                // The host's heartbeats refresh lastHeard even when the game is quiet, so
                // hostSilenceMs must be longer than the host's heartbeat interval.
                if (role == Role::Client && now - lastHeard >= opt.hostSilenceMs)
                    LoseHost();
                bool pending = false;
                for (auto& c : conns) {
                    if (c->closing && c->out.empty())
                        c->dead = true;
                    // A connection that never joins, or stops inside a frame, would hold its slot for ever.
                    if (role == Role::Host && !c->dead && c.get() != hostConn &&
                        ((!c->joined && now - c->openedMs >= opt.joinMs) ||
                         (!c->in.empty() && now - c->lastReadMs >= opt.joinMs)))
                        c->dead = true;
                    // The client's players have to go before the connection is erased below,
                    // because their owner pointers lead to it.
                    if (c->dead) {
                        if (role == Role::Host)
                            DropClient(*c);
                        continue;
                    }
                    pending = pending || !c->out.empty();
                    // Room to write is asked for only while output waits. An idle socket is nearly
                    // always writable, and poll would return at once in every pass.
                    fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
                    polled.push_back(c.get());
                }
                // The test closes the descriptor as it goes, so erasing the object leaves none
                // open.
                conns.erase(std::remove_if(conns.begin(), conns.end(),
                                           [](const std::unique_ptr<Conn>& c) {
                                               if (c->dead)
                                                   CloseFd(c->fd);
                                               return c->fd < 0;
                                           }),
                            conns.end());
                if (hostConn && std::none_of(conns.begin(), conns.end(),
                                             [this](const std::unique_ptr<Conn>& c) { return c.get() == hostConn; }))
                    hostConn = nullptr;
                if (!inbox.empty())
                    arrived.notify_all();
                // Stopping waits for queued output, but no longer than stopUntil allows, so a peer
                // that reads nothing cannot hold Close up.
                if (stopping && (!pending || NowMs() >= stopUntil()))
                    return;
                if (listenFd >= 0 && !stopping)
                    fds.push_back({listenFd, POLLIN, 0});
                if (udpFd >= 0)
                    fds.push_back({udpFd, POLLIN, 0});
                fds.push_back({wakeRead, POLLIN, 0});
            }
            // The 20 ms limit lets heartbeats and timeouts be checked when nothing arrives. A
            // signal is not an error here.
            if (poll(fds.data(), fds.size(), 20) < 0 && errno != EINTR)
                return;
            MutexLock lock(mu);
            for (size_t i = 0; i < fds.size(); ++i) {
                const pollfd& p = fds[i];
                if (!p.revents)
                    continue;
                // Connections were listed before the listener, the discovery socket and the pipe,
                // so the first entries of fds match polled index by index. New descriptors must be
                // added after them.
                if (i < polled.size()) {
                    Conn& c = *polled[i];
                    // The main thread may have lost this connection in Flush while the poll ran.
                    // The object still exists, since only this loop erases it.
                    if (c.dead)
                        continue;
                    if (p.revents & POLLOUT)
                        Flush(c);
                    // A hang-up or an error is handled by reading: recv returns what is still
                    // there and then reports the end.
                    if (p.revents & (POLLIN | POLLHUP | POLLERR))
                        ReadFrom(c);
                } else if (p.fd == listenFd) {
                    Accept();
                } else if (p.fd == udpFd) {
                    AnswerQuery();
                } else if (p.fd == wakeRead) {
                    uint8_t b[64];
                    // Emptied completely, so many wake-ups cost a single pass and do not keep poll
                    // returning.
                    while (read(wakeRead, b, sizeof b) > 0) {
                    }
                }
            }
            if (!inbox.empty())
                arrived.notify_all();
        }
    }

    uint64_t stopUntil()
    {
        // The limit is fixed at the first call and runs from there: a waitMs of 5000 gives one
        // second, a waitMs of 250 gives 250 ms.
        if (stopAt == 0)
            stopAt = NowMs() + std::min<uint32_t>(opt.waitMs, 1000);
        return stopAt;
    }

    void Flush(Conn& c)
    {
        while (!c.out.empty()) {
            ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                // The socket is full for now. The rest stays in out, and poll reports when there
                // is room again.
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                    return;
                LostConn(c);
                return;
            }
            c.out.erase(c.out.begin(), c.out.begin() + n);
        }
    }

    void LostConn(Conn& c)
    {
        c.dead = true;
        // Cleared so that a stopping session does not wait for bytes that can no longer leave.
        c.out.clear();
        if (role == Role::Client && &c == hostConn)
            LoseHost();
    }

    void ReadFrom(Conn& c)
    {
        uint8_t buf[65536];
        // Reads until the socket has nothing more. Each piece is parsed at once, so the input
        // buffer holds little more than one unfinished frame.
        for (;;) {
            ssize_t n = recv(c.fd, buf, sizeof buf, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                Parse(c);
                if (!c.dead)
                    LostConn(c);
                return;
            }
            if (n < 0)
                break;
            c.lastReadMs = NowMs();
            c.in.insert(c.in.end(), buf, buf + n);
            // The length is checked before a frame's bytes are kept waiting for.
            if (!Parse(c))
                return;
        }
    }

    // Handles every whole frame; false when the connection was dropped.
    bool Parse(Conn& c)
    {
        // Counts the bytes handled, which are erased together at the end. With 50 bytes and a
        // first length of 16, that frame takes 29; if the next says 20 it needs 33, but 21 are
        // there, so these 21 stay for the next read.
        size_t at = 0;
        while (!c.dead && c.in.size() - at >= kHeader) {
            const uint8_t* h = c.in.data() + at;
            uint32_t length = Get32(h);
            // The 64 bytes of room above the largest message let control frames near that limit
            // pass. Anything longer ends the connection, for the start of the next frame could not
            // be relied on.
            if (length > kNetMaxMessage + 64) {
                LostConn(c);
                return false;
            }
            if (c.in.size() - at < kHeader + length)
                break;
            // The payload is handed over as a pointer into c.in, so a handler must copy what it
            // keeps and must not change that buffer.
            Handle(c, h[4], Get32(h + 5), Get32(h + 9), h + kHeader, length);
            at += kHeader + length;
        }
        if (c.dead)
            return false;
        c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    void Handle(Conn& c, uint8_t kind, uint32_t from, uint32_t to, const uint8_t* data, uint32_t size)
    {
        if (role == Role::Host)
            HandleOnHost(c, kind, from, to, data, size);
        else if (role == Role::Client)
            HandleOnClient(kind, from, to, data, size);
    }

    // Before the join, a connection may only ask and, where a key is set, prove it; anything else
    // drops it. Afterwards it may create, destroy and send. Names, ids and senders come from the
    // client, so each case checks them against the host's own list.
    void HandleOnHost(Conn& c, uint8_t kind, uint32_t from, uint32_t to, const uint8_t* data, uint32_t size)
    {
        Reader r{data, size};
        if (!c.joined) {
            if (c.closing)
                return;  // answered already: one proof per connection
            NetGuid instance;
            NetJoinResult result = NetJoinResult::Joined;
            if (!c.challenged && kind == kJoinAsk && size == 16) {
                std::memcpy(instance.data(), data, 16);
                // Only the right instance is challenged. A wrong one falls through and is answered
                // with NoSuchSession.
                if (!hostKey.empty() && instance == desc.instance) {
                    // The proof comes before anything of the session: no roster, no player.
                    c.nonce = NewNetJoinNonce();
                    c.asked = instance;
                    c.challenged = true;
                    Frame(c, kJoinChallenge, 0, 0, c.nonce.data(), static_cast<uint32_t>(c.nonce.size()));
                    return;
                }
            } else if (c.challenged && kind == kJoinProof && size == sizeof(NetJoinMac)) {
                // The instance asked for at first is used, not one from the proof frame, so the
                // authenticator covers the same session the nonce was given for.
                instance = c.asked;
                NetJoinMac mac;
                std::memcpy(mac.data(), data, mac.size());
                if (!NetJoinMacsEqual(mac, NetJoinAuthenticator(hostKey, instance, c.nonce)))
                    result = NetJoinResult::Refused;
            } else {
                LostConn(c);
                return;
            }
            // The order decides which reason the client hears: a wrong instance before a closed
            // session, and a closed one before a full one.
            if (result == NetJoinResult::Joined) {
                if (instance != desc.instance)
                    result = NetJoinResult::NoSuchSession;
                else if (desc.flags & (kSessionJoinDisabled | kSessionNewPlayersDisabled))
                    result = NetJoinResult::Closed;
                else if (PlayerCount() >= MostPlayers())
                    result = NetJoinResult::Full;
            }
            if (result == NetJoinResult::Joined) {
                // The roster goes ahead of the answer on the same stream, so when the client's
                // Join returns, its list of players is already complete.
                for (const Player& p : players) {
                    std::vector<uint8_t> b;
                    b.push_back(p.hosts ? 1 : 0);
                    b.push_back(p.group ? 1 : 0);
                    PutName(b, p.name);
                    Frame(c, kRoster, 0, p.id, b.data(), static_cast<uint32_t>(b.size()));
                }
                // Set after the roster, within the same hold of the mutex: later players reach
                // this client by Announce, so none is missed or sent twice.
                c.joined = true;
            }
            std::vector<uint8_t> b;
            b.push_back(static_cast<uint8_t>(result));
            PutDesc(b, desc, PlayerCount());
            Frame(c, kJoinAnswer, 0, 0, b.data(), static_cast<uint32_t>(b.size()));
            // The connection ends when the answer has been written, so the client learns the
            // reason instead of seeing a bare disconnect.
            if (result != NetJoinResult::Joined)
                c.closing = true;
            return;
        }
        switch (kind) {
        case kCreateAsk: {
            bool group = r.U8() != 0;
            std::string name = r.Name();
            uint32_t id = 0;
            // One connection is one player: a second ask would take the others' places.
            if (r.ok && (group || (c.ids.empty() && PlayerCount() < MostPlayers())))
                id = NextId();
            Frame(c, kCreated, 0, id, nullptr, 0);
            if (id == 0)
                return;
            players.push_back({id, name, false, false, group, &c});
            // Groups are left out of ids, so a group can never become the sender of a message.
            if (!group)
                c.ids.push_back(id);
            Announce(players.back(), &c);
            return;
        }
        case kDestroyAsk: {
            Player* p = FindPlayer(to);
            // Only its own players, or a group, may a client destroy.
            if (p && ((!p->group && p->owner == &c) || p->group))
                RemoveOnHost(to, &c);
            return;
        }
        case kData: {
            // A connection without a player has no id to stamp, so its data is dropped.
            if (c.ids.empty())
                return;
            // The sender is the connection's own player, whatever the frame says.
            uint32_t stamped = std::find(c.ids.begin(), c.ids.end(), from) != c.ids.end() ? from : c.ids.front();
            NetMessage m;
            m.from = stamped;
            m.to = to;
            m.bytes.assign(data, data + size);
            // The host relays to every other joined connection and keeps a copy for its own game.
            // The sender gets nothing back.
            if (to == kNetAllPlayers) {
                for (auto& o : conns)
                    if (o.get() != &c && o->joined && !o->closing)
                        Frame(*o, kData, stamped, to, data, size);
                inbox.push_back(std::move(m));
                return;
            }
            Player* p = FindPlayer(to);
            if (!p || p->group)
                return;
            // No owner means a player on the host's machine, so the message stays here. Otherwise
            // it is passed to the owner's connection, unless that is where it came from.
            if (!p->owner)
                inbox.push_back(std::move(m));
            else if (p->owner != &c)
                Frame(*p->owner, kData, stamped, to, data, size);
            return;
        }
        default:
            return;  // anything else from a client is ignored
        }
    }

    void HandleOnClient(uint8_t kind, uint32_t from, uint32_t to, const uint8_t* data, uint32_t size)
    {
        // Any frame shows that the host is alive, even one ignored below.
        lastHeard = NowMs();
        Reader r{data, size};
        switch (kind) {
        case kJoinChallenge: {
            // A challenge counts only while the join is unanswered; a late or malformed one gets
            // no proof.
            if (size != sizeof(NetJoinNonce) || joinAnswer >= 0 || !hostConn)
                return;
            NetJoinNonce nonce;
            std::memcpy(nonce.data(), data, nonce.size());
            const NetJoinMac mac = NetJoinAuthenticator(joinKey, joinInstance, nonce);
            Frame(*hostConn, kJoinProof, 0, 0, mac.data(), static_cast<uint32_t>(mac.size()));
            return;
        }
        case kJoinAnswer: {
            uint8_t result = r.U8();
            NetSessionDesc d;
            // An answer that cannot be read still sets joinAnswer, so Join returns at once with
            // NotConnected and does not run into its time limit.
            if (!GetDesc(r, d) || result > static_cast<uint8_t>(NetJoinResult::Refused)) {
                joinAnswer = static_cast<int>(NetJoinResult::NotConnected);
                return;
            }
            desc = d;
            joinAnswer = result;
            return;
        }
        case kRoster:
        case kPlayerAdded: {
            bool hosts = r.U8() != 0;
            bool group = r.U8() != 0;
            std::string name = r.Name();
            // Reserved ids and ids already listed are ignored, so FindPlayer has one entry to find
            // for an id.
            if (!r.ok || to == 0 || to == 0xFFFFFFFFu || FindPlayer(to))
                return;
            players.push_back({to, name, false, hosts, group, nullptr});
            // Roster players were there before this machine joined, so the game finds them by
            // EnumeratePlayers and gets no message.
            if (kind == kPlayerAdded)
                Queue(group ? NetSystem::CreateGroup : NetSystem::CreatePlayer, to, name);
            return;
        }
        case kCreated:
            created = to == 0xFFFFFFFFu ? 0 : to;
            createdAnswered = true;
            return;
        case kPlayerRemoved: {
            bool group = r.U8() != 0;
            std::string name = r.Name();
            auto it = std::find_if(players.begin(), players.end(), [to](const Player& p) { return p.id == to; });
            // An id this machine does not know brings no message, so the game never hears twice
            // that a player left.
            if (it == players.end())
                return;
            players.erase(it);
            Queue(group ? NetSystem::DestroyGroup : NetSystem::DestroyPlayer, to, name);
            return;
        }
        case kData: {
            NetMessage m;
            // Taken as it stands: the host has already replaced the sender by the connection's own
            // player.
            m.from = from;
            m.to = to;
            m.bytes.assign(data, data + size);
            inbox.push_back(std::move(m));
            return;
        }
        case kDesc: {
            NetSessionDesc d;
            if (GetDesc(r, d))
                desc = d;
            return;
        }
        case kLost:
            // A to of 1 marks a kick, which leaves out the messages about the host's players; 0 is
            // the ordinary end.
            LoseHost(to == 1);
            return;
        default:
            return;  // heartbeats only keep the host heard
        }
    }

    void Accept()
    {
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            int fd = accept(listenFd, reinterpret_cast<sockaddr*>(&from), &len);
            if (fd < 0)
                return;
            const uint32_t address = from.sin_addr.s_addr;
            // Counts this address's connections that have not joined yet. With a limit of 2, a
            // third is closed while two still wait, so one machine cannot fill the 64 places with
            // connections that never join.
            const auto waiting = std::count_if(conns.begin(), conns.end(), [address](const std::unique_ptr<Conn>& o) {
                return !o->joined && !o->dead && o->address == address;
            });
            if (!AddressAllowed(from.sin_addr) || conns.size() >= 64 ||
                static_cast<uint32_t>(waiting) >= opt.unjoinedPerAddress) {
                close(fd);
                continue;
            }
            SetNonBlocking(fd);
            int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            auto c = std::make_unique<Conn>();
            c->fd = fd;
            c->address = address;
            // Both clocks start now. Left at 0, the first pass of Run would take the new
            // connection for one that had overstayed its time to join.
            c->openedMs = c->lastReadMs = NowMs();
            conns.push_back(std::move(c));
        }
    }

    // A dropped client's players leave the session.
    void DropClient(Conn& c)
    {
        // Groups the client made are collected as well, since they carry the same owner. The ids
        // are gathered first because each removal changes the list.
        std::vector<uint32_t> ids;
        for (const Player& p : players)
            if (p.owner == &c)
                ids.push_back(p.id);
        for (uint32_t id : ids)
            RemoveOnHost(id, &c);
        c.joined = false;
    }

    // Closed sessions answer too: the session object filters them.
    void AnswerQuery()
    {
        // Larger than a query on purpose: a datagram that is too long would be cut to fit a buffer
        // of exactly 20 bytes and pass the size test below.
        uint8_t buf[64];
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n = recvfrom(udpFd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0)
                return;
            // A query is the four mark bytes and the application's 16. One for another application
            // gets no answer at all.
            if (n != 20 || std::memcmp(buf, kQuery, 4) != 0 || !AddressAllowed(from.sin_addr) ||
                std::memcmp(buf + 4, desc.application.data(), 16) != 0)
                continue;
            std::vector<uint8_t> b(kAnswer, kAnswer + 4);
            // The TCP port is named in the answer, because that is where the asker has to connect.
            Put32(b, boundPort);
            PutDesc(b, desc, PlayerCount());
            sendto(udpFd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }

    TcpOptions opt;
    Mutex mu;  // everything below; the I/O thread holds it while it handles bytes
    Thread io;
    Role role = Role::None;
    bool stopping = false;
    // The time when stopping gives up on unsent output; 0 until stopUntil is first called.
    uint64_t stopAt = 0;
    int listenFd = -1;
    int udpFd = -1;
    int queryFd = -1;
    // The two ends of a pipe that Run polls with its sockets, so a write to it ends the poll
    // early.
    int wakeRead = -1;
    int wakeWrite = -1;
    uint16_t boundPort = 0;
    std::vector<std::unique_ptr<Conn>> conns;
    // Points into conns and owns nothing. It is null on a host, and Run clears it once the
    // connection is erased.
    Conn* hostConn = nullptr;
    std::vector<Player> players;  // in the order they came; groups too
    NetSessionDesc desc;
    uint32_t nextId = kFirstId;
    std::deque<NetMessage> inbox;
    std::condition_variable_any arrived;  // the inbox gained a message
    // -1 while no answer has come, then a NetJoinResult as a number.
    int joinAnswer = -1;
    NetJoinKey joinKey;    // client: what the join proves
    NetGuid joinInstance{};
    NetJoinKey hostKey;    // host: what joins must prove
    uint32_t created = 0;
    // Kept apart from created, because a refusal is an answer too and leaves created at 0.
    bool createdAnswered = false;
    uint64_t lastHeard = 0;
    uint64_t lastBeat = 0;
    sockaddr_in target{};
    bool targetSet = false;
    bool broadcast = false;
    // Sessions heard of since the target was set. Join accepts only an instance from this list, so
    // EnumerateSessions must have found it first.
    std::vector<Found> found;
};
}  // namespace

std::unique_ptr<NetPeer> CreateTcpPeer(const TcpOptions& options) { return std::make_unique<TcpPeer>(options); }

namespace {
std::atomic<uint32_t> gamePort{kNetDefaultPort};
}  // namespace

// Applies to peers made afterwards. An existing peer keeps the port it was built with, since it
// holds its own copy of the options.
void SetNetGamePort(uint16_t port) { gamePort = port; }
uint16_t NetGamePort() { return static_cast<uint16_t>(gamePort.load()); }

std::unique_ptr<NetPeer> CreateNetPeer()
{
    TcpOptions options;
    options.port = NetGamePort();
    return CreateTcpPeer(options);
}

}  // namespace plat
