#include "core/ScriptToken.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/ScriptKeywords.h"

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
    // Saturates at the 64-bit range and keeps the low 32 bits, as the C library's atoi does here.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t v = 0;
    for (; IsDigit(*p); ++p) {
        const unsigned d = unsigned(*p - '0');
        v = (v > (limit - d) / 10) ? limit : v * 10 + d;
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
    }
    return negative ? -value : value;
}

int FormatScriptReal(char* out, int size, double value)
{
    if (size <= 0)
        return 0;
    const bool whole = value >= -2147483648.0 && value < 2147483648.0 &&
                       static_cast<double>(static_cast<int32_t>(value)) == value;
    auto r = std::to_chars(out, out + size - 1, value, std::chars_format::fixed, whole ? 0 : 4);
    if (r.ec != std::errc()) {
        out[0] = 0;
        return 0;
    }
    *r.ptr = 0;
    return static_cast<int>(r.ptr - out);
}
