// db\convoy_costs.txt: both sections, an unknown one skipped, a cut file.
#include <gtest/gtest.h>

#include "database/ConvoyCosts.h"
#include "support/ScriptBlock.h"

namespace {

// Both hooks put a fresh table into the global ConvoyCosts, so values loaded by one test cannot
// satisfy the checks of another.
class ConvoyCostsTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        ConvoyCosts = CConvoyCostTables();
    }
    void TearDown() override
    {
        ConvoyCosts = CConvoyCostTables();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(ConvoyCostsTest, ReadsBothKindsAndSkipsOthers)
{
    struct Case {
        const char* text;
        int32_t errors;
    };
    // Both cases expect the same table. The second adds an unknown lorries section and a stray
    // closing brace, which make up its two errors, and the escorts after the brace must still be
    // read.
    const Case cases[] = {
        {"transports = { manpower = 0.5 buildtime = 60 cost = 1.5 size = 10 }\n"
         "escorts = { manpower = 1 buildtime = 90 cost = 2 size = 5 }\n",
         0},
        {"lorries = { manpower = 9 buildtime = 9 }\n"
         "transports = { manpower = 0.5 buildtime = 60 cost = 1.5 size = 10 }\n"
         "}\nescorts = { manpower = 1 buildtime = 90 cost = 2 size = 5 }\n",
         2},
    };
    for (const Case& c : cases) {
        // Table and error counter start afresh here; otherwise the second case could pass on the
        // values left by the first.
        ConvoyCosts = CConvoyCostTables();
        ExternalErrorCount = 0;
        qvtest::WriteFile("db/convoy_costs.txt", c.text);
        LoadConvoyCosts();
        EXPECT_EQ(ExternalErrorCount, c.errors);
        // Index 0 holds the transports and index 1 the escorts.
        EXPECT_FLOAT_EQ(ConvoyCosts.manpower[0], 0.5f);
        EXPECT_EQ(ConvoyCosts.buildtime[0], 60);
        EXPECT_FLOAT_EQ(ConvoyCosts.cost[0], 1.5f);
        EXPECT_EQ(ConvoyCosts.size[0], 10);
        EXPECT_FLOAT_EQ(ConvoyCosts.manpower[1], 1.0f);
        EXPECT_EQ(ConvoyCosts.buildtime[1], 90);
        EXPECT_FLOAT_EQ(ConvoyCosts.cost[1], 2.0f);
        EXPECT_EQ(ConvoyCosts.size[1], 5);
        EXPECT_FLOAT_EQ(GetConvoyManpower(2), 0.0f);  // no table entry: no manpower
    }
    // A file cut inside a section keeps what it gave.
    ConvoyCosts = CConvoyCostTables();
    // The closing brace is absent, so the file ends inside the section after two values.
    qvtest::WriteFile("db/convoy_costs.txt", "escorts = { manpower = 3 buildtime = 7\n");
    LoadConvoyCosts();
    EXPECT_FLOAT_EQ(ConvoyCosts.manpower[1], 3.0f);
    EXPECT_EQ(ConvoyCosts.buildtime[1], 7);
}

}  // namespace
