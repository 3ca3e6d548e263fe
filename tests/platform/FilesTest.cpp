/*
 * Checks how game paths, with backslashes, any case and CP-1252 bytes, are matched to real files,
 * and what opening, searching, replacing and mapping do with the match. The fixture's tests work
 * on relative paths in a temporary folder: they put files there directly, as another program
 * would, and then ask the lookup code for a path or for contents. Listings of folders are kept by
 * the folder's time, so tests set that time by hand to decide whether a change can be noticed. The
 * pattern and code page tests at the end need no files.
 */
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <sys/stat.h>

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;
namespace fs = std::filesystem;

class Files : public qvtest::TempDirTest {};

std::string ReadAll(FILE* f)
{
    std::string s;
    // An int, because EOF has to stay distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        s += static_cast<char>(c);
    return s;
}

std::string ReadGame(const char* gamePath, const char* mode)
{
    FILE* f = plat::OpenFile(gamePath, mode);
    if (!f)
        return "<none>";
    std::string s = ReadAll(f);
    std::fclose(f);
    return s;
}

// Makes a folder look unchanged for long enough that its listing is cached.
void AgeFolder(const char* path, time_t seconds)
{
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // Has to run after the last change to the folder, since adding or removing an entry renews the
    // time. A failed assertion marks the test as failed but returns only from this helper.
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path, times, 0));
}

TEST_F(Files, ComponentsMatchExactlyElseIgnoringCase)
{
    WriteFile("db/Misc.txt", "misc");
    WriteFile("GFX/Interface/x.bmp", "bmp");
    WriteFile("map/x", "map");
    struct Case {
        const char* game;
        // The spelling on disk, or an empty string when nothing matches.
        const char* real;
    } cases[] = {
        {"db\\misc.txt", "db/Misc.txt"},
        {"DB/MISC.TXT", "db/Misc.txt"},
        {"db\\\\misc.txt", "db/Misc.txt"},
        {"db//\\Misc.txt", "db/Misc.txt"},
        {"gfx\\interface\\X.BMP", "GFX/Interface/x.bmp"},
        {"map\\\\x", "map/x"},
        {"db\\nothere.txt", ""},
        {"nodir\\misc.txt", ""},
        {"db\\misc.txt\\more", ""},
        {"", ""},
    };
    // Repeated and mixed separators count as one. A file cannot stand in for a folder, so
    // "db\misc.txt\more" finds nothing although "db\misc.txt" exists.
    for (const Case& c : cases)
        EXPECT_EQ(c.real, plat::ResolvePath(c.game, false)) << c.game;
    EXPECT_EQ("misc", ReadGame("DB\\MISC.txt", "rb"));
    EXPECT_EQ("<none>", ReadGame("db", "rb")) << "folders are not files";
}

TEST_F(Files, ALastComponentEndingInBlanksOrDotsNamesTheFileWithout)
{
    WriteFile("gfx/interface/team_select.bmp", "bmp");
    WriteFile("db/misc", "misc");
    struct Case {
        const char* game;
        const char* real;
    } cases[] = {
        {"gfx\\interface\\team_select.bmp ", "gfx/interface/team_select.bmp"},
        {"gfx\\interface\\TEAM_SELECT.BMP . ", "gfx/interface/team_select.bmp"},
        {"db\\misc.", "db/misc"},
        {"db \\misc", ""},  // only the last component
    };
    // Blanks and dots go from the end in any mixture: "TEAM_SELECT.BMP . " loses a blank, a dot
    // and a blank before its case is ignored.
    for (const Case& c : cases)
        EXPECT_EQ(c.real, plat::ResolvePath(c.game, false)) << '"' << c.game << '"';
    EXPECT_EQ("bmp", ReadGame("gfx\\interface\\team_select.bmp ", "rb"));
}

TEST_F(Files, SeveralCandidatesTakeTheFirstInByteOrderUnlessOneIsExact)
{
    WriteFile("d/abc", "lower");
    WriteFile("d/ABC", "upper");
    WriteFile("d/Abc", "mixed");
    // No file is spelled "aBc", so byte order decides: capitals have the lower codes, which puts
    // "ABC" before "Abc" and "abc".
    EXPECT_EQ("d/ABC", plat::ResolvePath("d\\aBc", false));
    EXPECT_EQ("d/abc", plat::ResolvePath("d\\abc", false));
    EXPECT_EQ("d/Abc", plat::ResolvePath("D\\Abc", false));
    // A folder component only matches folders.
    WriteFile("e/SUB", "a file");
    // The file "SUB" comes before the folder "sub" in byte order, so a lookup that took the first
    // name of either kind would end at the file.
    WriteFile("e/sub/f.txt", "in folder");
    EXPECT_EQ("e/sub/f.txt", plat::ResolvePath("e\\Sub\\f.txt", false));
}

TEST_F(Files, Cp1252NamesMeetUtf8OnDisk)
{
    // The literal is split because the hex escape would otherwise take the "be" of "ber" as
    // further digits.
    WriteFile("\xC3\x9C" "ber.txt", "u");  // "Über.txt" in UTF-8
    EXPECT_EQ("\xC3\x9C" "ber.txt", plat::ResolvePath("\xDC" "ber.txt", false));
    // 0xFC is the small form of 0xDC in CP-1252, so ignoring case has to reach beyond ASCII.
    EXPECT_EQ("\xC3\x9C" "ber.txt", plat::ResolvePath("\xFC" "BER.TXT", false));
    EXPECT_EQ("u", ReadGame("\xFC" "ber.txt", "rb"));
    std::vector<std::string> names = plat::FindFiles("*.txt");
    ASSERT_EQ(1u, names.size());
    // Found names come back in CP-1252, not in the UTF-8 they have on disk.
    EXPECT_EQ("\xDC" "ber.txt", names[0]);

    // A new file's name is turned into UTF-8, here 0x8A into C5 A0. CP-1252 and Latin-1 differ at
    // this byte, so using it directly as a code point would give another name.
    FILE* f = plat::OpenFile("\x8A" "koda.txt", "wb");  // S caron
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    EXPECT_TRUE(fs::exists("\xC5\xA0" "koda.txt"));
    EXPECT_EQ("\xC5\xA0" "koda.txt", plat::ResolvePath("\x9A" "KODA.TXT", false));
}

TEST_F(Files, WritingKeepsExistingSpellings)
{
    WriteFile("Config/Settings.CFG", "old");
    // Writing through another spelling must reach the existing file and not put a second one
    // beside it.
    FILE* f = plat::OpenFile("config\\settings.cfg", "w");
    ASSERT_NE(nullptr, f);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ("new", ReadFile("Config/Settings.CFG"));
    EXPECT_FALSE(fs::exists("config"));

    // The folder takes its spelling from the disk, while the new file keeps the name as written.
    f = plat::OpenFile("CONFIG\\Added.txt", "a");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    EXPECT_TRUE(fs::exists("Config/Added.txt"));
    EXPECT_EQ("Config/Added.txt", plat::ResolvePath("config\\added.TXT", true));
    EXPECT_EQ(nullptr, plat::OpenFile("missing\\x.txt", "w")) << "missing folders are not created";
    // With true the result is a path to create: parts without a match are kept as written, with
    // slashes, even if the folder is missing.
    EXPECT_EQ("missing/x.txt", plat::ResolvePath("missing\\x.txt", true));
}

TEST_F(Files, CachedListingsFollowOurOwnChanges)
{
    WriteFile("db/first.txt", "1");
    AgeFolder("db", 1000000000);
    EXPECT_EQ("db/first.txt", plat::ResolvePath("db\\FIRST.txt", false));  // lists and caches "db"

    // A change that leaves the folder's time as it was is only seen after an invalidation.
    WriteFile("db/outside.txt", "x");
    // Puts back the time under which the listing was cached, so the time does not give the new
    // file away.
    AgeFolder("db", 1000000000);
    EXPECT_EQ("", plat::ResolvePath("db\\OUTSIDE.txt", false));
    plat::InvalidateLookupCache();
    EXPECT_EQ("db/outside.txt", plat::ResolvePath("db\\OUTSIDE.txt", false));

    // Our own creates, renames and removes are always seen.
    AgeFolder("db", 1000000000);
    EXPECT_EQ("db/first.txt", plat::ResolvePath("db\\FIRST.txt", false));
    FILE* f = plat::OpenFile("db\\Made.txt", "wb");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    // The time is put back after each of our own changes too. A lookup that went by the time alone
    // would answer from the listing made before the change.
    AgeFolder("db", 1000000000);
    EXPECT_EQ("db/Made.txt", plat::ResolvePath("DB\\MADE.TXT", false));
    EXPECT_TRUE(plat::RenameFile("db\\MADE.txt", "db\\Renamed.txt"));
    AgeFolder("db", 1000000000);
    EXPECT_EQ("", plat::ResolvePath("db\\made.txt", false));
    EXPECT_EQ("db/Renamed.txt", plat::ResolvePath("db\\RENAMED.txt", false));
    EXPECT_TRUE(plat::RemoveFile("DB\\renamed.TXT"));
    AgeFolder("db", 1000000000);
    EXPECT_EQ("", plat::ResolvePath("db\\renamed.txt", false));
    EXPECT_FALSE(plat::RemoveFile("db\\renamed.txt"));
    EXPECT_FALSE(plat::RenameFile("db\\none.txt", "db\\other.txt"));
}

// A folder walked to once is looked up in its kept listing while it stays the same folder with
// the same time: every change that renews the time, or a folder put in its place, is seen.
TEST_F(Files, KnownFoldersFollowChangesThatRenewTheirTime)
{
    WriteFile("gfx/models/a.bmp", "a");
    AgeFolder("gfx/models", 1000000000);
    EXPECT_EQ("gfx/models/a.bmp", plat::ResolvePath("GFX\\Models\\A.BMP", false));  // kept
    EXPECT_EQ("", plat::ResolvePath("gfx\\models\\b.bmp", false));
    // A path to create is given as written even in a kept folder where the plain lookup has just
    // found nothing.
    EXPECT_EQ("gfx/models/b.bmp", plat::ResolvePath("gfx\\models\\b.bmp", true));

    WriteFile("gfx/models/B.bmp", "b");
    // Each step sets a time 100 seconds later than the last. That difference alone has to make the
    // kept listing out of date, as this test never invalidates the cache.
    AgeFolder("gfx/models", 1000000100);
    EXPECT_EQ("gfx/models/B.bmp", plat::ResolvePath("gfx\\models\\b.bmp", false));
    EXPECT_EQ("b", ReadGame("gfx\\MODELS\\b.bmp", "rb"));
    // "B.bmp" and "b.bmp" now stand side by side. Byte order would choose "B.bmp", so only the
    // rule for exact spellings gives "b.bmp" below.
    WriteFile("gfx/models/b.bmp", "exact");
    AgeFolder("gfx/models", 1000000200);
    EXPECT_EQ("gfx/models/b.bmp", plat::ResolvePath("gfx\\models\\b.bmp", false)) << "the exact spelling first";
    EXPECT_EQ("gfx/models/B.bmp", plat::ResolvePath("gfx\\models\\B.bmp", false));

    fs::remove("gfx/models/a.bmp");
    AgeFolder("gfx/models", 1000000300);
    EXPECT_EQ("", plat::ResolvePath("gfx\\models\\a.bmp", false));

    // Another folder under the same name, even with the same time.
    fs::rename("gfx/models", "gfx/old");
    WriteFile("gfx/models/a.bmp", "new a");
    // The same time as the folder that was moved away, so the lookup has to notice by something
    // else that this is a different folder.
    AgeFolder("gfx/models", 1000000300);
    EXPECT_EQ("gfx/models/a.bmp", plat::ResolvePath("gfx\\models\\a.bmp", false));
    EXPECT_EQ("new a", ReadGame("gfx\\models\\A.bmp", "rb"));
    // The folder moved away still holds a "b.bmp", so an answer from its old listing would show
    // here.
    EXPECT_EQ("", plat::ResolvePath("gfx\\models\\b.bmp", false));
}

// Within a lookup batch a folder found unchanged once is not looked at again: others' changes
// show once the batch ends, our own at once, and a batch's number moves with our own changes.
TEST_F(Files, LookupBatchesSeeOurOwnChangesAtOnceAndOthersAfterTheirEnd)
{
    WriteFile("gfx/models/a.bmp", "a");
    AgeFolder("gfx/models", 1000000000);
    // Outside a batch the number is 0.
    EXPECT_EQ(0u, plat::LookupBatchNumber());
    {
        const plat::LookupBatch outer;
        const uint64_t number = plat::LookupBatchNumber();
        EXPECT_NE(0u, number);
        // This is the batch's first look at the folder. From here on its listing is used without
        // another look, until we change something ourselves.
        EXPECT_EQ("a", ReadGame("gfx\\models\\A.bmp", "rb"));
        WriteFile("gfx/models/b.bmp", "b");  // someone else's change, the time renewed
        AgeFolder("gfx/models", 1000000100);
        {
            const plat::LookupBatch inner;
            EXPECT_EQ(number, plat::LookupBatchNumber()) << "the outermost batch counts";
            // The inner batch does not start afresh: the outer one has already checked the folder,
            // so the file stays unseen although it is on disk.
            EXPECT_EQ("", plat::ResolvePath("gfx\\models\\b.bmp", false));
        }
        EXPECT_EQ(number, plat::LookupBatchNumber());
        FILE* f = plat::OpenFile("gfx\\models\\c.bmp", "wb");  // our own
        ASSERT_NE(nullptr, f);
        std::fclose(f);
        // Our own create moved the number on, so a result kept under the old number can be told to
        // be out of date. It stays non-zero while the batch is open.
        EXPECT_NE(number, plat::LookupBatchNumber());
        EXPECT_NE(0u, plat::LookupBatchNumber());
        AgeFolder("gfx/models", 1000000200);
        EXPECT_EQ("gfx/models/c.bmp", plat::ResolvePath("gfx\\models\\C.bmp", false));
        EXPECT_EQ("b", ReadGame("gfx\\models\\B.bmp", "rb")) << "listed again after our change";
        fs::remove("gfx/models/a.bmp");
        AgeFolder("gfx/models", 1000000300);
        // The answer comes from the listing made after our create, so it still names the removed
        // file. Only opening it touches the file and finds it gone.
        EXPECT_EQ("gfx/models/a.bmp", plat::ResolvePath("gfx\\models\\a.bmp", false));
        EXPECT_EQ("<none>", ReadGame("gfx\\models\\a.bmp", "rb")) << "a file gone is not opened";
    }
    // The outer batch has ended with its scope, so the lookups below check the folder's time
    // again.
    EXPECT_EQ(0u, plat::LookupBatchNumber());
    EXPECT_EQ("", plat::ResolvePath("gfx\\models\\a.bmp", false));
    EXPECT_EQ("gfx/models/b.bmp", plat::ResolvePath("gfx\\models\\b.bmp", false));
}

// The check that an opened file lies in the game folder follows the file actually opened.
TEST_F(Files, LinksOutOfTheGameFolderAreRefusedAndLinksWithinItRead)
{
    // This folder lies beside the test's own folder, so the test has to remove it itself at the
    // end. The process id keeps runs at the same time apart.
    const std::string outside = dir_.parent_path() / ("outside-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    {
        FILE* f = std::fopen((outside + "/secret.txt").c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("secret", f);
        std::fclose(f);
    }
    WriteFile("db/inside.txt", "inside");
    // "out.txt" and "up.txt" lead outside, by an absolute and a relative path; "absolute.txt" and
    // "in.txt" stay inside by the same two ways. So neither being a link nor its form decides,
    // only where it ends.
    fs::create_symlink(outside + "/secret.txt", "db/out.txt");
    fs::create_symlink("inside.txt", "db/in.txt");
    fs::create_symlink(fs::absolute("db/inside.txt"), "db/absolute.txt");  // back inside, by an absolute path
    // Seen from "db", the first ".." is the test's folder and the second its parent, where the
    // outside folder lies.
    fs::create_symlink("../../" + fs::path(outside).filename().string() + "/secret.txt", "db/up.txt");
    // Aged so that the first pass can keep the folder and the second opens through it. The check
    // has to hold on both routes.
    AgeFolder("db", 1000000000);
    for (int pass = 0; pass < 2; ++pass) {  // the walk, then the kept folder
        EXPECT_EQ("<none>", ReadGame("db\\OUT.txt", "rb"));
        EXPECT_EQ("<none>", ReadGame("db\\up.txt", "rb"));
        EXPECT_EQ("inside", ReadGame("db\\absolute.txt", "rb"));
        EXPECT_EQ("inside", ReadGame("db\\IN.txt", "rb"));
        EXPECT_EQ("inside", ReadGame("db\\inside.txt", "r"));
    }
    fs::remove_all(outside);
}

TEST_F(Files, TextModeReadsCrLfAsLfAndBinaryIsUntouched)
{
    // Holds a CR LF pair, a CR between letters, two pairs in a row, and a CR as the very last byte
    // with nothing after it to make a pair.
    const std::string raw = "a\r\nb\rc\r\n\r\nd\r";
    WriteFile("t.txt", raw);
    EXPECT_EQ("a\nb\rc\n\nd\r", ReadGame("t.txt", "r"));
    EXPECT_EQ("a\nb\rc\n\nd\r", ReadGame("t.txt", "rt"));
    EXPECT_EQ(raw, ReadGame("t.txt", "rb"));

    FILE* f = plat::OpenFile("T.TXT", "r");
    ASSERT_NE(nullptr, f);
    char line[16];
    ASSERT_NE(nullptr, std::fgets(line, sizeof line, f));
    EXPECT_STREQ("a\n", line);
    // Positions count translated bytes: 'a', CR and LF have become two.
    EXPECT_EQ(2, std::ftell(f));
    std::rewind(f);
    EXPECT_EQ("a\nb\rc\n\nd\r", ReadAll(f));
    ASSERT_EQ(0, std::fseek(f, 0, SEEK_SET));
    EXPECT_EQ('a', std::fgetc(f));
    ASSERT_EQ(0, std::fseek(f, 0, SEEK_END));
    // The raw text has 12 bytes and its three CR LF pairs lose one each, which leaves 9.
    EXPECT_EQ(9, std::ftell(f));
    // Offset 4 of the translated a, LF, b, CR, c is the 'c'. In the raw bytes the same offset
    // would be the lone CR.
    ASSERT_EQ(0, std::fseek(f, 4, SEEK_SET));
    EXPECT_EQ('c', std::fgetc(f));
    std::fclose(f);
}

TEST_F(Files, TextModeAcrossLargeFiles)
{
    std::string raw, expected;
    // The rows add up to 48890 raw bytes and 43890 translated ones, so the text is read in several
    // blocks. The growing numbers shift where the CR LF pairs fall in them.
    for (int i = 0; i < 5000; ++i) {
        raw += "row;" + std::to_string(i) + "\r\n";
        expected += "row;" + std::to_string(i) + "\n";
    }
    WriteFile("big.csv", raw);
    FILE* f = plat::OpenFile("big.csv", "r");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(expected, ReadAll(f));
    // The first pass has read to the end, so the rewind has to start the translation over along
    // with the position.
    std::rewind(f);
    EXPECT_EQ(expected, ReadAll(f));
    std::fclose(f);
}

TEST_F(Files, TextModeCarriageReturnsAtEveryOffset)
{
    // Runs of CRs, lone ones and CR LF pairs at every position of the stream's blocks; a CR LF
    // pair is one LF, any other CR stays.
    std::string raw;
    // A fixed seed gives the same text in every run, so a failure can be repeated.
    uint32_t x = 7;
    while (raw.size() < 70000) {
        x = x * 1103515245u + 12345u;
        // The low bits of such a generator repeat in short cycles, so the pick is taken from the
        // upper half.
        const uint32_t pick = (x >> 16) % 6;
        // Neighbouring pieces combine: several "\r" make a run, and a "\r" followed by a "\n"
        // makes a pair that no single piece holds.
        raw += pick == 0 ? "\r" : pick == 1 ? "\r\n" : pick == 2 ? "\r\r\n" : pick == 3 ? "\n" : "ab";
    }
    // The file ends on a CR, so the reader meets the end while an LF could still follow, and must
    // still deliver the CR.
    raw += "\r";
    std::string expected;
    for (size_t i = 0; i < raw.size(); ++i) {
        // Only the CR directly before an LF goes: "\r\r\n" becomes "\r\n", and that result must
        // not be shortened again.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        expected += raw[i];
    }
    WriteFile("cr.txt", raw);
    EXPECT_EQ(expected, ReadGame("cr.txt", "r"));
    FILE* f = plat::OpenFile("cr.txt", "r");
    ASSERT_NE(nullptr, f);
    std::string byByte;
    for (int c; (c = std::fgetc(f)) != EOF;)
        byByte += static_cast<char>(c);
    EXPECT_EQ(expected, byByte);
    ASSERT_EQ(0, std::fseek(f, 0, SEEK_END));
    EXPECT_EQ(long(expected.size()), std::ftell(f));
    // An offset in the translated text. The raw position lies further on by one byte for each pair
    // before it, so the number cannot be used on the file directly.
    ASSERT_EQ(0, std::fseek(f, 40001, SEEK_SET));
    EXPECT_EQ(static_cast<unsigned char>(expected[40001]), std::fgetc(f));
    std::fclose(f);
}

TEST_F(Files, FolderSearchesAreSortedIgnoringCase)
{
    for (const char* name : {"gfx/b.SPR", "gfx/A.spr", "gfx/c.spr", "gfx/a2.spr", "gfx/x.txt", "gfx/noext",
                             "gfx/a.spr.bak"})
        WriteFile(name, "");
    // A folder whose name fits the pattern: FindFiles leaves it out, FindEntries reports it.
    fs::create_directories("gfx/sub.spr");
    // '.' has a lower code than '2', so "A.spr" comes before "a2.spr". "a.spr.bak" is missing
    // because the pattern has to cover the whole name.
    const std::vector<std::string> expected = {"A.spr", "a2.spr", "b.SPR", "c.spr"};
    EXPECT_EQ(expected, plat::FindFiles("gfx\\*.spr"));
    EXPECT_EQ(expected, plat::FindFiles("GFX/*.SPR"));
    EXPECT_EQ((std::vector<std::string>{"A.spr", "b.SPR", "c.spr"}), plat::FindFiles("gfx\\?.Spr"));
    // Seven files and one folder; "." and ".." are not reported.
    EXPECT_EQ(8u, plat::FindEntries("gfx\\*.*").size()) << "*.* matches names without a dot";
    std::vector<plat::FoundEntry> spr = plat::FindEntries("gfx\\*.spr");
    ASSERT_EQ(5u, spr.size());
    EXPECT_EQ("sub.spr", spr[4].name);
    EXPECT_TRUE(spr[4].isFolder);
    EXPECT_TRUE(plat::FindFiles("nofolder\\*.spr").empty());
    EXPECT_TRUE(plat::FindFiles("gfx\\").empty());
}

TEST_F(Files, AbsolutePathsPassThrough)
{
    WriteFile("Abs.txt", "abs");
    const std::string abs = (fs::current_path() / "Abs.txt").string();
    EXPECT_EQ(abs, plat::ResolvePath(abs.c_str(), false));
    EXPECT_EQ("abs", ReadGame(abs.c_str(), "rb"));
    // Differs from the real name only in case, which a relative path would ignore.
    const std::string folded = (fs::current_path() / "abs.txt").string();
    EXPECT_EQ("", plat::ResolvePath(folded.c_str(), false)) << "native paths are used as they stand";
    // Even under an absolute folder the pattern itself still ignores case.
    EXPECT_EQ(1u, plat::FindFiles((fs::current_path().string() + "/*.TXT").c_str()).size());
}

TEST_F(Files, ReplacingFileKeepsTheEarlierFileUnlessEveryWriteSucceeded)
{
    // Lists the folder directly, so that a file left beside the target by a failed write shows up
    // as an extra name.
    auto entries = [] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("saves"))
            names.push_back(e.path().filename().string());
        return names;
    };
    fs::create_directories("saves");
    WriteFile("saves/Game.kvg", "the earlier game");
    ::chmod("saves/Game.kvg", 0640);
    const std::string big(200000, 'x');
    // Failures at the start, inside the stdio buffer and past it: each shows at the commit.
    for (int64_t limit : {int64_t(0), int64_t(10), int64_t(70000), int64_t(199999)}) {
        plat::ReplacingFile out("saves\\game.kvg");
        ASSERT_NE(out.Stream(), nullptr);
        // The limit is set for the process and not for one stream, so each use is undone with -1.
        // At 199999 just the last of the 200000 bytes is refused.
        plat::FailWritesAfter(limit);
        std::fwrite(big.data(), 1, big.size(), out.Stream());
        // fwrite can report success while bytes still wait in the stdio buffer, so its result is
        // no proof and the commit has to report the failure.
        EXPECT_FALSE(out.Commit()) << limit;
        plat::FailWritesAfter(-1);
        EXPECT_NE(out.Error().find("No space left"), std::string::npos) << out.Error();
        EXPECT_EQ(ReadFile("saves/Game.kvg"), "the earlier game") << limit;
        // Checked while out still exists: the failed commit itself cleans up, not only the
        // destructor.
        EXPECT_EQ(entries(), std::vector<std::string>{"Game.kvg"}) << limit;
    }
    {
        // Bytes that end at a page the process may not read: a refused write reads none past them.
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        // With pages of 4096 bytes, 20000 / 4096 + 1 gives 5 pages, a span of 20480. The data
        // fills the last 20000 bytes of it, right up to the barred page.
        const size_t size = 20000, span = (size / page + 1) * page;
        void* area = ::mmap(nullptr, span + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(area, MAP_FAILED);
        char* end = static_cast<char*>(area) + span;
        ASSERT_EQ(::mprotect(end, page, PROT_NONE), 0);
        std::memset(end - size, 'y', size);
        plat::ReplacingFile out("saves\\game.kvg");
        plat::FailWritesAfter(0);
        EXPECT_LT(std::fwrite(end - size, 1, size, out.Stream()), size);
        plat::FailWritesAfter(-1);
        EXPECT_FALSE(out.Commit());
        ::munmap(area, span + page);
    }
    EXPECT_EQ(ReadFile("saves/Game.kvg"), "the earlier game");
    {
        plat::ReplacingFile out("saves\\game.kvg");
        std::fputs("a new game", out.Stream());
        // Dropped without a commit, as a failed writer does.
    }
    EXPECT_EQ(ReadFile("saves/Game.kvg"), "the earlier game");
    EXPECT_EQ(entries().size(), 1u);
    {
        plat::ReplacingFile out("saves\\game.kvg");
        std::fwrite(big.data(), 1, big.size(), out.Stream());
        EXPECT_TRUE(out.Commit()) << out.Error();
    }
    // The earlier file's spelling and permissions are kept.
    EXPECT_EQ(ReadFile("saves/Game.kvg"), big);
    struct stat st;
    ASSERT_EQ(::stat("saves/Game.kvg", &st), 0);
    // The mask leaves the permission bits, since st_mode also holds the file type. 0640 was set
    // before the first attempt.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries().size(), 1u);

    // A folder in the target's place, or a missing folder on the way, is refused.
    fs::create_directories("saves/folder.kvg");
    plat::ReplacingFile onFolder("saves\\folder.kvg");
    EXPECT_EQ(onFolder.Stream(), nullptr);
    // A commit without an open stream is allowed and reports failure.
    EXPECT_FALSE(onFolder.Commit());
    plat::ReplacingFile nowhere("absent\\game.kvg");
    EXPECT_EQ(nowhere.Stream(), nullptr);
    EXPECT_FALSE(nowhere.Error().empty());
}

// A mapping is made only of a plain file of the size asked for, and keeps the bytes it was opened
// on when a writer replaces the file.
TEST_F(Files, MappedFileTakesOnlyAPlainFileOfTheSizeAskedFor)
{
    // The length is given because the data contains a zero byte, at which a plain literal would
    // end.
    WriteFile("Table.tbl", std::string("\x03\x00\x10\x27\xff\xff", 6));
    fs::create_directories("folder.tbl");
    struct Case {
        const char* path;
        uint64_t size;
        bool maps;
    };
    // The size has to fit exactly, so 5 and 7 both fail for the six bytes. A size of 0 is refused
    // as well, and the name is matched without regard to case.
    for (const Case& c : {Case{"table.TBL", 6, true}, Case{"table.tbl", 5, false}, Case{"table.tbl", 7, false},
                          Case{"table.tbl", 0, false}, Case{"absent.tbl", 6, false}, Case{"folder.tbl", 6, false}}) {
        plat::MappedFile file;
        EXPECT_EQ(file.Open(c.path, c.size), c.maps) << c.path << " " << c.size;
        EXPECT_EQ(file.Data() != nullptr, c.maps) << c.path << " " << c.size;
        EXPECT_EQ(file.Size(), c.maps ? c.size : 0u) << c.path << " " << c.size;
    }
    plat::MappedFile file;
    ASSERT_TRUE(file.Open("Table.tbl", 6));
    {
        plat::ReplacingFile out("Table.tbl");
        std::fputs("other", out.Stream());
        ASSERT_TRUE(out.Commit()) << out.Error();
    }
    // The mapping still shows the six old bytes although the name now leads to "other", so the
    // commit puts a new file in place and does not write into the old one.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), 6), std::string("\x03\x00\x10\x27\xff\xff", 6));
    // A failed open leaves nothing mapped, not the earlier mapping.
    EXPECT_FALSE(file.Open("Table.tbl", 6));
    EXPECT_EQ(file.Data(), nullptr);
    // Closing is allowed with nothing mapped.
    file.Close();
    EXPECT_EQ(file.Size(), 0u);
}

TEST(FilePatterns, WildcardsIgnoreCase)
{
    // A star may stand for nothing, and the pattern has to cover the whole name: "a*b*c" refuses
    // "aXbYbZ" for want of a final c. The last case needs the case rules of CP-1252, where 0xC9
    // and 0xE9 are one letter.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},      {"*.spr", "X.SPR", true},   {"*.spr", "x.spr.bak", false},
        {"?.txt", "a.txt", true},     {"?.txt", "ab.txt", false}, {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},   {"", "", true},             {"*", "", true},
        {"\xC9t\xE9*", "\xE9T\xC9.txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, plat::MatchesPattern(c.pattern, c.name)) << c.pattern << " / " << c.name;
}

TEST(CodePage, EveryByteRoundTripsThroughUtf8)
{
    std::string all;
    for (int i = 1; i < 256; ++i)
        all += static_cast<char>(i);
    std::string back;
    // CP-1252 leaves a few byte values without a character, and these have to survive the round
    // trip too.
    ASSERT_TRUE(plat::Utf8ToCp1252(plat::Cp1252ToUtf8(all), back));
    EXPECT_EQ(all, back);
    EXPECT_EQ("\xE2\x82\xAC", plat::Cp1252ToUtf8("\x80"));  // euro sign
    EXPECT_EQ("\xC2\xA7", plat::Cp1252ToUtf8("\xA7"));      // the colour-code sign
    EXPECT_FALSE(plat::Utf8ToCp1252("\xE4\xB8\xAD", back)) << "a character CP-1252 lacks";
    EXPECT_FALSE(plat::Utf8ToCp1252("\xC3", back)) << "cut sequence";
    EXPECT_FALSE(plat::Utf8ToCp1252("\xC0\x80", back)) << "overlong";
    EXPECT_FALSE(plat::IsValidUtf8("\xFC" "ber"));
    // Folding goes to the small letter, and the distance varies: 16 from 0x8A to 0x9A, but 96 from
    // 0x9F to 0xFF.
    EXPECT_EQ(0x9A, plat::FoldCp1252(0x8A));
    EXPECT_EQ(0xFF, plat::FoldCp1252(0x9F));
    EXPECT_EQ(0xD7, plat::FoldCp1252(0xD7));  // the multiplication sign is no letter
    // The sharp s has no capital in CP-1252. Adding the usual 32 would turn it into 0xFF, another
    // letter.
    EXPECT_EQ(0xDF, plat::FoldCp1252(0xDF));
}

}  // namespace
