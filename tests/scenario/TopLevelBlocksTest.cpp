// The map, event history, slept-event, event-date and events-file statements of game files:
// read, written in their place in a save, and read back without loss.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/ScriptNode.h"
#include "core/Log.h"
#include "database/GlobalData.h"
#include "engine/Scheduler.h"
#include "app/Application.h"
#include "events/EventDatabase.h"
#include "map/MapDefinition.h"
#include "map/Province.h"
#include "scenario/SavedGameText.h"
#include "scenario/ScenarioFixture.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

using Dates = std::vector<std::pair<int32_t, int32_t>>;


std::vector<uint32_t> Ids(const CLinkedList<CObjectId>& list)
{
    std::vector<uint32_t> ids;
    for (auto* node = list.head; node; node = node->next) {
        // Ids are packed: copy the fields out rather than bind to them.
        const uint16_t kind = node->value.kind;
        const uint32_t number = node->value.id;
        EXPECT_EQ(kind, kKindScriptedEvent);
        ids.push_back(number);
    }
    return ids;
}

Dates DateList(const CEventDatabase& events)
{
    Dates dates;
    for (auto* node = events.dates.head; node; node = node->next)
        dates.emplace_back(node->value->eventId, node->value->value);
    return dates;
}

std::vector<std::string> Files(const CEventDatabase& events)
{
    std::vector<std::string> files;
    for (auto* node = events.parsedFiles.head; node; node = node->next)
        files.emplace_back(node->value);
    return files;
}

const char* const kWorld =
    "header = { name = s }\nglobaldata = { startdate = { year = 1936 month = march day = 3 hour = 0 } "
    "enddate = { year = 1950 month = january day = 0 hour = 0 } }\ninclude = \"scenarios\\world.inc\"\n";

class TopLevelBlocksTest : public qvtest::ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        MapDefinition.Reset();
        GameDayCounter = 0;
        GlobalData.scenarioName[0] = '\0';
    }
    void TearDown() override
    {
        UserConfig = nullptr;  // the fixture's own settings go with it
        delete GameSession;
        GameSession = nullptr;
        Scheduler.DeleteAll();
        delete GlobalData.eventDatabase;
        GlobalData.eventDatabase = nullptr;
        MapDefinition.Reset();
        GameDayCounter = 0;
        ScenarioFixture::TearDown();
    }

    /** A game started from the file; the sample world's map and provinces. */
    void Start(const char* path)
    {
        delete GameSession;
        GameSession = nullptr;
        Scheduler.DeleteAll();
        GameSession = new CGameSession(path, 0);
        ASSERT_NE(GlobalData.eventDatabase, nullptr);
    }
    void CopyWorld()
    {
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        SetStartupDefaults();
        ReadMapChoice();
        UserConfig = &config_;
    }
    /** The save's text. */
    std::string Save(const char* path)
    {
        EXPECT_TRUE(GameSession->SaveGame(path));
        // Every tree the save built went back: its region starts over for the next save.
        EXPECT_EQ(CScriptNodeBatch::LiveRecords(), 0);
        std::string file = path;
        for (char& c : file)
            if (c == '\\')
                c = '/';
        return ReadFile(file);
    }
    /** Reads a file without a game, into a fresh event store. */
    CEventDatabase& ReadAlone(const std::string& text)
    {
        delete GlobalData.eventDatabase;
        GlobalData.eventDatabase = new CEventDatabase();
        ReadGame(text);
        return *GlobalData.eventDatabase;
    }
    std::string DebugLog()
    {
        detail::ResetLogState();
        return ReadFile("savedebug.txt");
    }
};

TEST_F(TopLevelBlocksTest, SaveKeepsTheBlocksInTheirPlaceAndReadsBackTheSame)
{
    CopyWorld();
    WriteFile("scenarios/test.kvg",
              std::string(kWorld) +
                  "map = { no = 3 no = 5 top = { x = 10 y = 20 } bottom = { x = 300 y = 400 } }\n"
                  "history = { 7 3 21 }\nsleepevent = { 12 }\n"
                  "save_date = { 4 = -3 9 = 0 4 = -1 }\n"
                  "event = \"db\\events\\first.txt\"\nevent = \"db\\events\\second.txt\"\n");
    Start("scenarios\\test.kvg");
    const CEventDatabase* events = GlobalData.eventDatabase;
    EXPECT_EQ(Ids(events->history), (std::vector<uint32_t>{7, 3, 21}));
    EXPECT_EQ(Ids(events->sleptEvents), (std::vector<uint32_t>{12}));
    // The same event twice keeps both records, in file order; values are stored unchanged.
    EXPECT_EQ(DateList(*events), (Dates{{4, -3}, {9, 0}, {4, -1}}));
    EXPECT_EQ(Files(*events), (std::vector<std::string>{"db\\events\\first.txt", "db\\events\\second.txt"}));
    ASSERT_GT(ProvinceCount, 5);
    EXPECT_EQ(GetProvince(3)->ignored, 1);
    EXPECT_EQ(GetProvince(5)->ignored, 1);
    EXPECT_EQ(GetProvince(4)->ignored, 0);
    EXPECT_EQ(MapDefinition.bottom.y, 400);

    // Ten days later: the written values carry the elapsed days.
    GameDayCounter = 10;
    const std::string a = Save("scenarios\\a.kvg");
    std::vector<std::string> keys = qvtest::TopLevelKeys(a);
    // The provinces that differ from their definitions follow the global data.
    const auto firstProvince = std::find(keys.begin(), keys.end(), std::string("province"));
    EXPECT_EQ(firstProvince - keys.begin(), 4);
    keys.erase(std::remove(keys.begin(), keys.end(), std::string("province")), keys.end());
    const size_t countries = keys.size();
    keys.erase(keys.begin() + 4, keys.begin() + 4 + 7);  // the seven countries
    ASSERT_EQ(countries, 4u + 7u + 9u);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "saved", "header", "globaldata", "eyr", "map", "history",
                                              "sleepevent", "save_date", "event", "event", "interface",
                                              "battlehistory"}));
    const std::string tail = " } \n\nmap = { \n\tno = 3 \n\tno = 5 \n\ttop = { x = 10 y = 20 } \n\tbottom = { x = 300 y = 400 } \n\t} "
                             "\n\nhistory = { 7 3 21 } \n\nsleepevent = { 12 } "
                             "\n\nsave_date = { 4 = 7 9 = 10 4 = 9 } "
                             "\n\nevent = \"db\\events\\first.txt\" \n\nevent = \"db\\events\\second.txt\" ";
    // The player's screen and then the battle history close a single-player save.
    const std::string beforeScreen = a.substr(0, a.rfind("\n\ninterface = { "));
    ASSERT_GE(beforeScreen.size(), tail.size());
    EXPECT_EQ(beforeScreen.substr(beforeScreen.size() - tail.size()), tail);

    // A new game from the save, in a world where the map block was never read.
    for (int32_t i = 0; i < ProvinceCount; ++i)
        GetProvince(static_cast<uint32_t>(i))->ignored = 0;
    MapDefinition.Reset();
    GameDayCounter = 0;
    Start("scenarios\\a.kvg");
    events = GlobalData.eventDatabase;
    EXPECT_EQ(DateList(*events), (Dates{{4, 7}, {9, 10}, {4, 9}}));
    EXPECT_EQ(Ids(events->history), (std::vector<uint32_t>{7, 3, 21}));
    EXPECT_EQ(Files(*events).size(), 2u);
    EXPECT_EQ(GetProvince(5)->ignored, 1);
    const std::string b = Save("scenarios\\b.kvg");
    ASSERT_GE(b.size(), tail.size());
    const std::string sameTail = "\n\nmap = ";
    ASSERT_NE(a.rfind(sameTail), std::string::npos);
    EXPECT_EQ(b.substr(b.rfind(sameTail)), a.substr(a.rfind(sameTail)));
}

TEST_F(TopLevelBlocksTest, EmptyListsWriteEmptyBlocksAndNoDateOrEventStatements)
{
    CopyWorld();
    // The second save_date replaces the first; an empty one leaves nothing to write.
    WriteFile("scenarios/test.kvg", std::string(kWorld) + "save_date = { 1 = 2 }\nsave_date = { }\n");
    Start("scenarios\\test.kvg");
    EXPECT_TRUE(GlobalData.eventDatabase->dates.IsEmpty());
    GameDayCounter = 4;
    const std::string text = Save("scenarios\\a.kvg");
    EXPECT_EQ(text.find("save_date"), std::string::npos);
    EXPECT_EQ(text.find("\nevent = "), std::string::npos);
    const std::string tail = "\n\nmap = { } \n\nhistory = { } \n\nsleepevent = { } ";
    const std::string beforeScreen = text.substr(0, text.rfind("\n\ninterface = { "));
    ASSERT_GE(beforeScreen.size(), tail.size());
    EXPECT_EQ(beforeScreen.substr(beforeScreen.size() - tail.size()), tail);

    // A map with most provinces ignored is written as "all" and the few kept.
    for (int32_t i = 0; i < ProvinceCount; ++i)
        GetProvince(static_cast<uint32_t>(i))->ignored = i != 2;
    const std::string many = Save("scenarios\\b.kvg");
    EXPECT_NE(many.find("\n\nmap = { no = all yes = 2 } \n\nhistory"), std::string::npos);
}

TEST_F(TopLevelBlocksTest, BlocksReadWithoutAGameAndWhatTheValidationLogShows)
{
    struct Case {
        const char* text;
        std::vector<uint32_t> history, slept;
        Dates dates;
        size_t files;
    };
    const Case cases[] = {
        {"history = { 5, 6 } sleepevent = { } save_date = { -2 = 3 }", {5, 6}, {}, {{-2, 3}}, 0},
        {"sleepevent = { 8 } history = 5 event = 3 event = { } event = evfile", {}, {8}, {}, 1},
        // A nested block holds no date: passed over whole, the rest of the list still read.
        {"save_date = { 1 = { 2 = 3 } 4 = 5 } event = \"a\"", {}, {}, {{4, 5}}, 1},
        // Reading stops at the end of the file inside a block, keeping what came before.
        {"save_date = { 1 = 2", {}, {}, {{1, 2}}, 0},
        {"save_date = { 1 = 2 3 = { 4", {}, {}, {{1, 2}}, 0},
        {"save_date = { 1", {}, {}, {}, 0},
        {"history = { 1 2", {1, 2}, {}, {}, 0},
        {"sleepevent = {", {}, {}, {}, 0},
        {"history = { 1 } save_date = {", {1}, {}, {}, 0},
    };
    ValidationSwitch = true;
    for (const Case& c : cases) {
        const CEventDatabase& events = ReadAlone(c.text);
        EXPECT_EQ(Ids(events.history), c.history) << c.text;
        EXPECT_EQ(Ids(events.sleptEvents), c.slept) << c.text;
        EXPECT_EQ(DateList(events), c.dates) << c.text;
        EXPECT_EQ(Files(events).size(), c.files) << c.text;
    }
    const std::string log = DebugLog();
    EXPECT_NE(log.find("\nParsing events history ...\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Parsing slept events ...\n"), std::string::npos) << log;

    // An events path longer than any file name is cut, not overrun.
    const std::string longPath(400, 'p');
    EXPECT_EQ(Files(ReadAlone("event = \"" + longPath + "\"")).at(0).size(), size_t(kEventFilePathSize - 1));

    // Without the switch the progress lines are not written; without a game the blocks are passed over.
    ValidationSwitch = false;
    std::filesystem::remove("savedebug.txt");
    ReadAlone("history = { 1 } sleepevent = { 2 }");
    EXPECT_EQ(DebugLog().find("Parsing"), std::string::npos);
    delete GlobalData.eventDatabase;
    GlobalData.eventDatabase = nullptr;
    ReadGame("history = { 1 } save_date = { 1 = 2 } event = \"a\" name = \"after\"");
    EXPECT_STREQ(GlobalData.scenarioName, "after");
}

TEST_F(TopLevelBlocksTest, MapBlockErrorsAndTruncation)
{
    MakeProvinces(8);
    ValidationSwitch = true;
    // An unknown key stops the reading.
    ReadGame("map = { no = 2 colour = 3 no = 4 }\nname = \"after\"\n");
    EXPECT_EQ(GetProvince(2)->ignored, 1);
    EXPECT_EQ(GetProvince(4)->ignored, 0);
    EXPECT_STRNE(GlobalData.scenarioName, "after");
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_NE(DebugLog().find("ERROR : (unknown Map Definition) 'colour = 3'"), std::string::npos);

    // A map without a block is reported and passed over.
    ExternalErrorCount = 0;
    ReadGame("map = 5\nmap = { no = 6 }\n");
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(GetProvince(6)->ignored, 1);
    EXPECT_NE(DebugLog().find("ERROR : (No left curly) 'map = 5'"), std::string::npos);

    // Cut inside the block or its points: the reading ends with what was read.
    for (const char* text : {"map = { no = 7", "map = { top = { x = 1", "map = { no = 1 top ="}) {
        MapDefinition.Reset();
        ReadGame(text);
        SUCCEED() << text;
    }
    EXPECT_EQ(GetProvince(7)->ignored, 1);
    EXPECT_EQ(GetProvince(1)->ignored, 1);
}

}  // namespace
