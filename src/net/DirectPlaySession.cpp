/*
 * Keeps the table of players in a network game and carries event messages between the local
 * scheduler and the peer layer that does the transport. Received bytes become events in
 * ReceiveMessages and go to Deliver; outgoing events are put in a network form by Send, for the
 * others alone, or by Broadcast, which also queues them here. HostSession or JoinSession has to
 * succeed first, because SendToPlayer refuses while isOpen is 0. The host fills its table from the
 * peer's enumeration and sends out each slot, and ApplyPlayerData writes such a message into the
 * receiver's table. Readiness, lag and ping counts live in the same slots and decide when the game
 * starts and when the next hour may go on.
 */
#include "net/DirectPlaySession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Format.h"
#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"

CDirectPlaySession* DirectPlaySession = nullptr;

const plat::NetGuid kApplicationGuid = {0x51, 0x76, 0x72, 0x6E, 0x2D, 0x47, 0x61, 0x6D,
                                        0x65, 0x2D, 0x34, 0x31, 0x9A, 0x0C, 0x3E, 0x07};

namespace {
// A provider number, compared with the caller's choice; plat::kNetProviderTcp is a mask tested
// against the provider bits.
constexpr uint32_t kProviderTcp = 1;
constexpr uint32_t kCommandQuery = 0x10000;
constexpr uint32_t kCommandInitialize = 0x10001;

// A session message of a fixed size whose fields the senders fill.
class CSessionEvent : public CKVEventBlock {
public:
    // The size covers the whole block, and the senders' own fields begin at offset 14. A message
    // without fields is therefore 14 bytes, and one with two 32-bit words is 14 + 8 = 22.
    CSessionEvent(uint16_t size, uint16_t type, const CObjectId& receiver = kSystemReceiver)
        : CKVEventBlock(size, type, receiver)
    {
    }
    uint16_t GetDataSize() const override { return blockSize; }
};
}  // namespace

CDirectPlaySession::CDirectPlaySession(std::unique_ptr<plat::NetPeer> peer) : directPlay(std::move(peer))
{
    if (!directPlay)
        directPlay = plat::CreateNetPeer();
    // Without a session the local player alone fills the table, as in ResetPlayers.
    playerCount = 1;
}

CDirectPlaySession::~CDirectPlaySession()
{
    // The local player is taken out while the session still exists, so this has to come before
    // Close. After CloseSession the peer is gone and both steps are skipped.
    if (directPlay && isOpen)
        directPlay->DestroyPlayer(localPlayerId);
    if (directPlay)
        directPlay->Close();
}

bool CDirectPlaySession::EnumerateConnections()
{
    // Cleared first, so that a missing peer leaves no old provider bits for InitializeConnection
    // to accept.
    providers = 0;
    if (!directPlay)
        return false;
    providers = directPlay->Providers();
    return true;
}

bool CDirectPlaySession::InitializeConnection(int32_t provider, uint32_t command, const char* address)
{
    // A query changes nothing and only tests one bit: provider 3 asks whether the bit of value 8
    // is set. The range check must come before the shift, which is undefined for a negative count
    // or one of 32 and more.
    if (command == kCommandQuery)
        return provider >= 0 && provider < 32 && (providers & (1u << provider)) != 0;
    if (command != kCommandInitialize)
        return false;
    // The table is reset before the peer and provider are looked at, so it is emptied even when
    // the call then returns early.
    ResetPlayers();
    if (!directPlay)
        return false;
    if (provider != static_cast<int32_t>(kProviderTcp) || !(providers & plat::kNetProviderTcp))
        return true;  // no address elements: the layer keeps what it had
    return directPlay->InitializeConnection(address ? address : "");
}

// Appends to the stored list from sessionsFound on instead of starting over, so a caller wanting a
// fresh list sets sessionsFound to 0 first. With 6 sessions stored, at most 2 more are taken. The
// count is read from sessionsFound, not from the result.
int32_t CDirectPlaySession::EnumerateSessions()
{
    sessionDesc = {};
    sessionDesc.application = kApplicationGuid;
    if (!directPlay)
        return 0;
    for (const plat::NetSessionDesc& desc : directPlay->EnumerateSessions(kApplicationGuid)) {
        if (sessionsFound >= kStoredSessions)
            break;
        // Closed sessions are passed over before they take one of the stored places.
        if (desc.flags & (plat::kSessionJoinDisabled | plat::kSessionNewPlayersDisabled))
            continue;
        CFoundSession& found = sessions[sessionsFound];
        found.desc = desc;
        // A session with other data or another version word still enters the list, only marked as
        // not selectable.
        found.selectable = desc.user1 == databaseCheckSum && desc.user2 == kCheckVersionWord;
        sessionsFound += 1;
    }
    return 0;
}

bool CDirectPlaySession::HostSession(const char* playerName, const plat::NetJoinKey& joinKey)
{
    if (!directPlay)
        return false;
    sessionDesc = {};
    sessionDesc.flags = plat::kSessionKeepAlive;
    sessionDesc.application = kApplicationGuid;
    sessionDesc.maxPlayers = kSessionPlayerSlots;
    // The fallback applies to the session's name alone; the player below is created with the given
    // name or an empty one.
    sessionDesc.name = playerName && *playerName ? playerName : "ORV2";
    sessionDesc.user1 = databaseCheckSum;
    sessionDesc.user2 = kCheckVersionWord;
    // The key is handed over before Host, so the session does not open without it.
    directPlay->SetJoinKey(joinKey);
    if (!directPlay->Host(sessionDesc))
        return false;
    // If the local player can't be created, the session just opened is closed again, and isOpen
    // and isHost keep their earlier values.
    if (!directPlay->CreatePlayer(playerName ? playerName : "", localPlayerId)) {
        directPlay->Close();
        return false;
    }
    // Reads back the description as the peer holds it. CloseSessionToNewPlayers later changes the
    // flags in this copy and sends the whole of it back.
    directPlay->GetSessionDesc(sessionDesc);
    for (CPlayerSlot& slot : players)
        slot = CPlayerSlot{};
    hostPlayerId = localPlayerId;
    isHost = 1;
    isOpen = 1;
    return true;
}

// Joins a stored session by its index in the list. A bad index or a refused join gives
// kJoinFailed, and a refused join also leaves the peer's answer in lastJoin. isOpen is set only
// after the local player has been created.
int32_t CDirectPlaySession::JoinSession(const char* playerName, int32_t index, const plat::NetJoinKey& joinKey)
{
    if (!directPlay)
        return 0;
    isHost = 0;
    // The index comes from the join screen's list; only stored sessions can be joined.
    if (index < 0 || index >= sessionsFound || index >= kStoredSessions)
        return kJoinFailed;
    sessionDesc = {};
    sessionDesc.instance = sessions[index].desc.instance;
    sessionDesc.user1 = databaseCheckSum;
    sessionDesc.user2 = kCheckVersionWord;
    lastJoin = directPlay->Join(sessionDesc.instance, joinKey);
    if (lastJoin != plat::NetJoinResult::Joined)
        return kJoinFailed;
    // The host's player came first into the session.
    std::vector<plat::NetPlayerInfo> others = directPlay->EnumeratePlayers(false, true);
    // An empty list gives 0, which ReceiveMessages takes as host unknown, so no sender then counts
    // as the host. The list was read before the local player was created, so that player can't be
    // taken for the host.
    hostPlayerId = others.empty() ? 0 : others.front().id;
    if (!directPlay->CreatePlayer(playerName ? playerName : "", localPlayerId)) {
        directPlay->Close();
        return 0;
    }
    for (CPlayerSlot& slot : players)
        slot = CPlayerSlot{};
    isHost = 0;
    isOpen = 1;
    return 0;
}

void CDirectPlaySession::CloseSession()
{
    if (directPlay)
        directPlay->Close();
    // The peer is released, not just closed. Only the constructor creates one, so this object
    // can't host or join again afterwards.
    directPlay.reset();
    isOpen = 0;
    isHost = 0;
}

// Without an open session there is nobody to remove, and that counts as success.
bool CDirectPlaySession::DestroyPlayer(uint32_t playerId)
{
    if (!isOpen || !directPlay)
        return true;
    return directPlay->DestroyPlayer(playerId);
}

void CDirectPlaySession::ResetPlayers()
{
    for (CPlayerSlot& slot : players) {
        slot.name.clear();
        slot.country = -1;
        slot.left = 0;
        slot.ready = 0;
        slot.readyValue = 0;
        slot.started = 0;
    }
    // In an open session the count starts at 0, because RefreshPlayers appends the enumerated
    // players from there. Otherwise slot 0 stands for the one local player.
    playerCount = isOpen ? 0 : 1;
}

void CDirectPlaySession::AssignControllerKinds()
{
    ResetCountryControllerKinds();
    for (int32_t i = 0; i < std::clamp(playerCount, 0, kSessionPlayerSlots); ++i) {
        int32_t country = players[i].country;
        // A slot's country comes from a peer's player data: only ids inside the table count.
        if (country < 0 || country >= kCountryTableSize)
            continue;
        // The local player wins whatever the slot order. With localSlot 2 and country 7 chosen in
        // slots 0, 2 and 5, slot 0 makes it remote, slot 2 makes it local, and slot 5 leaves it
        // so.
        if (i == localSlot)
            CountryControllerKind[country] = kControllerLocalHuman;
        else if (CountryControllerKind[country] != kControllerLocalHuman)
            CountryControllerKind[country] = kControllerRemoteHuman;
    }
}

void CDirectPlaySession::ClearPlayerCountries()
{
    for (CPlayerSlot& slot : players)
        slot.country = -1;
}

// Looks only at the slots in use, so an old id left behind the count is not found. The count is a
// public field and is clamped before it serves as a loop bound.
int32_t CDirectPlaySession::FindSlot(uint32_t playerId) const
{
    int32_t used = std::clamp(playerCount, 0, kSessionPlayerSlots);
    for (int32_t i = 0; i < used; ++i)
        if (players[i].playerId == playerId)
            return i;
    return -1;
}

bool CDirectPlaySession::RefreshPlayers()
{
    // If the local id is not in the table yet, localSlot keeps its earlier value and does not
    // become -1.
    auto findLocal = [this] {
        int32_t slot = FindSlot(localPlayerId);
        if (slot >= 0)
            localSlot = slot;
    };
    // A client adds no slots here. Its table comes from the host's player data messages, so it
    // only looks up its own place again.
    if (!isHost) {
        findLocal();
        return false;
    }
    if (!isOpen || !directPlay)
        return false;
    for (const plat::NetPlayerInfo& info : directPlay->EnumeratePlayers(true, true)) {
        int32_t used = std::clamp(playerCount, 0, kSessionPlayerSlots);
        bool known = false;
        for (int32_t i = 0; i < used; ++i)
            if (players[i].playerId == info.id && players[i].name == info.name)
                known = true;
        // The used count is taken anew for each enumerated player, since an added one raises it. A
        // full table skips the rest.
        if (known || used >= kSessionPlayerSlots)
            continue;
        CPlayerSlot& slot = players[used];
        slot = CPlayerSlot{};
        slot.playerId = info.id;
        slot.name = info.name;
        slot.playerFlags = info.local ? 8u : 0u;
        slot.valid = 1;
        // Raised before sending, because the message carries playerCount. With 2 slots in use the
        // new player goes into slot 2, and the message says 3.
        playerCount = used + 1;
        SendPlayerData(used);
    }
    findLocal();
    return true;
}

void CDirectPlaySession::PollMessages() { ReceiveMessages(); }

void CDirectPlaySession::ReceiveMessages()
{
    if (!directPlay)
        return;
    plat::NetMessage message;
    // Empties the peer's queue in one call. System messages are handled at once, while game
    // messages become events and wait in the scheduler.
    while (directPlay->Receive(message)) {
        if (message.system != plat::NetSystem::None) {
            HandleSystemMessage(message);
            continue;
        }
        // Senders pad to a multiple of 4, so anything shorter than 4 bytes can't be a whole
        // message.
        if (message.bytes.size() < 4)
            continue;
        CNetworkEvent form(message.bytes.data(), static_cast<uint32_t>(message.bytes.size()));
        CNetworkSender sender;
        sender.playerId = message.from;
        // Host id 0 means unknown and must not match a sender whose id is 0.
        sender.fromHost = hostPlayerId != 0 && message.from == hostPlayerId;
        sender.slot = FindSlot(message.from);
        // The sender's slot and country come from this computer's table, found by the transport's
        // sender id and not by what the message says about itself.
        sender.countryId = sender.slot >= 0 ? players[sender.slot].country : -1;
        const char* refusal = nullptr;
        if (CKVEvent* event = CreateEventFromNetwork(form, sender, &refusal)) {
            // The host's place for it in the hour: only from the host.
            if (sender.fromHost && !isHost)
                ReadHostMark(message.bytes.data(), static_cast<uint32_t>(message.bytes.size()), *event);
            Deliver(event);
        } else if (refusal && isHost && !sender.fromHost) {
            // Only the host explains a refusal, and not to itself. On a client the message is
            // dropped without an answer.
            RefuseCountry(refusal, message.from);
        }
    }
}

void CDirectPlaySession::HandleSystemMessage(const plat::NetMessage& message)
{
    const std::string name = message.name.empty() ? "unknown" : message.name;
    switch (message.system) {
    case plat::NetSystem::CreatePlayer:
    case plat::NetSystem::CreateGroup: {
        if (message.system == plat::NetSystem::CreatePlayer)
            texts.push_back("JOINMPGAME " + name);
        if (!isHost)
            return;
        Deliver(new CSessionEvent(14, _CKVEVT_UPDATE_PLAYERS_));
        if (isOpen)
            SendMyCountry();
        // A newcomer needs the whole table, so every used slot is sent and not only the new one. A
        // new group changes no slot and skips this.
        if (message.system == plat::NetSystem::CreatePlayer)
            for (int32_t i = 0; i < std::clamp(playerCount, 0, kSessionPlayerSlots); ++i)
                SendPlayerData(i);
        return;
    }
    case plat::NetSystem::DestroyPlayer: {
        // The leaving player is the one with that id: two players may share a name.
        int32_t slot = FindSlot(message.playerId);
        // In a running game the slot stays where it is and is only marked as left, so the slot
        // numbers that pings and start messages carry keep their meaning. Before the game the slot
        // is removed and the later ones move down. An unknown player, slot -1, changes nothing
        // while the game runs.
        if (gameRunning) {
            if (slot > 0) {
                const CCountry* country =
                    players[slot].country >= 0 ? GetCountry(static_cast<uint32_t>(players[slot].country)) : nullptr;
                texts.push_back("CLIENTLEFT " + name + " " + (country ? country->GetName() : ""));
                players[slot].ready = 0;
                players[slot].left = 1;
                if (slot == localSlot)
                    texts.emplace_back("HOST_DROP_MSG_CLIENT");
            } else if (slot == 0) {
                // Slot 0 is taken to be the host's, so its leaving ends the game for the others
                // and gets its own texts.
                texts.emplace_back("HOSTLEFT");
                texts.emplace_back("HOST_DROP_MSG_CLIENT");
            }
            return;
        }
        if (slot >= 0)
            RemovePlayerSlot(slot, isHost != 0);
        texts.push_back("LEFTMPGAME " + name);
        return;
    }
    case plat::NetSystem::SessionLost:
        Deliver(new CSessionEvent(14, _CKVEVT_SESSION_REMOVED_, CObjectId(1, 0xFFFFFFFFu)));
        return;
    default: return;
    }
}

// Closes the gap by moving the later slots down. Removing slot 1 of 4 moves 2 to 1 and 3 to 2,
// blanks slot 3 and leaves a count of 3. The moved players have new numbers, so with resend set
// all remaining slots go out again.
void CDirectPlaySession::RemovePlayerSlot(int32_t slot, bool resend)
{
    int32_t used = std::clamp(playerCount, 0, kSessionPlayerSlots);
    if (slot < 0 || slot >= used)
        return;
    for (int32_t i = slot; i + 1 < used; ++i)
        players[i] = players[i + 1];
    players[used - 1] = CPlayerSlot{};
    playerCount = used - 1;
    if (resend && playerCount > 0)
        for (int32_t i = 0; i < playerCount; ++i)
            SendPlayerData(i);
}

void CDirectPlaySession::CloseSessionToNewPlayers()
{
    if (!isOpen || !isHost || !directPlay)
        return;
    // The whole description is sent, not just the flags, so sessionDesc must still hold what
    // HostSession read back.
    sessionDesc.flags = kSessionClosedFlags;
    directPlay->SetSessionDesc(sessionDesc);
}

bool CDirectPlaySession::SendToAll(uint16_t length, const uint8_t* message)
{
    return SendToPlayer(length, message, plat::kNetAllPlayers);
}

bool CDirectPlaySession::SendToPlayer(uint16_t length, const uint8_t* message, uint32_t player)
{
    if (!isOpen || !directPlay || !message)
        return false;
    // Sizes travel as multiples of 4; the padding is zeroed.
    uint32_t size = (uint32_t(length) + 3u) & ~3u;
    // A length of 14 becomes 16 with two zero bytes at the end. The buffer is a member and is
    // overwritten by the next send.
    padded.assign(size, 0);
    std::memcpy(padded.data(), message, length);
    return directPlay->Send(localPlayerId, player, padded.data(), size);
}

void ReadHostMark(const uint8_t* message, uint32_t bytes, CKVEvent& event)
{
    if (!message || bytes < 2)
        return;
    // The message's first two bytes hold its own unpadded length, which tells whether a mark
    // follows. A length of 22 pads to 24, so only a message of exactly 32 bytes carries one; 24
    // bytes is a bare message and leaves the event untouched.
    const uint32_t whole = (uint32_t(ReadLE16(message)) + 3u) & ~3u;
    if (bytes != whole + 8)
        return;
    const uint32_t kind = ReadLE32(message + whole);
    const uint32_t mark = ReadLE32(message + whole + 4);
    // A step mark is taken with any value. An hour mark must stay within the hourly limit and come
    // with an event that may open the host's marks.
    const bool step = kind == kHostMarkStep;
    const bool hour = kind == kHostMarkHour && mark <= kMaxHostMarkedPerHour && OpensHostMarks(event);
    if (!step && !hour) {
        LogDebug("a host message's place in the hour (kind %u, %u) was left out\n", kind, mark);
        return;
    }
    event.hostMarkKind = static_cast<uint8_t>(kind);
    event.hostMark = mark;
}

bool CDirectPlaySession::SendMarkedToAll(uint16_t length, const uint8_t* message, uint8_t kind, uint32_t mark)
{
    const uint32_t size = (uint32_t(length) + 3u) & ~3u;
    // The marked size has to fit the 16-bit length. A padded size of 65524 gives 65532 and is
    // marked, while 65528 would give 65536 and goes without its mark.
    if (kind == 0 || !message || size + 8 > 0xFFFFu)
        return SendToAll(length, message);
    // The mark starts behind the padding, so the total is already a multiple of 4 and SendToPlayer
    // adds nothing. ReadHostMark relies on that exact size.
    std::vector<uint8_t> marked(size + 8, 0);
    std::memcpy(marked.data(), message, length);
    WriteLE32(marked.data() + size, kind);
    WriteLE32(marked.data() + size + 4, mark);
    return SendToAll(static_cast<uint16_t>(size + 8), marked.data());
}

void CDirectPlaySession::Deliver(CKVEvent* event) { Scheduler.AddReceived(event); }

// Takes ownership: the event must come from new, and the caller may not use it after the call.
void CDirectPlaySession::Send(CKVEvent* event)
{
    CNetworkEvent form(*event);
    SendEventToNetwork(&form);
    delete event;
}

// The form is built and sent before the event is queued, because from Deliver on the event is no
// longer this method's to use. It is not deleted here, unlike in Send.
void CDirectPlaySession::Broadcast(CKVEvent* event)
{
    CNetworkEvent form(*event);
    SendEventToNetwork(&form);
    Deliver(event);
}

// Lays out slot number, id, word, a 64-byte name, flags, country and player count at offsets 14 to
// 101, which makes 102 bytes. ApplyPlayerData reads the same offsets, so both must change
// together. A slot without a name counts as empty and is not sent.
void CDirectPlaySession::SendPlayerData(int32_t slot)
{
    if (slot < 0 || slot >= kSessionPlayerSlots || players[slot].name.empty())
        return;
    const CPlayerSlot& p = players[slot];
    auto* event = new CSessionEvent(102, _CKVEVT_PLAYER_DATA_);
    event->SetU32(14, static_cast<uint32_t>(slot));
    event->SetU32(18, p.playerId);
    event->SetU32(22, p.playerWord);
    event->SetText(26, 64, p.name.c_str());
    event->SetU32(90, p.playerFlags);
    event->SetI32(94, p.country);
    event->SetI32(98, playerCount);
    Send(event);
}

void CDirectPlaySession::ApplyPlayerData(const CKVEvent& event)
{
    // Read as unsigned, so a negative number turns into a large one and fails the same check.
    uint32_t index = event.GetU32(14);
    if (index >= static_cast<uint32_t>(kSessionPlayerSlots))
        return;
    CPlayerSlot& slot = players[index];
    slot.playerId = event.GetU32(18);
    slot.playerWord = event.GetU32(22);
    slot.name = event.GetText(26, 64);
    slot.playerFlags = event.GetU32(90);
    slot.country = event.GetI32(94);
    slot.left = 0;
    slot.ready = 0;
    slot.started = 0;
    slot.valid = 1;
    // A peer's count stays inside the table and covers the slot it filled.
    int32_t count = std::clamp(event.GetI32(98), static_cast<int32_t>(index) + 1, kSessionPlayerSlots);
    // The count only grows here. Slot 4 arriving with a count of 2 is raised to 5, and a smaller
    // count leaves the table as long as it was.
    if (count > playerCount)
        playerCount = count;
    // The message may have placed or moved the local player, so its slot is looked up again.
    int32_t local = FindSlot(localPlayerId);
    if (local >= 0)
        localSlot = local;
}

void CDirectPlaySession::SendMyCountry()
{
    if (!isOpen)
        return;
    auto* event = new CSessionEvent(24, APPMSG_COUNTRY);
    event->SetU32(14, localPlayerId);
    int32_t slot = std::clamp(localSlot, 0, kSessionPlayerSlots - 1);
    event->SetI32(18, players[slot].country);
    event->SetU8(22, isHost ? 1 : 0);
    Send(event);
}

// Sends the same message as SendMyCountry but on behalf of another player, so the id is that
// player's and the host byte is always 1.
void CDirectPlaySession::SendCountryOfPlayer(uint32_t playerId)
{
    if (!isOpen || !isHost)
        return;
    int32_t slot = FindSlot(playerId);
    if (slot < 0)
        return;
    auto* event = new CSessionEvent(24, APPMSG_COUNTRY);
    event->SetU32(14, playerId);
    event->SetI32(18, players[slot].country);
    event->SetU8(22, 1);
    Send(event);
}

void CDirectPlaySession::RefuseCountry(const char* why, uint32_t playerId)
{
    if (!isOpen || !isHost || playerId == 0)
        return;
    CKVTextEvent reason(why, localPlayerId, playerId, 0);
    CNetworkEvent message(reason);
    SendEventToNetworkTo(&message, playerId);
}

void CDirectPlaySession::AnnounceLoadGame()
{
    if (!isOpen || !isHost)
        return;
    Send(new CSessionEvent(14, APPMSG_LOADGAME));
    for (int32_t i = 0; i < std::clamp(playerCount, 0, kSessionPlayerSlots); ++i) {
        players[i].left = 0;
        players[i].ready = 0;
    }
    // The host is ready from the start. The other slots become ready again when HandleEvent gets
    // their boot-up message.
    players[0].ready = 1;
}

bool CDirectPlaySession::SendScenarioInfo(const char* name, uint32_t number)
{
    if (!isOpen || !name)
        return false;
    char path[300];
    if (FormatText(path, sizeof path, "%s.kvg", name) < 0)
        return false;
    FILE* file = plat::OpenFile(path, "rb");
    if (!file)
        return false;  // no length can be taken: nothing is sent
    uint32_t length = 0;
    // The sum starts at the number and adds each byte, wrapping at 32 bits: number 5 with bytes 1,
    // 2 and 3 gives 11, with length 3.
    uint32_t sum = number;
    uint8_t block[4096];
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, file);
        for (size_t i = 0; i < got; ++i)
            sum += block[i];
        length += static_cast<uint32_t>(got);
        // A short read ends the loop. A file of exactly 4096 bytes takes a second read that
        // returns 0.
        if (got < sizeof block)
            break;
    }
    std::fclose(file);
    auto* event = new CSessionEvent(154, APPMSG_SCENARIO);
    event->SetU32(14, number);
    event->SetText(18, 128, name);
    event->SetU32(146, length);
    event->SetU32(150, sum);
    Send(event);
    return true;
}

// Reports this computer as ready and, on the host, starts the game once all present players are.
// The start shows in the queued event and in waitingForPlayers, not in the result, which is false
// on every path.
bool CDirectPlaySession::PollReadiness()
{
    if (!waitingForPlayers || !isOpen)
        return false;
    uint32_t ticks = GameTimer ? static_cast<uint32_t>(GameTimer->rawTicks.load()) : 0;
    // The first report goes out at once, and later ones after more than 100 ticks: after a report
    // at 500, tick 600 sends nothing and 601 does. A clock that went back also sends.
    if (!readyReported || ticks < lastReadyTick || ticks - lastReadyTick > 100) {
        auto* event = new CSessionEvent(22, _CKVEVT_BOOTUP_READY_);
        event->SetU32(14, localPlayerId);
        event->SetU32(18, GameSession ? GameSession->readyToken : 0);
        Broadcast(event);
        readyReported = true;
        lastReadyTick = ticks;
    }
    // A client is done after its report; counting the players and starting the game is left to the
    // host.
    if (!isHost) {
        waitingForPlayers = 0;
        return false;
    }
    int32_t ready = 0;
    int32_t present = 0;
    // Players who left count neither as present nor as ready, so they can't hold up the start.
    for (int32_t i = 0; i < std::clamp(playerCount, 0, kSessionPlayerSlots); ++i) {
        if (players[i].left)
            continue;
        ++present;
        ready += players[i].ready ? 1 : 0;
    }
    if (ready < present)
        return false;
    // Where the host carries out its requests at once the start goes out as the host carries it
    // out: it opens the host's marks as an hour's date event does, so a client takes what the host's
    // computer asks for in the start at the start's same steps.
    auto* started = new CSessionEvent(14, _CKVEVT_GAME_STARTED_);
    if (HostCarriesOutAtOnce) {
        started->network = 1;
        started->local = 1;
        Deliver(started);
    } else {
        Broadcast(started);
    }
    // Cleared so that the next poll doesn't start the game a second time.
    waitingForPlayers = 0;
    CloseSessionToNewPlayers();
    return false;
}

int32_t CDirectPlaySession::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    int32_t used = std::clamp(playerCount, 0, kSessionPlayerSlots);
    switch (event->GetType()) {
    case _CKVEVT_BOOTUP_READY_:
        for (int32_t i = 0; i < used; ++i)
            if (players[i].playerId == event->GetU32(14)) {
                players[i].ready = 1;
                players[i].readyValue = event->GetU32(18);
            }
        return 3;
    // A slot number outside the table is used up without effect. The host starts the timer when
    // all who remain have started: with 4 slots and 1 left, 3 are enough. Someone who started and
    // then left counts only as left.
    case _CKVEVT_PLAYER_START_: {
        uint32_t slot = event->GetU32(14);
        if (slot >= static_cast<uint32_t>(used))
            return 3;
        players[slot].started = 1;
        if (!isHost)
            return 3;
        int32_t started = 0;
        int32_t left = 0;
        for (int32_t i = 0; i < used; ++i) {
            left += players[i].left ? 1 : 0;
            started += players[i].started && !players[i].left ? 1 : 0;
        }
        if (started >= used - left)
            Broadcast(new CSessionEvent(14, _CKVEVT_START_GAME_TIMER_));
        return 3;
    }
    default: return 0;
    }
}

bool CDirectPlaySession::AddLag(uint32_t previousMs, uint32_t currentMs)
{
    bool lagging = false;
    for (int32_t i = 0; i < std::clamp(playerCount, 0, kSessionPlayerSlots); ++i) {
        if (i == localSlot || players[i].left)
            continue;
        // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
        // 0x10 is 32. The loop doesn't stop at the first late player, as each slot's time has to
        // be added.
        players[i].lagMs += currentMs - previousMs;
        if (players[i].lagMs >= 10000)
            lagging = true;
    }
    return lagging;
}

void CDirectPlaySession::ResetLag(uint32_t slot)
{
    if (slot >= static_cast<uint32_t>(std::clamp(playerCount, 0, kSessionPlayerSlots)))
        return;
    players[slot].lagMs = 0;
    // NextHourWaitsForClients compares this count with the hours posted, so each ping answers for
    // one hour.
    ++players[slot].pings;
}

bool CDirectPlaySession::NextHourWaitsForClients() const
{
    if (!isHost || hoursAhead == 0)
        return false;
    // The slowest client decides. With hoursAhead 2 and 10 hours posted, a client with 8 pings
    // holds the hour, as 8 + 2 is not above 10, and one with 9 does not.
    for (int32_t i = 0; i < std::clamp(playerCount, 0, kSessionPlayerSlots); ++i) {
        if (i == localSlot || players[i].left || players[i].playerId == 0)
            continue;
        // 64 bits: a client that pinged more than the hours posted is only ahead.
        if (uint64_t(players[i].pings) + hoursAhead <= hoursPosted)
            return true;
    }
    return false;
}

bool CDirectPlaySession::CreatePlayerGroup(const char* name, int32_t group)
{
    if (group < 0 || group >= kSessionGroups || !directPlay)
        return false;
    uint32_t id = 0;
    if (!directPlay->CreateGroup(name ? name : "", id))
        return false;
    // Stored only after the peer agreed, so a failed attempt keeps the earlier id at this index.
    groups[group] = id;
    return true;
}

bool CDirectPlaySession::DestroyPlayerGroup(int32_t group)
{
    if (group < 0 || group >= kSessionGroups || !directPlay || groups[group] == 0)
        return false;
    const bool done = directPlay->DestroyGroup(groups[group]);
    // The id is forgotten even if the peer refuses, which leaves the index free for a new group.
    groups[group] = 0;
    return done;
}

bool CDirectPlaySession::AddPlayerToGroup(uint32_t player, int32_t group)
{
    return group >= 0 && group < kSessionGroups && directPlay && groups[group] != 0 &&
           directPlay->AddPlayerToGroup(groups[group], player);
}

bool CDirectPlaySession::RemovePlayerFromGroup(uint32_t player, int32_t group)
{
    return group >= 0 && group < kSessionGroups && directPlay && groups[group] != 0 &&
           directPlay->RemovePlayerFromGroup(groups[group], player);
}

bool CDirectPlaySession::SendToGroup(const char* text, int32_t group)
{
    if (group < 0 || group >= kSessionGroups || !directPlay || groups[group] == 0)
        return false;
    const uint32_t self = static_cast<uint32_t>(localSlot);
    CKVTextEvent chat(text ? text : "", self, self, 0);
    CNetworkEvent form(chat);
    // Goes straight to the peer with the group's id as receiver, not through SendToPlayer and its
    // padding.
    return directPlay->Send(localPlayerId, groups[group], form.GetMessage(), form.GetMessageSize());
}
