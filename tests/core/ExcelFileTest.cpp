/*
 * Feeds small CSV texts to CExcelFile and checks the fields, numbers and line counts that come
 * back. A semicolon or a line end closes a field, and the read calls form one forward stream that
 * runs across lines and returns false when no field is left. Rewind and CountLines go back to the
 * start, Reopen switches to another file, and ModFolder redirects the lookup, so the fixture
 * clears it after each test.
 */
#include "core/ExcelFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/StartupSettings.h"
#include "support/TempDir.h"

namespace {

using qvtest::WriteFile;

class ExcelFileTest : public qvtest::TempDirTest {
protected:
    void TearDown() override
    {
        ModFolder[0] = '\0';
        qvtest::TempDirTest::TearDown();
    }
};

// Reads text fields until the reader says no field is left.
std::vector<std::string> AllFields(const char* path)
{
    // ReadString takes its limit from the array type, so fields longer than 63 characters would be
    // cut here.
    CExcelFile t(path);
    std::vector<std::string> fields;
    char buf[64];
    while (t.ReadString(buf))
        fields.push_back(buf);
    return fields;
}

TEST_F(ExcelFileTest, FieldsRunAcrossLinesAndTheLastFieldIsNotDropped)
{
    struct Case {
        const char* bytes;
        std::vector<std::string> fields;
    };
    // The line end in "a;\n" closes an empty second field, while "a;" has no byte left that could
    // start one.
    const Case cases[] = {
        {"1;2;3\n4;5\n", {"1", "2", "3", "4", "5"}},
        {"1;2;3\n4;5", {"1", "2", "3", "4", "5"}},  // no final line end: still read
        {"a;;b\n", {"a", "", "b"}},
        {"a;\n", {"a", ""}},
        {"a;", {"a"}},  // nothing after the separator: no further field
        {"\n\nx", {"", "", "x"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        WriteFile("t.csv", c.bytes);
        EXPECT_EQ(AllFields("t.csv"), c.fields) << c.bytes;
    }
}

TEST_F(ExcelFileTest, NumbersConvertLikeTheCLibrary)
{
    // Conversion stops at the first character that does not fit: -12.5x gives -12 as an int and
    // -12.5 as a double. Empty text and "z" give 0 and still count as fields that were read.
    WriteFile("t.csv", "1;2;3\n-12.5x;-12.5x;;70000;  7 ;z\n9");
    CExcelFile t("t.csv");
    int32_t i = -1;
    int16_t s = -1;
    double d = -1;
    float f = -1;
    EXPECT_TRUE(t.ReadInt(&i) && i == 1);
    EXPECT_TRUE(t.ReadInt(&i) && i == 2);
    EXPECT_TRUE(t.ReadInt(&i) && i == 3);
    EXPECT_TRUE(t.ReadInt(&i));
    EXPECT_EQ(i, -12);
    EXPECT_TRUE(t.ReadDouble(&d));
    EXPECT_DOUBLE_EQ(d, -12.5);
    EXPECT_TRUE(t.ReadFloat(&f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_TRUE(t.ReadShort(&s));
    // 70000 does not fit 16 bits and wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(s, static_cast<int16_t>(70000));
    EXPECT_TRUE(t.ReadInt(&i) && i == 7);
    EXPECT_TRUE(t.ReadInt(&i) && i == 0);
    EXPECT_TRUE(t.ReadInt(&i) && i == 9);  // last field, no line end
    i = 55;
    EXPECT_FALSE(t.ReadInt(&i));
    EXPECT_EQ(i, 55);  // nothing stored at the end
}

TEST_F(ExcelFileTest, OverlongFieldsAreCutAndTheRestConsumed)
{
    std::string longNumber(1500, '1');
    WriteFile("t.csv", "abcdefghij;next\n" + longNumber + ";42\n");
    CExcelFile t("t.csv");
    // Room for four characters and the terminator. The unread "efghij" is dropped with its field,
    // so the next read starts at "next".
    char small[5];
    EXPECT_TRUE(t.ReadString(small));
    EXPECT_STREQ(small, "abcd");
    EXPECT_TRUE(t.ReadString(small));
    EXPECT_STREQ(small, "next");
    double d = 0;
    EXPECT_TRUE(t.ReadDouble(&d));
    EXPECT_EQ(d, 0.0);  // the first 999 ones, not a crash: beyond any field's range, read as 0
    int32_t i = 0;
    EXPECT_TRUE(t.ReadInt(&i));
    EXPECT_EQ(i, 42);
}

TEST_F(ExcelFileTest, SkipsAndLineCounts)
{
    WriteFile("t.csv", "\nh1;h2\na;b;c\n");
    CExcelFile t("t.csv");
    EXPECT_EQ(t.CountLines(), 3);
    EXPECT_TRUE(t.SkipLines(1));  // only the empty line
    char buf[16];
    EXPECT_TRUE(t.ReadString(buf));
    EXPECT_STREQ(buf, "h1");
    // SkipLines finishes the line it is in and counts that as one, so "h2" and its line end go and
    // reading resumes at "a".
    EXPECT_TRUE(t.SkipLines(1));  // rest of the header line
    EXPECT_TRUE(t.SkipFields(2));
    EXPECT_TRUE(t.ReadString(buf));
    EXPECT_STREQ(buf, "c");
    // The field "c" was closed by the line end and not by a semicolon.
    EXPECT_TRUE(t.FieldEndedLine());
    EXPECT_FALSE(t.SkipFields(1));
    EXPECT_FALSE(t.SkipLines(1));
    // A count of zero or less succeeds even at the end of the file, where a skip of 1 fails.
    EXPECT_TRUE(t.SkipLines(0));
    EXPECT_TRUE(t.SkipFields(-1));
    // CountLines leaves the reader at the first byte, so the next field is the empty first line
    // and not a continuation.
    EXPECT_EQ(t.CountLines(), 3);
    EXPECT_TRUE(t.ReadString(buf));  // back at the start
    EXPECT_STREQ(buf, "");

    struct Case {
        const char* bytes;
        int lines;
    };
    // A last line without a line end counts, but an empty file has no line at all.
    const Case cases[] = {{"a\nb\nc\n", 3}, {"a\nb\nc", 3}, {"", 0}, {"\n", 1}, {"\r\n", 1}};
    for (const Case& c : cases) {
        WriteFile("n.csv", c.bytes);
        CExcelFile n("n.csv");
        EXPECT_EQ(n.CountLines(), c.lines) << c.bytes;
    }
}

TEST_F(ExcelFileTest, CarriageReturnsBeforeLineEndsAreNotPartOfFields)
{
    WriteFile("t.csv", "a;b\r\nc\r\n");
    EXPECT_EQ(AllFields("t.csv"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ExcelFileTest, ModFolderCopyIsReadFirst)
{
    WriteFile("db/table.csv", "game\n");
    EXPECT_EQ(AllFields("db\\table.csv"), std::vector<std::string>{"game"});
    // The mod folder does not exist yet, so this read falls back to the game's copy. Once the mod
    // file is written, the same path gives the other content.
    std::strcpy(ModFolder, "mods/mine");
    EXPECT_EQ(AllFields("db\\table.csv"), std::vector<std::string>{"game"});  // no mod copy
    WriteFile("mods/mine/db/table.csv", "mod\n");
    EXPECT_EQ(AllFields("db\\table.csv"), std::vector<std::string>{"mod"});
}

TEST_F(ExcelFileTest, MissingFileReadsNothing)
{
    CExcelFile t("nowhere.csv");
    EXPECT_FALSE(t.IsOpen());
    int32_t i = 3;
    // A failed ReadString empties the buffer, whereas a failed ReadInt leaves its target alone.
    char buf[4] = "xyz";
    EXPECT_FALSE(t.ReadInt(&i));
    EXPECT_FALSE(t.ReadString(buf));
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(t.SkipLines(1));
    EXPECT_FALSE(t.Rewind());
    EXPECT_EQ(t.CountLines(), 0);
    WriteFile("later.csv", "5");
    // Reopen works on an object whose first open failed.
    t.Reopen("later.csv");
    EXPECT_TRUE(t.ReadInt(&i));
    EXPECT_EQ(i, 5);
}

// A file larger than the reader's blocks: fields and lines that straddle a block's end read whole,
// and a rewind after a partial read starts again at the first byte.
TEST_F(ExcelFileTest, FieldsAcrossBlockEndsAndRewindReadTheSameBytes)
{
    std::string bytes;
    std::vector<std::string> expected;
    // Field lengths run from 0 to 96, so they fit buf, and each seventh field ends a line. The
    // uneven lengths make block ends fall inside fields.
    for (int i = 0; bytes.size() < 300000; ++i) {
        const std::string field(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
        expected.push_back(field);
        bytes += field;
        bytes += i % 7 ? ';' : '\n';
    }
    WriteFile("big.csv", bytes);
    CExcelFile t("big.csv");
    char buf[128];
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::string> fields;
        while (t.ReadString(buf))
            fields.push_back(buf);
        EXPECT_EQ(fields, expected);
        EXPECT_FALSE(t.ReadString(buf));
        ASSERT_TRUE(t.Rewind());
        // Moves a little way into the file, so the second Rewind starts from a partial read and
        // not from the end.
        ASSERT_TRUE(t.SkipFields(3));
        ASSERT_TRUE(t.Rewind());
    }
    const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    // Line ends are counted from the generated bytes, with one more line if the last field ended
    // in a semicolon.
    EXPECT_EQ(t.CountLines(), lines + (bytes.back() == '\n' ? 0 : 1));
    ASSERT_TRUE(t.ReadString(buf));
    EXPECT_EQ(std::string(buf), expected[0]);
}

}  // namespace
