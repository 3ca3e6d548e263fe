/*
 * Gives the preference sections their common tools for turning script tokens into values and
 * values back into script nodes. A section's Read compares keys with KeyIs and walks inner blocks
 * with NextEntry, whose BlockEnd tells it whether to go on; LogError writes a message and raises
 * the error count. Country tags go through TagCountry, which uses an index while a TagIndexKept
 * object exists and otherwise the table's own search. The Add and Block functions build the node
 * tree that a section's Write returns.
 */
#include "country/prefs/AIPrefsReading.h"

#include <cmath>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <string>
#include <strings.h>
#include <unordered_map>

#include "core/CountryTagHooks.h"
#include "core/ScriptKeywords.h"
#include "country/CountryTags.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"

namespace aiprefs {

namespace {
// Number of TagIndexKept objects alive. They may be nested: the index goes when the last one does.
int TagIndexDepth = 0;
bool TagIndexMade = false;

// The tags in capitals, each with the lowest slot that carries it: the table's own search
// compares letters without their case and takes the first slot that matches.
std::unordered_map<std::string, uint32_t>& TagIndex()
{
    static std::unordered_map<std::string, uint32_t> index;
    return index;
}

// Changes a to z alone, whatever the locale. `tag` must not be null.
std::string Capitals(const char* tag)
{
    std::string upper(tag);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}
}  // namespace

TagIndexKept::TagIndexKept() { ++TagIndexDepth; }

TagIndexKept::~TagIndexKept()
{
    if (--TagIndexDepth == 0) {
        // Dropped so that a later scope reads the tag table afresh; changes made to the table
        // while the index is kept are not seen.
        TagIndex().clear();
        TagIndexMade = false;
    }
}

uint32_t TagCountry(const char* tag)
{
    if (TagIndexDepth == 0 || !tag || !CountryIdOfTag || !CountryTagOfId)
        return ScriptCountryIdByTag(tag);
    auto& index = TagIndex();
    if (!TagIndexMade) {
        TagIndexMade = true;
        index.clear();
        // try_emplace keeps the entry already there, so with GER in slot 3 and ger in slot 9 the
        // index holds 3.
        for (uint32_t id = 0; id < uint32_t(kCountryTagSlots); ++id)
            index.try_emplace(Capitals(CountryTagOfId(id)), id);
    }
    const auto found = index.find(Capitals(tag));
    return found == index.end() ? 0 : found->second;
}

bool KeyIs(const ScriptToken& token, const char* word) { return strcasecmp(token.text, word) == 0; }

bool Bool(const ScriptToken& token) { return token.kind == kKeyYes; }

// Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. A number beyond the range gives the nearest
// limit, so 3000000000 becomes 2147483647; the tests come before the cast because casting such a
// double is undefined.
int32_t TruncatedInt(const ScriptToken& token)
{
    const double value = TextToReal(token.text);
    if (!std::isfinite(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

void LogError(const char* format, ...)
{
    // Longer messages are cut at 2047 characters.
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Passed as an argument, not as the format, since script text in the line may hold percent
    // signs.
    LogDebug("%s", line);
    ++ExternalErrorCount;
}

// Id 0 is no province and the count itself is past the end: with a count of 100, ids 1 to 99 pass.
bool IsValidProvince(int64_t id) { return id >= 1 && id < GetProvinceCount(); }

const char* ProvinceName(int64_t id) { return IsValidProvince(id) ? GetProvince(uint32_t(id))->GetName() : ""; }

bool IsLandProvince(int64_t id) { return IsValidProvince(id) && GetProvince(uint32_t(id))->IsLand(); }

bool IsSeaZone(int64_t id) { return IsValidProvince(id) && GetProvince(uint32_t(id))->terrain == TERRAIN_OCEAN; }

// `end` is written only when the answer is false.
bool NextEntry(CStatementReader& reader, BlockEnd& end)
{
    switch (reader.ReadStatement()) {
    case 1: return true;
    case 0:
        reader.Next();
        end = BlockEnd::Closed;
        return false;
    case -2: end = BlockEnd::NoEquals; return false;
    default: end = BlockEnd::FileEnd; return false;
    }
}

// Appends to `list` without clearing it, so a caller that wants a fresh list empties it first.
BlockEnd ReadCountryValues(CStatementReader& reader, CEntryList<CountryListEntry>& list, const char* invalid,
                           const char* used)
{
    BlockEnd end = BlockEnd::Closed;
    while (NextEntry(reader, end)) {
        const uint32_t country = TagCountry(reader.lhs.text);
        if (country == 0) {
            if (ValidationSwitch)
                LogError(invalid, reader.lhs.text, reader.FileName(), reader.MessageLine());
            continue;
        }
        list.Append({country, Int(reader.rhs)});
        if (ValidationSwitch) {
            // Counts after the append, so 2 means the second use of a country. The repeated entry
            // stays.
            const int32_t count = list.Count(country, &CountryListEntry::country);
            if (count >= 2)
                LogError(used, reader.lhs.text, count, reader.FileName(), reader.MessageLine());
        }
    }
    return end;
}

void AddNode(CBlockNode* block, const char* key, CScriptNode* value)
{
    // Every key here is a literal or a keyword table's text.
    block->AppendChild(new CPairNode(CStaticKey{key}, value));
}
void AddFloat(CBlockNode* block, const char* key, float value) { AddNode(block, key, new CFloatNode(value)); }
void AddInt(CBlockNode* block, const char* key, int32_t value) { AddNode(block, key, new CIntNode(value)); }
void AddBool(CBlockNode* block, const char* key, bool value) { AddNode(block, key, new CBoolNode(value)); }
void AddWord(CBlockNode* block, const char* key, const char* word) { AddNode(block, key, new CTokenNode(word)); }

// The number becomes a token so that it can stand as a pair's key; it is narrowed to 32 bits
// first.
static CTokenNode* NumberToken(int64_t number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(number));
    return new CTokenNode(text);
}

void AddNumberedInt(CBlockNode* block, int64_t number, int32_t value)
{
    block->AppendChild(new CPairNode(NumberToken(number), new CIntNode(value)));
}

void AddNumberedFloat(CBlockNode* block, int64_t number, float value)
{
    block->AppendChild(new CPairNode(NumberToken(number), new CFloatNode(value)));
}

CBlockNode* IntBlock(const CLinkedList<int32_t>& list)
{
    auto* block = new CBlockNode();
    for (auto* node = list.head; node; node = node->next)
        block->AppendChild(new CIntNode(node->value));
    return block;
}

CBlockNode* CountryBlock(const CLinkedList<uint32_t>& list)
{
    auto* block = new CBlockNode();
    for (auto* node = list.head; node; node = node->next)
        block->AppendChild(new CIdNode(CObjectId(3, node->value)));
    return block;
}

CScriptNode* CountryValueBlock(const CEntryList<CountryListEntry>& list)
{
    // A country's tag text lives in the tag table for the whole program.
    auto* row = new CPairRowNode();
    for (auto* node = list.head; node; node = node->next)
        row->AddInt(CStaticKey{ScriptCountryTag(node->value->country)}, node->value->value);
    return row;
}

// Keeps the list's order and its repeated provinces.
CBlockNode* ProvinceValueBlock(const CEntryList<ProvinceValueEntry>& list)
{
    auto* block = new CBlockNode();
    for (auto* node = list.head; node; node = node->next)
        AddNumberedInt(block, node->value->province, node->value->value);
    return block;
}

}  // namespace aiprefs
