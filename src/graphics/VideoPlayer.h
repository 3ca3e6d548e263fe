// Plays the game screen's videos frame by frame into a 16-bit image that the caller draws and
// keeps; the main loop advances a playing video one frame per turn.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class CImage;
namespace plat::audio {
class Device;
class StreamVoice;
}  // namespace plat::audio
namespace plat::video {
class VideoStream;
}

class CVideoPlayer {
public:
    CVideoPlayer();
    virtual ~CVideoPlayer();
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    /** Starts a video; its image (the caller's to delete), or null when it cannot be started. */
    CImage* Play(const char* path);
    /** Opens the file's streams; false when they cannot be built. */
    bool Open(const char* path);
    /** The target image of the video's size, black, and the sound started. */
    bool BindSurface();
    /** Advances one frame; false once the video has ended. */
    bool UpdateFrame();
    bool Stop();
    uint8_t IsPlaying() const { return playing; }

    uint8_t playing = 0;
    CImage* target = nullptr;
    int32_t source_rect[4] = {0, 0, 0, 0};

private:
    void Release();

    std::unique_ptr<plat::video::VideoStream> stream;
    std::shared_ptr<plat::audio::Device> device;
    std::unique_ptr<plat::audio::StreamVoice> sound;
    std::vector<uint8_t> frame;
};

/** The one video player; null before start-up creates it and after shut-down. */
extern CVideoPlayer* VideoPlayer;
