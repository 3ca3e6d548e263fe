#include "core/ScriptKeywords.h"

#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/TextNode.h"
#include "core/ScriptToken.h"

const ScriptKeyword KeywordTable[kKeywordCount] = {
#include "core/ScriptKeywords.inc"
};

namespace {
CTextNode KeywordMap;  // tags compared ignoring letter case
const char* KeywordIndex[kKeywordIndexSize];
bool KeywordMapBuilt = false;

// The tree answers every word the lexer reads by a walk of some twenty string comparisons; this
// index answers the same (ASCII letters folded as the tree's comparison folds them, the first of
// two equal keywords) by one hash probe.
constexpr size_t kSlots = 4096;  // a power of two well above the keyword count
int16_t KeywordSlot[kSlots];     // index into KeywordTable, -1 empty
bool KeywordFirstByte[256];      // folded first bytes that some keyword has (numbers never match)
size_t KeywordLongest = 0;

inline unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

inline uint32_t FoldedHash(const char* text)
{
    uint32_t h = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        h = (h ^ Fold(*p)) * 16777619u;
    return h;
}

inline bool FoldedEqual(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (; Fold(*x) == Fold(*y); ++x, ++y)
        if (*x == 0)
            return true;
    return false;
}

void IndexKeyword(int16_t k)
{
    const char* text = KeywordTable[k].text;
    KeywordFirstByte[Fold(static_cast<unsigned char>(text[0]))] = true;
    const size_t length = std::strlen(text);
    if (length > KeywordLongest)
        KeywordLongest = length;
    for (size_t i = FoldedHash(text) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        if (KeywordSlot[i] < 0) {
            KeywordSlot[i] = k;
            return;
        }
        if (FoldedEqual(KeywordTable[KeywordSlot[i]].text, text))
            return;  // the first inserted keeps the key
    }
}

int32_t FindIndexed(const char* text)
{
    if (!KeywordFirstByte[Fold(static_cast<unsigned char>(*text))])
        return -1;
    uint32_t h = 2166136261u;
    size_t length = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, ++length) {
        if (length >= KeywordLongest)
            return -1;
        h = (h ^ Fold(*p)) * 16777619u;
    }
    for (size_t i = h & (kSlots - 1); KeywordSlot[i] >= 0; i = (i + 1) & (kSlots - 1))
        if (FoldedEqual(KeywordTable[KeywordSlot[i]].text, text))
            return KeywordTable[KeywordSlot[i]].id;
    return -1;
}
}  // namespace

void BuildKeywordMap()
{
    if (KeywordMapBuilt)
        return;
    for (auto& entry : KeywordIndex)
        entry = nullptr;
    for (auto& slot : KeywordSlot)
        slot = -1;
    for (int16_t i = 0; i < kKeywordCount; ++i) {
        const ScriptKeyword& k = KeywordTable[i];
        KeywordMap.Insert(k.text, k.text, k.id);
        if (k.text && *k.text)
            IndexKeyword(i);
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
    const int32_t id = FindIndexed(text);
    return id < 0 ? kTokenText : id;
}

int32_t LookupKeywordIdInTree(const char* text)
{
    BuildKeywordMap();
    if (!text || !*text)
        return kTokenText;
    const int32_t id = KeywordMap.FindId(text);
    return id < 0 ? kTokenText : id;
}

int32_t IndexOfKeyword(const char* const* table, int32_t count, int32_t key)
{
    // The tables are constant and so are the keywords' ids: each table's first index per id is
    // found once, where a walk of the table looked every entry up again for every key read.
    struct TableIndex {
        const char* const* table;
        int32_t count;
        std::unordered_map<int32_t, int32_t> first;
    };
    thread_local std::vector<TableIndex> indexes;
    TableIndex* found = nullptr;
    for (TableIndex& t : indexes)
        if (t.table == table && t.count == count)
            found = &t;
    if (!found) {
        TableIndex t{table, count, {}};
        for (int32_t i = 0; i < count; ++i)
            if (table[i])
                t.first.emplace(LookupKeywordId(table[i]), i);
        indexes.push_back(std::move(t));
        found = &indexes.back();
    }
    const auto it = found->first.find(key);
    return it == found->first.end() ? -1 : it->second;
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
