// Turns a curly-brace script file into tokens; opens it with the mod folder's copy first.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>

#include "core/ScriptToken.h"

inline constexpr int kScriptFileNameSize = 256;
inline constexpr int kDirectiveLineSize = 8192;

/** The value of the game option with that tag, for the lexer's directive lines; installed by the
 *  player's settings. Null: every option is 0. */
using ScriptOptionLookup = uint8_t (*)(const char* tag);
extern ScriptOptionLookup ScriptOptionValue;

class CScriptLexer {
public:
    /** Opens the path with a C-runtime mode ("r" or "w"); reports a file that cannot be opened. */
    CScriptLexer(const char* path, const char* mode);
    /** Writes to a stream that its owner closes; the name is for messages. */
    CScriptLexer(FILE* stream, const char* name);
    virtual ~CScriptLexer();
    CScriptLexer(const CScriptLexer&) = delete;
    CScriptLexer& operator=(const CScriptLexer&) = delete;

    /** Makes the next token current; false at the end of input. */
    bool NextToken();
    /** Reads one token ahead unless one is held; kind 1329 at the end of input. */
    ScriptToken& PeekToken();

    static int32_t CharClass(int c);
    /** Kind of the word in the token record: keyword id, 1316 for a number, else 1319. */
    int32_t ClassifyWord() const;

    int32_t lastResult = 0;
    FILE* file = nullptr;
    ScriptToken token;
    uint8_t peeked = 0;
    uint8_t skipping = 0;
    int32_t line = 0;
    /** Opening braces taken and not yet closed: above 0 at the end, the file was cut in a block. */
    int32_t depth = 0;
    char fileName[kScriptFileNameSize] = {};

    // Writing: the text waits in a block of the lexer's own and reaches the file in large writes
    // (a stdio call per token cost more than making the tokens). The writer fills the block
    // between outPos and outEnd; both are equal while it is full, not made yet, or failed.
    static constexpr size_t kOutputBlockSize = size_t(1) << 16;
    char* outPos = nullptr;
    char* outEnd = nullptr;
    /** Writes out what the block holds and makes it empty (the first call makes it); false, then
     *  and from then on, once the file took less than it was given. */
    bool FlushOutput();

private:
    bool ReadToken();
    bool ReadDirective();
    int Get() { return file ? getc_unlocked(file) : EOF; }  // one reader per file
    void LogTooLong();

    std::unique_ptr<char[]> outBlock_;
    bool outFailed_ = false;
    bool ownsFile_ = true;
    bool ended_ = false;  // a short directive line ends the stream for good, like the end of input
};
