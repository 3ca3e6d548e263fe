/*
 * Feeds short script texts to CStatementReader and to the readers of lists, dates, ids and points
 * built on it, then checks result codes, stored values and exact log lines. A text goes through
 * OpenReader, ReadStatement splits it into lhs, equals and rhs, and a block reader takes over once
 * rhs is an opening brace. ReadStatement gives 1 for a statement, 0 at a closing brace, -1 at the
 * end of input and -2 for a missing equals sign. ValidationSwitch, ErrorDialogSwitch and
 * ExternalErrorCount are shared with the code under test, and log lines pile up through a test, so
 * the order of the checks matters.
 */
#include "core/StatementReader.h"

#include <memory>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "core/Point.h"
#include "country/CountryTags.h"
#include "core/GameDate.h"

namespace {

using qvtest::ReadFile;
using Reader = std::unique_ptr<CStatementReader>;

// Copies the list from head to tail, so that one comparison covers its length, order and repeated
// values.
template <typename T>
std::vector<T> Values(const CLinkedList<T>& list)
{
    std::vector<T> out;
    for (auto* n = list.head; n; n = n->next)
        out.push_back(n->value);
    return out;
}

class StatementReader : public qvtest::ScriptTest {
protected:
    /** Reads the first statement, which must open a block, and leaves the reader in it. */
    Reader Block(const std::string& text)
    {
        // The checks here are EXPECT ones because a fatal ASSERT returns without a value, which a
        // function returning a Reader cannot do. The block's name stays in lhs, and the list
        // readers' messages quote it.
        Reader r(OpenReader(text));
        EXPECT_EQ(r->ReadStatement(), 1);
        EXPECT_EQ(r->rhs.kind, kTokenOpenBrace);
        return r;
    }
};

TEST_F(StatementReader, Results)
{
    Reader r(OpenReader("a = { }\nb = 2\n"));
    EXPECT_EQ(r->ReadStatement(), 1);
    EXPECT_STREQ(r->lhs.text, "a");
    EXPECT_EQ(r->equals.kind, kTokenEquals);
    EXPECT_EQ(r->rhs.kind, kTokenOpenBrace);
    EXPECT_EQ(r->ReadStatement(), 0);
    EXPECT_EQ(r->ReadStatement(), 0);  // the brace stays for the caller
    EXPECT_TRUE(r->Next());
    EXPECT_EQ(r->ReadStatement(), 1);
    EXPECT_STREQ(r->rhs.text, "2");
    EXPECT_EQ(r->ReadStatement(), -1);
    EXPECT_EQ(r->ReadStatement(), -1);

    // Input that ends before the value counts as the end, not as a fault, and so does a reader
    // without a file.
    Reader cut(OpenReader("a =\n"));
    EXPECT_EQ(cut->ReadStatement(), -1);
    CStatementReader fileless;
    EXPECT_EQ(fileless.ReadStatement(), -1);
}

TEST_F(StatementReader, MissingEqualsIsReportedAndReadingResumes)
{
    Reader r(OpenReader("lone\na = 1\n"));
    EXPECT_EQ(r->ReadStatement(), -2);
    EXPECT_EQ(r->ReadStatement(), -2);  // resumes at the equals sign
    EXPECT_EQ(r->ReadStatement(), -1);
    EXPECT_EQ(ExternalErrorCount, 2);
    std::vector<std::string> lines = DebugLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\tERROR : (Missing = in statement.) 'lone a ' Line = 2 file = test.txt");
    EXPECT_EQ(lines[1], "\tERROR : (Missing = in statement.) '= 1 ' Line = 2 file = test.txt");
}

TEST_F(StatementReader, AFaultThatEndsItsLineIsReportedOnThatLine)
{
    struct Case {
        const char* text;  // the faulty statement is the last of line 5
        const char* report;
    };
    // The reported line must stay 5 although a line break follows the value at once, whether more
    // text comes after it or the input ends. The third case also shows that a quoted value is
    // reported without its quotes.
    const Case cases[] = {
        {"# events\nevent = {\n\tid = 1\n}\ncolour = red\nevent = { id = 2 }\n",
         "'colour = red' Line = 5 file = test.txt"},
        {"name = \"World\"\nheader = {\n\tstartyear = 1936\n}\nweather = rainy\n",
         "'weather = rainy' Line = 5 file = test.txt"},
        {"a = 1\nb = 2\nc = 3\nd = 4\ne = \"quoted\"\n", "'e = quoted' Line = 5 file = test.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reader r(OpenReader(c.text));
        for (int32_t result = r->ReadStatement(); result != -1; result = r->ReadStatement()) {
            if (result == 0) {
                r->Next();
                continue;
            }
            if (r->rhs.kind == kTokenOpenBrace || r->MessageLine() < 5)
                continue;
            r->ReportError("Unknown statement.");
            break;
        }
        const std::vector<std::string> lines = DebugLines();
        ASSERT_FALSE(lines.empty());
        // The log still holds the reports of the earlier cases, so just the last line belongs to
        // this one.
        EXPECT_NE(lines.back().find(c.report), std::string::npos) << lines.back();
    }
}

TEST_F(StatementReader, ReportErrorShowsTheDialogWhenAsked)
{
    Reader r(OpenReader("k = v\n"));
    ASSERT_EQ(r->ReadStatement(), 1);
    // The switch is global, so it is on for this one report and turned off before any check can
    // leave the test.
    ErrorDialogSwitch = true;
    r->ReportError("Unknown statement.");
    ErrorDialogSwitch = false;
    std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0].text.find("ERROR : (Unknown statement.) 'k = v' Line = 1 file = test.txt"), std::string::npos);
    EXPECT_EQ(ExternalErrorCount, 1);
    // A report longer than the buffer is cut, never overrun.
    std::string huge(5000, 'd');
    r->ReportError(huge.c_str());
    // The cut text fills the buffer up to the place of its terminating zero.
    EXPECT_EQ(std::string(ReportBuffer).size(), size_t(kReportBufferSize - 1));
}

TEST_F(StatementReader, ReportErrorWithoutValidationEndsTheProcessWithFailure)
{
    // In this style the child process runs the test again from its start up to the tested
    // statement, so the lines before each EXPECT_EXIT are executed there as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Reader r(OpenReader("k = v\n"));
    ASSERT_EQ(r->ReadStatement(), 1);
    // With validation off a report ends the process with code 1. That happens in the child, so the
    // test itself goes on and has to turn the switch back on at the end.
    ValidationSwitch = false;
    EXPECT_EXIT(r->ReportError("Unknown statement."), ::testing::ExitedWithCode(1), "");
    // Here ReadStatement makes the report itself, for the missing equals sign, and ends the
    // process the same way.
    EXPECT_EXIT(
        {
            Reader m(OpenReader("lone\na = 1\n", "m.txt"));
            m->ReadStatement();
        },
        ::testing::ExitedWithCode(1), "");
    ValidationSwitch = true;
}

TEST_F(StatementReader, IntListsDropDuplicates)
{
    // The comma is skipped, the second 5 is logged and dropped, and the word x is passed over
    // without a report. In the 'movement' list the repeated 5 is dropped too, but nothing is
    // logged, so the log stays at one line.
    Reader r = Block("list = { 5, 7 5 x }\nmovement = { 5 5 }\n");
    CLinkedList<int32_t> list;
    EXPECT_EQ(r->ReadIntList(list), 0);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{5, 7}));
    ASSERT_EQ(r->ReadStatement(), 1);
    CLinkedList<int32_t> moves;
    EXPECT_EQ(r->ReadIntList(moves), 0);
    EXPECT_EQ(Values(moves), (std::vector<int32_t>{5}));
    std::vector<std::string> lines = DebugLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\tERROR : Duplicated value (5) [int] in 'list' list in test.txt, line 1.");
    EXPECT_EQ(ExternalErrorCount, 1);

    // Values are cut to 16 bits before they are compared: 70000 - 65536 = 4464, so the 4464 that
    // follows is a duplicate.
    Reader s = Block("s = { 70000 4464 1 }\n");
    CLinkedList<uint16_t> shorts;
    EXPECT_EQ(s->ReadShortList(shorts), 0);
    EXPECT_EQ(Values(shorts), (std::vector<uint16_t>{4464, 1}));
    EXPECT_EQ(DebugLines().back(), "\tERROR : Duplicated value (4464) [short] in 's' list in test.txt, line 1.");

    // A list cut off by the end of input returns -1 and keeps the values read so far.
    Reader open = Block("list = { 1 2");
    CLinkedList<int32_t> partial;
    EXPECT_EQ(open->ReadIntList(partial), -1);
    EXPECT_EQ(Values(partial), (std::vector<int32_t>{1, 2}));
}

TEST_F(StatementReader, ArraysTakeTheCallersCapacity)
{
    Reader r = Block("a = { 1,2 , 3 4 }\nf = { 0.5 1 2 }\nb = {1 2 3 4}\n");
    // The last element lies past the capacity of 3 passed below; its -99 shows that the fourth
    // value is reported but not written.
    int32_t values[4] = {0, 0, 0, -99};
    int32_t stored = 0;
    EXPECT_EQ(r->ReadIntArray(values, 3, &stored), 0);
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(values[3], -99);
    EXPECT_EQ(DebugLines().size(), 1u);
    EXPECT_EQ(DebugLines()[0], "\tERROR : More than 3 values in 'a' list in test.txt, line 1.");

    ASSERT_EQ(r->ReadStatement(), 1);
    float reals[3] = {};
    EXPECT_EQ(r->ReadFloatList(reals, 3, &stored), 0);
    EXPECT_EQ(stored, 3);
    EXPECT_FLOAT_EQ(reals[0], 0.5f);
    EXPECT_FLOAT_EQ(reals[2], 2.0f);

    ValidationSwitch = false;  // extra values are dropped silently then
    ASSERT_EQ(r->ReadStatement(), 1);
    int32_t same[4] = {};
    EXPECT_EQ(r->ReadIntArray(same, 4), 0);
    EXPECT_EQ(same[3], 4);  // commas and blanks read the same
    EXPECT_EQ(DebugLines().size(), 1u);

    // CollectFloatList skips the word as ReadIntList does, but keeps repeated values.
    Reader c = Block("c = { 1.5 1.5 x -2 }\n");
    CLinkedList<float> floats;
    EXPECT_EQ(c->CollectFloatList(floats), 0);
    EXPECT_EQ(Values(floats), (std::vector<float>{1.5f, 1.5f, -2.0f}));
}

TEST_F(StatementReader, TagLists)
{
    // Tags match in either case, so "eng" gives 1. XYZ is logged and left out, while the second
    // GER is logged and still stored, unlike a repeated number in ReadIntList. The entries 12 and
    // yes add neither a value nor a log line.
    Reader r = Block("allies = { GER eng XYZ GER 12 yes }\n");
    CLinkedList<uint32_t> ids;
    EXPECT_EQ(r->ReadTagList(ids), 0);
    EXPECT_EQ(Values(ids), (std::vector<uint32_t>{3, 1, 3}));
    std::vector<std::string> lines = DebugLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\tERROR : Invalid country TAG (XYZ) in 'allies' list in test.txt, line 1.");
    EXPECT_EQ(lines[1], "\tERROR : Duplicated country TAG (GER) in 'allies' list in test.txt, line 1.");

    // Turning validation off silences the duplicate report alone: QQQ adds the third line, the
    // second GER none.
    ValidationSwitch = false;
    Reader off = Block("allies = { QQQ GER GER }\n");
    CLinkedList<uint32_t> more;
    EXPECT_EQ(off->ReadTagList(more), 0);
    EXPECT_EQ(DebugLines().size(), 3u);  // the invalid tag is logged anyway
    EXPECT_EQ(ExternalErrorCount, 3);
}

TEST_F(StatementReader, IdLists)
{
    // Repeated ids are all kept. Each repeat is logged with the count so far, so three equal ids
    // give two lines, and the id type passed in decides how the message names them.
    Reader r = Block("events = { 3 3, 3 }\n");
    CLinkedList<CObjectId> ids;
    EXPECT_EQ(r->ReadIdList(7, ids), 0);
    EXPECT_EQ(Values(ids), (std::vector<CObjectId>(3, CObjectId(7, 3))));
    std::vector<std::string> lines = DebugLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\tERROR : Event ID (3) found 2 times in 'events' list in test.txt, line 1!");
    EXPECT_EQ(lines[1], "\tERROR : Event ID (3) found 3 times in 'events' list in test.txt, line 1!");

    // The repeated 0 in this list is not reported, so the log still has its two earlier lines.
    Reader slots = Block("team_slots = { 0 0 }\nx = { 4 4 }\n");
    CLinkedList<CObjectId> teams;
    EXPECT_EQ(slots->ReadIdList(10, teams), 0);
    EXPECT_EQ(DebugLines().size(), 2u);
    ASSERT_EQ(slots->ReadStatement(), 1);
    CLinkedList<CObjectId> provinces;
    EXPECT_EQ(slots->ReadIdList(4, provinces), 0);
    EXPECT_EQ(DebugLines().back(), "\tERROR : Rrovince ID (4) found 2 times in 'x' list in test.txt, line 2!");

    Reader word = Block("l = { 1 abc }\n");
    CLinkedList<CObjectId> some;
    // An entry that is not a plain number stops the list with -2 and stays unread, so the caller
    // can still look at it; the ids before it are kept.
    EXPECT_EQ(word->ReadIdList(17, some), -2);
    EXPECT_STREQ(word->Peek().text, "abc");
    EXPECT_EQ(some.GetCount(), 1);

    // The entry that ends the list early is logged with its file and line; the end of input is not
    // an entry.
    EXPECT_EQ(DebugLines().back(),
              "\tERROR : Invalid entry (abc) in 'l' list in test.txt, line 1; the rest of the list is not read.");
    Reader quoted = Block("ids = { 1 2 3 \"x\" 5 }\n");
    EXPECT_EQ(quoted->ReadIdList(7, some), -2);
    EXPECT_EQ(DebugLines().back(),
              "\tERROR : Invalid entry (x) in 'ids' list in test.txt, line 1; the rest of the list is not read.");
    // A negative number ends the list just as a word does, and the line reported is that of the
    // entry, not of the list's start.
    Reader negative = Block("l = {\n 2\n -4 }\n");
    EXPECT_EQ(negative->ReadIdList(17, some), -2);
    EXPECT_EQ(DebugLines().back(),
              "\tERROR : Invalid entry (-4) in 'l' list in test.txt, line 3; the rest of the list is not read.");
    // An unclosed list also returns -2 here, where ReadIntList gives -1, so the unchanged log size
    // is what tells it from a bad entry.
    const size_t logged = DebugLines().size();
    Reader ended = Block("l = { 1");
    CLinkedList<CObjectId> cut;
    EXPECT_EQ(ended->ReadIdList(17, cut), -2);
    EXPECT_EQ(DebugLines().size(), logged) << DebugLines().back();
    Reader empty = Block("l = { }");
    EXPECT_EQ(empty->ReadIdList(17, some), 0);
}

TEST_F(StatementReader, DatedIdLists)
{
    // An entry is a run of date fields, a closing brace and then the id; the brace that opens the
    // list also opens the first entry. The second entry names just a day and takes year and month
    // from the first. Months count from 0, so march is 2. The last brace closes the list, which
    // leaves the reader at "next".
    Reader r = Block("l = { year = 1936 month = march } 5, day = 3 } 6 }\nnext = 1\n");
    CLinkedList<CDatedObjectId> list;
    EXPECT_EQ(r->ReadDatedIdList(6, list), 0);
    std::vector<CDatedObjectId> v = Values(list);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].date.year, 1936);
    EXPECT_EQ(v[0].date.month, 2);
    EXPECT_EQ(v[0].date.day, 0);
    EXPECT_EQ(v[0].id, CObjectId(6, 5));
    EXPECT_EQ(v[1].date.month, 2);  // kept from the entry before
    EXPECT_EQ(v[1].date.day, 3);
    EXPECT_EQ(v[1].id, CObjectId(6, 6));
    EXPECT_EQ(r->ReadStatement(), 1);
    EXPECT_STREQ(r->lhs.text, "next");

    Reader bad = Block("l = { year = 1936 } word }\n");
    EXPECT_EQ(bad->ReadDatedIdList(6, list), -2);
    EXPECT_EQ(DebugLines().back(),
              "\tERROR : Invalid entry (word) in 'l' list in test.txt, line 1; the rest of the list is not read.");
}

TEST_F(StatementReader, DateBlocks)
{
    Reader r = Block("d = { year = 1940 month = 4 day = 40 hour = -3 }\ne = { day = 2 }\nf = { week = 1 }\n");
    // The starting values differ from those in the blocks, so a field that was not written would
    // show.
    CGameDate date(7, 7, 7, 1900);
    EXPECT_EQ(date.Read(*r), 0);
    EXPECT_EQ(date.year, 1940);
    EXPECT_EQ(date.month, 4);
    // Days count from 0 and end at 29, so 40 becomes 29, and the hour -3 becomes 0. Clamping does
    // not fail the read.
    EXPECT_EQ(date.day, 29);
    EXPECT_EQ(date.hour, 0);
    EXPECT_EQ(DebugLines().size(), 2u);  // two clamped values, reported under validation
    ASSERT_EQ(r->ReadStatement(), 1);
    EXPECT_EQ(date.Read(*r), 0);
    EXPECT_EQ(date.day, 2);
    EXPECT_EQ(date.year, 1940);  // fields the block leaves out keep their values
    ASSERT_EQ(r->ReadStatement(), 1);
    // A field the date does not know fails the read with -2, and the report quotes the whole
    // statement.
    EXPECT_EQ(date.Read(*r), -2);
    EXPECT_NE(DebugLines().back().find("(Date : Unexpected field) 'week = 1'"), std::string::npos);
    Reader open = Block("d = { year = 1940");
    EXPECT_EQ(date.Read(*open), -1);
}

TEST_F(StatementReader, ObjectIds)
{
    // The preset shows that fields missing from the block keep their values, and the failing cases
    // show that a type read before the failure stays stored. An id of -1 wraps to 0xFFFFFFFF. Type
    // 32760 is the last one accepted quietly; from 32761 on a dialog appears, yet the type is
    // stored and the result is still 0.
    const struct {
        const char* block;
        CObjectId preset;
        int32_t result;
        CObjectId id;
        bool dialog;
    } cases[] = {
        {"{ type = 4 id = 12 }", {0, 0}, 0, {4, 12}, false},
        {"{ id = 12 }", {6, 0}, 0, {6, 12}, false},
        {"{ id = -1 }", {0, 0}, 0, {0, 0xFFFFFFFFu}, false},
        {"{ type = 32760 }", {0, 0}, 0, {32760, 0}, false},
        {"{ type = 32761 }", {0, 0}, 0, {32761, 0}, true},
        {"{ type = 65535 id = -1 }", {0, 0}, 0, {0xFFFF, 0xFFFFFFFFu}, true},
        {"{ type = 2 province = 1 }", {0, 0}, -2, {2, 0}, false},
        {"{ type = 4", {0, 0}, -1, {4, 0}, false},
        {"{ }", {3, 9}, 0, {3, 9}, false},
    };
    for (const auto& c : cases) {
        detail::ResetLogState();  // every case may show its dialog
        Reader r = Block(std::string("x = ") + c.block);
        CObjectId id = c.preset;
        EXPECT_EQ(ReadObjectId(id, *r), c.result) << c.block;
        EXPECT_EQ(id, c.id) << c.block;
        // Taking the messages also empties the store, so a dialog from one case is not counted for
        // the next.
        std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
        EXPECT_EQ(!shown.empty(), c.dialog) << c.block;
        if (c.dialog && !shown.empty()) {
            EXPECT_NE(shown[0].text.find("Illegal id-type"), std::string::npos);
        }
    }
}

TEST_F(StatementReader, Points)
{
    // The unknown field z is skipped without failing the read, unlike in a date or an object id.
    // In the unclosed block x is stored before the end of input gives -1.
    Reader r = Block("p = { x = 3 z = 9 y = -4 }\nq = { x = 1");
    CPoint p;
    EXPECT_EQ(p.Read(*r), 0);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -4);
    ASSERT_EQ(r->ReadStatement(), 1);
    EXPECT_EQ(p.Read(*r), -1);
    EXPECT_EQ(p.x, 1);
}

TEST_F(StatementReader, ScenarioLoops)
{
    // Known top-level blocks are taken whole; a stray closing brace is dropped.
    Reader head(OpenReader("eyr = { b = { c = 1 } }\nmap = { }\ninterface = { }\nf = 3\n"));
    // The nested block inside "eyr" must not end the skipping early, and "f = 3" has to be still
    // unread when the call returns.
    EXPECT_EQ(head->ReadScenarioHead(), 0);
    EXPECT_EQ(head->ReadStatement(), 1);
    EXPECT_STREQ(head->lhs.text, "f");
    Reader whole(OpenReader("eyr = { b = 1 }\n}\nmap = { }\n"));
    EXPECT_EQ(whole->ReadGameFile(), 0);
    EXPECT_EQ(whole->Peek().kind, kTokenEnd);
}

}  // namespace
