// A hosted game's password as the lobby publishes it: a random salt and a memory-hard hash of the
// password, in hex, so that nobody in the channel reads the password itself.
#pragma once
#include <string>

namespace lobby {

/** "" for no password; else 32 hex digits of salt and 64 of the hash. */
std::string SealPassword(const std::string& password);
/** Whether the typed password is the one sealed (both empty included); compared in constant time. */
bool PasswordMatches(const std::string& sealed, const std::string& password);

}  // namespace lobby
