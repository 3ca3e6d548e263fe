// Sound effects in numbered slots. Without a sound device nothing loads and nothing plays.
#pragma once
#include <cstdint>

class CDirectSound {
public:
    static constexpr int kSlotCount = 34;

    CDirectSound();
    virtual ~CDirectSound();
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    /** Loads a wave file into a slot; false without a device or for a slot out of range. */
    bool LoadSound(int32_t slot, const char* path, bool overlapping);
    /** The effect volume (the given value times 100) for the loaded sounds. */
    void SetVolume(int32_t volume);

    bool HasDevice() const { return hasDevice; }

    bool hasDevice = false;
    int32_t volume = 0;
};

/** The one sound object; null before start-up creates it and after shut-down. */
extern CDirectSound* DirectSound;
