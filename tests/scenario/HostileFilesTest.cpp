// Broken and hostile game files, each given to the headless driver on a copy of the sample world:
// every one is refused (no game starts, the reason on stderr) or repaired with a logged line that
// names the file, none is taken silently, and none makes the sanitizers speak.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Validation on (debug level 1): values out of range are reported, not clamped silently.
const char* const kSettings = "0\n1\nlocalhost\n0\n0\n0\n0\n0\n1\n";

// Refused means exit status 1 with a reason on stderr; Repaired means exit status 0 with at least
// one new error or warning line in the log. The table test picks its checks by this value.
enum class Outcome { Refused, Repaired };

// One row of the table test: the edit to make in one file of a fresh copy, and how the driver has
// to answer it.
struct Variant {
    const char* name;
    const char* file;  // below the game folder, '/' separated
    // Edits the whole file's text in place; the test reads the file before and writes it back
    // after.
    std::function<void(std::string&)> change;
    Outcome outcome;
    // Compared without regard to case. It need not be the edited file: a cut in world.inc is
    // expected to be reported under sample.kvg, which includes it.
    const char* named;  // what the reason or the logged line names
};

// Changes the first match only. Marks such as "\n101;" start with the newline so that they match
// at the start of a row and not inside another number.
std::function<void(std::string&)> Replace(std::string from, std::string to)
{
    // The strings are captured by value because the lambda is called long after the parameters are
    // gone.
    return [from, to](std::string& text) {
        const size_t at = text.find(from);
        // A fatal assertion returns only from this lambda, so when the text is not found the
        // failure is recorded, the file stays unchanged and the calling test runs on.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
}
std::function<void(std::string&)> Append(std::string more)
{
    return [more](std::string& text) { text += more; };
}
/** Keeps the text up to (not with) the first `mark`. */
std::function<void(std::string&)> CutBefore(std::string mark)
{
    // The mark itself goes too: text "a;b;c" with mark ";b" becomes "a".
    return [mark](std::string& text) {
        const size_t at = text.find(mark);
        ASSERT_NE(at, std::string::npos) << mark;
        text.resize(at);
    };
}
/** Keeps the first `lines` lines. */
std::function<void(std::string&)> KeepLines(int lines)
{
    // The newline of the last kept line stays: with 1, "head\nrow\n" becomes "head\n". With 0 the
    // loop never runs and the text becomes empty, which is how the empty-file variants are made.
    return [lines](std::string& text) {
        size_t at = 0;
        for (int i = 0; i < lines && at != std::string::npos; ++i)
            at = text.find('\n', at) + 1;
        if (at != std::string::npos && at <= text.size())
            text.resize(at);
    };
}

struct DriverRun {
    int status = -1;
    std::string out;
    std::string err;
    std::string log;
};

// Runs the driver to its end inside the given copy and collects all it left there. `extra` is
// pasted into a shell command as it is, so it must bring its own leading space and quotes; single
// quotes keep the shell from eating the backslashes of game paths.
DriverRun RunDriver(const fs::path& game, const std::string& extra)
{
    // The cd comes first because the data folder, both redirected streams and the log are all
    // found relative to the copy, so runs on different copies don't mix their output.
    const std::string command = "cd '" + game.string() + "' && '" QV_BINARY_DIR "/qvheadless' --data . --days 2" + extra +
                                " >stdout.txt 2>stderr.txt";
    DriverRun run;
    const int raw = std::system(command.c_str());
    // A death by signal is folded into the shell's own convention, 128 plus the signal number: a
    // segmentation fault (11) gives 139. Callers can therefore tell a crash from an ordinary exit
    // by comparing with 128.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    run.out = qvtest::ReadFile((game / "stdout.txt").string());
    run.err = qvtest::ReadFile((game / "stderr.txt").string());
    run.log = qvtest::ReadFile((game / "savedebug.txt").string());
    return run;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline, and a last line without one still counts. Empty text gives no
    // lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Reported(const std::string& line)
{
    return line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos;
}

// Lets file names be compared whatever case the driver prints them in.
std::string Lower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The text has to be searched because the undefined behaviour sanitizer by default reports and
// carries on, so the exit status alone could still be 0.
bool SanitizerSpoke(const std::string& err)
{
    return err.find("runtime error:") != std::string::npos || err.find("AddressSanitizer") != std::string::npos ||
           err.find("LeakSanitizer") != std::string::npos;
}

class HostileFilesTest : public qvtest::TempDirTest {
protected:
    // Copies the sample world into a new folder and puts the validating settings over its own. The
    // name must not be in use: a recursive copy without an overwrite option fails on files that
    // already exist.
    fs::path Fresh(const std::string& name)
    {
        const fs::path game = dir_ / name;
        fs::copy(QV_DATA_DIR, game, fs::copy_options::recursive);
        qvtest::WriteFile((game / "settings.cfg").string(), kSettings);
        return game;
    }
};

TEST_F(HostileFilesTest, EachBrokenFileIsRefusedOrRepairedWithItsLine)
{
    // The sample world as it is: it starts, and what its log says is no news in a variant.
    const DriverRun base = RunDriver(Fresh("base"), "");
    // Fatal, since every variant below is judged against this run.
    ASSERT_EQ(base.status, 0) << base.err;
    ASSERT_FALSE(SanitizerSpoke(base.err)) << base.err;
    const std::vector<std::string> baseLines = Lines(base.log);
    // Whole lines are compared, so a known warning that changes in any character counts as news.
    const std::set<std::string> known(baseLines.begin(), baseLines.end());

    const char* const inc = "scenarios/world.inc";
    const char* const scenarioFile = "scenarios/sample.kvg";
    // The edits must match the sample world's text to the character. Some values sit just past a
    // limit: 2147483648 is one above the largest signed 32-bit integer, and 70000 cut to 16 bits
    // would pass for 4464.
    const Variant variants[] = {
        // Includes: once each, only plain files inside the game folder, and none refused.
        {"include twice", scenarioFile, Append("include = \"scenarios\\world.inc\"\n"), Outcome::Refused, "world.inc"},
        {"include missing", scenarioFile, Replace("scenarios\\world.inc", "scenarios\\nothing.inc"), Outcome::Refused,
         "nothing.inc"},
        {"include out of the folder", scenarioFile, Replace("scenarios\\world.inc", "..\\world.inc"), Outcome::Refused,
         "world.inc"},
        {"include of a folder", scenarioFile, Replace("scenarios\\world.inc", "scenarios"), Outcome::Refused, "scenarios"},
        // Syntax: without "=" the statement is reported; a file cut inside a block starts nothing.
        {"statement without equals", inc, Replace("strength_cap = {", "strength_cap {"), Outcome::Repaired,
         "world.inc"},
        {"file cut inside a block", inc, CutBefore("strength_cap"), Outcome::Refused, "sample.kvg"},
        {"unknown top-level object", inc, Append("nonsense = 1\n"), Outcome::Repaired, "world.inc"},
        // Numbers a file cannot mean: read as 0 or held at the 32-bit ends, each with its line.
        {"nan in a real field", inc, Replace("max_positioning = { infantry = 0.25", "max_positioning = { infantry = nan"),
         Outcome::Repaired, "world.inc"},
        {"infinity in a real field", scenarioFile, Replace("money = 2000", "money = inf"), Outcome::Repaired, "sample.kvg"},
        {"negative infinity", scenarioFile, Replace("energy = 6000", "energy = -1e999"), Outcome::Repaired, "sample.kvg"},
        {"2^128 in an integer field", inc, Replace("location = 2 home = 2", "location = 2 home = 340282366920938463463374607431768211456"),
         Outcome::Repaired, "world.inc"},
        {"2^31 as a province", inc, Replace("location = 2 home = 2", "location = 2147483648 home = 2"),
         Outcome::Repaired, "world.inc"},
        {"id kind of -1", inc, Replace("id = { type = 4712 id = 1001 }", "id = { type = -1 id = 1001 }"),
         Outcome::Repaired, "world.inc"},
        {"id kind beyond 16 bits", inc, Replace("id = { type = 4712 id = 2001 }", "id = { type = 70000 id = 2001 }"),
         Outcome::Repaired, "world.inc"},
        {"negative unit id", inc, Replace("id = { type = 4712 id = 1001 }", "id = { type = 4712 id = -1001 }"),
         Outcome::Repaired, "world.inc"},
        // Tables: a team or a file without rows says so.
        {"negative team id", "db/tech/teams/teams_u00.csv", Replace("\n101;", "\n-101;"), Outcome::Repaired,
         "teams_u00.csv"},
        {"team table without rows", "db/tech/teams/teams_u00.csv", KeepLines(1), Outcome::Repaired, "teams_u00.csv"},
        {"negative minister id", "db/ministers/U03.csv", Replace("\n1301;", "\n-1301;"), Outcome::Repaired,
         "U03.csv, line 3"},
        {"minister table without rows", "db/ministers/U03.csv", KeepLines(1), Outcome::Repaired, "U03.csv"},
        {"leader table without rows", "db/leaders/U02.csv", KeepLines(1), Outcome::Repaired, "U02.csv"},
        {"leader row cut short", "db/leaders/U00.csv", CutBefore(";0;100;0;gfx"), Outcome::Repaired, "U00.csv"},
        {"technology file empty", "db/tech/armor_tech.txt", KeepLines(0), Outcome::Repaired, "armor_tech.txt"},
        {"technology file cut", "db/tech/infantry_tech.txt", KeepLines(3), Outcome::Repaired, "infantry_tech.txt"},
        {"AI file empty", "ai/U01.ai", KeepLines(0), Outcome::Repaired, "U01.ai"},
        {"AI file cut", "ai/U00_1936.ai", CutBefore(" }"), Outcome::Repaired, "U00_1936.ai"},
        {"difficulty table empty", "db/difficulty.csv", KeepLines(0), Outcome::Repaired, "difficulty.csv"},
        {"difficulty beyond 16 bits", "db/difficulty.csv", Replace("INDUSTRY;20;", "INDUSTRY;70000;"),
         Outcome::Repaired, "difficulty.csv"},
        // settings.cfg: a custom screen the map's view cannot hold keeps the default.
        {"custom screen out of range", "settings.cfg", Replace("localhost\n0\n0\n0\n", "localhost\n6\n-5\n2147483648\n"),
         Outcome::Repaired, "settings.cfg"},
        {"custom screen too large", "settings.cfg", Replace("localhost\n0\n0\n0\n", "localhost\n6\n100000\n100000\n"),
         Outcome::Repaired, "settings.cfg"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const fs::path game = Fresh("variant");
        std::string text = qvtest::ReadFile((game / v.file).string());
        // With an empty original, a variant that empties the file would change nothing and prove
        // nothing.
        ASSERT_FALSE(text.empty()) << v.file;
        v.change(text);
        qvtest::WriteFile((game / v.file).string(), text);
        const DriverRun run = RunDriver(game, "");
        EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
        // Checked for both outcomes: a crash is never an acceptable way to refuse.
        EXPECT_LT(run.status, 128) << "killed: " << run.err;
        std::string news;
        for (const std::string& line : Lines(run.log))
            if (Reported(line) && !known.count(line))
                news += line + "\n";
        // A refusal may name the culprit in either the new log lines or stderr, but stderr must
        // carry the driver's own prefix.
        if (v.outcome == Outcome::Refused) {
            EXPECT_EQ(run.status, 1) << run.out << run.err;
            EXPECT_NE(run.err.find("qvheadless: "), std::string::npos) << run.err;
            EXPECT_NE(Lower(news + run.err).find(Lower(v.named)), std::string::npos) << news << run.err;
        } else {
            // For a repair only the new log lines count; a name on stderr, or in a line the base
            // run also wrote, is not enough.
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(Lower(news).find(Lower(v.named)), std::string::npos) << "silent:\n" << run.log;
        }
        // The next variant uses the same folder name, and its copy would fail on leftovers.
        fs::remove_all(game);
    }
}

TEST_F(HostileFilesTest, AnIncludeThroughALinkOutOfTheGameFolderIsRefused)
{
    // The link's target lies in the parent folder, beside the game folder.
    const fs::path game = Fresh("game");
    qvtest::WriteFile((dir_ / "outside.inc").string(), "country = { tag = U00 money = 1 }\n");
    fs::create_symlink(dir_ / "outside.inc", game / "scenarios" / "link.inc");
    // A link that stays inside the folder is a file of the game.
    fs::create_symlink(game / "scenarios" / "world.inc", game / "scenarios" / "inside.inc");
    std::string text = qvtest::ReadFile((game / "scenarios/sample.kvg").string());
    Replace("scenarios\\world.inc", "scenarios\\inside.inc")(text);
    qvtest::WriteFile((game / "scenarios/sample.kvg").string(), text);
    DriverRun run = RunDriver(game, "");
    // The accepted inner link is the control: it shows that the refusal below is about where a
    // link leads, not about links as such.
    EXPECT_EQ(run.status, 0) << run.err;

    // `text` still includes inside.inc, so the appended line is the only difference from the run
    // that just succeeded.
    qvtest::WriteFile((game / "scenarios/sample.kvg").string(), text + "include = \"scenarios\\link.inc\"\n");
    run = RunDriver(game, "");
    EXPECT_EQ(run.status, 1);
    // The log quotes the path as the scenario wrote it, with one backslash; the doubling is C++
    // escaping.
    EXPECT_NE(run.log.find("Refused to include 'scenarios\\link.inc' (a link out of the game folder)"),
              std::string::npos)
        << run.log;
}

// The same edit counts as repaired in the table above, where validation is on. Here it ends the
// run.
TEST_F(HostileFilesTest, ASyntaxErrorWithoutValidationSaysWhyOnStderr)
{
    const fs::path game = Fresh("game");
    // Differs from kSettings in the last value only, 0 in place of 1.
    qvtest::WriteFile((game / "settings.cfg").string(), "0\n1\nlocalhost\n0\n0\n0\n0\n0\n0\n");
    std::string text = qvtest::ReadFile((game / "scenarios/world.inc").string());
    Replace("strength_cap = {", "strength_cap {")(text);
    qvtest::WriteFile((game / "scenarios/world.inc").string(), text);
    const DriverRun run = RunDriver(game, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Missing = in statement."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("world.inc"), std::string::npos) << run.err;
}

TEST_F(HostileFilesTest, ASaveCutAfterATopLevelBlockIsRefusedAndAWholeOneLoads)
{
    const fs::path game = Fresh("game");
    DriverRun run = RunDriver(game, " --save 'scenarios\\whole.kvg'");
    ASSERT_EQ(run.status, 0) << run.err;
    // Kept in memory as the source for all later cuts, whatever the next run writes to the file.
    const std::string save = qvtest::ReadFile((game / "scenarios/whole.kvg").string());
    // A killed save leaves its temporary file beside the target; the next save of it removes it.
    qvtest::WriteFile((game / "scenarios/.whole.kvg.AbC123").string(), save.substr(0, save.size() / 2));
    // Must save to the same target, since the leftover's name is built from the target's name.
    run = RunDriver(game, " --save 'scenarios\\whole.kvg'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(game / "scenarios/.whole.kvg.AbC123"));
    EXPECT_NE(run.log.find("unfinished file(s) of scenarios\\whole.kvg"), std::string::npos) << run.log;

    // The uncut save has to load first; otherwise a refused cut would say nothing about the
    // cutting.
    run = RunDriver(game, " --scenario 'scenarios\\whole.kvg'");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* block : {"\nmap = {", "\ncountry = {", "\nbattlehistory = {"}) {
        SCOPED_TRACE(block);
        // The leading newline ties the match to the start of a line, and rfind takes the last such
        // block.
        const size_t at = save.rfind(block);
        ASSERT_NE(at, std::string::npos);
        // Keeps the newline and drops the block: for "a = 1\nmap = {" the match is at 5 and the
        // first 6 characters stay. The file then ends cleanly between statements, with no brace
        // opened by the cut, so bracket matching alone could not reveal the loss.
        qvtest::WriteFile((game / "scenarios/cut.kvg").string(), save.substr(0, at + 1));
        run = RunDriver(game, " --scenario 'scenarios\\cut.kvg'");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.err.find("cut short"), std::string::npos) << run.err;
    }
}

}  // namespace
