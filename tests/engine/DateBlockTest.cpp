/*
 * These tests feed short script texts to the date reader and check the fields it sets, its return
 * code and the errors it counts. ReadInto opens a text, steps over the opening statement and hands
 * the reader to the date, which takes over just inside the brace. The validation switch and the
 * error count are globals shared with the reading code, so tests that change the switch set it
 * back to true. The last test goes the other way, writing a date to a file and reading it back.
 */
#include <memory>
#include <string>

#include "core/ScriptFixture.h"
#include "core/ScriptNode.h"
#include "core/GameDate.h"
#include "scenario/ScriptHelpers.h"
#include "scenario/ScriptWriter.h"

namespace {
using Reader = std::unique_ptr<CStatementReader>;

class DateBlock : public qvtest::ScriptTest {
protected:
    /** Reads "date = { <body> }" into the date; the reader's result. */
    int32_t ReadInto(CGameDate& date, const std::string& body)
    {
        // The trailing statement gives a test something to find after the block, which shows
        // whether the closing brace was consumed.
        reader.reset(OpenReader("date = { " + body + " }\nnext = 1\n", "dates.txt"));
        EXPECT_EQ(reader->ReadStatement(), 1);
        EXPECT_EQ(reader->rhs.kind, kTokenOpenBrace);
        return date.Read(*reader);
    }
    // Kept in the fixture so that a test can go on reading after ReadInto returns.
    Reader reader;
};

// Hour, day, month, year; months count from 0, so 6 is july. All four values differ, so a value
// stored in the wrong field shows up.
const CGameDate kBefore(4, 10, 6, 1939);

bool Same(const CGameDate& a, const CGameDate& b)
{
    return a.hour == b.hour && a.day == b.day && a.month == b.month && a.year == b.year;
}
}  // namespace

TEST_F(DateBlock, EmptyBlockKeepsTheDateAndConsumesTheBrace)
{
    CGameDate date = kBefore;
    EXPECT_EQ(ReadInto(date, ""), 0);
    EXPECT_TRUE(Same(date, kBefore));
    ASSERT_EQ(reader->ReadStatement(), 1);  // the reader stands after the block
    EXPECT_STREQ(reader->lhs.text, "next");
}

TEST_F(DateBlock, ValuesAreClampedAndReportedUnderValidation)
{
    // The four numbers are the whole date expected afterwards, including the fields the body does
    // not mention.
    struct Case {
        const char* body;
        int hour, day, month, year;
        bool reported;
    };
    // 70000 cut to 16 bits would give 4464, so 32767 proves the clamp comes before the narrowing.
    // In the last row the second day replaces the first.
    const Case cases[] = {
        {"month = march", 4, 10, 2, 1939, false},
        {"month = 2", 4, 10, 2, 1939, false},
        {"month = 12", 4, 10, 11, 1939, true},
        {"month = -3", 4, 10, 0, 1939, true},
        {"month = \"5\"", 4, 10, 5, 1939, true},  // a text still counts by its digits
        {"day = 30", 4, 29, 6, 1939, true},
        {"day = -1", 4, 0, 6, 1939, true},
        {"day = 7.9", 4, 7, 6, 1939, false},
        {"day = \"5\"", 4, 10, 6, 1939, true},  // a text leaves the day alone
        {"hour = 24", 23, 10, 6, 1939, true},
        {"hour = \"2\"", 4, 10, 6, 1939, true},
        {"year = abc", 4, 10, 6, 1939, false},
        {"year = 70000", 4, 10, 6, 32767, true},  // clamped to the calendar, not wrapped
        {"year = -1", 4, 10, 6, 0, true},
        {"year = 32767", 4, 10, 6, 32767, false},
        {"day = 3 day = 5 hour = 1 year = 1944", 1, 5, 6, 1944, false},
    };
    // Validation changes only whether an error is counted; the resulting date must be the same in
    // both modes.
    for (bool validation : {true, false}) {
        for (const Case& c : cases) {
            ValidationSwitch = validation;
            ExternalErrorCount = 0;
            CGameDate date = kBefore;
            EXPECT_EQ(ReadInto(date, c.body), 0) << c.body;
            EXPECT_TRUE(Same(date, CGameDate(int8_t(c.hour), int8_t(c.day), int8_t(c.month), int16_t(c.year))))
                << c.body << " gave " << int(date.hour) << " " << int(date.day) << " " << int(date.month) << " "
                << date.year;
            EXPECT_EQ(ExternalErrorCount, validation && c.reported ? 1 : 0) << c.body;
        }
    }
    // The last pass leaves the switch false.
    ValidationSwitch = true;
}

TEST_F(DateBlock, MessagesNameTheValueFileAndLine)
{
    CGameDate date;
    reader.reset(OpenReader("\n\ndate = { month = 13 day = 31 hour = x }\n", "d.txt"));
    ASSERT_EQ(reader->ReadStatement(), 1);
    EXPECT_EQ(date.Read(*reader), 0);
    const auto lines = DebugLines();
    // Stops the test here on a mismatch, because the checks below index the list.
    ASSERT_EQ(lines.size(), 3u);
    // The text is compared character by character, so a change to the reader's wording or spelling
    // must be repeated here.
    EXPECT_EQ(lines[0], "\tERROR : Incorrect value [13] for Month (month name or number 0-11 are accepted) in "
                        "'d.txt', line 3.");
    EXPECT_EQ(lines[1], "\tERROR : Incorrect value [31] for Day (a game month has 30 days, strating from 0, i.e. "
                        "numbers from 0-29 are accepted) in 'd.txt', line 3.");
    EXPECT_EQ(lines[2], "\tERROR : Incorrect value [x] for Hour (a game day has 24 hous, strating from 0, i.e. "
                        "numbers from 0-23 are accepted) in 'd.txt', line 3.");
}

TEST_F(DateBlock, UnexpectedKeyStopsTheBlock)
{
    CGameDate date = kBefore;
    EXPECT_EQ(ReadInto(date, "minute = 5 day = 2"), -2);
    EXPECT_EQ(date.day, kBefore.day);  // the rest of the block is left unread
    EXPECT_EQ(ExternalErrorCount, 1);
    // Without validation the same key ends the process with code 1, so the read runs in a child
    // process that inherits this setting.
    ValidationSwitch = false;
    EXPECT_EXIT(
        {
            CGameDate other;
            ReadInto(other, "minute = 5");
        },
        ::testing::ExitedWithCode(1), "");
    ValidationSwitch = true;
}

TEST_F(DateBlock, EndOfFileInsideTheBlockStops)
{
    CGameDate date = kBefore;
    reader.reset(OpenReader("date = { day = 3", "cut.txt"));
    ASSERT_EQ(reader->ReadStatement(), 1);
    // A missing brace gives -1, unlike the -2 of an unexpected key, and values read before the end
    // stay in the date.
    EXPECT_EQ(date.Read(*reader), -1);
    EXPECT_EQ(date.day, 3);
}

TEST_F(DateBlock, WrittenDateReadsBack)
{
    const CGameDate written(5, 0, 11, 1941);
    {
        // The inner scope destroys the writer before the file is read.
        CStatementReader writer("out.txt", "w");
        CScriptNode* tree = new CPairNode(QV_KW("startdate"), written.Write());
        EXPECT_EQ(PrintNodeTree(writer, tree), 0);
        delete tree;
    }
    const std::string text = qvtest::ReadFile("out.txt");
    const size_t y = text.find("year = 1941"), m = text.find("month = december"), d = text.find("day = 0"),
                 h = text.find("hour = 5");
    ASSERT_NE(y, std::string::npos) << text;
    ASSERT_NE(m, std::string::npos) << text;
    ASSERT_NE(d, std::string::npos) << text;
    ASSERT_NE(h, std::string::npos) << text;
    EXPECT_TRUE(y < m && m < d && d < h) << text;

    reader.reset(new CStatementReader("out.txt", "r"));
    ASSERT_EQ(reader->ReadStatement(), 1);
    // Starts with values that differ from the written date in every field, so a field left unread
    // fails the comparison.
    CGameDate back(9, 9, 9, 9);
    EXPECT_EQ(back.Read(*reader), 0);
    EXPECT_TRUE(Same(back, written));
    EXPECT_EQ(ExternalErrorCount, 0);

    // A month the reader never makes is written as january.
    CGameDate odd(0, 0, 0, 1940);
    // Set directly on the field, beyond the 0-11 that reading a month produces.
    odd.month = 14;
    CBlockNode* block = odd.Write();
    {
        CStatementReader writer("odd.txt", "w");
        CScriptNode* tree = new CPairNode(QV_KW("startdate"), block);
        EXPECT_EQ(PrintNodeTree(writer, tree), 0);
        delete tree;
    }
    EXPECT_NE(qvtest::ReadFile("odd.txt").find("month = january"), std::string::npos);
}
