// Sound effects: WAVE files loaded once into numbered slots of the platform mixer, played by
// sound id at the player's volume; slots for gunfire hold 64 copies so that shots overlap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::audio {
class Device;
class SoundBuffer;
struct PcmFormat;
}  // namespace plat::audio

/** The sound layer's interface; volumes are hundredths of a decibel with 10000 full. */
class CSoundInterface {
public:
    virtual ~CSoundInterface() = default;
    virtual bool LoadSound(int32_t id, const char* path, bool multi) = 0;
    virtual void ReleaseSoundSlot(int32_t slot) = 0;
    virtual void PlayEffectEx(int32_t id, bool loop, int32_t volume, int32_t pan) = 0;
    virtual void PlayOneOf5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    virtual void PlayOneOf4(int32_t a, int32_t b, int32_t c, int32_t d);
    virtual void PlayOneOf3(int32_t a, int32_t b, int32_t c);
    virtual void PlayOneOf2(int32_t a, int32_t b);
    virtual void PlayEffect(int32_t id);
    virtual void StopEffect(int32_t slot) = 0;
    virtual void PauseEffect(int32_t slot) = 0;
    virtual void ResumeEffect(int32_t slot) = 0;
    virtual void SetEffectFrequency(int32_t slot, int32_t hertz) = 0;
    virtual void SetEffectPan(int32_t slot, int32_t pan) = 0;
    virtual void SetMasterVolume(int32_t value);
    virtual void SetEffectVolume(int32_t slot, int32_t volume) = 0;
    virtual bool IsEffectPlaying(int32_t slot) = 0;

    int32_t master_volume = 10000;
};

/** The format and samples that a WAVE file image holds. */
struct CWaveData {
    uint16_t formatTag = 0, channels = 0, bitsPerSample = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    uint32_t sampleBytes = 0;
};

/** Walks a WAVE image; false for anything that is not a playable PCM file whose chunks lie inside it. */
bool ParseWaveFile(const uint8_t* image, size_t size, CWaveData* out);

class CDirectSound : public CSoundInterface {
public:
    /** The effects start-up loads, ids 0 to 33. */
    static constexpr int kEffectCount = 34;
    static constexpr int kMaxSlots = 128;
    static constexpr int kMaxCopies = 64;
    static constexpr int kMaxIds = 256;
    static constexpr int kMultiCopyIds = 12;
    static constexpr int kNameSize = 64;
    /** Files larger than this are not sound effects. */
    static constexpr int32_t kMaxWaveBytes = 16 << 20;

    CDirectSound();
    ~CDirectSound() override;
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    bool LoadSound(int32_t id, const char* path, bool multi) override;
    void ReleaseSoundSlot(int32_t slot) override;
    void PlayEffectEx(int32_t id, bool loop, int32_t volume, int32_t pan) override;
    void StopEffect(int32_t slot) override;
    void PauseEffect(int32_t slot) override;
    void ResumeEffect(int32_t slot) override;
    void SetEffectFrequency(int32_t slot, int32_t hertz) override;
    void SetEffectPan(int32_t slot, int32_t pan) override;
    /** Percent 0 to 100 of the player's settings. */
    void SetMasterVolume(int32_t percent) override;
    void SetEffectVolume(int32_t slot, int32_t volume) override;
    bool IsEffectPlaying(int32_t slot) override;

    bool HasDevice() const { return device != nullptr; }
    /** Without a device: one more try to open it; found, the effects that could not load are
     *  loaded. True when a device is there. */
    bool TryDeviceAgain();
    /** The slot that an id plays, or -1. */
    int32_t SlotOfId(int32_t id) const;
    plat::audio::SoundBuffer* Buffer(int32_t slot, int32_t copy) const;

    struct CopyState {
        int32_t state = 0;  // 0 stopped, 1 playing, 2 paused
        uint8_t looping = 0;
    };

    std::shared_ptr<plat::audio::Device> device;
    std::unique_ptr<plat::audio::SoundBuffer> buffers[kMaxCopies][kMaxSlots];
    int32_t slot_count = 0;
    CopyState copy_states[kMaxCopies][kMaxSlots];
    char slot_names[kMaxSlots][kNameSize];
    int32_t slot_of_id[kMaxIds];

private:
    struct WaitingLoad {
        int32_t id = 0;
        std::string path;
        bool multi = false;
    };
    std::vector<WaitingLoad> waiting_loads;

    std::unique_ptr<plat::audio::SoundBuffer> LoadWaveFile(const char* path);
    std::unique_ptr<plat::audio::SoundBuffer> CreateEffectBuffer(const plat::audio::PcmFormat& format,
                                                                 const uint8_t* samples, uint32_t bytes);
    bool ValidSlot(int32_t slot) const { return slot >= 0 && slot < slot_count; }
};

/** The one sound object; null before start-up creates it and after shut-down. */
extern CDirectSound* DirectSound;

/** Plays an effect by id on the one sound object, when there is one (any thread). */
void PlayEffect(int32_t id);
