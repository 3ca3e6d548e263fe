/*
 * Turns a password into a seal that can be published, and checks typed passwords against it with
 * OpenSSL's scrypt. SealPassword writes a new salt and the hash as hex; JoinKey takes the salt
 * back out of the seal and derives the hash again, and PasswordMatches compares the two. Both
 * sides must use the same sizes and costs, so changing a constant makes existing seals fail.
 */
#include "net/lobby/GameSecret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <vector>

namespace lobby {

namespace {
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// scrypt's cost: 16 MiB and some tens of milliseconds per try.
constexpr uint64_t kCostN = 16384;
constexpr uint64_t kBlockR = 8;
constexpr uint64_t kParallelP = 1;
// Must stay above what scrypt needs, about 128 * N * r = 128 * 16384 * 8 bytes, or 16 MiB; past
// the limit the derivation fails.
constexpr uint64_t kMaxMemory = 64ull * 1024 * 1024;

std::string Hex(const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

bool FromHex(const std::string& text, std::vector<uint8_t>& out)
{
    auto value = [](char c) {
        // Only lower-case digits count, as Hex writes them; "3f" gives 3 * 16 + 15 = 63, while
        // "3F" is refused.
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    if (text.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = value(text[i]), lo = value(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(uint8_t(hi * 16 + lo));
    }
    return true;
}

bool Derive(const std::string& password, const uint8_t* salt, uint8_t* hash)
{
    return EVP_PBE_scrypt(password.data(), password.size(), salt, kSaltBytes, kCostN, kBlockR, kParallelP, kMaxMemory,
                          hash, kHashBytes) == 1;
}
}  // namespace

std::string SealPassword(const std::string& password)
{
    if (password.empty())
        return {};
    uint8_t salt[kSaltBytes];
    uint8_t hash[kHashBytes];
    // The "x" returned on failure has an odd length, which FromHex refuses.
    if (RAND_bytes(salt, int(kSaltBytes)) != 1 || !Derive(password, salt, hash))
        return "x";  // matches no password: a game nobody can join beats one open to all
    return Hex(salt, kSaltBytes) + Hex(hash, kHashBytes);
}

bool PasswordMatches(const std::string& sealed, const std::string& password)
{
    // An empty side settles the answer without a derivation.
    if (sealed.empty() || password.empty())
        return sealed.empty() && password.empty();
    std::vector<uint8_t> bytes;
    if (!FromHex(sealed, bytes) || bytes.size() != kSaltBytes + kHashBytes)
        return false;
    const std::vector<uint8_t> hash = JoinKey(sealed, password);
    // The size test covers a failed derivation, where JoinKey returns nothing to compare.
    return hash.size() == kHashBytes && CRYPTO_memcmp(hash.data(), bytes.data() + kSaltBytes, kHashBytes) == 0;
}

std::vector<uint8_t> JoinKey(const std::string& sealed, const std::string& password)
{
    std::vector<uint8_t> bytes;
    if (sealed.empty() || !FromHex(sealed, bytes) || bytes.size() != kSaltBytes + kHashBytes)
        return {};
    std::vector<uint8_t> hash(kHashBytes);
    // The first 16 bytes are the salt. Nothing is compared here: a wrong password also yields a
    // key, just a different one.
    if (!Derive(password, bytes.data(), hash.data()))
        return {};
    return hash;
}

}  // namespace lobby
