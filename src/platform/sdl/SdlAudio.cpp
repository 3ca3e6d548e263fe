/*
 * Feeds an SDL audio device from the mixer. Start opens and unpauses the device; SDL then calls
 * Callback on its audio thread, which has the mixer fill each buffer. The sink keeps a bare
 * pointer to the mixer, so the mixer must live until Stop.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <cstdio>

namespace plat::audio {
namespace {
class SdlSink : public Sink {
public:
    ~SdlSink() override { Stop(); }

    bool Start(Mixer& mixer) override
    {
        mixer_ = &mixer;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "SDL: no audio: %s\n", SDL_GetError());
            return false;
        }
        initialised_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = static_cast<int>(kOutputRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlSink::Callback;
        want.userdata = this;
        // No changes allowed: SDL converts to what the card takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            std::fprintf(stderr, "SDL: no audio device: %s\n", SDL_GetError());
            Stop();
            return false;
        }
        // SDL opens a device paused; without this the callback would never run.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Stop() override
    {
        // The device goes before the subsystem. Closing it also ends the callbacks, so the mixer
        // is not used afterwards.
        if (device_)
            SDL_CloseAudioDevice(device_);
        device_ = 0;
        if (initialised_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int len)
    {
        auto* sink = static_cast<SdlSink*>(self);
        // A stereo frame of 16-bit samples takes 4 bytes: 4096 bytes are 1024 frames.
        sink->mixer_->Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
    }

    Mixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
};
}  // namespace

std::unique_ptr<Sink> CreateSdlSink() { return std::make_unique<SdlSink>(); }

}  // namespace plat::audio
