/*
 * Converts between CP-1252 and UTF-8 and compares CP-1252 text without regard to case. Both
 * directions share one table for bytes 0x80-0x9F; the other bytes equal their code points. UTF-8
 * input passes through one strict decoder, used for validation and conversion alike, and the
 * comparisons fold byte by byte. Nothing here keeps state between calls.
 */
#include "platform/CodePage.h"

#include <cstdint>

namespace plat {
namespace {

// Code points of the bytes 0x80-0x9F; the unassigned ones keep their C1 value so names round-trip.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint32_t CodePoint(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F)
        return kHighControls[c - 0x80];
    return c;
}

// The inverse of CodePoint. 0x20AC is found at index 0 and gives byte 0x80, while code point 0x80
// itself is not in the table and fails. `out` is written only on success.
bool FromCodePoint(uint32_t cp, char& out)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out = static_cast<char>(cp);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (char ch : cp1252) {
        // The cast matters where char is signed: byte 0xE9 would otherwise widen to a huge code
        // point instead of 0xE9.
        uint32_t cp = CodePoint(static_cast<unsigned char>(ch));
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes suffice, as no table value exceeds 0xFFFF. Byte 0x80 becomes 0x20AC and
            // is written as E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {
// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when it is malformed.
size_t DecodeUtf8(const std::string& utf8, size_t i, uint32_t& cp)
{
    const size_t n = utf8.size();
    // The caller must pass i < size. The lead byte's high bits give the number of continuation
    // bytes; a stray continuation byte or 0xF8 and above is malformed.
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    size_t extra = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        extra = 3;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (i + extra >= n && extra > 0)
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char c = static_cast<unsigned char>(utf8[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms: C1 81 would decode to 0x41, which fits in one byte. Without this,
    // one character could have several spellings.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000))
        return 0;
    // Surrogates such as ED A0 80 (0xD800) are not characters, and 0x10FFFF is the last code
    // point.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return extra + 1;
}
}  // namespace

bool IsValidUtf8(const std::string& text)
{
    uint32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        size_t len = DecodeUtf8(text, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

bool Utf8ToCp1252(const std::string& utf8, std::string& out)
{
    out.clear();
    uint32_t cp = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = DecodeUtf8(utf8, i, cp);
        char c;
        // The length is tested first because `cp` may hold a partial value after a failed decode.
        if (len == 0 || !FromCodePoint(cp, c))
            return false;
        out += c;
        i += len;
    }
    return true;
}

unsigned char FoldCp1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // Capitals lie 32 below their small letters here too, except 0xD7, the multiplication sign,
    // whose counterpart 0xF7 is the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
    }
}

bool Cp1252LessNoCase(const std::string& a, const std::string& b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = FoldCp1252(static_cast<unsigned char>(a[i]));
        unsigned char y = FoldCp1252(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    // With an equal common part the shorter text sorts first.
    if (a.size() != b.size())
        return a.size() < b.size();
    // Texts equal but for case still get a fixed order: "A" (0x41) comes before "a" (0x61). Sorted
    // results thus do not depend on the input order.
    return a < b;
}

bool Cp1252EqualNoCase(const std::string& a, const std::string& b)
{
    // Folding maps one byte to one byte, so texts of different length cannot match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCp1252(static_cast<unsigned char>(a[i])) != FoldCp1252(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace plat
