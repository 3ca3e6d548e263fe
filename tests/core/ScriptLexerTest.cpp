/*
 * Writes small scripts into the test folder, reads them back through CScriptLexer and compares the
 * kind and text of each token. Most tests go through Lex, which drains a file and leaves the final
 * line count in lastLine_; those about peeking, file choice or a missing file drive a lexer
 * directly. The tests also lean on shared state: the error count and debug log that ScriptTest
 * resets, ModFolder, and the UserConfig pointer that ScriptDirectives sets for the option
 * directives.
 */
#include "core/ScriptLexer.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "core/StartupSettings.h"
#include "frontend/UserConfig.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

// Holds its own copy of the text, because the lexer's token member changes with each NextToken
// call.
struct Tok {
    int32_t kind;
    std::string text;
    bool operator==(const Tok& o) const { return kind == o.kind && text == o.text; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Tok;
// failed comparisons then show kind and text.
void PrintTo(const Tok& t, std::ostream* os) { *os << "{" << t.kind << ", \"" << t.text << "\"}"; }

class ScriptLexer : public qvtest::ScriptTest {
protected:
    std::vector<Tok> Lex(const std::string& text)
    {
        WriteFile("lex.txt", text);
        CScriptLexer lexer("lex.txt", "r");
        std::vector<Tok> out;
        // The cap of 1000 keeps a lexer that never reports its end from hanging the test.
        while (lexer.NextToken() && out.size() < 1000)
            out.push_back({lexer.token.kind, lexer.token.text});
        lastLine_ = lexer.line;
        return out;
    }
    int32_t lastLine_ = 0;
};

TEST_F(ScriptLexer, StatementsAndPunctuation)
{
    EXPECT_EQ(Lex("a=1\n"), (std::vector<Tok>{{1319, "a"}, {1, "="}, {1316, "1"}}));
    EXPECT_EQ(Lex("a = {x=1}\n"), (std::vector<Tok>{{1319, "a"}, {1, "="}, {3, "{"}, {427, "x"}, {1, "="},
                                                     {1316, "1"}, {4, "}"}}));
    EXPECT_EQ(Lex("f(1,2) abc{"), (std::vector<Tok>{{1319, "f"}, {5, "("}, {1316, "1"}, {8, ","}, {1316, "2"},
                                                   {6, ")"}, {1319, "abc"}, {3, "{"}}));
}

TEST_F(ScriptLexer, WordKinds)
{
    // The kind follows from the characters: digits, dots and minus signs make a number, even for a
    // lone - or --5, while a plus, an exponent or a percent sign makes a plain word. Keywords
    // match in any case, yet the text keeps the spelling of the file.
    const struct {
        const char* word;
        int32_t kind;
    } cases[] = {{"-", 1316},   {".", 1316},   {"1.2.3", 1316}, {"--5", 1316}, {"17", 1316},
                 {"+5", 1319},  {"1e3", 1319}, {"5%", 1319},    {"YES", 273},  {"Yes", 273},
                 {"yes", 273},  {"no", 274},   {"HEADOFSTATE", 1000}, {"abc", 1319}};
    for (const auto& c : cases) {
        std::vector<Tok> t = Lex(std::string(c.word) + "\n");
        ASSERT_EQ(t.size(), 1u) << c.word;
        EXPECT_EQ(t[0].kind, c.kind) << c.word;
        EXPECT_EQ(t[0].text, c.word);
    }
    // Quotes switch the keyword lookup off: the bare word yes is 273, the quoted one is plain
    // text.
    EXPECT_EQ(Lex("\"yes\"\n"), (std::vector<Tok>{{1319, "yes"}}));
}

TEST_F(ScriptLexer, CommentsAndQuotes)
{
    EXPECT_EQ(Lex("a = 5 # five\n; whole line\n! also\nb = \"#;! {x}\"\nabc#tail\n"),
              (std::vector<Tok>{{1319, "a"}, {1, "="}, {1316, "5"}, {1319, "b"}, {1, "="}, {1319, "#;! {x}"},
                                {1319, "abc"}}));
    // Five line ends give 5, so those that close a comment are counted too.
    EXPECT_EQ(lastLine_, 5);

    // A newline inside quotes is text and is not counted.
    EXPECT_EQ(Lex("t = \"one\ntwo\"\nx\n"), (std::vector<Tok>{{1319, "t"}, {1, "="}, {1319, "one\ntwo"}, {427, "x"}}));
    EXPECT_EQ(lastLine_, 2);

    // A text that never closes runs to the end of the file.
    EXPECT_EQ(Lex("t = \"open"), (std::vector<Tok>{{1319, "t"}, {1, "="}, {1319, "open"}}));
}

TEST_F(ScriptLexer, LongTextsAreCutAndCounted)
{
    const std::string big(600, 'q');
    std::vector<Tok> t = Lex("\"" + big + "\" after\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, big.substr(0, 511));
    // The part beyond 511 characters is consumed, not delivered as a second token, so reading
    // resumes at the word after the closing quote.
    EXPECT_EQ(t[1], (Tok{1319, "after"}));
    EXPECT_EQ(ExternalErrorCount, 1);
    std::vector<std::string> lines = DebugLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\tERROR : Too long text detected [511 characters max]! Truncated as: [" + big.substr(0, 511) + "]");

    t = Lex(std::string(700, 'w') + " next\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text.size(), 511u);
    EXPECT_EQ(t[1].text, "next");
    // The count is 2 because SetUp resets it once per test, not for each Lex call.
    EXPECT_EQ(ExternalErrorCount, 2);
}

TEST_F(ScriptLexer, EndOfInput)
{
    // The last word is delivered even without a line end after it.
    EXPECT_EQ(Lex("a = b"), (std::vector<Tok>{{1319, "a"}, {1, "="}, {1319, "b"}}));

    WriteFile("end.txt", "a");
    CScriptLexer lexer("end.txt", "r");
    EXPECT_EQ(lexer.PeekToken().kind, 1319);
    EXPECT_EQ(lexer.PeekToken().kind, 1319);  // held until taken
    EXPECT_TRUE(lexer.NextToken());
    EXPECT_STREQ(lexer.token.text, "a");
    // The end is lasting: further calls keep answering 1329 and false.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lexer.PeekToken().kind, 1329);
        EXPECT_FALSE(lexer.NextToken());
    }
}

TEST_F(ScriptLexer, MissingFileIsReportedAndEmpty)
{
    CScriptLexer lexer("no\\such.txt", "r");
    EXPECT_EQ(lexer.file, nullptr);
    EXPECT_FALSE(lexer.NextToken());
    EXPECT_EQ(lexer.PeekToken().kind, 1329);
    // SetUp has already drained earlier message boxes, so the first one here comes from this
    // lexer.
    std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0].text.find("Couldn't open file:no\\such.txt"), std::string::npos);
}

TEST_F(ScriptLexer, ModFolderFirst)
{
    WriteFile("db/x.txt", "game\n");
    WriteFile("Mods/db/x.txt", "mod\n");
    // With ModFolder set, the lexer tries Mods\db\x.txt before db\x.txt and fileName records the
    // path that was opened. For y.txt there is no such copy, so the plain path is used.
    std::strcpy(ModFolder, "Mods");
    {
        CScriptLexer lexer("db\\x.txt", "r");
        ASSERT_TRUE(lexer.NextToken());
        EXPECT_STREQ(lexer.token.text, "mod");
        EXPECT_STREQ(lexer.fileName, "Mods\\db\\x.txt");
    }
    WriteFile("db/y.txt", "game\n");
    {
        CScriptLexer lexer("db\\y.txt", "r");
        ASSERT_TRUE(lexer.NextToken());
        EXPECT_STREQ(lexer.token.text, "game");
        EXPECT_STREQ(lexer.fileName, "db\\y.txt");
    }
    // ScriptTest doesn't reset this global itself; left set, it would redirect the file names of
    // later tests.
    ModFolder[0] = 0;
}

TEST_F(ScriptLexer, BinaryInputNeverCrashes)
{
    // The length is passed because the literal contains zero bytes, and the first one would
    // otherwise end the string after a.
    std::string junk("a\0b = \0\x01\xff{{}}\"\0\"", 16);
    for (int i = 0; i < 256; ++i)
        junk += static_cast<char>(i);
    std::vector<Tok> t = Lex(junk);
    EXPECT_FALSE(t.empty());
}

// Lends its own config_ to the global UserConfig pointer. TearDown clears the pointer because
// config_ dies with the fixture and the global would be left dangling.
class ScriptDirectives : public ScriptLexer {
protected:
    void SetUp() override
    {
        ScriptLexer::SetUp();
        UserConfig = &config_;
    }
    void TearDown() override
    {
        UserConfig = nullptr;
        ScriptLexer::TearDown();
    }
    static std::vector<std::string> Texts(const std::vector<Tok>& tokens)
    {
        std::vector<std::string> out;
        for (const Tok& t : tokens)
            out.push_back(t.text);
        return out;
    }
    CUserConfig config_;
};

TEST_F(ScriptDirectives, OptionsChooseWhatIsRead)
{
    // The literals are split after \xA4 because a hex escape takes in every hex digit that
    // follows, and the E of ELSE or ENDIF would become part of it.
    const std::string text = "\xA4IF extra\na = 1\n\xA4" "ELSE\nb = 2\n\xA4" "ENDIF\nc = 3\n";
    // Option off: the first part is read; ELSE starts skipping up to the next directive byte,
    // and what follows that byte is read as tokens.
    EXPECT_EQ(Texts(Lex(text)), (std::vector<std::string>{"a", "=", "1", "ENDIF", "c", "=", "3"}));
    // All six line ends count, including those in the skipped part.
    EXPECT_EQ(lastLine_, 6);

    config_.AddScenarioOption("EXTRA", "OPT_EXTRA", 1);  // letter case ignored
    EXPECT_EQ(config_.GetScenarioOptionStatus("extra"), true);
    // With the option on, skipping starts at IF and stops at the byte before ELSE, so ELSE arrives
    // as a word. Nothing is being skipped when ENDIF comes, so that line is taken as a directive
    // and gives no token.
    EXPECT_EQ(Texts(Lex(text)), (std::vector<std::string>{"ELSE", "b", "=", "2", "c", "=", "3"}));

    config_.ClearScenarioOptions();
    EXPECT_EQ(config_.GetScenarioOptionStatus("extra"), false);
}

TEST_F(ScriptDirectives, BadDirectiveLinesEndTheStream)
{
    // Three lines that end the stream: a single letter after the byte, IF with no space before its
    // option, and a directive cut off by the end of the file. Whatever follows is not delivered.
    EXPECT_EQ(Texts(Lex("a\n\xA4X\nb = 1\n")), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Texts(Lex("a\n\xA4IFextra\nb = 1\n")), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Texts(Lex("a\n\xA4" "ELSE")), (std::vector<std::string>{"a"}));  // last line without a line end
    WriteFile("short.txt", "\xA4Z\nb\n");
    CScriptLexer lexer("short.txt", "r");
    EXPECT_FALSE(lexer.NextToken());
    EXPECT_EQ(lexer.PeekToken().kind, 1329);
    EXPECT_FALSE(lexer.NextToken());
}

TEST_F(ScriptDirectives, OtherDirectivesChangeNothing)
{
    EXPECT_EQ(Texts(Lex("\xA4xx note\na = 1\n")), (std::vector<std::string>{"a", "=", "1"}));
    // ELSE skips its long line and q up to the next directive byte. The r after that byte is read
    // as a word; outside a skipped part, a one-letter directive would end the stream.
    const std::string longLine = "\xA4" "ELSE" + std::string(9000, 'z') + "\nq\n\xA4r\n";
    EXPECT_EQ(Texts(Lex(longLine)), (std::vector<std::string>{"r"}));
}

}  // namespace
