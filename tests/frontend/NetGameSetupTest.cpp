// The client's side of the network set-up: the host's options are taken whole, clamped.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/KVEvent.h"
#include "frontend/NetGameSetup.h"
#include "frontend/UserConfig.h"
#include "support/TempDir.h"

namespace {

// Taking the options saves the settings file: in a folder of its own, not the test's.
class NetGameSetupTest : public qvtest::TempDirTest {};
TEST_F(NetGameSetupTest, AClientTakesTheHostsOptionsWholeClampedToTheirTables)
{
    CUserConfig config;
    config.SetDefaults();
    int changes = 0;
    config.onChange = [&](const uint8_t*, size_t) { ++changes; };
    CNetGameSetup setup(nullptr);
    setup.config = &config;
    std::vector<uint8_t> options(kUserConfigOptionsSize, 0);
    auto put = [&](int offset, int32_t value) { WriteLE32(options.data() + offset - kUserConfigOptionsOffset, uint32_t(value)); };
    struct Case { int offset; int32_t sent; int32_t kept; } cases[] = {
        {kUserConfigGameSpeedOffset, 9, 7},       {kUserConfigAiAggressionOffset, -3, 0},
        {kUserConfigDifficultyOffset, 4, 4},      {kUserConfigEndDateOffset, 8, 7},
        {kUserConfigSharedCountriesOffset, 1, 1}, {kUserConfigTeamTakeoverOffset, 2, 1},
        {kUserConfigMusicVolumeOffset, 300, 100}, {kUserConfigEquipmentStyleOffset, 5, 2},
        // The automation words are the host's too, and the words after them.
        {kUserConfigResourceConvoysOffset, 1, 1}, {kUserConfigSpyOffset, 1, 1},
        {kUserConfigSpyApplyOffset, 3, 3},        {kUserConfigIconsShownOffset, 1, 1},
    };
    for (const Case& c : cases)
        put(c.offset, c.sent);
    setup.TakeOptions(options.data(), uint32_t(options.size()));
    for (const Case& c : cases)
        EXPECT_EQ(int32_t(ReadLE32(config.GetBlock() + c.offset)), c.kept) << c.offset;
    EXPECT_EQ(changes, 1);
    // A message too short to hold them changes nothing.
    put(kUserConfigGameSpeedOffset, 3);
    setup.TakeOptions(options.data(), uint32_t(options.size() - 1));
    EXPECT_EQ(ReadLE32(config.GetBlock() + kUserConfigGameSpeedOffset), 7u);
}
}  // namespace
