/*
 * Feeds an `effects` block from a temporary script file through a statement reader into a
 * CEventAction and checks what it holds afterwards. The result code is 0 for a block read to its
 * closing brace, -2 after an unknown key and -1 when the file ends inside it. What was read before
 * a fault stays in the action.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/StatementReader.h"
#include "country/CountryTags.h"
#include "events/EventAction.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

class EventActionTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so validated logging ends while the temporary
        // directory is still in place.
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    /** Reads the file's one `effects = { ... }` statement into the action; the reader's result. */
    int32_t ReadEffects(const char* text, CEventAction& action)
    {
        qvtest::WriteFile("effects.txt", text);
        CStatementReader reader("effects.txt", "r");
        // Consumes the `effects = {` opening, so LoadFromScript starts at the first key inside the
        // block.
        EXPECT_EQ(reader.ReadStatement(), 1);
        return action.LoadFromScript(reader);
    }
};

TEST_F(EventActionTest, ReadsCommandsNameAndChance)
{
    CEventAction action;
    EXPECT_EQ(action.aiChance, -1);
    EXPECT_EQ(action.name[0], 0);
    ASSERT_EQ(ReadEffects("effects = {\n"
                          "  command = { type = new_model which = 7 value = 2 }\n"
                          "  command = { type = gas_attack value = 1.5 when = 3 where = GER }\n"
                          "  trigger = { and = { year = 1938 } }\n"
                          "  name = ACTION_A ai_chance = 40\n"
                          "}\n",
                          action),
              0);
    ASSERT_EQ(action.commands.GetCount(), 2);
    const CEventCommand* first = action.commands.head->value;
    EXPECT_EQ(first->type, kCommandNewModel);
    EXPECT_EQ(first->which, 7);
    EXPECT_EQ(first->whichIsBrigade, 0);
    EXPECT_EQ(first->ValueInt(), 2);
    const CEventCommand* second = action.commands.head->next->value;
    EXPECT_DOUBLE_EQ(second->value, 1.5);
    // The fraction is dropped: 1.5 gives 1.
    EXPECT_EQ(second->ValueInt(), 1);
    EXPECT_EQ(second->when, 3);
    EXPECT_EQ(second->where, static_cast<int32_t>(GetCountryIdByTag("GER")));
    EXPECT_TRUE(action.hasTrigger);
    EXPECT_EQ(action.trigger.GetCount(), 1);
    EXPECT_STREQ(action.name, "ACTION_A");
    EXPECT_EQ(action.aiChance, 40);
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(EventActionTest, UnknownKeyIsReportedAndStops)
{
    CEventAction action;
    // The command before `colour` is kept, the one after it is not reached, hence a count of 1.
    EXPECT_EQ(ReadEffects("effects = { command = { type = new_model } colour = red command = { } }\n", action), -2);
    EXPECT_EQ(action.commands.GetCount(), 1);
    EXPECT_EQ(ExternalErrorCount, 1);
}

TEST_F(EventActionTest, EndOfFileInsideTheBlockStops)
{
    CEventAction action;
    // The text breaks off inside the nested command, which is already in the list.
    EXPECT_EQ(ReadEffects("effects = { command = { type = new_model which = 1 ", action), -1);
    EXPECT_EQ(action.commands.GetCount(), 1);
}

}  // namespace
