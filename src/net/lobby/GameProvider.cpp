/*
 * Keeps the users and games of a channel consistent with each other and answers each refused
 * request with a result code. The user map owns the records; a game's player list only points at
 * them, while its host is a copy. A user's gameId mirrors membership, 0 meaning none, so joining,
 * leaving and closing must change both sides together. AddUser and CreateGame draw ids from
 * counters, while the WithId forms take the caller's, so a copy can keep the ids it was sent.
 */
#include "net/lobby/GameProvider.h"

#include <algorithm>

namespace lobby {

namespace {
bool AddPlayerTo(std::vector<CLobbyUser*>& players, CLobbyUser* user)
{
    for (CLobbyUser* p : players)
        if (p->name == user->name)
            return false;  // the set refuses a second of a name
    // The binary search relies on the order each insertion keeps: 1002 goes between 1001 and 1004.
    auto at = std::lower_bound(players.begin(), players.end(), user,
                               [](const CLobbyUser* a, const CLobbyUser* b) { return a->userId < b->userId; });
    players.insert(at, user);
    return true;
}
}  // namespace

CGameProvider::Added CGameProvider::AddUser(const std::string& name, const std::string& address)
{
    // The id is used up even when the user is refused: if 1000 fails on a duplicate name, the next
    // attempt gets 1001.
    return AddUserWithId(name, address, nextUserId++);
}

CGameProvider::Added CGameProvider::AddUserWithId(const std::string& name, const std::string& address, uint32_t userId)
{
    // A taken id is reported with the same code as a taken name.
    if (HasUserNamed(name) || users.count(userId))
        return {kUserNameExists, nullptr};
    auto user = std::make_unique<CLobbyUser>();
    user->address = address;
    user->name = name;
    user->userId = userId;
    // Taken before the move. The pointer stays valid until RemoveUser, because the map holds the
    // record through a unique_ptr and never relocates it.
    CLobbyUser* raw = user.get();
    users.emplace(userId, std::move(user));
    return {kOk, raw};
}

bool CGameProvider::RemoveUser(CLobbyUser* user)
{
    if (!user)
        return false;
    if (CLobbyGame* game = FindGame(user->gameId))
        std::erase(game->players, user);
    for (auto& [id, game] : games)
        std::erase(game.players, user);  // no pointer to it may stay behind
    // Only the very object the map owns is removed; a copy with the same id, such as a game's
    // host, is refused.
    auto at = users.find(user->userId);
    if (at == users.end() || at->second.get() != user)
        return false;
    // This destroys the user, so the caller's pointer is dead afterwards.
    users.erase(at);
    return true;
}

uint32_t CGameProvider::CreateGame(CLobbyUser* user, const std::string& name, const std::string& info,
                                   uint32_t maxPlayers, const std::string& extraInfo)
{
    return CreateGameWithId(user, name, info, maxPlayers, nextGameId++, extraInfo);
}

uint32_t CGameProvider::CreateGameWithId(CLobbyUser* user, const std::string& name, const std::string& info,
                                         uint32_t maxPlayers, uint32_t gameId, const std::string& extraInfo)
{
    // The first failing check decides the code: a user already in a game gets kGameLimitOrFull,
    // not kAlreadyInGame, when the channel is also at its limit.
    if (!user)
        return kNoUser;
    if (maxGames != 0 && games.size() >= maxGames)
        return kGameLimitOrFull;
    if (user->gameId != 0)
        return kAlreadyInGame;
    // A game id already in use also reports kGameNameExists.
    if (HasGameNamed(name) || games.count(gameId))
        return kGameNameExists;
    CLobbyGame game;
    game.gameId = gameId;
    game.name = name;
    game.info = info;
    game.maxPlayers = maxPlayers;
    game.extraInfo = extraInfo;
    user->gameId = gameId;
    if (!AddPlayerTo(game.players, user))
        user->gameId = 0;
    // Copied after gameId is set, so the copy carries it. Later host checks compare userId, not
    // pointers.
    game.host = *user;
    games.emplace(gameId, std::move(game));
    return kOk;
}

uint32_t CGameProvider::JoinGame(uint32_t gameId, CLobbyUser* user)
{
    // Game id 0 shares its code with a missing user.
    if (gameId == 0 || !user)
        return kNoUser;
    CLobbyGame* game = FindGame(gameId);
    if (!game)
        return kNoSuchGame;
    if (user->gameId != 0)
        return kAlreadyInGame;
    // The host counts as a player: with maxPlayers 2, one guest fits and the next is refused.
    if (game->maxPlayers != 0 && game->players.size() >= game->maxPlayers)
        return kGameLimitOrFull;
    user->gameId = gameId;
    if (!AddPlayerTo(game->players, user)) {
        // Undone so that the user doesn't claim a game whose list lacks them.
        user->gameId = 0;
        return kAlreadyInGame;
    }
    return kOk;
}

uint32_t CGameProvider::LeaveGame(CLobbyUser* user)
{
    if (!user)
        return kNoUser;
    // A user in no game has gameId 0, for which FindGame returns null.
    CLobbyGame* game = FindGame(user->gameId);
    if (!game)
        return kNoSuchGame;
    // Tested before the player list, so a host can't leave; the game ends through CloseGame
    // instead.
    if (game->host.userId == user->userId)
        return kUserHostsGame;
    if (game->players.empty())
        return kNoPlayers;
    auto at = std::find(game->players.begin(), game->players.end(), user);
    if (at == game->players.end())
        return kNotAPlayer;
    game->players.erase(at);
    user->gameId = 0;
    return kOk;
}

uint32_t CGameProvider::CloseGame(CLobbyUser* user)
{
    if (!user)
        return kNoUser;
    CLobbyGame* game = FindGame(user->gameId);
    if (!game)
        return kNoSuchGame;
    if (game->host.userId != user->userId)
        return kNotTheHost;
    // Every player is released before the game goes, otherwise their gameId would name an erased
    // game and JoinGame would refuse them.
    for (CLobbyUser* p : game->players)
        p->gameId = 0;
    user->gameId = 0;
    games.erase(game->gameId);
    return kOk;
}

// Changes nothing; it only confirms that the user hosts an existing game.
uint32_t CGameProvider::CheckLaunch(CLobbyUser* user)
{
    if (!user)
        return kNoUser;
    CLobbyGame* game = FindGame(user->gameId);
    if (!game)
        return kNoSuchGame;
    if (game->host.userId != user->userId)
        return kNotTheHost;
    return kOk;
}

CLobbyGame& CGameProvider::GameById(uint32_t gameId)
{
    // An existing game is left untouched. Use FindGame for a lookup that must not add one.
    auto [at, added] = games.try_emplace(gameId);
    if (added)
        at->second.gameId = gameId;
    return at->second;
}

CLobbyGame* CGameProvider::FindGame(uint32_t gameId)
{
    if (gameId == 0)
        return nullptr;  // "in no game"
    auto at = games.find(gameId);
    return at == games.end() ? nullptr : &at->second;
}

CLobbyUser* CGameProvider::FindUser(uint32_t userId)
{
    auto at = users.find(userId);
    return at == users.end() ? nullptr : at->second.get();
}

bool CGameProvider::HasGameNamed(const std::string& name) const
{
    // Games are keyed by id, so a name takes a full scan; the comparison is exact, including case.
    return std::any_of(games.begin(), games.end(), [&](const auto& g) { return g.second.name == name; });
}

bool CGameProvider::HasUserNamed(const std::string& name) const
{
    return std::any_of(users.begin(), users.end(), [&](const auto& u) { return u.second->name == name; });
}

}  // namespace lobby
