#include "scenario/ScriptWriter.h"

#include <charconv>
#include <cstring>

#include "core/ScriptNode.h"
#include "core/StatementReader.h"

namespace {
CScriptLexer* OutputOf(CStatementReader& writer)
{
    return writer.lexer && writer.lexer->file ? writer.lexer : nullptr;
}

// Tokens are short: byte by byte into the lexer's block, with its ends held in registers, beats
// measuring and copying each one. One byte of the block is kept for the blank.
int32_t Put(CStatementReader& writer, const char* text, bool blank)
{
    CScriptLexer* out = OutputOf(writer);
    if (!out)
        return -2;
    if (!text)
        text = "";
    char* p = out->outPos;
    for (;;) {
        char* const stop = out->outEnd == p ? p : out->outEnd - 1;
        for (; p != stop; ++p, ++text) {
            const char c = *text;
            if (!c) {
                if (blank)
                    *p++ = ' ';
                out->outPos = p;
                return 0;
            }
            *p = c;
        }
        out->outPos = p;
        if (!out->FlushOutput())
            return -2;
        p = out->outPos;
    }
}

// Room for n bytes in one piece (n is far below the block's size); null once a write failed.
char* Room(CScriptLexer& out, size_t n)
{
    if (static_cast<size_t>(out.outEnd - out.outPos) < n && !out.FlushOutput())
        return nullptr;
    return out.outPos;
}

}  // namespace

int32_t WriteToken(CStatementReader& writer, const ScriptToken& token)
{
    const bool alone = token.kind == kTokenQuote || token.kind == kTokenText || token.kind == kTokenNewline ||
                       token.kind == kTokenTab || token.kind == kTokenBlank;
    return Put(writer, token.text, !alone);
}

int32_t WriteTokenRepeated(CStatementReader& writer, const ScriptToken& token, int32_t count)
{
    if (!OutputOf(writer))
        return -2;
    for (int32_t i = 0; i < count; ++i)
        if (WriteToken(writer, token) != 0)
            return -2;
    return 0;
}

int32_t WriteTokenText(CStatementReader& writer, const char* text) { return Put(writer, text, true); }

int32_t WriteTokenBare(CStatementReader& writer, const char* text) { return Put(writer, text, false); }

int32_t WriteQuotedText(CStatementReader& writer, const char* text)
{
    // At most 511 characters between the quotes: the whole token fits in one piece of the block.
    CScriptLexer* out = OutputOf(writer);
    char* p = out ? Room(*out, kTokenTextSize + 2) : nullptr;
    if (!p)
        return -2;
    *p++ = '"';
    // The format has no escape: a quote inside would end the text early when read back.
    const char* t = text ? text : "";
    for (const char* const last = p + (kTokenTextSize - 1); *t && p != last; ++t, ++p)
        *p = *t == '"' ? '\'' : *t;
    *p++ = '"';
    *p++ = ' ';
    out->outPos = p;
    return 0;
}

int32_t WriteIntText(CStatementReader& writer, int32_t value)
{
    CScriptLexer* out = OutputOf(writer);
    char* p = out ? Room(*out, 12) : nullptr;
    if (!p)
        return -2;
    p = std::to_chars(p, p + 11, value).ptr;
    *p++ = ' ';
    out->outPos = p;
    return 0;
}

int32_t WriteRealText(CStatementReader& writer, double value)
{
    CScriptLexer* out = OutputOf(writer);
    char* p = out ? Room(*out, kTokenTextSize + 1) : nullptr;
    if (!p)
        return -2;
    p += FormatScriptReal(p, kTokenTextSize, value);
    *p++ = ' ';
    out->outPos = p;
    return 0;
}

int32_t WriteScalarPair(CStatementReader& writer, const char* key, ScalarKind kind, int32_t whole, double real,
                        const char* after)
{
    CScriptLexer* out = OutputOf(writer);
    if (!out)
        return -2;
    if (!key)
        key = "";
    const size_t keyLength = std::strlen(key);
    const size_t afterLength = after ? std::strlen(after) : 0;
    // Most pairs of a save are short rows: one room check and copies, not a write per token.
    const size_t need = keyLength + 3 + (kTokenTextSize + 1) + afterLength;
    if (need > CScriptLexer::kOutputBlockSize / 2) {
        int32_t r = Put(writer, key, true);
        if (r == 0)
            r = Put(writer, "= ", false);
        if (r == 0)
            r = kind == ScalarKind::Int    ? WriteIntText(writer, whole)
                : kind == ScalarKind::Real ? WriteRealText(writer, real)
                                           : Put(writer, whole ? "yes" : "no", true);
        if (r == 0 && after)
            r = Put(writer, after, false);
        return r;
    }
    char* p = Room(*out, need);
    if (!p)
        return -2;
    std::memcpy(p, key, keyLength);
    p += keyLength;
    *p++ = ' ';
    *p++ = '=';
    *p++ = ' ';
    switch (kind) {
    case ScalarKind::Int: p = std::to_chars(p, p + 11, whole).ptr; break;
    case ScalarKind::Real: p += FormatScriptReal(p, kTokenTextSize, real); break;
    case ScalarKind::Bool:
        if (whole) {
            std::memcpy(p, "yes", 3);
            p += 3;
        } else {
            std::memcpy(p, "no", 2);
            p += 2;
        }
        break;
    }
    *p++ = ' ';
    if (afterLength)
        std::memcpy(p, after, afterLength);
    out->outPos = p + afterLength;
    return 0;
}

int32_t PrintNodeTree(CStatementReader& writer, CScriptNode* node) { return node ? node->Print(writer, 0) : 0; }
