/*
 * Decodes a video one frame at a time into a 16-bit image while its whole sound track, handed over
 * at the start, plays by itself. Play stops a running video, opens the new stream, lets
 * BindSurface make the image and start the sound, and returns the image; each UpdateFrame then
 * writes the next frame into it. The image must outlive playback, because UpdateFrame keeps
 * writing to it, and nothing here deletes it.
 */
#include "graphics/VideoPlayer.h"

#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/ModFolder.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "platform/Audio.h"
#include "platform/Video.h"

CVideoPlayer* VideoPlayer = nullptr;

CVideoPlayer::CVideoPlayer() = default;

CVideoPlayer::~CVideoPlayer() { Stop(); }

CImage* CVideoPlayer::Play(const char* path)
{
    if (!path || !FileExists(path))
        return nullptr;
    Stop();
    target = nullptr;
    if (!Open(path))
        return nullptr;
    BindSurface();
    playing = 1;
    return target;
}

bool CVideoPlayer::Open(const char* path)
{
    auto opened = std::make_unique<plat::video::VideoStream>();
    // The mod's copy first, as every data file.
    bool ok = false;
    if (ModFolder[0])
        ok = opened->Open((std::string(ModFolder) + "\\" + path).c_str());
    if (!ok && !opened->Open(path))
        return false;
    // Replaced only on success; a failed open leaves the earlier stream in place.
    stream = std::move(opened);
    return true;
}

bool CVideoPlayer::BindSurface()
{
    if (!stream)
        return false;
    const int32_t w = stream->Width(), h = stream->Height();
    source_rect[0] = source_rect[1] = 0;
    source_rect[2] = w;
    source_rect[3] = h;
    target = new CImage(w, h, 16, CImageBase::kVideoSoftware);
    if (!target->surface)
        return false;
    if (uint8_t* pixels = target->Lock()) {
        for (int32_t y = 0; y < h; ++y)
            std::memset(pixels + size_t(y) * target->pitch, 0, size_t(w) * 2);
        target->Unlock();
    }
    // The sound track plays from the start alongside the frames.
    if (stream->HasAudio() && (device = plat::audio::OpenDevice())) {
        const plat::audio::PcmFormat& in = stream->AudioFormat();
        const std::vector<uint8_t>& bytes = stream->AudioBytes();
        const size_t frameBytes = in.channels * (in.bitsPerSample / 8u);
        const size_t frames = bytes.size() / frameBytes;
        sound = device->CreateStream(plat::audio::PcmFormat{in.channels, in.rate, 16}, frames + 2);
        if (sound) {
            std::vector<int16_t> pcm(frames * in.channels);
            // Eight-bit samples are unsigned around 128, so 128 becomes 0 and 255 becomes 32512;
            // sixteen-bit ones are joined low byte first, 0x34 0x12 giving 0x1234.
            for (size_t i = 0; i < pcm.size(); ++i)
                pcm[i] = in.bitsPerSample == 8 ? static_cast<int16_t>((bytes[i] - 128) * 256)
                                               : static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            sound->Push(pcm.data(), frames);
            sound->EndOfData();
            sound->Play();
        }
    }
    return true;
}

bool CVideoPlayer::UpdateFrame()
{
    if (!playing || !stream)
        return false;
    if (!target || !target->surface) {
        Release();
        return false;
    }
    if (!stream->NextFrame(frame)) {
        Release();
        return false;
    }
    uint8_t* pixels = target->Lock();
    if (!pixels) {
        Release();
        return false;
    }
    const int32_t w = stream->Width(), h = stream->Height();
    for (int32_t y = 0; y < h; ++y) {
        // Rows of the image are stepped by its pitch in bytes, which may exceed w * 2; the decoded
        // frame is packed at three bytes a pixel.
        auto* row = reinterpret_cast<uint16_t*>(pixels + size_t(y) * target->pitch);
        const uint8_t* rgb = frame.data() + size_t(y) * w * 3;
        for (int32_t x = 0; x < w; ++x, rgb += 3)
            row[x] = RgbToPixel16(rgb[0], rgb[1], rgb[2]);
    }
    target->Unlock();
    return true;
}

// Serves both the end of a video and Stop. The voice goes before the device that created it, and
// target is left alone as the caller's image.
void CVideoPlayer::Release()
{
    playing = 0;
    stream.reset();
    if (sound)
        sound->Stop();
    sound.reset();
    device.reset();
}

bool CVideoPlayer::Stop()
{
    if (!playing)
        return true;
    playing = 0;
    if (!stream)
        return false;
    Release();
    return true;
}
