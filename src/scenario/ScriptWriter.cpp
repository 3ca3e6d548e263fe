#include "scenario/ScriptWriter.h"

#include <cstdio>

#include "core/ScriptNode.h"
#include "core/StatementReader.h"

namespace {
FILE* OpenFileOf(CStatementReader& writer) { return writer.lexer ? writer.lexer->file : nullptr; }

// One writer per file: the file's own buffer without its lock. A failed write shows here or,
// once buffered, in the stream's error flag at flush and close.
bool Put(FILE* f, const char* text, bool blank)
{
    // Tokens are short: byte by byte into the buffer beats measuring and copying each one.
    for (const char* p = text; *p; ++p)
        if (putc_unlocked(static_cast<unsigned char>(*p), f) == EOF)
            return false;
    return !blank || putc_unlocked(' ', f) != EOF;
}
}  // namespace

int32_t WriteToken(CStatementReader& writer, const ScriptToken& token)
{
    FILE* f = OpenFileOf(writer);
    if (!f)
        return -2;
    const bool alone = token.kind == kTokenQuote || token.kind == kTokenText || token.kind == kTokenNewline ||
                       token.kind == kTokenTab || token.kind == kTokenBlank;
    return Put(f, token.text, !alone) ? 0 : -2;
}

int32_t WriteTokenRepeated(CStatementReader& writer, const ScriptToken& token, int32_t count)
{
    if (!OpenFileOf(writer))
        return -2;
    for (int32_t i = 0; i < count; ++i)
        if (WriteToken(writer, token) != 0)
            return -2;
    return 0;
}

int32_t WriteTokenText(CStatementReader& writer, const char* text)
{
    FILE* f = OpenFileOf(writer);
    if (!f)
        return -2;
    return Put(f, text ? text : "", true) ? 0 : -2;
}

int32_t WriteTokenBare(CStatementReader& writer, const char* text)
{
    FILE* f = OpenFileOf(writer);
    if (!f)
        return -2;
    return Put(f, text ? text : "", false) ? 0 : -2;
}

int32_t WriteQuotedText(CStatementReader& writer, const char* text)
{
    FILE* f = OpenFileOf(writer);
    if (!f)
        return -2;
    if (putc_unlocked('"', f) == EOF)
        return -2;
    // The format has no escape: a quote inside would end the text early when read back.
    const char* p = text ? text : "";
    for (int32_t n = 0; *p && n < kTokenTextSize - 1; ++p, ++n)
        if (putc_unlocked(*p == '"' ? '\'' : static_cast<unsigned char>(*p), f) == EOF)
            return -2;
    return putc_unlocked('"', f) != EOF && putc_unlocked(' ', f) != EOF ? 0 : -2;
}

int32_t PrintNodeTree(CStatementReader& writer, CScriptNode* node) { return node ? node->Print(writer, 0) : 0; }
