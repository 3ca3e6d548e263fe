/*
 * Splits a script stream into tokens and holds the block through which written script text leaves.
 * NextToken and PeekToken share one token slot: a peek fills it, and the following NextToken hands
 * out that same token instead of reading another. ReadToken does the scanning: it drops blanks and
 * comments, gives directive lines to ReadDirective and has words sorted by ClassifyWord. Once
 * ended_ is set, ReadToken fails without touching the stream. Output has its own state, in which
 * FlushOutput remembers a failure for good.
 */
#include "core/ScriptLexer.h"

#include <cstring>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ModFolder.h"
#include "platform/Files.h"

ScriptOptionLookup ScriptOptionValue = nullptr;

namespace {
constexpr int kDirectiveChar = 0xA4;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Keeps at most size - 1 bytes and the terminator; size must be at least 1, since size - 1 would
// wrap around at 0.
void CopyBounded(char* out, size_t size, const char* text)
{
    size_t n = std::strlen(text);
    if (n >= size)
        n = size - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
}
}  // namespace

CScriptLexer::CScriptLexer(const char* path, const char* mode)
{
    if (!path)
        path = "";
    // The mod folder's copy is tried before the plain path. When it does not open, fileName is
    // overwritten below, so it names the path tried last.
    if (ModFolder[0]) {
        char modPath[kScriptFileNameSize];
        const int n = std::snprintf(modPath, sizeof modPath, "%s\\%s", ModFolder, path);
        // A mod path that does not fit the name is not tried: it would name another file.
        if (n > 0 && n < kScriptFileNameSize) {
            std::memcpy(fileName, modPath, size_t(n) + 1);
            file = plat::OpenFile(modPath, mode);
        }
    }
    if (!file) {
        CopyBounded(fileName, sizeof fileName, path);
        file = plat::OpenFile(path, mode);
    }
    if (!file)
        CriticalError("Couldn't open file:%s\n", path);
}

// The stream stays the caller's: with ownsFile_ false the destructor flushes into it but does not
// close it.
CScriptLexer::CScriptLexer(FILE* stream, const char* name) : file(stream), ownsFile_(false)
{
    CopyBounded(fileName, sizeof fileName, name ? name : "");
}

CScriptLexer::~CScriptLexer()
{
    // What a writer left in the block goes out before the file is closed or given back; a
    // failure stays in the stream's error flag for whoever checks it.
    if (outBlock_)
        FlushOutput();
    if (file && ownsFile_)
        std::fclose(file);
    file = nullptr;
}

// The first call only allocates the block; later calls write what lies before outPos and start the
// block afresh. After a failure outPos equals outEnd, which leaves no room, and further calls
// return false without writing, so output cannot resume behind a gap.
bool CScriptLexer::FlushOutput()
{
    if (outFailed_ || !file) {
        outFailed_ = true;
        outPos = outEnd;
        return false;
    }
    if (!outBlock_) {
        outBlock_ = std::make_unique<char[]>(kOutputBlockSize);
    } else {
        const size_t n = static_cast<size_t>(outPos - outBlock_.get());
        if (n && std::fwrite(outBlock_.get(), 1, n, file) != n) {
            outFailed_ = true;
            outPos = outEnd = outBlock_.get();
            return false;
        }
    }
    outPos = outBlock_.get();
    outEnd = outPos + kOutputBlockSize;
    return true;
}

// ReadToken uses the class directly as the token kind, with 0 for a character that starts a word.
// The argument must be an unsigned byte value: as a negative char, 0xA4 would not match.
int32_t CScriptLexer::CharClass(int c)
{
    switch (c) {
    case '=': return 1;
    case '"': return 2;
    case '{': return 3;
    case '}': return 4;
    case '(': return 5;
    case ')': return 6;
    case ',': return 8;
    case '!':
    case '#':
    case ';': return 9;
    case kDirectiveChar: return 10;
    default: return 0;
    }
}

int32_t CScriptLexer::ClassifyWord() const
{
    // Keywords come first, so only other words are tested as numbers. The test looks at
    // characters, not at form: -12.5 is a number and so is 1.2.3, while +5 is text.
    const int32_t id = LookupKeywordId(token.text);
    if (id != kTokenText)
        return id;
    for (const char* p = token.text; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == '-'))
            return kTokenText;
    return kTokenNumber;
}

void CScriptLexer::LogTooLong()
{
    LogDebug("\tERROR : Too long text detected [%d characters max]! Truncated as: [%s]\n", kTokenTextSize - 1,
             token.text);
    ++ExternalErrorCount;
}

bool CScriptLexer::NextToken()
{
    bool ok;
    if (peeked) {
        peeked = 0;
        ok = lastResult != 0;
    } else {
        ok = ReadToken();
    }
    // Depth changes when a brace is taken, not when it is peeked at, so a brace counts once. A
    // surplus closing brace leaves depth at 0.
    if (ok) {
        if (token.kind == kTokenOpenBrace)
            ++depth;
        else if (token.kind == kTokenCloseBrace && depth > 0)
            --depth;
    }
    return ok;
}

ScriptToken& CScriptLexer::PeekToken()
{
    if (peeked)
        return token;
    // The outcome is kept because the NextToken that takes this peek must report the end too.
    lastResult = ReadToken() ? 1 : 0;
    if (!lastResult)
        token.kind = kTokenEnd;
    peeked = 1;
    return token;
}

bool CScriptLexer::ReadToken()
{
    if (ended_ || !file)
        return false;
    for (;;) {
        int c = Get();
        while (c != EOF && IsBlank(c)) {
            if (c == '\n')
                ++line;
            c = Get();
        }
        if (c == EOF)
            return false;

        token.text[0] = static_cast<char>(c);
        token.text[1] = 0;
        token.kind = CharClass(c);

        switch (token.kind) {
        case 9:  // comment to the end of the line
            do {
                c = Get();
            } while (c != EOF && c != '\n');
            if (c == EOF)
                return false;
            ++line;
            continue;
        case 10:
            if (!ReadDirective())
                return false;
            continue;
        case 2: {  // quoted text, no escapes; newlines inside are not counted
            int stored = 0;
            bool dropped = false;
            while ((c = Get()) != EOF && c != '"') {
                if (stored < kTokenTextSize - 1)
                    token.text[stored++] = static_cast<char>(c);
                else
                    dropped = true;
            }
            token.text[stored] = 0;
            // Quoted text bypasses ClassifyWord, so a keyword or number in quotes stays plain
            // text.
            token.kind = kTokenText;
            if (dropped)
                LogTooLong();
            return true;
        }
        case 0: {
            int stored = 1;
            bool dropped = false;
            for (;;) {
                c = Get();
                if (c == EOF)
                    break;
                if (IsBlank(c)) {
                    // The line end is counted when the next token is looked for: until then a
                    // message about this word names the word's own line.
                    if (c == '\n')
                        std::ungetc(c, file);
                    break;
                }
                // The character goes back because it is a token itself or opens a comment or
                // directive: a=b gives a, = and b without any blanks.
                if (CharClass(c) != 0) {
                    std::ungetc(c, file);
                    break;
                }
                if (stored < kTokenTextSize - 1)
                    token.text[stored++] = static_cast<char>(c);
                else
                    dropped = true;
            }
            token.text[stored] = 0;
            if (dropped)
                LogTooLong();
            token.kind = ClassifyWord();
            // The last word of a file is delivered even without a line end after it.
            return true;
        }
        default:  // = { } ( ) ,
            return true;
        }
    }
}

bool CScriptLexer::ReadDirective()
{
    char buffer[kDirectiveLineSize];
    int length = 0;
    int c;
    while ((c = Get()) != EOF && c != '\n')
        if (length < kDirectiveLineSize - 1)
            buffer[length++] = static_cast<char>(c);
    buffer[length] = 0;
    // The length test also guarantees that buffer[1], read below, belongs to the line.
    if (c == EOF || length < 2) {
        ended_ = true;
        return false;
    }
    ++line;
    if (buffer[0] == 'I') {
        // The directive word runs to the first blank; the option's tag is the next word.
        int i = 0;
        while (i < length && !IsBlank(static_cast<unsigned char>(buffer[i])))
            ++i;
        if (i >= length) {
            ended_ = true;
            return false;
        }
        while (i < length && IsBlank(static_cast<unsigned char>(buffer[i])))
            ++i;
        // For "IF  AB" i stops at 2, then moves to 4, and end reaches 6, which leaves the tag
        // "AB".
        int end = i;
        while (end < length && !IsBlank(static_cast<unsigned char>(buffer[end])))
            ++end;
        buffer[end] = 0;
        skipping = ScriptOptionValue ? ScriptOptionValue(buffer + i) : 0;
    } else if (buffer[0] == 'E' || buffer[1] == 'L') {
        skipping = !skipping;
    }
    if (skipping) {
        while ((c = Get()) != EOF && c != kDirectiveChar)
            if (c == '\n')
                ++line;
        if (c == EOF) {
            ended_ = true;
            return false;
        }
    }
    return true;
}
