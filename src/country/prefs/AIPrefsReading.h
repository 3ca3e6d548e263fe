// What the readers and writers of the AI preference sections share: value conversions, the error
// line of an external file, id checks and the pairs of a written block.
#pragma once
#include <cstdint>

#include "country/prefs/AIPrefsEntries.h"
#include "core/Log.h"
#include "core/ScriptNode.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"

class CProvince;

namespace aiprefs {

/** A key of a section and the member it reads into and writes from. */
template <typename Section, typename Value>
struct MemberKey {
    const char* key;
    Value Section::*member;
};

/** The country of a tag in an AI file (0 for none), as the tag table answers. */
uint32_t TagCountry(const char* tag);

/** While one lives, TagCountry answers from an index of the tag table, made at its first
 *  question: a start reads a hundred AI files of a few hundred tags each, and the table does not
 *  change while a game file is read. */
class TagIndexKept {
public:
    TagIndexKept();
    ~TagIndexKept();
    TagIndexKept(const TagIndexKept&) = delete;
    TagIndexKept& operator=(const TagIndexKept&) = delete;
};

/** The statement's key is this word, letter case ignored. */
bool KeyIs(const ScriptToken& token, const char* word);
inline bool KeyIs(const CStatementReader& reader, const char* word) { return KeyIs(reader.lhs, word); }

inline float Real(const ScriptToken& token) { return static_cast<float>(TextToReal(token.text)); }
inline int32_t Int(const ScriptToken& token) { return TextToInt(token.text); }
bool Bool(const ScriptToken& token);
/** The number truncated toward zero, held to the i32 range; 0 for what is no finite number. */
int32_t TruncatedInt(const ScriptToken& token);

/** One line of the debug log that counts one error in external files. */
void LogError(const char* format, ...) QV_PRINTF(1, 2);

/** 1 to the province count minus 1. */
bool IsValidProvince(int64_t id);
/** The province's name; "" for an id outside the map. */
const char* ProvinceName(int64_t id);
/** False also for an id outside the map. */
bool IsLandProvince(int64_t id);
bool IsSeaZone(int64_t id);

/** The outcome of a block of statements nested in a section. */
enum class BlockEnd { Closed, NoEquals, FileEnd };

/** The next statement of a nested block: true for a statement; false at its end, with `end`
 *  saying which (a closing brace is taken). */
bool NextEntry(CStatementReader& reader, BlockEnd& end);

/** A block of TAG = integer statements (favoured countries, priorities, handicaps), appended to
 *  the list, which the caller emptied. `invalid` takes the tag, the file and the line; `used`
 *  the tag, the count, the file and the line. */
BlockEnd ReadCountryValues(CStatementReader& reader, CEntryList<CountryListEntry>& list, const char* invalid,
                           const char* used);

// The keys are kept, not copied: literals and keyword tables' texts only.
void AddFloat(CBlockNode* block, const char* key, float value);
void AddInt(CBlockNode* block, const char* key, int32_t value);
void AddBool(CBlockNode* block, const char* key, bool value);
void AddWord(CBlockNode* block, const char* key, const char* word);
void AddNode(CBlockNode* block, const char* key, CScriptNode* value);
/** A pair whose key is the number as "%d" text. */
void AddNumberedInt(CBlockNode* block, int64_t number, int32_t value);
void AddNumberedFloat(CBlockNode* block, int64_t number, float value);

CBlockNode* IntBlock(const CLinkedList<int32_t>& list);
/** Country ids as id nodes of the country kind, printed as tags. */
CBlockNode* CountryBlock(const CLinkedList<uint32_t>& list);
CScriptNode* CountryValueBlock(const CEntryList<CountryListEntry>& list);
CBlockNode* ProvinceValueBlock(const CEntryList<ProvinceValueEntry>& list);

}  // namespace aiprefs
