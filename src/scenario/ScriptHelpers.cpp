/*
 * Helpers for reading and writing script blocks: one passes over a block by its tokens, the pair
 * functions wrap a value in its node and append it to a block under a key, and CopyText fills
 * fixed buffers.
 */
#include "scenario/ScriptHelpers.h"

#include <cstring>

bool SkipScriptBlock(CStatementReader& reader)
{
    // Starts at 1 because the opening brace is already taken. For the rest "a = { b } }" the depth
    // runs 1, 2, 1, 0 and the reader stops just behind the matching brace.
    int depth = 1;
    while (depth > 0) {
        if (!reader.Next())
            return false;
        const int32_t kind = reader.lexer->token.kind;
        if (kind == kTokenEnd)
            return false;
        if (kind == kTokenOpenBrace)
            ++depth;
        else if (kind == kTokenCloseBrace)
            --depth;
    }
    return true;
}

void AddNodePair(CBlockNode* block, int32_t key, CScriptNode* value) { block->AppendChild(new CPairNode(key, value)); }
void AddIntPair(CBlockNode* block, int32_t key, int32_t value) { AddNodePair(block, key, new CIntNode(value)); }
void AddFloatPair(CBlockNode* block, int32_t key, float value) { AddNodePair(block, key, new CFloatNode(value)); }
void AddBoolPair(CBlockNode* block, int32_t key, bool value) { AddNodePair(block, key, new CBoolNode(value)); }
void AddStringPair(CBlockNode* block, int32_t key, const char* value)
{
    AddNodePair(block, key, new CStringNode(value ? value : ""));
}
void AddTokenPair(CBlockNode* block, int32_t key, int32_t tokenId) { AddNodePair(block, key, new CTokenNode(tokenId)); }
void AddCountryPair(CBlockNode* block, int32_t key, uint32_t countryId)
{
    AddNodePair(block, key, new CIdNode(CObjectId(kKindCountry, countryId)));
}
void AddDatePair(CBlockNode* block, int32_t key, const CGameDate& date) { AddNodePair(block, key, date.Write()); }

void CopyText(char* out, int32_t size, const char* text)
{
    if (size <= 0)
        return;
    std::strncpy(out, text ? text : "", static_cast<size_t>(size - 1));
    // strncpy adds no terminator when the text fills the space: size 4 and "abcde" leave "abc".
    out[size - 1] = '\0';
}
