/*
 * Holds the join authentication helpers and a NetPeer that works inside one process. Peers on one
 * fabric share session objects: a call changes the session directly and appends messages to the
 * queues of the other peers, which each empties through Receive. Nothing here locks, so the peers
 * of a fabric belong on one thread. Sessions point at their peers without owning them, and peers
 * refer to their fabric the same way, so the fabric must outlive them and a peer must leave its
 * session before it dies, which its destructor sees to.
 */
#include "platform/NetSession.h"

#include <algorithm>
#include <deque>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "platform/Process.h"

namespace plat {

namespace {
class LoopbackPeer;

// The peer pointer does not own; Close and LoseSession drop a peer's entries before it leaves the
// session.
struct LoopbackPlayer {
    uint32_t id = 0;
    LoopbackPeer* peer = nullptr;
    std::string name;
};

// Owned jointly by the fabric's list and by every peer in it. Groups are kept as bare ids, without
// names or members.
struct LoopbackSession {
    NetSessionDesc desc;
    LoopbackPeer* host = nullptr;
    std::vector<LoopbackPeer*> peers;  // in the order they came
    std::vector<LoopbackPlayer> players;
    std::vector<uint32_t> groups;
    uint32_t nextId = 0x100;  // ids are never 0 or 0xFFFFFFFF and never come back in a session
    bool open = true;
    NetJoinKey key;
};
}  // namespace

NetJoinMac NetJoinAuthenticator(const NetJoinKey& key, const NetGuid& instance, const NetJoinNonce& nonce)
{
    // 16 bytes of instance and then 16 of nonce. Both sides must use this order, and the instance
    // ties an answer to one session.
    uint8_t message[32];
    std::copy(instance.begin(), instance.end(), message);
    std::copy(nonce.begin(), nonce.end(), message + 16);
    NetJoinMac mac{};
    unsigned int length = 0;
    // OpenSSL can take a null key pointer as "no new key", and an empty vector's data() may be
    // null, so an empty key is passed as a valid pointer with length 0.
    static const uint8_t kNoKey = 0;
    if (!HMAC(EVP_sha256(), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()), message,
              sizeof message, mac.data(), &length) ||
        length != mac.size())
        mac.fill(0);
    return mac;
}

NetJoinNonce NewNetJoinNonce()
{
    NetJoinNonce nonce{};
    if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1)
        nonce.fill(0);
    return nonce;
}

bool NetJoinMacsEqual(const NetJoinMac& a, const NetJoinMac& b) { return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

// The timeout is not used, and true means only that the caller should look: Receive may still find
// nothing.
bool NetPeer::WaitForMessage(uint32_t)
{
    SleepMs(1);
    return true;
}

// Stands outside the unnamed namespace because the header declares it. The counter only goes up,
// so closing a session does not free its number for the next.
class LoopbackFabric {
public:
    std::vector<std::shared_ptr<LoopbackSession>> sessions;
    uint32_t sessionsMade = 0;
};

namespace {
class LoopbackPeer final : public NetPeer {
public:
    explicit LoopbackPeer(LoopbackFabric& f) : fabric(f) {}
    ~LoopbackPeer() override { Close(); }

    bool InitializeConnection(const std::string&) override { return true; }

    std::vector<NetSessionDesc> EnumerateSessions(const NetGuid& application) override
    {
        std::vector<NetSessionDesc> found;
        for (const auto& s : fabric.sessions)
            if (s->open && s->desc.application == application) {
                // The stored description does not follow the player count, so the copy gets it
                // from the live list.
                NetSessionDesc d = s->desc;
                d.currentPlayers = static_cast<uint32_t>(s->players.size());
                found.push_back(d);
            }
        return found;
    }

    bool Host(const NetSessionDesc& desc) override
    {
        if (session)
            return false;
        auto s = std::make_shared<LoopbackSession>();
        s->desc = desc;
        uint32_t n = ++fabric.sessionsMade;
        s->desc.instance = {};
        // The session's number replaces the caller's instance, low byte first: number 258 gives
        // the bytes 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            s->desc.instance[i] = static_cast<uint8_t>(n >> (8 * i));
        s->desc.instance[15] = 0x51;
        s->host = this;
        s->key = nextKey;
        s->peers.push_back(this);
        fabric.sessions.push_back(s);
        session = s;
        return true;
    }

    void SetJoinKey(const NetJoinKey& key) override
    {
        // Kept for the next Host call as well; a change while hosting affects later joins and
        // leaves present members alone.
        nextKey = key;
        if (session && session->host == this)
            session->key = key;
    }

    NetJoinResult Join(const NetGuid& instance, const NetJoinKey& key = {}) override
    {
        if (session)
            return NetJoinResult::NotConnected;
        for (const auto& s : fabric.sessions) {
            if (!s->open || s->desc.instance != instance)
                continue;
            // The key is checked before the flags and the player count, so a wrong key gives
            // Refused even when the session is closed or full.
            if (!s->key.empty()) {
                // The same exchange as over TCP: the host's nonce, the joiner's answer under its key.
                const NetJoinNonce nonce = NewNetJoinNonce();
                if (!NetJoinMacsEqual(NetJoinAuthenticator(key, instance, nonce),
                                      NetJoinAuthenticator(s->key, instance, nonce)))
                    return NetJoinResult::Refused;
            }
            if (s->desc.flags & (kSessionJoinDisabled | kSessionNewPlayersDisabled))
                return NetJoinResult::Closed;
            // A maximum of 0 means 32, and larger values are cut to 32: 0 gives 32, 8 gives 8, 100
            // gives 32. Players are counted, not peers, so CreatePlayer has to check again.
            uint32_t most = std::min<uint32_t>(s->desc.maxPlayers ? s->desc.maxPlayers : 32u, 32u);
            if (s->players.size() >= most)
                return NetJoinResult::Full;
            // Joining only adds the machine. The others hear nothing until it creates a player.
            s->peers.push_back(this);
            session = s;
            return NetJoinResult::Joined;
        }
        return NetJoinResult::NoSuchSession;
    }

    bool CreatePlayer(const std::string& name, uint32_t& id) override
    {
        if (!session)
            return false;
        uint32_t most = std::min<uint32_t>(session->desc.maxPlayers ? session->desc.maxPlayers : 32u, 32u);
        if (session->players.size() >= most)
            return false;
        // Players and groups draw from one counter: a first player gets 0x100, and a group made
        // next gets 0x101.
        id = session->nextId++;
        session->players.push_back({id, this, name});
        NetMessage m;
        m.system = NetSystem::CreatePlayer;
        m.playerId = id;
        m.name = name;
        for (LoopbackPeer* p : session->peers)
            if (p != this)
                p->queue.push_back(m);
        return true;
    }

    bool DestroyPlayer(uint32_t id) override
    {
        if (!session)
            return false;
        auto it = std::find_if(session->players.begin(), session->players.end(),
                               [id](const LoopbackPlayer& p) { return p.id == id; });
        if (it == session->players.end() || (it->peer != this && session->host != this))
            return false;
        // The owner is read first, because RemovePlayer erases the entry and invalidates the
        // iterator.
        LoopbackPeer* owner = it->peer;
        RemovePlayer(*session, it);
        if (owner != this) {
            // A kicked machine hears that it was destroyed, then loses the session.
            owner->LoseSession();
        }
        return true;
    }

    std::vector<NetPlayerInfo> EnumeratePlayers(bool local, bool remote) override
    {
        std::vector<NetPlayerInfo> list;
        if (!session)
            return list;
        for (const auto& p : session->players)
            if (local && p.peer == this)
                list.push_back({p.id, p.name, true});
        for (const auto& p : session->players)
            if (remote && p.peer != this)
                list.push_back({p.id, p.name, false});
        return list;
    }

    bool Send(uint32_t from, uint32_t to, const uint8_t* data, uint32_t size) override
    {
        if (!session || size > kNetMaxMessage || (size && !data))
            return false;
        // The layer stamps the sender: a machine sends only in the name of its own player.
        uint32_t stamped = 0;
        // The first own player is the fallback and an exact match replaces it. With own players
        // 0x100 and 0x103, a from of 0x103 is kept, while an id this peer does not own becomes
        // 0x100. Without a player of its own a peer cannot send.
        for (const auto& p : session->players)
            if (p.peer == this && (stamped == 0 || p.id == from))
                stamped = p.id;
        if (stamped == 0)
            return false;
        NetMessage m;
        m.from = stamped;
        m.to = to;
        m.bytes.assign(data, data + size);
        if (to == kNetAllPlayers) {
            // One copy goes to each other machine, however many players it has, even none.
            for (LoopbackPeer* p : session->peers)
                if (p != this)
                    p->queue.push_back(m);
            return true;
        }
        for (const auto& p : session->players)
            if (p.id == to) {
                // A message to a player of the sender's own machine counts as sent but is not
                // queued.
                if (p.peer != this)
                    p.peer->queue.push_back(m);
                return true;
            }
        return false;
    }

    bool Receive(NetMessage& message) override
    {
        // The queue outlives the session, so messages left at the end, SessionLost among them, can
        // still be read.
        if (queue.empty())
            return false;
        message = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    bool GetSessionDesc(NetSessionDesc& desc) override
    {
        if (!session)
            return false;
        desc = session->desc;
        desc.currentPlayers = static_cast<uint32_t>(session->players.size());
        return true;
    }

    bool SetSessionDesc(const NetSessionDesc& desc) override
    {
        if (!session || session->host != this)
            return false;
        // The instance is what Join looks a session up by, so the caller's value must not replace
        // it.
        NetGuid instance = session->desc.instance;
        session->desc = desc;
        session->desc.instance = instance;
        return true;
    }

    bool CreateGroup(const std::string& name, uint32_t& id) override
    {
        if (!session)
            return false;
        id = session->nextId++;
        session->groups.push_back(id);
        NetMessage m;
        m.system = NetSystem::CreateGroup;
        m.playerId = id;
        m.name = name;
        for (LoopbackPeer* p : session->peers)
            if (p != this)
                p->queue.push_back(m);
        return true;
    }

    // Membership is not recorded; the answer only says whether the group exists.
    bool AddPlayerToGroup(uint32_t group, uint32_t) override { return HasGroup(group); }
    bool RemovePlayerFromGroup(uint32_t group, uint32_t) override { return HasGroup(group); }

    bool DestroyGroup(uint32_t group) override
    {
        if (!HasGroup(group))
            return false;
        // HasGroup has just found the id, so the iterator given to erase is never end().
        session->groups.erase(std::find(session->groups.begin(), session->groups.end(), group));
        NetMessage m;
        m.system = NetSystem::DestroyGroup;
        m.playerId = group;
        for (LoopbackPeer* p : session->peers)
            if (p != this)
                p->queue.push_back(m);
        return true;
    }

    void Close() override
    {
        if (!session)
            return;
        // This copy keeps the session alive until the function returns, even after the fabric and
        // the member let go of it.
        std::shared_ptr<LoopbackSession> s = session;
        if (s->host == this) {
            // Every client hears the host's players leave, then loses the session.
            s->open = false;
            for (auto it = s->players.begin(); it != s->players.end();)
                if (it->peer == this)
                    it = RemovePlayer(*s, it);
                else
                    ++it;
            // A copy is walked because LoseSession removes each peer from the session's own list.
            std::vector<LoopbackPeer*> others = s->peers;
            for (LoopbackPeer* p : others)
                if (p != this)
                    p->LoseSession();
            auto& list = fabric.sessions;
            list.erase(std::remove(list.begin(), list.end(), s), list.end());
        } else {
            for (auto it = s->players.begin(); it != s->players.end();)
                if (it->peer == this)
                    it = RemovePlayer(*s, it);
                else
                    ++it;
        }
        s->peers.erase(std::remove(s->peers.begin(), s->peers.end(), this), s->peers.end());
        session.reset();
    }

private:
    bool HasGroup(uint32_t group) const
    {
        return session && std::find(session->groups.begin(), session->groups.end(), group) != session->groups.end();
    }

    // Every machine, the player's own included, hears of the destroyed player.
    static std::vector<LoopbackPlayer>::iterator RemovePlayer(LoopbackSession& s,
                                                              std::vector<LoopbackPlayer>::iterator it)
    {
        NetMessage m;
        m.system = NetSystem::DestroyPlayer;
        m.playerId = it->id;
        m.name = it->name;
        LoopbackPeer* owner = it->peer;
        // The one exception is a host losing its own player: only the others are told. A client's
        // player is reported to the client too. The returned iterator is the next entry, which the
        // loops in Close continue from.
        for (LoopbackPeer* p : s.peers)
            if (p != owner || s.host != owner)
                p->queue.push_back(m);
        return s.players.erase(it);
    }

    void LoseSession()
    {
        if (!session)
            return;
        std::shared_ptr<LoopbackSession> s = session;
        for (auto it = s->players.begin(); it != s->players.end();)
            if (it->peer == this)
                it = s->players.erase(it);
            else
                ++it;
        s->peers.erase(std::remove(s->peers.begin(), s->peers.end(), this), s->peers.end());
        session.reset();
        NetMessage m;
        m.system = NetSystem::SessionLost;
        // Queued last, so a kicked machine reads DestroyPlayer first and SessionLost after it.
        queue.push_back(m);
    }

    LoopbackFabric& fabric;
    std::shared_ptr<LoopbackSession> session;
    NetJoinKey nextKey;  // the key of the session this peer hosts
    std::deque<NetMessage> queue;
};
}  // namespace

// Built on the first call and kept until the process exits, so peers on it need no owner for the
// fabric.
LoopbackFabric& DefaultLoopbackFabric()
{
    static LoopbackFabric fabric;
    return fabric;
}

// The peer keeps only a reference; whoever holds the pointer from CreateLoopbackFabric must keep
// it longer than the peers.
std::unique_ptr<NetPeer> CreateLoopbackPeer(LoopbackFabric& fabric) { return std::make_unique<LoopbackPeer>(fabric); }

std::shared_ptr<LoopbackFabric> CreateLoopbackFabric() { return std::make_shared<LoopbackFabric>(); }


}  // namespace plat
