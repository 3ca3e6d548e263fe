/*
 * Checks FormatText, which prints like printf but tests each conversion against the type of its
 * argument. Conversions that fit are printed; the others are copied as they stand and counted in
 * the return value. The Fmt helper keeps both the text and that count, and the last test calls
 * FormatText directly with tiny buffers.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Returned by value so a test can use Fmt(...).buf in one expression: the temporary lives until
// the comparison is done.
struct Out {
    char buf[128];
    int bad;
};

template <class... A>
Out Fmt(const char* format, const A&... args)
{
    Out o;
    // The filler makes a missing terminator show up as trailing Z characters.
    std::memset(o.buf, 'Z', sizeof o.buf);
    o.bad = FormatText(o.buf, sizeof o.buf, format, args...);
    return o;
}

TEST(FormatText, MatchingConversionsPrintLikePrintf)
{
    EXPECT_STREQ(Fmt("%d-%02d-%02d", 1936, 3, 7).buf, "1936-03-07");
    EXPECT_STREQ(Fmt("%-5s|%5.2f|%x|%X|%c|%u", "ab", 3.14159, 255, 255u, 'Q', 7u).buf, "ab   | 3.14|ff|FF|Q|7");
    // 12.25 is exact in binary, so the tie rounds to the even digit and gives 12.2.
    EXPECT_STREQ(Fmt("%+.1f%% %e", 12.25f, 1.0).buf, "+12.2% 1.000000e+00");
    // The length modifiers narrow the value: 70000 becomes 70000 - 65536 = 4464 and 257 becomes 1.
    EXPECT_STREQ(Fmt("%hd %hhu %ld %lld", 70000, 257, -5L, 1LL << 40).buf, "4464 1 -5 1099511627776");
    EXPECT_STREQ(Fmt("%s and %s", std::string("std"), (const char*)nullptr).buf, "std and (null)");
    char arr[8] = "arr";
    EXPECT_STREQ(Fmt("[%s]", arr).buf, "[arr]");
    EXPECT_STREQ(Fmt("%*d|%-*d|%.*s", 4, 7, 3, 1, 2, "xyz").buf, "   7|1  |xy");
    // A negative '*' width means left-justified, so -4 pads on the right to four columns.
    EXPECT_STREQ(Fmt("%*d", -4, 7).buf, "7   ");
    EXPECT_STREQ(Fmt("no conversions").buf, "no conversions");
    EXPECT_EQ(Fmt("%d %s %f", 1, "a", 2.0).bad, 0);
}

TEST(FormatText, MismatchesAreWrittenAsTheyStandAndCounted)
{
    struct Case {
        const char* format;
        Out out;
        const char* text;
        int bad;
    };
    // The first member only labels a failure; the format that is run is the one passed to Fmt.
    const Case cases[] = {
        {"%s!", Fmt("%s!", 5), "%s!", 1},                   // number for a text
        {"%d", Fmt("%d", "text"), "%d", 1},                 // text for a number
        {"%f", Fmt("%f", 3), "%f", 1},                      // integer for a real
        {"%d %d", Fmt("%d %d", 1), "1 %d", 1},              // missing argument
        {"%n", Fmt("%n", 1), "%n", 1},                      // never writes through a pointer
        {"%1$d", Fmt("%1$d", 1), "%1$d", 1},                // positional form
        {"%q %d", Fmt("%q %d", 4), "%q 4", 1},              // unknown conversion takes no argument
        {"%s %d", Fmt("%s %d", 1, 2), "%s 2", 1},           // mismatch still takes its argument
        {"%*d", Fmt("%*d", "w", 2), "%*d", 1},              // '*' needs an integer
        {"%99999d", Fmt("%99999d", 1), "%99999d", 1},       // absurd width
        {"%.3c", Fmt("%.3c", 'a'), "%.3c", 1},
        {"end %", Fmt("end %"), "end %", 1},
        {"%d %s %f", Fmt("%d %s %f"), "%d %s %f", 3},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.out.buf, c.text) << c.format;
        EXPECT_EQ(c.out.bad, c.bad) << c.format;
    }
}

TEST(FormatText, OutputIsBoundedAndTerminated)
{
    char small[6];
    std::memset(small, 'Z', sizeof small);
    // Cut output is not a mismatch, so the count stays 0.
    EXPECT_EQ(FormatText(small, sizeof small, "%s-%d", "abcdef", 12), 0);
    EXPECT_STREQ(small, "abcde");
    std::memset(small, 'Z', sizeof small);
    // Of the padding for width 1000, only two spaces fit between "abc" and the terminator.
    EXPECT_EQ(FormatText(small, sizeof small, "abc%1000d", 1), 0);
    EXPECT_STREQ(small, "abc  ");
    std::memset(small, 'Z', sizeof small);
    FormatText(small, sizeof small, "%zz long literal");
    EXPECT_STREQ(small, "%zz l");
    char one = 'Z';
    FormatText(&one, 1, "%d", 5);
    EXPECT_EQ(one, '\0');
    // With size 0 not even the terminator may be written, while size 1 leaves room for just that.
    char none = 'Z';
    FormatText(&none, 0, "%d", 5);
    EXPECT_EQ(none, 'Z');
}

}  // namespace
