#include "scenario/ScriptWriter.h"

#include <cstdio>

#include "core/ScriptNode.h"
#include "core/StatementReader.h"

namespace {
FILE* OpenFileOf(CStatementReader& writer) { return writer.lexer ? writer.lexer->file : nullptr; }

bool Put(FILE* f, const char* text, bool blank)
{
    if (std::fputs(text, f) < 0)
        return false;
    return !blank || std::fputc(' ', f) != EOF;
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

int32_t PrintNodeTree(CStatementReader& writer, CScriptNode* node) { return node ? node->Print(writer, 0) : 0; }
