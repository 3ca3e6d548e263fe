/*
 * Checks the keyword table, the lookups over it, and the token code that turns numbers into script
 * text and back. A word goes through LookupKeywordId to an id, and GetTokenText leads from an id
 * to a spelling; the output of FormatScriptReal is held against digits from std::to_chars. These
 * tests don't use the ScriptTest fixture, so those that look words up call BuildKeywordMap
 * themselves. NumberRepairedHook is shared state, so the test that replaces it puts the old value
 * back.
 */
#include "core/ScriptKeywords.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/ScriptToken.h"

namespace {

TEST(ScriptKeywords, TableHasItsIdsAndGaps)
{
    std::set<int32_t> ids;
    // Lookup ignores letter case, so two entries that differ just in case would claim the same
    // word; comparing lowered spellings catches that.
    std::set<std::string> lowered;
    for (const ScriptKeyword& k : KeywordTable) {
        EXPECT_TRUE(ids.insert(k.id).second) << k.id;
        std::string low(k.text);
        for (char& c : low)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(lowered.insert(low).second) << k.text;
    }
    EXPECT_EQ(ids.size(), 1669u);
    EXPECT_EQ(*ids.begin(), 11);
    EXPECT_EQ(*ids.rbegin(), 1689);
    std::set<int32_t> missing;
    for (int32_t id = 11; id <= 1689; ++id)
        if (!ids.count(id))
            missing.insert(id);
    // The span 11 to 1689 holds 1679 ids and ten are left out, which gives the 1669 above. Some
    // gaps are kinds the lexer hands out itself: 1316 for numbers, 1319 for plain words, 1329 at
    // the end of input.
    EXPECT_EQ(missing, (std::set<int32_t>{647, 1278, 1316, 1317, 1318, 1319, 1320, 1321, 1322, 1329}));
}

// A word that isn't in the table answers 1319, and so does the empty string.
TEST(ScriptKeywords, SampleIdsAndCaseInsensitiveLookup)
{
    BuildKeywordMap();
    const struct {
        const char* text;
        int32_t id;
    } cases[] = {
        {"price", 11},      {"yes", 273},          {"YES", 273},           {"Yes", 273},
        {"no", 274},        {"type", 321},         {"movement", 416},      {"x", 427},
        {"y", 428},         {"province", 497},     {"option", 600},        {"team_slots", 703},
        {"HeadOfState", 1000}, {"headofstate", 1000}, {"id", 1315},         {"january", 254},
        {"december", 265},  {"set_conq_capital", 646}, {"set_basevp", 648}, {"disrupt_techteam", 1277},
        {"counter_espionage", 1279}, {"remove_claim_region", 1689}, {"year", 249}, {"hour", 252},
        {"nosuchword", 1319}, {"", 1319},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookupKeywordId(c.text), c.id) << c.text;
}

// The index the lexer asks answers as the keyword tree does: every keyword in lower, upper and
// mixed case, near misses, and bytes above 0x7F that only the tree's own folding could match.
TEST(ScriptKeywords, IndexAnswersAsTheTree)
{
    BuildKeywordMap();
    // The expected value comes from the tree and not from the table, because a shortened or
    // lengthened keyword may happen to be another keyword.
    auto check = [](const std::string& text) {
        EXPECT_EQ(LookupKeywordId(text.c_str()), LookupKeywordIdInTree(text.c_str())) << text;
    };
    for (const ScriptKeyword& k : KeywordTable) {
        std::string lower(k.text), upper(k.text), mixed(k.text);
        for (size_t i = 0; i < lower.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(k.text[i]);
            lower[i] = static_cast<char>(std::tolower(c));
            upper[i] = static_cast<char>(std::toupper(c));
            mixed[i] = static_cast<char>(i % 2 ? std::toupper(c) : std::tolower(c));
        }
        // substr(1) throws on an empty string, so this relies on the table having no empty entry.
        // A one-letter keyword such as x yields the empty string here, which both lookups must
        // answer alike.
        for (const std::string& t : {std::string(k.text), lower, upper, mixed, lower + "s", lower.substr(1),
                                     lower.substr(0, lower.size() - 1), "_" + upper})
            check(t);
        EXPECT_EQ(LookupKeywordId(upper.c_str()), k.id) << k.text;
    }
    for (const char* t : {"", "\xC9tat", "\xE9tat", "price\xA0", "1936", "-0.5", "\"", "="})
        check(t);
}

TEST(ScriptKeywords, TokenTexts)
{
    EXPECT_STREQ(GetTokenText(1), "=");
    EXPECT_STREQ(GetTokenText(2), "\"");
    EXPECT_STREQ(GetTokenText(3), "{");
    EXPECT_STREQ(GetTokenText(4), "}");
    EXPECT_STREQ(GetTokenText(8), ",");
    EXPECT_STREQ(GetTokenText(10), "\xA4");
    EXPECT_STREQ(GetTokenText(1320), "\n");
    EXPECT_STREQ(GetTokenText(1321), "\t");
    EXPECT_STREQ(GetTokenText(1322), " ");
    EXPECT_STREQ(GetTokenText(1000), "HeadOfState");  // as registered
    // 647 is a gap inside the table, 1690 is one past the last id and -5 is negative. Each gives
    // null, so a caller has to test the result before using it as a string.
    EXPECT_EQ(GetTokenText(647), nullptr);
    EXPECT_EQ(GetTokenText(1690), nullptr);
    EXPECT_EQ(GetTokenText(-5), nullptr);
}

TEST(ScriptToken, WritingConstructors)
{
    EXPECT_STREQ(ScriptToken::FromInt(-42).text, "-42");
    EXPECT_EQ(ScriptToken::FromInt(7).kind, kTokenNumber);
    // Whole values that fit int32_t are written without decimals, the rest with four places. 3e9
    // is whole but too large, so it becomes 3000000000.0000; 0.00004 isn't whole and keeps its
    // places even though they round to zero.
    const struct {
        double value;
        const char* text;
    } reals[] = {{1.0, "1"}, {-3.0, "-3"}, {2.5, "2.5000"}, {0.1, "0.1000"}, {2.0, "2"},
                 {3e9, "3000000000.0000"}, {-2147483648.0, "-2147483648"}, {0.00004, "0.0000"},
                 {1.23456, "1.2346"}};
    for (const auto& r : reals) {
        ScriptToken t = ScriptToken::FromReal(r.value);
        EXPECT_STREQ(t.text, r.text) << r.value;
        EXPECT_EQ(t.kind, kTokenReal);
    }
    EXPECT_STREQ(ScriptToken::FromBool(true).text, "yes");
    EXPECT_STREQ(ScriptToken::FromBool(false).text, "no");
    EXPECT_EQ(ScriptToken::FromText("abc").kind, kTokenText);
    ScriptToken kw = ScriptToken::FromTokenId(1000);
    EXPECT_EQ(kw.kind, 1000);
    EXPECT_STREQ(kw.text, "HeadOfState");
    std::string longText(600, 'q');
    EXPECT_EQ(std::string(ScriptToken::FromText(longText.c_str()).text).size(), 511u);
}

// The library's "%.f" / "%.4f" digits: what the writer's own formatting must equal.
std::string LibraryReal(double value)
{
    char text[kTokenTextSize];
    // The range test has to run before the cast, since converting a double outside int32_t is
    // undefined; NaN fails it too. -0.0 equals the integer 0, so it counts as whole and prints as
    // -0.
    const bool whole = value >= -2147483648.0 && value < 2147483648.0 &&
                       static_cast<double>(static_cast<int32_t>(value)) == value;
    auto r = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, whole ? 0 : 4);
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::string();
}

TEST(ScriptToken, RealsFormatAsTheLibraryDoes)
{
    size_t checked = 0;
    auto check = [&](double v) {
        char text[kTokenTextSize];
        const int n = FormatScriptReal(text, kTokenTextSize, v);
        const std::string expected = LibraryReal(v);
        // ASSERT leaves just this lambda, not the test, so the loops go on after a mismatch and
        // checked counts the values that passed.
        ASSERT_EQ(std::string(text), expected) << std::hexfloat << v;
        ASSERT_EQ(n, int(expected.size()));
        ++checked;
    };
    // Exact halves of the fourth place (ties go to the even digit) and their neighbours.
    for (int64_t i = -40000; i <= 40000; ++i) {
        const double tie = (double(i) + 0.5) / 10000.0;
        check(tie);
        check(std::nextafter(tie, 1e9));
        check(std::nextafter(tie, -1e9));
        // Thirty-seconds are stored exactly, so odd i gives true ties: 1/32 is 0.03125 and becomes
        // 0.0312, 3/32 is 0.09375 and becomes 0.0938.
        check(double(i) / 32.0);
        check(double(i) / 4096.0 + 0.00005);
    }
    // Floats over the whole range (as the float nodes hold them), then doubles of every size.
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 4093)
        check(double(std::bit_cast<float>(uint32_t(bits))));
    // The fixed start value and unsigned wrap-around give the same sequence on each run, so a
    // failure can be repeated.
    uint64_t x = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 300000; ++i) {
        x = x * 6364136223846793005u + 1442695040888963407u;
        const int shift = int(x >> 58);
        check(std::bit_cast<double>(x >> shift | (x & (uint64_t(1) << 63))));
        // The upper 53 bits fit a double exactly and ldexp just moves the exponent, so sizes run
        // from about 9e15 down to below 1e-7 with full mantissas.
        check(std::ldexp(double(x >> 11), -int(x % 80)));
    }
    // 2147483647.5 passes the range test but isn't whole, and -2147483648.5 falls outside it, so
    // both take four places.
    for (double v : {0.0, -0.0, 0.00005, -0.00005, 0.00015, 1e-300, -1e-320, 2147483647.5, -2147483648.5,
                     9.2e14 + 0.25, 1.8e15 + 0.5, 4.5e15 + 0.5, HUGE_VAL, -HUGE_VAL, double(NAN)})
        check(v);
    EXPECT_GT(checked, 1000000u);
    char small[8];
    FormatScriptReal(small, sizeof small, 2.5);
    EXPECT_STREQ(small, "2.5000");
    // 2.5000 needs six characters and a terminator, so eight bytes hold it and four don't. With
    // size 0 there is no room even for the terminator.
    FormatScriptReal(small, 4, 2.5);
    EXPECT_STREQ(small, "");  // does not fit: nothing
    EXPECT_EQ(FormatScriptReal(small, 0, 2.5), 0);
}

TEST(ScriptToken, ConversionsFollowTheCLibraryRules)
{
    // Beyond the 32-bit range a number is held at its end (and reported), never wrapped.
    static std::vector<std::string> repaired;
    // The list is static so that the hook, a lambda without captures, can reach it. It outlives
    // the test, so it is emptied in case the test runs again.
    repaired.clear();
    auto* const previousHook = NumberRepairedHook;
    NumberRepairedHook = [](const char* text, double) { repaired.emplace_back(text); };
    // 4294967297 is 2^32 + 1 and would wrap to 1; here it is held at INT32_MAX. The two exact
    // limits are in range and must not show up in the repaired list.
    const struct {
        const char* text;
        int32_t value;
    } ints[] = {{"12", 12}, {"  -7x", -7}, {"+5", 5}, {"abc", 0}, {"", 0}, {"1.9", 1}, {"--5", 0},
                {"4294967297", INT32_MAX}, {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN},
                {"2147483647", INT32_MAX}, {"99999999999999999999", INT32_MAX},
                {"340282366920938463463374607431768211456", INT32_MAX}};
    for (const auto& c : ints)
        EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
    EXPECT_EQ(repaired, (std::vector<std::string>{"4294967297", "-2147483649", "99999999999999999999",
                                                  "340282366920938463463374607431768211456"}));
    const struct {
        const char* text;
        double value;
    } reals[] = {{"2.5", 2.5}, {"-0.25", -0.25}, {"1e3", 1000.0}, {" +4", 4.0}, {".5", 0.5},
                 {"1.2.3", 1.2}, {"--5", 0.0}, {"-", 0.0}, {".", 0.0}, {"5%", 5.0}, {"0x10", 16.0},
                 {"1e-400", 0.0}};
    for (const auto& c : reals)
        EXPECT_DOUBLE_EQ(TextToReal(c.text), c.value) << c.text;
    // Nothing a file gives turns into not-a-number or an infinity: each is read as 0 and reported.
    repaired.clear();
    // 4e38 is finite as a double but beyond the largest float, about 3.4e38, and is refused like
    // an infinity; 3e38 below is still accepted.
    for (const char* text : {"1e999", "-1e999", "nan", "-nan", "inf", "-Infinity", "NAN(1)", "4e38"})
        EXPECT_EQ(TextToReal(text), 0.0) << text;
    EXPECT_EQ(repaired.size(), 8u);
    EXPECT_DOUBLE_EQ(TextToReal("3e38"), 3e38);
    NumberRepairedHook = previousHook;
}

}  // namespace
