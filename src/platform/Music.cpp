/*
 * Plays one MP3 by decoding it into a voice's ring. Open checks the file and decodes its first
 * chunk on the caller's thread, then a decoder thread keeps the ring filled until the file ends or
 * it is told to stop. Only the two atomic flags are meant to change while that thread runs; the
 * handle, the voice and the format are replaced after it has been joined.
 */
#include "platform/Music.h"

#include <mpg123.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Files.h"

namespace plat::music {
namespace {
// Two seconds of sound ahead of the mixer.
constexpr size_t kRingFrames = audio::kOutputRate * 2;
// 16384 bytes hold 4096 stereo or 8192 mono frames of 16-bit samples, a whole number either way.
constexpr size_t kChunkBytes = 16384;

bool LibraryReady()
{
    // The initializer runs once, even with several threads calling, so a failed mpg123_init is
    // remembered and not tried again.
    static const bool ready = [] {
#if MPG123_API_VERSION < 46
        return mpg123_init() == MPG123_OK;
#else
        return true;
#endif
    }();
    return ready;
}

// The caller owns the handle and must pass it to mpg123_delete.
mpg123_handle* NewHandle()
{
    int error = 0;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (!h)
        return nullptr;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Signed 16-bit at the file's own rate: the mixer resamples.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return h;
}
}  // namespace

MusicStream::~MusicStream() { Close(); }

bool MusicStream::Open(const char* gamePath, std::shared_ptr<audio::Device> device)
{
    Close();
    if (!device || !gamePath || !LibraryReady())
        return false;
    // The decoder gets the resolved real path, since the game path need not be one the system can
    // open.
    const FileInfo info = GetFileInfo(gamePath);
    if (!info.exists || !info.regular)
        return false;
    mpg123_handle* h = NewHandle();
    if (!h)
        return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(h, info.realPath.c_str()) != MPG123_OK || mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_SIGNED_16 || (channels != 1 && channels != 2)) {
        mpg123_delete(h);
        return false;
    }
    auto voice = device->CreateStream(audio::PcmFormat{static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16},
                                      kRingFrames);
    if (!voice) {
        mpg123_delete(h);
        return false;
    }
    // Members are set only once the handle and the voice both exist; a later failure therefore has
    // to go through Close.
    handle_ = h;
    device_ = std::move(device);
    voice_ = std::move(voice);
    rate_ = static_cast<uint32_t>(rate);
    channels_ = static_cast<uint16_t>(channels);
    realPath_ = info.realPath;
    endReported_ = false;
    // The head decoded now: a file without one playable frame is refused here.
    std::vector<unsigned char> chunk(kChunkBytes);
    size_t done = 0;
    const int result = mpg123_read(h, chunk.data(), chunk.size(), &done);
    if ((result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT) || done == 0) {
        Close();
        return false;
    }
    // Push counts frames, not bytes: a full stereo chunk is 16384 / (2 * 2) = 4096.
    voice_->Push(reinterpret_cast<const int16_t*>(chunk.data()), done / (2u * channels_));
    if (result == MPG123_DONE)
        voice_->EndOfData();
    StartDecoder();
    return true;
}

void MusicStream::StartDecoder()
{
    // Both flags are reset before the thread starts; Open and Stop leave stop_ true, and Decode
    // would return at once.
    stop_ = false;
    decoderDone_ = false;
    thread_.Start([this] { Decode(); });
}

void MusicStream::StopDecoder()
{
    stop_ = true;
    thread_.Join();
}

void MusicStream::Decode()
{
    std::vector<unsigned char> chunk(kChunkBytes);
    auto* h = static_cast<mpg123_handle*>(handle_);
    size_t have = 0, used = 0;  // bytes in chunk, bytes of it pushed
    bool end = false;
    while (!stop_) {
        if (used == have) {
            // The end is acted on only after the chunk is used up, so bytes that came together
            // with the end are still pushed.
            if (end)
                break;
            have = used = 0;
            std::lock_guard<std::mutex> lock(decodeMutex_);
            const int result = mpg123_read(h, chunk.data(), chunk.size(), &have);
            if (result == MPG123_DONE || (result != MPG123_OK && result != MPG123_NEW_FORMAT))
                end = true;
            // A format change inside the file cannot go on in the same voice.
            long rate = 0;
            int channels = 0, encoding = 0;
            if (result == MPG123_NEW_FORMAT && (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK ||
                                                channels != channels_ || static_cast<uint32_t>(rate) != rate_)) {
                end = true;
                have = 0;
            }
            // Keeps whole frames only: 4098 stereo bytes become 4096. If nothing is left, the next
            // pass reads again or ends.
            have -= have % (2u * channels_);
            continue;
        }
        const size_t frameBytes = 2u * channels_;
        const size_t pushed =
            voice_->Push(reinterpret_cast<const int16_t*>(chunk.data() + used), (have - used) / frameBytes);
        used += pushed * frameBytes;
        // The ring is full. The short sleep lets the mixer drain it and bounds how long a stop
        // request goes unnoticed.
        if (pushed == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!stop_)
        voice_->EndOfData();
    decoderDone_ = true;
}

void MusicStream::Close()
{
    // The thread goes first, because Decode uses both the voice and the handle without owning
    // them.
    StopDecoder();
    voice_.reset();
    if (handle_) {
        mpg123_close(static_cast<mpg123_handle*>(handle_));
        mpg123_delete(static_cast<mpg123_handle*>(handle_));
    }
    handle_ = nullptr;
    device_.reset();
    endReported_ = false;
}

void MusicStream::Play()
{
    if (voice_)
        voice_->Play();
}

void MusicStream::Pause()
{
    if (voice_)
        voice_->Pause();
}

void MusicStream::Stop()
{
    if (!voice_)
        return;
    StopDecoder();
    voice_->Stop();
    {
        std::lock_guard<std::mutex> lock(decodeMutex_);
        mpg123_seek(static_cast<mpg123_handle*>(handle_), 0, SEEK_SET);
    }
    // A voice that had been told the end cannot take frames again: a fresh one, same settings.
    const int32_t volume = voice_->Volume(), pan = voice_->Pan();
    voice_ = device_->CreateStream(voice_->Format(), kRingFrames);
    voice_->SetVolume(volume);
    voice_->SetPan(pan);
    endReported_ = false;
    StartDecoder();
}

// endReported_ holds the answer at one per playing; Stop and Close arm it again.
bool MusicStream::PollEnded()
{
    if (!voice_ || endReported_ || !voice_->Finished())
        return false;
    endReported_ = true;
    return true;
}

void MusicStream::SetVolume(int32_t cb)
{
    if (voice_)
        voice_->SetVolume(cb);
}

int32_t MusicStream::Volume() const { return voice_ ? voice_->Volume() : audio::kSilentVolume; }

void MusicStream::SetBalance(int32_t pan)
{
    if (voice_)
        voice_->SetPan(pan);
}

int32_t MusicStream::Balance() const { return voice_ ? voice_->Pan() : 0; }

// The bound is 16384 / 4 = 4096, the frames of one full stereo chunk. Without a voice there is
// nothing to wait for.
bool MusicStream::DecoderCaughtUp() const { return !voice_ || decoderDone_ || voice_->Room() < kChunkBytes / 4; }

}  // namespace plat::music
