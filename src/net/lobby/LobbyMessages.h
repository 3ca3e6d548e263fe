// The lobby's remote calls: a 24-byte little-endian header {length, caller site and serial, target
// site and serial, id} and big-endian arguments (a word, or a text as its length with the NUL and
// its bytes). A received call is decoded in full before anything is called; a call that does not
// fit its table entry, its target's class or its own length calls nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby/LobbyIdentity.h"

namespace lobby {

enum MessageId : uint32_t {
    kMsgHostGame = 0,
    kMsgHostGameReply = 1,
    kMsgJoinGame = 2,
    kMsgJoinGameReply = 3,
    kMsgLeaveGame = 4,
    kMsgLeaveGameReply = 5,
    kMsgCloseGame = 6,
    kMsgCloseGameReply = 7,
    kMsgLaunchGame = 10,
    kMsgLaunchGameReply = 11,
    kMsgLogin = 12,
    kMsgLoginReply = 13,
    kMsgAssignIdentity = 14,
    kMsgGameAnnounced = 15,
    kMsgGameClosed = 16,
    kMsgPlayerJoined = 17,
    kMsgPlayerLeft = 18,
    kMsgUserLeft = 19,
    kMsgUserJoined = 20,
    kMsgGameEvent = 21,
    kMsgChat = 22,
    kMsgChatLine = 23,
    kMessageCount = 24,
};

inline constexpr uint32_t kHeaderSize = 24;
inline constexpr uint32_t kGameLaunched = 10;
inline constexpr uint32_t kGameHostLeft = 11;

/** Builds one call. */
class MessageBuilder {
public:
    MessageBuilder(KNId caller, KNId target, uint32_t id);
    MessageBuilder& Word(uint32_t value);
    MessageBuilder& Text(const std::string& text);
    /** The message with its length word set. */
    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> bytes;
};

/** What a client's connection object answers (odd ids and 14 to 21, 23). */
class CLobbyClientCalls : public CKNIdentity {
public:
    using CKNIdentity::CKNIdentity;
    virtual void OnStatus(uint32_t id, uint32_t status) = 0;
    virtual void OnAssignIdentity(uint32_t serial) = 0;
    virtual void OnGameAnnounced(uint32_t hostId, uint32_t gameId, const char* hostAddress, const char* name,
                                 const char* info, uint32_t maxPlayers, const char* extraInfo) = 0;
    virtual void OnGameClosed(uint32_t hostId) = 0;
    virtual void OnPlayerJoined(uint32_t gameId, uint32_t userId) = 0;
    virtual void OnPlayerLeft(uint32_t userId) = 0;
    virtual void OnUserLeft(uint32_t userId) = 0;
    virtual void OnUserJoined(const char* address, const char* name, uint32_t userId) = 0;
    virtual void OnGameEvent(uint32_t kind, uint32_t value) = 0;
    virtual void OnChatLine(const char* line) = 0;
};

/** What a service user object answers (the requests: 0, 2, 4, 6, 10, 12, 22). */
class CLobbyServiceCalls : public CKNIdentity {
public:
    using CKNIdentity::CKNIdentity;
    virtual void HostGame(const char* name, const char* info, uint32_t maxPlayers, const char* extraInfo) = 0;
    virtual void JoinGame(uint32_t gameId) = 0;
    virtual void LeaveGame() = 0;
    virtual void CloseGame() = 0;
    virtual void LaunchGame() = 0;
    virtual void Login(const char* name) = 0;
    virtual void Chat(const char* line) = 0;
};

/** Why a dispatch called nothing (kCalled when it called the handler). */
enum class Dispatched : uint8_t { kCalled, kShort, kBadLength, kBadId, kNoTarget, kWrongClass, kBadArguments };

/** Reads the target and id of a call; false when it is shorter than its header. */
bool ReadHeader(const uint8_t* message, size_t length, KNId& target, uint32_t& id);
/** Decodes a call and runs its handler on the object registered under its target. */
Dispatched DispatchMessage(CKNRegistry& registry, const uint8_t* message, size_t length);
/** The same with the object already chosen (a service checks the target is its connection's own). */
Dispatched DispatchTo(CKNIdentity* object, const uint8_t* message, size_t length);

}  // namespace lobby
