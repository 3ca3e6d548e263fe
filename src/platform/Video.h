// Our reader of uncompressed AVI files: 16-bit (5-5-5) or 24-bit frames and an optional PCM
// track. A compressed stream is refused when the file is opened, as is anything malformed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace plat::video {

class VideoStream {
public:
    /** Files larger than this are not the game's videos. */
    static constexpr int64_t kMaxFileBytes = int64_t(256) << 20;
    static constexpr int32_t kMaxSide = 4096;

    /** Reads and checks the whole file; false, with Error() saying why, for anything it cannot play. */
    bool Open(const char* gamePath);
    void Close();
    bool IsOpen() const { return open_; }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    size_t FrameCount() const { return frames_.size(); }
    /** Microseconds a frame, as the file gives it (0 when it gives none). */
    uint32_t FrameMicroseconds() const { return frameMicroseconds_; }
    /** The next frame as red, green, blue bytes, top row first; false after the last. */
    bool NextFrame(std::vector<uint8_t>& rgb);

    bool HasAudio() const { return !audio_.empty(); }
    const audio::PcmFormat& AudioFormat() const { return audioFormat_; }
    /** The PCM track's bytes as stored. */
    const std::vector<uint8_t>& AudioBytes() const { return audio_; }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const char* why);
    bool ReadHeaders(size_t at, size_t end);
    bool ReadMovie(size_t at, size_t end, int depth);

    std::vector<uint8_t> file_;
    std::vector<std::pair<size_t, size_t>> frames_;  // offset, size
    std::vector<uint8_t> audio_;
    audio::PcmFormat audioFormat_;
    int32_t width_ = 0, height_ = 0;
    bool bottomUp_ = true;
    uint16_t bits_ = 0;
    int videoStream_ = -1, audioStream_ = -1, streams_ = 0;
    uint32_t frameMicroseconds_ = 0;
    size_t next_ = 0;
    bool open_ = false;
    std::string error_;
};

}  // namespace plat::video
