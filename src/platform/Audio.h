// The sound device and our software mixer behind it: PCM buffers (8-bit unsigned or 16-bit
// signed, mono or stereo, any rate) played, looped and stopped with a volume in hundredths of a
// decibel, a pan and a frequency, resampled into one 48 kHz stereo stream; streaming voices for
// music and video. Both back ends mix with the same code: the SDL device from its callback, the
// headless device on the layer's clock into nothing or a WAV file. Thread-safe throughout.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::audio {

inline constexpr uint32_t kOutputRate = 48000;
inline constexpr int32_t kSilentVolume = -10000;
inline constexpr int32_t kMinFrequency = 100;
inline constexpr int32_t kMaxFrequency = 200000;
/** Voices sounding at once; a play beyond that is dropped and counted. */
inline constexpr int32_t kMaxActiveVoices = 256;

struct PcmFormat {
    uint16_t channels = 1;       // 1 or 2
    uint32_t rate = 22050;       // frames per second
    uint16_t bitsPerSample = 16; // 8 (unsigned) or 16 (signed)
};

/** Whether the mixer can play samples of this format. */
bool IsPlayable(const PcmFormat& format);

class Mixer;
struct VoiceState;

/** One voice over shared samples; duplicates share the samples and keep their own state. */
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    /** Starts from the current position; false when the voice cap dropped the play. */
    bool Play(bool loop);
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;
    /** The play position in frames of the samples. */
    uint32_t Position() const;
    void SetPosition(uint32_t frame);
    /** Hundredths of a decibel, clamped to -10000 .. 0; -10000 is silence. */
    void SetVolume(int32_t centibels);
    int32_t Volume() const;
    /** -10000 (left only) .. 10000 (right only). */
    void SetPan(int32_t pan);
    /** Hertz, clamped to 100 .. 200000. */
    void SetFrequency(int32_t hertz);
    uint32_t FrameCount() const;
    /** Names the voice in the play log (the sound layer's slot and copy). */
    void SetTag(int32_t slot, int32_t copy);
    /** Whether two voices share one set of samples. */
    bool SharesSamplesWith(const SoundBuffer& other) const;

private:
    friend class Device;
    SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<VoiceState> voice);
    std::shared_ptr<Mixer> mixer_;
    std::shared_ptr<VoiceState> voice_;
};

/** A voice fed while it plays: 16-bit frames pushed into a ring that the mixer drains. */
class StreamVoice {
public:
    ~StreamVoice();
    StreamVoice(const StreamVoice&) = delete;
    StreamVoice& operator=(const StreamVoice&) = delete;

    /** Appends what fits of frames (interleaved); answers the frames taken. */
    size_t Push(const int16_t* frames, size_t frameCount);
    /** Frames the ring can still take. */
    size_t Room() const;
    /** No more frames come: the voice ends once the ring has drained. */
    void EndOfData();
    /** Played to the end after EndOfData. */
    bool Finished() const;
    void Play();
    void Pause();
    /** Empties the ring and stops. */
    void Stop();
    void SetVolume(int32_t centibels);
    int32_t Volume() const;
    void SetPan(int32_t pan);
    int32_t Pan() const;
    const PcmFormat& Format() const { return format_; }

private:
    friend class Device;
    StreamVoice(std::shared_ptr<Mixer> mixer, std::shared_ptr<VoiceState> voice, PcmFormat format);
    std::shared_ptr<Mixer> mixer_;
    std::shared_ptr<VoiceState> voice_;
    PcmFormat format_;
};

/** One line of the play log. */
struct PlayRecord {
    int32_t slot = -1, copy = -1;
    int32_t volume = 0, pan = 0;
    bool loop = false;
    uint64_t timeMs = 0;  // of output mixed before the play
};

/** Where the mixed output goes. */
class Sink {
public:
    virtual ~Sink() = default;
    /** Starts pulling the mixer; false when the device cannot run. */
    virtual bool Start(Mixer& mixer) = 0;
    /** After Stop the mixer is never pulled again. */
    virtual void Stop() = 0;
};

using SinkFactory = std::unique_ptr<Sink> (*)();

/** The device: one mixer and the sink that pulls it. */
class Device {
public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /** A voice over a copy of the samples; null for a format the mixer cannot play or no samples. */
    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, const void* data, size_t bytes);
    /** A voice over the same samples, stopped, with the volume, pan and frequency of the original. */
    std::unique_ptr<SoundBuffer> Duplicate(const SoundBuffer& original);
    /** A streaming voice whose ring holds ringFrames; null for a bad format. */
    std::unique_ptr<StreamVoice> CreateStream(const PcmFormat& format, size_t ringFrames);

    Mixer& GetMixer() { return *mixer_; }

private:
    friend std::shared_ptr<Device> OpenDevice();
    Device(std::shared_ptr<Mixer> mixer, std::unique_ptr<Sink> sink);
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<Sink> sink_;
};

/**
 * The process's device, opened on the first call while none is open and shared by every caller
 * until the last one lets it go. Null when the device cannot be opened (no sound card, or a test
 * asked for failure), and without a new try after a failure until AllowDeviceRetry. The back end decides the sink: SDL's audio device for the SDL back end when
 * registered, else the headless sink.
 */
std::shared_ptr<Device> OpenDevice();

/** The program registers SDL's audio when it was built with it. */
void RegisterSdlSink(SinkFactory factory);

/** Tests: every try to open the device fails while set (and a new setting allows a try). */
void SetDeviceFailure(bool fail);

/** After a failed try OpenDevice gives null without trying; this allows one more try (the player
 *  turned sound on). */
void AllowDeviceRetry();

/** How many times the process has tried to open a device. */
uint32_t DeviceOpenTries();

/** The headless sink's output: QV_HEADLESS_AUDIO names a WAV file (48 kHz stereo 16-bit); empty for none. */
void SetHeadlessOutputFile(const std::string& path);

/** Counters of the mixer that a test or a report reads. */
struct MixerStats {
    uint64_t plays = 0;
    uint64_t droppedPlays = 0;  // refused by the voice cap
    uint64_t framesMixed = 0;
    int32_t activeVoices = 0;
    int32_t peakActiveVoices = 0;
};

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /** Mixes frameCount stereo frames of 16-bit samples into out (overwritten). */
    void Mix(int16_t* out, size_t frameCount);
    MixerStats Stats() const;
    /** The plays so far, at most kMaxLogRecords (the first ones kept). */
    std::vector<PlayRecord> PlayLog() const;
    void ClearPlayLog();

    static constexpr size_t kMaxLogRecords = 1u << 18;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

/** Output gain of a volume in hundredths of a decibel: 10^(cB/2000), 0 at -10000 and below. */
double GainOf(int32_t centibels);

}  // namespace plat::audio
