/*
 * Runs saved games through CBzip2Library in a temporary directory and uses bzlib directly to build
 * reference streams. A test writes game1.kvg or game1.bz2, calls CompressFile or DecompressFile,
 * then checks which files remain and what they hold. The size cap and the entry point lookup are
 * static, so TearDown resets both for the next test.
 */
#include <gtest/gtest.h>

#include <bzlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "core/Bzip2Library.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

const char* kPlain = "scenarios/save games/game1.kvg";
const char* kPacked = "scenarios/save games/game1.bz2";

std::string Pack(const std::string& bytes)
{
    // bzlib asks for room for the input plus 1 percent plus 600 bytes in the worst case, so this
    // size holds any result, even for empty input.
    std::string out(bytes.size() + bytes.size() / 100 + 700, '\0');
    // In and out value: the capacity before the call, the compressed length after it.
    unsigned int len = static_cast<unsigned int>(out.size());
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &len, const_cast<char*>(bytes.data()),
                                       static_cast<unsigned int>(bytes.size()), 9, 0, 0),
              BZ_OK);
    out.resize(len);
    return out;
}

class Bzip2Test : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        fs::create_directories("scenarios/save games");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an
        // unloaded library.
        ASSERT_TRUE(lib_.Load());
    }
    void TearDown() override
    {
        CBzip2Library::SetMaxDecompressedSize(CBzip2Library::kDefaultMaxDecompressedSize);
        CBzip2Library::SetEntryPointLookup(nullptr);
        qvtest::TempDirTest::TearDown();
    }
    // Two files written in quick succession may get equal times, so tests that depend on age set
    // them explicitly.
    static void SetTime(const char* path, int secondsFromNow)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
    }
    CBzip2Library lib_;
};

TEST_F(Bzip2Test, CompressThenDecompressRestoresTheSavedGameAndDeletesTheBz2)
{
    std::string game;
    for (int i = 0; i < 20000; ++i)
        game += "province = { id = " + std::to_string(i) + " }\n";
    qvtest::WriteFile(kPlain, game);
    ASSERT_TRUE(lib_.CompressFile("game1", false));
    ASSERT_TRUE(fs::exists(kPacked));
    EXPECT_LT(fs::file_size(kPacked), game.size());
    // With the plain file gone, the content checked below can only come from the bz2.
    fs::remove(kPlain);
    ASSERT_TRUE(lib_.DecompressFile("scenarios\\save games\\game1"));
    EXPECT_EQ(qvtest::ReadFile(kPlain), game);
    EXPECT_FALSE(fs::exists(kPacked));
    EXPECT_FALSE(fs::exists("scenarios/save games/game1.kvg.part"));
}

TEST_F(Bzip2Test, ReuseKeepsANewerBz2AndRebuildsAnOlderOne)
{
    qvtest::WriteFile(kPlain, "new game");
    // These bytes could not come from a compressor, so finding them unchanged proves that the
    // newer bz2 was reused and not rebuilt.
    qvtest::WriteFile(kPacked, "not even bzip2");
    SetTime(kPlain, -100);
    SetTime(kPacked, -50);
    ASSERT_TRUE(lib_.CompressFile("game1", true));
    EXPECT_EQ(qvtest::ReadFile(kPacked), "not even bzip2");
    EXPECT_EQ(qvtest::ReadFile(kPlain), "new game");

    // Now the bz2 is 100 seconds older than the game. The rebuilt file must match Pack byte for
    // byte, which ties the library to the same block size of 9.
    SetTime(kPacked, -200);
    ASSERT_TRUE(lib_.CompressFile("game1", true));
    EXPECT_EQ(qvtest::ReadFile(kPacked), Pack("new game"));
}

TEST_F(Bzip2Test, BadStreamsFailCleanlyKeepingTheBz2AndTheOldSavedGame)
{
    std::string good = Pack(std::string(10000, 'x'));
    // The corrupt case flips bits at byte 20 and in the middle of a good stream. The oversized
    // case uses an intact stream of 10000 bytes with a cap one byte lower.
    struct Case { const char* what; std::string packed; uint64_t cap; } cases[] = {
        {"not bzip2", "hello, world", CBzip2Library::kDefaultMaxDecompressedSize},
        {"truncated", good.substr(0, good.size() / 2), CBzip2Library::kDefaultMaxDecompressedSize},
        {"corrupt", [&] { std::string s = good; s[s.size() / 2] ^= 0x55; s[20] ^= 0x11; return s; }(),
         CBzip2Library::kDefaultMaxDecompressedSize},
        {"empty", "", CBzip2Library::kDefaultMaxDecompressedSize},
        {"oversized", good, 9999},
    };
    for (const Case& c : cases) {
        // Both files are written anew for each case, so one that wrongly replaces or deletes them
        // cannot affect the next.
        qvtest::WriteFile(kPlain, "old saved game");
        qvtest::WriteFile(kPacked, c.packed);
        CBzip2Library::SetMaxDecompressedSize(c.cap);
        EXPECT_FALSE(lib_.DecompressFile("game1")) << c.what;
        EXPECT_EQ(qvtest::ReadFile(kPacked), c.packed) << c.what;
        EXPECT_EQ(qvtest::ReadFile(kPlain), "old saved game") << c.what;
        EXPECT_FALSE(fs::exists("scenarios/save games/game1.kvg.part")) << c.what;
    }
    CBzip2Library::SetMaxDecompressedSize(10000);
    EXPECT_TRUE(lib_.DecompressFile("game1"));  // exactly at the cap
}

TEST_F(Bzip2Test, MissingFilesFailWithoutTouchingAnything)
{
    EXPECT_FALSE(lib_.CompressFile("game1", true));
    EXPECT_FALSE(fs::exists(kPacked));
    qvtest::WriteFile(kPlain, "keep me");
    EXPECT_FALSE(lib_.DecompressFile("game1"));
    EXPECT_EQ(qvtest::ReadFile(kPlain), "keep me");
}

TEST_F(Bzip2Test, OnlyPlainNamesUnderTheSaveFolderAreUsed)
{
    // A bare name, or one under the save folder in any case, gives a path with the folder in lower
    // case and the name as it was. An empty name, a separator, a colon or ".." gives an empty
    // path.
    struct Case { const char* name; const char* path; } cases[] = {
        {"game1", "scenarios\\save games\\game1"},
        {"scenarios\\save games\\game1", "scenarios\\save games\\game1"},
        {"SCENARIOS\\Save Games\\g 2", "scenarios\\save games\\g 2"},
        {"..\\..\\etc\\passwd", ""}, {"a/b", ""}, {"..", ""}, {"", ""}, {"c:evil", ""},
        {"scenarios\\save games\\..\\x", ""}, {"scenarios\\other\\x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBzip2Library::SaveGamePath(c.name), c.path) << c.name;
    // Seen from the save folder, "../../outside" does reach this valid file, so the failure comes
    // from the name and not from a missing file.
    qvtest::WriteFile("outside.bz2", Pack("x"));
    EXPECT_FALSE(lib_.DecompressFile("../../outside"));
    EXPECT_TRUE(fs::exists("outside.bz2"));
}

void* MissingFlush(const char* name)
{
    // The other names get the address of an unrelated function. It only has to be non-null,
    // because Load fails and nothing is called through it.
    return std::strcmp(name, "BZ2_bzflush") == 0 ? nullptr : reinterpret_cast<void*>(&BZ2_bzlibVersion);
}

TEST_F(Bzip2Test, LoadNeedsAllEightEntryPointsAndLoadsOnce)
{
    EXPECT_TRUE(lib_.Load());  // a second call
    CBzip2Library::SetEntryPointLookup(MissingFlush);
    CBzip2Library other;
    EXPECT_FALSE(other.Load());
    EXPECT_FALSE(other.IsLoaded());
    EXPECT_FALSE(other.CompressFile("game1", false));
    // A null lookup restores the default, and an object whose first Load failed can still load
    // later.
    CBzip2Library::SetEntryPointLookup(nullptr);
    EXPECT_TRUE(other.Load());
}
}  // namespace
