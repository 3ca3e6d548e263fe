// The map's built tables and the game's readers against hostile files, each given to the headless
// driver on a copy of the sample world: a broken province list never writes over a shipped table,
// a rebuilt table goes in place by a rename, no reader reads a device or a file outside the game
// folder, and a number no game holds is held in range with a line naming its file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace hostile_tables {
namespace {

namespace fs = std::filesystem;

// Validation on (debug level 1), as a modder checking files runs it.
const char* const kSettings = "0\n1\nlocalhost\n0\n0\n0\n0\n0\n1\n";
// Validation off, as a player runs the game.
const char* const kPlayerSettings = "0\n1\nlocalhost\n0\n0\n0\n0\n0\n0\n";

struct DriverResult {
    int status = -1;
    std::string err;
    std::string log;
};

DriverResult Drive(const fs::path& game, const std::string& extra)
{
    // A reader that never ends is a find: the run is stopped and counted as killed.
    const std::string command = "cd '" + game.string() + "' && timeout 300 '" QV_BINARY_DIR
                                "/qvheadless' --data . --days 2" + extra + " >stdout.txt 2>stderr.txt";
    DriverResult run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    run.err = qvtest::ReadFile((game / "stderr.txt").string());
    run.log = qvtest::ReadFile((game / "savedebug.txt").string());
    return run;
}

bool SanitizerSpoke(const std::string& err)
{
    return err.find("runtime error:") != std::string::npos || err.find("AddressSanitizer") != std::string::npos ||
           err.find("LeakSanitizer") != std::string::npos;
}

/** Every file of a folder by its name, with its bytes. */
std::map<std::string, std::string> FilesOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = e.is_regular_file() ? qvtest::ReadFile(e.path().string()) : "(not a file)";
    return files;
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class HostileTablesTest : public qvtest::TempDirTest {
protected:
    fs::path Fresh(const std::string& name, const char* settings = kSettings)
    {
        const fs::path game = dir_ / name;
        fs::remove_all(game);
        fs::copy(QV_DATA_DIR, game, fs::copy_options::recursive);
        qvtest::WriteFile((game / "settings.cfg").string(), settings);
        return game;
    }
    void Change(const fs::path& game, const char* file, const std::function<void(std::string&)>& change)
    {
        std::string text = qvtest::ReadFile((game / file).string());
        change(text);
        qvtest::WriteFile((game / file).string(), text);
    }
};

TEST_F(HostileTablesTest, ABadProvinceListLeavesEveryMapFileAsShipped)
{
    // The air distances are not shipped: the first start makes them from the map's positions,
    // which a province list does not change.
    const fs::path base = Fresh("base");
    ASSERT_EQ(Drive(base, "").status, 0);
    const std::map<std::string, std::string> made = FilesOf(base / "map");
    const std::map<std::string, std::string> shipped = FilesOf(fs::path(QV_DATA_DIR) / "map");
    ASSERT_TRUE(made.count("airdist.tbl"));
    ASSERT_FALSE(shipped.count("airdist.tbl"));
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;  // null: the file is removed
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", [](std::string& t) { t.clear(); }},
        {"random bytes",
         [](std::string& t) {
             uint32_t x = 12345;
             for (char& c : t) {
                 x = x * 1103515245u + 12345u;
                 c = char(x >> 24);
             }
         }},
        {"a line twice",
         [](std::string& t) {
             const size_t second = t.find('\n', t.find('\n') + 1) + 1;
             const size_t third = t.find('\n', second) + 1;
             t.insert(second, t.substr(second, third - second));
         }},
        {"a field at -2^31-1",
         [](std::string& t) {
             const size_t line = t.find('\n', t.find('\n', t.find('\n') + 1) + 1) + 1;  // province 2
             size_t at = line;
             for (int i = 0; i < 14; ++i)  // a number of its
                 at = t.find(';', at) + 1;
             t.replace(at, t.find(';', at) - at, "-2147483649");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path game = Fresh("game");
        if (c.change)
            Change(game, "db/province.csv", c.change);
        else
            fs::remove(game / "db/province.csv");
        const DriverResult run = Drive(game, "");
        EXPECT_LT(run.status, 128) << run.err;
        EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
        std::map<std::string, std::string> now = FilesOf(game / "map");
        if (now.count("airdist.tbl")) {
            EXPECT_EQ(now["airdist.tbl"], made.at("airdist.tbl"));
            now.erase("airdist.tbl");
        }
        EXPECT_EQ(now, shipped) << run.log;
    }
}

TEST_F(HostileTablesTest, ARebuiltTableGoesInPlaceByARename)
{
    // A naval table of another map: a second name of the same file sees whether it is written
    // through (it would change) or replaced (it keeps the old bytes).
    const fs::path game = Fresh("game");
    const std::string shippedNaval = qvtest::ReadFile((game / "map/navaldist.tbl").string());
    const std::string shippedAdjacency = qvtest::ReadFile((game / "map/adjacent.tbl").string());
    const std::string stale("\x01\x00\x00\x00\x00\x00\x00\x00", 8);
    qvtest::WriteFile((game / "map/navaldist.tbl").string(), stale);
    fs::create_hard_link(game / "map/navaldist.tbl", game / "twin.tbl");
    fs::remove(game / "map/adjacent.tbl");
    const DriverResult run = Drive(game, "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
    EXPECT_EQ(qvtest::ReadFile((game / "map/navaldist.tbl").string()), shippedNaval);
    EXPECT_EQ(qvtest::ReadFile((game / "twin.tbl").string()), stale);
    EXPECT_EQ(qvtest::ReadFile((game / "map/adjacent.tbl").string()), shippedAdjacency);
    for (const fs::directory_entry& e : fs::directory_iterator(game / "map"))
        EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();

    // A table that is there but does not fit is used for no run and never written over.
    const std::string cut = shippedAdjacency.substr(0, 40);
    qvtest::WriteFile((game / "map/adjacent.tbl").string(), cut);
    const DriverResult again = Drive(game, "");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(qvtest::ReadFile((game / "map/adjacent.tbl").string()), cut);
    EXPECT_NE(again.log.find("adjacent.tbl is shorter than its offsets"), std::string::npos) << again.log;
}

TEST_F(HostileTablesTest, NoReaderReadsADeviceOrALinkOutOfTheGame)
{
    struct Case {
        const char* file;  // below the game folder, '/' separated
        const char* named;  // as the game names it
        const char* scenario;  // the driver's --scenario, or null for the sample
        bool outside;  // tried as a link out of the game folder too
    };
    const Case cases[] = {
        {"scenarios/sample.kvg", "scenarios\\sample.kvg", nullptr, true},
        {"scenarios/save games/zero.kvg", "zero.kvg", "scenarios\\save games\\zero.kvg", false},
        {"db/misc.txt", "misc.txt", nullptr, true},
        {"db/province.csv", "province.csv", nullptr, false},
        {"db/units/division_types.txt", "division_types.txt", nullptr, false},
        {"db/units/brigade_types.txt", "brigade_types.txt", nullptr, false},
        {"db/units/divisions/infantry.txt", "infantry.txt", nullptr, false},
        {"db/tech/infantry_tech.txt", "infantry_tech.txt", nullptr, true},
        {"ai/U00.ai", "U00.ai", nullptr, false},
        {"map/adjacent.tbl", "adjacent.tbl", nullptr, false},
    };
    const bool devices = fs::exists("/dev/zero");
    qvtest::WriteFile((dir_ / "outside.txt").string(), "nothing of the game\n");
    for (const Case& c : cases) {
        for (const bool device : {true, false}) {
            if ((device && !devices) || (!device && !c.outside))
                continue;
            SCOPED_TRACE(std::string(c.file) + (device ? " to a device" : " out of the game folder"));
            const fs::path game = Fresh("game");
            fs::remove(game / c.file);
            fs::create_symlink(device ? fs::path("/dev/zero") : dir_ / "outside.txt", game / c.file);
            const DriverResult run = Drive(game, c.scenario ? std::string(" --scenario '") + c.scenario + "'" : "");
            EXPECT_LT(run.status, 128) << "killed or stopped: " << run.err;
            EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
            const std::string why = device ? "(not a regular file)" : "(a link out of the game folder)";
            bool said = false;
            for (size_t at = run.log.find("Refused to read '"); at != std::string::npos && !said;
                 at = run.log.find("Refused to read '", at + 1)) {
                const std::string line = run.log.substr(at, run.log.find('\n', at) - at);
                said = line.find(c.named) != std::string::npos && line.find(why) != std::string::npos;
            }
            EXPECT_TRUE(said) << run.log.substr(0, 4000);
        }
    }
}

TEST_F(HostileTablesTest, NumbersNoGameHoldsAreHeldInRangeAndSaid)
{
    struct Case {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        const char* named;  // the file the logged line names
    };
    const Case cases[] = {
        {"building size 2^31", "scenarios/world.inc", "ic = { size = 6 current_size = 4 }",
         "ic = { size = 2147483648 current_size = 4 }", "world.inc"},
        {"building size 10^20", "scenarios/world.inc", "ic = { size = 6 current_size = 4 }",
         "ic = { size = 1e20 current_size = 1e30 }", "world.inc"},
        {"brigade soft attack 10^30", "db/units/brigades/amph_armor.txt", "softattack = 2", "softattack = 1e30",
         "amph_armor.txt"},
        {"brigade supply consumption 10^30", "db/units/brigades/anti_air.txt", "supplyconsumption = 0.2",
         "supplyconsumption = 1e30", "anti_air.txt"},
        {"armour organisation 10^30", "db/units/divisions/armor.txt", "defaultorganisation = 100",
         "defaultorganisation = 1e30", "armor.txt"},
        {"technology year 2^31", "db/tech/infantry_tech.txt", "year = 1938", "year = 2147483648",
         "infantry_tech.txt"},
        {"technology year -2^31-1", "db/tech/infantry_tech.txt", "year = 1940", "year = -2147483649",
         "infantry_tech.txt"},
        {"minister command value 10^30", "db/ministers/minister_personalities.txt",
         "which = money value = 0.05", "which = money value = 1e30", "minister_personalities.txt"},
        {"oil stock 2^31", "scenarios/sample.kvg", "oil = 10000 supplies", "oil = 2147483648 supplies", "sample.kvg"},
        {"metal stock 10^20", "scenarios/sample.kvg", "metal = 4000", "metal = 1e20", "sample.kvg"},
        {"unit id 2^32", "scenarios/world.inc", "id = { type = 4712 id = 1001 }", "id = { type = 4712 id = 4294967296 }",
         "world.inc"},
        {"a word in a table's number", "db/difficulty.csv", "INDUSTRY;20;", "INDUSTRY;many;", "difficulty.csv, line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path game = Fresh("game");
        Change(game, c.file, [&c](std::string& t) { Replace(t, c.from, c.to); });
        const DriverResult run = Drive(game, " --save 'scenarios\\after.kvg'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
        bool said = false;
        for (size_t at = run.log.find("ERROR"); at != std::string::npos && !said; at = run.log.find("ERROR", at + 1)) {
            const std::string line = run.log.substr(at, run.log.find('\n', at) - at);
            said = line.find(c.named) != std::string::npos;
        }
        EXPECT_TRUE(said) << run.log.substr(0, 6000);
        const std::string save = qvtest::ReadFile((game / "scenarios/after.kvg").string());
        EXPECT_FALSE(save.empty());
        for (const char* huge : {"2147483647", "2147483648", "1e+20", "100000000000000000000", "1e+30"})
            EXPECT_EQ(save.find(huge), std::string::npos) << huge;
    }
}

// Without validation, as a player runs the game: each value a file did not mean is said with its
// file and line and never reaches the save as it came, and an id of no kind is refused.
TEST_F(HostileTablesTest, SilentRepairsAreSaidWithoutValidation)
{
    struct Case {
        const char* name;
        const char* file;
        const char* from;
        const char* to;  // null: the file is emptied
        std::vector<const char*> said;  // all in one line of the log
        const char* unsaved;  // a text the save must not hold, or null
    };
    const Case cases[] = {
        {"a word", "scenarios/sample.kvg", "metal = 4000", "metal = many",
         {"Not a number", "'many'", "Line = ", "sample.kvg"}, nullptr},
        {"not-a-number", "scenarios/sample.kvg", "metal = 4000", "metal = nan",
         {"Not a number", "'nan'", "Line = ", "sample.kvg"}, "= nan "},
        {"an infinity", "scenarios/sample.kvg", "metal = 4000", "metal = inf",
         {"Not a number", "'inf'", "Line = ", "sample.kvg"}, "= inf "},
        {"2^31", "db/tech/infantry_tech.txt", "year = 1938", "year = 2147483648",
         {"Number out of range", "'2147483648'", "Line = ", "infantry_tech.txt"}, "2147483647"},
        {"a word in a table", "db/difficulty.csv", "INDUSTRY;20;", "INDUSTRY;many;",
         {"difficulty.csv, line", "'many'"}, nullptr},
        {"id kind -1", "scenarios/world.inc", "id = { type = 4712 id = 1001 }", "id = { type = -1 id = 1001 }",
         {"Illegal id-type", "refused", "type = -1", "Line = ", "world.inc"}, "{ type = 0 id = 1001 }"},
        {"id kind 65,536", "scenarios/world.inc", "id = { type = 4712 id = 1001 }", "id = { type = 65536 id = 1001 }",
         {"Illegal id-type", "refused", "type = 65536", "Line = ", "world.inc"}, "{ type = 0 id = 1001 }"},
        {"unit id 2^32", "scenarios/world.inc", "id = { type = 4712 id = 1001 }", "id = { type = 4712 id = 4294967296 }",
         {"out of range, refused", "world.inc"}, "2147483647"},
        {"an empty AI file", "ai/U00_1936.ai", nullptr, nullptr, {"No preferences found", "U00_1936.ai"}, nullptr},
        {"an empty leaders file", "db/leaders/U00.csv", nullptr, nullptr, {"No leaders found", "U00.csv"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path game = Fresh("game", kPlayerSettings);
        Change(game, c.file, [&c](std::string& t) {
            if (c.from)
                Replace(t, c.from, c.to);
            else
                t.clear();
        });
        const DriverResult run = Drive(game, " --save 'scenarios\\after.kvg'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
        bool said = false;
        for (size_t at = 0; at < run.log.size() && !said;) {
            const size_t end = std::min(run.log.find('\n', at), run.log.size());
            const std::string line = run.log.substr(at, end - at);
            said = true;
            for (const char* part : c.said)
                said = said && line.find(part) != std::string::npos;
            at = end + 1;
        }
        EXPECT_TRUE(said) << run.log.substr(0, 6000);
        const std::string save = qvtest::ReadFile((game / "scenarios/after.kvg").string());
        EXPECT_FALSE(save.empty());
        if (c.unsaved) {
            EXPECT_EQ(save.find(c.unsaved), std::string::npos) << c.unsaved;
        }
    }

    // The front end's own button picture missing, and the lobby's playlist a device: the windowed
    // program says both, as a player starts it, and reads no device.
    const fs::path game = Fresh("game", kPlayerSettings);
    fs::remove(game / "gfx/interface/frontend/btn_frontend_big.bmp");
    const bool devices = fs::exists("/dev/zero");
    if (devices) {
        fs::remove(game / "music/lobby.txt");
        fs::create_symlink("/dev/zero", game / "music/lobby.txt");
    }
    const std::string command = "cd '" + game.string() +
                                "' && timeout 300 env QV_BACKEND=headless QV_HEADLESS_FRAMES=10 QV_MESSAGEBOX_ANSWERS=ignore,yes '" QV_BINARY_DIR
                                "/quorvane' WINDOWED >run.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << qvtest::ReadFile((game / "run.log").string());
    const std::string log = qvtest::ReadFile((game / "savedebug.txt").string());
    EXPECT_NE(log.find("The picture GFX\\interface\\frontend\\btn_frontend_big.bmp is missing"), std::string::npos)
        << log.substr(0, 4000);
    if (devices) {
        EXPECT_NE(log.find("Refused to read 'music\\lobby.txt' (not a regular file)"), std::string::npos)
            << log.substr(0, 4000);
    }
}

}  // namespace
}  // namespace hostile_tables
