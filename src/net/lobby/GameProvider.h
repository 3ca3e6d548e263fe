// The users of a lobby channel and the games they host, with the rules and result codes of the
// lobby protocol. It takes no lock: its owner holds `mutex` around every call and every read.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Thread.h"

namespace lobby {

enum LobbyResult : uint32_t {
    kOk = 0,
    kGameNameExists = 1,
    kGameLimitOrFull = 2,
    kNoSuchGame = 3,
    kNoPlayers = 4,
    kUserHostsGame = 5,
    kAlreadyInGame = 7,
    kNotAPlayer = 8,
    kNotTheHost = 9,
    kUserNameExists = 12,
    kNoUser = 14,
};

struct CLobbyUser {
    std::string address = "Invalid ip";
    std::string name = "Invalid user";
    uint32_t gameId = 0;
    uint32_t userId = 0;
};

struct CLobbyGame {
    std::string name;
    std::string info;
    std::string extraInfo;
    CLobbyUser host;
    std::vector<CLobbyUser*> players;  // ordered by userId, not owned
    uint32_t maxPlayers = 0;           // 0: no limit
    uint32_t gameId = 0;
};

class CGameProvider {
public:
    explicit CGameProvider(uint32_t maxGames = 0) : maxGames(maxGames) {}
    CGameProvider(const CGameProvider&) = delete;
    CGameProvider& operator=(const CGameProvider&) = delete;

    struct Added {
        uint32_t code = kOk;
        CLobbyUser* user = nullptr;
    };
    Added AddUser(const std::string& name, const std::string& address);
    Added AddUserWithId(const std::string& name, const std::string& address, uint32_t userId);
    bool RemoveUser(CLobbyUser* user);
    uint32_t CreateGame(CLobbyUser* user, const std::string& name, const std::string& info, uint32_t maxPlayers,
                        const std::string& extraInfo);
    uint32_t CreateGameWithId(CLobbyUser* user, const std::string& name, const std::string& info,
                              uint32_t maxPlayers, uint32_t gameId, const std::string& extraInfo);
    uint32_t JoinGame(uint32_t gameId, CLobbyUser* user);
    uint32_t LeaveGame(CLobbyUser* user);
    uint32_t CloseGame(CLobbyUser* user);
    uint32_t CheckLaunch(CLobbyUser* user);
    /** The game of that id; a default one is added when there is none. */
    CLobbyGame& GameById(uint32_t gameId);
    CLobbyGame* FindGame(uint32_t gameId);
    CLobbyUser* FindUser(uint32_t userId);
    bool HasGameNamed(const std::string& name) const;
    bool HasUserNamed(const std::string& name) const;

    const std::map<uint32_t, std::unique_ptr<CLobbyUser>>& Users() const { return users; }
    const std::map<uint32_t, CLobbyGame>& Games() const { return games; }

    plat::Mutex mutex;  // "Gameprovider mutex"

private:
    std::map<uint32_t, CLobbyGame> games;
    std::map<uint32_t, std::unique_ptr<CLobbyUser>> users;  // by userId
    uint32_t maxGames;
    uint32_t nextGameId = 1000;
    uint32_t nextUserId = 1000;
};

}  // namespace lobby
