// A hosted game's password as the lobby publishes it: a random salt and a memory-hard hash of the
// password, in hex, so that nobody in the channel reads the password itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lobby {

/** "" for no password; else 32 hex digits of salt and 64 of the hash. */
std::string SealPassword(const std::string& password);
/** Whether the typed password is the one sealed (both empty included); compared in constant time. */
bool PasswordMatches(const std::string& sealed, const std::string& password);
/** The key a game session's join proves: the password's hash under the sealed salt; empty for a game
 *  without a password, and for a typed password to an open game or a malformed seal (no key joins). */
std::vector<uint8_t> JoinKey(const std::string& sealed, const std::string& password);

}  // namespace lobby
