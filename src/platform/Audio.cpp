/*
 * Turns PCM buffers and pushed streams into mixed 16-bit stereo blocks and hands out one shared
 * output device. OpenDevice picks a sink and starts it; the sink then calls Mix for each block,
 * and Mix runs every listed voice through MixVoice into a float accumulator. Callers hold
 * SoundBuffer or StreamVoice handles, which share their VoiceState with the mixer's active list,
 * so one mutex in the mixer guards both the list and the voices' changing state. Opening the
 * device is guarded by a separate mutex. A voice sounds only while it is listed: Play lists it,
 * while stopping, pausing, ending or destroying the handle removes it.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Backend.h"
#include "platform/Files.h"
#include "platform/Timer.h"

namespace plat::audio {

// Filled once by CreateBuffer and const from then on, so duplicates can share it without copying.
// pcm holds frames * channels values.
struct Samples {
    uint16_t channels = 1;
    uint32_t frames = 0;
    std::vector<int16_t> pcm;  // interleaved, 8-bit input widened
};

// Play state of one voice, owned jointly by its handle and, while listed, by the mixer's active
// list. The mixing thread changes it too, so changing fields are read and written under the
// mixer's mutex.
struct VoiceState {
    std::shared_ptr<const Samples> samples;  // null for a stream
    uint16_t channels = 1;
    // A stream's ring of interleaved frames.
    std::vector<int16_t> ring;
    // Queued frames start at head and run for count frames, wrapping at ringFrames; head stays
    // below ringFrames and count never exceeds it.
    size_t ringFrames = 0, head = 0, count = 0;
    // endOfData means no more frames will be accepted; finished means that the last of them has
    // also been played.
    bool endOfData = false, finished = false;
    bool isStream = false;

    // listed mirrors membership of the mixer's active list, which spares a search and keeps a
    // voice from being added twice.
    bool playing = false, looping = false, listed = false;
    double pos = 0;  // frames into the samples (streams: into the ring from its head)
    int32_t volume = 0, pan = 0, frequency = 22050;
    int32_t slot = -1, copy = -1;
};

struct Mixer::Impl {
    // Guards everything in this struct and the state of the voices. It is not recursive, so code
    // that holds it must not call the locking methods.
    mutable std::mutex m;
    std::vector<std::shared_ptr<VoiceState>> active;
    std::vector<PlayRecord> log;
    MixerStats stats;
    // Kept between calls so that blocks of the same size reuse the memory.
    std::vector<float> acc;

    // Caller holds m.
    bool List(const std::shared_ptr<VoiceState>& v)
    {
        // A voice that already sounds keeps its one place, so playing it again succeeds even when
        // the list is full.
        if (v->listed)
            return true;
        if (static_cast<int32_t>(active.size()) >= kMaxActiveVoices) {
            ++stats.droppedPlays;
            return false;
        }
        v->listed = true;
        active.push_back(v);
        stats.activeVoices = static_cast<int32_t>(active.size());
        stats.peakActiveVoices = std::max(stats.peakActiveVoices, stats.activeVoices);
        return true;
    }

    // Caller holds m. Does nothing for a voice that is not listed, so handles can call it without
    // checking first.
    void Unlist(VoiceState* v)
    {
        if (!v->listed)
            return;
        v->listed = false;
        active.erase(std::remove_if(active.begin(), active.end(), [v](const auto& p) { return p.get() == v; }),
                     active.end());
        stats.activeVoices = static_cast<int32_t>(active.size());
    }
};

// A tenth of the amplitude for each 2000 steps: -2000 gives 0.1 and -600 about 0.5. The lowest
// volume is cut to true zero, and positive values do not amplify.
double GainOf(int32_t centibels)
{
    if (centibels <= kSilentVolume)
        return 0.0;
    if (centibels >= 0)
        return 1.0;
    return std::pow(10.0, centibels / 2000.0);
}

// The rate limits are the ones SetFrequency clamps to, so a format that passes can be copied into
// a voice's frequency as it is.
bool IsPlayable(const PcmFormat& f)
{
    return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.rate >= static_cast<uint32_t>(kMinFrequency) && f.rate <= static_cast<uint32_t>(kMaxFrequency);
}

namespace {
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One voice into the stereo accumulator; false when it has stopped.
bool MixVoice(VoiceState& v, float* acc, size_t frames)
{
    const double gain = GainOf(v.volume);
    // Pan only lowers the opposite side and never raises the near one. At pan 1000 the left side
    // gets GainOf(-1000), about 0.32 of the gain; at 10000 it gets nothing.
    const double gl = v.pan > 0 ? gain * GainOf(-v.pan) : gain;
    const double gr = v.pan < 0 ? gain * GainOf(v.pan) : gain;
    // Source frames to advance per output frame: a 22050 Hz voice moves 22050 / 48000, about
    // 0.459, so each source frame covers roughly two output frames.
    const double step = static_cast<double>(v.frequency) / kOutputRate;
    const int ch = v.channels;
    if (!v.isStream) {
        const Samples& s = *v.samples;
        const double length = s.frames;
        const int16_t* pcm = s.pcm.data();
        // Locals the loop keeps in registers; gains as floats like the accumulator.
        const bool looping = v.looping, silent = gl == 0.0 && gr == 0.0;
        const float fl = static_cast<float>(gl), fr = static_cast<float>(gr);
        double pos = v.pos;
        for (size_t i = 0; i < frames; ++i) {
            // Checked before reading, so the index below stays inside the samples. SetPosition may
            // also have left pos exactly at the end.
            if (pos >= length) {
                if (!looping) {
                    v.playing = false;
                    // Rewinds a sound that ran out, so that the next Play starts at the beginning.
                    // Stop, in contrast, leaves the position where it was.
                    v.pos = 0;
                    return false;
                }
                // Keeps the part beyond the end so that the loop stays in time: with 100 frames,
                // 101.5 becomes 1.5. The length is never zero because CreateBuffer refuses empty
                // data.
                pos = std::fmod(pos, length);
            }
            // A silent voice still advances, so it ends on time and is at the right place when its
            // volume is raised.
            if (silent) {
                pos += step;
                continue;
            }
            const uint32_t a = static_cast<uint32_t>(pos);
            uint32_t b = a + 1;
            // The last frame has no successor: a loop blends towards frame 0, a single play holds
            // the last value.
            if (b >= s.frames)
                b = looping ? 0 : a;
            const float t = static_cast<float>(pos - a);
            // For mono, ch - 1 is 0 and both sides read the same value; for stereo it picks the
            // right channel.
            float l = pcm[a * ch], r = pcm[a * ch + ch - 1];
            l += (pcm[b * ch] - l) * t;
            r += (pcm[b * ch + ch - 1] - r) * t;
            acc[2 * i] += l * fl;
            acc[2 * i + 1] += r * fr;
            pos += step;
        }
        v.pos = pos;
        return true;
    }
    // A stream drains its ring; short of frames it waits in silence until more come.
    for (size_t i = 0; i < frames; ++i) {
        size_t a = static_cast<size_t>(v.pos);
        // Out of frames: after EndOfData the voice is done, otherwise it stays listed and playing
        // and resumes once Push delivers more.
        if (a >= v.count) {
            if (v.endOfData) {
                v.finished = true;
                v.playing = false;
            }
            break;
        }
        size_t b = a + 1;
        // Between the last queued frame and one not yet pushed there is nothing to blend with, so
        // it waits. With one frame queued, pos 0.46 waits, while pos 0 plays. After EndOfData the
        // last frame is held instead.
        if (b >= v.count) {
            if (!v.endOfData && v.pos != static_cast<double>(a))
                break;
            b = a;
        }
        const int16_t* fa = &v.ring[((v.head + a) % v.ringFrames) * ch];
        const int16_t* fb = &v.ring[((v.head + b) % v.ringFrames) * ch];
        const float t = static_cast<float>(v.pos - a);
        float l = fa[0], r = fa[ch - 1];
        if (t != 0.0f) {
            l += (fb[0] - l) * t;
            r += (fb[ch - 1] - r) * t;
        }
        acc[2 * i] += static_cast<float>(l * gl);
        acc[2 * i + 1] += static_cast<float>(r * gr);
        v.pos += step;
    }
    // Frees the frames passed and keeps the rest of the position: with 1000 queued and pos 480.25,
    // head moves on 480, count becomes 520 and pos 0.25. A step above 1 can carry pos past count;
    // the excess stays in pos and skips that far into the frames pushed next.
    const size_t used = std::min(static_cast<size_t>(v.pos), v.count);
    v.head = (v.head + used) % v.ringFrames;
    v.count -= used;
    v.pos -= static_cast<double>(used);
    // Catches a ring that ran dry exactly at the end of this block, so Finished turns true without
    // waiting for another one.
    if (v.endOfData && v.count == 0) {
        v.finished = true;
        v.playing = false;
    }
    return v.playing;
}
}  // namespace

Mixer::Mixer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Mixer::~Mixer() = default;

// Holds the lock for the whole block, so a change to volume, pan or position takes effect between
// blocks, not inside one.
void Mixer::Mix(int16_t* out, size_t frameCount)
{
    Impl& im = *impl_;
    std::lock_guard<std::mutex> lock(im.m);
    im.acc.assign(frameCount * 2, 0.0f);
    // The index advances only when the voice stays, because erasing moves the next voice into the
    // current place.
    for (size_t i = 0; i < im.active.size();) {
        VoiceState& v = *im.active[i];
        if (!v.playing || !MixVoice(v, im.acc.data(), frameCount)) {
            // Must be cleared along with the erase; otherwise List would take the voice for listed
            // and a later Play would stay silent.
            v.listed = false;
            im.active.erase(im.active.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    im.stats.activeVoices = static_cast<int32_t>(im.active.size());
    for (size_t i = 0; i < frameCount * 2; ++i) {
        // Limiting happens only on the finished sum, so loud voices may exceed the 16-bit range
        // together and are clipped here rather than wrapping round.
        const float s = std::nearbyint(im.acc[i]);
        out[i] = static_cast<int16_t>(s > 32767.0f ? 32767.0f : (s < -32768.0f ? -32768.0f : s));
    }
    // Also serves as the clock of the play log.
    im.stats.framesMixed += frameCount;
}

MixerStats Mixer::Stats() const
{
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->stats;
}

std::vector<PlayRecord> Mixer::PlayLog() const
{
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->log;
}

void Mixer::ClearPlayLog()
{
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->log.clear();
}

// ---- sound buffers

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<VoiceState> voice)
    : mixer_(std::move(mixer)), voice_(std::move(voice))
{
}

// The active list holds its own reference to the voice, so without this a looping sound would play
// on after its handle is gone.
SoundBuffer::~SoundBuffer()
{
    auto& im = mixer_->impl();
    std::lock_guard<std::mutex> lock(im.m);
    im.Unlist(voice_.get());
}

// Does not rewind: a sounding voice continues from where it is and only takes the new loop
// setting.
bool SoundBuffer::Play(bool loop)
{
    auto& im = mixer_->impl();
    std::lock_guard<std::mutex> lock(im.m);
    if (!im.List(voice_))
        return false;
    voice_->playing = true;
    voice_->looping = loop;
    ++im.stats.plays;
    // A full log drops the record but the play still counts in the stats. The time comes from
    // output mixed so far: 480 frames give 10 ms.
    if (im.log.size() < Mixer::kMaxLogRecords)
        im.log.push_back({voice_->slot, voice_->copy, voice_->volume, voice_->pan, loop,
                          im.stats.framesMixed * 1000 / kOutputRate});
    return true;
}

void SoundBuffer::Stop()
{
    auto& im = mixer_->impl();
    std::lock_guard<std::mutex> lock(im.m);
    voice_->playing = false;
    voice_->looping = false;
    im.Unlist(voice_.get());
}

// The guard lives until the expression has been evaluated into the return value, so the read
// happens under the lock.
#define QV_VOICE_GET(expr)                                    \
    std::lock_guard<std::mutex> lock(mixer_->impl().m);       \
    return expr

bool SoundBuffer::IsPlaying() const { QV_VOICE_GET(voice_->playing); }
bool SoundBuffer::IsLooping() const { QV_VOICE_GET(voice_->playing && voice_->looping); }
uint32_t SoundBuffer::Position() const { QV_VOICE_GET(static_cast<uint32_t>(voice_->pos)); }
int32_t SoundBuffer::Volume() const { QV_VOICE_GET(voice_->volume); }
// Needs no lock, since a voice's samples are set before its handle exists and do not change
// afterwards.
uint32_t SoundBuffer::FrameCount() const { return voice_->samples->frames; }

// The frame count itself is allowed: from there a single play ends at the next block, and a loop
// starts again at frame 0.
void SoundBuffer::SetPosition(uint32_t frame)
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    voice_->pos = std::min(frame, voice_->samples->frames);
}

void SoundBuffer::SetVolume(int32_t cb)
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    voice_->volume = Clamp(cb, kSilentVolume, 0);
}

void SoundBuffer::SetPan(int32_t pan)
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    voice_->pan = Clamp(pan, -10000, 10000);
}

void SoundBuffer::SetFrequency(int32_t hz)
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    voice_->frequency = Clamp(hz, kMinFrequency, kMaxFrequency);
}

void SoundBuffer::SetTag(int32_t slot, int32_t copy)
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    voice_->slot = slot;
    voice_->copy = copy;
}

bool SoundBuffer::SharesSamplesWith(const SoundBuffer& other) const
{
    return voice_->samples == other.voice_->samples;
}

// ---- streams

StreamVoice::StreamVoice(std::shared_ptr<Mixer> mixer, std::shared_ptr<VoiceState> voice, PcmFormat format)
    : mixer_(std::move(mixer)), voice_(std::move(voice)), format_(format)
{
}

StreamVoice::~StreamVoice()
{
    auto& im = mixer_->impl();
    std::lock_guard<std::mutex> lock(im.m);
    im.Unlist(voice_.get());
}

// Takes 0 frames once EndOfData was called. Frames are copied one at a time so that each can wrap:
// in a ring of 8 with head 6 and count 1, the first goes to 7 and the next to 0.
size_t StreamVoice::Push(const int16_t* frames, size_t n)
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    VoiceState& v = *voice_;
    if (v.endOfData)
        return 0;
    n = std::min(n, v.ringFrames - v.count);
    const size_t ch = v.channels;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = (v.head + v.count + i) % v.ringFrames;
        std::memcpy(&v.ring[at * ch], frames + i * ch, ch * sizeof(int16_t));
    }
    v.count += n;
    return n;
}

// The mixer can only free more room meanwhile, so a single pushing thread can rely on at least
// this much. Answers 0 after EndOfData, in line with Push.
size_t StreamVoice::Room() const
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    return voice_->endOfData ? 0 : voice_->ringFrames - voice_->count;
}

void StreamVoice::EndOfData()
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    voice_->endOfData = true;
    // The mixer does not visit a voice that is not playing, so an empty one has to be marked
    // finished here. A playing voice, or one with frames left, is finished by MixVoice.
    if (voice_->count == 0 && !voice_->playing)
        voice_->finished = true;
}

bool StreamVoice::Finished() const
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    return voice_->finished;
}

// A finished stream stays silent. A play refused by the voice cap is not reported to the caller
// and shows only in droppedPlays.
void StreamVoice::Play()
{
    auto& im = mixer_->impl();
    std::lock_guard<std::mutex> lock(im.m);
    if (voice_->finished || !im.List(voice_))
        return;
    voice_->playing = true;
    ++im.stats.plays;
}

// Keeps the queued frames and the position, so Play resumes at the same point.
void StreamVoice::Pause()
{
    auto& im = mixer_->impl();
    std::lock_guard<std::mutex> lock(im.m);
    voice_->playing = false;
    im.Unlist(voice_.get());
}

void StreamVoice::Stop()
{
    auto& im = mixer_->impl();
    std::lock_guard<std::mutex> lock(im.m);
    voice_->playing = false;
    voice_->head = voice_->count = 0;
    voice_->pos = 0;
    im.Unlist(voice_.get());
}

void StreamVoice::SetVolume(int32_t cb)
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    voice_->volume = Clamp(cb, kSilentVolume, 0);
}

int32_t StreamVoice::Volume() const { QV_VOICE_GET(voice_->volume); }

void StreamVoice::SetPan(int32_t pan)
{
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    voice_->pan = Clamp(pan, -10000, 10000);
}

int32_t StreamVoice::Pan() const { QV_VOICE_GET(voice_->pan); }

#undef QV_VOICE_GET

// ---- the device

Device::Device(std::shared_ptr<Mixer> mixer, std::unique_ptr<Sink> sink) : mixer_(std::move(mixer)), sink_(std::move(sink))
{
}

// The sink works on a plain reference to the mixer, so pulling has to end before the members are
// released.
Device::~Device()
{
    if (sink_)
        sink_->Stop();
}

std::unique_ptr<SoundBuffer> Device::CreateBuffer(const PcmFormat& format, const void* data, size_t bytes)
{
    if (!IsPlayable(format) || !data)
        return nullptr;
    const size_t frameBytes = format.channels * (format.bitsPerSample / 8u);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames.
    const size_t frames = bytes / frameBytes;
    if (frames == 0 || frames > 0x7fffffffu)
        return nullptr;
    auto s = std::make_shared<Samples>();
    s->channels = format.channels;
    s->frames = static_cast<uint32_t>(frames);
    s->pcm.resize(frames * format.channels);
    const uint8_t* in = static_cast<const uint8_t*>(data);
    // Unsigned 8-bit is centred on 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (format.bitsPerSample == 8) {
        for (size_t i = 0; i < s->pcm.size(); ++i)
            s->pcm[i] = static_cast<int16_t>((static_cast<int32_t>(in[i]) - 128) * 256);
    } else {
        // Puts each sample together from its low and high byte, so the data needs no alignment and
        // the host's byte order does not matter.
        for (size_t i = 0; i < s->pcm.size(); ++i)
            s->pcm[i] = static_cast<int16_t>(static_cast<uint16_t>(in[2 * i] | (in[2 * i + 1] << 8)));
    }
    auto v = std::make_shared<VoiceState>();
    v->samples = std::move(s);
    v->channels = format.channels;
    v->frequency = static_cast<int32_t>(format.rate);
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(mixer_, std::move(v)));
}

std::unique_ptr<SoundBuffer> Device::Duplicate(const SoundBuffer& original)
{
    auto v = std::make_shared<VoiceState>();
    // The original may be playing or changing on another thread. Position and play flags are left
    // at their defaults, so the copy starts stopped at frame 0.
    std::lock_guard<std::mutex> lock(mixer_->impl().m);
    const VoiceState& o = *original.voice_;
    v->samples = o.samples;
    v->channels = o.channels;
    v->volume = o.volume;
    v->pan = o.pan;
    v->frequency = o.frequency;
    v->slot = o.slot;
    v->copy = o.copy;
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(mixer_, std::move(v)));
}

std::unique_ptr<StreamVoice> Device::CreateStream(const PcmFormat& format, size_t ringFrames)
{
    // Push takes 16-bit samples only. A ring of one frame would get stuck at a fractional
    // position, waiting for a second frame that never fits.
    if (!IsPlayable(format) || format.bitsPerSample != 16 || ringFrames < 2 || ringFrames > (1u << 24))
        return nullptr;
    auto v = std::make_shared<VoiceState>();
    v->isStream = true;
    v->channels = format.channels;
    v->ringFrames = ringFrames;
    v->ring.assign(ringFrames * format.channels, 0);
    v->frequency = static_cast<int32_t>(format.rate);
    return std::unique_ptr<StreamVoice>(new StreamVoice(mixer_, std::move(v), format));
}

// ---- the headless sink

namespace {
std::mutex deviceMutex;
// Weak, so the callers alone keep the device open; when the last one lets go, it closes and the
// next OpenDevice builds a new one.
std::weak_ptr<Device> sharedDevice;
SinkFactory sdlSinkFactory = nullptr;
std::atomic<bool> failDevice{false};
// A device that failed is not tried again until the player turns sound on: a caller that asks
// every frame (the music's next song) would otherwise retry and report it many times a second.
bool deviceFailed = false;
uint32_t deviceTries = 0;
std::string headlessFile;
// Tells an empty path set on purpose from no setting at all, where the environment variable
// decides.
bool headlessFileSet = false;

// Writes the lowest byte first whatever the host's order: 48000 in four bytes becomes 80 BB 00 00
// in hex.
void PutLE(uint8_t* p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Pulled by the layer's clock every 10 ms; writes a WAV file when one is named.
class HeadlessSink : public Sink {
public:
    explicit HeadlessSink(std::string path) : path_(std::move(path)) {}
    ~HeadlessSink() override { Stop(); }

    // A file that cannot be opened is only reported, and the sink still runs so that sounds
    // advance and end. The file is ready before the timer starts, because Pull uses it.
    bool Start(Mixer& mixer) override
    {
        mixer_ = &mixer;
        if (!path_.empty()) {
            file_ = plat::OpenFile(path_.c_str(), "wb");
            if (!file_)
                std::fprintf(stderr, "audio: cannot write %s; the mix goes nowhere\n", path_.c_str());
            else
                WriteHeader();
        }
        timer_.reset(CreateTimer());
        return timer_->Start(kPeriodMs, [this] { Pull(); });
    }

    // The timer goes first because Pull writes to the file, then the header gets its final sizes.
    // A second call finds nothing left to do, which matters as both Device and the destructor call
    // it.
    void Stop() override
    {
        if (timer_)
            timer_->Stop();
        timer_.reset();
        if (file_) {
            WriteHeader();
            std::fclose(file_);
            file_ = nullptr;
        }
    }

private:
    static constexpr uint32_t kPeriodMs = 10;
    // 480 stereo frames per pull, which makes 1920 bytes in the file.
    static constexpr size_t kFrames = kOutputRate * kPeriodMs / 1000;

    void Pull()
    {
        int16_t out[kFrames * 2];
        mixer_->Mix(out, kFrames);
        if (!file_)
            return;
        uint8_t bytes[sizeof out];
        for (size_t i = 0; i < kFrames * 2; ++i)
            PutLE(bytes + 2 * i, static_cast<uint16_t>(out[i]), 2);
        if (std::fwrite(bytes, 1, sizeof bytes, file_) == sizeof bytes)
            dataBytes_ += sizeof bytes;
        // The sizes are kept current now and then, so that a killed run leaves a readable file.
        if (++pulls_ % 50 == 0)
            WriteHeader();
    }

    // Rewrites the whole header at the start of the file with the current sizes; after one pull
    // the data size is 1920 and the outer size 1956.
    void WriteHeader()
    {
        uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
        PutLE(h + 4, 36 + dataBytes_, 4);
        PutLE(h + 16, 16, 4);
        PutLE(h + 20, 1, 2);
        PutLE(h + 22, 2, 2);
        PutLE(h + 24, kOutputRate, 4);
        PutLE(h + 28, kOutputRate * 4, 4);
        PutLE(h + 32, 4, 2);
        PutLE(h + 34, 16, 2);
        std::memcpy(h + 36, "data", 4);
        PutLE(h + 40, dataBytes_, 4);
        // The first call finds position 0 and stays just behind the header, where the samples
        // begin. Later calls go back to the end of the data, or the next block would overwrite
        // earlier samples.
        const long at = std::ftell(file_);
        std::fseek(file_, 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, file_);
        std::fflush(file_);
        if (at > 0)
            std::fseek(file_, at, SEEK_SET);
    }

    std::string path_;
    Mixer* mixer_ = nullptr;
    std::unique_ptr<Timer> timer_;
    FILE* file_ = nullptr;
    uint32_t dataBytes_ = 0;
    uint64_t pulls_ = 0;
};
}  // namespace

void RegisterSdlSink(SinkFactory factory) { sdlSinkFactory = factory; }
// Affects only later tries: a device that is already open stays open and is still handed out.
void SetDeviceFailure(bool fail)
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    failDevice = fail;
    deviceFailed = false;
}

void AllowDeviceRetry()
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    deviceFailed = false;
}

uint32_t DeviceOpenTries()
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    return deviceTries;
}

void SetHeadlessOutputFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    headlessFile = path;
    headlessFileSet = true;
}

std::shared_ptr<Device> OpenDevice()
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    // Comes before the failure checks, so a remembered failure never hides a working device.
    if (auto existing = sharedDevice.lock())
        return existing;
    if (deviceFailed)
        return nullptr;
    // Counts real tries, including those the test switch fails, but not calls answered above.
    ++deviceTries;
    std::unique_ptr<Sink> sink;
    if (failDevice) {
        std::fprintf(stderr, "audio: no sound device (switched off for a test)\n");
        deviceFailed = true;
        return nullptr;
    }
    // Without a registered factory even the SDL back end gets the headless sink.
    if (sdlSinkFactory && ActiveBackend() == BackendKind::Sdl) {
        sink = sdlSinkFactory();
    } else {
        if (!headlessFileSet) {
            const char* env = std::getenv("QV_HEADLESS_AUDIO");
            headlessFile = env ? env : "";
        }
        sink = std::make_unique<HeadlessSink>(headlessFile);
    }
    if (!sink) {
        deviceFailed = true;
        return nullptr;
    }
    auto mixer = std::make_shared<Mixer>();
    // The sink may pull from its own thread as soon as it starts. The mixer is on the heap, so its
    // address stays valid when ownership moves to the device below.
    if (!sink->Start(*mixer)) {
        deviceFailed = true;
        return nullptr;
    }
    // The constructor is private and open to this function as a friend, which rules out
    // make_shared.
    std::shared_ptr<Device> device(new Device(std::move(mixer), std::move(sink)));
    sharedDevice = device;
    return device;
}

}  // namespace plat::audio
