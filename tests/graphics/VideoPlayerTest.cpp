/*
 * Plays a short AVI through CVideoPlayer and checks the decoded pixels, the refusal of unusable
 * files, and the start and end of the sound. The fixture puts the sample in the working folder and
 * turns on virtual timers, so a test moves the clock itself with AdvanceVirtualTime. Expected
 * colours are computed from the frame number and position, and the damaged files are derived from
 * the same sample, so the tests depend on its exact layout.
 */
#include "graphics/VideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GraphicsFixture.h"
#include "platform/Audio.h"
#include "platform/Timer.h"
#include "platform/Video.h"

namespace {

const std::string kSampleVideo = std::string(QV_DATA_DIR) + "/InGameStream/sample.avi";

uint16_t PixelAt(CImage* image, int32_t x, int32_t y)
{
    uint8_t* p = image->Lock();
    // The row offset is added before the cast because pitch counts bytes, while x counts 16-bit
    // pixels.
    const uint16_t v = reinterpret_cast<uint16_t*>(p + size_t(y) * image->pitch)[x];
    image->Unlock();
    return v;
}

/** The sample video's frames: bar f (8 pixels wide) white, the rest (255 - 32 f, 4 (47 - y), 32 f). */
uint16_t SampleColour(int32_t frame, int32_t x, int32_t y)
{
    // In frame 2 the bar covers x 16 to 23, and the pixel at (0, 0) is (191, 188, 64).
    if (x / 8 == frame)
        return RgbToPixel16(255, 255, 255);
    return RgbToPixel16(255 - 32 * frame, 4 * (47 - y), 32 * frame);
}

/** Changes the 4 bytes after the first `tag` in a copy of the sample video. */
std::string Patched(const std::string& tag, size_t after, const std::string& bytes)
{
    // The offset counts from the tag's first byte, so 8 skips a chunk's name and size. Bytes are
    // replaced one for one, which keeps the file's length and later offsets.
    std::string video = qvtest::ReadFile(kSampleVideo);
    const size_t at = video.find(tag);
    if (at != std::string::npos)
        video.replace(at + after, bytes.size(), bytes);
    return video;
}

class Video : public qvtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        plat::UseVirtualTimers(true);
        plat::audio::SetHeadlessOutputFile("");
        std::filesystem::create_directories("InGameStream");
        // Without options copy_file fails if the target exists, so each test needs a folder
        // without this file.
        std::filesystem::copy_file(kSampleVideo, "InGameStream/sample.avi");
    }
    void TearDown() override
    {
        plat::UseVirtualTimers(false);
        ScreenTest::TearDown();
    }
};

TEST_F(Video, TheSampleShowsEachFrameInTurnAndKeepsTheLast)
{
    CVideoPlayer player;
    CImage* image = player.Play("InGameStream\\sample.avi");
    ASSERT_TRUE(image);
    EXPECT_EQ(player.IsPlaying(), 1);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 48);
    EXPECT_EQ(PixelAt(image, 10, 10), 0);  // black before the first frame
    for (int32_t f = 0; f < 8; ++f) {
        ASSERT_TRUE(player.UpdateFrame()) << f;
        // The second point is always inside the bar; the others are white only in frames 0, 7 and
        // 5.
        for (auto [x, y] : {std::pair{0, 0}, {8 * f + 3, 20}, {63, 47}, {40, 5}})
            EXPECT_EQ(PixelAt(image, x, y), SampleColour(f, x, y)) << "frame " << f << " at " << x << "," << y;
    }
    EXPECT_FALSE(player.UpdateFrame());
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(PixelAt(image, 60, 1), SampleColour(7, 60, 1));
    EXPECT_TRUE(player.Stop());
    delete image;  // the caller's
}

TEST_F(Video, FilesThatCannotBePlayedGiveNoImage)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string compressedSound = qvtest::ReadFile(kSampleVideo);
    // Searching from "auds" skips the video stream's own strf. The byte changed is the low byte of
    // the sound format tag.
    compressedSound[compressedSound.find("strf", compressedSound.find("auds")) + 8] = 0x55;
    // In the video's strf, offset 22 is the bit count and 24 the compression field of the bitmap
    // header.
    const Case cases[] = {
        {"a compressed video stream", Patched("strf", 24, "MJPG")},
        {"a compressed sound stream", compressedSound},
        {"24 bits become 32", Patched("strf", 22, std::string("\x20\x00", 2))},
        {"the frames cut short", qvtest::ReadFile(kSampleVideo).substr(0, 5000)},
        {"not an AVI", "RIFF\x10\0\0\0WAVEfmt "},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::WriteFile("InGameStream/bad.avi", c.bytes);
        plat::video::VideoStream stream;
        EXPECT_FALSE(stream.Open("InGameStream\\bad.avi"));
        CVideoPlayer player;
        EXPECT_EQ(player.Play("InGameStream\\bad.avi"), nullptr);
        EXPECT_EQ(player.IsPlaying(), 0);
    }
    CVideoPlayer player;
    EXPECT_EQ(player.Play("InGameStream\\missing.avi"), nullptr);
    EXPECT_EQ(player.IsPlaying(), 0);
    // After a failed Play there is no frame to show, yet Stop still succeeds.
    EXPECT_FALSE(player.UpdateFrame());
    EXPECT_TRUE(player.Stop());
}

TEST_F(Video, TheSoundTrackPlaysWithTheFrames)
{
    plat::video::VideoStream stream;
    ASSERT_TRUE(stream.Open("InGameStream\\sample.avi"));
    EXPECT_EQ(stream.FrameCount(), 8u);
    ASSERT_TRUE(stream.HasAudio());
    EXPECT_EQ(stream.AudioFormat().rate, 22050u);
    // Eight frames of a tenth of a second at two bytes a sample step make 35280 bytes.
    EXPECT_EQ(stream.AudioBytes().size(), 22050u * 2 * 8 / 10);
    CVideoPlayer player;
    CImage* image = player.Play("InGameStream\\sample.avi");
    ASSERT_TRUE(image);
    plat::AdvanceVirtualTime(100);
    auto device = plat::audio::OpenDevice();
    EXPECT_GE(device->GetMixer().Stats().plays, 1u);
    EXPECT_EQ(device->GetMixer().Stats().activeVoices, 1);
    player.Stop();
    EXPECT_EQ(device->GetMixer().Stats().activeVoices, 0);
    delete image;
}

}  // namespace
