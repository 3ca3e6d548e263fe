// The script keyword table: every word that readers switch on has a fixed numeric id.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

inline constexpr int kKeywordCount = 1669;
inline constexpr int kKeywordIndexSize = 1690;  // ids 0 to 1689

struct ScriptKeyword {
    int32_t id;
    const char* text;
};

/** The table in registration order; never changes. */
extern const ScriptKeyword KeywordTable[kKeywordCount];

/** Builds the case-insensitive keyword map and the id index; later calls do nothing. */
void BuildKeywordMap();
/** The keyword id of a text (letter case ignored), or 1319 when it is no keyword. */
int32_t LookupKeywordId(const char* text);
/** The same answer from the keyword tree itself (the index above must agree with it). */
int32_t LookupKeywordIdInTree(const char* text);
/** The index in a table of keyword texts of the one whose id is `key`, or -1; null entries match nothing. */
int32_t IndexOfKeyword(const char* const* table, int32_t count, int32_t key);
/**
 * The keyword ids of a constant table of keyword texts, in its order, looked up at the first call:
 * a writer that takes its keys from such a table needs each id once per record.
 */
template <const auto& Words>
const std::array<int32_t, std::size(Words)>& KeywordIdsOf()
{
    static const std::array<int32_t, std::size(Words)> ids = [] {
        std::array<int32_t, std::size(Words)> found{};
        BuildKeywordMap();
        for (size_t i = 0; i < found.size(); ++i)
            found[i] = LookupKeywordId(Words[i]);
        return found;
    }();
    return ids;
}
/**
 * The text written for a token id: punctuation, the writing-only kinds 1320 to 1322, or the
 * keyword's text; null for ids without a keyword and for ids outside 0 to 1689.
 */
const char* GetTokenText(int32_t id);

// Keyword ids the core readers and writers use.
inline constexpr int32_t kKeyYear = 249;
inline constexpr int32_t kKeyMonth = 250;
inline constexpr int32_t kKeyDay = 251;
inline constexpr int32_t kKeyHour = 252;
inline constexpr int32_t kKeyJanuary = 254;  // to 265 december
inline constexpr int32_t kKeyYes = 273;
inline constexpr int32_t kKeyNo = 274;
inline constexpr int32_t kKeyType = 321;
inline constexpr int32_t kKeyMovement = 416;
inline constexpr int32_t kKeyX = 427;
inline constexpr int32_t kKeyY = 428;
inline constexpr int32_t kKeyProvince = 497;
inline constexpr int32_t kKeyOption = 600;
inline constexpr int32_t kKeyTeamSlots = 703;
inline constexpr int32_t kKeyId = 1315;
