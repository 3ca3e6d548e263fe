/*
 * Copies, upper-cases and converts short texts. ToUpperText builds on CopyString for the bounds
 * and then changes the copy in place, byte by byte, by the code page that the installed flag
 * reader names.
 */
#include "core/TextUtilities.h"

#include <cstdlib>
#include <cstring>

#include "core/ScriptToken.h"


unsigned char (*ReadCodePageFlag)() = nullptr;
void (*StoreCodePageFlag)(unsigned char flag) = nullptr;

namespace {

// The system's upper-casing of CP-1252 single-byte text.
unsigned char UpperCp1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // Lower and upper case lie 0x20 apart here, so 0xE9 becomes 0xC9. 0xF7 is the division sign,
    // not a letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    // Subtracting 0x20 would give 0xDF, the sharp s, so this letter needs its own entry.
    case 0xFF: return 0x9F;  // y diaeresis
    default: return c;
    }
}

unsigned char UpperCp1251(unsigned char c)
{
    if (c >= 0xE0)
        return static_cast<unsigned char>(c - 0x20);
    // The letter io lies outside the run from 0xE0 to 0xFF and has its own capital.
    if (c == 0xB8)
        return 0xA8;
    return c;
}

}  // namespace

void ToUpperText(const char* source, char* destination, size_t size)
{
    CopyString(source, destination, size);
    bool cyrillic = ReadCodePageFlag && ReadCodePageFlag() != 0;
    // With size 0 nothing was copied and destination may not be read, hence the size test before
    // *p.
    for (char* p = destination; size > 0 && *p; ++p) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the range tests.
        auto c = static_cast<unsigned char>(*p);
        *p = static_cast<char>(cyrillic ? UpperCp1251(c) : UpperCp1252(c));
    }
}

void CopyString(const char* source, char* destination, size_t size)
{
    if (size == 0)
        return;
    if (!source)
        source = "";
    size_t n = std::strlen(source);
    // Leaves room for the terminator: "Berlin" into 4 bytes becomes "Ber".
    if (n >= size)
        n = size - 1;
    std::memcpy(destination, source, n);
    destination[n] = '\0';
}

// Never the process locale: a German one would read "4.1600" as 4.
double ParseDouble(const char* text) { return text ? TextToReal(text) : 0.0; }

char* NewTextCopy(const char* text)
{
    const size_t n = std::strlen(text ? text : "");
    char* copy = new char[n + 1];
    std::memcpy(copy, text ? text : "", n + 1);
    return copy;
}
