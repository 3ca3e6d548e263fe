// Game start: the end date of a new scenario and of a saved game, the events a start schedules in
// and out of a network session, and game files that are broken or cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "app/Application.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "core/StartupSettings.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "combat/Battles.h"
#include "country/Country.h"
#include "country/LedgerCountryStats.h"
#include "frontend/FrontEnd.h"
#include "gamescreen/HumanCountry.h"
#include "map/Construction.h"
#include "map/MapDefinition.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "net/DirectPlaySession.h"
#include "platform/Window.h"
#include "scenario/ScenarioFixture.h"
#include "units/Unit.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

// Puts the arguments in reading order; the constructor takes the hour first and the year last.
// Months and days are stored from 0, so Date(1936, 2, 3) is what the script calls month = march
// day = 3.
CGameDate Date(int16_t year, int8_t month, int8_t day, int8_t hour = 0) { return CGameDate(hour, day, month, year); }

TEST(EndDateTest, NewScenarioEndDateFollowsTheGameLengthOption)
{
    const CGameDate start = Date(1936, 0, 0, 6);
    struct Case {
        CGameDate end;
        int32_t option;
        CGameDate expected;
    };
    // An option above 0 counts in steps of four years from the start, plus one day: 2 gives 1936 +
    // 8 = 1944. Option 0 does the same only if the end date has no year. A negative option takes
    // the start year + 1 and moves the stored day on by one, whether it is -1 or -3. In the last
    // case the empty date first becomes 1940, day 1, hour 6, and then 1937, day 2, hour 6.
    const Case cases[] = {
        {Date(0, 0, 0), 0, Date(1940, 0, 1, 6)},             // four years and one day
        {Date(1948, 11, 29, 23), 0, Date(1948, 11, 29, 23)},  // kept
        {Date(1948, 11, 29, 23), 2, Date(1944, 0, 1, 6)},     // eight years, whatever the end date
        {Date(0, 0, 0), 1, Date(1940, 0, 1, 6)},
        {Date(1948, 5, 10, 3), -1, Date(1937, 5, 11, 3)},     // the start year + 1 on the stored day
        {Date(1948, 11, 29, 23), -1, Date(1938, 0, 0, 23)},   // the added day runs into the next year
        {Date(0, 0, 0), -3, Date(1937, 0, 2, 6)},
    };
    for (const Case& c : cases) {
        const CGameDate got = ComputeEndDate(start, c.end, c.option);
        // Comparing hours covers the four fields in one number. The message prints the fields,
        // because a difference in hours wouldn't show which one is off.
        EXPECT_EQ(got.TotalHours(), c.expected.TotalHours())
            << "option " << c.option << " end " << c.end.year << ": " << got.year << "-" << int(got.month) << "-"
            << int(got.day) << " " << int(got.hour);
    }
}

// Globals, because the scheduler's visitor gets the event and nothing else, so it has no other
// place to leave its results.
int CountedGameEnds = 0;
int CountedGameStarts = 0;
// Start resets the two counts but not this date, so it means something only when CountedGameEnds
// isn't 0.
CGameDate GameEndDate;

void CountStartEvents(CKVEvent* event)
{
    if (event->GetType() == _CKVEVT_GAME_END_) {
        ++CountedGameEnds;
        GameEndDate = event->GetStamp();
    } else if (event->GetType() == _CKVEVT_GAME_STARTED_) {
        ++CountedGameStarts;
    }
}

class GameStartTest : public qvtest::ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        // The tests name their files relative to the current folder, and the sample's world.inc
        // must lie there for the includes to find it.
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        SetStartupDefaults();
        ReadMapChoice();
        UserConfig = &config_;
    }
    void TearDown() override
    {
        UserConfig = nullptr;  // the fixture's own settings go with it
        // Done again here although tests call Stop: a failed ASSERT leaves the test body early,
        // with the game still running. After a Stop the pointer is null and the delete does
        // nothing.
        delete GameSession;
        GameSession = nullptr;
        Scheduler.DeleteAll();
        DirectPlaySession = previousSession_;
        ScenarioFixture::TearDown();
    }

    // Writes the text as a scenario file, starts a game from it and counts the events queued by
    // then. Stop has to come before the next Start, since the old session pointer is simply
    // overwritten here.
    void Start(const std::string& text)
    {
        WriteFile("scenarios/test.kvg", text);
        CountedGameEnds = CountedGameStarts = 0;
        // The constructor does the loading and the start. Right after it either GameSetUp is 1, or
        // it is 0 and startError holds the reason; the session object exists in both cases and
        // must be deleted.
        GameSession = new CGameSession("scenarios\\test.kvg", 0);
        Scheduler.ForEach(CountStartEvents);
    }
    void Stop()
    {
        delete GameSession;
        GameSession = nullptr;
        // Events left in the queue would be counted again by the next Start.
        Scheduler.DeleteAll();
    }

    // Set when the test object is built, which is before SetUp and the test body, so TearDown can
    // put back whatever session was there.
    CDirectPlaySession* previousSession_ = DirectPlaySession;
    CDirectPlaySession session_;
};

// The text behind a header. Its own end date lets a test see whether the file's date or the game
// length option wins; kNoEndWorld differs only in lacking that date.
const char* const kWorld =
    "globaldata = { startdate = { year = 1936 month = march day = 3 hour = 0 } "
    "enddate = { year = 1950 month = january day = 0 hour = 0 } }\ninclude = \"scenarios\\world.inc\"\n";
const char* const kNoEndWorld =
    "globaldata = { startdate = { year = 1936 month = march day = 3 hour = 0 } }\n"
    "include = \"scenarios\\world.inc\"\n";

TEST_F(GameStartTest, EndDateOfAScenarioAndOfASavedGame)
{
    struct Case {
        const char* header;
        const char* world;
        int32_t option;
        CGameDate end;
    };
    // From 3 March 1936, option 0 without an end date gives 1940 on stored day 4, and option 2
    // gives 1944. With -1 the file's 1 January stays, moved on by one day, in 1937. A saved key
    // keeps the option out even when it says no: option 2 would have given 1944, but 1950 stands.
    // A saved game without an end date keeps the zero date.
    const Case cases[] = {
        {"header = { name = s }\n", kNoEndWorld, 0, Date(1940, 2, 4)},
        {"header = { name = s }\n", kWorld, 0, Date(1950, 0, 0)},
        {"header = { name = s }\n", kWorld, 2, Date(1944, 2, 4)},
        {"header = { name = s }\n", kWorld, -1, Date(1937, 0, 1)},
        {"header = { name = s saved = no }\n", kWorld, 2, Date(1950, 0, 0)},  // a saved game keeps its own
        {"header = { name = s saved = yes }\n", kNoEndWorld, 2, Date(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // The option has to be set before Start, because the end date is worked out while the game
        // starts.
        SetPlayerOption(kGameLengthOption, c.option);
        Start(std::string(c.header) + c.world);
        EXPECT_EQ(GlobalData.endDate.TotalHours(), c.end.TotalHours()) << c.header << c.option;
        EXPECT_EQ(CountedGameEnds, 1);
        // The end event must carry the same date as GlobalData. That holds for the zero date of
        // the last case too: an end event is queued even then.
        EXPECT_EQ(GameEndDate.TotalHours(), c.end.TotalHours());
        EXPECT_EQ(CountedGameStarts, 1);
        EXPECT_EQ(GameSetUp, 1);
        Stop();
        EXPECT_EQ(GameSetUp, 0);
    }
}

TEST_F(GameStartTest, EveryStartClearsTheAllProvincesFlagAndTurnsOnTheRulesButConvoys)
{
    // A previous game left the flag set, every rule off and a scroll window.
    AllProvincesFlag = true;
    // The leftovers are the opposite of what a start should set, so a start that left them alone
    // would fail the checks below.
    for (uint8_t& rule : GameRuleSwitches)
        rule = 0;
    MapDefinition.top = {10, 20};
    Start(std::string("header = { name = s }\n") + kWorld);
    EXPECT_FALSE(AllProvincesFlag);
    EXPECT_FALSE(MapDefinition.IsSet());
    // The 0 is the convoy rule; the others are switched on by the start.
    const uint8_t expected[kGameRuleCount] = {1, 1, 1, 0, 1};
    for (int32_t rule = 0; rule < kGameRuleCount; ++rule)
        EXPECT_EQ(GameRuleSwitches[rule], expected[rule]) << rule;
    Stop();

    // What the file says wins over the start's defaults.
    Start("header = { name = s }\nglobaldata = { desc = \"fantasy\" rules = { diplomacy = no convoy = yes } "
          "startdate = { year = 1936 month = march day = 3 hour = 0 } }\ninclude = \"scenarios\\world.inc\"\n");
    EXPECT_TRUE(AllProvincesFlag);
    // Both values go against the defaults checked above, diplomacy from 1 to 0 and convoy from 0
    // to 1, so neither can come from the start itself.
    EXPECT_EQ(GameRuleSwitches[kRuleDiplomacy], 0);
    EXPECT_EQ(GameRuleSwitches[kRuleConvoy], 1);
    Stop();
    AllProvincesFlag = false;
    // The switches are shared by the whole process, so the values taken from this file must not
    // stay behind for later tests.
    for (uint8_t& rule : GameRuleSwitches)
        rule = 1;
}

TEST_F(GameStartTest, OnlyTheHostSchedulesTheEndAndNobodyInASessionQueuesTheStart)
{
    CDirectPlaySession& session = session_;
    DirectPlaySession = &session_;
    struct Case {
        uint8_t isOpen, isHost;
        int32_t players;
        int ends, starts;
    };
    // A session that is set up but not open counts as none, so both events are queued. The host
    // queues the end but not the start, and a client queues neither.
    const Case cases[] = {
        {0, 0, 1, 1, 1},  // set up but not joined
        {1, 1, 2, 1, 0},  // the host
        {1, 0, 2, 0, 0},  // a client receives the end from the host
    };
    for (const Case& c : cases) {
        session.isOpen = c.isOpen;
        session.isHost = c.isHost;
        session.playerCount = c.players;
        Start(std::string("header = { name = s }\n") + kWorld);
        EXPECT_EQ(CountedGameEnds, c.ends) << int(c.isOpen) << int(c.isHost);
        EXPECT_EQ(CountedGameStarts, c.starts) << int(c.isOpen) << int(c.isHost);
        Stop();
    }
}

TEST_F(GameStartTest, FilesCutInsideABlockStartNoGameAndSayWhere)
{
    // Without validation a reported script error ends the whole program, as GameFileDeathTest
    // checks, and the loop couldn't go on to its next case.
    ValidationSwitch = true;
    // Cut inside the header, a country, a province and the other blocks: the load fails with the
    // file and the line of the cut; nothing starts.
    const char* const cut[] = {
        "header = { name = \"x\" ",
        "header = { GER = { songs = \"a\"",
        "header = { selectable = { GER",
        "header = { startdate = { year = 1936",
        "header = { option = { tag = a",
        "header = { id = { type = 4712",
        "header = { which = { a = {",
        "header = { name = s }\ncountry = { tag = U00 ",
        "header = { name = s }\ncountry = {",
        "header = { name = s }\ncountry = { tag",
        "header = { name = s }\nprovince = { id = 3",
        "header = { name = s }\nprovince = {\n id = 3\n owner = U00",
        "globaldata = {",
        "header = { name = s }\nsave_date = { 1 = 2",
    };
    for (const char* text : cut) {
        // The log grows from case to case. Its earlier length is cut off below, so that a message
        // counts only for the case that wrote it.
        const std::string log = ReadFile("savedebug.txt");
        Start(text);
        EXPECT_EQ(GameSetUp, 0) << text;
        // The failed session is still there and holds the reason, which is why Stop is needed
        // after a failed start too.
        EXPECT_EQ(GameSession->startError, "ends inside a block") << text;
        const std::string added = ReadFile("savedebug.txt").substr(log.size());
        EXPECT_NE(added.find("End of file inside a block"), std::string::npos) << text;
        EXPECT_NE(added.find("file = scenarios\\test.kvg"), std::string::npos) << text << added;
        Stop();
    }
    // An included file cut short fails the load that includes it.
    WriteFile("scenarios/cut.inc", "country = { tag = U00 capital = 1");
    // The report must name the included file, not the one that includes it. The whole log can be
    // searched here because no earlier case used cut.inc.
    Start("header = { name = s }\ninclude = \"scenarios\\cut.inc\"\n");
    EXPECT_EQ(GameSetUp, 0);
    EXPECT_NE(ReadFile("savedebug.txt").find("file = scenarios\\cut.inc"), std::string::npos);
    Stop();

    // So does an include that cannot be read or is refused: the world would lack what it gives.
    for (const char* text : {"include = \"scenarios\\missing.inc\"", "include = \"..\\up.inc\""}) {
        // A missing file and a refused path give the same startError, so this text doesn't tell
        // which of the two it was.
        Start(text);
        EXPECT_EQ(GameSetUp, 0) << text;
        EXPECT_EQ(GameSession->startError, "includes a file that was refused or cannot be read") << text;
        Stop();
    }

    // Broken but whole files start with what was read.
    const char* const whole[] = {
        "}\n}\nheader = { name = x }",
        "name",
        "name =",
        "header = { free = no } GER = { }",
    };
    // These files are faulty but end outside any block, and that is the difference that counts.
    // Two of them have no header at all, and still GlobalData.scenario must be set.
    for (const char* text : whole) {
        Start(text);
        EXPECT_EQ(GameSetUp, 1) << text;
        EXPECT_NE(GlobalData.scenario, nullptr) << text;
        Stop();
    }
}

TEST_F(GameStartTest, AMissingGameFileOrAFolderStartsNoGame)
{
    // A folder with a game file's name is a case of its own: on some systems fopen succeeds on a
    // folder and only reading from it fails.
    std::filesystem::create_directories("scenarios/folder.kvg");
    for (const char* path : {"scenarios\\absent.kvg", "scenarios\\folder.kvg"}) {
        // The session is made directly, since Start would first write a file of its own and load
        // that.
        GameSession = new CGameSession(path, 0);
        EXPECT_EQ(GameSetUp, 0) << path;
        EXPECT_EQ(GameSession->startError, "cannot be opened") << path;
        Stop();
    }
}

TEST_F(GameStartTest, IncludeReadsOnlyPlainFilesInsideTheGameFolder)
{
    ValidationSwitch = true;
    // The game folder lies inside the test's, so that the file beside it goes with the test.
    std::filesystem::create_directories("game");
    // The folder changes before the log state is reset and the scripts are written, because the
    // tests name all of them relative to the current folder.
    std::filesystem::current_path("game");
    detail::ResetLogState();
    // This file exists and could be read, so its refusal below can only come from its path. Had it
    // been read, the scenario name would be outside.
    WriteFile("../outside.inc", "name = \"outside\"\n");
    std::filesystem::create_directories("scenarios/folder.inc");
    const std::string outside = (std::filesystem::current_path().parent_path() / "outside.inc").string();
    struct Case {
        std::string path;
        const char* why;
    };
    // Absolute paths are tried with a slash, a backslash and a drive letter. In the second path
    // with dots, the first step up leads from scenarios back to the game folder and the next one
    // leaves it, so the name in front doesn't make the path acceptable.
    const Case cases[] = {
        {"/etc/passwd", "an absolute path"},
        {"/dev/zero", "an absolute path"},
        {"\\etc\\passwd", "an absolute path"},
        {"C:\\boot.ini", "an absolute path"},
        {outside, "an absolute path"},
        {"..\\outside.inc", "a path out of the game folder"},
        {"scenarios\\..\\..\\outside.inc", "a path out of the game folder"},
        {"scenarios\\folder.inc", "not a regular file"},
    };
    for (const Case& c : cases) {
        const std::string log = ReadFile("savedebug.txt");
        const int32_t errors = ExternalErrorCount;
        ReadGame("name = \"inside\"\ninclude = \"" + c.path + "\"\n");
        EXPECT_STREQ(GlobalData.scenarioName, "inside") << c.path;
        EXPECT_EQ(ExternalErrorCount, errors + 1) << c.path;
        const std::string added = ReadFile("savedebug.txt").substr(log.size());
        EXPECT_NE(added.find("ERROR : Refused to include '" + c.path + "' (" + c.why + ") in game.kvg, line 2."),
                  std::string::npos)
            << added;
        // An /etc/passwd file usually begins with root:, so this shows that no text of it came
        // into the log.
        EXPECT_EQ(added.find("root:"), std::string::npos);
    }
    // A device in the game folder is not read either, and nothing waits for its end.
    if (std::filesystem::exists("/dev/zero")) {
        std::filesystem::create_symlink("/dev/zero", "scenarios/zero.inc");
        ReadGame("include = \"scenarios\\zero.inc\"\n");
        EXPECT_NE(ReadFile("savedebug.txt").find("(not a regular file)"), std::string::npos);
    }
    WriteFile("scenarios/ok.inc", "name = \"included\"\n");
    // The file on disk is ok.inc, so the name has to be found without regard to case.
    ReadGame("include = \"scenarios\\OK.inc\"\n");
    EXPECT_STREQ(GlobalData.scenarioName, "included");
}

TEST_F(GameStartTest, ReportedErrorsNameTheStatement)
{
    ValidationSwitch = true;
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"bogus = 1", "Illegal top level object"},
        {"header = { bogus = 1 }", "ScenarioInfo : Unexpected field"},
        {"header = { GER = { bogus = 1 } }", "Selectable Nation : Unexpected field"},
        {"header = 5", "No left curly"},
        {"country = { capital = 1 }", "tag HAS to be first in country"},
        {"country = { tag = ZZZ }", "unknown tag"},
        {"province = { name = x }", "id HAS to be first in province"},
        {"province = { id = 9999 }", "illegal province id"},
    };
    for (const Case& c : cases) {
        // Counter and log start afresh for each case, so that a message from one text can't
        // satisfy the next.
        ExternalErrorCount = 0;
        detail::ResetLogState();
        std::filesystem::remove("savedebug.txt");
        Start(c.text);
        // No exact number is asked for, as one mistake can lead to further reports.
        EXPECT_GE(ExternalErrorCount, 1) << c.text;
        Stop();
        detail::ResetLogState();
        const std::string log = ReadFile("savedebug.txt");
        EXPECT_NE(log.find(std::string("(") + c.message + ")"), std::string::npos) << c.text << "\n" << log;
    }
}

TEST_F(GameStartTest, NationErrorLeavesTheRestToTheHeader)
{
    ValidationSwitch = true;
    // The nation's closing brace ends the header; the last one stands alone at the top level.
    ScenarioInfo* h = ReadGame("header = { GER = { songs = \"a\" bogus = 1 tutorial = yes } name = \"after\" }\n");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->tutorial, 1);
    // What the nation had read before the bad key is kept.
    EXPECT_STREQ(h->nations[GetCountryIdByTag("GER")]->songs, "a");
    EXPECT_STREQ(GlobalData.scenarioName, "after");
    // Only bogus is counted; the brace left over at the end adds no error.
    EXPECT_EQ(ExternalErrorCount, 1);
}

TEST_F(GameStartTest, SaveAndLoadRequestedInOneFrameSaveFirstThenReload)
{
    Start(std::string("header = { name = s }\n") + kWorld);
    // The characters +, ? and * are dropped from the name, so sa+v?e*d becomes saved.
    GameSession->SetGameFileName("scenarios\\sa+v?e*d.kvg");
    EXPECT_STREQ(GameSession->fileName, "scenarios\\saved.kvg");
    GameSession->saveRequested = 1;
    GameSession->loadRequested = 1;
    // Both requests are served in one call, the save first. In the other order the load would look
    // for a save that isn't written yet. The file the game started from has no saved key, so the 1
    // checked below shows that the new save was loaded.
    GameSession->RunPendingFileRequest();
    EXPECT_NE(ReadFile("scenarios/saved.kvg").find("saved = yes"), std::string::npos);
    EXPECT_EQ(ReadFile("scenarios/saved.kvg.cfg").size(), 1060u);
    ASSERT_NE(GlobalData.scenario, nullptr);
    EXPECT_EQ(GlobalData.scenario->saved, 1);  // the game runs from the save now
    EXPECT_EQ(GameSetUp, 1);
    EXPECT_EQ(GameSession->saveRequested | GameSession->loadRequested, 0);
    // An empty name is refused with 0, and it also clears the name stored before.
    EXPECT_EQ(GameSession->SetGameFileName(""), 0);
    EXPECT_STREQ(GameSession->fileName, "");

    // A switch names a plain file under scenarios\ and hands the human player's role over.
    const uint32_t u01 = GetCountryIdByTag("U01");
    CountryControllerKind[GetCountryIdByTag("U00")] = kControllerLocalHuman;
    // The path out of the folder leaves no load request, so the running game goes on.
    GameSession->RequestScenarioSwitch("..\\outside.kvg", int32_t(u01), 0);
    EXPECT_EQ(GameSession->loadRequested, 0);
    WriteFile("scenarios/next.kvg", std::string("header = { name = next }\n") + kWorld);
    // The name is cleaned as above and put under scenarios\. The request only notes the switch;
    // the game and the human's role change when RunPendingFileRequest runs.
    GameSession->RequestScenarioSwitch("ne*xt.kvg", int32_t(u01), 0);
    EXPECT_STREQ(GameSession->fileName, "scenarios\\next.kvg");
    GameSession->RunPendingFileRequest();
    EXPECT_STREQ(GlobalData.scenario->name, "next");
    EXPECT_EQ(CountryControllerKind[GetCountryIdByTag("U00")], kControllerComputer);
    EXPECT_EQ(CountryControllerKind[u01], kControllerLocalHuman);
}

TEST_F(GameStartTest, TutorialQueuesTheClockStartAndSkipsTheProvinceReport)
{
    int timerStarts = 0;
    for (const char* header : {"header = { tutorial = yes }\n", "header = { }\n"}) {
        detail::ResetLogState();
        std::filesystem::remove("savedebug.txt");
        Start(std::string(header) + kWorld);
        // The visitor can't capture a local, so it adds to the same counter in steps of 100. One
        // start event and one timer event make 101, and 101 / 100 is 1; without a timer event 1 /
        // 100 is 0.
        Scheduler.ForEach([](CKVEvent* e) { CountedGameStarts += e->GetType() == _CKVEVT_START_GAME_TIMER_ ? 100 : 0; });
        timerStarts = CountedGameStarts / 100;
        Stop();
        detail::ResetLogState();
        const bool tutorial = std::string(header).find("yes") != std::string::npos;
        EXPECT_EQ(timerStarts, tutorial ? 1 : 0) << header;
        EXPECT_EQ(ReadFile("savedebug.txt").find("Scenario Validation") != std::string::npos, !tutorial) << header;
    }
}

TEST_F(GameStartTest, ProvinceReportNamesEveryMisfit)
{
    delete[] ProvinceArray;
    // Six provinces replace the loaded map, and the report expected below covers only the misfits
    // set up here.
    MakeProvinces(6);
    CCountry* u00 = Make(GetCountryIdByTag("U00"));
    ProvinceArray[0].owner = u00;                  // reserved
    ProvinceArray[1].owner = ProvinceArray[1].controller = u00;  // fine
    ProvinceArray[2].owner = u00;                  // no controller
    ProvinceArray[3].terrain = TERRAIN_OCEAN;      // water with a controller
    ProvinceArray[3].controller = u00;
    ProvinceArray[4].ignored = 1;                  // ignored with both
    ProvinceArray[4].owner = ProvinceArray[4].controller = u00;
    ExternalErrorCount = 0;
    ValidateScenarioProvinces();
    detail::ResetLogState();
    const std::string log = ReadFile("savedebug.txt");
    // Each search begins where the last match was found, so the order of the lines is checked as
    // well. Province 1 has an owner and a controller and doesn't appear; province 5 wasn't touched
    // and is land without either.
    const char* const lines[] = {
        "\n\tERROR : Invalid (reserved) province 0 (",
        "\n\tERROR : Province 2 (",
        "but nobody is specified as controller.",
        "\n\tERROR : Invalid (not land) province 3 (",
        "\n\tERROR : Invalid (ignored for scenario) province 4 (",
        "\n\tERROR : Province 5 (",
        "is a land province without owner and controller.",
        "\nScenario Validation End\n\n"};
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        at = found;
    }
    // One error each for provinces 0, 2, 3 and 5 and two for province 4 make six.
    EXPECT_EQ(ExternalErrorCount, 6);  // the ignored province logs both lines
    for (int i = 0; i < 6; ++i)
        ProvinceArray[i].owner = ProvinceArray[i].controller = nullptr;
}

TEST_F(GameStartTest, ASecondStartAfterTheEndKeepsNothingOfTheFirst)
{
    Start(std::string("header = { name = first }\n") + kWorld);
    CCountry* owner = GetCountry(GetCountryIdByTag("U00"));
    ASSERT_NE(owner, nullptr);
    CProvince* p = GetProvince(2);
    // The sample's air fleet is based here: each start places it anew.
    const int32_t placedUnits = p->units.GetCount();
    p->constructions.AddTail(new CConstruction());
    auto* unit = new CLandUnit(owner);
    // The unit is entered in the country's list and the province's. Ending the game has to empty
    // both, or the province would keep a pointer to a deleted unit.
    owner->units.AddTail(unit);
    p->units.AddTail(unit);
    p->combats = new CLinkedList<Combat*>;
    p->combats->AddTail(new Landcombat(p, CObjectId()));
    // Ends the game but keeps the session, so StartScenario below can start the same file again.
    GameSession->EndGame();
    // The countries and their units are gone; no province points at them.
    for (int32_t i = 0; i < ProvinceRecordCount; ++i) {
        EXPECT_TRUE(ProvinceArray[i].constructions.IsEmpty()) << i;
        EXPECT_TRUE(ProvinceArray[i].units.IsEmpty()) << i;
        EXPECT_EQ(ProvinceArray[i].combats, nullptr) << i;
    }
    GameSession->StartScenario();
    EXPECT_TRUE(GetProvince(2)->constructions.IsEmpty());
    EXPECT_EQ(GetProvince(2)->units.GetCount(), placedUnits);
    // A count that fits isn't enough, as a stale unit could take the place of a new one. Each
    // unit's owner must list it among its own.
    for (CLinkedListNode<CUnit*>* n = GetProvince(2)->units.head; n; n = n->next)
        EXPECT_TRUE(n->value->GetOwner()->units.Contains(n->value)) << "a unit of this game";
    EXPECT_EQ(GetProvince(2)->owner, GetCountry(GetCountryIdByTag("U00")));
    // A start straight after another frees the first one's faction alliances (the sanitizer
    // build sees any leak).
    GameSession->StartScenario();
    ASSERT_NE(GlobalData.axis, nullptr);
}

TEST_F(GameStartTest, TheNextGameOfTheProcessStartsWithNoConvoyLosses)
{
    Start(std::string("header = { name = first }\n") + kWorld);
    // The index is kept rather than the country, because EndGame deletes the countries.
    const uint32_t owner = GetCountry(GetCountryIdByTag("U00"))->GetIndex();
    LedgerCountryStats* stats = GetLedgerCountryStats(owner);
    ASSERT_NE(stats, nullptr);
    *stats = {3, 2, 4, 1};
    GameSession->EndGame();
    GameSession->StartScenario();
    // The record is fetched again after the restart. The four values written before were all
    // different from 0, so each zero below shows a reset.
    stats = GetLedgerCountryStats(owner);
    EXPECT_EQ(stats->transports_lost, 0);
    EXPECT_EQ(stats->escorts_lost, 0);
    EXPECT_EQ(stats->transports_sunk, 0);
    EXPECT_EQ(stats->escorts_sunk, 0);
}

TEST_F(GameStartTest, ProvinceListsGiveEachProvinceOneOwner)
{
    ValidationSwitch = true;
    // U00 holds province 2 through world.inc. The second block comes later in the file and claims
    // it as well, so the province must move to U01 and leave the lists of U00.
    Start(std::string("header = { name = lists }\n") + kWorld +
          "country = { tag = U01 ownedprovinces = { 2 7 } controlledprovinces = { 2 } }\n");
    CCountry* first = GetCountry(GetCountryIdByTag("U00"));
    CCountry* second = GetCountry(GetCountryIdByTag("U01"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetProvince(2)->owner, second);
    EXPECT_EQ(GetProvince(2)->controller, second);
    EXPECT_FALSE(first->owned_provinces.Contains(2u));
    EXPECT_FALSE(first->controlled_provinces.Contains(2u));
    EXPECT_TRUE(second->owned_provinces.Contains(2u));
    const std::string log = ReadFile("savedebug.txt");
    EXPECT_NE(log.find("is already owned by"), std::string::npos) << log;
    EXPECT_NE(log.find("is already controlled by"), std::string::npos) << log;
    ASSERT_TRUE(GameSession->SaveGame("scenarios\\lists.kvg"));
    const std::string saved = ReadFile("scenarios/lists.kvg");
    // Province 2 appears in one owned list only.
    size_t owners = 0;
    for (size_t at = saved.find("ownedprovinces"); at != std::string::npos; at = saved.find("ownedprovinces", at + 1)) {
        // Takes one list, from its key to the next closing brace.
        const std::string list = saved.substr(at, saved.find('}', at) - at);
        // A space, tab or line end is required on both sides, so that 2 isn't found inside 12 or
        // 20. The result of the comparison adds 0 or 1 for each list.
        owners += list.find(" 2 ") != std::string::npos || list.find("\t2 ") != std::string::npos ||
                  list.find(" 2\n") != std::string::npos || list.find("\t2\n") != std::string::npos;
    }
    EXPECT_EQ(owners, 1u) << saved;
}

TEST_F(GameStartTest, TheGameFrameSavesEndsTheGameAndFollowsTheFocus)
{
    GameTimer = new CGameTimer;
    // The front end and the player are locals behind global pointers, so the pointers must be put
    // back before the test returns.
    CFrontEnd frontEnd;
    FrontEnd = &frontEnd;
    CHumanCountry* previousHuman = HumanCountry;
    CHumanCountry player;
    HumanCountry = &player;
    const int32_t previousWindowed = WindowedMode;

    // A save asked for during a frame is written at its end.
    Start(std::string("header = { name = framed }\n") + kWorld);
    GameSession->holdClock = 0;
    GameSession->SetGameFileName("scenarios\\framed.kvg");
    GameSession->saveRequested = 1;
    // The frame itself carries out the save request and clears the flag; nothing here calls
    // RunPendingFileRequest.
    RunGameFrame();
    EXPECT_NE(ReadFile("scenarios/framed.kvg").find("saved = yes"), std::string::npos);
    EXPECT_EQ(GameSession->saveRequested, 0);

    // Losing the focus stops game time in full screen only; getting it back resumes it.
    WindowedMode = 0;
    GameTimer->running = true;
    // The second argument tells whether the program gains (1) or loses (0) the focus.
    MainWindowProc(plat::kMsgActivateApp, 0, 0);
    EXPECT_FALSE(GameTimer->running);
    MainWindowProc(plat::kMsgActivateApp, 1, 0);
    EXPECT_TRUE(GameTimer->running);
    WindowedMode = 1;
    MainWindowProc(plat::kMsgActivateApp, 0, 0);
    // In a window the clock runs on, but AppActive still drops to 0: the two are handled
    // separately.
    EXPECT_TRUE(GameTimer->running);
    EXPECT_EQ(AppActive, 0);
    MainWindowProc(plat::kMsgActivateApp, 1, 0);

    // The end of an ordinary game opens the defeat screen, not the tutorial chapters.
    GameSession->endOfGameRequest = 1;
    // The frame deletes the session and sets the pointer to null, so no Stop is needed before the
    // next Start.
    RunGameFrame();
    EXPECT_EQ(GameSession, nullptr);
    EXPECT_EQ(frontEnd.active, 1);
    EXPECT_EQ(frontEnd.CurrentScreenNumber(), 9);
    EXPECT_STREQ(frontEnd.gameEndText.c_str(), TextDB.GetText("GAME_END_QUIT"));

    // The end of a tutorial goes back to its chapters.
    frontEnd.CloseScreen();
    Start(std::string("header = { tutorial = yes }\n") + kWorld);
    GameSession->endOfGameRequest = 1;
    RunGameFrame();
    EXPECT_EQ(GameSession, nullptr);
    EXPECT_EQ(frontEnd.CurrentScreenNumber(), 1);

    WindowedMode = previousWindowed;
    HumanCountry = previousHuman;
    FrontEnd = nullptr;
    // TearDown doesn't delete the timer made at the top of this test, so it is done here.
    delete GameTimer;
    GameTimer = nullptr;
}

using GameFileDeathTest = qvtest::ScenarioFixture;

TEST_F(GameFileDeathTest, ReportedErrorEndsTheProgramWithoutValidation)
{
    // In this style the child process runs the test program anew up to the death test instead of
    // going on from a copy of the running one, which is more reliable when there are threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const texts[] = {"bogus = 1", "header = { bogus = 1 }", "header = { GER = { bogus = 1 } }",
                                 "country = { tag = ZZZ }"};
    // ReadGame runs in a child process, so its exit doesn't end the test run. Exit code 1 is
    // required, and the empty pattern accepts any error output.
    for (const char* text : texts)
        EXPECT_EXIT(ReadGame(text), ::testing::ExitedWithCode(1), "") << text;
}

}  // namespace
