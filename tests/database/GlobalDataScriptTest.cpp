/*
 * Reads pieces of a globaldata block from a temporary file into the global GlobalData object and
 * checks the lists this fills. One test also writes the object back to a second file and searches
 * its text. GlobalData outlives the tests, so each test unhooks and deletes the objects it brought
 * in.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "country/diplomacy/Alliance.h"
#include "core/ScriptNode.h"
#include "database/GlobalData.h"
#include "units/Division.h"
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
    // The alliance is set up front so that both blocks refer to one known object, which can then
    // be counted in the list.
    CAlliance* axis = new CAlliance();
    GlobalData.axis = axis;
    // The text starts inside the block, so the last, unmatched brace is the one that ends the
    // block being read.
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

// Sunk ships travel in the globaldata block: read as naval divisions of no owner and no unit, written back.
TEST_F(GlobalDataScriptTest, SunkShipsReadAndWrittenBack)
{
    // The second entry has a plain value where a block belongs and must add no ship, hence the
    // count of 1.
    qvtest::WriteFile("in.txt", "sunk = { id = { type = 4712 id = 9 } name = \"Lost\" } sunk = 3 }\n");
    {
        CStatementReader reader("in.txt", "r");
        EXPECT_EQ(0, GlobalData.Read(reader));
    }
    ASSERT_EQ(GlobalData.sunk_ships.GetCount(), 1);
    CDivision* ship = GlobalData.sunk_ships.head->value;
    EXPECT_EQ(ship->name, "Lost");
    EXPECT_EQ(ship->owner, nullptr);
    EXPECT_EQ(ship->unit, nullptr);
    EXPECT_NE(dynamic_cast<CNavalDivision*>(ship), nullptr);
    CBlockNode* written = GlobalData.Write();
    // The tree stays held while it is printed and is released once the text is out.
    CScriptNode::Hold(written);
    {
        // The inner scope ends the writer before out.txt is read back.
        CStatementReader writer("out.txt", "w");
        written->Print(writer, 0);
    }
    CScriptNode::Release(written);
    const std::string text = qvtest::ReadFile("out.txt");
    EXPECT_NE(text.find("sunk"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Lost\""), std::string::npos) << text;
    // Emptying the list leaves the ship itself alive, so it is unregistered and deleted by hand
    // afterwards.
    GlobalData.sunk_ships.RemoveAll();
    ship->Unregister();
    delete ship;
}
