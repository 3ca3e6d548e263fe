// One token of the curly-brace script format: its kind and at most 511 characters of text.
#pragma once
#include <cstdint>

inline constexpr int kTokenTextSize = 512;

// Token kinds; keyword kinds are the keyword ids 11 to 1689.
inline constexpr int32_t kTokenEquals = 1;
inline constexpr int32_t kTokenQuote = 2;  // writing only
inline constexpr int32_t kTokenOpenBrace = 3;
inline constexpr int32_t kTokenCloseBrace = 4;
inline constexpr int32_t kTokenOpenParen = 5;
inline constexpr int32_t kTokenCloseParen = 6;
inline constexpr int32_t kTokenComma = 8;
inline constexpr int32_t kTokenNumber = 1316;
inline constexpr int32_t kTokenReal = 1317;  // writing only
inline constexpr int32_t kTokenBool = 1318;  // writing only
inline constexpr int32_t kTokenText = 1319;
inline constexpr int32_t kTokenNewline = 1320;  // writing only
inline constexpr int32_t kTokenTab = 1321;      // writing only
inline constexpr int32_t kTokenBlank = 1322;    // writing only
inline constexpr int32_t kTokenEnd = 1329;

struct ScriptToken {
    int32_t kind = 0;
    char text[kTokenTextSize] = {};

    ScriptToken() = default;
    /** An id with a text (cut to 511 characters). */
    ScriptToken(int32_t id, const char* text);

    /** "%d", kind 1316. */
    static ScriptToken FromInt(int32_t value);
    /** "%.f" when the value is a whole 32-bit integer, else "%.4f"; kind 1317. */
    static ScriptToken FromReal(double value);
    /** "yes" or "no", kind 1318. */
    static ScriptToken FromBool(bool value);
    /** The text itself, kind 1319. */
    static ScriptToken FromText(const char* text);
    /** The text of a token id (GetTokenText), kind the id. */
    static ScriptToken FromTokenId(int32_t id);

    /** Stores a copy of the text, cut to 511 characters. */
    void SetText(const char* text);
};

/** The reader's integer conversion: atoi's rules (blanks, sign, leading digits), never the locale.
 *  A number beyond the 32-bit range is held at its end and reported. */
int32_t TextToInt(const char* text);
/** The reader's real conversion: strtod's rules in the C locale, whatever the process locale.
 *  Not-a-number, an infinity or a value beyond the single-precision range is read as 0 and reported. */
double TextToReal(const char* text);
/** Told of each number the conversions above repaired: the text and the value used instead
 *  (a word is 0). */
extern void (*NumberRepairedHook)(const char* text, double used);
/** While one lives, a word converted is told too: for a reader whose key takes a number alone
 *  (many readers convert every statement's value before they know whether its key takes one). */
struct NumberWordsTold {
    NumberWordsTold() { ++depth; }
    ~NumberWordsTold() { --depth; }
    NumberWordsTold(const NumberWordsTold&) = delete;
    NumberWordsTold& operator=(const NumberWordsTold&) = delete;
    static inline int depth = 0;
};
/** Writes a real number as "%.f" or "%.4f" by the writer's rule; returns the length. */
int FormatScriptReal(char* out, int size, double value);
