// The player's screen in a saved game: view, map mode, zoom, unit groups and the ledger history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DynamicReceiver.h"
#include "core/Log.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/Ledger.h"
#include "ledger/history/LedgerHistoryPage.h"
#include "map/WorldMap.h"
#include "platform/MessageBox.h"
#include "scenario/InterfaceBlock.h"
#include "scenario/ScenarioFixture.h"
#include "scenario/ScriptHelpers.h"
#include "ui/ListBox.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

// Checks the interface and eyr block readers and writers against one local human player, whose
// unit groups and ledger they fill. A test puts text through ReadBlock, or prints a writer's node
// tree with Printed and feeds that back, then compares globals, Group or Rows with what it
// expects. The readers start after a block's opening brace and find their target through the
// global HumanCountry, so SetUp must set it before a block is read. Here 0 stands for a block read
// to its closing brace, -2 for a block given up.
class InterfaceBlockTest : public qvtest::ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        ValidationSwitch = true;  // errors are reported and reading goes on
        MakeProvinces(4);
        // The controller kind is set before Make(1), because the cast below needs country 1 to be
        // a CHumanCountry.
        CountryControllerKind[1] = kControllerLocalHuman;
        Make(1);
        player = dynamic_cast<CHumanCountry*>(CountryTable[1]);
        ASSERT_NE(player, nullptr);
        HumanCountry = player;
        // The ids 5 and 9 are the ones the test texts name with type = 4712; 77 is left without an
        // object on purpose.
        unitA.SetId(CObjectId(kKindDynamicBase, 5));
        unitB.SetId(CObjectId(kKindDynamicBase, 9));
        CurrentMapMode = 0;
        MapZoom = 0;
        MousePosition = CPoint{};
        plat::TakeShownMessageBoxes();
    }
    CLedgerWindow& Ledger() { return static_cast<CLedgerWindow&>(*player->ledger); }
    void TearDown() override
    {
        // Cleared before the base teardown, so the global does not point at this test's country
        // while the fixture is taken apart.
        HumanCountry = nullptr;
        ScenarioFixture::TearDown();
    }

    /** Reads `body` as the inside of a block whose opening brace was read; the reader's result. */
    int32_t ReadBlock(int32_t (*read)(CStatementReader&), const std::string& body, bool* cut = nullptr)
    {
        WriteFile("block.txt", body);
        CStatementReader reader("block.txt", "r");
        // The flag is copied out while the reader still exists; it dies with this call.
        const int32_t r = read(reader);
        if (cut)
            *cut = reader.cut != 0;
        return r;
    }

    std::string Printed(CScriptNode* node)
    {
        {
            // The inner scope ends the writer before ReadFile opens the same file, so buffered
            // text is on disk by then. The node is held and released here, so a caller passes a
            // fresh tree and does not use it afterwards.
            CStatementReader writer("node.txt", "w");
            CScriptNode::Hold(node);
            node->Print(writer, 0);
            CScriptNode::Release(node);
        }
        return ReadFile("node.txt");
    }

    std::vector<uint32_t> Group(int32_t index)
    {
        std::vector<uint32_t> ids;
        for (auto* n = player->GetUnitGroup(index)->head; n; n = n->next) {
            const uint32_t id = n->value.id;
            ids.push_back(id);
        }
        return ids;
    }

    CHumanCountry* player = nullptr;
    CDynamicReceiver unitA, unitB;
};

TEST_F(InterfaceBlockTest, WriteThenReadRestoresViewAndGroups)
{
    MousePosition = CPoint{120, 45};
    CurrentMapMode = 7;
    MapZoom = 2;
    player->GetUnitGroup(0)->AddTail(unitA.GetId());
    player->GetUnitGroup(9)->AddTail(unitB.GetId());
    player->GetUnitGroup(9)->AddTail(unitA.GetId());
    const std::string text = Printed(WriteInterfaceBlock());
    EXPECT_EQ(text.find("tutorial"), std::string::npos);  // not a tutorial game
    // find gives npos, the largest value, for a missing text, so the left-hand key must be present
    // for the check to pass. That makes group9 required although its list, index 8, is empty here.
    EXPECT_LT(text.find("mouse"), text.find("mapmode"));
    EXPECT_LT(text.find("group9"), text.find("group0"));

    MousePosition = CPoint{};
    CurrentMapMode = 0;
    MapZoom = 0;
    // Reading appends to a group, so without this the ids would come back twice.
    for (int32_t g = 0; g < CHumanCountry::kUnitGroupCount; ++g)
        player->GetUnitGroup(g)->RemoveAll();
    // The block's own text after its opening brace.
    const std::string body = text.substr(text.find('{') + 1);
    EXPECT_EQ(ReadBlock(ReadInterfaceBlock, body), 0);
    EXPECT_EQ(MousePosition, (CPoint{120, 45}));
    EXPECT_EQ(CurrentMapMode, 7);
    EXPECT_EQ(MapZoom, 2);
    EXPECT_EQ(Group(0), (std::vector<uint32_t>{5}));
    EXPECT_EQ(Group(9), (std::vector<uint32_t>{9, 5}));
    EXPECT_TRUE(Group(1).empty());
}

TEST_F(InterfaceBlockTest, ReadCases)
{
    // The mode and zoom columns count only for a body that contains "mapmode"; in the other rows
    // their 0 is filler. group1 is compared in every row.
    struct Case {
        const char* body;
        int32_t result;
        int32_t mode, zoom;
        std::vector<uint32_t> group1;
        const char* dialog;  // part of the report, or null for none
    };
    // Values out of range become 0 and are not clamped: zoom 7 gives 0, while 3 is kept. Mode 13
    // also gives 0 although 18 is accepted. A wrong key inside a group is reported yet the result
    // stays 0 and the next id is kept, whereas an unknown key of the block itself ends it with -2.
    const Case cases[] = {
        {"mapmode = 13 zoom = 1 }", 0, 0, 1, {}, nullptr},
        {"mapmode = 99 zoom = 7 }", 0, 0, 0, {}, nullptr},
        {"mapmode = -1 zoom = -2 }", 0, 0, 0, {}, nullptr},
        {"mapmode = 18 zoom = 3 }", 0, 18, 3, {}, nullptr},
        // Ids of objects that are gone are dropped silently; a wrong key is reported and passed over.
        {"group1 = { id = { type = 4712 id = 77 } id = { type = 4712 id = 9 } }\n}", 0, 0, 0, {9}, nullptr},
        {"group1 = { idx = { type = 4712 id = 5 } id = { type = 4712 id = 5 } } }", 0, 0, 0, {5},
         "not id field in unitlist"},
        {"weather = 3 }", -2, 0, 0, {}, "unknown interface data"},
        {"group1 = { id = { type = 4712 id = 5 }", -2, 0, 0, {5}, "End of file inside a block"},
    };
    for (const Case& c : cases) {
        // Mode 5 is a value no row expects, so an ignored mapmode line cannot pass for one that
        // was reset to 0.
        CurrentMapMode = 5;
        MapZoom = 1;
        // Groups are numbered from 1 in the text and from 0 in the code: group1 is index 0, and
        // group3 in the next test is index 2.
        player->GetUnitGroup(0)->RemoveAll();
        ExternalErrorCount = 0;
        const int32_t r = ReadBlock(ReadInterfaceBlock, c.body);
        EXPECT_EQ(r, c.result) << c.body;
        if (std::string(c.body).find("mapmode") != std::string::npos) {
            EXPECT_EQ(CurrentMapMode, c.mode) << c.body;
            EXPECT_EQ(MapZoom, c.zoom) << c.body;
        }
        EXPECT_EQ(Group(0), c.group1) << c.body;
        const std::string log = ReadFile("savedebug.txt");
        if (c.dialog) {
            EXPECT_NE(log.find(c.dialog), std::string::npos) << c.body;
            EXPECT_GT(ExternalErrorCount, 0) << c.body;
        } else {
            EXPECT_EQ(ExternalErrorCount, 0) << c.body << log;
        }
        // The log is emptied after each row, so a report from an earlier row cannot satisfy a
        // later one.
        WriteFile("savedebug.txt", "");
        detail::ResetLogState();
    }
}

TEST_F(InterfaceBlockTest, ReadingTwiceDoublesTheGroups)
{
    const std::string body = "group3 = { id = { type = 4712 id = 5 } id = { type = 4712 id = 9 } } }";
    EXPECT_EQ(ReadBlock(ReadInterfaceBlock, body), 0);
    EXPECT_EQ(ReadBlock(ReadInterfaceBlock, body), 0);
    // A read neither clears a group nor drops duplicates: 5, 9 read twice gives 5, 9, 5, 9.
    // Whoever loads into a used country must empty its groups first.
    EXPECT_EQ(Group(2), (std::vector<uint32_t>{5, 9, 5, 9}));
}

TEST_F(InterfaceBlockTest, WithoutAPlayerBlocksAreSkippedAtAnyDepth)
{
    HumanCountry = nullptr;
    for (auto read : {ReadInterfaceBlock, ReadEyrBlock}) {
        // Skipping has to count braces: the three closing ones after b end only weird, and the
        // last one on the line ends the block itself.
        WriteFile("block.txt", "zoom = 3 weird = { a = { b = { } } } history = { name = \"x\" } }\nnext = 1\n");
        CStatementReader reader("block.txt", "r");
        EXPECT_EQ(read(reader), 0);
        ASSERT_EQ(reader.ReadStatement(), 1);  // the statement after the block is the caller's
        EXPECT_STREQ(reader.lhs.text, "next");
        bool cut = false;
        EXPECT_EQ(ReadBlock(read, "a = { b = { ", &cut), -2);
        EXPECT_TRUE(cut);
    }
    // The skipped text held zoom = 3, so a 0 here shows that nothing was applied without a player.
    EXPECT_EQ(MapZoom, 0);
    EXPECT_FALSE(Ledger().pagesBuilt);
}

/** The history page's rows, top to bottom. */
std::vector<std::string> Rows(const CLedgerHistoryPage& page)
{
    std::vector<std::string> rows;
    // A page whose list was not made yet counts as having no rows; rows of another type are left
    // out.
    for (auto* n = page.lines ? page.lines->head : nullptr; n; n = n->next)
        if (auto* row = dynamic_cast<CTextListItem*>(n->value))
            rows.emplace_back(row->full_text);
    return rows;
}

void DropRows(CLedgerHistoryPage& page)
{
    // The list holds plain pointers, so the rows are deleted first and the nodes dropped after.
    // Unlike Rows, this needs page.lines to exist.
    for (auto* n = page.lines->head; n; n = n->next)
        delete n->value;
    page.lines->RemoveAll();
}

TEST_F(InterfaceBlockTest, EyrHistoryRoundTripsAndOlderPagesAreReadPast)
{
    EXPECT_EQ(ReadBlock(ReadEyrBlock,
                        "air = { GER = { 1 2, 3 } } land = { } naval = { ENG = { 4 } }\n"
                        "history = { name = \"The war begins\" name = \"Peace in the east\" } }"),
              0);
    // Reading the block is what builds the pages; a skipped block leaves them unbuilt.
    ASSERT_TRUE(Ledger().pagesBuilt);
    ASSERT_EQ(Ledger().pages.GetCount(), CLedgerWindow::kPageCount);
    auto* page = dynamic_cast<CLedgerHistoryPage*>(Ledger().GetPage(CLedgerWindow::kHistoryPage));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(*page), (std::vector<std::string>{"The war begins", "Peace in the east"}));

    page->AddLine("He said \"no\"");
    const std::string text = Printed(WriteEyrBlock());
    EXPECT_NE(text.find("history"), std::string::npos);
    // A double quote would end the quoted name early when read back, so inner ones are turned into
    // single quotes.
    EXPECT_NE(text.find("\"He said 'no'\""), std::string::npos);
    EXPECT_EQ(Rows(*page).back(), "He said 'no'");  // the page shows what the file holds

    // With the page emptied, the three rows expected below can come only from the written text.
    DropRows(*page);
    EXPECT_EQ(ReadBlock(ReadEyrBlock, text.substr(text.find('{') + 1)), 0);
    EXPECT_EQ(Rows(*page),
              (std::vector<std::string>{"The war begins", "Peace in the east", "He said 'no'"}));

    struct Case {
        const char* body;
        const char* report;
    };
    // air, land and naval are passed over by name, whatever they hold; another page name such as
    // graphs is an error.
    const Case errors[] = {
        {"history = { title = \"x\" } }", "unknown lhs in eyr history"},
        {"graphs = { } }", "unknown EYR page"},
        {"history = { name = \"x\" ", "End of file inside a block"},
    };
    for (const Case& c : errors) {
        ExternalErrorCount = 0;
        EXPECT_EQ(ReadBlock(ReadEyrBlock, c.body), -2) << c.body;
        // The log is not emptied between these rows, so each needs a report text of its own.
        EXPECT_NE(ReadFile("savedebug.txt").find(c.report), std::string::npos) << c.body;
        EXPECT_GT(ExternalErrorCount, 0);
    }
}

}  // namespace
