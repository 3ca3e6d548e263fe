/*
 * Checks CBinaryFile and FileExists against real files in a temporary directory, reading the
 * object's error, path, size and position fields directly after each call. Lookups depend on
 * ModFolder, a global buffer shared with the code under test, so the fixture empties it before and
 * after each test. The tests cover the choice between the mod copy and the plain path, then failed
 * opens, the error flag, seeks, bounded text reads, reads from memory and reopening.
 */
#include "core/BinaryFile.h"
#include "core/StartupSettings.h"
#include "platform/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

class BinaryFiles : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // ModFolder outlives a test, so a name left in it would redirect the paths of the next
        // one.
        ModFolder[0] = '\0';
    }
    void TearDown() override
    {
        ModFolder[0] = '\0';
        TempDirTest::TearDown();
    }
    // snprintf cuts a name that is too long and still terminates it, so ModFolder stays a valid
    // string.
    static void SetMod(const char* name) { std::snprintf(ModFolder, sizeof ModFolder, "%s", name); }
};

std::string Text(const char* s, size_t n) { return std::string(s, n); }

TEST_F(BinaryFiles, TheModCopyIsOpenedFirst)
{
    WriteFile("MyMod/map/x.tbl", "mod!");
    WriteFile("map/x.tbl", "game");
    WriteFile("map/only.tbl", "plain");
    // The folder on disk is MyMod and the setting is mymod, so the open has to ignore case. The
    // resulting path keeps the spelling of the setting, not that of the disk.
    SetMod("mymod");

    CBinaryFile f("map\\x.tbl");
    EXPECT_EQ(0, f.error);
    EXPECT_STREQ("mymod\\map\\x.tbl", f.path);
    EXPECT_EQ(4, f.size);
    char buf[4];
    ASSERT_TRUE(f.Read(buf, 4));
    EXPECT_EQ("mod!", Text(buf, 4));

    CBinaryFile g("map\\only.tbl");
    EXPECT_EQ(0, g.error);
    EXPECT_STREQ("map\\only.tbl", g.path);
    EXPECT_EQ(5, g.size);

    EXPECT_TRUE(FileExists("map\\x.tbl"));
    EXPECT_TRUE(FileExists("MAP\\ONLY.TBL"));
    EXPECT_FALSE(FileExists("map\\none.tbl"));
    EXPECT_FALSE(FileExists("map")) << "a folder is no file";
    WriteFile("MyMod/db/modonly.txt", "m");
    EXPECT_TRUE(FileExists("db\\modonly.txt"));
    // The same name is no longer found once the mod is unset, which shows that the hit above came
    // from the mod folder alone.
    ModFolder[0] = '\0';
    EXPECT_FALSE(FileExists("db\\modonly.txt"));
}

TEST_F(BinaryFiles, WritingGoesToTheModFolderWhenItExists)
{
    std::filesystem::create_directory("Mod");
    SetMod("Mod");
    {
        CBinaryFile f("config.kv", "wb");
        ASSERT_EQ(0, f.error);
        EXPECT_STREQ("Mod\\config.kv", f.path);
        ASSERT_TRUE(f.Write("abc", 3));
        // Two items of two bytes add 4 to the 3 bytes already written, hence position 7. The data
        // holds zero bytes, so the expected string below needs its explicit length.
        EXPECT_TRUE(f.WriteItems("\x01\x00\x02\x00", 2, 2));
        EXPECT_EQ(7, f.position);
    }
    EXPECT_EQ(std::string("abc\x01\x00\x02\x00", 7), ReadFile("Mod/config.kv"));
    // No folder of this name exists, so the write falls back to the plain path.
    SetMod("Absent");
    CBinaryFile g("config.kv", "wb");
    EXPECT_STREQ("config.kv", g.path);
    EXPECT_TRUE(std::filesystem::exists("config.kv"));
}

TEST_F(BinaryFiles, AFileThatCannotBeOpenedFailsEverything)
{
    CBinaryFile f("map\\none.tbl");
    EXPECT_EQ(1, f.error);
    EXPECT_EQ(nullptr, f.file);
    EXPECT_EQ(0, f.size);
    EXPECT_STREQ("map\\none.tbl", f.path);
    // TakeError returns the flag and clears it, so the second call reports nothing.
    EXPECT_TRUE(f.TakeError());
    EXPECT_FALSE(f.TakeError());
    // The filler shows that ReadString terminates the buffer even when there is no file to read
    // from.
    char buf[8] = "zzzzzzz";
    EXPECT_FALSE(f.Read(buf, 1)) << "also after TakeError";
    EXPECT_FALSE(f.Write(buf, 1));
    EXPECT_FALSE(f.Seek(0));
    EXPECT_FALSE(f.SeekFromEnd(0));
    EXPECT_EQ(-1, f.Tell());
    EXPECT_EQ(1, f.ReadString(buf, sizeof buf));
    EXPECT_STREQ("", buf);
}

TEST_F(BinaryFiles, TheErrorFlagIsSticky)
{
    WriteFile("d.bin", "0123456789");
    CBinaryFile f("d.bin");
    char buf[16] = {};
    ASSERT_TRUE(f.Read(buf, 4));
    EXPECT_EQ(4, f.position);
    EXPECT_EQ(4, f.Tell());
    // Only 6 of the 10 bytes remain. The failed request leaves the position count at 4 instead of
    // adding the bytes that were there.
    EXPECT_FALSE(f.Read(buf, 10)) << "more than remains";
    EXPECT_EQ(4, f.position);
    EXPECT_EQ(1, f.error);
    EXPECT_STREQ(" Error reading file d.bin!\n", f.errorText);
    EXPECT_FALSE(f.Read(buf, 1));
    EXPECT_EQ(-1, f.Tell());
    EXPECT_FALSE(f.Write("x", 1)) << "nothing is written in error";
    // Seeks work while in error, but do not clear it.
    EXPECT_TRUE(f.Seek(2));
    EXPECT_FALSE(f.Read(buf, 1));
    // The seek to 2 took effect although the flag was set, so the first read after clearing it
    // returns the bytes at offsets 2 and 3.
    EXPECT_TRUE(f.TakeError());
    ASSERT_TRUE(f.Read(buf, 2));
    EXPECT_EQ("23", Text(buf, 2));
    EXPECT_EQ(4, f.position);

    EXPECT_FALSE(f.Write("x", 1)) << "a read-only file";
    EXPECT_STREQ(" Error writing file d.bin!\n", f.errorText);
}

TEST_F(BinaryFiles, SeeksMoveThePositionCount)
{
    WriteFile("d.bin", "0123456789");
    CBinaryFile f("d.bin");
    ASSERT_TRUE(f.SeekFromEnd(0));
    EXPECT_EQ(f.size, f.position);
    EXPECT_EQ(10, f.Tell());
    // From the end of 10 bytes, -3 gives 7, and the relative step of -2 then gives 5, where the
    // digit equals its offset.
    ASSERT_TRUE(f.SeekFromEnd(-3));
    EXPECT_EQ(7, f.position);
    ASSERT_TRUE(f.SeekRelative(-2));
    EXPECT_EQ(5, f.position);
    char c;
    ASSERT_TRUE(f.Read(&c, 1));
    EXPECT_EQ('5', c);
    ASSERT_TRUE(f.Seek(1));
    ASSERT_TRUE(f.ReadItems(&c, 1, 1));
    EXPECT_EQ('1', c);
    // A seek before the start fails and keeps the count at 2: the seek to 1 plus the one byte
    // read.
    EXPECT_FALSE(f.Seek(-5));
    EXPECT_STREQ(" Error seeking in file d.bin!\n", f.errorText);
    EXPECT_EQ(2, f.position);
}

TEST_F(BinaryFiles, ReadLineKeepsTheCarriageReturn)
{
    WriteFile("settings.cfg", "1\r\nhost\nlast");
    CBinaryFile f("settings.cfg");
    char line[32];
    // The result counts the bytes consumed, line end included: '1', '\r' and '\n' make 3, though
    // only the '\n' is left out of the text.
    EXPECT_EQ(3, f.ReadLine(line, sizeof line));
    EXPECT_STREQ("1\r", line);
    EXPECT_EQ(5, f.ReadLine(line, sizeof line));
    EXPECT_STREQ("host", line);
    EXPECT_EQ(0, f.error);
    // Four letters plus the read that hits the end of the file make 5. That read sets the error
    // flag, so the next call returns 1 with an empty line.
    EXPECT_EQ(5, f.ReadLine(line, sizeof line)) << "the end of the file ends the last line";
    EXPECT_STREQ("last", line);
    EXPECT_EQ(1, f.error);
    EXPECT_EQ(1, f.ReadLine(line, sizeof line));
    EXPECT_STREQ("", line);
}

TEST_F(BinaryFiles, ReadStringIsBoundedByTheBuffer)
{
    // The strings take 3, 9 and 3 bytes; the sixteenth byte is the literal's own terminator, which
    // is why the position ends at 15.
    WriteFile("s.bin", std::string("ab\0abcdefgh\0gh\0", 16));
    CBinaryFile f("s.bin");
    char buf[4];
    EXPECT_EQ(3, f.ReadString(buf, sizeof buf));
    EXPECT_STREQ("ab", buf);
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(9, f.ReadString(buf, sizeof buf)) << "every byte read is counted";
    EXPECT_STREQ("abc", buf);
    EXPECT_EQ(3, f.ReadString(nullptr, 0)) << "skipped";
    EXPECT_EQ(15, f.position);
    EXPECT_EQ(0, f.error);
}

TEST_F(BinaryFiles, PathsThatDoNotFitTheFieldCannotBeOpened)
{
    // With its terminator, a name of 99 characters takes 100 bytes and still opens; one more
    // character fails, even though that file exists on disk.
    const std::string fits(99, 'a');
    const std::string tooLong(100, 'b');
    WriteFile(fits, "x");
    WriteFile(tooLong, "y");
    CBinaryFile ok(fits.c_str());
    EXPECT_EQ(0, ok.error);
    CBinaryFile no(tooLong.c_str());
    EXPECT_EQ(1, no.error);
    EXPECT_EQ(nullptr, no.file);
    EXPECT_EQ(nullptr, no.GetPathCopy());
    // A mod form that does not fit falls back to the plain path.
    SetMod("mod");
    // The prefix "mod\\" would make this path 103 characters long.
    CBinaryFile plain(fits.c_str());
    EXPECT_EQ(0, plain.error);
    // The caller owns the copy and releases it with delete[].
    std::unique_ptr<char[]> copy(plain.GetPathCopy());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(fits, copy.get());
}

// PumpOneMessage is a plain function pointer, so the lambda assigned to it cannot capture and has
// to count in a global.
int gPumped = 0;

// Bytes in memory read as a file of that name: measured, seekable, bounded; nothing to read fails.
TEST_F(BinaryFiles, BytesInMemoryReadAsAFile)
{
    WriteFile("on-disk.bin", "disk");
    CBinaryFile file("on-disk.bin");
    // The zero in the middle ends the string after 3 bytes but not the file: size is 5, and a seek
    // to 3 reaches 'c'.
    const char bytes[] = {'a', 'b', 0, 'c', 'd'};
    EXPECT_EQ(file.OpenBytes(bytes, sizeof bytes, "gfx\\kept.bmp"), 0);
    EXPECT_STREQ(file.path, "gfx\\kept.bmp");
    EXPECT_EQ(file.size, 5);
    char text[8] = {};
    EXPECT_EQ(file.ReadString(text, sizeof text), 3);
    EXPECT_STREQ(text, "ab");
    EXPECT_TRUE(file.Seek(3));
    char two[2] = {};
    EXPECT_TRUE(file.Read(two, 2));
    EXPECT_EQ(std::string(two, 2), "cd");
    EXPECT_FALSE(file.Read(two, 1)) << "past the end";
    EXPECT_TRUE(file.TakeError());

    // Count 0 comes with a valid pointer and count 1 with a null one, so each way of having
    // nothing to read is tried by itself.
    for (size_t count : {size_t(0), size_t(1)}) {
        CBinaryFile none(nullptr);
        EXPECT_EQ(none.OpenBytes(count ? nullptr : bytes, count, "x"), 1) << count;
        EXPECT_EQ(none.file, nullptr);
    }
}

TEST_F(BinaryFiles, OpenReopensAndTheDestructorPumpsOneMessage)
{
    WriteFile("a.bin", "aa");
    WriteFile("b.bin", "bbb");
    // The hook is shared by the whole process, so the old value is kept and put back at the end.
    void (*previous)() = plat::PumpOneMessage;
    plat::PumpOneMessage = [] { ++gPumped; };
    gPumped = 0;
    {
        CBinaryFile f("a.bin");
        char buf[8];
        EXPECT_FALSE(f.Read(buf, 8));
        EXPECT_EQ(0, f.Open("b.bin")) << "the file left open in error is closed first";
        EXPECT_EQ(3, f.size);
        EXPECT_EQ(0, f.position);
        EXPECT_EQ(1, f.Open("none.bin"));
        EXPECT_EQ(nullptr, f.file);
        // Neither a reopen nor a failed open pumps a message. The destructor does so once, even
        // though no file is open by then.
        EXPECT_EQ(0, gPumped);
    }
    EXPECT_EQ(1, gPumped);
    plat::PumpOneMessage = previous;
}

}  // namespace
