// One MP3 file played through the mixer: libmpg123 decodes it on a small thread of its own into
// a streaming voice's ring, so that the main loop's poll never waits for the decoder.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Audio.h"
#include "platform/Thread.h"

namespace plat::music {

class MusicStream {
public:
    MusicStream() = default;
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    /** Opens a game path and decodes its first frames; false (nothing held) for a file that is
     *  not MPEG audio, a format the mixer cannot play, or no device. */
    bool Open(const char* gamePath, std::shared_ptr<audio::Device> device);
    /** Stops the decoder and lets the file go. */
    void Close();
    bool IsOpen() const { return voice_ != nullptr; }

    void Play();
    void Pause();
    /** Back to the start of the file, not playing. */
    void Stop();

    /** True once: the decoder reached the end and the voice has played out what it decoded. */
    bool PollEnded();
    void SetVolume(int32_t centibels);
    int32_t Volume() const;
    void SetBalance(int32_t pan);
    int32_t Balance() const;

    /** Tests: the ring is full or the decoder is done, so that mixing now underruns nowhere. */
    bool DecoderCaughtUp() const;
    uint32_t Rate() const { return rate_; }
    uint16_t Channels() const { return channels_; }

private:
    void StartDecoder();
    void StopDecoder();
    void Decode();

    std::shared_ptr<audio::Device> device_;
    std::unique_ptr<audio::StreamVoice> voice_;
    void* handle_ = nullptr;  // mpg123_handle
    std::string realPath_;
    uint32_t rate_ = 0;
    uint16_t channels_ = 0;
    Thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> decoderDone_{false};
    bool endReported_ = false;
    mutable std::mutex decodeMutex_;
};

}  // namespace plat::music
