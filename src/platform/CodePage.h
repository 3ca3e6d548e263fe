// CP-1252, the game's single-byte text encoding, and UTF-8, the encoding of this system's file
// names and window titles. Game texts stay CP-1252 bytes; these convert only at the system edge.
#pragma once
#include <string>

namespace plat {

/** Every byte maps to one code point; the five unassigned bytes map to the C1 controls. */
std::string Cp1252ToUtf8(const std::string& cp1252);

/**
 * Converts UTF-8 to CP-1252. Returns false (and leaves `out` undefined) when the text is not valid
 * UTF-8 or holds a character that CP-1252 lacks.
 */
bool Utf8ToCp1252(const std::string& utf8, std::string& out);

/** Whether a byte string is well-formed UTF-8 (no overlong forms, no surrogates). */
bool IsValidUtf8(const std::string& text);

/** Lower-case form of one CP-1252 byte: ASCII and the accented letters of both halves. */
unsigned char FoldCp1252(unsigned char c);

/** Case-insensitive order of two CP-1252 texts; ties are broken by the raw bytes. */
bool Cp1252LessNoCase(const std::string& a, const std::string& b);

/** Whether two CP-1252 texts are equal ignoring letter case. */
bool Cp1252EqualNoCase(const std::string& a, const std::string& b);

}  // namespace plat
