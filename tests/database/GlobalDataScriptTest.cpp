#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "country/Alliance.h"
#include "database/GlobalData.h"
#include "support/TempDir.h"

class GlobalDataScriptTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        BuildKeywordMap();
        ValidationSwitch = true;
    }
    void TearDown() override
    {
        ValidationSwitch = false;
        ExternalErrorCount = 0;
        qvtest::TempDirTest::TearDown();
    }
};

// A faction block named twice must not enter the owning alliance list twice (freed twice at game end).
TEST_F(GlobalDataScriptTest, FactionNamedTwiceIsListedOnce)
{
    CAlliance* axis = new CAlliance();
    GlobalData.axis = axis;
    qvtest::WriteFile("in.txt", "axis = { participant = 1 } axis = { participant = 2 } }\n");
    {
        CStatementReader reader("in.txt", "r");
        EXPECT_EQ(0, GlobalData.Read(reader));
    }
    int listed = 0;
    for (auto* n = GlobalData.alliances.head; n; n = n->next)
        listed += n->value == axis;
    EXPECT_EQ(1, listed);
    GlobalData.alliances.Remove(axis);
    GlobalData.axis = nullptr;
    delete axis;
}
