// Start-up's sound effects from the sample world: every one of the 34 files loads into the slot of
// its id, and a play by id (what a button's click calls) is heard in the headless sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Application.h"
#include "core/StartupSettings.h"
#include "graphics/DirectSound.h"
#include "platform/Audio.h"
#include "platform/Timer.h"
#include "support/AudioCapture.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

class StartupSound : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        plat::UseVirtualTimers(true);
        plat::audio::SetHeadlessOutputFile((dir_ / "out.wav").string());
        saved_ = SoundEffectsEnabled;
        SoundEffectsEnabled = 1;
        fs::copy(fs::path(QV_DATA_DIR) / "sfx", "sfx", fs::copy_options::recursive);
    }
    void TearDown() override
    {
        DirectSound = nullptr;
        SoundEffectsEnabled = saved_;
        plat::audio::SetHeadlessOutputFile("");
        plat::UseVirtualTimers(false);
        TempDirTest::TearDown();
    }
    uint8_t saved_ = 1;
};

TEST_F(StartupSound, TheSampleEffectsTakeTheSlotsOfTheirIdsAndAClickIsHeard)
{
    // The sample's files: 16-bit mono 22050 Hz PCM of 30 to 400 ms, under 0.4 MB in all.
    uintmax_t total = 0;
    int files = 0;
    for (const auto& entry : fs::directory_iterator("sfx/wave")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = qvtest::ReadFile(entry.path().string());
        CWaveData wave;
        ASSERT_TRUE(ParseWaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &wave));
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.bitsPerSample, 16);
        EXPECT_EQ(wave.rate, 22050u);
        const double ms = wave.sampleBytes / 2 * 1000.0 / 22050;
        EXPECT_GE(ms, 30.0);
        EXPECT_LE(ms, 400.0);
        total += bytes.size();
        ++files;
    }
    EXPECT_EQ(files, CDirectSound::kEffectCount);
    EXPECT_LT(total, 400000u);

    {
        CDirectSound sound;
        LoadStartupEffects(sound);
        // A missing file would shift every later id onto the wrong slot.
        ASSERT_EQ(sound.slot_count, CDirectSound::kEffectCount);
        for (int32_t id = 0; id < CDirectSound::kEffectCount; ++id) {
            EXPECT_EQ(sound.SlotOfId(id), id);
            EXPECT_EQ(sound.Buffer(id, CDirectSound::kMaxCopies - 1) != nullptr, id < 12) << id;
        }
        EXPECT_STREQ(sound.slot_names[25], "sfx\\wave\\GVC1.wav");

        // The click: effect 25 by id through the one sound object, at the player's volume.
        DirectSound = &sound;
        sound.SetMasterVolume(80);
        PlayEffect(25);
        PlayEffect(-1);   // no such id: nothing
        PlayEffect(300);  // nor this
        const auto log = sound.device->GetMixer().PlayLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].slot, 25);
        EXPECT_EQ(log[0].copy, 0);
        EXPECT_EQ(log[0].volume, -2000);
        EXPECT_EQ(log[0].pan, 128);
        EXPECT_FALSE(log[0].loop);
        plat::AdvanceVirtualTime(500);
        EXPECT_FALSE(sound.IsEffectPlaying(25));  // played out
        DirectSound = nullptr;
    }
    // The sink heard it, at a tenth of the click's own level or so (-2000 is a tenth).
    const qvtest::Capture wav = qvtest::ReadCapture((dir_ / "out.wav").string());
    ASSERT_GT(wav.frames(), 0u);
    int32_t peak = 0;
    for (int16_t s : wav.samples)
        peak = std::max<int32_t>(peak, std::abs(static_cast<int32_t>(s)));
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 32767 / 10 + 2);
}

}  // namespace
