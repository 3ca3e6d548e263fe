// The player's settings file: its offsets and defaults, and which files are taken or replaced.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/KVEvent.h"
#include "core/StartupSettings.h"
#include "frontend/UserConfig.h"
#include "platform/Process.h"
#include "support/TempDir.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

// Runs CUserConfig against files in a temporary folder and compares the bytes on disk with the
// block in memory. The tests go from the block's layout and defaults to loading, then to the named
// scenario options and last to GameSettings, the second view of the same block. Word reads a field
// straight from a file's bytes, so a check of the file does not lean on the class under test.
// ModFolder and UserConfig are globals that outlive a test: TearDown empties the first, and the
// test that changes the second puts it back.
class UserConfigTest : public qvtest::TempDirTest {
protected:
    // The file test leaves "MyMod" in ModFolder. Without this reset a later test in the same
    // process would look for its settings in that folder.
    void TearDown() override
    {
        ModFolder[0] = 0;
        qvtest::TempDirTest::TearDown();
    }
    static int32_t Word(const std::string& bytes, int offset)
    {
        // Four bytes, lowest first, reinterpreted as signed: FC FF FF FF gives -4. The caller must
        // know that offset + 4 lies within the bytes, which is why the tests assert the file size
        // first.
        return static_cast<int32_t>(ReadLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset));
    }
};

TEST_F(UserConfigTest, FieldsSitAtTheirOffsetsWithTheirDefaults)
{
    // Every option field in block order, four bytes apart, up to the code-page byte.
    int expected = kUserConfigOptionsOffset;
    for (const UserConfigDefault& field : kUserConfigDefaults) {
        EXPECT_EQ(field.offset, expected);
        expected += 4;
    }
    // The running offset has moved four bytes per table entry, so a field added, dropped or
    // reordered without its neighbours moving shows up here or in the loop.
    EXPECT_EQ(expected, kUserConfigCodePageOffset);
    EXPECT_EQ(kUserConfigOptionsSize, 194);

    CUserConfig config;
    config.SetDefaults();
    // SetDefaults has written the file itself; no save is called in between.
    const std::string file = ReadFile("config.kv");
    ASSERT_EQ(file.size(), 1060u);
    for (const UserConfigDefault& field : kUserConfigDefaults)
        EXPECT_EQ(Word(file, field.offset), field.value) << "offset " << field.offset;
    const struct {
        int offset;
        int32_t value;
    } named[] = {{0, 311},   {4, 1060},   {8, 251},  {kUserConfigGameSpeedOffset, 3},
                 {kUserConfigDifficultyOffset, 2},    {kUserConfigAiAggressionOffset, 2},
                 {kUserConfigSoundVolumeOffset, 100}, {kUserConfigMusicVolumeOffset, 100},
                 {kUserConfigTradeThresholdOffset, 80}, {kUserConfigIconsShownOffset, 1}};
    for (const auto& n : named)
        EXPECT_EQ(Word(file, n.offset), n.value) << "offset " << n.offset;
    std::string host = plat::ComputerName();
    if (host.empty())
        host = "Player";
    // The name field takes 63 characters and a closing zero, so a longer computer name is compared
    // by its first 63.
    EXPECT_EQ(std::string(file.c_str() + kUserConfigNameOffset), host.substr(0, 63));
    EXPECT_EQ(file[kUserConfigAddressOffset], 0);

    // Long texts are cut to their fields; out-of-range values are clamped where they are used only.
    config.SetPlayerName(std::string(70, 'n').c_str());
    config.SetNetworkAddress(std::string(40, 'a').c_str());
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(config.block + kUserConfigNameOffset)), 63u);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(config.block + kUserConfigAddressOffset)), 31u);
    WriteLE32(config.block + kUserConfigGameSpeedOffset, 9);
    WriteLE32(config.block + kUserConfigMusicVolumeOffset, uint32_t(-4));
    // Reading clamps and storing does not: a stored 9 is read as speed 7 and a stored -4 as volume
    // 0, while the block goes on holding the 9.
    EXPECT_EQ(config.GameSpeed(), 7);
    EXPECT_EQ(config.MusicVolume(), 0);
    EXPECT_EQ(ReadLE32(config.block + kUserConfigGameSpeedOffset), 9u);
}

// Load either accepts config.kv as it stands or replaces it with a full file of defaults. In both
// cases 1060 bytes are on disk afterwards, and the game speed tells the two apart: 5 from the
// file, 3 from the defaults.
TEST_F(UserConfigTest, FilesTakenOrReplaced)
{
    CUserConfig made;
    made.SetDefaults();
    std::string good = ReadFile("config.kv");
    ASSERT_EQ(good.size(), 1060u);
    // Only the lowest byte of the word is changed. The default is 3, so the upper bytes are zero
    // and the word becomes 5.
    good[kUserConfigGameSpeedOffset] = 5;  // a player's own choice
    std::string wrongCount = good;
    // The word at offset 8 goes from 251 to 250 through its lowest byte; everything else, the
    // speed of 5 included, stays acceptable.
    wrongCount[8] = char(250);
    const struct {
        const char* name;
        std::string file;
        bool taken;
    } cases[] = {{"an accepted file", good, true},
                 {"a third word of 250", wrongCount, false},
                 {"a 900-byte file with a good header", good.substr(0, 900), false}};
    for (const auto& c : cases) {
        WriteFile("config.kv", c.file);
        CUserConfig config;
        config.Load();
        const std::string after = ReadFile("config.kv");
        ASSERT_EQ(after.size(), 1060u) << c.name;
        if (c.taken) {
            EXPECT_EQ(after, good) << c.name << " is written back unchanged";
            EXPECT_EQ(config.GameSpeed(), 5) << c.name;
        } else {
            EXPECT_EQ(Word(after, 8), 251) << c.name;
            EXPECT_EQ(config.GameSpeed(), 3) << c.name << " gives the defaults";
        }
    }

    // A mod folder without the file: the game's is read, the next save goes into the mod's.
    WriteFile("config.kv", good);
    std::filesystem::create_directories("MyMod");
    std::snprintf(ModFolder, kSettingTextSize, "MyMod");
    CUserConfig config;
    config.Load();
    EXPECT_EQ(config.GameSpeed(), 5);
    // Load has already written the settings back, and with ModFolder set the copy lands in MyMod
    // although it was read from the folder above.
    EXPECT_EQ(ReadFile("MyMod/config.kv"), good);

    // A saved game's settings file becomes the player's; a missing or foreign one changes nothing.
    std::string saved = good;
    saved[kUserConfigDifficultyOffset] = 4;
    WriteFile("MyMod/scenarios/save games/a.kvg.cfg", saved);
    WriteFile("MyMod/scenarios/save games/b.kvg.cfg", wrongCount);
    EXPECT_FALSE(config.LoadFrom("scenarios\\save games\\none.kvg.cfg"));
    EXPECT_FALSE(config.LoadFrom("scenarios\\save games\\b.kvg.cfg"));
    // Still the default of 2: a refused file must not leave part of itself in the block.
    EXPECT_EQ(ReadLE32(config.block + kUserConfigDifficultyOffset), 2u);
    EXPECT_TRUE(config.LoadFrom("scenarios\\save games\\a.kvg.cfg"));
    EXPECT_EQ(ReadLE32(config.block + kUserConfigDifficultyOffset), 4u);
    // A successful LoadFrom also saves, so the choice from the saved game is there at the next
    // start.
    EXPECT_EQ(ReadFile("MyMod/config.kv"), saved);
}

// Option names are compared without regard to case. A second declaration of a known name is
// ignored whole, status included: "extra" with 0 leaves "EXTRA" at 1.
TEST_F(UserConfigTest, ScenarioOptionsFirstDeclarationWins)
{
    CUserConfig config;
    config.AddScenarioOption("EXTRA", "first", 1);
    config.AddScenarioOption("extra", "second", 0);
    ASSERT_EQ(config.options.size(), 1u);
    EXPECT_TRUE(config.GetScenarioOptionStatus("Extra"));
    EXPECT_FALSE(config.GetScenarioOptionStatus("other"));
    config.SetScenarioOptionStatus("EXTRA", 0);
    // Setting a name that was not declared adds no entry, as the lookup below confirms.
    config.SetScenarioOptionStatus("other", 1);
    EXPECT_FALSE(config.GetScenarioOptionStatus("extra"));
    EXPECT_EQ(config.FindScenarioOption("other"), nullptr);
}

// GameSettings follows UserConfig: it points at the same object, turns null when UserConfig does,
// and both are null once the object is destroyed. The inner scope exists to bring about that
// destruction while the test still runs.
TEST_F(UserConfigTest, TheWorldReadsThePlayersOwnSettingsBlock)
{
    CUserConfig* const before = UserConfig;
    {
        CUserConfig config;
        UserConfig = &config;
        // One block: the world below the front end sees a change at once, and saves through the owner.
        ASSERT_EQ(GameSettings, static_cast<CGameSettings*>(&config));
        config.SetWord(kUserConfigDifficultyOffset, 4);
        config.AddScenarioOption("EXTRA", "name", 1);
        EXPECT_EQ(GameSettings->GetWord(kUserConfigDifficultyOffset), 4);
        EXPECT_TRUE(GameSettings->GetScenarioOptionStatus("extra"));
        ASSERT_TRUE(GameSettings->SaveAs("options.kv"));
        EXPECT_EQ(ReadFile("options.kv"), std::string(reinterpret_cast<const char*>(config.block), kUserConfigSize));
        // An empty name is refused with a reason in lastError, before the later checks take the
        // owner away.
        EXPECT_FALSE(GameSettings->SaveAs(""));
        EXPECT_EQ(GameSettings->lastError, "no file name");

        UserConfig = nullptr;
        EXPECT_EQ(GameSettings, nullptr);
        // Set again so that the end of the scope destroys a block that is still in use, the case
        // the checks after it are about.
        UserConfig = &config;
    }
    // Gone with its settings: nothing below reads a freed block.
    EXPECT_EQ(GameSettings, nullptr);
    EXPECT_EQ(static_cast<CUserConfig*>(UserConfig), nullptr);
    UserConfig = before;
}

}  // namespace
