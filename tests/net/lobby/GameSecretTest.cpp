// A game's password as the lobby publishes it: salted, hashed, never the password.
#include <gtest/gtest.h>

#include "net/lobby/GameSecret.h"

using namespace lobby;

TEST(GameSecretTest, SealedPasswordsMatchOnlyTheirPassword)
{
    EXPECT_EQ(SealPassword(""), "");
    EXPECT_TRUE(PasswordMatches("", ""));
    const std::string sealed = SealPassword("secret");
    ASSERT_EQ(sealed.size(), 96u);
    EXPECT_EQ(sealed.find("secret"), std::string::npos);
    EXPECT_NE(SealPassword("secret"), sealed);  // a new salt each time
    EXPECT_TRUE(PasswordMatches(sealed, "secret"));
    EXPECT_TRUE(PasswordMatches(SealPassword("x"), "x"));  // one character
    for (const char* wrong : {"", "Secret", "secret ", "secre"})
        EXPECT_FALSE(PasswordMatches(sealed, wrong)) << wrong;
    EXPECT_FALSE(PasswordMatches("", "secret"));
    // What a peer published is input: a cut, odd or foreign text matches nothing.
    for (const std::string& broken : {sealed.substr(0, 95), sealed.substr(0, 94), std::string(96, 'g'), std::string("x")})
        EXPECT_FALSE(PasswordMatches(broken, "secret"));
}
