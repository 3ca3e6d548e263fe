/*
 * Checks the sound effects from loading wave files into slots to the plays the mixer records. An
 * id is given by the caller, while slots are handed out in the order of successful loads, so the
 * two numbers can differ. Nothing has to be heard: the mixer's play log shows the slot, copy,
 * volume, pan and loop flag of each play. The last tests make the device fail and count how often
 * opening it is tried.
 */
#include "graphics/DirectSound.h"

#include <gtest/gtest.h>

#include <string>

#include "core/StartupSettings.h"
#include "platform/Audio.h"
#include "platform/MessageBox.h"
#include "platform/Timer.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {
using qvtest::MakeWave;
using qvtest::WaveLayout;

class SoundEffects : public qvtest::TempDirTest {
protected:
    // Virtual timers and the headless output are set before CDirectSound is created, since its
    // constructor already opens the device. The two wave files have the same content under
    // different names.
    void SetUp() override
    {
        TempDirTest::SetUp();
        plat::UseVirtualTimers(true);
        plat::audio::SetHeadlessOutputFile("");
        savedSwitch_ = SoundEffectsEnabled;
        SoundEffectsEnabled = 1;
        qvtest::WriteFile("sfx/a.wav", MakeWave({}));
        qvtest::WriteFile("sfx/b.wav", MakeWave({}));
        sound_ = std::make_unique<CDirectSound>();
        ASSERT_TRUE(sound_->HasDevice());
    }
    void TearDown() override
    {
        // The sound object goes while the virtual timers are still on, because its device was
        // opened under them.
        sound_.reset();
        SoundEffectsEnabled = savedSwitch_;
        plat::UseVirtualTimers(false);
        TempDirTest::TearDown();
    }
    std::vector<plat::audio::PlayRecord> Log() { return sound_->device->GetMixer().PlayLog(); }

    uint8_t savedSwitch_ = 1;
    std::unique_ptr<CDirectSound> sound_;
};

TEST_F(SoundEffects, SlotsCopiesAndVolumesThroughThePlayLog)
{
    ASSERT_TRUE(sound_->LoadSound(0, "sfx\\a.wav", true));
    EXPECT_FALSE(sound_->LoadSound(1, "sfx\\missing.wav", false));  // no slot
    ASSERT_TRUE(sound_->LoadSound(2, "sfx\\b.wav", false));
    ASSERT_TRUE(sound_->LoadSound(3, "sfx\\a.wav", false));  // the same path again
    EXPECT_EQ(sound_->slot_count, 3);
    EXPECT_EQ(sound_->SlotOfId(0), 0);
    EXPECT_EQ(sound_->SlotOfId(1), -1);
    EXPECT_EQ(sound_->SlotOfId(2), 1);  // the failed file shifted it
    EXPECT_EQ(sound_->SlotOfId(3), 2);
    // Samples are shared by path and not by content: a.wav and b.wav hold the same bytes, yet the
    // slot of b.wav has samples of its own.
    EXPECT_TRUE(sound_->Buffer(2, 0)->SharesSamplesWith(*sound_->Buffer(0, 0)));
    EXPECT_FALSE(sound_->Buffer(1, 0)->SharesSamplesWith(*sound_->Buffer(0, 0)));
    // A sound loaded with copies has numbers 0 to 63, one loaded without has number 0 alone.
    EXPECT_TRUE(sound_->Buffer(0, 63));
    EXPECT_FALSE(sound_->Buffer(1, 1));

    // 65 plays of the multi-copy id at once: copies 0 to 63, then copy 0 again.
    for (int i = 0; i < 65; ++i)
        sound_->PlayEffect(0);
    auto log = Log();
    ASSERT_EQ(log.size(), 65u);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(log[i].copy, i);
    // The 65th play finds no unused copy and starts again at the first, 64 places after it.
    EXPECT_EQ(log[64].copy, 0);
    EXPECT_EQ(log[64].slot, 0);
    EXPECT_EQ(log[0].volume, 0);  // full volume until the player's setting arrives
    EXPECT_EQ(log[0].pan, 128);
    sound_->device->GetMixer().ClearPlayLog();

    // Effects fall by 100 for each step of the setting: 50 gives (50 - 100) * 100 = -5000 and 0
    // gives -10000. The volume is taken at the moment of the play, so each of the two plays of id
    // 2 keeps its own.
    sound_->SetMasterVolume(50);
    sound_->PlayEffect(2);
    sound_->SetMasterVolume(0);
    sound_->PlayEffect(2);
    sound_->PlayEffect(1);  // no slot: nothing
    sound_->PlayEffectEx(3, true, 10000, -300);
    SoundEffectsEnabled = 0;
    sound_->PlayEffect(2);  // effects off: nothing
    log = Log();
    // Of the five calls since the log was cleared, the one without a slot and the one with effects
    // off leave no record.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].volume, -5000);
    EXPECT_EQ(log[0].slot, 1);
    EXPECT_EQ(log[1].volume, -10000);
    EXPECT_TRUE(log[2].loop);
    EXPECT_EQ(log[2].pan, -300);
    EXPECT_TRUE(sound_->IsEffectPlaying(2));
    sound_->PauseEffect(2);
    EXPECT_FALSE(sound_->IsEffectPlaying(2));
    sound_->ResumeEffect(2);
    // Buffer takes a slot and not an id: slot 2 belongs to id 3, which was started as a loop
    // above.
    EXPECT_TRUE(sound_->Buffer(2, 0)->IsLooping());
    sound_->StopEffect(2);
    EXPECT_FALSE(sound_->IsEffectPlaying(2));
}

TEST_F(SoundEffects, MalformedWavesTakeNoSlot)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each layout departs from a good file in one point, so a refusal can be put down to that
    // point.
    WaveLayout shortFormat;
    shortFormat.formatBytes = 13;
    WaveLayout dataPastEnd;
    dataPastEnd.dataSizeExtra = 100;
    WaveLayout pastRiff;
    pastRiff.riffSizeDelta = -20;
    WaveLayout compressed;
    compressed.formatTag = 2;
    WaveLayout threeChannels;
    threeChannels.channels = 3;
    WaveLayout noData;
    noData.withData = false;
    const Case cases[] = {{"fmt of 13 bytes", MakeWave(shortFormat)},
                          {"data past the end", MakeWave(dataPastEnd)},
                          {"a chunk past the RIFF size", MakeWave(pastRiff)},
                          {"not PCM", MakeWave(compressed)},
                          {"three channels", MakeWave(threeChannels)},
                          {"no data chunk", MakeWave(noData)},
                          {"an empty file", ""},
                          {"not RIFF", "RIFX" + MakeWave({}).substr(4)}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "sfx/bad" + std::to_string(n++) + ".wav";
        qvtest::WriteFile(path, c.bytes);
        EXPECT_FALSE(sound_->LoadSound(0, path.c_str(), true));
        // A refused file must leave the count alone, otherwise the slots of all later sounds would
        // shift.
        EXPECT_EQ(sound_->slot_count, 0);
    }
    // A 64-character path is refused, not cut to the 63 that would name another file.
    const std::string longName = "sfx/" + std::string(56, 'x') + ".wav";
    // 4 + 56 + 4 characters. The file is really written under this name, so the refusal comes from
    // the length and not from a missing file.
    ASSERT_EQ(longName.size(), 64u);
    qvtest::WriteFile(longName, MakeWave({}));
    EXPECT_FALSE(sound_->LoadSound(0, longName.c_str(), false));
    // The file is a good one here, so it is the id 256 that is refused.
    EXPECT_FALSE(sound_->LoadSound(256, "sfx\\a.wav", false));
    EXPECT_EQ(sound_->slot_count, 0);

    // The good neighbours of those: an odd chunk padded before the format, 8-bit, a 14-byte format.
    WaveLayout padded;
    padded.oddChunkFirst = true;
    WaveLayout eightBit;
    eightBit.bits = 8;
    WaveLayout fourteen;
    fourteen.formatBytes = 14;
    fourteen.bits = 8;
    for (const WaveLayout& good : {padded, eightBit, fourteen}) {
        qvtest::WriteFile("sfx/good.wav", MakeWave(good));
        // The count serves as the next free id: every load that succeeds raises it by one, which
        // gives the ids 0, 1 and 2.
        EXPECT_TRUE(sound_->LoadSound(sound_->slot_count, "sfx/good.wav", false));
    }
    EXPECT_EQ(sound_->slot_count, 3);
}

class SoundEffectsWithoutDevice : public qvtest::TempDirTest {};

TEST_F(SoundEffectsWithoutDevice, TheBoxShowsOnceAndNothingPlays)
{
    qvtest::WriteFile("a.wav", MakeWave({}));
    plat::TakeShownMessageBoxes();
    // Has to come before the object is created, because the constructor makes the try that shows
    // the box. The switch is global and is turned back below.
    plat::audio::SetDeviceFailure(true);
    {
        CDirectSound sound;
        EXPECT_FALSE(sound.HasDevice());
        EXPECT_FALSE(sound.LoadSound(0, "a.wav", true));
        EXPECT_FALSE(sound.LoadSound(1, "a.wav", false));
        sound.PlayEffect(0);
        sound.SetMasterVolume(80);
        EXPECT_EQ(sound.slot_count, 0);
    }
    plat::audio::SetDeviceFailure(false);
    const auto boxes = plat::TakeShownMessageBoxes();
    // One box for the failed start; the two refused loads, the play and the volume change add
    // none.
    ASSERT_EQ(boxes.size(), 1u);
}

// Without a device there is one try at start, however often the music and the effects ask
// afterwards (each try reports itself once); turning sound on tries once more, and a device found
// then loads the effects that could not load before.
TEST_F(SoundEffectsWithoutDevice, OneTryAtStartAndOneEachTimeSoundIsTurnedOn)
{
    qvtest::WriteFile("a.wav", MakeWave({}));
    plat::TakeShownMessageBoxes();
    plat::UseVirtualTimers(true);
    plat::audio::SetHeadlessOutputFile("");
    plat::audio::SetDeviceFailure(true);
    // The counter runs on through the whole program, so the test compares differences from this
    // value and not absolute numbers.
    const uint32_t before = plat::audio::DeviceOpenTries();
    {
        CDirectSound sound;
        EXPECT_FALSE(sound.LoadSound(0, "a.wav", false));
        for (int frame = 0; frame < 100; ++frame)
            EXPECT_FALSE(plat::audio::OpenDevice());  // the music's next song, frame after frame
        // The one try is the constructor's. The 100 calls of OpenDevice get the remembered failure
        // back and do not touch the device again.
        EXPECT_EQ(plat::audio::DeviceOpenTries(), before + 1);
        EXPECT_FALSE(sound.TryDeviceAgain());
        EXPECT_EQ(plat::audio::DeviceOpenTries(), before + 2);
        EXPECT_FALSE(plat::audio::OpenDevice());
        EXPECT_EQ(plat::audio::DeviceOpenTries(), before + 2);
        // A device is there the next time sound is turned on.
        plat::audio::SetDeviceFailure(false);
        ASSERT_TRUE(sound.TryDeviceAgain());
        // The load of id 0 failed above for want of a device, but the request was remembered.
        // TryDeviceAgain carries it out, so the slot appears without a second LoadSound.
        EXPECT_EQ(sound.slot_count, 1);
        EXPECT_EQ(sound.SlotOfId(0), 0);
        EXPECT_TRUE(sound.TryDeviceAgain()) << "a device that is there is kept";
    }
    // Real timers return only after the block has ended and the sound object with its device is
    // gone.
    plat::UseVirtualTimers(false);
    plat::TakeShownMessageBoxes();
}

}  // namespace
