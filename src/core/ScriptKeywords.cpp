#include "core/ScriptKeywords.h"

#include "core/TextNode.h"
#include "core/ScriptToken.h"

const ScriptKeyword KeywordTable[kKeywordCount] = {
#include "core/ScriptKeywords.inc"
};

namespace {
CTextNode KeywordMap;  // tags compared ignoring letter case
const char* KeywordIndex[kKeywordIndexSize];
bool KeywordMapBuilt = false;
}  // namespace

void BuildKeywordMap()
{
    if (KeywordMapBuilt)
        return;
    for (auto& entry : KeywordIndex)
        entry = nullptr;
    for (const ScriptKeyword& k : KeywordTable) {
        KeywordMap.Insert(k.text, k.text, k.id);
        if (k.id >= 0 && k.id < kKeywordIndexSize)
            KeywordIndex[k.id] = k.text;
    }
    KeywordMapBuilt = true;
}

int32_t LookupKeywordId(const char* text)
{
    BuildKeywordMap();
    if (!text || !*text)
        return kTokenText;
    const int32_t id = KeywordMap.FindId(text);
    return id < 0 ? kTokenText : id;
}

int32_t IndexOfKeyword(const char* const* table, int32_t count, int32_t key)
{
    for (int32_t i = 0; i < count; ++i)
        if (table[i] && key == LookupKeywordId(table[i]))
            return i;
    return -1;
}

const char* GetTokenText(int32_t id)
{
    switch (id) {
    case kTokenEquals: return "=";
    case kTokenQuote: return "\"";
    case kTokenOpenBrace: return "{";
    case kTokenCloseBrace: return "}";
    case kTokenOpenParen: return "(";
    case kTokenCloseParen: return ")";
    case kTokenComma: return ",";
    case 9: return "#";
    case 10: return "\xA4";
    case kTokenNewline: return "\n";
    case kTokenTab: return "\t";
    case kTokenBlank: return " ";
    default: break;
    }
    if (id < 0 || id >= kKeywordIndexSize)
        return nullptr;
    BuildKeywordMap();
    return KeywordIndex[id];
}
