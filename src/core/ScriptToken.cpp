#include "core/ScriptToken.h"

#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/ScriptKeywords.h"

void (*NumberRepairedHook)(const char* text, double used) = nullptr;

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

ScriptToken::ScriptToken(int32_t id, const char* t) : kind(id) { SetText(t); }

void ScriptToken::SetText(const char* t)
{
    size_t n = t ? std::strlen(t) : 0;
    if (n > kTokenTextSize - 1)
        n = kTokenTextSize - 1;
    if (n)
        std::memmove(text, t, n);
    text[n] = 0;
}

ScriptToken ScriptToken::FromInt(int32_t value)
{
    ScriptToken token;
    token.kind = kTokenNumber;
    auto r = std::to_chars(token.text, token.text + kTokenTextSize - 1, value);
    *r.ptr = 0;
    return token;
}

ScriptToken ScriptToken::FromReal(double value)
{
    ScriptToken token;
    token.kind = kTokenReal;
    FormatScriptReal(token.text, kTokenTextSize, value);
    return token;
}

ScriptToken ScriptToken::FromBool(bool value) { return ScriptToken(kTokenBool, value ? "yes" : "no"); }

ScriptToken ScriptToken::FromText(const char* t) { return ScriptToken(kTokenText, t); }

ScriptToken ScriptToken::FromTokenId(int32_t id) { return ScriptToken(id, GetTokenText(id)); }

int32_t TextToInt(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // A word where a number stands is 0, and said (the reader decides whether the text was its value).
    if (!IsDigit(*p) && *p && NumberRepairedHook && NumberWordsTold::depth > 0)
        NumberRepairedHook(text, 0.0);
    // Saturates at the 64-bit range and keeps the low 32 bits, as the C library's atoi does here.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t v = 0;
    for (; IsDigit(*p); ++p) {
        const unsigned d = unsigned(*p - '0');
        v = (v > (limit - d) / 10) ? limit : v * 10 + d;
    }
    // A number a file cannot mean is held at the 32-bit ends rather than wrapped into another;
    // it is reported when the text is all number (the whole part of a real is not an integer field).
    const bool whole = !*p;
    if (!negative && v > uint64_t(INT32_MAX)) {
        if (NumberRepairedHook && whole)
            NumberRepairedHook(text, double(INT32_MAX));
        return INT32_MAX;
    }
    if (negative && v > uint64_t(INT32_MAX) + 1) {
        if (NumberRepairedHook && whole)
            NumberRepairedHook(text, double(INT32_MIN));
        return INT32_MIN;
    }
    if (negative)
        v = 0 - v;
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

double TextToReal(const char* text)
{
    if (!text)
        return 0.0;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p == '+' || *p == '-')
        return 0.0;
    const char* end = p + std::strlen(p);
    double value = 0.0;
    std::chars_format format = std::chars_format::general;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && (IsDigit(p[2]) || std::strchr("abcdefABCDEF.", p[2]))) {
        format = std::chars_format::hex;
        p += 2;
    }
    auto r = std::from_chars(p, end, value, format);
    // Only a text that is all number is reported: a word such as "infantry" begins with "inf".
    const bool whole = r.ptr == end;
    if (r.ec == std::errc::result_out_of_range) {
        long double wide = 0.0L;
        auto w = std::from_chars(p, end, wide, format);
        if (w.ec == std::errc()) {
            value = static_cast<double>(wide);
        } else {
            const char* e = p;
            while (e < r.ptr && *e != 'e' && *e != 'E' && *e != 'p' && *e != 'P')
                ++e;
            value = (e + 1 < r.ptr && e[1] == '-') ? 0.0 : HUGE_VAL;
        }
    } else if (r.ec != std::errc()) {
        value = 0.0;
        if (NumberRepairedHook && *p && NumberWordsTold::depth > 0)
            NumberRepairedHook(text, 0.0);  // a word
    }
    // No field holds not-a-number, an infinity or more than a float: each would spread through
    // every sum it enters.
    if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX)) {
        if (NumberRepairedHook && whole)
            NumberRepairedHook(text, 0.0);
        return 0.0;
    }
    return negative ? -value : value;
}

namespace {
// "%.4f" from integers for a value that is m / 2^k with m * 10000 within 64 bits: the exact
// quotient rounded half to even, as the library rounds the exact binary value. The library is
// slow at this (it is general); every other value goes to it. Writes at most 26 characters.
bool FormatFourPlaces(char* out, double value, int& length)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t(1) << 52) - 1);
    if (exponent == 0x7FF || (m == 0 && exponent == 0))
        return false;
    int k;
    if (exponent == 0) {
        k = 1074;
    } else {
        m |= uint64_t(1) << 52;
        k = 1075 - exponent;
    }
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    k -= zeros;
    if (k <= 0 || k > 63 || m > UINT64_MAX / 10000)
        return false;
    const uint64_t scaled = m * 10000;
    uint64_t q = scaled >> k;
    const uint64_t rest = scaled & ((uint64_t(1) << k) - 1);
    const uint64_t half = uint64_t(1) << (k - 1);
    if (rest > half || (rest == half && (q & 1)))
        ++q;
    char* p = out;
    if (bits >> 63)
        *p++ = '-';
    p = std::to_chars(p, p + 21, q / 10000).ptr;
    unsigned fraction = static_cast<unsigned>(q % 10000);
    p[0] = '.';
    for (int i = 4; i >= 1; --i) {
        p[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    p[5] = 0;
    length = static_cast<int>(p + 5 - out);
    return true;
}
}  // namespace

int FormatScriptReal(char* out, int size, double value)
{
    if (size <= 0)
        return 0;
    const bool whole = value >= -2147483648.0 && value < 2147483648.0 &&
                       static_cast<double>(static_cast<int32_t>(value)) == value;
    if (size >= 32) {
        int length = 0;
        if (whole) {
            // "%.f" of a whole value is its integer's digits; a negative zero keeps its sign.
            char* p = out;
            const int32_t i = static_cast<int32_t>(value);
            if (i == 0 && std::signbit(value))
                *p++ = '-';
            p = std::to_chars(p, p + 12, i).ptr;
            *p = 0;
            return static_cast<int>(p - out);
        }
        if (FormatFourPlaces(out, value, length))
            return length;
    }
    auto r = std::to_chars(out, out + size - 1, value, std::chars_format::fixed, whole ? 0 : 4);
    if (r.ec != std::errc()) {
        out[0] = 0;
        return 0;
    }
    *r.ptr = 0;
    return static_cast<int>(r.ptr - out);
}
