// The flag set: its operations, the flags block it reads (values, repeated names, broken blocks)
// and the block it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "database/FlagSet.h"
#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

class FlagSetTest : public qvtest::TempDirTest {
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

    /** Reads "flags = { <body>" into the set, then the statement after it; that statement's
     *  key, or "" when there is none. */
    static std::string ReadInto(CFlagSet& set, const std::string& body)
    {
        qvtest::WriteFile("in.txt", "flags = {\n" + body + "\n");
        CStatementReader reader("in.txt", "r");
        EXPECT_EQ(1, reader.ReadStatement());
        EXPECT_EQ(0, set.Read(reader));
        return reader.ReadStatement() == 1 ? std::string(reader.lhs.text) : std::string();
    }
    static std::string Printed(CFlagSet& set)
    {
        return qvtest::Flat(qvtest::PrintedPair("flags", set.Write()), true);
    }
    static std::string DebugLog() { return qvtest::ReadFile("savedebug.txt"); }
};

TEST_F(FlagSetTest, QueriesCreateAbsentFlagsAndValuesWrapAtSixteenBits)
{
    CFlagSet set;
    EXPECT_FALSE(set.Exists("war"));
    EXPECT_EQ(0u, set.GetCount());
    // Each query leaves the flag behind with 0; Exists creates nothing.
    EXPECT_FALSE(set.IsSet("a"));
    EXPECT_EQ(0, set.GetValue("b"));
    EXPECT_FALSE(set.IsAtLeast("c", -100));
    EXPECT_FALSE(set.Compare("d", 3, 0));
    EXPECT_EQ(4u, set.GetCount());
    EXPECT_TRUE(set.Exists("D"));
    EXPECT_EQ("flags = { a = 0 b = 0 c = 0 d = 0 }", Printed(set));

    set.AddValue("new", 4);  // created with the amount
    EXPECT_EQ(4, set.GetValue("NEW"));
    set.Set("ally", 32767);
    set.AddValue("ally", 1);
    EXPECT_EQ(-32768, set.GetValue("ally"));
    EXPECT_FALSE(set.IsSet("ally"));
    set.Set("Ally", 2);  // the same flag
    EXPECT_TRUE(set.IsSet("ally"));
    EXPECT_TRUE(set.IsAtLeast("ally", 2));
    EXPECT_FALSE(set.IsAtLeast("ally", 3));
    set.Clear("ally");
    EXPECT_FALSE(set.IsSet("ally"));
    set.Clear("gone");
    EXPECT_TRUE(set.Exists("gone"));

    set.Set("x", 5);
    const struct {
        int32_t op;
        int16_t operand;
        bool result;
    } compares[] = {{-2, 6, true}, {-2, 5, false}, {-1, 5, true}, {-1, 4, false}, {0, 5, true}, {0, 4, false},
                    {1, 5, true},  {1, 6, false},  {2, 4, true},  {2, 5, false},  {3, 5, false}, {-3, 5, false}};
    for (const auto& c : compares)
        EXPECT_EQ(c.result, set.Compare("x", c.op, c.operand)) << c.op << " " << c.operand;

    // An empty name is no flag.
    EXPECT_FALSE(set.IsSet(""));
    EXPECT_EQ(nullptr, set.Add("", 3));
    set.Set(nullptr, 1);
    EXPECT_FALSE(set.Exists(""));
}

TEST_F(FlagSetTest, AddReplacesAFlagOfTheSameName)
{
    CFlagSet set;
    FlagEntry* first = set.Add("Mob1", 3);
    ASSERT_NE(nullptr, first);
    FlagEntry* second = set.Add("MOB1", 7);
    EXPECT_EQ(second, set.Find("mob1"));
    EXPECT_EQ(1u, set.GetCount());
    EXPECT_EQ("flags = { MOB1 = 7 }", Printed(set));
}

TEST_F(FlagSetTest, ValuesOfTheBlock)
{
    const struct {
        const char* text;
        int16_t value;
    } cases[] = {{"yes", 1}, {"no", 0}, {"-5", -5}, {"abc", 0}, {"70000", 4464}, {"1.5", 1},
                 {"\"  12x\"", 12}, {"-32769", 32767}, {"65535", -1}};
    // Names built by appending: GCC 12 at -O3 takes "f" + std::to_string(i) for an overlapping copy.
    auto name = [](size_t i) {
        std::string n = "f";
        n += std::to_string(i);
        return n;
    };
    std::string body;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        body += name(i) + " = " + cases[i].text + "\n";
    CFlagSet set;
    EXPECT_EQ("", ReadInto(set, body + "}"));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].value, set.GetValue(name(i).c_str())) << cases[i].text;
    EXPECT_EQ(0, ExternalErrorCount);
    // Every value is written as a number, never as yes or no.
    const std::string out = Printed(set);
    EXPECT_NE(out.find("f0 = 1 f1 = 0 f2 = -5 f3 = 0 f4 = 4464"), std::string::npos) << out;
}

TEST_F(FlagSetTest, RepeatedNamesAreOneFlag)
{
    // With the validation switch: two messages, the last value, written with the last name.
    {
        CFlagSet set;
        ReadInto(set, "Test = 1 TEST = 2 test = 3 other = 1 }");
        EXPECT_EQ(2u, set.GetCount());
        EXPECT_EQ(3, set.GetValue("TeSt"));
        EXPECT_EQ(2, ExternalErrorCount);
        EXPECT_NE(DebugLog().find("\tERROR : Flag [TEST] already present in 'flags' section in in.txt, line ~2\n"),
                  std::string::npos)
            << DebugLog();
        EXPECT_NE(DebugLog().find("Flag [test] already present"), std::string::npos);
        EXPECT_EQ("flags = { other = 1 test = 3 }", Printed(set));
    }
    // Without it the names are queued without a check: one of them is kept, and no message.
    std::remove("savedebug.txt");
    ValidationSwitch = false;
    ExternalErrorCount = 0;
    CFlagSet set;
    ReadInto(set, "b = 4 Dup = 1 a = 2 DUP = 2 dup = 3 }");
    EXPECT_EQ(3u, set.GetCount());
    const int16_t kept = set.GetValue("dup");
    EXPECT_TRUE(kept >= 1 && kept <= 3) << kept;
    EXPECT_EQ(0, ExternalErrorCount);
    EXPECT_EQ(4, set.GetValue("b"));
}

TEST_F(FlagSetTest, ABlockAddsToTheFlagsHeld)
{
    for (bool validation : {true, false}) {
        SCOPED_TRACE(validation);
        ValidationSwitch = validation;
        CFlagSet set;
        set.Set("kept", 9);
        set.Set("Changed", 1);
        ReadInto(set, "changed = 5 added = 2 }");
        EXPECT_EQ(3u, set.GetCount());
        EXPECT_EQ(9, set.GetValue("kept"));
        EXPECT_EQ(5, set.GetValue("changed"));
        EXPECT_EQ("flags = { added = 2 changed = 5 kept = 9 }", Printed(set));
        EXPECT_FALSE(set.InBulkMode());
    }
}

TEST_F(FlagSetTest, WriteOrderIgnoresLetterCase)
{
    CFlagSet set;
    EXPECT_EQ("flags = { }", Printed(set));
    set.Set("b", 1);
    set.Set("A", 2);
    set.Set("ab", 3);
    EXPECT_EQ("flags = { A = 2 ab = 3 b = 1 }", Printed(set));
}

TEST_F(FlagSetTest, ReadWriteReadIsIdentical)
{
    CFlagSet set;
    ReadInto(set, "zeta = 1 Alpha = -7 mid_way = 300 \"two words\" = 2 beta = yes gamma = no MOB3 = 1 }");
    const std::string first = Printed(set);
    CFlagSet again;
    ReadInto(again, first.substr(first.find('{') + 1));
    EXPECT_EQ(first, Printed(again));
    EXPECT_EQ(set.GetCount(), again.GetCount());
    EXPECT_TRUE(again.IsSet("mob3"));
    EXPECT_EQ(-7, again.GetValue("alpha"));
}

TEST_F(FlagSetTest, BrokenBlocksEndWithoutLosingWhatWasRead)
{
    // A statement without "=" is reported and ends the block; the rest is the caller's.
    {
        CFlagSet set;
        EXPECT_EQ("next", ReadInto(set, "a = 1 b 2 next = 3 }"));
        EXPECT_EQ(1u, set.GetCount());
        EXPECT_EQ(1, set.GetValue("a"));
        EXPECT_NE(DebugLog().find("Missing = in statement."), std::string::npos) << DebugLog();
        EXPECT_FALSE(set.InBulkMode());
    }
    // The end of the file inside the block.
    {
        ValidationSwitch = false;
        CFlagSet set;
        EXPECT_EQ("", ReadInto(set, "a = 1 b = 2"));
        EXPECT_EQ(2u, set.GetCount());
        EXPECT_FALSE(set.InBulkMode());
        ValidationSwitch = true;
    }
    // A block value is passed over whole: its statements are no flags and its brace is not ours.
    {
        CFlagSet set;
        EXPECT_EQ("after", ReadInto(set, "a = { x = 1 y = { z = 2 } } b = 2 } after = 1"));
        EXPECT_EQ(1u, set.GetCount());
        EXPECT_EQ(2, set.GetValue("b"));
        EXPECT_FALSE(set.Exists("x"));
    }
    // A name longer than 255 characters is cut to 255, with a message.
    {
        ExternalErrorCount = 0;
        CFlagSet set;
        const std::string name(300, 'n');
        ReadInto(set, name + " = 4 }");
        EXPECT_EQ(1, ExternalErrorCount);
        EXPECT_EQ(4, set.GetValue(std::string(255, 'n').c_str()));
        EXPECT_EQ(1u, set.GetCount());
    }
}

}  // namespace
