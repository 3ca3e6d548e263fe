#include "graphics/DirectSound.h"

CDirectSound* DirectSound = nullptr;

// No sound back end exists yet: the object finds no device.
CDirectSound::CDirectSound() = default;

CDirectSound::~CDirectSound() = default;

bool CDirectSound::LoadSound(int32_t slot, const char*, bool)
{
    if (!hasDevice || slot < 0 || slot >= kSlotCount)
        return false;
    return false;
}

void CDirectSound::SetVolume(int32_t value) { volume = value * 100; }
