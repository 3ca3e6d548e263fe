/*
 * Packs calls into bytes and turns received bytes back into handler calls. MessageBuilder writes
 * the header with a zero length, appends the arguments and lets Finish fill the length in. On
 * receipt, kTable ties an id to an argument signature and a side; DispatchTo checks length, id,
 * class and arguments in that order and then calls one virtual method of the target. Table and
 * switch must agree: the side decides which of the two object pointers is set, the signature which
 * argument slots are filled.
 */
#include "net/lobby/LobbyMessages.h"

#include <cstring>

#include "net/lobby/LobbyFraming.h"

namespace lobby {

namespace {
void PutLittle(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

uint32_t GetLittle(const uint8_t* b)
{
    // The casts come before the shifts: a byte promoted to int and shifted by 24 could overflow
    // it.
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

enum class Side : uint8_t { kNone, kClient, kService };

// One table entry per id: the argument signature ('u' a word, 't' a text) and the class it reaches.
struct Entry {
    const char* signature;
    Side side;
};

constexpr Entry kTable[kMessageCount] = {
    {"ttut", Side::kService},    // 0 HostGame
    {"u", Side::kClient},        // 1
    {"u", Side::kService},       // 2 JoinGame
    {"u", Side::kClient},        // 3
    {"", Side::kService},        // 4 LeaveGame
    {"u", Side::kClient},        // 5
    {"", Side::kService},        // 6 CloseGame
    {"u", Side::kClient},        // 7
    {"", Side::kNone},           // 8
    {"", Side::kNone},           // 9
    {"", Side::kService},        // 10 LaunchGame
    {"u", Side::kClient},        // 11
    {"t", Side::kService},       // 12 Login
    {"u", Side::kClient},        // 13
    {"u", Side::kClient},        // 14 AssignIdentity
    {"uutttut", Side::kClient},  // 15 GameAnnounced
    {"u", Side::kClient},        // 16 GameClosed
    {"uu", Side::kClient},       // 17 PlayerJoined
    {"u", Side::kClient},        // 18 PlayerLeft
    {"u", Side::kClient},        // 19 UserLeft
    {"ttu", Side::kClient},      // 20 UserJoined
    {"uu", Side::kClient},       // 21 GameEvent
    {"t", Side::kService},       // 22 Chat
    {"t", Side::kClient},        // 23 ChatLine
};

struct Arg {
    uint32_t word = 0;
    const char* text = nullptr;
};

// Walks the signature and the bytes together, one slot per letter. Texts are not copied but point
// into the message, so they last as long as its buffer. On false, earlier slots may already be
// filled.
bool Decode(const char* signature, const uint8_t* at, size_t left, Arg* args)
{
    for (int i = 0; signature[i]; ++i) {
        if (left < 4)
            return false;
        uint32_t w = ReadBigEndian32(at);
        at += 4;
        left -= 4;
        if (signature[i] == 'u') {
            args[i].word = w;
            continue;
        }
        // A text: its length counts the NUL, which must be its last byte and its only one.
        if (w < 1 || w > left || at[w - 1] != 0 || std::memchr(at, 0, w - 1))
            return false;
        // Example: with w = 4 and the bytes a, b, c, NUL, at[3] is the NUL and the search covers
        // the three before it. An empty text has w = 1.
        args[i].text = reinterpret_cast<const char*>(at);
        at += w;
        left -= w;
    }
    return true;
}
}  // namespace

MessageBuilder::MessageBuilder(KNId caller, KNId target, uint32_t id)
{
    bytes.reserve(64);
    // Holds the place of the length word until Finish.
    PutLittle(bytes, 0);
    PutLittle(bytes, caller.site);
    PutLittle(bytes, caller.serial);
    PutLittle(bytes, target.site);
    PutLittle(bytes, target.serial);
    PutLittle(bytes, id);
}

MessageBuilder& MessageBuilder::Word(uint32_t value)
{
    uint8_t b[4];
    WriteBigEndian32(b, value);
    bytes.insert(bytes.end(), b, b + 4);
    return *this;
}

MessageBuilder& MessageBuilder::Text(const std::string& text)
{
    // A NUL inside would end the text early at the peer: the text ends there here too.
    std::string clean(text.c_str());
    // The count includes the NUL: "abc" is announced as 4 and an empty text as 1, the least Decode
    // accepts.
    Word(uint32_t(clean.size() + 1));
    bytes.insert(bytes.end(), clean.begin(), clean.end());
    bytes.push_back(0);
    return *this;
}

// Overwrites the first four bytes with the total size. A call with one word argument is 24 + 4 =
// 28 bytes and starts 1C 00 00 00. The result is a copy, so the builder keeps its bytes.
std::vector<uint8_t> MessageBuilder::Finish()
{
    uint32_t n = uint32_t(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = uint8_t(n >> (8 * i));
    return bytes;
}

bool ReadHeader(const uint8_t* message, size_t length, KNId& target, uint32_t& id)
{
    if (length < kHeaderSize)
        return false;
    // Offsets 0 to 11 hold the length and the caller, which are not read here; DispatchTo compares
    // the length itself.
    target = {GetLittle(message + 12), GetLittle(message + 16)};
    id = GetLittle(message + 20);
    return true;
}

Dispatched DispatchMessage(CKNRegistry& registry, const uint8_t* message, size_t length)
{
    KNId target;
    uint32_t id = 0;
    if (!ReadHeader(message, length, target, id))
        return Dispatched::kShort;
    CKNIdentity* object = registry.Find(target);
    // Without an object, an id beyond the table is still told apart from a missing target.
    if (!object)
        return id >= kMessageCount ? Dispatched::kBadId : Dispatched::kNoTarget;
    return DispatchTo(object, message, length);
}

Dispatched DispatchTo(CKNIdentity* object, const uint8_t* message, size_t length)
{
    KNId target;
    uint32_t id = 0;
    if (!ReadHeader(message, length, target, id))
        return Dispatched::kShort;
    // The length word must be the frame's: a call never reads past what arrived.
    if (GetLittle(message) != length)
        return Dispatched::kBadLength;
    if (id >= kMessageCount || kTable[id].side == Side::kNone)
        return Dispatched::kBadId;
    if (!object)
        return Dispatched::kNoTarget;
    const Entry& entry = kTable[id];
    // An entry has one side, so at most one pointer is set; a target of another class leaves both
    // null.
    auto* client = entry.side == Side::kClient ? dynamic_cast<CLobbyClientCalls*>(object) : nullptr;
    auto* service = entry.side == Side::kService ? dynamic_cast<CLobbyServiceCalls*>(object) : nullptr;
    if (!client && !service)
        return Dispatched::kWrongClass;
    // Seven slots fit the longest signature, that of GameAnnounced. A longer table entry needs a
    // larger array.
    Arg a[7];
    if (!Decode(entry.signature, message + kHeaderSize, length - kHeaderSize, a))
        return Dispatched::kBadArguments;
    // The texts passed on point into the message, so a handler that keeps one must copy it.
    switch (id) {
    case kMsgHostGame: service->HostGame(a[0].text, a[1].text, a[2].word, a[3].text); break;
    case kMsgJoinGame: service->JoinGame(a[0].word); break;
    case kMsgLeaveGame: service->LeaveGame(); break;
    case kMsgCloseGame: service->CloseGame(); break;
    case kMsgLaunchGame: service->LaunchGame(); break;
    case kMsgLogin: service->Login(a[0].text); break;
    case kMsgChat: service->Chat(a[0].text); break;
    case kMsgHostGameReply:
    case kMsgJoinGameReply:
    case kMsgLeaveGameReply:
    case kMsgCloseGameReply:
    case kMsgLaunchGameReply:
    case kMsgLoginReply: client->OnStatus(id, a[0].word); break;
    case kMsgAssignIdentity: client->OnAssignIdentity(a[0].word); break;
    case kMsgGameAnnounced:
        client->OnGameAnnounced(a[0].word, a[1].word, a[2].text, a[3].text, a[4].text, a[5].word, a[6].text);
        break;
    case kMsgGameClosed: client->OnGameClosed(a[0].word); break;
    case kMsgPlayerJoined: client->OnPlayerJoined(a[0].word, a[1].word); break;
    case kMsgPlayerLeft: client->OnPlayerLeft(a[0].word); break;
    case kMsgUserLeft: client->OnUserLeft(a[0].word); break;
    case kMsgUserJoined: client->OnUserJoined(a[0].text, a[1].text, a[2].word); break;
    case kMsgGameEvent: client->OnGameEvent(a[0].word, a[1].word); break;
    case kMsgChatLine: client->OnChatLine(a[0].text); break;
    default: return Dispatched::kBadId;
    }
    return Dispatched::kCalled;
}

}  // namespace lobby
