/*
 * Loads WAVE files into sound buffers and plays, pauses and tunes them. A load fills the next
 * slot, with extra copies for sounds that may overlap, and ties the caller's id to it. Playing
 * takes an id, whereas stopping, pausing, volume, pan and frequency take a slot, so SlotOfId links
 * the two. Without an audio device, loads are put in a queue that TryDeviceAgain works through
 * once a device opens.
 */
#include "graphics/DirectSound.h"

#include <cstring>
#include <vector>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "core/StartupSettings.h"
#include "platform/Audio.h"
#include "platform/MessageBox.h"
#include "platform/RandomSource.h"

// Null until a sound layer is set; the free PlayEffect below then does nothing.
CDirectSound* DirectSound = nullptr;

void PlayEffect(int32_t id)
{
    if (DirectSound)
        DirectSound->PlayEffect(id);
}

// ---- the interface's own operations

void CSoundInterface::PlayOneOf5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
    // One of the five is picked at random, and an id passed twice gets twice the chance.
    const int32_t ids[5] = {a, b, c, d, e};
    PlayEffect(ids[plat::PresentationRandom().Next() % 5]);
}

void CSoundInterface::PlayOneOf4(int32_t a, int32_t b, int32_t c, int32_t d)
{
    const int32_t ids[4] = {a, b, c, d};
    PlayEffect(ids[plat::PresentationRandom().Next() % 4]);
}

void CSoundInterface::PlayOneOf3(int32_t a, int32_t b, int32_t c)
{
    const int32_t ids[3] = {a, b, c};
    PlayEffect(ids[plat::PresentationRandom().Next() % 3]);
}

void CSoundInterface::PlayOneOf2(int32_t a, int32_t b) { PlayEffect(plat::PresentationRandom().Next() % 2 ? b : a); }

// Plays once, without looping, at the current master volume.
void CSoundInterface::PlayEffect(int32_t id) { PlayEffectEx(id, false, master_volume, 128); }

// Stores the value as given. CDirectSound's own version takes a percentage and stores a hundred
// times that.
void CSoundInterface::SetMasterVolume(int32_t value) { master_volume = value; }

// ---- WAVE files

namespace {
// Builds the number byte by byte, so neither the alignment of p nor the machine's byte order
// matters. The top byte is made unsigned first, as shifting it as an int could reach the sign bit.
uint32_t LE32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Keeps the box about a missing device to one showing per run, however many sounds ask for a
// buffer.
bool ErrorBoxShown = false;
}  // namespace

// Walks the chunks until a format and a data chunk have been found, in either order, and skips the
// others. The samples are not copied: out points into image, which has to outlive it. After a
// false answer, out may be partly filled.
bool ParseWaveFile(const uint8_t* image, size_t size, CWaveData* out)
{
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF data ends where its size says, or at the file's end when that comes first.
    const uint64_t riffEnd = std::min<uint64_t>(uint64_t(LE32(image + 4)) + 8, size);
    bool haveFormat = false, haveData = false;
    // Offsets are 64-bit, so adding a chunk length near the 32-bit limit cannot wrap round and
    // slip past the end tests.
    uint64_t at = 12;
    while (!(haveFormat && haveData)) {
        if (at + 8 > riffEnd)
            return false;
        const uint8_t* chunk = image + at;
        const uint64_t length = LE32(chunk + 4);
        if (at + 8 + length > riffEnd)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 14)
                return false;
            out->formatTag = LE16(chunk + 8);
            out->channels = LE16(chunk + 10);
            out->rate = LE32(chunk + 12);
            // A 14-byte format has no sample size: only 8-bit samples were written that way.
            out->bitsPerSample = length >= 16 ? LE16(chunk + 22) : 8;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            out->samples = chunk + 8;
            out->sampleBytes = static_cast<uint32_t>(length);
            haveData = true;
        }
        // Chunks start at even offsets, so an odd length is followed by a padding byte: a length
        // of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    plat::audio::PcmFormat format{out->channels, out->rate, out->bitsPerSample};
    // Format tag 1 is uncompressed PCM; others are refused, as is an empty data chunk.
    return out->formatTag == 1 && plat::audio::IsPlayable(format) && out->sampleBytes > 0;
}

// ---- the layer

CDirectSound::CDirectSound()
{
    for (auto& name : slot_names)
        std::strcpy(name, "empty");
    // -1 marks an id without a sound, and PlayEffectEx ignores such ids.
    for (int32_t& slot : slot_of_id)
        slot = -1;
    device = plat::audio::OpenDevice();
}

CDirectSound::~CDirectSound()
{
    // The buffers were made by the device, so they are released before it.
    for (auto& copies : buffers)
        for (auto& buffer : copies)
            buffer.reset();
    device.reset();
}

// Answers true at once when a device is already open; otherwise it makes one new attempt and
// catches up on the loads that were waiting.
bool CDirectSound::TryDeviceAgain()
{
    if (device)
        return true;
    plat::audio::AllowDeviceRetry();
    device = plat::audio::OpenDevice();
    if (!device)
        return false;
    std::vector<WaitingLoad> loads;
    // The queue is emptied into a local list first, because LoadSound may add to waiting_loads and
    // that would invalidate the loop's iterators.
    loads.swap(waiting_loads);
    for (const WaitingLoad& load : loads)
        LoadSound(load.id, load.path.c_str(), load.multi);
    // Gives the new buffers the master volume set earlier. The stored value is in hundredths of a
    // percent, so 7500 goes in as 75.
    SetMasterVolume(master_volume / 100);
    return true;
}

// Answers -1 both for an id outside the table and for one that has no sound.
int32_t CDirectSound::SlotOfId(int32_t id) const { return id >= 0 && id < kMaxIds ? slot_of_id[id] : -1; }

plat::audio::SoundBuffer* CDirectSound::Buffer(int32_t slot, int32_t copy) const
{
    if (slot < 0 || slot >= kMaxSlots || copy < 0 || copy >= kMaxCopies)
        return nullptr;
    return buffers[copy][slot].get();
}

// Without a device the player is told once and the answer is null, which LoadSound takes as a
// reason to queue the sound.
std::unique_ptr<plat::audio::SoundBuffer> CDirectSound::CreateEffectBuffer(const plat::audio::PcmFormat& format,
                                                                           const uint8_t* samples, uint32_t bytes)
{
    if (!device) {
        if (!ErrorBoxShown) {
            ErrorBoxShown = true;
            plat::MessageBoxRequest box;
            box.caption = TextDB.GetText("ERROR_SOUND_NAME");
            box.text = TextDB.GetText("ERROR_SOUND_DESC");
            plat::ShowMessageBox(box);
        }
        return nullptr;
    }
    return device->CreateBuffer(format, samples, bytes);
}

std::unique_ptr<plat::audio::SoundBuffer> CDirectSound::LoadWaveFile(const char* path)
{
    CBinaryFile file(path);
    // The size is checked before the memory is allocated, so an empty or oversized file costs
    // nothing.
    if (file.TakeError() || file.size <= 0 || file.size > kMaxWaveBytes)
        return nullptr;
    std::vector<uint8_t> image(static_cast<size_t>(file.size));
    if (!file.Read(image.data(), image.size()))
        return nullptr;
    CWaveData wave;
    if (!ParseWaveFile(image.data(), image.size(), &wave))
        return nullptr;
    // wave.samples points into image, so image has to stay alive until this call returns.
    return CreateEffectBuffer(plat::audio::PcmFormat{wave.channels, wave.rate, wave.bitsPerSample}, wave.samples,
                              wave.sampleBytes);
}

// Binds id to a new slot and, with multi, prepares further copies that can sound at the same time.
// Loading an id again takes another slot and redirects the id; the earlier slot stays filled.
bool CDirectSound::LoadSound(int32_t id, const char* path, bool multi)
{
    // The tables have these sizes; a longer path would name another file once cut.
    if (id < 0 || id >= kMaxIds || !path || std::strlen(path) >= kNameSize || slot_count >= kMaxSlots)
        return false;
    const int32_t slot = slot_count;
    std::unique_ptr<plat::audio::SoundBuffer> first;
    // A path that is already loaded is duplicated instead of read from disk again. The names are
    // compared exactly, so a different spelling or case loads the file anew. A filled buffer also
    // implies a device, so it can be used here without a test.
    for (int32_t s = 0; s < slot_count && !first; ++s)
        if (buffers[0][s] && std::strcmp(slot_names[s], path) == 0)
            first = device->Duplicate(*buffers[0][s]);
    if (!first)
        first = LoadWaveFile(path);
    if (!first) {
        // Loaded when a device is found later (the player turning sound on).
        if (!device && waiting_loads.size() < size_t(kMaxSlots))
            waiting_loads.push_back({id, path, multi});
        // False also covers a sound that was queued, and its id stays silent until TryDeviceAgain
        // has loaded it.
        return false;
    }
    std::strcpy(slot_names[slot], path);
    first->SetTag(slot, 0);
    buffers[0][slot] = std::move(first);
    copy_states[0][slot] = {};
    if (multi) {
        for (int32_t c = 1; c < kMaxCopies; ++c) {
            buffers[c][slot] = device->Duplicate(*buffers[0][slot]);
            buffers[c][slot]->SetTag(slot, c);
            copy_states[c][slot] = {};
        }
    }
    // The id and the count change only after the buffers are in place, so a failed load leaves
    // both as they were and the next one uses the same slot.
    slot_of_id[id] = slot;
    ++slot_count;
    return true;
}

// Frees the buffers but keeps the slot used up, as slot_count does not go down. Ids that point
// here remain and PlayEffectEx skips them because copy 0 is gone.
void CDirectSound::ReleaseSoundSlot(int32_t slot)
{
    if (slot < 0 || slot >= kMaxSlots)
        return;
    for (int32_t c = 0; c < kMaxCopies; ++c) {
        buffers[c][slot].reset();
        copy_states[c][slot] = {};
    }
}

void CDirectSound::PlayEffectEx(int32_t id, bool loop, int32_t volume, int32_t pan)
{
    const int32_t slot = SlotOfId(id);
    if (!SoundEffectsEnabled || slot < 0 || !buffers[0][slot])
        return;
    // A sound with copies uses the first one that is not playing. When all are busy, or there are
    // no copies, copy 0 is started again from the beginning.
    int32_t copy = 0;
    if (buffers[1][slot]) {
        for (int32_t c = 0; c < kMaxCopies; ++c) {
            if (buffers[c][slot] && !buffers[c][slot]->IsPlaying()) {
                copy = c;
                break;
            }
        }
    }
    plat::audio::SoundBuffer& buffer = *buffers[copy][slot];
    // Volumes here run from 0 to 10000, while the buffer takes 0 as loudest and negative values as
    // quieter: 7500 becomes -2500.
    buffer.SetVolume(volume - 10000);
    buffer.SetPan(pan);
    buffer.SetPosition(0);
    buffer.Play(loop);
    // The state is 1 for started, 2 for paused and 0 for stopped. It stays 1 when a sound ends by
    // itself.
    copy_states[copy][slot] = {1, static_cast<uint8_t>(loop ? 1 : 0)};
}

void CDirectSound::StopEffect(int32_t slot)
{
    if (!ValidSlot(slot))
        return;
    for (int32_t c = 0; c < kMaxCopies; ++c) {
        if (buffers[c][slot])
            buffers[c][slot]->Stop();
        // Clearing the state also cancels a pause, so a later ResumeEffect does not start this
        // copy again.
        copy_states[c][slot].state = 0;
    }
}

void CDirectSound::PauseEffect(int32_t slot)
{
    if (!ValidSlot(slot))
        return;
    for (int32_t c = 0; c < kMaxCopies; ++c) {
        if (buffers[c][slot] && buffers[c][slot]->IsPlaying()) {
            // The loop flag is read before Stop and kept for ResumeEffect, which needs it to
            // restart the copy in the same way. Copies that are not playing are left alone.
            copy_states[c][slot].looping = buffers[c][slot]->IsLooping() ? 1 : 0;
            buffers[c][slot]->Stop();
            copy_states[c][slot].state = 2;
        }
    }
}

void CDirectSound::ResumeEffect(int32_t slot)
{
    if (!ValidSlot(slot))
        return;
    for (int32_t c = 0; c < kMaxCopies; ++c) {
        // Only copies paused by PauseEffect are started again. Unlike PlayEffectEx, this does not
        // set the position back to 0.
        if (buffers[c][slot] && copy_states[c][slot].state == 2) {
            buffers[c][slot]->Play(copy_states[c][slot].looping != 0);
            copy_states[c][slot].state = 1;
        }
    }
}

// Applies to each copy, playing or not. PlayEffectEx does not touch the frequency, so the setting
// lasts for later plays of the slot.
void CDirectSound::SetEffectFrequency(int32_t slot, int32_t hertz)
{
    if (!ValidSlot(slot))
        return;
    for (int32_t c = 0; c < kMaxCopies; ++c)
        if (buffers[c][slot])
            buffers[c][slot]->SetFrequency(hertz);
}

// Changes the copies now; the next PlayEffectEx on the slot sets its own pan on the copy it uses.
void CDirectSound::SetEffectPan(int32_t slot, int32_t pan)
{
    if (!ValidSlot(slot))
        return;
    for (int32_t c = 0; c < kMaxCopies; ++c)
        if (buffers[c][slot])
            buffers[c][slot]->SetPan(pan);
}

void CDirectSound::SetMasterVolume(int32_t percent)
{
    // 75 percent is kept as 7500. Each loaded slot then gets this volume, which replaces one set
    // for it alone.
    master_volume = percent * 100;
    for (int32_t s = 0; s < slot_count; ++s)
        SetEffectVolume(s, master_volume);
}

void CDirectSound::SetEffectVolume(int32_t slot, int32_t volume)
{
    if (!ValidSlot(slot))
        return;
    // Keeps the value passed to the buffers between -10000 and 0.
    volume = volume < 0 ? 0 : (volume > 10000 ? 10000 : volume);
    for (int32_t c = 0; c < kMaxCopies; ++c)
        if (buffers[c][slot])
            buffers[c][slot]->SetVolume(volume - 10000);
}

// True when at least one copy is sounding. The buffers are asked directly because copy_states does
// not notice a sound that ran out.
bool CDirectSound::IsEffectPlaying(int32_t slot)
{
    if (!ValidSlot(slot))
        return false;
    for (int32_t c = 0; c < kMaxCopies; ++c)
        if (buffers[c][slot] && buffers[c][slot]->IsPlaying())
            return true;
    return false;
}
