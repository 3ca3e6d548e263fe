/*
 * Runs the audio device on virtual time and compares the samples it mixed with numbers worked out
 * beforehand. The fixture turns on virtual timers and names an output file before it opens the
 * device; a test then plays buffers or a stream, and AdvanceVirtualTime produces that much sound.
 * Finish closes the device and reads the file back, where a moment becomes a position at 48 kHz:
 * 100 ms is frame 4800. Timers, output file and failure switch are shared by the whole process, so
 * tests put them back.
 */
#include "platform/Audio.h"
#include "platform/Timer.h"
#include "support/AudioCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {
using namespace plat::audio;

class AudioMixer : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        plat::UseVirtualTimers(true);
        SetHeadlessOutputFile((dir_ / "out.wav").string());
        device_ = OpenDevice();
        ASSERT_TRUE(device_);
    }
    void TearDown() override
    {
        // The device is closed while virtual time is still on, and only then are the timers
        // switched back.
        device_.reset();
        plat::UseVirtualTimers(false);
        SetHeadlessOutputFile("");
        TempDirTest::TearDown();
    }
    /** Closes the device and reads what it wrote. */
    qvtest::Capture Finish()
    {
        device_.reset();
        return qvtest::ReadCapture((dir_ / "out.wav").string());
    }
    /** One second of a constant mono level at 48 kHz. */
    std::unique_ptr<SoundBuffer> Level(int16_t level)
    {
        std::vector<int16_t> pcm(48000, level);
        // The size is given in bytes, two for each sample.
        return device_->CreateBuffer(PcmFormat{1, 48000, 16}, pcm.data(), pcm.size() * 2);
    }
    std::shared_ptr<Device> device_;
};

TEST_F(AudioMixer, VolumeAndPanFollowTheDecibelLaw)
{
    // Volumes above 0 give no gain, and those below -10000 are as silent as -10000. A pan of 2000
    // leaves the right side at 10000 and takes the left to a tenth, 1000.
    struct Case {
        int32_t volume, pan;
        int expectLeft, expectRight;
    };
    // 10^(cB/2000): -2000 is a tenth; a pan attenuates the other side by as much.
    const Case cases[] = {{0, 0, 10000, 10000},  {-2000, 0, 1000, 1000}, {-10000, 0, 0, 0},
                          {0, 10000, 0, 10000},  {0, -10000, 10000, 0},  {0, 2000, 1000, 10000},
                          {-12000, 0, 0, 0},     {500, 0, 10000, 10000}};
    // Each case sounds for its own 100 ms of the output.
    auto buffer = Level(10000);
    ASSERT_TRUE(buffer);
    for (const Case& c : cases) {
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        buffer->SetPosition(0);
        ASSERT_TRUE(buffer->Play(false));
        plat::AdvanceVirtualTime(100);
        buffer->Stop();
    }
    buffer.reset();
    qvtest::Capture wav = Finish();
    ASSERT_EQ(wav.rate, 48000u);
    ASSERT_GE(wav.frames(), 4800u * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "volume " << cases[i].volume << " pan " << cases[i].pan);
        // Case i fills the frames from 4800 * i on. The sample is taken 100 frames in, so for case
        // 2 at 9700, clear of the change between two cases.
        EXPECT_NEAR(wav.left(4800 * i + 100), cases[i].expectLeft, 1);
        EXPECT_NEAR(wav.right(4800 * i + 100), cases[i].expectRight, 1);
    }
}

TEST_F(AudioMixer, DuplicatesShareSamplesAndPlayOnTheirOwn)
{
    auto original = Level(3000);
    auto copy = device_->Duplicate(*original);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->SharesSamplesWith(*original));
    original->Play(false);
    copy->Play(false);
    plat::AdvanceVirtualTime(50);
    copy->Stop();
    EXPECT_TRUE(original->IsPlaying());
    plat::AdvanceVirtualTime(50);
    // A looping voice wraps; a single play ends after its second.
    copy->Play(true);
    // 1200 ms have now passed. The original ended at 1000 ms; the copy, started again at 100 ms,
    // wrapped at 1100 ms and is heard at 1150 ms.
    plat::AdvanceVirtualTime(1100);
    EXPECT_FALSE(original->IsPlaying());
    EXPECT_TRUE(copy->IsLooping());
    qvtest::Capture wav = Finish();
    // Two voices at 3000 are simply added.
    EXPECT_EQ(wav.left(10), 6000);           // both
    EXPECT_EQ(wav.left(48000 * 75 / 1000), 3000);  // the copy stopped at 50 ms
    EXPECT_EQ(wav.left(48000 * 1150 / 1000), 3000);  // only the looping copy, past its first second
}

TEST_F(AudioMixer, ResamplesEightBitStereoAndUnplayableFormatsAreRefused)
{
    // 8-bit unsigned stereo at 24 kHz: 128 is silence; each frame lasts two output frames.
    std::vector<uint8_t> pcm;
    for (int i = 0; i < 2400; ++i) {
        // (192 - 128) * 256 is 16384, the left level expected below.
        pcm.push_back(192);  // left +64 * 256
        pcm.push_back(128);
    }
    auto buffer = device_->CreateBuffer(PcmFormat{2, 24000, 8}, pcm.data(), pcm.size());
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->FrameCount(), 2400u);
    buffer->Play(false);
    plat::AdvanceVirtualTime(200);
    EXPECT_FALSE(buffer->IsPlaying());
    // Refused in turn: three channels, 24 bits, a rate of 50 Hz, and 3 bytes where one frame of
    // 16-bit stereo needs 4.
    EXPECT_FALSE(device_->CreateBuffer(PcmFormat{3, 22050, 16}, pcm.data(), pcm.size()));
    EXPECT_FALSE(device_->CreateBuffer(PcmFormat{1, 22050, 24}, pcm.data(), pcm.size()));
    EXPECT_FALSE(device_->CreateBuffer(PcmFormat{1, 50, 16}, pcm.data(), pcm.size()));
    EXPECT_FALSE(device_->CreateBuffer(PcmFormat{2, 22050, 16}, pcm.data(), 3));
    qvtest::Capture wav = Finish();
    EXPECT_EQ(wav.left(1000), 64 * 256);
    EXPECT_EQ(wav.right(1000), 0);
    EXPECT_EQ(wav.left(4800 + 10), 0);  // ended after 100 ms of output
}

TEST_F(AudioMixer, PlaysFromTwoThreadsStayWithinTheVoiceCap)
{
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    auto first = Level(30000);
    for (int i = 0; i < 300; ++i)
        buffers.push_back(device_->Duplicate(*first));
    // Plays from a second thread while the main thread plays the same buffers and moves the time
    // on. Every fifth play loops, so those voices don't end by themselves and the cap is reached.
    auto playMany = [&](int offset) {
        for (int i = 0; i < 5000; ++i) {
            SoundBuffer& b = *buffers[static_cast<size_t>((i * 7 + offset) % 300)];
            b.SetVolume(-(i % 3000));
            b.SetPosition(0);
            b.Play(i % 5 == 0);
        }
    };
    std::thread timerThread(playMany, 1);
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 500; ++i) {
            SoundBuffer& b = *buffers[static_cast<size_t>((i * 3 + round) % 300)];
            b.SetVolume(-(i % 2000));
            b.Play(false);
        }
        plat::AdvanceVirtualTime(20);
    }
    timerThread.join();
    plat::AdvanceVirtualTime(100);
    const MixerStats stats = device_->GetMixer().Stats();
    // 5000 plays from the thread and 10 * 500 from the loop: a play is either counted as started
    // or as dropped, and none gets lost between the threads.
    EXPECT_EQ(stats.plays + stats.droppedPlays, 10000u);
    EXPECT_GT(stats.droppedPlays, 0u);
    EXPECT_LE(stats.peakActiveVoices, kMaxActiveVoices);
    EXPECT_LE(stats.activeVoices, kMaxActiveVoices);
    buffers.clear();
    first.reset();
    qvtest::Capture wav = Finish();
    ASSERT_GT(wav.frames(), 0u);
    // Loud voices in their hundreds clip, never wrap around.
    EXPECT_EQ(wav.left(100), 32767);
}

TEST_F(AudioMixer, StreamsWaitForDataAndEndOnceDrained)
{
    auto stream = device_->CreateStream(PcmFormat{2, 48000, 16}, 4800);
    ASSERT_TRUE(stream);
    std::vector<int16_t> frames(2 * 6000);
    // Both channels of a frame carry its number, so a sample in the output tells which frame it
    // came from.
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<int16_t>(i / 2);
    EXPECT_EQ(stream->Push(frames.data(), 6000), 4800u);  // the ring holds 4800
    stream->Play();
    plat::AdvanceVirtualTime(50);                        // 2400 frames drained
    // The 2400 frames drained made room for the remaining 1200. Samples are interleaved, hence
    // twice 4800 to reach frame 4800.
    EXPECT_EQ(stream->Push(frames.data() + 2 * 4800, 1200), 1200u);
    stream->EndOfData();
    // 3600 frames, 75 ms of sound, are still in the ring: the end of the data isn't yet the end of
    // the stream.
    EXPECT_FALSE(stream->Finished());
    plat::AdvanceVirtualTime(200);
    EXPECT_TRUE(stream->Finished());
    stream.reset();
    qvtest::Capture wav = Finish();
    for (uint32_t i : {0u, 1000u, 4799u, 5999u})
        EXPECT_EQ(wav.left(i), static_cast<int16_t>(i)) << i;
    EXPECT_EQ(wav.left(6000), 0);
}

TEST(AudioDevice, OneDeviceIsSharedAndAFailureGivesNone)
{
    plat::UseVirtualTimers(true);
    SetHeadlessOutputFile("");
    auto a = OpenDevice();
    auto b = OpenDevice();
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    // Both holders let go first, so that the next OpenDevice can't simply return the device they
    // shared.
    a.reset();
    b.reset();
    SetDeviceFailure(true);
    EXPECT_FALSE(OpenDevice());
    SetDeviceFailure(false);
    plat::UseVirtualTimers(false);
}

}  // namespace
