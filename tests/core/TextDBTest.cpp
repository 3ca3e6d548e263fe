/*
 * Writes small semicolon-separated files into a temporary directory, loads them into the global
 * TextDB with LoadAll and reads the texts back by tag. LoadAll's argument picks the language
 * column, and a file read later replaces tags from an earlier one. With ValidationSwitch on,
 * loading also checks tags and placeholders, and the tests then read savedebug.txt and compare two
 * counters. The switches, the error count, ModFolder, ProvinceNamesFile and UserConfig are
 * globals, so whatever a test changes has to be put back before the next one runs. Two further
 * tests call the placeholder counter and the tag tree directly.
 */
#include "core/TextDB.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/TextNode.h"
#include "core/StartupSettings.h"
#include "frontend/UserConfig.h"
#include "support/TempDir.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

// A full row: the tag, ten language fields and a closing separator.
std::string Row(const std::string& tag, const std::string& english, const std::string& other = "x")
{
    // The default "x" is a marker for "same as English", so Row("NO", "No") writes NO, ten times
    // No and a closing separator. A caller therefore can't ask for the literal translation x.
    std::string row = tag + ";" + english;
    for (int i = 1; i < 10; ++i)
        row += ";" + (other == "x" ? english : other);
    return row + ";\n";
}

// The switches and the error count are set both before and after each test, so neither a
// neighbouring test nor another suite in the same program sees leftovers. The base fixture is set
// up first and torn down last, around everything done here.
class TextDBTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        detail::ResetLogState();
        ValidationSwitch = false;
        ErrorDialogSwitch = false;
        ExternalErrorCount = 0;
    }
    void TearDown() override
    {
        TextDB.Clear();
        ValidationSwitch = false;
        ErrorDialogSwitch = false;
        ExternalErrorCount = 0;
        // SetUp doesn't touch this buffer, so this is the one place that keeps a test's mod folder
        // from steering the loads of later tests.
        ModFolder[0] = '\0';
        detail::ResetLogState();
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(TextDBTest, LaterFilesReplaceEarlierOnesAndModsWin)
{
    // AFTER stands behind the #EOF row of its own file and must stay unknown, while the files that
    // come after this one are still read.
    WriteFile("config/quorvane.csv", Row("FIRST", "one") + Row("SHARED", "early") + "#EOF;;\n" + Row("AFTER", "no"));
    // The C++ literal puts a backslash and the letter n into the file; loading turns the pair into
    // a carriage return and a line feed. The tag Case is later found as CASE.
    WriteFile("config/text.csv", Row("SHARED", "text") + Row("MULTI", "a\\nb") + Row("Case", "c"));
    // The lower-case tag has to hit the existing SHARED entry, which goes from "early" to "text"
    // to "mods" as the three files are read.
    WriteFile("config/mods.csv", Row("shared", "mods"));
    EXPECT_TRUE(TextDB.LoadAll(0));
    EXPECT_STREQ(TextDB.GetText("FIRST"), "one");
    EXPECT_STREQ(TextDB.GetText("SHARED"), "mods");
    EXPECT_STREQ(TextDB.GetText("MULTI"), "a\r\nb");
    EXPECT_STREQ(TextDB.GetText("CASE"), "c");
    EXPECT_STREQ(TextDB.GetText("AFTER"), "UNKNOWN STRING WANTED\n");  // behind #EOF
    EXPECT_STREQ(TextDB.GetText("NEVER"), "UNKNOWN STRING WANTED\n");
    // Readers that name a thing by its key when it has no text ask for the key back.
    EXPECT_STREQ(TextDB.TextOr("NEVER", "NEVER"), "NEVER");
    // The fallback is handed back as given, even a null pointer, so a caller can tell a missing
    // tag from a text.
    EXPECT_EQ(TextDB.TextOr("AFTER", nullptr), nullptr);
    EXPECT_STREQ(TextDB.TextOr("SHARED", "key"), "mods");
    EXPECT_EQ(ExternalErrorCount, 0);  // validation off: replacements are not reported

    // A reload replaces everything, and the column follows the language.
    WriteFile("config/text.csv", "TT;en;l1;l2;;l4;l5;l6;l7;l8;l9\n");
    // With both files gone only text.csv is left to load, so FIRST turning unknown shows that the
    // old entries were dropped rather than merged.
    std::remove("config/mods.csv");
    std::remove("config/quorvane.csv");
    // Columns count from 0 after the tag: 0 is en, 1 is l1, 2 is l2 and 3 is the empty field. An
    // empty text still counts as found and gives "" instead of the unknown-string text.
    TextDB.LoadAll(3);
    EXPECT_STREQ(TextDB.GetText("TT"), "");
    EXPECT_STREQ(TextDB.GetText("FIRST"), "UNKNOWN STRING WANTED\n");
    // The last column is closed by the line end and not by a separator, and the line end must not
    // become part of the text.
    TextDB.LoadAll(9);
    EXPECT_STREQ(TextDB.GetText("TT"), "l9");
}

TEST_F(TextDBTest, ProvinceNamesAndModFolderCopiesAreLoaded)
{
    WriteFile("map/map_2/province_names.csv", Row("PROV1", "Nordhaven"));
    WriteFile("mods/m/config/messages.csv", Row("MSG", "mod message"));
    std::strcpy(ProvinceNamesFile, "map\\map_2\\province_names.csv");
    // messages.csv exists only below the mod folder, so finding MSG proves that the folder is
    // searched.
    std::strcpy(ModFolder, "mods/m");
    TextDB.LoadAll(0);
    // TearDown doesn't reset this path, so it is put back here, before the checks.
    std::strcpy(ProvinceNamesFile, "config\\province_names.csv");
    EXPECT_STREQ(TextDB.GetText("PROV1"), "Nordhaven");
    EXPECT_STREQ(TextDB.GetText("MSG"), "mod message");
}

TEST_F(TextDBTest, RowsThatUsedUpTheirLineEndDoNotEatTheNextRow)
{
    // These tags have one character, and such rows are skipped, so this load only shows that A
    // stays unknown. The same layout follows with two-character tags to test the line ends
    // themselves.
    WriteFile("config/text.csv",
              "A;a0;a1;a2;a3;a4;a5;a6;a7;a8;a9\n"  // ends right after its tenth language field
              "B;b;b;b;b;b;b;b;b;b;b;comment\n"
              "\n"                              // empty line
              "# a comment without separators\n"
              "C;c;c;c;c;c;c;c;c;c;c;\n"
              "#;skipped row;with fields\n"
              "X\n"                             // a one-character tag
              "D;d;d;d;d;d;d;d;d;d;d");         // no final line end
    TextDB.LoadAll(0);
    EXPECT_STREQ(TextDB.GetText("A"), "UNKNOWN STRING WANTED\n");  // one character: skipped
    WriteFile("config/text.csv",
              "AA;a0;a1;a2;a3;a4;a5;a6;a7;a8;a9\n"
              "BB;b;b;b;b;b;b;b;b;b;b;comment\n"
              "\n"
              "# a comment without separators\n"
              "CC;c;c;c;c;c;c;c;c;c;c;\n"
              "#;skipped row;with fields\n"
              "X\n"
              "DD;d;d;d;d;d;d;d;d;d;d");
    TextDB.LoadAll(0);
    // AA's row ends with its tenth field. A reader that went on to look for another line end after
    // it would swallow the BB row.
    EXPECT_STREQ(TextDB.GetText("AA"), "a0");
    EXPECT_STREQ(TextDB.GetText("BB"), "b");
    EXPECT_STREQ(TextDB.GetText("CC"), "c");
    // The end of the file closes the last field just as a line end would.
    EXPECT_STREQ(TextDB.GetText("DD"), "d");
    // AA, BB, CC and DD count; the empty line, the two rows starting with # and the short tag X
    // add nothing.
    EXPECT_EQ(TextDB.GetCount(), 4u);
}

TEST_F(TextDBTest, OverlongFieldsAreCut)
{
    WriteFile("config/text.csv", Row(std::string(300, 'T'), std::string(9000, 'e')) + Row("NEXT", "n"));
    TextDB.LoadAll(0);
    // The 300-character tag is stored under its first 255 characters and the 9000-character text
    // keeps 8191, one less than 256 and 8192, which leaves room for the terminator.
    EXPECT_EQ(std::strlen(TextDB.GetText(std::string(255, 'T').c_str())), 8191u);
    // Finding NEXT shows that the cut-off remainder was read past and not taken for the following
    // field or row.
    EXPECT_STREQ(TextDB.GetText("NEXT"), "n");
}

TEST_F(TextDBTest, ReplacementsAndBlanksAreReportedWhileValidating)
{
    ValidationSwitch = true;
    // Both tags get replaced later, but only DUP, replaced by text.csv, counts as an error. MODDED
    // is replaced by mods.csv, which is expected of a mod and logged as INFO.
    WriteFile("config/quorvane.csv", Row("DUP", "one") + Row("MODDED", "one"));
    WriteFile("config/text.csv", Row("DUP", "two") + Row("TWO  BLANKS", "b"));
    WriteFile("config/mods.csv", Row("MODDED", "mod"));
    TextDB.LoadAll(0);
    EXPECT_STREQ(TextDB.GetText("TWO  BLANKS"), "b");
    EXPECT_EQ(ExternalErrorCount, 3);  // the duplicate, and one per blank
    std::string log = ReadFile("savedebug.txt");
    EXPECT_NE(log.find("{Strings format check for all languages\n"), std::string::npos);
    EXPECT_NE(log.find("\tERROR : Replacement of text for tag DUP detected! (1 - config\\text.csv)\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tINFO : Replaced text for tag MODDED. (1 - config\\mods.csv)\n"), std::string::npos);
    EXPECT_NE(log.find("\tERROR in language file (config\\text.csv), token 'TWO  BLANKS'\n"), std::string::npos);
    // The closing line reports none although ExternalErrorCount is 3: it sums up the format check,
    // which keeps its own count.
    EXPECT_NE(log.find("} Done. No possible errors found.\n"), std::string::npos);
}

TEST_F(TextDBTest, PlaceholderCounting)
{
    struct Case {
        const char* text;
        int total, strings, decimals, floats, chars, brokenFloats, brokenCodes;
    };
    // A precision of one digit makes a float, while "%.10f" and "%." count as broken floats. A
    // plus sign is accepted before a precision but makes "%+d" a broken code. "%%", "%t" and a
    // percent sign behind a backslash raise only the total, whereas a bare "%x" or a percent sign
    // at the end of the text is a broken code.
    const Case cases[] = {
        {"%.1f", 1, 0, 0, 1, 0, 0, 0},  {"%.10f", 1, 0, 0, 0, 0, 1, 0}, {"%+d", 1, 0, 0, 0, 0, 0, 1},
        {"100%%", 1, 0, 0, 0, 0, 0, 0}, {"%s %d %c %f", 4, 1, 1, 1, 1, 0, 0}, {"%+.1f", 1, 0, 0, 1, 0, 0, 0},
        {"%t", 1, 0, 0, 0, 0, 0, 0},    {"\\%x", 1, 0, 0, 0, 0, 0, 0},   {"%x", 1, 0, 0, 0, 0, 0, 1},
        {"end%", 1, 0, 0, 0, 0, 0, 1},  {"%.", 1, 0, 0, 0, 0, 1, 0},     {"plain", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CPlaceholderCounts n = CountPlaceholders(c.text);
        EXPECT_EQ(n.total, c.total) << c.text;
        EXPECT_EQ(n.strings, c.strings) << c.text;
        EXPECT_EQ(n.decimals, c.decimals) << c.text;
        EXPECT_EQ(n.floats, c.floats) << c.text;
        EXPECT_EQ(n.chars, c.chars) << c.text;
        EXPECT_EQ(n.brokenFloats, c.brokenFloats) << c.text;
        EXPECT_EQ(n.brokenCodes, c.brokenCodes) << c.text;
    }
}

TEST_F(TextDBTest, TranslationsAreCheckedAgainstEnglish)
{
    ValidationSwitch = true;
    ErrorDialogSwitch = true;
    // In MIS2, language 2 has %s where English has %d, so it differs in two ways: one string
    // against none, and no decimal against one. That gives two errors for one field.
    WriteFile("config/quorvane.csv",
              "MISS;Two words;a;;a;a;a;a;a;a;a;\n"           // language 2 missing: warning only
              "MIS2;%d units;%d;%s;%d;%d;%d;%d;%d;%d;%d;\n"  // language 2: string and decimal mismatch
              "BRK;%.10f;;;;;;;;;;\n"                        // broken in English; translations empty
              "REPL;%s;%s;%s;%s;%s;%s;%s;%s;%s;%s;\n");
    // The new row agrees with itself in all ten columns, so only the comparison with the text it
    // replaces can find the change from %s to %d.
    WriteFile("config/mods.csv", "REPL;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;\n");
    TextDB.LoadAll(0);
    std::string log = ReadFile("savedebug.txt");
    EXPECT_NE(log.find("\tWARNING : Language (2) is missing translation for MISS (1 - config\\quorvane.csv)\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tERROR : Language (2) got a String mismatch at tag MIS2 (2 - config\\quorvane.csv)\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tERROR : Language (2) got a Decimal mismatch at tag MIS2 (2 - config\\quorvane.csv)\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tERROR : Broken float definition for language (0) at tag BRK (3 - config\\quorvane.csv)\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tWARNING : Language (1) is missing translation for BRK"), std::string::npos);
    EXPECT_NE(log.find("\tERROR : Text replacement string mismatch at tag REPL (1 - config\\mods.csv)\n"),
              std::string::npos);
    EXPECT_NE(log.find("\tERROR : Text replacement decimal mismatch at tag REPL (1 - config\\mods.csv)\n"),
              std::string::npos);
    // Old and new text hold one placeholder each, so the totals match and only the kinds differ.
    EXPECT_EQ(log.find("Text replacement mismatch in entries"), std::string::npos);
    // warning MISS; MIS2 two; BRK: broken + six warnings; REPL two.
    EXPECT_EQ(TextDB.possibleErrors, 1 + 2 + 1 + 6 + 2);
    // Errors count here and warnings don't: the 12 findings less 7 warnings (one for MISS, six for
    // BRK) leave 5.
    EXPECT_EQ(ExternalErrorCount, 2 + 1 + 2);
    EXPECT_NE(log.find("} [12] Possible errors found.\n\n"), std::string::npos) << log;
}

TEST_F(TextDBTest, EnglishTextsDecideTheCodePageFlag)
{
    CUserConfig config;
    // The global points at a local object, so it has to be cleared before this function returns.
    UserConfig = &config;
    WriteFile("config/text.csv", Row("NO", "No") + Row("JANUARY", "January"));
    TextDB.LoadAll(0);
    EXPECT_EQ(config.GetCodePageFlag(), 0);
    // One differing text is enough: JANUARY still reads January, but NO no longer reads No, and
    // the flag becomes 1.
    WriteFile("config/text.csv", Row("NO", "Nyet") + Row("JANUARY", "January"));
    TextDB.LoadAll(0);
    EXPECT_EQ(config.GetCodePageFlag(), 1);
    WriteFile("config/text.csv", Row("NO", "No") + Row("JANUARY", "January"));
    // The same texts gave 0 when column 0 was loaded, so the 1 that remains was left over and not
    // worked out again.
    TextDB.LoadAll(1);  // other columns leave the flag alone
    EXPECT_EQ(config.GetCodePageFlag(), 1);
    UserConfig = nullptr;
}

TEST_F(TextDBTest, TagTreeFindsTheFirstOfEqualTags)
{
    CTextNode root;
    EXPECT_EQ(root.FindId("any"), -1);
    // The first tag becomes the middle of the order, with army sorting before it and zone after
    // it, so the lookups have to go both ways.
    root.Insert("province", "province", 20);
    root.Insert("army", "army", 10);
    root.Insert("zone", "zone", 30);
    // Tags compare without regard to case, so this equals army. It is reported once as a
    // duplicate, and lookups keep giving the first id, 10.
    root.Insert("ARMY", "ARMY", 11);
    EXPECT_EQ(root.FindId("Army"), 10);
    EXPECT_EQ(root.FindId("zone"), 30);
    EXPECT_EQ(root.FindId("PROVINCE"), 20);
    EXPECT_EQ(root.FindId("missing"), -1);
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_NE(ReadFile("savedebug.txt").find("\tERROR : Duplicate string in text database: ARMY\n"),
              std::string::npos);
}

}  // namespace
