/*
 * Checks the program's shell: command line, settings file, map choice, start-up and shut-down
 * through WinMain, the turns of the main loop, and the path from window messages to input events.
 * The code under test keeps its state in globals, so ShellTest resets a set of them before and
 * after a test, and the fixtures built on it add a window with a frame trace, or a window manager
 * that records. The headless platform can be told to fail or to close after some frames, and hands
 * back the message boxes shown. Input goes through MainWindowProc or the key translators, waits in
 * Scheduler, and reaches the recorder when the input events are run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "core/Log.h"
#include "app/Application.h"
#include "app/InputTranslation.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "engine/Scheduler.h"
#include "core/StartupSettings.h"
#include "engine/GameTimer.h"
#include "ui/WindowManager.h"
#include "frontend/UserConfig.h"
#include "map/Province.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/HeadlessBackend.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "scenario/GameVersion.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// The settings are globals that a parse may leave untouched, so a table test calls this before
// each case; otherwise a mod folder or debug switch set by one case would still show in the next.
void ResetSettings()
{
    ModFolder[0] = ModFilePrefix[0] = ModDisplayName[0] = 0;
    WindowedMode = 0;
    ValidationSwitch = ErrorDialogSwitch = false;
    MusicDisabled = 0;
    SetStartupDefaults();
}

// Takes a snapshot of the regular files under the working directory, as relative paths with
// forward slashes. Directories are left out and contents are not compared; the set's ordering
// makes two snapshots comparable whatever order the file system lists them in.
std::set<std::string> Files()
{
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator("."))
        if (e.is_regular_file())
            out.insert(e.path().lexically_relative(".").generic_string());
    return out;
}

// Base of the fixtures below. A test that changes a global not reset here, such as ExitRequested,
// has to put it back itself.
class ShellTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        ResetSettings();
        plat::CloseMainWindowSilently();
        plat::ClearMessageQueue();
        plat::Headless() = plat::HeadlessSettings{};
        plat::ClearMessageBoxAnswers();
        // The returned boxes are dropped on purpose: taking them empties the list, so a test finds
        // only the boxes it caused.
        plat::TakeShownMessageBoxes();
        FrontEndSleepMs = 0;
        ExternalErrorCount = 0;
        // A player set in the developer's own environment would otherwise be used by the tests
        // that go through start-up.
        unsetenv("QV_INTRO_PLAYER");
    }
    void TearDown() override
    {
        plat::CloseMainWindowSilently();
        plat::ClearMessageQueue();
        plat::Headless() = plat::HeadlessSettings{};
        // LoopTest points this at a vector inside the fixture object, which is destroyed after
        // TearDown; a later frame would write through a dangling pointer.
        FrameTrace = nullptr;
        FrontEndSleepMs = 15;
        ResetSettings();
        unsetenv("QV_INTRO_PLAYER");
        qvtest::TempDirTest::TearDown();
    }
    // Lets the game close its window itself after a few frames.
    static void CloseAfterFrames(uint64_t frames) { plat::Headless().frameLimit = plat::PresentedFrameCount() + frames; }
};

// WINDOWED counts only in capitals, while debug is taken in either case: "windowed" falls through
// and becomes a mod folder. The folder also serves as display name, and as file prefix once a
// backslash is added.
TEST_F(ShellTest, CommandLine)
{
    struct Case { const char* line; int windowed; bool debug; const char* folder; const char* prefix; } cases[] = {
        {"WINDOWED", 1, false, "", ""},
        {"WINDOWED DEBUG", 1, true, "", ""},
        {"WINDOWED Mods\\Big", 1, false, "Mods\\Big", "Mods\\Big\\"},
        {"debug", 0, true, "", ""},
        {"DEBUG", 0, true, "", ""},
        {"windowed", 0, false, "windowed", "windowed\\"},
        {"", 0, false, "", ""},
    };
    for (const Case& c : cases) {
        ResetSettings();
        ReadCommandLine(c.line, 1);
        EXPECT_EQ(WindowedMode, c.windowed) << c.line;
        EXPECT_EQ(ValidationSwitch, c.debug) << c.line;
        EXPECT_STREQ(ModFolder, c.folder) << c.line;
        EXPECT_STREQ(ModFilePrefix, c.prefix) << c.line;
        EXPECT_STREQ(ModDisplayName, c.folder) << c.line;
    }
    ResetSettings();
    ReadCommandLine(std::string(300, 'x').c_str(), 1);  // cut to the buffer's 99 characters
    EXPECT_EQ(std::strlen(ModFolder), 99u);
}

TEST_F(ShellTest, SettingsFile)
{
    struct Case {
        const char* what;
        const char* file;
        int width, height;
        uint8_t intro, sound, sprites, models, mapBehind;
        bool validation, dialogs;
        const char* folder;
        const char* display;
        const char* prefix;
    } cases[] = {
        {"three lines", "3\n1\nhost.example\n", 1024, 768, 0, 0, 0, 0, 0, false, false, "", "", ""},
        {"custom size", "0\n1\nx\n6\n800\n600\n0\n1\n0\n1\n1\n1\n1\n", 800, 600, 1, 1, 1, 1, 1, false, false, "", "", ""},
        {"mode 7 still eats 5 and 6", "0\n1\nx\n7\n800\n600\n0\n1\n0\n1\n1\n1\n1\n", 1024, 768, 1, 1, 1, 1, 1, false, false, "", "", ""},
        {"mode 3", "0\n1\nx\n3\n0\n0\n0\n1\n0\n1\n1\n1\n1\n", 1280, 1024, 1, 1, 1, 1, 1, false, false, "", "", ""},
        {"debug 2", "0\n1\nx\n0\n0\n0\n0\n1\n2\n1\n1\n1\n1\n", 1024, 768, 1, 1, 1, 1, 1, true, true, "", "", ""},
        {"debug 3", "0\n1\nx\n0\n0\n0\n0\n1\n3\n1\n1\n1\n1\n", 1024, 768, 1, 1, 1, 1, 1, false, false, "", "", ""},
        {"mods parent", "0\n1\nx\n0\n0\n0\n0\n1\n0\n1\n1\n1\n1\nMods\nBigMod # the best\n", 1024, 768, 1, 1, 1, 1, 1,
         false, false, "Mods\\BigMod", "BigMod", "Mods\\BigMod/"},
        {"other parent", "0\n1\nx\n0\n0\n0\n0\n1\n0\n1\n1\n1\n1\nAddons\nBigMod\n", 1024, 768, 1, 1, 1, 1, 1, false, false,
         "Addons\\BigMod", "BigMod -- Addons", "Addons\\BigMod/"},
        {"name alone", "0\n1\nx\n0\n0\n0\n0\n1\n0\n1\n1\n1\n1\n\nBigMod\n", 1024, 768, 1, 1, 1, 1, 1, false, false, "BigMod",
         "BigMod", "BigMod/"},
        {"one-letter name", "0\n1\nx\n0\n0\n0\n0\n1\n0\n1\n1\n1\n1\nMods\nB\n", 1024, 768, 1, 1, 1, 1, 1, false, false, "", "", ""},
        {"CR LF", "0\r\n1\r\nx\r\n6\r\n800\r\n600\r\n0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\nMods\r\nBigMod\r\n", 800, 600, 1, 1, 1, 1,
         1, true, false, "Mods\\BigMod", "BigMod", "Mods\\BigMod/"},
    };
    for (const Case& c : cases) {
        ResetSettings();
        qvtest::WriteFile("settings.cfg", c.file);
        ReadSettingsFile();
        EXPECT_EQ(ScreenWidth, c.width) << c.what;
        EXPECT_EQ(ScreenHeight, c.height) << c.what;
        EXPECT_EQ(IntroVideoEnabled, c.intro) << c.what;
        EXPECT_EQ(SoundEffectsEnabled, c.sound) << c.what;
        EXPECT_EQ(UnitSpritesEnabled, c.sprites) << c.what;
        EXPECT_EQ(ModelPicturesEnabled, c.models) << c.what;
        EXPECT_EQ(MapBehindPagesEnabled, c.mapBehind) << c.what;
        EXPECT_EQ(ValidationSwitch, c.validation) << c.what;
        EXPECT_EQ(ErrorDialogSwitch, c.dialogs) << c.what;
        EXPECT_STREQ(ModFolder, c.folder) << c.what;
        EXPECT_STREQ(ModDisplayName, c.display) << c.what;
        EXPECT_STREQ(ModFilePrefix, c.prefix) << c.what;
    }
    ResetSettings();
    // The second line says whether music plays, so 0 gives MusicDisabled 1. A first line of 10
    // ends as language 0, while the 1 in the next file is kept.
    qvtest::WriteFile("settings.cfg", "10\n0\nlobby.example.org\n");
    ReadSettingsFile();
    EXPECT_EQ(LanguageIndex, 0);
    EXPECT_EQ(MusicDisabled, 1);
    EXPECT_STREQ(LobbyServerHost, "lobby.example.org");
    ResetSettings();
    // The carriage return must not stay at the end of the host name, where it would spoil the
    // lookup.
    qvtest::WriteFile("settings.cfg", "1\r\n1\r\nlobby.example.org\r\n");
    ReadSettingsFile();
    EXPECT_EQ(LanguageIndex, 1);
    EXPECT_STREQ(LobbyServerHost, "lobby.example.org");
    // The lobby line may name a port: 0 reads as 3943; one that is no port keeps the default.
    const struct {
        const char* line;
        const char* host;
        int32_t port;
        bool note;
    } lobbyLines[] = {
        {"127.0.0.1:40123", "127.0.0.1", 40123, false},
        {"127.0.0.1:0", "127.0.0.1", 3943, false},
        {"lobby.example.org", "lobby.example.org", kDefaultLobbyServerPort, false},
        {"127.0.0.1:70000", "127.0.0.1", kDefaultLobbyServerPort, true},
        {"127.0.0.1:x", "127.0.0.1", kDefaultLobbyServerPort, true},
    };
    for (const auto& l : lobbyLines) {
        ResetSettings();
        qvtest::WriteFile("settings.cfg", std::string("0\n1\n") + l.line + "\n");
        ReadSettingsFile();
        EXPECT_STREQ(LobbyServerHost, l.host) << l.line;
        EXPECT_EQ(LobbyServerPort, l.port) << l.line;
        // A note is expected exactly for the rejected ports: 70000 is above 65535, the highest
        // port number, and x is no number. Leaving the port out is normal and gives no note.
        EXPECT_EQ(SettingsFileNotes.find("lobby port") != std::string::npos, l.note) << l.line;
    }
    // A missing file keeps every default.
    ResetSettings();
    // A missing file differs from a short one: here the intro stays on, while the three-line file
    // above turned it off along with the other switches.
    fs::remove("settings.cfg");
    ReadSettingsFile();
    EXPECT_EQ(IntroVideoEnabled, 1);
    EXPECT_EQ(MusicDisabled, 0);
    EXPECT_EQ(ScreenWidth, 1024);
    EXPECT_STREQ(LobbyServerHost, kDefaultLobbyServerHost);
}

// Number 0 means the plain map folder, whose text ends in a backslash. Another number N gives
// map_N without one, and the file paths add the separator themselves.
TEST_F(ShellTest, MapNumberGivesTheMapFolderAndThePathsUnderIt)
{
    ApplyMapNumber(0);
    EXPECT_STREQ(MapFolder, "map\\");
    EXPECT_EQ(CustomMapLoaded, 0);
    ApplyMapNumber(2);
    EXPECT_STREQ(MapFolder, "map\\map_2");
    EXPECT_STREQ(ProvinceFile, "map\\map_2\\province.csv");
    EXPECT_STREQ(ProvinceNamesFile, "map\\map_2\\province_names.csv");
    EXPECT_STREQ(AdjacencyTableFile, "map\\map_2\\adjacent.tbl");
    EXPECT_STREQ(AdjacencyDefinitionsFile, "map\\map_2\\adj-defs.csv");
    EXPECT_EQ(CustomMapLoaded, 1);
}

// Only the first number of the map list chooses: { 2 0 1 } gives map 2. The blocks around it hold
// decimals and commas, which the reader has to get past.
TEST_F(ShellTest, MiscFileMapListGivesTheMapNumber)
{
    qvtest::WriteFile("db/misc.txt", "# constants\neconomy = { 1.5 2 3 }\nmap = { 2 0 1 }\ncombat = { 4, 5 }\n");
    ReadMapChoice();
    EXPECT_STREQ(MapFolder, "map\\map_2");
    EXPECT_STREQ(AdjacencyTableFile, "map\\map_2\\adjacent.tbl");
    // Puts back what the first read changed, so that the second one starts from the plain folder.
    std::snprintf(MapFolder, kSettingTextSize, "map\\");
    CustomMapLoaded = 0;
    qvtest::WriteFile("db/misc.txt", "map = { 0 }\n");
    ReadMapChoice();
    EXPECT_STREQ(MapFolder, "map\\");
    EXPECT_EQ(CustomMapLoaded, 0);
}

// Runs the whole program once through WinMain, then calls shut-down alone. The files copied first
// are there to keep start-up from counting errors beyond the ones planted below.
TEST_F(ShellTest, StartUpEmptiesTheLogsReportsExternalErrorsOnceAndClosingWritesOnlyConfig)
{
    qvtest::WriteFile("savedebug.txt", "old");
    qvtest::WriteFile("invasions.txt", "old");
    qvtest::WriteFile("history.txt", "old");
    fs::create_directories("scenarios/save games");
    fs::create_directories("gfx/skins/arg");
    qvtest::WriteFile("db/misc.txt", "map = { 0 }\n");
    // The sample world's map, so that loading the map adds no errors of its own.
    fs::copy(fs::path(QV_DATA_DIR) / "map", "map", fs::copy_options::recursive);
    fs::copy_file(fs::path(QV_DATA_DIR) / "db" / "province.csv", "db/province.csv");
    // Its country table, which start-up reads before the player's settings.
    fs::copy_file(fs::path(QV_DATA_DIR) / "db" / "country.csv", "db/country.csv");
    // Its pictures and palettes, so that no palette is reported missing.
    fs::copy(fs::path(QV_DATA_DIR) / "gfx", "gfx", fs::copy_options::recursive);
    // One database file: its byte sum changes the check code in the version text and the title.
    qvtest::WriteFile("db/difficulty.csv", "ab");
    qvtest::WriteFile("db/revolt.txt", "");  // read after the map; missing, it would be one more error
    // The sample world's unit database, read with the revolt file after the map.
    fs::copy(fs::path(QV_DATA_DIR) / "db" / "units", "db/units", fs::copy_options::recursive);
    fs::copy_file(fs::path(QV_DATA_DIR) / "db" / "mission_eff.csv", "db/mission_eff.csv");
    // Planted before start-up, which reports the count in a message box and sets it back to 0. One
    // further error from a missing file would make the text say 5, and the search for "4 error(s)"
    // below would find nothing.
    ExternalErrorCount = 4;
    // Has to come before WinMain, which returns only once its loop has ended. The limit is an
    // absolute frame count, so 3 is added to the frames already presented.
    CloseAfterFrames(3);
    EXPECT_EQ(WinMain("WINDOWED", 1), 0);
    EXPECT_EQ(std::strstr(GameVersion.versionText, "(AAAA)"), nullptr) << GameVersion.versionText;
    // Compares only as many characters as the version text has, since the title may go on after
    // it.
    EXPECT_EQ(std::strncmp(WindowTitle, GameVersion.versionText, std::strlen(GameVersion.versionText)), 0);
    EXPECT_EQ(ExternalErrorCount, 0);
    int reports = 0;
    for (const auto& box : plat::TakeShownMessageBoxes())
        if (box.text.find("4 error(s) found in external files! Please check savedebug.txt for details.") != std::string::npos)
            ++reports;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(qvtest::ReadFile("invasions.txt"), "");
    EXPECT_EQ(qvtest::ReadFile("history.txt"), "");
    // Start-up writes new lines to this log, so it cannot be expected empty like the other two;
    // only the old text must be gone.
    EXPECT_EQ(qvtest::ReadFile("savedebug.txt").find("old"), std::string::npos);
    // The map is loaded between its two log lines, and shut-down freed it.
    const std::string log = qvtest::ReadFile("savedebug.txt");
    const size_t mapStart = log.find("Initialising Map!\r\n");
    ASSERT_NE(mapStart, std::string::npos) << log;
    EXPECT_EQ(log.find("not found! Rebuilding"), std::string::npos) << log;  // the adjacency table was read
    // Searching from mapStart on also proves the order: the closing line has to follow the opening
    // one.
    EXPECT_NE(log.find("Map okay.\r\n", mapStart), std::string::npos) << log;
    EXPECT_EQ(ProvinceArray, nullptr);
    EXPECT_EQ(fs::file_size("config.kv"), 1060u);

    // Shut-down on its own writes config.kv and nothing else.
    UserConfig = new CUserConfig();
    // The run above already left a config.kv. With it removed, the file's return shows that this
    // one call wrote it.
    fs::remove("config.kv");
    std::set<std::string> before = Files();
    ShutDownApplication();
    std::set<std::string> after = Files();
    before.insert("config.kv");
    EXPECT_EQ(after, before);
    // Shut-down also disposes of the configuration made above and clears the pointer, so the test
    // does not delete it.
    EXPECT_EQ(UserConfig, nullptr);
}

TEST_F(ShellTest, WindowOrVideoFailureEndsWithANonZeroCode)
{
    plat::Headless().failWindow = true;
    EXPECT_NE(WinMain("WINDOWED", 1), 0);
    auto boxes = plat::TakeShownMessageBoxes();
    // Stops the test here if no box was shown, because back() on an empty vector is undefined.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Error Creating Window!");
    EXPECT_EQ(boxes.back().caption, "Kelvoranis");

    // Clears failWindow; otherwise the second start would fail at the window again and the display
    // mode would not be reached.
    plat::Headless() = plat::HeadlessSettings{};
    plat::Headless().failDisplayMode = true;
    // The answer has to be queued beforehand, since the test gets no control back while WinMain
    // runs.
    plat::QueueMessageBoxAnswer(plat::MessageAnswer::Ignore);
    EXPECT_NE(WinMain("WINDOWED", 1), 0);
    EXPECT_FALSE(plat::MainWindowExists());
    EXPECT_NE(qvtest::ReadFile("savedebug.txt").find("Failed to initialize video.\r\n"), std::string::npos);
}

TEST_F(ShellTest, IntroPlayerNeverHoldsUpStartUpWhenItCannotRun)
{
    // Covers a variable that is unset, empty, or names no existing program. The cast gives the
    // null entry the same type as the strings, without which the list has no single element type.
    for (const char* player : {static_cast<const char*>(nullptr), "", "/nonexistent/player"}) {
        if (player)
            setenv("QV_INTRO_PLAYER", player, 1);
        else
            unsetenv("QV_INTRO_PLAYER");
        auto start = std::chrono::steady_clock::now();
        PlayIntroVideos();
        // The limit lies below the 2 s polling interval, so even one wait for a child that was not
        // started would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << (player ? player : "unset");
    }
    setenv("QV_INTRO_PLAYER", "/bin/true", 1);
    auto start = std::chrono::steady_clock::now();
    PlayIntroVideos();  // waits for the child, polling every 2 s
    // Leaves room for one 2 s poll but not for two: a child that ends at once must be noticed at
    // the first.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

// Adds a real headless window with the game's own window procedure, so posted messages take their
// usual way, and a trace to which the frame code appends the name of each step.
class LoopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        plat::WindowDesc desc;
        desc.width = 64;
        desc.height = 48;
        desc.proc = MainWindowProc;
        ASSERT_TRUE(plat::CreateMainWindow(desc));
        // A request left over from an earlier test would keep the loop's turns from running any
        // frame.
        ExitRequested = 0;
        GameFrameStarted = 1;  // a game runs: the game frame every turn
        FrameTrace = &trace;
    }
    std::vector<std::string> trace;
};

// The return value and ExitRequested are separate signals: a quit message makes the turn return
// false although its frame has run, while the flag suppresses the frame and the turn still returns
// true.
TEST_F(LoopTest, QuitEndsTheLoopAfterThatTurnAndNoFrameRunsOnceExitIsRequested)
{
    plat::PostQuitMessage(0);
    EXPECT_FALSE(RunMainLoopTurn());  // the rest of the turn still ran
    EXPECT_FALSE(trace.empty());
    trace.clear();
    ExitRequested = 1;
    EXPECT_TRUE(RunMainLoopTurn());
    EXPECT_TRUE(trace.empty());
    ExitRequested = 0;
}

TEST_F(LoopTest, AQuitTakenByASmallPumpStillEndsTheLoop)
{
    plat::PostMessage(plat::kMsgDestroy, 0, 0);  // the main menu's exit
    EXPECT_EQ(PumpOneMessage(), 0);               // a pump inside a file close leaves it
    EXPECT_TRUE(plat::MainWindowExists());
    // The pump answers 0 here just as it did for the message it left alone, so its caller cannot
    // tell that a quit was taken. The quit has to live on until the next loop turn, which then
    // returns false and sets ExitRequested.
    plat::PostQuitMessage(0);
    EXPECT_EQ(PumpOneMessage(), 0);
    EXPECT_FALSE(RunMainLoopTurn());
    EXPECT_EQ(ExitRequested, 1);
    ExitRequested = 0;
}

// Pins the order of both kinds of frame. The game frame runs network bootup twice, before the
// mouse and after the due events, and its tick loop last. The front end runs the tick loop before
// the due events and has no network bootup step.
TEST_F(LoopTest, FrameOrder)
{
    RunGameFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"network bootup", "mouse", "input events", "due events", "network bootup",
                                               "map interaction", "present", "flush outgoing", "tick loop"}));
    trace.clear();
    RunFrontEndFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"mouse", "input events", "tick loop", "due events", "draw front end",
                                               "draw list", "present", "flush outgoing"}));
    // The game frame guards itself against re-entry.
    trace.clear();
    // Set by hand to imitate a call made from inside a running frame; the inner call must return
    // before its first step.
    InGameFrame = 1;
    RunGameFrame();
    EXPECT_TRUE(trace.empty());
    InGameFrame = 0;
}

// Holds values copied out of an event, so a record does not depend on how long the event lives.
// The defaulted comparison lets a test compare whole lists at once.
struct Posted {
    uint16_t type;
    int32_t code, word, x, y;
    bool operator==(const Posted&) const = default;
};

// Takes the place of the game's window manager and notes what Scheduler delivers, so the tests see
// events at the point where the game would receive them.
class RecordingWindowManager : public CWindowManager {
public:
    int32_t HandleInputEvent(CKVEvent* event) override
    {
        // The cast is unchecked, so only events that really are CInputEvent may be sent here.
        auto* input = static_cast<CInputEvent*>(event);
        seen.push_back({event->GetType(), input->Code(), input->Word(), input->X(), input->Y()});
        return 0;
    }
    std::vector<Posted> seen;
};

// Puts the recorder in the global WindowManager for the length of a test. GameTimer is left alone
// at the start, because a test needs to see what happens without one.
class InputEventTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ResetInputState();
        // Runs off events still waiting from earlier, before the recorder is in place, so they do
        // not count as this test's.
        Scheduler.RunInputEvents();
        previous = WindowManager;
        WindowManager = &recorder;
    }
    void TearDown() override
    {
        // Empties the queue while the recorder is still installed, then gives back the former
        // manager; the recorder is part of this object and must not stay reachable after it.
        Scheduler.RunInputEvents();
        WindowManager = previous;
        delete GameTimer;
        GameTimer = nullptr;
        ResetInputState();
        ShellTest::TearDown();
    }
    // Returns just the events posted since the queue was last run. The result is a copy, so the
    // next call does not change it.
    std::vector<Posted> Take()
    {
        recorder.seen.clear();
        Scheduler.RunInputEvents();
        return recorder.seen;
    }
    RecordingWindowManager recorder;
    CWindowManager* previous = nullptr;
};

// Each row gives one key-up event, though it is posted when the key goes down, and the second
// argument arrives unchanged as the event's word. Shift selects another code: key 116 gives 351
// alone and 260 with Shift. Codes are not unique, as key 33 gives 260 too.
TEST_F(InputEventTest, KeyTable)
{
    struct Case { bool shift; uint32_t vk; int32_t code; } cases[] = {
        {false, 116, 351}, {true, 116, 260}, {false, 33, 260}, {false, 9, 267}, {true, 123, 267}, {false, 112, 255},
        {true, 112, 256}, {false, 113, 354}, {true, 121, 265}, {false, 122, 266}, {false, 27, 14}, {false, 220, -89},
        {false, 37, 3}, {false, 40, 2}, {false, 46, 7}, {true, 19, 19},
    };
    for (const Case& c : cases) {
        ShiftDown = c.shift ? 1 : 0;
        TranslateKeyMessage(c.vk, 0x1234);
        EXPECT_EQ(Take(), (std::vector<Posted>{{_CKVEVT_KEYUP_, c.code, 0x1234, 0, 0}})) << c.vk << " shift " << c.shift;
    }
    ShiftDown = 0;
    // Keys outside the table, the letters and the console toggle post nothing.
    for (uint32_t vk : {65u, 107u, 8u, 221u, 123u})
        TranslateKeyMessage(vk, 0);
    // Shift can also silence a key: 9 gives 267 without it and nothing with it, while 123 does the
    // reverse.
    ShiftDown = 1;
    TranslateKeyMessage(9, 0);
    TranslateKeyMessage(16, 0);  // Shift again: the flag, no event
    EXPECT_TRUE(Take().empty());
    TranslateKeyMessage(17, 0);
    EXPECT_EQ(CtrlDown, 1);
    TranslateKeyUpMessage(17, 0);
    TranslateKeyUpMessage(16, 0);
    // The sum is 0 only if both flags were cleared by their key-up messages.
    EXPECT_EQ(CtrlDown + ShiftDown, 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputEventTest, WindowMessagesWithTheTimer)
{
    // Without the timer input is ignored.
    MainWindowProc(plat::kMsgChar, 'a', 1);
    EXPECT_TRUE(Take().empty());
    GameTimer = new CGameTimer();
    // Ctrl + keypad plus: one event, code 43; the character that follows is dropped.
    MainWindowProc(plat::kMsgKeyDown, 17, 1);
    MainWindowProc(plat::kMsgKeyDown, 107, 1);
    // The character + is itself code 43, so if it were not dropped the same event would arrive
    // twice.
    MainWindowProc(plat::kMsgChar, '+', 1);
    MainWindowProc(plat::kMsgKeyUp, 17, 1);
    EXPECT_EQ(Take(), (std::vector<Posted>{{_CKVEVT_KEYUP_, 43, 1, 0, 0}}));
    // A letter: only its character.
    MainWindowProc(plat::kMsgKeyDown, 'Q', 1);
    MainWindowProc(plat::kMsgChar, 'q', 1);
    EXPECT_EQ(Take(), (std::vector<Posted>{{_CKVEVT_KEYUP_, 'q', 1, 0, 0}}));
    // Wheel notches: +1, -1, and 0 for less than one notch.
    for (int delta : {120, -120, 60}) {
        // The wheel distance sits in the upper 16 bits as a signed number. Going through uint16_t
        // keeps the sign from spreading into higher bits: -120 becomes 0xFF88 and then 0xFF880000.
        // Dividing by 120 per notch leaves 0 for 60.
        uintptr_t w = static_cast<uintptr_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
        MainWindowProc(plat::kMsgMouseWheel, w, 10 | (20 << 16));
    }
    auto wheel = Take();
    ASSERT_EQ(wheel.size(), 3u);
    EXPECT_EQ(wheel[0].word, 1);
    EXPECT_EQ(wheel[1].word, -1);
    EXPECT_EQ(wheel[2].word, 0);
    EXPECT_EQ(wheel[0].type, _CKVEVT_MOUSEWHEEL_);
    // A held left button posts the held event every frame.
    MainWindowProc(plat::kMsgLButtonDown, plat::kMkLButton, 5 | (6 << 16));
    EXPECT_EQ(Take(), (std::vector<Posted>{{_CKVEVT_MOUSELBDOWN_, 0, 1, 5, 6}}));
    PollMouse();
    // What the first poll posts is taken and dropped, so the count that follows covers exactly two
    // polls and expects one held event from each.
    Take();
    PollMouse();
    PollMouse();
    auto held = Take();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].type, _CKVEVT_MOUSELBHELD_);
    EXPECT_EQ(held[1].type, _CKVEVT_MOUSELBHELD_);
    MainWindowProc(plat::kMsgLButtonUp, 0, 5 | (6 << 16));
    // A poll after the release must add nothing: only the button-up event is left in the queue.
    PollMouse();
    EXPECT_EQ(Take(), (std::vector<Posted>{{_CKVEVT_MOUSELBUP_, 0, 0, 5, 6}}));
}
}  // namespace
