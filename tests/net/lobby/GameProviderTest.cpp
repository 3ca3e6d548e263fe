// The users and games of a channel: ids, the order of the checks and their codes.
#include <gtest/gtest.h>

#include "net/lobby/GameProvider.h"

using namespace lobby;

TEST(GameProviderTest, IdsNamesAndTheCheckOrder)
{
    CGameProvider p(1);
    auto a = p.AddUser("anna", "127.0.0.1");
    auto b = p.AddUser("bert", "127.0.0.2");
    auto c = p.AddUser("cleo", "127.0.0.3");
    ASSERT_EQ(a.code, kOk);
    EXPECT_EQ(a.user->userId, 1000u);
    EXPECT_EQ(b.user->userId, 1001u);
    EXPECT_EQ(p.AddUser("anna", "x").code, kUserNameExists);
    EXPECT_EQ(p.Users().size(), 3u);
    // A refused user still took its id: ids only grow.
    EXPECT_EQ(p.AddUser("dora", "y").user->userId, 1004u);

    EXPECT_EQ(p.CreateGame(a.user, "g", "i", 2, "e"), kOk);
    ASSERT_NE(p.FindGame(1000), nullptr);
    EXPECT_EQ(p.FindGame(1000)->host.name, "anna");
    EXPECT_EQ(p.CreateGame(nullptr, "g", "i", 2, "e"), kNoUser);
    // The limit of one game is checked before the host's own game and the name.
    EXPECT_EQ(p.CreateGame(a.user, "g", "i", 2, "e"), kGameLimitOrFull);
    EXPECT_EQ(p.JoinGame(0, b.user), kNoUser);
    EXPECT_EQ(p.JoinGame(999, b.user), kNoSuchGame);
    EXPECT_EQ(p.JoinGame(1000, b.user), kOk);
    EXPECT_EQ(p.JoinGame(1000, b.user), kAlreadyInGame);
    EXPECT_EQ(p.JoinGame(1000, c.user), kGameLimitOrFull);  // the host and one joiner fill two
    EXPECT_EQ(p.LeaveGame(a.user), kUserHostsGame);
    EXPECT_EQ(p.FindGame(1000)->players.size(), 2u);
    EXPECT_EQ(p.LeaveGame(c.user), kNoSuchGame);
    EXPECT_EQ(p.CloseGame(b.user), kNotTheHost);
    EXPECT_EQ(p.CheckLaunch(b.user), kNotTheHost);
    EXPECT_EQ(p.CheckLaunch(a.user), kOk);
    EXPECT_EQ(p.CloseGame(a.user), kOk);
    EXPECT_EQ(a.user->gameId, 0u);
    EXPECT_EQ(b.user->gameId, 0u);
    EXPECT_TRUE(p.Games().empty());
}

TEST(GameProviderTest, RemovingAPlayerAndNamedGames)
{
    CGameProvider p(0);
    auto a = p.AddUser("anna", "h");
    auto b = p.AddUser("bert", "h");
    ASSERT_EQ(p.CreateGame(a.user, "same", "i", 0, "e"), kOk);
    EXPECT_EQ(p.CreateGame(b.user, "same", "i", 0, "e"), kGameNameExists);
    EXPECT_EQ(p.CreateGame(b.user, "Same", "i", 0, "e"), kOk);  // names compare exactly
    auto c = p.AddUser("cleo", "h");
    ASSERT_EQ(p.JoinGame(1000, c.user), kOk);
    EXPECT_EQ(p.CreateGame(c.user, "third", "i", 0, "e"), kAlreadyInGame);
    EXPECT_TRUE(p.RemoveUser(c.user));
    EXPECT_EQ(p.FindGame(1000)->players.size(), 1u);
    // A game id the copy does not hold yields a default game under it.
    CLobbyGame& g = p.GameById(4242);
    EXPECT_EQ(g.host.address, "Invalid ip");
    EXPECT_EQ(p.Games().count(4242), 1u);
}
