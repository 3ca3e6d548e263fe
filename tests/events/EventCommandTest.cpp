/*
 * Checks the keyword tables of commands and triggers, and then the parser that turns a `command =
 * { ... }` block into a CEventCommand. The table tests need the keyword map built before a word
 * can be looked up. The parser tests write each block to a temporary file, read it and compare the
 * fields, the result code and the report lines in the log. Validation changes what a fault does,
 * so the faulty blocks are read with the switch on and off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/StatementReader.h"
#include "country/CountryTags.h"
#include "events/EventCommand.h"
#include "events/Trigger.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

TEST(CommandKeywords, CountGapsAndSample)
{
    // Sets drop duplicates, so 295 codes and 295 texts mean that many distinct ones. With the 23
    // gaps listed below they fill 0 to 317, which makes kCommandCodeCount 318; a new keyword has
    // to change both the counts and the gap list.
    std::set<int32_t> codes;
    std::set<std::string> texts;
    for (const CommandKeyword& k : CommandKeywordTable) {
        EXPECT_GE(k.code, 0);
        EXPECT_LT(k.code, kCommandCodeCount);
        codes.insert(k.code);
        texts.insert(k.text);
    }
    EXPECT_EQ(codes.size(), 295u);
    EXPECT_EQ(texts.size(), 295u);
    std::set<int32_t> gaps;
    for (int32_t c = 0; c < kCommandCodeCount; ++c)
        if (!codes.count(c))
            gaps.insert(c);
    const std::set<int32_t> expected = {2,  3,  4,  5,  16, 20, 22, 65, 69,  70,  71, 72,
                                        73, 74, 75, 76, 77, 78, 99, 236, 237, 283, 286};
    EXPECT_EQ(gaps, expected);
    // The map has to exist before the lookups; a word that comes back as kTokenText was not
    // recognised as a keyword.
    BuildKeywordMap();
    for (const CommandKeyword& k : CommandKeywordTable)
        EXPECT_NE(LookupKeywordId(k.text), kTokenText) << k.text;
    struct Sample {
        int32_t code;
        const char* text;
    } samples[] = {{0, "revolt"},         {19, "vp"},          {44, "endgame"}, {45, "HeadOfState"},
                   {141, "new_model"},    {215, "deactivate"}, {270, "activate"}, {285, "local_setflag"},
                   {317, "remove_claim_region"}};
    for (const Sample& s : samples)
        EXPECT_STREQ(CommandKeywordOfCode(s.code), s.text);
    // Code 2 is one of the gaps, and a gap answers with null, so callers must check before using
    // the text.
    EXPECT_EQ(CommandKeywordOfCode(2), nullptr);
}

TEST(TriggerKeywords, CountAndSample)
{
    std::set<int32_t> tokens;
    for (const TriggerKeyword& k : TriggerKeywordTable)
        tokens.insert(k.token);
    EXPECT_EQ(tokens.size(), 95u);
    BuildKeywordMap();
    struct Sample {
        const char* text;
        TriggerClass cls;
        TriggerForm form;
    } samples[] = {{"convoypool", TriggerClass::ConvoyPool, TriggerForm::Value},
                   {"flag", TriggerClass::Flag, TriggerForm::Block},
                   {"not", TriggerClass::Not, TriggerForm::Block},
                   {"random", TriggerClass::Random, TriggerForm::Value},
                   {"losses", TriggerClass::Losses, TriggerForm::Block}};
    for (const Sample& s : samples) {
        // The lookup takes two steps, from the word to its token and from the token to the trigger
        // row.
        const TriggerKeyword* k = FindTriggerKeyword(LookupKeywordId(s.text));
        // Fatal on purpose, because the next lines read through the pointer.
        ASSERT_NE(k, nullptr) << s.text;
        EXPECT_EQ(k->cls, s.cls) << s.text;
        EXPECT_EQ(k->form, s.form) << s.text;
    }
}

class EventCommandTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
    }
    void TearDown() override
    {
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    /** Reads `command = { ... }` into the command; the parser's result. */
    int32_t Read(const std::string& block, CEventCommand& command)
    {
        qvtest::WriteFile("command.txt", "command = " + block + "\n");
        CStatementReader reader("command.txt", "r");
        // Consumes the `command = {` opening, so the parser starts at the first key. The whole
        // block sits on one line, hence the line number 1 in the expected reports.
        EXPECT_EQ(reader.ReadStatement(), 1);
        return command.ParseEventCommand(reader);
    }
    std::string Log() { return qvtest::ReadFile("savedebug.txt"); }
};

TEST_F(EventCommandTest, ParametersByRule)
{
    // Words are read according to the command's type: `supplies` is 5 for resource, 14 for
    // stockpile and 8 for free_supplies. `all` is 12 as which but 2 as value. A country tag
    // becomes a number even for setflag, so GER gives which 3 and no text, while my_flag goes to
    // the text and leaves which at 0. A fractional which loses its fraction, 2.7 giving 2.
    struct Case {
        const char* block;
        // An empty block leaves the type at -1, so -1 means that no type was read.
        int32_t type;
        int32_t which;
        float value;
        int32_t where;
        const char* text;
        bool unitKind;
        bool brigade;
    } cases[] = {
        {"{ }", -1, 0, 0.0f, 0, "", false, false},
        // A tag comes before the text rule.
        {"{ type = setflag which = GER }", 282, 3, 0.0f, 0, "", false, false},
        {"{ type = setflag which = my_flag }", 282, 0, 0.0f, 0, "my_flag", false, false},
        {"{ type = gas_attack which = 2.7 value = 0.5 where = -1 }", 268, 2, 0.5f, -1, "", false, false},
        {"{ type = soft_attack which = all value = all }", 105, 12, 2.0f, 0, "", true, false},
        {"{ type = resource which = oil value = supplies }", 256, 0, 5.0f, 0, "", false, false},
        {"{ type = stockpile value = supplies }", 288, 0, 14.0f, 0, "", false, false},
        {"{ type = free_supplies value = supplies }", 89, 0, 8.0f, 0, "", false, false},
        {"{ type = industrial_modifier which = ic }", 160, 15, 0.0f, 0, "", false, false},
        {"{ type = convoy_prod_mod which = escorts }", 147, 1, 0.0f, 0, "", false, false},
        {"{ type = domestic which = interventionism }", 233, 6, 0.0f, 0, "", false, false},
        {"{ type = speed which = land }", 122, 0, 0.0f, 0, "", true, false},
    };
    for (const Case& c : cases) {
        CEventCommand command;
        ASSERT_EQ(Read(c.block, command), 0) << c.block;
        EXPECT_EQ(command.GetType(), c.type) << c.block;
        EXPECT_EQ(command.GetWhich(), c.which) << c.block;
        EXPECT_EQ(command.GetWhichAsRead(), c.which) << c.block;
        EXPECT_FLOAT_EQ(command.GetValue(), c.value) << c.block;
        EXPECT_EQ(command.GetWhere(), c.where) << c.block;
        EXPECT_STREQ(command.GetText(), c.text) << c.block;
        // which 0 can mean the land kind or plain number 0; this flag is what tells them apart.
        EXPECT_EQ(command.IsUnitKind(), c.unitKind) << c.block;
        EXPECT_EQ(command.IsBrigade(), c.brigade) << c.block;
    }
    EXPECT_EQ(ExternalErrorCount, 0) << Log();
}

TEST_F(EventCommandTest, ReaderFaultsInBothModes)
{
    using Lines = std::vector<std::string>;
    // Most faults still give result 0, so the result alone does not show that a block was good;
    // just the unknown key returns -2. An illegal type does not leave -1 but falls back to 19, the
    // code of vp.
    struct Case {
        const char* block;
        int32_t result;
        int32_t type;
        Lines validated;  // the report lines with the validation switch on
        Lines plain;      // and off; none of them when the fault ends the program there
        bool exitsPlain;
    } cases[] = {
        {"{ type = no_such_command }", 0, 19,
         {"\tERROR : (Illegal Command Type) 'type = no_such_command' Line = 1 file = command.txt\n"}, {}, true},
        {"{ type = vp colour = red which = 4 }", -2, 19,
         {"\tERROR : (unknown lhs in command) 'colour = red' Line = 1 file = command.txt\n"}, {}, true},
        {"{ type = vp which = kangaroo }", 0, 19,
         {"\tERROR : (Unrecognisable which or value) 'which = kangaroo' Line = 1 file = command.txt\n"}, {}, true},
        // Logged once, and only under validation.
        {"{ type = vp which = 1 which = 2 }", 0, 19, {"\tERROR : Duplicated section [which] in command.txt, line 1.\n"},
         {}, false},
        {"{ type = convoy_prod_mod which = tanks }", 0, 147,
         {"\tERROR : Invalid convoy type [tanks] in command.txt, line 1!\n"},
         {"\tERROR : Invalid convoy type [tanks] in command.txt, line 1!\n"}, false},
        {"{ type = build_time value = 1 }", 0, 120,
         {"\tERROR : Missing command parameter ('when = on_upgrade') for [build_time] command in command.txt, line ~ 1.\n"},
         {}, false},
        {"{ type = build_time value = 1 when = now }", 0, 120,
         {"\tERROR : Invalid command parameter ('when = now' instead of 'when = on_upgrade') for [build_time] command in "
          "command.txt, line ~ 1.\n"},
         {}, false},
        {"{ type = ai which = \"../x.ai\" }", 0, 216,
         {"\tERROR : Invalid or missing AI switch file [../x.ai] used by [ai] command in command.txt, line ~ 1.\n"}, {},
         false},
    };
    for (const bool validated : {true, false}) {
        ValidationSwitch = validated;
        for (const Case& c : cases) {
            // With validation off these faults end the program with code 1. EXPECT_EXIT runs the
            // read in a child process, so the test goes on and the log and counter here are
            // untouched.
            if (!validated && c.exitsPlain) {
                CEventCommand command;
                EXPECT_EXIT(Read(c.block, command), ::testing::ExitedWithCode(1), "") << c.block;
                continue;
            }
            // Each case starts with an empty log and a zero counter, because the lines are
            // compared as a whole and not searched for.
            qvtest::FreshLog();
            ExternalErrorCount = 0;
            CEventCommand command;
            EXPECT_EQ(Read(c.block, command), c.result) << c.block;
            EXPECT_EQ(command.GetType(), c.type) << c.block;
            const Lines& want = validated ? c.validated : c.plain;
            EXPECT_EQ(qvtest::ReportLines(Log()), want) << c.block << " validated " << validated;
            // The counter must rise by one for each report line, in both modes.
            EXPECT_EQ(ExternalErrorCount, static_cast<int32_t>(want.size())) << c.block << " validated " << validated;
        }
    }
    // The last pass left the switch off; it is global, so it is turned on again for the read
    // below.
    ValidationSwitch = true;
    // The duplicated key: the last statement wins.
    CEventCommand command;
    Read("{ type = vp which = 1 which = 2 }", command);
    EXPECT_EQ(command.GetWhich(), 2);
}

TEST_F(EventCommandTest, RemoveUnitsNamesItsPlaceAfterTheBlock)
{
    CEventCommand byNumber;
    // when decides what value means: 1 makes it the name of an area, 0 a province number. In the
    // text when comes after value, so the choice has to wait until the block is closed.
    ASSERT_EQ(Read("{ type = remove_units which = land value = 12 when = 1 }", byNumber), 0);
    // A number as the area's name is no area: value 0, and the value error.
    EXPECT_FLOAT_EQ(byNumber.GetValue(), 0.0f);
    EXPECT_NE(Log().find("\tERROR : Invalid command parameter (value = ) for [remove_units] command"), std::string::npos)
        << Log();
    CEventCommand province;
    // The first command raised the counter, so it is reset to show that the province form reports
    // nothing.
    ExternalErrorCount = 0;
    ASSERT_EQ(Read("{ type = remove_units which = land value = 12 when = 0 }", province), 0);
    EXPECT_FLOAT_EQ(province.GetValue(), 12.0f);
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(EventCommandTest, ClosingChecksNeverIndexOutsideTheTables)
{
    // No map, no models: the checks must not read past the tables.
    for (const char* block : {"{ type = secedeprovince which = -1 value = 99999 }", "{ type = secedearea value = 99999 }",
                              "{ type = secederegion value = -5 }", "{ type = add_core_area which = 999 }",
                              "{ type = add_division which = x value = 9999 when = 3 }",
                              "{ type = add_brigade value = -1 when = 0 }"}) {
        CEventCommand command;
        // A result of 0 says that the block was read to its end in spite of numbers such as 99999
        // or -5. The checks may still report them, which this test does not look at.
        EXPECT_EQ(Read(block, command), 0) << block;
    }
}

}  // namespace
