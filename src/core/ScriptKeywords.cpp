#include "core/ScriptKeywords.h"

#include "core/NameTree.h"
#include "core/ScriptToken.h"

const ScriptKeyword KeywordTable[kKeywordCount] = {
#include "core/ScriptKeywords.inc"
};

namespace {
CNameTree<const ScriptKeyword> KeywordMap;
const char* KeywordIndex[kKeywordIndexSize];
bool KeywordMapBuilt = false;
}  // namespace

void BuildKeywordMap()
{
    if (KeywordMapBuilt)
        return;
    for (auto& entry : KeywordIndex)
        entry = nullptr;
    KeywordMap.BeginBulk();
    for (const ScriptKeyword& k : KeywordTable) {
        KeywordMap.Add(k.text, &k);
        if (k.id >= 0 && k.id < kKeywordIndexSize)
            KeywordIndex[k.id] = k.text;
    }
    KeywordMap.EndBulk();
    KeywordMapBuilt = true;
}

int32_t LookupKeywordId(const char* text)
{
    BuildKeywordMap();
    const ScriptKeyword* k = KeywordMap.Find(text);
    return k ? k->id : kTokenText;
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
