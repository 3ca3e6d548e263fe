// Small text routines: code-page aware upper-casing, bounded copies, number conversion.
#pragma once
#include <cstddef>

/**
 * Upper-cased copy of source into destination (size bytes, terminator included; cut to fit).
 * Follows the code-page flag of the player's settings: clear, the letters of CP-1252; set, the
 * Cyrillic letters of Windows-1251 (ASCII letters then stay as they are).
 */
void ToUpperText(const char* source, char* destination, size_t size);

/** The code-page flag of the player's settings, read and set through these; installed by the
 *  settings. Null: the flag is clear and setting it does nothing. */
extern unsigned char (*ReadCodePageFlag)();
extern void (*StoreCodePageFlag)(unsigned char flag);
template <size_t N>
void ToUpperText(const char* source, char (&destination)[N])
{
    ToUpperText(source, destination, N);
}

/** Copies a terminated text, cut to size - 1 characters; the source comes first. */
void CopyString(const char* source, char* destination, size_t size);
template <size_t N>
void CopyString(const char* source, char (&destination)[N])
{
    CopyString(source, destination, N);
}

/** A copy on the heap (delete[]); a null source gives an empty text. */
char* NewTextCopy(const char* text);

/** The leading decimal number of the text as the C library reads it in the C locale; 0 when there is none. */
double ParseDouble(const char* text);
